#pragma once

// The scale-data generator: a store the size of a large office's, e.g.
// 1,000,000 tasks spread over 20 years, 50 users and 1,000 holiday rules.
// Deterministic (a fixed seed), written with one prepared statement per table
// in one transaction each (Store::insertRows).

#include "core/datastore/Store.h"
#include "core/records/Tables.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTime>

#include <cstdio>
#include <memory>

namespace dv::bench {

struct ScaleSpec {
    int tasks = 1000000;
    int years = 20;
    int users = 50;
    int holidays = 1000;
    QDate firstDay = QDate(2007, 1, 1);
    int days() const { return int(firstDay.daysTo(firstDay.addYears(years))); }

    // For smoke runs: a few thousand tasks over two years.
    static ScaleSpec tiny() { return {2000, 2, 5, 20}; }
};

inline QString userId(int i) { return QString(QChar(u'A' + i / 26 % 26)) + QChar(u'A' + i % 26); }

// Fills an already created office store (its shared tables present and
// empty): an SQLite data folder or a PostgreSQL database alike.
inline void generateScaleStore(Store &store, const ScaleSpec &spec = {})
{
    const TableDef &events = *store.tableDef(QStringLiteral("dayvault"));
    auto col = [&](const char *name) { return events.fieldIndex(QLatin1String(name)); };
    const int cRecno = col("Recno"), cDate = col("Date"), cTime = col("Time"), cWho = col("Who"),
              cSubject = col("Subject"), cDone = col("Done"), cPrivate = col("Private"), cPriority = col("Priority"),
              cDuration = col("Duration"), cAlarm = col("Alarm"), cLeadMin = col("AlarmLeadMin"),
              cAlarmDate = col("AlarmDate"), cAlarmTime = col("AlarmTime"), cAddDate = col("AddDate"),
              cAddTime = col("AddTime"), cFrom = col("From"), cEditDate = col("EditDate"), cEditTime = col("EditTime"),
              cEditWho = col("EditWho"), cCategory = col("Category"), cDescription = col("Description"),
              cMaster = col("MasterRecno");

    QRandomGenerator rng(20070101);
    const int days = spec.days();
    const QStringList priorities{QStringLiteral("1 - Urgent"), QStringLiteral("2 - High"), QStringLiteral("3 - Normal"),
                                 QStringLiteral("4 - Low")};
    int n = 0;
    QString master;
    store.insertRows(QStringLiteral("dayvault"), [&](QVariantList &row) {
        if (n >= spec.tasks)
            return false;
        row.resize(events.fields.size());
        const QDate date = spec.firstDay.addDays(rng.bounded(days));
        const QTime time(rng.bounded(8, 19), rng.bounded(4) * 15);
        const QString who = userId(rng.bounded(spec.users));
        row[cRecno] =
            QStringLiteral("%1%2").arg(date.toString(QStringLiteral("yyyyMMdd"))).arg(n, 8, 10, QLatin1Char('0'));
        row[cDate] = date;
        row[cTime] = time;
        row[cWho] = who + u';';
        row[cSubject] = QStringLiteral("Task %1 for %2").arg(n).arg(who);
        row[cDone] = date < spec.firstDay.addDays(days - 365) || rng.bounded(3) == 0;
        row[cPrivate] = rng.bounded(10) == 0;
        row[cPriority] = priorities[rng.bounded(priorities.size())];
        row[cDuration] = rng.bounded(1, 9) * 15;
        const bool alarm = rng.bounded(4) == 0;
        row[cAlarm] = alarm;
        row[cLeadMin] = 15;
        if (alarm) {
            row[cAlarmDate] = date;
            row[cAlarmTime] = time.addSecs(-15 * 60);
        }
        row[cAddDate] = date.addDays(-rng.bounded(30));
        row[cAddTime] = QTime(9, 0);
        row[cFrom] = userId(rng.bounded(spec.users));
        row[cEditDate] = date;
        row[cEditTime] = QTime(10, 0);
        row[cEditWho] = who;
        row[cCategory] = QStringLiteral("Category %1").arg(rng.bounded(20));
        if (rng.bounded(10) == 0)
            row[cDescription] = QStringLiteral("<p>Notes for task %1: call back, bring the files.</p>").arg(n);
        // About one task in twenty belongs to a series.
        if (rng.bounded(20) == 0) {
            if (master.isEmpty() || rng.bounded(10) == 0)
                master = row[cRecno].toString();
            row[cMaster] = master;
        }
        ++n;
        return true;
    });

    int u = 0;
    store.insertRows(QStringLiteral("taskuser"), [&](QVariantList &row) {
        if (u >= spec.users)
            return false;
        row = {userId(u), QStringLiteral("User %1").arg(u)};
        ++u;
        return true;
    });
    const TableDef &hol = *store.tableDef(QStringLiteral("taskhol"));
    int h = 0;
    store.insertRows(QStringLiteral("taskhol"), [&](QVariantList &row) {
        if (h >= spec.holidays)
            return false;
        row.resize(hol.fields.size());
        row[hol.fieldIndex(QStringLiteral("Recno"))] = QStringLiteral("H%1").arg(h);
        row[hol.fieldIndex(QStringLiteral("Holiday"))] = QStringLiteral("Holiday %1").arg(h);
        row[hol.fieldIndex(QStringLiteral("Global"))] = h % 3 == 0;
        row[hol.fieldIndex(QStringLiteral("Who"))] = userId(h % spec.users) + u';';
        row[hol.fieldIndex(QStringLiteral("Floating"))] = h % 2 == 0;
        row[hol.fieldIndex(QStringLiteral("Nth"))] = h % 5 + 1;
        row[hol.fieldIndex(QStringLiteral("DayOfWeek"))] = h % 7 + 1;
        row[hol.fieldIndex(QStringLiteral("Imonth"))] = h % 12 + 1;
        row[hol.fieldIndex(QStringLiteral("MonthDay"))] = h % 28 + 1;
        ++h;
        return true;
    });
}

// Creates every shared table in the store an alias names (an empty SQLite
// data folder or an empty PostgreSQL database) and fills it.
inline void generateScaleStore(const AliasSettings &alias, const ScaleSpec &spec = {})
{
    createOfficeStore(alias);
    auto store = openOfficeStore(alias);
    generateScaleStore(*store, spec);
}

// The settings of an SQLite data folder, as an alias would give them.
inline AliasSettings folderAlias(const QString &folder)
{
    AliasSettings a;
    a.name = QStringLiteral("PLANDEX");
    a.path = folder;
    return a;
}

// Creates the store in folder (an SQLite data folder) and fills it.
inline void generateScaleStore(const QString &folder, const ScaleSpec &spec = {})
{
    QDir().mkpath(folder);
    generateScaleStore(folderAlias(folder), spec);
}

// The scale store several benchmarks read: kept in $DV_BENCH_DATA/store
// (store-smoke in a smoke run), generated there once and reused; without
// DV_BENCH_DATA generated into a temporary folder of this run.
struct SharedScaleStore {
    std::unique_ptr<QTemporaryDir> tmp;
    QString folder;
    ScaleSpec spec = smokeRunSpec();
    std::unique_ptr<Store> store;

    SharedScaleStore()
    {
        folder = qEnvironmentVariable("DV_BENCH_DATA");
        if (!folder.isEmpty())
            folder =
                QDir(folder).filePath(qEnvironmentVariableIntValue("DV_BENCH_SMOKE") > 0 ? QStringLiteral("store-smoke")
                                                                                         : QStringLiteral("store"));
        if (folder.isEmpty()) {
            tmp = std::make_unique<QTemporaryDir>();
            folder = tmp->path();
        }
        if (!QFileInfo::exists(Store::sqliteFileName(folder))) {
            QElapsedTimer t;
            t.start();
            generateScaleStore(folder, spec);
            std::fprintf(stderr, "Generated %d tasks in %s in %.1f s\n", spec.tasks, qPrintable(folder),
                         t.elapsed() / 1000.0);
        }
        store = openOfficeStore(folderAlias(folder));
    }

private:
    static ScaleSpec smokeRunSpec()
    {
        return qEnvironmentVariableIntValue("DV_BENCH_SMOKE") > 0 ? ScaleSpec::tiny() : ScaleSpec();
    }
};

} // namespace dv::bench
