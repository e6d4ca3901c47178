#include "core/filters/FilterAccepts.h"

#include "core/common/DayCount.h"
#include "core/common/Session.h"
#include "core/common/TextHelpers.h"
#include "core/datastore/RecordView.h"
#include "core/filters/FilterSettings.h"
#include "core/startup/WhoList.h"

#include <algorithm>
#include <array>

namespace dv {

namespace {

// Field names, built once: every evaluation reads them for every record.
struct Fields {
    const QString done = QStringLiteral("Done");
    const QString isPrivate = QStringLiteral("Private");
    const QString who = QStringLiteral("Who");
    const QString priority = QStringLiteral("Priority");
    const QString category = QStringLiteral("Category");
    const QString from = QStringLiteral("From");
    const QString date = QStringLiteral("date");
    const QString subject = QStringLiteral("Subject");
    const std::array<QString, 4> whichDate = {QStringLiteral("date"), QStringLiteral("adddate"),
                                              QStringLiteral("editdate"),
                                              QStringLiteral("donedate")};
};

const Fields &fields()
{
    static const Fields f;
    return f;
}

// True when some selected who entry's user ID occurs in the text.
bool anySelectedUserIn(const FilterPickList &list, const QString &text)
{
    for (int i = 0; i < list.count(); ++i) {
        if (!list.isSelected(i))
            continue;
        const QStringView id = WhoEntryUserId(list.entry(i));
        if (!id.isEmpty() && text.contains(id))
            return true;
    }
    return false;
}

bool priorityAccepted(const FilterSettings &s, const QString &p)
{
    const int names = std::min<int>(5, int(s.priorityNames.size()));
    for (int n = 0; n < names; ++n) {
        if (!s.priorityAllowed[n] && p == s.priorityNames.at(n))
            return false;
    }
    // The fifth box also stands for records without a priority.
    return s.priorityAllowed[4] || !p.isEmpty();
}

bool categoryAccepted(const FilterSettings &s, const QString &category)
{
    if (category.isEmpty())
        return false;
    const int i = s.categories.indexOf(category);
    return i >= 0 && s.categories.isSelected(i);
}

bool dateRangeAccepted(const FilterSettings &s, const RecordView &record)
{
    const int which = std::clamp(s.whichDate, 0, 3);
    const QString &field = fields().whichDate[size_t(which)];
    if (!record.hasField(field))
        return true; // to-dos have no schedule date: that range never limits them
    const QVariant v = record.value(field);
    if (v.isNull())
        return false; // e.g. a record that was never completed
    const QDate d = v.toDate();
    if (dayNumber(d) == 0)
        return true;
    return d >= s.startDate && d <= s.endDate;
}

bool weekdayAccepted(const FilterSettings &s, const RecordView &record)
{
    const QString &field = fields().date;
    if (!record.hasField(field))
        return true;
    const QDate d = record.asDate(field);
    if (!d.isValid())
        return true;
    return s.weekdayAllowed[size_t(d.dayOfWeek() - 1)]; // Qt: 1 = Monday
}

bool subjectAccepted(const FilterSettings &s, const QString &subject)
{
    const bool outcome = s.subjectText.isEmpty()
        ? subject.isEmpty()
        : TextMatches(subject, s.subjectWholeWord, s.subjectCaseSensitive, s.subjectText);
    return outcome != s.subjectDoesNotContain;
}


// The record's Who text, read at most once per evaluation: three tests use it.
class WhoField {
public:
    explicit WhoField(const RecordView &record) : m_record(record) {}
    // nullptr when the record has no Who field.
    const QString *text()
    {
        if (!m_read) {
            m_read = true;
            m_present = m_record.hasField(fields().who);
            if (m_present)
                m_text = m_record.asString(fields().who);
        }
        return m_present ? &m_text : nullptr;
    }

private:
    const RecordView &m_record;
    QString m_text;
    bool m_read = false;
    bool m_present = false;
};

} // namespace

bool FilterAccepts(const FilterSettings &s, const RecordView &record)
{
    const Fields &f = fields();
    WhoField who(record);

    // 1, 2: done state.
    if ((s.excludeDone || s.excludeNotDone) && record.hasField(f.done)) {
        const bool done = record.asBoolean(f.done);
        if (s.excludeDone && done)
            return false;
        if (s.excludeNotDone && !done)
            return false;
    }

    // 3: private visibility, always.
    const bool hasPrivate = record.hasField(f.isPrivate);
    const bool isPrivate = hasPrivate && record.asBoolean(f.isPrivate);
    if (isPrivate) {
        const Session &session = Session::current();
        const QString *w = who.text();
        if (w && !PrivateRecordVisible(true, *w, session.currentUserId, session.supervisor))
            return false;
    }

    // 4: priority.
    if (s.priorityFilter && record.hasField(f.priority)
        && !priorityAccepted(s, record.asString(f.priority)))
        return false;

    // 5: private or non-private only.
    if (s.privateFilter && hasPrivate && isPrivate != s.privateOnly)
        return false;

    // 6: category.
    if (s.categoryFilter && record.hasField(f.category)
        && !categoryAccepted(s, record.asString(f.category)))
        return false;

    // 7: who to; tasks for everybody and for nobody in particular stay.
    if (s.whoToFilter) {
        const QString *w = who.text();
        if (w && *w != EverybodyText() && !w->isEmpty() && !anySelectedUserIn(s.whoTo, *w))
            return false;
    }

    // 8: who from.
    if (s.whoFromFilter && record.hasField(f.from)) {
        const QString from = record.asString(f.from);
        if (!from.isEmpty() && !anySelectedUserIn(s.whoFrom, from))
            return false;
    }

    // 9: tasks for everybody excluded.
    if (s.excludeEveryone) {
        const QString *w = who.text();
        if (w && *w == EverybodyText())
            return false;
    }

    // 10: date range on one of four dates.
    if (s.dateRangeFilter && !dateRangeAccepted(s, record))
        return false;

    // 11: day of week of the schedule date.
    if (s.dayOfWeekFilter && !weekdayAccepted(s, record))
        return false;

    // 12: subject text.
    if (s.subjectFilter && record.hasField(f.subject)
        && !subjectAccepted(s, record.asString(f.subject)))
        return false;

    return true;
}

bool FilterIsActive(const FilterSettings &s)
{
    return s.excludeDone || s.excludeNotDone || s.privateFilter || s.priorityFilter
        || s.categoryFilter || s.whoToFilter || s.whoFromFilter || s.excludeEveryone
        || s.subjectFilter || s.dateRangeFilter || s.dayOfWeekFilter;
}

bool FilterIsActive()
{
    const FilterSettings *settings = FilterSettings::instance();
    return !settings || FilterIsActive(*settings);
}

} // namespace dv
