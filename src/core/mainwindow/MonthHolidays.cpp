#include "core/mainwindow/MonthHolidays.h"

#include "core/common/DayCount.h"
#include "core/datastore/Table.h"
#include "core/holidays/HolidayRule.h"

#include <QDate>

namespace dv {

namespace {
void scan(Table &holidays, int from, int to, const QString &userId, int year, int month, std::bitset<32> &days)
{
    const QString imonth = QStringLiteral("Imonth");
    const QDate first(year, month, 1);
    const int length = first.daysInMonth();
    const int firstDay = dayNumber(first);
    holidays.findNearest({from});
    for (; !holidays.eof(); holidays.next()) {
        if (holidays.asInteger(imonth) > to)
            break;
        const HolidayRule rule = HolidayRule::fromRecord(holidays);
        for (int d = 1; d <= length; ++d) {
            if (!days.test(size_t(d)) && rule.matches(userId, year, month, d, firstDay + d - 1))
                days.set(size_t(d));
        }
    }
}
} // namespace

std::bitset<32> HolidayDaysOfMonth(Table &holidays, const QString &userId, int year, int month)
{
    std::bitset<32> days;
    if (month < 1 || month > 12)
        return days;
    // The same months FindHolidays examines for any day of this month.
    if (month == 1) {
        scan(holidays, 12, 12, userId, year, month, days);
        scan(holidays, 1, 2, userId, year, month, days);
    } else {
        scan(holidays, month - 1, month + 1, userId, year, month, days);
    }
    return days;
}

} // namespace dv
