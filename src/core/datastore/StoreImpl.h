#pragma once

// The engine side of a Store, shared by the SQLite and the PostgreSQL back
// ends. Not part of the program's interface: only core/datastore includes it.

#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dv {

// One stored row as the cursor sees it: the engine's own row id (stable for
// the life of the row, never shown) and the field values in field order, as
// logical values (QString, int, bool, QDate, QTime); an empty field is a null
// QVariant.
struct StoredRow {
    qint64 id = 0;
    QVariantList values;
};

// Thrown by a back end when a statement hit a transient conflict (SQLite busy,
// PostgreSQL serialization failure or deadlock), or when the connection to
// the server was lost (in the middle of a transaction the server rolled it
// back): Store::write retries the whole transaction, after a lost connection
// once only; a statement outside a transaction is retried as the engine's
// retryStatement decides.
struct RetryableConflict {
    QString message;
    bool connectionLost = false;
};

// The hidden row id column of every table.
inline constexpr char kRowIdColumn[] = "dv_rowid";

class Store::Impl {
public:
    Impl(Store::Kind kind, AliasSettings settings);
    virtual ~Impl();
    Impl(const Impl &) = delete;
    Impl &operator=(const Impl &) = delete;

    Store::Kind kind() const { return m_kind; }
    const AliasSettings &settings() const { return m_settings; }
    // Random per Store: marks this Store's rows in the change log and lock tables.
    qint64 sessionId() const { return m_sessionId; }
    // Until setIdentity is called: the account name and the host name.
    QString userId() const;
    QString machine() const;
    virtual void setIdentity(const QString &userId, const QString &machine);
    virtual QSqlDatabase database() const = 0;

    // --- statements on the main connection; parameters are logical values
    // Rows of "SELECT dv_rowid, <every field of def> ...", converted by def.
    virtual void selectRows(const QString &sql, const QVariantList &params, const TableDef &def,
                            std::vector<StoredRow> &out) = 0;
    // Plain values (integers as qint64, text as QString) for bookkeeping.
    virtual QList<QVariantList> selectValues(const QString &sql, const QVariantList &params) = 0;
    // Rows affected.
    virtual qint64 execute(const QString &sql, const QVariantList &params) = 0;
    // An INSERT into a table of the schema; returns the new row's id.
    virtual qint64 insertRow(const TableDef &def, const QString &sql, const QVariantList &params) = 0;
    virtual QString quote(const QString &identifier) const;
    // "ASC NULLS FIRST"-style ordering terms: empty fields sort first.
    virtual QString orderTerm(const QString &quotedColumn, bool descending) const = 0;

    // Rows handed to cursors since the store was opened (Store::rowsRead).
    void noteRowsRead(qint64 rows) { m_rowsRead += rows; }
    qint64 rowsRead() const { return m_rowsRead; }

    // --- write transactions
    void write(const std::function<void()> &fn);
    bool inTransaction() const { return m_txDepth > 0; }

    // --- schema
    // The definitions the opener knows (Store::open) and those created here.
    void setKnownTables(const QList<TableDef> &tables) { m_known = tables; }
    const TableDef *knownTable(const QString &baseName) const;
    QStringList knownTableNames() const;
    const TableDef *tableDef(const QString &tableName);
    virtual QStringList existingTables() = 0; // every table, the engine's own included; lower case
    // Whether the index of the table's definition exists in the store: an
    // older store may lack indexes added since (Store::createMissingIndexes).
    // Asked once per table and remembered.
    bool hasIndex(const TableDef &def, const IndexDef &index);
    virtual QStringList existingIndexes(const QString &baseName) = 0; // lower case
    // CREATE TABLE with the row id column first, then one CREATE INDEX per
    // index (the primary index named <table>_pk).
    QStringList createStatements(const TableDef &def) const;
    static QString indexName(const TableDef &def, const IndexDef &index); // <table>_<index>, <table>_pk
    void forgetIndexes() { m_indexes.clear(); }
    virtual QStringList bookkeepingStatements() const = 0;
    // Remembered tables answer without asking the engine (opening a table);
    // fresh asks it (another workstation may have dropped one).
    bool tableExists(const QString &baseName, bool fresh);
    void createTable(const TableDef &def);
    void dropTable(const QString &tableName);

    // --- record locks. A Store may lock one record several times (two
    // handles editing it); the lock is freed when the last one lets go.
    void lockRecord(const QString &table, qint64 rowId, const QString &keyText);
    // Takes a lock this Store held and lost anew (throws Locked while another
    // session holds it); the hold count starts again at one.
    void relockRecord(const QString &table, qint64 rowId, const QString &keyText);
    // What verifyLockInWrite throws when the lock went and nobody else holds it.
    static EngineError lockLostError();
    static bool isLockLost(const EngineError &e);
    // Inside the post's write transaction: throws Locked unless this Store
    // still holds the lock (a holder that slept through a take-over cannot
    // write).
    virtual void verifyLockInWrite(const QString &table, qint64 rowId) = 0;
    // Inside a delete's write transaction: throws Locked when another live
    // session holds the record.
    virtual void checkNotLockedByOthers(const QString &table, qint64 rowId) = 0;
    // Inside the post's write transaction, when this is the last hold:
    // drops the lock with the write (SQLite). Returns whether it did.
    virtual bool releaseLockInWrite(const QString &table, qint64 rowId) = 0;
    // After post (releasedInWrite from above) or cancel.
    void unlockRecord(const QString &table, qint64 rowId, bool releasedInWrite);
    // After a post: unlocks now, or, inside a caller's transaction, when that
    // ends (committed or not: the record is no longer in edit either way).
    void unlockAfterTransaction(const QString &table, qint64 rowId, bool releasedInWrite);
    bool holdsLock(const QString &table, qint64 rowId) const;
    virtual QList<Store::LockInfo> locks() = 0;
    virtual int clearStaleLocks() = 0;

    // --- change log, inside a write transaction
    virtual void logChange(const QString &table, const QString &keyText, char kind) = 0;
    virtual ChangeWatcher *watcher() = 0;
    // See Store::changeStamp.
    virtual qint64 changeStamp() = 0;
    // The first value of a one-value bookkeeping query; -1 when unreadable.
    qint64 stampFrom(const QString &sql);

    // Expires when the Store closes: a Table that outlives its Store then
    // leaves the engine alone.
    std::weak_ptr<void> aliveToken() const { return m_alive; }

    // "Record locked by AB on WORKSTATION1."
    static QString lockedMessage(const QString &userId, const QString &machine);

protected:
    virtual void beginWrite() = 0;
    virtual void commitWrite() = 0;
    virtual void rollbackWrite() noexcept = 0;
    virtual void beforeCommit() {}
    // The engine's part of createStatements: the row id column's type and
    // key, a field's column type, and the terms of an index on these
    // (quoted) columns.
    virtual QString rowIdColumnType() const = 0;
    virtual QString columnType(const FieldDef &field) const = 0;
    virtual QStringList indexTerms(QStringList quotedColumns, bool unique) const = 0;
    virtual void acquireLock(const QString &table, qint64 rowId, const QString &keyText) = 0;
    virtual void releaseLock(const QString &table, qint64 rowId, bool releasedInWrite) = 0;
    // Runs one statement. A conflict inside a write transaction passes on
    // (Store::write retries the whole transaction); outside one, the engine's
    // retryStatement decides whether the statement runs again.
    template<typename Fn>
    auto runStatement(Fn fn) -> decltype(fn());
    // A statement outside a write transaction ended in conflict on its
    // attempt-th try (from 0): returns whether to run it again (after any
    // pause the engine wants), false to pass the conflict on; throws the
    // error to give up with.
    virtual bool retryStatement(const RetryableConflict &conflict, int attempt) = 0;
    int heldLockCount() const { return int(m_held.size()); }
    int holdCount(const QString &table, qint64 rowId) const { return m_held.value(lockId(table, rowId)); }
    static QString lockId(const QString &table, qint64 rowId);
    void forgetAllLocks() { m_held.clear(); }
    void runAfterTransaction(bool committed);
    void loadCustomTables();
    // A new store: the bookkeeping tables and these tables, in one write.
    void createSchema(const QList<TableDef> &tables);
    // Inside a write: the table with its indexes and, unless it is one of
    // the program's own, its definition in dv_tables.
    void addTable(const TableDef &def);

private:
    Store::Kind m_kind;
    AliasSettings m_settings;
    qint64 m_sessionId;
    QString m_userId;
    QString m_machine;
    bool m_identitySet = false;
    int m_txDepth = 0;
    std::vector<std::function<void(bool committed)>> m_afterTransaction;
    QHash<QString, int> m_held; // lockId -> holds
    QList<TableDef> m_known;
    qint64 m_rowsRead = 0;
    QHash<QString, std::shared_ptr<TableDef>> m_customTables;
    bool m_customLoaded = false;
    QSet<QString> m_knownTables;
    QHash<QString, QSet<QString>> m_indexes; // table -> its indexes, lower case
    std::shared_ptr<void> m_alive = std::make_shared<int>(0);
};

template<typename Fn>
auto Store::Impl::runStatement(Fn fn) -> decltype(fn())
{
    for (int attempt = 0;; ++attempt) {
        try {
            return fn();
        } catch (const RetryableConflict &conflict) {
            if (inTransaction() || !retryStatement(conflict, attempt))
                throw;
        }
    }
}

// Serialises a table definition for the engine's table of created tables.
QString tableDefToText(const TableDef &def);
std::optional<TableDef> tableDefFromText(const QString &name, const QString &text);

} // namespace dv
