// make_scale_store: writes the scale store of ScaleData.h (tasks spread over
// twenty years, 50 users, 1,000 holiday rules) for start-up measurements.
//
//   make_scale_store [--tasks N] FOLDER        a new SQLite data folder
//   make_scale_store [--tasks N] --alias NAME  the PostgreSQL database (or data
//                                              folder) an engine alias names
//
// N defaults to 1,000,000. A folder must not hold a store yet. An alias's
// store gets every shared table when it has none; tables that already hold
// tasks are refused. Exit codes: 0 written, 1 failure, 2 bad arguments.

#include "ScaleData.h"

#include "core/datastore/AliasConfig.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/records/Tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>

using namespace dv;

namespace {

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

int usage(const QString &why)
{
    err() << "make_scale_store: " << why << "\n"
          << "usage: make_scale_store [--tasks N] FOLDER\n"
          << "       make_scale_store [--tasks N] --alias NAME\n";
    return 2;
}

// Tasks already in the store; -1 when they cannot be counted.
qint64 taskCount(Store &store)
{
    QSqlQuery q(store.database());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM dayvault")) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bench::ScaleSpec spec;
    QString folder, aliasName;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--tasks") && i + 1 < args.size()) {
            bool ok = false;
            spec.tasks = args.at(++i).toInt(&ok);
            if (!ok || spec.tasks < 0)
                return usage(QStringLiteral("--tasks takes a count"));
        } else if (a == QLatin1String("--alias") && i + 1 < args.size()) {
            aliasName = args.at(++i);
        } else if (a.startsWith(QLatin1String("--")) || !folder.isEmpty()) {
            return usage(QStringLiteral("unexpected argument %1").arg(a));
        } else {
            folder = a;
        }
    }
    if (folder.isEmpty() == aliasName.isEmpty())
        return usage(QStringLiteral("give a data folder or --alias NAME"));

    QElapsedTimer timer;
    timer.start();
    QString where;
    try {
        if (!folder.isEmpty()) {
            folder = QDir(folder).absolutePath();
            if (QFileInfo::exists(Store::sqliteFileName(folder))) {
                err() << "make_scale_store: " << folder << " already holds a store\n";
                return 1;
            }
            where = folder;
            bench::generateScaleStore(folder, spec);
        } else {
            const auto alias = AliasConfig::alias(aliasName);
            if (!alias) {
                err() << "make_scale_store: alias " << aliasName << " is not defined in "
                      << AliasConfig::configFilePath() << "\n";
                return 1;
            }
            where = alias->isPostgres() ? alias->postgresUrl() : alias->path;
            auto store = openOfficeStore(*alias);
            if (!Tables::presentIn(*store)) {
                store.reset();
                bench::generateScaleStore(*alias, spec);
            } else if (const qint64 n = taskCount(*store); n != 0) {
                err() << "make_scale_store: " << where << " already holds " << n << " tasks\n";
                return 1;
            } else {
                bench::generateScaleStore(*store, spec);
            }
        }
    } catch (const EngineError &e) {
        err() << "make_scale_store: " << e.message() << "\n";
        return 1;
    }
    QTextStream(stdout) << "make_scale_store: " << spec.tasks << " tasks written to " << where << " in "
                        << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    return 0;
}
