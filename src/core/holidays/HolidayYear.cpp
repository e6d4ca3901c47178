/*
 * Lists the holiday dates of a year in one of two ways. With a user, it asks findHolidays about
 * each day inside one HolidayLookupBatch, so that the rule cache checks the store's change stamp
 * once for the whole year. Without a user, it reads each rule once, expands it over the year, and
 * stable-sorts the result by date.
 */
#include "core/holidays/HolidayYear.h"

#include "core/datastore/DayCount.h"
#include "core/datastore/Table.h"
#include "core/holidays/HolidayFinder.h"
#include "core/holidays/HolidayRule.h"

#include <algorithm>

namespace dv {

QList<HolidayOnDate> holidaysInYear(Table &holidays, int year, const QString &userId)
{
    QList<HolidayOnDate> result;
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    if (!userId.isEmpty()) {
        // A single batch covers all 365 or 366 lookups.
        HolidayLookupBatch batch(holidays);
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            QStringList found;
            findHolidays(holidays, userId, false, &found, d);
            for (const QString &line : std::as_const(found)) {
                const int tab = line.indexOf(QLatin1Char('\t'));
                // Each line found holds the name before the tab and the Who text after it.
                result.append({d, line.left(tab), line.mid(tab + 1)});
            }
        }
        return result;
    }
    // Every rule's days in the year, read in table order.
    for (holidays.first(); !holidays.eof(); holidays.next()) {
        HolidayRule rule = HolidayRule::fromRecord(holidays);
        // Setting global makes applies ignore Who, while Until is still checked.
        rule.global = true; // whoever it is for
        const auto add = [&](const QDate &d) {
            // Dates outside the year and invalid dates are dropped here, whatever kind of rule
            // gave them.
            if (d.isValid() && d.year() == year && rule.applies(QString(), dayNumber(d)))
                result.append({d, rule.name, rule.who});
        };
        if (rule.fixed) {
            // The span is clipped to the year: a span from late December of the year before to 3
            // January lists only 1 to 3 January.
            for (int day = std::max(rule.fixStart, dayNumber(first)); day <= std::min(rule.fixEnd, dayNumber(last));
                 ++day)
                add(dateFromDayNumber(day));
        } else if (rule.floating) {
            const int day = nthWeekdayOfMonth(year, rule.month, rule.nth, rule.dayOfWeek);
            // nthWeekdayOfMonth gives 0 for an incomplete rule, and such a rule adds nothing.
            if (day > 0)
                add(QDate(year, rule.month, day));
        } else if (rule.month >= 1 && rule.month <= 12) {
            // A day the month lacks, such as 30 February or 29 February in a common year, makes an
            // invalid QDate, which add drops.
            add(QDate(year, rule.month, rule.monthDay));
        }
    }
    // The sort is stable, so holidays on the same day keep the order in which they were found.
    std::stable_sort(result.begin(), result.end(),
                     [](const HolidayOnDate &a, const HolidayOnDate &b) { return a.date < b.date; });
    return result;
}

} // namespace dv
