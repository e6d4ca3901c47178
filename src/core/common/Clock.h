#pragma once

#include <QDateTime>

namespace dv {

// The one source of "now" for the whole program. Everything that stamps a
// record, makes a key or compares with today reads it here, so tests can pin
// the moment with setFixed().
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Pins now() to the given local date-time until reset() is called.
    static void setFixed(const QDateTime &moment);
    static void reset();
    static bool isFixed();
};

} // namespace dv
