/*
 * Implements the engine-neutral half of a Store, which the SQLite and PostgreSQL back ends
 * complete through the virtual hooks declared in StoreImpl.h. write drives a back end's
 * beginWrite, beforeCommit, commitWrite and rollbackWrite, retrying the whole transaction on
 * conflicts and running queued after-transaction actions once it ends. Record locks are
 * reference-counted per table and row id in m_held, so only the first hold reaches acquireLock and
 * only the last release reaches releaseLock. Table definitions come from the opener's list or from
 * the dv_tables bookkeeping table, which stores each created table as the line-based text written
 * by tableDefToText.
 */
#include "core/datastore/StoreImpl.h"

#include "core/datastore/EngineLog.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

namespace dv {

namespace {

// Reads the USER environment variable on every call; an unset or empty value becomes "?".
QString defaultUser()
{
    const QString login = qEnvironmentVariable("USER");
    return login.isEmpty() ? QStringLiteral("?") : login;
}

QString defaultMachine() { return QSysInfo::machineHostName(); }

// How long a write waits in all for a busy store before it gives up.
constexpr qint64 kMaxBusyWaitMs = 60000;

} // namespace

// generate64() >> 2 is at most 2^62 - 1, so adding 1 gives a session id from 1 to 2^62, always
// positive and never zero.
Store::Impl::Impl(Store::Kind kind, AliasSettings settings)
    : m_kind(kind), m_settings(std::move(settings)),
      m_sessionId(qint64(QRandomGenerator::system()->generate64() >> 2) + 1)
{}

Store::Impl::~Impl() = default;

void Store::Impl::setIdentity(const QString &userId, const QString &machine)
{
    m_userId = userId;
    m_machine = machine;
    m_identitySet = true;
}

// Falls back to defaultUser on every call until setIdentity is called, so a changed USER variable
// shows up in later answers.
QString Store::Impl::userId() const { return m_identitySet ? m_userId : defaultUser(); }

QString Store::Impl::machine() const { return m_identitySet ? m_machine : defaultMachine(); }

// Returns -1 on an empty result or an EngineError; any other exception, a RetryableConflict
// included, passes on to the caller.
qint64 Store::Impl::stampFrom(const QString &sql)
{
    try {
        const auto rows = selectValues(sql, {});
        return rows.isEmpty() ? -1 : rows.front().value(0).toLongLong();
    } catch (const EngineError &e) {
        qCWarning(lcEngine) << "change stamp unreadable:" << e.message();
        return -1;
    }
}

// Doubles embedded double quotes, so a"b becomes "a""b".
QString Store::Impl::quote(const QString &identifier) const
{
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

void Store::Impl::write(const std::function<void()> &fn)
{
    // A nested call only counts depth; on an exception it restores the count and rethrows, so the
    // outer write rolls back or retries everything.
    if (m_txDepth > 0) {
        // Joins the transaction already open; a conflict inside restarts the outer one.
        ++m_txDepth;
        try {
            fn();
        } catch (...) {
            --m_txDepth;
            throw;
        }
        --m_txDepth;
        return;
    }
    QElapsedTimer waited;
    waited.start();
    int reconnects = 0;
    for (int attempt = 0;; ++attempt) {
        // begun stays false when beginWrite itself throws, so no rollback is sent for a
        // transaction that never started.
        bool begun = false;
        try {
            beginWrite();
            begun = true;
            // The depth is set only after beginWrite succeeds, so nested writes and
            // unlockAfterTransaction see the open transaction.
            m_txDepth = 1;
            fn();
            beforeCommit();
            commitWrite();
            m_txDepth = 0;
            // The depth is zero before the actions run, so statements they issue count as outside
            // a transaction and runStatement may retry them.
            runAfterTransaction(true);
            return;
        } catch (const RetryableConflict &conflict) {
            m_txDepth = 0;
            if (begun)
                rollbackWrite();
            // The next attempt does it all again. Records posted in this one
            // are out of edit all the same: their locks go now (as after any
            // rollback), so that the next attempt takes them afresh.
            runAfterTransaction(false);
            // One lost connection is retried through a fresh begin; a second one within the same
            // write gives up with IO.
            if (conflict.connectionLost) {
                if (++reconnects > 1)
                    throw EngineError(EngineErrorCode::IO, conflict.message, true);
                continue; // the next begin reconnects
            }
            // The 60 s bound covers the whole call, sleeps included, not a single attempt.
            if (waited.elapsed() > kMaxBusyWaitMs)
                throw EngineError(
                    EngineErrorCode::IO,
                    QStringLiteral("The data store stayed busy; the change was not saved. (%1)").arg(conflict.message));
            // Back off with jitter so that writers that collided do not meet again.
            const int cap = std::min(500, 10 << std::min(attempt, 6));
            QThread::msleep(cap / 2 + QRandomGenerator::global()->bounded(cap / 2 + 1));
        } catch (...) {
            m_txDepth = 0;
            if (begun)
                rollbackWrite();
            runAfterTransaction(false);
            throw;
        }
    }
}

void Store::Impl::runAfterTransaction(bool committed)
{
    // Moving the list out before running it leaves m_afterTransaction empty even if an action
    // throws; clear() puts the moved-from vector into a known empty state.
    const auto actions = std::move(m_afterTransaction);
    m_afterTransaction.clear();
    for (const auto &action : actions) {
        try {
            action(committed);
        } catch (...) {
            // Releasing a lock is best effort: a lock left behind goes stale.
            qCWarning(lcEngine) << "An action after a transaction failed";
        }
    }
}

void Store::Impl::unlockAfterTransaction(const QString &table, qint64 rowId, bool releasedInWrite)
{
    // Outside a transaction the lock goes at once; inside one it waits for the outermost write to
    // end.
    if (m_txDepth == 0) {
        unlockRecord(table, rowId, releasedInWrite);
        return;
    }
    m_afterTransaction.push_back([this, table, rowId, releasedInWrite](bool committed) {
        // Rolled back, the lock row deleted with the post is back: delete it again.
        unlockRecord(table, rowId, committed && releasedInWrite);
    });
}

// Exact, case-sensitive match on the base name; linear in the number of known tables.
const TableDef *Store::Impl::knownTable(const QString &baseName) const
{
    for (const TableDef &t : m_known)
        if (t.name == baseName)
            return &t;
    return nullptr;
}

QStringList Store::Impl::knownTableNames() const
{
    QStringList names;
    for (const TableDef &t : m_known)
        names << t.name;
    return names;
}

const TableDef *Store::Impl::tableDef(const QString &tableName)
{
    const QString base = Schema::baseName(tableName);
    if (const TableDef *def = knownTable(base))
        return def;
    // A name missing from the custom tables triggers a reload every time, so a table created by
    // another workstation is found, at the cost of one query per lookup of an unknown name.
    if (!m_customLoaded || !m_customTables.contains(base))
        loadCustomTables();
    const auto it = m_customTables.constFind(base);
    return it == m_customTables.constEnd() ? nullptr : it.value().get();
}

void Store::Impl::loadCustomTables()
{
    // Marked loaded first, so a store without dv_tables is not asked again unless a lookup misses.
    m_customLoaded = true;
    if (!existingTables().contains(QStringLiteral("dv_tables")))
        return;
    const auto rows = selectValues(QStringLiteral("SELECT name, definition FROM dv_tables"), {});
    for (const QVariantList &r : rows) {
        const QString name = r.value(0).toString();
        if (m_customTables.contains(name))
            continue; // keep the pointers handed out stable
        if (auto def = tableDefFromText(name, r.value(1).toString()))
            m_customTables.insert(name, std::make_shared<TableDef>(*def));
    }
}

bool Store::Impl::tableExists(const QString &baseName, bool fresh)
{
    // Only a hit is answered from memory; a miss or fresh refreshes the whole set from the engine.
    if (!fresh && m_knownTables.contains(baseName))
        return true;
    const QStringList names = existingTables();
    m_knownTables = QSet<QString>(names.begin(), names.end());
    return m_knownTables.contains(baseName);
}

QString Store::Impl::indexName(const TableDef &def, const IndexDef &index)
{
    // Table cust gives cust_pk for the unnamed primary index and cust_byname for an index named
    // byname.
    return def.name + u'_' + (index.name.isEmpty() ? QStringLiteral("pk") : index.name);
}

bool Store::Impl::hasIndex(const TableDef &def, const IndexDef &index)
{
    // The index list is read once per table and kept until forgetIndexes or dropTable; the
    // comparison is in lower case because existingIndexes returns lower case.
    auto it = m_indexes.find(def.name);
    if (it == m_indexes.end()) {
        const QStringList names = existingIndexes(def.name);
        it = m_indexes.insert(def.name, QSet<QString>(names.begin(), names.end()));
    }
    return it->contains(indexName(def, index).toLower());
}

void Store::Impl::createTable(const TableDef &def)
{
    const QString name = Schema::baseName(def.name);
    // The first index must be unnamed: it is the primary index, created as <table>_pk.
    if (name.isEmpty() || def.fields.isEmpty() || def.indexes.isEmpty() || !def.indexes.front().name.isEmpty())
        throw EngineError(EngineErrorCode::Other, QStringLiteral("Invalid table definition for %1.").arg(def.name));
    // This existence check runs before the write transaction opens.
    if (existingTables().contains(name))
        throw EngineError(EngineErrorCode::Other, QStringLiteral("Table %1 already exists.").arg(name));
    TableDef copy = def;
    copy.name = name;
    write([&] { addTable(copy); });
    // Known tables keep their opener-supplied definition; only others are remembered as custom.
    if (!knownTable(name))
        m_customTables.insert(name, std::make_shared<TableDef>(copy));
}

QStringList Store::Impl::createStatements(const TableDef &def) const
{
    // The row id column always comes first, ahead of the fields in definition order.
    QStringList columns{quote(QLatin1String(kRowIdColumn)) + u' ' + rowIdColumnType()};
    for (const FieldDef &f : def.fields)
        columns << quote(f.name) + u' ' + columnType(f);
    QStringList out{QStringLiteral("CREATE TABLE %1 (%2)").arg(quote(def.name), columns.join(QStringLiteral(", ")))};
    for (const IndexDef &ix : def.indexes) {
        QStringList cols;
        for (const QString &f : ix.fields)
            cols << quote(def.field(f) ? def.field(f)->name : f);
        const QString name = indexName(def, ix);
        out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), quote(name), quote(def.name),
                        indexTerms(cols, ix.unique).join(QStringLiteral(", ")));
    }
    return out;
}

void Store::Impl::createSchema(const QList<TableDef> &tables)
{
    // m_known is set before the write so addTable skips dv_tables rows for these tables, and the
    // bookkeeping statements run first because addTable inserts into dv_tables.
    m_known = tables;
    write([&] {
        for (const QString &sql : bookkeepingStatements())
            execute(sql, {});
        for (const TableDef &def : tables)
            addTable(def);
    });
}

void Store::Impl::addTable(const TableDef &def)
{
    for (const QString &sql : createStatements(def))
        execute(sql, {});
    if (!knownTable(def.name))
        execute(QStringLiteral("INSERT INTO dv_tables (name, definition) VALUES (?, ?)"),
                {def.name, tableDefToText(def)});
}

void Store::Impl::dropTable(const QString &tableName)
{
    const TableDef *def = tableDef(tableName);
    // Throws NotFound when the definition is unknown or the table is absent from the store.
    if (!def || !existingTables().contains(def->name))
        throw EngineError(EngineErrorCode::NotFound, QStringLiteral("Table %1 does not exist.").arg(tableName));
    const QString name = def->name;
    // The table and its dv_tables row go in one transaction; the caches are updated only after it
    // commits.
    write([&] {
        execute(QStringLiteral("DROP TABLE %1").arg(quote(name)), {});
        execute(QStringLiteral("DELETE FROM dv_tables WHERE name = ?"), {name});
    });
    m_knownTables.remove(name);
    m_indexes.remove(name);
    // The definition stays in memory: handles opened on it may still refer to it.
}

// Table orders, row 42 gives "orders/42".
QString Store::Impl::lockId(const QString &table, qint64 rowId) { return table + u'/' + QString::number(rowId); }

void Store::Impl::lockRecord(const QString &table, qint64 rowId, const QString &keyText)
{
    const QString id = lockId(table, rowId);
    auto it = m_held.find(id);
    if (it != m_held.end()) {
        ++it.value();
        return;
    }
    // If acquireLock throws, nothing is recorded, so the hold count stays consistent.
    acquireLock(table, rowId, keyText);
    m_held.insert(id, 1);
}

void Store::Impl::unlockRecord(const QString &table, qint64 rowId, bool releasedInWrite)
{
    auto it = m_held.find(lockId(table, rowId));
    // Unlocking a record that is not held does nothing.
    if (it == m_held.end())
        return;
    if (--it.value() > 0)
        return;
    m_held.erase(it);
    releaseLock(table, rowId, releasedInWrite);
}

void Store::Impl::relockRecord(const QString &table, qint64 rowId, const QString &keyText)
{
    // Any earlier hold count is discarded; if acquireLock throws, the record is left not held.
    m_held.remove(lockId(table, rowId));
    acquireLock(table, rowId, keyText);
    m_held.insert(lockId(table, rowId), 1);
}

EngineError Store::Impl::lockLostError()
{
    return EngineError(EngineErrorCode::Locked,
                       QStringLiteral("The lock on this record was lost; the record was not saved."));
}

bool Store::Impl::isLockLost(const EngineError &e)
{
    // Recognised by code and exact message text together.
    return e.code() == EngineErrorCode::Locked && e.message() == lockLostError().message();
}

bool Store::Impl::holdsLock(const QString &table, qint64 rowId) const { return m_held.contains(lockId(table, rowId)); }

QString Store::Impl::lockedMessage(const QString &userId, const QString &machine)
{
    // Both parts empty gives a generic message instead of "by  on ."
    if (userId.isEmpty() && machine.isEmpty())
        return QStringLiteral("Record locked by another user.");
    return QStringLiteral("Record locked by %1 on %2.").arg(userId, machine);
}

// --- table definitions as text: one line per field "F|name|type|size",
// one per index "I|name|unique|field,field".

namespace {
const char *typeName(FieldType t)
{
    switch (t) {
    case FieldType::Text:
        return "text";
    case FieldType::Integer:
        return "integer";
    case FieldType::Boolean:
        return "boolean";
    case FieldType::Date:
        return "date";
    case FieldType::Time:
        return "time";
    case FieldType::Memo:
        return "memo";
    }
    // Values outside the listed cases are written as text.
    return "text";
}
} // namespace

QString tableDefToText(const TableDef &def)
{
    QStringList lines;
    // Field Name, Text of size 30 gives "F|Name|text|30"; an unnamed unique index on Name gives
    // "I||1|Name".
    for (const FieldDef &f : def.fields)
        lines << QStringLiteral("F|%1|%2|%3").arg(f.name, QLatin1String(typeName(f.type))).arg(f.size);
    for (const IndexDef &ix : def.indexes)
        lines << QStringLiteral("I|%1|%2|%3")
                     .arg(ix.name, ix.unique ? QStringLiteral("1") : QStringLiteral("0"), ix.fields.join(u','));
    if (def.readOnly)
        lines << QStringLiteral("R");
    return lines.join(u'\n');
}

std::optional<TableDef> tableDefFromText(const QString &name, const QString &text)
{
    TableDef def;
    def.name = name;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList p = line.split(u'|');
        // A line with the wrong number of parts is ignored. An unknown type name stays Text, and a
        // size that is not a number becomes 0.
        if (p.value(0) == QLatin1String("F") && p.size() == 4) {
            FieldDef f{p[1], FieldType::Text, p[3].toInt()};
            for (FieldType t : {FieldType::Text, FieldType::Integer, FieldType::Boolean, FieldType::Date,
                                FieldType::Time, FieldType::Memo})
                if (p[2] == QLatin1String(typeName(t)))
                    f.type = t;
            def.fields << f;
        } else if (p.value(0) == QLatin1String("I") && p.size() == 4) {
            def.indexes << IndexDef{p[1], p[3].split(u',', Qt::SkipEmptyParts), p[2] == QLatin1String("1")};
        } else if (p.value(0) == QLatin1String("R")) {
            def.readOnly = true;
        }
    }
    // A definition needs at least one field and one index, or nothing is returned.
    if (def.fields.isEmpty() || def.indexes.isEmpty())
        return std::nullopt;
    return def;
}

} // namespace dv
