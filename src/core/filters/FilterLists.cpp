#include "core/datastore/Table.h"
#include "core/filters/FilterSettings.h"

namespace dv {

void FilterSettings::fillLists(Table &categoriesTable, Table &usersTable, Selection selection)
{
    QStringList cats;
    for (categoriesTable.first(); !categoriesTable.eof(); categoriesTable.next())
        cats.append(categoriesTable.asString(QStringLiteral("category")));
    QStringList users;
    for (usersTable.first(); !usersTable.eof(); usersTable.next()) {
        users.append(usersTable.asString(QStringLiteral("who")).trimmed() + QLatin1Char('\t')
                     + usersTable.asString(QStringLiteral("fullname")));
    }
    setCategoryEntries(cats, selection);
    setUserEntries(users, selection);
}

} // namespace dv
