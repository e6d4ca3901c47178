/*
 * Connects filter settings to tables: a check of one record against the global settings, a
 * callback bound to a given settings object, and installation of a compiled filter on one table or
 * on every task and to-do view of a data module. The module variant compares the joined
 * fingerprints of its two compiled filters with the key it stored last, so an unchanged filter is
 * not installed again.
 */
#include "core/datastore/Table.h"
#include "core/filters/CompiledFilter.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/records/DataModule.h"

namespace dv {

bool filterAccepts(const RecordView *record)
{
    const FilterSettings *settings = FilterSettings::instance();
    if (!settings || !record)
        return false;
    // A table that is not open is rejected before the settings are consulted.
    if (const auto *table = dynamic_cast<const Table *>(record); table && !table->isOpen())
        return false;
    return filterAccepts(*settings, *record);
}

Table::Filter filterCallback(const FilterSettings &settings)
{
    // Captures the settings by reference, so they must outlive every table that holds this
    // callback.
    return [&settings](const RecordView &record) { return filterAccepts(settings, record); };
}

void installFilter(Table &table, const FilterSettings *settings)
{
    CompiledFilter(settings, table.def()).installOn(table);
}

bool installFilter(DataModule &dataModule, const FilterSettings *settings)
{
    const CompiledFilter tasks(settings, dataModule.tblEvents.def());
    const CompiledFilter todos(settings, dataModule.tblTodo.def());
    const QString key = tasks.fingerprint() + QChar(0x1c) + todos.fingerprint();
    if (key == dataModule.viewFilterKey)
        return false;
    bool everyOne = true;
    const auto install = [&](const CompiledFilter &filter, const QList<Table *> &handles) {
        for (Table *t : handles) {
            // Installing moves the handle: an edit in progress keeps it.
            if (t->state() == Table::State::Edit || t->state() == Table::State::Insert)
                everyOne = false;
            else
                filter.installOn(*t);
        }
    };
    install(tasks, dataModule.taskViews());
    install(todos, dataModule.todoViews());
    // The key always contains the separator character, so it is never empty. Storing an empty key
    // after a view was skipped makes the next call find no match and install again. The call still
    // returns true.
    dataModule.viewFilterKey = everyOne ? key : QString();
    return true;
}

} // namespace dv
