#include "core/repeat/RepeatGenerator.h"

#include "core/datastore/DayCount.h"
#include "core/holidays/HolidayRule.h"

#include <QSet>

namespace dv {

namespace {

// Steps a (year, month) pair forward; months above 12 wrap into the next year.
void advanceMonths(int &year, int &month, int months)
{
    month += months;
    while (month > 12) {
        month -= 12;
        ++year;
    }
}

constexpr RepeatOrdinal kOrdinals[] = {RepeatOrdinal::First, RepeatOrdinal::Second, RepeatOrdinal::Third,
                                       RepeatOrdinal::Fourth, RepeatOrdinal::Last};

} // namespace

bool RepeatGenerator::rangeTooLong(const QDate &start, const QDate &end)
{
    return start.isValid() && end.isValid() && start.daysTo(end) > kMaxRangeDays;
}

int RepeatGenerator::every() const { return clampEvery(m_settings.pattern, m_settings.every); }

bool RepeatGenerator::avoided(const QDate &d) const
{
    const int dow = dayOfWeek(d);
    return (dow == 7 && m_settings.avoidSaturdays) || (dow == 1 && m_settings.avoidSundays);
}

void RepeatGenerator::generate(const QDate &start, const QDate &end, const QDate &masterDate, const Sink &sink) const
{
    // Years before 1 have no month arithmetic to speak of.
    if (!start.isValid() || !end.isValid() || end < start || start.year() < 1)
        return;
    // A series holds each date once: choices that meet on one date (the 4th
    // and the last Friday of a month with four) give it once, at its first
    // place in the order.
    QSet<QDate> listed;
    const Candidate add = [&](const QDate &d) {
        if (d == masterDate || d < start || d > end)
            return true;
        if (listed.contains(d))
            return true;
        listed.insert(d);
        return sink(d);
    };
    switch (m_settings.pattern) {
    case RepeatPattern::Daily:
        daily(start, end, add);
        break;
    case RepeatPattern::Weekly:
        weekly(start, end, add);
        break;
    case RepeatPattern::DaysOfMonth:
        daysOfMonth(start, end, add);
        break;
    case RepeatPattern::WeekOfMonth:
        weekOfMonth(start, end, add);
        break;
    case RepeatPattern::Annually:
        annually(start, end, add);
        break;
    }
}

QList<QDate> RepeatGenerator::dates(const QDate &start, const QDate &end, const QDate &masterDate) const
{
    QList<QDate> result;
    generate(start, end, masterDate, [&](const QDate &d) {
        result.append(d);
        return true;
    });
    return result;
}

void RepeatGenerator::daily(const QDate &start, const QDate &end, const Candidate &add) const
{
    const int step = every();
    for (QDate d = start; d <= end; d = d.addDays(step)) {
        if (!avoided(d) && !add(d))
            return;
    }
}

void RepeatGenerator::weekly(const QDate &start, const QDate &end, const Candidate &add) const
{
    const int step = 7 * every();
    // Whole weeks from Sunday; days of the first week before the start date
    // are dropped by add().
    for (QDate week = start.addDays(1 - dayOfWeek(start)); week <= end; week = week.addDays(step)) {
        for (int i = 0; i < 7; ++i) {
            const QDate d = week.addDays(i);
            if (m_settings.weekday(dayOfWeek(d)) && !add(d))
                return;
        }
    }
}

void RepeatGenerator::daysOfMonth(const QDate &start, const QDate &end, const Candidate &add) const
{
    const int step = every();
    int year = start.year();
    int month = start.month();
    for (; QDate(year, month, 1) <= end; advanceMonths(year, month, step)) {
        const int length = QDate(year, month, 1).daysInMonth();
        for (int day = 1; day <= length; ++day) {
            if (!m_settings.monthDay(day))
                continue;
            const QDate d(year, month, day);
            if (!avoided(d) && !add(d))
                return;
        }
    }
}

void RepeatGenerator::weekOfMonth(const QDate &start, const QDate &end, const Candidate &add) const
{
    const int step = every();
    int year = start.year();
    int month = start.month();
    // Within a month the dates follow the boxes (ordinal, then weekday from
    // Sunday), not the calendar.
    for (; QDate(year, month, 1) <= end; advanceMonths(year, month, step)) {
        for (RepeatOrdinal nth : kOrdinals) {
            if (!m_settings.ordinal(nth))
                continue;
            for (int weekday = 1; weekday <= 7; ++weekday) {
                if (!m_settings.weekday(weekday))
                    continue;
                const int day = nthWeekdayOfMonth(year, month, int(nth), weekday);
                if (day > 0 && !add(QDate(year, month, day)))
                    return;
            }
        }
    }
}

void RepeatGenerator::annually(const QDate &start, const QDate &end, const Candidate &add) const
{
    // 29 February falls back to the 28th in common years, for that year only.
    for (int year = start.year();; ++year) {
        const int length = QDate(year, start.month(), 1).daysInMonth();
        const QDate d(year, start.month(), std::min(start.day(), length));
        if (d > end || !add(d))
            return;
    }
}

} // namespace dv
