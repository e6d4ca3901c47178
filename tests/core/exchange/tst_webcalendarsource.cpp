/*
 * Tests WebCalendarSource, which provides the day-cell texts and detail lines that
 * WebCalendarWriter turns into pages, on each storage engine. seed fills a store with tasks and a
 * holiday. FixedWorld fixes the clock and the current user before a source is built over the
 * store, with or without a FilterSettings. The tests check escaping, order, privacy and done-task
 * filtering, and that a whole month needs only a few SQL statements, counted by a message handler
 * on the engine's SQL log category.
 */
#include "core/datastore/EngineLog.h"
#include "core/exchange/WebCalendar.h"
#include "core/exchange/WebCalendarSource.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"
#include "support/FixedWorld.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QLoggingCategory>
#include <QtTest>

using namespace dv;

namespace {

// Defaults describe a public, open task without an alarm. Each entry in more replaces the field
// with its key or is appended, e.g. {"Alarm", true} turns the alarm on.
test::Fields task(const char *recno, const QDate &date, const QVariant &time, const QString &subject,
                  const QString &category, test::Fields more = {})
{
    test::Fields f{
        {"Recno", recno},          {"Date", date},  {"Time", time},  {"Subject", subject}, {"Category", category},
        {"Who", "ANN;"},           {"From", "ANN"}, {"Done", false}, {"Alarm", false},     {"Private", false},
        {"Priority", "3 - Normal"}};
    for (const auto &[k, v] : more) {
        bool replaced = false;
        for (auto &e : f)
            if (e.first == k)
                e.second = v, replaced = true;
        if (!replaced)
            f.append({k, v});
    }
    return f;
}

// March 2001 of ANN's office: three tasks on the 9th (one without a time,
// one done with a subject full of markup and notes), a private task of
// ANN's and one of BOB's on the 10th, a holiday on the 4th and a task in
// April.
void seed(Store &store)
{
    const QDate ninth(2001, 3, 9);
    // T3's time is a null QVariant of type QTime, a task with no time. T5 belongs to another user
    // and is private, so it must never appear.
    test::insertRows(
        store, TableNames::Events,
        {task("T1", ninth, QTime(9, 30), "Meet the bank", "Work", {{"Alarm", true}}),
         task("T2", ninth, QTime(8, 0), "<b>&\"", "R&D",
              {{"Done", true}, {"Who", "Everybody"}, {"Description", "<p>First line</p><p>Second &lt;line&gt;</p>"}}),
         task("T3", ninth, QVariant(QMetaType(QMetaType::QTime)), "All day", "Home"),
         task("T4", QDate(2001, 3, 10), QTime(10, 0), "Own secret", "Mine", {{"Private", true}}),
         task("T5", QDate(2001, 3, 10), QTime(11, 0), "Bob secret", "Bobs",
              {{"Private", true}, {"Who", "BOB;"}, {"From", "BOB"}}),
         task("T6", QDate(2001, 4, 9), QTime(9, 0), "April task", "April")});
    // A global holiday on 4 March whose name holds '&', '<' and '>' to test escaping.
    test::insertRows(store, TableNames::Holidays,
                     {{{"Recno", "H1"},
                       {"Holiday", "Spring & <Fun>"},
                       {"Fixed", false},
                       {"Floating", false},
                       {"Imonth", 3},
                       {"MonthDay", 4},
                       {"Global", true},
                       {"Who", "Everybody"},
                       {"QUntil", false}}});
}

// Raised by countStatements only while it is installed as the message handler.
int g_statements = 0;
QtMessageHandler g_previous = nullptr;
// Counts messages of the dv.engine.sql category and forwards all others to the handler that was
// installed before it.
void countStatements(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && qstrcmp(context.category, "dv.engine.sql") == 0)
        ++g_statements;
    else
        g_previous(type, context, text);
}

} // namespace

class TestWebCalendarSource : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dayCellShowsHolidayAndTasks_data() { test::addEngineRows(); }
    void dayCellShowsHolidayAndTasks()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        // Fixes now at 1 March 2001, 08:00 and the user at the owner of most seeded tasks, so that
        // user's private tasks count as their own.
        test::FixedWorld world(QDateTime(QDate(2001, 3, 1), QTime(8, 0)), "ANN");
        test::TestStore ts(engine);
        seed(ts.store());
        // Each task line in a cell is its time, a space and its category; the subject never
        // appears. A task without a time therefore starts with a space.
        WebCalendarSource source(ts.store(), nullptr);
        // A holiday alone: only its blue line, escaped.
        QCOMPARE(source.dayText(QDate(2001, 3, 4)),
                 QStringLiteral("<font color=\"Blue\">Spring &amp; &lt;Fun&gt;</font><br>"));
        QCOMPARE(source.dayText(QDate(2001, 3, 5)), QString());
        // In date and time order, the task without a time first.
        QCOMPARE(source.dayText(QDate(2001, 3, 9)), QStringLiteral(" Home<br>08:00:00 R&amp;D<br>09:30:00 Work<br>"));
        // Another month is read when asked for.
        QCOMPARE(source.dayText(QDate(2001, 4, 9)), QStringLiteral("09:00:00 April<br>"));
    }

    void detailLinesAreEscaped_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("notes");
        for (const QString &engine : test::engines()) {
            QTest::addRow("%s, subject only", qPrintable(engine)) << engine << false;
            QTest::addRow("%s, with notes", qPrintable(engine)) << engine << true;
        }
    }
    void detailLinesAreEscaped()
    {
        QFETCH(QString, engine);
        QFETCH(bool, notes);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(QDateTime(QDate(2001, 3, 1), QTime(8, 0)), "ANN");
        test::TestStore ts(engine);
        seed(ts.store());
        WebCalendarSource source(ts.store(), nullptr);
        // Pre-filled to show that detailLines replaces the list instead of appending.
        QStringList lines{QStringLiteral("left over")};
        source.detailLines(lines, notes, QDate(2001, 3, 9));
        // Fields are tab-separated: day, time (blank when none), category, alarm, done, who and
        // escaped subject. With notes, ' - ' follows, plus the description's paragraphs joined by
        // <br>, even when a task has no description.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("9\t\tHome\tFalse\tFalse\tANN;\tAll day") +
                               (notes ? QStringLiteral(" - ") : QString()));
        QCOMPARE(lines[1], QStringLiteral("9\t08:00:00\tR&amp;D\tFalse\tTrue\tEverybody\t&lt;b&gt;&amp;&quot;") +
                               (notes ? QStringLiteral(" - First line<br>Second &lt;line&gt;") : QString()));
        QCOMPARE(lines[2], QStringLiteral("9\t09:30:00\tWork\tTrue\tFalse\tANN;\tMeet the bank") +
                               (notes ? QStringLiteral(" - ") : QString()));
        // The page shows the subject as typed.
        const WebCalendarWriter writer(source.dayTextProvider(), source.detailLinesProvider());
        const QString page = writer.monthPage(QDate(2001, 3, 1), true, notes).join(QLatin1Char('\n'));
        QVERIFY(page.contains(QLatin1String("align=\"left\">&lt;b&gt;&amp;&quot;")));
        QVERIFY(!page.contains(QLatin1String("<b>&")));
    }

    void rejectedTasksAreNotPublished_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("excludeDone");
        for (const QString &engine : test::engines()) {
            QTest::addRow("%s, no filter", qPrintable(engine)) << engine << false;
            QTest::addRow("%s, done tasks filtered out", qPrintable(engine)) << engine << true;
        }
    }
    void rejectedTasksAreNotPublished()
    {
        QFETCH(QString, engine);
        QFETCH(bool, excludeDone);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(QDateTime(QDate(2001, 3, 1), QTime(8, 0)), "ANN");
        test::TestStore ts(engine);
        seed(ts.store());
        FilterSettings filter;
        filter.excludeDone = excludeDone;
        // Done tasks are dropped only when excludeDone is set.
        WebCalendarSource source(ts.store(), &filter);
        const WebCalendarWriter writer(source.dayTextProvider(), source.detailLinesProvider());
        const QString page = writer.monthPage(QDate(2001, 3, 1), true, true).join(QLatin1Char('\n'));
        // ANN's own private task shows; BOB's never does, in no part of the page.
        QVERIFY(page.contains(QLatin1String("Own secret")));
        QVERIFY(page.contains(QLatin1String("10:00:00 Mine<br>")));
        // 'Bob' covers both the other user's private subject and its category.
        QVERIFY(!page.contains(QLatin1String("Bob")));
        QCOMPARE(page.contains(QLatin1String("R&amp;D")), !excludeDone);
        QVERIFY(page.contains(QLatin1String("Meet the bank")));
    }

    void aMonthIsReadWithAFewStatements_data() { test::addEngineRows(); }
    void aMonthIsReadWithAFewStatements()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(QDateTime(QDate(2001, 3, 1), QTime(8, 0)), "ANN");
        test::TestStore ts(engine);
        seed(ts.store());
        QList<test::Fields> many;
        for (int day = 1; day <= 31; ++day)
            many << task(qPrintable(QStringLiteral("M%1").arg(day)), QDate(2001, 3, day), QTime(7, 0),
                         QStringLiteral("Daily"), QStringLiteral("Routine"));
        // One routine task for each day of March, on top of the seed.
        test::insertRows(ts.store(), TableNames::Events, many);
        WebCalendarSource source(ts.store(), nullptr);
        const WebCalendarWriter writer(source.dayTextProvider(), source.detailLinesProvider());
        // Turns on the SQL debug category so each statement is logged, then installs the counter.
        // Both are undone before any check, so a failing check leaves logging as it was.
        QLoggingCategory::setFilterRules(QStringLiteral("dv.engine.sql.debug=true"));
        g_statements = 0;
        g_previous = qInstallMessageHandler(countStatements);
        const QStringList page = writer.monthPage(QDate(2001, 3, 1), true, true);
        qInstallMessageHandler(g_previous);
        QLoggingCategory::setFilterRules(QString());
        // Each of the 31 routine tasks shows in the details table.
        QCOMPARE(page.count(QStringLiteral("<td class=detail valign=\"top\" align=\"center\">Routine</td>")), 31);
        // Not one read per day (31 days, day cells and details).
        QVERIFY2(g_statements > 0 && g_statements <= 10, qPrintable(QString::number(g_statements)));
    }
};

QTEST_MAIN(TestWebCalendarSource)
#include "tst_webcalendarsource.moc"
