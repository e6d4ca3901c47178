#pragma once

#include <QString>
#include <QStringList>

namespace taskutil {

// taskutil transfer out [--from D] [--to D] [--user ID] FOLDER
// taskutil transfer in ARCHIVE [--restrict FROM TO] [--dry-run]
// Print their own output and their one line of failure; return the exit
// code (0 ok, 1 failure or a refused archive, 2 bad arguments).
int transferCommand(const QString &alias, const QStringList &args);

extern const char *const kTransferUsage;

} // namespace taskutil
