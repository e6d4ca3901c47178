#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace dv {

class Store;
class Table;
struct FilterSettings;

// The statistics of daily tasks: for each person and period, how many tasks
// are not done, how many are done and their summed duration.
namespace Statistics {

enum class Period { Day, Week, Month };

struct Cell {
    int notDone = 0;
    int done = 0;
    qint64 minutes = 0;
    bool isEmpty() const { return notDone == 0 && done == 0 && minutes == 0; }
};

// "-" for an empty cell, else not done / done / hours:minutes, a count of 0
// shown as "-" and no leading zeros: one done task of 65 minutes is "-/1/1:5".
QString cellText(const Cell &cell);

// The periods of a table: the first day of each, in ascending order, and the
// last day counted.
struct Columns {
    QList<QDate> starts;
    QDate last;

    QDate first() const { return starts.value(0); }
    // The period a date falls in; -1 outside [first, last].
    int columnOf(const QDate &date) const;
    // The last day of a period.
    QDate endOf(int column) const;
};

// A page of the statistics window: 7 days from start, 5 weeks from start,
// or the 4 months from start's month.
Columns pageColumns(Period period, const QDate &start);
// Periods from `from` through `to`: days, weeks of seven days from `from`,
// or calendar months (the first and the last cut to the range).
Columns spanColumns(Period period, const QDate &from, const QDate &to);

// A column's heading: "Sun, 4 Mar" for a day, "4 Mar - 10 Mar" for a
// week, "Mar 2026" for a month.
QString columnHeading(Period period, const Columns &columns, int column);
// "From " first day " thru " last day, in the short date format.
QString rangeText(const Columns &columns);
// The title of a page's printout.
QString printTitle(Period period);
// "Daily", "Weekly", "Monthly".
QString pageName(Period period);

// The starting days of the three pages, which move together.
struct Ranges {
    QDate daily, weekly, monthly;

    // Day and week from the start of today's week (Sunday or Monday), the
    // months from the first of today's month.
    static Ranges opening(const QDate &today, bool weekStartsSunday);
    QDate start(Period period) const;
    // Moves a page by steps of its periods (negative: back); the others follow.
    void move(Period period, int steps);
};

// One page's table: the people in the order they were first counted and
// their cells, one per column.
struct Counts {
    Columns columns;
    QStringList people;
    QList<QList<Cell>> cells;

    // New columns, every cell empty; the people stay.
    void reset(const Columns &newColumns);
    // The person's cell, adding the person (all cells empty) when new.
    Cell &cell(const QString &person, int column);
    int rowOf(const QString &person) const { return people.indexOf(person); }
    // Sums over the columns of a row.
    Cell rowTotal(int row) const;
};

// Counts tasks into pages. Reads the events table in date-and-time order over
// the page's range only, through a handle of its own kept between counts.
class Counter {
public:
    explicit Counter(Store &store);
    ~Counter();
    Counter(const Counter &) = delete;
    Counter &operator=(const Counter &) = delete;

    // Empties the cells of counts for columns and counts every task dated in
    // them that the filter accepts (nullptr: every task), once for each
    // person of its Who list, and once for "Everybody" when it is for
    // everybody. The people already on the page keep their rows.
    void count(const FilterSettings *filter, const Columns &columns, Counts &counts);

    // Tasks read by the last count.
    int tasksRead() const { return m_read; }

private:
    Store &m_store;
    std::unique_ptr<Table> m_events;
    int m_read = 0;
};

} // namespace Statistics
} // namespace dv
