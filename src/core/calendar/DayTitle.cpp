/*
 * Formats the to-do heading and the day panel's title lines from counts, a date and a user ID.
 */
#include "core/calendar/DayTitle.h"

#include "core/common/DateFormats.h"
#include "core/common/DateHelpers.h"

#include <QLocale>

namespace dv::DayTitle {

QString todoTitle(int todoCount)
{
    // A zero or negative count gives the plain title.
    if (todoCount <= 0)
        return QStringLiteral("To-Do Tasks");
    return QStringLiteral("%1 To-do Tasks").arg(todoCount);
}

QString dateLine(int taskCount, const QDate &date)
{
    // Counts of 0, 1 or 2 show no prefix; 3 gives "3 tasks ".
    const QString prefix = taskCount > 2 ? QString::number(taskCount) + QStringLiteral(" tasks ") : QString();
    return prefix + QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + shortDateText(date) +
           QStringLiteral("  ") + relativeDateText(date);
}

QString userLine(const QString &userId) { return QStringLiteral("User: ") + userId; }

} // namespace dv::DayTitle
