#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

namespace dv {

// What the alarm monitor remembers across restarts, in a small file of the
// user's data folder: the alarms dismissed (an alarm is its task and its
// moment, so a changed moment rings again), the alarms snoozed and until
// when, and the pending-mail dates already announced.
class ReminderState {
public:
    static QString keyOf(const QString &recno, const QDateTime &moment);

    bool isDismissed(const QString &key) const { return m_dismissed.contains(key); }
    void dismiss(const QString &key, const QDateTime &now);
    // Invalid when the alarm is not snoozed.
    QDateTime snoozedUntil(const QString &key) const { return m_snoozed.value(key); }
    void snooze(const QString &key, const QDateTime &until);
    bool mailAnnounced(const QDate &date) const { return m_mail.contains(date); }
    void markMailAnnounced(const QDate &date) { m_mail.insert(date); }

    // Reads the file; a missing file is an empty state. A file that is no
    // state file is an empty state too, logged.
    void load(const QString &path);
    // Writes the file atomically (a temporary file renamed over it),
    // forgetting what is older than a month. False with error on failure.
    bool save(const QString &path, const QDateTime &now, QString *error = nullptr);

private:
    QHash<QString, QDateTime> m_dismissed; // key -> when
    QHash<QString, QDateTime> m_snoozed;   // key -> until
    QSet<QDate> m_mail;
};

} // namespace dv
