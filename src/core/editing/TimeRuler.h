#pragma once

#include <QTime>

namespace dv {

// The 24-hour ruler of the time dialog: a horizontal position x, in pixels
// from the ruler picture's left edge, stands for minute (x - 8) * 3 of the
// day, so 0:00 sits at x = 8 and every pixel is three minutes. Picked times
// snap to five-minute steps.
namespace TimeRuler {

inline constexpr int kRulerLeft = 8; // the picture's left edge in the dialog
inline constexpr int kRulerWidth = 495;
inline constexpr int kRulerHeight = 42;
inline constexpr int kMarkerWidth = 11;
inline constexpr int kMarkerHeight = 6;
// The rightmost x the pointer can be drawn at: x + marker half-width must
// stay within ruler width - 3.
inline constexpr int kLastX = kRulerWidth - 3 - kMarkerWidth / 2;

struct HourMinute {
    int hour = 0;
    int minute = 0;
    QTime toTime() const { return QTime(hour % 24, minute); }
    bool operator==(const HourMinute &) const = default;
};

// A minute of the hour (0..60) moved to a five-minute step; 60 means "the
// next hour". Values the ruler cannot produce give 0.
int adjustTo5Minutes(int minute);

// The time a ruler position stands for, snapped to five minutes. Positions
// past the end of the day give hour 24; 23:57 and later wrap to 0:00.
HourMinute xToTime(int x);

// The ruler position of a time.
int timeToX(int hour, int minute);
inline int timeToX(const QTime &t) { return timeToX(t.hour(), t.minute()); }

// Whether the pointer may be drawn at x (it must stay on the picture).
inline bool pointerFits(int x) { return x >= kRulerLeft - 1 && x <= kLastX; }

// The time after one of the dialog's keys; seconds are dropped.
enum class TimeKey { Up, Down, PageUp, PageDown };
QTime stepTime(const QTime &time, TimeKey key);

} // namespace TimeRuler
} // namespace dv
