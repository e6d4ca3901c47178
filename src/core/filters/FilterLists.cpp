#include "core/datastore/Table.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"

namespace dv {

void FilterSettings::fillLists(Table &categoriesTable, Table &usersTable, Selection selection)
{
    QStringList cats;
    for (categoriesTable.first(); !categoriesTable.eof(); categoriesTable.next())
        cats.append(categoriesTable.asString(Fields::Categories::Category));
    QStringList users;
    for (usersTable.first(); !usersTable.eof(); usersTable.next()) {
        users.append(usersTable.asString(Fields::Users::Who).trimmed() + QLatin1Char('\t') +
                     usersTable.asString(Fields::Users::FullName));
    }
    setCategoryEntries(cats, selection);
    setUserEntries(users, selection);
}

} // namespace dv
