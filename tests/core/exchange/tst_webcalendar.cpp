/*
 * Tests the HTML calendar pages: dayMatrix's day grid, the month page's week rows and
 * checker-board shading, the fixed head lines, the optional details table, escaping, CR LF output,
 * the thirteen-file year set and the year index. Most tests build pages with a default
 * WebCalendarWriter or with sampleWriter's two providers, whose texts arrive already escaped. They
 * read the returned line lists with pageWeeks or match whole lines. pagesPassTheHtmlChecker writes
 * pages to disk and runs tidy through tidyErrors, and skips when tidy is absent.
 */
#include "core/exchange/WebCalendar.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {

// The rows of the day grid as the page writes them: for each week, the
// cells of its number line (the fill cells as "-").
QList<QStringList> pageWeeks(const QStringList &page)
{
    QList<QStringList> weeks;
    for (qsizetype i = 0; i < page.size(); ++i) {
        // A week starts at a <tr> whose next line is a number cell, a fill cell or a right cell.
        // Rows of class=cell content lines fail this check and are skipped.
        if (page[i] != QLatin1String("<tr>") || i + 1 >= page.size())
            continue;
        const QString next = page[i + 1];
        if (!next.contains(QLatin1String("numbercell")) && !next.contains(QLatin1String("class=FillDay")) &&
            !next.contains(QLatin1String("rightcell")))
            continue;
        QStringList week;
        // Collects up to the row's </tr>. Right cells are dropped and fill cells become '-'. A
        // number cell yields the text between its first '>' and the next '<', e.g.
        // 'class=numbercell >2</td>' gives '2'.
        for (qsizetype j = i + 1; j < page.size() && page[j] != QLatin1String("</tr>"); ++j) {
            if (page[j].contains(QLatin1String("rightcell")))
                continue;
            week << (page[j].contains(QLatin1String("FillDay"))
                         ? QStringLiteral("-")
                         : page[j].section(QLatin1Char('>'), 1).section('<', 0, 0));
        }
        weeks << week;
    }
    return weeks;
}

// What tidy reports as errors about an HTML file; empty when none.
QString tidyErrors(const QString &path)
{
    // tidy reports on standard error. Only lines holding 'Error:' are kept, so warnings alone
    // pass.
    QProcess p;
    p.start(QStringLiteral("tidy"), {QStringLiteral("-errors"), QStringLiteral("-quiet"), path});
    // If tidy cannot start or runs past 60 seconds, waitForFinished fails and this marker text
    // fails the check.
    if (!p.waitForFinished(60000))
        return QStringLiteral("tidy did not finish");
    const QString report = QString::fromUtf8(p.readAllStandardError());
    QStringList errors;
    for (const QString &line : report.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("Error:")))
            errors << line;
    // Exit 2 is tidy's "errors found".
    if (p.exitCode() >= 2 && errors.isEmpty())
        errors << report;
    return errors.join(QLatin1Char('\n'));
}

// A provider pair that shows every text it is given, for the layout tests.
WebCalendarWriter sampleWriter()
{
    // The first provider gives a day cell's text. The second fills a day's detail lines with
    // tab-separated fields: day, time, category, two True/False flags, a who text and the subject,
    // plus notes when asked. Only the 4th and 9th have content, and both providers return escaped
    // markup that the tests expect to find in the page unchanged.
    return WebCalendarWriter(
        [](const QDate &d) {
            if (d.day() == 4)
                return QStringLiteral("<font color=\"Blue\">Holiday</font><br>");
            if (d.day() == 9)
                return QStringLiteral("09:30:00 Work<br>12:00:00 &lt;b&gt;&amp;&quot;<br>");
            return QString();
        },
        [](QStringList &lines, bool notes, const QDate &d) {
            // The list is replaced, not appended to, as WebCalendarSource's detailLines does.
            lines.clear();
            if (d.day() == 9) {
                lines << QStringLiteral("9\t09:30:00\tWork\tTrue\tFalse\tANN;\tMeet &lt;b&gt;") +
                             (notes ? QStringLiteral(" - first<br>second") : QString());
                lines << QStringLiteral("9\t12:00:00\tHome\tFalse\tTrue\tEverybody\tLunch in Z\u00fcrich");
            }
        });
}

} // namespace

class TestWebCalendar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dayMatrixPlacesTheDays_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("lastColumn");
        QTest::addColumn<int>("lastDay");
        // 1 February 2015 is a Sunday: four full weeks.
        QTest::newRow("February of a common year starting on Sunday") << QDate(2015, 2, 14) << 4 << 7 << 28;
        // Columns run Sunday to Saturday. February 2016 starts on Monday in column 2, and after
        // rows of 6, 7, 7 and 7 days the 29th lands in row 5, column 2.
        QTest::newRow("February of a leap year (2016, Monday)") << QDate(2016, 2, 1) << 5 << 2 << 29;
        QTest::newRow("February 2000 is leap (divisible by 400)") << QDate(2000, 2, 1) << 5 << 3 << 29;
        QTest::newRow("February 2100 is common (divisible by 100)") << QDate(2100, 2, 1) << 5 << 1 << 28;
        QTest::newRow("31 days from Friday (January 2016)") << QDate(2016, 1, 1) << 6 << 1 << 31;
        QTest::newRow("31 days from Saturday (August 2015)") << QDate(2015, 8, 20) << 6 << 2 << 31;
    }
    void dayMatrixPlacesTheDays()
    {
        QFETCH(QDate, month);
        QFETCH(int, lastRow);
        QFETCH(int, lastColumn);
        QFETCH(int, lastDay);
        const DayMatrix m = dayMatrix(month);
        // QDate::dayOfWeek counts Monday 1 to Sunday 7; modulo 7 plus 1 turns that into Sunday 1
        // to Saturday 7.
        const int firstColumn = QDate(month.year(), month.month(), 1).dayOfWeek() % 7 + 1;
        QCOMPARE(m.at(1, firstColumn), 1);
        QCOMPARE(m.at(lastRow, lastColumn), lastDay);
        // Every day once, in order, and nothing else.
        int expected = 1;
        // Cells outside the month read 0. Reading rows and then columns must give 1, 2, ...
        // lastDay with no gap or repeat.
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 7; ++c)
                if (m.at(r, c))
                    QCOMPARE(m.at(r, c), expected++);
        QCOMPARE(expected, lastDay + 1);
    }

    void monthPageWritesTheWeeks_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QString>("lastWeek");
        // A fifth week row is written even when it is empty; a sixth only when the month needs it.
        QTest::newRow("February 2015: row 5 all fill cells, no row 6")
            << QDate(2015, 2, 1) << 5 << QStringLiteral("- - - - - - -");
        QTest::newRow("February 2016: row 5 holds 28 and 29")
            << QDate(2016, 2, 1) << 5 << QStringLiteral("28 29 - - - - -");
        QTest::newRow("January 2016: row 6 holds the 31st")
            << QDate(2016, 1, 1) << 6 << QStringLiteral("31 - - - - - -");
        QTest::newRow("August 2015: row 6 holds 30 and 31")
            << QDate(2015, 8, 1) << 6 << QStringLiteral("30 31 - - - - -");
    }
    void monthPageWritesTheWeeks()
    {
        QFETCH(QDate, month);
        QFETCH(int, weeks);
        QFETCH(QString, lastWeek);
        // Details and notes are both off, so the page is only the grid.
        const QStringList page = WebCalendarWriter().monthPage(month, false, false);
        const QList<QStringList> rows = pageWeeks(page);
        QCOMPARE(rows.size(), weeks);
        QCOMPARE(rows.last().join(QLatin1Char(' ')), lastWeek);
        // A number line and a content line per week.
        QCOMPARE(page.count(QStringLiteral("<tr>")), weeks * 2 + 1);
    }

    void cellsAreShadedLikeACheckerBoard()
    {
        // A cell is shaded when row plus column is even: (1,1) and (2,2) are, (1,2) and (6,7) are
        // not. An unshaded cell keeps the space where the attribute would stand.
        QCOMPARE(checkerBoard(1, 1), QStringLiteral("bgcolor=#CCFFFF"));
        QCOMPARE(checkerBoard(1, 2), QString());
        QCOMPARE(checkerBoard(2, 2), QStringLiteral("bgcolor=#CCFFFF"));
        QCOMPARE(checkerBoard(6, 7), QString());
        // February 2015: Sunday the 1st shaded, Monday the 2nd not; the blank
        // week's cells are shaded alike.
        const QStringList page = WebCalendarWriter().monthPage(QDate(2015, 2, 1), false, false);
        QVERIFY(page.contains(
            QStringLiteral("<td valign=top width=14% nowrap align=right class=numbercell bgcolor=#CCFFFF>1</td>")));
        QVERIFY(page.contains(QStringLiteral("<td valign=top width=14% nowrap align=right class=numbercell >2</td>")));
        QVERIFY(page.contains(
            QStringLiteral("<td width=14% class=cell bgcolor=#CCFFFF valign=\"top\" height=\"90\">&nbsp;</td>")));
        // February 2015's empty fifth row begins at row 5, column 1, an even sum, so its fill cell
        // is shaded like any other.
        QVERIFY(page.contains(QStringLiteral("<td width=14% class=FillDay bgcolor=#CCFFFF>&nbsp;</td>")));
        QVERIFY(page.contains(QStringLiteral("<td width=14% class=BottomFillDay height=\"90\" >&nbsp;</td>")));
    }

    void headsHaveTheirLines()
    {
        const QStringList month = WebCalendar::monthHead();
        // Sizes and sampled lines pin the heads exactly. The year head repeats the month head's
        // first 20 lines, then uses 12pt where the month head has 9pt.
        QCOMPARE(month.size(), 95);
        QCOMPARE(month[1], QStringLiteral("<META HTTP-EQUIV='Content-Type' content='text/html; charset=utf-8'>"));
        QCOMPARE(month[4], QStringLiteral("<style type=\"text/css\"> body  {"));
        QCOMPARE(month[5], QStringLiteral(" \tfont-family : Arial;"));
        QCOMPARE(month[10], QStringLiteral(" td.CalMonth  {"));
        QCOMPARE(month[12], QStringLiteral("\tfont-size : x-large;"));
        QCOMPARE(month[20], QStringLiteral(" \tfont-size : 9pt;"));
        // td.rightcell closes straight into td.numbercell.
        QCOMPARE(month.indexOf(QStringLiteral(" td.numbercell  {")),
                 month.indexOf(QStringLiteral(" td.rightcell  {")) + 8);
        QCOMPARE(month[90], QStringLiteral(" </style> "));
        QCOMPARE(month[94], QStringLiteral("<font face=\"Arial\" size=\"-1\">"));

        const QStringList year = WebCalendar::yearHead();
        QCOMPARE(year.size(), 33);
        QCOMPARE(year.mid(0, 20), month.mid(0, 20));
        QCOMPARE(year[20], QStringLiteral(" \tfont-size : 12pt;"));
        QCOMPARE(year[29], QStringLiteral("  "));
        QCOMPARE(year[32], QStringLiteral("<td align=\"middle\" class=\"calmonth\">"));

        const QStringList days = WebCalendar::weekdayHeader();
        QCOMPARE(days.size(), 12);
        QCOMPARE(days[7], QStringLiteral("<td valign=top width=14% nowrap align=center class=dayheader "
                                         "bgcolor=#CCFFFF>Wednesday</td>"));
    }

    void monthPageWithoutDetailsEndsAfterTheGrid()
    {
        // Details off and notes on: the notes flag alone adds nothing, and the page ends with the
        // table, the font and the document close.
        const QStringList page = sampleWriter().monthPage(QDate(2001, 3, 5), false, true);
        QCOMPARE(page.mid(page.size() - 3), (QStringList{QStringLiteral("</table>"), QStringLiteral("</font>"),
                                                         QStringLiteral("</body></html>")}));
        QVERIFY(
            page.contains(QStringLiteral("<td align=\"center\" class=\"calmonth\">Dayvault Pro - March 2001</td>")));
        QVERIFY(!page.join(QLatin1Char('\n')).contains(QLatin1String(">Details<")));
        // The providers' texts in the day cells; a day without one shows a space.
        QVERIFY(page.contains(
            QStringLiteral("<td width=14% class=cell  valign=\"top\" height=\"90\"><font color=\"Blue\">Holiday"
                           "</font><br></td>")));
        // 4 March 2001 is a Sunday at row 2, column 1, an odd sum, so its cell has no bgcolor and
        // shows a double space. A day without text gets &nbsp; so the cell is never empty.
        QVERIFY(page.contains(QStringLiteral("<td width=14% class=cell bgcolor=#CCFFFF valign=\"top\" >&nbsp;</td>")));
    }

    void detailsTableHasARowPerLine_data()
    {
        QTest::addColumn<bool>("notes");
        QTest::newRow("subject only") << false;
        QTest::newRow("with notes") << true;
    }
    void detailsTableHasARowPerLine()
    {
        QFETCH(bool, notes);
        // Day 9's first provider line becomes one <tr> of seven cells. The first six fields are
        // centered; the subject, with notes when asked, is left-aligned and passed through exactly
        // as given.
        const QStringList page = sampleWriter().monthPage(QDate(2001, 3, 5), true, notes);
        const qsizetype at = page.indexOf(QStringLiteral("<td class=detail valign=\"top\" align=\"center\">9</td>"));
        QVERIFY(at > 0);
        QCOMPARE(page.mid(at - 1, 9),
                 (QStringList{"<tr>", "<td class=detail valign=\"top\" align=\"center\">9</td>",
                              "<td class=detail valign=\"top\" align=\"center\">09:30:00</td>",
                              "<td class=detail valign=\"top\" align=\"center\">Work</td>",
                              "<td class=detail valign=\"top\" align=\"center\">True</td>",
                              "<td class=detail valign=\"top\" align=\"center\">False</td>",
                              "<td class=detail valign=\"top\" align=\"center\">ANN;</td>",
                              QStringLiteral("<td class=detail valign=\"top\" align=\"left\">Meet &lt;b&gt;") +
                                  (notes ? QStringLiteral(" - first<br>second") : QString()) + QStringLiteral("</td>"),
                              "</tr>"}));
        // The second provider line gets exactly one row of its own; its non-ASCII text is kept as
        // is.
        QCOMPARE(page.count(QStringLiteral("<td class=detail valign=\"top\" align=\"left\">Lunch in Z\u00fcrich</td>")),
                 1);
        // With details the page closes with the details table and the document, without the
        // </font> line that the grid-only page has.
        QCOMPARE(page.mid(page.size() - 2),
                 (QStringList{QStringLiteral("</table>"), QStringLiteral("</body></html>")}));
    }

    void htmlTextEscapesWhatMarkupReserves()
    {
        // The four markup characters become entities and a tab a numeric reference. Non-ASCII
        // letters stay, as the pages are UTF-8.
        QCOMPARE(WebCalendar::htmlText(QStringLiteral("<b>&\"")), QStringLiteral("&lt;b&gt;&amp;&quot;"));
        QCOMPARE(WebCalendar::htmlText(QStringLiteral("a\tb")), QStringLiteral("a&#9;b"));
        QCOMPARE(WebCalendar::htmlText(QStringLiteral("Z\u00fcrich")), QStringLiteral("Z\u00fcrich"));
    }

    void pagesAreUtf8WithCrLf()
    {
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        // Every line, the empty one included, ends in CR LF, and the text is written as UTF-8
        // bytes.
        QVERIFY(WebCalendarWriter::writeLines(buffer, {QStringLiteral("Z\u00fcrich"), QString()}));
        QCOMPARE(buffer.data(), QByteArray("Z\xc3\xbcrich\r\n\r\n"));
    }

    void yearSetHasThirteenFiles_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("folder without separator") << QString();
        // A trailing separator must not double the slash in the written paths.
        QTest::newRow("folder ending with a separator") << QStringLiteral("/");
    }
    void yearSetHasThirteenFiles()
    {
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList written;
        QString error;
        // The callback sees each path as it is written: the year index first, then months 1 to 12,
        // named with unpadded month numbers.
        QVERIFY(sampleWriter().writeYear(dir.path() + suffix, 2001, true, false, {}, &error,
                                         [&](const QString &path) { written << path; }));
        QStringList expected{dir.path() + QStringLiteral("/2001.htm")};
        for (int m = 1; m <= 12; ++m)
            expected << dir.path() + QStringLiteral("/%1_2001.htm").arg(m);
        QCOMPARE(written, expected);
        QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(names.size(), 13);
        QVERIFY(names.contains(QStringLiteral("3_2001.htm")));
        QVERIFY(names.contains(QStringLiteral("12_2001.htm")));
        QCOMPARE(WebCalendar::monthFileName(3, 2001), QStringLiteral("3_2001.htm"));
        QCOMPARE(WebCalendar::yearFileName(2001), QStringLiteral("2001.htm"));
        // March's page is March's.
        QFile march(dir.filePath(QStringLiteral("3_2001.htm")));
        QVERIFY(march.open(QIODevice::ReadOnly));
        // The stored file has CR LF after each line, so the title line is matched together with
        // it.
        QVERIFY(march.readAll().contains("Dayvault Pro - March 2001</td>\r\n"));
    }

    void yearIndexLinksTheMonths()
    {
        const QStringList page = WebCalendarWriter().yearIndexPage(
            2001, {QStringLiteral("Categories filtered by : "), QStringLiteral("   (<Home>; Travel)")});
        // 33 head lines, 5 opening lines, 6 rows of 3 lines with two months per row, and 2 closing
        // lines. The filter table adds 4 opening lines, one per filter text and 4 closing lines,
        // then the final line. Without filter texts those 10 lines go, giving 33 + 25 + 1.
        QCOMPARE(page.size(), 33 + 5 + 6 * 3 + 2 + 4 + 2 + 4 + 1);
        const QStringList body = page.mid(33);
        QCOMPARE(body.mid(0, 5), (QStringList{"<P>Dayvault Pro - 2001</P></td></TR>", "</table>",
                                              "<table border=0 cellspacing=0 cellpadding=1></table>",
                                              "<DIV align=center>", "<TABLE style=\"HEIGHT: 116px; WIDTH: 350px\">"}));
        QCOMPARE(body.mid(5, 3), (QStringList{"<TR>", "<TD><P><A href=\"1_2001.htm\">January 2001</A></P></TD>",
                                              "<TD><P><A href=\"2_2001.htm\">February 2001</A></P></TD></TR>"}));
        QCOMPARE(body[22], QStringLiteral("<TD><P><A href=\"12_2001.htm\">December 2001</A></P></TD></TR>"));
        QCOMPARE(body.mid(23, 6), (QStringList{"</TABLE></DIV></font>", "<P>&nbsp;</P>", "<DIV align=center>",
                                               "<TABLE style=\"HEIGHT: 116px; WIDTH: 350px\">", "<TR>", "<TD><P>"}));
        // The filter's lines are plain text.
        QCOMPARE(body[30], QStringLiteral("   (&lt;Home&gt;; Travel)"));
        QCOMPARE(page.last(), QStringLiteral("</body></html>"));
        // Without a filter, no filter table.
        QCOMPARE(WebCalendarWriter().yearIndexPage(2001, {}).size(), 33 + 25 + 1);
    }

    void pagesPassTheHtmlChecker_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("month with details and notes") << QStringLiteral("month");
        QTest::newRow("month with six weeks, no details") << QStringLiteral("six");
        QTest::newRow("year index with filter") << QStringLiteral("year");
    }
    void pagesPassTheHtmlChecker()
    {
        QFETCH(QString, kind);
        // tidy must be on the PATH; without it the row is skipped rather than failed.
        if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
            QSKIP("tidy is not installed (scripts/install-deps installs it)");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        const WebCalendarWriter writer = sampleWriter();
        QStringList page;
        if (kind == QLatin1String("month"))
            page = writer.monthPage(QDate(2001, 3, 1), true, true);
        else if (kind == QLatin1String("six"))
            page = writer.monthPage(QDate(2015, 8, 1), false, false);
        else
            page = writer.yearIndexPage(2001, {QStringLiteral("Filter out Done tasks"), QStringLiteral("<b>&")});
        QString error;
        // writeFile stores the lines on disk; tidy then checks the file.
        QVERIFY2(WebCalendarWriter::writeFile(path, page, &error), qPrintable(error));
        const QString errors = tidyErrors(path);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }

    void aFileThatCannotBeWrittenIsAnError()
    {
        QTemporaryDir dir;
        QString error;
        const QString path = dir.filePath(QStringLiteral("missing/calendar.htm"));
        // The folder 'missing' does not exist, so the write fails. The error must name the path,
        // and no file may be left behind.
        QVERIFY(!WebCalendarWriter().writeMonthFile(path, QDate(2001, 3, 1), false, false, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Cannot write ") + path + QStringLiteral(": ")), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestWebCalendar)
#include "tst_webcalendar.moc"
