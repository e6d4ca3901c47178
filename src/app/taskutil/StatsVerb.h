#pragma once

#include <QString>
#include <QStringList>

namespace taskutil {

// taskutil stats --from D --to D [--by day|week|month] [--user ID]
// Prints the statistics table tab-separated; returns the exit code (0 ok,
// 1 failure, 2 bad arguments).
int statsCommand(const QString &alias, const QStringList &args);

extern const char *const kStatsUsage;

} // namespace taskutil
