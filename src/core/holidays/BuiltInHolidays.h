#pragma once

#include <QString>
#include <QStringList>

namespace dv {

// The public holidays of 23 countries built into the program, for the import
// dialog and `taskutil holidays import`. Each entry is a rule code of five
// characters and a name. A code is either a specific day, "MmmDD" (Dec25), or
// a floating day, "NDMmm": N the ordinal 1..4 or 5 for the last, D the weekday
// 1 = Sunday .. 7 = Saturday, then the month (45Nov, the fourth Thursday of
// November). Holidays that no such rule can follow (those that move with
// Easter or with the equinoxes, and a few that fall on a weekday between two
// dates) are not in the table.
struct BuiltInHoliday {
    int country; // position in BuiltInHolidayCountries()
    QString code;
    QString name;
};

// The 23 countries in the order the dialog lists them, Australia first.
QStringList BuiltInHolidayCountries();
// The position of a country, compared without regard to case; -1 when unknown.
int BuiltInHolidayCountry(const QString &name);
// The entries of one country in table order (empty for an unknown position).
QList<BuiltInHoliday> BuiltInHolidays(int country);
// Every entry, grouped by country in country order.
QList<BuiltInHoliday> AllBuiltInHolidays();

// A rule code as the user reads it: "Dec 25th", "Jan 1st", "4th Thu in Nov",
// "Last Mon in May". Weekdays take the short names of the regional settings.
// An unreadable code is returned as it is.
QString HolidayRuleText(const QString &code);
// The number with its English ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 21st.
QString OrdinalText(int n);

// The line the import dialog shows and imports: the rule text, a tab, the name.
QString BuiltInHolidayLine(const BuiltInHoliday &holiday);

} // namespace dv
