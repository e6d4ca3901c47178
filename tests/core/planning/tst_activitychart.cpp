/*
 * Tests how ActivityChart lays a month's tasks onto a grid of days by time slots. The tests cover
 * rounding to slot starts, spill across midnight and month ends, overlap marks, shading order,
 * slot sizes, labels, the current-time slot, runs of joined slots and the one-line task text. The
 * helpers turn compact strings into place() calls and read the grid back as "day hh:mm mark"
 * strings, so each data row states its input and its result as plain text. The last test reads
 * tasks from an Events table in each store engine, checking the month window, the user match and
 * an installed FilterSettings. initTestCase sets the session's current user once, before any test
 * runs.
 */
#include "core/common/Session.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/planning/ActivityChart.h"
#include "core/records/Tables.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QtTest>

using namespace dv;

namespace {

// Any date in March 2001 selects the month. 2001 is not a leap year, so the day before day 1 is 28
// February.
const QDate kMarch(2001, 3, 1);

// Every taken or shaded slot of the chart as "day hh:mm mark", in order.
QStringList markedSlots(const ActivityChart &chart)
{
    QStringList list;
    // Days run from 1 to days() and slots from 0 to slotsPerDay - 1, so the list comes out day by
    // day in time order, which is the order the expected rows use.
    for (int day = 1; day <= chart.days(); ++day) {
        for (int slot = 0; slot < chart.interval().slotsPerDay; ++slot) {
            const SlotMark m = chart.mark(day, slot);
            // Free slots are left out, and the mark is printed as its character value, which is
            // how rows spell 'n', 'd' and '*'.
            if (m != SlotMark::Free)
                list << QStringLiteral("%1 %2 %3")
                            .arg(day)
                            .arg(chart.slotStart(slot).toString(QStringLiteral("hh:mm")))
                            .arg(QLatin1Char(char(m)));
        }
    }
    return list;
}

// "14 10:55 30 n": day of March (0 = 28 February), start, minutes, d or n.
void placeAll(ActivityChart &chart, const QStringList &tasks)
{
    for (const QString &t : tasks) {
        const QStringList p = t.split(QLatin1Char(' '));
        const int day = p.at(0).toInt();
        // Day 0 stands for 28 February, so a task can start before the month and spill into it.
        const QDate date = day == 0 ? QDate(2001, 2, 28) : QDate(2001, 3, day);
        // The time must have two-digit hours to match "hh:mm". A last field of "d" means done, and
        // anything else means not done.
        chart.place(date, QTime::fromString(p.at(1), QStringLiteral("hh:mm")), p.at(2).toInt(),
                    p.at(3) == QLatin1String("d"));
    }
}

// Subject repeats the recno so that read results can be checked by subject. Who defaults to the
// user set in initTestCase, with the trailing semicolon used in Who lists.
void addTask(Store &store, const QString &recno, const QDate &date, const QTime &time, int duration, bool done,
             const QString &who = QStringLiteral("ABC;"))
{
    test::insertRow(store, TableNames::Events,
                    {{"Recno", recno},
                     {"Date", date},
                     {"Time", time},
                     {"Duration", duration},
                     {"Who", who},
                     {"Done", done},
                     {"Subject", recno},
                     {"Category", QStringLiteral("Office")}});
}

} // namespace

// Which slots of the activity grid a month's tasks take.
class TestActivityChart : public QObject {
    Q_OBJECT

    FilterSettings m_filter;

private Q_SLOTS:
    void initTestCase() { Session::current().currentUserId = QStringLiteral("ABC"); }

    void placement_data()
    {
        QTest::addColumn<int>("choice"); // 0: 15 minutes, 1: 30 minutes, 2: one hour
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<QStringList>("expected");
        const auto l = [](std::initializer_list<const char *> items) {
            QStringList list;
            for (const char *i : items)
                list << QString::fromLatin1(i);
            return list;
        };
        // With 15-minute slots, 10:55 falls in slot 43 (10:45). A zero-minute task still takes the
        // slot it starts in.
        QTest::newRow("10:55 lies in the 10:45 quarter") << 0 << l({"14 10:55 0 n"}) << l({"14 10:45 n"});
        QTest::newRow("10:55 lies in the 10:30 half hour") << 1 << l({"14 10:55 0 n"}) << l({"14 10:30 n"});
        QTest::newRow("10:55 lies in the 10:00 hour") << 2 << l({"14 10:55 0 d"}) << l({"14 10:00 d"});
        QTest::newRow("an hour takes four quarters")
            << 0 << l({"14 09:00 60 n"}) << l({"14 09:00 n", "14 09:15 n", "14 09:30 n", "14 09:45 n"});
        // 09:00 plus 16 minutes ends at 09:16, past the 09:15 boundary, so a second quarter is
        // taken. Ending exactly on 09:15, as in the next row, takes only one.
        QTest::newRow("16 minutes take two quarters") << 0 << l({"14 09:00 16 n"}) << l({"14 09:00 n", "14 09:15 n"});
        QTest::newRow("15 minutes take one quarter") << 0 << l({"14 09:00 15 d"}) << l({"14 09:00 d"});
        // 09:45 plus 30 minutes ends at 10:15, so the task touches both the 09:00 and the 10:00
        // hour.
        QTest::newRow("half an hour across two hour slots")
            << 2 << l({"14 09:45 30 n"}) << l({"14 09:00 n", "14 10:00 n"});
        // 09:15 to 10:15 in half hours touches 09:00, 09:30 and 10:00.
        QTest::newRow("an hour from a quarter past takes three half hours")
            << 1 << l({"14 09:15 60 n"}) << l({"14 09:00 n", "14 09:30 n", "14 10:00 n"});
        // '*' marks a slot taken by more than one task, whatever their done states. The next row
        // shows that even two done tasks give '*'.
        QTest::newRow("overlapping tasks share the middle slot")
            << 1 << l({"14 09:00 60 n", "14 09:30 60 d"}) << l({"14 09:00 n", "14 09:30 *", "14 10:00 d"});
        QTest::newRow("two done tasks at once are several")
            << 2 << l({"14 09:00 0 d", "14 09:10 20 d"}) << l({"14 09:00 *"});
        // The end is exclusive: a task ending at 09:30 does not take the 09:30 slot.
        QTest::newRow("adjacent tasks do not overlap")
            << 1 << l({"14 09:00 30 n", "14 09:30 30 d"}) << l({"14 09:00 n", "14 09:30 d"});
        // 23:30 plus 90 minutes ends at 01:00 on the 15th. The 01:00 hour is not taken because the
        // end is exclusive.
        QTest::newRow("past midnight into the next day")
            << 2 << l({"14 23:30 90 n"}) << l({"14 23:00 n", "15 00:00 n"});
        // 23:00 plus 120 minutes on 28 February ends at 01:00 on 1 March, giving the 00:00 and
        // 00:30 slots. The 20:00 task lies wholly before the month and marks nothing.
        QTest::newRow("the evening before the month reaches day 1")
            << 1 << l({"0 23:00 120 d", "0 20:00 60 n"}) << l({"1 00:00 d", "1 00:30 d"});
        // The task would run on to 00:30 on 1 April, and slots past day 31 are dropped.
        QTest::newRow("the month's last evening stops at its end") << 1 << l({"31 23:30 60 n"}) << l({"31 23:30 n"});
    }
    void placement()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, tasks);
        ActivityChart chart(kMarch, SlotInterval::fromChoice(choice));
        placeAll(chart, tasks);
        QTEST(markedSlots(chart), "expected");
    }

    void intervals_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("slots");
        // slotsPerDay is 1440 divided by minutes, for example 1440 / 15 = 96.
        QTest::newRow("15 minutes") << 0 << 15 << 96;
        QTest::newRow("30 minutes") << 1 << 30 << 48;
        QTest::newRow("one hour") << 2 << 60 << 24;
        // A choice outside 0 to 2 falls back to 30-minute slots, the same as choice 1.
        QTest::newRow("unknown choice") << 7 << 30 << 48;
    }
    void intervals()
    {
        QFETCH(int, choice);
        const SlotInterval i = SlotInterval::fromChoice(choice);
        QTEST(i.minutes, "minutes");
        QTEST(i.slotsPerDay, "slots");
    }

    void shadesGiveWayToTasks()
    {
        // Hour slots are used, so slot 8 is 08:00 and slot 9 is 09:00.
        ActivityChart chart(kMarch, SlotInterval::fromChoice(2));
        chart.shadeDay(3, true, false, false);  // Saturday
        chart.shadeDay(14, false, true, false); // today
        // With all three flags set, the Holiday mark wins over Weekend and Today.
        chart.shadeDay(4, true, true, true);    // a holiday on a Sunday that is today
        chart.place(QDate(2001, 3, 3), QTime(9, 0), 60, false);
        chart.place(QDate(2001, 3, 14), QTime(9, 0), 60, true);
        // A task's mark replaces the shade only in the slots the task takes. The rest of the day
        // keeps the shade.
        QCOMPARE(chart.mark(3, 8), SlotMark::Weekend);
        QCOMPARE(chart.mark(3, 9), SlotMark::NotDone);
        QCOMPARE(chart.mark(14, 8), SlotMark::Today);
        QCOMPARE(chart.mark(14, 9), SlotMark::Done);
        QCOMPARE(chart.mark(4, 0), SlotMark::Holiday);
        QCOMPARE(chart.mark(5, 0), SlotMark::Free);
        // Shading after placing leaves the tasks.
        chart.shadeDay(3, false, false, true);
        QCOMPARE(chart.mark(3, 9), SlotMark::NotDone);
        QCOMPARE(chart.mark(3, 8), SlotMark::Holiday);
    }

    void leapFebruary()
    {
        // days() counts the days of the month holding the given date: 29 in 2000, a leap year, and
        // 28 in 2001.
        QCOMPARE(ActivityChart(QDate(2000, 2, 10), SlotInterval::fromChoice(1)).days(), 29);
        QCOMPARE(ActivityChart(QDate(2001, 2, 10), SlotInterval::fromChoice(1)).days(), 28);
    }

    void labels_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("label");
        // The label is slot times interval minutes on a 12-hour clock with "a" or "p". Midnight
        // shows as 12:00 a, and slot 39 × 15 = 585 minutes gives 09:45 a.
        QTest::newRow("midnight") << 0 << 0 << QStringLiteral("12:00 a");
        QTest::newRow("quarter to ten") << 0 << 39 << QStringLiteral("09:45 a");
        QTest::newRow("noon") << 1 << 24 << QStringLiteral("12:00 p");
        // 27 × 30 = 810 minutes, which is 13:30 and is shown as 01:30 p.
        QTest::newRow("half past one") << 1 << 27 << QStringLiteral("01:30 p");
        QTest::newRow("eleven at night") << 2 << 23 << QStringLiteral("11:00 p");
    }
    void labels()
    {
        QFETCH(int, choice);
        QFETCH(int, slot);
        QTEST(ActivityChart(kMarch, SlotInterval::fromChoice(choice)).slotLabel(slot), "label");
    }

    void currentTime_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("slot");
        // 10:10 lies inside slot 20 (10:00 to 10:30). The result -1 means no slot is marked.
        QTest::newRow("inside a half hour") << 1 << QTime(10, 10) << 20;
        // A time exactly on a slot's start gives -1, while one second later gives that slot.
        QTest::newRow("on a slot's start") << 1 << QTime(10, 0) << -1;
        QTest::newRow("a second after the start") << 2 << QTime(10, 0, 1) << 10;
        // 23:50 lies in slot 47, the last half hour of the day, and gives -1. With quarters, 23:35
        // still gives slot 94, the one before the last of 96.
        QTest::newRow("the day's last slot never") << 1 << QTime(23, 50) << -1;
        QTest::newRow("the slot before it") << 0 << QTime(23, 35) << 94;
    }
    void currentTime()
    {
        QFETCH(int, choice);
        QFETCH(QTime, now);
        QTEST(ActivityChart(kMarch, SlotInterval::fromChoice(choice)).currentSlot(now), "slot");
    }

    void blockListsTheTasksOfItsRun()
    {
        // Half-hour slots are used. "first" takes slots 18 and 19, "joined" (10:10 to 10:30) takes
        // slot 20, and "afternoon" takes slot 28.
        ActivityChart chart(kMarch, SlotInterval::fromChoice(1));
        const QList<ChartTask> tasks{
            {QDate(2001, 3, 14), QTime(9, 0), 60, false, {}, {}, QStringLiteral("first")},
            {QDate(2001, 3, 14), QTime(10, 10), 20, true, {}, {}, QStringLiteral("joined")},
            {QDate(2001, 3, 14), QTime(14, 0), 30, false, {}, {}, QStringLiteral("afternoon")},
            {QDate(2001, 2, 28), QTime(23, 30), 60, false, {}, {}, QStringLiteral("late")},
        };
        for (const ChartTask &t : tasks)
            chart.place(t.date, t.time, t.duration, t.done);
        const auto listed = [&](int day, int slot) {
            const ActivityChart::Block b = chart.blockAt(day, slot);
            QStringList names;
            for (const ChartTask &t : tasks) {
                // covers() decides from the task and the block on that day, so every task in the
                // same unbroken run of taken slots is listed, even from a slot the task itself
                // does not take.
                if (chart.covers(t, day, b))
                    names << t.subject;
            }
            return names;
        };
        QCOMPARE(listed(14, 19), QStringList({QStringLiteral("first"), QStringLiteral("joined")}));
        QCOMPARE(listed(14, 28), QStringList({QStringLiteral("afternoon")}));
        QCOMPARE(listed(14, 27), QStringList()); // the free slot before it
        // "late" starts at 23:30 on 28 February and fills slot 0 of 1 March, so it is listed for
        // day 1.
        QCOMPARE(listed(1, 0), QStringList({QStringLiteral("late")}));
        const ActivityChart::Block b = chart.blockAt(14, 20);
        // Slots 18 to 20 form one run, and end is one past its last slot.
        QCOMPARE(b.first, 18);
        QCOMPARE(b.end, 21);
    }

    void taskLine()
    {
        const ChartTask t{
            QDate(2001, 3, 14),      QTime(9, 30), 90, false, QStringLiteral("ABC;DEF;"), QStringLiteral("Office"),
            QStringLiteral("Budget")};
        // The line holds the day of the month, " - ", the time text passed in, two spaces, the
        // duration when it is not zero, who, category, [pending] or [done], and then the subject.
        QCOMPARE(chartTaskLine(t, QStringLiteral("09:30")),
                 QStringLiteral("14 - 09:30  (1 hr 30 min) ABC;DEF; Office [pending] Budget"));
        ChartTask bare = t;
        bare.duration = 0;
        bare.done = true;
        bare.subject = QString(200, QLatin1Char('x'));
        const QString line = chartTaskLine(bare, QStringLiteral("09:30"));
        // A zero duration drops the bracketed time, and a 200-character subject is cut so the
        // whole line is 100 characters.
        QCOMPARE(line.size(), 100);
        QVERIFY(line.startsWith(QStringLiteral("14 - 09:30  ABC;DEF; Office [done] x")));
    }

    void readsTheMonth_data() { test::addEngineRows(); }
    void readsTheMonth()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Store &s = ts.store();
        // 23:00 plus 120 minutes on 27 February ends at 01:00 on 28 February, never reaching
        // March. feb28 reaches 1 March and is expected in the results.
        addTask(s, QStringLiteral("feb27"), QDate(2001, 2, 27), QTime(23, 0), 120, false);
        addTask(s, QStringLiteral("feb28"), QDate(2001, 2, 28), QTime(23, 0), 120, false);
        addTask(s, QStringLiteral("mine"), QDate(2001, 3, 14), QTime(9, 0), 30, false);
        addTask(s, QStringLiteral("all"), QDate(2001, 3, 14), QTime(8, 0), 30, true, QStringLiteral("Everybody"));
        addTask(s, QStringLiteral("other"), QDate(2001, 3, 14), QTime(10, 0), 30, false, QStringLiteral("ABCD;"));
        addTask(s, QStringLiteral("done"), QDate(2001, 3, 31), QTime(10, 0), 30, true, QStringLiteral("ABCD;"));
        addTask(s, QStringLiteral("april"), QDate(2001, 4, 1), QTime(0, 0), 30, false);
        Table events(s, TableNames::Events);
        // The DateTime index makes reads come out by date, then time: "all" at 08:00 comes before
        // "mine" at 09:00.
        events.setIndexName(IndexNames::DateTime);
        events.open();
        const auto subjects = [](const QList<ChartTask> &tasks) {
            QStringList list;
            for (const ChartTask &t : tasks)
                list << t.subject;
            return list;
        };
        // 20 March selects the month, and an empty user lists everyone's tasks. "april" lies after
        // the month's end and is left out.
        QCOMPARE(subjects(readChartTasks(events, QDate(2001, 3, 20), QString())),
                 QStringList({"feb28", "all", "mine", "other", "done"}));
        // A person: tasks naming that user (not a longer ID that contains it) and tasks for everybody.
        QCOMPARE(subjects(readChartTasks(events, QDate(2001, 3, 20), QStringLiteral("ABC"))),
                 QStringList({"feb28", "all", "mine"}));
        // The filter installed on the handle applies.
        m_filter = FilterSettings();
        // excludeDone drops "all" and "done". The pointer given to installFilter refers to a
        // member, which lives as long as the test object.
        m_filter.excludeDone = true;
        installFilter(events, &m_filter);
        QCOMPARE(subjects(readChartTasks(events, QDate(2001, 3, 20), QString())),
                 QStringList({"feb28", "mine", "other"}));
        // With the user match and excludeDone both applied, the result is feb28 and then mine, so
        // index 1 is "mine" with its stored fields.
        const QList<ChartTask> read = readChartTasks(events, QDate(2001, 3, 20), QStringLiteral("ABC"));
        QCOMPARE(read.at(1).time, QTime(9, 0));
        QCOMPARE(read.at(1).duration, 30);
        QCOMPARE(read.at(1).who, QStringLiteral("ABC;"));
    }
};

QTEST_GUILESS_MAIN(TestActivityChart)
#include "tst_activitychart.moc"
