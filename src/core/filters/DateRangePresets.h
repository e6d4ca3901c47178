#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

// The ready-made date ranges of the date-range dialog ("This week",
// "3rd quarter", ...), in the order the dialog lists them. `DateRange`
// stands for "keep the dates as they are".
enum class DateRangePreset {
    DateRange,
    ThisMonth,
    NextMonth,
    LastMonth,
    ThisWeek,
    NextWeek,
    LastWeek,
    ThisYear,
    NextYear,
    LastYear,
    Quarter1,
    Quarter2,
    Quarter3,
    Quarter4,
};

// A run of whole days, both ends included.
struct DateSpan {
    QDate start;
    QDate end;
    bool operator==(const DateSpan &) const = default;
};

// The captions of the presets, one per DateRangePreset, in its order.
QStringList dateRangePresetNames();

// The first day of the week that contains `day`: a Sunday when weeks start
// on Sunday, else a Monday (a Sunday then belongs to the week that began six
// days earlier).
QDate firstDayOfWeek(const QDate &day, bool weekStartsSunday);

// The span a preset gives for `today`; nothing for DateRange (the dates stay
// as they are). Quarters and years are those of today's year.
std::optional<DateSpan> dateRangeForPreset(DateRangePreset preset, const QDate &today, bool weekStartsSunday);

// The dialog's rule after every change: an end before the start becomes the
// start.
DateSpan adjustDateSpan(const DateSpan &span);
// The day-count text of a span: "%s days" with end - start + 1 ("1 days" too).
QString daySpanText(const DateSpan &span);

} // namespace dv
