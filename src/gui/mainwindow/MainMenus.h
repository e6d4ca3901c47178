#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <array>

class QAction;
class QMainWindow;
class QMenu;

namespace dv {

// Every menu and pop-up item, named for its command. Each QAction keeps
// the object name of its control ("Browse1", "menYear", ...; see
// MainMenus::name), which stored layouts and the help look it up by.
enum class MenuAction {
    BrowseDays,
    PublishWebPage,
    YearCalendar,
    ActivityGrid,
    ActivateFilter,
    FilterInformation,
    SearchTasks,
    SearchTodos,
    MoveTasksForward,
    TransferOut,
    TransferIn,
    Categories,
    Holidays,
    Options,
    Statistics,
    ChangePassword,
    LaunchAlarmMonitor,
    LaunchSystemUtilities,
    Exit,
    NewTask,
    NewTodo,
    EditTask,
    EditTodo,
    DeleteTask,
    DeleteTodo,
    NextHighlightedDay,
    PriorHighlightedDay,
    NextMonth,
    PriorMonth,
    NextYear,
    PriorYear,
    Today,
    BroadcastMessage,
    Mail,
    ResizeCalendars,
    ResizeTasksTodos,
    ResizeTasksNotes,
    MaximizeTasks,
    MaximizeTodos,
    SmallToolbarButtons,
    LargeToolbarButtons,
    MemorizeLayout,
    RestoreLayout,
    Help,
    About,
    SystemInfo,
    HomePage,
    VersionCheck,
    TaskPopupAdd,
    TaskPopupEdit,
    TaskPopupDelete,
    AddColumn,
    DeleteColumn,
    TaskPopupPrint,
    ExportVCalendar,
    TaskPopupSearch,
    CompleteTask,
    MoveTaskToTodo,
    CopyTaskToTodo,
    TaskPopupMaximizeTasks,
    TaskPopupMaximizeTodos,
    TaskPopupRestoreLayout,
    TodoPopupAdd,
    TodoPopupEdit,
    TodoPopupDelete,
    TodoPopupPrint,
    TodoPopupSearch,
    CompleteTodo,
    MoveTodoToTask,
    CopyTodoToTask,
    TodoPopupMaximizeTasks,
    TodoPopupMaximizeTodos,
    TodoPopupRestoreLayout,
    EnablePopupSummary,
    DisablePopupSummary,
    // Added to the window's own command set: the lists' printing from the
    // File menu, the holidays of the selected day and the colour key of the
    // calendars (also on the calendars' pop-up menu).
    PrintTasks,
    PrintTodos,
    ShowHolidays,
    CalendarColours,
    CalendarPopupHolidays,
    CalendarPopupColours,
    // iCalendar files for other calendar programs and phones: the selected
    // task (also on the day grid's Export pop-up), a range of dates, the
    // whole calendar as the filter shows it; and the import of such a file.
    ExportICalendarTask,
    ExportICalendarRange,
    ExportICalendarAll,
    ImportICalendar,
    TaskPopupExportICalendar,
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
