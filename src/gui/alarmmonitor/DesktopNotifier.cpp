/*
 * Shows notices through the freedesktop notification service on the session bus when that service
 * is registered, and falls back to a tray balloon otherwise. notify returns whether either path
 * accepted the notice.
 */
#include "gui/alarmmonitor/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QSystemTrayIcon>
#include <QVariantMap>

namespace dv {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

DesktopNotifier::DesktopNotifier(QSystemTrayIcon *tray, QObject *parent) : QObject(parent), m_tray(tray) {}

bool DesktopNotifier::serviceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Each call asks the bus again, so a service that starts or stops later is noticed.
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}

bool DesktopNotifier::notify(const QString &title, const QString &body)
{
    if (serviceAvailable()) {
        QDBusInterface service(kService, kPath, kService, QDBusConnection::sessionBus());
        // The body is shown as given: no markup of ours, and the subject's
        // own angle brackets escaped for servers that read markup.
        QString plain = body.toHtmlEscaped();
        // The arguments are the app name, replace-id 0 for a new notice, the icon name, the
        // summary, the body, no actions, no hints, and timeout -1 for the server's default.
        const QDBusReply<uint> reply =
            service.call(QStringLiteral("Notify"), QStringLiteral("Dayvault Pro"), uint(0),
                         QStringLiteral("appointment-soon"), title, plain, QStringList(), QVariantMap(), int(-1));
        // A failed or rejected call falls through to the tray.
        if (reply.isValid())
            return true;
    }
    // The tray balloon gets the unescaped body.
    if (m_tray && m_tray->isVisible() && QSystemTrayIcon::supportsMessages()) {
        m_tray->showMessage(title, body, QSystemTrayIcon::Information);
        return true;
    }
    return false;
}

} // namespace dv
