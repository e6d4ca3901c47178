#include "VerbSupport.h"
#include "Terminal.h"

#include "core/common/Session.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"

#include <QTextStream>

namespace taskutil {

using namespace dv;

std::unique_ptr<Store> openStore(const QString &alias)
{
    if (!AliasConfig::aliasExists(alias))
        throw Exit{1, QStringLiteral("Alias %1 is not defined in %2").arg(alias, AliasConfig::configFilePath())};
    auto store = openOfficeStore(alias);
    store->setIdentity(QStringLiteral("SYS"), QStringLiteral("taskutil"));
    if (!Tables::presentIn(*store))
        throw Exit{1, QStringLiteral("Alias %1 holds no store yet: run taskutil init first").arg(alias)};
    return store;
}

QString userOrLastUser(const QString &user)
{
    if (!user.isEmpty())
        return user;
    SettingsStore settings;
    const QString last = settings.readLastUser().trimmed().toUpper();
    if (last.isEmpty())
        throw Exit{1, QStringLiteral("No last user in %1: give --user ID").arg(settings.fileName())};
    return last;
}

void actAsUser(Store &store, const QString &user)
{
    Table users(store, TableNames::Users);
    users.open();
    if (!users.findKey({user}))
        throw Exit{1, QStringLiteral("User %1 is unknown").arg(user)};
    Session::current().currentUserId = user;
    Session::current().supervisor = false;
}

void loadWorkstationFilter(Store &store, FilterSettings &filter)
{
    Table categories(store, TableNames::Categories);
    categories.open();
    Table users(store, TableNames::Users);
    users.open();
    filter.fillLists(categories, users);
    SettingsStore settings;
    filter.load(settings);
}

int runVerb(const QString &verb, const std::function<int()> &body)
{
    try {
        return body();
    } catch (const Exit &e) {
        out().flush();
        err() << (e.usage ? usageFault(verb, e.text) : QStringLiteral("taskutil: ") + e.text) << Qt::endl;
        return e.code;
    } catch (const EngineError &e) {
        out().flush();
        err() << "taskutil: " << e.message() << Qt::endl;
        return 1;
    }
}

QDate isoDate(const QString &option, const QString &value)
{
    const QDate d = QDate::fromString(value, Qt::ISODate);
    if (!d.isValid())
        throw usage(QStringLiteral("%1 needs a date as YYYY-MM-DD: \"%2\"").arg(option, value));
    return d;
}

} // namespace taskutil
