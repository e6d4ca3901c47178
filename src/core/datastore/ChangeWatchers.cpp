/*
 * Reports which tables other sessions changed, through the tablesChanged signal. The SQLite
 * watcher polls the store's data version on a timer and, when it moves, reads the change log past
 * the last id it saw. The PostgreSQL watcher listens for notifications on a connection of its own,
 * gathers them briefly in m_pending and flushes them as one sorted list. Both keep m_lastChangeId
 * as the high-water mark of the change log, skip rows of their own session, and report every known
 * table when they cannot tell what was missed.
 */
#include "core/datastore/ChangeWatchers.h"
#include "core/datastore/StoreReachability.h"

#include "core/datastore/EngineLog.h"
#include "core/datastore/PostgresStore.h"
#include "core/datastore/SqliteStore.h"

#include <QSqlQuery>

namespace dv {

namespace {
constexpr int kSqlitePollMs = 1000;
constexpr int kPingMs = 5000;
// Notifications arriving within this many milliseconds of the first one of a burst are merged into
// one signal.
constexpr int kFlushMs = 50;

} // namespace

SqliteChangeWatcher::SqliteChangeWatcher(SqliteStore &store) : m_store(store)
{
    m_timer.setInterval(kSqlitePollMs);
    connect(&m_timer, &QTimer::timeout, this, &SqliteChangeWatcher::poll);
}

void SqliteChangeWatcher::start()
{
    if (m_timer.isActive())
        return;
    try {
        // The baseline: the first poll then reports only commits made after start. max(id) of an
        // empty log is NULL, which reads as 0.
        m_dataVersion = m_store.dataVersion();
        const auto rows = m_store.selectValues(QStringLiteral("SELECT max(id) FROM dv_changes"), {});
        m_lastChangeId = rows.isEmpty() ? 0 : rows.front().value(0).toLongLong();
    } catch (const EngineError &) {
        // -1 matches no version read, so the first poll reads the log past whatever m_lastChangeId
        // holds.
        m_dataVersion = -1; // the first poll catches up
    }
    m_timer.start();
}

void SqliteChangeWatcher::stop() { m_timer.stop(); }

void SqliteChangeWatcher::poll()
{
    // While this store has a transaction open the poll is skipped; the timer tries again a second
    // later.
    if (m_store.inTransaction())
        return;
    try {
        const qint64 version = m_store.dataVersion();
        if (version == m_dataVersion)
            return;
        m_dataVersion = version;
        const auto first = m_store.selectValues(QStringLiteral("SELECT min(id) FROM dv_changes"), {});
        const qint64 oldest = first.isEmpty() ? 0 : first.front().value(0).toLongLong();
        const auto rows = m_store.selectValues(
            QStringLiteral("SELECT id, tbl, session FROM dv_changes WHERE id > ? ORDER BY id"), {m_lastChangeId});
        QSet<QString> tables;
        // The log was pruned past what we saw last: say everything changed.
        const bool gap = m_lastChangeId > 0 && oldest > m_lastChangeId + 1;
        for (const QVariantList &r : rows) {
            m_lastChangeId = r[0].toLongLong();
            if (r[2].toLongLong() != m_store.sessionId())
                tables.insert(r[1].toString());
        }
        QStringList names = gap ? m_store.knownTableNames() : QStringList(tables.begin(), tables.end());
        if (names.isEmpty())
            return;
        names.sort();
        Q_EMIT tablesChanged(names);
    } catch (const EngineError &e) {
        // The next poll tries again.
        qCDebug(lcEngine) << "Polling the change log failed:" << e.message();
    }
}

PostgresChangeWatcher::PostgresChangeWatcher(PostgresStore &store) : m_store(store)
{
    m_pingTimer.setInterval(kPingMs);
    connect(&m_pingTimer, &QTimer::timeout, this, &PostgresChangeWatcher::ping);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kFlushMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &PostgresChangeWatcher::flush);
}

PostgresChangeWatcher::~PostgresChangeWatcher() { disconnectListener(); }

void PostgresChangeWatcher::start()
{
    if (m_running)
        return;
    m_running = true;
    try {
        const auto rows = m_store.selectValues(QStringLiteral("SELECT coalesce(max(id), 0) FROM dv_changes"), {});
        m_lastChangeId = rows.isEmpty() ? 0 : rows.front().value(0).toLongLong();
        connectListener();
    } catch (const EngineError &e) {
        // The ping reconnects and catches up.
        qCWarning(lcEngine) << "Starting the change listener failed:" << e.message();
    }
    // The ping timer starts even when connecting failed, so the first ping finds no valid listener
    // and reconnects.
    m_pingTimer.start();
}

void PostgresChangeWatcher::stop()
{
    m_running = false;
    m_pingTimer.stop();
    m_flushTimer.stop();
    disconnectListener();
}

void PostgresChangeWatcher::connectListener()
{
    disconnectListener();
    m_listen = m_store.openConnection(QStringLiteral("listen"));
    m_connectionName = m_listen.connectionName();
    connect(m_listen.driver(), &QSqlDriver::notification, this, &PostgresChangeWatcher::onNotification);
    if (!m_listen.driver()->subscribeToNotification(QLatin1String(PostgresStore::notifyChannel()))) {
        disconnectListener();
        throw EngineError(EngineErrorCode::IO, QStringLiteral("Cannot listen for changes."));
    }
}

void PostgresChangeWatcher::disconnectListener()
{
    if (!m_listen.isValid())
        return;
    m_listen.driver()->disconnect(this);
    m_listen.close();
    // The handle is released before removeDatabase, as Qt expects no live copy of a connection
    // that is being removed.
    m_listen = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void PostgresChangeWatcher::onNotification(const QString &name, QSqlDriver::NotificationSource, const QVariant &payload)
{
    if (name != QLatin1String(PostgresStore::notifyChannel()))
        return;
    const QStringList parts = payload.toString().split(u'|');
    if (parts.size() < 3)
        return;
    // Example: "57|3|tasknone" from session 3 moves the mark to 57 even when 3 is this session, so
    // resync does not read that row again. Table names containing '|' are rejoined.
    m_lastChangeId = std::max(m_lastChangeId, parts[0].toLongLong());
    if (parts[1].toLongLong() == m_store.sessionId())
        return;
    m_pending.insert(parts.mid(2).join(u'|'));
    // The window is counted from the first notification; later ones do not restart it.
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void PostgresChangeWatcher::flush()
{
    if (m_pending.isEmpty())
        return;
    QStringList names(m_pending.begin(), m_pending.end());
    m_pending.clear();
    names.sort();
    Q_EMIT tablesChanged(names);
}

void PostgresChangeWatcher::ping()
{
    // Alive only when the listener is open and answers a trivial query; otherwise it is rebuilt.
    bool alive = m_listen.isValid() && m_listen.isOpen();
    if (alive) {
        QSqlQuery q(m_listen);
        alive = q.exec(QStringLiteral("SELECT 1"));
    }
    if (alive)
        return;
    try {
        connectListener();
        resync();
        // Whatever the views read while the server was away failed or is
        // stale: after a reconnect every table counts as changed.
        StoreReachability::instance().reportRestored();
        QStringList names = m_store.knownTableNames();
        names.sort();
        if (!names.isEmpty())
            Q_EMIT tablesChanged(names);
    } catch (const EngineError &e) {
        // Still unreachable: the next ping tries again.
        StoreReachability::instance().reportLost(e.message());
        qCDebug(lcEngine) << "Reconnecting the change listener failed:" << e.message();
    }
}

void PostgresChangeWatcher::resync()
{
    // Skipped while this store has a transaction open; the full table list that ping emits
    // afterwards still covers the missed rows.
    if (m_store.inTransaction())
        return;
    const auto rows = m_store.selectValues(
        QStringLiteral("SELECT id, tbl, session FROM dv_changes WHERE id > ? ORDER BY id"), {m_lastChangeId});
    for (const QVariantList &r : rows) {
        m_lastChangeId = r[0].toLongLong();
        if (r[2].toLongLong() != m_store.sessionId())
            m_pending.insert(r[1].toString());
    }
    flush();
}

} // namespace dv
