#pragma once

#include "core/datastore/StoreImpl.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

namespace dv {

class PostgresChangeWatcher;

// The server store: the same tables and indexes in one PostgreSQL database,
// through QPSQL. Three connections per Store: the main one for reads and
// writes; a lock connection that holds the session advisory locks of the
// records in edit (with TCP keepalives, so that the server frees them soon
// after a workstation vanishes); and, once the change watcher runs, a
// listening connection for NOTIFY.
//
// Text columns use the "C" collation, so that both engines order and compare
// text by code point. Reads run outside transactions; writes run in READ
// COMMITTED transactions retried whole on serialization failure or deadlock.
class PostgresStore final : public Store::Impl {
public:
    static std::unique_ptr<Store::Impl> open(const AliasSettings &settings);
    static void create(const AliasSettings &settings, const QList<TableDef> &tables);

    ~PostgresStore() override;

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

    // A new connection with this store's settings (the watcher listens on one).
    QSqlDatabase openConnection(const QString &purpose);
    static const char *notifyChannel() { return "dv_changes"; }

protected:
    void beginWrite() override;
    void commitWrite() override;
    void rollbackWrite() noexcept override;
    QString rowIdColumnType() const override;
    QString columnType(const FieldDef &field) const override;
    QStringList indexTerms(QStringList quotedColumns, bool unique) const override;
    bool retryStatement(const RetryableConflict &conflict, int attempt) override;
    void acquireLock(const QString &table, qint64 rowId, const QString &keyText) override;
    void releaseLock(const QString &table, qint64 rowId, bool releasedInWrite) override;

private:
    explicit PostgresStore(const AliasSettings &settings);

    QSqlQuery &prepared(const QString &sql);
    QSqlQuery &runOnce(const QString &sql, const QVariantList &params);
    // Runs a statement (prepared when it has parameters); maps errors.
    QSqlQuery &run(const QString &sql, const QVariantList &params);
    // Throws EngineError, or RetryableConflict for a conflict or a lost
    // connection.
    [[noreturn]] void fail(const QSqlError &error, const QString &sql);
    void ensureConnected();
    void applyApplicationName(QSqlDatabase &db);

    // Locks (PostgresLocks.cpp)
    static qint64 advisoryKey(const QString &table, qint64 rowId);
    void ensureLockConnection();
    // The error of a lock connection that cannot be opened or used: an outage.
    EngineError lockConnectionLost() const;
    void closeLockConnection();
    // Runs "SELECT fn(key)" on the lock connection; nullopt when it failed.
    std::optional<bool> onLockConnection(const char *function, qint64 key);
    struct Holder {
        QString userId, machine;
        qint64 session = 0;
    };
    Holder holderOf(const QString &table, qint64 rowId);

    QString m_connectionName;
    QString m_lockConnectionName;
    QSqlDatabase m_db;
    QSqlDatabase m_lockDb;
    qint64 m_lockBackendPid = 0;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    std::shared_ptr<QSqlQuery> m_plain; // the last statement run without parameters
    bool m_broken = false;
    std::unique_ptr<PostgresChangeWatcher> m_watcher;
    int m_changesLogged = 0;
};

} // namespace dv
