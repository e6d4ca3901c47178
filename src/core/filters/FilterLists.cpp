/*
 * Reads the filter settings' category and user pick lists from their tables. It either fills the
 * lists anew with one selection for every entry, or refreshes them while keeping the selections.
 * Each reader walks the whole table from first to eof, which moves the table's current record.
 */
#include "core/datastore/Table.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"

namespace dv {

namespace {

QStringList readCategories(Table &categoriesTable)
{
    QStringList cats;
    for (categoriesTable.first(); !categoriesTable.eof(); categoriesTable.next())
        cats.append(categoriesTable.asString(Fields::Categories::Category));
    return cats;
}

QStringList readUsers(Table &usersTable)
{
    QStringList users;
    for (usersTable.first(); !usersTable.eof(); usersTable.next()) {
        // An entry is the trimmed user ID, a tab, then the full name; whoEntryUserId splits it at
        // that tab.
        users.append(usersTable.asString(Fields::Users::Who).trimmed() + QLatin1Char('\t') +
                     usersTable.asString(Fields::Users::FullName));
    }
    return users;
}

} // namespace

void FilterSettings::fillLists(Table &categoriesTable, Table &usersTable, Selection selection)
{
    setCategoryEntries(readCategories(categoriesTable), selection);
    setUserEntries(readUsers(usersTable), selection);
}

bool FilterSettings::refreshLists(Table &categoriesTable, Table &usersTable)
{
    const QStringList cats = readCategories(categoriesTable);
    const QStringList users = readUsers(usersTable);
    // Compared before replacing, since replacing changes the lists; the one user list feeds both
    // who lists.
    const bool changed = cats != categories.entries() || users != whoTo.entries() || users != whoFrom.entries();
    categories.replaceEntries(cats);
    whoTo.replaceEntries(users);
    whoFrom.replaceEntries(users);
    return changed;
}

} // namespace dv
