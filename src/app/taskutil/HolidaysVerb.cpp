/*
 * Carries out the holidays verbs: listing a year's holidays, and adding holidays to the store from
 * a country's built-in list or from an iCalendar file. holidaysCommand picks the subcommand inside
 * runVerb. Arguments and the file are checked before the store is opened, so a usage fault or an
 * unreadable file writes nothing. Both imports pass SYS as the user to the import functions. They
 * print one line per holiday with its result word, end with the count's summary line, and return 1
 * when any holiday was not saved.
 */
#include "HolidaysVerb.h"
#include "Terminal.h"
#include "VerbSupport.h"

#include "core/common/Clock.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/holidays/BuiltInHolidays.h"
#include "core/holidays/HolidayImport.h"
#include "core/holidays/HolidayRule.h"
#include "core/holidays/HolidayYear.h"
#include "core/holidays/IcsHolidays.h"
#include "core/records/Tables.h"

#include <QRegularExpression>
#include <QTextStream>

namespace taskutil {

namespace {

using namespace dv;

// The holiday handle of the import: the save rules run on every post.
struct Holidays {
    // beforePost is set before open(), so the save rules are in place for every post made through
    // this handle.
    explicit Holidays(Store &store) : table(store, TableNames::Holidays)
    {
        table.beforePost = [](Table &t) { applyHolidaySaveRules(t); };
        table.open();
    }
    Table table;
};

// NotSaved breaks out to the final return, which also answers any value outside the three cases.
const char *resultWord(HolidayImportResult r)
{
    switch (r) {
    case HolidayImportResult::Imported:
        return "imported";
    case HolidayImportResult::AlreadyPresent:
        return "present";
    case HolidayImportResult::NotSaved:
        break;
    }
    return "not-saved";
}

int list(const QString &alias, const QStringList &args)
{
    // Without --year the list is for the year of Clock::today(); without --user, user stays empty.
    int year = Clock::today().year();
    QString user;
    // Options come in pairs, so i steps by two: with "--year 2026 --user" the check at i = 2 finds
    // no value and fails.
    for (int i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            throw usage(QStringLiteral("%1 needs a value").arg(args[i]));
        const QString &value = args[i + 1];
        if (args[i] == QLatin1String("--year")) {
            bool ok = false;
            year = value.toInt(&ok);
            if (!ok || year < 1 || year > 9999)
                throw usage(QStringLiteral("--year needs a year such as 2026: \"%1\"").arg(value));
        } else if (args[i] == QLatin1String("--user")) {
            // Upper-cased before the check, while the message quotes the value as typed.
            user = value.trimmed().toUpper();
            static const QRegularExpression re(QStringLiteral("^[A-Z0-9]{1,3}$"));
            if (!re.match(user).hasMatch())
                throw usage(QStringLiteral("A user ID is one to three letters or digits: \"%1\"").arg(value));
        } else {
            throw usage(QStringLiteral("Unknown option %1").arg(args[i]));
        }
    }
    auto store = openStore(alias);
    Holidays h(*store);
    // One line per holiday: the ISO date, the name and who, tab-separated.
    for (const HolidayOnDate &d : holidaysInYear(h.table, year, user))
        out() << d.date.toString(Qt::ISODate) << '\t' << d.name << '\t' << d.who << '\n';
    out().flush();
    return 0;
}

int importCountry(const QString &alias, const QStringList &args)
{
    if (args.isEmpty())
        throw usage(QStringLiteral("holidays import needs a country"));
    // A negative index means the country is unknown; the same index picks the country's name from
    // builtInHolidayCountries() for the --only message.
    const int country = builtInHolidayCountry(args[0]);
    if (country < 0)
        throw usage(QStringLiteral("Unknown country \"%1\"; the countries are: %2")
                        .arg(args[0], builtInHolidayCountries().join(QStringLiteral(", "))));
    QList<BuiltInHoliday> chosen = builtInHolidays(country);
    if (args.size() > 1) {
        // --only must come right after the country and must name at least one holiday.
        if (args[1] != QLatin1String("--only") || args.size() < 3)
            throw usage(QStringLiteral("After the country only --only NAME... may follow"));
        QList<BuiltInHoliday> only;
        // Names match case-insensitively and the first match wins. A name given twice is added
        // twice, and the first unknown name fails the whole command.
        for (const QString &name : args.mid(2)) {
            bool found = false;
            for (const BuiltInHoliday &e : std::as_const(chosen)) {
                if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
                    only << e;
                    found = true;
                    break;
                }
            }
            if (!found)
                throw usage(QStringLiteral("%1 has no holiday \"%2\"").arg(builtInHolidayCountries()[country], name));
        }
        chosen = only;
    }
    auto store = openStore(alias);
    // A holiday that moves from year to year comes as a one-time holiday a
    // year: one line for each, with its day.
    const HolidayImportCount count = importBuiltInHolidays(
        *store, chosen, QStringLiteral("SYS"), [](const BuiltInHoliday &e, const HolidayImportStep &step) {
            // Prints the step's date when it has one, and otherwise the rule text of the holiday's
            // code.
            out() << resultWord(step.result) << '\t'
                  << (step.date.isValid() ? step.date.toString(Qt::ISODate) : holidayRuleText(e.code)) << '\t' << e.name
                  << '\n';
        });
    out() << count.text() << Qt::endl;
    return count.notSaved > 0 ? 1 : 0;
}

int importIcs(const QString &alias, const QStringList &args)
{
    if (args.size() != 1)
        throw usage(QStringLiteral("holidays import-ics needs one FILE"));
    const IcsHolidayFile file = readIcsHolidayFile(args[0]);
    if (!file.error.isEmpty())
        throw Exit{1, file.error};
    auto store = openStore(alias);
    Holidays h(*store);
    HolidayImportCount count;
    for (const IcsHoliday &holiday : file.holidays) {
        const HolidayImportResult r = importIcsHoliday(h.table, holiday, QStringLiteral("SYS"));
        // count.add tallies each result, so the summary and the exit code agree with the lines
        // printed.
        count.add(r);
        out() << resultWord(r) << '\t' << holiday.whenText() << '\t' << holiday.name() << '\n';
    }
    // Entries the reader skipped are listed after the imports and do not change the exit code.
    for (const QString &s : file.skipped)
        out() << "skipped\t" << s << '\n';
    out() << count.text() << Qt::endl;
    return count.notSaved > 0 ? 1 : 0;
}

} // namespace

int holidaysCommand(const QString &alias, const QStringList &args)
{
    return runVerb(QStringLiteral("holidays"), [&] {
        const QString sub = args.value(0);
        if (sub == QLatin1String("list"))
            return list(alias, args.mid(1));
        if (sub == QLatin1String("import"))
            return importCountry(alias, args.mid(1));
        if (sub == QLatin1String("import-ics"))
            return importIcs(alias, args.mid(1));
        // With no subcommand the message lists the three choices; otherwise it names the unknown
        // one.
        throw usage(sub.isEmpty() ? QStringLiteral("holidays needs list, import or import-ics")
                                  : QStringLiteral("Unknown holidays command %1").arg(sub));
    });
}

} // namespace taskutil
