#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

// The public holidays of 23 countries built into the program, for the import
// dialog and `taskutil holidays import`. Each entry is a rule code of five
// characters and a name. A code is either a specific day, "MmmDD" (Dec25), or
// a floating day, "NDMmm": N the ordinal 1..4 or 5 for the last, D the weekday
// 1 = Sunday .. 7 = Saturday, then the month (45Nov, the fourth Thursday of
// November).
//
// Holidays that no such rule can follow are computed from their definition
// and imported as one-time holidays, one for each of the next ten years:
// - "E+39", "E-2", "E+0": days after (or before) Gregorian Easter Sunday;
// - "2<May25": weekday D (1 = Sunday) before the date, the Monday before
//   25 May (Victoria Day);
// - "7>Jun20": weekday D on or after the date, the Saturday between 20 and
//   26 June (Midsummer Day);
// - "EqMar", "EqSep": the day of the March or September equinox in Japan
//   (equinoxDay).
struct BuiltInHoliday {
    int country; // position in builtInHolidayCountries()
    QString code;
    QString name;

    // True for a holiday imported as one-time holidays (see above).
    bool computed() const;
};

// How many years of a computed holiday an import offers.
constexpr int kComputedHolidayYears = 10;

// The 23 countries in the order the dialog lists them, Australia first.
QStringList builtInHolidayCountries();
// The position of a country, compared without regard to case; -1 when unknown.
int builtInHolidayCountry(const QString &name);
// The entries of one country in date order of the given year (entries on
// the same day in table order); empty for an unknown position. Without a
// year, the current one.
QList<BuiltInHoliday> builtInHolidays(int country, int year);
QList<BuiltInHoliday> builtInHolidays(int country);
// Every entry, grouped by country in country order, in table order.
QList<BuiltInHoliday> allBuiltInHolidays();

// Gregorian Easter Sunday of a year (1583 and later).
QDate easterSunday(int year);
// The day of the March (month 3) or September (9) equinox in Japan Standard
// Time, the day Japan's equinox holidays fall on; invalid outside 1980 to
// 2099, which the approximation covers.
QDate equinoxDay(int year, int month);
// The day a rule code gives in a year (any kind of code); invalid for an
// unreadable code.
QDate builtInHolidayDate(const QString &code, int year);
// The days a computed holiday is imported on: the next
// kComputedHolidayYears of them from the given day on (that day included).
// Empty for a yearly rule.
QList<QDate> builtInHolidayDates(const BuiltInHoliday &holiday, const QDate &from);
// What the import lists beside a computed holiday: "one-time, 2027 to 2036";
// empty for a yearly rule.
QString builtInHolidayNote(const BuiltInHoliday &holiday, const QDate &from);

// A rule code as the user reads it: "Dec 25th", "Jan 1st", "4th Thu in Nov",
// "Last Mon in May", "2 days before Easter", "Easter Sunday", "39 days after
// Easter", "Mon before May 25th", "Sat between Jun 20th and 26th", "Equinox
// in Mar". Weekdays
// take the short names of the regional settings. An unreadable code is
// returned as it is.
QString holidayRuleText(const QString &code);
// The number with its English ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 21st.
QString ordinalText(int n);

// The line the import dialog shows: the rule text, a tab, the name; for a
// computed holiday then a tab and its note (builtInHolidayNote).
QString builtInHolidayLine(const BuiltInHoliday &holiday, const QDate &from);
// The rule text, a tab and the name: the line importHolidayLine reads.
QString builtInHolidayLine(const BuiltInHoliday &holiday);

} // namespace dv
