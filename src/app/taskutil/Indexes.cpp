/*
 * Runs the indexes verb outside runVerb: a stray argument gets one usage line on err and exit code
 * 2, and the store is opened with openOfficeStore.
 */
#include "Indexes.h"
#include "Terminal.h"

#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/records/IndexUpgrade.h"
#include "core/records/Tables.h"

#include <QTextStream>

namespace taskutil {

int cmdIndexes(const QString &alias, const QStringList &args)
{
    if (!args.isEmpty()) {
        err() << usageFault(QStringLiteral("indexes"), QStringLiteral("indexes takes no arguments")) << Qt::endl;
        return 2;
    }
    auto store = dv::openOfficeStore(alias);
    const dv::IndexUpgrade done = dv::upgradeIndexes(*store);
    // One tab-separated line: the word indexes and the count.
    QTextStream(stdout) << "indexes\t" << done.checked << Qt::endl;
    return 0;
}

} // namespace taskutil
