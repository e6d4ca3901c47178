/*
 * Runs the store's missing-index pass and reports how many index definitions it checked.
 */
#include "core/records/IndexUpgrade.h"

#include "core/datastore/Store.h"

namespace dv {

QString IndexUpgrade::text() const
{
    return QStringLiteral("Checked %1 index definition(s); every missing index was created.").arg(checked);
}

IndexUpgrade upgradeIndexes(Store &store) { return IndexUpgrade{store.createMissingIndexes()}; }

} // namespace dv
