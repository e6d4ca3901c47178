#include "gui/mainwindow/GridCommands.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/datastore/DataModule.h"
#include "core/mainwindow/GridColumns.h"
#include "core/startup/DisplayFormats.h"
#include "core/mainwindow/TaskCommands.h"
#include "core/options/Options.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/MonthCalendar.h"
#include "gui/mainwindow/RecordGridModel.h"
#include "gui/mainwindow/RecordGridView.h"
#include "gui/mainwindow/TfrmAddColumns.h"
#include "gui/mainwindow/TfrmMain.h"
#include "gui/mainwindow/TodoPanel.h"

#include <QApplication>
#include <QLocale>

namespace dv {

namespace {
// Table-engine errors that no rule handles reach the user as the engine's
// own message.
template <typename Fn>
bool guarded(Fn &&fn)
{
    try {
        fn();
        return true;
    } catch (const EngineError &e) {
        ShowError(e.message());
        return false;
    }
}

void cancelPending(Table &t)
{
    if (t.state() == Table::State::Edit || t.state() == Table::State::Insert) {
        try {
            t.cancel();
        } catch (const EngineError &) {
        }
    }
}
} // namespace

GridCommands::GridCommands(TfrmMain &window)
    : QObject(&window)
    , m_window(window)
{
}

// The day grid's selected row is the events handle's current record.
bool GridCommands::syncDayCursor()
{
    DataModule *data = m_window.data();
    RecordGridView *grid = m_window.dayPanel()->grid();
    const QVariantList key = grid->currentKey();
    return data && !key.isEmpty() && data->tblEvents.gotoKey(key);
}

bool GridCommands::syncTodoCursor()
{
    DataModule *data = m_window.data();
    const QVariantList key = m_window.todoPanel()->grid()->currentKey();
    if (!data || key.isEmpty())
        return false;
    return data->qryTodo.gotoKey(key) && data->tblTodo.findKey(key);
}

void GridCommands::afterTaskChange(bool allCalendars)
{
    m_window.ColorAllCalendars(allCalendars);
    m_window.WriteOutAlxFileIfToday();
}

void GridCommands::addTask()
{
    DataModule *data = m_window.data();
    if (!data || !m_window.hooks().editTask)
        return;
    QVariantList newKey;
    guarded([&] {
        data->tblEvents.append();
        data->tblEvents.setValue(QStringLiteral("Date"), m_window.currentDate());
        const bool ok = m_window.hooks().editTask(&m_window, false);
        if (ok && data->tblEvents.state() == Table::State::Browse)
            newKey = data->tblEvents.currentKey();
        cancelPending(data->tblEvents);
    });
    m_window.WriteOutAlxFileIfToday();
    m_window.reloadDayGrid(newKey.isEmpty() ? m_window.dayPanel()->grid()->currentKey() : newKey);
    m_window.ColorAllCalendars(false);
    m_window.UpdateLabels(m_window.CurrentCalendar());
    m_window.dayPanel()->grid()->setFocus();
}

void GridCommands::addTodo()
{
    DataModule *data = m_window.data();
    if (!data || !m_window.hooks().editTodo)
        return;
    QVariantList newKey;
    guarded([&] {
        data->tblTodo.append();
        const bool ok = m_window.hooks().editTodo(&m_window, false);
        if (ok && data->tblTodo.state() == Table::State::Browse)
            newKey = data->tblTodo.currentKey();
        cancelPending(data->tblTodo);
    });
    m_window.reloadTodoGrid(newKey.isEmpty() ? m_window.todoPanel()->grid()->currentKey() : newKey);
    m_window.UpdateLabels(m_window.CurrentCalendar());
    m_window.todoPanel()->grid()->setFocus();
}

void GridCommands::editOrComplete(bool complete)
{
    if (QApplication::focusWidget() == m_window.dayPanel()->grid())
        editTask(complete);
    else
        editTodo(complete);
    m_window.ColorAllCalendars(false);
}

void GridCommands::editTask(bool complete)
{
    DataModule *data = m_window.data();
    RecordGridView *grid = m_window.dayPanel()->grid();
    if (grid->gridModel()->rowCount() == 0) {
        ShowError(QStringLiteral("A task has not been selected."));
        return;
    }
    if (!data || !m_window.hooks().editTask)
        return;
    const QVariantList key = grid->currentKey();
    bool editFailed = false;
    if (!syncDayCursor()) {
        editFailed = true; // deleted meanwhile at another workstation
    } else {
        try {
            // Locks the record: a task another workstation is editing fails
            // here, without a message, and the lists are reread below.
            data->tblEvents.edit();
        } catch (const EngineError &) {
            editFailed = true;
        }
    }
    if (!editFailed) {
        guarded([&] { m_window.hooks().editTask(&m_window, complete); });
        cancelPending(data->tblEvents);
        m_window.WriteOutAlxFileIfToday();
    }
    if (editFailed)
        m_window.RefreshDatabases();
    m_window.reloadDayGrid(key);
    m_window.UpdateLabels(m_window.CurrentCalendar());
}

void GridCommands::editTodo(bool complete)
{
    DataModule *data = m_window.data();
    RecordGridView *grid = m_window.todoPanel()->grid();
    if (grid->gridModel()->rowCount() == 0 || !data || !m_window.hooks().editTodo)
        return;
    const QVariantList key = grid->currentKey();
    bool editFailed = false;
    // A to-do deleted meanwhile at another workstation is not edited: the
    // lists are reread instead of opening the editor on another record.
    if (!syncTodoCursor()) {
        editFailed = true;
    } else {
        try {
            data->tblTodo.edit();
        } catch (const EngineError &) {
            editFailed = true;
        }
    }
    if (!editFailed) {
        guarded([&] { m_window.hooks().editTodo(&m_window, complete); });
        cancelPending(data->tblTodo);
    }
    if (editFailed)
        m_window.RefreshDatabases();
    m_window.reloadTodoGrid(key);
    m_window.UpdateLabels(m_window.CurrentCalendar());
}

void GridCommands::deleteTask()
{
    DataModule *data = m_window.data();
    RecordGridView *grid = m_window.dayPanel()->grid();
    if (grid->gridModel()->rowCount() == 0 || !data) {
        ShowError(QStringLiteral("There is nothing selected to delete"));
        return;
    }
    const int row = grid->currentRowIndex();
    if (!syncDayCursor()) {
        m_window.RefreshDatabases();
        return;
    }
    TaskCommands::DeleteResult result = TaskCommands::DeleteResult::Cancelled;
    const QString time = DisplayFormats::timeText(data->tblEvents.asTime(QStringLiteral("Time")));
    {
        // Deleting a series may take a while.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct RestoreCursor {
            ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
        } restore;
        guarded([&] { result = TaskCommands::deleteTask(*data, time, m_window.confirmOption()); });
    }
    if (result != TaskCommands::DeleteResult::Cancelled) {
        guarded([&] { data->tblEvents.refresh(); });
        m_window.reloadDayGrid({});
        grid->selectKey({}, row);
        afterTaskChange(result == TaskCommands::DeleteResult::Series);
    }
    m_window.UpdateLabels(m_window.CurrentCalendar());
}

void GridCommands::deleteTodo()
{
    DataModule *data = m_window.data();
    RecordGridView *grid = m_window.todoPanel()->grid();
    RecordGridModel *model = m_window.todoPanel()->model();
    if (model->rowCount() == 0 || !data) {
        ShowError(QStringLiteral("There is nothing selected to delete"));
        return;
    }
    const int row = grid->currentRowIndex();
    const QString recno = grid->currentKey().value(0).toString();
    const QString subject = model->fieldValue(row, QStringLiteral("Subject")).toString();
    bool deleted = false;
    guarded([&] { deleted = TaskCommands::deleteTodo(*data, recno, subject, m_window.confirmOption()); });
    if (deleted) {
        m_window.reloadTodoGrid({});
        grid->selectKey({}, row);
    }
    m_window.UpdateLabels(m_window.CurrentCalendar());
}

void GridCommands::copyTaskToTodo(bool move)
{
    DataModule *data = m_window.data();
    if (!data || m_window.dayPanel()->model()->rowCount() == 0 || !syncDayCursor())
        return;
    QVariantList keep = m_window.dayPanel()->grid()->currentKey();
    const bool ok = guarded([&] { TaskCommands::copyTaskToTodo(*data, move); });
    if (ok && move) {
        keep.clear();
        m_window.ColorAllCalendars(false);
        m_window.WriteOutAlxFileIfToday();
    }
    m_window.reloadDayGrid(keep);
    m_window.reloadTodoGrid(m_window.todoPanel()->grid()->currentKey());
    m_window.UpdateLabels(m_window.CurrentCalendar());
}

void GridCommands::copyTodoToTask(bool move)
{
    DataModule *data = m_window.data();
    if (!data || m_window.todoPanel()->model()->rowCount() == 0)
        return;
    const QVariantList todoKey = m_window.todoPanel()->grid()->currentKey();
    if (!data->qryTodo.gotoKey(todoKey)) {
        m_window.RefreshDatabases();
        return;
    }
    QString newKey;
    guarded([&] { newKey = TaskCommands::copyTodoToTask(*data, data->qryTodo, m_window.currentDate(), move); });
    m_window.reloadTodoGrid(move ? QVariantList() : todoKey);
    m_window.reloadDayGrid(newKey.isEmpty() ? QVariantList() : QVariantList{newKey});
    m_window.ColorAllCalendars(false);
    m_window.UpdateLabels(m_window.CurrentCalendar());
}

void GridCommands::sortTodos(const QString &fieldName)
{
    DataModule *data = m_window.data();
    const QStringList order = TaskCommands::todoOrderFor(fieldName);
    if (!data || order.isEmpty())
        return;
    guarded([&] { data->qryTodo.setOrderBy(order); });
    m_window.reloadTodoGrid(m_window.todoPanel()->grid()->currentKey());
    m_window.UpdateLabels(m_window.CurrentCalendar());
}

void GridCommands::addColumn()
{
    RecordGridModel *model = m_window.dayPanel()->model();
    QStringList columns = model->columnDescriptions();
    TfrmAddColumns dialog(TfrmAddColumns::Mode::Add, m_availableDayFields, &columns,
                          [&] {
                              model->setColumns(columns);
                              m_window.reloadDayGrid(m_window.dayPanel()->grid()->currentKey());
                          },
                          &m_window);
    dialog.exec();
}

void GridCommands::deleteColumn()
{
    RecordGridModel *model = m_window.dayPanel()->model();
    QStringList columns = model->columnDescriptions();
    QStringList fields;
    for (const GridColumn &c : model->columnList())
        fields << c.field;
    TfrmAddColumns dialog(TfrmAddColumns::Mode::Delete, fields, &columns,
                          [&] {
                              model->setColumns(columns);
                              m_window.reloadDayGrid(m_window.dayPanel()->grid()->currentKey());
                          },
                          &m_window);
    dialog.exec();
}

void GridCommands::dropOnCalendar(MonthCalendar *calendar, const QPoint &point)
{
    DataModule *data = m_window.data();
    if (!data || !calendar)
        return;
    if (Options::current().confirmDrag && !AskYesNo(QStringLiteral("Really move task?")))
        return;
    // A drop beside the day cells has no date: ignored.
    const int cell = calendar->cellAt(point);
    if (cell < 1 || !syncDayCursor())
        return;
    const QDate target = calendar->dateOfCell(cell);
    const bool moved = guarded([&] { TaskCommands::moveTaskToDate(*data, target); });
    // The day grid keeps its day, so the moved task leaves it; the target
    // calendar shows the task's new day.
    m_window.reloadDayGrid({});
    m_window.calendars()->repaintCalendar(m_window.CurrentCalendar());
    m_window.calendars()->repaintCalendar(calendar);
    if (moved && target == Clock::today())
        m_window.WriteOutAlxFile();
    else if (moved)
        m_window.WriteOutAlxFileIfToday();
    m_window.UpdateLabels(m_window.CurrentCalendar());
}

void GridCommands::toggleAlarm()
{
    DataModule *data = m_window.data();
    if (!data || m_window.dayPanel()->model()->rowCount() == 0) {
        ShowError(QStringLiteral("There is nothing selected to toggle an alarm"));
        return;
    }
    if (m_switchingAlarm)
        return; // a second click while the first is being saved
    m_switchingAlarm = true;
    const QVariantList key = m_window.dayPanel()->grid()->currentKey();
    if (syncDayCursor())
        guarded([&] { TaskCommands::toggleAlarm(*data); });
    m_switchingAlarm = false;
    m_window.reloadDayGrid(key);
    m_window.WriteOutAlxFileIfToday();
}

} // namespace dv
