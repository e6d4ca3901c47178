#pragma once

#include "core/datastore/AliasConfig.h"
#include "core/datastore/Schema.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace dv {

class ChangeWatcher;

// One open store: the SQLite database file of a data folder, or a PostgreSQL
// database. Owns the connections (main, and on PostgreSQL the lock and the
// listen connections), the session row used for record locks, and the change
// watcher. Tables are opened on a Store. Not thread-safe: one Store per thread.
class Store {
public:
    enum class Kind { SQLite, PostgreSQL };

    // Opens the store an alias names. knownTables are the definitions of the
    // tables the caller works with (tables created later through
    // createTable are found in the store itself). Throws EngineError
    // (NotFound for a missing alias or data folder, IO for an unreachable
    // server).
    static std::unique_ptr<Store> openAlias(const QString &aliasName, const QList<TableDef> &knownTables);
    static std::unique_ptr<Store> open(const AliasSettings &settings, const QList<TableDef> &knownTables);

    // Creates these tables (and the engine's own bookkeeping tables) in an
    // empty store, in one transaction: nothing is left half-created. Throws
    // EngineError when the store already holds tables (SQLite: when the data
    // folder is missing, NotFound).
    static void create(const AliasSettings &settings, const QList<TableDef> &tables);
    // The SQLite database file inside a data folder.
    static QString sqliteFileName(const QString &dataFolder);

    virtual ~Store();

    Kind kind() const;
    const AliasSettings &settings() const;
    QSqlDatabase database() const; // the main connection

    // Who holds locks taken through this store: shown in lock messages and
    // as the server's application_name. Until it is called: the account
    // name and the host name.
    void setIdentity(const QString &userId, const QString &machine);
    QString userId() const;
    QString machine() const;

    // Runs fn inside one write transaction (BEGIN IMMEDIATE on SQLite),
    // retried whole on busy/serialization failures (so fn must be safe to run
    // again); rolls back and rethrows on an exception. Nested calls join the
    // outer transaction.
    void write(const std::function<void()> &fn);
    bool inTransaction() const;

    // Tells when other workstations changed tables (tablesChanged signal).
    ChangeWatcher *watcher();

    // A number that moves whenever any workstation posts or deletes a record
    // anywhere in the store: caches of table contents compare it before use.
    // -1 when it cannot be read (a cache then keeps nothing).
    qint64 changeStamp();

    // How many rows the table handles of this store have read from it so far:
    // what a screen costs, for diagnostics and for tests that hold screens to
    // reading only what they show.
    qint64 rowsRead() const;

    // How much room the store takes and, on a database server, the server's
    // version. SQLite: the sizes of the database file and its journal;
    // PostgreSQL: the database's size as the server counts it. bytes is -1
    // when it cannot be read.
    struct Facts {
        qint64 bytes = -1;
        QString serverVersion;
    };
    Facts facts() const;

    // Creates a table from field definitions (transfer tables); throws when
    // it exists.
    void createTable(const TableDef &def);
    bool tableExists(const QString &tableName) const;
    // Whether every one of these tables exists (one look at the store).
    bool hasTables(const QList<TableDef> &tables) const;
    void dropTable(const QString &tableName);
    // Creates the indexes of the known tables that the store lacks (a store
    // made before an index was added to a definition); returns how many
    // statements ran. One write transaction; on a large table it takes a
    // while.
    int createMissingIndexes();
    // The definition of a shared, contact or created table (extension and
    // case ignored); nullptr when unknown.
    const TableDef *tableDef(const QString &tableName) const;

    // Appends many rows with one prepared statement in one write transaction,
    // as fast as the engine can: for data generators, fixtures and imports.
    // nextRow fills the values in field order (shorter lists leave the rest
    // empty) and returns false when done. No hooks and no record locks; text
    // is cut to its field size; the read-only mark is ignored. One change-log
    // entry for the table.
    void insertRows(const QString &tableName, const std::function<bool(QVariantList &row)> &nextRow);

    // Record locks held now (for `taskutil locks`). stale: its holder is gone
    // (SQLite: process gone on this host, or no heartbeat seen by this Store
    // for the take-over bound; PostgreSQL: the server session has ended).
    struct LockInfo {
        QString table, key, userId, machine;
        QString since;
        bool stale = false;
    };
    QList<LockInfo> locks() const;
    // Removes the locks of holders that are gone; returns how many. SQLite:
    // watches the holders' heartbeats, so it may take up to the take-over
    // bound (10 s) before it decides.
    int clearStaleLocks();

    class Impl;
    Impl *impl() const { return d.get(); }

private:
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// Emits tablesChanged within about two seconds after another workstation (or
// another Store on this one) posted or deleted records.
class ChangeWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;
Q_SIGNALS:
    void tablesChanged(const QStringList &tableNames); // base names, lower case
};

} // namespace dv
