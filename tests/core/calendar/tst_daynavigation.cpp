/*
 * Tests goForward and goBack, which step from a date to the next or previous day that has a task
 * the filter accepts. Done tasks count; if no such day exists, they return the starting date. It
 * also tests DayPreviewLines, which turns one day's tasks and holidays into preview text. Each
 * store-backed row builds a new store per engine. hidingPersonal rebuilds the member filter so
 * that only the Office category passes.
 */
#include "core/calendar/DayNavigation.h"
#include "core/calendar/DayPreviewLines.h"
#include "core/common/Clock.h"
#include "core/common/Session.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/settings/DisplayFormats.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QtTest>

using namespace dv;

namespace {
// All tasks default to the Office category, are not done, and belong to "ABC;".
void addTask(Store &store, const QDate &date, const QTime &time, const QString &subject, bool done = false,
             const QString &category = QStringLiteral("Office"))
{
    // The static counter never resets, so every inserted row gets a new Recno (r1, r2, ...) across
    // all rows and engines.
    static int n = 0;
    test::insertRow(store, QStringLiteral("dayvault"),
                    {{"Recno", QStringLiteral("r%1").arg(++n)},
                     {"Date", date},
                     {"Time", time},
                     {"Subject", subject},
                     {"Who", QStringLiteral("ABC;")},
                     {"Done", done},
                     {"Category", category}});
}
} // namespace

// Next and prior day with a visible task; the day preview's lines.
class TestDayNavigation : public QObject {
    Q_OBJECT

    FilterSettings m_filter;

    // Deselects index 1, "Personal", in a new FilterSettings held in the member, and returns the
    // callback built on it.
    Table::Filter hidingPersonal()
    {
        m_filter = FilterSettings();
        m_filter.setCategoryEntries({QStringLiteral("Office"), QStringLiteral("Personal")});
        m_filter.categoryFilter = true;
        m_filter.categories.setSelected(1, false);
        return filterCallback(m_filter);
    }

private Q_SLOTS:
    void initTestCase() { Session::current().currentUserId = QStringLiteral("ABC"); }

    void steps_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QDate>("expected");
        // With no accepted task further in the asked direction, the start date comes back
        // unchanged. Going back from 1 June, past every task, lands on 25 March.
        for (const QString &e : test::engines()) {
            // Tasks: 5 March, 10 March (personal, hidden), 20 March (done), 25 March.
            QTest::addRow("%s: forward skips the hidden day", qPrintable(e))
                << e << QDate(2001, 3, 5) << true << QDate(2001, 3, 20);
            QTest::addRow("%s: forward counts done tasks", qPrintable(e))
                << e << QDate(2001, 3, 19) << true << QDate(2001, 3, 20);
            QTest::addRow("%s: forward from the last stays", qPrintable(e))
                << e << QDate(2001, 3, 25) << true << QDate(2001, 3, 25);
            QTest::addRow("%s: forward after everything stays", qPrintable(e))
                << e << QDate(2001, 6, 1) << true << QDate(2001, 6, 1);
            QTest::addRow("%s: back skips the hidden day", qPrintable(e))
                << e << QDate(2001, 3, 20) << false << QDate(2001, 3, 5);
            QTest::addRow("%s: back from a day with a task", qPrintable(e))
                << e << QDate(2001, 3, 25) << false << QDate(2001, 3, 20);
            QTest::addRow("%s: back from the first stays", qPrintable(e))
                << e << QDate(2001, 3, 5) << false << QDate(2001, 3, 5);
            QTest::addRow("%s: back after everything", qPrintable(e))
                << e << QDate(2001, 6, 1) << false << QDate(2001, 3, 25);
        }
    }
    void steps()
    {
        QFETCH(QString, engine);
        QFETCH(QDate, from);
        QFETCH(bool, forward);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addTask(ts.store(), QDate(2001, 3, 5), QTime(9, 0), QStringLiteral("a"));
        addTask(ts.store(), QDate(2001, 3, 10), QTime(9, 0), QStringLiteral("b"), false, QStringLiteral("Personal"));
        addTask(ts.store(), QDate(2001, 3, 20), QTime(9, 0), QStringLiteral("c"), true);
        addTask(ts.store(), QDate(2001, 3, 25), QTime(9, 0), QStringLiteral("d"));
        Table search(ts.store(), QStringLiteral("dayvault"));
        search.setIndexName(QStringLiteral("iDateTime"));
        const Table::Filter accepts = hidingPersonal();
        // The same callback is set on the table and also passed to the step functions.
        search.setFilter(accepts);
        search.setFiltered(true);
        search.open();
        const QDate got = forward ? goForward(search, from, accepts) : goBack(search, from, accepts);
        QTEST(got, "expected");
    }

    void previewLines_data() { test::addEngineRows(); }
    void previewLines()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        const QDate day(2001, 3, 14);
        // Tasks are inserted out of time order, so the sorted output below shows that the lines
        // are ordered by time.
        addTask(ts.store(), day, QTime(14, 0), QStringLiteral("Budget review"));
        addTask(ts.store(), day, QTime(9, 0), QStringLiteral("Post"), true);
        addTask(ts.store(), day, QTime(8, 30), QStringLiteral("Call Anna"));
        addTask(ts.store(), day, QTime(10, 0), QStringLiteral("Dentist"), false, QStringLiteral("Personal"));
        addTask(ts.store(), day.addDays(1), QTime(8, 0), QStringLiteral("Tomorrow"));
        Table search(ts.store(), QStringLiteral("dayvault"));
        search.setIndexName(QStringLiteral("iDateTime"));
        search.open();
        // The table itself is unfiltered here; the filter reaches the preview only through the
        // callback.
        const QStringList lines = DayPreviewLines::taskLines(search, day, hidingPersonal());
        const auto t = [](int h, int m) { return DisplayFormats::timeText(QTime(h, m)); };
        // The expected lines are a pending count, a blank, the pending tasks sorted by time, a
        // blank, a completed count, a blank, then the done tasks. Dentist (Personal) and the next
        // day's task are left out, so the pending count is 2.
        QCOMPARE(lines, (QStringList{QStringLiteral("2 Pending tasks"), QString(), t(8, 30) + "\tCall Anna",
                                     t(14, 0) + "\tBudget review", QString(), QStringLiteral("1 Completed tasks"),
                                     QString(), t(9, 0) + "\tPost"}));
        // A day with no tasks gives no lines at all, not even the count headers.
        QVERIFY(DayPreviewLines::taskLines(search, day.addDays(5), hidingPersonal()).isEmpty());
        // Holidays come out as a count header, one line per holiday, then a blank.
        QCOMPARE(DayPreviewLines::holidayLines({QStringLiteral("Easter\tEverybody")}),
                 (QStringList{QStringLiteral("1 Holidays"), QStringLiteral("Easter\tEverybody"), QString()}));
    }
};

QTEST_GUILESS_MAIN(TestDayNavigation)
#include "tst_daynavigation.moc"
