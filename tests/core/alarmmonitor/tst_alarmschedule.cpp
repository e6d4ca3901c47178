// The alarm monitor's reading of the hand-off file and its schedule: which
// alarms ring for the workstation's user, once, after a snooze, never after
// a dismissal (also across a restart), and the missed ones at start.

#include "core/alarmmonitor/AlarmSchedule.h"
#include "core/alarmmonitor/HandOffReader.h"
#include "core/alarmmonitor/ReminderState.h"
#include "core/alarms/AlxFile.h"
#include "core/datastore/DayCount.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {

const QDate kToday(2026, 3, 11);

QDateTime at(int day, int hour, int minute = 0) { return QDateTime(kToday.addDays(day), QTime(hour, minute)); }

QString alarmLine(const QString &who, const QDateTime &moment, const QString &recno, const QString &subject)
{
    return AlxFile::line(who, toDayCount(moment), recno, QStringLiteral("/snd/bell.wav"), subject);
}

HandOffRead read(const QByteArray &bytes, qint64 cap = kHandOffCap)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readHandOff(buffer, cap);
}

// The office's file: alarms for ANN, BOB and everybody, three and four days
// ahead, and a mail line for ANN.
QByteArray officeFile()
{
    const QStringList lines{
        alarmLine("ANN", at(0, 9), "R1", "Call the bank"),
        alarmLine("BOB", at(0, 9), "R1", "Call the bank"),
        alarmLine("Everybody", at(0, 11, 30), "R2", "Fire drill"),
        alarmLine("ANN", at(3, 8), "R3", "Three days ahead"),
        alarmLine("ANN", at(4, 8), "R4", "Four days ahead"),
        alarmLine("BOB", at(0, 10), "R5", "Only Bob's"),
        AlxFile::line("ANN", toDayCount(at(0, 8, 15)), "0", QString(), "Dayvault Pro Mail"),
        AlxFile::line("BOB", toDayCount(at(0, 8, 20)), "0", QString(), "Dayvault Pro Mail"),
    };
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

QStringList subjects(const QList<AlarmSchedule::Reminder> &due)
{
    QStringList out;
    for (const auto &r : due)
        out << r.entry.subject + (r.missed ? QStringLiteral(" (missed)") : QString());
    return out;
}

} // namespace

class TestAlarmSchedule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Lines as the program writes them come back field by field.
    void readsTheProgramsLines()
    {
        const HandOffRead file = read(officeFile());
        QVERIFY(file.ok);
        QCOMPARE(file.skipped, 0);
        QCOMPARE(file.entries.size(), 8);
        const HandOffEntry &first = file.entries.first();
        QCOMPARE(first.who, QStringLiteral("ANN"));
        QCOMPARE(first.moment, at(0, 9));
        QCOMPARE(first.recno, QStringLiteral("R1"));
        QCOMPARE(first.soundFile, QStringLiteral("/snd/bell.wav"));
        QCOMPARE(first.subject, QStringLiteral("Call the bank"));
        QCOMPARE(first.kind, HandOffEntry::Kind::Alarm);
        QCOMPARE(file.entries.at(6).kind, HandOffEntry::Kind::Mail);
        QCOMPARE(file.entries.at(6).moment, at(0, 8, 15));
    }

    // Malformed lines are skipped one by one; the good ones stay.
    void malformedLinesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("too few fields") << QByteArray("ANN\t46092.5\tR9");
        QTest::newRow("no number") << QByteArray("ANN\tnoon\tR9\t\tLunch");
        QTest::newRow("no user") << QByteArray("\t46092.5\tR9\t\tLunch");
        QTest::newRow("negative moment") << QByteArray("ANN\t-3\tR9\t\tLunch");
        QTest::newRow("beyond any date") << QByteArray("ANN\t1e300\tR9\t\tLunch");
        QTest::newRow("cut off at the end") << QByteArray("ANN\t4609");
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe", 5);
    }
    void malformedLinesAreSkipped()
    {
        QFETCH(QByteArray, line);
        const QByteArray good = alarmLine("ANN", at(0, 9), "R1", "Call the bank").toUtf8();
        const HandOffRead file = read(good + "\r\n" + line + "\r\n" + good);
        QVERIFY(file.ok);
        QCOMPARE(file.skipped, 1);
        QCOMPARE(file.entries.size(), 2);
    }

    // A decimal comma, a lone LF, a tab inside the subject.
    void toleratesOtherWriters()
    {
        const HandOffRead file = read("ANN\t46092,5\tR1\t\tLunch\twith\tBob\nBOB\t46092.25\tR2\t\tCoffee");
        QVERIFY(file.ok);
        QCOMPARE(file.entries.size(), 2);
        QCOMPARE(file.entries[0].moment, QDateTime(dateFromDayNumber(46092), QTime(12, 0)));
        QCOMPARE(file.entries[0].subject, QStringLiteral("Lunch\twith\tBob"));
        QCOMPARE(file.entries[1].moment, QDateTime(dateFromDayNumber(46092), QTime(6, 0)));
    }

    void hugeFileIsRefused()
    {
        const HandOffRead file = read(QByteArray(5000, 'x'), 4096);
        QVERIFY(!file.ok);
        QVERIFY(file.error.contains(QStringLiteral("larger than 4096 bytes")));
        QVERIFY(file.entries.isEmpty());
    }

    // ANN's alarms and everybody's ring at their moment, once each; BOB's
    // never; the mail line is announced once.
    void ringsTheUsersAlarmsOnce()
    {
        AlarmSchedule schedule(QStringLiteral("ann"), at(0, 7));
        schedule.setEntries(read(officeFile()).entries);
        ReminderState state;
        QVERIFY(schedule.takeDue(at(0, 8), state).isEmpty());
        QCOMPARE(schedule.nextDue(at(0, 8), state), at(0, 9));
        QCOMPARE(subjects(schedule.takeDue(at(0, 9), state)), QStringList{"Call the bank"});
        QVERIFY(schedule.takeDue(at(0, 9, 1), state).isEmpty()); // once
        QCOMPARE(schedule.nextDue(at(0, 9, 1), state), at(0, 11, 30));
        QCOMPARE(subjects(schedule.takeDue(at(0, 12), state)), QStringList{"Fire drill"});
        QCOMPARE(schedule.nextDue(at(0, 12), state), at(3, 8));
        QCOMPARE(subjects(schedule.takeDue(at(4, 9), state)), (QStringList{"Three days ahead", "Four days ahead"}));
        QVERIFY(!schedule.nextDue(at(4, 9), state).isValid());

        QCOMPARE(schedule.takeMail(state).size(), 1);
        QVERIFY(schedule.takeMail(state).isEmpty());
        // The file rewritten with the same mail line: still announced once.
        schedule.setEntries(read(officeFile()).entries);
        QVERIFY(schedule.takeMail(state).isEmpty());
    }

    // Snooze rings again at its end; dismiss never again, also after a
    // restart; a changed moment is a new alarm; missed alarms at start come
    // together, marked missed.
    void snoozeDismissRestartAndCatchUp()
    {
        QTemporaryDir dir;
        const QString statePath = dir.filePath(QStringLiteral("state/reminders.json"));
        const QList<HandOffEntry> entries = read(officeFile()).entries;
        {
            AlarmSchedule schedule(QStringLiteral("ANN"), at(0, 7));
            schedule.setEntries(entries);
            ReminderState state;
            const auto due = schedule.takeDue(at(0, 9), state);
            QCOMPARE(due.size(), 1);
            state.snooze(due[0].key, at(0, 9, 10));
            QCOMPARE(schedule.nextDue(at(0, 9), state), at(0, 9, 10));
            QVERIFY(schedule.takeDue(at(0, 9, 5), state).isEmpty());
            QCOMPARE(subjects(schedule.takeDue(at(0, 9, 10), state)), QStringList{"Call the bank"});
            state.dismiss(due[0].key, at(0, 9, 11));
            QVERIFY(state.save(statePath, at(0, 9, 11)));
        }
        // Restarted at noon: the dismissed alarm stays quiet, the fire drill
        // that passed while the monitor was off comes back as missed.
        ReminderState state;
        state.load(statePath);
        AlarmSchedule schedule(QStringLiteral("ANN"), at(0, 12));
        schedule.setEntries(entries);
        QCOMPARE(subjects(schedule.takeDue(at(0, 12), state)), QStringList{"Fire drill (missed)"});

        // The task's alarm moved to 14:00: a new alarm.
        QList<HandOffEntry> moved = entries;
        moved[0].moment = at(0, 14);
        schedule.setEntries(moved);
        QVERIFY(schedule.takeDue(at(0, 13), state).isEmpty());
        QCOMPARE(subjects(schedule.takeDue(at(0, 14), state)), QStringList{"Call the bank"});
    }

    // A damaged state file starts afresh; what is older than a month is forgotten.
    void stateFileKeepsAMonth()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("reminders.json"));
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("{ not json");
        damaged.close();
        ReminderState state;
        state.load(path);
        QVERIFY(!state.isDismissed(QStringLiteral("R1@x")));

        state.dismiss(QStringLiteral("old"), at(-40, 9));
        state.dismiss(QStringLiteral("new"), at(-2, 9));
        state.markMailAnnounced(kToday.addDays(-40));
        state.markMailAnnounced(kToday);
        QVERIFY(state.save(path, at(0, 9)));
        ReminderState again;
        again.load(path);
        QVERIFY(!again.isDismissed(QStringLiteral("old")));
        QVERIFY(again.isDismissed(QStringLiteral("new")));
        QVERIFY(!again.mailAnnounced(kToday.addDays(-40)));
        QVERIFY(again.mailAnnounced(kToday));
    }
};

QTEST_GUILESS_MAIN(TestAlarmSchedule)
#include "tst_alarmschedule.moc"
