#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace dv {

class Table;

// Carrying an edit of one task of a repeating series over to the others.
namespace SeriesUpdate {

// Asked before a changed series member is saved.
QString updateQuestion();
// Asked before a series member is deleted.
QString deleteQuestion();

// The members an update could not change (in use at another workstation,
// for instance), by date, and the first reason the engine gave.
struct Outcome {
    QList<QDate> notUpdated;
    QString reason;
    bool complete() const { return notUpdated.isEmpty(); }
};

// Carries every field of task recno over to every task of its series,
// keeping each member's own Recno and Date and recomputing its alarm moment.
// Works through tasks, a handle of the events table of its own (the data
// module's tblRepeat), which it leaves closed on the master-key index. Nothing
// happens when recno is not found. A member that cannot be changed is left
// as it was and the update goes on with the others; the outcome lists it.
// Throws EngineError only when the series cannot be read at all.
Outcome apply(Table &tasks, const QString &recno, const QString &masterRecno);

// What the user is told about an incomplete update, or an incomplete
// deletion of a series (the outcome then lists the members left).
QString notUpdatedMessage(const Outcome &outcome);
QString notDeletedMessage(const Outcome &outcome);

} // namespace SeriesUpdate
} // namespace dv
