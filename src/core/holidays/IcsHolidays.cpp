/*
 * Turns an iCalendar file into holiday records with libical, then hands each record to the shared
 * holiday import. readIcsHolidayFile opens the file and checks its size; readIcsHolidays checks
 * the bytes, the UTF-8 text and the calendar framing, and refuses the whole file on any libical
 * parse error. It then walks the VEVENTs: an all-day event becomes either a one-time span or,
 * through applyRule, an annual fixed or floating rule, and every other event is listed in skipped
 * with a reason. A file either fails with an error and no holidays, or gives its holidays in file
 * order. importIcsHoliday stores the fields through importHolidayRecord without a key.
 */
#include "core/holidays/IcsHolidays.h"

#include "core/datastore/Table.h"
#include "core/holidays/HolidayRule.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"

#include <QFile>
#include <QStringDecoder>

#include <libical/ical.h>

#include <memory>

namespace dv {

namespace F = Fields::Holidays;

QString IcsHoliday::name() const { return fields.asString(F::Holiday); }

QString IcsHoliday::whenText() const { return holidayWhenText(fields); }

namespace {

struct ComponentDeleter {
    // The deleter frees the whole parsed tree when the ComponentPtr leaves scope, early error
    // returns included.
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Other dates are built straight from the fields, so digits that name no real day give an invalid
// QDate.
QDate toDate(const icaltimetype &t) { return icaltime_is_null_time(t) ? QDate() : QDate(t.year, t.month, t.day); }

// The entries of a BY list up to its end marker.
QList<short> byList(const short *values, int size)
{
    QList<short> list;
    // A list ends at its end marker or at its array size, whichever comes first.
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        list << values[i];
    return list;
}

QString summaryOf(icalcomponent *event)
{
    const char *s = icalcomponent_get_summary(event);
    // simplified trims the summary and collapses runs of whitespace to single spaces.
    return s ? QString::fromUtf8(s).simplified() : QString();
}

// The first parse error libical noted in the component or its children.
QString firstError(icalcomponent *component)
{
    // The loop returns on its first pass; the search goes depth-first through the children.
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char *text = icalproperty_get_xlicerror(p);
        return text ? QString::fromUtf8(text) : QStringLiteral("parse error");
    }
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        const QString e = firstError(c);
        if (!e.isEmpty())
            return e;
    }
    return QString();
}

void setAnnual(MapRecord &r, const QDate &start)
{
    r.set(F::Fixed, false);
    r.set(F::Imonth, start.month());
    r.set(F::MonthDay, start.day());
    // Nth and DayOfWeek get 1 even for a fixed-date rule; applyRule overwrites them for a floating
    // one.
    r.set(F::Nth, 1);
    r.set(F::DayOfWeek, 1);
}

// Fills r from the event's repeat rule; false (with the reason) when the
// rule is not one the holiday rules can keep.
bool applyRule(MapRecord &r, const icalrecurrencetype &rule, const QDate &start, int days, QString &reason)
{
    reason = QStringLiteral("repeat rule cannot be kept");
    // Only a plain yearly repeat passes: an interval above 1 or a COUNT is refused.
    if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.interval > 1 || rule.count > 0)
        return false;
    // A BY part other than month, month day or weekday makes the rule one the holiday fields
    // cannot hold.
    if (!byList(rule.by_second, ICAL_BY_SECOND_SIZE).isEmpty() ||
        !byList(rule.by_minute, ICAL_BY_MINUTE_SIZE).isEmpty() || !byList(rule.by_hour, ICAL_BY_HOUR_SIZE).isEmpty() ||
        !byList(rule.by_year_day, ICAL_BY_YEARDAY_SIZE).isEmpty() ||
        !byList(rule.by_week_no, ICAL_BY_WEEKNO_SIZE).isEmpty() ||
        !byList(rule.by_set_pos, ICAL_BY_SETPOS_SIZE).isEmpty())
        return false;
    // An annual holiday covers one day, so a repeat over several days is refused.
    if (days != 1) {
        reason = QStringLiteral("repeats over several days");
        return false;
    }
    const QList<short> months = byList(rule.by_month, ICAL_BY_MONTH_SIZE);
    const QList<short> monthDays = byList(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const QList<short> weekdays = byList(rule.by_day, ICAL_BY_DAY_SIZE);
    // BYMONTH may only name the start's own month.
    if (!months.isEmpty() && (months.size() != 1 || months[0] != start.month()))
        return false;
    setAnnual(r, start);
    if (weekdays.isEmpty()) {
        // Without weekdays, BYMONTHDAY may only name the start's own day.
        if (!monthDays.isEmpty() && (monthDays.size() != 1 || monthDays[0] != start.day()))
            return false;
        r.set(F::Floating, false);
    } else {
        // The nth (or last) weekday of the month: BYMONTH=11;BYDAY=4TH.
        if (weekdays.size() != 1 || months.isEmpty() || !monthDays.isEmpty())
            return false;
        const int position = icalrecurrencetype_day_position(weekdays[0]);
        const int weekday = int(icalrecurrencetype_day_day_of_week(weekdays[0])); // 1 = Sunday
        // Position -1 means the last weekday; positions 1 to 4 are kept, and 0 (every such
        // weekday), 5, -2 and others are refused.
        if (weekday < 1 || weekday > 7 || !(position == -1 || (position >= 1 && position <= 4)))
            return false;
        const int nth = position == -1 ? 5 : position;
        // The start must be that weekday: with the 1st on weekday 3 and BYDAY=4TH (weekday 5), the
        // fourth Thursday is the 1 + 2 + 21 = 24th, so the start must be the 24th.
        if (nthWeekdayOfMonth(start.year(), start.month(), nth, weekday) != start.day())
            return false;
        r.set(F::Floating, true);
        r.set(F::Nth, nth);
        r.set(F::DayOfWeek, weekday);
        // This is the same MonthDay that the save rules derive: nth 4 and weekday 5 give 26.
        r.set(F::MonthDay, (nth - 1) * 7 + weekday);
    }
    const QDate until = toDate(rule.until);
    // Without UNTIL, QUntil is false and the rule runs perpetually.
    r.set(F::QUntil, until.isValid());
    if (until.isValid())
        r.set(F::Until, until);
    return true;
}

IcsHolidayFile fail(const QString &error)
{
    IcsHolidayFile f;
    f.error = error;
    return f;
}

} // namespace

IcsHolidayFile readIcsHolidays(QIODevice &device)
{
    const QString notIcs = QStringLiteral("The file is not an iCalendar (.ics) file.");
    // Reading one byte past the limit shows an oversized stream without reading the rest of it.
    const QByteArray bytes = device.read(kMaxIcsFileSize + 1);
    if (bytes.size() > kMaxIcsFileSize)
        return fail(QStringLiteral("The file is larger than %1 MB: too large for a holiday calendar.")
                        .arg(kMaxIcsFileSize / (1024 * 1024)));
    // A NUL byte means binary data, not calendar text.
    if (bytes.contains('\0'))
        return fail(notIcs);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Any invalid UTF-8 sequence refuses the file.
    if (decoder.hasError())
        return fail(notIcs);
    const QString start = text.trimmed();
    if (!start.startsWith(QLatin1String("BEGIN:VCALENDAR"), Qt::CaseInsensitive))
        return fail(notIcs);

    const QByteArray utf8 = text.toUtf8();
    // A file that lacks its closing END:VCALENDAR is taken as cut short.
    if (!utf8.trimmed().toUpper().endsWith("END:VCALENDAR"))
        return fail(QStringLiteral("The iCalendar file is not well formed: it is cut short."));
    // This keeps libical from aborting on an error; errors are then left in the tree for
    // firstError to find.
    icalerror_set_errors_are_fatal(0);
    ComponentPtr calendar(icalparser_parse_string(utf8.constData()));
    icalerror_clear_errno();
    // A null result, or a top component other than a VCALENDAR, is refused.
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        return fail(QStringLiteral("The iCalendar file is not well formed: it holds no single calendar."));
    // A single parse error anywhere refuses the whole file.
    const QString error = firstError(calendar.get());
    if (!error.isEmpty())
        return fail(QStringLiteral("The iCalendar file is not well formed: %1").arg(error));

    IcsHolidayFile file;
    // Only VEVENT children are read; other components are passed over without a skipped line.
    for (icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        const QString name = summaryOf(event);
        // The label names the event in skipped lines, even when it has no summary.
        const QString label = name.isEmpty() ? QStringLiteral("(no name)") : name;
        const icaltimetype dtstart = icalcomponent_get_dtstart(event);
        // libical takes any digits for a date: the calendar decides.
        if (icaltime_is_null_time(dtstart) || !toDate(dtstart).isValid())
            return fail(
                QStringLiteral("The iCalendar file is not well formed: the event \"%1\" has no valid start date.")
                    .arg(label));
        // A start date with a time marks a timed event.
        if (!dtstart.is_date) {
            file.skipped << label + QStringLiteral(": not an all-day event");
            continue;
        }
        if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
            file.skipped << label + QStringLiteral(": cancelled");
            continue;
        }
        // A RECURRENCE-ID marks an override of one occurrence of a series.
        if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
            file.skipped << label + QStringLiteral(": a changed day of a repeating event");
            continue;
        }
        // A missing name is checked after the other reasons, so a timed or cancelled event without
        // a name is reported for those reasons instead.
        if (name.isEmpty()) {
            file.skipped << label + QStringLiteral(": no name");
            continue;
        }
        const QDate first = toDate(dtstart);
        // An all-day event's end is the day after its last day.
        QDate last = toDate(icalcomponent_get_dtend(event)).addDays(-1);
        // A missing DTEND, or one not after the start, gives a single day.
        if (!last.isValid() || last < first)
            last = first;
        // For a start on the 10th and a last day on the 12th, days is 2 + 1 = 3.
        const int days = int(first.daysTo(last)) + 1;

        MapRecord r;
        r.set(F::Holiday, name);
        r.set(F::Global, true);
        r.set(F::Who, everybodyText());
        r.set(F::QUntil, false);
        r.set(F::Floating, false);
        if (icalproperty *rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)) {
            QString reason;
            if (!applyRule(r, icalproperty_get_rrule(rrule), first, days, reason)) {
                file.skipped << label + QStringLiteral(": ") + reason;
                continue;
            }
        } else {
            // The limit is 29 days, so a span of exactly 29 days is still taken.
            if (days > 29) {
                file.skipped << label + QStringLiteral(": longer than 4 weeks");
                continue;
            }
            r.set(F::Fixed, true);
            r.set(F::FixStart, first);
            r.set(F::FixEnd, last);
            // Imonth and MonthDay come from the start, as the save rules would also set them.
            r.set(F::Imonth, first.month());
            r.set(F::MonthDay, first.day());
            r.set(F::Nth, 1);
            r.set(F::DayOfWeek, 1);
        }
        file.holidays << IcsHoliday{r};
    }
    return file;
}

IcsHolidayFile readIcsHolidayFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Couldn't open \"%1\": %2").arg(path, f.errorString()));
    // Files are size-checked before anything is read; readIcsHolidays checks the size again for
    // other devices.
    if (f.size() > kMaxIcsFileSize)
        return fail(QStringLiteral("The file is larger than %1 MB: too large for a holiday calendar.")
                        .arg(kMaxIcsFileSize / (1024 * 1024)));
    return readIcsHolidays(f);
}

HolidayImportResult importIcsHoliday(Table &holidays, const IcsHoliday &holiday, const QString &userId)
{
    // The empty default key lets importHolidayRecord give the record a new key.
    return importHolidayRecord(holidays, holiday.fields, userId);
}

} // namespace dv
