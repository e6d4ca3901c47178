/*
 * Keeps one process-wide flag that says whether the database server answers. reportLost and
 * reportRestored flip it atomically, so that only the first report of each change logs loudly and
 * emits a signal. A lost connection also raises the outage count. The latest error text is kept
 * under a separate mutex, because the text and the flag can be set from different threads.
 */
#include "core/datastore/StoreReachability.h"

#include "core/datastore/EngineLog.h"

#include <QCoreApplication>
#include <QMutex>

namespace dv {

namespace {
// A function-local static is built on first use, so the mutex exists whatever order static objects
// are initialised in.
QMutex &errorMutex()
{
    static QMutex mutex;
    return mutex;
}
} // namespace

StoreReachability &StoreReachability::instance()
{
    static StoreReachability *reachability = [] {
        auto *r = new StoreReachability;
        // Signals reach the windows on the GUI thread whichever thread
        // noticed the change.
        if (QCoreApplication::instance())
            r->moveToThread(QCoreApplication::instance()->thread());
        return r;
    }();
    return *reachability;
}

QString StoreReachability::lastError() const
{
    QMutexLocker lock(&errorMutex());
    return m_lastError;
}

QString StoreReachability::noticeText() { return QStringLiteral("The office database cannot be reached; retrying…"); }

void StoreReachability::reportLost(const QString &technicalText)
{
    {
        QMutexLocker lock(&errorMutex());
        m_lastError = technicalText;
    }
    // exchange returns the previous value, so only the call that turns true into false counts a
    // new outage and emits lost. Later failures in the same outage only log at debug level.
    if (!m_reachable.exchange(false)) {
        qCDebug(lcEngine) << "Still unreachable:" << technicalText;
        return;
    }
    ++m_outage;
    qCWarning(lcEngine) << "The database server cannot be reached:" << technicalText;
    Q_EMIT lost();
}

void StoreReachability::reportRestored()
{
    if (m_reachable.exchange(true))
        return;
    qCInfo(lcEngine) << "The database server answers again.";
    Q_EMIT restored();
}

} // namespace dv
