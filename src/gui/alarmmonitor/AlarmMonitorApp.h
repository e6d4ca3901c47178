#pragma once

#include "core/alarmmonitor/AlarmMonitor.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QSoundEffect;
class QSystemTrayIcon;

namespace dv {

class DesktopNotifier;
class ReminderWindow;

// The alarm monitor as the user meets it: a tray icon with its menu (where
// the desktop has a tray), a notification and a sound when alarms fall due,
// the reminder window listing them (the missed ones at start together, in
// one window), and a notice of new mail.
class AlarmMonitorApp : public QObject {
    Q_OBJECT
public:
    struct Setup {
        AlarmMonitor::Config monitor;
        QString programFolder;    // where plandex is
        bool playSound = true;    // the options' "play a sound"
        bool systemSound = false; // the options' "system sound" (a beep)
        QString defaultSound;     // the options' sound file
    };
    // Opens the task's day in Dayvault Pro; the default starts the program
    // or asks the running one.
    using Opener = std::function<void(const QDate &)>;

    explicit AlarmMonitorApp(Setup setup, QObject *parent = nullptr);
    ~AlarmMonitorApp() override;

    void start();
    void showWindow();
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    // Plays a WAV file, or beeps for an empty one; the default uses the
    // desktop's sound system.
    using Player = std::function<void(const QString &wavFile)>;
    void setPlayer(Player player) { m_player = std::move(player); }

    AlarmMonitor &monitor() { return m_monitor; }
    ReminderWindow &window() { return *m_window; }

private:
    void remind(const QList<AlarmSchedule::Reminder> &reminders, bool missed);
    void announceMail(const HandOffEntry &mail);
    void ring(const HandOffEntry &entry);
    void openDay(const QDate &date);

    Setup m_setup;
    AlarmMonitor m_monitor;
    std::unique_ptr<ReminderWindow> m_window;
    QSystemTrayIcon *m_tray = nullptr;
    DesktopNotifier *m_notifier = nullptr;
    QSoundEffect *m_sound = nullptr;
    Opener m_opener;
    Player m_player;
};

} // namespace dv
