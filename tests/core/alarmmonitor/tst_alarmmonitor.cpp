// The alarm monitor following a real alarm file on disk with the clock
// pinned: missed alarms at start, alarms falling due, dismissal surviving a
// restart, mail announced once, and a file renamed over the old one.

#include "core/alarmmonitor/AlarmMonitor.h"
#include "core/alarms/AlxFile.h"
#include "core/common/Clock.h"
#include "core/datastore/DayCount.h"

#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {

// Every moment in these tests falls on this one day, so at(9) and at(14, 5) differ only in their
// time.
const QDate kToday(2026, 3, 11);

QDateTime at(int hour, int minute = 0) { return QDateTime(kToday, QTime(hour, minute)); }

// Builds a line exactly as the program writes it, with an empty sound field and the moment turned
// into a day count.
QString alarm(const QString &who, const QDateTime &moment, const QString &recno, const QString &subject)
{
    return AlxFile::line(who, toDayCount(moment), recno, QString(), subject);
}

// A mail line has record number 0 and this fixed subject; the monitor's mailWaiting signal is
// expected from such a line.
QString mail(const QString &who, const QDateTime &moment)
{
    return AlxFile::line(who, toDayCount(moment), QStringLiteral("0"), QString(), QStringLiteral("Dayvault Pro Mail"));
}

QStringList subjectsOf(const QList<QVariant> &signal)
{
    QStringList out;
    // Each alarmsMissed or alarmsDue emission carries its reminders as the first argument; this
    // lists their subjects in order.
    for (const auto &r : signal.at(0).value<QList<AlarmSchedule::Reminder>>())
        out << r.entry.subject;
    return out;
}

// Resetting in the destructor means a failed comparison, which returns from the test early, still
// leaves the clock unpinned for the next test.
struct ClockPin {
    explicit ClockPin(const QDateTime &t) { Clock::setFixed(t); }
    ~ClockPin() { Clock::reset(); }
};

} // namespace

// Declared here and registered in initTestCase so that QSignalSpy can record signals carrying
// these types.
Q_DECLARE_METATYPE(QList<dv::AlarmSchedule::Reminder>)
Q_DECLARE_METATYPE(dv::HandOffEntry)

class TestAlarmMonitor : public QObject {
    Q_OBJECT
private:
    // One temporary folder serves the whole test case. init() deletes only the state file, so each
    // test starts with no remembered dismissals, while write() replaces the alarm file.
    QTemporaryDir m_dir;
    QString file() const { return m_dir.filePath(QStringLiteral("users.alx")); }
    AlarmMonitor::Config config() const
    {
        return {QStringLiteral("ANN"), file(), m_dir.filePath(QStringLiteral("state/reminders.json"))};
    }
    void write(const QStringList &lines) { QVERIFY(AlxFile::write(m_dir.path(), lines)); }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<QList<AlarmSchedule::Reminder>>();
        qRegisterMetaType<HandOffEntry>();
    }
    void init() { QFile::remove(m_dir.filePath(QStringLiteral("state/reminders.json"))); }

    void missedDueDismissedAndRestarted()
    {
        write({alarm("ANN", at(9), "R1", "Morning call"), alarm("Everybody", at(14), "R2", "Fire drill"),
               alarm("BOB", at(15), "R3", "Bob's"), mail("ANN", at(8))});
        // At noon the 09:00 alarm has passed and comes as missed at start, the 14:00 drill for
        // everybody is still ahead, and BOB's never counts for ANN.
        ClockPin pin(at(12));
        {
            AlarmMonitor monitor(config());
            QSignalSpy missed(&monitor, &AlarmMonitor::alarmsMissed);
            QSignalSpy due(&monitor, &AlarmMonitor::alarmsDue);
            QSignalSpy mailSpy(&monitor, &AlarmMonitor::mailWaiting);
            monitor.start();
            QCOMPARE(missed.size(), 1);
            QCOMPARE(subjectsOf(missed.first()), QStringList{"Morning call"});
            QCOMPARE(due.size(), 0);
            QCOMPARE(mailSpy.size(), 1);
            QCOMPARE(monitor.nextAlarm(), at(14));

            // Moving the pinned clock alone rings nothing; check() has to be called to take what
            // is due.
            Clock::setFixed(at(14));
            monitor.check();
            QCOMPARE(due.size(), 1);
            QCOMPARE(subjectsOf(due.first()), QStringList{"Fire drill"});
            const auto reminder = due.first().at(0).value<QList<AlarmSchedule::Reminder>>().first();
            monitor.dismiss(reminder.key);
            // Both reminders are dismissed here so that the restarted monitor below, reading the
            // same state file, keeps them quiet.
            monitor.dismiss(missed.first().at(0).value<QList<AlarmSchedule::Reminder>>().first().key);
            QVERIFY(!monitor.nextAlarm().isValid()); // Bob's alarm is not ANN's
        }
        // Started again: nothing rings, the mail is not announced again.
        Clock::setFixed(at(14, 5));
        // The same config means the same state file, which is what carries the dismissals and the
        // announced mail across the restart.
        AlarmMonitor again(config());
        QSignalSpy missed(&again, &AlarmMonitor::alarmsMissed);
        QSignalSpy mailSpy(&again, &AlarmMonitor::mailWaiting);
        again.start();
        QCOMPARE(missed.size(), 0);
        QCOMPARE(mailSpy.size(), 0);
    }

    void snoozeRingsAgain()
    {
        write({alarm("ANN", at(9), "R1", "Morning call")});
        ClockPin pin(at(8));
        AlarmMonitor monitor(config());
        QSignalSpy due(&monitor, &AlarmMonitor::alarmsDue);
        monitor.start();
        Clock::setFixed(at(9));
        monitor.check();
        QCOMPARE(due.size(), 1);
        // Snoozed ten minutes from 09:00, so the next alarm is 09:10. At 09:09 the count stays 1,
        // and at 09:10 it rises to 2.
        monitor.snooze(due.first().at(0).value<QList<AlarmSchedule::Reminder>>().first().key, 10);
        QCOMPARE(monitor.nextAlarm(), at(9, 10));
        Clock::setFixed(at(9, 9));
        monitor.check();
        QCOMPARE(due.size(), 1);
        Clock::setFixed(at(9, 10));
        monitor.check();
        QCOMPARE(due.size(), 2);
    }

    // The program writes the file to a temporary name and renames it over
    // the old one: the monitor reads the new file by itself.
    void followsAFileRenamedOverTheOld()
    {
        write({alarm("ANN", at(9), "R1", "Morning call")});
        ClockPin pin(at(8));
        AlarmMonitor monitor(config());
        QSignalSpy read(&monitor, &AlarmMonitor::fileRead);
        monitor.start();
        QCOMPARE(monitor.schedule().alarms().size(), 1);
        write({alarm("ANN", at(9), "R1", "Morning call"), alarm("ANN", at(10), "R4", "Added elsewhere")});
        // The monitor notices the rename by itself, so the test polls for up to five seconds
        // instead of calling check().
        QTRY_COMPARE_WITH_TIMEOUT(monitor.schedule().alarms().size(), 2, 5000);
        QCOMPARE(monitor.nextAlarm(), at(9));

        // Truncated or damaged in between: the good lines still count.
        QSaveFile damaged(file());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // One complete line followed by a cut-off one with no line end. Only R5 should remain, and
        // fileError stays empty because a skipped line is not a file error.
        damaged.write((alarm("ANN", at(11), "R5", "Late") + "\r\nANN\t4609").toUtf8());
        QVERIFY(damaged.commit());
        QTRY_VERIFY_WITH_TIMEOUT(monitor.schedule().alarms().size() == 1 &&
                                     monitor.schedule().alarms().first().recno == QLatin1String("R5"),
                                 5000);
        QVERIFY(monitor.fileError().isEmpty());
    }
};

// QTEST_GUILESS_MAIN provides a QCoreApplication, whose event loop the QTRY_ macros spin while
// they wait.
QTEST_GUILESS_MAIN(TestAlarmMonitor)
#include "tst_alarmmonitor.moc"
