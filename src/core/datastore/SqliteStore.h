#pragma once

#include "core/datastore/StoreImpl.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QTimer>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace dv {

class SqliteChangeWatcher;

// The embedded store: one database file in the data folder. The connection is
// opened through QSQLITE (so that database() works for anyone who needs it)
// and driven through its native handle: prepared statements are kept, read
// promptly to the end and reset, so that no read lock outlives a call.
//
// Rollback journal (journal_mode=DELETE), synchronous=FULL, no memory
// mapping: the settings that stay safe on every file system this may run on.
// Every write transaction is BEGIN IMMEDIATE, so writers queue on the file
// lock instead of deadlocking on a lock upgrade, and is retried whole when the
// store stays busy.
//
// Record locks live in the tables dv_sessions and dv_record_locks (see
// SqliteLocks.cpp for the take-over rule). The lock of a session whose
// heartbeat has not moved for the alias's lockTakeOverMs, as measured on the
// clock of the workstation that wants the record, may be taken over. Holders
// beat every heartbeatMs() while they hold a lock and on every write they
// make.
class SqliteStore final : public Store::Impl {
public:
    static std::unique_ptr<SqliteStore> open(const AliasSettings &settings);
    static void create(const AliasSettings &settings, const QList<TableDef> &tables);

    ~SqliteStore() override;

    QSqlDatabase database() const override { return m_db; }
    void setIdentity(const QString &userId, const QString &machine) override;

    void selectRows(const QString &sql, const QVariantList &params, const TableDef &def,
                    std::vector<StoredRow> &out) override;
    QList<QVariantList> selectValues(const QString &sql, const QVariantList &params) override;
    qint64 execute(const QString &sql, const QVariantList &params) override;
    qint64 insertRow(const TableDef &def, const QString &sql, const QVariantList &params) override;
    QString orderTerm(const QString &quotedColumn, bool descending) const override;

    QStringList existingTables() override;
    QStringList existingIndexes(const QString &baseName) override;
    QStringList bookkeepingStatements() const override;

    void verifyLockInWrite(const QString &table, qint64 rowId) override;
    void checkNotLockedByOthers(const QString &table, qint64 rowId) override;
    bool releaseLockInWrite(const QString &table, qint64 rowId) override;
    QList<Store::LockInfo> locks() override;
    int clearStaleLocks() override;

    void logChange(const QString &table, const QString &keyText, char kind) override;
    ChangeWatcher *watcher() override;
    qint64 changeStamp() override;

    // PRAGMA data_version of this connection: changes when another
    // connection committed.
    qint64 dataVersion();

protected:
    void beginWrite() override;
    void commitWrite() override;
    void rollbackWrite() noexcept override;
    QString rowIdColumnType() const override;
    QString columnType(const FieldDef &field) const override;
    QStringList indexTerms(QStringList quotedColumns, bool unique) const override;
    bool retryStatement(const RetryableConflict &conflict, int attempt) override;
    void beforeCommit() override;
    void acquireLock(const QString &table, qint64 rowId, const QString &keyText) override;
    void releaseLock(const QString &table, qint64 rowId, bool releasedInWrite) override;

private:
    SqliteStore(const AliasSettings &settings, const QString &file, bool create);

    sqlite3_stmt *prepare(const QString &sql);
    void bind(sqlite3_stmt *stmt, const QVariantList &params);
    // Steps once; maps errors to EngineError / RetryableConflict.
    bool step(sqlite3_stmt *stmt);
    [[noreturn]] void fail(int rc, const QString &what) const;
    void exec(const char *sql); // no parameters, no result

    // Locks (SqliteLocks.cpp)
    struct Holder {
        qint64 session = 0;
        QString token, userId, machine, host;
        qint64 pid = 0, heartbeat = 0;
        bool sessionExists = false;
    };
    std::optional<Holder> lockHolder(const QString &table, qint64 rowId);
    bool isStale(const Holder &h);
    void ensureSessionRow();
    void beat();
    void updateHeartbeatTimer();

    QString m_connectionName;
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
    bool m_sessionRow = false;
    QString m_hostId;
    QHash<QString, QString> m_tokens; // lockId -> token of this Store's lock row
    struct Observation {
        qint64 heartbeat = -1;
        QElapsedTimer since;
    };
    QHash<qint64, Observation> m_observed; // other sessions' heartbeats, on our clock
    std::unique_ptr<QTimer> m_heartbeatTimer;
    std::unique_ptr<SqliteChangeWatcher> m_watcher;
    int m_changesLogged = 0;
};

} // namespace dv
