/*
 * Runs the taskutil command-line tool against a temporary folder and checks the PDF reports it
 * writes. initTestCase builds the fixture once, through the tool itself: a settings file that
 * names the last user and a Done filter, an initialised data folder reached through the PLANDEX
 * alias, two users, and four task rows inserted directly into the store. Each test then calls run,
 * which points the tool at the engine file and config root in m_dir. It reads the PDF back through
 * pdftotext or pdfinfo. Data rows list the options with the texts that must or must not appear, or
 * the exact exit code and one-line error.
 */
#include "core/datastore/AliasConfig.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "support/TaskutilRun.h"
#include "support/TestRows.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

// taskutil report on an SQLite data folder that an alias names, with the
// last user and the filter read from the settings file of the account.
class TestReportCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call shares one engine file and one config root inside m_dir, so the alias, users and
    // settings made in initTestCase are seen by each later run.
    test::TaskutilResult run(const QStringList &args)
    {
        return test::runTaskutil(args, m_dir.filePath("engine.ini"), m_dir.filePath("config"));
    }
    // Extracts the PDF's text with its layout kept and collapses runs of spaces and tabs into one
    // space, so that column contents read as single-spaced words; if the tool fails or times out,
    // only whatever output arrived is returned and the later contains checks fail.
    static QString pdfText(const QString &path)
    {
        QProcess p;
        p.start("pdftotext", {"-layout", path, "-"});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression("[ \\t]+"), " ");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The settings file sits in a vendor and product subfolder of config; its Options User
        // entry acts as the last user and its Filter Done entry as the stored filter, as the first
        // writesThePdf row shows.
        QVERIFY(QDir().mkpath(m_dir.filePath("config/Brennick Corporation")));
        QFile ini(m_dir.filePath("config/Brennick Corporation/Dayvault Pro.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Options]\nUser=ANN\n[Filter]\nDone=1\n");
        ini.close();
        const QString folder = m_dir.filePath("data");
        // Each setup step must exit with 0; a failure here stops the whole test case before any
        // report is asked for.
        QCOMPARE(run({"init", folder}).exitCode, 0);
        QCOMPARE(run({"alias", "set", "PLANDEX", folder}).exitCode, 0);
        QCOMPARE(run({"user", "add", "ANN", "Ann Archer"}).exitCode, 0);
        QCOMPARE(run({"user", "add", "BOB", "Bob Baker"}).exitCode, 0);
        // Points the in-process store code at the same engine file the tool wrote, so that
        // openOfficeStore can resolve the PLANDEX alias to the data folder.
        qputenv("DAYVAULT_ENGINE_CONFIG", m_dir.filePath("engine.ini").toUtf8());
        auto store = openOfficeStore(QStringLiteral("PLANDEX"));
        // Builds one task row at 09:00 sent by ANN; only the record number, date, subject, the
        // done and private flags and the assignee vary.
        auto task = [](const char *recno, const QDate &d, const char *subject, bool done, bool priv, const char *who) {
            return test::Fields{{"Recno", recno}, {"Date", d},       {"Time", QTime(9, 0)}, {"Subject", subject},
                                {"Done", done},   {"Private", priv}, {"Who", who},          {"From", "ANN"}};
        };
        // One March task, one open April task, one done April task and one private April task of
        // BOB's; the rows below choose among them by date range, the stored Done filter and the
        // user.
        test::insertRows(*store, TableNames::Events,
                         {task("T1", QDate(2026, 3, 2), "March task", false, false, "ANN"),
                          task("T2", QDate(2026, 4, 2), "April task", false, false, "ANN"),
                          task("T3", QDate(2026, 4, 3), "Finished job", true, false, "ANN"),
                          task("T4", QDate(2026, 4, 4), "Bob private", false, true, "BOB")});
    }

    void writesThePdf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Without --user, ANN from the settings file prints. The April from date drops the March
        // task, the stored Done filter drops the finished job, and BOB's private task stays hidden
        // from ANN, which leaves a count of 1.
        QTest::newRow("last user and stored filter") << QStringList{"--from", "2026-04-01"}
                                                     << QStringList{"Daily Task Summary", "Filter out Done tasks",
                                                                    "April task", "Total Count 1", "Printed by ANN"}
                                                     << QStringList{"March task", "Finished job", "Bob private"};
        // A lower-case --user still selects BOB. With only --to, both months are in range, BOB
        // sees his own private task, and the stored Done filter still removes the finished job: 3
        // tasks.
        QTest::newRow("another user sees own private task")
            << QStringList{"--user", "bob", "--to", "2026-04-30"}
            << QStringList{"March task", "Bob private", "Total Count 3", "Printed by BOB"}
            << QStringList{"Finished job"};
    }
    void writesThePdf()
    {
        QFETCH(QStringList, options);
        const QString pdf = m_dir.filePath("out.pdf");
        // Removes the PDF of an earlier row, so a run that writes nothing cannot pass on old
        // output.
        QFile::remove(pdf);
        const test::TaskutilResult r =
            run(QStringList{"report", "daily-summary"} + options + QStringList{"--pdf", pdf});
        // On failure the tool's stderr becomes the test message.
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = pdfText(pdf);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        for (const QString &t : present)
            QVERIFY2(text.contains(t), qPrintable(t + " missing in:\n" + text));
        for (const QString &t : absent)
            QVERIFY2(!text.contains(t), qPrintable(t + " present in:\n" + text));
    }

    // --paper and --landscape/--portrait choose the page; dates print as the
    // program prints them (its short date format).
    void paperAndOrientation_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("pageSize");
        // With no paper option the daily summary keeps its own page, Letter landscape, 11 by 8.5
        // inches at 72 points each.
        QTest::newRow("the report's own") << QStringList{} << "792 x 612";
        QTest::newRow("A4") << QStringList{"--paper", "A4"} << "842 x 595";
        // Paper names match regardless of case, and --portrait overrides the summary's own
        // landscape.
        QTest::newRow("A4 portrait") << QStringList{"--portrait", "--paper", "a4"} << "595 x 842";
        // Legal turned landscape puts its 14-inch side across: 14 times 72 gives 1008 points.
        QTest::newRow("legal landscape") << QStringList{"--paper", "Legal", "--landscape"} << "1008 x 612";
    }
    void paperAndOrientation()
    {
        QFETCH(QStringList, options);
        const QString pdf = m_dir.filePath("paper.pdf");
        QFile::remove(pdf);
        const test::TaskutilResult r =
            run(QStringList{"report", "daily-summary", "--user", "ANN"} + options + QStringList{"--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QProcess info;
        info.start("pdfinfo", {pdf});
        info.waitForFinished(60000);
        // Takes the page size in points from pdfinfo's Page size line; the first capture is
        // compared with the row's pageSize column.
        const auto size = QRegularExpression("Page size:\\s+(\\S+ x \\S+) pts")
                              .match(QString::fromUtf8(info.readAllStandardOutput()));
        QTEST(size.captured(1), "pageSize");
        // Sets the program's display formats before dateText is called, so the expected date is
        // spelled the way the report prints it.
        DisplayFormats::adjustOnce();
        const QString text = pdfText(pdf);
        // The open April task must show its date with its 09:00 time in full.
        QVERIFY2(text.contains(DisplayFormats::dateText(QDate(2026, 4, 2)) + " 09:00"), qPrintable(text));
        // No U+2026 ellipsis anywhere: no field was cut short to fit its box.
        QVERIFY(!text.contains(QChar(0x2026)));
    }

    void refuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 1 means a well-formed request with nothing to print or an unknown user; code 2
        // means malformed arguments, and those messages point to the help.
        QTest::newRow("nothing to print") << QStringList{"report", "holidays"} << 1 << "taskutil: Nothing to print\n";
        QTest::newRow("no record in range")
            << QStringList{"report", "daily-details", "--from", "2027-01-01"} << 1 << "taskutil: Nothing to print\n";
        QTest::newRow("unknown kind") << QStringList{"report", "weekly"} << 2
                                      << "taskutil: Unknown report weekly (see taskutil report --help)\n";
        QTest::newRow("bad date")
            << QStringList{"report", "mail", "--from", "1.4.2026"} << 2
            << "taskutil: --from takes a date as YYYY-MM-DD: \"1.4.2026\" (see taskutil report --help)\n";
        QTest::newRow("unknown paper")
            << QStringList{"report", "mail", "--paper", "A3"} << 2
            << "taskutil: --paper takes A4, Letter or Legal: \"A3\" (see taskutil report --help)\n";
        QTest::newRow("unknown user") << QStringList{"report", "mail", "--user", "ZZ"} << 1
                                      << "taskutil: User ZZ is unknown\n";
    }
    void refuses()
    {
        QFETCH(QStringList, args);
        const QString pdf = m_dir.filePath("refused.pdf");
        // Every row asks for a PDF, so the test can check that a refused run leaves no file
        // behind.
        const test::TaskutilResult r = run(args + QStringList{"--pdf", pdf});
        QTEST(r.exitCode, "exitCode");
        QFETCH(QString, message);
        QCOMPARE(r.err, message); // one line, nothing more
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TestReportCli)
#include "tst_reportcli.moc"
