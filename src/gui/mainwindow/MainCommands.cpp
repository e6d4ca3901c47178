// The main window's wiring: every menu item, toolbar button and pop-up item
// to its command, the calendars' events to the day panel, and the editors.
#include "gui/mainwindow/MainWindow.h"

#include "core/calendar/DayNavigation.h"
#include "core/calendar/DayPreviewLines.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/holidays/HolidayFinder.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "gui/common/Guarded.h"
#include "gui/common/HelpWindow.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/editing/CategoryPicker.h"
#include "gui/editing/TaskEditor.h"
#include "gui/editing/TodoEditor.h"
#include "gui/exchange/ExchangeCommands.h"
#include "gui/filters/FilterCommands.h"
#include "gui/holidays/HolidayCommands.h"
#include "gui/mainwindow/CalendarColourKey.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayMarker.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/DayPreview.h"
#include "gui/mainwindow/GridCommands.h"
#include "gui/mainwindow/LiveRefresh.h"
#include "gui/mainwindow/MainMenus.h"
#include "gui/mainwindow/MainToolbar.h"
#include "gui/mainwindow/MainWindowLog.h"
#include "gui/mainwindow/TodoPanel.h"
#include "gui/messaging/MessagingCommands.h"
#include "gui/options/OptionsDialog.h"
#include "gui/planning/PlanningCommands.h"
#include "gui/reports/ReportCommands.h"
#include "gui/search/SearchCommands.h"
#include "gui/startup/AppContext.h"
#include "gui/transfer/TransferCommands.h"
#include "gui/version/VersionCommands.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace dv {

namespace {
// The commands that need the store: shown with their captions and
// shortcuts, disabled until the data module is attached.
constexpr MenuAction kStoreCommands[] = {
    MenuAction::Categories,
    MenuAction::ChangePassword,
};
} // namespace

// Commands are wired here in three ways. Command objects are created parented to the window, so
// they live as long as it does and take their menu actions and buttons in an aggregate. Handlers
// are connected through `on`. Toolbar buttons are bound to actions by object name. The store
// commands and Options start disabled.
void MainWindow::connectCommands()
{
    using A = MenuAction;
    // Every command runs under the error policy: an engine error is told
    // and never leaves the slot.
    auto on = [this](A id, auto &&fn) {
        // Each handler goes through guardedSlot. The window is the connection's context object, so
        // the connection ends when the window is destroyed.
        connect(m_menus->action(id), &QAction::triggered, this, guardedSlot(std::forward<decltype(fn)>(fn)));
    };
    // Categories is enabled again, and connected, only in installEditors once a data module
    // exists; until then the item shows but does nothing.
    for (A id : kStoreCommands)
        m_menus->action(id)->setEnabled(false);
    // The lists' Print items and printer buttons belong to the reports.
    new ReportCommands(
        this, [this] { return m_data; },
        {.dailyPrint = m_menus->action(A::TaskPopupPrint),
         .todoPrint = m_menus->action(A::TodoPopupPrint),
         .dailyButton = m_day->button(GridToolPanel::Tool::Print),
         .todoButton = m_todo->button(GridToolPanel::Tool::Print)},
        this);
    // Activate Filter, Filter Information and the filter button; the
    // filter's state in the menu, the button and the status bar.
    auto *filters = new FilterCommands({.window = this,
                                        .data = [this] { return m_data; },
                                        .refreshViews = [this] { reloadAfterOutsideChange(); },
                                        .showFilterState = [this] { showFilterState(); },
                                        .statusBar = m_status,
                                        .mayReread = [this] { return m_live->windowIdle(); }},
                                       {.activateFilter = m_menus->action(A::ActivateFilter),
                                        .filterInformation = m_menus->action(A::FilterInformation),
                                        .filterButton = m_toolbar->button(QStringLiteral("tbFilter"))},
                                       this);
    // The filter gets every reported change, not only those of the three tables LiveRefresh
    // reloads for, because its category and user lists follow other tables too.
    connect(m_live, &LiveRefresh::tablesReported, filters, &FilterCommands::tablesChanged);

    // Alarms and mail entered at other workstations reach this
    // workstation's alarm file without any action here: a change of the
    // tasks or of the users' pending mail rewrites it, once for a burst.
    auto *alarmRewrite = new QTimer(this);
    // The timer is single-shot and restarted on each relevant report, so a burst collapses into
    // one rewrite a second after its last report. For example, reports at 0 s, 0.4 s and 0.9 s
    // give one writeAlarmFile at about 1.9 s.
    alarmRewrite->setSingleShot(true);
    alarmRewrite->setInterval(1000);
    connect(alarmRewrite, &QTimer::timeout, this, [this] { writeAlarmFile(); });
    // Because alarmRewrite is the context object, the connection goes when the timer does. Names
    // are compared case-insensitively, like concernsWindow does with toLower. The return stops at
    // the first matching table, so one report restarts the timer only once.
    connect(m_live, &LiveRefresh::tablesReported, alarmRewrite, [alarmRewrite](const QStringList &tables) {
        for (const QString &t : tables)
            if (t.compare(TableNames::Events, Qt::CaseInsensitive) == 0 ||
                t.compare(TableNames::Users, Qt::CaseInsensitive) == 0) {
                alarmRewrite->start();
                return;
            }
    });

    // The holiday list; closing it recolours every calendar.
    new HolidayCommands(
        this, [this] { return m_data; }, m_menus->action(A::Holidays), [this] { colorAllCalendars(true); }, this);

    // Mail and broadcasts.
    auto *messaging = new MessagingCommands({.window = this,
                                             .data = [this] { return m_data; },
                                             .messages = [this] { return m_context ? m_context->messages : nullptr; },
                                             .setMailbox = [this](bool full) { showMailWaiting(full); },
                                             .writeHandOff = [this] { writeAlarmFile(); },
                                             .shadows = [this] { return m_shadows; }},
                                            m_menus->action(A::Mail), m_menus->action(A::BroadcastMessage), this);
    // The hook keeps the raw pointer. It stays valid because the messaging commands are children
    // of this window.
    m_hooks.checkBroadcast = [messaging] { messaging->checkBroadcast(); };

    // Search and Browse.
    new SearchCommands({.widget = this,
                        .data = [this] { return m_data; },
                        .showTask =
                            [this](const QDate &date, const QVariantList &key) {
                                // Setting the date comes first, since it moves the calendar and,
                                // through currentDateChanged, limits the day grid. Only a
                                // non-empty key then rereads the grid positioned on that task; an
                                // empty key keeps whatever row the date change left current.
                                m_calendars->setCurrentDate(date);
                                if (!key.isEmpty())
                                    reloadDayGrid(key);
                            },
                        .showTodo = [this](const QVariantList &key) { reloadTodoGrid(key); },
                        .currentTodo = [this] { return m_todo->grid()->currentKey(); }},
                       {.searchTasks = m_menus->action(A::SearchTasks),
                        .searchTodos = m_menus->action(A::SearchTodos),
                        .browse = m_menus->action(A::BrowseDays)},
                       this);

    // vCalendar and iCalendar files, and the calendar as web pages.
    new ExchangeCommands({.widget = this,
                          .data = [this] { return m_data; },
                          .currentDate = [this] { return currentDate(); },
                          .currentTask = [this] { return m_day->grid()->currentKey(); },
                          .refreshViews = [this] { reloadAfterOutsideChange(); },
                          .showStatus = [this](const QString &text) { statusBar()->showMessage(text); }},
                         {.exportVCalendar = m_menus->action(A::ExportVCalendar),
                          .exportICalendarTask = m_menus->action(A::ExportICalendarTask),
                          .exportICalendarRange = m_menus->action(A::ExportICalendarRange),
                          .exportICalendarAll = m_menus->action(A::ExportICalendarAll),
                          .importICalendar = m_menus->action(A::ImportICalendar),
                          .publishWebPage = m_menus->action(A::PublishWebPage)},
                         this);

    // Transfer to and from another computer.
    new TransferCommands({.widget = this,
                          .data = [this] { return m_data; },
                          .editFilter = [filters] { return filters->editFilterModally(); },
                          .refreshViews = [this] { reloadAfterOutsideChange(); }},
                         {.transferOut = m_menus->action(A::TransferOut), .transferIn = m_menus->action(A::TransferIn)},
                         this);

    // The year view, the activity grid, the statistics, moving tasks
    // forward and the system information.
    new PlanningCommands({.widget = this,
                          .data = [this] { return m_data; },
                          .currentDate = [this] { return currentDate(); },
                          .pickDate = [this](const QDate &date) { m_calendars->setCurrentDate(date); },
                          .editFilter = [filters] { return filters->editFilterModally(); },
                          .tasksChanged =
                              [this] {
                                  // After tasks moved, the day grid is reread with no key to keep,
                                  // the calendars are recoloured and the alarm file is rewritten,
                                  // since moved tasks change all three.
                                  reloadDayGrid({});
                                  colorAllCalendars(true);
                                  writeAlarmFile();
                              },
                          .programFolder = [this] { return m_programFolder; },
                          .dataFolder = [this] { return m_dataFolder; }},
                         {.yearCalendar = m_menus->action(A::YearCalendar),
                          .activityGrid = m_menus->action(A::ActivityGrid),
                          .statistics = m_menus->action(A::Statistics),
                          .moveTasksForward = m_menus->action(A::MoveTasksForward),
                          .systemInfo = m_menus->action(A::SystemInfo)},
                         this);

    // About, the maker's home page, the version check and its reminder.
    new VersionCommands(this,
                        {.about = m_menus->action(A::About),
                         .homePage = m_menus->action(A::HomePage),
                         .versionCheck = m_menus->action(A::VersionCheck)},
                        this);

    // File.
    on(A::Exit, [this] { close(); });
    // m_options may be null, and then the command does nothing. Settings are reread after the
    // dialog closes, whether it was accepted or cancelled.
    on(A::Options, [this] {
        if (!m_options)
            return;
        m_options->exec();
        readSettings();
    });
    // Both launch items go through launchSibling, differing only in the program name passed.
    on(A::LaunchAlarmMonitor, [this] { launchSibling(QStringLiteral("taskalrm")); });
    on(A::LaunchSystemUtilities, [this] { launchSibling(QLatin1String(kSystemUtilitiesProgram)); });
    // Options is disabled like the store commands, so the handler above runs only once the action
    // has been enabled.
    m_menus->action(MenuAction::Options)->setEnabled(false);

    // Edit: the grids' commands connect their own items.
    m_commands->connectActions(*m_menus);

    // Navigate.
    // tblSearch reads through the filter.
    on(A::NextHighlightedDay, [this] {
        // Both directions need a data module and a current calendar; without either the command is
        // ignored. The search starts from the current date with an empty third argument.
        if (m_data && currentCalendar())
            m_calendars->setCurrentDate(goForward(m_data->tblSearch, currentDate(), {}));
    });
    on(A::PriorHighlightedDay, [this] {
        if (m_data && currentCalendar())
            m_calendars->setCurrentDate(goBack(m_data->tblSearch, currentDate(), {}));
    });
    // Month and year steps are left to the calendar panel, which moves its own current date.
    on(A::NextMonth, [this] { m_calendars->nextMonth(); });
    on(A::PriorMonth, [this] { m_calendars->priorMonth(); });
    on(A::NextYear, [this] { m_calendars->nextYear(); });
    on(A::PriorYear, [this] { m_calendars->priorYear(); });
    // Today takes its date from Clock::today() rather than reading the system date here.
    on(A::Today, [this] { m_calendars->today(Clock::today()); });
    // With no valid current date nothing happens. A date without a holiday gets an info message
    // with the date in the locale's long format instead of an empty holiday list.
    on(A::ShowHolidays, [this] {
        const QDate date = currentDate();
        if (!date.isValid())
            return;
        if (holidayName(date).isEmpty())
            showInfo(QStringLiteral("There is no holiday on ") + QLocale().toString(date, QLocale::LongFormat) +
                     QLatin1Char('.'));
        else
            showHolidaysFor(date);
    });
    // The colour key is a modal dialog on the stack, built from the current options and the
    // calendars' selected-day fill. It is destroyed when exec returns.
    on(A::CalendarColours, [this] {
        CalendarColourKey key(Options::current(), m_calendars->selectedDayFill(), this);
        key.exec();
    });

    // Resize.
    on(A::ResizeCalendars, [this] { flashSplitter(m_calendarsSplit); });
    // The tasks/notes splitter belongs to the day panel, unlike the other two splitters, which the
    // window holds.
    on(A::ResizeTasksTodos, [this] { flashSplitter(m_todoSplit); });
    on(A::ResizeTasksNotes, [this] { flashSplitter(m_day->splitDay()); });
    on(A::MaximizeTasks, [this] { maximizeDaily(); });
    on(A::MaximizeTodos, [this] { maximizeTodos(); });
    // Small and Large are one exclusive group in the Resize menu, so each handler only has to
    // apply its own size.
    on(A::SmallToolbarButtons, [this] { setSmallButtons(true); });
    on(A::LargeToolbarButtons, [this] { setSmallButtons(false); });
    on(A::MemorizeLayout, [this] { memorizeLayout(); });
    on(A::RestoreLayout, [this] { restoreLayout(); });

    // Help.
    on(A::Help, [] { HelpWindow::showTopic(QStringLiteral("Welcome")); });

    // Calendar pop-up.
    on(A::EnablePopupSummary, [this] { setPopupSummary(true, true); });
    // Enable and Disable both call setPopupSummary with a second argument of true, differing only
    // in the first.
    on(A::DisablePopupSummary, [this] { setPopupSummary(false, true); });

    // Toolbar buttons run the commands of their menu items.
    const struct {
        // button is a toolbar button's object name. It must match the name the toolbar gave it;
        // tbFilter is also looked up by this name for the filter commands above.
        const char *button;
        A action;
    } bindings[] = {
        {"tbToday", A::Today},       {"tbSearch", A::SearchTasks}, {"tbFilter", A::ActivateFilter},
        {"tbBrowse", A::BrowseDays}, {"tbWeb", A::PublishWebPage}, {"tbBroadcast", A::BroadcastMessage},
        {"tbMail", A::Mail},         {"tbOpts", A::Options},       {"tbHoliday", A::Holidays},
        {"tbHelp", A::Help},         {"tbExit", A::Exit},
    };
    // Binding makes each button run its menu item's command, so every command has a single
    // handler, connected to the menu action.
    for (const auto &b : bindings)
        m_toolbar->bind(QLatin1String(b.button), m_menus->action(b.action));

    // Grids.
    connect(m_day->grid(), &RecordGridView::currentRowChanged, this,
            guardedSlot([this](int row) { dayRowChanged(row); }));
    // A double click on the day title triggers the Today action itself, so it goes through the
    // same guarded handler as the menu item and its shortcut.
    connect(m_day, &DayPanel::titleDoubleClicked, m_menus->action(A::Today), &QAction::trigger);
}

// The calendar panel's signals go to the day grid, the day preview and the grid commands, and the
// preview gets the callbacks it fills its lines and colours from.
void MainWindow::connectCalendars()
{
    // A new date first limits the day grid to that day, then updates the labels for the current
    // calendar. Both run under the error policy because they read the store.
    connect(m_calendars, &CalendarPanel::currentDateChanged, this, guardedSlot([this](const QDate &date) {
                limitDayGrid(date);
                updateLabels(currentCalendar());
            }));
    // A click only moves the focus to the day grid and hides the preview. It reads no data, so it
    // is not guarded.
    connect(m_calendars, &CalendarPanel::calendarClicked, this, [this] {
        m_day->grid()->setFocus();
        m_preview->hidePanel();
    });
    connect(
        m_calendars, &CalendarPanel::cellDoubleClicked, this,
        guardedSlot([this](MonthCalendar *cal, int day, int, bool inMonth) { showHolidaysOfCell(cal, day, inMonth); }));
    // The day panel's holiday button shows the holidays of whatever date is current when it is
    // clicked.
    connect(m_day->sbHoliday(), &QToolButton::clicked, this, guardedSlot([this] { showHolidaysFor(currentDate()); }));
    connect(m_calendars, &CalendarPanel::mouseLeft, m_preview, &DayPreview::cancel);
    // The popup-summary option is read on every mouse move, so switching it takes effect at once.
    connect(m_calendars, &CalendarPanel::mouseMovedOver, this, [this](MonthCalendar *cal, const QPoint &p) {
        m_preview->calendarMouseMove(cal, p, Options::current().popupSummary);
    });
    // Drops onto a calendar are accepted only from the day grid; every other source is refused,
    // because *accept is written on every drag-over.
    connect(
        m_calendars, &CalendarPanel::dragOverCalendar, this,
        [this](MonthCalendar *, QObject *source, const QPoint &, bool *accept) { *accept = source == m_day->grid(); });
    // The drop itself is handled by the grid commands, which get the calendar and the point of the
    // drop.
    connect(
        m_calendars, &CalendarPanel::droppedOnCalendar, this,
        guardedSlot([this](MonthCalendar *cal, QObject *, const QPoint &p) { m_commands->dropOnCalendar(cal, p); }));

    // holidayName fills the list with the date's holidays; a date with none gives an empty list.
    m_preview->holidayLines = [this](const QDate &date) {
        QStringList list;
        holidayName(date, &list);
        return DayPreviewLines::holidayLines(list);
    };
    // This callback runs inside the preview, outside any guarded slot. So an engine error is
    // caught here, logged, and turned into no task lines, instead of leaving the preview's call.
    // Without data it also returns no lines.
    m_preview->taskLines = [this](const QDate &date) {
        if (!m_data)
            return QStringList();
        try {
            return DayPreviewLines::taskLines(m_data->tblSearch, date, {});
        } catch (const EngineError &e) {
            qCWarning(lcMainWindow) << "day preview unreadable:" << e.message();
            return QStringList();
        }
    };
    // The colours are read from the options on each call, so a change made in Options shows in the
    // next preview.
    m_preview->holidayBackground = [] { return Options::current().holidayBack; };
    m_preview->holidayText = [] { return Options::current().holidayText; };
}

// Editors already set in m_hooks are kept. Only a missing task or to-do editor gets the default
// dialog, which needs m_data to be attached by the time it runs.
void MainWindow::installEditors()
{
    Hooks hooks = m_hooks;
    if (!hooks.editTask) {
        // The dialog is modal and on the stack, and the hook reports whether the user accepted.
        // complete switches it into completion mode, and the contact database is offered only when
        // the context says it is available.
        hooks.editTask = [this](QWidget *parent, bool complete) {
            TaskEditor dialog(*m_data, parent);
            dialog.setCompletionMode(complete);
            dialog.setContactDbAvailable(m_context && m_context->contactDbAvailable);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    if (!hooks.editTodo) {
        hooks.editTodo = [this](QWidget *parent, bool complete) {
            TodoEditor dialog(*m_data, parent);
            dialog.setCompletionMode(complete);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    // The completed hooks replace the window's hooks as a whole.
    setHooks(std::move(hooks));
    QAction *categories = m_menus->action(MenuAction::Categories);
    // The enabled check makes this run once. The first call enables the item and connects it, and
    // later calls find it enabled and skip, so one click never opens the picker twice.
    if (!categories->isEnabled()) {
        categories->setEnabled(true);
        connect(categories, &QAction::triggered, this, guardedSlot([this] {
                    if (!m_data)
                        return;
                    // The picker is modal over the category table. With no data module the click
                    // is ignored.
                    CategoryPicker dialog(m_data->tblCat, false, this);
                    dialog.exec();
                }));
    }
}

} // namespace dv
