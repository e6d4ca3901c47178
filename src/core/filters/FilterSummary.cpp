/*
 * Produces the multi-line description of the filter, one or more lines per setting in force, in a
 * fixed order. The caller's list is cleared first and then filled. User lists show either full
 * entries or only user IDs, depending on detailed. Dates use the short date text, weekdays use the
 * locale's short day names, and priorities use the settings' priority names.
 */
#include "core/common/DateFormats.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"

#include <QLocale>

namespace dv {

namespace {

const QString kIndent = QStringLiteral("   ");

void appendWhoLines(const FilterPickList &list, bool detailed, QStringList &lines)
{
    // Detailed mode writes each selected entry (ID, tab, full name) on its own indented line.
    if (detailed) {
        for (const QString &entry : list.selectedEntries())
            lines.append(kIndent + entry);
        return;
    }
    QString ids;
    // Otherwise there is one indented line of IDs, each followed by a semicolon, e.g. "u1;u2;".
    // With nothing selected, that line is only the indent.
    for (const QString &entry : list.selectedEntries()) {
        ids += whoEntryUserId(entry);
        ids += QLatin1Char(';');
    }
    lines.append(kIndent + ids);
}

QString dateRangeLead(int whichDate)
{
    switch (whichDate) {
    case FilterSettings::AddDate:
        return QStringLiteral("Tasks and to-do's added");
    case FilterSettings::EditDate:
        return QStringLiteral("Tasks and to-do's edited");
    case FilterSettings::CompletionDate:
        return QStringLiteral("Tasks and to-do's completed");
    // Covers ScheduleDate and any value outside the three named ones.
    default:
        return QStringLiteral("Daily tasks scheduled");
    }
}

} // namespace

void filterSummaryLines(const FilterSettings &s, bool detailed, QStringList &lines)
{
    lines.clear();
    if (!filterIsActive(s)) {
        lines.append(QStringLiteral("Filters are not activated"));
        return;
    }
    if (s.excludeNotDone)
        lines.append(QStringLiteral("Filter out Not done tasks"));
    if (s.excludeDone)
        lines.append(QStringLiteral("Filter out Done tasks"));
    if (s.priorityFilter) {
        QString line = QStringLiteral("Priority filtered by : ");
        bool any = false;
        // Bounded by the names list too, so a shorter priority list is never indexed past its end.
        // Each chosen name is followed by a space.
        for (int n = 0; n < 5 && n < s.priorityNames.size(); ++n) {
            if (s.priorityAllowed[n]) {
                line += s.priorityNames.at(n) + QLatin1Char(' ');
                any = true;
            }
        }
        // A priority filter with no box ticked still gets its line, marked as empty.
        if (!any)
            line += QStringLiteral("** Nothing selected **");
        lines.append(line);
    }
    if (s.privateFilter)
        lines.append(s.privateOnly ? QStringLiteral("Private tasks") : QStringLiteral("Public tasks (non-private)"));
    if (s.dateRangeFilter) {
        const QString lead = dateRangeLead(s.whichDate);
        // Equal start and end give the shorter "on" form with a single date.
        if (s.startDate != s.endDate)
            lines.append(
                QStringLiteral("%1 from %2 thru %3").arg(lead, shortDateText(s.startDate), shortDateText(s.endDate)));
        else
            lines.append(QStringLiteral("%1 on %2").arg(lead, shortDateText(s.startDate)));
    }
    if (s.dayOfWeekFilter) {
        QString line = QStringLiteral("Daily tasks on ");
        const QLocale locale;
        for (int i = 0; i < 7; ++i) {
            // weekdayAllowed index 0 is Monday, and QLocale::dayName counts Monday as 1, hence i +
            // 1.
            if (s.weekdayAllowed[size_t(i)])
                line += locale.dayName(i + 1, QLocale::ShortFormat) + QLatin1Char(' ');
        }
        lines.append(line);
    }
    if (s.categoryFilter) {
        lines.append(QStringLiteral("Categories filtered by : "));
        // "(Home; Travel)": the separator goes between the names only.
        lines.append(kIndent + QLatin1Char('(') + s.categories.selectedEntries().join(QStringLiteral("; ")) +
                     QLatin1Char(')'));
    }
    if (s.whoToFilter) {
        lines.append(QStringLiteral("Who To filtered by : "));
        appendWhoLines(s.whoTo, detailed, lines);
    }
    if (s.excludeEveryone)
        lines.append(QStringLiteral("Tasks to everyone excluded"));
    if (s.whoFromFilter) {
        lines.append(QStringLiteral("Who From filtered by : "));
        appendWhoLines(s.whoFrom, detailed, lines);
    }
    if (s.subjectFilter) {
        lines.append(QStringLiteral("Subject filtered by : "));
        lines.append(kIndent + QStringLiteral("Subject ") +
                     (s.subjectDoesNotContain ? QStringLiteral("does not contain") : QStringLiteral("contains")) +
                     QStringLiteral(" \"") + s.subjectText + QLatin1Char('"'));
        // Whole word alone gives "(Whole word)". Case alone gives " (Case sensitive)", keeping its
        // leading space after the indent.
        if (s.subjectWholeWord || s.subjectCaseSensitive) {
            lines.append(kIndent + (s.subjectWholeWord ? QStringLiteral("(Whole word)") : QString()) +
                         (s.subjectCaseSensitive ? QStringLiteral(" (Case sensitive)") : QString()));
        }
    }
}

} // namespace dv
