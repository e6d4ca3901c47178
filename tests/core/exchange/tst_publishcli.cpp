/*
 * Runs the taskutil tool through test::runTaskutil, pointing it at an engine settings file and a
 * configuration folder inside one temporary directory that all slots share. initTestCase must run
 * first. It writes the account settings file naming the last user, creates the data folder,
 * registers an alias for it and adds two users. It then opens the same store in-process through
 * that alias to insert three tasks. The slots check the pages publish writes for a month or a
 * year, its exit codes 0, 1 and 2, and its one-line error messages.
 */
#include "core/datastore/AliasConfig.h"
#include "core/records/Tables.h"
#include "support/TaskutilRun.h"
#include "support/TestRows.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

// taskutil publish on an SQLite data folder that an alias names, with the
// last user read from the settings file of the account.
class TestPublishCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    test::TaskutilResult run(const QStringList &args)
    {
        // Every run gets the same engine.ini and config folder, so the alias, the users and the
        // last user set up in initTestCase carry over between calls and slots.
        return test::runTaskutil(args, m_dir.filePath("engine.ini"), m_dir.filePath("config"));
    }
    static QString fileText(const QString &path)
    {
        QFile f(path);
        // An unreadable page gives an empty string, so a missing page fails the contains checks
        // instead of aborting the test.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(m_dir.filePath("config/Brennick Corporation")));
        QFile ini(m_dir.filePath("config/Brennick Corporation/Dayvault Pro.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // User=ANN records the last user, which publish uses when no --user is given.
        ini.write("[Options]\nUser=ANN\n");
        ini.close();
        const QString folder = m_dir.filePath("data");
        QCOMPARE(run({"init", folder}).exitCode, 0);
        QCOMPARE(run({"alias", "set", "PLANDEX", folder}).exitCode, 0);
        QCOMPARE(run({"user", "add", "ANN", "Ann Archer"}).exitCode, 0);
        QCOMPARE(run({"user", "add", "BOB", "Bob Baker"}).exitCode, 0);
        // The in-process store reads its engine settings from this variable, so it must point at
        // the file the tool wrote before openOfficeStore resolves the alias.
        qputenv("DAYVAULT_ENGINE_CONFIG", m_dir.filePath("engine.ini").toUtf8());
        auto store = openOfficeStore(QStringLiteral("PLANDEX"));
        // Every task is at 09:00 in category Work. T2 is private to the other user, and T3 lies in
        // July, outside the March page.
        auto task = [](const char *recno, const QDate &d, const char *subject, bool priv, const char *who) {
            return test::Fields{{"Recno", recno},  {"Date", d},     {"Time", QTime(9, 0)}, {"Subject", subject},
                                {"Private", priv}, {"Who", who},    {"From", "ANN"},       {"Category", "Work"},
                                {"Done", false},   {"Alarm", false}};
        };
        test::insertRows(*store, TableNames::Events,
                         {task("T1", QDate(2027, 3, 2), "Tax & <forms>", false, "ANN;"),
                          task("T2", QDate(2027, 3, 3), "Bob private", true, "BOB;"),
                          task("T3", QDate(2027, 7, 9), "Summer task", false, "ANN;")});
    }

    void publishesAMonth()
    {
        const QString page = m_dir.filePath("march.html");
        const test::TaskutilResult r = run({"publish", "--month", "2027-03", page, "--details"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("Wrote %1\n").arg(page));
        QCOMPARE(r.err, QString());
        const QString text = fileText(page);
        // The page title line ends in CRLF.
        QVERIFY(text.contains(QLatin1String("Dayvault Pro - March 2027</td>\r\n")));
        // The subject's &, < and > are HTML-escaped.
        QVERIFY(text.contains(QLatin1String(">Tax &amp; &lt;forms&gt;</td>")));
        QVERIFY(!text.contains(QLatin1String("Bob private")));
        // Another user sees his own private task.
        QCOMPARE(run({"publish", "--month", "2027-03", page, "--details", "--user", "bob"}).exitCode, 0);
        QVERIFY(fileText(page).contains(QLatin1String("Bob private")));
    }

    void publishesAYearIntoANewFolder()
    {
        const QString folder = m_dir.filePath("www/cal/2027");
        // The target folder and its parents do not exist yet; publish creates them.
        const test::TaskutilResult r = run({"publish", "--year", "2027", folder});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // 13 pages are one year page plus one per month, and the year page is written first.
        QCOMPARE(r.out.count(QLatin1String("Wrote ")), 13);
        QVERIFY(r.out.startsWith(QStringLiteral("Wrote %1/2027.htm\n").arg(folder)));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 13);
        QVERIFY(fileText(folder + "/2027.htm").contains(QLatin1String("<A href=\"7_2027.htm\">July 2027</A>")));
        QVERIFY(fileText(folder + "/7_2027.htm").contains(QLatin1String("09:00:00 Work<br>")));
        // Without --details, the month page omits the Details text.
        QVERIFY(!fileText(folder + "/7_2027.htm").contains(QLatin1String("Details")));
    }

    void refusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Each bad command must fail with exit code 2 and exactly one stderr line that names the
        // problem and points to the verb's help.
        QTest::newRow("no mode") << QStringList{"publish", "x.htm"} << "publish needs --month YYYY-MM FILE";
        QTest::newRow("bad month") << QStringList{"publish", "--month", "2027-13", "x.htm"}
                                   << "--month takes a month as YYYY-MM";
        QTest::newRow("no .htm") << QStringList{"publish", "--month", "2027-03", "x.txt"}
                                 << "Filename needs \".htm\" or \".html\" extension";
        QTest::newRow("both modes") << QStringList{"publish", "--month", "2027-03", "--year", "2027", "x.htm"}
                                    << "Give either --month or --year";
        QTest::newRow("no folder") << QStringList{"publish", "--year", "2027"} << "publish --year needs a FOLDER";
    }
    void refusesBadArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const test::TaskutilResult r = run(args);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.err.contains(QLatin1String("taskutil publish --help")));
    }

    void aPageThatCannotBeWrittenFails()
    {
        // A page path under missing folders cannot be written in month mode; the tool exits with 1
        // and prints a single line.
        const test::TaskutilResult r = run({"publish", "--month", "2027-03", m_dir.filePath("no/such/folder/a.htm")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(QLatin1String("taskutil: Cannot write ")), qPrintable(r.err));
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    }

    void helpNamesTheVerb()
    {
        const test::TaskutilResult r = run({"publish", "--help"});
        QCOMPARE(r.exitCode, 0);
        // Help exits with 0 and prints the year form of the verb on stdout.
        QVERIFY(r.out.contains(QLatin1String("publish --year YYYY FOLDER")));
    }
};

QTEST_GUILESS_MAIN(TestPublishCli)
#include "tst_publishcli.moc"
