// Record locks of the SQLite store.
//
// A Store that locks a record registers a session row (user, machine, a host
// identity and its process id) and a lock row (table, row id, session, token),
// both written in a BEGIN IMMEDIATE transaction so that two workstations
// cannot take the same record at once. While it holds locks the Store beats:
// it increments its session's heartbeat counter every heartbeat interval (a
// fifth of the take-over time) and on every write.
//
// Another Store may take a lock over when its holder is gone:
//   - the session row is missing, or
//   - the session runs on this very host (same host name, boot and process
//     namespace) and its process no longer exists, or
//   - the heartbeat counter has not changed for the take-over time (the
//     alias's LOCKTAKEOVERMS, 10 s unless set), as measured on the taker's
//     own monotonic clock from the first time it saw that counter value. No
//     wall clocks of different machines are compared.
// A post re-checks, inside its own BEGIN IMMEDIATE, that the lock row still
// carries this Store's session and token: a holder that was taken over (it
// hung for longer than the bound) cannot write over the new holder's change.

#include "core/datastore/EngineLog.h"
#include "core/datastore/SqliteStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace dv {

namespace {

QString readFirstLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readLine()).trimmed();
}

// Host name, boot and process namespace: two sessions with equal identities
// see the same process table, so a missing process id means a dead session.
QString hostIdentity()
{
    return QSysInfo::machineHostName() + u'|' + readFirstLine(QStringLiteral("/proc/sys/kernel/random/boot_id")) +
           u'|' + QFile::symLinkTarget(QStringLiteral("/proc/self/ns/pid"));
}

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString newToken() { return QString::number(QRandomGenerator::system()->generate64(), 16); }

QString nowText() { return QDateTime::currentDateTime().toString(Qt::ISODate); }

} // namespace

void SqliteStore::ensureSessionRow()
{
    if (m_sessionRow)
        return;
    if (m_hostId.isEmpty())
        m_hostId = hostIdentity();
    // Inside the lock's transaction: the row exists once that commits
    // (m_sessionRow is set then), and not at all when it rolls back.
    execute(QStringLiteral("INSERT OR IGNORE INTO dv_sessions (id, user_id, machine, host, pid, heartbeat, started) "
                           "VALUES (?, ?, ?, ?, ?, 0, ?)"),
            {sessionId(), userId(), machine(), m_hostId, qint64(::getpid()), nowText()});
}

std::optional<SqliteStore::Holder> SqliteStore::lockHolder(const QString &table, qint64 rowId)
{
    const auto rows =
        selectValues(QStringLiteral("SELECT l.session, l.token, s.user_id, s.machine, s.host, s.pid, s.heartbeat, s.id "
                                    "FROM dv_record_locks l LEFT JOIN dv_sessions s ON s.id = l.session "
                                    "WHERE l.tbl = ? AND l.rowkey = ?"),
                     {table, rowId});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.front();
    Holder h;
    h.session = r[0].toLongLong();
    h.token = r[1].toString();
    h.userId = r[2].toString();
    h.machine = r[3].toString();
    h.host = r[4].toString();
    h.pid = r[5].toLongLong();
    h.heartbeat = r[6].toLongLong();
    h.sessionExists = !r[7].isNull();
    return h;
}

bool SqliteStore::isStale(const Holder &h)
{
    if (h.session == sessionId())
        return false;
    if (!h.sessionExists)
        return true;
    if (m_hostId.isEmpty())
        m_hostId = hostIdentity();
    if (h.host == m_hostId && !processAlive(h.pid))
        return true;
    Observation &seen = m_observed[h.session];
    if (seen.heartbeat != h.heartbeat || !seen.since.isValid()) {
        seen.heartbeat = h.heartbeat;
        seen.since.start();
        return false;
    }
    return seen.since.elapsed() >= settings().lockTakeOverMs;
}

void SqliteStore::acquireLock(const QString &table, qint64 rowId, const QString &keyText)
{
    const QString token = newToken();
    write([&] {
        ensureSessionRow();
        const auto holder = lockHolder(table, rowId);
        if (holder && holder->session != sessionId() && !isStale(*holder))
            throw EngineError(EngineErrorCode::Locked, lockedMessage(holder->userId, holder->machine));
        if (holder && holder->session != sessionId()) {
            // Taking over. A session known to be gone leaves all its rows to us.
            if (!holder->sessionExists || (holder->host == m_hostId && !processAlive(holder->pid))) {
                execute(QStringLiteral("DELETE FROM dv_record_locks WHERE session = ?"), {holder->session});
                execute(QStringLiteral("DELETE FROM dv_sessions WHERE id = ?"), {holder->session});
                m_observed.remove(holder->session);
            }
        }
        execute(QStringLiteral("INSERT OR REPLACE INTO dv_record_locks (tbl, rowkey, keytext, session, token, since) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {table, rowId, keyText, sessionId(), token, nowText()});
    });
    m_sessionRow = true;
    m_tokens.insert(lockId(table, rowId), token);
    updateHeartbeatTimer();
}

void SqliteStore::releaseLock(const QString &table, qint64 rowId, bool releasedInWrite)
{
    const QString token = m_tokens.take(lockId(table, rowId));
    if (!releasedInWrite) {
        try {
            write([&] {
                execute(QStringLiteral("DELETE FROM dv_record_locks WHERE tbl = ? AND rowkey = ? AND session = ? "
                                       "AND token = ?"),
                        {table, rowId, sessionId(), token});
            });
        } catch (const EngineError &e) {
            // The row stays behind; with our heartbeat stopped it goes stale
            // and is taken over after the bound.
            qCWarning(lcEngine) << "Releasing a record lock failed:" << e.message();
        }
    }
    updateHeartbeatTimer();
}

void SqliteStore::verifyLockInWrite(const QString &table, qint64 rowId)
{
    const QString token = m_tokens.value(lockId(table, rowId));
    const auto holder = lockHolder(table, rowId);
    if (holder && holder->session == sessionId() && holder->token == token)
        return;
    if (holder && holder->session != sessionId())
        throw EngineError(EngineErrorCode::Locked, lockedMessage(holder->userId, holder->machine));
    throw lockLostError();
}

void SqliteStore::checkNotLockedByOthers(const QString &table, qint64 rowId)
{
    const auto holder = lockHolder(table, rowId);
    if (!holder || holder->session == sessionId())
        return;
    if (!isStale(*holder))
        throw EngineError(EngineErrorCode::Locked, lockedMessage(holder->userId, holder->machine));
    execute(QStringLiteral("DELETE FROM dv_record_locks WHERE tbl = ? AND rowkey = ?"), {table, rowId});
}

bool SqliteStore::releaseLockInWrite(const QString &table, qint64 rowId)
{
    // Only the last of this Store's holds drops the row.
    if (holdCount(table, rowId) != 1)
        return false;
    execute(QStringLiteral("DELETE FROM dv_record_locks WHERE tbl = ? AND rowkey = ? AND session = ? AND token = ?"),
            {table, rowId, sessionId(), m_tokens.value(lockId(table, rowId))});
    return true;
}

QList<Store::LockInfo> SqliteStore::locks()
{
    const auto rows = selectValues(
        QStringLiteral("SELECT l.tbl, l.keytext, s.user_id, s.machine, l.since, l.session, l.token, s.host, s.pid, "
                       "s.heartbeat, s.id FROM dv_record_locks l LEFT JOIN dv_sessions s ON s.id = l.session "
                       "ORDER BY l.tbl, l.keytext"),
        {});
    QList<Store::LockInfo> out;
    for (const QVariantList &r : rows) {
        Holder h;
        h.session = r[5].toLongLong();
        h.token = r[6].toString();
        h.host = r[7].toString();
        h.pid = r[8].toLongLong();
        h.heartbeat = r[9].toLongLong();
        h.sessionExists = !r[10].isNull();
        out.append({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(), isStale(h)});
    }
    return out;
}

int SqliteStore::clearStaleLocks()
{
    // Watch the holders' heartbeats for the take-over bound (less when every
    // holder is known to be gone or beats meanwhile), then drop the locks of
    // the sessions that did not beat.
    QElapsedTimer watched;
    watched.start();
    QHash<qint64, qint64> firstBeat;
    for (;;) {
        bool undecided = false;
        const auto rows = selectValues(
            QStringLiteral("SELECT DISTINCT l.session, s.host, s.pid, s.heartbeat, s.id FROM dv_record_locks l "
                           "LEFT JOIN dv_sessions s ON s.id = l.session WHERE l.session <> ?"),
            {sessionId()});
        QList<qint64> stale;
        for (const QVariantList &r : rows) {
            Holder h;
            h.session = r[0].toLongLong();
            h.host = r[1].toString();
            h.pid = r[2].toLongLong();
            h.heartbeat = r[3].toLongLong();
            h.sessionExists = !r[4].isNull();
            if (!firstBeat.contains(h.session))
                firstBeat.insert(h.session, h.heartbeat);
            if (isStale(h))
                stale << h.session;
            else if (firstBeat.value(h.session) == h.heartbeat)
                undecided = true; // not beaten while we watched, not yet past the bound
        }
        if (!undecided || watched.elapsed() > settings().lockTakeOverMs + settings().heartbeatMs()) {
            int removed = 0;
            write([&] {
                for (qint64 session : std::as_const(stale)) {
                    removed += int(execute(QStringLiteral("DELETE FROM dv_record_locks WHERE session = ?"), {session}));
                    execute(QStringLiteral("DELETE FROM dv_sessions WHERE id = ?"), {session});
                }
            });
            return removed;
        }
        QThread::msleep(250);
    }
}

void SqliteStore::beat()
{
    if (inTransaction() || !m_sessionRow)
        return;
    try {
        execute(QStringLiteral("UPDATE dv_sessions SET heartbeat = heartbeat + 1 WHERE id = ?"), {sessionId()});
    } catch (const EngineError &e) {
        // The next beat will do; a store busy for the whole bound is rare,
        // and a take-over is caught by the post's token check.
        qCWarning(lcEngine) << "Writing the session heartbeat failed:" << e.message();
    }
}

void SqliteStore::updateHeartbeatTimer()
{
    if (m_tokens.isEmpty()) {
        if (m_heartbeatTimer)
            m_heartbeatTimer->stop();
        return;
    }
    // Without an application object there is no event loop to run the timer;
    // writes still beat.
    if (!QCoreApplication::instance())
        return;
    if (!m_heartbeatTimer) {
        m_heartbeatTimer = std::make_unique<QTimer>();
        m_heartbeatTimer->setInterval(settings().heartbeatMs());
        QObject::connect(m_heartbeatTimer.get(), &QTimer::timeout, [this] { beat(); });
    }
    if (!m_heartbeatTimer->isActive())
        m_heartbeatTimer->start();
}

} // namespace dv
