#pragma once

#include <QString>
#include <QStringList>

namespace taskutil {

// taskutil holidays list [--year Y] [--user ID]
// taskutil holidays import COUNTRY [--only NAME...]
// taskutil holidays import-ics FILE
// Prints its own output and its one line of failure; returns the exit code
// (0 ok, 1 failure, 2 bad arguments or an unknown country).
int holidaysCommand(const QString &alias, const QStringList &args);

} // namespace taskutil
