#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace dv {

// The shared date convention: a date-time is a day count whose integer part is
// the day (day 0 = 30 December 1899) and whose fraction is the time of day.
// Date fields keep the day, time fields the fraction.
inline constexpr int kDayZeroJulian = 2415019; // QDate(1899, 12, 30).toJulianDay()

inline int dayNumber(const QDate &d) { return d.isValid() ? int(d.toJulianDay() - kDayZeroJulian) : 0; }
inline QDate dateFromDayNumber(int day) { return QDate::fromJulianDay(qint64(day) + kDayZeroJulian); }

// Fraction of a day, 0 <= f < 1; an invalid time gives 0.
inline double timeFraction(const QTime &t) { return t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0; }
QTime timeFromFraction(double fraction);

double toDayCount(const QDateTime &dt);
double toDayCount(const QDate &d, const QTime &t);
QDateTime fromDayCount(double dayCount);

// Weekday numbered 1 = Sunday .. 7 = Saturday, as everywhere in the program.
inline int dayOfWeek(const QDate &d) { return d.dayOfWeek() % 7 + 1; }

} // namespace dv
