/*
 * Runs the user-facing side of the alarm monitor. The constructor builds the reminder window, a
 * tray icon with its menu where a tray exists, and the desktop notifier. It then wires the
 * monitor's signals to remind and announceMail, and the window's requests back to the monitor.
 * Checking begins only when start is called. A due or missed batch is added to the window, shown,
 * announced, and rung once for its first entry. Opening a day goes to an injected opener, or else
 * to a running copy of the main program or a newly started one.
 */
#include "gui/alarmmonitor/AlarmMonitorApp.h"

#include "core/common/PathHelpers.h"
#include "core/settings/DisplayFormats.h"
#include "gui/alarmmonitor/DesktopNotifier.h"
#include "gui/alarmmonitor/ReminderWindow.h"
#include "gui/startup/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QProcess>
#include <QSoundEffect>
#include <QSystemTrayIcon>
#include <QUrl>

namespace dv {

AlarmMonitorApp::AlarmMonitorApp(Setup setup, QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_monitor(m_setup.monitor), m_window(new ReminderWindow)
{
    m_window->setWindowIcon(QIcon(QStringLiteral(":/icons/main/alarm.svg")));
    // Without a tray m_tray stays null, and both the notifier and announceMail carry on without
    // it.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/main/alarm.svg")), this);
        m_tray->setToolTip(QStringLiteral("Dayvault Pro alarm monitor (%1)").arg(m_setup.monitor.user));
        auto *menu = new QMenu;
        // Giving the menu the window as parent, with its own window flags kept so it stays a
        // popup, ties the menu's lifetime to m_window.
        menu->setParent(m_window.get(), menu->windowFlags()); // deleted with the window
        menu->addAction(QStringLiteral("&Show reminders"), this, &AlarmMonitorApp::showWindow);
        menu->addAction(QStringLiteral("&Open Dayvault Pro"), this, [this] { openDay(QDate()); });
        menu->addSeparator();
        menu->addAction(QStringLiteral("&Quit alarm monitor"), qApp, &QApplication::quit);
        m_tray->setContextMenu(menu);
        // Only a single or double click opens the window. Other activations are left to the
        // context menu.
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                showWindow();
        });
        m_tray->show();
    }
    // The notifier gets the tray pointer even when it is null.
    m_notifier = new DesktopNotifier(m_tray, this);

    connect(&m_monitor, &AlarmMonitor::alarmsDue, this, [this](const auto &r) { remind(r, false); });
    connect(&m_monitor, &AlarmMonitor::alarmsMissed, this, [this](const auto &r) { remind(r, true); });
    connect(&m_monitor, &AlarmMonitor::mailWaiting, this, &AlarmMonitorApp::announceMail);
    connect(m_window.get(), &ReminderWindow::openRequested, this, &AlarmMonitorApp::openDay);
    // Dismiss and snooze are passed to the monitor key by key, in the order the window sends them.
    connect(m_window.get(), &ReminderWindow::dismissRequested, this, [this](const QStringList &keys) {
        for (const QString &key : keys)
            m_monitor.dismiss(key);
    });
    connect(m_window.get(), &ReminderWindow::snoozeRequested, this, [this](const QStringList &keys, int minutes) {
        for (const QString &key : keys)
            m_monitor.snooze(key, minutes);
    });
}

// Defined here, where ReminderWindow is a complete type, so the unique_ptr can delete it.
AlarmMonitorApp::~AlarmMonitorApp() = default;

void AlarmMonitorApp::start() { m_monitor.start(); }

void AlarmMonitorApp::showWindow()
{
    m_window->show();
    SingleInstance::bringToFront(m_window.get());
}

void AlarmMonitorApp::remind(const QList<AlarmSchedule::Reminder> &reminders, bool missed)
{
    // An empty batch shows, announces and rings nothing.
    if (reminders.isEmpty())
        return;
    m_window->addReminders(reminders);
    showWindow();
    // Missed alarms come as one notice, not a burst of them.
    if (missed) {
        m_notifier->notify(
            QStringLiteral("Missed reminders"),
            QStringLiteral("%1 reminders fell due while the alarm monitor was not running").arg(reminders.size()));
    } else {
        // Each due reminder gets its own notice with its date, time and subject.
        for (const AlarmSchedule::Reminder &r : reminders)
            m_notifier->notify(QStringLiteral("Reminder: ") + r.entry.subject,
                               DisplayFormats::dateText(r.entry.moment.date()) + QLatin1Char(' ') +
                                   DisplayFormats::timeText(r.entry.moment.time()) + QLatin1Char(' ') +
                                   r.entry.subject);
    }
    // Only one sound plays per batch, chosen from the first entry.
    ring(reminders.first().entry);
}

void AlarmMonitorApp::announceMail(const HandOffEntry &)
{
    m_notifier->notify(QStringLiteral("Dayvault Pro Mail"), QStringLiteral("You have new Dayvault Pro mail"));
    if (m_tray)
        m_tray->setToolTip(QStringLiteral("You have new Dayvault Pro mail"));
}

void AlarmMonitorApp::ring(const HandOffEntry &entry)
{
    if (!m_setup.playSound)
        return;
    // Example: an existing entry sound "alarm.mp3" passes the first test, but the second test
    // clears it because it is not a WAV file, so the beep plays. A missing entry file falls back
    // to the default sound first.
    QString file = entry.soundFile.trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        file = m_setup.defaultSound;
    // Sound files are played when they are WAV files the sound system can
    // take; anything else, and the "system sound" choice, is the beep.
    if (m_setup.systemSound || file.isEmpty() || !QFileInfo(file).isFile() ||
        !file.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        file.clear();
    // An injected player receives the chosen file, where empty means beep, and nothing else is
    // played.
    if (m_player) {
        m_player(file);
        return;
    }
    if (file.isEmpty()) {
        QApplication::beep();
        return;
    }
    // One sound effect is created on first need and reused for later alarms.
    if (!m_sound)
        m_sound = new QSoundEffect(this);
    m_sound->setSource(QUrl::fromLocalFile(file));
    m_sound->setLoopCount(1);
    m_sound->play();
}

void AlarmMonitorApp::openDay(const QDate &date)
{
    if (m_opener) {
        m_opener(date);
        return;
    }
    // The running copy shows the day; else the program starts on it,
    // logging the workstation's last user in.
    SingleInstance plandex;
    // An invalid date, as sent by the tray's open item, only raises the running copy. A valid date
    // asks it to show that day in ISO form.
    const QString request =
        date.isValid() ? QStringLiteral("show ") + date.toString(Qt::ISODate) : QStringLiteral("raise");
    if (plandex.notifyRunningCopy(request))
        return;
    // /p is always passed, and /d= only when there is a day, matching the request sent to a
    // running copy. The result of starting the program is not checked.
    QStringList arguments{QStringLiteral("/p")};
    if (date.isValid())
        arguments << QStringLiteral("/d=") + date.toString(Qt::ISODate);
    QProcess::startDetached(joinPath(m_setup.programFolder, QStringLiteral("plandex")), arguments);
}

} // namespace dv
