#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QIODevice;

namespace dv {

// The web calendar: static HTML pages of a month (a grid of days with the
// holiday and the tasks of each day, and optionally a table of details) or
// of a whole year (an index page and twelve month pages). The writer knows
// nothing of tables: what a day shows comes from two providers.
//
//   WebCalendarSource source(store);             // the tasks and holidays
//   WebCalendarWriter writer(source.dayTextProvider(), source.detailLinesProvider());
//   QString error;
//   writer.writeMonthFile("/srv/www/calendar.htm", QDate(2001, 3, 1), true, false, &error);
//
// Every page is written in UTF-8 (which its META line declares), each line
// ending with CR LF, atomically: a web server never serves half a page.

// The days of a month as its page lays them out: six weeks (rows) of seven
// days (columns, Sunday first); 0 stands for a blank cell. Rows and columns
// count from 1.
struct DayMatrix {
    std::array<std::array<int, 7>, 6> days{};
    int at(int row, int column) const { return days[size_t(row - 1)][size_t(column - 1)]; }
};

// Day 1 in row 1 under its weekday, the following days after it, a new
// row after each Saturday.
DayMatrix dayMatrix(const QDate &monthDate);

// The shade of a cell: "bgcolor=#CCFFFF" when row and column are both odd
// or both even, else empty.
QString checkerBoard(int row, int column);

// The text of one day's cell, as HTML: every text from the store escaped
// (htmlText). Empty when the day has nothing to show.
using DayTextProvider = std::function<QString(const QDate &date)>;
// Empties lines and adds one line per task of the date: seven fields
// separated by tabs (day, time, category, alarm, done, who, subject and
// with notes its description), each as HTML with every text escaped.
using DetailLinesProvider = std::function<void(QStringList &lines, bool notes, const QDate &date)>;

namespace WebCalendar {

// Plain text as HTML: &, <, > and " escaped, and a tab (which separates
// the fields of a detail line) as a character reference.
QString htmlText(const QString &plain);

// "March 2001": the full month name in this workstation's language, a space
// and the four-digit year.
QString monthAndYear(const QDate &date);

// The file names of a year's set: "3_2001.htm" for a month, "2001.htm" for
// the index page.
QString monthFileName(int month, int year);
QString yearFileName(int year);
// The fourteen lines' parts the pages are made of (see the writer).
QStringList monthHead();     // 95 lines
QStringList yearHead();      // 33 lines
QStringList weekdayHeader(); // 12 lines

} // namespace WebCalendar

class WebCalendarWriter {
public:
    // Either provider may be empty: a day cell then shows "&nbsp;", the
    // details table has no rows.
    explicit WebCalendarWriter(DayTextProvider dayText = {}, DetailLinesProvider detailLines = {});

    // The month page of the month of monthDate, line by line.
    QStringList monthPage(const QDate &monthDate, bool details, bool notes) const;
    // The year's index page: links to the twelve month pages and, when not
    // empty, the lines that describe the filter in force (plain text).
    QStringList yearIndexPage(int year, const QStringList &filterLines) const;

    // Lines in UTF-8, each ended by CR LF. False when the device refused.
    static bool writeLines(QIODevice &device, const QStringList &lines);
    // The lines to a new or replaced file, atomically: the file appears
    // whole or stays as it was. error receives "Cannot write PATH: reason".
    static bool writeFile(const QString &path, const QStringList &lines, QString *error = nullptr);

    bool writeMonthFile(const QString &path, const QDate &monthDate, bool details, bool notes,
                        QString *error = nullptr) const;

    // The year's set in folder (which must exist): the index page, then the
    // month pages 1_yyyy.htm to 12_yyyy.htm. Stops at the first file that
    // cannot be written (the files written so far stay); written hears of
    // each file as it is done. Returns false with error on failure.
    bool writeYear(const QString &folder, int year, bool details, bool notes, const QStringList &filterLines,
                   QString *error = nullptr, const std::function<void(const QString &path)> &written = {}) const;

private:
    void appendTitle(QStringList &page, const QDate &monthDate) const;
    void appendDayRows(QStringList &page, const DayMatrix &matrix, const QDate &monthDate) const;
    void appendDetails(QStringList &page, const DayMatrix &matrix, const QDate &monthDate, bool notes) const;

    DayTextProvider m_dayText;
    DetailLinesProvider m_detailLines;
};

} // namespace dv
