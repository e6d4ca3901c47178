#pragma once

#include <QString>
#include <QStringList>

namespace taskutil {

// taskutil export vcs KEY FILE
// taskutil export ics [--from D] [--to D] [--user ID] FILE
// taskutil import ics FILE [--from D] [--to D] [--user ID] [--dry-run]
// Print their own output and their one line of failure; return the exit
// code (0 ok, 1 failure, 2 bad arguments).
int exportCommand(const QString &alias, const QStringList &args);
int importCommand(const QString &alias, const QStringList &args);

extern const char *const kExchangeUsage;

} // namespace taskutil
