/*
 * Builds the day preview's text lines from a holiday list and from one day's records on an events
 * handle, each group headed by its count.
 */
#include "core/calendar/DayPreviewLines.h"

#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"

namespace dv::DayPreviewLines {

QStringList holidayLines(const QStringList &holidays)
{
    if (holidays.isEmpty())
        return {};
    QStringList lines;
    lines << QString::number(holidays.size()) + QStringLiteral(" Holidays");
    lines << holidays;
    lines << QString();
    return lines;
}

QStringList taskLines(Table &handle, const QDate &date, const Table::Filter &accepts)
{
    // A date with no record gives no lines at all.
    if (!handle.findKey({date}))
        return {};
    const QString &dateField = Fields::Events::Date;
    const QString &doneField = Fields::Events::Done;
    QStringList pending, done;
    // One pass over the day's records gives both groups in index order.
    for (; !handle.eof() && handle.asDate(dateField) <= date; handle.next()) {
        // With no filter every record of the day counts.
        if (accepts && !accepts(handle))
            continue;
        const QString line = DisplayFormats::timeText(handle.asTime(Fields::Events::Time)) + QLatin1Char('\t') +
                             handle.asString(Fields::Events::Subject);
        (handle.asBoolean(doneField) ? done : pending) << line;
    }
    QStringList lines;
    if (!pending.isEmpty()) {
        lines << QString::number(pending.size()) + QStringLiteral(" Pending tasks") << QString();
        lines << pending;
    }
    if (!done.isEmpty()) {
        // The blank separator only goes between two groups, so a day with only completed tasks
        // starts with its count line.
        if (!pending.isEmpty())
            lines << QString();
        lines << QString::number(done.size()) + QStringLiteral(" Completed tasks") << QString();
        lines << done;
    }
    return lines;
}

} // namespace dv::DayPreviewLines
