// The main window's wiring: every menu item, toolbar button and pop-up item
// to its command, the calendars' events to the day panel, and the editors.
#include "gui/mainwindow/TfrmMain.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/datastore/DataModule.h"
#include "core/filters/FilterAccepts.h"
#include "core/holidays/HolidayFinder.h"
#include "core/mainwindow/DayNavigation.h"
#include "core/mainwindow/DayPreviewLines.h"
#include "core/options/Options.h"
#include "gui/common/HelpWindow.h"
#include "gui/editing/TfrmCategory.h"
#include "gui/editing/TfrmEditNonTask.h"
#include "gui/editing/TfrmEditTask.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayMarker.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/DayPreview.h"
#include "gui/mainwindow/GridCommands.h"
#include "gui/mainwindow/LiveRefresh.h"
#include "gui/mainwindow/MainMenus.h"
#include "gui/mainwindow/MainToolbar.h"
#include "gui/mainwindow/RecordGridModel.h"
#include "gui/mainwindow/RecordGridView.h"
#include "gui/mainwindow/TodoPanel.h"
#include "gui/options/TfrmOptions.h"
#include "gui/startup/AppContext.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QUrl>

namespace dv {

namespace {
// The commands whose screens later parts of the program bring: shown with
// their captions and shortcuts, disabled until those parts connect them.
const char *const kLaterCommands[] = {
    "Browse1", "PublishCalendarasWebPage1", "menYear", "Activitygrid1", "Filter1", "FilterInformation1",
    "Searchdailytasks1", "Searchtodos1", "Movetasksforward1", "Transferout1", "TransferIn1", "Categories1",
    "Holidays1", "Statistics1", "Changepassword1", "BroadcastMessage1", "menDayvaultEmail", "SystemInfo1",
    "VersionCheck1", "Print1", "Print2", "vCalendar1",
};
} // namespace

void TfrmMain::connectCommands()
{
    auto on = [this](const char *name, auto &&fn) {
        if (QAction *a = m_menus->action(QLatin1String(name)))
            connect(a, &QAction::triggered, this, std::forward<decltype(fn)>(fn));
    };
    for (const char *name : kLaterCommands) {
        if (QAction *a = m_menus->action(QLatin1String(name)))
            a->setEnabled(false);
    }
    m_day->button(QStringLiteral("ToolButton9"))->setEnabled(false);
    m_todo->button(QStringLiteral("ToolButton11"))->setEnabled(false);

    // File.
    on("Exit1", [this] { close(); });
    on("Options1", [this] {
        if (!m_options)
            return;
        m_options->exec();
        ReadSettings();
    });
    on("menAlarmLaunch", [this] { launchSibling(QStringLiteral("taskalrm")); });
    on("menSysUtil", [this] { launchSibling(QStringLiteral("taskutil")); });
    m_menus->action(QStringLiteral("Options1"))->setEnabled(false);

    // Edit: the senders of the day commands put the focus on the day grid,
    // those of the to-do commands on the to-do grid.
    auto dayFocus = [this] { m_day->grid()->setFocus(); };
    auto todoFocus = [this] { m_todo->grid()->setFocus(); };
    on("menInsertNewTask", [this] { m_commands->addTask(); });
    on("menInsertTodo", [this] { m_commands->addTodo(); });
    on("menEditTask", [this, dayFocus] {
        dayFocus();
        m_commands->editOrComplete(false);
    });
    on("Editexistingtodo1", [this, todoFocus] {
        todoFocus();
        m_commands->editOrComplete(false);
    });
    on("menDelTask", [this] { m_commands->deleteTask(); });
    on("Deletetodo1", [this] { m_commands->deleteTodo(); });
    on("Markascompleted1", [this, dayFocus] {
        dayFocus();
        m_commands->editOrComplete(true);
    });
    on("Markascompleted2", [this, todoFocus] {
        todoFocus();
        m_commands->editOrComplete(true);
    });
    on("MovetoTodo1", [this] { m_commands->copyTaskToTodo(true); });
    on("CopytoTodo1", [this] { m_commands->copyTaskToTodo(false); });
    on("Movetodotodailytask1", [this] { m_commands->copyTodoToTask(true); });
    on("Copytodotodailytask1", [this] { m_commands->copyTodoToTask(false); });
    on("Addcolumn1", [this] { m_commands->addColumn(); });
    on("Deletecolumn1", [this] { m_commands->deleteColumn(); });

    // Navigate.
    auto accepts = [](const RecordView &r) { return FilterAccepts(&r); };
    on("NextTask1", [this, accepts] {
        if (m_data && CurrentCalendar())
            m_calendars->setCurrentDate(goForward(m_data->tblSearch, currentDate(), accepts));
    });
    on("PriorTask1", [this, accepts] {
        if (m_data && CurrentCalendar())
            m_calendars->setCurrentDate(goBack(m_data->tblSearch, currentDate(), accepts));
    });
    on("NextMonth1", [this] { m_calendars->nextMonth(); });
    on("PriorMonth1", [this] { m_calendars->priorMonth(); });
    on("NextYear1", [this] { m_calendars->nextYear(); });
    on("PriorYear1", [this] { m_calendars->priorYear(); });
    on("Today1", [this] { m_calendars->today(Clock::today()); });

    // Resize.
    on("N4monthCalendars1", [this] { flashSplitter(m_split1); });
    on("DaytoTodoEvents1", [this] { flashSplitter(m_split2); });
    on("DailyEventsNotes1", [this] { flashSplitter(splitDay()); });
    on("Maximizecalendars1", [this] { maximizeDaily(); });
    on("Maximizetodos1", [this] { maximizeTodos(); });
    on("Smalltoolbarbuttons1", [this] { ResizeTaskButtons(true); });
    on("Largetoolbarbuttons1", [this] { ResizeTaskButtons(false); });
    on("Memorizescreensizepositions1", [this] { Memorize(); });
    on("Recovermemorizedscreensizepositions1", [this] { Restore(); });

    // Help.
    on("Help2", [] { HelpWindow::showTopic(QStringLiteral("Welcome")); });
    on("About1", [this] { showAbout(); });
    on("BrennickHomePage1", [] {
        if (!QDesktopServices::openUrl(QUrl(QLatin1String(homePageAddress()))))
            ShowError(QStringLiteral("Couldn't open web browser for home page"));
    });

    // Calendar pop-up.
    on("memPopupEnable", [this] { setPopupSummary(true, true); });
    on("memPopupDisable", [this] { setPopupSummary(false, true); });

    // Toolbar buttons run the commands of their menu items.
    const struct {
        const char *button, *action;
    } bindings[] = {
        {"tbToday", "Today1"},      {"tbSearch", "Searchdailytasks1"},    {"tbFilter", "Filter1"},
        {"tbBrowse", "Browse1"},    {"tbWeb", "PublishCalendarasWebPage1"}, {"tbBroadcast", "BroadcastMessage1"},
        {"tbMail", "menDayvaultEmail"}, {"tbOpts", "Options1"},          {"tbHoliday", "Holidays1"},
        {"tbHelp", "Help2"},        {"tbExit", "Exit1"},
    };
    for (const auto &b : bindings)
        m_toolbar->bind(QLatin1String(b.button), m_menus->action(QLatin1String(b.action)));

    auto bindSmall = [this](QToolButton *button, const char *action) {
        QAction *a = m_menus->action(QLatin1String(action));
        connect(button, &QToolButton::clicked, a, &QAction::trigger);
        button->setEnabled(a->isEnabled());
        connect(a, &QAction::enabledChanged, button, &QToolButton::setEnabled);
    };
    bindSmall(m_day->button(QStringLiteral("tbAdd1")), "menInsertNewTask");
    bindSmall(m_day->button(QStringLiteral("tbEdit1")), "menEditTask");
    bindSmall(m_day->button(QStringLiteral("tbDel1")), "menDelTask");
    bindSmall(m_day->button(QStringLiteral("tbDone1")), "Markascompleted1");
    bindSmall(m_todo->button(QStringLiteral("tbAdd2")), "menInsertTodo");
    bindSmall(m_todo->button(QStringLiteral("tbEdit2")), "Editexistingtodo1");
    bindSmall(m_todo->button(QStringLiteral("tbDel2")), "Deletetodo1");
    bindSmall(m_todo->button(QStringLiteral("tbDone2")), "Markascompleted2");
    connect(m_day->button(QStringLiteral("tbAlarm1")), &QToolButton::clicked, this,
            [this] { m_commands->toggleAlarm(); });

    // The editors come from the editing part of the program.
    for (const char *name : {"menInsertNewTask", "menEditTask", "Markascompleted1", "menInsertTodo",
                             "Editexistingtodo1", "Markascompleted2"})
        m_menus->action(QLatin1String(name))->setEnabled(false);

    // Grids.
    connect(m_day->grid(), &RecordGridView::currentRowChanged, this, &TfrmMain::dayRowChanged);
    connect(m_day->grid(), &QAbstractItemView::doubleClicked, m_menus->action(QStringLiteral("menEditTask")),
            &QAction::trigger);
    connect(m_day, &DayPanel::notesDoubleClicked, m_menus->action(QStringLiteral("menEditTask")), &QAction::trigger);
    connect(m_day, &DayPanel::titleDoubleClicked, m_menus->action(QStringLiteral("Today1")), &QAction::trigger);
    connect(m_todo->grid(), &QAbstractItemView::doubleClicked, m_menus->action(QStringLiteral("Editexistingtodo1")),
            &QAction::trigger);
    connect(m_todo->grid(), &RecordGridView::titleClicked, m_commands, &GridCommands::sortTodos);
}

void TfrmMain::connectCalendars()
{
    connect(m_calendars, &CalendarPanel::currentDateChanged, this, [this](const QDate &date) {
        limitDayGrid(date);
        UpdateLabels(CurrentCalendar());
    });
    connect(m_calendars, &CalendarPanel::calendarClicked, this, [this] {
        m_day->grid()->setFocus();
        m_preview->hidePanel();
    });
    connect(m_calendars, &CalendarPanel::cellDoubleClicked, this,
            [this](MonthCalendar *cal, int day, int, bool inMonth) { cal2CellDblClick(cal, day, inMonth); });
    connect(m_day->sbHoliday(), &QToolButton::clicked, this, [this] { showHolidaysFor(currentDate()); });
    connect(m_calendars, &CalendarPanel::mouseMovedOver, this, [this](MonthCalendar *cal, const QPoint &p) {
        m_preview->calendarMouseMove(cal, p, Options::current().popupSummary);
    });
    connect(m_calendars, &CalendarPanel::dragOverCalendar, this,
            [this](MonthCalendar *, QObject *source, const QPoint &, bool *accept) {
                *accept = source == m_day->grid();
            });
    connect(m_calendars, &CalendarPanel::droppedOnCalendar, this,
            [this](MonthCalendar *cal, QObject *, const QPoint &p) { m_commands->dropOnCalendar(cal, p); });

    m_preview->holidayLines = [this](const QDate &date) {
        QStringList list;
        holidayName(date, &list);
        return DayPreviewLines::holidayLines(list);
    };
    m_preview->taskLines = [this](const QDate &date) {
        if (!m_data)
            return QStringList();
        try {
            return DayPreviewLines::taskLines(m_data->tblSearch, date,
                                              [](const RecordView &r) { return FilterAccepts(&r); });
        } catch (const EngineError &) {
            return QStringList();
        }
    };
    m_preview->holidayBackground = [] { return Options::current().holidayBack; };
    m_preview->holidayText = [] { return Options::current().holidayText; };
    m_marker->setAccepts([](const RecordView &r) { return FilterAccepts(&r); });
}

void TfrmMain::installEditors()
{
    Hooks hooks = m_hooks;
    if (!hooks.editTask) {
        hooks.editTask = [this](QWidget *parent, bool complete) {
            TfrmEditTask dialog(*m_data, parent);
            dialog.setCompletionMode(complete);
            dialog.setContactDbAvailable(m_context && m_context->contactDbAvailable);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    if (!hooks.editTodo) {
        hooks.editTodo = [this](QWidget *parent, bool complete) {
            TfrmEditNonTask dialog(*m_data, parent);
            dialog.setCompletionMode(complete);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    setHooks(std::move(hooks));
    QAction *categories = m_menus->action(QStringLiteral("Categories1"));
    if (!categories->isEnabled()) {
        categories->setEnabled(true);
        connect(categories, &QAction::triggered, this, [this] {
            if (!m_data)
                return;
            TfrmCategory dialog(m_data->tblCat, false, this);
            dialog.exec();
        });
    }
}

} // namespace dv
