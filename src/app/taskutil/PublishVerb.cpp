/*
 * Carries out the publish verb, which writes the calendar as HTML: one month's page to a file, or
 * a year's pages into a folder. parse checks the arguments into a Request before anything is
 * opened. publish then picks the user, opens the store as that user, loads this workstation's
 * filter and builds a WebCalendarSource whose providers feed a WebCalendarWriter. A filter in
 * force is reported on one line first, and its long description is handed to writeYear.
 */
#include "PublishVerb.h"
#include "Terminal.h"
#include "VerbSupport.h"

#include "core/common/Session.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/exchange/WebCalendar.h"
#include "core/exchange/WebCalendarSource.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace taskutil {

namespace {

using namespace dv;

// After parse, exactly one of month and year is set, and target is the month's file or the year's
// folder.
struct Request {
    QDate month;  // month mode: its first day
    int year = 0; // year mode
    QString target;
    bool details = false, notes = false;
    QString user;
};

Request parse(const QStringList &args)
{
    Request r;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--details")) {
            r.details = true;
        } else if (a == QLatin1String("--notes")) {
            r.notes = true;
        } else if (a == QLatin1String("--month") || a == QLatin1String("--year") || a == QLatin1String("--user")) {
            if (i + 1 >= args.size())
                throw usage(QStringLiteral("%1 needs a value").arg(a));
            const QString value = args[++i];
            if (a == QLatin1String("--user")) {
                r.user = value.trimmed().toUpper();
                static const QRegularExpression re(QStringLiteral("^[A-Z0-9]{1,3}$"));
                if (!re.match(r.user).hasMatch())
                    throw usage(QStringLiteral("A user ID is one to three letters or digits: \"%1\"").arg(value));
            } else if (r.month.isValid() || r.year) {
                // A second --month or --year fails here, whichever came first: "--month 2027-03
                // --year 2027" is refused at --year.
                throw usage(QStringLiteral("Give either --month or --year, once"));
            } else if (a == QLatin1String("--month")) {
                // "2027-03" becomes 2027-03-01, while a month such as "2027-13" gives an invalid
                // date and fails.
                r.month = QDate::fromString(value + QStringLiteral("-01"), Qt::ISODate);
                if (!r.month.isValid())
                    throw usage(QStringLiteral("--month takes a month as YYYY-MM: \"%1\"").arg(value));
            } else {
                // Exactly four digits are needed: "27" and "20270" fail the pattern, and "0000"
                // fails as year 0.
                static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
                r.year = re.match(value).hasMatch() ? value.toInt() : 0;
                if (r.year < 1)
                    throw usage(QStringLiteral("--year takes a year such as 2027: \"%1\"").arg(value));
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            throw usage(QStringLiteral("Unknown option %1").arg(a));
        } else if (!r.target.isEmpty()) {
            throw usage(QStringLiteral("Only one FILE or FOLDER: \"%1\"").arg(a));
        } else {
            r.target = a;
        }
    }
    if (!r.month.isValid() && !r.year)
        throw usage(QStringLiteral("publish needs --month YYYY-MM FILE or --year YYYY FOLDER"));
    if (r.target.isEmpty())
        throw usage(r.year ? QStringLiteral("publish --year needs a FOLDER")
                           : QStringLiteral("publish --month needs a FILE"));
    // The name is lower-cased and searched anywhere, so "Page.HTML" passes.
    if (r.month.isValid() && !r.target.toLower().contains(QLatin1String(".htm")))
        throw usage(QStringLiteral("Filename needs \".htm\" or \".html\" extension"));
    return r;
}

int publish(const QString &alias, const QStringList &args)
{
    Request r = parse(args);
    // Resolved before the store is opened, so an empty --user becomes the last user for actAsUser.
    r.user = userOrLastUser(r.user);
    auto store = openStore(alias);
    // Privacy and the holidays follow the user the pages are made for; the
    // filter is this workstation's.
    actAsUser(*store, r.user);
    FilterSettings filter;
    loadWorkstationFilter(*store, filter);
    QStringList filterLines;
    if (filterIsActive(filter)) {
        QStringList compact;
        // The short form goes to standard output now. The long form, kept in filterLines, is
        // handed only to writeYear, so a month page gets none.
        filterSummaryLines(filter, false, compact);
        for (QString &line : compact)
            line = line.trimmed();
        out() << "Filter in force: " << compact.join(QLatin1Char(' ')) << '\n';
        filterSummaryLines(filter, true, filterLines);
    }

    // The source keeps a pointer to filter; both are locals of this call, so filter outlives the
    // source.
    WebCalendarSource source(*store, &filter);
    const WebCalendarWriter writer(source.dayTextProvider(), source.detailLinesProvider());
    QString error;
    if (r.month.isValid()) {
        if (!writer.writeMonthFile(r.target, r.month, r.details, r.notes, &error))
            throw Exit{1, error};
        out() << "Wrote " << r.target << Qt::endl;
        return 0;
    }
    // An existing folder is used as is; a missing one is created along with any missing parents.
    if (!QFileInfo(r.target).isDir() && !QDir().mkpath(r.target))
        throw Exit{1, QStringLiteral("Cannot create the folder %1").arg(r.target)};
    // Each page's path is printed as it is written, and the stream is flushed before the result is
    // checked, so pages written before a failure are still shown.
    const bool written = writer.writeYear(r.target, r.year, r.details, r.notes, filterLines, &error,
                                          [](const QString &path) { out() << "Wrote " << path << '\n'; });
    out().flush();
    if (!written)
        throw Exit{1, error};
    return 0;
}

} // namespace

int publishCommand(const QString &alias, const QStringList &args)
{
    return runVerb(QStringLiteral("publish"), [&] { return publish(alias, args); });
}

} // namespace taskutil
