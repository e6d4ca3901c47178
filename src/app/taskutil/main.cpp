// taskutil: the system utility of Dayvault Pro. Creates stores, points aliases
// at them, maintains the users table and shows record locks. Exit codes: 0 ok,
// 1 failure (store, server, file), 2 bad arguments.

#include "ExchangeVerbs.h"
#include "HolidaysVerb.h"
#include "Indexes.h"
#include "MailVerbs.h"
#include "PublishVerb.h"
#include "StatsVerb.h"
#include "Terminal.h"
#include "TransferVerbs.h"

#include "core/common/Session.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterSettings.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/reports/ReportSettings.h"
#include "core/reports/Reports.h"
#include "core/settings/DisplayFormats.h"
#include "core/settings/SettingsStore.h"
#include "core/startup/UserAdmin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace dv;
using taskutil::err;
using taskutil::out;

namespace {

const char *kUsage =
    "usage:\n"
    "  taskutil init FOLDER                         create a data folder with every table\n"
    "  taskutil init --alias NAME                   create every table in the PostgreSQL database an alias names\n"
    "  taskutil alias set NAME FOLDER               point an alias at an SQLite data folder\n"
    "  taskutil alias set NAME postgresql://USER@HOST:PORT/DATABASE\n"
    "  taskutil alias list\n"
    "  taskutil alias remove NAME\n"
    "  taskutil [--alias NAME] user add ID \"FULL NAME\" [--password] [--supervisor]\n"
    "  taskutil [--alias NAME] user list\n"
    "  taskutil [--alias NAME] user rename ID \"FULL NAME\"\n"
    "  taskutil [--alias NAME] user remove ID\n"
    "  taskutil [--alias NAME] user password ID [--clear]\n"
    "  taskutil [--alias NAME] user supervisor ID on|off\n"
    "  taskutil [--alias NAME] locks [--clear-stale]\n"
    "  taskutil [--alias NAME] indexes                add the indexes a store from an earlier version lacks\n"
    "  taskutil [--alias NAME] report KIND [--from DATE] [--to DATE] [--user ID]\n"
    "                         [--paper A4|Letter|Legal] [--landscape|--portrait] --pdf FILE\n"
    "      KIND: daily-summary, daily-details, todo-summary, todo-details, holidays, mail;\n"
    "      dates as YYYY-MM-DD; the user's filter and privacy apply (default: the last user);\n"
    "      paper, orientation, margins and font as chosen in the program's Report Settings\n"
    "  taskutil [--alias NAME] holidays list [--year Y] [--user ID]\n"
    "  taskutil [--alias NAME] holidays import COUNTRY [--only NAME...]\n"
    "  taskutil [--alias NAME] holidays import-ics FILE\n"
    "  taskutil [--alias NAME] publish --month YYYY-MM FILE [--details] [--notes] [--user ID]\n"
    "  taskutil [--alias NAME] publish --year YYYY FOLDER [--details] [--notes] [--user ID]\n"
    "      the web calendar: a month's page (FILE ending .htm or .html), or a year's index\n"
    "      page and month pages 1_YYYY.htm to 12_YYYY.htm in FOLDER (made when missing);\n"
    "      --details adds the table of tasks, --notes their descriptions; the user's\n"
    "      filter and privacy apply (default: the last user)\n"
    "%MAIL%"
    "%EXCHANGE%"
    "%TRANSFER%"
    "%STATS%"
    "The alias defaults to PLANDEX. Passwords are read from the terminal, or from\n"
    "standard input when it is not a terminal.\n";

QString usageText()
{
    return QString::fromLatin1(kUsage)
        .replace(QLatin1String("%MAIL%"), QLatin1String(taskutil::kMailUsage))
        .replace(QLatin1String("%EXCHANGE%"), QLatin1String(taskutil::kExchangeUsage))
        .replace(QLatin1String("%TRANSFER%"), QLatin1String(taskutil::kTransferUsage))
        .replace(QLatin1String("%STATS%"), QLatin1String(taskutil::kStatsUsage));
}

// The verb a usage line is about: the word after "taskutil" and the
// optional "[--alias NAME]".
QString verbOfUsageLine(const QString &line)
{
    QString rest = line.trimmed().mid(QStringLiteral("taskutil ").size());
    if (rest.startsWith(QLatin1String("[--alias NAME] ")))
        rest = rest.mid(QStringLiteral("[--alias NAME] ").size());
    return rest.section(QLatin1Char(' '), 0, 0);
}

// The usage of one verb: its lines of the full usage with their
// continuation lines, and the closing notes that concern it. Empty for a
// word that is no verb.
QString verbUsage(const QString &verb)
{
    QString lines;
    bool inVerb = false;
    const QStringList all = usageText().split(QLatin1Char('\n'));
    for (const QString &line : all) {
        if (line.startsWith(QLatin1String("  taskutil ")))
            inVerb = verbOfUsageLine(line) == verb;
        else if (!line.startsWith(QLatin1String("      ")))
            inVerb = false;
        if (inVerb)
            lines += line + QLatin1Char('\n');
    }
    if (lines.isEmpty())
        return {};
    if (verb != QLatin1String("init") && verb != QLatin1String("alias"))
        lines += QStringLiteral("The alias defaults to PLANDEX.\n");
    if (verb == QLatin1String("user"))
        lines +=
            QStringLiteral("Passwords are read from the terminal, or from standard input when it is not a terminal.\n");
    return QStringLiteral("usage:\n") + lines;
}

bool asksForHelp(const QStringList &args)
{
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

struct UsageError {
    QString text;
};
struct Failure {
    QString text;
};

const QString kSharedFolderWarning =
    QStringLiteral("warning: %1 is on a network file system. SQLite's file locks are not reliable over\n"
                   "network shares and the store can be corrupted when several machines write to it.\n"
                   "Use a PostgreSQL server for an office of several machines.");

void warnIfNetworkFolder(const QString &folder)
{
    if (taskutil::isNetworkFileSystem(folder))
        err() << kSharedFolderWarning.arg(folder) << Qt::endl;
}

QString normalisedUserId(const QString &raw)
{
    const QString id = UserAdmin::normalisedId(raw);
    if (id.isEmpty())
        throw UsageError{UserAdmin::outcomeText(UserAdmin::Outcome::BadId, raw)};
    return id;
}

std::unique_ptr<Store> openAlias(const QString &alias)
{
    if (!AliasConfig::aliasExists(alias))
        throw Failure{QStringLiteral("Alias %1 is not defined in %2").arg(alias, AliasConfig::configFilePath())};
    auto store = openOfficeStore(alias);
    store->setIdentity(QStringLiteral("SYS"), QStringLiteral("taskutil"));
    if (!Tables::presentIn(*store))
        throw Failure{QStringLiteral("Alias %1 holds no store yet: run taskutil init first").arg(alias)};
    return store;
}

// The password as the login compares it: the login's field turns typing to
// lower case, at most 20 characters, surrounding spaces removed.
QString askNewPassword()
{
    QString first, second;
    if (!taskutil::readSecret(QStringLiteral("New password: "), first))
        throw Failure{QStringLiteral("No password given")};
    const bool tty = isatty(0);
    if (tty) {
        if (!taskutil::readSecret(QStringLiteral("Type it in again: "), second) || second != first)
            throw Failure{QStringLiteral("Passwords did not match")};
    }
    const QString pw = UserAdmin::passwordAsCompared(first);
    if (pw.size() > UserAdmin::kMaxPasswordLength)
        throw Failure{QStringLiteral("A password has at most 20 characters")};
    return pw;
}

int cmdInit(const QStringList &args)
{
    if (args.size() == 2 && args[0] == QLatin1String("--alias")) {
        const auto a = AliasConfig::alias(args[1]);
        if (!a)
            throw Failure{QStringLiteral("Alias %1 is not defined in %2").arg(args[1], AliasConfig::configFilePath())};
        createOfficeStore(*a);
        out() << "Created every table in " << (a->isPostgres() ? a->postgresUrl() : a->path) << Qt::endl;
        return 0;
    }
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        throw UsageError{QStringLiteral("init takes a folder, or --alias NAME")};
    const QString folder = QDir(args[0]).absolutePath();
    const bool existed = QFileInfo::exists(folder);
    if (existed && !QFileInfo(folder).isDir())
        throw Failure{QStringLiteral("%1 is not a folder").arg(folder)};
    if (QFileInfo::exists(Store::sqliteFileName(folder)))
        throw Failure{QStringLiteral("%1 already holds a store; nothing was changed").arg(folder)};
    if (!existed && !QDir().mkpath(folder))
        throw Failure{QStringLiteral("Cannot create the folder %1").arg(folder)};
    AliasSettings a;
    a.driver = AliasSettings::Driver::SQLite;
    a.path = folder;
    try {
        createOfficeStore(a);
    } catch (...) {
        QFile::remove(Store::sqliteFileName(folder));
        if (!existed)
            QDir().rmdir(folder);
        throw;
    }
    warnIfNetworkFolder(folder);
    out() << "Created a store in " << folder << Qt::endl;
    return 0;
}

int cmdAlias(const QStringList &args)
{
    const QString sub = args.value(0);
    if (sub == QLatin1String("list") && args.size() == 1) {
        for (const QString &name : AliasConfig::aliasNames()) {
            const auto a = AliasConfig::alias(name);
            out() << name << '\t' << (a->isPostgres() ? a->postgresUrl() : a->path) << Qt::endl;
        }
        return 0;
    }
    if (sub == QLatin1String("remove") && args.size() == 2) {
        if (!AliasConfig::removeAlias(args[1]))
            throw Failure{QStringLiteral("Alias %1 is not defined").arg(args[1])};
        return 0;
    }
    if (sub != QLatin1String("set") || args.size() != 3)
        throw UsageError{QStringLiteral("alias set NAME FOLDER|URL, alias list or alias remove NAME")};
    const QString name = args[1];
    if (!AliasConfig::isValidName(name))
        throw UsageError{QStringLiteral("An alias name is letters, digits and _: \"%1\"").arg(name)};
    const QString target = args[2];
    if (target.startsWith(QLatin1String("postgres"), Qt::CaseInsensitive)) {
        const auto a = AliasConfig::parsePostgresUrl(name, target);
        if (!a)
            throw UsageError{QStringLiteral("Expected postgresql://USER@HOST:PORT/DATABASE, got \"%1\"").arg(target)};
        AliasConfig::setAlias(*a);
    } else {
        const QString folder = QDir(target).absolutePath();
        if (!QFileInfo(folder).isDir())
            throw Failure{QStringLiteral("The folder %1 does not exist").arg(folder)};
        AliasSettings a;
        a.name = name;
        a.path = folder;
        AliasConfig::setAlias(a);
        warnIfNetworkFolder(folder);
    }
    out() << "Alias " << name << " written to " << AliasConfig::configFilePath() << Qt::endl;
    return 0;
}

bool findUser(Table &users, const QString &id) { return users.findKey({id}); }

// A change the earlier checks allowed; anything else the core refuses is a failure.
void requireDone(UserAdmin::Outcome outcome, const QString &id)
{
    if (outcome != UserAdmin::Outcome::Done)
        throw Failure{UserAdmin::outcomeText(outcome, id)};
}

int cmdUser(const QString &alias, const QStringList &args)
{
    const QString sub = args.value(0);
    auto store = openAlias(alias);
    Table users(*store, TableNames::Users);
    users.open();

    if (sub == QLatin1String("list") && args.size() == 1) {
        for (const UserAdmin::User &u : UserAdmin::users(users)) {
            out() << u.id << '\t' << u.fullName << '\t' << (u.hasPassword ? "password" : "no password") << '\t'
                  << (u.isOn ? "on-line" : "off-line") << (u.supervisor ? "\tsupervisor" : "") << Qt::endl;
        }
        return 0;
    }
    if (sub == QLatin1String("add") && args.size() >= 3) {
        const QString id = normalisedUserId(args[1]);
        const QString name = args[2].trimmed();
        bool withPassword = false, supervisor = false;
        for (const QString &opt : args.mid(3)) {
            if (opt == QLatin1String("--password"))
                withPassword = true;
            else if (opt == QLatin1String("--supervisor"))
                supervisor = true;
            else
                throw UsageError{QStringLiteral("Unknown option %1").arg(opt)};
        }
        if (name.isEmpty())
            throw UsageError{UserAdmin::outcomeText(UserAdmin::Outcome::EmptyName, id)};
        if (UserAdmin::exists(users, id))
            throw Failure{UserAdmin::outcomeText(UserAdmin::Outcome::Exists, id)};
        const QString password = withPassword ? askNewPassword() : QString();
        requireDone(UserAdmin::add(users, id, name, password, supervisor), id);
        out() << "Added user " << id << Qt::endl;
        return 0;
    }
    if (args.size() < 2)
        throw UsageError{QStringLiteral("Missing user ID")};
    const QString id = normalisedUserId(args[1]);
    if (!findUser(users, id))
        throw Failure{UserAdmin::outcomeText(UserAdmin::Outcome::Unknown, id)};

    if (sub == QLatin1String("rename") && args.size() == 3) {
        if (args[2].trimmed().isEmpty())
            throw UsageError{UserAdmin::outcomeText(UserAdmin::Outcome::EmptyName, id)};
        requireDone(UserAdmin::rename(users, id, args[2]), id);
    } else if (sub == QLatin1String("remove") && args.size() == 2) {
        requireDone(UserAdmin::remove(users, id), id);
    } else if (sub == QLatin1String("password") && (args.size() == 2 || args.size() == 3)) {
        const bool clear = args.size() == 3;
        if (clear && args[2] != QLatin1String("--clear"))
            throw UsageError{QStringLiteral("Unknown option %1").arg(args[2])};
        requireDone(UserAdmin::setPassword(users, id, clear ? QString() : askNewPassword()), id);
    } else if (sub == QLatin1String("supervisor") && args.size() == 3 &&
               (args[2] == QLatin1String("on") || args[2] == QLatin1String("off"))) {
        requireDone(UserAdmin::setSupervisor(users, id, args[2] == QLatin1String("on")), id);
    } else {
        throw UsageError{QStringLiteral("Unknown user command")};
    }
    out() << "Done." << Qt::endl;
    return 0;
}

int cmdLocks(const QString &alias, const QStringList &args)
{
    if (!args.isEmpty() && !(args.size() == 1 && args[0] == QLatin1String("--clear-stale")))
        throw UsageError{QStringLiteral("locks takes only --clear-stale")};
    auto store = openAlias(alias);
    if (!args.isEmpty()) {
        out() << "Cleared " << store->clearStaleLocks() << " stale lock(s)." << Qt::endl;
        return 0;
    }
    const auto locks = store->locks();
    if (locks.isEmpty())
        out() << "No record is locked." << Qt::endl;
    for (const auto &l : locks)
        out() << l.table << '\t' << l.key << '\t' << l.userId << '\t' << l.machine << '\t' << l.since
              << (l.stale ? "\tstale" : "") << Qt::endl;
    return 0;
}

QDate isoDate(const QString &option, const QString &text)
{
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid())
        throw UsageError{QStringLiteral("%1 takes a date as YYYY-MM-DD: \"%2\"").arg(option, text)};
    return d;
}

// The contact manager's table, when an alias of it is configured and opens.
std::unique_ptr<Store> attachContacts(DataModule &dataModule)
{
    for (const QString &name : AliasConfig::aliasNames()) {
        if (!name.toUpper().contains(QLatin1String("MORAV")))
            continue;
        try {
            auto store = openOfficeStore(name);
            dataModule.attachContactStore(store.get());
            dataModule.tblContact()->open();
            return store;
        } catch (const EngineError &) {
            dataModule.attachContactStore(nullptr);
        }
    }
    return nullptr;
}

int cmdReport(const QString &alias, const QStringList &args)
{
    const std::optional<ReportKind> kind = parseReportName(args.value(0));
    if (!kind)
        throw UsageError{args.isEmpty() ? QStringLiteral("report needs a kind")
                                        : QStringLiteral("Unknown report %1").arg(args[0])};
    ReportRequest request;
    request.kind = *kind;
    QString pdf, user, paper;
    std::optional<QPageLayout::Orientation> orientation;
    for (int i = 1; i < args.size(); i += 2) {
        const QString &opt = args[i];
        if (opt == QLatin1String("--landscape") || opt == QLatin1String("--portrait")) {
            orientation = opt == QLatin1String("--landscape") ? QPageLayout::Landscape : QPageLayout::Portrait;
            --i; // takes no value
            continue;
        }
        if (i + 1 >= args.size())
            throw UsageError{QStringLiteral("%1 needs a value").arg(opt)};
        const QString &value = args[i + 1];
        if (opt == QLatin1String("--from"))
            request.from = isoDate(opt, value);
        else if (opt == QLatin1String("--to"))
            request.to = isoDate(opt, value);
        else if (opt == QLatin1String("--user"))
            user = normalisedUserId(value);
        else if (opt == QLatin1String("--pdf"))
            pdf = value;
        else if (opt == QLatin1String("--paper"))
            paper = value;
        else
            throw UsageError{QStringLiteral("Unknown option %1").arg(opt)};
    }
    if (pdf.isEmpty())
        throw UsageError{QStringLiteral("report needs --pdf FILE")};
    if (request.from.isValid() && request.to.isValid() && request.from > request.to)
        throw UsageError{QStringLiteral("--from is later than --to")};

    SettingsStore settings;
    // The paper and font chosen on this workstation, and what the command adds.
    ReportSettings page;
    page.readFrom(settings);
    const QStringList papers{QStringLiteral("A4"), QStringLiteral("Letter"), QStringLiteral("Legal")};
    if (!paper.isEmpty() && !(papers.contains(paper, Qt::CaseInsensitive) && page.setPaper(paper)))
        throw UsageError{QStringLiteral("--paper takes A4, Letter or Legal: \"%1\"").arg(paper)};
    if (orientation)
        page.orientations[reportTitle(request.kind)] = *orientation;
    request.settings = &page;
    // Dates as the program prints them.
    DisplayFormats::adjustOnce();
    if (user.isEmpty())
        user = settings.readLastUser().trimmed().toUpper();
    if (user.isEmpty())
        throw Failure{QStringLiteral("No last user in %1: give --user ID").arg(settings.fileName())};

    auto store = openAlias(alias);
    Table users(*store, TableNames::Users);
    users.open();
    if (!findUser(users, user))
        throw Failure{QStringLiteral("User %1 is unknown").arg(user)};
    // Privacy follows the user the report is printed for.
    Session::current().currentUserId = user;
    Session::current().supervisor = false;

    Table categories(*store, TableNames::Categories);
    categories.open();
    FilterSettings filter;
    filter.fillLists(categories, users);
    filter.load(settings);

    DataModule dataModule(*store);
    const auto contacts = attachContacts(dataModule);
    request.userId = user;
    request.filter = &filter;
    QString error;
    switch (writePdf(dataModule, request, pdf, {}, &error)) {
    case PdfResult::Written:
        out() << "Wrote " << reportTitle(request.kind) << " to " << pdf << Qt::endl;
        return 0;
    case PdfResult::NothingToPrint:
        throw Failure{QStringLiteral("Nothing to print")};
    case PdfResult::Cancelled:
        throw Failure{QStringLiteral("Cancelled")};
    case PdfResult::Failed:
        break;
    }
    throw Failure{error};
}

// The command word, after an optional --alias NAME.
QString commandWord(int argc, char **argv)
{
    int i = 1;
    if (argc > 3 && qstrcmp(argv[1], "--alias") == 0)
        i = 3;
    return i < argc ? QString::fromLocal8Bit(argv[i]) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    // A reader that stops early (grep -q, head) closes the pipe: the listing
    // ends there and the command still ends normally with its own exit code,
    // instead of being killed by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // Painting a report, and reading the rich-text notes of tasks that are
    // published or exported, need the GUI side of Qt (fonts, rich text),
    // without a display; every other command runs without it.
    std::unique_ptr<QCoreApplication> app;
    const QString verb = commandWord(argc, argv);
    if (verb == QLatin1String("report") || verb == QLatin1String("publish") || verb == QLatin1String("export")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's own start-up notes (no runtime folder, fonts) are not the
        // command's business: stderr carries only its one line of failure.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                fprintf(stderr, "%s\n", qPrintable(text));
        });
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments().mid(1);
    QString alias = QStringLiteral("PLANDEX");
    QString cmd;
    try {
        if (args.size() >= 2 && args[0] == QLatin1String("--alias") && args.value(2) != QString()) {
            alias = args[1];
            args = args.mid(2);
        }
        if (args.isEmpty()) {
            err() << usageText();
            return 2;
        }
        if (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
            out() << usageText();
            return 0;
        }
        cmd = args.takeFirst();
        const QString help = verbUsage(cmd);
        if (help.isEmpty()) {
            const QString word = cmd;
            cmd.clear(); // the hint goes to the general usage
            throw UsageError{QStringLiteral("Unknown command %1").arg(word)};
        }
        if (asksForHelp(args)) {
            out() << help;
            return 0;
        }
        if (cmd == QLatin1String("init"))
            return cmdInit(args);
        if (cmd == QLatin1String("alias"))
            return cmdAlias(args);
        if (cmd == QLatin1String("user"))
            return cmdUser(alias, args);
        if (cmd == QLatin1String("locks"))
            return cmdLocks(alias, args);
        if (cmd == QLatin1String("report"))
            return cmdReport(alias, args);
        if (cmd == QLatin1String("holidays"))
            return taskutil::holidaysCommand(alias, args);
        if (cmd == QLatin1String("publish"))
            return taskutil::publishCommand(alias, args);
        if (cmd == QLatin1String("mail"))
            return taskutil::cmdMail(*openAlias(alias), args, out(), err());
        if (cmd == QLatin1String("broadcast"))
            return taskutil::cmdBroadcast(*openAlias(alias), args, out(), err());
        if (cmd == QLatin1String("export"))
            return taskutil::exportCommand(alias, args);
        if (cmd == QLatin1String("import"))
            return taskutil::importCommand(alias, args);
        if (cmd == QLatin1String("transfer"))
            return taskutil::transferCommand(alias, args);
        if (cmd == QLatin1String("stats"))
            return taskutil::statsCommand(alias, args);
        if (cmd == QLatin1String("indexes"))
            return taskutil::cmdIndexes(alias, args);
        throw UsageError{QStringLiteral("Unknown command %1").arg(cmd)};
    } catch (const UsageError &e) {
        err() << taskutil::usageFault(cmd, e.text) << Qt::endl;
        return 2;
    } catch (const Failure &e) {
        err() << "taskutil: " << e.text << Qt::endl;
        return 1;
    } catch (const EngineError &e) {
        err() << "taskutil: " << e.message() << Qt::endl;
        return 1;
    }
}
