#include "gui/mainwindow/MainMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace dv {

MainMenus::MainMenus(QMainWindow *window)
    : QObject(window)
{
    buildMenuBar(window);
    buildPopups(window);
}

QAction *MainMenus::action(const QString &name) const { return m_actions.value(name); }

QAction *MainMenus::add(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, menu);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // Shortcuts work wherever the focus is in the main window.
    a->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(a);
    m_actions.insert(name, a);
    return a;
}

// A pop-up item that runs the same command as a menu item and follows its
// enabled state.
QAction *MainMenus::addPopup(QMenu *menu, const QString &name, const QString &caption, const QString &mirrors)
{
    auto *a = new QAction(caption, menu);
    a->setObjectName(name);
    menu->addAction(a);
    m_actions.insert(name, a);
    if (QAction *target = m_actions.value(mirrors)) {
        connect(a, &QAction::triggered, target, &QAction::trigger);
        a->setEnabled(target->isEnabled());
        connect(target, &QAction::enabledChanged, a, &QAction::setEnabled);
    }
    return a;
}

void MainMenus::buildMenuBar(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    using K = QKeySequence;

    QMenu *file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    add(file, QStringLiteral("Browse1"), QStringLiteral("Browse daily events"), K(Qt::CTRL | Qt::Key_B));
    add(file, QStringLiteral("PublishCalendarasWebPage1"), QStringLiteral("Publish calendar as web page"));
    add(file, QStringLiteral("menYear"), QStringLiteral("Year calendar"), K(Qt::CTRL | Qt::Key_Y));
    add(file, QStringLiteral("Activitygrid1"), QStringLiteral("Activity grid"));
    file->addSeparator();
    add(file, QStringLiteral("Filter1"), QStringLiteral("Activate Filter"), K(Qt::CTRL | Qt::Key_F))->setCheckable(true);
    add(file, QStringLiteral("FilterInformation1"), QStringLiteral("Filter Information"));
    QMenu *search = file->addMenu(QStringLiteral("Search"));
    search->setObjectName(QStringLiteral("Search1"));
    add(search, QStringLiteral("Searchdailytasks1"), QStringLiteral("Search daily tasks"),
        K(Qt::CTRL | Qt::ALT | Qt::Key_S));
    add(search, QStringLiteral("Searchtodos1"), QStringLiteral("Search to-do's"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    add(file, QStringLiteral("Movetasksforward1"), QStringLiteral("Move tasks forward"));
    QMenu *transfer = file->addMenu(QStringLiteral("Transfer to/from another computer"));
    transfer->setObjectName(QStringLiteral("Transfer1"));
    add(transfer, QStringLiteral("Transferout1"), QStringLiteral("Transfer out"));
    add(transfer, QStringLiteral("TransferIn1"), QStringLiteral("Transfer in"));
    file->addSeparator();
    add(file, QStringLiteral("Categories1"), QStringLiteral("Categories"));
    add(file, QStringLiteral("Holidays1"), QStringLiteral("Holidays"), K(Qt::CTRL | Qt::Key_H));
    add(file, QStringLiteral("Options1"), QStringLiteral("Options"), K(Qt::CTRL | Qt::Key_O));
    add(file, QStringLiteral("Statistics1"), QStringLiteral("Statistics"));
    add(file, QStringLiteral("Changepassword1"), QStringLiteral("Change password"));
    file->addSeparator();
    add(file, QStringLiteral("menAlarmLaunch"), QStringLiteral("Launch Alarm Monitor"));
    add(file, QStringLiteral("menSysUtil"), QStringLiteral("Launch System Utilities"));
    file->addSeparator();
    add(file, QStringLiteral("Exit1"), QStringLiteral("Exit"), K(Qt::ALT | Qt::Key_X));

    QMenu *edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    add(edit, QStringLiteral("menInsertNewTask"), QStringLiteral("Insert new task"), K(Qt::Key_Insert));
    add(edit, QStringLiteral("menInsertTodo"), QStringLiteral("Insert new todo"), K(Qt::SHIFT | Qt::Key_Insert));
    edit->addSeparator();
    QAction *editTask = add(edit, QStringLiteral("menEditTask"), QStringLiteral("Edit existing task"));
    editTask->setShortcuts({K(Qt::Key_Return), K(Qt::Key_Enter)});
    QAction *editTodo = add(edit, QStringLiteral("Editexistingtodo1"), QStringLiteral("Edit existing todo"));
    editTodo->setShortcuts({K(Qt::SHIFT | Qt::Key_Return), K(Qt::SHIFT | Qt::Key_Enter)});
    edit->addSeparator();
    add(edit, QStringLiteral("menDelTask"), QStringLiteral("Delete task"), K(Qt::Key_Delete));
    add(edit, QStringLiteral("Deletetodo1"), QStringLiteral("Delete todo"), K(Qt::SHIFT | Qt::Key_Delete));

    QMenu *nav = bar->addMenu(QStringLiteral("Navigate"));
    nav->setObjectName(QStringLiteral("Navigate1"));
    add(nav, QStringLiteral("NextTask1"), QStringLiteral("Next Highlighted Task"), K(Qt::CTRL | Qt::Key_N));
    add(nav, QStringLiteral("PriorTask1"), QStringLiteral("Prior Highlighted Task"), K(Qt::CTRL | Qt::Key_P));
    nav->addSeparator();
    add(nav, QStringLiteral("NextMonth1"), QStringLiteral("Next Month"), K(Qt::Key_PageDown));
    add(nav, QStringLiteral("PriorMonth1"), QStringLiteral("Prior Month"), K(Qt::Key_PageUp));
    add(nav, QStringLiteral("NextYear1"), QStringLiteral("Next Year"), K(Qt::CTRL | Qt::Key_PageDown));
    add(nav, QStringLiteral("PriorYear1"), QStringLiteral("Prior Year"), K(Qt::CTRL | Qt::Key_PageUp));
    nav->addSeparator();
    add(nav, QStringLiteral("Today1"), QStringLiteral("Today"), K(Qt::CTRL | Qt::Key_Home));

    QMenu *messages = bar->addMenu(QStringLiteral("Messages"));
    messages->setObjectName(QStringLiteral("Messages1"));
    add(messages, QStringLiteral("BroadcastMessage1"), QStringLiteral("Broadcast Message"));
    add(messages, QStringLiteral("menDayvaultEmail"), QStringLiteral("Dayvault Pro E-mail"));

    QMenu *resize = bar->addMenu(QStringLiteral("Resize"));
    resize->setObjectName(QStringLiteral("Resize1"));
    add(resize, QStringLiteral("N4monthCalendars1"), QStringLiteral("4-month Calendars Width"));
    add(resize, QStringLiteral("DaytoTodoEvents1"), QStringLiteral("Day to To-do Events"));
    add(resize, QStringLiteral("DailyEventsNotes1"), QStringLiteral("Daily Events/Notes"));
    resize->addSeparator();
    add(resize, QStringLiteral("Maximizecalendars1"), QStringLiteral("Maximize daily events"), K(Qt::ALT | Qt::Key_D));
    add(resize, QStringLiteral("Maximizetodos1"), QStringLiteral("Maximize to-dos"), K(Qt::ALT | Qt::Key_T));
    resize->addSeparator();
    auto *sizes = new QActionGroup(resize);
    for (QAction *a : {add(resize, QStringLiteral("Smalltoolbarbuttons1"), QStringLiteral("Small toolbar buttons")),
                       add(resize, QStringLiteral("Largetoolbarbuttons1"), QStringLiteral("Large toolbar buttons"))}) {
        a->setCheckable(true);
        sizes->addAction(a);
    }
    resize->addSeparator();
    add(resize, QStringLiteral("Memorizescreensizepositions1"), QStringLiteral("Memorize screen size/positions"));
    add(resize, QStringLiteral("Recovermemorizedscreensizepositions1"),
        QStringLiteral("Restore memorized screen size/positions"), K(Qt::ALT | Qt::Key_R));

    QMenu *help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Help1"));
    add(help, QStringLiteral("Help2"), QStringLiteral("Help"), K(Qt::Key_F1));
    add(help, QStringLiteral("About1"), QStringLiteral("About"));
    add(help, QStringLiteral("SystemInfo1"), QStringLiteral("System Info"));
    add(help, QStringLiteral("BrennickHomePage1"), QStringLiteral("Brennick Home Page"));
    add(help, QStringLiteral("VersionCheck1"), QStringLiteral("Version Check"));
}

void MainMenus::buildPopups(QMainWindow *window)
{
    m_popupDaily = new QMenu(window);
    m_popupDaily->setObjectName(QStringLiteral("popupDaily"));
    QMenu *d = m_popupDaily;
    addPopup(d, QStringLiteral("popDayAdd"), QStringLiteral("Add"), QStringLiteral("menInsertNewTask"));
    addPopup(d, QStringLiteral("popDayEdit"), QStringLiteral("Edit"), QStringLiteral("menEditTask"));
    addPopup(d, QStringLiteral("popDayDelete"), QStringLiteral("Delete"), QStringLiteral("menDelTask"));
    d->addSeparator();
    add(d, QStringLiteral("Addcolumn1"), QStringLiteral("Add column"));
    add(d, QStringLiteral("Deletecolumn1"), QStringLiteral("Delete column"));
    d->addSeparator();
    add(d, QStringLiteral("Print1"), QStringLiteral("Print"));
    d->addSeparator();
    QMenu *exportMenu = d->addMenu(QStringLiteral("Export"));
    add(exportMenu, QStringLiteral("vCalendar1"), QStringLiteral("vCalendar"));
    addPopup(d, QStringLiteral("popDaySearch"), QStringLiteral("Search"), QStringLiteral("Searchdailytasks1"));
    add(d, QStringLiteral("Markascompleted1"), QStringLiteral("Mark as completed"));
    QMenu *transfer = d->addMenu(QStringLiteral("Transfer"));
    add(transfer, QStringLiteral("MovetoTodo1"), QStringLiteral("Move daily task to to-do"));
    add(transfer, QStringLiteral("CopytoTodo1"), QStringLiteral("Copy daily task to to-do"));
    d->addSeparator();
    addPopup(d, QStringLiteral("popDayMaxDaily"), QStringLiteral("Maximize daily tasks"), QStringLiteral("Maximizecalendars1"));
    addPopup(d, QStringLiteral("popDayMaxTodo"), QStringLiteral("Maximize to-do's"), QStringLiteral("Maximizetodos1"));
    addPopup(d, QStringLiteral("popDayRestore"), QStringLiteral("Restore screen positions"),
             QStringLiteral("Recovermemorizedscreensizepositions1"));

    m_popupTodo = new QMenu(window);
    m_popupTodo->setObjectName(QStringLiteral("popupTodo"));
    QMenu *t = m_popupTodo;
    addPopup(t, QStringLiteral("popTodoAdd"), QStringLiteral("Add"), QStringLiteral("menInsertTodo"));
    addPopup(t, QStringLiteral("popTodoEdit"), QStringLiteral("Edit"), QStringLiteral("Editexistingtodo1"));
    addPopup(t, QStringLiteral("popTodoDelete"), QStringLiteral("Delete"), QStringLiteral("Deletetodo1"));
    t->addSeparator();
    add(t, QStringLiteral("Print2"), QStringLiteral("Print"));
    addPopup(t, QStringLiteral("popTodoSearch"), QStringLiteral("Search"), QStringLiteral("Searchtodos1"));
    t->addSeparator();
    add(t, QStringLiteral("Markascompleted2"), QStringLiteral("Mark as completed"));
    QMenu *todoTransfer = t->addMenu(QStringLiteral("Transfer"));
    add(todoTransfer, QStringLiteral("Movetodotodailytask1"), QStringLiteral("Move to-do to daily task"));
    add(todoTransfer, QStringLiteral("Copytodotodailytask1"), QStringLiteral("Copy to-do to daily task"));
    t->addSeparator();
    addPopup(t, QStringLiteral("popTodoMaxDaily"), QStringLiteral("Maximize daily tasks"), QStringLiteral("Maximizecalendars1"));
    addPopup(t, QStringLiteral("popTodoMaxTodo"), QStringLiteral("Maximize to-do's"), QStringLiteral("Maximizetodos1"));
    addPopup(t, QStringLiteral("popTodoRestore"), QStringLiteral("Restore screen positions"),
             QStringLiteral("Recovermemorizedscreensizepositions1"));

    m_popPopup = new QMenu(window);
    m_popPopup->setObjectName(QStringLiteral("popPopup"));
    auto *group = new QActionGroup(m_popPopup);
    for (QAction *a : {add(m_popPopup, QStringLiteral("memPopupEnable"), QStringLiteral("Enable popup summary")),
                       add(m_popPopup, QStringLiteral("memPopupDisable"), QStringLiteral("Disable popup summary"))}) {
        a->setCheckable(true);
        group->addAction(a);
    }
}

} // namespace dv
