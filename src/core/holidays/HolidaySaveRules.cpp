/*
 * Sets the derived fields of a holiday record in edit from its defining fields before it is
 * posted.
 */
#include "core/datastore/Table.h"
#include "core/holidays/HolidayRule.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"

namespace dv {

namespace F = Fields::Holidays;

void applyHolidaySaveRules(Table &holiday)
{
    // findHolidays seeks one-time holidays by the month of their start.
    if (holiday.asBoolean(F::Fixed)) {
        const QDate start = holiday.asDate(F::FixStart);
        // Without a valid start date, Imonth and MonthDay are left as they were.
        if (start.isValid()) {
            holiday.setValue(F::Imonth, start.month());
            holiday.setValue(F::MonthDay, start.day());
        }
    } else if (holiday.asBoolean(F::Floating)) {
        const int nth = holiday.asInteger(F::Nth);
        const int weekday = holiday.asInteger(F::DayOfWeek);
        // For example, the third (Nth 3) weekday 2 gives MonthDay (3 - 1) * 7 + 2 = 16.
        holiday.setValue(F::MonthDay, (nth - 1) * 7 + weekday);
    }
    // A global holiday's Who is overwritten, whatever text it held.
    if (holiday.asBoolean(F::Global))
        holiday.setValue(F::Who, everybodyText());
}

} // namespace dv
