/*
 * Checks the help window and the ways screens reach it. It covers: every topic named in the
 * program has a page with real text, an unknown topic falls back to Welcome, relative links
 * between pages lead to existing pages, and the contents list shows whole titles and follows the
 * arrow keys. It also checks that F1 and the Help button on each listed screen open that screen's
 * topic, that help opened from a modal dialog still takes keys, and that the free showHelpTopic
 * and the F1 action work. HelpWindow::instance is one window shared by every slot, so the tests
 * move it to another topic first whenever a later check must see it change.
 */
#include "core/common/Prompter.h"
#include "gui/common/HelpTopic.h"
#include "gui/common/HelpWindow.h"
#include "gui/editing/CategoryPicker.h"
#include "gui/editing/DatePickerDialog.h"
#include "gui/editing/DurationDialog.h"
#include "gui/editing/TaskEditor.h"
#include "gui/editing/TimePopup.h"
#include "gui/editing/TodoEditor.h"
#include "gui/exchange/WebCalDialog.h"
#include "gui/filters/DateRangeDialog.h"
#include "gui/holidays/HolidayList.h"
#include "gui/holidays/HolidayWizard.h"
#include "gui/planning/MoveForwardDialog.h"
#include "gui/planning/StatisticsDialog.h"
#include "gui/planning/SystemInfoDialog.h"
#include "gui/planning/YearView.h"
#include "gui/search/BrowseWindow.h"
#include "gui/search/SearchWindow.h"
#include "gui/startup/LoginDialog.h"
#include "gui/startup/NewPasswordDialog.h"
#include "gui/transfer/TransferInDialog.h"
#include "gui/transfer/TransferOutDialog.h"
#include "support/OfficeFixture.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

using namespace dv;

class TestHelpWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each topic name becomes its own data row, so a missing page names itself in the failure.
    void everyNamedTopicHasAPage_data()
    {
        QTest::addColumn<QString>("topic");
        // The topic names the screens open by their Help buttons and F1,
        // those the main window, the version check and System Utilities
        // open, and the office's set-up guide.
        for (const char *t : {"Welcome",
                              "Edit_Task_Screen",
                              "Repeating_Task_Screen",
                              "Filter_Screen",
                              "Options_Screen",
                              "Dayvault_Pro_Mail",
                              "Send_a_new_Dayvault_Pro_message",
                              "Read_your_Dayvault_Pro_messages",
                              "Browse_Dayvault_Messages",
                              "Broadcast_Screen",
                              "Reports",
                              "Date_Range",
                              "Edit_To_Do_Screen",
                              "Date_Time_and_Duration_Pickers",
                              "Categories_and_Subjects",
                              "Spell_Check",
                              "Holidays_Screen",
                              "Search_and_Browse",
                              "Export_and_Import",
                              "Transfer_Between_Computers",
                              "Planning_and_Overview",
                              "Login_and_Password",
                              "Network_Control_Directory",
                              "Command_Line_Utility",
                              "Version_Check",
                              "System_Utilities",
                              "Alarm_Monitor",
                              "Getting_Started_in_a_Small_Office"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    // A page counts as real only above 200 characters of plain text, which rules out an empty or
    // stub page.
    void everyNamedTopicHasAPage()
    {
        QFETCH(QString, topic);
        QVERIFY(HelpWindow::hasTopic(topic));
        HelpWindow *w = HelpWindow::showTopic(topic);
        QCOMPARE(w->currentTopic(), topic);
        auto *browser = w->findChild<QTextBrowser *>(QStringLiteral("helpBrowser"));
        QVERIFY(browser);
        QVERIFY(browser->toPlainText().size() > 200);
    }
    // hasTopic rejects the name, yet showTopic still returns a window, set to Welcome.
    void unknownTopicShowsWelcome()
    {
        QVERIFY(!HelpWindow::hasTopic(QStringLiteral("No_Such_Screen")));
        QCOMPARE(HelpWindow::showTopic(QStringLiteral("No_Such_Screen"))->currentTopic(), QStringLiteral("Welcome"));
    }
    // Each page is read straight from :/help/<topic>.html. The pattern accepts only bare names of
    // letters and underscores ending in .html, so absolute addresses and paths with slashes are
    // not checked.
    void linksBetweenPagesResolve()
    {
        // Every relative link of every page names a page that exists.
        const QRegularExpression link(QStringLiteral("href=\"([A-Za-z_]+)\\.html\""));
        for (const QString &topic : HelpWindow::topics()) {
            QFile f(QStringLiteral(":/help/") + topic + QStringLiteral(".html"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            auto it = link.globalMatch(QString::fromUtf8(f.readAll()));
            while (it.hasNext()) {
                const QString target = it.next().captured(1);
                QVERIFY2(HelpWindow::hasTopic(target), qPrintable(topic + QStringLiteral(" -> ") + target));
            }
        }
    }
    // Every title of the contents list shows whole, and the arrow keys open
    // the topics.
    void contentsShowWholeTitles()
    {
        // The window must be exposed before the layout has its real sizes; otherwise the widths
        // compared below mean nothing.
        HelpWindow *w = HelpWindow::showTopic(QStringLiteral("Welcome"));
        auto *contents = w->findChild<QListWidget *>(QStringLiteral("helpContents"));
        QVERIFY(contents);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (int i = 0; i < contents->count(); ++i) {
            const QRect r = contents->visualItemRect(contents->item(i));
            const int textWidth = contents->fontMetrics().horizontalAdvance(contents->item(i)->text());
            // An item fits when its left edge plus the text's advance width stays inside the
            // viewport.
            QVERIFY2(contents->viewport()->width() >= r.left() + textWidth, qPrintable(contents->item(i)->text()));
        }
        // Down from the current row (Welcome's row) must open the next row's topic, which is
        // stored under Qt::UserRole. This assumes Welcome is not the last row.
        const int row = contents->currentRow();
        contents->setFocus();
        QTest::keyClick(contents, Qt::Key_Down);
        QCOMPARE(w->currentTopic(), contents->item(row + 1)->data(Qt::UserRole).toString());
    }

    // F1 in a screen opens the page about it, and so does its Help button
    // where it has one: a few screens of each kind, on a real store.
    void screensOpenTheirTopic_data()
    {
        // Several screens share one topic; the row names must match the keys of the map in
        // screensOpenTheirTopic.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("topic");
        const std::pair<const char *, const char *> rows[] = {
            {"DatePickerDialog", "Date_Time_and_Duration_Pickers"},
            {"TimePopup", "Date_Time_and_Duration_Pickers"},
            {"DurationDialog", "Date_Time_and_Duration_Pickers"},
            {"DateRangeDialog", "Date_Range"},
            {"TaskEditor", "Edit_Task_Screen"},
            {"TodoEditor", "Edit_To_Do_Screen"},
            {"CategoryPicker", "Categories_and_Subjects"},
            {"HolidayList", "Holidays_Screen"},
            {"HolidayWizard", "Holidays_Screen"},
            {"SearchWindow", "Search_and_Browse"},
            {"BrowseWindow", "Search_and_Browse"},
            {"WebCalDialog", "Export_and_Import"},
            {"TransferOutDialog", "Transfer_Between_Computers"},
            {"TransferInDialog", "Transfer_Between_Computers"},
            {"YearView", "Planning_and_Overview"},
            {"StatisticsDialog", "Planning_and_Overview"},
            {"MoveForwardDialog", "Planning_and_Overview"},
            {"SystemInfoDialog", "Planning_and_Overview"},
            {"LoginDialog", "Login_and_Password"},
            {"NewPasswordDialog", "Login_and_Password"},
        };
        for (const auto &[screen, topic] : rows)
            QTest::newRow(screen) << QString::fromLatin1(screen) << QString::fromLatin1(topic);
    }
    void screensOpenTheirTopic()
    {
        QFETCH(QString, screen);
        QFETCH(QString, topic);
        QVERIFY(HelpWindow::hasTopic(topic));
        // Each row gets a new fixture, so rows appended by one screen never reach the next.
        OfficeFixture office(QDate(2026, 3, 20));
        ScriptedPrompter prompter;
        DataModule &dm = office.data();
        using Make = std::function<std::unique_ptr<QWidget>()>;
        // map::at throws for a name with no factory, so a data row with a misspelt screen fails
        // the test here.
        const std::map<QString, Make> make{
            {QStringLiteral("DatePickerDialog"), [] { return std::make_unique<DatePickerDialog>(); }},
            {QStringLiteral("TimePopup"), [] { return std::make_unique<TimePopup>(); }},
            {QStringLiteral("DurationDialog"), [] { return std::make_unique<DurationDialog>(); }},
            {QStringLiteral("DateRangeDialog"),
             [] {
                 return std::make_unique<DateRangeDialog>(DateSpan{QDate(2026, 3, 1), QDate(2026, 3, 31)});
             }},
            {QStringLiteral("TaskEditor"),
             [&] {
                 dm.tblEvents.append();
                 dm.tblEvents.setValue(QStringLiteral("Date"), QDate(2026, 3, 20));
                 return std::make_unique<TaskEditor>(dm);
             }},
            {QStringLiteral("TodoEditor"),
             [&] {
                 dm.tblTodo.append();
                 return std::make_unique<TodoEditor>(dm);
             }},
            {QStringLiteral("CategoryPicker"), [&] { return std::make_unique<CategoryPicker>(dm.tblCat, false); }},
            {QStringLiteral("HolidayList"), [&] { return std::make_unique<HolidayList>(dm); }},
            {QStringLiteral("HolidayWizard"),
             [&] { return std::make_unique<HolidayWizard>(office.store(), dm.tblUsers); }},
            {QStringLiteral("SearchWindow"),
             [&] { return std::make_unique<SearchWindow>(office.store(), SearchWindow::Target{}); }},
            {QStringLiteral("BrowseWindow"), [&] { return std::make_unique<BrowseWindow>(dm); }},
            {QStringLiteral("WebCalDialog"), [&] { return std::make_unique<WebCalDialog>(dm, QDate(2026, 3, 20)); }},
            {QStringLiteral("TransferOutDialog"),
             [&] { return std::make_unique<TransferOutDialog>(dm, std::function<bool()>()); }},
            {QStringLiteral("TransferInDialog"), [&] { return std::make_unique<TransferInDialog>(dm); }},
            {QStringLiteral("YearView"),
             [&] {
                 return std::make_unique<YearView>(YearView::Context{.colorHandle = &dm.tblColorEvents,
                                                                     .holidays = &dm.tblHoliday,
                                                                     .date = QDate(2026, 3, 20),
                                                                     .pickDate = {},
                                                                     .editFilter = {}});
             }},
            {QStringLiteral("StatisticsDialog"),
             [&] { return std::make_unique<StatisticsDialog>(office.store(), std::function<bool()>()); }},
            {QStringLiteral("MoveForwardDialog"),
             [&] {
                 return std::make_unique<MoveForwardDialog>(office.store(), QStringLiteral("ABC"), QDate(2026, 3, 20));
             }},
            {QStringLiteral("SystemInfoDialog"),
             [] { return std::make_unique<SystemInfoDialog>(SystemInfo::Facts{}); }},
            {QStringLiteral("LoginDialog"),
             [&] {
                 return std::make_unique<LoginDialog>(office.store(), QStringList(), office.settings(),
                                                      QStringLiteral("DESK1"));
             }},
            {QStringLiteral("NewPasswordDialog"), [&] { return std::make_unique<NewPasswordDialog>(dm.tblUsers); }},
        };
        // install runs before the screen is built and shown.
        HelpWindow::install();
        // Another page first, so that the key must open this one.
        HelpWindow::showTopic(QStringLiteral("Welcome"))->hide();
        std::unique_ptr<QWidget> window = make.at(screen)();
        window->show();
        // The screen is made the active window and waited on, so that the F1 click lands in it.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        QTest::keyClick(window.get(), Qt::Key_F1);
        // F1 must have created or shown the shared window, and moved it to this screen's topic.
        QVERIFY(HelpWindow::instance());
        QCOMPARE(HelpWindow::instance()->currentTopic(), topic);

        // Only screens with a btHelp button take this check. The topic is reset to Welcome first,
        // so the click must change it.
        if (auto *help = window->findChild<QPushButton *>(QStringLiteral("btHelp"))) {
            HelpWindow::instance()->setTopic(QStringLiteral("Welcome"));
            help->click();
            QCOMPARE(HelpWindow::instance()->currentTopic(), topic);
        }
        // The screen is freed before its pending rows are cancelled, so no editor is left on a row
        // as it goes.
        window.reset();
        for (Table *t : {&dm.tblEvents, &dm.tblTodo}) {
            if (t->state() == Table::State::Insert || t->state() == Table::State::Edit)
                t->cancel();
        }
    }

    // Opened from a modal dialog, the help window takes the keys while the
    // dialog stays open.
    void helpFromAModalDialogTakesTheKeys()
    {
        QDialog dialog;
        // installHelpKey is enough on a bare QDialog to make F1 open the given topic.
        HelpWindow::installHelpKey(&dialog, QStringLiteral("Date_Range"));
        QString afterKey;
        bool dialogStillOpen = false;
        // A zero-delay timer runs inside exec's event loop once the dialog is up. Every failed
        // step rejects the dialog, so exec returns instead of hanging, and the results are checked
        // after it.
        QTimer::singleShot(0, &dialog, [&] {
            QApplication::setActiveWindow(&dialog);
            if (!QTest::qWaitForWindowActive(&dialog))
                return dialog.reject();
            QTest::keyClick(&dialog, Qt::Key_F1);
            HelpWindow *w = HelpWindow::instance();
            if (!w || w->currentTopic() != QLatin1String("Date_Range"))
                return dialog.reject();
            auto *contents = w->findChild<QListWidget *>(QStringLiteral("helpContents"));
            contents->setFocus();
            // Through the window system, where a window that a modal
            // dialog blocks gets no keys.
            QTest::keyClick(w->windowHandle(), Qt::Key_Down);
            // A topic other than Date_Range shows that the Down key moved the contents list while
            // the modal dialog was still open.
            afterKey = w->currentTopic();
            dialogStillOpen = dialog.isVisible();
            dialog.reject();
        });
        // This blocks until the timer's lambda rejects the dialog.
        dialog.exec();
        QVERIFY(dialogStillOpen);
        QVERIFY(!afterKey.isEmpty());
        QVERIFY2(afterKey != QLatin1String("Date_Range"), "the help window did not take the key");
    }

    void helpButtonsOpenTheWindow()
    {
        HelpWindow::install();
        // The free function that Help buttons call reaches the same shared window.
        showHelpTopic(QStringLiteral("Filter_Screen"));
        QCOMPARE(HelpWindow::instance()->currentTopic(), QStringLiteral("Filter_Screen"));
    }
    void f1OpensTheTopic()
    {
        QWidget dialog;
        HelpWindow::installHelpKey(&dialog, QStringLiteral("Options_Screen"));
        // installHelpKey adds an action named actHelpKey, bound to the platform's standard
        // help-contents shortcut.
        auto *action = dialog.findChild<QAction *>(QStringLiteral("actHelpKey"));
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(QKeySequence::HelpContents));
        // The action is triggered directly, so no key press or active window is needed.
        action->trigger();
        QCOMPARE(HelpWindow::instance()->currentTopic(), QStringLiteral("Options_Screen"));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
