#pragma once

#include "core/datastore/Table.h"

#include <QStringList>

namespace dv {

class DataModule;
class RecordView;
struct FilterSettings;

// The one predicate every view of tasks and to-dos applies: the filter
// settings and the private-visibility rule (the latter even when no filter
// setting is on). A test whose field the record lacks rejects nothing.
bool filterAccepts(const FilterSettings &settings, const RecordView &record);

// With the program's filter (FilterSettings::instance()). False when there
// is no filter yet, no record, or the record is a table that is not open.
bool filterAccepts(const RecordView *record);

// The accept callback for a table handle, reading the settings at each call.
Table::Filter filterCallback(const FilterSettings &settings);
// The filter as it stands now (settings and session), compiled for the
// table and installed on it: the engine then reads only what it accepts.
// Install again after the settings changed.
void installFilter(Table &table, const FilterSettings *settings);
// The same on every handle the views read through (DataModule::taskViews
// and todoViews), compiled once for tasks and once for to-dos; a handle
// already filtered the same way is left alone. A handle with a pending edit
// is left as it is until the next call. True when any handle changed.
bool installFilter(DataModule &dataModule, const FilterSettings *settings);

// True when any filter setting is on (the private-visibility rule does not
// count); the parameterless form is also true when there is no filter yet.
bool filterIsActive(const FilterSettings &settings);
bool filterIsActive();

// A readable description of the filter: the detailed form for the Filter
// Information dialog and the web calendar, the compact one for reports.
// The list is cleared first.
void filterSummaryLines(const FilterSettings &settings, bool detailed, QStringList &lines);

} // namespace dv
