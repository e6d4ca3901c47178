/*
 * Tests the writing of users.alx, the tab-separated hand-off file for the alarm program. It checks
 * the text of a single line and the whole file built from a store's dayvault and taskuser tables.
 * It also covers the folder chosen for each kind of alias, a comma decimal separator, the empty
 * rewrite when nothing is due, and the errors returned when the file cannot be written or the
 * tables cannot be read. init() pins the clock to 08:00 on day 36526 and sets the session user,
 * and cleanup() resets the clock. The store-backed tests run once per engine row.
 */
#include "core/alarms/AlxFile.h"
#include "core/common/Clock.h"
#include "core/common/Session.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/DayCount.h"
#include "core/records/DataModule.h"
#include "support/TestStores.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {

// A day count is whole days plus the fraction of the day. 12:00 gives 36526.5, 18:00 gives
// 36526.75, and 06:00 the next day gives 36527.25.
const QDate kToday(2000, 1, 1); // day 36526

// The defaults describe an active alarm that is not done, so brace initialisers name only recno,
// who, date and time unless they override the trailing fields in order.
struct Alarm {
    QString recno;
    QString who;
    QDate alarmDate;
    QTime alarmTime;
    bool alarm = true;
    bool done = false;
    QString subject = QStringLiteral("Call the bank");
    QString sound = QStringLiteral("/snd/bell.wav");
};

// Written without the record rules, so the alarm moment is exactly as given.
void addAlarm(Store &store, const Alarm &a)
{
    // The same date and time go into both the task's Date/Time and its AlarmDate/AlarmTime, so the
    // alarm moment written out is the one given.
    Table t(store, QStringLiteral("dayvault"));
    t.open();
    t.append();
    t.setValue("Recno", a.recno);
    t.setValue("Date", a.alarmDate);
    t.setValue("Time", a.alarmTime);
    t.setValue("Who", a.who);
    t.setValue("Subject", a.subject);
    t.setValue("Alarm", a.alarm);
    t.setValue("Done", a.done);
    t.setValue("AlarmDate", a.alarmDate);
    t.setValue("AlarmTime", a.alarmTime);
    t.setValue("AlarmFile", a.sound);
    t.post();
}

void addUser(Store &store, const QString &who, const QDate &mailDate, const QTime &mailTime)
{
    Table t(store, QStringLiteral("taskuser"));
    t.open();
    t.append();
    t.setValue("who", who);
    // An invalid date leaves the pending-mail fields unset, which is how GHI ends up with no mail
    // line.
    if (mailDate.isValid()) {
        t.setValue("PendingIOMailDate", mailDate);
        t.setValue("PendingIOMailTime", mailTime);
    }
    t.post();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file reads as a marker text, so a failed comparison shows that the file was absent
    // rather than empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// The hand-off file the alarm program reads: exact bytes, CR LF line ends.
class TestAlxFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Clock::setFixed(QDateTime(kToday, QTime(8, 0)));
        Session::current().currentUserId = QStringLiteral("ABC");
    }
    void cleanup() { Clock::reset(); }

    void lineFormat_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("noon") << 36526.5 << "Everybody\t36526.5\tR1\t/snd/a.wav\tLunch";
        QTest::newRow("midnight") << 36526.0 << "Everybody\t36526\tR1\t/snd/a.wav\tLunch";
        // 09:30 is 9.5 / 24 = 0.3958333333 of a day, printed to ten decimals; whole days such as
        // midnight print with no decimals at all.
        QTest::newRow("09:30") << toDayCount(kToday, QTime(9, 30))
                               << "Everybody\t36526.3958333333\tR1\t/snd/a.wav\tLunch";
    }
    void lineFormat()
    {
        QFETCH(double, count);
        QTEST(AlxFile::line(QStringLiteral("Everybody"), count, QStringLiteral("R1"), QStringLiteral("/snd/a.wav"),
                            QStringLiteral("Lunch")),
              "expected");
    }

    void wholeFile_data() { test::addEngineRows(); }
    void wholeFile()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Store &s = ts.store();
        // Listed, in order of their alarm moment:
        addAlarm(s, {"R3", "Everybody", kToday.addDays(3), QTime(18, 0)}); // three days ahead
        // The semicolon-separated Who list gives one line per user, ABC, DEF and GHI, and the
        // trailing semicolon adds no empty user.
        addAlarm(s, {"R1", "ABC;DEF;GHI;", kToday, QTime(12, 0)});         // three users
        // R2 overrides the subject and clears the sound, so its sound field is empty between two
        // tabs.
        addAlarm(s, {"R2", "ABC;", kToday.addDays(1), QTime(6, 0), true, false, "Dentist", ""});
        // Not listed:
        addAlarm(s, {"R4", "ABC;", kToday.addDays(4), QTime(0, 0)});     // four days ahead
        addAlarm(s, {"R5", "ABC;", kToday, QTime(10, 0), true, true});   // done
        addAlarm(s, {"R6", "ABC;", kToday, QTime(11, 0), false, false}); // alarm off
        addAlarm(s, {"R7", "ABC;", kToday.addDays(-1), QTime(23, 59)});  // yesterday
        addAlarm(s, {"R8", "", kToday, QTime(13, 0)});                   // nobody
        // Mail waiting since today for ZED and ABC; since yesterday for DEF.
        addUser(s, QStringLiteral("ZED"), kToday, QTime(6, 0));
        // In the expected file ABC's mail line comes before ZED's, even though ZED was added first
        // and has waited since earlier. DEF's mail from yesterday gives no line.
        addUser(s, QStringLiteral("ABC"), kToday, QTime(18, 0));
        addUser(s, QStringLiteral("DEF"), kToday.addDays(-1), QTime(9, 0));
        addUser(s, QStringLiteral("GHI"), QDate(), QTime());

        QTemporaryDir folder;
        DataModule dm(s);
        QVERIFY(writeOutAlxFile(dm, folder.path()));
        const QByteArray expected = "ABC\t36526.5\tR1\t/snd/bell.wav\tCall the bank\r\n"
                                    "DEF\t36526.5\tR1\t/snd/bell.wav\tCall the bank\r\n"
                                    "GHI\t36526.5\tR1\t/snd/bell.wav\tCall the bank\r\n"
                                    "ABC\t36527.25\tR2\t\tDentist\r\n"
                                    "Everybody\t36529.75\tR3\t/snd/bell.wav\tCall the bank\r\n"
                                    "ABC\t36526.75\t0\t\tDayvault Pro Mail\r\n"
                                    "ZED\t36526.25\t0\t\tDayvault Pro Mail\r\n";
        QCOMPARE(readFile(folder.filePath(QStringLiteral("users.alx"))), expected);
        // The handles are left closed for the next rebuild.
        QVERIFY(!dm.tblDump.isOpen());
        QVERIFY(!dm.tblDumpUsers.isOpen());
    }

    // A workstation whose decimal separator is a comma writes its day counts
    // with a comma.
    // The file's folder: an SQLite office's data folder; on a server, the
    // alias's alarm folder or the default under the user's data folder.
    void folderOfTheFile()
    {
        AliasSettings folder;
        folder.name = QStringLiteral("PLANDEX");
        folder.path = QStringLiteral("/srv/office/data");
        // Set only to show that it is ignored when the alias's data folder is used.
        folder.alarmFolder = QStringLiteral("/ignored");
        QCOMPARE(AlxFile::folderFor(folder), QStringLiteral("/srv/office/data"));

        AliasSettings server =
            *AliasConfig::parsePostgresUrl(QStringLiteral("PLANDEX"), QStringLiteral("postgresql://dv@db:5432/office"));
        // A server alias with no alarm folder gets the generic data location plus
        // /dayvault/alarms/ and the alias name in lower case.
        QCOMPARE(AlxFile::folderFor(server), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                                 QStringLiteral("/dayvault/alarms/plandex"));
        server.alarmFolder = QStringLiteral("/home/anna/alarms");
        QCOMPARE(AlxFile::folderFor(server), QStringLiteral("/home/anna/alarms"));

        // ALARMFOLDER in the engine configuration: read, written, and kept
        // when the alias is pointed elsewhere without one.
        QTemporaryDir dir;
        // Points the engine configuration at a temporary file so that setAlias writes there, and
        // the guard unsets the variable on every exit path.
        qputenv("DAYVAULT_ENGINE_CONFIG", dir.filePath(QStringLiteral("engine.ini")).toUtf8());
        const auto unset = qScopeGuard([] { qunsetenv("DAYVAULT_ENGINE_CONFIG"); });
        AliasConfig::setAlias(server);
        QCOMPARE(AliasConfig::alias(QStringLiteral("PLANDEX"))->alarmFolder, QStringLiteral("/home/anna/alarms"));
        server.alarmFolder.clear();
        server.database = QStringLiteral("office2");
        // Saved again with an empty alarmFolder and another database, the stored folder is still
        // the earlier one.
        AliasConfig::setAlias(server);
        QCOMPARE(AliasConfig::alias(QStringLiteral("PLANDEX"))->alarmFolder, QStringLiteral("/home/anna/alarms"));
    }

    void commaDecimalSeparator()
    {
        // The earlier default locale is kept so the guard can restore it even when a comparison
        // fails and returns early.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        test::TestStore ts(QStringLiteral("sqlite"));
        addAlarm(ts.store(), {"R1", "ABC;", kToday, QTime(12, 0)});
        // Midnight the next day is a whole day count, 36527, so that line has no separator at all.
        addAlarm(ts.store(), {"R2", "Everybody", kToday.addDays(1), QTime(0, 0)});
        addUser(ts.store(), QStringLiteral("ABC"), kToday, QTime(18, 0));
        QTemporaryDir folder;
        DataModule dm(ts.store());
        QVERIFY(writeOutAlxFile(dm, folder.path()));
        // Only the decimal separator changes; the tabs and the CR LF line ends stay as they are.
        QCOMPARE(readFile(folder.filePath(QStringLiteral("users.alx"))),
                 QByteArray("ABC\t36526,5\tR1\t/snd/bell.wav\tCall the bank\r\n"
                            "Everybody\t36527\tR2\t/snd/bell.wav\tCall the bank\r\n"
                            "ABC\t36526,75\t0\t\tDayvault Pro Mail\r\n"));
    }

    void nothingDueRewritesItEmpty_data() { test::addEngineRows(); }
    void nothingDueRewritesItEmpty()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("users.alx"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Stale content that must be gone once a rebuild finds nothing due.
            old.write("ABC\t1\tOLD\t\tstale\r\n");
        }
        DataModule dm(ts.store());
        QVERIFY(writeOutAlxFile(dm, folder.path()));
        // The rebuild still writes the file, down to zero bytes, rather than leaving the old lines
        // for the alarm program.
        QCOMPARE(readFile(path), QByteArray());
        // Nothing is left behind beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("users.alx")});
    }

    // A hand-off file that cannot be written is never a silent failure: the
    // caller learns why (to tell the user) and the log has it.
    void unwritableFileIsReported_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("no such folder") << "no/such/folder";
        QTest::newRow("no data folder") << "";
        QTest::newRow("a folder in the file's place") << "blocked";
    }
    void unwritableFileIsReported()
    {
        QFETCH(QString, where);
        QTemporaryDir folder;
        // An empty row value gives an empty data folder, the case of having no data folder at all.
        const QString dataFolder = where.isEmpty() ? QString() : folder.filePath(where);
        if (where == QLatin1String("blocked"))
            QVERIFY(QDir().mkpath(dataFolder + QStringLiteral("/users.alx")));

        // ignoreMessage fails the test if the warning is never logged, so this also checks that
        // the log has it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("alarm file.*cannot be written")));
        QString error;
        QVERIFY(!AlxFile::write(dataFolder, {QStringLiteral("x")}, &error));
        QVERIFY2(error.contains(QStringLiteral("users.alx")) && error.contains(QStringLiteral("cannot be written")),
                 qPrintable(error));

        // Through the rebuild the same: not written, and why.
        test::TestStore ts(QStringLiteral("sqlite"));
        DataModule dm(ts.store());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("alarm file.*cannot be written")));
        const AlxResult result = writeOutAlxFile(dm, dataFolder);
        QVERIFY(!result);
        QCOMPARE(result.outcome, AlxResult::Outcome::NotWritten);
        // The rebuild passes on the very message that AlxFile::write gave, and a write failure is
        // not counted as a lost connection.
        QCOMPARE(result.error, error);
        QVERIFY(!result.connectionLost);
    }

    // Tables that cannot be read: nothing is written over the last good
    // file, and the caller learns why.
    void unreadableTablesAreReported()
    {
        test::TestStore ts(QStringLiteral("sqlite"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("users.alx"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("ABC\t1\tOLD\t\tkept\r\n");
        }
        DataModule dm(ts.store());
        // The users table is gone: its handle cannot be opened.
        QVERIFY(QSqlQuery(ts.store().database()).exec(QStringLiteral("DROP TABLE taskuser")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("alarms for the alarm file cannot be read")));
        const AlxResult result = writeOutAlxFile(dm, folder.path());
        QCOMPARE(result.outcome, AlxResult::Outcome::NotRead);
        QVERIFY(!result.error.isEmpty());
        // The old file is unchanged byte for byte, so a read failure never empties the last good
        // file.
        QCOMPARE(readFile(path), QByteArray("ABC\t1\tOLD\t\tkept\r\n"));
    }
};

// QTEST_GUILESS_MAIN runs these tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestAlxFile)
#include "tst_alxfile.moc"
