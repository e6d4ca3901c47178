#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <array>

class QAction;
class QMainWindow;
class QMenu;

namespace dv {

// Every menu and pop-up item, named after its control.
enum class MenuAction {
    Browse1,
    PublishCalendarasWebPage1,
    menYear,
    Activitygrid1,
    Filter1,
    FilterInformation1,
    Searchdailytasks1,
    Searchtodos1,
    Movetasksforward1,
    Transferout1,
    TransferIn1,
    Categories1,
    Holidays1,
    Options1,
    Statistics1,
    Changepassword1,
    menAlarmLaunch,
    menSysUtil,
    Exit1,
    menInsertNewTask,
    menInsertTodo,
    menEditTask,
    Editexistingtodo1,
    menDelTask,
    Deletetodo1,
    NextTask1,
    PriorTask1,
    NextMonth1,
    PriorMonth1,
    NextYear1,
    PriorYear1,
    Today1,
    BroadcastMessage1,
    menDayvaultEmail,
    N4monthCalendars1,
    DaytoTodoEvents1,
    DailyEventsNotes1,
    Maximizecalendars1,
    Maximizetodos1,
    Smalltoolbarbuttons1,
    Largetoolbarbuttons1,
    Memorizescreensizepositions1,
    Recovermemorizedscreensizepositions1,
    Help2,
    About1,
    SystemInfo1,
    BrennickHomePage1,
    VersionCheck1,
    popDayAdd,
    popDayEdit,
    popDayDelete,
    Addcolumn1,
    Deletecolumn1,
    Print1,
    vCalendar1,
    popDaySearch,
    Markascompleted1,
    MovetoTodo1,
    CopytoTodo1,
    popDayMaxDaily,
    popDayMaxTodo,
    popDayRestore,
    popTodoAdd,
    popTodoEdit,
    popTodoDelete,
    Print2,
    popTodoSearch,
    Markascompleted2,
    Movetodotodailytask1,
    Copytodotodailytask1,
    popTodoMaxDaily,
    popTodoMaxTodo,
    popTodoRestore,
    memPopupEnable,
    memPopupDisable,
    // Added to the window's own command set: the lists' printing from the
    // File menu, the holidays of the selected day and the colour key of the
    // calendars (also on the calendars' pop-up menu).
    menPrintTasks,
    menPrintTodos,
    menShowHolidays,
    menCalendarColours,
    popCalHolidays,
    popCalColours,
    Count
};

// The main window's menus, every item with its caption, control name and
// shortcut, and the three pop-up menus (day grid, to-do grid, calendars).
// Items are QActions named after their controls ("Browse1", "menYear", ...);
// the window connects them. Commands whose screens the program does not
// have yet stay disabled.
class MainMenus : public QObject {
    Q_OBJECT
public:
    explicit MainMenus(QMainWindow *window);

    QAction *action(MenuAction id) const { return m_actions[size_t(id)]; }
    // The control name of an item ("Browse1", "menYear", ...): its QAction's objectName.
    static QString name(MenuAction id);
    QMenu *popupDaily() const { return m_popupDaily; }
    QMenu *popupTodo() const { return m_popupTodo; }
    QMenu *popPopup() const { return m_popPopup; }
    QList<QAction *> allActions() const { return {m_actions.begin(), m_actions.end()}; }

private:
    QAction *add(QMenu *menu, MenuAction id, const QString &caption, const QKeySequence &shortcut = {});
    QAction *addPopup(QMenu *menu, MenuAction id, const QString &caption, MenuAction mirrors);
    void mirror(MenuAction id, MenuAction target);
    void buildMenuBar(QMainWindow *window);
    void buildPopups(QMainWindow *window);

    std::array<QAction *, size_t(MenuAction::Count)> m_actions{};
    QMenu *m_popupDaily = nullptr;
    QMenu *m_popupTodo = nullptr;
    QMenu *m_popPopup = nullptr;
};

} // namespace dv
