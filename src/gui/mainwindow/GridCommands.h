#pragma once

#include <QObject>
#include <QStringList>

namespace dv {

class MonthCalendar;
class TfrmMain;

// The commands of the day grid and the to-do grid: add, edit, mark as
// completed, delete, copy and move between the two lists, sort the to-dos,
// add and delete day-grid columns, drop a task on a calendar day and switch
// a task's alarm. The record work is TaskCommands'; this class picks the
// list, asks the editors and brings the window up to date afterwards.
class GridCommands : public QObject {
    Q_OBJECT
public:
    explicit GridCommands(TfrmMain &window);

    void addTask();
    void addTodo();
    // EditOrComplete: the day grid when it has the focus, else the to-do grid.
    void editOrComplete(bool complete);
    void deleteTask();
    void deleteTodo();
    void copyTaskToTodo(bool move);
    void copyTodoToTask(bool move);
    void sortTodos(const QString &fieldName);
    void addColumn();
    void deleteColumn();
    void dropOnCalendar(MonthCalendar *calendar, const QPoint &point);
    void toggleAlarm();

    // The fields the add-column dialog offers (filled once, at show).
    void setAvailableDayFields(const QStringList &fields) { m_availableDayFields = fields; }
    QStringList availableDayFields() const { return m_availableDayFields; }

private:
    bool syncDayCursor();
    bool syncTodoCursor();
    void editTask(bool complete);
    void editTodo(bool complete);
    void afterTaskChange(bool allCalendars);

    TfrmMain &m_window;
    QStringList m_availableDayFields;
    bool m_switchingAlarm = false;
};

} // namespace dv
