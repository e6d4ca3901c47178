/*
 * Turns the filter settings and the session's private-visibility rule into a RowCondition that the
 * table engine evaluates, plus a whole-word subject test kept apart as a residual over field
 * positions. The constructor resolves each field index once, and a test whose field the table def
 * lacks adds nothing. installOn hands the condition to the table and installs the residual as a
 * values filter only when there is one. fingerprint renders both parts as one deterministic
 * string. wholeWordMatches is the matcher the residual calls for each row.
 */
#include "core/filters/CompiledFilter.h"

#include "core/common/Session.h"
#include "core/common/TextHelpers.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/Schema.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"

#include <algorithm>
#include <array>

namespace dv {

namespace {

namespace F = Fields::Events;
using Op = RowCondition::Op;
using Term = RowCondition::Term;

Term term(Op op, int field, QVariantList values = {}) { return Term{op, field, std::move(values)}; }

// Only a-z are raised to A-Z and every other character stays as it is. This is the same fold
// wholeWordMatches applies to the text, so the stored word and the text are compared in one form.
QString foldAscii(QString s)
{
    for (QChar &c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return s;
}

// The user IDs of the selected entries of a who list, none empty.
QVariantList selectedIds(const FilterPickList &list)
{
    QVariantList ids;
    for (int i = 0; i < list.count(); ++i) {
        if (!list.isSelected(i))
            continue;
        const QStringView id = whoEntryUserId(list.entry(i));
        if (!id.isEmpty())
            ids << id.toString();
    }
    return ids;
}

// The isWordDelimiter answers for the 128 ASCII code units are tabled once, on the first call. Any
// unit at 128 or above counts as part of a word.
bool isDelimiter(char16_t c)
{
    static const auto table = [] {
        std::array<bool, 128> t{};
        for (char16_t c = 0; c < 128; ++c)
            t[c] = isWordDelimiter(QChar(c));
        return t;
    }();
    return c < 128 && table[c];
}

// Also true for an empty view, so an empty word never matches.
bool isBlank(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u != 8 && u != 10 && u != 13 && u != 32)
            return false;
    }
    return true;
}

} // namespace

bool wholeWordMatches(QStringView hay, QStringView word, bool caseSensitive)
{
    const qsizetype n = word.size();
    // A blank word, or one longer than the text, can never match.
    if (isBlank(word) || n > hay.size())
        return false;
    // A word of the text never holds a delimiter.
    for (QChar c : word)
        if (isDelimiter(c.unicode()))
            return false;
    // Position i passes the boundary checks when the unit before it and the unit after the word
    // are delimiters; the very start and end of the text count as boundaries. For example, "CAT"
    // in "cat" has only i = 0, where both checks are skipped and folding then matches.
    for (qsizetype i = 0; i + n <= hay.size(); ++i) {
        if (i > 0 && !isDelimiter(hay[i - 1].unicode()))
            continue;
        if (i + n < hay.size() && !isDelimiter(hay[i + n].unicode()))
            continue;
        qsizetype j = 0;
        if (caseSensitive) {
            while (j < n && hay[i + j] == word[j])
                ++j;
        } else {
            // Only the text side is folded here, so the word must arrive already folded, as m_word
            // is.
            while (j < n) {
                char16_t c = hay[i + j].unicode();
                if (c >= u'a' && c <= u'z')
                    c = char16_t(c - (u'a' - u'A'));
                if (c != word[j].unicode())
                    break;
                ++j;
            }
        }
        if (j == n)
            return true;
    }
    return false;
}

CompiledFilter::CompiledFilter(const FilterSettings *settings, const TableDef &def)
{
    // Without settings, a single Never term rejects every row.
    if (!settings) {
        m_condition.addTerm(term(Op::Never, -1));
        return;
    }
    const FilterSettings &s = *settings;
    // fieldIndex is below zero for a field the def lacks. Each block below checks its index first,
    // so such a test adds nothing.
    const int done = def.fieldIndex(F::Done);
    const int priv = def.fieldIndex(F::Private);
    const int who = def.fieldIndex(F::Who);
    const int priority = def.fieldIndex(F::Priority);
    const int category = def.fieldIndex(F::Category);
    const int from = def.fieldIndex(F::From);
    const int date = def.fieldIndex(F::Date);
    const int subject = def.fieldIndex(F::Subject);
    RowCondition &c = m_condition;

    // Done state.
    if (done >= 0) {
        // Excluding done keeps rows whose Done is empty or false. With both flags on, that clause
        // and the Equals-true term contradict, so no row passes, as in filterAccepts.
        if (s.excludeDone)
            c.addClause({term(Op::IsEmpty, done), term(Op::Equals, done, {false})});
        if (s.excludeNotDone)
            c.addTerm(term(Op::Equals, done, {true}));
    }
    // Private or non-private only.
    if (priv >= 0 && s.privateFilter) {
        if (s.privateOnly)
            c.addTerm(term(Op::Equals, priv, {true}));
        else
            c.addClause({term(Op::IsEmpty, priv), term(Op::Equals, priv, {false})});
    }
    // Private visibility: another user's private record stays hidden.
    const Session &session = Session::current();
    // A supervisor sees every row. Otherwise a row passes when it is not private, is for
    // everybody, or has a Who that contains the session user's ID; with no user ID only the first
    // three alternatives remain.
    if (priv >= 0 && who >= 0 && !session.supervisor) {
        QList<Term> visible{term(Op::IsEmpty, priv), term(Op::Equals, priv, {false}),
                            term(Op::Equals, who, {everybodyText()})};
        if (!session.currentUserId.isEmpty())
            visible << term(Op::ContainsAny, who, {session.currentUserId});
        c.addClause(visible);
    }
    // Tasks for everybody.
    if (who >= 0 && s.excludeEveryone)
        c.addTerm(term(Op::NotIn, who, {everybodyText()}));
    // Date range on one of four dates; a zero date passes.
    if (s.dateRangeFilter) {
        // whichDate is clamped to 0..3 before it indexes the four date field names.
        const int which =
            def.fieldIndex(QLatin1String(FilterSettings::WhichDateFields[size_t(std::clamp(s.whichDate, 0, 3))]));
        if (which >= 0) {
            // A row on the zero date always passes the range. With an invalid end, this is the
            // clause's only term, so only zero-date rows pass.
            QList<Term> inRange{term(Op::Equals, which, {dateFromDayNumber(0)})};
            // An invalid end admits no date; an invalid start leaves the range open below.
            if (s.endDate.isValid())
                inRange << term(Op::Between, which,
                                {s.startDate.isValid() ? QVariant(s.startDate) : QVariant(), QVariant(s.endDate)});
            c.addClause(inRange);
            // The range counts as a schedule range only when it applies to the Date field and both
            // ends are valid.
            if (which == date && s.startDate.isValid() && s.endDate.isValid()) {
                m_scheduleStart = s.startDate;
                m_scheduleEnd = s.endDate;
            }
        }
    }
    // Weekdays of the schedule date.
    if (date >= 0 && s.dayOfWeekFilter) {
        QVariantList days;
        // Slot i becomes weekday i + 1, Qt's numbering with 1 = Monday. Rows with an empty date
        // pass, and with no day allowed only they pass.
        for (int i = 0; i < 7; ++i)
            if (s.weekdayAllowed[size_t(i)])
                days << i + 1;
        QList<Term> allowed{term(Op::IsEmpty, date)};
        if (!days.isEmpty())
            allowed << term(Op::WeekdayIn, date, days);
        c.addClause(allowed);
    }
    // Priority: a disallowed name, or no priority when the fifth box is off.
    if (priority >= 0 && s.priorityFilter) {
        QVariantList disallowed;
        // An empty name among the disallowed slots also rejects rows without a priority. For
        // example, with names {"High", "Med", "Low", "", ""} and the fourth box off, the condition
        // gets IsNotEmpty, plus NotIn for each disallowed non-empty name.
        bool emptyRejected = !s.priorityAllowed[4];
        const int names = std::min<int>(5, int(s.priorityNames.size()));
        for (int n = 0; n < names; ++n) {
            if (s.priorityAllowed[size_t(n)])
                continue;
            const QString &name = s.priorityNames.at(n);
            if (name.isEmpty())
                emptyRejected = true;
            else if (!disallowed.contains(name))
                disallowed << name;
        }
        if (emptyRejected)
            c.addTerm(term(Op::IsNotEmpty, priority));
        if (!disallowed.isEmpty())
            c.addTerm(term(Op::NotIn, priority, disallowed));
    }
    // Categories: the first equal list entry must be selected.
    if (category >= 0 && s.categoryFilter) {
        QVariantList selected;
        for (int i = 0; i < s.categories.count(); ++i) {
            const QString &e = s.categories.entry(i);
            // Only the first occurrence of each non-empty entry counts, matching indexOf in the
            // per-record test, so a later duplicate's selection is ignored.
            if (!e.isEmpty() && s.categories.indexOf(e) == i && s.categories.isSelected(i))
                selected << e;
        }
        c.addTerm(term(Op::In, category, selected));
    }
    // Who to: tasks for everybody and for nobody in particular stay.
    if (who >= 0 && s.whoToFilter) {
        QList<Term> any{term(Op::IsEmpty, who), term(Op::Equals, who, {everybodyText()})};
        const QVariantList ids = selectedIds(s.whoTo);
        if (!ids.isEmpty())
            any << term(Op::ContainsAny, who, ids);
        c.addClause(any);
    }
    // Who from.
    if (from >= 0 && s.whoFromFilter) {
        QList<Term> any{term(Op::IsEmpty, from)};
        const QVariantList ids = selectedIds(s.whoFrom);
        if (!ids.isEmpty())
            any << term(Op::ContainsAny, from, ids);
        c.addClause(any);
    }
    // Subject text.
    if (subject >= 0 && s.subjectFilter) {
        const bool dnc = s.subjectDoesNotContain;
        // An empty subject text tests emptiness: the subject must be empty, or non-empty under
        // "does not contain".
        if (s.subjectText.isEmpty()) {
            c.addTerm(term(dnc ? Op::IsNotEmpty : Op::IsEmpty, subject));
        } else if (!s.subjectWholeWord) {
            const Op op = s.subjectCaseSensitive ? (dnc ? Op::NotContains : Op::ContainsAny)
                                                 : (dnc ? Op::NotContainsAsciiNoCase : Op::ContainsAsciiNoCase);
            c.addTerm(term(op, subject, {s.subjectText}));
        } else {
            // The text as a substring is needed for a whole word: the engine
            // narrows, the residual test decides.
            if (!dnc)
                c.addTerm(
                    term(s.subjectCaseSensitive ? Op::ContainsAny : Op::ContainsAsciiNoCase, subject, {s.subjectText}));
            m_wholeWord = true;
            m_subject = subject;
            m_caseSensitive = s.subjectCaseSensitive;
            m_word = m_caseSensitive ? s.subjectText : foldAscii(s.subjectText);
            m_doesNotContain = dnc;
        }
    }
}

// The subject is read at position m_subject. A QString value is matched in place, another non-null
// type through toString, and a null value counts as no match, so it passes under "does not
// contain".
bool CompiledFilter::residualAccepts(const QVariantList &values) const
{
    if (!m_wholeWord)
        return true;
    const QVariant &v = values.at(m_subject);
    bool outcome = false;
    if (v.typeId() == QMetaType::QString)
        outcome = wholeWordMatches(*static_cast<const QString *>(v.constData()), m_word, m_caseSensitive);
    else if (!v.isNull())
        outcome = wholeWordMatches(v.toString(), m_word, m_caseSensitive);
    return outcome != m_doesNotContain;
}

// Each term renders as op number, field index and type-tagged values, so the string "1" and the
// integer 1 differ. Control characters separate the values, terms and clauses, and the whole-word
// settings are appended last.
QString CompiledFilter::fingerprint() const
{
    QStringList parts;
    for (const QList<Term> &clause : m_condition.clauses()) {
        QStringList any;
        for (const Term &t : clause) {
            QStringList values;
            for (const QVariant &v : t.values)
                values << QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
            any << QStringLiteral("%1/%2/%3").arg(int(t.op)).arg(t.field).arg(values.join(QChar(0x1f)));
        }
        parts << any.join(QChar(0x1e));
    }
    if (m_wholeWord)
        parts
            << QStringLiteral("word/%1/%2/%3/%4").arg(m_subject).arg(m_caseSensitive).arg(m_doesNotContain).arg(m_word);
    return parts.join(QChar(0x1d));
}

// The values filter holds its own copy of this object, so it stays usable after the CompiledFilter
// is gone. When the condition alone decides, any earlier values filter is replaced by an empty
// one.
void CompiledFilter::installOn(Table &table) const
{
    table.setCondition(m_condition);
    if (fullyPushedDown()) {
        table.setValuesFilter({});
        return;
    }
    table.setValuesFilter([f = *this](const QVariantList &values) { return f.residualAccepts(values); });
}

} // namespace dv
