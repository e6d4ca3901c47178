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

    // Opens the store an alias names. Throws EngineError (NotFound for a
    // missing alias or data folder, IO for an unreachable server).
    static std::unique_ptr<Store> openAlias(const QString &aliasName);
    static std::unique_ptr<Store> open(const AliasSettings &settings);

    // Creates every shared table (and the engine's own bookkeeping tables) in
    // an empty store. Throws EngineError when the store already holds tables.
    static void create(const AliasSettings &settings);
    // The SQLite database file inside a data folder.
    static QString sqliteFileName(const QString &dataFolder);

    virtual ~Store();

    Kind kind() const;
    const AliasSettings &settings() const;
    QSqlDatabase database() const; // the main connection
    bool hasSharedTables() const;

    // Who holds locks taken through this store: shown in lock messages.
    void setIdentity(const QString &userId, const QString &machine);
    QString userId() const;
    QString machine() const;

    // Runs fn inside one write transaction (BEGIN IMMEDIATE on SQLite),
    // retried whole on busy/serialization failures; rolls back and rethrows on
    // an exception. Nested calls join the outer transaction.
    void write(const std::function<void()> &fn);
    bool inTransaction() const;

    // Tells when other workstations changed tables (tablesChanged signal).
    ChangeWatcher *watcher();

    // Creates a table from field definitions (transfer tables); throws when
    // it exists.
    void createTable(const TableDef &def);
    bool tableExists(const QString &tableName) const;
    void dropTable(const QString &tableName);

    struct LockInfo {
        QString table, key, userId, machine;
        QString since;
        bool stale = false;
    };
    QList<LockInfo> locks() const;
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
