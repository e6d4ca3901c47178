// The events table on a large store: open the handle on "iDateTime", set the
// range to one day and read that day's tasks, every field of each, against
// the floor: one prepared SQLite statement reading the same rows and columns
// through the C API. Prints the ratio of the two at the end.
//
// The store (1,000,000 tasks over 20 years) is generated into a temporary
// folder, or into $DV_BENCH_DATA/store when set (and reused from there when it
// already holds one). A smoke run (BenchSupport.h) uses 2,000 tasks in
// $DV_BENCH_DATA/store-smoke.

#include "BenchSupport.h"
#include "ScaleData.h"

#include "core/datastore/DayCount.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <set>
#include <sqlite3.h>

using namespace dv;

namespace {

struct Fixture : bench::SharedScaleStore {
    QList<QDate> days; // the days read, in the same order by both benchmarks
    QStringList fields;

    static Fixture &get()
    {
        static Fixture f;
        return f;
    }

private:
    Fixture()
    {
        QRandomGenerator rng(42);
        for (int i = 0; i < 256; ++i)
            days << spec.firstDay.addDays(rng.bounded(spec.days()));
        for (const FieldDef &f : store->tableDef(QStringLiteral("dayvault"))->fields)
            fields << f.name;
    }
};

void BM_EngineDayRange(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    qsizetype i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        Table t(*f.store, QStringLiteral("dayvault"));
        t.setIndexName(QStringLiteral("iDateTime"));
        t.open();
        const QDate day = f.days[i++ % f.days.size()];
        t.setRange(day, day);
        for (t.first(); !t.eof(); t.next()) {
            for (const QString &name : std::as_const(f.fields)) {
                QVariant v = t.value(name);
                benchmark::DoNotOptimize(v);
            }
            ++rows;
        }
    }
    state.counters["rows_per_day"] = benchmark::Counter(double(rows) / double(state.iterations()));
}

void BM_FloorDayRange(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    sqlite3 *db = nullptr;
    const QByteArray file = Store::sqliteFileName(f.folder).toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the store");
        return;
    }
    QStringList cols{QStringLiteral("\"dv_rowid\"")};
    for (const QString &name : std::as_const(f.fields))
        cols << u'"' + name + u'"';
    const QByteArray sql = QStringLiteral("SELECT %1 FROM dayvault WHERE \"Date\" >= ?1 AND \"Date\" <= ?1 "
                                          "ORDER BY \"Date\", \"Time\", \"dv_rowid\"")
                               .arg(cols.join(QStringLiteral(", ")))
                               .toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    const int ncols = int(cols.size());
    qsizetype i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_bind_int(stmt, 1, dayNumber(f.days[i++ % f.days.size()]));
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < ncols; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(stmt, c);
                    benchmark::DoNotOptimize(v);
                    break;
                }
                case SQLITE_TEXT: {
                    const unsigned char *s = sqlite3_column_text(stmt, c);
                    int n = sqlite3_column_bytes(stmt, c);
                    benchmark::DoNotOptimize(s);
                    benchmark::DoNotOptimize(n);
                    break;
                }
                default:
                    break;
                }
            }
            ++rows;
        }
        sqlite3_reset(stmt);
    }
    state.counters["rows_per_day"] = benchmark::Counter(double(rows) / double(state.iterations()));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

BENCHMARK(BM_EngineDayRange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorDayRange)->Unit(benchmark::kMicrosecond);

// Remembers the times so that main can print the ratio.
class RatioReporter : public bench::CheckedReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // With --benchmark_repetitions the median stands for the benchmark.
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration && !medians.count(r.run_name.function_name))
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
                medians.insert(r.run_name.function_name);
            }
        }
        CheckedReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RatioReporter reporter;
    const int status = bench::runBenchmarks(&argc, argv, reporter);
    const auto engine = reporter.times.find("BM_EngineDayRange");
    const auto floor = reporter.times.find("BM_FloorDayRange");
    if (engine != reporter.times.end() && floor != reporter.times.end() && floor->second > 0)
        std::printf("Engine / floor (one day on iDateTime, every field): %.2fx\n", engine->second / floor->second);
    return status;
}
