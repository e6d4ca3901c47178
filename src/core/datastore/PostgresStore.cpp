#include "core/datastore/PostgresStore.h"
#include "core/datastore/StoreReachability.h"

#include "core/datastore/ChangeWatchers.h"
#include "core/datastore/EngineLog.h"

#include <QDate>
#include <QSqlError>
#include <QSqlRecord>
#include <QTime>
#include <atomic>

namespace dv {

namespace {

std::atomic<int> g_connectionCounter{0};

QString pgType(const FieldDef &f)
{
    switch (f.type) {
    case FieldType::Text:
        return f.size > 0 ? QStringLiteral("varchar(%1) COLLATE \"C\"").arg(f.size)
                          : QStringLiteral("text COLLATE \"C\"");
    case FieldType::Memo:
        return QStringLiteral("text COLLATE \"C\"");
    case FieldType::Integer:
        return QStringLiteral("integer");
    case FieldType::Boolean:
        return QStringLiteral("boolean");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::Time:
        return QStringLiteral("time(3)"); // milliseconds, as on SQLite
    }
    return QStringLiteral("text");
}

QVariant fromServer(const QVariant &v, FieldType type)
{
    if (v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    case FieldType::Integer:
        return v.toInt();
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::Date:
        return v.toDate();
    case FieldType::Time:
        return v.toTime();
    }
    return v;
}

} // namespace

PostgresStore::PostgresStore(const AliasSettings &settings) : Store::Impl(Store::Kind::PostgreSQL, settings)
{
    m_db = openConnection(QStringLiteral("main"));
    m_connectionName = m_db.connectionName();
}

PostgresStore::~PostgresStore()
{
    m_watcher.reset();
    m_statements.clear();
    m_plain.reset();
    if (m_lockDb.isValid()) {
        // Closing the lock connection frees every advisory lock it holds.
        try {
            execute(QStringLiteral("DELETE FROM dv_lock_holders WHERE session = ?"), {sessionId()});
        } catch (...) {
            // Rows left behind only name holders whose locks end with the connection.
            qCWarning(lcEngine) << "Removing this session's lock holder rows failed";
        }
        m_lockDb.close();
        m_lockDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_lockConnectionName);
    }
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<Store::Impl> PostgresStore::open(const AliasSettings &settings)
{
    return std::unique_ptr<Store::Impl>(new PostgresStore(settings));
}

void PostgresStore::create(const AliasSettings &settings, const QList<TableDef> &tables)
{
    PostgresStore store(settings);
    if (!store.existingTables().isEmpty())
        throw EngineError(EngineErrorCode::Other,
                          QStringLiteral("The database %1 already holds tables.").arg(settings.database));
    // PostgreSQL DDL is transactional: all or nothing.
    store.createSchema(tables);
}

QSqlDatabase PostgresStore::openConnection(const QString &purpose)
{
    const AliasSettings &a = settings();
    const QString name = QStringLiteral("dv-pg-%1-%2").arg(++g_connectionCounter).arg(purpose);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(a.host);
    db.setPort(a.port);
    db.setDatabaseName(a.database);
    db.setUserName(a.user);
    if (!a.password.isEmpty())
        db.setPassword(a.password); // else libpq reads ~/.pgpass
    // Keepalives let the server notice a vanished workstation and free its
    // locks within about a minute.
    db.setConnectOptions(
        QStringLiteral("connect_timeout=10;keepalives=1;keepalives_idle=30;keepalives_interval=10;keepalives_count=3"));
    if (!db.open()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        const EngineErrorCode code =
            text.contains(QLatin1String("does not exist")) ? EngineErrorCode::NotFound : EngineErrorCode::IO;
        const QString message =
            QStringLiteral("The database server cannot be reached (%1): %2").arg(a.postgresUrl(), text.trimmed());
        // The lock and listen connections are opened while the program
        // runs: a server that does not answer is an outage like any other.
        throw EngineError(code, message, code == EngineErrorCode::IO);
    }
    applyApplicationName(db);
    return db;
}

void PostgresStore::applyApplicationName(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT set_config('application_name', ?, false)"));
    q.addBindValue(userId() + u'@' + machine());
    q.exec(); // only a label for the server's activity list
}

void PostgresStore::setIdentity(const QString &userId, const QString &machine)
{
    Store::Impl::setIdentity(userId, machine);
    applyApplicationName(m_db);
    if (m_lockDb.isValid() && m_lockDb.isOpen())
        applyApplicationName(m_lockDb);
}

// --- statements

void PostgresStore::ensureConnected()
{
    if (!m_broken)
        return;
    // Prepared statements died with the old session; dropping them must not
    // try to free them on the server.
    m_db.close();
    m_statements.clear();
    m_plain.reset();
    if (!m_db.open()) {
        const QString text = QStringLiteral("The database server cannot be reached (%1): %2")
                                 .arg(settings().postgresUrl(), m_db.lastError().text());
        StoreReachability::instance().reportLost(text);
        throw EngineError(EngineErrorCode::IO, text, true);
    }
    applyApplicationName(m_db);
    m_broken = false;
    StoreReachability::instance().reportRestored();
}

void PostgresStore::fail(const QSqlError &error, const QString &sql)
{
    const QString state = error.nativeErrorCode();
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (state == QLatin1String("23505"))
        throw EngineError(EngineErrorCode::KeyViolation, QStringLiteral("Key violation."));
    if (state == QLatin1String("40001") || state == QLatin1String("40P01"))
        throw RetryableConflict{text};
    // A statement error always carries an SQLSTATE; without one, or with a
    // connection class, the connection itself failed.
    if (state.isEmpty() || state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P0"))) {
        m_broken = true;
        const QString message = QStringLiteral("The database server cannot be reached (%1): %2")
                                    .arg(settings().postgresUrl(), text.trimmed());
        StoreReachability::instance().reportLost(message);
        throw RetryableConflict{message, true};
    }
    throw EngineError(EngineErrorCode::Other, QStringLiteral("%1 [%2]").arg(text.trimmed(), sql));
}

QSqlQuery &PostgresStore::prepared(const QString &sql)
{
    auto it = m_statements.constFind(sql);
    if (it != m_statements.constEnd())
        return *it.value();
    if (m_statements.size() > 256)
        m_statements.clear();
    auto q = std::make_shared<QSqlQuery>(m_db);
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        fail(q->lastError(), sql);
    m_statements.insert(sql, q);
    return *q;
}

QSqlQuery &PostgresStore::run(const QString &sql, const QVariantList &params)
{
    return runStatement([&]() -> QSqlQuery & { return runOnce(sql, params); });
}

bool PostgresStore::retryStatement(const RetryableConflict &conflict, int attempt)
{
    // A statement that lost the connection outside a transaction is tried
    // once more on a fresh connection.
    if (!conflict.connectionLost)
        return false;
    if (attempt > 0)
        throw EngineError(EngineErrorCode::IO, conflict.message, true);
    return true;
}

QSqlQuery &PostgresStore::runOnce(const QString &sql, const QVariantList &params)
{
    ensureConnected();
    if (params.isEmpty()) {
        // Statements without parameters (DDL, BEGIN, COMMIT) cannot all be
        // prepared; run them as they are.
        m_plain = std::make_shared<QSqlQuery>(m_db);
        m_plain->setForwardOnly(true);
        if (!m_plain->exec(sql))
            fail(m_plain->lastError(), sql);
        return *m_plain;
    }
    QSqlQuery &q = prepared(sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec())
        fail(q.lastError(), sql);
    return q;
}

void PostgresStore::selectRows(const QString &sql, const QVariantList &params, const TableDef &def,
                               std::vector<StoredRow> &out)
{
    QSqlQuery &q = run(sql, params);
    const int n = int(def.fields.size());
    while (q.next()) {
        StoredRow row;
        row.id = q.value(0).toLongLong();
        row.values.reserve(n);
        for (int i = 0; i < n; ++i)
            row.values.append(fromServer(q.value(i + 1), def.fields[i].type));
        out.push_back(std::move(row));
    }
    q.finish();
}

QList<QVariantList> PostgresStore::selectValues(const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = run(sql, params);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        const int cols = q.record().count();
        for (int i = 0; i < cols; ++i) {
            const QVariant v = q.value(i);
            row.append(v.isNull() ? QVariant() : v);
        }
        rows.append(row);
    }
    q.finish();
    return rows;
}

qint64 PostgresStore::execute(const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = run(sql, params);
    const qint64 n = q.numRowsAffected();
    q.finish();
    return n;
}

qint64 PostgresStore::insertRow(const TableDef &, const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = run(sql + QStringLiteral(" RETURNING ") + quote(QLatin1String(kRowIdColumn)), params);
    const qint64 id = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return id;
}

QString PostgresStore::orderTerm(const QString &quotedColumn, bool descending) const
{
    return quotedColumn + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
}

// --- transactions

void PostgresStore::beginWrite()
{
    // A lost connection ends as a RetryableConflict: Store::write reconnects.
    runOnce(QStringLiteral("BEGIN"), {});
}

void PostgresStore::commitWrite()
{
    try {
        runOnce(QStringLiteral("COMMIT"), {});
    } catch (const RetryableConflict &conflict) {
        if (!conflict.connectionLost)
            throw;
        // Whether the server committed before the connection broke is
        // unknown: do not run the transaction a second time.
        throw EngineError(EngineErrorCode::IO,
                          QStringLiteral("The connection to the server broke while saving; the change may not have "
                                         "been saved. (%1)")
                              .arg(conflict.message),
                          true);
    }
}

void PostgresStore::rollbackWrite() noexcept
{
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK"));
}

// --- schema

QStringList PostgresStore::existingTables()
{
    QStringList names;
    for (const QVariantList &r : selectValues(QStringLiteral("SELECT lower(table_name) FROM information_schema.tables "
                                                             "WHERE table_schema = current_schema()"),
                                              {}))
        names << r.value(0).toString();
    return names;
}

QStringList PostgresStore::existingIndexes(const QString &baseName)
{
    QStringList names;
    for (const QVariantList &r : selectValues(QStringLiteral("SELECT lower(indexname) FROM pg_indexes "
                                                             "WHERE schemaname = current_schema() AND "
                                                             "lower(tablename) = ?"),
                                              {baseName.toLower()}))
        names << r.value(0).toString();
    return names;
}

QString PostgresStore::rowIdColumnType() const
{
    return QStringLiteral("bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
}

QString PostgresStore::columnType(const FieldDef &field) const { return pgType(field); }

QStringList PostgresStore::indexTerms(QStringList quotedColumns, bool unique) const
{
    for (QString &c : quotedColumns)
        c += QStringLiteral(" NULLS FIRST");
    // The row id ends a non-unique index: the cursor's order is then
    // served by the index alone.
    if (!unique)
        quotedColumns << quote(QLatin1String(kRowIdColumn));
    return quotedColumns;
}

QStringList PostgresStore::bookkeepingStatements() const
{
    return {
        QStringLiteral("CREATE TABLE dv_meta (name text PRIMARY KEY, value text)"),
        QStringLiteral("INSERT INTO dv_meta (name, value) VALUES ('format', '1')"),
        QStringLiteral("CREATE TABLE dv_tables (name text PRIMARY KEY, definition text NOT NULL)"),
        QStringLiteral("CREATE TABLE dv_lock_holders (tbl text NOT NULL, rowkey bigint NOT NULL, keytext text, "
                       "session bigint NOT NULL, user_id text, machine text, backend_pid integer NOT NULL, "
                       "since timestamptz NOT NULL DEFAULT now(), PRIMARY KEY (tbl, rowkey))"),
        QStringLiteral("CREATE TABLE dv_changes (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
                       "tbl text NOT NULL, keytext text, kind text NOT NULL, session bigint NOT NULL, "
                       "at timestamptz NOT NULL DEFAULT now())"),
    };
}

// --- change log

void PostgresStore::logChange(const QString &table, const QString &keyText, char kind)
{
    // The notification goes out when the transaction commits, and not at all
    // when it rolls back.
    execute(QStringLiteral("WITH c AS (INSERT INTO dv_changes (tbl, keytext, kind, session) VALUES (?, ?, ?, ?) "
                           "RETURNING id) SELECT pg_notify('%1', c.id::text || '|' || ? || '|' || ?) FROM c")
                .arg(QLatin1String(notifyChannel())),
            {table, keyText, QString(QLatin1Char(kind)), sessionId(), QString::number(sessionId()), table});
    if (++m_changesLogged % 256 == 0)
        execute(QStringLiteral("DELETE FROM dv_changes WHERE id < (SELECT max(id) FROM dv_changes) - ?"), {20000});
}

ChangeWatcher *PostgresStore::watcher()
{
    if (!m_watcher)
        m_watcher = std::make_unique<PostgresChangeWatcher>(*this);
    return m_watcher.get();
}

qint64 PostgresStore::changeStamp()
{
    // The server hands out log ids when rows are written, not when they
    // commit: a transaction may commit ids below the highest one seen. Its
    // last id is taken just before its commit, so it lands near the top: the
    // number of ids there is part of the stamp too.
    return stampFrom(QStringLiteral("SELECT max(id) * 100000 + count(*) FROM dv_changes "
                                    "WHERE id > (SELECT coalesce(max(id), 0) FROM dv_changes) - 200"));
}

} // namespace dv
