#pragma once

#include <QDate>
#include <QString>

namespace dv {

class DataModule;
class RecordView;

// The record work behind the main window's commands on the day grid and the
// to-do grid, on the shared handles of the data module (so the record rules
// run). Questions go through the Prompter; repainting, titles and the alarm
// file are the window's business afterwards.
namespace TaskCommands {

// "Really delete "<time> <first 50 characters of the subject>..."?"
QString deleteTaskQuestion(const QString &timeText, const QString &subject);
// "Really delete to-do "<subject>" task?"
QString deleteTodoQuestion(const QString &subject);

enum class DeleteResult {
    Cancelled, // a question was answered No
    Single,    // the selected task was deleted
    Series,    // the selected task and the rest of its series were deleted
};

// Deletes the task tblEvents is positioned on. The task is locked first (one
// in use at another workstation throws before any question). A member of a
// series then asks whether to delete the whole series; otherwise, with
// confirm, asks the single-task question. Every deleted task is copied to
// the trash.
DeleteResult deleteTask(DataModule &data, const QString &timeText, bool confirm);

// Deletes the to-do with this key (found on a handle of its own and locked
// first, so that one in use elsewhere throws before any question), after
// the question when confirm is on. False when cancelled; a to-do that is no
// longer there is not deleted and not reported.
bool deleteTodo(DataModule &data, const QString &recno, const QString &subject, bool confirm);

// Copies the task tblEvents is positioned on into the to-do table (fields
// of the same name; a new key); when moving, the task goes to the trash and
// is deleted.
void copyTaskToTodo(DataModule &data, bool move);

// Copies a to-do (a row of the to-do list) into the events table as a task
// on the given day at the current time; when moving, the to-do goes to the
// trash and is deleted. Returns the new task's key.
QString copyTodoToTask(DataModule &data, const RecordView &todoRow, const QDate &day, bool move);

// Gives the task tblEvents is positioned on another date (a drop on a
// calendar day). The record is saved even when the date stays.
void moveTaskToDate(DataModule &data, const QDate &date);

// Switches the alarm of the task tblEvents is positioned on.
void toggleAlarm(DataModule &data);

// The to-do ordering for a click on a column title: the columns to order
// by, or an empty list when the click changes nothing (the description
// column, or a name that is not a column of the to-do table).
QStringList todoOrderFor(const QString &fieldName);

} // namespace TaskCommands
} // namespace dv
