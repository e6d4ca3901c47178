#pragma once

#include "core/datastore/FieldValues.h"
#include "core/datastore/KeysetQuery.h"
#include "core/datastore/Table.h"

#include <memory>
#include <vector>

namespace dv {

// The reading side of a Table: a window of consecutive visible rows (those in
// the range that the filter accepts) in the chosen order, and the current row
// in it. Moving past either end of the window reads the neighbouring chunk by
// keyset pagination; the table is never read whole.
class TableCursor {
public:
    using Key = QVariantList; // order field values, then the row id

    TableCursor(Store::Impl &store, const TableDef &def, const FieldLookup &lookup);

    // Order by these fields (indexes into def.fields) plus the row id.
    void setOrder(const QList<int> &orderFields);
    const QList<int> &orderFields() const { return m_query->orderFields(); }
    void setRange(const KeysetQuery::Range &range)
    {
        m_range = range;
        invalidate();
    }
    const KeysetQuery::Range &range() const { return m_range; }
    void setFilter(Table::Filter filter)
    {
        m_filter = std::move(filter);
        invalidate();
    }
    void setValuesFilter(Table::ValuesFilter filter)
    {
        m_valuesFilter = std::move(filter);
        invalidate();
    }
    void setCondition(const RowCondition &condition)
    {
        m_condition = condition;
        m_query->setCondition(m_condition);
        invalidate();
    }
    const RowCondition &condition() const { return m_condition; }
    // Copies order, range, condition and filters from another cursor.
    void copySettings(const TableCursor &other);

    // Forgets the window: the next read starts again from the first row.
    void invalidate();
    bool positioned() const { return m_positioned; }
    void ensurePositioned()
    {
        if (!m_positioned)
            first();
    }

    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool empty() const { return m_rows.empty(); }
    const StoredRow *current() const { return m_rows.empty() ? nullptr : &m_rows[size_t(m_cur)]; }
    // Replaces the current row's values in place (a post that kept the order).
    void updateCurrent(const QVariantList &values) { m_rows[size_t(m_cur)].values = values; }

    // Positions on the first visible row whose order key is >= the first
    // keyLength values of key (all of them: that very row). Returns false and
    // leaves the window alone when there is none.
    bool seek(const Key &key, int keyLength);
    // As seek, else on the last visible row (eof set when atEndWhenNone).
    void seekOrLast(const Key &key, bool atEndWhenNone);
    // The row with this id, when it is visible; else nullopt.
    std::optional<StoredRow> visibleRow(qint64 rowId);
    std::optional<StoredRow> rowById(qint64 rowId); // visible or not
    Key keyOf(const StoredRow &row) const;
    Key keyOf(const QVariantList &values, qint64 rowId) const;
    bool accepts(const QVariantList &values) const;

    int count();
    // First visible row whose given fields equal values (in row id order).
    std::optional<StoredRow> findByFields(const QList<int> &fields, const QVariantList &values);
    // The first perKey raw rows (neither filter nor range applied) of each
    // leading-field value, in one read; the window and position are left as
    // they are.
    std::vector<StoredRow> heads(const QVariantList &keys, int perKey);
    // See Table::scan.
    void scan(const RowCondition &extra, int piece, const std::function<bool(const StoredRow &)> &visit,
              const std::function<bool(double share)> &progress);

private:
    struct Chunk {
        std::vector<StoredRow> rows; // accepted rows, ascending
        Key head, tail;              // first and last row read, accepted or not
        bool hasRaw = false;
        bool exhausted = false; // nothing beyond in the reading direction
    };
    // Raw rows after key (>= on the first keyLength columns when inclusive),
    // or from the start when key is empty; returns whether the end was reached.
    bool fetchForward(const Key &key, int keyLength, bool inclusive, int limit, std::vector<StoredRow> &out);
    // Raw rows strictly before key (or from the end), descending.
    bool fetchBackward(const Key &key, int limit, std::vector<StoredRow> &out);
    enum class Direction { Forward, Backward };
    // Reads until at least one accepted row or the end; keyLength and
    // inclusive apply to forward reads only.
    Chunk read(Direction dir, Key from, int keyLength, bool inclusive, int limit);
    void run(const KeysetQuery::Statement &st, std::vector<StoredRow> &out);
    // Makes the chunk the window, on its row nearest the start point;
    // nothingBehind: no visible row lies before that point.
    void adopt(Chunk &&chunk, Direction dir, bool nothingBehind);

    Store::Impl &m_store;
    const TableDef &m_def;
    const FieldLookup &m_lookup;
    std::unique_ptr<KeysetQuery> m_query;
    KeysetQuery::Range m_range;
    Table::Filter m_filter;
    Table::ValuesFilter m_valuesFilter;
    RowCondition m_condition;

    std::vector<StoredRow> m_rows;
    int m_cur = 0;
    bool m_bof = true, m_eof = true;
    bool m_positioned = false;
    Key m_head, m_tail; // first and last raw row of the window
    bool m_noMoreBefore = false, m_noMoreAfter = false;
    int m_nextForwardRows = 256; // rows of the next forward read
};

} // namespace dv
