#pragma once

#include <QString>
#include <array>

namespace dv {

// The five ways a series of repeating tasks can be laid out.
enum class RepeatPattern { WeekOfMonth, DaysOfMonth, Weekly, Daily, Annually };

// Which occurrence of a weekday in its month the week-of-month pattern picks.
// Last is the last occurrence, counted back from the end of the month.
enum class RepeatOrdinal { First = 1, Second, Third, Fourth, Last };

// The choices of the repeat dialog that decide which dates a series gets.
// Weekdays are numbered 1 = Sunday .. 7 = Saturday as everywhere else.
struct RepeatSettings {
    RepeatPattern pattern = RepeatPattern::WeekOfMonth;
    // "Every n months / weeks / days"; unused by the annual pattern. The
    // generator clamps it into its pattern's range.
    int every = 1;

    bool avoidSaturdays = false; // days of month and daily
    bool avoidSundays = false;

    bool ordinal(RepeatOrdinal o) const { return m_ordinals[std::size_t(o) - 1]; }
    void setOrdinal(RepeatOrdinal o, bool on) { m_ordinals[std::size_t(o) - 1] = on; }

    // Weekday boxes of the week-of-month and weekly patterns.
    bool weekday(int dayOfWeek) const { return inRange(dayOfWeek, 7) && m_weekdays[std::size_t(dayOfWeek) - 1]; }
    void setWeekday(int dayOfWeek, bool on)
    {
        if (inRange(dayOfWeek, 7))
            m_weekdays[std::size_t(dayOfWeek) - 1] = on;
    }

    // Days 1..31 of the days-of-month pattern.
    bool monthDay(int day) const { return inRange(day, 31) && m_days[std::size_t(day) - 1]; }
    void setMonthDay(int day, bool on)
    {
        if (inRange(day, 31))
            m_days[std::size_t(day) - 1] = on;
    }

private:
    static bool inRange(int v, int max) { return v >= 1 && v <= max; }
    std::array<bool, 5> m_ordinals{};
    std::array<bool, 7> m_weekdays{};
    std::array<bool, 31> m_days{};
};

// The range of "every n" a pattern allows: months 1..12, weeks 1..52,
// days 1..364; the annual pattern has no count (1..1).
struct EveryRange {
    int min = 1;
    int max = 1;
};
EveryRange everyRange(RepeatPattern pattern);

// A count as typed: outside its range it counts as the nearest bound,
// unreadable text counts as the minimum.
int everyFromText(RepeatPattern pattern, const QString &text);
int clampEvery(RepeatPattern pattern, int every);

} // namespace dv
