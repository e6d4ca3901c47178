#pragma once

#include <QString>
#include <QStringList>

namespace taskutil {

// taskutil [--alias NAME] indexes: gives a store made by an earlier version
// the indexes the tables have now (upgradeIndexes). Prints how many index
// definitions were checked. Throws EngineError on failure.
int cmdIndexes(const QString &alias, const QStringList &args);

} // namespace taskutil
