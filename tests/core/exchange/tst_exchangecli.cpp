/*
 * Runs the taskutil command-line tool against a temporary data folder and checks what its export
 * and import commands print and write. initTestCase creates the folder, names it with the PLANDEX
 * alias, adds users AB and ZZ, and inserts three events through the same engine configuration, so
 * it must run first. The later slots read those rows, and importIcs adds one more. Each run passes
 * the same engine.ini and config paths, which is how the alias and the users carry over from one
 * call to the next.
 */
#include "core/datastore/AliasConfig.h"
#include "core/records/Tables.h"
#include "support/TaskutilRun.h"
#include "support/TestRows.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
namespace F = Fields::Events;

// taskutil export and import on an SQLite data folder that an alias names.
class TestExchangeCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    test::TaskutilResult run(const QStringList &args)
    {
        return test::runTaskutil(args, m_dir.filePath("engine.ini"), m_dir.filePath("config"));
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // A file that cannot be opened reads as empty, so a missing output file fails the later
    // content checks.
    QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString folder = m_dir.filePath("data");
        QCOMPARE(run({"init", folder}).exitCode, 0);
        QCOMPARE(run({"alias", "set", "PLANDEX", folder}).exitCode, 0);
        QCOMPARE(run({"user", "add", "AB", "Ann Brown"}).exitCode, 0);
        QCOMPARE(run({"user", "add", "ZZ", "Zed Zane"}).exitCode, 0);
        // Points this process at the engine.ini the tool runs used, before openOfficeStore looks
        // up the alias.
        qputenv("DAYVAULT_ENGINE_CONFIG", m_dir.filePath("engine.ini").toUtf8());
        auto store = openOfficeStore(QStringLiteral("PLANDEX"));
        // T1 belongs to AB, T2 is private to ZZ, and T3 lies in August. The feed counts and the
        // import plan below depend on exactly these rows.
        test::insertRows(*store, TableNames::Events,
                         {{{F::Recno, "T1"},
                           {F::Date, QDate(2026, 5, 4)},
                           {F::Time, QTime(9, 30)},
                           {F::Duration, 60},
                           {F::Who, "AB;"},
                           {F::Subject, "Dentist"},
                           {F::Description, "Bring the card\nand the form"},
                           {F::EditDate, QDate(2026, 4, 1)},
                           {F::EditTime, QTime(10, 0)}},
                          {{F::Recno, "T2"},
                           {F::Date, QDate(2026, 5, 5)},
                           {F::Who, "ZZ;"},
                           {F::Private, true},
                           {F::Subject, "Private to ZZ"}},
                          {{F::Recno, "T3"}, {F::Date, QDate(2026, 8, 1)}, {F::Who, "AB;"}, {F::Subject, "Later"}}});
    }

    // DTEND is DTSTART plus T1's 60-minute duration. The newline in the description is written as
    // quoted-printable =0D=0A followed by a soft break =\r\n.
    void exportVcs()
    {
        const test::TaskutilResult r = run({"export", "vcs", "T1", path("task.vcs")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, "Wrote task T1 to " + path("task.vcs") + "\n");
        const QByteArray file = contents(path("task.vcs"));
        QVERIFY(file.startsWith("BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"));
        // 09:30 in Berlin summer time is 07:30 UTC.
        QVERIFY(file.contains("\r\nDTSTART:20260504T073000Z\r\nDTEND:20260504T083000Z\r\n"));
        QVERIFY(file.contains("\r\nDESCRIPTION;ENCODING=QUOTED-PRINTABLE:Bring the card=0D=0A=\r\nand the form\r\n"));
    }

    // The feed of a user: their tasks and the public ones, not another
    // user's private task; dates as asked.
    void exportIcsFeed()
    {
        // The lower-case id ab still selects AB. Only T1 is written, because T2 is private to
        // another user and T3 falls after --to. Without a range ZZ gets all three tasks, including
        // their own private one.
        const test::TaskutilResult r =
            run({"export", "ics", "--user", "ab", "--from", "2026-05-01", "--to", "2026-05-31", path("ab.ics")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, "Wrote 1 tasks to " + path("ab.ics") + "\n");
        const QByteArray file = contents(path("ab.ics"));
        QVERIFY(file.contains("UID:T1\r\n"));
        QVERIFY(!file.contains("Private to ZZ"));
        QVERIFY(!file.contains("Later"));

        const test::TaskutilResult zz = run({"export", "ics", "--user", "ZZ", path("zz.ics")});
        QCOMPARE(zz.exitCode, 0);
        QCOMPARE(zz.out, "Wrote 3 tasks to " + path("zz.ics") + "\n");
    }

    // The file holds one event already stored (T1), one all-day event with a tab in its summary,
    // and one with no start. In the tab-separated plan that tab comes out as a space, and 07:30Z
    // shows as 09:30 local time. A dry run prints only the plan, while the real run prints the
    // plan plus the counts. A second dry run then lists new-1 as existing, showing that it was
    // stored.
    void importIcs()
    {
        write(path("in.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                              "BEGIN:VEVENT\r\nUID:T1\r\nDTSTART:20260504T073000Z\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:new-1\r\nDTSTART;VALUE=DATE:20260601\r\nSUMMARY:Fair\tday\r\n"
                              "END:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:new-2\r\nSUMMARY:No start\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        const QString plan = "exists\t2026-05-04\t09:30\t0\tT1\tDentist\talready here, and not changed in the file "
                             "since\n"
                             "add\t2026-06-01\t\t0\tnew-1\tFair day\t\n"
                             "unsupported\t\t\t0\tnew-2\tNo start\tno start\n";
        test::TaskutilResult r = run({"import", "ics", path("in.ics"), "--user", "AB", "--dry-run"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, plan);
        r = run({"import", "ics", path("in.ics"), "--user", "AB"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, plan + "Added 1, updated 0, left out 2\n");
        r = run({"import", "ics", path("in.ics"), "--user", "AB", "--dry-run"});
        QVERIFY2(r.out.contains("exists\t2026-06-01\t\t0\tnew-1\t"), qPrintable(r.out));
    }

    // Usage errors exit with 2 and point to the help command. Errors about the file, the task or
    // the user exit with 1.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("binary file") << QStringList{"import", "ics", "BINARY", "--user", "AB"} << 1
                                     << "taskutil: The file is not an iCalendar (.ics) file.";
        QTest::newRow("unknown task") << QStringList{"export", "vcs", "NOPE", "OUT"} << 1
                                      << "taskutil: The task no longer exists.";
        QTest::newRow("unknown user") << QStringList{"export", "ics", "--user", "QQ", "OUT"} << 1
                                      << "taskutil: User QQ is unknown";
        QTest::newRow("bad date") << QStringList{"export", "ics", "--from", "5/4/2026", "OUT"} << 2
                                  << "taskutil: --from needs a date as YYYY-MM-DD: \"5/4/2026\" (see taskutil "
                                     "export --help)";
        QTest::newRow("no format") << QStringList{"import", "csv", "OUT"} << 2
                                   << "taskutil: import needs ics (see taskutil import --help)";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, firstLine);
        // The BINARY row imports these ten bytes, which the tool must refuse as not an iCalendar
        // file. Every row must also print a single stderr line, leave stdout empty and not create
        // refused.out.
        write(path("binary.ics"), QByteArray("\x7f"
                                             "ELF\x02\x01\x01\0\0\0",
                                             10));
        args.replaceInStrings("BINARY", path("binary.ics"));
        args.replaceInStrings("OUT", path("refused.out"));
        const test::TaskutilResult r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.err, firstLine + "\n");
        QCOMPARE(r.out, QString());
        QVERIFY(!QFile::exists(path("refused.out")));
    }

    // --help after a verb exits with 0 and prints that verb's usage forms to stdout.
    void usageNamesTheVerbs()
    {
        const test::TaskutilResult r = run({"export", "--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("taskutil [--alias NAME] export vcs KEY FILE"));
        QVERIFY(r.out.contains("taskutil [--alias NAME] export ics [--from DATE] [--to DATE] [--user ID] FILE"));
        QVERIFY(run({"import", "--help"}).out.contains("import ics FILE [--from DATE] [--to DATE]"));
    }
};

QTEST_GUILESS_MAIN(TestExchangeCli)
#include "tst_exchangecli.moc"
