/*
 * Checks the command-line tool's transfer commands end to end against two real data folders in one
 * temporary directory. initTestCase creates both folders, gives each an alias and the same user,
 * and seeds the first with two tasks and one to-do. outThenIn writes one day's records from the
 * first folder to an archive, then reads the archive into the second folder three times: as a dry
 * run, for real, and again under a date restriction. refusedArchiveFailsWithItsMessage checks the
 * exit codes and the error text for a file that is not an archive and for an unknown sub-command.
 * Every call goes through run, so all of them share one engine file and one config folder.
 */
#include "core/records/Tables.h"
#include "support/TaskutilRun.h"
#include "support/TestRows.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
namespace F = Fields::Events;

// taskutil transfer out of one data folder and in to another.
class TestTransferCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Each run gets the same engine file and config folder, so an alias set by one call is still
    // there for the next call.
    test::TaskutilResult run(const QStringList &args)
    {
        return test::runTaskutil(args, m_dir.filePath("engine.ini"), m_dir.filePath("config"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char *name : {"LAPTOP", "OFFICE"}) {
            const QString folder = m_dir.filePath(QLatin1String(name));
            QCOMPARE(run({"init", folder}).exitCode, 0);
            QCOMPARE(run({"alias", "set", name, folder}).exitCode, 0);
            QCOMPARE(run({"--alias", name, "user", "add", "AB", "Ann Brown"}).exitCode, 0);
        }
        // Points this process at the same engine file the tool wrote, so openOfficeStore can find
        // the LAPTOP alias.
        qputenv("DAYVAULT_ENGINE_CONFIG", m_dir.filePath("engine.ini").toUtf8());
        auto laptop = openOfficeStore(QStringLiteral("LAPTOP"));
        // T1 falls on 4 May and carries a time and an edit stamp. T2 falls on 9 May, outside the
        // single day that outThenIn carries, so it is never exported.
        test::insertRows(*laptop, TableNames::Events,
                         {{{F::Recno, "T1"},
                           {F::Date, QDate(2026, 5, 4)},
                           {F::Time, QTime(9, 30)},
                           {F::Who, "AB;"},
                           {F::Subject, "Dentist"},
                           {F::EditDate, QDate(2026, 4, 1)},
                           {F::EditTime, QTime(10, 0)}},
                          {{F::Recno, "T2"}, {F::Date, QDate(2026, 5, 9)}, {F::Who, "AB;"}, {F::Subject, "Later"}}});
        // The to-do has no date, yet it is still carried for its user.
        test::insertRows(*laptop, TableNames::Todos, {{{"Recno", "N1"}, {"Subject", "Buy paper"}, {"Who", "AB;"}}});
    }

    void outThenIn()
    {
        const QString folder = m_dir.filePath("carry");
        QVERIFY(QDir().mkpath(folder));
        // The range starts and ends on 4 May, so of the two tasks only T1 goes out; with N1 that
        // gives the "1 tasks and 1 to-dos" in the report.
        const auto out = run({"--alias", "LAPTOP", "transfer", "out", "--from", "2026-05-04", "--to", "2026-05-04",
                              "--user", "AB", folder});
        QCOMPARE(out.exitCode, 0);
        // The archive name is expected to be the user code followed by xfer.zip, written into the
        // target folder.
        const QString archive = QDir(folder).filePath("ABxfer.zip");
        QCOMPARE(out.out, "Wrote 1 tasks and 1 to-dos to " + archive + "\n");

        // A dry run only reports what it would do: "Would add 2" counts T1 and N1, and because
        // nothing is written, the real run that follows still adds both.
        const auto dry = run({"--alias", "OFFICE", "transfer", "in", archive, "--dry-run"});
        QCOMPARE(dry.exitCode, 0);
        QVERIFY(
            dry.out.endsWith("Would add 2, updated 0, skipped 0, not transferred 0, changed on both computers 0\n"));
        const auto in = run({"--alias", "OFFICE", "transfer", "in", archive});
        QCOMPARE(in.exitCode, 0);
        // Each record line is tab separated: action, kind, date, time, record number, subject, and
        // a last empty field. The to-do has neither date nor time, so those two fields are empty.
        QCOMPARE(in.out, QString("added\ttask\t2026-05-04\t09:30:00\tT1\tDentist\t\n"
                                 "added\ttodo\t\t\tN1\tBuy paper\t\n"
                                 "Added 2, updated 0, skipped 0, not transferred 0, changed on both computers 0\n"));
        // A second import of the same archive finds T1 already in the folder and reports it as
        // skipped. The restriction covers the whole year, so it does not filter T1 out.
        const auto again =
            run({"--alias", "OFFICE", "transfer", "in", archive, "--restrict", "2026-01-01", "2026-12-31"});
        QVERIFY(again.out.startsWith("skipped\ttask\t2026-05-04\t09:30:00\tT1\tDentist\t\n"));
    }

    void refusedArchiveFailsWithItsMessage()
    {
        const QString bogus = m_dir.filePath("bogus.zip");
        QFile f(bogus);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file exists and has content, but that content is not an archive.
        f.write("not a zip at all");
        f.close();
        const auto r = run({"--alias", "OFFICE", "transfer", "in", bogus});
        // An archive that cannot be read gives exit code 1, nothing on stdout, and the message on
        // stderr with the file's path in quotes.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("taskutil: The transfer file \"" + bogus + "\" cannot be read"), qPrintable(r.err));
        // An unknown transfer sub-command gives exit code 2, which is distinct from the 1 for a
        // bad archive.
        QCOMPARE(run({"transfer", "sideways"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestTransferCli)
#include "tst_transfercli.moc"
