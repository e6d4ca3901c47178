/*
 * Carries out the day-grid and to-do-grid commands on the DataModule's handles. Each command
 * builds a GridSide for its list, pairing the handle with its grid, editor, reload and cursor
 * sync. reachSelected must succeed before any record work so that the handle's current record is
 * the grid's selected row; when it fails the lists are reread instead. Record changes go through
 * TaskCommands or an editor inside guarded, and afterwards the grid is reloaded keeping a key,
 * calendars are recoloured, the alarm file is rewritten where tasks changed, and the labels are
 * updated.
 */
#include "gui/mainwindow/GridCommands.h"

#include "core/calendar/GridColumns.h"
#include "core/calendar/TaskCommands.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/Guarded.h"
#include "gui/common/MonthCalendar.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/GridColumnsDialog.h"
#include "gui/mainwindow/MainMenus.h"
#include "gui/mainwindow/MainWindowLog.h"
#include "gui/mainwindow/TodoPanel.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QToolButton>

namespace dv {

namespace {
// Leaves the handle in browse state after an editor: an edit or insert the editor left open (such
// as on Cancel) is discarded. A failed cancel is only logged, so the caller's reload and label
// update still run.
void cancelPending(Table &t)
{
    if (t.state() == Table::State::Edit || t.state() == Table::State::Insert) {
        try {
            t.cancel();
        } catch (const EngineError &e) {
            qCWarning(lcMainWindow) << "pending edit not cancelled:" << e.message();
        }
    }
}
} // namespace

GridCommands::GridCommands(GridHost &host, DayPanel &day, TodoPanel &todo, QObject *parent)
    : QObject(parent), m_host(host), m_day(day), m_todo(todo)
{}

GridCommands::GridSide GridCommands::daySide()
{
    DataModule &data = *m_host.data();
    // The reload and cursor-sync lambdas capture this, so a GridSide is only used while this
    // object lives; the first member true marks the task side.
    return {true,
            data.tblEvents,
            m_day.grid(),
            m_host.editor(true),
            [this](const QVariantList &key) { m_host.reloadDayGrid(key); },
            [this] { return syncDayCursor(); }};
}

GridCommands::GridSide GridCommands::todoSide()
{
    DataModule &data = *m_host.data();
    return {false,
            data.tblTodo,
            m_todo.grid(),
            m_host.editor(false),
            [this](const QVariantList &key) { m_host.reloadTodoGrid(key); },
            [this] { return syncTodoCursor(); }};
}

void GridCommands::updateLabels() { m_host.updateLabels(m_host.currentCalendar()); }

// The day grid's selected row is the events handle's current record.
bool GridCommands::syncDayCursor()
{
    DataModule *data = m_host.data();
    RecordGridView *grid = m_day.grid();
    const QVariantList key = grid->currentKey();
    // No data module or no selected row (empty key) gives false without moving the handle.
    return data && !key.isEmpty() && data->tblEvents.gotoKey(key);
}

bool GridCommands::syncTodoCursor()
{
    DataModule *data = m_host.data();
    const QVariantList key = m_todo.grid()->currentKey();
    if (!data || key.isEmpty())
        return false;
    // The to-do side must find the key on both handles: qryTodo, which the grid shows, and
    // tblTodo, which the editors work on; false if either misses.
    return data->qryTodo.gotoKey(key) && data->tblTodo.findKey(key);
}

bool GridCommands::stillExists(const GridSide &side, const QVariantList &key)
{
    DataModule *data = m_host.data();
    if (!data || key.isEmpty())
        return false;
    // A fresh handle on the same store, named after the side's table and opened here, so the
    // lookup is not limited to the rows the list's handle shows.
    Table t(data->store(), side.table.def().name);
    t.open();
    return t.findKey(key);
}

bool GridCommands::reachSelected(const GridSide &side)
{
    if (side.syncCursor())
        return true;
    const QVariantList key = side.grid->currentKey();
    // The deletion message appears only when a row was selected and its record is truly gone; a
    // record that still exists but left the list gets no message. The lists are reread and false
    // returned in both cases.
    if (!key.isEmpty() && !stillExists(side, key))
        showError(side.task ? QStringLiteral("This task was deleted at another workstation.")
                            : QStringLiteral("This to-do was deleted at another workstation."));
    m_host.refreshDatabases();
    return false;
}

void GridCommands::afterTaskChange(bool allCalendars)
{
    m_host.colorAllCalendars(allCalendars);
    m_host.writeAlarmFileIfToday();
}

void GridCommands::add(const GridSide &side)
{
    if (!m_host.data() || !side.editor)
        return;
    // newKey stays empty unless the editor returned OK and the record was posted (state back to
    // Browse); the reload then selects the new record, otherwise the row selected before.
    QVariantList newKey;
    guarded([&] {
        side.table.append();
        // A new task starts on the current calendar date.
        if (side.task)
            side.table.setValue(Fields::Events::Date, m_host.currentDate());
        const bool ok = side.editor(m_host.hostWidget(), false);
        if (ok && side.table.state() == Table::State::Browse)
            newKey = side.table.currentKey();
        // Discards the appended record when the editor left it in insert state.
        cancelPending(side.table);
    });
    if (side.task)
        m_host.writeAlarmFileIfToday();
    side.reload(newKey.isEmpty() ? side.grid->currentKey() : newKey);
    if (side.task)
        m_host.colorAllCalendars(false);
    updateLabels();
    side.grid->setFocus();
}

void GridCommands::editOrComplete(bool complete)
{
    // The list is chosen by the focus widget: with the day grid focused the day side is used, with
    // any other focus the to-do side. Only the day side reports an empty grid; an empty to-do grid
    // is skipped silently in edit.
    if (QApplication::focusWidget() == m_day.grid()) {
        if (m_day.grid()->gridModel()->rowCount() == 0) {
            showError(QStringLiteral("A task has not been selected."));
            return;
        }
        if (m_host.data())
            edit(daySide(), complete);
    } else if (m_host.data()) {
        edit(todoSide(), complete);
    }
    // Calendars are recoloured even when nothing was edited.
    m_host.colorAllCalendars(false);
}

void GridCommands::edit(const GridSide &side, bool complete)
{
    if (side.grid->gridModel()->rowCount() == 0 || !side.editor)
        return;
    // Taken before reachSelected so the reload below reselects the same record whatever happens.
    const QVariantList key = side.grid->currentKey();
    // A record deleted meanwhile at another workstation is not edited: the
    // lists are reread instead of opening the editor on another record.
    if (!reachSelected(side))
        return;
    bool editFailed = false;
    try {
        // Locks the record: one another workstation is editing fails here;
        // the user is told who holds it (a click that silently does nothing
        // leaves them guessing) and the lists are reread below.
        side.table.edit();
    } catch (const EngineError &e) {
        qCInfo(lcMainWindow) << "record not opened for editing:" << e.message();
        editFailed = true;
        if (e.code() == EngineErrorCode::Locked)
            showError(e.message());
        else if (e.code() == EngineErrorCode::NotFound)
            showError(side.task ? QStringLiteral("This task was deleted at another workstation.")
                                : QStringLiteral("This to-do was deleted at another workstation."));
        else
            reportEngineError(e);
    }
    if (!editFailed) {
        guarded([&] { side.editor(m_host.hostWidget(), complete); });
        // Runs whether or not the editor returned OK, so a cancelled editor leaves no pending
        // edit.
        cancelPending(side.table);
        if (side.task)
            m_host.writeAlarmFileIfToday();
    }
    // A failed lock or lookup means the lists may be stale, so every list is reread before the
    // reload.
    if (editFailed)
        m_host.refreshDatabases();
    side.reload(key);
    updateLabels();
}

bool GridCommands::hasSelection(RecordGridView *grid)
{
    if (grid->gridModel()->rowCount() == 0 || !m_host.data()) {
        showError(QStringLiteral("There is nothing selected to delete"));
        return false;
    }
    return true;
}

void GridCommands::showAfterDelete(const GridSide &side, int row)
{
    side.reload({});
    side.grid->selectKey({}, row);
}

void GridCommands::deleteTask()
{
    if (!hasSelection(m_day.grid()))
        return;
    DataModule *data = m_host.data();
    // Recorded before the delete so showAfterDelete can select the row that takes the deleted
    // one's place.
    const int row = m_day.grid()->currentRowIndex();
    if (!reachSelected(daySide()))
        return;
    TaskCommands::DeleteResult result = TaskCommands::DeleteResult::Cancelled;
    // Read after reachSelected has made the selected task tblEvents' current record, so the time
    // belongs to the task being deleted.
    const QString time = DisplayFormats::timeText(data->tblEvents.asTime(Fields::Events::Time));
    {
        // Deleting a series may take a while.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor restores the cursor at the end of the block, however the block is left.
        struct RestoreCursor {
            ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
        } restore;
        guarded([&] { result = TaskCommands::deleteTask(*data, time, m_host.confirmOption()); });
    }
    if (result != TaskCommands::DeleteResult::Cancelled) {
        guarded([&] { data->tblEvents.refresh(); });
        showAfterDelete(daySide(), row);
        // Only a deleted series recolours every calendar; a single task recolours as
        // afterTaskChange(false) does.
        afterTaskChange(result == TaskCommands::DeleteResult::Series);
    }
    updateLabels();
}

void GridCommands::deleteTodo()
{
    RecordGridView *grid = m_todo.grid();
    if (!hasSelection(grid))
        return;
    DataModule *data = m_host.data();
    RecordGridModel *model = m_todo.model();
    const int row = grid->currentRowIndex();
    // The key's first element and the subject are read from the selected row before reachSelected,
    // which may reread the lists.
    const QString recno = grid->currentKey().value(0).toString();
    const QString subject = model->fieldValue(row, Fields::Todos::Subject).toString();
    if (!reachSelected(todoSide()))
        return;
    bool deleted = false;
    guarded([&] { deleted = TaskCommands::deleteTodo(*data, recno, subject, m_host.confirmOption()); });
    // A cancelled or failed delete leaves the grid as it is.
    if (deleted)
        showAfterDelete(todoSide(), row);
    updateLabels();
}

void GridCommands::copyTaskToTodo(bool move)
{
    DataModule *data = m_host.data();
    if (!data || m_day.model()->rowCount() == 0 || !reachSelected(daySide()))
        return;
    QVariantList keep = m_day.grid()->currentKey();
    const bool ok = guarded([&] { TaskCommands::copyTaskToTodo(*data, move); });
    // A successful move takes the task off the day, so no day key is kept and calendars and alarms
    // are brought up to date; a copy keeps the day grid's selection.
    if (ok && move) {
        keep.clear();
        m_host.colorAllCalendars(false);
        m_host.writeAlarmFileIfToday();
    }
    m_host.reloadDayGrid(keep);
    m_host.reloadTodoGrid(m_todo.grid()->currentKey());
    updateLabels();
}

void GridCommands::copyTodoToTask(bool move)
{
    DataModule *data = m_host.data();
    if (!data || m_todo.model()->rowCount() == 0)
        return;
    const QVariantList todoKey = m_todo.grid()->currentKey();
    if (!reachSelected(todoSide()))
        return;
    QString newKey;
    guarded([&] { newKey = TaskCommands::copyTodoToTask(*data, data->qryTodo, m_host.currentDate(), move); });
    // After a move the to-do grid keeps no selection; the day grid selects the new task when
    // copyTodoToTask returned its key.
    m_host.reloadTodoGrid(move ? QVariantList() : todoKey);
    m_host.reloadDayGrid(newKey.isEmpty() ? QVariantList() : QVariantList{newKey});
    m_host.colorAllCalendars(false);
    updateLabels();
}

void GridCommands::sortTodos(const QString &fieldName)
{
    DataModule *data = m_host.data();
    const QStringList order = TaskCommands::todoOrderFor(fieldName);
    if (!data || order.isEmpty())
        return;
    guarded([&] { data->qryTodo.setOrderBy(order); });
    m_host.reloadTodoGrid(m_todo.grid()->currentKey());
    updateLabels();
}

void GridCommands::editColumns(bool add)
{
    RecordGridModel *model = m_day.model();
    // A local copy the dialog edits in place; the apply lambda pushes it to the model after each
    // choice. Delete mode offers the columns' field names in column order so dialog rows match
    // column positions.
    QStringList columns = model->columnDescriptions();
    QStringList offered = m_availableDayFields;
    if (!add) {
        offered.clear();
        for (const GridColumn &c : model->columnList())
            offered << c.field;
    }
    GridColumnsDialog dialog(
        add ? GridColumnsDialog::Mode::Add : GridColumnsDialog::Mode::Delete, offered, &columns,
        [&] {
            model->setColumns(columns);
            m_host.reloadDayGrid(m_day.grid()->currentKey());
        },
        m_host.hostWidget());
    // Modal: the lambda's references to local columns and model stay valid only for the length of
    // exec.
    dialog.exec();
}

void GridCommands::dropOnCalendar(MonthCalendar *calendar, const QPoint &point)
{
    DataModule *data = m_host.data();
    if (!data || !calendar)
        return;
    // The confirmation is asked before the drop point is checked.
    if (Options::current().confirmDrag && !askYesNo(QStringLiteral("Really move task?")))
        return;
    // A drop beside the day cells has no date: ignored.
    const int cell = calendar->cellAt(point);
    // Cell numbers below 1 are outside the day cells and are ignored.
    if (cell < 1 || !reachSelected(daySide()))
        return;
    const QDate target = calendar->dateOfCell(cell);
    const QDate from = m_host.currentDate();
    const bool moved = guarded([&] { TaskCommands::moveTaskToDate(*data, target); });
    // The calendar dropped on becomes current, and the day grid shows its
    // day: the day the user sees is the day Add works on.
    MonthCalendar *previous = m_host.currentCalendar();
    m_host.makeCalendarCurrent(calendar);
    // When the drop calendar was already current, the day grid is reloaded here directly.
    if (calendar == previous)
        m_host.reloadDayGrid({});
    m_host.repaintCalendar(previous);
    m_host.repaintCalendar(calendar);
    // Today's alarms change when the task leaves or reaches today.
    const QDate today = Clock::today();
    // Rewritten only when the move succeeded and today is involved: moving a task from today to
    // tomorrow has from equal to today, so the file is written.
    if (moved && (target == today || from == today || m_host.currentDate() == today))
        m_host.writeAlarmFile();
    updateLabels();
}

void GridCommands::toggleAlarm()
{
    DataModule *data = m_host.data();
    if (!data || m_day.model()->rowCount() == 0) {
        showError(QStringLiteral("There is nothing selected to toggle an alarm"));
        return;
    }
    // The flag is set around the save so a click arriving meanwhile returns at once.
    if (m_switchingAlarm)
        return; // a second click while the first is being saved
    m_switchingAlarm = true;
    const QVariantList key = m_day.grid()->currentKey();
    bool reached = false;
    guarded([&] {
        // Cursor sync and toggle run inside guarded, so the flag below is reset even when an
        // engine error is reported.
        reached = reachSelected(daySide());
        if (reached)
            TaskCommands::toggleAlarm(*data);
    });
    m_switchingAlarm = false;
    if (!reached)
        return; // gone: the lists were reread
    m_host.reloadDayGrid(key);
    m_host.writeAlarmFileIfToday();
}

void GridCommands::connectActions(MainMenus &menus)
{
    using A = MenuAction;
    // Every command runs under the error policy: an engine error is told
    // and never leaves the slot.
    auto on = [this, &menus](A id, auto &&fn) {
        // Each menu item runs its command through guardedSlot, the error policy for slots.
        connect(menus.action(id), &QAction::triggered, this, guardedSlot(std::forward<decltype(fn)>(fn)));
    };
    // The senders of the day commands put the focus on the day grid, those
    // of the to-do commands on the to-do grid.
    auto dayFocus = [this] { m_day.grid()->setFocus(); };
    auto todoFocus = [this] { m_todo.grid()->setFocus(); };
    on(A::NewTask, [this] { addTask(); });
    on(A::NewTodo, [this] { addTodo(); });
    // Focus is set first because editOrComplete picks the list by the focused widget.
    on(A::EditTask, [this, dayFocus] {
        dayFocus();
        editOrComplete(false);
    });
    on(A::EditTodo, [this, todoFocus] {
        todoFocus();
        editOrComplete(false);
    });
    on(A::DeleteTask, [this] { deleteTask(); });
    on(A::DeleteTodo, [this] { deleteTodo(); });
    on(A::CompleteTask, [this, dayFocus] {
        dayFocus();
        editOrComplete(true);
    });
    on(A::CompleteTodo, [this, todoFocus] {
        todoFocus();
        editOrComplete(true);
    });
    on(A::MoveTaskToTodo, [this] { copyTaskToTodo(true); });
    on(A::CopyTaskToTodo, [this] { copyTaskToTodo(false); });
    on(A::MoveTodoToTask, [this] { copyTodoToTask(true); });
    on(A::CopyTodoToTask, [this] { copyTodoToTask(false); });
    on(A::AddColumn, [this] { addColumn(); });
    on(A::DeleteColumn, [this] { deleteColumn(); });

    // The grids' small buttons run their menu items and follow their state.
    auto bindSmall = [this, &menus](QToolButton *button, A id) {
        QAction *a = menus.action(id);
        // The button triggers the action, so a disabled action's button does nothing and its
        // enabled state follows the action.
        connect(button, &QToolButton::clicked, a, &QAction::trigger);
        button->setEnabled(a->isEnabled());
        connect(a, &QAction::enabledChanged, button, &QToolButton::setEnabled);
    };
    bindSmall(m_day.button(GridToolPanel::Tool::Add), A::NewTask);
    bindSmall(m_day.button(GridToolPanel::Tool::Edit), A::EditTask);
    bindSmall(m_day.button(GridToolPanel::Tool::Delete), A::DeleteTask);
    bindSmall(m_day.button(GridToolPanel::Tool::Done), A::CompleteTask);
    bindSmall(m_todo.button(GridToolPanel::Tool::Add), A::NewTodo);
    bindSmall(m_todo.button(GridToolPanel::Tool::Edit), A::EditTodo);
    bindSmall(m_todo.button(GridToolPanel::Tool::Delete), A::DeleteTodo);
    bindSmall(m_todo.button(GridToolPanel::Tool::Done), A::CompleteTodo);
    connect(m_day.button(GridToolPanel::Tool::Alarm), &QToolButton::clicked, this,
            guardedSlot([this] { toggleAlarm(); }));

    // Double-clicks trigger the actions rather than calling edit, so they do nothing while the
    // action is disabled.
    connect(m_day.grid(), &QAbstractItemView::doubleClicked, menus.action(A::EditTask), &QAction::trigger);
    connect(&m_day, &DayPanel::notesDoubleClicked, menus.action(A::EditTask), &QAction::trigger);
    connect(m_todo.grid(), &QAbstractItemView::doubleClicked, menus.action(A::EditTodo), &QAction::trigger);
    connect(m_todo.grid(), &RecordGridView::titleClicked, this,
            guardedSlot([this](const QString &field) { sortTodos(field); }));
    // Run after bindSmall so the buttons pick up the enabled states through enabledChanged.
    enableEditors(menus);
}

void GridCommands::enableEditors(MainMenus &menus)
{
    using A = MenuAction;
    // An empty editor function converts to false, disabling that list's add, edit and complete
    // items.
    const bool tasks = bool(m_host.editor(true));
    const bool todos = bool(m_host.editor(false));
    for (A id : {A::NewTask, A::EditTask, A::CompleteTask})
        menus.action(id)->setEnabled(tasks);
    for (A id : {A::NewTodo, A::EditTodo, A::CompleteTodo})
        menus.action(id)->setEnabled(todos);
}

} // namespace dv
