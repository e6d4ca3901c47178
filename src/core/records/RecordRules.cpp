/*
 * Fills each new task, to-do, category, subject or holiday with defaults and creation stamps, and
 * stamps every save with the editor and the moment. On save, tasks also get their alarm moment
 * recomputed. The hook methods install these rules as table callbacks that capture this, so a
 * RecordRules object must outlive every handle it is hung on. Options, user and prompter are
 * fetched through the RuleContext functions at each call, so a changed option or login affects the
 * next record.
 */
#include "core/records/RecordRules.h"

#include "core/records/Tables.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Recno.h"
#include "core/common/Session.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/options/Options.h"

namespace dv {

namespace {

// Stored times keep whole seconds: the engine's time fields hold no more.
QTime wholeSeconds(const QTime &t) { return QTime(t.hour(), t.minute(), t.second()); }

// The clock is read once, so the date and time describe the same instant. Two separate reads could
// fall on either side of midnight.
void stampNow(Table &t, const QString &dateField, const QString &timeField)
{
    const QDateTime now = Clock::now();
    t.setValue(dateField, now.date());
    t.setValue(timeField, wholeSeconds(now.time()));
}

} // namespace

RuleContext RuleContext::program()
{
    // Each lambda looks up the current options, user and prompter only when called.
    return {[]() -> const Options & { return Options::current(); }, [] { return currentUserId(); },
            []() -> Prompter & { return Prompter::instance(); }};
}

RecordRules::RecordRules(RuleContext context) : m_context(std::move(context)) {}

void RecordRules::hookTask(Table &t) const
{
    // These assignments replace whatever onNewRecord and beforePost the handle had before.
    t.onNewRecord = [this](Table &r) { newTask(r); };
    t.beforePost = [this](Table &r) { taskBeforePost(r); };
}

void RecordRules::hookTodo(Table &t) const
{
    t.onNewRecord = [this](Table &r) { newTodo(r); };
    t.beforePost = [this](Table &r) { todoBeforePost(r); };
}

void RecordRules::hookCatOrSubject(Table &t, bool subject) const
{
    t.onNewRecord = [this](Table &r) { newCatOrSubject(r); };
    // The subject flag is captured by value and only chooses which warning text is shown.
    t.onPostError = [this, subject](Table &, const EngineError &e) { return handleDuplicateKey(e, subject); };
}

void RecordRules::newTask(Table &t) const
{
    const Options &o = m_context.options();
    const QString user = m_context.userId();
    t.setValue(Fields::Events::Done, false);
    t.setValue(Fields::Events::Private, o.newTasksPrivate);
    t.setValue(Fields::Events::Alarm, false);
    t.setValue(Fields::Events::Category, o.defaultCategory);
    t.setValue(Fields::Events::Priority, o.defaultPriority);
    t.setValue(Fields::Events::AlarmFile, o.defaultSoundFile);
    t.setValue(Fields::Events::AlarmLeadMin, o.defaultLeadTimeMinutes);
    // A new task's Date and Time start as its creation moment, the same as its creation stamp.
    stampNow(t, Fields::Events::Date, Fields::Events::Time);
    stampNow(t, Fields::Events::AddDate, Fields::Events::AddTime);
    t.setValue(Fields::Events::From, user);
    // Who holds user ids each followed by ';', so a user "JD" creating a task gives "JD;".
    t.setValue(Fields::Events::Who, user + u';');
    // Each new task gets a fresh record number as its primary key.
    t.setValue(Fields::Events::Recno, makeRecno());
}

void RecordRules::newTodo(Table &t) const
{
    const Options &o = m_context.options();
    const QString user = m_context.userId();
    t.setValue(Fields::Todos::Category, o.defaultCategory);
    t.setValue(Fields::Todos::Private, o.newTasksPrivate);
    t.setValue(Fields::Todos::Priority, o.defaultPriority);
    t.setValue(Fields::Todos::Done, false);
    stampNow(t, Fields::Todos::AddDate, Fields::Todos::AddTime);
    t.setValue(Fields::Todos::From, user);
    t.setValue(Fields::Todos::Who, user + u';');
    t.setValue(Fields::Todos::Recno, makeRecno());
}

void RecordRules::newCatOrSubject(Table &t) const
{
    stampNow(t, Fields::Categories::AddDate, Fields::Categories::AddTime);
    t.setValue(Fields::Categories::AddWho, m_context.userId());
}

void RecordRules::newHoliday(Table &t)
{
    // A new holiday starts as a fixed holiday that begins and ends today.
    const QDate today = Clock::today();
    t.setValue(Fields::Holidays::Fixed, true);
    t.setValue(Fields::Holidays::FixStart, today);
    t.setValue(Fields::Holidays::FixEnd, today);
    t.setValue(Fields::Holidays::Floating, false);
}

RecordRules::AlarmMoment RecordRules::alarmMoment(const QDate &date, const QTime &time, int leadDays, int leadMinutes)
{
    // Whole-millisecond arithmetic on the day count, so that no rounding of a
    // floating day fraction can move the alarm by a minute.
    qint64 ms = qint64(dayNumber(date)) * 86400000 + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
    // An invalid time counts as midnight. For 09:00 with a 30-minute lead, ms drops by 1,800,000
    // to 08:30 on the same day.
    ms -= qint64(leadDays) * 86400000 + qint64(leadMinutes) * 60000;
    qint64 day = ms / 86400000;
    qint64 rest = ms % 86400000;
    // C++ division truncates toward zero, so a negative total leaves a negative remainder. Here it
    // is moved into the previous day. For example, -1,800,000 gives day 0 with rest -1,800,000,
    // which becomes day -1 at 23:30.
    if (rest < 0) {
        rest += 86400000;
        --day;
    }
    return {dateFromDayNumber(int(day)), QTime::fromMSecsSinceStartOfDay(int(rest))};
}

void RecordRules::computeAlarm(Table &t)
{
    // With the alarm off, the stored AlarmDate and AlarmTime are kept as they were.
    if (!t.asBoolean(Fields::Events::Alarm))
        return;
    const AlarmMoment m =
        alarmMoment(t.asDate(Fields::Events::Date), t.asTime(Fields::Events::Time),
                    t.asInteger(Fields::Events::AlarmLeadDay), t.asInteger(Fields::Events::AlarmLeadMin));
    t.setValue(Fields::Events::AlarmDate, m.date);
    t.setValue(Fields::Events::AlarmTime, m.time);
}

void RecordRules::taskBeforePost(Table &t) const
{
    computeAlarm(t);
    stampNow(t, Fields::Events::EditDate, Fields::Events::EditTime);
    t.setValue(Fields::Events::EditWho, m_context.userId());
}

void RecordRules::todoBeforePost(Table &t) const
{
    stampNow(t, Fields::Todos::EditDate, Fields::Todos::EditTime);
    t.setValue(Fields::Todos::EditWho, m_context.userId());
}

void RecordRules::stampDone(Table &t) const
{
    // An already completed task keeps its first completion stamp.
    if (t.asBoolean(Fields::Events::Done))
        return;
    t.setValue(Fields::Events::Done, true);
    stampNow(t, Fields::Events::DoneDate, Fields::Events::DoneTime);
    t.setValue(Fields::Events::DoneWho, m_context.userId() + u';');
}

bool RecordRules::handleDuplicateKey(const EngineError &error, bool subject) const
{
    // Only key violations are handled. Returning false lets the table's normal error handling run.
    if (error.code() != EngineErrorCode::KeyViolation)
        return false;
    m_context.prompter().showWarning(subject ? QStringLiteral("Unable to save: There is a duplicate subject.")
                                             : QStringLiteral("Unable to save: There is a duplicate category."),
                                     false);
    return true;
}

} // namespace dv
