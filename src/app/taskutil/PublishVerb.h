#pragma once

#include <QString>
#include <QStringList>

namespace taskutil {

// taskutil publish --month YYYY-MM FILE | --year YYYY FOLDER [--details] [--notes] [--user ID]
// The web calendar of a month (one page) or of a year (an index page and
// twelve month pages; the folder is made when missing), with what the user
// may see through this workstation's filter. Prints a line per file
// written; returns the exit code (0 ok, 1 failure, 2 bad arguments) after
// its one line of failure on standard error.
int publishCommand(const QString &alias, const QStringList &args);

} // namespace taskutil
