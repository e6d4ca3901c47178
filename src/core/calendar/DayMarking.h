#pragma once

#include "core/datastore/Table.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>

namespace dv {

struct Options;

// How a date is marked on the month calendars.
enum DayStatus : int {
    NoMarking = -1,
    DoneOnly = 1, // visible done tasks and no visible pending one that counts
    Pending = 2,  // a visible pending task
};

// The marking status of a date from the tasks on handle (an events table
// handle on the date-and-time index, without a filter of its own). accepts
// decides which records are visible; with neither "Done Items" nor
// "Not-done items" on in options, nothing is read. Leaves the handle limited
// to the date (a range on its leading index field) where the scan ended.
int dayTaskStatus(Table &handle, const QDate &date, const Options &options, const Table::Filter &accepts);

// The same for many dates at once (distinct ones): the first few tasks of
// every date read together (one statement on a database server), and a
// day-by-day read as above only for the dates those do not settle.
QHash<QDate, int> dayTaskStatuses(Table &handle, const QList<QDate> &dates, const Options &options,
                                  const Table::Filter &accepts);

// The colours of an in-month day cell: button face and window text, the
// holiday colours on a holiday (when holidays are coloured), and the task
// colours over both. A holiday whose day is in task colours keeps a mark in
// the holiday's background colour, so that it does not vanish from the
// calendar of someone with tasks on it.
struct CellColours {
    QColor fill;
    QColor text;
    QColor mark; // invalid: no mark
};
CellColours dayCellColours(const Options &options, bool holiday, int status, const QColor &buttonFace,
                           const QColor &windowText);

} // namespace dv
