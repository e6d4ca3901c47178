/*
 * Gives callers one store API over two back ends: open and create choose the PostgreSQL or SQLite
 * implementation from the alias settings, and most calls are then forwarded to that implementation
 * through d. A few operations are built here from its primitives: facts reads sizes from the file
 * system or the server, createMissingIndexes replays each known table's index statements, and
 * insertRows streams rows from a callback into batched INSERT statements inside one write. open
 * hands the known table definitions to the implementation, and createMissingIndexes later walks
 * them.
 */
#include "core/datastore/Store.h"

#include "core/datastore/FieldValues.h"
#include "core/datastore/PostgresStore.h"
#include "core/datastore/SqliteStore.h"
#include "core/datastore/StoreImpl.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

namespace dv {

Store::Store(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Store::~Store() = default;

// An alias name with no configured settings is NotFound.
std::unique_ptr<Store> Store::openAlias(const QString &aliasName, const QList<TableDef> &knownTables)
{
    const auto settings = AliasConfig::alias(aliasName);
    if (!settings)
        throw EngineError(EngineErrorCode::NotFound, QStringLiteral("Alias %1 does not exist.").arg(aliasName));
    return open(*settings, knownTables);
}

std::unique_ptr<Store> Store::open(const AliasSettings &settings, const QList<TableDef> &knownTables)
{
    std::unique_ptr<Impl> impl;
    if (settings.isPostgres())
        impl = PostgresStore::open(settings);
    else
        impl = SqliteStore::open(settings);
    impl->setKnownTables(knownTables);
    return std::unique_ptr<Store>(new Store(std::move(impl)));
}

void Store::create(const AliasSettings &settings, const QList<TableDef> &tables)
{
    if (settings.isPostgres())
        PostgresStore::create(settings, tables);
    else
        SqliteStore::create(settings, tables);
}

// SQLite open, create and facts all derive the same file path from the data folder through this
// function.
QString Store::sqliteFileName(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("plandex.sqlite"));
}

Store::Kind Store::kind() const { return d->kind(); }
const AliasSettings &Store::settings() const { return d->settings(); }
QSqlDatabase Store::database() const { return d->database(); }

void Store::setIdentity(const QString &userId, const QString &machine) { d->setIdentity(userId, machine); }
QString Store::userId() const { return d->userId(); }
QString Store::machine() const { return d->machine(); }

void Store::write(const std::function<void()> &fn) { d->write(fn); }
bool Store::inTransaction() const { return d->inTransaction(); }

ChangeWatcher *Store::watcher() { return d->watcher(); }

qint64 Store::changeStamp() { return d->changeStamp(); }
qint64 Store::rowsRead() const { return d->rowsRead(); }

void Store::createTable(const TableDef &def) { d->createTable(def); }

Store::Facts Store::facts() const
{
    Facts facts;
    if (kind() == Kind::SQLite) {
        const QString file = sqliteFileName(settings().path);
        // The database file and its rollback journal are summed, with std::max lifting a starting
        // value below zero to 0 first, e.g. a 40960-byte file and no journal give 40960; if
        // neither file exists, bytes is left unchanged.
        for (const QString &name : {file, file + QStringLiteral("-journal")}) {
            const QFileInfo info(name);
            if (info.exists())
                facts.bytes = std::max<qint64>(facts.bytes, 0) + info.size();
        }
        return facts;
    }
    // For PostgreSQL the size and version come from the server; if the query fails, facts keeps
    // its defaults.
    QSqlQuery q(database());
    if (q.exec(QStringLiteral("SELECT pg_database_size(current_database()), current_setting('server_version')")) &&
        q.next()) {
        facts.bytes = q.value(0).toLongLong();
        facts.serverVersion = q.value(1).toString();
    }
    q.finish();
    return facts;
}

bool Store::tableExists(const QString &tableName) const { return d->tableExists(Schema::baseName(tableName), true); }

// True only when every listed table's base name is among existingTables' names; an empty list
// gives true.
bool Store::hasTables(const QList<TableDef> &tables) const
{
    const QStringList existing = d->existingTables();
    return std::all_of(tables.begin(), tables.end(),
                       [&](const TableDef &t) { return existing.contains(Schema::baseName(t.name)); });
}

void Store::dropTable(const QString &tableName) { d->dropTable(tableName); }

// Everything runs in one write, and n is reset at the start of the lambda so a retried write does
// not count twice; unknown tables and tables that do not exist are skipped.
int Store::createMissingIndexes()
{
    int n = 0;
    d->write([&] {
        n = 0;
        for (const QString &name : d->knownTableNames()) {
            const TableDef *def = d->knownTable(name);
            if (!def || !d->tableExists(name, false))
                continue;
            const QStringList statements = d->createStatements(*def);
            for (int i = 1; i < statements.size(); ++i) { // the first creates the table
                QString sql = statements[i];
                // Every CREATE INDEX becomes CREATE INDEX IF NOT EXISTS, so existing indexes pass;
                // n counts the statements run, not the indexes actually created.
                sql.replace(QStringLiteral("INDEX "), QStringLiteral("INDEX IF NOT EXISTS "));
                d->execute(sql, {});
                ++n;
            }
        }
    });
    d->forgetIndexes();
    return n;
}

const TableDef *Store::tableDef(const QString &tableName) const { return d->tableDef(tableName); }

QList<Store::LockInfo> Store::locks() const { return d->locks(); }
int Store::clearStaleLocks() { return d->clearStaleLocks(); }

// nextRow fills row and returns false when it has no more; each row is padded or cut to the field
// count and normalized field by field before binding.
void Store::insertRows(const QString &tableName, const std::function<bool(QVariantList &row)> &nextRow)
{
    const TableDef *def = d->tableDef(tableName);
    if (!def)
        throw EngineError(EngineErrorCode::NotFound, QStringLiteral("Table %1 does not exist.").arg(tableName));
    QStringList columns, marks;
    for (const FieldDef &f : def->fields) {
        columns << d->quote(f.name);
        marks << QStringLiteral("?");
    }
    const QString head =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(d->quote(def->name), columns.join(QStringLiteral(", ")));
    const QString tuple = u'(' + marks.join(QStringLiteral(", ")) + u')';
    auto statement = [&](int rows) {
        QStringList tuples;
        for (int i = 0; i < rows; ++i)
            tuples << tuple;
        return head + tuples.join(QStringLiteral(", "));
    };
    // SQLite runs one prepared row statement fastest; a server is better
    // sent many rows per round trip.
    const int batch = kind() == Kind::PostgreSQL ? 100 : 1;
    // With PostgreSQL, 250 rows run as two full 100-row statements, then one 50-row statement
    // built for the remainder.
    const QString full = statement(batch);
    const int n = int(def->fields.size());
    d->write([&] {
        // Declared inside the write lambda, so a retried transaction starts with empty params and
        // a pending count of zero.
        QVariantList row, params;
        int pending = 0;
        bool any = false;
        for (;;) {
            row.clear();
            const bool more = nextRow(row);
            if (more) {
                row.resize(n);
                for (int i = 0; i < n; ++i)
                    params << FieldValues::normalize(def->fields[i], row[i]);
                ++pending;
                any = true;
            }
            if (pending == batch || (!more && pending > 0)) {
                d->execute(pending == batch ? full : statement(pending), params);
                params.clear();
                pending = 0;
            }
            if (!more)
                break;
        }
        // One change is logged per call, with no key, and only when at least one row was inserted.
        if (any)
            d->logChange(def->name, QString(), 'I');
    });
}

} // namespace dv
