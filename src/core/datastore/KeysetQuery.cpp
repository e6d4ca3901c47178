#include "core/datastore/KeysetQuery.h"

namespace dv {

KeysetQuery::KeysetQuery(Store::Impl &store, const TableDef &def, QList<int> orderFields)
    : m_store(store), m_orderFields(std::move(orderFields))
{
    QStringList selectList{store.quote(QLatin1String(kRowIdColumn))};
    for (const FieldDef &f : def.fields) {
        m_fieldColumns << store.quote(f.name);
        selectList << m_fieldColumns.last();
    }
    m_selectColumns = selectList.join(QStringLiteral(", "));
    m_from = QStringLiteral(" FROM ") + store.quote(def.name);
    m_select = QStringLiteral("SELECT ") + m_selectColumns + m_from;
    for (int f : std::as_const(m_orderFields))
        m_columns << m_fieldColumns[f];
    m_columns << store.quote(QLatin1String(kRowIdColumn));
    QStringList asc, desc;
    for (int i = 0; i < m_columns.size() - 1; ++i) {
        asc << store.orderTerm(m_columns[i], false);
        desc << store.orderTerm(m_columns[i], true);
    }
    // The row id is never empty: its plain order is the one every index
    // ends with, so the engine reads the order straight from the index.
    asc << m_columns.last();
    desc << m_columns.last() + QStringLiteral(" DESC");
    if (!m_orderFields.isEmpty())
        m_leadType = def.fields[m_orderFields.front()].type;
    m_orderAsc = asc.join(QStringLiteral(", "));
    m_orderDesc = desc.join(QStringLiteral(", "));
}

void KeysetQuery::addRange(const Range &range, QStringList &conds, QVariantList &params) const
{
    if (!range.active || m_orderFields.isEmpty())
        return;
    const QString &lead = m_columns.front();
    if (!range.start.isNull()) {
        conds << lead + QStringLiteral(" >= ?");
        params << range.start;
    }
    if (!range.end.isNull()) {
        conds << lead + QStringLiteral(" <= ?");
        params << range.end;
    }
}

KeysetQuery::Statement KeysetQuery::piece(const QVariantList &key, int level, Cond cond, bool descending,
                                          const Range &range, int limit) const
{
    Statement st;
    QStringList conds;
    for (int i = 0; i < level; ++i) {
        if (key[i].isNull()) {
            conds << m_columns[i] + QStringLiteral(" IS NULL");
        } else {
            conds << m_columns[i] + QStringLiteral(" = ?");
            st.params << key[i];
        }
    }
    const QString &col = m_columns[level];
    switch (cond) {
    case Cond::None:
        break;
    case Cond::Greater:
        conds << col + QStringLiteral(" > ?");
        st.params << key[level];
        break;
    case Cond::GreaterEq:
        conds << col + QStringLiteral(" >= ?");
        st.params << key[level];
        break;
    case Cond::Less:
        conds << col + QStringLiteral(" < ?");
        st.params << key[level];
        break;
    case Cond::IsNull:
        conds << col + QStringLiteral(" IS NULL");
        break;
    case Cond::IsNotNull:
        conds << col + QStringLiteral(" IS NOT NULL");
        break;
    }
    addRange(range, conds, st.params);
    st.sql = m_select;
    if (!conds.isEmpty())
        st.sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    st.sql += QStringLiteral(" ORDER BY ") + (descending ? m_orderDesc : m_orderAsc) + QStringLiteral(" LIMIT ?");
    st.params << limit;
    return st;
}

KeysetQuery::Statement KeysetQuery::count(const Range &range) const
{
    Statement st;
    QStringList conds;
    addRange(range, conds, st.params);
    st.sql = QStringLiteral("SELECT count(*)") + m_from;
    if (!conds.isEmpty())
        st.sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    return st;
}

KeysetQuery::Statement KeysetQuery::byRowId(qint64 rowId, const Range &range) const
{
    Statement st;
    QStringList conds{m_columns.last() + QStringLiteral(" = ?")};
    st.params << rowId;
    addRange(range, conds, st.params);
    st.sql = m_select + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    return st;
}

KeysetQuery::Statement KeysetQuery::byFields(const QList<int> &fields, const QVariantList &values, const Range &range,
                                             int limit) const
{
    Statement st;
    QStringList conds;
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant v = values.value(i);
        if (v.isNull()) {
            conds << m_fieldColumns[fields[i]] + QStringLiteral(" IS NULL");
        } else {
            conds << m_fieldColumns[fields[i]] + QStringLiteral(" = ?");
            st.params << v;
        }
    }
    addRange(range, conds, st.params);
    st.sql = m_select;
    if (!conds.isEmpty())
        st.sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    st.sql += QStringLiteral(" ORDER BY ") + m_columns.last() + QStringLiteral(" LIMIT ?");
    st.params << limit;
    return st;
}

bool KeysetQuery::headsInOneStatement() const
{
    return m_store.kind() == Store::Kind::PostgreSQL &&
           (m_leadType == FieldType::Date || m_leadType == FieldType::Integer);
}

KeysetQuery::Statement KeysetQuery::heads(const QVariantList &keys, int perKey) const
{
    // PostgreSQL: the values as one array parameter, each joined to a small
    // index scan of its own; planned once whatever the number of values.
    QStringList items;
    for (const QVariant &k : keys)
        items << (m_leadType == FieldType::Date ? k.toDate().toString(Qt::ISODate) : QString::number(k.toInt()));
    Statement st;
    st.params << QString(QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}')) << perKey;
    st.sql = QStringLiteral("SELECT dv_t.* FROM unnest(CAST(? AS %1[])) WITH ORDINALITY AS dv_k(v, n) "
                            "CROSS JOIN LATERAL (SELECT %2%3 WHERE %4 = dv_k.v ORDER BY %5 LIMIT ?) AS dv_t "
                            "ORDER BY dv_k.n, %5")
                 .arg(m_leadType == FieldType::Date ? QStringLiteral("date") : QStringLiteral("integer"),
                      m_selectColumns, m_from, m_columns.front(), m_orderAsc);
    return st;
}

} // namespace dv
