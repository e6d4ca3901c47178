#include "core/datastore/KeysetQuery.h"

namespace dv {

KeysetQuery::KeysetQuery(Store::Impl &store, const TableDef &def, QList<int> orderFields)
    : m_store(store)
    , m_orderFields(std::move(orderFields))
{
    QStringList selectList{store.quote(QLatin1String(kRowIdColumn))};
    for (const FieldDef &f : def.fields) {
        m_fieldColumns << store.quote(f.name);
        selectList << m_fieldColumns.last();
    }
    m_select = QStringLiteral("SELECT %1 FROM %2").arg(selectList.join(QStringLiteral(", ")), store.quote(def.name));
    for (int f : std::as_const(m_orderFields))
        m_columns << m_fieldColumns[f];
    m_columns << store.quote(QLatin1String(kRowIdColumn));
    QStringList asc, desc;
    for (const QString &c : std::as_const(m_columns)) {
        asc << store.orderTerm(c, false);
        desc << store.orderTerm(c, true);
    }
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
    const int from = m_select.indexOf(QLatin1String(" FROM "));
    st.sql = QStringLiteral("SELECT count(*)") + m_select.mid(from);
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

KeysetQuery::Statement KeysetQuery::byFields(const QList<int> &fields, const QVariantList &values,
                                             const Range &range, int limit) const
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

} // namespace dv
