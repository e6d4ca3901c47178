#pragma once

#include "core/repeat/RepeatSettings.h"

#include <QDate>
#include <QList>
#include <functional>

namespace dv {

// Lays out the dates of a repeating series from a pattern, a start date S and
// an end date E. Pure date arithmetic: it reads and writes no table.
//
// Every pattern first produces candidate dates in its own order (which for the
// week-of-month pattern is not calendar order); a candidate enters the series
// unless it is the master task's own date or lies outside S..E. Dates a
// pattern cannot place (31 in a 30-day month, an avoided weekend day) are
// skipped, never moved.
class RepeatGenerator {
public:
    // The longest range, in days between start and end, that may be generated
    // (about twenty years).
    static constexpr int kMaxRangeDays = 7400;

    // Receives each date of the series in order; returns false when it cannot
    // take any more, which ends the generation.
    using Sink = std::function<bool(const QDate &)>;

    explicit RepeatGenerator(const RepeatSettings &settings) : m_settings(settings) {}

    static bool rangeTooLong(const QDate &start, const QDate &end);

    // Runs the pattern over start..end and hands every date that may join the
    // series (not the master date, not outside the range) to sink.
    // Ranges longer than kMaxRangeDays are the caller's to refuse.
    void generate(const QDate &start, const QDate &end, const QDate &masterDate, const Sink &sink) const;
    QList<QDate> dates(const QDate &start, const QDate &end, const QDate &masterDate) const;

private:
    using Candidate = std::function<bool(const QDate &)>; // false: stop

    void daily(const QDate &start, const QDate &end, const Candidate &add) const;
    void weekly(const QDate &start, const QDate &end, const Candidate &add) const;
    void daysOfMonth(const QDate &start, const QDate &end, const Candidate &add) const;
    void weekOfMonth(const QDate &start, const QDate &end, const Candidate &add) const;
    void annually(const QDate &start, const QDate &end, const Candidate &add) const;

    bool avoided(const QDate &d) const;
    int every() const;

    RepeatSettings m_settings;
};

} // namespace dv
