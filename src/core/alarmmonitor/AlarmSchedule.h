#pragma once

#include "core/alarmmonitor/HandOffReader.h"
#include "core/alarmmonitor/ReminderState.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace dv {

// Which of the hand-off file's alarms ring for this workstation's user, and
// when. An alarm rings once at its moment (or at the end of a snooze); a
// dismissed one never again, also after a restart; alarms whose moment
// passed while the monitor was not running come back together as missed.
class AlarmSchedule {
public:
    struct Reminder {
        HandOffEntry entry;
        QString key;         // ReminderState::keyOf(recno, moment)
        QDateTime due;       // the moment, or the end of the snooze
        bool missed = false; // due before the monitor started
    };

    // user: the workstation's user ID; startedAt: when the monitor started.
    AlarmSchedule(QString user, const QDateTime &startedAt);

    // The file's lines for the user and for "Everybody"; the others are
    // dropped. Alarms already shown stay shown.
    void setEntries(const QList<HandOffEntry> &entries);
    const QList<HandOffEntry> &alarms() const { return m_alarms; }

    // The alarms due at now that have not been shown for that due moment,
    // in order of their moment; they count as shown afterwards.
    QList<Reminder> takeDue(const QDateTime &now, const ReminderState &state);
    // The pending mail to announce: the user's mail lines whose date has
    // not been announced; marked announced in state.
    QList<HandOffEntry> takeMail(ReminderState &state);
    // When the next alarm falls due after now (invalid when none): the
    // monitor sleeps until then.
    QDateTime nextDue(const QDateTime &now, const ReminderState &state) const;

private:
    QDateTime dueOf(const HandOffEntry &entry, const QString &key, const ReminderState &state) const;

    QString m_user;
    QDateTime m_startedAt;
    QList<HandOffEntry> m_alarms;
    QList<HandOffEntry> m_mail;
    QHash<QString, QDateTime> m_shown; // key -> the due moment shown
};

} // namespace dv
