/*
 * Drives the user's reminders from the alarm file with three timers and a file watcher. File
 * events are gathered by m_settle into reread(), which refreshes the schedule and calls check().
 * check() takes the due alarms and pending mail from the schedule, emits them, and calls arm() to
 * sleep until the next alarm. The minute timer rereads when the file's stamp or size changed and
 * otherwise only checks, which catches changes the watcher missed. Nothing is reported before
 * start(), because check() returns early until m_started is set.
 */
#include "core/alarmmonitor/AlarmMonitor.h"

#include "core/alarmmonitor/AlarmMonitorLog.h"
#include "core/common/Clock.h"

#include <QFileInfo>
#include <algorithm>

namespace dv {

AlarmMonitor::AlarmMonitor(Config config, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_schedule(m_config.user, Clock::now())
{
    m_due.setSingleShot(true);
    m_due.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_due, &QTimer::timeout, this, &AlarmMonitor::check);
    m_minute.setInterval(60 * 1000);
    m_minute.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_minute, &QTimer::timeout, this, [this] {
        const QFileInfo info(m_config.alarmFile);
        if (info.lastModified() != m_fileStamp || info.size() != m_fileSize)
            reread();
        else
            check();
    });
    m_settle.setSingleShot(true);
    m_settle.setInterval(200);
    connect(&m_settle, &QTimer::timeout, this, &AlarmMonitor::reread);
    // Each fileChanged event restarts the 200 ms settle timer, so a burst of events less than 200
    // ms apart ends in a single reread.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    // Folder events fire for any entry in the folder; only a change in the alarm file's stamp or
    // size leads to a reread.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        const QFileInfo info(m_config.alarmFile);
        if (info.lastModified() != m_fileStamp || info.size() != m_fileSize)
            m_settle.start();
    });
}

void AlarmMonitor::start()
{
    m_state.load(m_config.stateFile);
    // A fresh schedule takes now as its start, so alarms due before this moment come out as
    // missed; shown marks from before are gone.
    m_schedule = AlarmSchedule(m_config.user, Clock::now());
    m_started = true;
    reread();
    m_minute.start();
}

void AlarmMonitor::watchFile()
{
    // The folder too: a file renamed over the old one (as the program
    // writes it) is a new file, which a watch on the old one misses.
    const QFileInfo info(m_config.alarmFile);
    const QString folder = info.absolutePath();
    if (QFileInfo(folder).isDir() && !m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (info.exists() && !m_watcher.files().contains(info.absoluteFilePath()))
        m_watcher.addPath(info.absoluteFilePath());
}

void AlarmMonitor::reread()
{
    watchFile();
    const QFileInfo info(m_config.alarmFile);
    m_fileStamp = info.lastModified();
    // While the file is absent QFileInfo reports size 0, which differs from -1, so each minute
    // tick rereads until the file appears.
    m_fileSize = info.exists() ? info.size() : -1;
    HandOffRead file;
    if (info.exists()) {
        file = readHandOffFile(m_config.alarmFile);
    } else {
        // No file yet: the program has not written one; nothing is due.
        file.ok = true;
    }
    // A file that cannot be read keeps the alarms known so far.
    m_fileError = file.ok ? QString() : file.error;
    if (file.ok)
        m_schedule.setEntries(file.entries);
    Q_EMIT fileRead(m_fileError);
    check();
}

void AlarmMonitor::check()
{
    if (!m_started)
        return;
    const QDateTime now = Clock::now();
    QList<AlarmSchedule::Reminder> due = m_schedule.takeDue(now, m_state);
    QList<AlarmSchedule::Reminder> missed;
    // Missed reminders are split off for alarmsMissed; the rest stay in due, in the schedule's
    // order of moments.
    for (auto it = due.begin(); it != due.end();) {
        if (it->missed) {
            missed << *it;
            it = due.erase(it);
        } else {
            ++it;
        }
    }
    const QList<HandOffEntry> mail = m_schedule.takeMail(m_state);
    // takeMail has already marked the dates announced in m_state; saving keeps them from being
    // announced again after a restart.
    if (!mail.isEmpty())
        saveState();
    if (!missed.isEmpty())
        Q_EMIT alarmsMissed(missed);
    if (!due.isEmpty())
        Q_EMIT alarmsDue(due);
    for (const HandOffEntry &m : mail)
        Q_EMIT mailWaiting(m);
    arm();
}

void AlarmMonitor::arm()
{
    const QDateTime next = nextAlarm();
    if (!next.isValid()) {
        m_due.stop();
        return;
    }
    // Timers run on elapsed time; the once-a-minute look also catches a
    // clock that jumped or a machine that slept.
    const qint64 ms = std::clamp<qint64>(Clock::now().msecsTo(next), 0, 24LL * 3600 * 1000);
    m_due.start(int(ms));
}

QDateTime AlarmMonitor::nextAlarm() const { return m_schedule.nextDue(Clock::now(), m_state); }

void AlarmMonitor::dismiss(const QString &key)
{
    m_state.dismiss(key, Clock::now());
    saveState();
    arm();
}

void AlarmMonitor::snooze(const QString &key, int minutes)
{
    // Example: 10 minutes at 09:00 stores 09:10, and dueOf returns 09:10 only if it is later than
    // the alarm's moment.
    m_state.snooze(key, Clock::now().addSecs(qint64(minutes) * 60));
    saveState();
    arm();
}

void AlarmMonitor::saveState()
{
    // With no state file path, dismissals and snoozes live in memory only and are not pruned.
    if (!m_config.stateFile.isEmpty())
        m_state.save(m_config.stateFile, Clock::now());
}

} // namespace dv
