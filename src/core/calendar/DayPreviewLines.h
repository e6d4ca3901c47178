#pragma once

#include "core/datastore/Table.h"

#include <QDate>
#include <QStringList>

namespace dv {

// The lines of the day preview that appears when the mouse rests on a
// calendar day.
namespace DayPreviewLines {

// "N Holidays", one line per holiday (its name, a tab, its Who text) and an
// empty line; nothing when the list is empty.
QStringList holidayLines(const QStringList &holidays);

// The day's visible tasks from an events handle on the date-and-time index:
// "N Pending tasks", an empty line and their time-and-subject lines; then
// (after an empty line when there were pending ones) "N Completed tasks",
// an empty line and theirs. In time order; nothing without visible tasks.
QStringList taskLines(Table &handle, const QDate &date, const Table::Filter &accepts);

} // namespace DayPreviewLines
} // namespace dv
