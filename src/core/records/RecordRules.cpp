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

void stampNow(Table &t, const char *dateField, const char *timeField)
{
    const QDateTime now = Clock::now();
    t.setValue(QLatin1String(dateField), now.date());
    t.setValue(QLatin1String(timeField), wholeSeconds(now.time()));
}

} // namespace

RuleContext RuleContext::program()
{
    return {[]() -> const Options & { return Options::current(); }, [] { return CurrentUserId(); },
            []() -> Prompter & { return Prompter::instance(); }};
}

RecordRules::RecordRules(RuleContext context) : m_context(std::move(context)) {}

void RecordRules::hookTask(Table &t) const
{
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
    t.onPostError = [this, subject](Table &, const EngineError &e) { return handleDuplicateKey(e, subject); };
}

void RecordRules::newTask(Table &t) const
{
    const Options &o = m_context.options();
    const QString user = m_context.userId();
    t.setValue(QStringLiteral("Done"), false);
    t.setValue(QStringLiteral("Private"), o.newTasksPrivate);
    t.setValue(QStringLiteral("Alarm"), false);
    t.setValue(QStringLiteral("Category"), o.defaultCategory);
    t.setValue(QStringLiteral("Priority"), o.defaultPriority);
    t.setValue(QStringLiteral("AlarmFile"), o.defaultSoundFile);
    t.setValue(QStringLiteral("AlarmLeadMin"), o.defaultLeadTimeMinutes);
    stampNow(t, "Date", "Time");
    stampNow(t, "AddDate", "AddTime");
    t.setValue(QStringLiteral("From"), user);
    t.setValue(QStringLiteral("Who"), user + u';');
    t.setValue(QStringLiteral("Recno"), MakeRecno());
}

void RecordRules::newTodo(Table &t) const
{
    const Options &o = m_context.options();
    const QString user = m_context.userId();
    t.setValue(QStringLiteral("Category"), o.defaultCategory);
    t.setValue(QStringLiteral("Private"), o.newTasksPrivate);
    t.setValue(QStringLiteral("Priority"), o.defaultPriority);
    t.setValue(QStringLiteral("Done"), false);
    stampNow(t, "AddDate", "AddTime");
    t.setValue(QStringLiteral("From"), user);
    t.setValue(QStringLiteral("Who"), user + u';');
    t.setValue(QStringLiteral("Recno"), MakeRecno());
}

void RecordRules::newCatOrSubject(Table &t) const
{
    stampNow(t, "AddDate", "AddTime");
    t.setValue(QStringLiteral("AddWho"), m_context.userId());
}

void RecordRules::newHoliday(Table &t)
{
    const QDate today = Clock::today();
    t.setValue(QStringLiteral("Fixed"), true);
    t.setValue(QStringLiteral("FixStart"), today);
    t.setValue(QStringLiteral("FixEnd"), today);
    t.setValue(QStringLiteral("Floating"), false);
}

RecordRules::AlarmMoment RecordRules::alarmMoment(const QDate &date, const QTime &time, int leadDays, int leadMinutes)
{
    // Whole-millisecond arithmetic on the day count, so that no rounding of a
    // floating day fraction can move the alarm by a minute.
    qint64 ms = qint64(dayNumber(date)) * 86400000 + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
    ms -= qint64(leadDays) * 86400000 + qint64(leadMinutes) * 60000;
    qint64 day = ms / 86400000;
    qint64 rest = ms % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --day;
    }
    return {dateFromDayNumber(int(day)), QTime::fromMSecsSinceStartOfDay(int(rest))};
}

void RecordRules::computeAlarm(Table &t)
{
    if (!t.asBoolean(QStringLiteral("Alarm")))
        return;
    const AlarmMoment m =
        alarmMoment(t.asDate(QStringLiteral("Date")), t.asTime(QStringLiteral("Time")),
                    t.asInteger(QStringLiteral("AlarmLeadDay")), t.asInteger(QStringLiteral("AlarmLeadMin")));
    t.setValue(QStringLiteral("AlarmDate"), m.date);
    t.setValue(QStringLiteral("AlarmTime"), m.time);
}

void RecordRules::taskBeforePost(Table &t) const
{
    computeAlarm(t);
    stampNow(t, "EditDate", "EditTime");
    t.setValue(QStringLiteral("EditWho"), m_context.userId());
}

void RecordRules::todoBeforePost(Table &t) const
{
    stampNow(t, "EditDate", "EditTime");
    t.setValue(QStringLiteral("EditWho"), m_context.userId());
}

void RecordRules::stampDone(Table &t) const
{
    if (t.asBoolean(QStringLiteral("Done")))
        return;
    t.setValue(QStringLiteral("Done"), true);
    stampNow(t, "DoneDate", "DoneTime");
    t.setValue(QStringLiteral("DoneWho"), m_context.userId() + u';');
}

bool RecordRules::handleDuplicateKey(const EngineError &error, bool subject) const
{
    if (error.code() != EngineErrorCode::KeyViolation)
        return false;
    m_context.prompter().showWarning(subject ? QStringLiteral("Unable to save: There is a duplicate subject.")
                                             : QStringLiteral("Unable to save: There is a duplicate category."),
                                     false);
    return true;
}

} // namespace dv
