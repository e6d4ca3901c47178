#include "core/datastore/Table.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/records/DataModule.h"

namespace dv {

bool FilterAccepts(const RecordView *record)
{
    const FilterSettings *settings = FilterSettings::instance();
    if (!settings || !record)
        return false;
    if (const auto *table = dynamic_cast<const Table *>(record); table && !table->isOpen())
        return false;
    return FilterAccepts(*settings, *record);
}

Table::Filter FilterCallback(const FilterSettings &settings)
{
    return [&settings](const RecordView &record) { return FilterAccepts(settings, record); };
}

void InstallFilter(Table &table, const FilterSettings &settings)
{
    table.setFilter(FilterCallback(settings));
    table.setFiltered(true);
}

void InstallFilter(DataModule &dataModule, const FilterSettings &settings)
{
    dataModule.setViewFilter(FilterCallback(settings));
}

} // namespace dv
