#pragma once

#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace dv {

// A desktop notification: through the desktop's notification service
// (freedesktop notifications over the session bus), else as the tray icon's
// balloon. The reminder window shows either way.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(QSystemTrayIcon *tray = nullptr, QObject *parent = nullptr);

    // False when neither way was there.
    bool notify(const QString &title, const QString &body);
    // Whether the desktop's notification service answers.
    static bool serviceAvailable();

private:
    QSystemTrayIcon *m_tray;
};

} // namespace dv
