/*
 * Adds holidays to the holiday table in three ways: from a line of rule text and name as the
 * import dialog shows it, by copying a record unless an equal holiday is already filed in its
 * month, and from the built-in table. There, yearly rules travel as such a line and computed ones
 * become one-day fixed records, one per coming date. Each attempt yields Imported, AlreadyPresent
 * or NotSaved, which HolidayImportCount tallies into a summary. Store errors pass through
 * failedImport, which leaves the handle out of insert or edit state and lets only a lost
 * connection escape, ending the import.
 */
#include "core/holidays/HolidayImport.h"

#include "core/common/Clock.h"
#include "core/common/Recno.h"
#include "core/datastore/RecordView.h"
#include "core/datastore/Table.h"
#include "core/holidays/BuiltInHolidays.h"
#include "core/holidays/HolidayRule.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"

#include <QLocale>

namespace dv {

namespace F = Fields::Holidays;

// The size of the holidays' key field.
constexpr qsizetype RecnoKeySize = 22;

namespace {

// A holiday the store refused: the record in the making is dropped; a key
// already taken means the holiday is there. A lost server is not this
// holiday's fault: the import stops.
HolidayImportResult failedImport(Table &holidays, const EngineError &e)
{
    // Cancelling first means the handle never keeps the half-made record, even when the error is
    // then rethrown.
    if (holidays.state() == Table::State::Insert || holidays.state() == Table::State::Edit)
        holidays.cancel();
    if (e.connectionLost())
        throw e;
    return e.code() == EngineErrorCode::KeyViolation ? HolidayImportResult::AlreadyPresent
                                                     : HolidayImportResult::NotSaved;
}

} // namespace

void HolidayImportCount::add(HolidayImportResult result)
{
    switch (result) {
    case HolidayImportResult::Imported:
        ++imported;
        break;
    case HolidayImportResult::AlreadyPresent:
        ++present;
        break;
    case HolidayImportResult::NotSaved:
        ++notSaved;
        break;
    }
}

void HolidayImportCount::add(const QList<HolidayImportStep> &steps)
{
    for (const HolidayImportStep &step : steps)
        add(step.result);
}

QString HolidayImportCount::text() const
{
    // Reads like "3 imported, 1 already present, 2 not saved"; the last part appears only when
    // something was not saved.
    QString s = QStringLiteral("%1 imported, %2 already present").arg(imported).arg(present);
    if (notSaved > 0)
        s += QStringLiteral(", %1 not saved").arg(notSaved);
    return s;
}

namespace {

// English short names, tried after the regional ones, so a line written in English reads under any
// locale.
const char *const kEnglishMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kEnglishDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// 1..12, or 0 when the word is no month.
int monthOf(const QString &word)
{
    // Regional short names come first, compared without case; the English list is the fallback.
    const QLocale locale;
    for (int m = 1; m <= 12; ++m) {
        if (word.compare(locale.monthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
            return m;
    }
    for (int m = 1; m <= 12; ++m) {
        if (word.compare(QLatin1String(kEnglishMonths[m - 1]), Qt::CaseInsensitive) == 0)
            return m;
    }
    return 0;
}

// 1 = Sunday .. 7, or 0 when the word is no weekday.
int weekdayOf(const QString &word)
{
    const QLocale locale;
    for (int d = 1; d <= 7; ++d) {
        // Turns 1 = Sunday into Qt's 1 = Monday .. 7 = Sunday: d = 1 gives 7, d = 2 gives 1, d = 7
        // gives 6.
        const int qtDay = (d + 5) % 7 + 1;
        if (word.compare(locale.dayName(qtDay, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
            return d;
    }
    for (int d = 1; d <= 7; ++d) {
        if (word.compare(QLatin1String(kEnglishDays[d - 1]), Qt::CaseInsensitive) == 0)
            return d;
    }
    return 0;
}

// What parseRule reads from a rule text: floating rules fill nth and weekday, specific days fill
// monthDay; ok only when every field the kind needs was found.
struct ParsedLine {
    bool ok = false;
    bool floating = false;
    int month = 0, monthDay = 0, nth = 0, weekday = 0;
};

ParsedLine parseRule(const QString &rule)
{
    ParsedLine p;
    const QString head = rule.left(4);
    // Texts of computed holidays such as "2 days before Easter" count as floating here but have no
    // " in ", so their month stays 0 and the line is refused.
    p.floating = rule.startsWith(QLatin1Char('1')) || rule.startsWith(QLatin1Char('2')) ||
                 rule.startsWith(QLatin1Char('3')) || rule.startsWith(QLatin1Char('4')) ||
                 rule.startsWith(QLatin1String("Last"));
    const int space = rule.indexOf(QLatin1Char(' '));
    if (p.floating) {
        const int in = rule.indexOf(QLatin1String(" in "));
        p.month = in >= 0 ? monthOf(rule.mid(in + 4, 3)) : 0;
        // nth defaults to 1; the first four characters are searched for an ordinal word, and
        // "last" in any case gives 5.
        p.nth = 1;
        static const char *const words[] = {"1st", "2nd", "3rd", "4th"};
        for (int i = 0; i < 4; ++i) {
            if (head.contains(QLatin1String(words[i])))
                p.nth = i + 1;
        }
        if (head.contains(QLatin1String("last"), Qt::CaseInsensitive))
            p.nth = 5;
        // The weekday is the word between the ordinal and " in ".
        p.weekday = space >= 0 && in > space ? weekdayOf(rule.mid(space + 1, in - space - 1)) : 0;
        p.ok = p.month > 0 && p.weekday > 0;
    } else {
        // "Dec 25th": the month from "Dec", and the digits after the first space, "25", give the
        // day, which must lie in 1 to 31.
        p.month = monthOf(rule.left(3));
        QString digits;
        for (const QChar c : rule.mid(space + 1)) {
            if (c.isDigit())
                digits += c;
        }
        p.monthDay = digits.toInt();
        p.ok = space > 0 && p.month > 0 && p.monthDay >= 1 && p.monthDay <= 31;
    }
    return p;
}

} // namespace

HolidayImportResult importHolidayLine(Table &holidays, const QString &line, const QString &userId)
{
    const int tab = line.indexOf(QLatin1Char('\t'));
    // A line without a tab has no name to file under, so nothing is written.
    if (tab < 0)
        return HolidayImportResult::NotSaved;
    const QString rule = line.left(tab);
    // The name is cut to 255 characters; a blank one refuses the line.
    const QString name = line.mid(tab + 1).left(255);
    const ParsedLine p = parseRule(rule);
    if (!p.ok || name.trimmed().isEmpty())
        return HolidayImportResult::NotSaved;
    try {
        holidays.append();
        // Fields the import does not name stay empty, whatever the handle's
        // new-record defaults put there.
        for (const QString &field : {F::Until, F::FixStart, F::FixEnd, F::Nth, F::DayOfWeek, F::MonthDay})
            holidays.clear(field);
        const QDateTime now = Clock::now();
        holidays.setValue(F::AddWho, userId);
        holidays.setValue(F::AddDate, now.date());
        holidays.setValue(F::AddTime, now.time());
        holidays.setValue(F::Holiday, name);
        // With the name as Recno, importing the same line again meets a key already taken, which
        // failedImport reports as AlreadyPresent.
        holidays.setValue(F::Recno, name); // cut to the key field's size
        holidays.setValue(F::Imonth, p.month);
        holidays.setValue(F::Floating, p.floating);
        // Only yearly rules come from lines: Fixed and QUntil off, matched by month with either
        // nth and weekday or the day of month.
        holidays.setValue(F::Fixed, false);
        holidays.setValue(F::QUntil, false);
        holidays.setValue(F::Global, true);
        holidays.setValue(F::Who, everybodyText());
        if (p.floating) {
            holidays.setValue(F::Nth, p.nth);
            holidays.setValue(F::DayOfWeek, p.weekday);
        } else {
            holidays.setValue(F::MonthDay, p.monthDay);
        }
        holidays.post();
        return HolidayImportResult::Imported;
    } catch (const EngineError &e) {
        return failedImport(holidays, e);
    }
}

namespace {

bool sameHoliday(const RecordView &a, const RecordView &b)
{
    // Names match after trimming and without regard to case; Who, Global and Until play no part,
    // so the same holiday filed for other users still counts as present.
    if (a.asString(F::Holiday).trimmed().compare(b.asString(F::Holiday).trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    if (a.asBoolean(F::Fixed) != b.asBoolean(F::Fixed))
        return false;
    // Fixed holidays compare only their date span; yearly ones their kind, month, and either nth
    // with weekday or day of month.
    if (a.asBoolean(F::Fixed))
        return a.asDate(F::FixStart) == b.asDate(F::FixStart) && a.asDate(F::FixEnd) == b.asDate(F::FixEnd);
    if (a.asBoolean(F::Floating) != b.asBoolean(F::Floating) || a.asInteger(F::Imonth) != b.asInteger(F::Imonth))
        return false;
    if (a.asBoolean(F::Floating))
        return a.asInteger(F::Nth) == b.asInteger(F::Nth) && a.asInteger(F::DayOfWeek) == b.asInteger(F::DayOfWeek);
    return a.asInteger(F::MonthDay) == b.asInteger(F::MonthDay);
}

} // namespace

HolidayImportResult importHolidayRecord(Table &holidays, const RecordView &h, const QString &userId, const QString &key)
{
    try {
        // Holidays are filed by month: only that month's records can be the same.
        const int month = h.asInteger(F::Imonth);
        // Starts at the month's first record; the loop leaves the cursor on the next month's first
        // record or at the end.
        for (holidays.findNearest({month}); !holidays.eof() && holidays.asInteger(F::Imonth) == month;
             holidays.next()) {
            if (sameHoliday(holidays, h))
                return HolidayImportResult::AlreadyPresent;
        }
        holidays.append();
        for (const QString &field : {F::Holiday, F::Global, F::Who, F::Fixed, F::FixStart, F::FixEnd, F::Floating,
                                     F::Nth, F::DayOfWeek, F::Imonth, F::MonthDay, F::Until, F::QUntil}) {
            // A null source field stays cleared rather than taking whatever the handle's
            // new-record defaults put there.
            if (h.isNull(field))
                holidays.clear(field);
            else
                holidays.setValue(field, h.value(field));
        }
        // An empty key lets makeRecno supply one.
        holidays.setValue(F::Recno, key.isEmpty() ? makeRecno() : key);
        holidays.setValue(F::AddWho, userId);
        const QDateTime now = Clock::now();
        holidays.setValue(F::AddDate, now.date());
        holidays.setValue(F::AddTime, now.time());
        holidays.post();
        return HolidayImportResult::Imported;
    } catch (const EngineError &e) {
        return failedImport(holidays, e);
    }
}

QList<HolidayImportStep> importBuiltInHoliday(Table &holidays, const BuiltInHoliday &holiday, const QString &userId)
{
    // Yearly rules take the dialog's path: builtInHolidayLine writes rule text and name,
    // importHolidayLine parses them back; the single step carries an invalid date.
    if (!holiday.computed())
        return {{QDate(), importHolidayLine(holidays, builtInHolidayLine(holiday), userId)}};
    QList<HolidayImportStep> steps;
    // Each coming date from today becomes its own one-day fixed record and its own step.
    for (const QDate &day : builtInHolidayDates(holiday, Clock::today())) {
        MapRecord r;
        r.set(F::Holiday, holiday.name);
        r.set(F::Global, true);
        r.set(F::Who, everybodyText());
        r.set(F::Fixed, true);
        r.set(F::FixStart, day);
        r.set(F::FixEnd, day);
        r.set(F::Imonth, day.month());
        r.set(F::MonthDay, day.day());
        r.set(F::Floating, false);
        // sameHoliday ignores Nth and DayOfWeek for fixed records, so these values play no part in
        // finding repeats.
        r.set(F::Nth, 1);
        r.set(F::DayOfWeek, 1);
        r.set(F::QUntil, false);
        // Filed by day, so a month's holidays list in date order. A name too
        // long for the key field gives way to random digits: two holidays of
        // one day whose names begin alike must not take the same key.
        QString key = day.toString(Qt::ISODate) + QLatin1Char(' ') + holiday.name;
        // The ISO date and a space take 11 characters, so a name over 11 ("Easter Sunday", 13)
        // makes the key too long; it becomes the date, a space and the last 11 characters of a
        // makeRecno value, and repeats are then caught by sameHoliday, not by the key.
        if (key.size() > RecnoKeySize)
            key = (day.toString(Qt::ISODate) + QLatin1Char(' ') + makeRecno().right(RecnoKeySize)).left(RecnoKeySize);
        steps << HolidayImportStep{day, importHolidayRecord(holidays, r, userId, key)};
    }
    return steps;
}

HolidayImportCount importBuiltInHolidays(Store &store, const QList<BuiltInHoliday> &holidays, const QString &userId,
                                         const BuiltInImportStep &onStep)
{
    Table table(store, TableNames::Holidays);
    // Save rules run before every post of this import's own handle on the store.
    table.beforePost = [](Table &t) { applyHolidaySaveRules(t); };
    table.open();
    HolidayImportCount count;
    for (const BuiltInHoliday &holiday : holidays) {
        // A lost connection escapes failedImport and ends the whole loop with the exception; every
        // other failure is counted and reported through onStep.
        for (const HolidayImportStep &step : importBuiltInHoliday(table, holiday, userId)) {
            count.add(step.result);
            if (onStep)
                onStep(holiday, step);
        }
    }
    return count;
}

} // namespace dv
