/*
 * Implements Table, a cursor over one stored table. Impl bundles the table definition, a field
 * lookup and a TableCursor that does the keyset reads, along with the browse, edit or insert state
 * and the edit buffer. Navigation and changes of order, range or filter first pass through
 * checkBrowseMode, which posts or cancels a pending edit. edit() locks and rereads the record.
 * post() writes it inside engine.write and retries once after a lost lock, provided the stored
 * record is unchanged. remove() deletes the record and moves on to the one that followed it. Calls
 * that need the engine check a weak alive token, so they throw once the store is closed.
 */
#include "core/datastore/Table.h"

#include "core/datastore/EngineLog.h"
#include "core/datastore/Store.h"
#include "core/datastore/StoreImpl.h"
#include "core/datastore/TableCursor.h"

namespace dv {

namespace {

// Marked noreturn so that a branch can end with it without a following return.
[[noreturn]] void fail(EngineErrorCode code, const QString &message) { throw EngineError(code, message); }

} // namespace

// Everything behind the public Table: references to the store and its engine, the cursor that does
// the reads, the mode, the settings and the edit buffer.
class Table::Impl {
public:
    // Starts ordered by the primary key's fields, while indexName stays empty.
    Impl(Store &store, const TableDef &def)
        : store(store), engine(*store.impl()), def(def), lookup(def), cursor(engine, def, lookup),
          alive(engine.aliveToken())
    {
        for (const QString &f : def.primaryKey().fields)
            pkFields << def.fieldIndex(f);
        cursor.setOrder(indexFields(def.primaryKey()));
    }

    QList<int> indexFields(const IndexDef &ix) const
    {
        QList<int> out;
        for (const QString &f : ix.fields)
            out << def.fieldIndex(f);
        return out;
    }

    // The token expires when the store goes away. checkActive, close and the readers test it, so
    // they can refuse to call into an engine that no longer exists.
    bool storeOpen() const { return !alive.expired(); }
    void checkActive() const
    {
        // The closed-store check comes first, so its message wins even for a table that was never
        // opened.
        if (!storeOpen())
            fail(EngineErrorCode::Other, QStringLiteral("The store of table %1 was closed.").arg(def.name));
        if (state == State::Inactive)
            fail(EngineErrorCode::Other,
                 QStringLiteral("Cannot perform this operation on a closed table (%1).").arg(def.name));
    }
    void checkWritable() const
    {
        if (def.readOnly)
            fail(EngineErrorCode::Other, QStringLiteral("Table %1 is read only.").arg(def.name));
    }
    // The callback reaches the cursor only when filtering is on and a callback is set. Otherwise
    // an empty Filter clears it, so setFilter alone filters nothing.
    void applyFilter() { cursor.setFilter(filtered && filter ? filter : Table::Filter()); }

    // Picks the primary key values out of a full row in key order. For example, a key on fields 2
    // and 0 of (a, b, c) gives (c, a). The result feeds the lock and change-log key text.
    QVariantList keyValues(const QVariantList &values) const
    {
        QVariantList key;
        for (int f : std::as_const(pkFields))
            key << values.at(f);
        return key;
    }

    // Returns to the row with this id when it is still visible; else, when
    // fallbackKey is given, to the nearest visible row after that key.
    void reposition(qint64 rowId, const TableCursor::Key &fallbackKey)
    {
        if (auto row = cursor.visibleRow(rowId)) {
            // keyOf yields the order fields followed by the row id, so seeking on all size()+1
            // parts lands on exactly this row.
            cursor.seek(cursor.keyOf(*row), cursor.orderFields().size() + 1);
            return;
        }
        // The fallback key leaves a row that dropped out of view near its old place in the order.
        // Without one, the cursor is invalidated and repositions when it is next read.
        if (!fallbackKey.isEmpty())
            cursor.seekOrLast(fallbackKey, false);
        else
            cursor.invalidate();
    }

    // Keeps the current record across a change of order, range or filter
    // where it stays visible; else starts from the first record.
    void keepCurrent(const std::function<void()> &change)
    {
        // Only the id is carried across change(), which replaces the order or range the current
        // row was read under. An id of 0 means there was no current record, and nothing is
        // repositioned.
        const StoredRow *row = cursor.positioned() ? cursor.current() : nullptr;
        const qint64 id = row ? row->id : 0;
        change();
        if (id)
            reposition(id, {});
    }

    Store &store;
    Store::Impl &engine;
    const TableDef &def;
    FieldLookup lookup;
    TableCursor cursor;
    // Field positions of the primary key, in key order.
    QList<int> pkFields;
    std::weak_ptr<void> alive;

    // Inactive until open(). While inactive, the setters change settings without settling any
    // edit.
    State state = State::Inactive;
    QString indexName;
    Table::Filter filter;
    // Whether the filter callback is switched on. It is independent of whether one is set.
    bool filtered = false;

    // Edit buffer
    QVariantList editValues;
    // The record as stored when the edit began: a post whose lock went with
    // the server writes only while the record still reads the same.
    QVariantList editOriginal;
    // Zero in insert state and when no edit is pending. post() uses it as the target of the
    // UPDATE.
    qint64 editRowId = 0;
    // Set only by setValue. It decides whether moving away posts or cancels.
    bool modified = false;
};

// Throws NotFound before Impl is built, so no Table exists without a definition.
static const TableDef &lookupDef(Store &store, const QString &tableName)
{
    const TableDef *def = store.tableDef(tableName);
    if (!def)
        throw EngineError(EngineErrorCode::NotFound, QStringLiteral("Table %1 does not exist.").arg(tableName));
    return *def;
}

Table::Table(Store &store, const QString &tableName) : d(std::make_unique<Impl>(store, lookupDef(store, tableName))) {}

// close() can cancel an edit and unlock over the connection, which may throw. A destructor must
// not let that escape.
Table::~Table()
{
    try {
        close();
    } catch (...) {
        // A lock that cannot be given back goes stale with its session.
        qCWarning(lcEngine) << "Closing a table handle failed";
    }
}

const TableDef &Table::def() const { return d->def; }
Store &Table::store() const { return d->store; }

void Table::open()
{
    // Opening twice is harmless.
    if (d->state != State::Inactive)
        return;
    // Checks the database itself, not only the schema known to the store.
    if (!d->engine.tableExists(d->def.name, false))
        fail(EngineErrorCode::NotFound, QStringLiteral("Table %1 does not exist.").arg(d->def.name));
    d->state = State::Browse;
    // Nothing is read yet: the first rows are fetched when something first asks for a position.
    d->cursor.invalidate();
}

void Table::close()
{
    if (d->state == State::Inactive)
        return;
    // Without a store no cancel is attempted, because the engine it would call is gone.
    if (!d->storeOpen()) {
        d->state = State::Inactive; // the store took its locks with it
        return;
    }
    // A pending edit or insert is dropped, not posted, and its lock is given back.
    if (d->state != State::Browse)
        cancel();
    d->state = State::Inactive;
    d->cursor.invalidate();
}

bool Table::isOpen() const { return d->state != State::Inactive; }
Table::State Table::state() const { return d->state; }

// Navigation in edit or insert state saves a changed record first and drops
// an unchanged one, as a data-aware form does when the user moves on.
static void checkBrowseMode(Table &t, bool modified)
{
    // A posted edit may throw, which aborts the move that asked for it. An unchanged edit is
    // cancelled and its lock released.
    if (t.state() == Table::State::Edit || t.state() == Table::State::Insert) {
        if (modified)
            t.post();
        else
            t.cancel();
    }
}

void Table::setIndexName(const QString &indexName)
{
    const IndexDef *ix = d->def.index(indexName);
    if (!ix)
        fail(EngineErrorCode::NotFound, QStringLiteral("Index %1 does not exist on %2.").arg(indexName, d->def.name));
    if (d->state != State::Inactive)
        checkBrowseMode(*this, d->modified);
    d->indexName = ix->name;
    // The range belonged to the old order's leading field, so it is dropped together with the
    // order.
    d->keepCurrent([&] {
        d->cursor.setRange({});
        d->cursor.setOrder(d->indexFields(*ix));
    });
}

QString Table::indexName() const { return d->indexName; }

void Table::setOrderBy(const QStringList &fields)
{
    QList<int> order;
    for (const QString &name : fields) {
        // Names are trimmed, so a list split from "a, b" still matches. The error message shows
        // the name as given.
        const int i = d->def.fieldIndex(name.trimmed());
        if (i < 0)
            fail(EngineErrorCode::Other, QStringLiteral("Unknown field %1 in the order of %2.").arg(name, d->def.name));
        order << i;
    }
    if (d->state != State::Inactive)
        checkBrowseMode(*this, d->modified);
    // An explicit order is not an index, so indexName() reads empty afterwards.
    d->indexName.clear();
    d->keepCurrent([&] {
        d->cursor.setRange({});
        d->cursor.setOrder(order);
    });
}

QStringList Table::orderBy() const
{
    QStringList names;
    for (int i : d->cursor.orderFields())
        names << d->def.fields[i].name;
    return names;
}

// Converts each value to the stored form of the order field in the same place. Fewer values than
// fields make a partial key: one value on a (date, time) order searches on the date alone.
static QVariantList normalizedKey(const TableDef &def, const QList<int> &fields, const QVariantList &values)
{
    if (values.size() > fields.size())
        throw EngineError(EngineErrorCode::Other,
                          QStringLiteral("Too many key values for the index of %1.").arg(def.name));
    QVariantList key;
    for (int i = 0; i < values.size(); ++i)
        key << FieldValues::normalize(def.fields[fields[i]], values[i]);
    return key;
}

bool Table::findKey(const QVariantList &values)
{
    d->checkActive();
    checkBrowseMode(*this, d->modified);
    const QVariantList key = normalizedKey(d->def, d->cursor.orderFields(), values);
    // An empty key matches every record, so the result is true whenever any record is visible.
    if (key.isEmpty()) {
        first();
        return !d->cursor.empty();
    }
    // The first visible row at or after the key either matches it or no
    // visible row does. Reading it does not disturb the current position.
    TableCursor probe(d->engine, d->def, d->lookup);
    probe.copySettings(d->cursor);
    if (!probe.seek(key, int(key.size())))
        return false;
    const StoredRow *row = probe.current();
    // The seek lands at or after the key, so each given part must equal the stored value. For
    // example, key (5) with the next row at 7 returns false, and the table's cursor is left
    // unmoved.
    for (int i = 0; i < key.size(); ++i)
        if (!FieldValues::same(row->values.at(d->cursor.orderFields()[i]), key[i]))
            return false;
    d->cursor.seek(d->cursor.keyOf(*row), d->cursor.orderFields().size() + 1);
    return true;
}

void Table::findNearest(const QVariantList &values)
{
    d->checkActive();
    checkBrowseMode(*this, d->modified);
    const QVariantList key = normalizedKey(d->def, d->cursor.orderFields(), values);
    // An empty key goes to the first record. A key beyond every visible row leaves the cursor on
    // the last one.
    if (key.isEmpty() || !d->cursor.seek(key, int(key.size())))
        key.isEmpty() ? d->cursor.first() : d->cursor.last();
}

void Table::setRange(const QVariant &start, const QVariant &end)
{
    if (d->cursor.orderFields().isEmpty())
        fail(EngineErrorCode::Other, QStringLiteral("A range needs an index."));
    if (d->state != State::Inactive)
        checkBrowseMode(*this, d->modified);
    // The bounds apply to the leading order field only, so both are normalized to that field's
    // type.
    const FieldDef &lead = d->def.fields[d->cursor.orderFields().front()];
    KeysetQuery::Range r;
    r.active = true;
    r.start = FieldValues::normalize(lead, start);
    r.end = FieldValues::normalize(lead, end);
    d->cursor.setRange(r); // positions on the first record of the range
}

void Table::cancelRange()
{
    // Without an active range, returning early avoids settling a pending edit for nothing.
    if (!d->cursor.range().active)
        return;
    if (d->state != State::Inactive)
        checkBrowseMode(*this, d->modified);
    d->keepCurrent([&] { d->cursor.setRange({}); });
}

bool Table::hasRange() const { return d->cursor.range().active; }

void Table::setFilter(Filter filter)
{
    if (d->state != State::Inactive)
        checkBrowseMode(*this, d->modified);
    d->filter = std::move(filter);
    d->applyFilter();
}

void Table::setFiltered(bool on)
{
    // An unchanged switch does not settle a pending edit.
    if (on == d->filtered)
        return;
    if (d->state != State::Inactive)
        checkBrowseMode(*this, d->modified);
    d->filtered = on;
    d->applyFilter();
}

bool Table::filtered() const { return d->filtered; }

void Table::setCondition(const RowCondition &condition)
{
    if (d->state != State::Inactive)
        checkBrowseMode(*this, d->modified);
    d->cursor.setCondition(condition);
}

const RowCondition &Table::condition() const { return d->cursor.condition(); }

void Table::setValuesFilter(ValuesFilter filter)
{
    if (d->state != State::Inactive)
        checkBrowseMode(*this, d->modified);
    d->cursor.setValuesFilter(std::move(filter));
}

void Table::scan(const RowCondition &extra, const std::function<bool(qint64, const QVariantList &)> &visit,
                 const std::function<bool(double)> &progress, int piece)
{
    d->checkActive();
    checkBrowseMode(*this, d->modified);
    TableCursor reader(d->engine, d->def, d->lookup);
    // A separate cursor leaves the table's position alone. It copies the condition and the filters
    // but drops the range. A piece below 1 becomes 1.
    reader.copySettings(d->cursor);
    reader.setRange({});
    reader.scan(
        extra, std::max(piece, 1), [&](const StoredRow &row) { return visit(row.id, row.values); }, progress);
}

void Table::first()
{
    d->checkActive();
    checkBrowseMode(*this, d->modified);
    d->cursor.first();
}

void Table::next()
{
    d->checkActive();
    checkBrowseMode(*this, d->modified);
    d->cursor.next();
}

void Table::prior()
{
    d->checkActive();
    checkBrowseMode(*this, d->modified);
    d->cursor.prior();
}

void Table::last()
{
    d->checkActive();
    checkBrowseMode(*this, d->modified);
    d->cursor.last();
}

bool Table::eof() const
{
    // An inactive table or a closed store reads as end of data rather than throwing, so loops over
    // eof() simply stop.
    if (d->state == State::Inactive || !d->storeOpen())
        return true;
    d->cursor.ensurePositioned();
    return d->cursor.eof();
}

bool Table::bof() const
{
    if (d->state == State::Inactive || !d->storeOpen())
        return true;
    d->cursor.ensurePositioned();
    return d->cursor.bof();
}

bool Table::isEmpty()
{
    d->checkActive();
    // In insert state the pending new record counts, so the table is not empty.
    if (d->state == State::Insert)
        return false;
    d->cursor.ensurePositioned();
    return d->cursor.empty();
}

int Table::recordCount()
{
    d->checkActive();
    return d->cursor.count();
}

// --- editing

void Table::append()
{
    d->checkActive();
    d->checkWritable();
    checkBrowseMode(*this, d->modified);
    // One null per field. editRowId 0 marks that no stored row stands behind the buffer.
    d->editValues = QVariantList(d->def.fields.size());
    d->editRowId = 0;
    d->state = State::Insert;
    if (onNewRecord)
        onNewRecord(*this);
    // Defaults alone do not make a record worth keeping.
    d->modified = false;
}

void Table::edit()
{
    d->checkActive();
    d->checkWritable();
    // While already editing, the lock and the buffer stay as they are.
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    d->cursor.ensurePositioned();
    const StoredRow *row = d->cursor.current();
    if (!row)
        fail(EngineErrorCode::NotFound, QStringLiteral("There is no current record to edit in %1.").arg(d->def.name));
    const qint64 id = row->id;
    // The lock is taken before the reread, so the buffer starts from the row as it stands under
    // the lock.
    d->engine.lockRecord(d->def.name, id, FieldValues::keyText(d->keyValues(row->values)));
    // Edit what is stored now, not what the window read a while ago.
    std::optional<StoredRow> fresh;
    // If the reread fails, the lock taken above is given back before the error goes on, so a
    // failed edit leaves no lock behind.
    try {
        fresh = d->cursor.rowById(id);
    } catch (...) {
        d->engine.unlockRecord(d->def.name, id, false);
        throw;
    }
    // The row was deleted between being browsed and being locked.
    if (!fresh) {
        d->engine.unlockRecord(d->def.name, id, false);
        fail(EngineErrorCode::NotFound, QStringLiteral("The record was deleted by another user."));
    }
    d->editValues = fresh->values;
    d->editOriginal = fresh->values;
    d->editRowId = id;
    d->modified = false;
    d->state = State::Edit;
}

bool Table::post()
{
    d->checkActive();
    if (d->state != State::Edit && d->state != State::Insert)
        return true;
    // beforePost may throw. The record then stays in edit with its buffer.
    if (beforePost)
        beforePost(*this);

    Store::Impl &engine = d->engine;
    const TableDef &def = d->def;
    const bool inserting = d->state == State::Insert;
    const QVariantList values = d->editValues;
    const QString keyText = FieldValues::keyText(d->keyValues(values));
    qint64 rowId = d->editRowId;
    bool releasedInWrite = false;
    // One quoted column and one placeholder per schema field, in field order, matching the order
    // of values.
    QStringList columns, marks;
    for (const FieldDef &f : def.fields) {
        columns << engine.quote(f.name);
        marks << QStringLiteral("?");
    }
    // relocked: the lock was lost (the server restarted, or a take-over after
    // a hang) and taken anew; the record must still be as the edit found it.
    const auto writeRecord = [&](bool relocked) {
        engine.write([&] {
            if (inserting) {
                // rowId takes the id the engine gives the new row. The reposition below uses that
                // id.
                rowId = engine.insertRow(def,
                                         QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(engine.quote(def.name), columns.join(QStringLiteral(", ")),
                                                  marks.join(QStringLiteral(", "))),
                                         values);
                engine.logChange(def.name, keyText, 'I');
                return;
            }
            if (relocked) {
                const std::optional<StoredRow> stored = d->cursor.rowById(rowId);
                if (!stored)
                    throw EngineError(EngineErrorCode::NotFound,
                                      QStringLiteral("The record was deleted by another user."));
                // The whole stored row is compared with the copy taken at edit time. Any
                // difference means another writer was there while the lock was gone, and it is
                // reported as a lost lock.
                if (stored->values != d->editOriginal)
                    throw Store::Impl::lockLostError();
            } else {
                engine.verifyLockInWrite(def.name, rowId);
            }
            QVariantList params = values;
            // The row id goes last, to fill the WHERE placeholder.
            params << rowId;
            // With columns a and b, the join gives "a = ?, b", and the template's own " = ?"
            // completes it to "a = ?, b = ?".
            const qint64 n = engine.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                                .arg(engine.quote(def.name), columns.join(QStringLiteral(" = ?, ")),
                                                     engine.quote(QLatin1String(kRowIdColumn))),
                                            params);
            // Zero rows updated means the row no longer exists.
            if (n == 0)
                throw EngineError(EngineErrorCode::NotFound, QStringLiteral("The record was deleted by another user."));
            engine.logChange(def.name, keyText, 'U');
            // Tries to release the lock within the same transaction. The result tells
            // unlockAfterTransaction whether anything is left to do.
            releasedInWrite = engine.releaseLockInWrite(def.name, rowId);
        });
    };
    try {
        try {
            writeRecord(false);
        } catch (const EngineError &e) {
            // A lock lost with nobody else holding the record: take it again
            // and save, unless someone changed the record in the meantime.
            // Not inside a caller's transaction, which must fail whole.
            if (inserting || engine.inTransaction() || !Store::Impl::isLockLost(e))
                throw;
            engine.relockRecord(def.name, rowId, keyText);
            writeRecord(true);
        }
    } catch (const EngineError &e) {
        // A handled error leaves the state and the buffer as they were, so the user can correct
        // the record and post again.
        if (onPostError && onPostError(*this, e))
            return false;
        throw;
    }

    // Only an edit holds a lock. An insert never took one.
    if (!inserting)
        engine.unlockAfterTransaction(def.name, rowId, releasedInWrite);
    d->state = State::Browse;
    d->modified = false;

    // Stay on the record. A post that kept its place in the order and its
    // visibility needs no read.
    const StoredRow *cur = d->cursor.positioned() ? d->cursor.current() : nullptr;
    // The key the saved values would sort under, ending with the row id.
    const TableCursor::Key newKey = d->cursor.keyOf(values, rowId);
    // The same row, in the same place in the order and still accepted, just gets its cached values
    // replaced. Anything else is found again, falling back to where the row would sort.
    if (!inserting && cur && cur->id == rowId && d->cursor.keyOf(*cur) == newKey && d->cursor.accepts(values))
        d->cursor.updateCurrent(values);
    else
        d->reposition(rowId, newKey);

    if (afterPost)
        afterPost(*this);
    return true;
}

void Table::cancel()
{
    // Read before the state is reset, because only Edit holds a lock to release.
    const bool editing = d->state == State::Edit;
    const qint64 rowId = d->editRowId;
    if (d->state == State::Edit || d->state == State::Insert)
        d->state = State::Browse;
    d->editValues.clear();
    d->editOriginal.clear();
    d->editRowId = 0;
    d->modified = false;
    // The changes are dropped also when the lock cannot be given back (the
    // server away): the error still tells the caller.
    if (editing && d->storeOpen())
        d->engine.unlockRecord(d->def.name, rowId, false);
}

void Table::remove()
{
    d->checkActive();
    d->checkWritable();
    // A record not yet stored is deleted by dropping the buffer.
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    d->cursor.ensurePositioned();
    const StoredRow *row = d->cursor.current();
    if (!row)
        fail(EngineErrorCode::NotFound, QStringLiteral("There is no current record to delete in %1.").arg(d->def.name));
    // A copy keeps the row's values and key for the change log and the reposition after the write.
    const StoredRow target = *row;
    const bool editing = d->state == State::Edit;
    if (beforeDelete)
        beforeDelete(*this);

    Store::Impl &engine = d->engine;
    const QString table = d->def.name;
    bool releasedInWrite = false;
    engine.write([&] {
        // Refuses while another workstation holds the record's lock.
        engine.checkNotLockedByOthers(table, target.id);
        const qint64 n = engine.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                            .arg(engine.quote(table), engine.quote(QLatin1String(kRowIdColumn))),
                                        {target.id});
        if (n == 0)
            throw EngineError(EngineErrorCode::NotFound, QStringLiteral("The record was deleted by another user."));
        engine.logChange(table, FieldValues::keyText(d->keyValues(target.values)), 'D');
        // A delete from edit state releases its own lock in the same transaction.
        if (editing)
            releasedInWrite = engine.releaseLockInWrite(table, target.id);
    });
    if (editing) {
        engine.unlockAfterTransaction(table, target.id, releasedInWrite);
        d->state = State::Browse;
        d->editValues.clear();
        d->editOriginal.clear();
        d->modified = false;
    }
    // On the record that followed; past the end when it was the last one.
    d->cursor.seekOrLast(d->cursor.keyOf(target), true);
    if (afterDelete)
        afterDelete(*this);
}

// --- fields

bool Table::hasField(const QString &name) const { return d->lookup.find(name) >= 0; }

QVariant Table::value(const QString &name) const
{
    // An unknown field reads as null, while setValue throws for one.
    const int i = d->lookup.find(name);
    if (i < 0)
        return QVariant();
    // While editing, the buffer is what the caller sees, even before post.
    if (d->state == State::Edit || d->state == State::Insert)
        return d->editValues.at(i);
    if (d->state == State::Inactive || !d->storeOpen())
        return QVariant();
    d->cursor.ensurePositioned();
    const StoredRow *row = d->cursor.current();
    return row ? row->values.at(i) : QVariant();
}

void Table::setValue(const QString &name, const QVariant &value)
{
    if (d->state != State::Edit && d->state != State::Insert)
        fail(EngineErrorCode::Other, QStringLiteral("%1 is not in edit or insert mode.").arg(d->def.name));
    const int i = d->lookup.find(name);
    if (i < 0)
        fail(EngineErrorCode::NotFound, QStringLiteral("Field %1 not found in %2.").arg(name, d->def.name));
    // Any call marks the record modified, even one that writes the same value, so the next move
    // posts.
    d->editValues[i] = FieldValues::normalize(d->def.fields[i], value);
    d->modified = true;
}

void Table::clear(const QString &name) { setValue(name, QVariant()); }

QVariantList Table::currentKey() const
{
    // In insert state the key comes from the buffer. In edit state it falls through to the
    // cursor's row, so a changed key field still names the stored record.
    if (d->state == State::Insert)
        return d->keyValues(d->editValues);
    if (d->state == State::Inactive || !d->storeOpen())
        return {};
    d->cursor.ensurePositioned();
    const StoredRow *row = d->cursor.current();
    return row ? d->keyValues(row->values) : QVariantList();
}

QVariantList Table::rowValues() const
{
    if (d->state == State::Edit || d->state == State::Insert)
        return d->editValues;
    if (d->state == State::Inactive || !d->storeOpen())
        return {};
    d->cursor.ensurePositioned();
    const StoredRow *row = d->cursor.current();
    return row ? row->values : QVariantList();
}

qint64 Table::rowId() const
{
    if (d->state == State::Insert || d->state == State::Inactive || !d->storeOpen())
        return 0;
    if (d->state == State::Edit)
        return d->editRowId;
    d->cursor.ensurePositioned();
    const StoredRow *row = d->cursor.current();
    return row ? row->id : 0;
}

bool Table::gotoRowId(qint64 rowId)
{
    d->checkActive();
    checkBrowseMode(*this, d->modified);
    const auto row = d->cursor.visibleRow(rowId);
    if (!row)
        return false;
    return d->cursor.seek(d->cursor.keyOf(*row), d->cursor.orderFields().size() + 1);
}

bool Table::gotoKey(const QVariantList &primaryKey)
{
    d->checkActive();
    checkBrowseMode(*this, d->modified);
    const QVariantList key = normalizedKey(d->def, d->pkFields, primaryKey);
    // A shorter key matches on the first primary key fields only. The found row is then positioned
    // on through its full order key.
    const auto row = d->cursor.findByFields(d->pkFields.mid(0, key.size()), key);
    if (!row)
        return false;
    return d->cursor.seek(d->cursor.keyOf(*row), d->cursor.orderFields().size() + 1);
}

QList<bool> Table::visitLeadingHeads(const QVariantList &keys, int perKey,
                                     const std::function<void(int, const RecordView &)> &visit)
{
    d->checkActive();
    const QList<int> &order = d->cursor.orderFields();
    if (order.isEmpty())
        throw EngineError(EngineErrorCode::Other, QStringLiteral("%1 has no index to read by.").arg(d->def.name));
    const FieldDef &lead = d->def.fields[order.front()];
    QVariantList stored;
    stored.reserve(keys.size());
    for (const QVariant &k : keys)
        stored << FieldValues::normalize(lead, k);
    QList<bool> full(keys.size(), false);
    // Reads every value's head rows in one call. A range is not applied.
    const std::vector<StoredRow> rows = d->cursor.heads(stored, perKey);
    int keyIndex = 0;
    int inKey = 0;
    for (const StoredRow &row : rows) {
        // The rows come value after value, each value's in index order.
        while (keyIndex < stored.size() && row.values.at(order.front()) != stored.at(keyIndex)) {
            ++keyIndex;
            inKey = 0;
        }
        // A row matching none of the remaining values ends the walk.
        if (keyIndex == stored.size())
            break;
        // Counted before the filter: a value is full when perKey rows were read, even if the
        // filter hid some of them.
        if (++inKey == perKey)
            full[keyIndex] = true;
        if (d->cursor.accepts(row.values))
            visit(keyIndex, RowView(d->lookup, row.values));
    }
    return full;
}

void Table::refresh()
{
    d->checkActive();
    checkBrowseMode(*this, d->modified);
    // With no current record, the table just rereads from scratch on the next access.
    const StoredRow *row = d->cursor.positioned() ? d->cursor.current() : nullptr;
    if (!row) {
        d->cursor.invalidate();
        return;
    }
    const qint64 id = row->id;
    const TableCursor::Key key = d->cursor.keyOf(*row);
    // Goes back by id, with the old key as fallback. If the row is gone or no longer visible, the
    // cursor lands on the next row in order.
    d->reposition(id, key);
}

} // namespace dv
