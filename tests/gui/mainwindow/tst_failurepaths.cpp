// The main window when another workstation is in the way: a record deleted
// or held elsewhere, a copy that cannot be saved. Nothing the user entered is
// lost, no command acts on another record, and the trash never holds a copy
// of a task that still exists. Also the alarm switch and every rewrite of the
// hand-off file on today's date.
#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "gui/common/MonthCalendar.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/GridCommands.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/StatusNotices.h"
#include "gui/mainwindow/TodoPanel.h"
#include "support/OfficeFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace dv;

namespace {

const QDate kToday(2026, 3, 11);

int rows(Store &store, const QString &table)
{
    Table t(store, table);
    t.open();
    return t.recordCount();
}

bool exists(Store &store, const QString &table, const QString &recno)
{
    Table t(store, table);
    t.open();
    return t.findKey({recno});
}

// The Recno values of the trash table's records.
QStringList trashKeys(Store &store)
{
    Table t(store, QStringLiteral("taskpdel"));
    t.open();
    QStringList keys;
    for (t.first(); !t.eof(); t.next())
        keys << t.asString(QStringLiteral("Recno"));
    return keys;
}

// Another workstation on the same store.
std::unique_ptr<Store> otherWorkstation(OfficeFixture &office)
{
    auto other = openOfficeStore(office.storeSettings());
    other->setIdentity(QStringLiteral("CD"), QStringLiteral("WORKSTATION2"));
    return other;
}

// Another workstation (user CD) holding a task in edit until the result goes.
struct HeldElsewhere {
    HeldElsewhere(OfficeFixture &office, const QString &recno, const QString &tableName = QStringLiteral("dayvault"))
        : store(otherWorkstation(office)), table(*store, tableName)
    {
        table.open();
        if (table.findKey({recno}))
            table.edit();
    }
    ~HeldElsewhere()
    {
        if (table.state() == Table::State::Edit)
            table.cancel();
    }
    std::unique_ptr<Store> store;
    Table table;
};

// A prompter whose error box gives the user time to click once more: the
// click runs while the box is open, as it would in the box's event loop.
class ClickDuringError : public ScriptedPrompter {
public:
    std::function<void()> click;
    void showError(const QString &text, bool withSound) override
    {
        ScriptedPrompter::showError(text, withSound);
        if (auto c = std::exchange(click, nullptr))
            c();
    }
};

} // namespace

class TestFailurePaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Edit and Delete on a task or to-do another workstation deleted: the
    // lists are reread, no editor opens, nothing else is deleted.
    void recordDeletedElsewhere_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("todo");
        QTest::addColumn<QString>("command");
        for (const QString &e : test::engines()) {
            QTest::newRow(qPrintable(e + " edit task")) << e << false << "menEditTask";
            QTest::newRow(qPrintable(e + " delete task")) << e << false << "menDelTask";
            QTest::newRow(qPrintable(e + " edit to-do")) << e << true << "Editexistingtodo1";
            QTest::newRow(qPrintable(e + " delete to-do")) << e << true << "Deletetodo1";
        }
    }
    void recordDeletedElsewhere()
    {
        QFETCH(QString, engine);
        QFETCH(bool, todo);
        QFETCH(QString, command);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        const QString gone = office.addTask(kToday, QTime(9, 0), "Gone");
        const QString kept = office.addTask(kToday, QTime(11, 0), "Kept");
        const QString goneTodo = office.addTodo("Gone to-do");
        const QString keptTodo = office.addTodo("Kept to-do");
        office.show();
        int editorCalls = 0;
        MainWindow::Hooks hooks = office.window().hooks();
        hooks.editTask = hooks.editTodo = [&](QWidget *, bool) {
            ++editorCalls;
            return false;
        };
        office.window().setHooks(hooks);
        RecordGridView &grid = todo ? office.todoGrid() : office.dayGrid();
        grid.selectKey({todo ? goneTodo : gone});
        grid.setFocus();

        auto other = otherWorkstation(office);
        Table t(*other, todo ? QStringLiteral("tasknone") : QStringLiteral("dayvault"));
        t.open();
        QVERIFY(t.findKey({todo ? goneTodo : gone}));
        t.remove();

        ScriptedPrompter prompter;
        prompter.answer(true); // "Really delete ...?"
        office.trigger(command);
        QCOMPARE(editorCalls, 0);
        QCOMPARE(prompter.texts(Prompter::Kind::Error),
                 QStringList{todo ? "This to-do was deleted at another workstation."
                                  : "This task was deleted at another workstation."});
        QVERIFY(exists(office.store(), "dayvault", kept));
        QVERIFY(exists(office.store(), "tasknone", keptTodo));
        QVERIFY(trashKeys(office.store()).isEmpty());
        // The lists no longer show the deleted record.
        RecordGridModel *model = todo ? office.window().todoPanel()->model() : office.window().dayPanel()->model();
        QTRY_COMPARE(model->rowCount(), 1);
    }

    // Moving a task to the to-dos (or back) when the copy cannot be saved:
    // the original stays, the message shows, nothing goes to the trash.
    void moveWhoseCopyFails_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("toTodo");
        for (const QString &e : test::engines()) {
            QTest::newRow(qPrintable(e + " task to to-do")) << e << true;
            QTest::newRow(qPrintable(e + " to-do to task")) << e << false;
        }
    }
    void moveWhoseCopyFails()
    {
        QFETCH(QString, engine);
        QFETCH(bool, toTodo);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        const QString task = office.addTask(kToday, QTime(9, 0), "Call the bank");
        const QString todo = office.addTodo("Order paper");
        office.show();
        // The copy's save fails as a key violation would.
        Table &target = toTodo ? office.data().tblTodo : office.data().tblEvents;
        target.beforePost = [](Table &) {
            throw EngineError(EngineErrorCode::KeyViolation, QStringLiteral("Key violation."));
        };
        ScriptedPrompter prompter;
        if (toTodo) {
            office.dayGrid().selectKey({task});
            office.trigger("MovetoTodo1");
        } else {
            office.todoGrid().selectKey({todo});
            office.trigger("Movetodotodailytask1");
        }
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{"Key violation."});
        QVERIFY(exists(office.store(), "dayvault", task));
        QVERIFY(exists(office.store(), "tasknone", todo));
        QCOMPARE(rows(office.store(), "dayvault"), 1);
        QCOMPARE(rows(office.store(), "tasknone"), 1);
        QCOMPARE(rows(office.store(), "taskpdel"), 0);
        QCOMPARE(rows(office.store(), "taskndel"), 0);
        QCOMPARE(office.daySubjects(), QStringList{"Call the bank"});
    }

    // Deleting a series with one member held at another workstation: the
    // others go (with their trash copies), the held one stays without one,
    // and the user is told its date.
    void seriesDeleteWithAMemberHeldElsewhere_data() { test::addEngineRows(); }
    void seriesDeleteWithAMemberHeldElsewhere()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        office.store().setIdentity("ABC", "WORKSTATION1");
        QStringList members;
        for (int week = 0; week < 3; ++week)
            members << office.addTask(kToday.addDays(7 * week), QTime(9, 0), "Weekly meeting", false, "MasterRecno",
                                      "task0001");
        office.show();
        HeldElsewhere held(office, members[2]);
        QCOMPARE(held.table.state(), Table::State::Edit);

        office.dayGrid().selectKey({members[0]});
        ScriptedPrompter prompter;
        prompter.answer(true); // the whole series
        office.trigger("menDelTask");
        const QStringList errors = prompter.texts(Prompter::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("The tasks of the series on these dates were not deleted: "),
                 qPrintable(errors[0]));
        QVERIFY2(errors[0].endsWith("\nRecord locked by CD on WORKSTATION2."), qPrintable(errors[0]));
        QVERIFY(!exists(office.store(), "dayvault", members[0]));
        QVERIFY(!exists(office.store(), "dayvault", members[1]));
        QVERIFY(exists(office.store(), "dayvault", members[2]));
        QStringList trash = trashKeys(office.store());
        trash.sort();
        QCOMPARE(trash, (QStringList{members[0], members[1]}));
    }

    // A single task held elsewhere is not deleted and not copied to the
    // trash; its editor does not open (the engine's message says why).
    void taskHeldElsewhere_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("command");
        for (const QString &e : test::engines()) {
            QTest::newRow(qPrintable(e + " delete")) << e << "menDelTask";
            QTest::newRow(qPrintable(e + " edit")) << e << "menEditTask";
        }
    }
    void taskHeldElsewhere()
    {
        QFETCH(QString, engine);
        QFETCH(QString, command);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        const QString task = office.addTask(kToday, QTime(9, 0), "Audit");
        office.show();
        int editorCalls = 0;
        MainWindow::Hooks hooks = office.window().hooks();
        hooks.editTask = [&](QWidget *, bool) {
            ++editorCalls;
            return false;
        };
        office.window().setHooks(hooks);
        office.dayGrid().setFocus();
        HeldElsewhere held(office, task);
        QCOMPARE(held.table.state(), Table::State::Edit);
        ScriptedPrompter prompter;
        prompter.answer(true);
        office.trigger(command);
        QCOMPARE(editorCalls, 0);
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{"Record locked by CD on WORKSTATION2."});
        // Told before "Really delete ...?" is asked: no question at all.
        QCOMPARE(prompter.texts(Prompter::Kind::Question), QStringList());
        QVERIFY(exists(office.store(), "dayvault", task));
        QVERIFY(trashKeys(office.store()).isEmpty());
        QCOMPARE(office.daySubjects(), QStringList{"Audit"});
    }

    // The same for a to-do and for a member of a series: the lock is told
    // before the delete question or the series question.
    void deleteHeldElsewhereAsksNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("todo");
        for (const QString &e : test::engines()) {
            QTest::newRow(qPrintable(e + " to-do")) << e << true;
            QTest::newRow(qPrintable(e + " series member")) << e << false;
        }
    }
    void deleteHeldElsewhereAsksNothing()
    {
        QFETCH(QString, engine);
        QFETCH(bool, todo);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        const QString key =
            todo ? office.addTodo("Order paper")
                 : office.addTask(kToday, QTime(9, 0), "Weekly meeting", false, "MasterRecno", "task0001");
        office.show();
        HeldElsewhere held(office, key, todo ? QStringLiteral("tasknone") : QStringLiteral("dayvault"));
        if (todo)
            office.todoGrid().selectKey({key});
        else
            office.dayGrid().selectKey({key});
        QCOMPARE(held.table.state(), Table::State::Edit);
        ScriptedPrompter prompter;
        prompter.answer(true);
        office.trigger(todo ? "Deletetodo1" : "menDelTask");
        QCOMPARE(prompter.texts(Prompter::Kind::Question), QStringList());
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{"Record locked by CD on WORKSTATION2."});
        QVERIFY(exists(office.store(), todo ? "tasknone" : "dayvault", key));
        QCOMPARE(rows(office.store(), "taskpdel"), 0);
        QCOMPARE(rows(office.store(), "taskndel"), 0);
    }

    void alarmSwitch()
    {
        OfficeFixture office(kToday);
        office.show();
        QToolButton *button = office.window().dayPanel()->button(GridToolPanel::Tool::Alarm);
        {
            ScriptedPrompter prompter;
            button->click();
            QCOMPARE(prompter.texts(Prompter::Kind::Error),
                     QStringList{"There is nothing selected to toggle an alarm"});
        }
        const QString task = office.addTask(kToday, QTime(14, 30), "Dentist", false, "AlarmLeadMin", 90); // 13:00 alarm
        office.window().reloadDayGrid({});
        office.dayGrid().selectKey({task});
        button->click();
        Table t(office.store(), "dayvault");
        t.open();
        QVERIFY(t.findKey({task}));
        QVERIFY(t.asBoolean("Alarm"));
        QCOMPARE(t.asDate("AlarmDate"), kToday);
        QCOMPARE(t.asTime("AlarmTime"), QTime(13, 0));

        // A second click while the first is still at work (its error box
        // open) does nothing.
        HeldElsewhere held(office, task);
        QCOMPARE(held.table.state(), Table::State::Edit);
        ClickDuringError prompter;
        prompter.click = [button] { button->click(); };
        button->click();
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{"Record locked by CD on WORKSTATION2."});
        QVERIFY(t.findKey({task}));
        QVERIFY(t.asBoolean("Alarm"));
    }

    // Every task command on today's date rewrites the hand-off file; on
    // another day it does not.
    void handOffFileRewrites_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("onToday");
        for (const QString &e : test::engines()) {
            for (const char *c : {"add", "edit", "complete", "delete", "drop", "alarm"})
                QTest::newRow(qPrintable(e + " " + c + " today")) << e << QString(c) << true;
        }
        QTest::newRow("sqlite add another day") << "sqlite"
                                                << "add" << false;
        QTest::newRow("sqlite alarm another day") << "sqlite"
                                                  << "alarm" << false;
    }
    void handOffFileRewrites()
    {
        QFETCH(QString, engine);
        QFETCH(QString, command);
        QFETCH(bool, onToday);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        const QDate day = onToday ? kToday : kToday.addDays(10);
        const QString task = office.addTask(day, QTime(9, 0), "Audit");
        office.addTask(day, QTime(15, 0), "Review");
        office.show();
        MainWindow &w = office.window();
        MainWindow::Hooks hooks = w.hooks();
        hooks.editTask = [&](QWidget *, bool complete) {
            Table &t = office.data().tblEvents;
            if (complete)
                t.setValue("Done", true);
            t.setValue("Subject", "Changed");
            return t.post();
        };
        w.setHooks(hooks);
        if (!onToday)
            w.calendars()->setCurrentDate(day);
        office.dayGrid().selectKey({task});
        office.dayGrid().setFocus();

        const QString file = office.dataFolder() + "/users.alx";
        QFile::remove(file);
        ScriptedPrompter prompter;
        prompter.answer(true);
        if (command == "add")
            office.trigger("menInsertNewTask");
        else if (command == "edit")
            office.trigger("menEditTask");
        else if (command == "complete")
            office.trigger("Markascompleted1");
        else if (command == "delete")
            office.trigger("menDelTask");
        else if (command == "alarm")
            w.dayPanel()->button(GridToolPanel::Tool::Alarm)->click();
        else if (command == "drop") {
            MonthCalendar *cal = w.currentCalendar();
            const int cell = cal->positionOfFirst() + day.day(); // the next day
            w.commands()->dropOnCalendar(cal, cal->cellRect(cell).center());
        }
        QVERIFY(prompter.texts(Prompter::Kind::Error).isEmpty());
        QCOMPARE(QFile::exists(file), onToday);
    }

    // The hand-off file cannot be written: alarms no longer reach the alarm
    // program, and the status bar says so (no message box); the notice goes
    // when the file is written again.
    void alarmFileNotWritable_data() { test::addEngineRows(); }
    void alarmFileNotWritable()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        const QString task = office.addTask(kToday, QTime(14, 30), "Dentist");
        office.show();
        office.dayGrid().selectKey({task});
        const QString file = office.dataFolder() + "/users.alx";
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file)); // a folder in its place
        StatusNotices *notices = office.window().notices();
        ScriptedPrompter prompter;
        QToolButton *alarm = office.window().dayPanel()->button(GridToolPanel::Tool::Alarm);
        alarm->click();
        const QString notice = notices->text(StatusNotices::Kind::AlarmFile);
        QVERIFY2(notice.contains("users.alx") && notice.contains("cannot be written"), qPrintable(notice));
        QVERIFY(notices->label()->isVisible());
        QVERIFY(notices->shownText().contains(notice));
        QVERIFY(prompter.texts().isEmpty());

        QVERIFY(QDir(file).removeRecursively());
        alarm->click();
        QVERIFY(QFileInfo(file).isFile());
        QVERIFY(notices->text(StatusNotices::Kind::AlarmFile).isEmpty());
        QVERIFY(!notices->label()->isVisible());
    }
};

QTEST_MAIN(TestFailurePaths)
#include "tst_failurepaths.moc"
