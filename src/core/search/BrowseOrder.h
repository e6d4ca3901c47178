#pragma once

#include <QString>
#include <QStringList>

namespace dv {

struct TableDef;

// The order of the Browse Tasks list when a column title is clicked, as
// fields of the events table: date -> date, time; time -> time; category ->
// category, priority, date; priority -> priority, category, date; any other
// column -> that column, date, time. Only the table's own fields are taken
// (letter case ignored): anything else, and the notes, give an empty list
// (the click does nothing).
QStringList BrowseOrderFields(const TableDef &events, const QString &clickedField);

// The order clause as the list's statement reads, e.g.
// order by dayvault."date", dayvault."time".
QString BrowseOrderClause(const TableDef &events, const QStringList &fields);

} // namespace dv
