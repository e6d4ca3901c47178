/*
 * Finds the priority list file in a data folder and reads its lines, treating CR LF, LF and a lone
 * CR each as one line break.
 */
#include "core/options/PriorityList.h"

#include <QDir>
#include <QFile>

namespace dv {

QString priorityFilePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("priority.xxx"));
}

std::optional<QStringList> readPriorityFile(const QString &dataFolder)
{
    // An empty folder gives nullopt without touching the disk; an existing empty file gives an
    // empty list, not nullopt.
    if (dataFolder.isEmpty())
        return std::nullopt;
    QFile f(priorityFilePath(dataFolder));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    return lines;
}

} // namespace dv
