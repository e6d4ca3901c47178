#pragma once

#include "core/datastore/Table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <utility>
#include <vector>

namespace dv {

// The time slots of one month as the activity grid shows them: one column
// per day, one slot per interval of the day, each slot free (shaded for a
// weekend, today or a holiday) or taken by one done task, one open task or
// several tasks.
enum class SlotMark : char {
    Free = ' ',
    Weekend = 'w',
    Today = 'T',
    Holiday = 'H',
    Done = 'd',
    NotDone = 'n',
    Multiple = '*',
};

inline bool isTaskMark(SlotMark m) { return m == SlotMark::Done || m == SlotMark::NotDone || m == SlotMark::Multiple; }

// The three slot sizes, in the order the grid offers them.
struct SlotInterval {
    int minutes = 30;
    int slotsPerDay = 48;
    // 0: 15 minutes, 1: 30 minutes, 2: one hour; anything else is 30 minutes.
    static SlotInterval fromChoice(int choice);
};

// A task as the chart needs it.
struct ChartTask {
    QDate date;
    QTime time;
    int duration = 0; // minutes
    bool done = false;
    QString who;
    QString category;
    QString subject;
};

class ActivityChart {
public:
    ActivityChart(const QDate &anyDayOfMonth, SlotInterval interval);

    int year() const { return m_first.year(); }
    int month() const { return m_first.month(); }
    QDate firstDay() const { return m_first; }
    int days() const { return m_days; }
    SlotInterval interval() const { return m_interval; }

    // Day 1..days(), slot 0..slotsPerDay-1.
    SlotMark mark(int day, int slot) const;
    QDate dateOf(int day) const { return m_first.addDays(day - 1); }

    // Free slots of a day: a weekend's grey, today's green (over the
    // weekend's), a holiday's colour (over both).
    void shadeDay(int day, bool weekend, bool today, bool holiday);

    // The slot a time of day lies in.
    int slotOf(const QTime &time) const;

    // Marks the slots a task takes: every slot that any minute from its start
    // to its end falls in (a task without a duration takes the slot of its
    // start). Free ones become done or not done, taken ones "several". A
    // task that runs past midnight goes on in the early slots of the next
    // day (as far as the month goes); a task of another month is placed only
    // where it reaches into this one.
    void place(const QDate &date, const QTime &time, int duration, bool done);

    // The start of a slot as a time of day (23:59 for the end of the day).
    QTime slotStart(int slot) const;
    // The label of a slot: "hh:nn a" or "hh:nn p" on the 12-hour clock.
    QString slotLabel(int slot) const;
    // The slot in which the time of day lies strictly inside (after its
    // start, before its end); -1 when none, and never the day's last slot.
    int currentSlot(const QTime &now) const;

    // The run of taken slots around a slot, as the floating list reads it:
    // first is the first taken slot of the run, end the slot after its last
    // (both as slots; end may be slotsPerDay). For a free slot the run is that
    // slot alone.
    struct Block {
        int first = 0;
        int end = 0;
    };
    Block blockAt(int day, int slot) const;
    // Whether the task, placed as place() places it, takes a slot of the
    // block on that day (also a task of the evening before running past
    // midnight).
    bool covers(const ChartTask &task, int day, const Block &block) const;

private:
    SlotMark &at(int day, int slot) { return m_marks[size_t((day - 1) * m_interval.slotsPerDay + slot)]; }
    // The task's slots counted from slot 0 of day 1: [first, end).
    std::pair<qint64, qint64> span(const QDate &date, const QTime &time, int duration) const;

    QDate m_first;
    int m_days;
    SlotInterval m_interval;
    std::vector<SlotMark> m_marks;
};

// The tasks of a month for the chart, read in date and time order from
// events (an events handle on the date-and-time index whose filter, if any,
// is already installed): one range over the month and the day before it (a
// task of the last evening may run past midnight into the month). person
// empty: everybody; otherwise only tasks whose Who list names the person (or
// is "Everybody"). The handle is left limited to that range.
QList<ChartTask> readChartTasks(Table &events, const QDate &anyDayOfMonth, const QString &person);

// The line the floating list shows for a task: day of the month, time,
// duration in brackets, Who, category, done state and subject, cut to 100
// characters.
QString chartTaskLine(const ChartTask &task, const QString &timeText);

} // namespace dv
