#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace dv {

// The date as the program says it relative to today (Clock::now()): "Today",
// "Tomorrow", "Yesterday", "12 days ago", "7 wks", "5 mons ago",
// "4 yrs 2 mons ago". An invalid date counts as day 0 (an empty date field).
QString relativeDateText(const QDate &date);

// Days of month 1..12 with February 29 in every year divisible by 4 (the
// holiday rules and the activity grid count this way); 0 for other months.
int daysInMonth(int month, int year);
// The Gregorian rule: divisible by 4 and not by 100 unless by 400.
bool isLeapYear(int year);
// Days of month 1..12 with February 29 only when isLeapYear; 0 for other months.
int daysInMonthGregorian(int month, int year);

QDate firstOfNextMonth(const QDate &date);
QDate firstOfPrevMonth(const QDate &date);

// A local date-time of this workstation in UTC, using the zone's offset in
// force at that moment, daylight saving included.
QDateTime localToUtc(const QDateTime &local);
// The same on the shared day count (day 0 = 30 December 1899).
double localToUtc(double localDayCount);

} // namespace dv
