#include "core/calendar/DayNavigation.h"

#include "core/records/Tables.h"

namespace dv {

namespace {
bool visible(Table &t, const Table::Filter &accepts) { return !accepts || accepts(t); }
} // namespace

QDate goForward(Table &search, const QDate &from, const Table::Filter &accepts)
{
    search.findNearest({from.addDays(1)});
    while (!search.eof() && !visible(search, accepts))
        search.next();
    if (search.eof())
        return from; // no later task
    const QDate found = search.asDate(Fields::Events::Date);
    return from < found ? found : from;
}

QDate goBack(Table &search, const QDate &from, const Table::Filter &accepts)
{
    search.findNearest({from.addDays(-1)});
    if (search.eof()) {
        // Nothing at or after the day before: the nearest is the last record.
        // (after last() the engine reports end-of-data, as its model does)
        search.last();
        if (search.isEmpty())
            return from;
    }
    while (!(search.asDate(Fields::Events::Date) < from) || !visible(search, accepts)) {
        search.prior();
        if (search.bof())
            return from; // ran past the first record
    }
    return search.asDate(Fields::Events::Date);
}

} // namespace dv
