/*
 * Builds the main window's menu bar and three pop-up menus, making one QAction per MenuAction and
 * keeping it in m_actions, indexed by the enum, with kNames giving each action's object name. A
 * pop-up item mirrors a menu-bar item: triggering it triggers that item, and it follows that
 * item's enabled state, so a command needs its handler only on the item it mirrors. mirror needs
 * both actions to exist, so the menu bar is built before the pop-ups, and the print mirrors are
 * set only after both. Finally, each submenu's own entry stays enabled only while one of its items
 * is.
 */
#include "gui/mainwindow/MainMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace dv {

namespace {
// The object names of the items, in the order of MenuAction.
const char *const kNames[] = {
    "Browse1",
    "PublishCalendarasWebPage1",
    "menYear",
    "Activitygrid1",
    "Filter1",
    "FilterInformation1",
    "Searchdailytasks1",
    "Searchtodos1",
    "Movetasksforward1",
    "Transferout1",
    "TransferIn1",
    "Categories1",
    "Holidays1",
    "Options1",
    "Statistics1",
    "Changepassword1",
    "menAlarmLaunch",
    "menSysUtil",
    "Exit1",
    "menInsertNewTask",
    "menInsertTodo",
    "menEditTask",
    "Editexistingtodo1",
    "menDelTask",
    "Deletetodo1",
    "NextTask1",
    "PriorTask1",
    "NextMonth1",
    "PriorMonth1",
    "NextYear1",
    "PriorYear1",
    "Today1",
    "BroadcastMessage1",
    "menDayvaultEmail",
    "N4monthCalendars1",
    "DaytoTodoEvents1",
    "DailyEventsNotes1",
    "Maximizecalendars1",
    "Maximizetodos1",
    "Smalltoolbarbuttons1",
    "Largetoolbarbuttons1",
    "Memorizescreensizepositions1",
    "Recovermemorizedscreensizepositions1",
    "Help2",
    "About1",
    "SystemInfo1",
    "BrennickHomePage1",
    "VersionCheck1",
    "popDayAdd",
    "popDayEdit",
    "popDayDelete",
    "Addcolumn1",
    "Deletecolumn1",
    "Print1",
    "vCalendar1",
    "popDaySearch",
    "Markascompleted1",
    "MovetoTodo1",
    "CopytoTodo1",
    "popDayMaxDaily",
    "popDayMaxTodo",
    "popDayRestore",
    "popTodoAdd",
    "popTodoEdit",
    "popTodoDelete",
    "Print2",
    "popTodoSearch",
    "Markascompleted2",
    "Movetodotodailytask1",
    "Copytodotodailytask1",
    "popTodoMaxDaily",
    "popTodoMaxTodo",
    "popTodoRestore",
    "memPopupEnable",
    "memPopupDisable",
    "menPrintTasks",
    "menPrintTodos",
    "menShowHolidays",
    "menCalendarColours",
    "popCalHolidays",
    "popCalColours",
    "menExportIcsTask",
    "menExportIcsRange",
    "menExportIcsAll",
    "menImportIcs",
    "popExportIcs",
};
// The assert catches a name too few or too many, but not a wrong order. The names must stay in the
// order of the enum, because name() indexes by it.
static_assert(std::size(kNames) == size_t(MenuAction::Count));
} // namespace

// The id must lie below MenuAction::Count, since Count itself has no name.
QString MainMenus::name(MenuAction id) { return QLatin1String(kNames[size_t(id)]); }

// The menus object is a child of the window, as are the three pop-up menus built below.
MainMenus::MainMenus(QMainWindow *window) : QObject(window)
{
    buildMenuBar(window);
    buildPopups(window);
    // The lists' reports, from the File menu as from the grids' pop-ups.
    mirror(MenuAction::PrintTasks, MenuAction::TaskPopupPrint);
    mirror(MenuAction::PrintTodos, MenuAction::TodoPopupPrint);
    // Each slot must have been filled by add or addPopup. The check goes only as far as Q_ASSERT_X
    // does, which is nothing in a release build.
    for (size_t i = 0; i < m_actions.size(); ++i)
        Q_ASSERT_X(m_actions[i], "MainMenus", kNames[i]); // every item is made once
    // A submenu whose every item is disabled is disabled itself.
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        // Only menus whose parent is a menu are submenus. The top-level menus and the pop-ups have
        // the window as parent and are skipped.
        if (!qobject_cast<QMenu *>(menu->parent()))
            continue;
        // Separators are ignored, and the submenu entry is enabled while any real item is. For
        // example, the pop-up's Export entry greys out only when both vCalendar and iCalendar are
        // disabled.
        auto follow = [menu] {
            const QList<QAction *> items = menu->actions();
            menu->menuAction()->setEnabled(std::any_of(items.begin(), items.end(),
                                                       [](QAction *a) { return !a->isSeparator() && a->isEnabled(); }));
        };
        // Only the items present now are watched, since this runs after both build steps have
        // added everything.
        for (QAction *a : menu->actions())
            connect(a, &QAction::enabledChanged, menu, follow);
        // The first call sets the state the items have at construction; after that each item's
        // enabledChanged keeps it current.
        follow();
    }
}

// The action is owned by its menu. An empty shortcut leaves the action without one, and the
// pointer is stored under its id for action() and mirror.
QAction *MainMenus::add(QMenu *menu, MenuAction id, const QString &caption, const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, menu);
    a->setObjectName(name(id));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // Shortcuts work wherever the focus is in the main window.
    a->setShortcutContext(Qt::WindowShortcut);
    // The item is appended, so the order of the add calls is the order of the menu.
    menu->addAction(a);
    m_actions[size_t(id)] = a;
    return a;
}

// A pop-up item that runs the same command as a menu item and follows its
// enabled state.
QAction *MainMenus::addPopup(QMenu *menu, MenuAction id, const QString &caption, MenuAction mirrors)
{
    // Pop-up items get no shortcut. A second action with the mirrored item's shortcut in the same
    // window context would make that shortcut ambiguous.
    auto *a = new QAction(caption, menu);
    a->setObjectName(name(id));
    menu->addAction(a);
    m_actions[size_t(id)] = a;
    // mirrors must already exist at this point, or mirror leaves this item unconnected and with
    // its own enabled state.
    mirror(id, mirrors);
    return a;
}

// Item id runs the command of target and follows its enabled state.
void MainMenus::mirror(MenuAction id, MenuAction target)
{
    // If either action is still null, the items are left unlinked and nothing is connected.
    QAction *a = m_actions[size_t(id)];
    QAction *t = m_actions[size_t(target)];
    if (!a || !t)
        return;
    // For a checkable target, trigger toggles its check state, as a click on it would.
    connect(a, &QAction::triggered, t, &QAction::trigger);
    // The enabled state is copied now and then followed. The link goes one way only: enabling or
    // disabling the mirror itself does not touch the target.
    a->setEnabled(t->isEnabled());
    connect(t, &QAction::enabledChanged, a, &QAction::setEnabled);
}

// The menu bar's items are created in order here. Each menu gets an object name alongside its
// items'.
void MainMenus::buildMenuBar(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    using K = QKeySequence;

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    add(file, MenuAction::BrowseDays, QStringLiteral("&Browse daily events"), K(Qt::CTRL | Qt::Key_B));
    add(file, MenuAction::PublishWebPage, QStringLiteral("&Publish calendar as web page"));
    add(file, MenuAction::YearCalendar, QStringLiteral("&Year calendar"), K(Qt::CTRL | Qt::Key_Y));
    add(file, MenuAction::ActivityGrid, QStringLiteral("&Activity grid"));
    QMenu *exchange = file->addMenu(QStringLiteral("&Export and import"));
    exchange->setObjectName(QStringLiteral("menExchange"));
    add(exchange, MenuAction::ExportICalendarTask, QStringLiteral("iCalendar (.ics) of the &selected task..."));
    add(exchange, MenuAction::ExportICalendarRange, QStringLiteral("iCalendar (.ics) of a &range of dates..."));
    add(exchange, MenuAction::ExportICalendarAll, QStringLiteral("iCalendar (.ics) of the &whole calendar..."));
    exchange->addSeparator();
    add(exchange, MenuAction::ImportICalendar, QStringLiteral("&Import iCalendar (.ics)..."));
    file->addSeparator();
    // Printing uses Ctrl+Alt+P and Ctrl+Shift+P, since plain Ctrl+P is Prior Highlighted Task in
    // the Navigate menu.
    add(file, MenuAction::PrintTasks, QStringLiteral("Print &daily tasks"), K(Qt::CTRL | Qt::ALT | Qt::Key_P));
    add(file, MenuAction::PrintTodos, QStringLiteral("Pri&nt to-do's"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    file->addSeparator();
    // The item is checkable, so its check mark can show the filter's state.
    add(file, MenuAction::ActivateFilter, QStringLiteral("Activate &Filter"), K(Qt::CTRL | Qt::Key_F))
        ->setCheckable(true);
    add(file, MenuAction::FilterInformation, QStringLiteral("Filter &Information"));
    QMenu *search = file->addMenu(QStringLiteral("Sea&rch"));
    search->setObjectName(QStringLiteral("Search1"));
    add(search, MenuAction::SearchTasks, QStringLiteral("Search &daily tasks"), K(Qt::CTRL | Qt::ALT | Qt::Key_S));
    add(search, MenuAction::SearchTodos, QStringLiteral("Search &to-do's"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    add(file, MenuAction::MoveTasksForward, QStringLiteral("&Move tasks forward"));
    QMenu *transfer = file->addMenu(QStringLiteral("&Transfer to/from another computer"));
    transfer->setObjectName(QStringLiteral("Transfer1"));
    add(transfer, MenuAction::TransferOut, QStringLiteral("Transfer &out"));
    add(transfer, MenuAction::TransferIn, QStringLiteral("Transfer &in"));
    file->addSeparator();
    // Categories and Change password are created enabled; connectCommands disables them until a
    // data module is attached.
    add(file, MenuAction::Categories, QStringLiteral("&Categories"));
    add(file, MenuAction::Holidays, QStringLiteral("&Holidays"), K(Qt::CTRL | Qt::Key_H));
    add(file, MenuAction::Options, QStringLiteral("&Options"), K(Qt::CTRL | Qt::Key_O));
    add(file, MenuAction::Statistics, QStringLiteral("&Statistics"));
    add(file, MenuAction::ChangePassword, QStringLiteral("Change pass&word"));
    file->addSeparator();
    add(file, MenuAction::LaunchAlarmMonitor, QStringLiteral("&Launch Alarm Monitor"));
    add(file, MenuAction::LaunchSystemUtilities, QStringLiteral("Launch System &Utilities"));
    file->addSeparator();
    // Alt+X is given as a shortcut, so Exit works without opening the File menu.
    add(file, MenuAction::Exit, QStringLiteral("E&xit"), K(Qt::ALT | Qt::Key_X));

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    add(edit, MenuAction::NewTask, QStringLiteral("&Insert new task"), K(Qt::Key_Insert));
    add(edit, MenuAction::NewTodo, QStringLiteral("Insert &new todo"), K(Qt::SHIFT | Qt::Key_Insert));
    edit->addSeparator();
    QAction *editTask = add(edit, MenuAction::EditTask, QStringLiteral("&Edit existing task"));
    // Both Return and Enter edit the current task. With the window shortcut context they do so
    // wherever the focus is in the window, and Shift with either edits the to-do.
    editTask->setShortcuts({K(Qt::Key_Return), K(Qt::Key_Enter)});
    QAction *editTodo = add(edit, MenuAction::EditTodo, QStringLiteral("Edit existing t&odo"));
    editTodo->setShortcuts({K(Qt::SHIFT | Qt::Key_Return), K(Qt::SHIFT | Qt::Key_Enter)});
    edit->addSeparator();
    // Delete and Shift+Delete follow the same plain and Shift split as Insert and Edit, for tasks
    // and to-dos.
    add(edit, MenuAction::DeleteTask, QStringLiteral("&Delete task"), K(Qt::Key_Delete));
    add(edit, MenuAction::DeleteTodo, QStringLiteral("De&lete todo"), K(Qt::SHIFT | Qt::Key_Delete));

    QMenu *nav = bar->addMenu(QStringLiteral("&Navigate"));
    nav->setObjectName(QStringLiteral("Navigate1"));
    // These items move to the next or prior highlighted day, read through the filter, despite the
    // word Task in their captions.
    add(nav, MenuAction::NextHighlightedDay, QStringLiteral("&Next Highlighted Task"), K(Qt::CTRL | Qt::Key_N));
    add(nav, MenuAction::PriorHighlightedDay, QStringLiteral("&Prior Highlighted Task"), K(Qt::CTRL | Qt::Key_P));
    nav->addSeparator();
    add(nav, MenuAction::NextMonth, QStringLiteral("Next &Month"), K(Qt::Key_PageDown));
    add(nav, MenuAction::PriorMonth, QStringLiteral("Prio&r Month"), K(Qt::Key_PageUp));
    add(nav, MenuAction::NextYear, QStringLiteral("Next &Year"), K(Qt::CTRL | Qt::Key_PageDown));
    add(nav, MenuAction::PriorYear, QStringLiteral("Prior Y&ear"), K(Qt::CTRL | Qt::Key_PageUp));
    nav->addSeparator();
    add(nav, MenuAction::Today, QStringLiteral("&Today"), K(Qt::CTRL | Qt::Key_Home));
    nav->addSeparator();
    add(nav, MenuAction::ShowHolidays, QStringLiteral("Show &holidays of the day"),
        K(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    add(nav, MenuAction::CalendarColours, QStringLiteral("Calendar &colours"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_L));

    QMenu *messages = bar->addMenu(QStringLiteral("&Messages"));
    messages->setObjectName(QStringLiteral("Messages1"));
    add(messages, MenuAction::BroadcastMessage, QStringLiteral("&Broadcast Message"),
        K(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    add(messages, MenuAction::Mail, QStringLiteral("Dayvault Pro &E-mail"), K(Qt::CTRL | Qt::Key_M));

    QMenu *resize = bar->addMenu(QStringLiteral("Re&size"));
    resize->setObjectName(QStringLiteral("Resize1"));
    add(resize, MenuAction::ResizeCalendars, QStringLiteral("4-month &Calendars Width"));
    add(resize, MenuAction::ResizeTasksTodos, QStringLiteral("Day to &To-do Events"));
    add(resize, MenuAction::ResizeTasksNotes, QStringLiteral("Daily &Events/Notes"));
    resize->addSeparator();
    add(resize, MenuAction::MaximizeTasks, QStringLiteral("Maximize &daily events"), K(Qt::ALT | Qt::Key_D));
    add(resize, MenuAction::MaximizeTodos, QStringLiteral("Maximize t&o-dos"), K(Qt::ALT | Qt::Key_T));
    resize->addSeparator();
    // A QActionGroup is exclusive by default, so checking one size unchecks the other. Neither is
    // checked when it is built.
    auto *sizes = new QActionGroup(resize);
    for (QAction *a : {add(resize, MenuAction::SmallToolbarButtons, QStringLiteral("&Small toolbar buttons")),
                       add(resize, MenuAction::LargeToolbarButtons, QStringLiteral("&Large toolbar buttons"))}) {
        a->setCheckable(true);
        sizes->addAction(a);
    }
    resize->addSeparator();
    // Memorize has no shortcut; Restore has Alt+R, and both pop-ups mirror Restore.
    add(resize, MenuAction::MemorizeLayout, QStringLiteral("&Memorize screen size/positions"));
    add(resize, MenuAction::RestoreLayout, QStringLiteral("&Restore memorized screen size/positions"),
        K(Qt::ALT | Qt::Key_R));

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    add(help, MenuAction::Help, QStringLiteral("&Help"), K(Qt::Key_F1));
    add(help, MenuAction::About, QStringLiteral("&About"));
    add(help, MenuAction::SystemInfo, QStringLiteral("System &Info"));
    add(help, MenuAction::HomePage, QStringLiteral("Brennick Home &Page"));
    add(help, MenuAction::VersionCheck, QStringLiteral("&Version Check"));
}

// The pop-ups are children of the window but are not shown here. They come after the menu bar
// because most of their items mirror menu-bar items.
void MainMenus::buildPopups(QMainWindow *window)
{
    m_popupDaily = new QMenu(window);
    m_popupDaily->setObjectName(QStringLiteral("popupDaily"));
    QMenu *d = m_popupDaily;
    addPopup(d, MenuAction::TaskPopupAdd, QStringLiteral("&Add"), MenuAction::NewTask);
    addPopup(d, MenuAction::TaskPopupEdit, QStringLiteral("&Edit"), MenuAction::EditTask);
    addPopup(d, MenuAction::TaskPopupDelete, QStringLiteral("&Delete"), MenuAction::DeleteTask);
    d->addSeparator();
    // The column items, print, vCalendar, mark as completed and the transfer items are plain
    // items. Their commands connect to them directly, not through a mirrored item.
    add(d, MenuAction::AddColumn, QStringLiteral("Add &column"));
    add(d, MenuAction::DeleteColumn, QStringLiteral("Delete co&lumn"));
    d->addSeparator();
    add(d, MenuAction::TaskPopupPrint, QStringLiteral("&Print"));
    d->addSeparator();
    // The Export submenu is a child of the daily pop-up, so the constructor's rule greys it out
    // when both its items are disabled.
    QMenu *exportMenu = d->addMenu(QStringLiteral("E&xport"));
    add(exportMenu, MenuAction::ExportVCalendar, QStringLiteral("&vCalendar"));
    // The pop-up's iCalendar item exports the selected task by mirroring the File menu's item of
    // that name.
    addPopup(exportMenu, MenuAction::TaskPopupExportICalendar, QStringLiteral("&iCalendar (.ics)..."),
             MenuAction::ExportICalendarTask);
    addPopup(d, MenuAction::TaskPopupSearch, QStringLiteral("&Search"), MenuAction::SearchTasks);
    add(d, MenuAction::CompleteTask, QStringLiteral("&Mark as completed"));
    QMenu *transfer = d->addMenu(QStringLiteral("&Transfer"));
    add(transfer, MenuAction::MoveTaskToTodo, QStringLiteral("&Move daily task to to-do"));
    add(transfer, MenuAction::CopyTaskToTodo, QStringLiteral("&Copy daily task to to-do"));
    d->addSeparator();
    addPopup(d, MenuAction::TaskPopupMaximizeTasks, QStringLiteral("Maximize daily tas&ks"), MenuAction::MaximizeTasks);
    addPopup(d, MenuAction::TaskPopupMaximizeTodos, QStringLiteral("Maximize to-d&o's"), MenuAction::MaximizeTodos);
    addPopup(d, MenuAction::TaskPopupRestoreLayout, QStringLiteral("&Restore screen positions"),
             MenuAction::RestoreLayout);

    m_popupTodo = new QMenu(window);
    m_popupTodo->setObjectName(QStringLiteral("popupTodo"));
    QMenu *t = m_popupTodo;
    addPopup(t, MenuAction::TodoPopupAdd, QStringLiteral("&Add"), MenuAction::NewTodo);
    addPopup(t, MenuAction::TodoPopupEdit, QStringLiteral("&Edit"), MenuAction::EditTodo);
    addPopup(t, MenuAction::TodoPopupDelete, QStringLiteral("&Delete"), MenuAction::DeleteTodo);
    t->addSeparator();
    add(t, MenuAction::TodoPopupPrint, QStringLiteral("&Print"));
    addPopup(t, MenuAction::TodoPopupSearch, QStringLiteral("&Search"), MenuAction::SearchTodos);
    t->addSeparator();
    add(t, MenuAction::CompleteTodo, QStringLiteral("&Mark as completed"));
    QMenu *todoTransfer = t->addMenu(QStringLiteral("&Transfer"));
    add(todoTransfer, MenuAction::MoveTodoToTask, QStringLiteral("&Move to-do to daily task"));
    add(todoTransfer, MenuAction::CopyTodoToTask, QStringLiteral("&Copy to-do to daily task"));
    t->addSeparator();
    addPopup(t, MenuAction::TodoPopupMaximizeTasks, QStringLiteral("Maximize daily tas&ks"), MenuAction::MaximizeTasks);
    addPopup(t, MenuAction::TodoPopupMaximizeTodos, QStringLiteral("Maximize to-d&o's"), MenuAction::MaximizeTodos);
    addPopup(t, MenuAction::TodoPopupRestoreLayout, QStringLiteral("&Restore screen positions"),
             MenuAction::RestoreLayout);

    m_popPopup = new QMenu(window);
    m_popPopup->setObjectName(QStringLiteral("popPopup"));
    // Enable and Disable form an exclusive pair like the toolbar sizes, so only one can show as
    // checked.
    auto *group = new QActionGroup(m_popPopup);
    for (QAction *a : {add(m_popPopup, MenuAction::EnablePopupSummary, QStringLiteral("&Enable popup summary")),
                       add(m_popPopup, MenuAction::DisablePopupSummary, QStringLiteral("&Disable popup summary"))}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    m_popPopup->addSeparator();
    // The calendar pop-up's last two items mirror the Navigate menu items, so they share their
    // commands and enabled state.
    addPopup(m_popPopup, MenuAction::CalendarPopupHolidays, QStringLiteral("Show &holidays of the day"),
             MenuAction::ShowHolidays);
    addPopup(m_popPopup, MenuAction::CalendarPopupColours, QStringLiteral("Calendar &colours"),
             MenuAction::CalendarColours);
}

} // namespace dv
