// Record locks of the PostgreSQL store.
//
// A record in edit holds a session advisory lock, taken with
// pg_try_advisory_lock on this Store's own lock connection. The server frees
// it when that session ends, however it ends: a crashed program, a closed
// connection, or a workstation that vanished (TCP keepalives let the server
// notice that within about a minute). The key is a stable 64-bit hash of the
// table name and the row id.
//
// The table dv_lock_holders names the user and the machine of each lock for
// the "Record locked by ..." message and `taskutil locks`; a row whose
// advisory lock is no longer held is stale and says nothing.
//
// After the lock connection is lost, every lock it held is assumed lost: a
// post checks inside its own transaction (pg_locks) that the lock connection
// still holds the record's lock, so a holder that lost it cannot write.

#include "core/datastore/EngineLog.h"
#include "core/datastore/PostgresStore.h"

#include <QSet>
#include <QSqlError>

namespace dv {

qint64 PostgresStore::advisoryKey(const QString &table, qint64 rowId)
{
    // FNV-1a: the same key in every process, unlike qHash.
    quint64 h = 14695981039346656037ull;
    const QByteArray bytes = (table + u'/' + QString::number(rowId)).toUtf8();
    for (char c : bytes) {
        h ^= quint8(c);
        h *= 1099511628211ull;
    }
    return qint64(h);
}

void PostgresStore::closeLockConnection()
{
    if (!m_lockDb.isValid())
        return;
    m_lockDb.close();
    m_lockDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_lockConnectionName);
    m_lockBackendPid = 0;
    // The server frees whatever that session held: this Store holds nothing.
    forgetAllLocks();
}

EngineError PostgresStore::lockConnectionLost() const
{
    return EngineError(EngineErrorCode::IO,
                       QStringLiteral("The database server cannot be reached (%1).").arg(settings().postgresUrl()),
                       true);
}

void PostgresStore::ensureLockConnection()
{
    if (m_lockDb.isValid() && m_lockDb.isOpen() && m_lockBackendPid)
        return;
    closeLockConnection();
    m_lockDb = openConnection(QStringLiteral("lock"));
    m_lockConnectionName = m_lockDb.connectionName();
    QSqlQuery q(m_lockDb);
    if (!q.exec(QStringLiteral("SELECT pg_backend_pid()")) || !q.next()) {
        closeLockConnection();
        throw lockConnectionLost();
    }
    m_lockBackendPid = q.value(0).toLongLong();
}

std::optional<bool> PostgresStore::onLockConnection(const char *function, qint64 key)
{
    QSqlQuery q(m_lockDb);
    if (!q.prepare(QStringLiteral("SELECT %1(?)").arg(QLatin1String(function))))
        return std::nullopt;
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toBool();
}

PostgresStore::Holder PostgresStore::holderOf(const QString &table, qint64 rowId)
{
    const auto rows = selectValues(
        QStringLiteral("SELECT user_id, machine, session FROM dv_lock_holders WHERE tbl = ? AND rowkey = ?"),
        {table, rowId});
    if (rows.isEmpty())
        return {};
    return {rows.front().value(0).toString(), rows.front().value(1).toString(), rows.front().value(2).toLongLong()};
}

void PostgresStore::acquireLock(const QString &table, qint64 rowId, const QString &keyText)
{
    const qint64 key = advisoryKey(table, rowId);
    std::optional<bool> got;
    for (int attempt = 0; attempt < 2 && !got; ++attempt) {
        ensureLockConnection();
        got = onLockConnection("pg_try_advisory_lock", key);
        if (!got)
            closeLockConnection(); // broken: reconnect once
    }
    if (!got)
        throw lockConnectionLost();
    if (!*got) {
        const Holder h = holderOf(table, rowId);
        throw EngineError(EngineErrorCode::Locked, lockedMessage(h.userId, h.machine));
    }
    try {
        execute(QStringLiteral("INSERT INTO dv_lock_holders (tbl, rowkey, keytext, session, user_id, machine, "
                               "backend_pid, since) VALUES (?, ?, ?, ?, ?, ?, ?, now()) "
                               "ON CONFLICT (tbl, rowkey) DO UPDATE SET keytext = EXCLUDED.keytext, "
                               "session = EXCLUDED.session, user_id = EXCLUDED.user_id, machine = EXCLUDED.machine, "
                               "backend_pid = EXCLUDED.backend_pid, since = EXCLUDED.since"),
                {table, rowId, keyText, sessionId(), userId(), machine(), m_lockBackendPid});
    } catch (...) {
        onLockConnection("pg_advisory_unlock", key);
        throw;
    }
}

void PostgresStore::releaseLock(const QString &table, qint64 rowId, bool)
{
    if (m_lockDb.isValid() && m_lockDb.isOpen())
        onLockConnection("pg_advisory_unlock", advisoryKey(table, rowId));
    try {
        execute(QStringLiteral("DELETE FROM dv_lock_holders WHERE tbl = ? AND rowkey = ? AND session = ?"),
                {table, rowId, sessionId()});
    } catch (const EngineError &e) {
        // A leftover row only names a holder; without its lock it is stale.
        qCWarning(lcEngine) << "Removing a lock holder row failed:" << e.message();
    }
}

void PostgresStore::verifyLockInWrite(const QString &table, qint64 rowId)
{
    const quint64 key = quint64(advisoryKey(table, rowId));
    if (m_lockBackendPid && holdsLock(table, rowId)) {
        const auto rows = selectValues(
            QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted AND pid = ? "
                           "AND classid::bigint = ? AND objid::bigint = ? AND objsubid = 1 "
                           "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"),
            {m_lockBackendPid, qint64(key >> 32), qint64(key & 0xffffffffu)});
        if (!rows.isEmpty() && rows.front().value(0).toLongLong() > 0)
            return;
    }
    const Holder h = holderOf(table, rowId);
    if (h.session && h.session != sessionId())
        throw EngineError(EngineErrorCode::Locked, lockedMessage(h.userId, h.machine));
    throw lockLostError();
}

void PostgresStore::checkNotLockedByOthers(const QString &table, qint64 rowId)
{
    if (holdsLock(table, rowId))
        return;
    // Held until this transaction ends; fails while another session holds
    // the record's session lock.
    const auto rows = selectValues(QStringLiteral("SELECT pg_try_advisory_xact_lock(?)"), {advisoryKey(table, rowId)});
    if (!rows.isEmpty() && rows.front().value(0).toBool())
        return;
    const Holder h = holderOf(table, rowId);
    throw EngineError(EngineErrorCode::Locked, lockedMessage(h.userId, h.machine));
}

bool PostgresStore::releaseLockInWrite(const QString &, qint64)
{
    return false; // the advisory lock lives on the lock connection: freed after the commit
}

QList<Store::LockInfo> PostgresStore::locks()
{
    const auto held = selectValues(
        QStringLiteral("SELECT pid, classid::bigint, objid::bigint FROM pg_locks WHERE locktype = 'advisory' "
                       "AND granted AND objsubid = 1 "
                       "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"),
        {});
    QSet<QString> live;
    for (const QVariantList &r : held)
        live.insert(QStringLiteral("%1/%2/%3").arg(r[0].toLongLong()).arg(r[1].toLongLong()).arg(r[2].toLongLong()));
    const auto rows = selectValues(
        QStringLiteral("SELECT tbl, keytext, user_id, machine, to_char(since, 'YYYY-MM-DD\"T\"HH24:MI:SS'), "
                       "backend_pid, rowkey FROM dv_lock_holders ORDER BY tbl, keytext"),
        {});
    QList<Store::LockInfo> out;
    for (const QVariantList &r : rows) {
        const quint64 key = quint64(advisoryKey(r[0].toString(), r[6].toLongLong()));
        const QString id =
            QStringLiteral("%1/%2/%3").arg(r[5].toLongLong()).arg(qint64(key >> 32)).arg(qint64(key & 0xffffffffu));
        out.append(
            {r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(), !live.contains(id)});
    }
    return out;
}

int PostgresStore::clearStaleLocks()
{
    int removed = 0;
    const auto all = locks();
    const auto rows = selectValues(QStringLiteral("SELECT tbl, keytext, rowkey, backend_pid FROM dv_lock_holders"), {});
    write([&] {
        for (const QVariantList &r : rows) {
            for (const Store::LockInfo &l : all) {
                if (l.stale && l.table == r[0].toString() && l.key == r[1].toString()) {
                    removed += int(execute(QStringLiteral("DELETE FROM dv_lock_holders WHERE tbl = ? AND rowkey = ? "
                                                          "AND backend_pid = ?"),
                                           {r[0], r[2], r[3]}));
                    break;
                }
            }
        }
    });
    return removed;
}

} // namespace dv
