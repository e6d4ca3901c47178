/*
 * Tests the task statistics, which count each person's tasks per day, week or month. The small
 * cases check the cell text, the page start dates, how the three ranges move together, and how
 * dates map to columns. The store-backed cases insert tasks through task() and count them with a
 * Counter over the columns from pageColumns, on each engine from addEngineRows. The last case
 * paints a StatisticsReport to a PDF in memory. pageText turns a Counts into one string per
 * person, so a whole page can be compared in one step.
 */
#include "core/datastore/Table.h"
#include "core/filters/FilterSettings.h"
#include "core/planning/Statistics.h"
#include "core/planning/StatisticsReport.h"
#include "core/records/Tables.h"
#include "support/FixedWorld.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

using namespace dv;
using Statistics::Period;
namespace F = Fields::Events;

namespace {

// Shared by every call of task() and never reset, so each Recno and Subject stays unique across
// all the test functions.
int g_next = 0;

// Builds one Events row at 09:00. minutes defaults to an empty QVariant, so Duration is null; the
// statistics expect a cell such as "2/-/0:0" for such tasks.
test::Fields task(const QDate &date, const QString &who, bool done, const QVariant &minutes = QVariant(),
                  bool isPrivate = false)
{
    // ++g_next runs before both uses of g_next, so the first row gets Recno "S1" and Subject "Task
    // 1".
    return {{F::Recno, QStringLiteral("S%1").arg(++g_next)},
            {F::Date, date},
            {F::Time, QTime(9, 0)},
            {F::Who, who},
            {F::Done, done},
            {F::Duration, minutes},
            {F::Private, isPrivate},
            {F::Subject, QStringLiteral("Task %1").arg(g_next)}};
}

// "person: cell, cell, ..." per row, for comparing whole pages.
QStringList pageText(const Statistics::Counts &counts)
{
    QStringList rows;
    // counts.people and counts.cells are indexed in step: row r of cells belongs to people.at(r).
    for (int r = 0; r < counts.people.size(); ++r) {
        QStringList cells;
        for (const Statistics::Cell &c : counts.cells.at(r))
            cells << Statistics::cellText(c);
        rows << counts.people.at(r) + QStringLiteral(": ") + cells.join(QStringLiteral(", "));
    }
    return rows;
}

} // namespace

// Counting the daily tasks per person and period.
class TestStatistics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected text is "notDone/done/hours:minutes". A zero count shows as "-", and a cell
    // with nothing at all is just "-". Minutes are not padded, so 65 minutes is "1:5" and 600 is
    // "10:0".
    void cellTexts_data()
    {
        QTest::addColumn<int>("notDone");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0 << 0 << 0 << "-";
        QTest::newRow("one done of 90 minutes") << 0 << 1 << 90 << "-/1/1:30";
        QTest::newRow("minutes without a leading zero") << 0 << 1 << 65 << "-/1/1:5";
        QTest::newRow("two open without a duration") << 2 << 0 << 0 << "2/-/0:0";
        QTest::newRow("both") << 3 << 12 << 600 << "3/12/10:0";
    }
    void cellTexts()
    {
        QFETCH(int, notDone);
        QFETCH(int, done);
        QFETCH(int, minutes);
        QTEST(Statistics::cellText({notDone, done, minutes}), "text");
    }

    // Daily and weekly pages both open on the start of the week that holds today. With sunday
    // false, Sunday 22 March goes back six days to Monday 16 March.
    void pagesOpenOnTheWeekStart_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("sunday");
        QTest::addColumn<QDate>("start");
        // 18 March 2026 is a Wednesday.
        QTest::newRow("sunday start") << QDate(2026, 3, 18) << true << QDate(2026, 3, 15);
        QTest::newRow("monday start") << QDate(2026, 3, 18) << false << QDate(2026, 3, 16);
        QTest::newRow("sunday on a sunday") << QDate(2026, 3, 22) << true << QDate(2026, 3, 22);
        QTest::newRow("monday on a sunday") << QDate(2026, 3, 22) << false << QDate(2026, 3, 16);
        QTest::newRow("monday on a monday") << QDate(2026, 3, 16) << false << QDate(2026, 3, 16);
    }
    void pagesOpenOnTheWeekStart()
    {
        QFETCH(QDate, today);
        QFETCH(bool, sunday);
        const Statistics::Ranges r = Statistics::Ranges::opening(today, sunday);
        QTEST(r.daily, "start");
        QTEST(r.weekly, "start");
        // The monthly page always opens on the first of today's month, whichever day starts the
        // week.
        QCOMPARE(r.monthly, QDate(today.year(), today.month(), 1));
    }

    // A move of one period resets the other two ranges. The daily and weekly dates take the new
    // date as it stands, and the monthly date takes the first of its month.
    void rangesMoveTogether()
    {
        // Wednesday 30 December with a Sunday start opens all pages on Sunday 27 December, and the
        // month on 1 December.
        Statistics::Ranges r = Statistics::Ranges::opening(QDate(2026, 12, 30), true); // Sunday 27 December
        r.move(Period::Day, 1);
        QCOMPARE(r.daily, QDate(2026, 12, 28));
        QCOMPARE(r.weekly, QDate(2026, 12, 28)); // need not be a Sunday
        QCOMPARE(r.monthly, QDate(2026, 12, 1));
        // Moving the week from 28 December by 7 days gives 4 January 2027, which also moves the
        // month into the next year.
        r.move(Period::Week, 1);
        QCOMPARE(r.weekly, QDate(2027, 1, 4));
        QCOMPARE(r.daily, QDate(2027, 1, 4));
        QCOMPARE(r.monthly, QDate(2027, 1, 1));
        // Going back one month from 1 January 2027 lands on 1 December 2026, and both day ranges
        // follow it there.
        r.move(Period::Month, -1);
        QCOMPARE(r.monthly, QDate(2026, 12, 1));
        QCOMPARE(r.daily, QDate(2026, 12, 1));
        QCOMPARE(r.weekly, QDate(2026, 12, 1));
    }

    // A page has seven columns for days, five for weeks and four for months. From 15 March a week
    // page ends 34 days later on 18 April, and a month page from November 2026 ends on 28 February
    // 2027. columnOf gives -1 for any date before the start or after last.
    void columns_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("column");
        const QDate d(2026, 3, 15);
        QTest::newRow("day: first") << int(Period::Day) << d << QDate(2026, 3, 21) << d << 0;
        QTest::newRow("day: seventh") << int(Period::Day) << d << QDate(2026, 3, 21) << QDate(2026, 3, 21) << 6;
        QTest::newRow("day: after") << int(Period::Day) << d << QDate(2026, 3, 21) << QDate(2026, 3, 22) << -1;
        QTest::newRow("week: day 8") << int(Period::Week) << d << QDate(2026, 4, 18) << QDate(2026, 3, 22) << 1;
        QTest::newRow("week: day 35") << int(Period::Week) << d << QDate(2026, 4, 18) << QDate(2026, 4, 18) << 4;
        QTest::newRow("month: last day of M4")
            << int(Period::Month) << QDate(2026, 11, 1) << QDate(2027, 2, 28) << QDate(2027, 2, 28) << 3;
        QTest::newRow("month: M5 not counted")
            << int(Period::Month) << QDate(2026, 11, 1) << QDate(2027, 2, 28) << QDate(2027, 3, 1) << -1;
        QTest::newRow("month: before") << int(Period::Month) << QDate(2026, 11, 1) << QDate(2027, 2, 28)
                                       << QDate(2026, 10, 31) << -1;
    }
    void columns()
    {
        QFETCH(int, period);
        QFETCH(QDate, start);
        QFETCH(QDate, date);
        const Statistics::Columns c = Statistics::pageColumns(Period(period), start);
        QTEST(c.last, "last");
        QTEST(c.columnOf(date), "column");
    }

    // The first column starts at the range start instead of the period start, and the last column
    // ends at the range end. So January runs from 20 to 31 January, and March ends on 10 March.
    // Weeks from 1 to 20 January give three columns (1, 8 and 15 January), and the 20th falls in
    // column 2. A start after the end gives no columns.
    void spanColumnsCutTheRange()
    {
        const Statistics::Columns months =
            Statistics::spanColumns(Period::Month, QDate(2026, 1, 20), QDate(2026, 3, 10));
        QCOMPARE(months.starts, (QList<QDate>{QDate(2026, 1, 20), QDate(2026, 2, 1), QDate(2026, 3, 1)}));
        QCOMPARE(months.endOf(0), QDate(2026, 1, 31));
        QCOMPARE(months.endOf(2), QDate(2026, 3, 10));
        const Statistics::Columns weeks = Statistics::spanColumns(Period::Week, QDate(2026, 1, 1), QDate(2026, 1, 20));
        QCOMPARE(weeks.starts.size(), 3);
        QCOMPARE(weeks.columnOf(QDate(2026, 1, 20)), 2);
        QVERIFY(Statistics::spanColumns(Period::Day, QDate(2026, 2, 1), QDate(2026, 1, 1)).starts.isEmpty());
    }

    void countsPerPersonAndPeriod_data() { test::addEngineRows(); }
    void countsPerPersonAndPeriod()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        // The fixed world pins the clock and makes JD the current user. The filter test below
        // relies on JD being that user to hide AB's private task.
        test::FixedWorld world(QDateTime(QDate(2026, 3, 18), QTime(10, 0)), QStringLiteral("JD"));
        test::TestStore ts(engine);
        const QDate d(2026, 3, 15); // a Sunday
        // The daily page runs from Sunday 15 to Saturday 21 March. So the task on d+7 (the 22nd)
        // and the task on d-1 (the 14th) fall outside it, but both lie inside the weekly and
        // monthly pages.
        test::insertRows(ts.store(), TableNames::Events,
                         {
                             task(d, "JD;AB;", false, 45),           // both rows, 1/-/0:45
                             task(d.addDays(1), "AB;", true, 90),    //
                             task(d.addDays(1), "AB;", true, 65),    // summed: -/2/2:35
                             task(d.addDays(2), "Everybody", false), // one row "Everybody"
                             task(d.addDays(3), "MK;", false),       // two without a duration
                             task(d.addDays(3), "MK;", false),       //
                             task(d.addDays(7), "JD;", true, 30),    // outside the daily page
                             task(d.addDays(-1), "JD;", true, 30),   // before it
                             task(d.addDays(4), "", false, 10),      // nobody: not counted
                         });
        // A default FilterSettings is expected to let every task here through, since none of these
        // tasks is private.
        FilterSettings everything;
        Statistics::Counter counter(ts.store());
        Statistics::Counts daily;
        counter.count(&everything, Statistics::pageColumns(Period::Day, d), daily);
        // Rows are expected in the order the names first appear in the dated tasks: "JD;AB;" puts
        // JD before AB. A task for several people counts once in each of their rows.
        QCOMPARE(pageText(daily),
                 (QStringList{"JD: 1/-/0:45, -, -, -, -, -, -", "AB: 1/-/0:45, -/2/2:35, -, -, -, -, -",
                              "Everybody: -, -, 1/-/0:0, -, -, -, -", "MK: -, -, -, 2/-/0:0, -, -, -"}));
        QVERIFY2(counter.tasksRead() <= 8, "only the page's range is read");

        // The same Counter is reused, and each count() fills the given Counts from scratch for the
        // new columns.
        Statistics::Counts weekly;
        counter.count(&everything, Statistics::pageColumns(Period::Week, d), weekly);
        QCOMPARE(weekly.people, (QStringList{"JD", "AB", "Everybody", "MK"}));
        QCOMPARE(Statistics::cellText(weekly.cells.at(0).at(0)), QStringLiteral("1/-/0:45"));
        // JD's second week, starting 22 March, holds only the done 30-minute task from d+7.
        QCOMPARE(Statistics::cellText(weekly.cells.at(0).at(1)), QStringLiteral("-/1/0:30"));
        // AB's first week has the open 45-minute task and the two done tasks of 90 and 65 minutes.
        // Minutes are summed over open and done tasks alike: 200 minutes gives 3:20.
        QCOMPARE(Statistics::cellText(weekly.cells.at(1).at(0)), QStringLiteral("1/2/3:20"));

        Statistics::Counts monthly;
        counter.count(&everything, Statistics::pageColumns(Period::Month, d), monthly);
        // The March page holds all three of JD's tasks: one open (45 minutes) and two done (30
        // each). That gives 1/2/1:45, since 105 minutes is 1:45.
        QCOMPARE(Statistics::cellText(monthly.cells.at(monthly.rowOf("JD")).at(0)), QStringLiteral("1/2/1:45"));
    }

    void filterDecidesWhatIsCounted_data() { test::addEngineRows(); }
    void filterDecidesWhatIsCounted()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(QDateTime(QDate(2026, 3, 18), QTime(10, 0)), QStringLiteral("JD"));
        test::TestStore ts(engine);
        const QDate d(2026, 3, 15);
        test::insertRows(ts.store(), TableNames::Events,
                         {task(d, "JD;", false, 20), task(d, "JD;", true, 40), task(d, "AB;", true, 15),
                          task(d.addDays(1), "AB;", false, 5, true)}); // private to AB: hidden from JD
        Statistics::Counter counter(ts.store());
        FilterSettings filter;
        Statistics::Counts counts;
        counter.count(&filter, Statistics::pageColumns(Period::Day, d), counts);
        // JD's open 20 minutes and done 40 minutes add up to 60, shown as "1:0". The private task
        // of AB on d+1 is hidden from JD, so AB's second column stays "-".
        QCOMPARE(pageText(counts), (QStringList{"JD: 1/1/1:0, -, -, -, -, -, -", "AB: -/1/0:15, -, -, -, -, -, -"}));

        // Done tasks left out: the counts are new, not added to the old ones,
        // and AB keeps the row added before.
        filter.excludeDone = true;
        counter.count(&filter, Statistics::pageColumns(Period::Day, d), counts);
        QCOMPARE(pageText(counts), (QStringList{"JD: 1/-/0:20, -, -, -, -, -, -", "AB: -, -, -, -, -, -, -"}));

        // Without a filter every task counts, the private one too.
        counter.count(nullptr, Statistics::pageColumns(Period::Day, d), counts);
        // Row 1 is AB, because the row order from the first count is kept; the 5-minute private
        // task now shows in AB's second column.
        QCOMPARE(pageText(counts).at(1), QStringLiteral("AB: -/1/0:15, 1/-/0:5, -, -, -, -, -"));
    }

    void printoutHasTableAndPicture()
    {
        // Filled by hand through reset and cell(), without any store. cell() is expected to add a
        // row for a name it has not seen, here JD and AB.
        Statistics::Counts counts;
        counts.reset(Statistics::pageColumns(Period::Week, QDate(2026, 3, 15)));
        counts.cell(QStringLiteral("JD"), 0).done = 2;
        counts.cell(QStringLiteral("AB"), 4).notDone = 1;
        QRectF drawn;
        // The lambda only records the box it is asked to draw the picture in. The 300 passed here
        // is checked below as that box's height, and the date and time are passed in as a fixed
        // moment.
        StatisticsReport report(
            Period::Week, counts, [&](QPainter &, const QRectF &box) { drawn = box; }, 300,
            QDateTime(QDate(2026, 3, 18), QTime(10, 0)));
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&sink);
        pdf.setResolution(96);
        // paint() is expected to return 1 for counts that hold rows, and 0 for a default-made
        // Counts.
        QCOMPARE(report.paint(pdf), 1);
        QVERIFY(drawn.isValid());
        // At 96 dots per inch the box is expected to span more than 600 units across the page.
        QVERIFY(drawn.width() > 600); // the page's width
        QCOMPARE(drawn.height(), 300.0);

        Statistics::Counts empty;
        StatisticsReport nothing(Period::Day, empty);
        QBuffer sink2;
        sink2.open(QIODevice::WriteOnly);
        QPdfWriter pdf2(&sink2);
        QCOMPARE(nothing.paint(pdf2), 0);
    }
};

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
