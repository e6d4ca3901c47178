/*
 * Carries out the export and import verbs for vCalendar and iCalendar files. exportCommand and
 * importCommand pick the format from the first argument inside runVerb and pass the rest to
 * exportVcs, exportIcs or importIcs. Those functions report bad arguments by throwing usage(...)
 * and other failures by throwing Exit{1, message}. The two ics verbs share parseIcsArgs, then open
 * the store and act as the chosen user before they build a DataModule over it. An import is
 * planned in full and printed before anything is written, so a dry run prints the same lines that
 * a real run prints.
 */
#include "ExchangeVerbs.h"
#include "Terminal.h"
#include "VerbSupport.h"

#include "core/common/Session.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/exchange/IcsExchange.h"
#include "core/exchange/VCalendar.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"

#include <QRegularExpression>
#include <QTextStream>

namespace taskutil {

// The help lines for these verbs; the import columns are listed in the order importIcs prints
// them.
const char *const kExchangeUsage =
    "  taskutil [--alias NAME] export vcs KEY FILE      one task (KEY: its Recno) as a vCalendar file\n"
    "  taskutil [--alias NAME] export ics [--from DATE] [--to DATE] [--user ID] FILE\n"
    "      the tasks the user sees (their privacy; default: the last user) as an iCalendar\n"
    "      file, replaced whole: for a calendar feed that phones subscribe to\n"
    "  taskutil [--alias NAME] import ics FILE [--from DATE] [--to DATE] [--user ID] [--dry-run]\n"
    "      adds the file's events as tasks of the user (repeating events within the dates);\n"
    "      prints one line per event: add|update|exists|deleted|unsupported, date, time,\n"
    "      minutes, UID, subject, reason (tab-separated)\n";

namespace {

using namespace dv;

// The options shared by the ics verbs, and the one file name.
struct IcsArgs {
    // Null when not given; the order check runs only when both dates are set, so either end may
    // stay open.
    QDate from, to;
    // Trimmed and upper-cased; empty means no --user was given, and the choice is then left to
    // userOrLastUser.
    QString user;
    QString file;
    bool dryRun = false;
};

// Options and the file name may come in any order. For export, --dry-run is not a flag but an
// unknown option: with "--dry-run out.ics" it takes out.ics as its value and then fails as
// unknown.
IcsArgs parseIcsArgs(const QStringList &args, bool import)
{
    IcsArgs a;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (import && arg == QLatin1String("--dry-run")) {
            a.dryRun = true;
            continue;
        }
        if (arg.startsWith(QLatin1String("--"))) {
            if (i + 1 >= args.size())
                throw usage(QStringLiteral("%1 needs a value").arg(arg));
            const QString &value = args[++i];
            if (arg == QLatin1String("--from"))
                a.from = isoDate(arg, value);
            else if (arg == QLatin1String("--to"))
                a.to = isoDate(arg, value);
            else if (arg == QLatin1String("--user"))
                a.user = value.trimmed().toUpper();
            else
                throw usage(QStringLiteral("Unknown option %1").arg(arg));
            continue;
        }
        if (!a.file.isEmpty())
            throw usage(QStringLiteral("One file only: \"%1\"").arg(arg));
        a.file = arg;
    }
    if (a.file.isEmpty())
        throw usage(QStringLiteral("A file name is missing"));
    if (a.from.isValid() && a.to.isValid() && a.from > a.to)
        throw usage(QStringLiteral("--from is later than --to"));
    // The check runs after the loop on the upper-cased ID, so "ab1" passes as AB1 and "ABCD"
    // fails.
    static const QRegularExpression userId(QStringLiteral("^[A-Z0-9]{1,3}$"));
    if (!a.user.isEmpty() && !userId.match(a.user).hasMatch())
        throw usage(QStringLiteral("A user ID is one to three letters or digits: \"%1\"").arg(a.user));
    return a;
}

// Takes exactly KEY and FILE and no options. The key goes in as a one-field key, and unlike the
// ics verbs no user is set first.
int exportVcs(const QString &alias, const QStringList &args)
{
    if (args.size() != 2)
        throw usage(QStringLiteral("export vcs needs KEY and FILE"));
    auto store = openStore(alias);
    DataModule data(*store);
    QString error;
    if (!exportVCalendarFile(data, {args[0]}, args[1], &error))
        throw Exit{1, error};
    out() << "Wrote task " << args[0] << " to " << args[1] << Qt::endl;
    return 0;
}

int exportIcs(const QString &alias, const QStringList &args)
{
    const IcsArgs a = parseIcsArgs(args, false);
    auto store = openStore(alias);
    // Privacy follows the user, and imported tasks get their stamps.
    actAsUser(*store, userOrLastUser(a.user));
    DataModule data(*store);
    IcsExportRequest request;
    request.from = a.from;
    request.to = a.to;
    // Read from the session after actAsUser has run, not from a.user, which may be empty.
    request.userId = Session::current().currentUserId;
    // A feed holds what the user may see, whatever filter a workstation has on.
    request.throughFilter = false;
    const IcsExportResult r = exportIcsFile(data, request, a.file);
    if (!r.ok)
        throw Exit{1, r.error};
    out() << "Wrote " << r.written << " tasks to " << a.file << Qt::endl;
    return 0;
}

int importIcs(const QString &alias, const QStringList &args)
{
    const IcsArgs a = parseIcsArgs(args, true);
    auto store = openStore(alias);
    // Privacy follows the user, and imported tasks get their stamps.
    actAsUser(*store, userOrLastUser(a.user));
    DataModule data(*store);
    const IcsImportPlan plan = planIcsImport(data, a.file, a.from, a.to);
    if (!plan.ok())
        throw Exit{1, plan.error};
    for (const IcsImportItem &it : plan.items) {
        // All-day events and events without a valid start get an empty time column; an invalid
        // start also leaves the date column empty.
        const bool hasTime = it.start.isValid() && !it.allDay;
        // Tabs in the subject become spaces, so each event stays one line of seven tab-separated
        // columns.
        out() << icsImportKindWord(it.kind) << '\t' << it.start.date().toString(Qt::ISODate) << '\t'
              << (hasTime ? it.start.time().toString(QStringLiteral("HH:mm")) : QString()) << '\t' << it.minutes << '\t'
              << it.uid << '\t' << QString(it.subject).replace(QLatin1Char('\t'), QLatin1Char(' ')) << '\t' << it.reason
              << '\n';
    }
    // The lines end in a plain newline, not endl, so they are flushed here before a dry run
    // returns or applyIcsImport runs.
    out().flush();
    if (a.dryRun)
        return 0;
    // Applies the plan printed above, not a fresh reading of the file.
    const IcsImportResult r = applyIcsImport(data, plan);
    if (!r.ok)
        throw Exit{1, r.error};
    out() << "Added " << r.added << ", updated " << r.updated << ", left out " << r.skipped << Qt::endl;
    return 0;
}

} // namespace

int exportCommand(const QString &alias, const QStringList &args)
{
    // args.value(0) is empty when no format is given, and that case falls through to the usage
    // fault.
    return runVerb(QStringLiteral("export"), [&] {
        const QString format = args.value(0);
        if (format == QLatin1String("vcs"))
            return exportVcs(alias, args.mid(1));
        if (format == QLatin1String("ics"))
            return exportIcs(alias, args.mid(1));
        throw usage(QStringLiteral("export needs vcs or ics"));
    });
}

int importCommand(const QString &alias, const QStringList &args)
{
    return runVerb(QStringLiteral("import"), [&] {
        if (args.value(0) != QLatin1String("ics"))
            throw usage(QStringLiteral("import needs ics"));
        return importIcs(alias, args.mid(1));
    });
}

} // namespace taskutil
