/*
 * Builds the main window's one-line filter status, with a fixed label for each setting in force,
 * in a fixed order.
 */
#include "core/filters/FilterStatus.h"

#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"

#include <QStringList>

namespace dv {

QString filterStatusText(const FilterSettings &s)
{
    if (!filterIsActive(s))
        return QString();
    QStringList parts;
    if (s.excludeNotDone)
        parts << QStringLiteral("not done excluded");
    if (s.excludeDone)
        parts << QStringLiteral("done excluded");
    if (s.priorityFilter)
        parts << QStringLiteral("priority");
    if (s.privateFilter)
        parts << (s.privateOnly ? QStringLiteral("private only") : QStringLiteral("non-private only"));
    if (s.dateRangeFilter)
        parts << QStringLiteral("dates");
    if (s.dayOfWeekFilter)
        parts << QStringLiteral("days of week");
    if (s.categoryFilter)
        parts << QStringLiteral("categories");
    if (s.whoToFilter)
        parts << QStringLiteral("who to");
    if (s.excludeEveryone)
        parts << QStringLiteral("everyone excluded");
    if (s.whoFromFilter)
        parts << QStringLiteral("who from");
    if (s.subjectFilter)
        parts << QStringLiteral("subject");
    // Parts are joined by a comma and a space, in the order the checks run above.
    return QStringLiteral("Filter on: ") + parts.join(QStringLiteral(", "));
}

} // namespace dv
