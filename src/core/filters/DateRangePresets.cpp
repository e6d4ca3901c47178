/*
 * Computes the spans behind the date-range dialog's presets from a given today. Months come from
 * the first-of-month helpers and the Gregorian day count, weeks from firstDayOfWeek, and years and
 * quarters from today's year. adjustDateSpan and daySpanText apply the dialog's end-before-start
 * rule and its day count.
 */
#include "core/filters/DateRangePresets.h"

#include "core/common/DateHelpers.h"

namespace dv {

QStringList dateRangePresetNames()
{
    return {QStringLiteral("Date range"),  QStringLiteral("This month"),  QStringLiteral("Next month"),
            QStringLiteral("Last month"),  QStringLiteral("This week"),   QStringLiteral("Next week"),
            QStringLiteral("Last week"),   QStringLiteral("This year"),   QStringLiteral("Next year"),
            QStringLiteral("Last year"),   QStringLiteral("1st quarter"), QStringLiteral("2nd quarter"),
            QStringLiteral("3rd quarter"), QStringLiteral("4th quarter")};
}

QDate firstDayOfWeek(const QDate &day, bool weekStartsSunday)
{
    // Qt numbers Monday 1 .. Sunday 7.
    const int back = weekStartsSunday ? day.dayOfWeek() % 7 : day.dayOfWeek() - 1;
    return day.addDays(-back);
}

namespace {

DateSpan wholeMonth(const QDate &first)
{
    // Expects the first of a month. The end day comes from the Gregorian count, e.g. 29 for
    // February 2024.
    return {first, QDate(first.year(), first.month(), daysInMonthGregorian(first.month(), first.year()))};
}

DateSpan week(const QDate &day, bool weekStartsSunday)
{
    const QDate first = firstDayOfWeek(day, weekStartsSunday);
    return {first, first.addDays(6)};
}

DateSpan wholeYear(int year) { return {QDate(year, 1, 1), QDate(year, 12, 31)}; }

DateSpan quarter(int year, int n)
{
    // For n = 3, the first month is 7 and the span ends at the last day of month 9, 30 September.
    const int firstMonth = 3 * (n - 1) + 1;
    return {QDate(year, firstMonth, 1), wholeMonth(QDate(year, firstMonth + 2, 1)).end};
}

} // namespace

std::optional<DateSpan> dateRangeForPreset(DateRangePreset preset, const QDate &today, bool weekStartsSunday)
{
    // An invalid today yields no span for any preset.
    if (!today.isValid())
        return std::nullopt;
    const int y = today.year();
    const QDate firstOfMonth(y, today.month(), 1);
    switch (preset) {
    case DateRangePreset::DateRange:
        return std::nullopt;
    case DateRangePreset::ThisMonth:
        return wholeMonth(firstOfMonth);
    case DateRangePreset::NextMonth:
        return wholeMonth(firstOfNextMonth(today));
    case DateRangePreset::LastMonth:
        return wholeMonth(firstOfPrevMonth(today));
    case DateRangePreset::ThisWeek:
        return week(today, weekStartsSunday);
    case DateRangePreset::NextWeek:
        return week(today.addDays(7), weekStartsSunday);
    case DateRangePreset::LastWeek:
        return week(today.addDays(-7), weekStartsSunday);
    case DateRangePreset::ThisYear:
        return wholeYear(y);
    case DateRangePreset::NextYear:
        return wholeYear(y + 1);
    case DateRangePreset::LastYear:
        return wholeYear(y - 1);
    case DateRangePreset::Quarter1:
        return quarter(y, 1);
    case DateRangePreset::Quarter2:
        return quarter(y, 2);
    case DateRangePreset::Quarter3:
        return quarter(y, 3);
    case DateRangePreset::Quarter4:
        return quarter(y, 4);
    }
    return std::nullopt;
}

DateSpan adjustDateSpan(const DateSpan &span)
{
    // Start 10 March with end 5 March becomes 10 to 10 March. A span with an invalid end is
    // returned unchanged.
    if (span.start.isValid() && span.end.isValid() && span.end < span.start)
        return {span.start, span.start};
    return span;
}

// 1 to 31 March gives "31 days"; a single day gives "1 days".
QString daySpanText(const DateSpan &span) { return QStringLiteral("%1 days").arg(span.start.daysTo(span.end) + 1); }

} // namespace dv
