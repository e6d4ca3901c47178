#pragma once

#include <QString>

namespace dv {

class Table;

// Carrying an edit of one task of a repeating series over to the others.
namespace SeriesUpdate {

// Asked before a changed series member is saved.
QString updateQuestion();
// Asked before a series member is deleted.
QString deleteQuestion();

// Carries every field of task recno over to every task of its series,
// keeping each member's own Recno and Date and recomputing its alarm moment.
// Works through tasks, a handle of the events table of its own (the data
// module's tblRepeat), which it leaves closed on the master-key index. Nothing
// happens when recno is not found. Throws EngineError when a member cannot be
// saved; members saved before it keep the new values.
void apply(Table &tasks, const QString &recno, const QString &masterRecno);

} // namespace SeriesUpdate
} // namespace dv
