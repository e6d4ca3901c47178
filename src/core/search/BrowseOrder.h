#pragma once

#include <QString>
#include <QStringList>

namespace dv {

class CompiledFilter;
class Table;
struct TableDef;

// The order of the Browse Tasks list when a column title is clicked, as
// fields of the events table: date -> date, time; time -> time; category ->
// category, priority, date; priority -> priority, category, date; any other
// column -> that column, date, time. Only the table's own fields are taken
// (letter case ignored): anything else, and the notes, give an empty list
// (the click does nothing).
QStringList browseOrderFields(const TableDef &events, const QString &clickedField);

// The order clause as the list's statement reads, e.g.
// order by dayvault."date", dayvault."time".
QString browseOrderClause(const TableDef &events, const QStringList &fields);

// Orders the table (the browse list's handle, the filter installed) by the
// fields. In date order with the filter's date range on the schedule date,
// the read is also limited to that range when no task has the zero date
// (which the range admits as well), so the first rows come without reading
// the years before the range.
void applyBrowseOrder(Table &table, const CompiledFilter &filter, const QStringList &fields);

} // namespace dv
