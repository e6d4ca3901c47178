/*
 * Tests the rules applied to records as they are saved: the alarm moment worked out from the lead
 * time, the defaults and stamps on new rows, carrying a changed task over its series, copying a
 * task to the trash, and refusing duplicate category or subject names. init builds a fresh
 * FixedWorld before each test, with the clock at kNow, user AB and set defaults, and cleanup drops
 * it. Most cases run once per engine against a new store through a DataModule whose tables have
 * been opened with openAll.
 */
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/RecordRules.h"
#include "core/repeat/SeriesUpdate.h"
#include "support/FixedWorld.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QtTest>
#include <optional>

using namespace dv;

namespace {

// Every default date and time stamp checked below is compared with this fixed moment.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 25, 30));

} // namespace

class TestRecordRules : public QObject {
    Q_OBJECT
    std::optional<test::FixedWorld> m_world;

private Q_SLOTS:
    void init()
    {
        m_world.emplace(kNow, QStringLiteral("AB"));
        Options &o = m_world->options();
        o.defaultCategory = QStringLiteral("Office");
        o.defaultPriority = QStringLiteral("3 - Normal");
        o.newTasksPrivate = true;
        o.defaultSoundFile = QStringLiteral("/usr/share/sounds/bell.wav");
        o.defaultLeadTimeMinutes = 15;
    }
    void cleanup() { m_world.reset(); }

    // Lead days move the date back and keep the time, and lead minutes then move back further,
    // across midnight if needed. For example, 1 March 2024 08:00 minus 2 days is 28 February (2024
    // is a leap year), and minus 600 minutes more is 27 February 22:00.
    void alarmMoment_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("leadDays");
        QTest::addColumn<int>("leadMinutes");
        QTest::addColumn<QDate>("alarmDate");
        QTest::addColumn<QTime>("alarmTime");
        QTest::newRow("30 min before 00:10 is the day before")
            << QDate(2026, 5, 4) << QTime(0, 10) << 0 << 30 << QDate(2026, 5, 3) << QTime(23, 40);
        QTest::newRow("one lead day keeps the time")
            << QDate(2026, 5, 4) << QTime(9, 0) << 1 << 0 << QDate(2026, 5, 3) << QTime(9, 0);
        QTest::newRow("across a month and a year")
            << QDate(2027, 1, 1) << QTime(0, 5) << 0 << 10 << QDate(2026, 12, 31) << QTime(23, 55);
        QTest::newRow("no lead") << QDate(2026, 5, 4) << QTime(9, 0) << 0 << 0 << QDate(2026, 5, 4) << QTime(9, 0);
        QTest::newRow("days and minutes")
            << QDate(2024, 3, 1) << QTime(8, 0) << 2 << 600 << QDate(2024, 2, 27) << QTime(22, 0);
    }
    void alarmMoment()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(int, leadDays);
        QFETCH(int, leadMinutes);
        const auto m = RecordRules::alarmMoment(date, time, leadDays, leadMinutes);
        QTEST(m.date, "alarmDate");
        QTEST(m.time, "alarmTime");
    }

    void newRecordsGetDefaultsAndStamps_data() { test::addEngineRows(); }
    void newRecordsGetDefaultsAndStamps()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        DataModule dm(ts.store());
        dm.openAll();

        // A task saved without any change still gets every default and stamp.
        dm.tblEvents.append();
        const QString recno = dm.tblEvents.asString("Recno");
        // A new Recno is expected to begin with twelve digits.
        QVERIFY(QRegularExpression("^\\d{12}").match(recno).hasMatch());
        QVERIFY(dm.tblEvents.post());
        QVERIFY(dm.tblEvents.gotoKey({recno}));
        const Table &t = dm.tblEvents;
        QCOMPARE(t.asDate("Date"), kNow.date());
        QCOMPARE(t.asTime("Time"), kNow.time());
        QCOMPARE(t.asDate("AddDate"), kNow.date());
        QCOMPARE(t.asString("From"), QString("AB"));
        // Who holds the user followed by a semicolon, while From and EditWho hold the bare user.
        QCOMPARE(t.asString("Who"), QString("AB;"));
        QCOMPARE(t.asString("Category"), QString("Office"));
        QCOMPARE(t.asString("Priority"), QString("3 - Normal"));
        QCOMPARE(t.asBoolean("Private"), true);
        QCOMPARE(t.asBoolean("Done"), false);
        QCOMPARE(t.asBoolean("Alarm"), false);
        // AlarmLeadMin and AlarmFile come from the options set in init, yet Alarm stays off.
        QCOMPARE(t.asInteger("AlarmLeadMin"), 15);
        QCOMPARE(t.asString("AlarmFile"), QString("/usr/share/sounds/bell.wav"));
        QCOMPARE(t.asDate("EditDate"), kNow.date());
        QCOMPARE(t.asTime("EditTime"), kNow.time());
        QCOMPARE(t.asString("EditWho"), QString("AB"));
        QVERIFY(t.isNull("Subject"));
        QVERIFY(t.isNull("AlarmDate"));

        // A to-do gets its own defaults; a change stamp on every save.
        dm.tblTodo.append();
        QCOMPARE(dm.tblTodo.asString("Who"), QString("AB;"));
        QCOMPARE(dm.tblTodo.asString("Category"), QString("Office"));
        QVERIFY(dm.tblTodo.post());
        QCOMPARE(dm.tblTodo.asString("EditWho"), QString("AB"));

        // A new holiday is a fixed span of today.
        dm.tblHoliday.append();
        QCOMPARE(dm.tblHoliday.asBoolean("Fixed"), true);
        QCOMPARE(dm.tblHoliday.asDate("FixStart"), kNow.date());
        QCOMPARE(dm.tblHoliday.asBoolean("Floating"), false);
        dm.tblHoliday.cancel();
    }

    void alarmFollowsTheTaskOnlyWhenOn_data() { test::addEngineRows(); }
    void alarmFollowsTheTaskOnlyWhenOn()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        DataModule dm(ts.store());
        dm.openAll();
        Table &t = dm.tblEvents;
        t.append();
        const QString recno = t.asString("Recno");
        t.setValue("Date", QDate(2026, 5, 4));
        t.setValue("Time", QTime(0, 10));
        t.setValue("Alarm", true);
        t.setValue("AlarmLeadMin", 30);
        t.post();
        QVERIFY(t.gotoKey({recno}));
        // 00:10 on 4 May minus a 30-minute lead gives 23:40 on 3 May.
        QCOMPARE(t.asDate("AlarmDate"), QDate(2026, 5, 3));
        QCOMPARE(t.asTime("AlarmTime"), QTime(23, 40));

        // Switching the alarm off leaves the old moment in place.
        t.edit();
        t.setValue("Alarm", false);
        t.setValue("Date", QDate(2026, 6, 1));
        t.post();
        QVERIFY(t.gotoKey({recno}));
        QCOMPARE(t.asDate("AlarmDate"), QDate(2026, 5, 3));
        QCOMPARE(t.asTime("AlarmTime"), QTime(23, 40));
    }

    // Each engine gets two rows: one where the change is carried over the whole series, and one
    // where only the edited task changes.
    void seriesUpdate_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("applied");
        for (const QString &e : test::engines()) {
            QTest::newRow(qPrintable(e + " carried over")) << e << true;
            QTest::newRow(qPrintable(e + " this task only")) << e << false;
        }
    }
    void seriesUpdate()
    {
        QFETCH(QString, engine);
        QFETCH(bool, applied);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        DataModule dm(ts.store());
        dm.openAll();

        // A series of three weekly tasks and one unrelated task.
        const QString master = test::addTaskWithRules(dm, QDate(2026, 4, 1), QTime(9, 0), "Team meeting");
        QVERIFY(dm.tblEvents.gotoKey({master}));
        dm.tblEvents.edit();
        dm.tblEvents.setValue("MasterRecno", master);
        dm.tblEvents.post();
        const QString second = test::addTaskWithRules(dm, QDate(2026, 4, 8), QTime(9, 0), "Team meeting", master);
        const QString third = test::addTaskWithRules(dm, QDate(2026, 4, 15), QTime(9, 0), "Team meeting", master);
        const QString other = test::addTaskWithRules(dm, QDate(2026, 4, 8), QTime(9, 0), "Dentist");

        // Change the second one the way the main window does.
        QVERIFY(dm.tblEvents.gotoKey({second}));
        dm.tblEvents.edit();
        dm.tblEvents.setValue("Subject", "Team meeting (room 2)");
        // With a 60-minute lead, 10:30:45 gives an alarm at 9:30:45. Only the hour and minute are
        // compared below.
        dm.tblEvents.setValue("Time", QTime(10, 30, 45));
        dm.tblEvents.setValue("Alarm", true);
        dm.tblEvents.setValue("AlarmLeadMin", 60);
        QVERIFY(dm.tblEvents.post());
        if (applied)
            SeriesUpdate::apply(dm.tblRepeat, second, master);

        const struct {
            QString recno;
            QDate date;
        } members[] = {{master, QDate(2026, 4, 1)}, {second, QDate(2026, 4, 8)}, {third, QDate(2026, 4, 15)}};
        // Rows are read through a separate Table on "dayvault", so dm.tblEvents' current row does
        // not affect the checks.
        Table check(ts.store(), "dayvault");
        check.open();
        for (const auto &m : members) {
            QVERIFY(check.findKey({m.recno}));
            QCOMPARE(check.asDate("Date"), m.date); // each keeps its own date and key
            QCOMPARE(check.asString("MasterRecno"), master);
            const bool changed = applied || m.recno == second;
            QCOMPARE(check.asString("Subject"), changed ? QString("Team meeting (room 2)") : QString("Team meeting"));
            if (changed) {
                // When the change is carried over, the alarm is worked out again from each
                // member's own date. So every changed member rings at 9:30 on its own day.
                QCOMPARE(check.asDate("AlarmDate"), m.date);
                QCOMPARE(check.asTime("AlarmTime").hour(), 9);
                QCOMPARE(check.asTime("AlarmTime").minute(), 30);
            }
        }
        QVERIFY(check.findKey({other}));
        QCOMPARE(check.asString("Subject"), QString("Dentist"));
    }

    void seriesUpdateOfAMissingTaskDoesNothing_data() { test::addEngineRows(); }
    void seriesUpdateOfAMissingTaskDoesNothing()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        DataModule dm(ts.store());
        dm.openAll();
        const QString a = test::addTaskWithRules(dm, QDate(2026, 4, 1), QTime(9, 0), "A", "M1");
        // The key passed does not exist, while the task shares master "M1"; its subject must stay
        // as it was.
        SeriesUpdate::apply(dm.tblRepeat, "no such key", "M1");
        QVERIFY(dm.tblEvents.gotoKey({a}));
        QCOMPARE(dm.tblEvents.asString("Subject"), QString("A"));
    }

    void copyToTrash_data() { test::addEngineRows(); }
    void copyToTrash()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        DataModule dm(ts.store());
        dm.openAll();
        const QString recno = test::addTaskWithRules(dm, QDate(2026, 4, 1), QTime(9, 0), "Call the bank");
        QVERIFY(dm.tblEvents.gotoKey({recno}));

        // The clock moves on an hour and the user changes to CD before the copy. The trash row
        // should take the deleter and the delete time from these, while From keeps the creator AB.
        Clock::setFixed(kNow.addSecs(3600));
        Session::current().currentUserId = QStringLiteral("CD");
        dm.copyToTrash(dm.tblEvents, false);
        // A second copy of the same key fails inside and is swallowed.
        dm.copyToTrash(dm.tblEvents, false);
        dm.tblEvents.remove();

        Table trash(ts.store(), "taskpdel.DB");
        trash.open();
        QCOMPARE(trash.recordCount(), 1);
        QCOMPARE(trash.asString("Recno"), recno);
        QCOMPARE(trash.asString("Subject"), QString("Call the bank"));
        QCOMPARE(trash.asString("From"), QString("AB"));
        QCOMPARE(trash.asString("DeleteWho"), QString("CD"));
        // kNow plus an hour is still 10 March, so the date matches kNow's date while the time is
        // 15:25:30.
        QCOMPARE(trash.asDate("DeleteDate"), kNow.date());
        QCOMPARE(trash.asTime("DeleteTime"), kNow.addSecs(3600).time());
        QCOMPARE(dm.tblEvents.recordCount(), 0);
    }

    void duplicateCategoryOrSubject_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("subject");
        for (const QString &e : test::engines()) {
            QTest::newRow(qPrintable(e + " category")) << e << false;
            QTest::newRow(qPrintable(e + " subject")) << e << true;
        }
    }
    void duplicateCategoryOrSubject()
    {
        QFETCH(QString, engine);
        QFETCH(bool, subject);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        DataModule dm(ts.store());
        dm.openAll();
        // Records each prompt the code shows, so the warning can be checked without a dialog.
        ScriptedPrompter prompter;
        Table &t = subject ? dm.tblSubject : dm.tblCat;
        const char *field = subject ? "Subject" : "Category";
        t.append();
        t.setValue(field, "Sales");
        QVERIFY(t.post());
        QCOMPARE(t.asString("AddWho"), QString("AB"));

        t.append();
        t.setValue(field, "Sales");
        QVERIFY(!t.post());
        // The failed post leaves the row in insert state with the duplicate name, so setting a new
        // name and posting again succeeds.
        QCOMPARE(t.state(), Table::State::Insert); // still open for a new name
        QCOMPARE(prompter.shown().size(), size_t(1));
        QCOMPARE(prompter.shown().front().kind, Prompter::Kind::Warning);
        QCOMPARE(prompter.shown().front().sound, false);
        QCOMPARE(prompter.shown().front().text, subject ? QString("Unable to save: There is a duplicate subject.")
                                                        : QString("Unable to save: There is a duplicate category."));
        t.setValue(field, "Sales 2");
        QVERIFY(t.post());
        QCOMPARE(t.recordCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRecordRules)
#include "tst_recordrules.moc"
