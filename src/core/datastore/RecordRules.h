#pragma once

#include <QDate>
#include <QTime>
#include <QString>

namespace dv {

class Table;
class EngineError;

// The rules that run whenever a shared record is created or saved, whichever
// screen does it. Hung on the data module's handles; usable on any handle of
// the same table.
namespace RecordRules {

void newTask(Table &t);      // events: defaults and creation stamps
void newTodo(Table &t);      // to-dos
void newCatOrSubject(Table &t);
void newHoliday(Table &t);
void taskBeforePost(Table &t); // alarm moment, change stamp
void todoBeforePost(Table &t); // change stamp

// The alarm moment of a task: date + time - leadDays - leadMinutes.
struct AlarmMoment {
    QDate date;
    QTime time;
};
AlarmMoment alarmMoment(const QDate &date, const QTime &time, int leadDays, int leadMinutes);
// Sets AlarmDate and AlarmTime from the record's Date, Time and lead fields
// when Alarm is on; leaves them alone otherwise.
void computeAlarm(Table &t);

// Completion stamp: Done yes, DoneDate/DoneTime now, DoneWho the current
// user's one-user Who list. Only when Done was not yet set.
void stampDone(Table &t);

// The post-error rule of the categories (subject=false) and subjects tables:
// a duplicate key shows the warning and ends the save silently, leaving the
// record in edit. Other errors take their normal course (returns false).
bool handleDuplicateKey(const EngineError &error, bool subject);

} // namespace RecordRules
} // namespace dv
