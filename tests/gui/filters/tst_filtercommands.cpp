// The filter in the main window: Activate Filter shows the dialog without
// blocking, every change rereads the views at once, the window shows
// whether a filter is on (menu item, button, status bar), Filter
// Information, and the lists following new categories and users.
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterSettings.h"
#include "gui/common/RecordGridView.h"
#include "gui/filters/FilterCommands.h"
#include "gui/filters/FilterDialog.h"
#include "gui/filters/FilterPickView.h"
#include "gui/mainwindow/MainToolbar.h"
#include "gui/mainwindow/MainWindow.h"
#include "support/MainWindowWatch.h"
#include "support/ModalScript.h"
#include "support/OfficeFixture.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <deque>

using namespace dv;

namespace {

// Fixed current day for the fixture's clock and every task row added below, so the day view lists
// exactly these rows whatever the real date is.
const QDate kToday(2024, 3, 13);

using test::ModalScript;

// Main window over two timed tasks and one to-do; the trailing true marks Lunch as the done task,
// which is why excluding done tasks later leaves only Payroll, and excluding not-done tasks leaves
// neither Payroll nor the to-do.
struct Office : OfficeFixture {
    // SQLite unless a data row names another engine; the clock reads 10:00 on kToday, between the
    // two tasks.
    explicit Office(const QString &engine = QStringLiteral("sqlite")) : OfficeFixture(kToday, QTime(10, 0), engine)
    {
        addTask(kToday, QTime(9, 0), QStringLiteral("Payroll"));
        addTask(kToday, QTime(12, 0), QStringLiteral("Lunch"), true);
        addTodo(QStringLiteral("Call the bank"));
        // The window is shown before any test step, so isVisible checks on the status note and the
        // dialog mean something.
        show();
    }
    // findChild returns the first FilterCommands under the window, and every helper below goes
    // through it.
    FilterCommands *commands() { return window().findChild<FilterCommands *>(); }
    QAction *filterItem() { return window().findChild<QAction *>("Filter1"); }
    QToolButton *filterButton() { return window().toolbar()->button("tbFilter"); }
    QLabel *note() { return window().statusBar()->findChild<QLabel *>("lblFilterState"); }
    // Triggering the menu action and then asking FilterCommands for its dialog;
    // activateFilterShowsTheDialogWithoutBlocking expects the same pointer on every call.
    FilterDialog *openDialog()
    {
        trigger("Filter1");
        return commands()->dialog();
    }
    int todoRows() { return todoGrid().model()->rowCount(); }
};

} // namespace

class TestFilterCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The three entry points must be enabled before any filter exists; the rest checks that
    // opening the dialog changes no filter state.
    void activateFilterShowsTheDialogWithoutBlocking()
    {
        Office office;
        QVERIFY(office.filterItem()->isEnabled());
        QVERIFY(office.window().findChild<QAction *>("FilterInformation1")->isEnabled());
        QVERIFY(office.filterButton()->isEnabled());
        FilterDialog *dialog = office.openDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        // A null active modal widget proves that nothing opened by the action blocks the event
        // loop.
        QVERIFY(!QApplication::activeModalWidget());
        // Clicking the item did not make it look as if a filter were on.
        QVERIFY(!office.filterItem()->isChecked());
        QVERIFY(!office.filterButton()->isChecked());
        QVERIFY(!office.note()->isVisible());
        // The same dialog every time.
        dialog->hide();
        // Hiding and reopening hands back the same pointer, so the dialog and what it shows
        // outlive a hide.
        QCOMPARE(office.openDialog(), dialog);
    }

    // Each engine row runs the whole scenario once against that engine.
    void aChangeRereadsEveryViewAndShowsTheState_data() { test::addEngineRows(); }
    void aChangeRereadsEveryViewAndShowsTheState()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        Office office(engine);
        QCOMPARE(office.daySubjects(), (QStringList{"Payroll", "Lunch"}));
        QCOMPARE(office.todoRows(), 1);
        FilterDialog *dialog = office.openDialog();

        // No OK needed: the views follow the box a moment later.
        dialog->findChild<QCheckBox *>("cbDone")->click();
        QTRY_COMPARE(office.daySubjects(), QStringList{"Payroll"});
        QVERIFY(office.filterItem()->isChecked());
        QVERIFY(office.filterButton()->isChecked());
        QCOMPARE(office.filterButton()->text(), QStringLiteral("Filter On"));
        QVERIFY(office.note()->isVisible());
        QCOMPARE(office.note()->text(), QStringLiteral("Filter on: done excluded"));
        QVERIFY(office.note()->toolTip().contains("Filter out Done tasks"));

        dialog->findChild<QCheckBox *>("cbNotDone")->click();
        // Flush performs the pending reread now, so the compares below need no polling.
        office.commands()->flush();
        QCOMPARE(office.daySubjects(), QStringList());
        QCOMPARE(office.todoRows(), 0);
        // The note keeps a fixed order, not click order: done was ticked first, yet not-done is
        // listed first.
        QCOMPARE(office.note()->text(), QStringLiteral("Filter on: not done excluded, done excluded"));

        // Clear: everything back at once, the dialog stays open.
        dialog->findChild<QPushButton *>("btClear")->click();
        // Clear rereads at once: these compares run with no flush and no polling.
        QCOMPARE(office.daySubjects(), (QStringList{"Payroll", "Lunch"}));
        QCOMPARE(office.todoRows(), 1);
        QVERIFY(dialog->isVisible());
        QVERIFY(!office.filterItem()->isChecked());
        QVERIFY(!office.filterButton()->isChecked());
        QCOMPARE(office.filterButton()->text(), QStringLiteral("Filter"));
        QVERIFY(!office.note()->isVisible());

        // OK rereads and closes.
        dialog->findChild<QCheckBox *>("cbDone")->click();
        dialog->findChild<QPushButton *>("btOK")->click();
        // OK also rereads at once, before the dialog is hidden.
        QCOMPARE(office.daySubjects(), QStringList{"Payroll"});
        QVERIFY(!dialog->isVisible());
        QVERIFY(office.filterItem()->isChecked());
        // Triggering the checked item again keeps it checked: the filter is still on.
        office.trigger("Filter1");
        QVERIFY(office.filterItem()->isChecked());
        QVERIFY(office.filterButton()->isChecked());
    }

    void otherViewsOpenTheDialogModally()
    {
        Office office;
        // The scripted step ticks exclude-done and presses OK inside the modal dialog;
        // editFilterModally returns once that dialog closes.
        ModalScript script({[](QWidget *w) {
            w->findChild<QCheckBox *>("cbDone")->setChecked(true);
            w->findChild<QPushButton *>("btOK")->click();
        }});
        QVERIFY(office.commands()->editFilterModally());
        QCOMPARE(script.titles, QStringList{"Task and To-do Filters"});
        // Leaving the modal dialog by OK rereads the views before returning, so no polling is
        // needed here.
        QCOMPARE(office.daySubjects(), QStringList{"Payroll"});
        QVERIFY(office.filterItem()->isChecked());
        QVERIFY(office.note()->isVisible());
        // Shown the usual way afterwards, it does not block.
        FilterDialog *dialog = office.openDialog();
        QVERIFY(dialog->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void listChangesWaitWhileARecordIsEdited()
    {
        Office office;
        FilterSettings &filter = office.filter();
        // A Home category and a Home task at 15:00, so that a Home-only category filter keeps one
        // task while the fixture's tasks drop out.
        test::insertRow(office.store(), "taskctgy", {{"Category", "Home"}});
        test::insertRow(office.store(), "dayvault",
                        {{"Recno", "home1"},
                         {"Date", kToday},
                         {"Time", QTime(15, 0)},
                         {"Subject", "Plumber"},
                         {"Who", "ABC;"},
                         {"Category", "Home"}});
        // refreshLists makes the settings pick up the new Home entry before the category filter is
        // switched on.
        office.commands()->refreshLists();
        filter.categoryFilter = true;
        office.commands()->applyFilter();
        QCOMPARE(office.daySubjects(), QStringList{"Plumber"}); // "Office" is no listed category

        // "Office" comes in from another workstation while a task is edited here.
        Table &events = office.data().tblEvents;
        // first and edit put the events table in Edit state; an engine error here fails the test
        // with its message instead of escaping it.
        try {
            events.first();
            events.edit();
        } catch (const EngineError &e) {
            QFAIL(qPrintable(e.message()));
        }
        test::insertRow(office.store(), "taskctgy", {{"Category", "Office"}});
        // The settings take the new category at once even though the views must wait; with Office
        // selected too, all three tasks pass once the reread comes.
        office.commands()->tablesChanged({"taskctgy"});
        QCOMPARE(filter.categories.selectedEntries(), (QStringList{"Home", "Office"}));
        // The views wait for the editor: the window checks for idleness every
        // half second, and two checks go by without a reread.
        const auto reread = [&] {
            return events.state() != Table::State::Edit || office.daySubjects() != QStringList{"Plumber"};
        };
        // qWaitFor returns true as soon as the lambda holds, so a false result means 1200 ms went
        // by, which covers the checks at 500 and 1000 ms, with the table still in Edit and the
        // views unchanged.
        QVERIFY2(!QTest::qWaitFor(reread, 1200), "the views were reread under the editor");
        QCOMPARE(events.state(), Table::State::Edit);
        QCOMPARE(office.daySubjects(), QStringList{"Plumber"});
        // Leaving Edit lets the next idle check reread, so the compare that follows has to poll.
        events.cancel();
        // Expected in time order: 9:00, 12:00, 15:00.
        QTRY_COMPARE(office.daySubjects(), (QStringList{"Payroll", "Lunch", "Plumber"}));
    }

    void filterInformationShowsTheFilterInWords()
    {
        Office office;
        // Settings are written straight into the filter without the dialog; Filter Information
        // reads them from there.
        office.filter().excludeDone = true;
        office.filter().subjectFilter = true;
        office.filter().subjectText = QStringLiteral("pay");
        QString text;
        ModalScript script({[&](QWidget *w) {
            text = w->findChild<QPlainTextEdit *>("memInfo")->toPlainText();
            w->findChild<QPushButton *>("btClose")->click();
        }});
        office.trigger("FilterInformation1");
        QCOMPARE(script.titles, QStringList{"Filter Information"});
        // Done exclusion comes first, then a subject header line, then the condition indented by
        // three spaces, with the text quoted as typed.
        QCOMPARE(text, QStringLiteral("Filter out Done tasks\nSubject filtered by : \n   Subject contains \"pay\""));
    }

    void listsFollowNewCategoriesAndUsers_data() { test::addEngineRows(); }
    void listsFollowNewCategoriesAndUsers()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        Office office(engine);
        Store &store = office.store();
        // Two categories arrive at once; after tablesChanged both are listed and both are
        // selected.
        test::insertRows(store, "taskctgy", {{{"Category", "Home"}}, {{"Category", "Office"}}});
        FilterCommands *commands = office.commands();
        commands->tablesChanged({"taskctgy"});
        FilterSettings &filter = office.filter();
        QCOMPARE(filter.categories.entries(), (QStringList{"Home", "Office"}));
        QCOMPARE(filter.categories.selectedCount(), 2);

        // The user filters on Home only: the Office tasks go.
        FilterDialog *dialog = office.openDialog();
        auto *list = dialog->findChild<FilterPickView *>("lbCategory");
        QCOMPARE(list->topLevelItemCount(), 2);
        // Row 1 is Office; unticking it switches the category filter on with Home only, and no
        // fixture task is in Home, so both tasks go.
        list->toggleRow(1);
        commands->flush();
        QCOMPARE(office.daySubjects(), QStringList());

        // A category added elsewhere joins the list unticked; the choice stays.
        test::insertRow(store, "taskctgy", {{"Category", "Calls"}});
        // Calls joins the open dialog's list, making three rows, while the selection stays Home
        // and the filter stays on.
        commands->tablesChanged({"taskctgy"});
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(filter.categories.selectedEntries(), QStringList{"Home"});
        QVERIFY(filter.categoryFilter);

        // The stored code carries a trailing space; the list entry is the trimmed code, a tab,
        // then the full name.
        test::insertRow(store, "taskuser", {{"who", "JD "}, {"fullname", "John Doe"}});
        commands->tablesChanged({"taskuser"});
        QVERIFY(filter.whoTo.entries().contains("JD\tJohn Doe"));
        QVERIFY(filter.whoFrom.entries().contains("JD\tJohn Doe"));
        // The open dialog's who-to list is refilled too: one row for each entry in the settings.
        QCOMPARE(dialog->findChild<FilterPickView *>("lbWhoTo")->topLevelItemCount(),
                 int(filter.whoTo.entries().size()));
    }

    // Keys typed in the filter dialog (not modal) do the dialog's things:
    // Enter presses OK, its Alt letters its boxes and buttons; Delete and
    // the main window's own Alt letters do nothing, and nothing reaches the
    // main window.
    void dialogKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("target"); // a button or box clicked; "" for nothing
        // Every row gets the modifier as a plain int, since that is the column's type.
        const int alt = Qt::AltModifier;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "btOK";
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "";
        QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "";
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << "";
        QTest::newRow("Alt+F") << int(Qt::Key_F) << alt << "cbCategory";
        QTest::newRow("Alt+A") << int(Qt::Key_A) << alt << "btAllCat";
        QTest::newRow("Alt+N") << int(Qt::Key_N) << alt << "btNoneCat";
        // Alt letters with an empty target must click nothing in the dialog and also not reach the
        // main window.
        for (const auto &[k, name] : {std::pair{Qt::Key_E, "Alt+E"},
                                      {Qt::Key_M, "Alt+M"},
                                      {Qt::Key_S, "Alt+S"},
                                      {Qt::Key_X, "Alt+X"},
                                      {Qt::Key_D, "Alt+D"},
                                      {Qt::Key_T, "Alt+T"},
                                      {Qt::Key_R, "Alt+R"}})
            QTest::newRow(name) << int(k) << alt << "";
    }
    void dialogKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, target);
        Office office;
        // The day grid takes focus first, so a key that leaked to the main window would have a
        // focused place to land.
        office.dayGrid().setFocus();
        FilterDialog *dialog = office.openDialog();
        // Activating the dialog and waiting for it makes the key go to a widget inside the dialog,
        // which the next two lines check.
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && focus->window() == dialog);
        std::unique_ptr<QSignalSpy> clicked;
        // A clicked spy exists only when findChild finds a button for the row's target name.
        if (auto *b = dialog->findChild<QAbstractButton *>(target))
            clicked = std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked);
        // Records the commands run and menus opened in the main window while the key is sent.
        test::MainWindowWatch watch(office.window());
        QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (clicked)
            QTRY_COMPARE(clicked->count(), 1); // a mnemonic clicks with a short animation
        QCOMPARE(watch.commandsRun(), QStringList());
        QVERIFY(!watch.menuOpened());
        QVERIFY(office.window().isVisible());
        // Still two day subjects: the key switched no filter on.
        QCOMPARE(office.daySubjects().size(), 2);
        // Only the Enter row, whose target is OK, closes the dialog.
        QCOMPARE(dialog->isVisible(), target != "btOK");
        dialog->hide();
    }
};

QTEST_MAIN(TestFilterCommands)
#include "tst_filtercommands.moc"
