/*
 * Finds a user's own unfinished tasks dated before today and moves them to today. candidates()
 * lets the engine pre-filter rows through a row condition over a date range ending yesterday on
 * the date-and-time index. It then rechecks each row with qualifies(), because the engine terms
 * only ask that the Who list mention the user, not that the user be its only entry. move() looks
 * each task up again by record number inside one write transaction and runs qualifies() on the
 * current row before changing the date. It sorts every task it leaves alone into held, gone or
 * changed. Pass move() the candidates and the same Choice that produced them.
 */
#include "core/planning/MoveForward.h"

#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"
#include "core/settings/DisplayFormats.h"

namespace dv::MoveForward {

namespace {

namespace E = Fields::Events;

// The user's own task: one entry in its Who list, naming the user.
bool ownTask(const QString &who, const QString &userId)
{
    // Both tests are needed: a two-person list that names the user fails the size test, and a
    // single entry naming someone else fails the second.
    return parseWhoList(who).size() == 1 && whoTextContains(who, userId);
}

// Used both while searching and again just before editing, so a task that was done, redated or
// reassigned after the preview is reported as changed instead of being moved; an empty or invalid
// date never qualifies.
bool qualifies(const RecordView &task, const Choice &choice)
{
    const QDate date = task.asDate(E::Date);
    return !task.asBoolean(E::Done) && date.isValid() && date < choice.today &&
           ownTask(task.asString(E::Who), choice.userId) && (!choice.privateOnly || task.asBoolean(E::Private)) &&
           (choice.repeating || task.asString(E::MasterRecno).trimmed().isEmpty());
}

// The field is addressed by its position in the table definition; values stays empty for terms
// such as IsEmpty that compare against nothing.
RowCondition::Term term(RowCondition::Op op, const TableDef &def, const QString &field, QVariantList values = {})
{
    return {op, def.fieldIndex(field), std::move(values)};
}

} // namespace

QString lineText(const Candidate &candidate)
{
    return DisplayFormats::dateText(candidate.date) + QLatin1Char(' ') + DisplayFormats::timeText(candidate.time) +
           QLatin1Char(' ') + candidate.subject;
}

// Without a user id or a valid today nothing is read and the list is empty.
QList<Candidate> candidates(Store &store, const Choice &choice, const std::function<bool(int read)> &progress)
{
    QList<Candidate> found;
    if (choice.userId.isEmpty() || !choice.today.isValid())
        return found;
    Table t(store, TableNames::Events);
    t.setIndexName(IndexNames::DateTime);
    t.open();
    // What SQL can answer is left to the engine; the rest is checked below.
    using Op = RowCondition::Op;
    const TableDef &def = t.def();
    RowCondition condition;
    // A Done field never set and one set to false both mean not done, so the two tests form one
    // clause.
    condition.addClause({term(Op::IsEmpty, def, E::Done), term(Op::Equals, def, E::Done, {false})});
    condition.addTerm(term(Op::ContainsAny, def, E::Who, {choice.userId}));
    if (choice.privateOnly)
        condition.addTerm(term(Op::Equals, def, E::Private, {true}));
    if (!choice.repeating)
        condition.addTerm(term(Op::IsEmpty, def, E::MasterRecno));
    t.setCondition(condition);
    // No lower bound and an upper bound of yesterday: tasks dated today or later are never read.
    t.setRange(QVariant(), choice.today.addDays(-1));
    int read = 0;
    for (t.first(); !t.eof(); t.next()) {
        ++read;
        // The progress callback is asked only on every tenth row; a false answer ends the loop,
        // and the tasks already found are returned.
        if (read % 10 == 0 && progress && !progress(read))
            break;
        if (!qualifies(t, choice))
            continue;
        found << Candidate{t.asString(E::Recno), t.asDate(E::Date), t.asTime(E::Time), t.asString(E::Subject)};
    }
    return found;
}

Outcome move(Store &store, const QList<Candidate> &tasks, const Choice &choice)
{
    Outcome outcome;
    if (tasks.isEmpty())
        return outcome;
    Table t(store, TableNames::Events);
    t.open();
    store.write([&] {
        // Run again whole when the engine retries the transaction.
        outcome = Outcome();
        for (const Candidate &task : tasks) {
            // A record number that is no longer found means the task was deleted after the
            // candidates were read.
            if (!t.findKey({task.recno})) {
                outcome.gone << task;
                continue;
            }
            // A lock held elsewhere marks the task as held, a vanished record as gone; any other
            // engine error propagates and aborts the whole transaction.
            try {
                t.edit();
            } catch (const EngineError &e) {
                if (e.code() == EngineErrorCode::Locked) {
                    outcome.held << task;
                    continue;
                }
                if (e.code() == EngineErrorCode::NotFound) {
                    outcome.gone << task;
                    continue;
                }
                throw;
            }
            // The check runs on the row as it is now; cancel() releases the edit so the record is
            // left untouched.
            if (!qualifies(t, choice)) {
                t.cancel();
                outcome.changed << task;
                continue;
            }
            t.setValue(E::Date, choice.today);
            try {
                t.post();
            } catch (const EngineError &e) {
                if (e.code() != EngineErrorCode::Locked)
                    throw;
                t.cancel();
                outcome.held << task;
                continue;
            }
            ++outcome.moved;
        }
    });
    return outcome;
}

} // namespace dv::MoveForward
