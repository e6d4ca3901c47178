// taskutil: the system utility of Dayvault Pro. Creates stores, points aliases
// at them, maintains the users table and shows record locks. Exit codes: 0 ok,
// 1 failure (store, server, file), 2 bad arguments.

#include "Terminal.h"

#include "core/datastore/AliasConfig.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/startup/PasswordHash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

using namespace dv;

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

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
    "The alias defaults to PLANDEX. Passwords are read from the terminal, or from\n"
    "standard input when it is not a terminal.\n";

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
    const QString id = raw.trimmed().toUpper();
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9]{1,3}$"));
    if (!re.match(id).hasMatch())
        throw UsageError{QStringLiteral("A user ID is one to three letters or digits: \"%1\"").arg(raw)};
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
    const QString pw = first.trimmed().toLower();
    if (pw.size() > 20)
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
    static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z0-9_]{1,32}$"));
    if (!nameRe.match(name).hasMatch())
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

int cmdUser(const QString &alias, const QStringList &args)
{
    const QString sub = args.value(0);
    auto store = openAlias(alias);
    Table users(*store, TableNames::Users);
    users.open();

    if (sub == QLatin1String("list") && args.size() == 1) {
        for (users.first(); !users.eof(); users.next()) {
            out() << users.asString(Fields::Users::Who) << '\t' << users.asString(Fields::Users::FullName) << '\t'
                  << (users.asString(Fields::Users::Password).isEmpty() ? "no password" : "password") << '\t'
                  << (users.asBoolean(Fields::Users::IsOn) ? "on-line" : "off-line")
                  << (users.asBoolean(Fields::Users::Supervisor) ? "\tsupervisor" : "") << Qt::endl;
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
            throw UsageError{QStringLiteral("The full name is empty")};
        if (findUser(users, id))
            throw Failure{QStringLiteral("User %1 exists already").arg(id)};
        const QString hash = withPassword ? hashPassword(askNewPassword()) : QString();
        users.append();
        users.setValue(Fields::Users::Who, id);
        users.setValue(Fields::Users::FullName, name);
        users.setValue(Fields::Users::Password, hash);
        users.setValue(Fields::Users::IsOn, false);
        users.setValue(Fields::Users::Supervisor, supervisor);
        users.post();
        out() << "Added user " << id << Qt::endl;
        return 0;
    }
    if (args.size() < 2)
        throw UsageError{QStringLiteral("Missing user ID")};
    const QString id = normalisedUserId(args[1]);
    if (!findUser(users, id))
        throw Failure{QStringLiteral("User %1 is unknown").arg(id)};

    if (sub == QLatin1String("rename") && args.size() == 3) {
        if (args[2].trimmed().isEmpty())
            throw UsageError{QStringLiteral("The full name is empty")};
        users.edit();
        users.setValue(Fields::Users::FullName, args[2].trimmed());
        users.post();
    } else if (sub == QLatin1String("remove") && args.size() == 2) {
        users.remove();
    } else if (sub == QLatin1String("password") && (args.size() == 2 || args.size() == 3)) {
        const bool clear = args.size() == 3;
        if (clear && args[2] != QLatin1String("--clear"))
            throw UsageError{QStringLiteral("Unknown option %1").arg(args[2])};
        const QString pw = clear ? QString() : askNewPassword();
        users.edit();
        users.setValue(Fields::Users::Password, pw.isEmpty() ? QString() : hashPassword(pw));
        users.post();
    } else if (sub == QLatin1String("supervisor") && args.size() == 3 &&
               (args[2] == QLatin1String("on") || args[2] == QLatin1String("off"))) {
        users.edit();
        users.setValue(Fields::Users::Supervisor, args[2] == QLatin1String("on"));
        users.post();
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString alias = QStringLiteral("PLANDEX");
    try {
        if (args.size() >= 2 && args[0] == QLatin1String("--alias") && args.value(2) != QString()) {
            alias = args[1];
            args = args.mid(2);
        }
        if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
            out() << kUsage;
            return args.isEmpty() ? 2 : 0;
        }
        const QString cmd = args.takeFirst();
        if (cmd == QLatin1String("init"))
            return cmdInit(args);
        if (cmd == QLatin1String("alias"))
            return cmdAlias(args);
        if (cmd == QLatin1String("user"))
            return cmdUser(alias, args);
        if (cmd == QLatin1String("locks"))
            return cmdLocks(alias, args);
        throw UsageError{QStringLiteral("Unknown command %1").arg(cmd)};
    } catch (const UsageError &e) {
        err() << "taskutil: " << e.text << Qt::endl << kUsage;
        return 2;
    } catch (const Failure &e) {
        err() << "taskutil: " << e.text << Qt::endl;
        return 1;
    } catch (const EngineError &e) {
        err() << "taskutil: " << e.message() << Qt::endl;
        return 1;
    }
}
