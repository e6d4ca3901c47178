/*
 * Tests how a day is classed as NoMarking, DoneOnly or Pending from its tasks, under the two
 * colour options and a category filter, and which colours a day cell then gets. status builds a
 * new store for each engine and row, with tasks on kDay plus two neighbours at the day's edges. It
 * asks dayTaskStatus for one day and dayTaskStatuses for four days, and requires the two to agree.
 * colours calls dayCellColours alone and needs no store.
 */
#include "core/calendar/DayMarking.h"
#include "core/common/Session.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/options/Options.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QtTest>

using namespace dv;

namespace {
// The day that status fills with tasks; one task each goes on the day before and the day after.
const QDate kDay(2001, 3, 14);

// Inserts one dayvault row whose Who is "ABC;", the id initTestCase makes the current user.
void addTask(Store &store, const QString &recno, const QDate &date, const QTime &time, bool done,
             const QString &category = QStringLiteral("Office"))
{
    test::insertRow(store, QStringLiteral("dayvault"),
                    {{"Recno", recno},
                     {"Date", date},
                     {"Time", time},
                     {"Who", QStringLiteral("ABC;")},
                     {"Done", done},
                     {"Category", category}});
}
} // namespace

// Which days the calendars mark, and in which colours.
class TestDayMarking : public QObject {
    Q_OBJECT

    FilterSettings m_filter;

private Q_SLOTS:
    // Set once before any test, so the inserted tasks' Who field names the current user.
    void initTestCase() { Session::current().currentUserId = QStringLiteral("ABC"); }

    void status_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("tasks"); // P pending, D done, h pending hidden by the filter
        QTest::addColumn<bool>("markDone");
        QTest::addColumn<bool>("markPending");
        QTest::addColumn<int>("expected");
        // A pending task wins while pending marking is on ("PD", both on, gives Pending). With
        // only done marking on, "PD" falls back to DoneOnly. With only pending marking on, "DD"
        // gives NoMarking. A hidden pending task counts as absent, so "hD" gives DoneOnly.
        const struct {
            const char *name, *tasks;
            bool done, pending;
            int expected;
        } rows[] = {
            {"pending and done, both on", "PD", true, true, Pending},
            {"done first, both on", "DP", true, true, Pending},
            {"pending and done, done only", "PD", true, false, DoneOnly},
            {"pending and done, pending only", "PD", false, true, Pending},
            {"only done, pending only", "DD", false, true, NoMarking},
            {"only done, both on", "D", true, true, DoneOnly},
            {"neither on", "PD", false, false, NoMarking},
            {"no tasks", "", true, true, NoMarking},
            {"pending hidden by the filter", "hD", true, true, DoneOnly},
            {"only hidden", "h", true, true, NoMarking},
            // More tasks than the many-day read takes per day at first.
            {"pending after four done", "DDDDDP", true, true, Pending},
            {"done after four hidden", "hhhhD", true, true, DoneOnly},
            {"five done, pending only", "DDDDD", false, true, NoMarking},
            {"four done exactly", "DDDD", true, true, DoneOnly},
        };
        // Every row is added once per engine and named "engine: row name".
        for (const QString &engine : test::engines()) {
            for (const auto &r : rows)
                QTest::addRow("%s: %s", qPrintable(engine), r.name)
                    << engine << QString::fromLatin1(r.tasks) << r.done << r.pending << r.expected;
        }
    }
    void status()
    {
        QFETCH(QString, engine);
        QFETCH(QString, tasks);
        QFETCH(bool, markDone);
        QFETCH(bool, markPending);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        // Tasks on the neighbouring days must not count.
        addTask(ts.store(), QStringLiteral("before"), kDay.addDays(-1), QTime(23, 0), false);
        addTask(ts.store(), QStringLiteral("after"), kDay.addDays(1), QTime(0, 0), false);
        for (int i = 0; i < tasks.size(); ++i) {
            const QChar c = tasks.at(i);
            // Task i is set at 9+i o'clock, so the index order follows the string. 'D' makes it
            // done, and 'h' puts it in the Hidden category.
            addTask(ts.store(), QStringLiteral("t%1").arg(i), kDay, QTime(9 + i, 0), c == QLatin1Char('D'),
                    c == QLatin1Char('h') ? QStringLiteral("Hidden") : QStringLiteral("Office"));
        }
        // Reset on every row so that no filter setting carries over from the previous row.
        m_filter = FilterSettings();
        m_filter.setCategoryEntries({QStringLiteral("Office"), QStringLiteral("Hidden")});
        m_filter.categoryFilter = true;
        // Index 1 is "Hidden" in the entries just set, so tasks marked 'h' are filtered out.
        m_filter.categories.setSelected(1, false);
        Options o;
        o.colorDone = markDone;
        o.colorNotDone = markPending;
        // Opened on the date-time index, which both the single-day and many-day reads use.
        Table colour(ts.store(), QStringLiteral("dayvault"));
        colour.setIndexName(QStringLiteral("iDateTime"));
        colour.open();
        QTEST(dayTaskStatus(colour, kDay, o, filterCallback(m_filter)), "expected");

        // Many days at once give the same answers, the neighbours included.
        const QList<QDate> days{kDay.addDays(-1), kDay, kDay.addDays(1), kDay.addDays(2)};
        // The four days include kDay+2, which has no tasks at all.
        const QHash<QDate, int> all = dayTaskStatuses(colour, days, o, filterCallback(m_filter));
        // One entry is expected for every day asked, including days with no tasks.
        QCOMPARE(all.size(), days.size());
        QTEST(all.value(kDay), "expected");
        for (const QDate &d : days)
            QCOMPARE(all.value(d), dayTaskStatus(colour, d, o, filterCallback(m_filter)));
    }

    // On a holiday with a task status, the fill takes the task colour and the holiday colour moves
    // to the corner mark. With holiday colouring off, the holiday is ignored.
    void colours_data()
    {
        QTest::addColumn<bool>("holidaysOn");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<int>("status");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("mark"); // the holiday's corner on a day in task colours
        const QColor none;
        QTest::newRow("plain day") << true << false << int(NoMarking) << QColor(Qt::lightGray) << none;
        QTest::newRow("holiday without tasks") << true << true << int(NoMarking) << QColor(Qt::yellow) << none;
        QTest::newRow("holiday with a pending task")
            << true << true << int(Pending) << QColor(Qt::red) << QColor(Qt::yellow);
        QTest::newRow("holiday with done tasks")
            << true << true << int(DoneOnly) << QColor(Qt::cyan) << QColor(Qt::yellow);
        QTest::newRow("pending task, no holiday") << true << false << int(Pending) << QColor(Qt::red) << none;
        QTest::newRow("holidays not coloured") << false << true << int(NoMarking) << QColor(Qt::lightGray) << none;
        QTest::newRow("holidays not coloured, pending task")
            << false << true << int(Pending) << QColor(Qt::red) << none;
    }
    void colours()
    {
        QFETCH(bool, holidaysOn);
        QFETCH(bool, holiday);
        QFETCH(int, status);
        Options o;
        o.colorHolidays = holidaysOn;
        o.holidayBack = Qt::yellow;
        o.holidayText = Qt::darkBlue;
        o.notDoneBack = Qt::red;
        o.doneBack = Qt::cyan;
        // lightGray and black are the plain day's colours, so a day with no holiday and no marking
        // keeps the lightGray fill.
        const CellColours c = dayCellColours(o, holiday, status, Qt::lightGray, Qt::black);
        QTEST(c.fill, "fill");
        QTEST(c.mark, "mark");
    }
};

QTEST_GUILESS_MAIN(TestDayMarking)
#include "tst_daymarking.moc"
