#include "core/datastore/AliasConfig.h"
#include "core/records/Tables.h"
#include "support/TaskutilRun.h"
#include "support/TestRows.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

// taskutil holidays on an SQLite data folder that an alias names.
class TestHolidayCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    test::TaskutilResult run(const QStringList &args)
    {
        return test::runTaskutil(args, m_dir.filePath("engine.ini"), m_dir.filePath("config"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString folder = m_dir.filePath("data");
        QCOMPARE(run({"init", folder}).exitCode, 0);
        QCOMPARE(run({"alias", "set", "PLANDEX", folder}).exitCode, 0);
        qputenv("DAYVAULT_ENGINE_CONFIG", m_dir.filePath("engine.ini").toUtf8());
        auto store = openOfficeStore(QStringLiteral("PLANDEX"));
        test::insertRow(*store, TableNames::Holidays,
                        {{"Recno", "V1"},
                         {"Holiday", "Vacation of JD"},
                         {"Global", false},
                         {"Who", "JD;"},
                         {"Fixed", true},
                         {"FixStart", QDate(2027, 6, 18)},
                         {"FixEnd", QDate(2027, 6, 21)},
                         {"Imonth", 6},
                         {"MonthDay", 18}});
    }

    void importAndList()
    {
        test::TaskutilResult r = run({"holidays", "import", "United States", "--only", "Thanksgiving", "juneteenth"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("imported\t4th Thu in Nov\tThanksgiving\n"
                                       "imported\tJun 19th\tJuneteenth\n"
                                       "2 imported, 0 already present\n"));
        r = run({"holidays", "import", "United States", "--only", "Thanksgiving"});
        QCOMPARE(r.out, QStringLiteral("present\t4th Thu in Nov\tThanksgiving\n0 imported, 1 already present\n"));

        r = run({"holidays", "list", "--year", "2027"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("2027-06-18\tVacation of JD\tJD;\n"
                                       "2027-06-19\tJuneteenth\tEverybody\n"
                                       "2027-06-19\tVacation of JD\tJD;\n"
                                       "2027-06-20\tVacation of JD\tJD;\n"
                                       "2027-06-21\tVacation of JD\tJD;\n"
                                       "2027-11-25\tThanksgiving\tEverybody\n"));
        r = run({"holidays", "list", "--year", "2028", "--user", "ab"});
        QCOMPARE(r.out, QStringLiteral("2028-06-19\tJuneteenth\tEverybody\n2028-11-23\tThanksgiving\tEverybody\n"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("unknown country")
            << QStringList{"holidays", "import", "Atlantis"} << 2
            << "taskutil: Unknown country \"Atlantis\"; the countries are: Australia, Austria, Belgium, Brazil, "
               "Canada - English, Canada - French, Denmark, Finland, France, Germany, Ireland, Italy, Japan, "
               "Netherlands, New Zealand, Norway, Portugal, South Africa, Spain, Sweden, Switzerland, United Kingdom, "
               "United States (see taskutil holidays --help)";
        QTest::newRow("unknown holiday")
            << QStringList{"holidays", "import", "France", "--only", "Thanksgiving"} << 2
            << "taskutil: France has no holiday \"Thanksgiving\" (see taskutil holidays --help)";
        QTest::newRow("bad year")
            << QStringList{"holidays", "list", "--year", "next"} << 2
            << "taskutil: --year needs a year such as 2026: \"next\" (see taskutil holidays --help)";
        QTest::newRow("not a calendar") << QStringList{"holidays", "import-ics", "BINARY"} << 1
                                        << "taskutil: The file is not an iCalendar (.ics) file.";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, firstLine);
        const QString binary = m_dir.filePath("holidays.ics");
        QFile f(binary);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x7f"
                           "ELF\x02\x01\x01\0\0\0",
                           10));
        f.close();
        args.replaceInStrings("BINARY", binary);
        const QString before = run({"holidays", "list", "--year", "2027"}).out;
        const test::TaskutilResult r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.err.section('\n', 0, 0), firstLine);
        QCOMPARE(r.out, QString());
        QCOMPARE(run({"holidays", "list", "--year", "2027"}).out, before);
    }

    void importIcs()
    {
        const QString path = m_dir.filePath("school.ics");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20270405\r\nDTEND;VALUE=DATE:20270410\r\n"
                "SUMMARY:Spring break\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        f.close();
        test::TaskutilResult r = run({"holidays", "import-ics", path});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.endsWith("\tSpring break\n1 imported, 0 already present\n"), qPrintable(r.out));
        r = run({"holidays", "import-ics", path});
        QVERIFY2(r.out.endsWith("0 imported, 1 already present\n"), qPrintable(r.out));
        r = run({"holidays", "list", "--year", "2027", "--user", "JD"});
        QVERIFY(r.out.startsWith("2027-04-05\tSpring break\tEverybody\n"));
        QVERIFY(r.out.contains("2027-04-09\tSpring break\tEverybody\n2027-06-18\tVacation of JD\tJD;\n"));
    }

    // A holiday that moves with Easter comes as one-time holidays, one line
    // each with its day: a Good Friday a year from today on.
    void importMovingHoliday()
    {
        test::TaskutilResult r = run({"holidays", "import", "Germany", "--only", "Karfreitag"});
        QCOMPARE(r.exitCode, 0);
        QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.takeLast(), QStringLiteral("10 imported, 0 already present"));
        static const QRegularExpression line(QStringLiteral("^imported\t(\\d{4}-\\d\\d-\\d\\d)\tKarfreitag$"));
        int year = QDate::currentDate().year() - 1;
        for (const QString &l : std::as_const(lines)) {
            const QRegularExpressionMatch m = line.match(l);
            QVERIFY2(m.hasMatch(), qPrintable(l));
            const QDate day = QDate::fromString(m.captured(1), Qt::ISODate);
            QCOMPARE(day.dayOfWeek(), int(Qt::Friday));
            QVERIFY(day.year() > year);
            QVERIFY(day >= QDate::currentDate());
            year = day.year();
        }
        r = run({"holidays", "import", "Germany", "--only", "Karfreitag"});
        QVERIFY2(r.out.endsWith("\tKarfreitag\n0 imported, 10 already present\n"), qPrintable(r.out));
        QCOMPARE(r.out.count(QStringLiteral("present\t")), 10);
    }
};

QTEST_GUILESS_MAIN(TestHolidayCli)
#include "tst_holidaycli.moc"
