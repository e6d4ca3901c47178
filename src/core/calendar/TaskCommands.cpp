#include "core/calendar/TaskCommands.h"

#include "core/calendar/CalendarLog.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Recno.h"
#include "core/datastore/Schema.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/repeat/SeriesUpdate.h"

namespace dv::TaskCommands {

namespace {
// Copies every field of `from` that `to` also has (names compared without
// regard to case, which the tables do anyway). A value the target cannot
// take is skipped, as a missing field is.
void copyFields(const TableDef &fromDef, const RecordView &from, Table &to)
{
    for (const FieldDef &f : fromDef.fields) {
        if (!to.hasField(f.name))
            continue;
        try {
            to.setValue(f.name, from.value(f.name));
        } catch (const EngineError &e) {
            // The target keeps its default for this field.
            qCWarning(lcCalendar) << "Copying field" << f.name << "failed:" << e.message();
        }
    }
}

// Cancels a pending append or edit when a command fails half way.
struct CancelOnFailure {
    Table &t;
    ~CancelOnFailure()
    {
        if (t.state() == Table::State::Edit || t.state() == Table::State::Insert) {
            try {
                t.cancel();
            } catch (...) {
                // A destructor must not throw: the command's own failure is the one reported.
                qCWarning(lcCalendar) << "Cancelling after a failed command failed";
            }
        }
    }
};
} // namespace

QString deleteTaskQuestion(const QString &timeText, const QString &subject)
{
    return QStringLiteral("Really delete \"") + timeText + QLatin1Char(' ') + subject.left(50) +
           QStringLiteral("...\"?");
}

QString deleteTodoQuestion(const QString &subject)
{
    return QStringLiteral("Really delete to-do \"") + subject + QStringLiteral("\" task?");
}

namespace {
// Deletes the other members of a series (each copied to the trash first);
// members in use at another workstation stay, and the user is told their dates.
void deleteRestOfSeries(DataModule &data, const QString &master)
{
    Table members(data.store(), data.tblEvents.def().name);
    members.setIndexName(IndexNames::MasterRecno);
    members.open();
    QStringList keys;
    if (members.findKey({master})) {
        for (; !members.eof() && members.asString(Fields::Events::MasterRecno) == master; members.next())
            keys << members.asString(Fields::Events::Recno);
    }
    members.setIndexName(QString());
    SeriesUpdate::Outcome left;
    for (const QString &key : std::as_const(keys)) {
        if (!members.findKey({key}))
            continue; // deleted meanwhile
        const QDate date = members.asDate(Fields::Events::Date);
        try {
            CancelOnFailure guard{members};
            members.edit();
            data.copyToTrash(members, false);
            members.remove();
        } catch (const EngineError &e) {
            left.notUpdated << date;
            if (left.reason.isEmpty())
                left.reason = e.message();
        }
    }
    members.close();
    if (!left.complete())
        showError(SeriesUpdate::notDeletedMessage(left));
}
} // namespace

DeleteResult deleteTask(DataModule &data, const QString &timeText, bool confirm)
{
    Table &events = data.tblEvents;
    // The task is locked before any question: one in use at another
    // workstation (or deleted there) is reported at once rather than after
    // the user agreed to delete it, and it is neither copied to the trash
    // nor deleted, so the trash never holds a copy of a task that still
    // exists.
    QString master;
    bool series = false;
    {
        CancelOnFailure guard{events};
        events.edit();
        master = events.asString(Fields::Events::MasterRecno);
        series = !master.isEmpty() && askYesNo(SeriesUpdate::deleteQuestion());
        if (!series && confirm && !askYesNo(deleteTaskQuestion(timeText, events.asString(Fields::Events::Subject)))) {
            events.cancel();
            return DeleteResult::Cancelled;
        }
        data.copyToTrash(events, false);
        events.remove();
    }
    if (!series)
        return DeleteResult::Single;
    deleteRestOfSeries(data, master);
    return DeleteResult::Series;
}

bool deleteTodo(DataModule &data, const QString &recno, const QString &subject, bool confirm)
{
    Table todo(data.store(), data.tblTodo.def().name);
    todo.open();
    if (!todo.findKey({recno})) {
        // Deleted meanwhile: nothing to ask about or to delete.
        todo.close();
        return true;
    }
    {
        CancelOnFailure guard{todo};
        // Locked before the question (one in use at another workstation is
        // reported at once) and before its trash copy is made.
        todo.edit();
        if (confirm && !askYesNo(deleteTodoQuestion(subject))) {
            todo.cancel();
            return false;
        }
        data.copyToTrash(todo, true);
        todo.remove();
    }
    todo.close();
    return true;
}

void copyTaskToTodo(DataModule &data, bool move)
{
    Table &events = data.tblEvents;
    Table &todo = data.tblTodo;
    // A task that moves is held first, so that once its copy is saved it
    // can be removed; when the copy fails the task stays as it was.
    CancelOnFailure holdTask{events};
    if (move)
        events.edit();
    {
        CancelOnFailure guard{todo};
        todo.append();
        copyFields(events.def(), events, todo);
        todo.setValue(Fields::Todos::Recno, makeRecno());
        todo.post();
    }
    if (move) {
        data.copyToTrash(events, false);
        events.remove();
    }
}

QString copyTodoToTask(DataModule &data, const RecordView &todoRow, const QDate &day, bool move)
{
    Table &events = data.tblEvents;
    const QString todoKey = todoRow.asString(Fields::Todos::Recno);
    // The same for a to-do that moves: held before its task is made.
    Table todo(data.store(), data.tblTodo.def().name);
    CancelOnFailure holdTodo{todo};
    bool holding = false;
    if (move) {
        todo.open();
        if (todo.findKey({todoKey})) {
            todo.edit();
            holding = true;
        }
    }
    QString key;
    {
        CancelOnFailure guard{events};
        events.append();
        copyFields(data.tblTodo.def(), todoRow, events);
        key = makeRecno();
        events.setValue(Fields::Events::Recno, key);
        events.setValue(Fields::Events::Date, day);
        const QTime now = Clock::now().time();
        events.setValue(Fields::Events::Time, QTime(now.hour(), now.minute(), now.second()));
        events.post();
    }
    if (holding) {
        data.copyToTrash(todo, true);
        todo.remove();
    }
    return key;
}

void moveTaskToDate(DataModule &data, const QDate &date)
{
    Table &events = data.tblEvents;
    CancelOnFailure guard{events};
    events.edit();
    events.setValue(Fields::Events::Date, date);
    events.post();
}

void toggleAlarm(DataModule &data)
{
    Table &events = data.tblEvents;
    CancelOnFailure guard{events};
    events.edit();
    events.setValue(Fields::Events::Alarm, !events.asBoolean(Fields::Events::Alarm));
    events.post();
}

QStringList todoOrderFor(const QString &fieldName)
{
    namespace F = Fields::Todos;
    const QString name = fieldName.trimmed().toLower();
    const auto is = [&name](const QString &field) { return name.compare(field, Qt::CaseInsensitive) == 0; };
    if (is(F::Description))
        return {};
    if (is(F::Category))
        return {F::Category.toLower(), F::Priority.toLower()};
    if (is(F::Priority))
        return {F::Priority.toLower(), F::Category.toLower()};
    // Only the to-do table's own columns: a title is never put into a query.
    const TableDef *todo = Tables::find(TableNames::Todos);
    if (!todo || !todo->field(name))
        return {};
    return {todo->field(name)->name};
}

} // namespace dv::TaskCommands
