#pragma once

#include "core/alarmmonitor/AlarmSchedule.h"
#include "core/alarmmonitor/ReminderState.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace dv {

// The alarm monitor's heart, without windows: follows the workstation's
// alarm file as it changes (a file watcher, which also sees a file renamed
// over the old one, and a re-read once a minute in case a change went
// unseen), and tells when the user's alarms are due and when new mail is
// waiting. It sleeps until the next alarm; besides the watcher nothing runs
// more often than once a minute. "Now" is the program clock's.
class AlarmMonitor : public QObject {
    Q_OBJECT
public:
    struct Config {
        QString user;      // the workstation's user ID
        QString alarmFile; // the alarm file to follow
        QString stateFile; // what was dismissed and snoozed
    };

    explicit AlarmMonitor(Config config, QObject *parent = nullptr);

    // Reads the state and the file, reports the alarms missed while the
    // monitor was not running (alarmsMissed, once), then follows the file.
    void start();
    // Reports what is due now; the timers call it, tests too.
    void check();
    // Reads the file again now.
    void reread();

    void dismiss(const QString &key);
    void snooze(const QString &key, int minutes);

    const AlarmSchedule &schedule() const { return m_schedule; }
    const ReminderState &state() const { return m_state; }
    // When the monitor wakes next for an alarm (invalid: no alarm ahead).
    QDateTime nextAlarm() const;
    QString fileError() const { return m_fileError; }

Q_SIGNALS:
    // Alarms falling due now.
    void alarmsDue(const QList<dv::AlarmSchedule::Reminder> &reminders);
    // At start: the alarms that fell due while the monitor was not running.
    void alarmsMissed(const QList<dv::AlarmSchedule::Reminder> &reminders);
    // New mail for the user (once per pending-mail date).
    void mailWaiting(const dv::HandOffEntry &mail);
    // The file was read (error empty) or could not be read.
    void fileRead(const QString &error);

private:
    void arm();
    void saveState();
    void watchFile();

    Config m_config;
    AlarmSchedule m_schedule;
    ReminderState m_state;
    QFileSystemWatcher m_watcher;
    QTimer m_due;    // the next alarm
    QTimer m_minute; // the once-a-minute look at the file and the clock
    QTimer m_settle; // a burst of file events read once
    QDateTime m_fileStamp;
    qint64 m_fileSize = -1;
    QString m_fileError;
    bool m_started = false;
};

} // namespace dv
