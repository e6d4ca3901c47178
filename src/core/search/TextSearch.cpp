#include "core/search/TextSearch.h"

#include "core/common/TextHelpers.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/editing/TaskTexts.h"
#include "core/filters/CompiledFilter.h"
#include "core/records/Tables.h"

#include <algorithm>
#include <limits>

namespace dv {

namespace F = Fields::Events; // the to-dos' subject and notes have the same names

// A record's place in the order: one value per field of the order (dates
// as Julian days, times as milliseconds, numbers; texts as they are), then
// the row id. Empty values sort first.
struct TextSearch::Key {
    struct Part {
        qint64 n = 0;
        QString text;
    };
    std::vector<Part> parts;
    qint64 rowId = 0;
};

struct TextSearch::Matches {
    QString fingerprint;
    qint64 changeStamp = -1;
    std::vector<Key> keys; // sorted
};

namespace {
constexpr qint64 kEmpty = std::numeric_limits<qint64>::min();
// Rows per piece of the scan: each piece's matching rows are held at once,
// so a text that matches most tasks must not hold too many.
constexpr int kScanPiece = 16384;
} // namespace

TextSearch::TextSearch(Store &store, const QString &tableName, const QStringList &order)
    : m_store(store), m_table(std::make_unique<Table>(store, tableName))
{
    m_table->open();
    setOrder(order);
}

void TextSearch::setOrder(const QStringList &order)
{
    if (!m_order.isEmpty() && order == m_orderNames)
        return;
    m_table->setOrderBy(order);
    m_orderNames = order;
    m_order.clear();
    for (const QString &f : order)
        m_order << m_table->def().fieldIndex(f);
    // The kept matches and the position are in the old order.
    m_matches.reset();
    m_position.reset();
}

bool TextSearch::setPosition(const QVariantList &primaryKey)
{
    if (primaryKey.isEmpty() || !m_table->gotoKey(primaryKey))
        return false;
    m_position = std::make_unique<Key>(keyOf(m_table->rowId(), m_table->rowValues()));
    return true;
}

TextSearch::~TextSearch() = default;

void TextSearch::reset()
{
    m_position.reset();
    m_lastFound = 0;
}

TextSearch::Key TextSearch::keyOf(qint64 rowId, const QVariantList &values) const
{
    Key k;
    k.rowId = rowId;
    k.parts.reserve(size_t(m_order.size()));
    for (int f : m_order) {
        const QVariant &v = values.at(f);
        Key::Part part;
        switch (m_table->def().fields[f].type) {
        case FieldType::Text:
        case FieldType::Memo:
            part.text = v.isNull() ? QString() : v.toString();
            break;
        case FieldType::Date:
            part.n = v.isNull() ? kEmpty : v.toDate().toJulianDay();
            break;
        case FieldType::Time:
            part.n = v.isNull() ? kEmpty : v.toTime().msecsSinceStartOfDay();
            break;
        default:
            part.n = v.isNull() ? kEmpty : v.toLongLong();
            break;
        }
        k.parts.push_back(std::move(part));
    }
    return k;
}

bool TextSearch::less(const Key &a, const Key &b) const
{
    for (qsizetype i = 0; i < m_order.size(); ++i) {
        const Key::Part &pa = a.parts[size_t(i)];
        const Key::Part &pb = b.parts[size_t(i)];
        const FieldType t = m_table->def().fields[m_order.at(i)].type;
        if (t == FieldType::Text || t == FieldType::Memo) {
            if (pa.text.isEmpty() != pb.text.isEmpty())
                return pa.text.isEmpty();
            const int c = pa.text.compare(pb.text);
            if (c != 0)
                return c < 0;
        } else if (pa.n != pb.n) {
            return pa.n < pb.n;
        }
    }
    return a.rowId < b.rowId;
}

bool TextSearch::matches(const SearchOptions &o, const QString &subject, const QString &storedNotes)
{
    if (o.subject && textMatches(subject, o.wholeWord, o.matchCase, o.text))
        return true;
    // The cheap necessary test first: most notes never reach the text document.
    return o.memo && !storedNotes.isEmpty() && markupMayContain(storedNotes, o.text, o.matchCase) &&
           textMatches(TaskTexts::plainNotes(storedNotes), o.wholeWord, o.matchCase, o.text);
}

const TextSearch::Matches &TextSearch::matchesFor(const SearchOptions &o, const FilterSettings *filter,
                                                  const Progress &progress, bool *cancelled)
{
    const TableDef &def = m_table->def();
    const CompiledFilter compiled(filter, def);
    const QString fingerprint =
        QStringLiteral("%1|%2|%3|%4|%5|").arg(o.text).arg(o.matchCase).arg(o.wholeWord).arg(o.subject).arg(o.memo) +
        compiled.fingerprint();
    const qint64 stamp = m_store.changeStamp();
    if (m_matches && stamp >= 0 && m_matches->changeStamp == stamp && m_matches->fingerprint == fingerprint)
        return *m_matches;

    compiled.installOn(*m_table);
    const int subject = def.fieldIndex(F::Subject);
    const int notes = def.fieldIndex(F::Description);
    using Op = RowCondition::Op;
    // The text test in SQL: exact for the subject unless a whole word is
    // asked for; for the notes only a narrowing (their markup is stored).
    QList<RowCondition::Term> any;
    if (o.subject && subject >= 0)
        any << RowCondition::Term{o.matchCase ? Op::ContainsAny : Op::ContainsAsciiNoCase, subject, {o.text}};
    if (o.memo && notes >= 0)
        any << RowCondition::Term{Op::markupMayContain, notes, {o.text, o.matchCase}};
    RowCondition extra;
    extra.addClause(any);
    const bool exactInSql = !o.wholeWord && !(o.memo && notes >= 0);

    auto found = std::make_unique<Matches>();
    found->fingerprint = fingerprint;
    found->changeStamp = stamp;
    bool stopped = false;
    m_table->scan(
        extra,
        [&](qint64 rowId, const QVariantList &values) {
            if (!exactInSql) {
                const QString s = subject >= 0 ? values.at(subject).toString() : QString();
                const QString n = notes >= 0 ? values.at(notes).toString() : QString();
                if (!matches(o, s, n))
                    return true;
            }
            found->keys.push_back(keyOf(rowId, values));
            return true;
        },
        [&](double share) {
            if (progress && !progress(share)) {
                stopped = true;
                return false;
            }
            return true;
        },
        kScanPiece);
    std::sort(found->keys.begin(), found->keys.end(), [this](const Key &a, const Key &b) { return less(a, b); });
    if (stopped) {
        *cancelled = true;
        found->changeStamp = -1; // not kept: incomplete
    }
    m_matches = std::move(found);
    return *m_matches;
}

std::optional<TextSearch::Hit> TextSearch::step(SearchStep step, const SearchOptions &o, const FilterSettings *filter,
                                                const Progress &progress)
{
    if (o.text.isEmpty())
        return std::nullopt;
    if (step == SearchStep::First || step == SearchStep::Last) {
        m_position.reset();
        m_lastFound = 0;
    }
    bool cancelled = false;
    const Matches &m = matchesFor(o, filter, progress, &cancelled);
    if (cancelled) {
        m_matches.reset();
        m_lastFound = 0;
        return std::nullopt;
    }
    const auto byKey = [this](const Key &a, const Key &b) { return less(a, b); };
    const Key *hit = nullptr;
    switch (step) {
    case SearchStep::First:
        hit = m.keys.empty() ? nullptr : &m.keys.front();
        break;
    case SearchStep::Last:
        hit = m.keys.empty() ? nullptr : &m.keys.back();
        break;
    case SearchStep::Next: {
        // From the current record on (the first record when none).
        auto it = m_position ? std::lower_bound(m.keys.begin(), m.keys.end(), *m_position, byKey) : m.keys.begin();
        while (it != m.keys.end() && it->rowId == m_lastFound)
            ++it;
        hit = it == m.keys.end() ? nullptr : &*it;
        break;
    }
    case SearchStep::Prior: {
        // From the current record back (only the first record when none).
        Key from;
        if (m_position) {
            from = *m_position;
        } else {
            m_table->first();
            if (m_table->eof())
                break;
            from = keyOf(m_table->rowId(), m_table->rowValues());
        }
        auto it = std::upper_bound(m.keys.begin(), m.keys.end(), from, byKey);
        while (it != m.keys.begin()) {
            --it;
            if (it->rowId != m_lastFound) {
                hit = &*it;
                break;
            }
        }
        break;
    }
    }
    if (!hit) {
        m_lastFound = 0;
        return std::nullopt;
    }
    const Key found = *hit;
    if (!m_table->gotoRowId(found.rowId)) {
        // Changed meanwhile in a way the change stamp did not show: read again.
        m_matches.reset();
        m_lastFound = 0;
        return std::nullopt;
    }
    m_position = std::make_unique<Key>(found);
    m_lastFound = found.rowId;
    return Hit{found.rowId, m_table->rowValues()};
}

} // namespace dv
