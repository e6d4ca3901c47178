/*
 * Builds the statistics tables that count tasks per person and per period. Columns describes the
 * periods by their start days plus the last day counted; pageColumns and spanColumns build them,
 * and columnOf maps a date to its column by binary search. Ranges keeps the start days of the
 * daily, weekly and monthly pages in step with each other. Counter::count resets a Counts to the
 * columns, reads the events of that range through a Table handle it keeps, and adds each task to
 * one Cell per person. The remaining functions format cells, headings, ranges and titles for the
 * window and the printout.
 */
#include "core/planning/Statistics.h"

#include "core/datastore/Table.h"
#include "core/filters/CompiledFilter.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"
#include "core/settings/DisplayFormats.h"

#include <QLocale>
#include <algorithm>

namespace dv::Statistics {

namespace {

namespace E = Fields::Events;

QString countText(int n) { return n == 0 ? QStringLiteral("-") : QString::number(n); }

QDate firstOfMonth(const QDate &date) { return QDate(date.year(), date.month(), 1); }

} // namespace

// Minutes are split into hours and the remainder: 150 minutes give "2:30", and a task of 0 minutes
// still shows its count, as in "1/-/0:0".
QString cellText(const Cell &cell)
{
    if (cell.isEmpty())
        return QStringLiteral("-");
    return QStringLiteral("%1/%2/%3:%4")
        .arg(countText(cell.notDone), countText(cell.done))
        .arg(cell.minutes / 60)
        .arg(cell.minutes % 60);
}

// Requires starts in ascending order. Example: starts 1, 8 and 15 Mar with last 21 Mar; for 10 Mar
// upper_bound points at 15 Mar (index 2), minus one gives column 1. A date equal to a start falls
// in that start's column.
int Columns::columnOf(const QDate &date) const
{
    if (starts.isEmpty() || !date.isValid() || date < starts.first() || date > last)
        return -1;
    // The last start on or before the date.
    return int(std::upper_bound(starts.begin(), starts.end(), date) - starts.begin()) - 1;
}

// A column ends the day before the next one starts; the final column ends on last.
QDate Columns::endOf(int column) const { return column + 1 < starts.size() ? starts.at(column + 1).addDays(-1) : last; }

// Day gives 7 starts and ends on start+6, Week gives 5 starts and ends on start+34 (35 days).
// Month starts from the first of start's month, so a start of 15 Jan gives Jan to Apr ending 30
// Apr.
Columns pageColumns(Period period, const QDate &start)
{
    Columns c;
    switch (period) {
    case Period::Day:
        for (int i = 0; i < 7; ++i)
            c.starts << start.addDays(i);
        c.last = start.addDays(6);
        break;
    case Period::Week:
        for (int i = 0; i < 5; ++i)
            c.starts << start.addDays(7 * i);
        c.last = start.addDays(34);
        break;
    case Period::Month: {
        const QDate m1 = firstOfMonth(start);
        for (int i = 0; i < 4; ++i)
            c.starts << m1.addMonths(i);
        c.last = m1.addMonths(4).addDays(-1);
        break;
    }
    }
    return c;
}

// An invalid or reversed range yields no columns, which makes count() count nothing. Months after
// the first begin on the 1st: 15 Jan to 10 Mar gives starts 15 Jan, 1 Feb and 1 Mar, ending 10
// Mar; a last week is cut at to in the same way.
Columns spanColumns(Period period, const QDate &from, const QDate &to)
{
    Columns c;
    if (!from.isValid() || !to.isValid() || from > to)
        return c;
    for (QDate d = from; d <= to;) {
        c.starts << d;
        switch (period) {
        case Period::Day:
            d = d.addDays(1);
            break;
        case Period::Week:
            d = d.addDays(7);
            break;
        case Period::Month:
            d = firstOfMonth(d).addMonths(1);
            break;
        }
    }
    c.last = to;
    return c;
}

QString columnHeading(Period period, const Columns &columns, int column)
{
    // Names of days and months come from the default locale; a column outside the list yields an
    // invalid start date and therefore an empty heading.
    const QLocale locale;
    const QDate start = columns.starts.value(column);
    switch (period) {
    case Period::Day:
        return locale.toString(start, QStringLiteral("ddd, d MMM"));
    case Period::Week:
        return locale.toString(start, QStringLiteral("d MMM")) + QStringLiteral(" - ") +
               locale.toString(columns.endOf(column), QStringLiteral("d MMM"));
    case Period::Month:
        return locale.toString(start, QStringLiteral("MMM yyyy"));
    }
    return {};
}

QString rangeText(const Columns &columns)
{
    return QStringLiteral("From ") + DisplayFormats::dateText(columns.first()) + QStringLiteral(" thru ") +
           DisplayFormats::dateText(columns.last);
}

QString printTitle(Period period)
{
    return pageName(period) + QStringLiteral(" statistics for events (not done/done/duration)");
}

QString pageName(Period period)
{
    switch (period) {
    case Period::Day:
        return QStringLiteral("Daily");
    case Period::Week:
        return QStringLiteral("Weekly");
    case Period::Month:
        return QStringLiteral("Monthly");
    }
    return {};
}

Ranges Ranges::opening(const QDate &today, bool weekStartsSunday)
{
    // dayOfWeek: 1 = Monday .. 7 = Sunday.
    const int back = weekStartsSunday ? today.dayOfWeek() % 7 : today.dayOfWeek() - 1;
    Ranges r;
    r.daily = r.weekly = today.addDays(-back);
    r.monthly = firstOfMonth(today);
    return r;
}

QDate Ranges::start(Period period) const
{
    switch (period) {
    case Period::Day:
        return daily;
    case Period::Week:
        return weekly;
    case Period::Month:
        return monthly;
    }
    return daily;
}

// The page that moves drives the others: after a day step the weekly page starts on that same day,
// not on a week start, and the monthly page starts on the first of its month. A month step from 1
// Mar by 1 puts all three on 1 Apr.
void Ranges::move(Period period, int steps)
{
    switch (period) {
    case Period::Day:
        daily = daily.addDays(steps);
        weekly = daily;
        monthly = firstOfMonth(daily);
        break;
    case Period::Week:
        weekly = weekly.addDays(7 * steps);
        daily = weekly;
        monthly = firstOfMonth(weekly);
        break;
    case Period::Month:
        monthly = monthly.addMonths(steps);
        daily = weekly = monthly;
        break;
    }
}

// Each existing row is replaced by one empty cell per new column, so rows keep their order and
// their length always matches the column count.
void Counts::reset(const Columns &newColumns)
{
    columns = newColumns;
    for (QList<Cell> &row : cells)
        row = QList<Cell>(columns.starts.size());
}

// A new person gets an appended row of empty cells; column must lie in 0..starts.size()-1, which
// count() ensures by skipping negative columnOf results.
Cell &Counts::cell(const QString &person, int column)
{
    int row = people.indexOf(person);
    if (row < 0) {
        people << person;
        cells << QList<Cell>(columns.starts.size());
        row = int(people.size()) - 1;
    }
    return cells[row][column];
}

// A row outside the table yields an empty list and therefore an empty total.
Cell Counts::rowTotal(int row) const
{
    Cell total;
    for (const Cell &c : cells.value(row)) {
        total.notDone += c.notDone;
        total.done += c.done;
        total.minutes += c.minutes;
    }
    return total;
}

Counter::Counter(Store &store) : m_store(store) {}

Counter::~Counter() = default;

void Counter::count(const FilterSettings *filter, const Columns &columns, Counts &counts)
{
    counts.reset(columns);
    m_read = 0;
    if (columns.starts.isEmpty())
        return;
    // The handle is opened on the first count and reused for every later count.
    if (!m_events) {
        auto events = std::make_unique<Table>(m_store, TableNames::Events);
        events->setIndexName(IndexNames::DateTime);
        events->open();
        m_events = std::move(events);
    }
    Table &t = *m_events;
    // Without a filter, both the condition and the values filter are cleared, so a filter from an
    // earlier count does not linger on the kept handle.
    if (filter) {
        // The filter as it stands now, the session's user included.
        CompiledFilter(filter, t.def()).installOn(t);
    } else {
        t.setCondition(RowCondition());
        t.setValuesFilter({});
    }
    // Only the tasks of the range are read, in date-and-time order.
    t.setRange(columns.first(), columns.last);
    const TableDef &def = t.def();
    const int dateAt = def.fieldIndex(E::Date);
    const int whoAt = def.fieldIndex(E::Who);
    const int doneAt = def.fieldIndex(E::Done);
    const int durationAt = def.fieldIndex(E::Duration);
    QStringList people;
    for (t.first(); !t.eof(); t.next()) {
        const QVariantList values = t.rowValues();
        ++m_read;
        // A row whose date falls in no column, such as one with an invalid date, is read but not
        // counted.
        const int column = columns.columnOf(values.value(dateAt).toDate());
        if (column < 0)
            continue;
        const QString who = values.value(whoAt).toString();
        // A task for everybody is counted once under that label instead of having its text parsed
        // as a list of people.
        if (who == everybodyText())
            people = QStringList{everybodyText()};
        else
            people = parseWhoList(who);
        const bool done = values.value(doneAt).toBool();
        // The full duration goes to every person's cell, so a 30-minute task for two people adds
        // 30 minutes to each of their rows.
        const qint64 minutes = values.value(durationAt).toLongLong();
        for (const QString &person : std::as_const(people)) {
            Cell &cell = counts.cell(person, column);
            if (done)
                ++cell.done;
            else
                ++cell.notDone;
            cell.minutes += minutes;
        }
    }
}

} // namespace dv::Statistics
