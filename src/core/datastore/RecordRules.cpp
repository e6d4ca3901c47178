#include "core/datastore/RecordRules.h"

#include "core/common/Clock.h"
#include "core/common/DayCount.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/options/Options.h"
#include "core/common/Recno.h"

namespace dv::RecordRules {

namespace {

// Stored times keep whole seconds: the engine's time fields hold no more.
QTime wholeSeconds(const QTime &t) { return QTime(t.hour(), t.minute(), t.second()); }

// Date and time come from one Clock reading, so the two fields cannot straddle midnight.
void stampNow(Table &t, const char *dateField, const char *timeField)
{
    const QDateTime now = Clock::now();
    t.setValue(QLatin1String(dateField), now.date());
    t.setValue(QLatin1String(timeField), wholeSeconds(now.time()));
}

} // namespace

void newTask(Table &t)
{
    const Options &o = Options::current();
    const QString user = CurrentUserId();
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
    // Who and DoneWho store the user id followed by a semicolon, unlike From, EditWho and AddWho.
    t.setValue(QStringLiteral("Who"), user + u';');
    t.setValue(QStringLiteral("Recno"), MakeRecno());
}

void newTodo(Table &t)
{
    const Options &o = Options::current();
    const QString user = CurrentUserId();
    t.setValue(QStringLiteral("Category"), o.defaultCategory);
    t.setValue(QStringLiteral("Private"), o.newTasksPrivate);
    t.setValue(QStringLiteral("Priority"), o.defaultPriority);
    t.setValue(QStringLiteral("Done"), false);
    stampNow(t, "AddDate", "AddTime");
    t.setValue(QStringLiteral("From"), user);
    t.setValue(QStringLiteral("Who"), user + u';');
    t.setValue(QStringLiteral("Recno"), MakeRecno());
}

void newCatOrSubject(Table &t)
{
    stampNow(t, "AddDate", "AddTime");
    t.setValue(QStringLiteral("AddWho"), CurrentUserId());
}

void newHoliday(Table &t)
{
    // Both ends are the same day, so a new holiday is a one-day fixed holiday until edited.
    const QDate today = Clock::today();
    t.setValue(QStringLiteral("Fixed"), true);
    t.setValue(QStringLiteral("FixStart"), today);
    t.setValue(QStringLiteral("FixEnd"), today);
    t.setValue(QStringLiteral("Floating"), false);
}

// An invalid time counts as midnight. Example: time 00:10 with a 30-minute lead gives ms = day ×
// 86400000 − 1200000, which is 23:40 on the day before.
AlarmMoment alarmMoment(const QDate &date, const QTime &time, int leadDays, int leadMinutes)
{
    // Whole-millisecond arithmetic on the day count, so that no rounding of a
    // floating day fraction can move the alarm by a minute.
    qint64 ms = qint64(dayNumber(date)) * 86400000 + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
    ms -= qint64(leadDays) * 86400000 + qint64(leadMinutes) * 60000;
    qint64 day = ms / 86400000;
    qint64 rest = ms % 86400000;
    // C++ division truncates toward zero, so a negative ms leaves a negative remainder. For
    // example, ms = −1200000 gives day 0 and rest −1200000, which becomes day −1 and rest
    // 85200000.
    if (rest < 0) {
        rest += 86400000;
        --day;
    }
    return {dateFromDayNumber(int(day)), QTime::fromMSecsSinceStartOfDay(int(rest))};
}

void computeAlarm(Table &t)
{
    // With the alarm off, AlarmDate and AlarmTime keep whatever they held.
    if (!t.asBoolean(QStringLiteral("Alarm")))
        return;
    const AlarmMoment m = alarmMoment(t.asDate(QStringLiteral("Date")), t.asTime(QStringLiteral("Time")),
                                      t.asInteger(QStringLiteral("AlarmLeadDay")),
                                      t.asInteger(QStringLiteral("AlarmLeadMin")));
    t.setValue(QStringLiteral("AlarmDate"), m.date);
    t.setValue(QStringLiteral("AlarmTime"), m.time);
}

void taskBeforePost(Table &t)
{
    // The alarm is recomputed on every post, so edits to Date, Time or the lead fields carry
    // through.
    computeAlarm(t);
    stampNow(t, "EditDate", "EditTime");
    t.setValue(QStringLiteral("EditWho"), CurrentUserId());
}

void todoBeforePost(Table &t)
{
    stampNow(t, "EditDate", "EditTime");
    t.setValue(QStringLiteral("EditWho"), CurrentUserId());
}

void stampDone(Table &t)
{
    // A record already done keeps its first done stamp and DoneWho.
    if (t.asBoolean(QStringLiteral("Done")))
        return;
    t.setValue(QStringLiteral("Done"), true);
    stampNow(t, "DoneDate", "DoneTime");
    t.setValue(QStringLiteral("DoneWho"), CurrentUserId() + u';');
}

bool handleDuplicateKey(const EngineError &error, bool subject)
{
    // Returns false for any other error, leaving it to the caller. True means the warning has been
    // shown.
    if (error.code() != EngineErrorCode::KeyViolation)
        return false;
    Prompter::instance().showWarning(subject ? QStringLiteral("Unable to save: There is a duplicate subject.")
                                             : QStringLiteral("Unable to save: There is a duplicate category."),
                                     false);
    return true;
}

} // namespace dv::RecordRules
