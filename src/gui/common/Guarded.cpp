/*
 * Turns engine errors and other exceptions into messages for the user. reportEngineError shows
 * most engine errors at once. A lost connection is instead logged, reported to StoreReachability
 * if it still counted as reachable, and told only once per outage number.
 * GuardedApplication::notify catches whatever escapes an event handler and defers the message to a
 * later turn of the event loop.
 */
#include "gui/common/Guarded.h"

#include "core/datastore/StoreReachability.h"

#include <QLoggingCategory>
#include <QTimer>
#include <exception>

Q_LOGGING_CATEGORY(lcGuard, "dv.guard")

namespace dv {

namespace {
// The outage number last told to the user; 0 before any has been told.
int g_outageTold = 0;

void tellLater(const QString &text)
{
    // Not from inside the event handler that failed: its state is unknown.
    QTimer::singleShot(0, qApp, [text] { showError(text); });
}
} // namespace

void reportEngineError(const EngineError &e)
{
    if (!e.connectionLost()) {
        showError(e.message());
        return;
    }
    qCWarning(lcGuard) << "Engine error:" << e.message();
    StoreReachability &reachability = StoreReachability::instance();
    if (reachability.reachable())
        reachability.reportLost(e.message());
    // Equal numbers mean this outage has already been told, so further losses within it are only
    // logged.
    if (g_outageTold == reachability.outage())
        return;
    g_outageTold = reachability.outage();
    showError(StoreReachability::noticeText());
}

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EngineError &e) {
        qCCritical(lcGuard) << "An engine error escaped an event handler:" << e.message();
        if (e.connectionLost()) {
            // Deferred like the other messages; the lambda holds its own copy of the error.
            QTimer::singleShot(0, qApp, [e] { reportEngineError(e); });
        } else {
            tellLater(e.message());
        }
    } catch (const std::exception &e) {
        qCCritical(lcGuard) << "An error escaped an event handler:" << e.what();
        tellLater(QStringLiteral("An internal error occurred: %1\nThe program goes on; save your work.")
                      .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        qCCritical(lcGuard) << "An unknown error escaped an event handler.";
        tellLater(QStringLiteral("An internal error occurred. The program goes on; save your work."));
    }
    // After any exception, the event counts as not handled.
    return false;
}

} // namespace dv
