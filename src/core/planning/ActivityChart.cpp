/*
 * Builds a grid of marks with one row per day of the month and one column per time slot for the
 * activity chart. The constructor fills the grid with Free, shadeDay paints day backgrounds, and
 * place lays tasks over them, so that overlapping tasks become Multiple. Slots are numbered across
 * the whole month, with day d slot s at (d-1)*slotsPerDay+s, so a task running past midnight
 * continues into the next day's row. blockAt and covers then find the run of task slots under a
 * cell and the tasks that fall in it.
 */
#include "core/planning/ActivityChart.h"

#include "core/common/TextHelpers.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"

#include <algorithm>

namespace dv {

SlotInterval SlotInterval::fromChoice(int choice)
{
    // Choice 0 gives 15-minute slots (96 a day) and 2 gives hourly slots (24). Every other value
    // gives 30-minute slots (48).
    switch (choice) {
    case 0:
        return {15, 96};
    case 2:
        return {60, 24};
    default:
        return {30, 48};
    }
}

ActivityChart::ActivityChart(const QDate &anyDayOfMonth, SlotInterval interval)
    : m_first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1), m_days(anyDayOfMonth.daysInMonth()),
      m_interval(interval), m_marks(size_t(m_days * interval.slotsPerDay), SlotMark::Free)
{}

SlotMark ActivityChart::mark(int day, int slot) const
{
    if (day < 1 || day > m_days || slot < 0 || slot >= m_interval.slotsPerDay)
        return SlotMark::Free;
    // With 48 slots a day, day 3 slot 5 is element 2*48+5 = 101.
    return m_marks[size_t((day - 1) * m_interval.slotsPerDay + slot)];
}

void ActivityChart::shadeDay(int day, bool weekend, bool today, bool holiday)
{
    if (day < 1 || day > m_days)
        return;
    // Holiday wins over today, and today over weekend. Slots already holding a task mark keep it,
    // so shading can follow place.
    const SlotMark shade =
        holiday ? SlotMark::Holiday : (today ? SlotMark::Today : (weekend ? SlotMark::Weekend : SlotMark::Free));
    for (int slot = 0; slot < m_interval.slotsPerDay; ++slot) {
        SlotMark &m = at(day, slot);
        if (!isTaskMark(m))
            m = shade;
    }
}

int ActivityChart::slotOf(const QTime &time) const
{
    const QTime t = time.isValid() ? time : QTime(0, 0);
    // An invalid time counts as midnight; 9:45 with 30-minute slots is slot 585/30 = 19.
    return (t.hour() * 60 + t.minute()) / m_interval.minutes;
}

std::pair<qint64, qint64> ActivityChart::span(const QDate &date, const QTime &time, int duration) const
{
    const QTime t = time.isValid() ? time : QTime(0, 0);
    const qint64 start = m_first.daysTo(date) * 24 * 60 + t.hour() * 60 + t.minute();
    // With 30-minute slots, 9:15 on the 1st with 45 minutes spans minutes 555 to 599, that is
    // slots 18 and 19, and the result is {18, 20}. A duration of 0 still takes one minute.
    const qint64 last = start + std::max(duration, 1) - 1; // the task's last minute
    const auto slotOfMinute = [this](qint64 minute) {
        // Days before the month count negative: round towards the earlier slot.
        return minute >= 0 ? minute / m_interval.minutes : -((-minute + m_interval.minutes - 1) / m_interval.minutes);
    };
    return {slotOfMinute(start), slotOfMinute(last) + 1};
}

void ActivityChart::place(const QDate &date, const QTime &time, int duration, bool done)
{
    if (!date.isValid())
        return;
    const auto [first, end] = span(date, time, duration);
    const qint64 total = qint64(m_marks.size());
    // Slots before the month or after its end are clipped, so tasks from the previous day fill
    // only their part inside the month.
    for (qint64 i = std::max<qint64>(first, 0); i < std::min(end, total); ++i) {
        SlotMark &m = m_marks[size_t(i)];
        m = isTaskMark(m) ? SlotMark::Multiple : (done ? SlotMark::Done : SlotMark::NotDone);
    }
}

QTime ActivityChart::slotStart(int slot) const
{
    const int minutes = slot * m_interval.minutes;
    // A slot whose start is past the day's end is reported as 23:59.
    if (minutes >= 24 * 60)
        return QTime(23, 59);
    return QTime(minutes / 60, minutes % 60);
}

QString ActivityChart::slotLabel(int slot) const
{
    // With 30-minute slots, slot 27 starts at 13:30 and is labelled "01:30 p"; midnight is "12:00
    // a".
    const QTime t = slotStart(std::clamp(slot, 0, m_interval.slotsPerDay - 1));
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QLatin1Char('a') : QLatin1Char('p'));
}

int ActivityChart::currentSlot(const QTime &now) const
{
    if (!now.isValid())
        return -1;
    const int seconds = now.msecsSinceStartOfDay() / 1000;
    const int length = m_interval.minutes * 60;
    const int slot = seconds / length;
    // Gives -1 when now falls in the day's last slot or exactly on a slot's start; 10:15:30 with
    // 30-minute slots gives slot 20.
    if (slot >= m_interval.slotsPerDay - 1 || seconds % length == 0)
        return -1;
    return slot;
}

ActivityChart::Block ActivityChart::blockAt(int day, int slot) const
{
    // A cell without a task is its own one-slot block. Otherwise the block grows both ways over
    // neighbouring task marks, staying within the day.
    if (!isTaskMark(mark(day, slot)))
        return {slot, slot + 1};
    int first = slot;
    while (first > 0 && isTaskMark(mark(day, first - 1)))
        --first;
    int end = slot + 1;
    while (end < m_interval.slotsPerDay && isTaskMark(mark(day, end)))
        ++end;
    return {first, end};
}

bool ActivityChart::covers(const ChartTask &task, int day, const Block &block) const
{
    if (!task.date.isValid())
        return false;
    const auto [first, end] = span(task.date, task.time, task.duration);
    const qint64 blockFirst = qint64(day - 1) * m_interval.slotsPerDay + block.first;
    const qint64 blockEnd = qint64(day - 1) * m_interval.slotsPerDay + block.end;
    // Both ranges are half-open and use month-wide slot numbers, so a task that only touches the
    // block's edge does not count.
    return first < blockEnd && blockFirst < end;
}

QList<ChartTask> readChartTasks(Table &events, const QDate &anyDayOfMonth, const QString &person)
{
    namespace F = Fields::Events;
    const QDate first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    QList<ChartTask> tasks;
    // The range starts a day early so tasks that run past midnight into the 1st are read too.
    events.setRange(first.addDays(-1), last);
    for (events.first(); !events.eof(); events.next()) {
        const QString who = events.asString(F::Who);
        // The person's own entry, not a longer ID that contains it.
        if (!person.isEmpty() && who != everybodyText() && !parseWhoList(who).contains(person))
            continue;
        tasks.append({events.asDate(F::Date), events.asTime(F::Time), events.asInteger(F::Duration),
                      events.asBoolean(F::Done), who, events.asString(F::Category), events.asString(F::Subject)});
    }
    return tasks;
}

QString chartTaskLine(const ChartTask &task, const QString &timeText)
{
    // The bracketed duration is cut to 30 characters and the whole line to 100.
    const QString duration = task.duration >= 1
                                 ? (QStringLiteral(" (") + durationText(task.duration) + QLatin1Char(')')).left(30)
                                 : QString();
    return QStringLiteral("%1 - %2 %3 %4 %5 %6 %7")
        .arg(task.date.day())
        .arg(timeText, duration, task.who, task.category,
             task.done ? QStringLiteral("[done]") : QStringLiteral("[pending]"), task.subject)
        .left(100);
}

} // namespace dv
