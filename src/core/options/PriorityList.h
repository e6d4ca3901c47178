#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

// The optional priority list "priority.xxx" in the data folder: a plain text
// file whose lines replace the five built-in priority entries.
QString priorityFilePath(const QString &dataFolder);
// Its lines (CR LF or LF ends; the end of the last line is not an extra
// entry), or nullopt when the file is absent or unreadable.
std::optional<QStringList> readPriorityFile(const QString &dataFolder);

} // namespace dv
