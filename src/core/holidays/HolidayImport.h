#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace dv {

class RecordView;
class Store;
class Table;
struct BuiltInHoliday;

// What became of one holiday offered for import.
enum class HolidayImportResult {
    Imported,
    AlreadyPresent, // the table already holds it (same key, or for a file the same holiday)
    NotSaved,       // the line could not be read or the store refused the record
};

// One record an import of a built-in holiday offered: the day of a one-time
// holiday (null for a yearly rule) and what became of it.
struct HolidayImportStep {
    QDate date;
    HolidayImportResult result;
};

// Counts of an import, and the closing message made of them:
// "12 imported, 2 already present" (", 1 not saved" when some failed).
struct HolidayImportCount {
    int imported = 0;
    int present = 0;
    int notSaved = 0;

    void add(HolidayImportResult result);
    void add(const QList<HolidayImportStep> &steps);
    QString text() const;
};

// Imports one line of the import dialog (the rule text, a tab, the name) as
// an annual holiday for everybody through the given handle, whose save rules
// (applyHolidaySaveRules) run on post. The record is stamped as added now by
// userId, as a holiday added by hand is. The key is the name (cut to the key
// field), so a holiday imported twice is refused by the table and reported as
// AlreadyPresent; any other refusal is NotSaved. Either way nothing is left
// in edit. A lost server is no refusal of one line: its error is thrown, so
// that the import stops and says so. Month and weekday words are read with
// the regional short names, then with the English ones the rule codes use; a
// line that matches neither is NotSaved rather than filed under January.
HolidayImportResult importHolidayLine(Table &holidays, const QString &line, const QString &userId);

// Imports a built-in holiday: a yearly rule as importHolidayLine does (one
// step with a null date); a computed one as a one-time holiday for everybody
// on each of its days from today on (builtInHolidayDates), one step a day,
// each kept apart from a holiday of the same name on the same day the table
// already holds, as importHolidayRecord does. Their keys are the day and the
// name ("2027-03-26 Good Friday", cut to the key field), so that the list
// shows them in date order within their month.
QList<HolidayImportStep> importBuiltInHoliday(Table &holidays, const BuiltInHoliday &holiday, const QString &userId);

// Stores one holiday (its fields Holiday, Global, Who, Fixed, FixStart,
// FixEnd, Floating, Nth, DayOfWeek, Imonth, MonthDay, Until, QUntil) through
// the handle (its save rules run on post) under the given key (cut to the
// key field; a new makeRecno key when empty), stamped as added
// now by userId, unless the table already holds a holiday of the same name
// (letter case ignored) and the same days: AlreadyPresent. NotSaved when the
// store refuses it; nothing is left in edit. A lost server is thrown, not
// counted.
// Imports built-in holidays (those of a country, builtInHolidays) through a
// holiday handle of its own on the store, whose save rules run on every
// post, each as importBuiltInHoliday does. onStep, when given, hears every
// record offered, in order. Returns the counts.
using BuiltInImportStep = std::function<void(const BuiltInHoliday &holiday, const HolidayImportStep &step)>;
HolidayImportCount importBuiltInHolidays(Store &store, const QList<BuiltInHoliday> &holidays, const QString &userId,
                                         const BuiltInImportStep &onStep = {});

HolidayImportResult importHolidayRecord(Table &holidays, const RecordView &holiday, const QString &userId,
                                        const QString &key = QString());

} // namespace dv
