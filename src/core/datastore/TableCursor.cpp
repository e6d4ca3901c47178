/*
 * Keeps a window of visible rows over one table and moves it by keyset pagination. first, last,
 * seek, next and prior call read, which uses fetchForward or fetchBackward to run KeysetQuery
 * statements and keeps the rows accepts passes; adopt then makes the result the window. m_head and
 * m_tail hold the keys of the first and last raw rows read, so the next chunk starts after rows
 * the filters dropped. count, scan, findByFields, heads, rowById and visibleRow read beside the
 * window and leave it and the position alone.
 */
#include "core/datastore/TableCursor.h"

#include "core/datastore/EngineLog.h"

#include <algorithm>

namespace dv {

namespace {
// Rows read per statement while moving the cursor: enough for a screenful
// and a little scrolling, small enough to keep every read short.
constexpr int kChunkRows = 256;
// Positioning (first, a key search) often needs only the first few rows, as
// when the calendars ask whether a day has tasks: read a small chunk first
// and larger ones, up to full chunks, as the caller moves on.
constexpr int kFirstChunkRows = 4;
// Successive reads grow by this factor: 4, 16, 64, 256, then stay at kChunkRows.
constexpr int kChunkGrowth = 4;

// For example 4 gives 16, 64 gives 256, and 256 gives 256 because 1024 is capped.
int nextChunkRows(int rows) { return std::min(rows * kChunkGrowth, kChunkRows); }
// Rows per statement when counting through the filter.
constexpr int kCountChunkRows = 1024;
} // namespace

// m_query stays empty until setOrder, so setOrder must come before any call that uses the query,
// setCondition included.
TableCursor::TableCursor(Store::Impl &store, const TableDef &def, const FieldLookup &lookup)
    : m_store(store), m_def(def), m_lookup(lookup)
{}

void TableCursor::setOrder(const QList<int> &orderFields)
{
    // A fresh query knows nothing of the condition, so it is handed over again here.
    m_query = std::make_unique<KeysetQuery>(m_store, m_def, orderFields);
    m_query->setCondition(m_condition);
    // Window keys were built for the old order's columns and cannot be reused.
    invalidate();
}

// With m_positioned false, the next call to next or prior goes through ensurePositioned and so
// starts again at first.
void TableCursor::invalidate()
{
    m_positioned = false;
    m_rows.clear();
    m_cur = 0;
    m_bof = m_eof = true;
    m_head.clear();
    m_tail.clear();
    m_noMoreBefore = m_noMoreAfter = false;
}

// For order fields 3 and 1 the key is [values[3], values[1], rowId], which is what the query
// compares column by column.
TableCursor::Key TableCursor::keyOf(const QVariantList &values, qint64 rowId) const
{
    Key key;
    key.reserve(m_query->columnCount());
    for (int f : m_query->orderFields())
        key.append(values.at(f));
    key.append(rowId);
    return key;
}

TableCursor::Key TableCursor::keyOf(const StoredRow &row) const { return keyOf(row.values, row.id); }

// The condition is copied before setOrder so that the new query picks it up.
void TableCursor::copySettings(const TableCursor &other)
{
    m_condition = other.m_condition;
    setOrder(other.orderFields());
    m_range = other.m_range;
    m_filter = other.m_filter;
    m_valuesFilter = other.m_valuesFilter;
    invalidate();
}

// Both filters must pass; with neither set, every row is accepted.
bool TableCursor::accepts(const QVariantList &values) const
{
    if (m_valuesFilter && !m_valuesFilter(values))
        return false;
    if (!m_filter)
        return true;
    return m_filter(RowView(m_lookup, values));
}

// Only the rows this statement appended are counted as read.
void TableCursor::run(const KeysetQuery::Statement &st, std::vector<StoredRow> &out)
{
    const size_t before = out.size();
    qCDebug(lcEngineSql).noquote() << st.sql << st.params;
    m_store.selectRows(st.sql, st.params, m_def, out);
    m_store.noteRowsRead(qint64(out.size() - before));
}

// Splits "after key" into one statement per level, deepest first, so rows come out in ascending
// order. For example, with key (a, 7) and keyLength 2, level 1 reads the rows past id 7 inside a,
// and level 0 reads the rows past a. The result is true only when every piece came back short of
// its limit.
bool TableCursor::fetchForward(const Key &key, int keyLength, bool inclusive, int limit, std::vector<StoredRow> &out)
{
    using Cond = KeysetQuery::Cond;
    const size_t start = out.size();
    if (key.isEmpty()) {
        run(m_query->piece({}, 0, Cond::None, false, m_range, limit), out);
        // A short result from the start means the table ends inside this read.
        return int(out.size() - start) < limit;
    }
    for (int level = keyLength - 1; level >= 0; --level) {
        Cond cond;
        // Empty values sort first, so "greater than empty" means "not empty", and "at least empty"
        // needs no condition at all.
        if (level == keyLength - 1 && inclusive)
            cond = key[level].isNull() ? Cond::None : Cond::GreaterEq;
        else
            cond = key[level].isNull() ? Cond::IsNotNull : Cond::Greater;
        // Each piece asks only for what the earlier pieces left of the limit.
        run(m_query->piece(key, level, cond, false, m_range, limit - int(out.size() - start)), out);
        if (int(out.size() - start) >= limit)
            return false;
    }
    return true;
}

// Always uses the full key with strict Less and returns rows in descending order.
bool TableCursor::fetchBackward(const Key &key, int limit, std::vector<StoredRow> &out)
{
    using Cond = KeysetQuery::Cond;
    const size_t start = out.size();
    if (key.isEmpty()) {
        run(m_query->piece({}, 0, Cond::None, true, m_range, limit), out);
        return int(out.size() - start) < limit;
    }
    const int rowIdLevel = m_query->columnCount() - 1;
    for (int level = rowIdLevel; level >= 0; --level) {
        if (key[level].isNull())
            continue; // nothing sorts before an empty value
        run(m_query->piece(key, level, Cond::Less, true, m_range, limit - int(out.size() - start)), out);
        if (int(out.size() - start) >= limit)
            return false;
        // At the row id level only the Less piece is run; the order-field levels add their
        // empty-valued rows after it.
        if (level < rowIdLevel) {
            // Empty values sort before every value: they come last going backwards.
            run(m_query->piece(key, level, Cond::IsNull, true, m_range, limit - int(out.size() - start)), out);
            if (int(out.size() - start) >= limit)
                return false;
        }
    }
    return true;
}

// Loops until at least one row is accepted or the end is reached. This means a chunk can hold
// fewer accepted rows than limit, or none at all when it is exhausted.
TableCursor::Chunk TableCursor::read(Direction dir, Key from, int keyLength, bool inclusive, int limit)
{
    const bool backward = dir == Direction::Backward;
    Chunk c;
    std::vector<StoredRow> raw;
    raw.reserve(limit);
    for (;;) {
        raw.clear();
        const bool end =
            backward ? fetchBackward(from, limit, raw) : fetchForward(from, keyLength, inclusive, limit, raw);
        if (!raw.empty()) {
            // raw is in reading order: its front is nearest the start point.
            Key &nearEnd = backward ? c.tail : c.head;
            Key &farEnd = backward ? c.head : c.tail;
            // The near end comes from the first batch that returned rows; the far end moves with
            // every batch.
            if (!c.hasRaw)
                nearEnd = keyOf(raw.front());
            farEnd = keyOf(raw.back());
            c.hasRaw = true;
        }
        for (StoredRow &r : raw)
            if (accepts(r.values))
                c.rows.push_back(std::move(r));
        if (end) {
            c.exhausted = true;
            break;
        }
        if (!c.rows.empty())
            break;
        // Everything read so far was filtered out: go on after it, in
        // larger steps.
        from = backward ? c.head : c.tail;
        // Continuation reads start strictly after the full key of the last raw row, so a seek's
        // inclusive prefix applies to the first batch only.
        keyLength = m_query->columnCount();
        inclusive = false;
        // For example, a seek that keeps being filtered out reads 4, then 16, 64 and 256 rows.
        limit = nextChunkRows(limit);
    }
    // Backward batches arrive in descending order; reversing them keeps m_rows ascending in both
    // directions.
    if (backward)
        std::reverse(c.rows.begin(), c.rows.end());
    return c;
}

void TableCursor::adopt(Chunk &&chunk, Direction dir, bool nothingBehind)
{
    const bool backward = dir == Direction::Backward;
    // Read backwards, the chunk ends at the start point and the current row is its last.
    (backward ? m_noMoreBefore : m_noMoreAfter) = chunk.exhausted;
    (backward ? m_noMoreAfter : m_noMoreBefore) = nothingBehind;
    m_rows = std::move(chunk.rows);
    m_head = std::move(chunk.head);
    m_tail = std::move(chunk.tail);
    // Going backward, the current row is the last one, next to the point the read started from.
    m_cur = backward && !m_rows.empty() ? int(m_rows.size()) - 1 : 0;
    m_positioned = true;
}

void TableCursor::first()
{
    // Reading from the start, nothing lies behind, so m_noMoreBefore is set.
    adopt(read(Direction::Forward, {}, 0, false, kFirstChunkRows), Direction::Forward, true);
    // The next forward read follows on with 16 rows.
    m_nextForwardRows = nextChunkRows(kFirstChunkRows);
    m_bof = true;
    m_eof = m_rows.empty();
}

void TableCursor::last()
{
    // Going backward, reads are always full chunks; only forward reads grow step by step.
    adopt(read(Direction::Backward, {}, 0, false, kChunkRows), Direction::Backward, true);
    m_eof = true;
    m_bof = m_rows.empty();
}

void TableCursor::next()
{
    ensurePositioned();
    if (m_eof)
        return;
    // An empty window after positioning means no row is visible.
    if (m_rows.empty()) {
        m_eof = true;
        return;
    }
    m_bof = false;
    if (m_cur + 1 < int(m_rows.size())) {
        ++m_cur;
        return;
    }
    if (m_noMoreAfter) {
        m_eof = true;
        return;
    }
    // Reading from m_tail skips raw rows the filters already dropped.
    Chunk c = read(Direction::Forward, m_tail, m_query->columnCount(), false, m_nextForwardRows);
    m_nextForwardRows = nextChunkRows(m_nextForwardRows);
    // read only returns an empty chunk once it is exhausted; m_tail still moves past the rejected
    // rows.
    if (c.rows.empty()) {
        if (c.hasRaw)
            m_tail = c.tail;
        m_noMoreAfter = true;
        m_eof = true;
        return;
    }
    // The old window lies behind the new one, so nothingBehind is false and prior reads back from
    // the new m_head.
    adopt(std::move(c), Direction::Forward, false);
}

void TableCursor::prior()
{
    ensurePositioned();
    if (m_bof)
        return;
    if (m_rows.empty()) {
        m_bof = true;
        return;
    }
    m_eof = false;
    if (m_cur > 0) {
        --m_cur;
        return;
    }
    if (m_noMoreBefore) {
        m_bof = true;
        return;
    }
    // Backward reads take full chunks and do not grow.
    Chunk c = read(Direction::Backward, m_head, 0, false, kChunkRows);
    if (c.rows.empty()) {
        if (c.hasRaw)
            m_head = c.head;
        m_noMoreBefore = true;
        m_bof = true;
        return;
    }
    adopt(std::move(c), Direction::Backward, false);
}

bool TableCursor::seek(const Key &key, int keyLength)
{
    // The first batch is small and matches at or after the first keyLength key values; a failed
    // seek leaves the window as it was.
    Chunk c = read(Direction::Forward, key, keyLength, true, kFirstChunkRows);
    if (c.rows.empty())
        return false;
    m_nextForwardRows = nextChunkRows(kFirstChunkRows);
    adopt(std::move(c), Direction::Forward, false);
    // The cursor stands on a row, so neither end flag holds.
    m_bof = m_eof = false;
    return true;
}

void TableCursor::seekOrLast(const Key &key, bool atEndWhenNone)
{
    // With the full key the cursor lands on that exact row, or on the next visible one after it.
    if (seek(key, m_query->columnCount()))
        return;
    last();
    if (!atEndWhenNone && !m_rows.empty())
        m_eof = false;
}

std::optional<StoredRow> TableCursor::rowById(qint64 rowId)
{
    std::vector<StoredRow> rows;
    // A default Range puts no range limit on this lookup; the filters are not checked either.
    run(m_query->byRowId(rowId, KeysetQuery::Range()), rows);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

std::optional<StoredRow> TableCursor::visibleRow(qint64 rowId)
{
    std::vector<StoredRow> rows;
    run(m_query->byRowId(rowId, m_range), rows);
    if (rows.empty() || !accepts(rows.front().values))
        return std::nullopt;
    return std::move(rows.front());
}

int TableCursor::count()
{
    // Without client-side filters, one SQL count over the range and the query condition is enough.
    if (!m_filter && !m_valuesFilter) {
        const auto st = m_query->count(m_range);
        const auto rows = m_store.selectValues(st.sql, st.params);
        return rows.isEmpty() ? 0 : int(rows.front().value(0).toLongLong());
    }
    int n = 0;
    Key from;
    std::vector<StoredRow> raw;
    for (;;) {
        raw.clear();
        // Walks raw rows 1024 at a time, continuing after the last raw row's key, and counts those
        // the filters accept.
        const bool end = fetchForward(from, m_query->columnCount(), false, kCountChunkRows, raw);
        for (const StoredRow &r : raw)
            if (accepts(r.values))
                ++n;
        if (end || raw.empty())
            return n;
        from = keyOf(raw.back());
    }
}

std::optional<StoredRow> TableCursor::findByFields(const QList<int> &fields, const QVariantList &values)
{
    std::vector<StoredRow> rows;
    // Only the first kChunkRows matches are read and tested against the filters; if none of them
    // passes, the result is nullopt.
    run(m_query->byFields(fields, values, m_range, kChunkRows), rows);
    for (StoredRow &r : rows)
        if (accepts(r.values))
            return std::move(r);
    return std::nullopt;
}

void TableCursor::scan(const RowCondition &extra, int piece, const std::function<bool(const StoredRow &)> &visit,
                       const std::function<bool(double share)> &progress)
{
    // An empty table gives 0, so the loop never runs.
    const auto top = m_store.selectValues(m_query->maxRowId().sql, {});
    const qint64 last = top.isEmpty() ? 0 : top.front().value(0).toLongLong();
    std::vector<StoredRow> rows;
    // piece must be positive or from never advances. For example, with last 2500 and piece 1000
    // there are three pieces, and progress reports 0.4, 0.8 and 1.0.
    for (qint64 from = 0; from < last; from += piece) {
        rows.clear();
        run(m_query->scanPiece(from, std::min(last, from + piece), extra), rows);
        for (const StoredRow &r : rows)
            if (accepts(r.values) && !visit(r))
                return;
        if (progress && !progress(double(std::min(last, from + piece)) / double(last)))
            return;
    }
}

std::vector<StoredRow> TableCursor::heads(const QVariantList &keys, int perKey)
{
    std::vector<StoredRow> rows;
    // Without keys or a leading order field there is nothing to group by.
    if (keys.isEmpty() || m_query->orderFields().isEmpty())
        return rows;
    if (m_query->headsInOneStatement()) {
        run(m_query->heads(keys, perKey), rows);
        return rows;
    }
    // An embedded engine has no round trip to save: a short index range
    // per value reads least.
    for (const QVariant &key : keys)
        run(m_query->piece({key}, 1, KeysetQuery::Cond::None, false, KeysetQuery::Range(), perKey), rows);
    return rows;
}

} // namespace dv
