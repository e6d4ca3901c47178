#include "core/common/DateHelpers.h"

#include "core/common/Clock.h"
#include "core/datastore/DayCount.h"

#include <QTimeZone>

#include <cstdlib>

namespace dv {

namespace {

QString plural(int n, const char *unit, bool s)
{
    return QString::number(n) + QLatin1String(unit) + (s ? QStringLiteral("s") : QString());
}

} // namespace

QString relativeDateText(const QDate &date)
{
    const QDate x = date.isValid() ? date : dateFromDayNumber(0);
    const QDate today = Clock::today();
    const int days = std::abs(dayNumber(today) - dayNumber(x));
    const bool future = x > today;
    if (days == 0)
        return QStringLiteral("Today");
    if (days == 1)
        return future ? QStringLiteral("Tomorrow") : QStringLiteral("Yesterday");

    const QDate &earlier = future ? today : x;
    const QDate &later = future ? x : today;
    const int months = (later.year() * 12 + later.month()) - (earlier.year() * 12 + earlier.month());
    const int years = later.year() - earlier.year();
    const int wholeYears = months / 12;
    const int restMonths = months % 12;

    if (!future) {
        const int weeks = (days + dayOfWeek(x) - 1) / 7;
        if (weeks <= 6)
            return QString::number(days) + QStringLiteral(" days ago");
        if (months < 3)
            return QString::number(weeks) + QStringLiteral(" wks ago");
        if (years <= 2)
            return plural(months, " mon", months > 1) + QStringLiteral(" ago");
        QString text = QString::number(wholeYears) + QStringLiteral(" yrs ");
        if (restMonths > 0)
            text += plural(restMonths, " mon", restMonths > 1) + u' ';
        return text + QStringLiteral("ago");
    }

    const int weeks = (days + dayOfWeek(today) - 1) / 7;
    if (weeks <= 5)
        return QString::number(days) + QStringLiteral(" days");
    if (months < 3)
        return QString::number(weeks) + QStringLiteral(" wks");
    if (years <= 2)
        return plural(months, " mon", months > 1);
    QString text = QString::number(wholeYears) + QStringLiteral(" yrs");
    if (restMonths > 0)
        text += u' ' + plural(restMonths, " mon", restMonths > 1);
    return text;
}

int daysInMonth(int month, int year)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && year % 4 == 0 ? 29 : days[month - 1];
}

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonthGregorian(int month, int year)
{
    if (month == 2)
        return isLeapYear(year) ? 29 : 28;
    return daysInMonth(month, year);
}

QDate firstOfNextMonth(const QDate &date)
{
    if (!date.isValid())
        return QDate();
    return QDate(date.year(), date.month(), 1).addMonths(1);
}

QDate firstOfPrevMonth(const QDate &date)
{
    if (!date.isValid())
        return QDate();
    return QDate(date.year(), date.month(), 1).addMonths(-1);
}

QDateTime localToUtc(const QDateTime &local)
{
    // The offset of the zone at that very date and time: a summer moment
    // converts with daylight saving, a winter one without.
    return QDateTime(local.date(), local.time(), QTimeZone::systemTimeZone()).toUTC();
}

double localToUtc(double localDayCount)
{
    const QDateTime utc = localToUtc(fromDayCount(localDayCount));
    return toDayCount(utc.date(), utc.time());
}

} // namespace dv
