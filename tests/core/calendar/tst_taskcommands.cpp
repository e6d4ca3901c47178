/*
 * Tests TaskCommands: the delete question texts, deleting a task that belongs to a repeating
 * series, moving a task to the to-do list and back, moving a task to a date, and picking the to-do
 * sort order for a column title. init builds a new FixedWorld with the clock at kNow, user ABC and
 * default alarm options, and cleanup drops it. The store tests open a DataModule on a new store
 * per engine and queue prompt answers in a ScriptedPrompter. Results are checked by counting rows
 * in dayvault, tasknone and the taskpdel and taskndel tables.
 */
#include "core/calendar/TaskCommands.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "support/FixedWorld.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QtTest>
#include <optional>

using namespace dv;

namespace {
const QDate kDay(2001, 3, 14);
// 10 March 2001 at 15:45; a to-do moved back to a task takes this time.
const QDateTime kNow(QDate(2001, 3, 10), QTime(15, 45, 0));

// Opens its own handle and scans every row. With no field given it counts them all; otherwise it
// counts rows whose string value equals value.
int count(Store &store, const QString &table, const QString &field = QString(), const QString &value = QString())
{
    Table t(store, table);
    t.open();
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        n += field.isEmpty() || t.asString(field) == value ? 1 : 0;
    return n;
}

// Puts the events handle on the task with this subject on kDay.
void select(DataModule &dm, const QString &subject)
{
    // Uses the module's shared events handle, so the commands under test act on the row it is left
    // on.
    Table &t = dm.tblEvents;
    t.setRange(kDay, kDay);
    for (t.first(); !t.eof(); t.next()) {
        if (t.asString("Subject") == subject)
            return;
    }
    QFAIL("task not found");
}
} // namespace

class TestTaskCommands : public QObject {
    Q_OBJECT
    std::optional<test::FixedWorld> m_world;

private Q_SLOTS:
    void init()
    {
        // Clock at kNow and ABC as the current user for each test.
        m_world.emplace(kNow, QStringLiteral("ABC"));
        Options &o = m_world->options();
        // A to-do copied back to a task picks up these defaults instead of the task's own alarm
        // settings.
        o.defaultLeadTimeMinutes = 5;
        o.defaultSoundFile = QStringLiteral("/snd/default.wav");
    }
    void cleanup() { m_world.reset(); }

    void questionTexts()
    {
        const QString subject80 = QString(80, QLatin1Char('x'));
        // An 80-character subject is cut to 50 characters and followed by "...", after the time
        // text.
        QCOMPARE(TaskCommands::deleteTaskQuestion(QStringLiteral("9:00 AM"), subject80),
                 QStringLiteral("Really delete \"9:00 AM ") + QString(50, QLatin1Char('x')) + QStringLiteral("...\"?"));
        QCOMPARE(TaskCommands::deleteTodoQuestion(QStringLiteral("Order paper")),
                 QStringLiteral("Really delete to-do \"Order paper\" task?"));
    }

    void deleteSeriesMember_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("seriesLeft");
        QTest::addColumn<int>("trashed");
        for (const QString &e : test::engines()) {
            // Answers are used in order: first the series question, then the single-delete
            // question when confirm is on. "No, Yes" deletes only the selected member, leaving 2
            // of 3. "Yes" trashes all 3 after one question. With confirm off, the series question
            // is still asked, and "No" deletes the member without a second question.
            QTest::addRow("%s: No, then Yes to the single question", qPrintable(e))
                << e << QList<bool>{false, true} << true << 2 << 2 << 1;
            QTest::addRow("%s: No, then No", qPrintable(e)) << e << QList<bool>{false, false} << true << 2 << 3 << 0;
            QTest::addRow("%s: Yes deletes the series", qPrintable(e)) << e << QList<bool>{true} << true << 1 << 0 << 3;
            QTest::addRow("%s: confirm off still asks for the series", qPrintable(e))
                << e << QList<bool>{false} << false << 1 << 2 << 1;
        }
    }
    void deleteSeriesMember()
    {
        QFETCH(QString, engine);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, confirm);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        DataModule dm(ts.store());
        dm.openAll();
        // "self" makes the master carry its own key, so all three meeting rows count under
        // MasterRecno: 3 remain when nothing is deleted.
        const QString master =
            test::addTaskWithRules(dm, kDay.addDays(-7), QTime(9, 0), QStringLiteral("Team meeting"), "self");
        test::addTaskWithRules(dm, kDay, QTime(9, 0), QStringLiteral("Team meeting"), master);
        test::addTaskWithRules(dm, kDay.addDays(7), QTime(9, 0), QStringLiteral("Team meeting"), master);
        test::addTaskWithRules(dm, kDay, QTime(11, 0), QStringLiteral("Unrelated"));
        // Picks the kDay member of the series, not the master dated a week earlier.
        select(dm, QStringLiteral("Team meeting"));

        ScriptedPrompter prompter;
        for (bool a : answers)
            prompter.answer(a);
        TaskCommands::deleteTask(dm, QStringLiteral("9:00 AM"), confirm);
        const QStringList asked = prompter.texts(Prompter::Kind::Question);
        QTEST(int(asked.size()), "questions");
        QCOMPARE(asked.value(0), QStringLiteral("This is a repeating event.  Delete ALL associated repeating events?"));
        if (asked.size() > 1)
            QCOMPARE(asked.at(1), QStringLiteral("Really delete \"9:00 AM Team meeting...\"?"));
        QTEST(count(ts.store(), "dayvault", "MasterRecno", master), "seriesLeft");
        QTEST(count(ts.store(), "taskpdel"), "trashed");
        // The unrelated task on the same day must survive even a whole-series delete.
        QCOMPARE(count(ts.store(), "dayvault", "Subject", "Unrelated"), 1);
    }

    void singleTaskWithoutConfirmAsksNothing_data() { test::addEngineRows(); }
    void singleTaskWithoutConfirmAsksNothing()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        DataModule dm(ts.store());
        dm.openAll();
        test::addTaskWithRules(dm, kDay, QTime(9, 0), QStringLiteral("Lunch"));
        select(dm, QStringLiteral("Lunch"));
        ScriptedPrompter prompter;
        // A task outside any series, with confirm off, is deleted at once with no prompt and
        // reported as Single.
        QCOMPARE(TaskCommands::deleteTask(dm, QStringLiteral("9:00"), false), TaskCommands::DeleteResult::Single);
        QVERIFY(prompter.shown().empty());
        QCOMPARE(count(ts.store(), "dayvault"), 0);
        QCOMPARE(count(ts.store(), "taskpdel"), 1);
    }

    void moveTaskToTodoAndBack_data() { test::addEngineRows(); }
    void moveTaskToTodoAndBack()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        DataModule dm(ts.store());
        dm.openAll();
        Table &ev = dm.tblEvents;
        // Every field is filled, including alarm, contact link and duration, so the round trip
        // below shows which fields survive.
        ev.append();
        ev.setValue("Date", kDay);
        ev.setValue("Time", QTime(8, 30));
        ev.setValue("Subject", QStringLiteral("Call supplier"));
        ev.setValue("Who", QStringLiteral("ABC;DEF;"));
        ev.setValue("Priority", QStringLiteral("1 - Urgent"));
        ev.setValue("Category", QStringLiteral("Sales"));
        ev.setValue("Description", QStringLiteral("<p>Ask about the <b>invoice</b></p>"));
        ev.setValue("Alarm", true);
        ev.setValue("AlarmLeadMin", 30);
        ev.setValue("AlarmFile", QStringLiteral("/snd/own.wav"));
        ev.setValue("Duration", 45);
        ev.setValue("Crecno", QStringLiteral("C0001"));
        // The key is read before post and checked later in the trash table.
        const QString taskKey = ev.asString("Recno");
        ev.post();
        select(dm, QStringLiteral("Call supplier"));

        // The task leaves dayvault and lands in taskpdel under its old key; the new to-do gets a
        // key of its own.
        TaskCommands::copyTaskToTodo(dm, true);
        QCOMPARE(count(ts.store(), "dayvault"), 0);
        QCOMPARE(count(ts.store(), "taskpdel", "Recno", taskKey), 1);
        dm.qryTodo.refresh();
        dm.qryTodo.first();
        QCOMPARE(dm.qryTodo.asString("Subject"), QStringLiteral("Call supplier"));
        QCOMPARE(dm.qryTodo.asString("Who"), QStringLiteral("ABC;DEF;"));
        QCOMPARE(dm.qryTodo.asString("Category"), QStringLiteral("Sales"));
        QVERIFY(dm.qryTodo.asString("Recno") != taskKey);
        const QString todoKey = dm.qryTodo.asString("Recno");

        const QDate back(2001, 4, 2);
        // Moving back empties tasknone and puts the to-do in taskndel under its to-do key.
        const QString newKey = TaskCommands::copyTodoToTask(dm, dm.qryTodo, back, true);
        QCOMPARE(count(ts.store(), "tasknone"), 0);
        QCOMPARE(count(ts.store(), "taskndel", "Recno", todoKey), 1);
        Table t(ts.store(), QStringLiteral("dayvault"));
        t.open();
        QVERIFY(t.findKey({newKey}));
        QCOMPARE(t.asDate("Date"), back);
        // The time is kNow's 15:45, not the original 8:30.
        QCOMPARE(t.asTime("Time"), QTime(15, 45));
        QCOMPARE(t.asString("Subject"), QStringLiteral("Call supplier"));
        QCOMPARE(t.asString("Priority"), QStringLiteral("1 - Urgent"));
        QVERIFY(t.asMemo("Description").contains(QStringLiteral("invoice")));
        // The alarm settings of a new task, no contact link, no duration.
        QCOMPARE(t.asBoolean("Alarm"), false);
        // 5 minutes and default.wav come from init's options, not the task's 30 and own.wav.
        QCOMPARE(t.asInteger("AlarmLeadMin"), 5);
        QCOMPARE(t.asString("AlarmFile"), QStringLiteral("/snd/default.wav"));
        QVERIFY(t.asString("Crecno").isEmpty());
        QCOMPARE(t.asInteger("Duration"), 0);
    }

    void dropOnTheSameDayStillSaves_data() { test::addEngineRows(); }
    void dropOnTheSameDayStillSaves()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        DataModule dm(ts.store());
        dm.openAll();
        test::addTaskWithRules(dm, kDay, QTime(9, 0), QStringLiteral("Report"));
        select(dm, QStringLiteral("Report"));
        // One hour after kNow, so a save on the same day stamps EditTime 16:45 even though the
        // date does not change.
        Clock::setFixed(kNow.addSecs(3600));
        TaskCommands::moveTaskToDate(dm, kDay);
        Table t(ts.store(), QStringLiteral("dayvault"));
        t.open();
        QCOMPARE(t.asTime("EditTime"), QTime(16, 45));
        QCOMPARE(t.asDate("Date"), kDay);
        // The task is selected again before the second move.
        select(dm, QStringLiteral("Report"));
        TaskCommands::moveTaskToDate(dm, kDay.addDays(2));
        // The separate handle is refreshed to see the second move.
        t.refresh();
        t.first();
        QCOMPARE(t.asDate("Date"), kDay.addDays(2));
    }

    void todoOrdering_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("order");
        // Column titles match regardless of case. Category and priority give two sort fields each,
        // in opposite order, and who maps to "Who".
        QTest::newRow("category") << "category" << QStringList{"category", "priority"};
        QTest::newRow("Priority") << "Priority" << QStringList{"priority", "category"};
        QTest::newRow("who") << "who" << QStringList{"Who"};
        // Titles with no order, including one carrying SQL text, give an empty list, so that text
        // never reaches an order clause.
        QTest::newRow("description") << "description" << QStringList{};
        QTest::newRow("not a column") << "Date" << QStringList{};
        QTest::newRow("sql text") << "who\"; drop table tasknone; --" << QStringList{};
    }
    void todoOrdering()
    {
        QFETCH(QString, title);
        QTEST(TaskCommands::todoOrderFor(title), "order");
    }
};

QTEST_GUILESS_MAIN(TestTaskCommands)
#include "tst_taskcommands.moc"
