#include "StatsVerb.h"
#include "Terminal.h"
#include "VerbSupport.h"

#include "core/common/Session.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterSettings.h"
#include "core/planning/Statistics.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"

#include <QDate>
#include <QRegularExpression>
#include <QTextStream>

namespace taskutil {

const char *const kStatsUsage =
    "  taskutil [--alias NAME] stats --from DATE --to DATE [--by day|week|month] [--user ID]\n"
    "      the daily tasks counted per person and period (default: day; weeks of seven\n"
    "      days from --from; calendar months): a header line \"User\" and the first day of\n"
    "      each period, then one line per person with not done/done/hours:minutes per\n"
    "      period (\"-\" for none), tab-separated; every task is counted, or with --user\n"
    "      only those the user's filter and privacy let through\n";

namespace {

using namespace dv;

QString cleanText(QString text) { return text.replace(QLatin1Char('\t'), QLatin1Char(' ')); }

} // namespace

int statsCommand(const QString &alias, const QStringList &args)
{
    return runVerb(QStringLiteral("stats"), [&] {
        QDate from, to;
        QString user;
        Statistics::Period period = Statistics::Period::Day;
        for (int i = 0; i < args.size(); ++i) {
            const QString &arg = args[i];
            if (!arg.startsWith(QLatin1String("--")))
                throw usage(QStringLiteral("Unexpected argument \"%1\"").arg(arg));
            if (i + 1 >= args.size())
                throw usage(QStringLiteral("%1 needs a value").arg(arg));
            const QString &value = args[++i];
            if (arg == QLatin1String("--from")) {
                from = isoDate(arg, value);
            } else if (arg == QLatin1String("--to")) {
                to = isoDate(arg, value);
            } else if (arg == QLatin1String("--by")) {
                if (value == QLatin1String("day"))
                    period = Statistics::Period::Day;
                else if (value == QLatin1String("week"))
                    period = Statistics::Period::Week;
                else if (value == QLatin1String("month"))
                    period = Statistics::Period::Month;
                else
                    throw usage(QStringLiteral("--by needs day, week or month: \"%1\"").arg(value));
            } else if (arg == QLatin1String("--user")) {
                user = value.trimmed().toUpper();
            } else {
                throw usage(QStringLiteral("Unknown option %1").arg(arg));
            }
        }
        if (!from.isValid() || !to.isValid())
            throw usage(QStringLiteral("stats needs --from and --to"));
        if (from > to)
            throw usage(QStringLiteral("--from is later than --to"));
        static const QRegularExpression userId(QStringLiteral("^[A-Z0-9]{1,3}$"));
        if (!user.isEmpty() && !userId.match(user).hasMatch())
            throw usage(QStringLiteral("A user ID is one to three letters or digits: \"%1\"").arg(user));

        auto store = openStore(alias);
        FilterSettings filter;
        const FilterSettings *applied = nullptr;
        if (!user.isEmpty()) {
            actAsUser(*store, user);
            loadWorkstationFilter(*store, filter);
            applied = &filter;
        }

        const Statistics::Columns columns = Statistics::spanColumns(period, from, to);
        Statistics::Counts counts;
        Statistics::Counter(*store).count(applied, columns, counts);
        QTextStream &o = out();
        o << "User";
        for (const QDate &start : columns.starts)
            o << '\t' << start.toString(Qt::ISODate);
        o << '\n';
        for (int row = 0; row < counts.people.size(); ++row) {
            o << cleanText(counts.people.at(row));
            for (const Statistics::Cell &cell : counts.cells.at(row))
                o << '\t' << Statistics::cellText(cell);
            o << '\n';
        }
        o.flush();
        return 0;
    });
}

} // namespace taskutil
