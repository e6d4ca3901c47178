#pragma once

#include "core/datastore/RecordView.h"
#include "core/holidays/HolidayImport.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace dv {

class Table;

// A holiday read from an iCalendar file, as the holiday fields it will be
// stored with (Holiday, Fixed, FixStart, FixEnd, Floating, Imonth, MonthDay,
// Nth, DayOfWeek, QUntil, Until, Global, Who).
struct IcsHoliday {
    MapRecord fields;
    QString name() const;
    // The rule as the holiday list describes it (holidayWhenText).
    QString whenText() const;
};

// What an iCalendar file offers. With an error nothing was taken from it.
struct IcsHolidayFile {
    QList<IcsHoliday> holidays; // in file order
    QStringList skipped;        // one "name: reason" line per event not taken
    QString error;
};

// Files larger than this are refused: a calendar of public holidays is a few
// kilobytes.
constexpr qint64 kMaxIcsFileSize = 2 * 1024 * 1024;

// Reads the all-day events of an iCalendar file. An event without a repeat
// rule becomes a one-time holiday over its days (at most 29 of them); one
// that repeats every year on its date, or on the nth (or last) weekday of its
// month, an annual holiday (ending with the rule's UNTIL date). Timed events,
// cancelled events, changed occurrences of a series and other repeat rules
// are skipped with a reason. A file that is too large, not text, not
// iCalendar or not well formed gives an error and no holidays.
IcsHolidayFile readIcsHolidays(QIODevice &device);
IcsHolidayFile readIcsHolidayFile(const QString &path);

// Stores one holiday for everybody through the handle (its save rules run on
// post) under a new key, unless the table already holds a holiday of the
// same name (letter case ignored) and the same days: AlreadyPresent.
// NotSaved when the store refuses it; nothing is left in edit. A lost server
// is thrown, not counted.
HolidayImportResult importIcsHoliday(Table &holidays, const IcsHoliday &holiday, const QString &userId);

} // namespace dv
