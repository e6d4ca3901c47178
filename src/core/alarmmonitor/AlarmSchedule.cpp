/*
 * Filters the hand-off entries down to this user's alarms and mail, and decides against a
 * ReminderState which alarms ring. setEntries replaces both lists. takeDue and nextDue share
 * dueOf, which gives the snooze end or the moment, or an invalid time when dismissed. m_shown
 * keeps, per key, the due time last reported, so takeDue reports a key once per due time and
 * nextDue skips it; setEntries leaves m_shown as it is.
 */
#include "core/alarmmonitor/AlarmSchedule.h"

#include <algorithm>

namespace dv {

AlarmSchedule::AlarmSchedule(QString user, const QDateTime &startedAt)
    : m_user(std::move(user).trimmed()), m_startedAt(startedAt)
{}

void AlarmSchedule::setEntries(const QList<HandOffEntry> &entries)
{
    m_alarms.clear();
    m_mail.clear();
    for (const HandOffEntry &entry : entries) {
        // The user was trimmed in the constructor; the compare ignores case, so "ABC" in the file
        // matches the user "abc".
        const bool mine = entry.who.compare(m_user, Qt::CaseInsensitive) == 0;
        if (entry.kind == HandOffEntry::Kind::Mail) {
            if (mine)
                m_mail << entry;
        } else if (mine || entry.who.compare(QLatin1String("Everybody"), Qt::CaseInsensitive) == 0) {
            // A task for the user and for everybody is one alarm.
            const bool twice = std::any_of(m_alarms.begin(), m_alarms.end(), [&](const HandOffEntry &e) {
                // Duplicates match on recno and moment, the pair keyOf builds the key from; the
                // line met first is the one kept.
                return e.recno == entry.recno && e.moment == entry.moment;
            });
            if (!twice)
                m_alarms << entry;
        }
    }
    // stable_sort keeps the file's order among alarms at the same moment.
    std::stable_sort(m_alarms.begin(), m_alarms.end(),
                     [](const HandOffEntry &a, const HandOffEntry &b) { return a.moment < b.moment; });
}

QDateTime AlarmSchedule::dueOf(const HandOffEntry &entry, const QString &key, const ReminderState &state) const
{
    if (state.isDismissed(key))
        return {};
    const QDateTime snoozed = state.snoozedUntil(key);
    // A snooze ending at or before the moment is ignored, and the moment is used.
    return snoozed.isValid() && snoozed > entry.moment ? snoozed : entry.moment;
}

QList<AlarmSchedule::Reminder> AlarmSchedule::takeDue(const QDateTime &now, const ReminderState &state)
{
    QList<Reminder> due;
    for (const HandOffEntry &entry : std::as_const(m_alarms)) {
        const QString key = ReminderState::keyOf(entry.recno, entry.moment);
        const QDateTime at = dueOf(entry, key, state);
        // m_shown equal to at means it was already reported for this due time; a snooze gives a
        // new due time, so the alarm rings again.
        if (!at.isValid() || at > now || m_shown.value(key) == at)
            continue;
        m_shown.insert(key, at);
        // missed compares the due time with the start, so a snooze that ended before the monitor
        // started also counts as missed.
        due << Reminder{entry, key, at, at < m_startedAt};
    }
    return due;
}

QList<HandOffEntry> AlarmSchedule::takeMail(ReminderState &state)
{
    QList<HandOffEntry> mail;
    for (const HandOffEntry &entry : std::as_const(m_mail)) {
        const QDate date = entry.moment.date();
        // Announcement is per date, so two mail lines on the same date give only one.
        if (state.mailAnnounced(date))
            continue;
        state.markMailAnnounced(date);
        mail << entry;
    }
    return mail;
}

QDateTime AlarmSchedule::nextDue(const QDateTime &now, const ReminderState &state) const
{
    QDateTime next;
    for (const HandOffEntry &entry : m_alarms) {
        const QString key = ReminderState::keyOf(entry.recno, entry.moment);
        const QDateTime at = dueOf(entry, key, state);
        // Times at or before now are left to takeDue; only strictly later ones can be the next
        // wake-up.
        if (!at.isValid() || at <= now || m_shown.value(key) == at)
            continue;
        if (!next.isValid() || at < next)
            next = at;
    }
    return next;
}

} // namespace dv
