#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace dv {

// The standing notices of the main window's status bar: what the user must
// know although no command of theirs failed just now (the office database
// cannot be reached, the alarm file or the settings file cannot be
// written). Each notice is shown once, in plain text, and stays until its
// cause is gone; it never opens a message box. The technical text is the
// log's.
class StatusNotices : public QObject {
    Q_OBJECT
public:
    enum class Kind { Store, AlarmFile, SettingsFile };

    explicit StatusNotices(QStatusBar *bar);

    // An empty text takes the notice away.
    void set(Kind kind, const QString &text);
    void clear(Kind kind) { set(kind, QString()); }
    QString text(Kind kind) const { return m_texts.value(kind); }
    // What the status bar shows (empty when no notice stands).
    QString shownText() const;
    QLabel *label() const { return m_label; }

private:
    QLabel *m_label = nullptr;
    QMap<Kind, QString> m_texts;
};

} // namespace dv
