/*
 * Lists each user's ID by walking the users table from first to last, optionally after "All
 * users"; an absent ID makes findText return -1, so nothing is selected.
 */
#include "gui/startup/FillUserCombo.h"

#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"

#include <QComboBox>

namespace dv {

void fillUserCombo(QComboBox *combo, Table &users, bool withAllUsers)
{
    combo->clear();
    if (withAllUsers)
        combo->addItem(QStringLiteral("All users"));
    for (users.first(); !users.eof(); users.next())
        combo->addItem(users.asString(Fields::Users::Who));
    combo->setCurrentIndex(combo->findText(currentUserId(), Qt::MatchExactly));
}

} // namespace dv
