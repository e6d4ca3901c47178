#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

namespace dv {

class EngineError;
class Options;
class Prompter;
class Table;

// What the record rules read from outside the record: the live options, the
// user whose stamps they write, and where a warning goes.
struct RuleContext {
    std::function<const Options &()> options;
    std::function<QString()> userId;
    std::function<Prompter &()> prompter;

    // The running program's: the options of the options dialog, the logged-in
    // user, the message boxes (a test's scripted prompter in tests).
    static RuleContext program();
};

// The rules that run whenever a shared record is created or saved, whichever
// screen does it. Hung on the data module's handles; usable on any handle of
// the same table (hook*).
class RecordRules {
public:
    explicit RecordRules(RuleContext context = RuleContext::program());

    void newTask(Table &t) const; // events: defaults and creation stamps
    void newTodo(Table &t) const; // to-dos
    void newCatOrSubject(Table &t) const;
    static void newHoliday(Table &t);
    void taskBeforePost(Table &t) const; // alarm moment, change stamp
    void todoBeforePost(Table &t) const; // change stamp

    // Completion stamp: Done yes, DoneDate/DoneTime now, DoneWho the current
    // user's one-user Who list. Only when Done was not yet set.
    void stampDone(Table &t) const;

    // The post-error rule of the categories (subject=false) and subjects
    // tables: a duplicate key shows the warning and ends the save silently,
    // leaving the record in edit. Other errors take their normal course
    // (returns false).
    bool handleDuplicateKey(const EngineError &error, bool subject) const;

    // The user whose stamps the rules write.
    QString userId() const { return m_context.userId(); }

    // Hangs the rules of its table on a handle. The rules must outlive it.
    void hookTask(Table &t) const;
    void hookTodo(Table &t) const;
    void hookCatOrSubject(Table &t, bool subject) const;

    // The alarm moment of a task: date + time - leadDays - leadMinutes.
    struct AlarmMoment {
        QDate date;
        QTime time;
    };
    static AlarmMoment alarmMoment(const QDate &date, const QTime &time, int leadDays, int leadMinutes);
    // Sets AlarmDate and AlarmTime from the record's Date, Time and lead
    // fields when Alarm is on; leaves them alone otherwise.
    static void computeAlarm(Table &t);

private:
    RuleContext m_context;
};

} // namespace dv
