/*
 * Converts between ruler positions and times of day and steps a time for the dialog's keys.
 * xToTime turns x into minutes at three per pixel, so its minutes are always multiples of three,
 * which is why adjustTo5Minutes lists only those values.
 */
#include "core/editing/TimeRuler.h"

namespace dv::TimeRuler {

int adjustTo5Minutes(int minute)
{
    // Each multiple of three is snapped to a five-minute step, e.g. 21 goes to 20 and 24 to 25; 0
    // goes to 0 through the default.
    switch (minute) {
    case 3:
    case 6:
        return 5;
    case 9:
    case 12:
        return 10;
    case 15:
    case 18:
        return 15;
    case 21:
        return 20;
    case 24:
        return 25;
    case 27:
    case 30:
        return 30;
    case 33:
    case 36:
        return 35;
    case 39:
        return 40;
    case 42:
    case 45:
        return 45;
    case 48:
    case 51:
        return 50;
    case 54:
        return 55;
    case 57:
    case 60:
        return 60;
    default:
        return 0;
    }
}

HourMinute xToTime(int x)
{
    // E.g. x = 28 gives 60 minutes, 1:00; x = 27 gives 57, which snaps to 60 and carries to 1:00.
    const int minutes = (x - 8) * 3;
    if (x == 8 || minutes < 0)
        return {0, 0};
    // More than 1440 minutes gives hour 24; exactly 1440 gives hour 24 minute 0, which the wrap
    // below turns into 0:00.
    if (minutes > 1440)
        return {24, 0};
    HourMinute r{minutes / 60, adjustTo5Minutes(minutes % 60)};
    // A snap to 60 carries into the next hour.
    if (r.minute == 60) {
        r.minute = 0;
        ++r.hour;
    }
    if (r.hour > 23)
        r.hour = 0;
    return r;
}

// E.g. 1:00 gives 60 / 3 + 7 = 27.
int timeToX(int hour, int minute) { return (hour * 60 + minute) / 3 + 7; }

QTime stepTime(const QTime &time, TimeKey key)
{
    // An invalid time is stepped as if it were 0:00.
    int h = time.isValid() ? time.hour() : 0;
    int m = time.isValid() ? time.minute() : 0;
    switch (key) {
    case TimeKey::Up:
        if (m < 59)
            ++m;
        else if (h < 23) {
            ++h;
            m = 0;
        }
        break;
    case TimeKey::Down:
        if (m > 0)
            --m;
        else if (h > 0) {
            --h;
            m = 0;
        }
        break;
    case TimeKey::PageUp:
        if (h < 23)
            ++h;
        break;
    case TimeKey::PageDown:
        if (h > 0)
            --h;
        break;
    }
    // The result never carries seconds.
    return QTime(h, m);
}

} // namespace dv::TimeRuler
