#include "VerbSupport.h"
#include "Terminal.h"

#include "core/datastore/AliasConfig.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/records/Tables.h"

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
