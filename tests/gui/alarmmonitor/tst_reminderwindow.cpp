// The alarm monitor's desktop side, offscreen with the clock pinned: the
// reminder window with missed and due alarms, Open, Snooze and Dismiss, and
// the sound chosen.

#include "core/alarms/AlxFile.h"
#include "core/common/Clock.h"
#include "core/datastore/DayCount.h"
#include "gui/alarmmonitor/AlarmMonitorApp.h"
#include "gui/alarmmonitor/ReminderWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace dv;

namespace {

// Every alarm and clock setting in this file falls on this one day, and at builds the moments from
// it.
const QDate kToday(2026, 3, 11);
QDateTime at(int hour, int minute = 0) { return QDateTime(kToday, QTime(hour, minute)); }

// Builds one alarm-file line for user ANN at the given moment, converted with toDayCount. An empty
// sound means the alarm names no file.
QString alarm(const QDateTime &moment, const QString &recno, const QString &subject, const QString &sound = {})
{
    return AlxFile::line(QStringLiteral("ANN"), toDayCount(moment), recno, sound, subject);
}

QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QLatin1String(name)); }

// Pins the clock for one scope and resets it on the way out, including when a failed QCOMPARE
// returns early from the test.
struct ClockPin {
    explicit ClockPin(const QDateTime &t) { Clock::setFixed(t); }
    ~ClockPin() { Clock::reset(); }
};

} // namespace

class TestReminderWindow : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // The monitor watches user ANN and reads the alarm file and the reminder state file from the
    // temporary folder. systemSound true asks for the beep instead of the task's own file.
    AlarmMonitorApp::Setup setup(bool systemSound = false)
    {
        AlarmMonitorApp::Setup s;
        s.monitor = {QStringLiteral("ANN"), m_dir.filePath(QStringLiteral("users.alx")),
                     m_dir.filePath(QStringLiteral("reminders.json"))};
        s.systemSound = systemSound;
        return s;
    }

private Q_SLOTS:
    // Removes the state file before each test, so dismissals and snoozes from one test do not
    // carry into the next.
    void init() { QFile::remove(m_dir.filePath(QStringLiteral("reminders.json"))); }

    // Started after the morning's alarm: it shows as missed in the window;
    // Open asks for its day; Dismiss takes it away for good.
    void missedAlarmOpenAndDismiss()
    {
        // Started at 12:00, the 9:00 alarm is past and shows as missed. The 14:00 alarm is still
        // to come, so the list holds one row.
        QVERIFY(AlxFile::write(m_dir.path(), {alarm(at(9), "R1", "Morning call"), alarm(at(14), "R2", "Dentist")}));
        ClockPin pin(at(12));
        AlarmMonitorApp app(setup());
        QList<QDate> opened;
        app.setOpener([&](const QDate &d) { opened << d; });
        app.start();
        ReminderWindow &window = app.window();
        QVERIFY(window.isVisible());
        auto *list = window.findChild<QTreeWidget *>(QStringLiteral("lvReminders"));
        QCOMPARE(list->topLevelItemCount(), 1);
        // Column 2 holds the subject and column 4 holds the state.
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Morning call"));
        QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("missed"));
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("lblHeading"))->text().contains(QStringLiteral("missed")));

        button(&window, "btOpen")->click();
        // Open passes the alarm's date, not its time, to the opener.
        QCOMPARE(opened, QList<QDate>{kToday});
        button(&window, "btDismiss")->click();
        QCOMPARE(window.count(), 0);
        QVERIFY(!window.isVisible());
        // A dismissal is recorded under the record number together with the alarm time.
        QVERIFY(app.monitor().state().isDismissed(ReminderState::keyOf(QStringLiteral("R1"), at(9))));

        // The afternoon alarm rings; snoozed for 15 minutes it comes back then.
        Clock::setFixed(at(14));
        // check is called directly after moving the clock, rather than waiting for a timer.
        app.monitor().check();
        QCOMPARE(window.count(), 1);
        QVERIFY(window.isVisible());
        auto *time = window.findChild<QComboBox *>(QStringLiteral("cbSnooze"));
        QCOMPARE(time->count(), ReminderWindow::snoozeChoices().size());
        // Index 2 of the snooze choices is 15 minutes, so the snoozed 14:00 alarm is next due at
        // 14:15.
        time->setCurrentIndex(2);
        QCOMPARE(time->currentText(), QStringLiteral("15 minutes"));
        button(&window, "btSnooze")->click();
        QCOMPARE(window.count(), 0);
        QCOMPARE(app.monitor().nextAlarm(), at(14, 15));
    }

    // The task's WAV file is played; a missing file or the system-sound
    // choice gives the beep.
    void soundOfTheAlarm()
    {
        // The WAV only has to exist for the player to be given its path; its four bytes are never
        // checked as sound.
        const QString wav = m_dir.filePath(QStringLiteral("bell.wav"));
        QFile f(wav);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
        f.close();
        QVERIFY(AlxFile::write(m_dir.path(), {alarm(at(9), "R1", "With a bell", wav),
                                              alarm(at(10), "R2", "No such file", "/nowhere/x.wav")}));
        // Starting at 8:00 leaves neither alarm missed, so each check, at 9:00 and then at 10:00,
        // rings exactly one.
        ClockPin pin(at(8));
        QStringList played;
        {
            AlarmMonitorApp app(setup());
            app.setPlayer([&](const QString &file) { played << file; });
            app.start();
            Clock::setFixed(at(9));
            app.monitor().check();
            Clock::setFixed(at(10));
            app.monitor().check();
            // The existing file is passed through. The missing file gives an empty string, which
            // is the beep.
            QCOMPARE(played, (QStringList{wav, QString()}));
        }
        // The first app is gone by now. Removing its state file lets the second app start at 8:00
        // from the same empty state.
        QFile::remove(m_dir.filePath(QStringLiteral("reminders.json")));
        Clock::setFixed(at(8));
        AlarmMonitorApp beeping(setup(true));
        played.clear();
        beeping.setPlayer([&](const QString &file) { played << file; });
        beeping.start();
        Clock::setFixed(at(9));
        beeping.monitor().check();
        // With the system sound chosen, the beep plays even though R1's WAV file exists.
        QCOMPARE(played, QStringList{QString()});
        QCOMPARE(beeping.window().count(), 1);
    }
};

QTEST_MAIN(TestReminderWindow)
#include "tst_reminderwindow.moc"
