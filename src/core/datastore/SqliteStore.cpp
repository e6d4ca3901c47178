#include "core/datastore/SqliteStore.h"

#include "core/datastore/ChangeWatchers.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/EngineLog.h"
#include "core/datastore/FieldValues.h"
#include "core/datastore/RowCondition.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <atomic>
#include <sqlite3.h>

namespace dv {

namespace {

// Gives each connection a distinct Qt connection name; the pre-increment makes the first one
// dv-sqlite-1, and the atomic keeps names distinct when stores are built concurrently.
std::atomic<int> g_connectionCounter{0};

// Milliseconds a statement waits for another connection's lock before it
// reports busy; a write transaction is then retried whole (Store::write).
constexpr int kBusyTimeoutMs = 5000;

// Maps a field type to the column type used in CREATE TABLE: text kinds become TEXT, and integer,
// boolean, date and time all become INTEGER; the trailing return covers a value outside the listed
// cases.
const char *sqliteType(FieldType t)
{
    switch (t) {
    case FieldType::Text:
    case FieldType::Memo:
        return "TEXT";
    case FieldType::Integer:
    case FieldType::Boolean:
    case FieldType::Date: // day number, day 0 = 30 December 1899
    case FieldType::Time: // milliseconds since midnight
        return "INTEGER";
    }
    return "TEXT";
}

// Reads column col as the Qt value for a field's declared type, and SQL NULL becomes an invalid
// QVariant whatever the type. Date and time columns hold integers decoded here, so bind and
// readColumn must keep the same encoding.
QVariant readColumn(sqlite3_stmt *stmt, int col, FieldType type)
{
    if (sqlite3_column_type(stmt, col) == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: {
        // The text pointer is taken before sqlite3_column_bytes so the byte count is that of the
        // UTF-8 form; the pointer lives only until the next step or reset, hence the immediate
        // copy into QString.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt, col));
    }
    case FieldType::Integer:
        return sqlite3_column_int(stmt, col);
    case FieldType::Boolean:
        // Any nonzero stored value reads as true, e.g. 2 or -1.
        return sqlite3_column_int(stmt, col) != 0;
    case FieldType::Date:
        return dateFromDayNumber(sqlite3_column_int(stmt, col));
    case FieldType::Time:
        return QTime::fromMSecsSinceStartOfDay(sqlite3_column_int(stmt, col));
    }
    return QVariant();
}

QVariant readPlain(sqlite3_stmt *stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, col);
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt, col));
    }
    }
}

// dv_markup_has(notes, needle, caseSensitive): markupMayContain inside the
// engine, so that notes that cannot hold a searched text are never read out.
void markupHas(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A null notes column cannot hold any text, so the row is rejected without calling
    // markupMayContain.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    // UTF-16 is requested so the engine's buffer can be viewed as QChar without a copy; halving
    // the byte count gives QChar units, e.g. 10 bytes give 5.
    const auto *text = static_cast<const QChar *>(sqlite3_value_text16(argv[0]));
    const qsizetype textSize = sqlite3_value_bytes16(argv[0]) / 2;
    const auto *needle = static_cast<const QChar *>(sqlite3_value_text16(argv[1]));
    const qsizetype needleSize = sqlite3_value_bytes16(argv[1]) / 2;
    const bool caseSensitive = sqlite3_value_int(argv[2]) != 0;
    sqlite3_result_int(
        ctx, markupMayContain(QStringView(text, textSize), QStringView(needle, needleSize), caseSensitive) ? 1 : 0);
}

// Resets a statement when the call that used it ends, however it ends: an
// unreset SELECT would keep its read lock on the file.
struct ResetGuard {
    sqlite3_stmt *stmt;
    // The statement stays cached, so it is only reset and unbound here, not finalized; clearing
    // the bindings also releases the text copied for the last call's parameters.
    ~ResetGuard()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

} // namespace

// create is true only when create() builds a new file, which skips the schema probe at the end
// that an empty database would not need.
SqliteStore::SqliteStore(const AliasSettings &settings, const QString &file, bool create)
    : Store::Impl(Store::Kind::SQLite, settings),
      m_connectionName(QStringLiteral("dv-sqlite-%1").arg(++g_connectionCounter))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(file);
    // The busy timeout is set through the driver's option and again directly on the handle below.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!m_db.open())
        throw EngineError(EngineErrorCode::IO,
                          QStringLiteral("Cannot open the data store %1: %2").arg(file, m_db.lastError().text()));
    // The driver exposes its connection as a QVariant holding a sqlite3 pointer; when the type
    // name does not match, m_handle stays null and the error below is thrown.
    const QVariant handle = m_db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    if (!m_handle)
        throw EngineError(EngineErrorCode::Other, QStringLiteral("The SQLite driver gave no connection handle."));
    // Extended codes let fail tell SQLITE_CONSTRAINT_UNIQUE and SQLITE_CONSTRAINT_PRIMARYKEY apart
    // from other constraint errors; fail masks with 0xff to recover the primary code.
    sqlite3_extended_result_codes(m_handle, 1);
    // Registers the three-argument search filter on this connection only, taking UTF-16 text so
    // markupHas can view it directly.
    sqlite3_create_function_v2(m_handle, "dv_markup_has", 3, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, markupHas,
                               nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(m_handle, kBusyTimeoutMs);
    // Each of these reads the file and can find it locked by another
    // workstation's write: they wait and try again like any other read.
    const auto run = [this](const char *sql) { runStatement([&] { exec(sql); }); };
    // Settings that hold on every file system; see the class comment.
    run("PRAGMA journal_mode=DELETE");
    run("PRAGMA synchronous=FULL");
    run("PRAGMA mmap_size=0");
    // The page cache outlives each read while no other workstation writes
    // (the file's change counter is checked at every read), so the pages the
    // calendars and grids show come from memory on the next repaint. The
    // default 2 MB holds too few pages of a large store for four months.
    run("PRAGMA cache_size=-32768");
    if (!create) {
        // A file that is not a database, or a damaged one, fails here rather
        // than on the first read of a table.
        run("SELECT count(*) FROM sqlite_master");
    }
}

// The watcher and heartbeat timer are stopped first so nothing else uses the connection while the
// session's rows are removed in one last write.
SqliteStore::~SqliteStore()
{
    m_watcher.reset();
    m_heartbeatTimer.reset();
    if (m_sessionRow) {
        try {
            write([&] {
                execute(QStringLiteral("DELETE FROM dv_record_locks WHERE session = ?"), {sessionId()});
                execute(QStringLiteral("DELETE FROM dv_sessions WHERE id = ?"), {sessionId()});
            });
        } catch (...) {
            // Our rows become stale and are taken over like those of a crashed program.
            qCWarning(lcEngine) << "Removing this session's lock and session rows failed";
        }
    }
    // All cached statements are finalized while the handle is still open, before Qt closes the
    // connection.
    for (sqlite3_stmt *s : std::as_const(m_statements))
        sqlite3_finalize(s);
    m_statements.clear();
    m_db.close();
    // Dropping this object's copy of the QSqlDatabase before removeDatabase keeps Qt from
    // reporting the connection as still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Opens an existing store only: a missing folder, or a folder without the database file, is
// NotFound, so open never creates a new file.
std::unique_ptr<SqliteStore> SqliteStore::open(const AliasSettings &settings)
{
    if (settings.path.isEmpty() || !QFileInfo(settings.path).isDir())
        throw EngineError(EngineErrorCode::NotFound,
                          QStringLiteral("The data folder %1 does not exist.").arg(settings.path));
    const QString file = Store::sqliteFileName(settings.path);
    if (!QFileInfo::exists(file))
        throw EngineError(EngineErrorCode::NotFound,
                          QStringLiteral("The data folder %1 holds no data store.").arg(settings.path));
    return std::unique_ptr<SqliteStore>(new SqliteStore(settings, file, false));
}

// The probe store is opened with create true, refuses a file that already holds tables, and is
// destroyed at the end of the try block, so its connection is closed before any cleanup deletes
// files.
void SqliteStore::create(const AliasSettings &settings, const QList<TableDef> &tables)
{
    if (settings.path.isEmpty() || !QFileInfo(settings.path).isDir())
        throw EngineError(EngineErrorCode::NotFound,
                          QStringLiteral("The data folder %1 does not exist.").arg(settings.path));
    const QString file = Store::sqliteFileName(settings.path);
    const bool existed = QFileInfo::exists(file);
    try {
        SqliteStore store(settings, file, true);
        if (!store.existingTables().isEmpty())
            throw EngineError(EngineErrorCode::Other,
                              QStringLiteral("The data folder %1 already holds a data store.").arg(settings.path));
        store.createSchema(tables);
    } catch (...) {
        // Only a file this call brought into being is deleted on failure, together with its
        // rollback journal; a file that existed before is left alone, even one rejected for
        // holding tables.
        if (!existed) {
            QFile::remove(file);
            QFile::remove(file + QStringLiteral("-journal"));
        }
        throw;
    }
}

// The new identity reaches the session row only once that row exists; until then only the base
// class keeps it.
void SqliteStore::setIdentity(const QString &userId, const QString &machine)
{
    Store::Impl::setIdentity(userId, machine);
    if (m_sessionRow)
        write([&] {
            execute(QStringLiteral("UPDATE dv_sessions SET user_id = ?, machine = ? WHERE id = ?"),
                    {userId, machine, sessionId()});
        });
}

// --- statements

void SqliteStore::exec(const char *sql)
{
    // The error text is copied before sqlite3_free releases it; freeing a null pointer does
    // nothing.
    char *err = nullptr;
    const int rc = sqlite3_exec(m_handle, sql, nullptr, nullptr, &err);
    const QString message = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(rc, message);
}

// Statements are cached by exact SQL text, so two strings that differ only in spacing get separate
// entries.
sqlite3_stmt *SqliteStore::prepare(const QString &sql)
{
    auto it = m_statements.constFind(sql);
    if (it != m_statements.constEnd())
        return it.value();
    // A cursor builds a handful of statement shapes; keep the cache from
    // growing without bound when many distinct ones come along.
    if (m_statements.size() > 256) {
        // Runs once the cache holds more than 256 entries, e.g. on the 258th distinct statement,
        // emptying the cache entirely rather than trimming it; any statement pointer obtained
        // earlier is finalized here.
        for (sqlite3_stmt *s : std::as_const(m_statements))
            sqlite3_finalize(s);
        m_statements.clear();
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells the engine that the statement will be reused many times,
    // which matches the cache.
    const int rc =
        sqlite3_prepare_v3(m_handle, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // stmt may be null after a failed prepare, and finalizing null does nothing; fail then
        // throws, so nothing is cached.
        sqlite3_finalize(stmt);
        fail(rc, QStringLiteral("%1 [%2]").arg(QString::fromUtf8(sqlite3_errmsg(m_handle)), sql));
    }
    m_statements.insert(sql, stmt);
    return stmt;
}

// Binds params to positions 1 to n in list order: a null QVariant binds NULL, and dates and times
// use the integer encoding that readColumn decodes.
void SqliteStore::bind(sqlite3_stmt *stmt, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        const int n = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, n);
        } else if (FieldValues::isWholeNumber(v)) {
            // Tested before the type switch, so any value isWholeNumber accepts binds as a 64-bit
            // integer whatever its QMetaType.
            rc = sqlite3_bind_int64(stmt, n, v.toLongLong());
        } else {
            switch (v.typeId()) {
            case QMetaType::QDate:
                rc = sqlite3_bind_int(stmt, n, dayNumber(v.toDate()));
                break;
            case QMetaType::QTime:
                rc = sqlite3_bind_int(stmt, n, v.toTime().msecsSinceStartOfDay());
                break;
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, n, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, n, v.toDouble());
                break;
            default: {
                const QByteArray utf8 = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes the engine copy the bytes; utf8 is destroyed at the end
                // of this block, before the statement steps.
                rc = sqlite3_bind_text(stmt, n, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(rc, QStringLiteral("bind"));
    }
}

// Any code other than ROW or DONE ends in fail, which never returns, so no path reaches the end of
// the function without a value.
bool SqliteStore::step(sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc, QString::fromUtf8(sqlite3_errmsg(m_handle)));
}

// Classifies by the primary code in the low byte, e.g. SQLITE_BUSY_SNAPSHOT masks to SQLITE_BUSY
// and becomes RetryableConflict; the full extended code decides whether a constraint error counts
// as a key violation.
void SqliteStore::fail(int rc, const QString &what) const
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Busy and locked are the only codes turned into a conflict that retryStatement and the
        // write retry can act on.
        throw RetryableConflict{what};
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw EngineError(EngineErrorCode::KeyViolation, QStringLiteral("Key violation."));
        throw EngineError(EngineErrorCode::Other, what);
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    // These codes concern the file or its medium rather than the statement, so they are reported
    // as IO with the engine's message appended.
    case SQLITE_READONLY:
    case SQLITE_PROTOCOL:
    case SQLITE_PERM:
    case SQLITE_NOLFS:
        throw EngineError(EngineErrorCode::IO,
                          QStringLiteral("The data store cannot be read or written: %1").arg(what));
    default:
        throw EngineError(EngineErrorCode::Other, what);
    }
}

// Each try can already have waited up to kBusyTimeoutMs inside the engine; an attempt below 4
// sleeps another 50 ms and asks for one more try, and from attempt 4 on the busy conflict becomes
// an IO error.
bool SqliteStore::retryStatement(const RetryableConflict &conflict, int attempt)
{
    // A read outside a write transaction that finds the file locked waits
    // for the busy timeout and then tries again a few times.
    if (attempt >= 4)
        throw EngineError(EngineErrorCode::IO, QStringLiteral("The data store stayed busy: %1").arg(conflict.message));
    QThread::msleep(50);
    return true;
}

void SqliteStore::selectRows(const QString &sql, const QVariantList &params, const TableDef &def,
                             std::vector<StoredRow> &out)
{
    // The SQL must yield the row id in column 0 and the table's fields in columns 1 to n, in def
    // order.
    const int n = int(def.fields.size());
    runStatement([&] {
        // Rows already in out are kept; on failure only the rows this attempt appended are
        // dropped, so a retry does not duplicate them.
        const auto before = out.size();
        sqlite3_stmt *stmt = prepare(sql);
        ResetGuard guard{stmt};
        bind(stmt, params);
        try {
            while (step(stmt)) {
                StoredRow row;
                row.id = sqlite3_column_int64(stmt, 0);
                row.values.reserve(n);
                for (int i = 0; i < n; ++i)
                    row.values.append(readColumn(stmt, i + 1, def.fields[i].type));
                out.push_back(std::move(row));
            }
        } catch (...) {
            out.resize(before);
            throw;
        }
    });
}

QList<QVariantList> SqliteStore::selectValues(const QString &sql, const QVariantList &params)
{
    return runStatement([&] {
        QList<QVariantList> rows;
        sqlite3_stmt *stmt = prepare(sql);
        ResetGuard guard{stmt};
        bind(stmt, params);
        const int cols = sqlite3_column_count(stmt);
        while (step(stmt)) {
            QVariantList row;
            row.reserve(cols);
            for (int i = 0; i < cols; ++i)
                row.append(readPlain(stmt, i));
            rows.append(row);
        }
        return rows;
    });
}

// Steps to DONE and discards any rows, then returns sqlite3_changes, the count of rows changed by
// the last INSERT, UPDATE or DELETE on this connection.
qint64 SqliteStore::execute(const QString &sql, const QVariantList &params)
{
    return runStatement([&] {
        sqlite3_stmt *stmt = prepare(sql);
        ResetGuard guard{stmt};
        bind(stmt, params);
        while (step(stmt)) {}
        return qint64(sqlite3_changes(m_handle));
    });
}

// The row id is read from the handle right after the insert; rowIdColumnType makes the row id
// column an INTEGER PRIMARY KEY, which is the table's rowid.
qint64 SqliteStore::insertRow(const TableDef &, const QString &sql, const QVariantList &params)
{
    execute(sql, params);
    return sqlite3_last_insert_rowid(m_handle);
}

QString SqliteStore::orderTerm(const QString &quotedColumn, bool descending) const
{
    // SQLite sorts NULL first ascending and last descending: what we want,
    // and without a NULLS clause the planner keeps using the index.
    return descending ? quotedColumn + QStringLiteral(" DESC") : quotedColumn;
}

qint64 SqliteStore::dataVersion()
{
    const auto rows = selectValues(QStringLiteral("PRAGMA data_version"), {});
    // An empty result reads as 0.
    return rows.isEmpty() ? 0 : rows.front().value(0).toLongLong();
}

// --- transactions

void SqliteStore::beginWrite() { exec("BEGIN IMMEDIATE"); }

void SqliteStore::commitWrite() { exec("COMMIT"); }

// sqlite3_get_autocommit is nonzero outside a transaction, e.g. after BEGIN failed or the engine
// already rolled back; the result of ROLLBACK is ignored so this stays noexcept.
void SqliteStore::rollbackWrite() noexcept
{
    if (!sqlite3_get_autocommit(m_handle))
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

// The heartbeat is bumped only while this store holds lock tokens, so a session without locks
// writes nothing extra.
void SqliteStore::beforeCommit()
{
    // Every write also proves that this session is alive.
    if (m_sessionRow && !m_tokens.isEmpty())
        execute(QStringLiteral("UPDATE dv_sessions SET heartbeat = heartbeat + 1 WHERE id = ?"), {sessionId()});
}

// --- schema

QStringList SqliteStore::existingTables()
{
    // Names are lowercased; the ESCAPE clause makes the underscore literal, so only the engine's
    // own sqlite_ tables are left out, such as sqlite_sequence, which the AUTOINCREMENT in
    // dv_changes creates.
    QStringList names;
    const auto rows = selectValues(
        QStringLiteral(
            "SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
        {});
    for (const QVariantList &r : rows)
        names << r.value(0).toString();
    return names;
}

QStringList SqliteStore::existingIndexes(const QString &baseName)
{
    // tbl_name is compared lowercased, and the list also holds the indexes the engine makes for
    // PRIMARY KEY and UNIQUE constraints.
    QStringList names;
    for (const QVariantList &r : selectValues(
             QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index' AND lower(tbl_name) = ?"),
             {baseName.toLower()}))
        names << r.value(0).toString();
    return names;
}

QString SqliteStore::rowIdColumnType() const { return QStringLiteral("INTEGER PRIMARY KEY"); }

QString SqliteStore::columnType(const FieldDef &field) const { return QLatin1String(sqliteType(field.type)); }

// The unique flag changes nothing for this engine.
QStringList SqliteStore::indexTerms(QStringList quotedColumns, bool) const
{
    // Every index ends with the row id implicitly: the cursor's order is total.
    return quotedColumns;
}

// Statements for a new store's bookkeeping; dv_changes uses AUTOINCREMENT, so its ids never repeat
// even after old rows are deleted.
QStringList SqliteStore::bookkeepingStatements() const
{
    return {
        QStringLiteral("CREATE TABLE dv_meta (name TEXT PRIMARY KEY, value TEXT)"),
        QStringLiteral("INSERT INTO dv_meta (name, value) VALUES ('format', '1')"),
        QStringLiteral("CREATE TABLE dv_tables (name TEXT PRIMARY KEY, definition TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE dv_sessions (id INTEGER PRIMARY KEY, user_id TEXT, machine TEXT, host TEXT, "
                       "pid INTEGER, heartbeat INTEGER NOT NULL DEFAULT 0, started TEXT)"),
        QStringLiteral("CREATE TABLE dv_record_locks (tbl TEXT NOT NULL, rowkey INTEGER NOT NULL, keytext TEXT, "
                       "session INTEGER NOT NULL, token TEXT NOT NULL, since TEXT, PRIMARY KEY (tbl, rowkey))"),
        QStringLiteral("CREATE TABLE dv_changes (id INTEGER PRIMARY KEY AUTOINCREMENT, tbl TEXT NOT NULL, "
                       "keytext TEXT, kind TEXT NOT NULL, session INTEGER NOT NULL, at TEXT NOT NULL)"),
    };
}

// --- change log

void SqliteStore::logChange(const QString &table, const QString &keyText, char kind)
{
    // The engine stamps the time in UTC with milliseconds, and kind is stored as a one-character
    // string. Every 256th change logged by this store trims the log, e.g. with a max id of 30000
    // the rows with ids below 10000 are deleted.
    execute(QStringLiteral("INSERT INTO dv_changes (tbl, keytext, kind, session, at) "
                           "VALUES (?, ?, ?, ?, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))"),
            {table, keyText, QString(QLatin1Char(kind)), sessionId()});
    // The log only has to reach back as far as the slowest watcher polls.
    if (++m_changesLogged % 256 == 0)
        execute(QStringLiteral("DELETE FROM dv_changes WHERE id < (SELECT max(id) FROM dv_changes) - 20000"), {});
}

// Created on first request and owned here; the destructor resets it before the connection closes.
ChangeWatcher *SqliteStore::watcher()
{
    if (!m_watcher)
        m_watcher = std::make_unique<SqliteChangeWatcher>(*this);
    return m_watcher.get();
}

// coalesce gives 0 for an empty log, and the trim in logChange never removes the highest id, so
// the stamp cannot go backwards.
qint64 SqliteStore::changeStamp()
{
    // One writer at a time: the change log's highest id tells whether
    // anything was posted or deleted.
    return stampFrom(QStringLiteral("SELECT coalesce(max(id), 0) FROM dv_changes"));
}

} // namespace dv
