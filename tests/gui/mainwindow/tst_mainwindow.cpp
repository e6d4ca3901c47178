/*
 * Exercises the main window through an OfficeFixture: each slot builds a fresh fixture on a fixed
 * day, adds tasks, to-dos and holidays, shows the window and drives it by triggering actions by
 * object name, by key clicks, or by calling panels and models directly. Results are read back from
 * the panels' grid models, from images grabbed of the month calendars, and from a ScriptedPrompter
 * that answers questions in queued order and records texts by kind. MainWindow::Hooks replace the
 * editors and the holiday display with lambdas, and the TimerPool lets a test fire a named timer
 * at once instead of waiting.
 */
#include "core/calendar/GridColumns.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/datastore/Table.h"
#include "core/options/Options.h"
#include "core/settings/DisplayFormats.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/Contrast.h"
#include "gui/common/HelpWindow.h"
#include "gui/common/MonthCalendar.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/common/TitleLabel.h"
#include "gui/mainwindow/CalendarColourKey.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/DayPreview.h"
#include "gui/mainwindow/GridColumnsDialog.h"
#include "gui/mainwindow/GridCommands.h"
#include "gui/mainwindow/MainMenus.h"
#include "gui/mainwindow/MainToolbar.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/StatusNotices.h"
#include "gui/mainwindow/TimerPool.h"
#include "gui/mainwindow/TodoPanel.h"
#include "gui/startup/AppContext.h"
#include "support/OfficeFixture.h"
#include "support/TempSettings.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

using namespace dv;

namespace {
QDate d(int y, int m, int day) { return QDate(y, m, day); }

// The colour in a day cell of a calendar, away from its digits.
QColor cellColour(MonthCalendar *cal, const QDate &date)
{
    // Cells are counted from positionOfFirst, the cell of day 1, so day N lies N - 1 cells further
    // on; if the first falls at 4, day 14 is cell 17.
    const int pos = cal->positionOfFirst() + date.day() - 1;
    // The widget is painted into an image, so the colour read is the one actually drawn, not a
    // palette value.
    const QImage img = cal->grab().toImage();
    // Three pixels inside the top-left corner lies clear of the cell's border and of its digits.
    return img.pixelColor(cal->cellRect(pos).topLeft() + QPoint(3, 3));
}

// The first pane's size; QList::value gives 0 when the splitter has no panes.
int sizeOf(QSplitter *s) { return s->sizes().value(0); }

// The window's splitters, by their object names ("split1", "split2", "splitDay").
QSplitter *splitter(const QWidget &w, const char *name)
{
    auto *s = w.findChild<QSplitter *>(QLatin1String(name));
    // Stops a debug build at once with the missing name; a release build returns null.
    Q_ASSERT_X(s, "splitter", name);
    return s;
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The splitters at the stored default, or less where this small screen
    // leaves the to-do section too short for its buttons.
    void splittersAtTheirDefault()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        // A range rather than one value: split2 may be smaller than its stored 307 when the screen
        // leaves the to-do section too short, but not 250 or less.
        QVERIFY2(sizeOf(splitter(w, "split2")) <= 307 && sizeOf(splitter(w, "split2")) > 250,
                 qPrintable(QString::number(sizeOf(splitter(w, "split2")))));
        QCOMPARE(sizeOf(splitter(w, "split1")), 280);
        // The splitter may round by a pixel where the section is tight.
        QVERIFY2(qAbs(sizeOf(splitter(w, "splitDay")) - 150) <= 2,
                 qPrintable(QString::number(sizeOf(splitter(w, "splitDay")))));
    }

    void firstCalendarIsCurrent()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        // Index 1 is the second calendar, not the first one built.
        QCOMPARE(w.currentCalendar(), w.calendars()->calendar(1));
    }

    void windowTitle()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        QCOMPARE(office.window().windowTitle(), QStringLiteral("Dayvault Professional"));
    }

    // Toolbar buttons: large with captions, then small with the caption as hint.
    void toolbarButtonsLargeAndSmall()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        QToolButton *today = w.toolbar()->button(QStringLiteral("tbToday"));
        // Large buttons are 55 by 40 with the caption shown; small ones are 25 by 25, with the
        // caption moved into the tool tip.
        QCOMPARE(today->size(), QSize(55, 40));
        QCOMPARE(today->text(), QStringLiteral("Today"));
        office.trigger(QStringLiteral("Smalltoolbarbuttons1"));
        QCOMPARE(today->size(), QSize(25, 25));
        QVERIFY(today->text().isEmpty());
        QCOMPARE(today->toolTip(), QStringLiteral("Today"));
        // The toolbar follows its buttons: 28 high for small ones, 41 for large ones.
        QCOMPARE(w.toolbar()->height(), 28);
        QVERIFY(w.menus()->action(MenuAction::SmallToolbarButtons)->isChecked());
        office.trigger(QStringLiteral("Largetoolbarbuttons1"));
        QCOMPARE(today->size(), QSize(55, 40));
        QCOMPARE(w.toolbar()->height(), 41);
    }

    // Every command has its screen: with a store attached, the commands
    // that need it and the Help menu's are enabled.
    void commandsEnabled()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        // Each of the four actions is checked, and a failure names the action by its text.
        for (MenuAction a : {MenuAction::Categories, MenuAction::VersionCheck, MenuAction::About, MenuAction::HomePage})
            QVERIFY2(w.menus()->action(a)->isEnabled(), qPrintable(w.menus()->action(a)->text()));
        QAction *year = w.menus()->action(MenuAction::YearCalendar);
        QCOMPARE(year->text(), QStringLiteral("&Year calendar"));
        QCOMPARE(year->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
        QVERIFY(year->isEnabled());
    }

    void statusShowsTheDateWithoutSeconds()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        const QString status = office.window().statusText();
        // The date is built with the running locale's long format, so the check holds in any
        // language the tests run under.
        QVERIFY2(
            status.startsWith(QStringLiteral("Today is ") + QLocale().toString(d(2001, 3, 14), QLocale::LongFormat)),
            qPrintable(status));
        // Times in the status bar must show no seconds, so a time such as 10:00:00 must not
        // appear.
        QVERIFY2(!status.contains(QStringLiteral("10:00:00")), qPrintable(status));
    }

    // Every menu opens from the keyboard (Alt and its letter), each with a letter of its own.
    void menusHaveLettersOfTheirOwn()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        QSet<QChar> letters;
        for (QAction *menu : office.window().menuBar()->actions()) {
            const QString title = menu->text();
            // The Alt letter is the one after the first '&'; the second condition fails a title
            // that ends in '&'.
            const qsizetype amp = title.indexOf(u'&');
            QVERIFY2(amp >= 0 && amp + 1 < title.size(), qPrintable(title));
            // Lower-cased so that "&File" and "&find" count as the same letter.
            QVERIFY2(!letters.contains(title.at(amp + 1).toLower()), qPrintable(title));
            letters.insert(title.at(amp + 1).toLower());
        }
    }

    // A submenu whose every item is disabled is disabled itself, and
    // follows its items.
    void submenuFollowsItsItems()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        auto *transfer = w.findChild<QMenu *>(QStringLiteral("Transfer1"));
        QVERIFY(transfer && transfer->menuAction()->isEnabled());
        // Disabling both items greys out the submenu; enabling either one enables it again.
        w.menus()->action(MenuAction::TransferOut)->setEnabled(false);
        w.menus()->action(MenuAction::TransferIn)->setEnabled(false);
        QVERIFY(!transfer->menuAction()->isEnabled());
        w.menus()->action(MenuAction::TransferIn)->setEnabled(true);
        QVERIFY(transfer->menuAction()->isEnabled());
    }

    // A status tip passing over the bar leaves the clock standing.
    void statusTipLeavesTheClock()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        const QString status = w.statusText();
        auto *clock = w.findChild<QLabel *>(QStringLiteral("lblStatusClock"));
        QVERIFY(clock);
        QCOMPARE(clock->text(), status);
        // QStatusBar::showMessage hides widgets added with addWidget but not permanent ones; the
        // clock must stay visible and keep its text.
        w.statusBar()->showMessage(QStringLiteral("Browse daily events"));
        QVERIFY(clock->isVisibleTo(&w));
        QCOMPARE(clock->text(), status);
    }

    void maximizeAndFlash()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        office.trigger(QStringLiteral("Maximizecalendars1"));
        // Maximizing the calendars sets split2's second pane to 0; maximizing the to-dos sets the
        // first to 0 and gives the room to the second.
        QCOMPARE(splitter(w, "split2")->sizes().value(1), 0);
        office.trigger(QStringLiteral("Maximizetodos1"));
        QCOMPARE(sizeOf(splitter(w, "split2")), 0);
        QVERIFY(splitter(w, "split2")->sizes().value(1) > 0);
        office.trigger(QStringLiteral("N4monthCalendars1"));
        // find turns a timer's name into an id of the pool; fire runs that timer's handler once at
        // once, so the blinking is stepped without waiting.
        const int flash = w.timers()->find(QStringLiteral("flash"));
        QVERIFY(w.timers()->isActive(flash));
        // The bar between calendars and day panel blinks green, and ends in
        // its own colour.
        QSplitterHandle *bar = splitter(w, "split1")->handle(1);
        // Two firings leave the handle green; 14 more, 16 in all, end the blinking and stop the
        // timer.
        w.timers()->fire(flash);
        w.timers()->fire(flash);
        QCOMPARE(bar->palette().color(QPalette::Window), QColor(Qt::green));
        for (int i = 0; i < 14; ++i)
            w.timers()->fire(flash);
        QVERIFY(!w.timers()->isActive(flash));
        // After blinking, the handle takes the window palette's Button colour again.
        QCOMPARE(bar->palette().color(QPalette::Window), w.palette().color(QPalette::Button));
    }

    // The splash is closed once by the window's own splash trigger; a
    // window made without a splash has no such trigger.
    void splashClosedByTheTimerPool()
    {
        TempSettings settings;
        AppContext context;
        int closed = 0;
        // The callback counts how often the splash is closed.
        context.closeSplash = [&closed] { ++closed; };
        MainWindow w(context);
        // The window moves the callback out of the context, so the context's copy is empty
        // afterwards.
        QVERIFY(!context.closeSplash); // taken over by the window
        QVERIFY(w.timers()->find(QStringLiteral("splash")));
        QVERIFY(w.timers()->isActive(w.timers()->find(QStringLiteral("splash"))));
        w.timers()->fire(w.timers()->find(QStringLiteral("splash")));
        QCOMPARE(closed, 1);
        // One firing closes the splash once and stops that timer.
        QVERIFY(!w.timers()->isActive(w.timers()->find(QStringLiteral("splash"))));

        AppContext none;
        MainWindow plain(none);
        // find gives a false value when the pool holds no timer of that name.
        QVERIFY(!plain.timers()->find(QStringLiteral("splash")));

        // Shown, the window closes the splash at once (it must not stay on
        // top of the dialogs opened next), and only once.
        AppContext shown;
        int closedOnShow = 0;
        shown.closeSplash = [&closedOnShow] { ++closedOnShow; };
        MainWindow early(shown);
        early.show();
        // Polls for up to a second; the splash must close on show, long before the pool's own
        // timer would run out.
        QTRY_COMPARE_WITH_TIMEOUT(closedOnShow, 1, 1000); // well before the fallback
        QVERIFY(!early.timers()->isActive(early.timers()->find(QStringLiteral("splash"))));
        // Firing the stopped timer again must not call the callback a second time.
        early.timers()->fire(early.timers()->find(QStringLiteral("splash")));
        QCOMPARE(closedOnShow, 1);
    }

    // The status clock ticks just after each minute turns.
    void clockTicksOnTheMinute_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("wait");
        // msecsToNextMinute adds 50 ms past the turn: from 9:30:00 it is 60000 + 50, from 9:30:30
        // it is 30000 + 50, and from 9:30:59.990 it is 10 + 50 = 60.
        QTest::newRow("on the minute") << QTime(9, 30, 0, 0) << 60050;
        QTest::newRow("mid-minute") << QTime(9, 30, 30, 0) << 30050;
        QTest::newRow("just before") << QTime(9, 30, 59, 990) << 60;
    }
    void clockTicksOnTheMinute()
    {
        QFETCH(QTime, now);
        QTEST(MainWindow::msecsToNextMinute(now), "wait");
        OfficeFixture office(d(2001, 3, 14), QTime(9, 30, 45));
        office.show();
        MainWindow &w = office.window();
        // With the clock at 9:30:45 the first tick is 15 seconds away plus the 50 ms margin,
        // 15050.
        QCOMPARE(w.timers()->interval(w.timers()->find(QStringLiteral("clock"))), 15050);
    }

    // File > Exit ends the program even with the help window open: every
    // window of ours closes with the main window, and the help window also
    // closes with Escape.
    void exitClosesTheHelpWindowToo()
    {
        OfficeFixture office(d(2001, 1, 31));
        office.show();
        // showTopic opens the help window on a topic and returns it.
        HelpWindow *help = HelpWindow::showTopic(QStringLiteral("Welcome"));
        QVERIFY(help->isVisible());
        office.trigger(QStringLiteral("Exit1"));
        QVERIFY(!office.window().isVisible());
        QVERIFY(!help->isVisible());
        // No window of ours is left open to keep the program running.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));

        // The earlier pointer is used after this call, so showTopic is expected to show the same
        // window again.
        HelpWindow::showTopic(QStringLiteral("Welcome"));
        auto *escape = help->findChild<QAction *>(QStringLiteral("actHelpClose"));
        QVERIFY(escape);
        QCOMPARE(escape->shortcut(), QKeySequence(Qt::Key_Escape));
        // Triggering the action is what the Escape key does, as the shortcut checked above shows.
        escape->trigger();
        QVERIFY(!help->isVisible());
    }

    // The Who column is wide enough for "Everybody" or a few IDs, and a
    // cell shows its whole text as a tool tip.
    void whoColumnReadable()
    {
        OfficeFixture office(d(2001, 1, 31));
        // Sets the Who field to three IDs, longer than "Everybody" and so likely to be cut off in
        // the cell.
        office.addTask(d(2001, 1, 31), QTime(9, 0), QStringLiteral("Month end"), false, QStringLiteral("Who"),
                       QStringLiteral("ANN;BOB;CAT;"));
        office.show();
        RecordGridModel *model = office.window().dayPanel()->model();
        int who = -1;
        // The Who column is found by its field name; if the field appears twice, the last one
        // wins.
        for (int c = 0; c < model->columnList().size(); ++c)
            if (model->columnList().at(c).field == QLatin1String("Who"))
                who = c;
        QVERIFY(who >= 0);
        // The width is compared with the nine characters of "Everybody".
        QVERIFY(model->columnList().at(who).width >= int(QStringLiteral("Everybody").size()));
        QCOMPARE(model->data(model->index(0, who), Qt::ToolTipRole).toString(), QStringLiteral("ANN;BOB;CAT;"));
    }

    // The day preview goes when the mouse leaves the calendars and when
    // tasks change, and no pending tick brings it back.
    void previewHidesOnLeaveAndChange()
    {
        OfficeFixture office(d(2001, 1, 31));
        office.addTask(d(2001, 1, 31), QTime(9, 0), QStringLiteral("Month end"));
        office.show();
        MainWindow &w = office.window();
        MonthCalendar *cal = w.currentCalendar();
        // Day 31 is 30 cells after the first.
        const QPoint cell = cal->cellRect(cal->positionOfFirst() + 30).center();

        // A mouse move over a day with tasks, then ten ticks, brings the preview up.
        w.preview()->calendarMouseMove(cal, cell, true);
        for (int i = 0; i < 10; ++i)
            w.preview()->tick(true);
        QVERIFY(w.preview()->isVisible());
        // Leaving the calendar panel hides the preview at once, and 12 further ticks must not
        // bring it back.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w.calendars(), &leave);
        QVERIFY(!w.preview()->isVisible());
        for (int i = 0; i < 12; ++i)
            w.preview()->tick(true);
        QVERIFY(!w.preview()->isVisible());

        // fill shows the preview for a day directly, without any mouse move or ticks.
        w.preview()->fill(d(2001, 1, 31));
        QVERIFY(w.preview()->isVisible());
        // colorAllCalendars(false) stands for the end of any task-changing command and must hide
        // the preview.
        w.colorAllCalendars(false); // every command that changes tasks ends so
        QVERIFY(!w.preview()->isVisible());
    }

    void nextMonthListsTheReducedDay()
    {
        OfficeFixture office(d(2001, 1, 31));
        office.addTask(d(2001, 2, 28), QTime(9, 0), QStringLiteral("Payroll"));
        office.addTask(d(2001, 1, 31), QTime(9, 0), QStringLiteral("Month end"));
        office.show();
        // 28 February is filled before 31 January, so the lists show that each day's grid reads
        // only its own date.
        QCOMPARE(office.daySubjects(), QStringList{QStringLiteral("Month end")});
        // 2001 is no leap year, so a month on from 31 January lands on 28 February; Today goes
        // back to 31 January.
        office.trigger(QStringLiteral("NextMonth1"));
        QCOMPARE(office.window().currentDate(), d(2001, 2, 28));
        QCOMPARE(office.daySubjects(), QStringList{QStringLiteral("Payroll")});
        office.trigger(QStringLiteral("Today1"));
        QCOMPARE(office.daySubjects(), QStringList{QStringLiteral("Month end")});
    }

    void nextYearFrom29February()
    {
        OfficeFixture office(d(2000, 2, 29));
        office.show();
        // From 29 February 2000 there is no 29 February in 2001, so the date drops to the 28th.
        office.trigger(QStringLiteral("NextYear1"));
        QCOMPARE(office.window().currentDate(), d(2001, 2, 28));
        // The first calendar shows the month before the current one, since the current is the
        // second calendar.
        QCOMPARE(office.window().calendars()->calendar(0)->date().month(), 1);
    }

    void highlightedTasksSkipFilteredDays()
    {
        OfficeFixture office(d(2001, 3, 1));
        office.addTask(d(2001, 3, 5), QTime(9, 0), QStringLiteral("Visible"));
        office.addTask(d(2001, 3, 9), QTime(9, 0), QStringLiteral("Private to DEF"), false, QStringLiteral("Who"),
                       QStringLiteral("DEF;"));
        // A second handle on the same table sets the Private flag; the task on 9 March is found by
        // the date index.
        Table t(office.store(), QStringLiteral("dayvault"));
        t.open();
        t.setIndexName(QStringLiteral("iDateTime"));
        QVERIFY(t.findKey({d(2001, 3, 9)}));
        t.edit();
        t.setValue("Private", true);
        t.post();
        // A done task still counts as a task for NextTask, so 12 March is reached.
        office.addTask(d(2001, 3, 12), QTime(9, 0), QStringLiteral("Done one"), true);
        office.show();
        office.trigger(QStringLiteral("NextTask1"));
        QCOMPARE(office.window().currentDate(), d(2001, 3, 5));
        office.trigger(QStringLiteral("NextTask1"));
        QCOMPARE(office.window().currentDate(), d(2001, 3, 12)); // the private day is skipped
        office.trigger(QStringLiteral("NextTask1"));
        // At the last task day NextTask stays where it is; at the first one PriorTask does the
        // same.
        QCOMPARE(office.window().currentDate(), d(2001, 3, 12));
        office.trigger(QStringLiteral("PriorTask1"));
        QCOMPARE(office.window().currentDate(), d(2001, 3, 5));
        office.trigger(QStringLiteral("PriorTask1"));
        QCOMPARE(office.window().currentDate(), d(2001, 3, 5));
    }

    void dayTitle_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::addColumn<bool>("holiday");
        QTest::newRow("1 task") << 1 << false;
        QTest::newRow("2 tasks") << 2 << false;
        QTest::newRow("3 tasks") << 3 << false;
        QTest::newRow("holiday") << 1 << true;
    }
    void dayTitle()
    {
        QFETCH(int, tasks);
        QFETCH(bool, holiday);
        OfficeFixture office(d(2001, 3, 14));
        for (int i = 0; i < tasks; ++i)
            office.addTask(d(2001, 3, 14), QTime(9 + i, 0), QStringLiteral("Task %1").arg(i));
        office.addTodo(QStringLiteral("Order paper"));
        if (holiday)
            office.addHoliday(QStringLiteral("Company day"), d(2001, 3, 14));
        office.show();
        DayPanel *day = office.window().dayPanel();
        const QString title = day->lblDate()->text();
        // The title begins with "3 tasks " only in the three-task row.
        QCOMPARE(title.startsWith(QStringLiteral("3 tasks ")), tasks == 3);
        // The title ends with two spaces and "Today", as the fixture's date is the one shown.
        QVERIFY(title.endsWith(QStringLiteral("  Today")));
        QCOMPARE(office.window().todoPanel()->title()->text(), QStringLiteral("1 To-do Tasks"));
        // The user's name stands alone; a holiday is named beside it in
        // plain dark red (no shadow), readable on the window's colour.
        QCOMPARE(day->lblWho()->text(), QStringLiteral("User: ABC"));
        QCOMPARE(day->lblWho()->textColor(), QColor(Qt::blue));
        QCOMPARE(day->lblHoliday()->isVisible(), holiday);
        QCOMPARE(day->sbHoliday()->isVisible(), holiday);
        if (holiday) {
            QCOMPARE(day->lblHoliday()->text(), QStringLiteral("Company day"));
            QCOMPARE(day->lblHoliday()->textFormat(), Qt::PlainText);
            QCOMPARE(day->sbHoliday()->text(), QStringLiteral("1"));
            const QColor ink = day->lblHoliday()->palette().color(QPalette::WindowText);
            // 4.5:1 is the contrast asked of text on the panel's window colour.
            QVERIFY(contrastRatio(ink, day->palette().color(QPalette::Window)) >= 4.5);
        }
    }

    void holidayDisplay()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.addHoliday(QStringLiteral("Spring day"), d(2001, 3, 22));
        office.show();
        MainWindow &w = office.window();
        QList<QDate> shown;
        // The current hooks are copied and only showHolidays replaced, so the others are kept.
        MainWindow::Hooks hooks = w.hooks();
        hooks.showHolidays = [&](const QDate &date) { shown << date; };
        w.setHooks(hooks);
        MonthCalendar *cal2 = w.calendars()->calendar(1);
        const auto cellOf = [cal2](int day) { return cal2->cellRect(cal2->positionOfFirst() + day - 1).center(); };
        // A double click follows the press that selected the day.
        const auto doubleClick = [cal2](const QPoint &p) {
            QTest::mouseClick(cal2, Qt::LeftButton, {}, p);
            QTest::mouseDClick(cal2, Qt::LeftButton, {}, p);
        };
        // 21 March has no holiday, so its double click must not call showHolidays.
        doubleClick(cellOf(21)); // no holiday
        doubleClick(cellOf(22));
        QCOMPARE(shown, QList<QDate>{d(2001, 3, 22)});
        QVERIFY(w.dayPanel()->sbHoliday()->isVisible());
        // The holiday button beside the name calls the same hook for the shown day.
        w.dayPanel()->sbHoliday()->click();
        QCOMPARE(shown.size(), 2);
        // With holiday colouring off, a double click on a holiday no longer opens it.
        Options::current().colorHolidays = false;
        doubleClick(cellOf(22));
        QCOMPARE(shown.size(), 2);
    }

    void markingColours_data()
    {
        QTest::addColumn<bool>("markDone");
        QTest::addColumn<bool>("markPending");
        QTest::addColumn<bool>("markHolidays");
        // Each number is an index into the colours array built below, in the order plain, done,
        // not done, holiday.
        QTest::addColumn<int>("mixedDay"); // 0 plain, 1 done colours, 2 not-done colours
        QTest::addColumn<int>("doneDay");
        QTest::addColumn<int>("holidayDay"); // 3 holiday colours
        QTest::newRow("all on") << true << true << true << 2 << 1 << 3;
        QTest::newRow("done only") << true << false << true << 1 << 1 << 3;
        QTest::newRow("pending only") << false << true << true << 2 << 0 << 3;
        QTest::newRow("holidays off") << true << true << false << 2 << 1 << 0;
    }
    void markingColours()
    {
        QFETCH(bool, markDone);
        QFETCH(bool, markPending);
        QFETCH(bool, markHolidays);
        OfficeFixture office(d(2001, 3, 14));
        const QDate mixed(2001, 3, 20), done(2001, 3, 21), holiday(2001, 3, 22);
        office.addTask(mixed, QTime(9, 0), QStringLiteral("Pending"));
        office.addTask(mixed, QTime(10, 0), QStringLiteral("Done"), true);
        office.addTask(done, QTime(9, 0), QStringLiteral("Done"), true);
        office.addHoliday(QStringLiteral("Spring day"), holiday);
        office.addTask(d(2001, 4, 1), QTime(9, 0), QStringLiteral("Next month"));
        Options &o = Options::current();
        o.colorDone = markDone;
        o.colorNotDone = markPending;
        o.colorHolidays = markHolidays;
        // Distinct colours are set so that each cell's colour matches exactly one entry.
        o.doneBack = QColor(0, 255, 255);
        o.notDoneBack = QColor(255, 0, 0);
        o.holidayBack = QColor(255, 255, 0);
        office.show();
        MonthCalendar *cal2 = office.window().calendars()->calendar(1);
        const QColor plain = cal2->palette().color(QPalette::Button);
        const QColor colours[] = {plain, o.doneBack, o.notDoneBack, o.holidayBack};
        // std::find gives the index of the matching colour; a colour matching none gives 4, which
        // no data row expects.
        QTEST(int(std::find(std::begin(colours), std::end(colours), cellColour(cal2, mixed)) - std::begin(colours)),
              "mixedDay");
        QTEST(int(std::find(std::begin(colours), std::end(colours), cellColour(cal2, done)) - std::begin(colours)),
              "doneDay");
        QTEST(int(std::find(std::begin(colours), std::end(colours), cellColour(cal2, holiday)) - std::begin(colours)),
              "holidayDay");
        // The selected day of the current calendar keeps the selection colour;
        // 1 April shown in March's calendar is never marked.
        QCOMPARE(cellColour(cal2, d(2001, 3, 14)), office.window().calendars()->selectedDayFill());
        // The cell after 31 March lies 31 cells past the first.
        const int april1 = cal2->positionOfFirst() + 31;
        if (april1 <= 42)
            QCOMPARE(cal2->grab().toImage().pixelColor(cal2->cellRect(april1).topLeft() + QPoint(3, 3)), plain);
        // A colour change shows at the next repaint.
        o.notDoneBack = QColor(0, 128, 0);
        // colorAllCalendars(true) repaints with the changed colour, so the next grab shows it.
        office.window().colorAllCalendars(true);
        if (markPending)
            QCOMPARE(cellColour(cal2, mixed), QColor(0, 128, 0));
        // The marks follow the filter: with done tasks filtered out, the day
        // of only done tasks is plain again.
        office.filter().excludeDone = true;
        office.window().reloadAfterOutsideChange();
        QCOMPARE(cellColour(cal2, done), plain);
    }

    void deleteSeriesMemberAnsweringNo()
    {
        OfficeFixture office(d(2001, 3, 14));
        // Three weekly tasks on 7, 14 and 21 March share one MasterRecno, which makes them one
        // series.
        for (int week = 0; week < 3; ++week)
            office.addTask(d(2001, 3, 7 + 7 * week), QTime(9, 0), QStringLiteral("Weekly meeting"), false,
                           QStringLiteral("MasterRecno"), QStringLiteral("task0001"));
        office.addTask(d(2001, 3, 14), QTime(8, 0), QString(80, QLatin1Char('s')));
        office.show();
        office.dayGrid().selectKey({QStringLiteral("task0002")});
        ScriptedPrompter prompter;
        // The answers are given in the order the questions come: first the whole series, then this
        // member alone.
        prompter.answer(false); // not the whole series
        prompter.answer(true);  // but this one
        office.trigger(QStringLiteral("menDelTask"));
        QCOMPARE(prompter.texts(Prompter::Kind::Question).size(), 2);
        // The second question names the selected member by its subject, ending in "...\"?".
        QVERIFY(prompter.texts(Prompter::Kind::Question).at(1).contains(QStringLiteral("Weekly meeting...\"?")));
        QCOMPARE(office.daySubjects(), QStringList{QString(80, QLatin1Char('s'))});
        // The long subject is cut to 50 characters in the question.
        prompter.clear();
        prompter.answer(false);
        office.trigger(QStringLiteral("menDelTask"));
        // The question shows the time, a space, the first 50 of the 80 characters and "...", so a
        // 'No' leaves the task in place.
        QCOMPARE(prompter.texts(Prompter::Kind::Question).value(0),
                 QStringLiteral("Really delete \"") + DisplayFormats::timeText(QTime(8, 0)) + QLatin1Char(' ') +
                     QString(50, QLatin1Char('s')) + QStringLiteral("...\"?"));
        QCOMPARE(office.daySubjects().size(), 1);
        // Nothing selected.
        prompter.clear();
        prompter.answer(true);
        office.trigger(QStringLiteral("menDelTask"));
        QVERIFY(office.daySubjects().isEmpty());
        // After the last task is deleted the grid has no row, so Delete shows an error instead of
        // a question.
        office.trigger(QStringLiteral("menDelTask"));
        QCOMPARE(prompter.texts(Prompter::Kind::Error),
                 QStringList{QStringLiteral("There is nothing selected to delete")});
    }

    void addAndEditThroughTheEditors()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        QList<bool> taskCalls, todoCalls;
        // A fresh Hooks object: every hook not set here keeps its default.
        MainWindow::Hooks hooks;
        // Stand-ins for the editors: they save what a user would type.
        hooks.editTask = [&](QWidget *, bool complete) {
            taskCalls << complete;
            Table &t = office.data().tblEvents;
            t.setValue("Subject",
                       complete ? t.asString("Subject") + QStringLiteral(" (done)") : QStringLiteral("Added"));
            t.post();
            return true;
        };
        hooks.editTodo = [&](QWidget *, bool complete) {
            todoCalls << complete;
            // Cancelling and returning false is what leaves the to-do list empty below.
            office.data().tblTodo.cancel();
            return false;
        };
        w.setHooks(hooks);
        ScriptedPrompter prompter;
        office.trigger(QStringLiteral("menEditTask"));
        // With no task selected the error comes first and the editor is never called.
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{QStringLiteral("A task has not been selected.")});
        QVERIFY(taskCalls.isEmpty());

        // Two days on from 14 March is 16 March, the date the new task must be given.
        w.calendars()->moveDays(2);
        office.trigger(QStringLiteral("menInsertNewTask"));
        QCOMPARE(taskCalls, QList<bool>{false});
        QCOMPARE(office.daySubjects(), QStringList{QStringLiteral("Added")});
        QCOMPARE(office.dayGrid().currentRowIndex(), 0);
        // A separate handle reads the stored date; the new task is the only record, so the first
        // row is it.
        Table t(office.store(), QStringLiteral("dayvault"));
        t.open();
        QCOMPARE(t.asDate("Date"), d(2001, 3, 16));

        office.trigger(QStringLiteral("Markascompleted1"));
        QCOMPARE(taskCalls, (QList<bool>{false, true}));
        QCOMPARE(office.daySubjects(), QStringList{QStringLiteral("Added (done)")});

        // An empty to-do list: editing does nothing; adding opens the editor.
        office.trigger(QStringLiteral("Markascompleted2"));
        QVERIFY(todoCalls.isEmpty());
        office.trigger(QStringLiteral("menInsertTodo"));
        QCOMPARE(todoCalls, QList<bool>{false});
        QCOMPARE(w.todoPanel()->model()->rowCount(), 0);
    }

    void rowStyles_data()
    {
        QTest::addColumn<bool>("boldOption");
        QTest::addColumn<bool>("strikeOption");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("struck");
        QTest::newRow("alarm") << true << true << true << false << true << false;
        QTest::newRow("done with alarm: struck, not bold") << true << true << true << true << false << true;
        QTest::newRow("done") << true << true << false << true << false << true;
        QTest::newRow("options off") << false << false << true << true << false << false;
        QTest::newRow("plain") << true << true << false << false << false << false;
    }
    void rowStyles()
    {
        QFETCH(bool, alarm);
        QFETCH(bool, done);
        OfficeFixture office(d(2001, 3, 14));
        office.addTask(d(2001, 3, 14), QTime(9, 0), QStringLiteral("Styled"), done, QStringLiteral("Alarm"), alarm);
        office.addTodo(QStringLiteral("To-do"));
        // The data tag decides both options: "options off" clears them, every other row sets them,
        // so the two option columns are not fetched.
        Options::current().boldAlarms = QTest::currentDataTag() != QByteArray("options off");
        Options::current().strikeOut = Options::current().boldAlarms;
        office.show();
        RecordGridModel *m = office.window().dayPanel()->model();
        // Column 4 is read for the font.
        const QFont f = m->data(m->index(0, 4), Qt::FontRole).value<QFont>();
        QTEST(f.bold(), "bold");
        QTEST(f.strikeOut(), "struck");
    }

    void addAndDeleteColumns()
    {
        QStringList columns = designDayColumns();
        int applied = 0;
        GridColumnsDialog add(GridColumnsDialog::Mode::Add, {QStringLiteral("Duration"), QStringLiteral("Attachment")},
                              &columns, [&] { ++applied; });
        QCOMPARE(add.windowTitle(), QStringLiteral("Add new columns"));
        QCOMPARE(add.findChild<QPushButton *>(QStringLiteral("btOK"))->text(), QStringLiteral("Add"));
        // With no row selected nothing is added and the callback is not called.
        add.applySelected(); // nothing selected
        QCOMPARE(applied, 0);
        add.list()->setCurrentRow(1);
        add.applySelected();
        // Row 1 of the list is Attachment; its tab-separated column spec is appended to the list
        // given in.
        QCOMPARE(columns.last(), QStringLiteral("Attachment\t10\tAttachment\tF"));
        // An added column leaves the list, so one of the two is left.
        QCOMPARE(add.list()->count(), 1);
        QCOMPARE(applied, 1);

        GridColumnsDialog del(GridColumnsDialog::Mode::Delete,
                              {"Time", "Who", "Priority", "Category", "Subject", "Attachment"}, &columns,
                              [&] { ++applied; });
        QCOMPARE(del.windowTitle(), QStringLiteral("Delete existing columns"));
        QCOMPARE(del.findChild<QPushButton *>(QStringLiteral("btOK"))->text(), QStringLiteral("Delete"));
        del.list()->setCurrentRow(1);
        del.applySelected();
        // Row 1 of the delete list is Who; removing it leaves five columns, and Priority moves up
        // into row 1.
        QCOMPARE(columns.size(), 5);
        QVERIFY(!columns.join(QLatin1Char(' ')).contains(QStringLiteral("Who\t")));
        QCOMPARE(del.list()->item(1)->text(), QStringLiteral("Priority"));
    }

    void moveTaskToTodoAndBack()
    {
        // The clock is set to 16:20, the time a to-do takes when it goes back to a day.
        OfficeFixture office(d(2001, 3, 14), QTime(16, 20));
        office.addTask(d(2001, 3, 14), QTime(9, 0), QStringLiteral("Call supplier"), false, QStringLiteral("Alarm"),
                       true);
        office.show();
        office.trigger(QStringLiteral("MovetoTodo1"));
        QVERIFY(office.daySubjects().isEmpty());
        QCOMPARE(office.window().todoPanel()->model()->rowCount(), 1);
        QCOMPARE(office.window().todoPanel()->title()->text(), QStringLiteral("1 To-do Tasks"));
        // The task goes back on the day shown, here one month on.
        office.trigger(QStringLiteral("NextMonth1"));
        office.todoGrid().selectKey({}, 0);
        office.trigger(QStringLiteral("Movetodotodailytask1"));
        QCOMPARE(office.window().todoPanel()->model()->rowCount(), 0);
        QCOMPARE(office.daySubjects(), QStringList{QStringLiteral("Call supplier")});
        RecordGridModel *m = office.window().dayPanel()->model();
        // It takes the current time, not its old 9:00, and its alarm is cleared.
        QCOMPARE(m->fieldValue(0, QStringLiteral("Time")).toTime(), QTime(16, 20));
        QCOMPARE(m->fieldValue(0, QStringLiteral("Alarm")).toBool(), false);
    }

    void dropOnAnotherDay()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.addTask(d(2001, 3, 14), QTime(9, 0), QStringLiteral("Movable"));
        office.show();
        MainWindow &w = office.window();
        MonthCalendar *cal3 = w.calendars()->calendar(2); // April
        // The first of April plus nine cells gives 10 April.
        const int pos = cal3->positionOfFirst() + 9;      // 10 April
        ScriptedPrompter prompter;
        prompter.answer(true);
        // The drop asks once and, with the answer Yes, moves the selected day task to that date.
        w.commands()->dropOnCalendar(cal3, cal3->cellRect(pos).center());
        QCOMPARE(prompter.texts(Prompter::Kind::Question), QStringList{QStringLiteral("Really move task?")});
        // The calendar dropped on is current and the day grid shows its day,
        // the day Add would use.
        QCOMPARE(w.currentCalendar(), cal3);
        QCOMPARE(w.currentDate(), cal3->date());
        QVERIFY(office.daySubjects().isEmpty());
        // The day title holds the day number of the dropped-on calendar's date.
        QVERIFY(w.dayPanel()->findChild<QWidget *>("lblDate")->property("text").toString().contains(
            QLocale().toString(cal3->date(), QStringLiteral("d"))));
        w.calendars()->setCurrentDate(d(2001, 4, 10));
        QCOMPARE(office.daySubjects(), QStringList{QStringLiteral("Movable")});
        // Only the day grid may be dropped on a calendar.
        bool accept = true;
        // The signal carries the source grid and a flag to write into: a drag from the to-do grid
        // is refused, one from the day grid is taken.
        Q_EMIT w.calendars()->dragOverCalendar(cal3, &office.todoGrid(), QPoint(), &accept);
        QVERIFY(!accept);
        Q_EMIT w.calendars()->dragOverCalendar(cal3, &office.dayGrid(), QPoint(), &accept);
        QVERIFY(accept);
    }

    void keyboard()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.addTask(d(2001, 3, 14), QTime(9, 0), QStringLiteral("First"));
        office.addTask(d(2001, 3, 14), QTime(10, 0), QStringLiteral("Second"));
        office.show();
        MainWindow &w = office.window();
        RecordGridView &grid = office.dayGrid();
        grid.setFocus();
        // Right and Left move the date by one day.
        QTest::keyClick(&grid, Qt::Key_Right);
        QCOMPARE(w.currentDate(), d(2001, 3, 15));
        QTest::keyClick(&grid, Qt::Key_Left);
        QCOMPARE(w.currentDate(), d(2001, 3, 14));
        grid.selectKey({}, 0);
        QTest::keyClick(&grid, Qt::Key_Down); // to the second task
        QCOMPARE(w.currentDate(), d(2001, 3, 14));
        QCOMPARE(grid.currentRowIndex(), 1);
        // Down on the last row moves a week on, from 14 to 21 March.
        QTest::keyClick(&grid, Qt::Key_Down); // past the last: a week on
        QCOMPARE(w.currentDate(), d(2001, 3, 21));
        // On an empty day Up moves a week back.
        QTest::keyClick(&grid, Qt::Key_Up); // empty day: a week back
        QCOMPARE(w.currentDate(), d(2001, 3, 14));
        grid.selectKey({}, 1);
        QTest::keyClick(&grid, Qt::Key_Up); // up in the list
        QCOMPARE(grid.currentRowIndex(), 0);
        QCOMPARE(w.currentDate(), d(2001, 3, 14));
        // Up on the first row moves a week back, from 14 to 7 March.
        QTest::keyClick(&grid, Qt::Key_Up); // from the first: a week back
        QCOMPARE(w.currentDate(), d(2001, 3, 7));
        // Escape in the grid must not close the window.
        QTest::keyClick(&grid, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        // The to-do grid keeps its arrows.
        office.todoGrid().setFocus();
        // In the to-do grid Left stays a grid key and does not change the date.
        QTest::keyClick(&office.todoGrid(), Qt::Key_Left);
        QCOMPARE(w.currentDate(), d(2001, 3, 7));
    }

    void memorizeAndRestore()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        ScriptedPrompter prompter;
        office.trigger(QStringLiteral("Recovermemorizedscreensizepositions1"));
        QCOMPARE(prompter.texts(Prompter::Kind::Error),
                 QStringList{QStringLiteral("Screen has not yet been memorized")});
        // The splitter's width less its handle is the room for both panes, so the sizes set fit
        // exactly.
        const int room = splitter(w, "split1")->width() - splitter(w, "split1")->handleWidth();
        splitter(w, "split1")->setSizes({200, room - 200});
        prompter.answer(true);
        office.trigger(QStringLiteral("Memorizescreensizepositions1"));
        QCOMPARE(prompter.texts(Prompter::Kind::Question),
                 QStringList{QStringLiteral("Really memorize current screen positions?")});
        // Memorizing stores split1's first pane under Memorize/Split1Pos.
        QCOMPARE(office.settings().readInteger(QStringLiteral("Memorize"), QStringLiteral("Split1Pos"), 0), 200);
        splitter(w, "split1")->setSizes({260, room - 260});
        // One column is set so that restoring visibly brings the stored five back.
        office.window().dayPanel()->model()->setColumns({QStringLiteral("Subject\t20\tSubject\tF")});
        office.trigger(QStringLiteral("Recovermemorizedscreensizepositions1"));
        QCOMPARE(sizeOf(splitter(w, "split1")), 200);
        QCOMPARE(office.window().dayPanel()->model()->columnList().size(), 5);
    }

    void layoutIsKeptAtClose()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        office.window().dayPanel()->model()->setColumns({QStringLiteral("Subject\t30\tWhat\tF")});
        office.window().close();
        QStringList day;
        // Closing saves the day grid's column specs; the split1 size and the alarm file are
        // written as well.
        QVERIFY(office.settings().restoreGridLayout(QStringLiteral("Main"), QStringLiteral("GridDay"), day));
        QCOMPARE(day, QStringList{QStringLiteral("Subject\t30\tWhat\tF")});
        QCOMPARE(office.settings().readInteger(QString(), QStringLiteral("Split1"), 0), 280);
        QVERIFY(QFile::exists(office.dataFolder() + QStringLiteral("/users.alx")));
    }

    void todoTitleClickSorts()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.addTodo(QStringLiteral("b"), QStringLiteral("ZED;"));
        office.addTodo(QStringLiteral("a"), QStringLiteral("ABC;"));
        office.show();
        RecordGridView &grid = office.todoGrid();
        const int whoColumn = 0;
        // The first column of the to-do grid is the who field.
        QCOMPARE(office.window().todoPanel()->model()->fieldOfColumn(whoColumn), QStringLiteral("who"));
        // Emitting the header's signal directly acts as a click on the column title; ZED was added
        // first, so ABC on top shows a sort.
        grid.horizontalHeader()->sectionClicked(whoColumn);
        QCOMPARE(office.window().todoPanel()->model()->fieldValue(0, QStringLiteral("who")).toString(),
                 QStringLiteral("ABC;"));
    }

    // Names from the store (a holiday, a task's subject) show as typed: the
    // day title never takes them for markup, nor does a cell's tool tip.
    void namesShowAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        // Each name holds markup, an entity or a '&' that a rich-text label or a mnemonic would
        // change.
        QTest::newRow("bold tag") << QStringLiteral("<b>Team & Day");
        QTest::newRow("image tag") << QStringLiteral("<img src=\"x\">Party");
        QTest::newRow("entity") << QStringLiteral("Fish &amp; Chips");
        QTest::newRow("mnemonic") << QStringLiteral("&Urgent call");
        QTest::newRow("html document") << QStringLiteral("<html><body><h1>Big</h1></body></html>");
    }
    void namesShowAsTyped()
    {
        QFETCH(QString, name);
        OfficeFixture office(d(2001, 3, 14));
        office.addTask(d(2001, 3, 14), QTime(9, 0), name);
        office.addHoliday(name, d(2001, 3, 14));
        office.show();
        DayPanel *day = office.window().dayPanel();
        // Every label that shows names from the store must use plain text.
        for (QLabel *label : {static_cast<QLabel *>(day->lblDate()), static_cast<QLabel *>(day->lblWho()),
                              static_cast<QLabel *>(office.window().todoPanel()->title())})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(day->lblHoliday()->textFormat(), Qt::PlainText);
        QCOMPARE(day->lblHoliday()->text(), name);
        RecordGridModel *model = day->model();
        int subject = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            // The subject column is found by its field name, in any case.
            if (model->fieldOfColumn(c).compare("Subject", Qt::CaseInsensitive) == 0)
                subject = c;
        }
        QVERIFY(subject >= 0);
        const QString tip = model->data(model->index(0, subject), Qt::ToolTipRole).toString();
        // What a tool tip shows of it.
        const QString shown = Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
        QCOMPARE(shown, name);
    }

    // A settings file that cannot be written is told at the start, in the
    // status bar: the layouts and choices of this run would be lost.
    void settingsFileNotWritable()
    {
        OfficeFixture office(d(2001, 3, 14));
        QTemporaryDir dir;
        // A file where a folder is expected makes any path beneath it unwritable.
        QFile blocker(dir.filePath("notafolder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore unwritable(dir.filePath("notafolder/Dayvault Pro.ini"));
        SettingsStore *before = &SettingsStore::instance();
        SettingsStore::setInstance(&unwritable);
        // The guard puts the former settings store back on every exit, including a failed check.
        const auto restore = qScopeGuard([before] { SettingsStore::setInstance(before); });
        ScriptedPrompter prompter;
        office.show();
        const QString notice = office.window().notices()->text(StatusNotices::Kind::SettingsFile);
        QVERIFY2(notice.contains("notafolder/Dayvault Pro.ini") && notice.contains("cannot be written"),
                 qPrintable(notice));
        QVERIFY(office.window().notices()->label()->isVisible());
        // The notice is only shown in the status bar; no dialog appears.
        QVERIFY(prompter.texts().isEmpty());
    }

    void settingsFileWritableNoNotice()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        QVERIFY(office.window().notices()->shownText().isEmpty());
        QVERIFY(!office.window().notices()->label()->isVisible());
    }

    // Every item of every menu of the window (the menu bar's, their
    // submenus and the pop-up menus of the grids and calendars) has an
    // Alt-letter of its own in its menu; the Messages items and the lists'
    // printing have keys, and no key is given twice.
    void menuLettersAndKeys()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        const QList<QMenu *> menus = w.findChildren<QMenu *>();
        // The window holds at least 12 menus, including the grids' and calendars' pop-ups.
        QVERIFY(menus.size() >= 12);
        for (QMenu *menu : menus) {
            QSet<QChar> letters;
            for (QAction *a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                const QString text = a->text();
                const qsizetype amp = text.indexOf(u'&');
                const QString where = menu->objectName() + QLatin1String(": ") + text;
                // A '&' followed by another '&' shows a literal ampersand and gives no Alt letter,
                // so it fails.
                QVERIFY2(amp >= 0 && amp + 1 < text.size() && text.at(amp + 1) != u'&', qPrintable(where));
                const QChar letter = text.at(amp + 1).toLower();
                QVERIFY2(letter.isLetterOrNumber(), qPrintable(where));
                QVERIFY2(!letters.contains(letter), qPrintable(where));
                letters.insert(letter);
            }
        }
        // These actions must each have a keyboard shortcut.
        for (MenuAction id : {MenuAction::BroadcastMessage, MenuAction::Mail, MenuAction::PrintTasks,
                              MenuAction::PrintTodos, MenuAction::ShowHolidays, MenuAction::CalendarColours})
            QVERIFY2(!w.menus()->action(id)->shortcut().isEmpty(), qPrintable(MainMenus::name(id)));
        QHash<QKeySequence, QString> keys;
        for (QAction *menu : w.menuBar()->actions()) {
            // Submenus' items are appended while the loop runs by index, so nested submenus are
            // walked as well.
            QList<QAction *> items = menu->menu()->actions();
            for (int i = 0; i < items.size(); ++i) {
                if (items[i]->menu())
                    items += items[i]->menu()->actions();
                for (const QKeySequence &k : items[i]->shortcuts()) {
                    // Each key may be used only once across all the menu bar's menus.
                    QVERIFY2(!keys.contains(k),
                             qPrintable(k.toString() + QLatin1String(" twice: ") + items[i]->text()));
                    keys.insert(k, items[i]->text());
                }
            }
        }
    }

    // The File menu's Print items print the lists as the grids' pop-up
    // items and printer buttons do, and follow their enabled state.
    void printFromTheFileMenu()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainMenus *menus = office.window().menus();
        QAction *print1 = menus->action(MenuAction::TaskPopupPrint);
        QAction *print2 = menus->action(MenuAction::TodoPopupPrint);
        // The report commands cut off (no preview in a test): only counted.
        disconnect(print1, &QAction::triggered, nullptr, nullptr);
        disconnect(print2, &QAction::triggered, nullptr, nullptr);
        int tasks = 0, todos = 0;
        connect(print1, &QAction::triggered, this, [&] { ++tasks; });
        connect(print2, &QAction::triggered, this, [&] { ++todos; });
        print1->setEnabled(true);
        print2->setEnabled(true);
        // The File menu's items trigger the grids' print actions.
        office.trigger(QStringLiteral("menPrintTasks"));
        QCOMPARE(tasks, 1);
        QCOMPARE(todos, 0);
        office.trigger(QStringLiteral("menPrintTodos"));
        QCOMPARE(todos, 1);
        // Disabling the to-do print action disables the File menu's to-do item, and only that one.
        print2->setEnabled(false);
        QVERIFY(!menus->action(MenuAction::PrintTodos)->isEnabled());
        QVERIFY(menus->action(MenuAction::PrintTasks)->isEnabled());
    }

    // The printer buttons beside the grids (and the other buttons there)
    // are reached by Tab after their grid; a click on one leaves the focus
    // where it was.
    void gridButtonsReachedByTab()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        w.dayPanel()->grid()->setFocus();
        QStringList order;
        // Up to 30 Tab presses; before each, the focus chain is walked to the next visible,
        // enabled widget that takes Tab, and the walk stops on wrapping back to the day grid.
        for (int i = 0; i < 30; ++i) {
            QWidget *next = QApplication::focusWidget()->nextInFocusChain();
            while (next && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled()))
                next = next->nextInFocusChain();
            if (!next || next == w.dayPanel()->grid())
                break;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        for (const char *name : {"ToolButton9", "ToolButton11", "dbGridTodo", "tbAdd1", "tbAdd2"})
            QVERIFY2(order.contains(QLatin1String(name)), qPrintable(order.join(u' ')));
        // The day grid's buttons come before the to-do grid, the to-do grid's after it.
        QVERIFY(order.indexOf("ToolButton9") < order.indexOf("dbGridTodo"));
        QVERIFY(order.indexOf("dbGridTodo") < order.indexOf("ToolButton11"));
    }

    // A holiday on a day with tasks keeps the task colour and shows the
    // holiday's colour in a corner; the day's hint names the holiday; the
    // colour key opens from the Navigate menu and from the calendars' menu.
    void holidayOnABusyDay()
    {
        OfficeFixture office(d(2001, 3, 14));
        const QDate busy(2001, 3, 22), free(2001, 3, 23);
        office.addTask(busy, QTime(9, 0), QStringLiteral("Stocktaking"));
        office.addHoliday(QStringLiteral("Spring day"), busy);
        office.addHoliday(QStringLiteral("Quiet day"), free);
        Options &o = Options::current();
        o.notDoneBack = QColor(255, 0, 0);
        o.holidayBack = QColor(255, 255, 0);
        o.hints = true;
        office.show();
        MonthCalendar *cal2 = office.window().calendars()->calendar(1);
        const QImage img = cal2->grab().toImage();
        const QRect cell = cal2->cellRect(cal2->positionOfFirst() + busy.day() - 1);
        // Near the top-left and the bottom-left the busy day has the not-done colour; only the
        // top-right corner shows the holiday.
        QCOMPARE(img.pixelColor(cell.topLeft() + QPoint(3, 3)), o.notDoneBack);
        QCOMPARE(img.pixelColor(cell.topLeft() + QPoint(3, cell.height() - 4)), o.notDoneBack);
        QCOMPARE(img.pixelColor(cell.topRight() + QPoint(-1, 1)), o.holidayBack);
        const QRect freeCell = cal2->cellRect(cal2->positionOfFirst() + free.day() - 1);
        // A holiday with no tasks is filled all over with the holiday colour.
        QCOMPARE(img.pixelColor(freeCell.topRight() + QPoint(-1, 1)), o.holidayBack); // all of it
        QCOMPARE(img.pixelColor(freeCell.topLeft() + QPoint(3, 3)), o.holidayBack);
        // 20 March has no task or holiday, so its corner keeps the plain colour.
        const QRect plain = cal2->cellRect(cal2->positionOfFirst() + 20 - 1);
        QCOMPARE(img.pixelColor(plain.topRight() + QPoint(-1, 1)), cal2->palette().color(QPalette::Button));

        // Sends a tool-tip help event at the cell's centre; an accepted event means a hint was
        // shown, and its text is read back.
        const auto hintAt = [cal2](const QRect &r) {
            QHelpEvent help(QEvent::ToolTip, r.center(), cal2->mapToGlobal(r.center()));
            QApplication::sendEvent(cal2, &help);
            return help.isAccepted() ? QToolTip::text() : QString();
        };
        QCOMPARE(hintAt(cell), QStringLiteral("Holiday: Spring day"));
        QCOMPARE(hintAt(plain), QString());

        // The key, by the Navigate menu's item and by the calendars' menu.
        for (const char *item : {"menCalendarColours", "popCalColours"}) {
            QStringList meanings;
            // The dialog is modal, so a zero-delay timer runs inside its event loop: it collects
            // the labels named lblKey, then closes it.
            QTimer::singleShot(0, this, [&] {
                auto *key = qobject_cast<CalendarColourKey *>(QApplication::activeModalWidget());
                QVERIFY(key);
                for (QLabel *l : key->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^lblKey"))))
                    meanings << l->text();
                key->reject();
            });
            office.trigger(QLatin1String(item));
            // The key lists six meanings.
            QCOMPARE(meanings.size(), 6);
            QVERIFY(meanings.join(u'\n').contains(QStringLiteral("A holiday with tasks")));
        }
        // Show Holidays from the menu opens the day's holidays.
        QList<QDate> shown;
        MainWindow::Hooks hooks = office.window().hooks();
        hooks.showHolidays = [&](const QDate &date) { shown << date; };
        office.window().setHooks(hooks);
        office.window().calendars()->setCurrentDate(busy);
        office.trigger(QStringLiteral("menShowHolidays"));
        QCOMPARE(shown, QList<QDate>{busy});
        office.window().calendars()->setCurrentDate(d(2001, 3, 20));
        ScriptedPrompter prompter;
        // 20 March has no holiday: an info message appears and the hook is not called.
        office.trigger(QStringLiteral("menShowHolidays"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(prompter.texts(Prompter::Kind::Info).size(), 1);
    }

    // The key says which markings the options turn off.
    void colourKeyFollowsTheOptions()
    {
        Options o;
        o.colorNotDone = false;
        // entries builds the key from the options and three colours; the not-done entry comes
        // first.
        const QList<CalendarColourKey::Entry> list = CalendarColourKey::entries(o, Qt::blue, Qt::lightGray, Qt::black);
        QVERIFY(list[0].meaning.contains(QStringLiteral("turned off")));
        QVERIFY(!list[1].meaning.contains(QStringLiteral("turned off")));
        // Entry 3 is the holiday with tasks: the holiday colour as the corner mark over the
        // not-done fill.
        QCOMPARE(list[3].mark, o.holidayBack);
        QCOMPARE(list[3].fill, o.notDoneBack);
    }

    // The selected day of the current calendar and the selected row of a
    // grid stand out from their neighbours by at least 3:1.
    void selectionIsClearlyVisible()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.addTask(d(2001, 3, 15), QTime(9, 0), QStringLiteral("Pending"));
        office.addTask(d(2001, 3, 13), QTime(9, 0), QStringLiteral("Done"), true);
        office.addHoliday(QStringLiteral("Spring day"), d(2001, 3, 7));
        office.addTask(d(2001, 3, 14), QTime(9, 0), QStringLiteral("Today's"));
        office.addTask(d(2001, 3, 14), QTime(10, 0), QStringLiteral("Later"));
        office.show();
        MainWindow &w = office.window();
        MonthCalendar *cal2 = w.calendars()->calendar(1);
        const QImage img = cal2->grab().toImage();
        // 13 cells past the first is 14 March, the selected day.
        const QRect sel = cal2->cellRect(cal2->positionOfFirst() + 13);
        const QColor fill = img.pixelColor(sel.topLeft() + QPoint(3, 3));
        // The top edge's first and second pixel rows hold the outer and inner lines of the frame.
        const QColor outer = img.pixelColor(sel.center().x(), sel.top());
        const QColor inner = img.pixelColor(sel.center().x(), sel.top() + 1);
        QVERIFY(contrastRatio(fill, cal2->palette().color(QPalette::Button)) >= 3.0);
        // Against each neighbour (plain, pending, done, holiday above it), one
        // of the two frame lines stands out by 3:1 or more.
        for (const QPoint &offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
            // A step of 1 moves a day and a step of 7 a week, so the neighbours are 13, 15, 7 and
            // 21 March.
            const int pos = cal2->positionOfFirst() + 13 + offset.x() + 7 * offset.y();
            const QColor neighbour = img.pixelColor(cal2->cellRect(pos).topLeft() + QPoint(3, 3));
            const double best = std::max(contrastRatio(outer, neighbour), contrastRatio(inner, neighbour));
            QVERIFY2(best >= 3.0, qPrintable(neighbour.name()));
        }
        // The grids' selected row, with and without the focus.
        for (RecordGridView *grid : {w.dayPanel()->grid(), w.todoPanel()->grid()}) {
            const QPalette pal = grid->palette();
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
                // Highlight against the base must reach 3:1 and the highlighted text against the
                // highlight 4.5:1, with and without the focus.
                QVERIFY(contrastRatio(pal.color(g, QPalette::Highlight), pal.color(g, QPalette::Base)) >= 3.0);
                QVERIFY(contrastRatio(pal.color(g, QPalette::HighlightedText), pal.color(g, QPalette::Highlight)) >=
                        4.5);
            }
        }
    }

    // The Menu key opens a labelled menu where one belongs (grids,
    // calendars) and nothing elsewhere in the window: never the window's
    // unlabelled list of its toolbars.
    void menuKeyOpensNothingUnlabelled()
    {
        OfficeFixture office(d(2001, 3, 14));
        office.show();
        MainWindow &w = office.window();
        QSet<QString> opened;
        QStringList unlabelled;
        // Looks at the menu that opened (also from inside a menu's own loop)
        // and closes it.
        const auto inspect = [&](const QString &where) {
            // Only an open popup menu is looked at; its name is kept, and every unlabelled item is
            // recorded under the widget that opened it.
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!popup)
                return;
            opened.insert(popup->objectName());
            for (QAction *a : popup->actions()) {
                if (!a->isSeparator() && a->text().isEmpty())
                    unlabelled << where;
            }
            popup->close();
        };
        // The Menu key goes to the widget with the focus: every one that can have it.
        for (QWidget *widget : w.findChildren<QWidget *>()) {
            // Only visible widgets that can take the focus are tried; menus are skipped.
            if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus || qobject_cast<QMenu *>(widget))
                continue;
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, widget->rect().center(),
                                      widget->mapToGlobal(widget->rect().center()));
            const QString where = widget->objectName() + QLatin1Char(' ') + widget->metaObject()->className();
            // A menu opened with exec runs its own loop, where this timer finds and closes it; one
            // opened without blocking is caught by the call just after sendEvent.
            QTimer::singleShot(0, this, [&inspect, where] { inspect(where); });
            QApplication::sendEvent(widget, &menuKey);
            inspect(where);
            QCoreApplication::processEvents();
        }
        // The window itself (no control focused), also over its toolbar:
        // nothing opens (not the window's list of toolbars).
        bool windowMenu = false;
        const auto closeAny = [&windowMenu] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                windowMenu = true;
                popup->close();
            }
        };
        // The keyboard event is sent at the window's centre and over its toolbar; any popup that
        // opens counts as a failure.
        for (const QPoint &p : {w.rect().center(), w.toolbar()->geometry().center()}) {
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, p, w.mapToGlobal(p));
            QTimer::singleShot(0, this, closeAny);
            QApplication::sendEvent(&w, &menuKey);
            closeAny();
            QCoreApplication::processEvents();
        }
        QVERIFY(!windowMenu);
        QVERIFY2(unlabelled.isEmpty(), qPrintable(unlabelled.join(u',')));
        // The day grid's and the calendars' menus must both have opened.
        QVERIFY(opened.contains(QStringLiteral("popupDaily")));
        QVERIFY(opened.contains(QStringLiteral("popPopup")));
    }

    // Rows in bold (tasks with an alarm) show their time and priority whole.
    void boldRowsFitTheirColumns()
    {
        OfficeFixture office(d(2001, 3, 14));
        const QStringList priorities = Options::defaultPriorities();
        QStringList keys;
        for (int i = 0; i < priorities.size(); ++i)
            keys << office.addTask(d(2001, 3, 14), QTime(9 + i, 45), QStringLiteral("Alarm %1").arg(i), false,
                                   QStringLiteral("Alarm"), true);
        {
            // A scoped handle writes the priorities and is closed before the window is shown.
            Table t(office.store(), QStringLiteral("dayvault"));
            t.open();
            for (int i = 0; i < keys.size(); ++i) {
                QVERIFY(t.findKey({keys[i]}));
                t.edit();
                t.setValue(QStringLiteral("Priority"), priorities[i]);
                t.post();
            }
        }
        Options::current().boldAlarms = true;
        office.show();
        RecordGridView *grid = office.window().dayPanel()->grid();
        RecordGridModel *m = office.window().dayPanel()->model();
        QCOMPARE(m->rowCount(), priorities.size());
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString field = m->fieldOfColumn(c);
            if (field.compare(QLatin1String("Priority"), Qt::CaseInsensitive) != 0 &&
                field.compare(QLatin1String("Time"), Qt::CaseInsensitive) != 0)
                continue;
            for (int r = 0; r < m->rowCount(); ++r) {
                const QModelIndex index = m->index(r, c);
                QVERIFY(m->data(index, Qt::FontRole).value<QFont>().bold());
                QStyleOptionViewItem option;
                option.initFrom(grid);
                option.font = grid->font();
                // QStyledItemDelegate's sizeHint applies the index's font role, so the width
                // measured is the bold one.
                const int needed = grid->itemDelegateForIndex(index)->sizeHint(option, index).width();
                QVERIFY2(needed <= grid->columnWidth(c),
                         qPrintable(m->data(index).toString() + QLatin1String(": ") + QString::number(needed) +
                                    QLatin1String(" > ") + QString::number(grid->columnWidth(c))));
            }
        }
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
