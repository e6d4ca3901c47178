#pragma once

#include <QDate>
#include <QString>

namespace dv {

class RecordView;
class Table;

// Day of the month of the nth weekday (1 = Sunday .. 7 = Saturday) of a
// month; nth 5 or more means the last one. 0 when there is none (nth below
// 1, a weekday outside 1..7, an invalid month).
int nthWeekdayOfMonth(int year, int month, int nth, int weekday);

// One holiday record, read once: a one-time span, or an annual rule on a
// specific or a floating day of its month.
struct HolidayRule {
    QString name;       // Holiday
    QString who;        // Who
    bool fixed = false; // Fixed: FixStart..FixEnd
    int fixStart = 0;   // day numbers
    int fixEnd = 0;
    bool floating = false; // Floating: the Nth DayOfWeek of Imonth
    int month = 0;         // Imonth
    int monthDay = 0;      // MonthDay
    int nth = 0;           // Nth
    int dayOfWeek = 0;     // DayOfWeek, 1 = Sunday
    bool hasUntil = false; // QUntil
    int until = 0;         // Until as a day number; 0 when empty
    bool untilEmpty = true;
    bool global = false; // Global

    static HolidayRule fromRecord(const RecordView &record);

    // The holiday is in force on the day and concerns the user: not past its
    // Until date (an empty Until ends it before any date), and global or
    // naming the user in Who (a plain substring test).
    bool applies(const QString &userId, int day) const;
    // The rule falls on the date (year, month, day of month, day number)
    // and applies to the user.
    bool matches(const QString &userId, int year, int month, int dayOfMonth, int day) const;
};

bool holidayApplies(const RecordView &holiday, const QString &userId, const QDate &date);

// The "When" description of a rule shown in the holiday list and report,
// with the regional month and weekday names; empty when the rule is incomplete.
QString holidayWhenText(const RecordView &holiday);

// Rules every save of a holiday record keeps (the record is in edit): a
// one-time holiday files under the month and day of its start; a floating
// rule's MonthDay is (Nth - 1) * 7 + DayOfWeek; a global holiday's Who is
// "Everybody".
void applyHolidaySaveRules(Table &holiday);

} // namespace dv
