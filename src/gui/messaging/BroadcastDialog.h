#pragma once

#include "core/datastore/Table.h"
#include "core/messaging/Broadcasts.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace dv {

class Store;
class TitleLabel;

// "Broadcast a message to other Dayvault Pro users": composes a rich text in
// the user's own record and writes it into the chosen logged-in users'
// records; a summary replaces the editor when some could not be reached.
// The text being composed lives in the editor until Send, so a broadcast
// that arrives meanwhile (into the same record field) never replaces it.
// A recipient whose record another workstation holds is tried again from a
// timer for a moment (the window keeps answering); one still held then is
// listed as not reached, and the dialog stays open with the summary.
class BroadcastDialog : public QDialog {
    Q_OBJECT
public:
    BroadcastDialog(Store &store, const QString &userId, QWidget *parent = nullptr);
    ~BroadcastDialog() override;

    void setTo(const QString &whoList);
    QString to() const;
    QTextEdit *editor() const { return m_editor; }
    TitleLabel *title() const { return m_title; }
    bool showsSummary() const;
    QStringList summary() const;
    // Send is trying recipients whose record is held elsewhere.
    bool sending() const { return m_run != nullptr; }

    // Called before Send writes the user's record: shows a broadcast that
    // is waiting for this user, so it is read before the record's text
    // field takes the one composed here.
    std::function<void()> beforeSend;

    void chooseRecipients();
    void send();
    void chooseSound();
    void toggleSoundTest();

protected:
    void done(int result) override;

private:
    void editorMenu(const QPoint &pos);
    void saveSound(const QString &path);
    void retryHeld();
    void finishSend();

    Table m_users;
    QString m_user;
    TitleLabel *m_title;
    QPushButton *m_toButton;
    QLineEdit *m_to;
    QTextEdit *m_editor;
    QLineEdit *m_sound;
    QListWidget *m_summary;
    QPushButton *m_send;
    std::unique_ptr<Broadcasts::Run> m_run;
    QTimer m_retry;
    int m_tries = 0;
};

} // namespace dv
