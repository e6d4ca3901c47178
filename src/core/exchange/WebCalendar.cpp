/*
 * Builds the static HTML of the web calendar as lists of lines and writes them out. A month page
 * is the shared style head, a title table, the weekday header, two table rows per week from
 * dayMatrix, and optionally a details table. The day cells and detail rows come from the two
 * providers held by WebCalendarWriter, which are called once per day of the month. The year index
 * page links to twelve month pages whose names follow monthFileName. writeYear writes the index
 * and then each month through writeFile, which uses QSaveFile so that a file is replaced only when
 * it is complete.
 */
#include "core/exchange/WebCalendar.h"

#include "core/common/PathHelpers.h"

#include <QIODevice>
#include <QLocale>
#include <QSaveFile>

namespace dv {

namespace {

// A style rule of the page head: its selector and property lines. A
// property marked tabOnly starts with a tab alone, the others with a space
// and a tab.
struct Property {
    // Must point to text that lives as long as the list, such as a string literal;
    // appendProperties reads it as Latin-1.
    const char *text;
    bool tabOnly = false;
};

// The bottom and right borders of a day cell. kRightBorder differs only in having no bottom
// border; it is used for the number-row cells, which sit above a content row, and for the left
// spacer.
const std::initializer_list<Property> kBorders = {
    {"border-color : #669999;"},  {"border-width : .1em;"},        {"border-bottom-style : solid;"},
    {"border-top-style : none;"}, {"border-right-style : solid;"}, {"border-left-style : none;"},
};
const std::initializer_list<Property> kRightBorder = {
    {"border-color : #669999;"},  {"border-width : .1em;"},        {"border-bottom-style : none;"},
    {"border-top-style : none;"}, {"border-right-style : solid;"}, {"border-left-style : none;"},
};

// Each property becomes one line: a space and a tab, or a tab alone when tabOnly is set, then the
// text. For example, {"color : #669999;", true} gives "\tcolor : #669999;".
void appendProperties(QStringList &lines, std::initializer_list<Property> properties)
{
    for (const Property &p : properties)
        lines << (p.tabOnly ? QStringLiteral("\t") : QStringLiteral(" \t")) + QLatin1String(p.text);
}

// Adds a whole rule: a selector line such as " td.cell  {", the properties of both lists in order,
// and a closing " }". The more list lets a rule append a shared list such as kRightBorder after
// its own properties.
void appendRule(QStringList &lines, const char *selector, std::initializer_list<Property> properties,
                std::initializer_list<Property> more = {})
{
    lines << QStringLiteral(" ") + QLatin1String(selector) + QStringLiteral("  {");
    appendProperties(lines, properties);
    appendProperties(lines, more);
    lines << QStringLiteral(" }");
}

// Lines 1 to 22 of both heads: up to the closing line of the rule for td,
// whose font size is the one difference.
QStringList headStart(const char *tdFontSize)
{
    QStringList lines{
        QStringLiteral("<html><head>"),
        QStringLiteral("<META HTTP-EQUIV='Content-Type' content='text/html; charset=utf-8'>"),
        QStringLiteral("<title>Calendar</title>"),
        QString(),
        QStringLiteral("<style type=\"text/css\"> body  {"),
    };
    // The body rule is built by hand rather than with appendRule because its opening brace shares
    // the <style> line.
    appendProperties(lines, {{"font-family : Arial;"}, {"font-size : 9pt;"}, {"margin : 0px;"}});
    lines << QStringLiteral(" }") << QStringLiteral(" ");
    appendRule(lines, "td.CalMonth",
               {{"font-family : Verdana, Arial;"},
                {"font-size : x-large;", true},
                {"font-weight : bold;"},
                {"background-color : #669999;"},
                {"color : #CCFFFF;"}});
    lines << QStringLiteral(" ");
    // tdFontSize goes in as an ordinary property, so it also gets the space-and-tab indent. The
    // month head passes 9pt and the year head passes 12pt.
    appendRule(lines, "td", {{"font-family : Arial;"}, {tdFontSize}});
    return lines;
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// Cells are filled zero-based in days, while at() counts from 1. For example, a month starting on
// a Wednesday (dayOfWeek 3) starts at index 3, which at() calls column 4. A 31-day month starting
// on a Saturday ends at index 1 of the sixth row, so six rows always suffice. Cells that are never
// reached stay 0 from the value-initialised array.
DayMatrix dayMatrix(const QDate &monthDate)
{
    DayMatrix m;
    const QDate first(monthDate.year(), monthDate.month(), 1);
    // Sunday is column 1 (Qt counts Monday as 1 and Sunday as 7).
    int column = first.dayOfWeek() % 7;
    int row = 0;
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        m.days[size_t(row)][size_t(column)] = day;
        if (++column == 7) {
            column = 0;
            ++row;
        }
    }
    return m;
}

// For example, (1,1) and (2,2) are shaded but (1,2) is not, so the pattern flips from one week to
// the next.
QString checkerBoard(int row, int column)
{
    return (row % 2) == (column % 2) ? QStringLiteral("bgcolor=#CCFFFF") : QString();
}

namespace WebCalendar {

// The tab reference matters because detail lines are split on raw tabs: a tab in store text would
// otherwise add a field.
QString htmlText(const QString &plain)
{
    QString html = plain.toHtmlEscaped();
    html.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    return html;
}

// QLocale() is the default locale at the time of the call. The year is zero-padded to four digits,
// so 987 gives "0987".
QString monthAndYear(const QDate &date)
{
    return QLocale().monthName(date.month(), QLocale::LongFormat) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

// The month is not padded: month 3 of 2001 gives "3_2001.htm". yearIndexPage builds its links with
// the same pattern, so the two must change together.
QString monthFileName(int month, int year)
{
    return QStringLiteral("%1_%2.htm").arg(month).arg(year, 4, 10, QLatin1Char('0'));
}

QString yearFileName(int year) { return QStringLiteral("%1.htm").arg(year, 4, 10, QLatin1Char('0')); }

// The td.numbercell rule follows td.rightcell with no blank line between them. The head ends by
// opening body and a font element, which monthPage closes after the day table.
QStringList monthHead()
{
    QStringList lines = headStart("font-size : 9pt;");
    lines << QStringLiteral(" ");
    appendRule(lines, "td.DayHeader",
               {{"font-family : Verdana, Arial;"},
                {"color : #669999;", true},
                {"font-style : italic;"},
                {"border-color : #669999;"},
                {"border-width : .1em;"},
                {"border-bottom-style : solid;"},
                {"border-top-style : none;"},
                {"border-right-style : none;"},
                {"border-left-style : none;"}});
    lines << QStringLiteral(" ");
    appendRule(lines, "td.cell", kBorders);
    lines << QStringLiteral(" ");
    appendRule(lines, "td.bottomcell", kBorders);
    lines << QStringLiteral(" ");
    appendRule(lines, "td.rightcell", kRightBorder);
    appendRule(lines, "td.numbercell", {{"font-family : Verdana, Arial;"}, {"color : #669999;", true}}, kRightBorder);
    lines << QStringLiteral(" ");
    appendRule(lines, "td.FillDay", kRightBorder);
    lines << QStringLiteral(" ");
    appendRule(lines, "td.bottomFillDay", kBorders);
    lines << QStringLiteral(" ") << QStringLiteral(" </style> ") << QString() << QStringLiteral("</head>")
          << QStringLiteral("<body bgcolor=white>") << QStringLiteral("<font face=\"Arial\" size=\"-1\">");
    return lines;
}

// Unlike the month head, this one ends inside an open table row and an open calmonth cell.
// yearIndexPage writes the cell's text and then closes the cell, the row and the table.
QStringList yearHead()
{
    QStringList lines = headStart("font-size : 12pt;");
    lines << QStringLiteral(" ") << QStringLiteral(" </style> ") << QString() << QStringLiteral("</head>")
          << QStringLiteral("<body bgcolor=white>") << QStringLiteral("<font face=\"Arial\" size=\"-1\">")
          << QStringLiteral("<table width=\"100%\">") << QStringLiteral("  ") << QStringLiteral("  <TR>")
          << QStringLiteral("<td width=\"1%\">&nbsp;</td>")
          << QStringLiteral("<td align=\"middle\" class=\"calmonth\">");
    return lines;
}

// Opens the day table that monthPage closes after appendDayRows. The leading width=1 cell lines up
// with the rowspan spacer that appendDayRows puts before the first week. The header shades Monday,
// Wednesday and Friday.
QStringList weekdayHeader()
{
    const QString cell = QStringLiteral("<td valign=top width=14% nowrap align=center class=dayheader");
    return {
        QStringLiteral("<table border=0 cellspacing=0 cellpadding=1>"),
        QString(),
        QStringLiteral("<tr>"),
        QStringLiteral("<td width=1>&nbsp;</td> "),
        cell + QStringLiteral(" >Sunday</td> "),
        cell + QStringLiteral(" bgcolor=#CCFFFF>Monday</td> "),
        cell + QStringLiteral(">Tuesday</td> "),
        cell + QStringLiteral(" bgcolor=#CCFFFF>Wednesday</td>"),
        cell + QStringLiteral(">Thursday</td> "),
        cell + QStringLiteral(" bgcolor=#CCFFFF>Friday</td> "),
        cell + QStringLiteral(">Saturday</td> <!-- Saturday label -->"),
        QStringLiteral("</tr>"),
    };
}

} // namespace WebCalendar

// Both providers are moved in and either may be empty; appendDayRows and appendDetails test a
// provider before each call.
WebCalendarWriter::WebCalendarWriter(DayTextProvider dayText, DetailLinesProvider detailLines)
    : m_dayText(std::move(dayText)), m_detailLines(std::move(detailLines))
{}

// A separate table above the day grid, holding the centred title with the month name and year.
void WebCalendarWriter::appendTitle(QStringList &page, const QDate &monthDate) const
{
    page << QStringLiteral("<table width=\"100%\">") << QStringLiteral("<td width=\"1%\">&nbsp;</td>")
         << QStringLiteral("<td align=\"center\" class=\"calmonth\">Dayvault Pro - ") +
                WebCalendar::monthAndYear(monthDate) + QStringLiteral("</td>")
         << QStringLiteral("</table>");
}

// Each week gives two table rows: first the day numbers, then the contents. Row 6 is dropped when
// its Sunday is blank, because days run on without gaps and any day in the sixth week would start
// in that column. For example, a 30-day month starting on a Saturday puts 30 in row 6, column 1. A
// 28-day February starting on a Sunday drops row 6 but still emits row 5 with only blank cells.
void WebCalendarWriter::appendDayRows(QStringList &page, const DayMatrix &matrix, const QDate &monthDate) const
{
    for (int row = 1; row <= 6; ++row) {
        // The sixth week only when the month reaches into it.
        if (row == 6 && matrix.at(6, 1) == 0)
            break;
        // The numbers.
        page << QStringLiteral("<tr>");
        // The spacer spans twelve rows, the two table rows of each of six weeks, even when only
        // five weeks are written.
        if (row == 1)
            page << QStringLiteral("<td width=1 class=rightcell rowspan=12>&nbsp;</td>");
        for (int column = 1; column <= 7; ++column) {
            const int day = matrix.at(row, column);
            const QString shade = checkerBoard(row, column);
            if (day)
                page << QStringLiteral("<td valign=top width=14% nowrap align=right class=numbercell ") + shade +
                            QLatin1Char('>') + QString::number(day) + QStringLiteral("</td>");
            else
                page << QStringLiteral("<td width=14% class=FillDay ") + shade + QStringLiteral(">&nbsp;</td>");
        }
        page << QStringLiteral("</tr>");
        // The contents.
        page << QStringLiteral("<tr>");
        for (int column = 1; column <= 7; ++column) {
            const int day = matrix.at(row, column);
            const QString shade = checkerBoard(row, column);
            if (day) {
                // Only the Sunday cell of a content row carries the height, which sets the height
                // of the whole row; filler cells always carry it.
                const QString extra = column == 1 ? QStringLiteral("height=\"90\"") : QString();
                QString text;
                // The provider's text is inserted as it is, so it must already be HTML. An empty
                // result becomes &nbsp; so the cell is never empty.
                if (m_dayText)
                    text = m_dayText(QDate(monthDate.year(), monthDate.month(), day));
                if (text.isEmpty())
                    text = QStringLiteral("&nbsp;");
                page << QStringLiteral("<td width=14% class=cell ") + shade + QStringLiteral(" valign=\"top\" ") +
                            extra + QLatin1Char('>') + text + QStringLiteral("</td>");
            } else {
                page << QStringLiteral("<td width=14% class=BottomFillDay height=\"90\" ") + shade +
                            QStringLiteral(">&nbsp;</td>");
            }
        }
        page << QStringLiteral("</tr>");
    }
}

// A seven-column table. All six week rows are scanned, and a blank cell or an empty provider adds
// no row, so the table may hold only its two heading rows.
void WebCalendarWriter::appendDetails(QStringList &page, const DayMatrix &matrix, const QDate &monthDate,
                                      bool notes) const
{
    const QString head = QStringLiteral("<td class=dayheader align=\"center\" bgcolor=#CCFFFF>%1</td>");
    page << QStringLiteral("<p>")
         << QStringLiteral("<table width=\"100%\" border=\"1\" cellpadding=\"3\" cellspacing=\"0\">")
         << QStringLiteral("<tr>")
         << QStringLiteral("<td colspan=\"7\" align=\"center\" class=\"calmonth\">Details</td>")
         << QStringLiteral("</tr>") << QStringLiteral("<tr>") << head.arg(QStringLiteral("Day"))
         << head.arg(QStringLiteral("Time")) << head.arg(QStringLiteral("Category"))
         << head.arg(QStringLiteral("Alarm?")) << head.arg(QStringLiteral("Done?")) << head.arg(QStringLiteral("Who"))
         << QStringLiteral("<td width=45% class=dayheader bgcolor=#CCFFFF>Notes</td>") << QStringLiteral("</tr>");
    const QString centred = QStringLiteral("<td class=detail valign=\"top\" align=\"center\">");
    const QString left = QStringLiteral("<td class=detail valign=\"top\" align=\"left\">");
    QStringList lines;
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            const int day = matrix.at(row, column);
            if (!day || !m_detailLines)
                continue;
            lines.clear();
            // Called once per day, with lines emptied first. Each returned line is split on tabs:
            // fields.value gives an empty cell for any missing field among the seven, and fields
            // past the seventh are dropped.
            m_detailLines(lines, notes, QDate(monthDate.year(), monthDate.month(), day));
            for (const QString &line : std::as_const(lines)) {
                const QStringList fields = line.split(QLatin1Char('\t'));
                page << QStringLiteral("<tr>");
                for (int n = 0; n < 6; ++n)
                    page << centred + fields.value(n) + QStringLiteral("</td>");
                page << left + fields.value(6) + QStringLiteral("</td>");
                page << QStringLiteral("</tr>");
            }
        }
    }
    page << QStringLiteral("</table>");
}

// The order matters. monthHead opens body and font, and weekdayHeader opens the day table. The
// </table> and </font> here close those before the details are added, so the details table sits
// outside the font element.
QStringList WebCalendarWriter::monthPage(const QDate &monthDate, bool details, bool notes) const
{
    const DayMatrix matrix = dayMatrix(monthDate);
    QStringList page = WebCalendar::monthHead();
    appendTitle(page, monthDate);
    page << WebCalendar::weekdayHeader();
    appendDayRows(page, matrix, monthDate);
    page << QStringLiteral("</table>") << QStringLiteral("</font>");
    if (details)
        appendDetails(page, matrix, monthDate, notes);
    page << QStringLiteral("</body></html>");
    return page;
}

// Months go two per row. The outer loop takes 1, 3, ... 11, the inner loop writes m and m + 1, and
// only the even month's cell closes the row, giving six rows. The href repeats monthFileName's
// pattern with the padded year, for example "3_2001.htm".
QStringList WebCalendarWriter::yearIndexPage(int year, const QStringList &filterLines) const
{
    const QString yyyy = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    QStringList page = WebCalendar::yearHead();
    page << QStringLiteral("<P>Dayvault Pro - ") + yyyy + QStringLiteral("</P></td></TR>") << QStringLiteral("</table>")
         << QStringLiteral("<table border=0 cellspacing=0 cellpadding=1></table>")
         << QStringLiteral("<DIV align=center>") << QStringLiteral("<TABLE style=\"HEIGHT: 116px; WIDTH: 350px\">");
    for (int month = 1; month <= 12; month += 2) {
        page << QStringLiteral("<TR>");
        for (int m = month; m <= month + 1; ++m) {
            const QString link = QStringLiteral("<TD><P><A href=\"%1_%2.htm\">%3</A></P></TD>")
                                     .arg(QString::number(m), yyyy, WebCalendar::monthAndYear(QDate(year, m, 1)));
            page << (m % 2 ? link : link + QStringLiteral("</TR>"));
        }
    }
    page << QStringLiteral("</TABLE></DIV></font>") << QStringLiteral("<P>&nbsp;</P>");
    // The filter lines are plain text; they are escaped here and placed one per page line inside a
    // single paragraph.
    if (!filterLines.isEmpty()) {
        page << QStringLiteral("<DIV align=center>") << QStringLiteral("<TABLE style=\"HEIGHT: 116px; WIDTH: 350px\">")
             << QStringLiteral("<TR>") << QStringLiteral("<TD><P>");
        for (const QString &line : filterLines)
            page << WebCalendar::htmlText(line);
        page << QStringLiteral("</P>") << QStringLiteral("</TD>") << QStringLiteral("</TR>")
             << QStringLiteral("</TABLE></DIV>");
    }
    page << QStringLiteral("</body></html>");
    return page;
}

// The whole page is encoded into one buffer and written with a single call, so a short write of
// any part shows up as a size mismatch.
bool WebCalendarWriter::writeLines(QIODevice &device, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return device.write(bytes) == bytes.size();
}

// open, writeLines and commit run in that order and stop at the first failure. The reason then
// comes from the file's errorString, and cancelWriting drops the unfinished save.
bool WebCalendarWriter::writeFile(const QString &path, const QStringList &lines, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && writeLines(file, lines) && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    file.cancelWriting();
    return false;
}

bool WebCalendarWriter::writeMonthFile(const QString &path, const QDate &monthDate, bool details, bool notes,
                                       QString *error) const
{
    return writeFile(path, monthPage(monthDate, details, notes), error);
}

// The index is written first. Each file is reported to written only after it succeeded, so a
// caller can list the finished files. A failure returns at once, with error already set by
// writeFile.
bool WebCalendarWriter::writeYear(const QString &folder, int year, bool details, bool notes,
                                  const QStringList &filterLines, QString *error,
                                  const std::function<void(const QString &path)> &written) const
{
    const QString index = joinPath(folder, WebCalendar::yearFileName(year));
    if (!writeFile(index, yearIndexPage(year, filterLines), error))
        return false;
    if (written)
        written(index);
    for (int month = 1; month <= 12; ++month) {
        const QString path = joinPath(folder, WebCalendar::monthFileName(month, year));
        if (!writeMonthFile(path, QDate(year, month, 1), details, notes, error))
            return false;
        if (written)
            written(path);
    }
    return true;
}

} // namespace dv
