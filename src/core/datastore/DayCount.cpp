/*
 * Converts between day counts and Qt dates and times.
 */
#include "core/datastore/DayCount.h"

#include <cmath>

namespace dv {

QTime timeFromFraction(double fraction)
{
    fraction -= std::floor(fraction);
    qint64 ms = qint64(std::llround(fraction * 86400000.0));
    // Rounding a fraction just under one can give a full day of 86400000 ms, which is no valid
    // time of day; it is clamped to the last millisecond.
    if (ms >= 86400000)
        ms = 86400000 - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

double toDayCount(const QDate &d, const QTime &t) { return dayNumber(d) + timeFraction(t); }

double toDayCount(const QDateTime &dt) { return toDayCount(dt.date(), dt.time()); }

QDateTime fromDayCount(double dayCount)
{
    const double day = std::floor(dayCount);
    return QDateTime(dateFromDayNumber(int(day)), timeFromFraction(dayCount - day));
}

} // namespace dv
