/*
 * Tests the RepeatPreview helpers that build and read back the text lines of a repeat preview.
 * dateFormat adapts a short date format for previews, LineBuilder formats one generated date as
 * tab-separated columns and editedLine one typed date, dateTextOf and readDate recover a date from
 * a line, and a "**" prefix marks holiday lines.
 */
#include "core/repeat/RepeatPreview.h"

#include <QtTest>

using namespace dv;
namespace RP = dv::RepeatPreview;

class TestRepeatPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dateFormat_data()
    {
        QTest::addColumn<QString>("shortFormat");
        QTest::addColumn<QString>("previewFormat");
        // When no four-digit year is present, the first "yy" is widened to "yyyy" so previews show
        // the full year.
        QTest::newRow("two-digit year widened") << "M/d/yy"
                                                << "M/d/yyyy";
        QTest::newRow("year in front widened") << "yy-MM-dd"
                                               << "yyyy-MM-dd";
        QTest::newRow("four-digit year kept") << "dd.MM.yyyy"
                                              << "dd.MM.yyyy";
        QTest::newRow("no year at all") << "d MMM"
                                        << "d MMM";
        // Only the first two-digit year is widened; a later "yy" stays as it is.
        QTest::newRow("only the first yy widened") << "yy/MM/dd yy"
                                                   << "yyyy/MM/dd yy";
        // The result is cut to 25 characters: the 28-character format loses "yyy" and ends in a
        // single "y".
        QTest::newRow("cut to 25 characters") << "dddd, dd 'de' MMMM 'de' yyyy"
                                              << "dddd, dd 'de' MMMM 'de' y";
    }
    void dateFormat()
    {
        QFETCH(QString, shortFormat);
        QFETCH(QString, previewFormat);
        QCOMPARE(RP::dateFormat(shortFormat), previewFormat);
    }

    void lines()
    {
        // The third argument supplies the last column for each date; this one echoes the day
        // number so the test can see what lands there.
        const RP::LineBuilder builder(QStringLiteral("M/d/yyyy"), QLocale::c(),
                                      [](const QDate &d) { return QStringLiteral("rel %1").arg(d.day()); });
        // Columns are the formatted date, the locale's short day name and the callback's text,
        // joined by tabs.
        QCOMPARE(builder.line(QDate(2001, 3, 5)), QStringLiteral("3/5/2001\tMon\trel 5"));
        // A typed date keeps the typed text and gains a fixed second column in place of the day
        // name.
        QCOMPARE(RP::editedLine(QStringLiteral("3/9/2001")), QStringLiteral("3/9/2001\tEdited date"));
    }

    void readBack_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("marked");
        QTest::newRow("generated") << "3/5/2001\tMon\tToday"
                                   << "3/5/2001" << QDate(2001, 3, 5) << false;
        // dateTextOf returns the text before the first tab without the leading "**", while
        // hasHolidayMarker reports that prefix.
        QTest::newRow("holiday") << "**12/25/2001\tTue\t5 days"
                                 << "12/25/2001" << QDate(2001, 12, 25) << true;
        QTest::newRow("edited") << "3/9/2001\tEdited date"
                                << "3/9/2001" << QDate(2001, 3, 9) << false;
        // readDate accepts ISO text as well as the given display format.
        QTest::newRow("ISO typed by hand") << "2001-03-09\tEdited date"
                                           << "2001-03-09" << QDate(2001, 3, 9) << false;
        // Text that names no real date reads back as an invalid QDate while still being returned
        // by dateTextOf.
        QTest::newRow("unreadable") << "3/32/2001\tEdited date"
                                    << "3/32/2001" << QDate() << false;
        QTest::newRow("empty") << ""
                               << "" << QDate() << false;
    }
    void readBack()
    {
        QFETCH(QString, line);
        QFETCH(QString, dateText);
        QFETCH(QDate, date);
        QFETCH(bool, marked);
        QCOMPARE(RP::dateTextOf(line), dateText);
        QCOMPARE(RP::readDate(RP::dateTextOf(line), QStringLiteral("M/d/yyyy"), QLocale::c()), date);
        QCOMPARE(RP::hasHolidayMarker(line), marked);
    }

    void holidayMarkerOnce()
    {
        const QString line = QStringLiteral("3/5/2001\tMon\tToday");
        const QString marked = RP::withHolidayMarker(line);
        QCOMPARE(marked, QStringLiteral("**3/5/2001\tMon\tToday"));
        // Marking an already marked line leaves it unchanged, so the prefix never doubles.
        QCOMPARE(RP::withHolidayMarker(marked), marked);
    }
};

QTEST_GUILESS_MAIN(TestRepeatPreview)
#include "tst_repeatpreview.moc"
