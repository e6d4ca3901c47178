#include "core/filters/FilterAccepts.h"

#include "core/common/Session.h"
#include "core/common/TextHelpers.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/RecordView.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"

#include <algorithm>
#include <array>

namespace dv {

namespace {

// To-dos share the events' field names, save the dates they do not have.
namespace F = Fields::Events;

// The four dates a date range can apply to, in the order of the setting.
const std::array<QString, 4> &whichDateFields()
{
    static const std::array<QString, 4> names = {F::Date, F::AddDate, F::EditDate, F::DoneDate};
    return names;
}

// True when some selected who entry's user ID occurs in the text.
bool anySelectedUserIn(const FilterPickList &list, const QString &text)
{
    for (int i = 0; i < list.count(); ++i) {
        if (!list.isSelected(i))
            continue;
        const QStringView id = whoEntryUserId(list.entry(i));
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
    const QString &field = whichDateFields()[size_t(which)];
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
    const QString &field = F::Date;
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
                             : textMatches(subject, s.subjectWholeWord, s.subjectCaseSensitive, s.subjectText);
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
            m_present = m_record.hasField(F::Who);
            if (m_present)
                m_text = m_record.asString(F::Who);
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

bool filterAccepts(const FilterSettings &s, const RecordView &record)
{
    WhoField who(record);

    // 1, 2: done state.
    if ((s.excludeDone || s.excludeNotDone) && record.hasField(F::Done)) {
        const bool done = record.asBoolean(F::Done);
        if (s.excludeDone && done)
            return false;
        if (s.excludeNotDone && !done)
            return false;
    }

    // 3: private visibility, always.
    const bool hasPrivate = record.hasField(F::Private);
    const bool isPrivate = hasPrivate && record.asBoolean(F::Private);
    if (isPrivate) {
        const Session &session = Session::current();
        const QString *w = who.text();
        if (w && !privateRecordVisible(true, *w, session.currentUserId, session.supervisor))
            return false;
    }

    // 4: priority.
    if (s.priorityFilter && record.hasField(F::Priority) && !priorityAccepted(s, record.asString(F::Priority)))
        return false;

    // 5: private or non-private only.
    if (s.privateFilter && hasPrivate && isPrivate != s.privateOnly)
        return false;

    // 6: category.
    if (s.categoryFilter && record.hasField(F::Category) && !categoryAccepted(s, record.asString(F::Category)))
        return false;

    // 7: who to; tasks for everybody and for nobody in particular stay.
    if (s.whoToFilter) {
        const QString *w = who.text();
        if (w && *w != everybodyText() && !w->isEmpty() && !anySelectedUserIn(s.whoTo, *w))
            return false;
    }

    // 8: who from.
    if (s.whoFromFilter && record.hasField(F::From)) {
        const QString from = record.asString(F::From);
        if (!from.isEmpty() && !anySelectedUserIn(s.whoFrom, from))
            return false;
    }

    // 9: tasks for everybody excluded.
    if (s.excludeEveryone) {
        const QString *w = who.text();
        if (w && *w == everybodyText())
            return false;
    }

    // 10: date range on one of four dates.
    if (s.dateRangeFilter && !dateRangeAccepted(s, record))
        return false;

    // 11: day of week of the schedule date.
    if (s.dayOfWeekFilter && !weekdayAccepted(s, record))
        return false;

    // 12: subject text.
    if (s.subjectFilter && record.hasField(F::Subject) && !subjectAccepted(s, record.asString(F::Subject)))
        return false;

    return true;
}

bool filterIsActive(const FilterSettings &s)
{
    return s.excludeDone || s.excludeNotDone || s.privateFilter || s.priorityFilter || s.categoryFilter ||
           s.whoToFilter || s.whoFromFilter || s.excludeEveryone || s.subjectFilter || s.dateRangeFilter ||
           s.dayOfWeekFilter;
}

bool filterIsActive()
{
    const FilterSettings *settings = FilterSettings::instance();
    return !settings || filterIsActive(*settings);
}

} // namespace dv
