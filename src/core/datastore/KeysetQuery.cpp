/*
 * Turns a table definition, an order and a row condition into SQL text with positional parameters
 * for PostgreSQL or SQLite, chosen by the store's kind. The constructor quotes the columns and
 * builds the select list and both sort orders once. setCondition renders the condition and looks
 * for a split. Each builder then appends parameters in exactly the order its placeholders appear,
 * ending with the LIMIT value where there is one. The builders read the stored condition SQL, so a
 * changed condition must go through setCondition again before the next statement is built.
 */
#include "core/datastore/KeysetQuery.h"

namespace dv {

KeysetQuery::KeysetQuery(Store::Impl &store, const TableDef &def, QList<int> orderFields)
    : m_store(store), m_orderFields(std::move(orderFields)), m_def(def)
{
    // The row id comes first in the select list, so result column 0 is the row id and the fields
    // follow in definition order.
    QStringList selectList{store.quote(QLatin1String(kRowIdColumn))};
    for (const FieldDef &f : def.fields) {
        m_fieldColumns << store.quote(f.name);
        selectList << m_fieldColumns.last();
    }
    m_selectColumns = selectList.join(QStringLiteral(", "));
    m_from = QStringLiteral(" FROM ") + store.quote(def.name);
    m_select = QStringLiteral("SELECT ") + m_selectColumns + m_from;
    // m_columns holds the order field columns followed by the row id, so index level in piece()
    // addresses the same position as key[level].
    for (int f : std::as_const(m_orderFields))
        m_columns << m_fieldColumns[f];
    m_columns << store.quote(QLatin1String(kRowIdColumn));
    QStringList asc, desc;
    // The last column is the row id, so it is left out here; store.orderTerm builds each field's
    // term in the ascending or the descending form.
    for (int i = 0; i < m_columns.size() - 1; ++i) {
        asc << store.orderTerm(m_columns[i], false);
        desc << store.orderTerm(m_columns[i], true);
    }
    // The row id is never empty: its plain order is the one every index
    // ends with, so the engine reads the order straight from the index.
    asc << m_columns.last();
    desc << m_columns.last() + QStringLiteral(" DESC");
    // With no order fields m_leadType keeps its default Text, so headsInOneStatement() returns
    // false and heads() is not chosen.
    if (!m_orderFields.isEmpty())
        m_leadType = def.fields[m_orderFields.front()].type;
    m_orderAsc = asc.join(QStringLiteral(", "));
    m_orderDesc = desc.join(QStringLiteral(", "));
}

void KeysetQuery::addRange(const Range &range, QStringList &conds, QVariantList &params) const
{
    // Only the leading order column is bounded, and only when there is one; a null bound adds
    // nothing, so Range{true, 3, null} gives "lead >= ?" with the parameter 3.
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

void KeysetQuery::addCondition(QStringList &conds, QVariantList &params) const
{
    // An empty stored condition adds no term and no parameter, so the statements read every row.
    if (m_condSql.isEmpty())
        return;
    conds << m_condSql;
    params << m_condParams;
}

void KeysetQuery::setCondition(const RowCondition &condition)
{
    QStringList conds;
    // The stored parameters are cleared first because render() only appends; without this, the old
    // condition's parameters would stay in front of the new ones.
    m_condParams.clear();
    render(condition, conds, m_condParams);
    m_condSql = conds.isEmpty() ? QString() : conds.join(QStringLiteral(" AND "));
    findSplit(condition);
}

void KeysetQuery::findSplit(const RowCondition &condition)
{
    using Op = RowCondition::Op;
    // More values would make a piece cost more statements than it saves.
    constexpr int kMostBranches = 4;
    // Cleared on every call, so a condition without a usable clause leaves the plain single-select
    // path in piece().
    m_branches.clear();
    m_restSql.clear();
    m_restParams.clear();
    // With no order field there is no index order to read along, so no split is made.
    if (m_orderFields.isEmpty())
        return;
    // An index the store has: without it, a value few rows have would be
    // looked for through the whole order.
    const auto indexLeadsWith = [&](int field) {
        for (const IndexDef &index : m_def.indexes) {
            // The index must start with this field and then list every order field in sequence,
            // compared without case; only then can one index range per value be returned already
            // in order.
            if (index.fields.size() < 1 + m_orderFields.size() ||
                index.fields.front().compare(m_def.fields[field].name, Qt::CaseInsensitive) != 0)
                continue;
            bool follows = true;
            for (int i = 0; i < m_orderFields.size() && follows; ++i)
                follows = index.fields[1 + i].compare(m_def.fields[m_orderFields[i]].name, Qt::CaseInsensitive) == 0;
            if (follows && m_store.hasIndex(m_def, index))
                return true;
        }
        return false;
    };
    const QList<QList<RowCondition::Term>> &clauses = condition.clauses();
    for (int c = 0; c < clauses.size(); ++c) {
        const QList<RowCondition::Term> &clause = clauses[c];
        if (clause.isEmpty())
            continue;
        const int field = clause.front().field;
        // A clause qualifies only if its first term names a valid field that is not one of the
        // order fields.
        if (field < 0 || field >= m_fieldColumns.size() || m_orderFields.contains(field))
            continue;
        const FieldType type = m_def.fields[field].type;
        const QString &col = m_fieldColumns[field];
        QList<Branch> branches;
        // Identical branches are dropped because UNION ALL would return the same rows twice; for
        // example, In(5, 5) gives a single branch.
        const auto add = [&](const QString &sql, const QVariantList &params) {
            const Branch b{sql, params};
            for (const Branch &other : std::as_const(branches))
                if (other.sql == b.sql && other.params == b.params)
                    return;
            branches << b;
        };
        bool usable = true;
        for (const RowCondition::Term &t : clause) {
            if (t.field != field) {
                usable = false;
                break;
            }
            // IsEmpty on text also matches '' as well as NULL, the same rows termSql's IsEmpty
            // matches, so it takes two branches.
            if (t.op == Op::IsEmpty) {
                add(col + QStringLiteral(" IS NULL"), {});
                if (type == FieldType::Text || type == FieldType::Memo)
                    add(col + QStringLiteral(" = ?"), {QStringLiteral("")});
            } else if (t.op == Op::Equals || t.op == Op::In) {
                // Equals looks only at the first value, as termSql does with values.value(0).
                const QVariantList values = t.op == Op::Equals ? t.values.mid(0, 1) : t.values;
                for (const QVariant &v : values)
                    if (!v.isNull()) // an empty field equals nothing
                        add(col + QStringLiteral(" = ?"), {v});
            } else {
                usable = false;
                break;
            }
        }
        // The first clause that passes every test wins; the branches use the plain column without
        // the SQLite "+" so the engine can use the field's index.
        if (!usable || branches.isEmpty() || branches.size() > kMostBranches || !indexLeadsWith(field))
            continue;
        // The other clauses are rendered on their own. In piece() they take the place of the full
        // condition, with the split clause standing in as one branch per value.
        RowCondition rest;
        for (int other = 0; other < clauses.size(); ++other)
            if (other != c)
                rest.addClause(clauses[other]);
        QStringList conds;
        render(rest, conds, m_restParams);
        m_restSql = conds.join(QStringLiteral(" AND "));
        m_branches = branches;
        return;
    }
}

void KeysetQuery::render(const RowCondition &condition, QStringList &conds, QVariantList &params) const
{
    for (const QList<RowCondition::Term> &clause : condition.clauses()) {
        // Terms in a clause are ORed and the clauses are ANDed; an empty clause becomes "1 = 0",
        // so it matches no row.
        QStringList any;
        for (const RowCondition::Term &t : clause)
            any << termSql(t, params);
        if (any.isEmpty())
            any << QStringLiteral("1 = 0");
        conds << (any.size() == 1 ? any.front()
                                  : QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
}

namespace {

// For example, marks(3) is "?, ?, ?".
QString marks(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// A LIKE pattern for "contains text": the wildcards and the escape character
// in the text itself are escaped.
QString likeContains(const QString &text)
{
    QString p = QStringLiteral("%");
    for (QChar c : text) {
        // For example, "50%_off" becomes "%50\%\_off%", so the text's own % and _ match only
        // themselves.
        if (c == u'%' || c == u'_' || c == u'\\')
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

QString upperAscii(QString s)
{
    // Only a to z are changed, which is the same folding that translate() applies to the column on
    // PostgreSQL.
    for (QChar &c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return s;
}

} // namespace

QString KeysetQuery::termSql(const RowCondition::Term &t, QVariantList &params) const
{
    using Op = RowCondition::Op;
    const bool pg = m_store.kind() == Store::Kind::PostgreSQL;
    // An unknown field or Never gives a term that is always false, and no parameter is added.
    if (t.op == Op::Never || t.field < 0 || t.field >= m_fieldColumns.size())
        return QStringLiteral("1 = 0");
    // SQLite: "+column" keeps the planner from answering a term by an index
    // of its own and sorting: rows are read along the order's index and the
    // terms tested on the way, so the first rows come without reading the
    // rest (the planner has no statistics to weigh the two).
    const QString col = pg ? m_fieldColumns[t.field] : QStringLiteral("+") + m_fieldColumns[t.field];
    const FieldType type = m_def.fields[t.field].type;
    const bool text = type == FieldType::Text || type == FieldType::Memo;
    const auto contains = [&](const QString &needle) {
        params << needle;
        return pg ? QStringLiteral("strpos(%1, ?) > 0").arg(col) : QStringLiteral("instr(%1, ?) > 0").arg(col);
    };
    const auto containsNoCase = [&](const QString &needle) {
        if (pg) {
            // Both sides are upper-cased for ASCII letters only, so other letters are still
            // compared by case.
            params << upperAscii(needle);
            return QStringLiteral("strpos(translate(%1, 'abcdefghijklmnopqrstuvwxyz', "
                                  "'ABCDEFGHIJKLMNOPQRSTUVWXYZ'), ?) > 0")
                .arg(col);
        }
        // SQLite's LIKE takes exactly the letters a-z and A-Z as equal.
        params << likeContains(needle);
        return QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(col);
    };
    switch (t.op) {
    case Op::IsEmpty:
        // On text fields '' counts as empty as well as NULL.
        return text ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col) : col + QStringLiteral(" IS NULL");
    case Op::IsNotEmpty:
        return text ? QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(col) : col + QStringLiteral(" IS NOT NULL");
    case Op::Equals:
        params << t.values.value(0);
        return col + QStringLiteral(" = ?");
    case Op::In:
        if (t.values.isEmpty())
            return QStringLiteral("1 = 0");
        params << t.values;
        return QStringLiteral("%1 IN (%2)").arg(col, marks(t.values.size()));
    case Op::NotIn:
        if (t.values.isEmpty())
            return QStringLiteral("1 = 1");
        params << t.values;
        return QStringLiteral("(%1 IS NULL OR %1 NOT IN (%2))").arg(col, marks(t.values.size()));
    case Op::Between: {
        // Empty fields never fall between bounds, even when both bounds are open.
        QStringList parts{col + QStringLiteral(" IS NOT NULL")};
        if (!t.values.value(0).isNull()) {
            parts << col + QStringLiteral(" >= ?");
            params << t.values.value(0);
        }
        if (!t.values.value(1).isNull()) {
            parts << col + QStringLiteral(" <= ?");
            params << t.values.value(1);
        }
        return QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    case Op::ContainsAny: {
        QStringList any;
        // Empty needles are dropped; if none are left, the term matches nothing.
        for (const QVariant &v : t.values)
            if (!v.toString().isEmpty())
                any << contains(v.toString());
        if (any.isEmpty())
            return QStringLiteral("1 = 0");
        return QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    case Op::ContainsAsciiNoCase:
        return containsNoCase(t.values.value(0).toString());
    case Op::NotContainsAsciiNoCase:
        return QStringLiteral("(%1 IS NULL OR NOT (%2))").arg(col, containsNoCase(t.values.value(0).toString()));
    case Op::NotContains:
        // An empty field contains nothing, so it passes NotContains.
        return QStringLiteral("(%1 IS NULL OR NOT (%2))").arg(col, contains(t.values.value(0).toString()));
    case Op::WeekdayIn: {
        QVariantList days;
        for (const QVariant &v : t.values)
            if (v.toInt() >= 1 && v.toInt() <= 7)
                days << v.toInt();
        if (days.isEmpty())
            return QStringLiteral("1 = 0");
        params << days;
        // SQLite holds day numbers: day 0, 30 December 1899, was a Saturday.
        const QString weekday = pg ? QStringLiteral("CAST(extract(isodow FROM %1) AS integer)").arg(col)
                                   : QStringLiteral("((%1 % 7 + 12) % 7 + 1)").arg(col);
        return QStringLiteral("(%1 IS NOT NULL AND %2 IN (%3))").arg(col, weekday, marks(days.size()));
    }
    case Op::markupMayContain:
        if (pg) {
            // The same narrowing as a regular expression: the needle's
            // letters and digits in order, each also as a character
            // reference, with tags, references and other characters between.
            const QString needle = t.values.value(0).toString();
            const QString gap = QStringLiteral("(?:[^[:alnum:]]|<[^>]*>|&#?[[:alnum:]]*;?)*");
            QStringList atoms;
            for (QChar c : needle)
                if (c.isLetterOrNumber())
                    atoms << QStringLiteral("(?:") + c + QStringLiteral("|&#?[[:alnum:]]+;?)");
            // A needle with no letter or digit narrows nothing beyond the field being non-empty.
            if (atoms.isEmpty())
                return col + QStringLiteral(" IS NOT NULL");
            params << atoms.join(gap);
            // A true second value gives the case-sensitive ~; otherwise ~* ignores case.
            return col + (t.values.value(1).toBool() ? QStringLiteral(" ~ ?") : QStringLiteral(" ~* ?"));
        }
        // The needle and the second value as 1 or 0 go to dv_markup_has, in that order.
        params << t.values.value(0).toString() << (t.values.value(1).toBool() ? 1 : 0);
        return QStringLiteral("dv_markup_has(%1, ?, ?)").arg(col);
    case Op::Never:
        break;
    }
    return QStringLiteral("1 = 0");
}

KeysetQuery::Statement KeysetQuery::piece(const QVariantList &key, int level, Cond cond, bool descending,
                                          const Range &range, int limit) const
{
    Statement st;
    QStringList conds;
    // Worked: order on a priority field, key [3, 17], level 1, Greater gives "priority = ? AND
    // rowid > ?" with [3, 17]; a null key[0] gives "priority IS NULL" and only [17].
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
    // The range comes after the key terms, so its parameters follow the key's, matching the order
    // of the placeholders.
    addRange(range, conds, st.params);
    if (m_branches.isEmpty()) {
        addCondition(conds, st.params);
        st.sql = orderedSelect(conds, descending);
        st.params << limit;
        return st;
    }
    // One ordered read per value of the split field, merged in order: each
    // reads no more than the piece along the field's index.
    const QVariantList keyParams = st.params;
    st.params.clear();
    QStringList branches;
    for (const Branch &b : m_branches) {
        QStringList branchConds = conds;
        branchConds << b.sql;
        st.params << keyParams << b.params;
        if (!m_restSql.isEmpty()) {
            branchConds << m_restSql;
            st.params << m_restParams;
        }
        st.params << limit;
        branches << orderedSelect(branchConds, descending);
    }
    if (branches.size() == 1) {
        st.sql = branches.front();
        return st;
    }
    // Each branch is wrapped as a subquery so it can keep its own ORDER BY and LIMIT inside the
    // UNION ALL; the outer ORDER BY and LIMIT then merge them by the same order columns.
    for (int i = 0; i < branches.size(); ++i)
        branches[i] = QStringLiteral("SELECT * FROM (%1) AS dv_b%2").arg(branches[i], QString::number(i));
    st.sql = branches.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") +
             (descending ? m_orderDesc : m_orderAsc) + QStringLiteral(" LIMIT ?");
    st.params << limit;
    return st;
}

QString KeysetQuery::orderedSelect(const QStringList &conds, bool descending) const
{
    QString sql = m_select;
    if (!conds.isEmpty())
        sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY ") + (descending ? m_orderDesc : m_orderAsc) + QStringLiteral(" LIMIT ?");
}

KeysetQuery::Statement KeysetQuery::count(const Range &range) const
{
    Statement st;
    QStringList conds;
    addRange(range, conds, st.params);
    addCondition(conds, st.params);
    // There is no order and no limit; the split is not used, and the full stored condition
    // applies.
    st.sql = QStringLiteral("SELECT count(*)") + m_from;
    if (!conds.isEmpty())
        st.sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    return st;
}

KeysetQuery::Statement KeysetQuery::byRowId(qint64 rowId, const Range &range) const
{
    Statement st;
    // The row id term comes first, so rowId is the first parameter.
    QStringList conds{m_columns.last() + QStringLiteral(" = ?")};
    st.params << rowId;
    addRange(range, conds, st.params);
    addCondition(conds, st.params);
    st.sql = m_select + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    return st;
}

KeysetQuery::Statement KeysetQuery::byFields(const QList<int> &fields, const QVariantList &values, const Range &range,
                                             int limit) const
{
    Statement st;
    QStringList conds;
    for (int i = 0; i < fields.size(); ++i) {
        // values.value(i) yields a null QVariant past the list's end, so fields [2, 4] with values
        // ["x"] give "col2 = ? AND col4 IS NULL".
        const QVariant v = values.value(i);
        if (v.isNull()) {
            conds << m_fieldColumns[fields[i]] + QStringLiteral(" IS NULL");
        } else {
            conds << m_fieldColumns[fields[i]] + QStringLiteral(" = ?");
            st.params << v;
        }
    }
    addRange(range, conds, st.params);
    addCondition(conds, st.params);
    st.sql = m_select;
    if (!conds.isEmpty())
        st.sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    st.sql += QStringLiteral(" ORDER BY ") + m_columns.last() + QStringLiteral(" LIMIT ?");
    st.params << limit;
    return st;
}

bool KeysetQuery::headsInOneStatement() const
{
    // Only PostgreSQL with a Date or Integer leading field, because heads() casts the values to
    // date[] or integer[].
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
    st.params << QString(QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}'));
    // The parameters follow the placeholders: the array, then the condition's parameters, then
    // perKey for the inner LIMIT; the range is not applied.
    QStringList conds{m_columns.front() + QStringLiteral(" = dv_k.v")};
    addCondition(conds, st.params);
    st.params << perKey;
    // WITH ORDINALITY numbers the keys in the order given, so the outer ORDER BY dv_k.n keeps the
    // keys' order and each key's rows in the read order.
    st.sql = QStringLiteral("SELECT dv_t.* FROM unnest(CAST(? AS %1[])) WITH ORDINALITY AS dv_k(v, n) "
                            "CROSS JOIN LATERAL (SELECT %2%3 WHERE %4 ORDER BY %5 LIMIT ?) AS dv_t "
                            "ORDER BY dv_k.n, %5")
                 .arg(m_leadType == FieldType::Date ? QStringLiteral("date") : QStringLiteral("integer"),
                      m_selectColumns, m_from, conds.join(QStringLiteral(" AND ")), m_orderAsc);
    return st;
}

KeysetQuery::Statement KeysetQuery::scanPiece(qint64 afterRowId, qint64 lastRowId, const RowCondition &extra) const
{
    Statement st;
    const QString &rowId = m_columns.last();
    // The bounds form a half-open interval, so consecutive pieces that share a boundary id do not
    // overlap.
    QStringList conds{rowId + QStringLiteral(" > ?"), rowId + QStringLiteral(" <= ?")};
    st.params << afterRowId << lastRowId;
    addCondition(conds, st.params);
    render(extra, conds, st.params);
    // SQLite: walk the table itself by row id; an index chosen for the
    // other terms would read the rows in another order, one lookup each.
    const QString from = m_store.kind() == Store::Kind::SQLite ? m_from + QStringLiteral(" NOT INDEXED") : m_from;
    st.sql = QStringLiteral("SELECT ") + m_selectColumns + from + QStringLiteral(" WHERE ") +
             conds.join(QStringLiteral(" AND "));
    return st;
}

KeysetQuery::Statement KeysetQuery::maxRowId() const
{
    // max() returns NULL on an empty table; there are no parameters.
    return {QStringLiteral("SELECT max(") + m_columns.last() + QLatin1Char(')') + m_from, {}};
}
} // namespace dv
