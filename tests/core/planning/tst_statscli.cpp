/*
 * Runs the taskutil command line as a separate process to test its "stats" command, which prints
 * the statistics table as tab-separated text. initTestCase runs once: it creates a store folder,
 * names it OFFICE by alias and inserts four tasks, and every case then runs against that store.
 * table compares the whole standard output for day, week and month columns. badInput checks the
 * exit codes and messages for bad arguments.
 */
#include "core/records/Tables.h"
#include "support/TaskutilRun.h"
#include "support/TestRows.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
namespace F = Fields::Events;

// taskutil stats: the statistics table for scripts.
class TestStatsCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Each run gets the same engine.ini and config path inside m_dir, so init, alias and stats all
    // see the same setup.
    test::TaskutilResult run(const QStringList &args)
    {
        return test::runTaskutil(args, m_dir.filePath("engine.ini"), m_dir.filePath("config"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString folder = m_dir.filePath("office");
        QCOMPARE(run({"init", folder}).exitCode, 0);
        QCOMPARE(run({"alias", "set", "OFFICE", folder}).exitCode, 0);
        // Points DAYVAULT_ENGINE_CONFIG at the same engine.ini the runs are given, before the
        // store is opened in this process.
        qputenv("DAYVAULT_ENGINE_CONFIG", m_dir.filePath("engine.ini").toUtf8());
        auto store = openOfficeStore(QStringLiteral("OFFICE"));
        auto task = [](const char *key, const QDate &date, const char *who, bool done, int minutes) {
            return test::Fields{{F::Recno, key}, {F::Date, date},        {F::Time, QTime(9, 0)}, {F::Who, who},
                                {F::Done, done}, {F::Duration, minutes}, {F::Subject, "Work"}};
        };
        // Task A is shared by JD and AB. Task C falls in the second week of May, and task D on 1
        // June lies outside the day and week cases.
        test::insertRows(*store, TableNames::Events,
                         {task("A", QDate(2026, 5, 4), "JD;AB;", false, 45),
                          task("B", QDate(2026, 5, 5), "AB;", true, 90), task("C", QDate(2026, 5, 12), "JD;", true, 65),
                          task("D", QDate(2026, 6, 1), "JD;", true, 5)});
    }

    void table_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        // Each column header is its start date, and a person gets a row only if they have a task
        // in the range. That leaves MK out here, and in the month case it leaves AB out.
        QTest::newRow("days") << QStringList{"--from", "2026-05-04", "--to", "2026-05-06"}
                              << "User\t2026-05-04\t2026-05-05\t2026-05-06\n"
                                 "JD\t1/-/0:45\t-\t-\n"
                                 "AB\t1/-/0:45\t-/1/1:30\t-\n";
        // AB's first week holds A (open, 45 minutes) and B (done, 90 minutes): 1/1/2:15.
        QTest::newRow("weeks") << QStringList{"--from", "2026-05-04", "--to", "2026-05-17", "--by", "week"}
                               << "User\t2026-05-04\t2026-05-11\n"
                                  "JD\t1/-/0:45\t-/1/1:5\n"
                                  "AB\t1/1/2:15\t-\n";
        // The first month column starts at --from, 10 May, so A and B on 4 and 5 May are left out
        // and only C counts for May.
        QTest::newRow("months") << QStringList{"--from", "2026-05-10", "--to", "2026-06-30", "--by", "month"}
                                << "User\t2026-05-10\t2026-06-01\n"
                                   "JD\t-/1/1:5\t-/1/0:5\n";
    }
    void table()
    {
        QFETCH(QStringList, args);
        const auto r = run(QStringList{"--alias", "OFFICE", "stats"} + args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QTEST(r.out, "out");
    }

    // Usage errors exit with 2, and the unknown user exits with 1.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no dates") << QStringList{} << 2 << "stats needs --from and --to";
        QTest::newRow("bad date") << QStringList{"--from", "2026-13-01", "--to", "2026-05-01"} << 2
                                  << "--from needs a date as YYYY-MM-DD";
        QTest::newRow("reversed") << QStringList{"--from", "2026-05-02", "--to", "2026-05-01"} << 2
                                  << "--from is later than --to";
        QTest::newRow("bad period") << QStringList{"--from", "2026-05-01", "--to", "2026-05-02", "--by", "year"} << 2
                                    << "--by needs day, week or month";
        QTest::newRow("unknown user") << QStringList{"--from", "2026-05-01", "--to", "2026-05-02", "--user", "ZZ"} << 1
                                      << "User ZZ is unknown";
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const auto r = run(QStringList{"--alias", "OFFICE", "stats"} + args);
        QTEST(r.exitCode, "code");
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // After trimming, the error output may hold at most one line break.
        QCOMPARE(r.err.trimmed().count(QLatin1Char('\n')) <= 1, true);
    }
};

QTEST_GUILESS_MAIN(TestStatsCli)
#include "tst_statscli.moc"
