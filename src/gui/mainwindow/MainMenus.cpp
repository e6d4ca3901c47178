#include "gui/mainwindow/MainMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace dv {

namespace {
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
};
static_assert(std::size(kNames) == size_t(MenuAction::Count));
} // namespace

QString MainMenus::name(MenuAction id) { return QLatin1String(kNames[size_t(id)]); }

MainMenus::MainMenus(QMainWindow *window) : QObject(window)
{
    buildMenuBar(window);
    buildPopups(window);
    // The lists' reports, from the File menu as from the grids' pop-ups.
    mirror(MenuAction::menPrintTasks, MenuAction::Print1);
    mirror(MenuAction::menPrintTodos, MenuAction::Print2);
    for (size_t i = 0; i < m_actions.size(); ++i)
        Q_ASSERT_X(m_actions[i], "MainMenus", kNames[i]); // every item is made once
    // A submenu whose every item is disabled is disabled itself.
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        if (!qobject_cast<QMenu *>(menu->parent()))
            continue;
        auto follow = [menu] {
            const QList<QAction *> items = menu->actions();
            menu->menuAction()->setEnabled(std::any_of(items.begin(), items.end(),
                                                       [](QAction *a) { return !a->isSeparator() && a->isEnabled(); }));
        };
        for (QAction *a : menu->actions())
            connect(a, &QAction::enabledChanged, menu, follow);
        follow();
    }
}

QAction *MainMenus::add(QMenu *menu, MenuAction id, const QString &caption, const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, menu);
    a->setObjectName(name(id));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // Shortcuts work wherever the focus is in the main window.
    a->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(a);
    m_actions[size_t(id)] = a;
    return a;
}

// A pop-up item that runs the same command as a menu item and follows its
// enabled state.
QAction *MainMenus::addPopup(QMenu *menu, MenuAction id, const QString &caption, MenuAction mirrors)
{
    auto *a = new QAction(caption, menu);
    a->setObjectName(name(id));
    menu->addAction(a);
    m_actions[size_t(id)] = a;
    mirror(id, mirrors);
    return a;
}

// Item id runs the command of target and follows its enabled state.
void MainMenus::mirror(MenuAction id, MenuAction target)
{
    QAction *a = m_actions[size_t(id)];
    QAction *t = m_actions[size_t(target)];
    if (!a || !t)
        return;
    connect(a, &QAction::triggered, t, &QAction::trigger);
    a->setEnabled(t->isEnabled());
    connect(t, &QAction::enabledChanged, a, &QAction::setEnabled);
}

void MainMenus::buildMenuBar(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    using K = QKeySequence;

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    add(file, MenuAction::Browse1, QStringLiteral("&Browse daily events"), K(Qt::CTRL | Qt::Key_B));
    add(file, MenuAction::PublishCalendarasWebPage1, QStringLiteral("&Publish calendar as web page"));
    add(file, MenuAction::menYear, QStringLiteral("&Year calendar"), K(Qt::CTRL | Qt::Key_Y));
    add(file, MenuAction::Activitygrid1, QStringLiteral("&Activity grid"));
    file->addSeparator();
    add(file, MenuAction::menPrintTasks, QStringLiteral("Print &daily tasks"), K(Qt::CTRL | Qt::ALT | Qt::Key_P));
    add(file, MenuAction::menPrintTodos, QStringLiteral("Pri&nt to-do's"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    file->addSeparator();
    add(file, MenuAction::Filter1, QStringLiteral("Activate &Filter"), K(Qt::CTRL | Qt::Key_F))->setCheckable(true);
    add(file, MenuAction::FilterInformation1, QStringLiteral("Filter &Information"));
    QMenu *search = file->addMenu(QStringLiteral("Sea&rch"));
    search->setObjectName(QStringLiteral("Search1"));
    add(search, MenuAction::Searchdailytasks1, QStringLiteral("Search &daily tasks"),
        K(Qt::CTRL | Qt::ALT | Qt::Key_S));
    add(search, MenuAction::Searchtodos1, QStringLiteral("Search &to-do's"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    add(file, MenuAction::Movetasksforward1, QStringLiteral("&Move tasks forward"));
    QMenu *transfer = file->addMenu(QStringLiteral("&Transfer to/from another computer"));
    transfer->setObjectName(QStringLiteral("Transfer1"));
    add(transfer, MenuAction::Transferout1, QStringLiteral("Transfer &out"));
    add(transfer, MenuAction::TransferIn1, QStringLiteral("Transfer &in"));
    file->addSeparator();
    add(file, MenuAction::Categories1, QStringLiteral("&Categories"));
    add(file, MenuAction::Holidays1, QStringLiteral("&Holidays"), K(Qt::CTRL | Qt::Key_H));
    add(file, MenuAction::Options1, QStringLiteral("&Options"), K(Qt::CTRL | Qt::Key_O));
    add(file, MenuAction::Statistics1, QStringLiteral("&Statistics"));
    add(file, MenuAction::Changepassword1, QStringLiteral("Change pass&word"));
    file->addSeparator();
    add(file, MenuAction::menAlarmLaunch, QStringLiteral("&Launch Alarm Monitor"));
    add(file, MenuAction::menSysUtil, QStringLiteral("Launch System &Utilities"));
    file->addSeparator();
    add(file, MenuAction::Exit1, QStringLiteral("E&xit"), K(Qt::ALT | Qt::Key_X));

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    add(edit, MenuAction::menInsertNewTask, QStringLiteral("&Insert new task"), K(Qt::Key_Insert));
    add(edit, MenuAction::menInsertTodo, QStringLiteral("Insert &new todo"), K(Qt::SHIFT | Qt::Key_Insert));
    edit->addSeparator();
    QAction *editTask = add(edit, MenuAction::menEditTask, QStringLiteral("&Edit existing task"));
    editTask->setShortcuts({K(Qt::Key_Return), K(Qt::Key_Enter)});
    QAction *editTodo = add(edit, MenuAction::Editexistingtodo1, QStringLiteral("Edit existing t&odo"));
    editTodo->setShortcuts({K(Qt::SHIFT | Qt::Key_Return), K(Qt::SHIFT | Qt::Key_Enter)});
    edit->addSeparator();
    add(edit, MenuAction::menDelTask, QStringLiteral("&Delete task"), K(Qt::Key_Delete));
    add(edit, MenuAction::Deletetodo1, QStringLiteral("De&lete todo"), K(Qt::SHIFT | Qt::Key_Delete));

    QMenu *nav = bar->addMenu(QStringLiteral("&Navigate"));
    nav->setObjectName(QStringLiteral("Navigate1"));
    add(nav, MenuAction::NextTask1, QStringLiteral("&Next Highlighted Task"), K(Qt::CTRL | Qt::Key_N));
    add(nav, MenuAction::PriorTask1, QStringLiteral("&Prior Highlighted Task"), K(Qt::CTRL | Qt::Key_P));
    nav->addSeparator();
    add(nav, MenuAction::NextMonth1, QStringLiteral("Next &Month"), K(Qt::Key_PageDown));
    add(nav, MenuAction::PriorMonth1, QStringLiteral("Prio&r Month"), K(Qt::Key_PageUp));
    add(nav, MenuAction::NextYear1, QStringLiteral("Next &Year"), K(Qt::CTRL | Qt::Key_PageDown));
    add(nav, MenuAction::PriorYear1, QStringLiteral("Prior Y&ear"), K(Qt::CTRL | Qt::Key_PageUp));
    nav->addSeparator();
    add(nav, MenuAction::Today1, QStringLiteral("&Today"), K(Qt::CTRL | Qt::Key_Home));
    nav->addSeparator();
    add(nav, MenuAction::menShowHolidays, QStringLiteral("Show &holidays of the day"),
        K(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    add(nav, MenuAction::menCalendarColours, QStringLiteral("Calendar &colours"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_L));

    QMenu *messages = bar->addMenu(QStringLiteral("&Messages"));
    messages->setObjectName(QStringLiteral("Messages1"));
    add(messages, MenuAction::BroadcastMessage1, QStringLiteral("&Broadcast Message"),
        K(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    add(messages, MenuAction::menDayvaultEmail, QStringLiteral("Dayvault Pro &E-mail"), K(Qt::CTRL | Qt::Key_M));

    QMenu *resize = bar->addMenu(QStringLiteral("Re&size"));
    resize->setObjectName(QStringLiteral("Resize1"));
    add(resize, MenuAction::N4monthCalendars1, QStringLiteral("4-month &Calendars Width"));
    add(resize, MenuAction::DaytoTodoEvents1, QStringLiteral("Day to &To-do Events"));
    add(resize, MenuAction::DailyEventsNotes1, QStringLiteral("Daily &Events/Notes"));
    resize->addSeparator();
    add(resize, MenuAction::Maximizecalendars1, QStringLiteral("Maximize &daily events"), K(Qt::ALT | Qt::Key_D));
    add(resize, MenuAction::Maximizetodos1, QStringLiteral("Maximize t&o-dos"), K(Qt::ALT | Qt::Key_T));
    resize->addSeparator();
    auto *sizes = new QActionGroup(resize);
    for (QAction *a : {add(resize, MenuAction::Smalltoolbarbuttons1, QStringLiteral("&Small toolbar buttons")),
                       add(resize, MenuAction::Largetoolbarbuttons1, QStringLiteral("&Large toolbar buttons"))}) {
        a->setCheckable(true);
        sizes->addAction(a);
    }
    resize->addSeparator();
    add(resize, MenuAction::Memorizescreensizepositions1, QStringLiteral("&Memorize screen size/positions"));
    add(resize, MenuAction::Recovermemorizedscreensizepositions1,
        QStringLiteral("&Restore memorized screen size/positions"), K(Qt::ALT | Qt::Key_R));

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    add(help, MenuAction::Help2, QStringLiteral("&Help"), K(Qt::Key_F1));
    add(help, MenuAction::About1, QStringLiteral("&About"));
    add(help, MenuAction::SystemInfo1, QStringLiteral("System &Info"));
    add(help, MenuAction::BrennickHomePage1, QStringLiteral("Brennick Home &Page"));
    add(help, MenuAction::VersionCheck1, QStringLiteral("&Version Check"));
}

void MainMenus::buildPopups(QMainWindow *window)
{
    m_popupDaily = new QMenu(window);
    m_popupDaily->setObjectName(QStringLiteral("popupDaily"));
    QMenu *d = m_popupDaily;
    addPopup(d, MenuAction::popDayAdd, QStringLiteral("&Add"), MenuAction::menInsertNewTask);
    addPopup(d, MenuAction::popDayEdit, QStringLiteral("&Edit"), MenuAction::menEditTask);
    addPopup(d, MenuAction::popDayDelete, QStringLiteral("&Delete"), MenuAction::menDelTask);
    d->addSeparator();
    add(d, MenuAction::Addcolumn1, QStringLiteral("Add &column"));
    add(d, MenuAction::Deletecolumn1, QStringLiteral("Delete co&lumn"));
    d->addSeparator();
    add(d, MenuAction::Print1, QStringLiteral("&Print"));
    d->addSeparator();
    QMenu *exportMenu = d->addMenu(QStringLiteral("E&xport"));
    add(exportMenu, MenuAction::vCalendar1, QStringLiteral("&vCalendar"));
    addPopup(d, MenuAction::popDaySearch, QStringLiteral("&Search"), MenuAction::Searchdailytasks1);
    add(d, MenuAction::Markascompleted1, QStringLiteral("&Mark as completed"));
    QMenu *transfer = d->addMenu(QStringLiteral("&Transfer"));
    add(transfer, MenuAction::MovetoTodo1, QStringLiteral("&Move daily task to to-do"));
    add(transfer, MenuAction::CopytoTodo1, QStringLiteral("&Copy daily task to to-do"));
    d->addSeparator();
    addPopup(d, MenuAction::popDayMaxDaily, QStringLiteral("Maximize daily tas&ks"), MenuAction::Maximizecalendars1);
    addPopup(d, MenuAction::popDayMaxTodo, QStringLiteral("Maximize to-d&o's"), MenuAction::Maximizetodos1);
    addPopup(d, MenuAction::popDayRestore, QStringLiteral("&Restore screen positions"),
             MenuAction::Recovermemorizedscreensizepositions1);

    m_popupTodo = new QMenu(window);
    m_popupTodo->setObjectName(QStringLiteral("popupTodo"));
    QMenu *t = m_popupTodo;
    addPopup(t, MenuAction::popTodoAdd, QStringLiteral("&Add"), MenuAction::menInsertTodo);
    addPopup(t, MenuAction::popTodoEdit, QStringLiteral("&Edit"), MenuAction::Editexistingtodo1);
    addPopup(t, MenuAction::popTodoDelete, QStringLiteral("&Delete"), MenuAction::Deletetodo1);
    t->addSeparator();
    add(t, MenuAction::Print2, QStringLiteral("&Print"));
    addPopup(t, MenuAction::popTodoSearch, QStringLiteral("&Search"), MenuAction::Searchtodos1);
    t->addSeparator();
    add(t, MenuAction::Markascompleted2, QStringLiteral("&Mark as completed"));
    QMenu *todoTransfer = t->addMenu(QStringLiteral("&Transfer"));
    add(todoTransfer, MenuAction::Movetodotodailytask1, QStringLiteral("&Move to-do to daily task"));
    add(todoTransfer, MenuAction::Copytodotodailytask1, QStringLiteral("&Copy to-do to daily task"));
    t->addSeparator();
    addPopup(t, MenuAction::popTodoMaxDaily, QStringLiteral("Maximize daily tas&ks"), MenuAction::Maximizecalendars1);
    addPopup(t, MenuAction::popTodoMaxTodo, QStringLiteral("Maximize to-d&o's"), MenuAction::Maximizetodos1);
    addPopup(t, MenuAction::popTodoRestore, QStringLiteral("&Restore screen positions"),
             MenuAction::Recovermemorizedscreensizepositions1);

    m_popPopup = new QMenu(window);
    m_popPopup->setObjectName(QStringLiteral("popPopup"));
    auto *group = new QActionGroup(m_popPopup);
    for (QAction *a : {add(m_popPopup, MenuAction::memPopupEnable, QStringLiteral("&Enable popup summary")),
                       add(m_popPopup, MenuAction::memPopupDisable, QStringLiteral("&Disable popup summary"))}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    m_popPopup->addSeparator();
    addPopup(m_popPopup, MenuAction::popCalHolidays, QStringLiteral("Show &holidays of the day"),
             MenuAction::menShowHolidays);
    addPopup(m_popPopup, MenuAction::popCalColours, QStringLiteral("Calendar &colours"),
             MenuAction::menCalendarColours);
}

} // namespace dv
