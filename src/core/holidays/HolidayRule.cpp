#include "core/holidays/HolidayRule.h"

#include "core/common/DateFormats.h"
#include "core/common/DateHelpers.h"
#include "core/common/DayCount.h"
#include "core/datastore/RecordView.h"
#include "core/startup/WhoList.h"

#include <QLocale>

#include <algorithm>

namespace dv {

int NthWeekdayOfMonth(int year, int month, int nth, int weekday)
{
    if (nth < 1 || weekday < 1 || weekday > 7)
        return 0;
    const int length = DaysInMonthGregorian(month, year);
    if (length == 0)
        return 0;
    const QDate first(year, month, 1);
    if (nth >= 5) {
        const int lastWeekday = dayOfWeek(QDate(year, month, length));
        return length - (lastWeekday - weekday + 7) % 7;
    }
    const int day = 1 + (weekday - dayOfWeek(first) + 7) % 7 + (nth - 1) * 7;
    return day <= length ? day : 0;
}

namespace {

struct HolidayFields {
    const QString holiday = QStringLiteral("Holiday");
    const QString who = QStringLiteral("Who");
    const QString fixed = QStringLiteral("Fixed");
    const QString fixStart = QStringLiteral("FixStart");
    const QString fixEnd = QStringLiteral("FixEnd");
    const QString floating = QStringLiteral("Floating");
    const QString imonth = QStringLiteral("Imonth");
    const QString monthDay = QStringLiteral("MonthDay");
    const QString nth = QStringLiteral("Nth");
    const QString dayOfWeek = QStringLiteral("DayOfWeek");
    const QString qUntil = QStringLiteral("QUntil");
    const QString until = QStringLiteral("Until");
    const QString global = QStringLiteral("Global");
};

const HolidayFields &fields()
{
    static const HolidayFields f;
    return f;
}

} // namespace

HolidayRule HolidayRule::fromRecord(const RecordView &r)
{
    const HolidayFields &f = fields();
    HolidayRule rule;
    rule.name = r.asString(f.holiday);
    rule.who = r.asString(f.who);
    rule.fixed = r.asBoolean(f.fixed);
    rule.fixStart = dayNumber(r.asDate(f.fixStart));
    rule.fixEnd = dayNumber(r.asDate(f.fixEnd));
    rule.floating = r.asBoolean(f.floating);
    rule.month = r.asInteger(f.imonth);
    rule.monthDay = r.asInteger(f.monthDay);
    rule.nth = r.asInteger(f.nth);
    rule.dayOfWeek = r.asInteger(f.dayOfWeek);
    rule.hasUntil = r.asBoolean(f.qUntil);
    const QDate until = r.asDate(f.until);
    rule.untilEmpty = !until.isValid();
    rule.until = dayNumber(until);
    rule.global = r.asBoolean(f.global);
    return rule;
}

bool HolidayRule::applies(const QString &userId, int day) const
{
    if (hasUntil && (untilEmpty || until < day))
        return false;
    return global || WhoTextContains(who, userId);
}

bool HolidayRule::matches(const QString &userId, int year, int m, int dayOfMonth, int day) const
{
    if (fixed)
        return fixStart <= day && day <= fixEnd && applies(userId, day);
    if (month != m)
        return false;
    if (floating)
        return NthWeekdayOfMonth(year, m, nth, dayOfWeek) == dayOfMonth && applies(userId, day);
    return monthDay == dayOfMonth && applies(userId, day);
}

bool HolidayApplies(const RecordView &holiday, const QString &userId, const QDate &date)
{
    return HolidayRule::fromRecord(holiday).applies(userId, dayNumber(date));
}

QString HolidayWhenText(const RecordView &holiday)
{
    const HolidayFields &f = fields();
    const QLocale locale;
    const auto dateText = [&](const QString &field) {
        return ShortDateText(holiday.asDate(field));
    };
    if (holiday.asBoolean(f.fixed)) {
        const QDate start = holiday.asDate(f.fixStart);
        if (start == holiday.asDate(f.fixEnd))
            return QStringLiteral("On ") + dateText(f.fixStart) + QStringLiteral(" (1 day only)");
        return QStringLiteral("From ") + dateText(f.fixStart) + QStringLiteral(" thru ")
            + dateText(f.fixEnd);
    }
    const int month = holiday.asInteger(f.imonth);
    if (month < 1 || month > 12)
        return QString();
    const QString monthName = locale.standaloneMonthName(month, QLocale::LongFormat);
    const bool hasUntil = holiday.asBoolean(f.qUntil);
    if (holiday.asBoolean(f.floating)) {
        const int nth = holiday.asInteger(f.nth);
        const int weekday = holiday.asInteger(f.dayOfWeek);
        if (nth < 1 || weekday < 1 || weekday > 7)
            return QString();
        static const char *const words[] = {"First", "Second", "Third", "Fourth", "Last"};
        const int qtWeekday = (weekday + 5) % 7 + 1; // 1 = Sunday -> Qt's 7
        return QStringLiteral("Every ") + QLatin1String(words[std::min(nth, 5) - 1])
            + QLatin1Char(' ') + locale.standaloneDayName(qtWeekday, QLocale::LongFormat)
            + QStringLiteral(" in ") + monthName
            + (hasUntil ? QStringLiteral(" until ") + dateText(f.until)
                        : QStringLiteral(" perpetually"));
    }
    const int day = holiday.asInteger(f.monthDay);
    if (day < 1)
        return QString();
    if (hasUntil)
        return QStringLiteral("Every %1 %2 until %3").arg(monthName).arg(day).arg(dateText(f.until));
    return QStringLiteral("Every %1 %2 perpetually").arg(monthName).arg(day);
}

} // namespace dv
