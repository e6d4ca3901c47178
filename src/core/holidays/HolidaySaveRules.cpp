#include "core/datastore/Table.h"
#include "core/holidays/HolidayRule.h"
#include "core/startup/WhoList.h"

namespace dv {

void ApplyHolidaySaveRules(Table &holiday)
{
    // FindHolidays seeks one-time holidays by the month of their start.
    if (holiday.asBoolean(QStringLiteral("Fixed"))) {
        const QDate start = holiday.asDate(QStringLiteral("FixStart"));
        if (start.isValid()) {
            holiday.setValue(QStringLiteral("Imonth"), start.month());
            holiday.setValue(QStringLiteral("MonthDay"), start.day());
        }
    } else if (holiday.asBoolean(QStringLiteral("Floating"))) {
        const int nth = holiday.asInteger(QStringLiteral("Nth"));
        const int weekday = holiday.asInteger(QStringLiteral("DayOfWeek"));
        holiday.setValue(QStringLiteral("MonthDay"), (nth - 1) * 7 + weekday);
    }
    if (holiday.asBoolean(QStringLiteral("Global")))
        holiday.setValue(QStringLiteral("Who"), EverybodyText());
}

} // namespace dv
