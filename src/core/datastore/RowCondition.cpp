/*
 * Evaluates the AND-of-OR row conditions in C++, and provides the markup pre-test they can use.
 * addClause stores each term as given, for clauses(), and beside it a Prepared copy whose values
 * are converted once: text lists or a hash set, numbers (Julian days, milliseconds of the day, 0
 * or 1), packed short needles, or weekday bits. matches walks the prepared clauses over one row's
 * values, reading emptiness and kind from the variant's type id without copying it.
 * markupMayContain scans markup with a bitmask of partial matches and carries states across tags
 * and character references.
 */
#include "core/datastore/RowCondition.h"

#include "core/datastore/DayCount.h"

#include <QDate>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <cstdint>

namespace dv {

namespace {

bool isAsciiLower(char16_t c) { return c >= u'a' && c <= u'z'; }
// Only a-z is folded, and it is folded upward: q becomes Q, while accented and other letters pass
// unchanged. Needles compared against folded text must be upper-cased the same way.
char16_t foldAscii(char16_t c) { return isAsciiLower(c) ? char16_t(c - (u'a' - u'A')) : c; }

// QVariant::typeId() without its call into the library (the filter asks for
// every term of every row).
inline int typeOf(const QVariant &v) { return v.data_ptr().type().id(); }

// The text a variant of this type holds, without a copy; nullptr for other types.
const QString *textOf(const QVariant &v, int type)
{
    // Points into the variant's own storage, so it is valid only while that variant lives
    // unchanged.
    return type == QMetaType::QString ? static_cast<const QString *>(v.constData()) : nullptr;
}

// Empty as the engine holds it (no value), or an empty text or an invalid
// date or time. Decided from the type alone: QVariant::isNull is several
// times slower, and the filter runs for every row.
bool isEmptyValue(const QVariant &v, int type)
{
    switch (type) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isEmpty();
    case QMetaType::QDate:
        return !static_cast<const QDate *>(v.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(v.constData())->isValid();
    default:
        return false;
    }
}

// Values of one kind, compared without going through QVariant.
enum class Kind { Text, Whole, Day, Msecs, Boolean, Other };

Kind kindOfType(int type)
{
    switch (type) {
    case QMetaType::QString:
        return Kind::Text;
    // Signed and unsigned widths share one kind, so an int term value matches a qlonglong row
    // value. Floating point falls to Other.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Kind::Whole;
    case QMetaType::QDate:
        return Kind::Day;
    case QMetaType::QTime:
        return Kind::Msecs;
    case QMetaType::Bool:
        return Kind::Boolean;
    default:
        return Kind::Other;
    }
}

Kind kindOf(const QVariant &v) { return kindOfType(v.typeId()); }

// A value as a number, for the kinds that have one (dates as Julian days).
bool numberOf(const QVariant &v, Kind kind, qint64 &out)
{
    switch (kind) {
    case Kind::Whole:
        out = v.toLongLong();
        return true;
    case Kind::Day: {
        const QDate &d = *static_cast<const QDate *>(v.constData());
        // Invalid dates and times give no number; callers treat that as no bound or no match.
        if (!d.isValid())
            return false;
        out = d.toJulianDay();
        return true;
    }
    case Kind::Msecs: {
        const QTime &t = *static_cast<const QTime *>(v.constData());
        if (!t.isValid())
            return false;
        out = t.msecsSinceStartOfDay();
        return true;
    }
    case Kind::Boolean:
        out = *static_cast<const bool *>(v.constData()) ? 1 : 0;
        return true;
    default:
        return false;
    }
}

// Whether text contains a needle, a-z folded when asked: no allocation.
bool containsFolded(QStringView text, QStringView needle, bool fold)
{
    if (!fold)
        return text.contains(needle);
    const qsizetype n = needle.size();
    // An empty needle is contained everywhere, so the Contains term holds and its negation fails
    // for any non-empty field.
    if (n == 0)
        return true;
    const char16_t first = needle[0].unicode();
    // The needle is already upper-cased, so its first unit is tested against both cases of the
    // text unit. Later units fold the text instead.
    const char16_t firstLower = first >= u'A' && first <= u'Z' ? char16_t(first + (u'a' - u'A')) : first;
    for (qsizetype i = 0; i + n <= text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != first && c != firstLower)
            continue;
        qsizetype j = 1;
        while (j < n && foldAscii(text[i + j].unicode()) == needle[j].unicode())
            ++j;
        if (j == n)
            return true;
    }
    return false;
}

// A set of short needles (up to four UTF-16 units) packed into integers, so
// that "does the text contain any of them" is one pass over the text.
class ShortNeedles {
public:
    bool add(QStringView s)
    {
        // Empty or longer needles are refused, and the caller keeps them for a plain contains
        // test.
        if (s.isEmpty() || s.size() > 4)
            return false;
        // Bit n records that some needle has length n, so anyIn tries only window lengths that can
        // hit.
        m_lengths |= 1u << s.size();
        m_keys.push_back(pack(s.data(), s.size()));
        return true;
    }
    void finish()
    {
        // Sorting is needed for anyIn's binary search, and removing duplicates keeps the list
        // short; finish must follow the last add.
        std::sort(m_keys.begin(), m_keys.end());
        m_keys.erase(std::unique(m_keys.begin(), m_keys.end()), m_keys.end());
    }
    bool empty() const { return m_keys.empty(); }
    bool anyIn(QStringView text) const
    {
        const QChar *d = text.data();
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            for (int len = 1; len <= 4; ++len) {
                if (!(m_lengths & (1u << len)) || i + len > size)
                    continue;
                const quint64 k = pack(d + i, len);
                // Below 16 keys a linear scan is used; beyond that the sorted list allows binary
                // search.
                if (m_keys.size() < 16 ? std::find(m_keys.begin(), m_keys.end(), k) != m_keys.end()
                                       : std::binary_search(m_keys.begin(), m_keys.end(), k))
                    return true;
            }
        }
        return false;
    }

private:
    static quint64 pack(const QChar *d, qsizetype len)
    {
        // Each unit takes its own 16 bits, the first lowest, and the length is or-ed in at bit 62:
        // ab packs as a | b << 16 | 2 << 62.
        quint64 k = quint64(len) << 62;
        for (qsizetype i = 0; i < len; ++i)
            k |= quint64(d[i].unicode()) << (16 * i);
        return k;
    }
    std::vector<quint64> m_keys;
    unsigned m_lengths = 0;
};

} // namespace

struct RowCondition::Prepared {
    Op op = Op::Never;
    int field = -1;
    Kind kind = Kind::Other;
    QStringList texts;           // Text values
    QSet<QString> textSet;       // the same, for long lists
    std::vector<qint64> numbers; // other values as numbers
    // A bound counts only when it is present and has a number of the term's kind; otherwise that
    // side is open.
    bool hasLow = false, hasHigh = false;
    qint64 low = 0, high = 0;
    QVariantList values; // anything else, compared as QVariant
    ShortNeedles shortNeedles;
    QStringList longNeedles;
    quint8 weekdays = 0; // bit d for weekday d (1 = Monday)
    bool caseSensitive = false;
};

// Defaulted here, where Prepared is complete, because copying and destroying the vectors of
// Prepared needs its full type.
RowCondition::RowCondition() = default;
RowCondition::~RowCondition() = default;
RowCondition::RowCondition(const RowCondition &) = default;
RowCondition::RowCondition(RowCondition &&) noexcept = default;
RowCondition &RowCondition::operator=(const RowCondition &) = default;
RowCondition &RowCondition::operator=(RowCondition &&) noexcept = default;

// Both lists grow by one entry in the same call, so m_clauses[i] and m_prepared[i] always describe
// the same clause. An empty list gives an empty prepared clause, which no row satisfies.
void RowCondition::addClause(const QList<Term> &anyOf)
{
    m_clauses.append(anyOf);
    std::vector<Prepared> prepared;
    for (const Term &t : anyOf) {
        Prepared p;
        p.op = t.op;
        p.field = t.field;
        switch (t.op) {
        case Op::Equals:
        case Op::In:
        case Op::NotIn: {
            // Equals keeps only its first value and is then handled as a one-value In.
            const QVariantList vals = t.op == Op::Equals ? t.values.mid(0, 1) : t.values;
            // The first value fixes the kind. An empty list gives Text with no texts, which no row
            // is in.
            p.kind = vals.isEmpty() ? Kind::Text : kindOf(vals.front());
            for (const QVariant &v : vals) {
                qint64 n = 0;
                // An In over a valid date and the text x has kind Day: the date goes to numbers as
                // a Julian day, and x goes to values, to be compared as a QVariant.
                if (p.kind == Kind::Text)
                    p.texts << v.toString();
                else if (kindOf(v) == p.kind && numberOf(v, p.kind, n))
                    p.numbers.push_back(n);
                else
                    p.values << v;
            }
            if (p.op == Op::Equals)
                p.op = Op::In;
            // Beyond six texts, a hash set replaces the linear list search.
            if (p.texts.size() > 6)
                p.textSet = QSet<QString>(p.texts.begin(), p.texts.end());
            break;
        }
        case Op::Between: {
            // value() yields a null variant for a missing bound, and that bound then counts as
            // open.
            const QVariant lo = t.values.value(0), hi = t.values.value(1);
            // Between null and 17:00 takes kind Msecs, sets high to 61200000 and leaves the low
            // side open.
            p.kind = !lo.isNull() ? kindOf(lo) : kindOf(hi);
            p.hasLow = !lo.isNull() && numberOf(lo, p.kind, p.low);
            p.hasHigh = !hi.isNull() && numberOf(hi, p.kind, p.high);
            break;
        }
        case Op::ContainsAny:
            for (const QVariant &v : t.values) {
                const QString s = v.toString();
                if (s.isEmpty())
                    continue;
                p.texts << s;
                if (!p.shortNeedles.add(s))
                    p.longNeedles << s;
            }
            p.shortNeedles.finish();
            break;
        case Op::ContainsAsciiNoCase:
        case Op::NotContainsAsciiNoCase: {
            // The needle is upper-cased once here, so containsFolded compares it without folding
            // it again.
            QString s = t.values.value(0).toString();
            for (QChar &c : s)
                c = QChar(foldAscii(c.unicode()));
            p.texts << s;
            break;
        }
        case Op::NotContains:
        case Op::markupMayContain:
            p.texts << t.values.value(0).toString();
            p.caseSensitive = t.values.value(1).toBool();
            break;
        case Op::WeekdayIn:
            for (const QVariant &v : t.values) {
                // Values outside 1..7 are ignored; Monday and Friday give bits 1 and 5, mask 34.
                const int d = v.toInt();
                if (d >= 1 && d <= 7)
                    p.weekdays |= quint8(1u << d);
            }
            break;
        default:
            break;
        }
        prepared.push_back(std::move(p));
    }
    m_prepared.push_back(std::move(prepared));
}

void RowCondition::append(const RowCondition &other)
{
    for (const QList<Term> &c : other.m_clauses)
        addClause(c);
}

bool RowCondition::isExact() const
{
    for (const QList<Term> &c : m_clauses)
        for (const Term &t : c)
            if (t.op == Op::markupMayContain)
                return false;
    return true;
}

namespace {

bool inList(const QVariant &v, int type, Kind kind, const QStringList &texts, const QSet<QString> &textSet,
            const std::vector<qint64> &numbers, const QVariantList &others)
{
    // Row values of other types are compared by their text, so the integer 5 is in a list that
    // holds 5 as text.
    if (kind == Kind::Text) {
        const QString *t = textOf(v, type);
        const QString s = t ? QString() : v.toString();
        const QString &text = t ? *t : s;
        return textSet.isEmpty() ? texts.contains(text) : textSet.contains(text);
    }
    qint64 n = 0;
    // A row value of the term's numeric kind is compared by number only; the values kept aside as
    // QVariants are not consulted then.
    if (kindOfType(type) == kind && numberOf(v, kind, n)) {
        for (qint64 x : numbers)
            if (x == n)
                return true;
        return false;
    }
    return others.contains(v);
}

} // namespace

// Each clause needs one term that holds. The first holding term ends its clause, and the first
// failing clause ends the whole test. p.field must index into values.
bool RowCondition::matches(const QVariantList &values) const
{
    for (const std::vector<Prepared> &clause : m_prepared) {
        bool any = false;
        for (const Prepared &p : clause) {
            // Never terms never hold, so a clause made only of them rejects every row.
            if (p.op == Op::Never)
                continue;
            const QVariant &v = values.at(p.field);
            const int type = typeOf(v);
            const bool empty = isEmptyValue(v, type);
            bool ok = false;
            switch (p.op) {
            case Op::IsEmpty:
                ok = empty;
                break;
            case Op::IsNotEmpty:
                ok = !empty;
                break;
            case Op::In:
                ok = !empty && inList(v, type, p.kind, p.texts, p.textSet, p.numbers, p.values);
                break;
            case Op::NotIn:
                ok = empty || !inList(v, type, p.kind, p.texts, p.textSet, p.numbers, p.values);
                break;
            case Op::Between: {
                qint64 n = 0;
                // The row value must be of the term's kind: a text value never falls between two
                // dates.
                ok = !empty && kindOfType(type) == p.kind && numberOf(v, p.kind, n) && (!p.hasLow || n >= p.low) &&
                     (!p.hasHigh || n <= p.high);
                break;
            }
            case Op::ContainsAny:
                if (!empty) {
                    const QString *t = textOf(v, type);
                    const QString s = t ? QString() : v.toString();
                    const QStringView text = t ? QStringView(*t) : QStringView(s);
                    // Short needles are tested in one pass over the text; long ones are tried only
                    // while no short one has hit.
                    ok = !p.shortNeedles.empty() && p.shortNeedles.anyIn(text);
                    for (qsizetype i = 0; !ok && i < p.longNeedles.size(); ++i)
                        ok = text.contains(p.longNeedles.at(i));
                }
                break;
            case Op::ContainsAsciiNoCase:
            case Op::NotContainsAsciiNoCase:
            case Op::NotContains: {
                bool contains = false;
                if (!empty) {
                    const QString *t = textOf(v, type);
                    const QString s = t ? QString() : v.toString();
                    contains =
                        containsFolded(t ? QStringView(*t) : QStringView(s), p.texts.front(), p.op != Op::NotContains);
                }
                ok = p.op == Op::ContainsAsciiNoCase ? contains : !contains;
                break;
            }
            case Op::WeekdayIn:
                if (!empty && type == QMetaType::QDate) {
                    const QDate &d = *static_cast<const QDate *>(v.constData());
                    // QDate::dayOfWeek gives 1 for Monday through 7 for Sunday, the same bits
                    // addClause sets.
                    ok = d.isValid() && (p.weekdays & (1u << d.dayOfWeek()));
                }
                break;
            case Op::markupMayContain:
                ok = !empty && markupMayContain(v.toString(), p.texts.front(), p.caseSensitive);
                break;
            case Op::Equals:
            case Op::Never:
                break;
            }
            if (ok) {
                any = true;
                break;
            }
        }
        if (!any)
            return false;
    }
    return true;
}

// ---- markupMayContain --------------------------------------------------------

namespace {

bool significant(QChar c) { return c.isLetterOrNumber(); }

// Index just after the tag that opens at i (markup[i] == '<'), quoted
// attribute values and comments included; -1 when it does not close.
qsizetype tagEnd(QStringView m, qsizetype i)
{
    // A comment ends only at its closing marker, even across > characters.
    if (m.mid(i, 4) == u"<!--") {
        const qsizetype e = m.indexOf(u"-->", i + 4);
        return e < 0 ? -1 : e + 3;
    }
    char16_t quote = 0;
    for (qsizetype j = i + 1; j < m.size(); ++j) {
        const char16_t c = m[j].unicode();
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return j + 1;
        } else if (c == u'<') {
            return -1; // not a tag: a second one opens
        }
    }
    return -1;
}

// Index just after the character reference that starts at i (markup[i] ==
// '&'): "&name;", "&#123;", also without the semicolon; -1 when none.
qsizetype referenceEnd(QStringView m, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < m.size() && m[j] == u'#')
        ++j;
    const qsizetype start = j;
    // At most 32 ASCII letters or digits are taken. So &amp; ends five units after the ampersand,
    // and an ampersand followed by a space gives -1.
    while (j < m.size() && j - start < 32 && m[j].unicode() < 128 && m[j].isLetterOrNumber())
        ++j;
    if (j == start)
        return -1;
    if (j < m.size() && m[j] == u';')
        ++j;
    return j;
}

// Skips the head of a whole HTML document: its title and style sheet are
// never shown.
qsizetype bodyStart(QStringView m)
{
    qsizetype i = 0;
    while (i < m.size() && m[i].isSpace())
        ++i;
    const QStringView rest = m.mid(i);
    // Only a text that begins, after white space, with a doctype or html tag has its head skipped;
    // fragments are scanned from index 0.
    if (!rest.startsWith(u"<!DOCTYPE", Qt::CaseInsensitive) && !rest.startsWith(u"<html", Qt::CaseInsensitive))
        return 0;
    const qsizetype head = m.indexOf(u"</head>", i, Qt::CaseInsensitive);
    return head < 0 ? 0 : head + 7;
}

} // namespace

bool markupMayContain(QStringView markup, QStringView needle, bool caseSensitive)
{
    // The needle's letters and digits, in order (at most 63 of them: a
    // shorter necessary test is still a necessary test).
    char16_t atoms[63];
    // Characters other than letters and digits are skipped, so a needle with none of them, such as
    // a lone hyphen, is always possibly contained.
    int k = 0;
    for (QChar c : needle) {
        if (!significant(c))
            continue;
        if (k == 63)
            break;
        atoms[k++] = caseSensitive ? c.unicode() : foldAscii(c.unicode());
    }
    if (k == 0)
        return true;
    const quint64 done = quint64(1) << k;
    // Bit j set: the first j atoms were matched, ending just before the
    // position being read (bit 0 is always set: a match may start anywhere).
    quint64 state = 1;
    // States carried past a tag or a reference to the index where it ends.
    struct Jump {
        qsizetype at;
        quint64 states;
    };
    std::vector<Jump> jumps;
    const qsizetype size = markup.size();
    for (qsizetype i = bodyStart(markup); i < size; ++i) {
        for (size_t n = 0; n < jumps.size();) {
            if (jumps[n].at == i) {
                state |= jumps[n].states;
                jumps[n] = jumps.back();
                jumps.pop_back();
            } else {
                ++n;
            }
        }
        state |= 1;
        const QChar c = markup[i];
        const char16_t u = c.unicode();
        if (u == u'<') {
            // The state before the tag is carried to the tag's end. The characters inside the tag
            // are still read normally and may advance a match themselves, which is one source of
            // false positives.
            const qsizetype e = tagEnd(markup, i);
            if (e > 0)
                jumps.push_back({e, state});
        } else if (u == u'&') {
            const qsizetype e = referenceEnd(markup, i);
            if (e > 0) {
                // The reference stands for a gap or for any one atom.
                quint64 advanced = 0;
                for (int j = 0; j < k; ++j)
                    if (state & (quint64(1) << j))
                        advanced |= quint64(1) << (j + 1);
                if (advanced & done)
                    return true;
                // Needle ab over &x;b: at the ampersand, advanced holds bit 1, which is carried to
                // index 3. The x there resets the state, the carried bit is then merged back, and
                // b completes the match.
                jumps.push_back({e, state | advanced});
            }
        }
        if (!significant(c))
            continue; // a gap: every state carries on
        const char16_t folded = caseSensitive ? u : foldAscii(u);
        quint64 next = 0;
        for (int j = 0; j < k; ++j)
            if ((state & (quint64(1) << j)) && atoms[j] == folded)
                next |= quint64(1) << (j + 1);
        if (next & done)
            return true;
        // A significant character that extends no partial match drops them all. Needle ab over axb
        // fails, while a-b matches because the hyphen is a gap.
        state = next | 1;
    }
    return false;
}

} // namespace dv
