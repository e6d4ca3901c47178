/*
 * Reads holiday records into HolidayRule values and decides whether a rule falls on a given day
 * and concerns a given user, and builds the "When" text shown for a rule. fromRecord reads every
 * field once and turns the dates into day numbers, so that matches and applies compare plain
 * integers. matches tries a one-time span first; otherwise it checks the month, then either the
 * nth weekday, found through nthWeekdayOfMonth, or the fixed day of the month; applies then checks
 * Until and Who. holidayWhenText reads the record itself with the regional month and weekday
 * names.
 */
#include "core/holidays/HolidayRule.h"

#include "core/common/DateFormats.h"
#include "core/common/DateHelpers.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/RecordView.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"

#include <QLocale>

#include <algorithm>

namespace dv {

int nthWeekdayOfMonth(int year, int month, int nth, int weekday)
{
    if (nth < 1 || weekday < 1 || weekday > 7)
        return 0;
    const int length = daysInMonthGregorian(month, year);
    // An invalid month gives a length of 0, so no day is returned for it.
    if (length == 0)
        return 0;
    const QDate first(year, month, 1);
    if (nth >= 5) {
        const int lastWeekday = dayOfWeek(QDate(year, month, length));
        // Counts back from the month's last day to the wanted weekday: with 31 days, the last day
        // on weekday 3 and weekday 5 wanted, (3 - 5 + 7) % 7 = 5, so the day is 31 - 5 = 26.
        return length - (lastWeekday - weekday + 7) % 7;
    }
    // Finds the first wanted weekday, then adds whole weeks: with the 1st on weekday 4 and weekday
    // 2 wanted, (2 - 4 + 7) % 7 = 5, so the first is the 6th and the third (nth 3) is 1 + 5 + 14 =
    // 20.
    const int day = 1 + (weekday - dayOfWeek(first) + 7) % 7 + (nth - 1) * 7;
    return day <= length ? day : 0;
}

namespace F = Fields::Holidays;

HolidayRule HolidayRule::fromRecord(const RecordView &r)
{
    HolidayRule rule;
    rule.name = r.asString(F::Holiday);
    rule.who = r.asString(F::Who);
    rule.fixed = r.asBoolean(F::Fixed);
    rule.fixStart = dayNumber(r.asDate(F::FixStart));
    rule.fixEnd = dayNumber(r.asDate(F::FixEnd));
    rule.floating = r.asBoolean(F::Floating);
    rule.month = r.asInteger(F::Imonth);
    rule.monthDay = r.asInteger(F::MonthDay);
    rule.nth = r.asInteger(F::Nth);
    rule.dayOfWeek = r.asInteger(F::DayOfWeek);
    rule.hasUntil = r.asBoolean(F::QUntil);
    const QDate until = r.asDate(F::Until);
    // An empty Until is kept apart from its day number because applies treats it as ending the
    // rule before any day.
    rule.untilEmpty = !until.isValid();
    rule.until = dayNumber(until);
    rule.global = r.asBoolean(F::Global);
    return rule;
}

bool HolidayRule::applies(const QString &userId, int day) const
{
    // The Until day itself still counts: with until 100, day 100 applies and day 101 does not.
    if (hasUntil && (untilEmpty || until < day))
        return false;
    return global || whoTextContains(who, userId);
}

bool HolidayRule::matches(const QString &userId, int year, int m, int dayOfMonth, int day) const
{
    // A one-time span ignores the month and counts both ends, so it can also match days in months
    // after its start month.
    if (fixed)
        return fixStart <= day && day <= fixEnd && applies(userId, day);
    // The month is checked first, so the nth weekday is only computed for the rule's own month.
    if (month != m)
        return false;
    if (floating)
        return nthWeekdayOfMonth(year, m, nth, dayOfWeek) == dayOfMonth && applies(userId, day);
    return monthDay == dayOfMonth && applies(userId, day);
}

bool holidayApplies(const RecordView &holiday, const QString &userId, const QDate &date)
{
    return HolidayRule::fromRecord(holiday).applies(userId, dayNumber(date));
}

QString holidayWhenText(const RecordView &holiday)
{
    const QLocale locale;
    const auto dateText = [&](const QString &field) { return shortDateText(holiday.asDate(field)); };
    if (holiday.asBoolean(F::Fixed)) {
        const QDate start = holiday.asDate(F::FixStart);
        if (start == holiday.asDate(F::FixEnd))
            return QStringLiteral("On ") + dateText(F::FixStart) + QStringLiteral(" (1 day only)");
        return QStringLiteral("From ") + dateText(F::FixStart) + QStringLiteral(" thru ") + dateText(F::FixEnd);
    }
    const int month = holiday.asInteger(F::Imonth);
    // A month outside 1..12 marks the rule as incomplete and gives empty text.
    if (month < 1 || month > 12)
        return QString();
    const QString monthName = locale.standaloneMonthName(month, QLocale::LongFormat);
    const bool hasUntil = holiday.asBoolean(F::QUntil);
    if (holiday.asBoolean(F::Floating)) {
        const int nth = holiday.asInteger(F::Nth);
        const int weekday = holiday.asInteger(F::DayOfWeek);
        if (nth < 1 || weekday < 1 || weekday > 7)
            return QString();
        // std::min maps an nth of 5 or more to "Last", in line with nthWeekdayOfMonth.
        static const char *const words[] = {"First", "Second", "Third", "Fourth", "Last"};
        // Qt numbers weekdays from Monday: weekday 1 (Sunday) gives (1 + 5) % 7 + 1 = 7, and
        // weekday 2 (Monday) gives 7 % 7 + 1 = 1.
        const int qtWeekday = (weekday + 5) % 7 + 1; // 1 = Sunday -> Qt's 7
        return QStringLiteral("Every ") + QLatin1String(words[std::min(nth, 5) - 1]) + QLatin1Char(' ') +
               locale.standaloneDayName(qtWeekday, QLocale::LongFormat) + QStringLiteral(" in ") + monthName +
               (hasUntil ? QStringLiteral(" until ") + dateText(F::Until) : QStringLiteral(" perpetually"));
    }
    const int day = holiday.asInteger(F::MonthDay);
    if (day < 1)
        return QString();
    if (hasUntil)
        return QStringLiteral("Every %1 %2 until %3").arg(monthName).arg(day).arg(dateText(F::Until));
    return QStringLiteral("Every %1 %2 perpetually").arg(monthName).arg(day);
}

} // namespace dv
