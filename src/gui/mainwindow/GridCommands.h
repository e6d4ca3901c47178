#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QWidget;

namespace dv {

class DataModule;
class DayPanel;
class MainMenus;
class MonthCalendar;
class RecordGridView;
class Table;
class TodoPanel;

// What the grid commands need of the main window, and nothing more.
class GridHost {
public:
    // Opens an editor on the current record of tblEvents (task) or tblTodo,
    // in edit or insert state; completion mode when complete. True for OK.
    using Editor = std::function<bool(QWidget *parent, bool complete)>;

    virtual QWidget *hostWidget() = 0; // parent of the dialogs
    virtual DataModule *data() const = 0;
    virtual Editor editor(bool task) const = 0; // empty when none is installed
    virtual QDate currentDate() const = 0;
    virtual MonthCalendar *CurrentCalendar() const = 0;
    virtual bool confirmOption() const = 0; // ask before deleting
    virtual void reloadDayGrid(const QVariantList &keepKey) = 0;
    virtual void reloadTodoGrid(const QVariantList &keepKey) = 0;
    // Rereads every list after a record was found changed by another workstation.
    virtual void RefreshDatabases() = 0;
    virtual void ColorAllCalendars(bool all) = 0;
    virtual void repaintCalendar(MonthCalendar *calendar) = 0;
    // Makes the calendar current (highlighted); the day grid and titles
    // follow its date.
    virtual void makeCalendarCurrent(MonthCalendar *calendar) = 0;
    virtual void writeOutAlxFile() = 0;
    virtual void WriteOutAlxFileIfToday() = 0;
    virtual void UpdateLabels(MonthCalendar *calendar) = 0;

protected:
    ~GridHost() = default;
};

// The commands of the day grid and the to-do grid: add, edit, mark as
// completed, delete, copy and move between the two lists, sort the to-dos,
// add and delete day-grid columns, drop a task on a calendar day and switch
// a task's alarm. The record work is TaskCommands'; this class picks the
// list, asks the editors and brings the window up to date afterwards. It
// connects its own menu items, pop-up items and grid buttons.
class GridCommands : public QObject {
    Q_OBJECT
public:
    GridCommands(GridHost &host, DayPanel &day, TodoPanel &todo, QObject *parent);

    // Connects the Edit menu's items, the grids' buttons and double-clicks,
    // and the to-do titles' sorting.
    void connectActions(MainMenus &menus);
    // Enables the add, edit and complete items of the lists that have an editor.
    void enableEditors(MainMenus &menus);

    void addTask() { add(daySide()); }
    void addTodo() { add(todoSide()); }
    // EditOrComplete: the day grid when it has the focus, else the to-do grid.
    void editOrComplete(bool complete);
    void deleteTask();
    void deleteTodo();
    void copyTaskToTodo(bool move);
    void copyTodoToTask(bool move);
    void sortTodos(const QString &fieldName);
    void addColumn() { editColumns(true); }
    void deleteColumn() { editColumns(false); }
    void dropOnCalendar(MonthCalendar *calendar, const QPoint &point);
    void toggleAlarm();

    // The fields the add-column dialog offers (filled once, at show).
    void setAvailableDayFields(const QStringList &fields) { m_availableDayFields = fields; }
    QStringList availableDayFields() const { return m_availableDayFields; }

private:
    // One of the two lists: its handle, grid, editor and reload.
    struct GridSide {
        bool task;
        Table &table; // tblEvents or tblTodo: the editors work on its current record
        RecordGridView *grid;
        GridHost::Editor editor;
        std::function<void(const QVariantList &)> reload;
        std::function<bool()> syncCursor; // the grid's selected row made the handle's current record
    };
    GridSide daySide();
    GridSide todoSide();
    void add(const GridSide &side);
    void edit(const GridSide &side, bool complete);
    void editColumns(bool add);
    // The delete commands' shared steps: the "nothing selected" check, and
    // the list shown again with the row at the deleted one's place selected.
    bool hasSelection(RecordGridView *grid);
    void showAfterDelete(const GridSide &side, int row);
    bool syncDayCursor();
    bool syncTodoCursor();
    // The selected record made the handle's current one. When it cannot be
    // (another workstation deleted it, or moved it out of the list), the
    // user is told of a deletion, the lists are reread and false returned:
    // no command ever acts on another record.
    bool reachSelected(const GridSide &side);
    // Whether the record with this key still exists in the store (read on a
    // handle of its own: the list's handle is limited to what it shows).
    bool stillExists(const GridSide &side, const QVariantList &key);
    void afterTaskChange(bool allCalendars);
    void updateLabels();

    GridHost &m_host;
    DayPanel &m_day;
    TodoPanel &m_todo;
    QStringList m_availableDayFields;
    bool m_switchingAlarm = false;
};

} // namespace dv
