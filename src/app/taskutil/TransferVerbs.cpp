#include "TransferVerbs.h"
#include "Terminal.h"
#include "VerbSupport.h"

#include "core/common/Clock.h"
#include "core/common/Session.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"
#include "core/transfer/Transfer.h"

#include <QDate>
#include <QRegularExpression>
#include <QTextStream>

namespace taskutil {

const char *const kTransferUsage =
    "  taskutil [--alias NAME] transfer out [--from DATE] [--to DATE] [--user ID] FOLDER\n"
    "      writes USERxfer.zip into FOLDER: the user's tasks of the dates (default: today)\n"
    "      and to-dos, through this workstation's filter and the user's privacy\n"
    "      (default: the last user), for Transfer in on another computer\n"
    "  taskutil [--alias NAME] transfer in ARCHIVE [--restrict FROM TO] [--dry-run]\n"
    "      merges a transfer file by Recno; prints one line per record: added|updated|\n"
    "      skipped|deleted|not-transferred|changed-on-both, task|todo, date, time, Recno,\n"
    "      subject, note (tab-separated); --restrict passes over records held here whose\n"
    "      edit date there lies outside the dates\n";

namespace {

using namespace dv;

QString stamp(const QDate &date, const QTime &time, const QString &who)
{
    return (date.toString(Qt::ISODate) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss")) +
            QLatin1Char(' ') + who)
        .trimmed();
}

void printLines(const char *word, const QList<Transfer::Line> &lines, bool conflicts = false)
{
    for (const Transfer::Line &l : lines) {
        QString note = l.reason;
        if (conflicts)
            note = QStringLiteral("here ") + stamp(l.hereEditDate, l.hereEditTime, l.hereEditWho) +
                   QStringLiteral("; there ") + stamp(l.thereEditDate, l.thereEditTime, l.thereEditWho);
        out() << word << '\t' << (l.todo ? "todo" : "task") << '\t' << l.date.toString(Qt::ISODate) << '\t'
              << (l.time.isValid() ? l.time.toString(QStringLiteral("HH:mm:ss")) : QString()) << '\t' << l.recno << '\t'
              << QString(l.subject).replace(QLatin1Char('\t'), QLatin1Char(' ')) << '\t'
              << QString(note).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    }
}

int transferOut(const QString &alias, const QStringList &args)
{
    QDate from, to;
    QString user, folder;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg.startsWith(QLatin1String("--"))) {
            if (i + 1 >= args.size())
                throw usage(QStringLiteral("%1 needs a value").arg(arg));
            const QString &value = args[++i];
            if (arg == QLatin1String("--from"))
                from = isoDate(arg, value);
            else if (arg == QLatin1String("--to"))
                to = isoDate(arg, value);
            else if (arg == QLatin1String("--user"))
                user = value.trimmed().toUpper();
            else
                throw usage(QStringLiteral("Unknown option %1").arg(arg));
            continue;
        }
        if (!folder.isEmpty())
            throw usage(QStringLiteral("One folder only: \"%1\"").arg(arg));
        folder = arg;
    }
    if (folder.isEmpty())
        throw usage(QStringLiteral("transfer out needs a FOLDER"));
    const QDate today = Clock::today();
    if (!from.isValid())
        from = to.isValid() ? to : today;
    if (!to.isValid())
        to = from > today ? from : today;
    if (from > to)
        throw usage(QStringLiteral("--from is later than --to"));
    static const QRegularExpression userId(QStringLiteral("^[A-Z0-9]{1,3}$"));
    user = userOrLastUser(user);
    if (!userId.match(user).hasMatch())
        throw usage(QStringLiteral("A user ID is one to three letters or digits: \"%1\"").arg(user));

    auto store = openStore(alias);
    // Privacy follows the sending user; the filter is this workstation's.
    actAsUser(*store, user);
    FilterSettings filter;
    loadWorkstationFilter(*store, filter);

    Transfer::OutRequest request;
    request.folder = folder;
    request.userId = user;
    request.from = from;
    request.to = to;
    request.filter = &filter;
    const Transfer::OutResult r = Transfer::transferOut(*store, request);
    if (!r.ok)
        throw Exit{1, r.error};
    out() << "Wrote " << r.tasks << " tasks and " << r.todos << " to-dos to " << r.archivePath << Qt::endl;
    return 0;
}

int transferIn(const QString &alias, const QStringList &args)
{
    Transfer::InRequest request;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--dry-run")) {
            request.dryRun = true;
        } else if (arg == QLatin1String("--restrict")) {
            if (i + 2 >= args.size())
                throw usage(QStringLiteral("--restrict needs FROM and TO"));
            request.restrictDates = true;
            request.from = isoDate(arg, args[++i]);
            request.to = isoDate(arg, args[++i]);
        } else if (arg.startsWith(QLatin1String("--"))) {
            throw usage(QStringLiteral("Unknown option %1").arg(arg));
        } else if (!request.archive.isEmpty()) {
            throw usage(QStringLiteral("One archive only: \"%1\"").arg(arg));
        } else {
            request.archive = arg;
        }
    }
    if (request.archive.isEmpty())
        throw usage(QStringLiteral("transfer in needs an ARCHIVE"));
    if (request.restrictDates && request.from > request.to)
        throw usage(QStringLiteral("--restrict: FROM is later than TO"));

    auto store = openStore(alias);
    const Transfer::InResult r = Transfer::transferIn(*store, request);
    if (!r.ok)
        throw Exit{1, r.error};
    QList<Transfer::Line> skipped, deleted;
    for (const Transfer::Line &l : r.skipped)
        (l.deletedHere ? deleted : skipped) << l;
    printLines("added", r.added);
    printLines("updated", r.updated);
    printLines("skipped", skipped);
    printLines("deleted", deleted);
    printLines("not-transferred", r.notTransferred);
    printLines("changed-on-both", r.changedOnBoth, true);
    out() << (request.dryRun ? "Would add " : "Added ") << r.added.size() << ", updated " << r.updated.size()
          << ", skipped " << r.skipped.size() << ", not transferred " << r.notTransferred.size()
          << ", changed on both computers " << r.changedOnBoth.size() << Qt::endl;
    return 0;
}

} // namespace

int transferCommand(const QString &alias, const QStringList &args)
{
    return runVerb(QStringLiteral("transfer"), [&] {
        const QString direction = args.value(0);
        if (direction == QLatin1String("out"))
            return transferOut(alias, args.mid(1));
        if (direction == QLatin1String("in"))
            return transferIn(alias, args.mid(1));
        throw usage(QStringLiteral("transfer needs out or in"));
    });
}

} // namespace taskutil
