#pragma once

#include "core/datastore/RowCondition.h"
#include "core/datastore/StoreImpl.h"

#include <QString>
#include <QVariantList>

namespace dv {

// Builds the statements a cursor reads a table with, in the order of a list
// of fields followed by the hidden row id, which makes the order total.
// Empty fields sort first.
//
// Keyset pagination: the rows after (or before) a row are read as a short
// sequence of index range scans, one per key column from the last to the
// first: "same values in the leading columns, a greater value in this one".
// Each is a plain equality prefix plus one comparison, which both engines
// answer from the index without scanning what lies before; empty values are
// handled with IS NULL / IS NOT NULL instead of comparisons.
//
// A condition that keeps few rows of a field with an index of its own ahead
// of the order's fields (not done: an index on done, date, time) is read
// along that index, one value at a time: the first clause that asks the
// field for a few exact values (equal, in, empty) splits each piece into one
// index range per value, merged in order. Without it, a read in date order
// would walk every done task of the range before the first one left.
class KeysetQuery {
public:
    struct Statement {
        QString sql;
        QVariantList params;
    };
    // The range on the leading order field: a null bound is open.
    struct Range {
        bool active = false;
        QVariant start, end;
    };
    enum class Cond { None, Greater, GreaterEq, Less, IsNull, IsNotNull };

    KeysetQuery(Store::Impl &store, const TableDef &def, QList<int> orderFields);

    // Every statement below keeps to this condition as well (none: every row).
    void setCondition(const RowCondition &condition);
    // The SQL of a condition on this table and its parameters, appended.
    void render(const RowCondition &condition, QStringList &conds, QVariantList &params) const;

    // Order columns: the order fields, then the row id.
    int columnCount() const { return int(m_columns.size()); }
    const QList<int> &orderFields() const { return m_orderFields; }

    // Rows whose first `level` order columns equal key's, whose column
    // `level` satisfies cond against key[level], within the range; in order
    // (or reversed), at most limit rows.
    Statement piece(const QVariantList &key, int level, Cond cond, bool descending, const Range &range,
                    int limit) const;
    Statement count(const Range &range) const;
    // One row by row id, only when inside the range.
    Statement byRowId(qint64 rowId, const Range &range) const;
    // Rows whose given fields equal the values, in row id order.
    Statement byFields(const QList<int> &fields, const QVariantList &values, const Range &range, int limit) const;
    // Whether heads() can be used: the first rows of many values of the
    // leading order field in one statement (a server engine, where each
    // statement costs a round trip, and a date or whole-number field).
    bool headsInOneStatement() const;
    // For each of the values (none empty) of the leading order field, its
    // first perKey rows: the values' rows one after the other, each in order.
    Statement heads(const QVariantList &keys, int perKey) const;
    // The rows with row ids in (afterRowId, lastRowId] that also satisfy
    // extra, read as a plain scan of the table's storage (no index, no
    // order): pieces of a scan of the whole table.
    Statement scanPiece(qint64 afterRowId, qint64 lastRowId, const RowCondition &extra) const;
    // The highest row id in use (none: 0).
    Statement maxRowId() const;

private:
    void addRange(const Range &range, QStringList &conds, QVariantList &params) const;
    void addCondition(QStringList &conds, QVariantList &params) const;
    QString termSql(const RowCondition::Term &term, QVariantList &params) const;
    // The split described above, when the condition allows one: its values
    // as terms an index answers, and the SQL of the other clauses.
    void findSplit(const RowCondition &condition);
    QString orderedSelect(const QStringList &conds, bool descending) const;

    Store::Impl &m_store;
    QList<int> m_orderFields;
    const TableDef &m_def;
    QStringList m_columns; // quoted
    FieldType m_leadType = FieldType::Text;
    QString m_selectColumns; // the row id and every field, quoted
    QString m_from;          // " FROM table"
    QString m_select;
    QString m_orderAsc, m_orderDesc;
    QStringList m_fieldColumns; // quoted, by field index
    QString m_condSql;          // " AND (...)" or empty
    QVariantList m_condParams;
    struct Branch {
        QString sql;
        QVariantList params;
    };
    QList<Branch> m_branches; // empty: no split
    QString m_restSql;        // the condition without the split clause
    QVariantList m_restParams;
};

} // namespace dv
