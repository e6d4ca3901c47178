// The statistics window's counts on the scale store (1,000,000 tasks over
// twenty years, 50 users): one month counted per person and day, and the
// monthly page (four months per person and month), each through the
// program's filter (nothing set: only the private-visibility rule, as after
// a start). The floor is the same rows read by one prepared SQLite statement
// through the C API and counted per person and period the same way.
//
// The store is $DV_BENCH_DATA/store (ScaleData.h), generated once and reused.
#include "BenchSupport.h"
#include "ScaleData.h"
#include "core/common/Session.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/Store.h"
#include "core/filters/FilterSettings.h"
#include "core/planning/Statistics.h"
#include "core/records/WhoList.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QHash>

#include <cstdio>
#include <map>
#include <set>

using namespace dv;
using Statistics::Period;

namespace {

struct Fixture : bench::SharedScaleStore {
    QDate month; // the month counted: the last full month of the data
    FilterSettings filter;

    static Fixture &get()
    {
        static Fixture f;
        return f;
    }

private:
    Fixture()
    {
        const QDate last = spec.firstDay.addYears(spec.years).addDays(-1);
        month = QDate(last.year(), last.month(), 1).addMonths(-6);
        Session::current().currentUserId = bench::userId(3);
        Session::current().supervisor = false;
        QStringList users;
        for (int i = 0; i < spec.users; ++i)
            users << bench::userId(i) + QStringLiteral("\tUser");
        filter.setUserEntries(users);
    }
};

Statistics::Columns columnsOf(const std::string &kind, const QDate &month)
{
    if (kind == "month")
        return Statistics::spanColumns(Period::Day, month, month.addMonths(1).addDays(-1));
    return Statistics::pageColumns(Period::Month, month);
}

void report(benchmark::State &state, int people, qint64 tasks)
{
    state.counters["people"] = people;
    state.counters["tasks"] = double(tasks);
}

// The program's count: Statistics::Counter over the engine's table handle.
void BM_StatsEngine(benchmark::State &state, const std::string &kind)
{
    Fixture &f = Fixture::get();
    const Statistics::Columns columns = columnsOf(kind, f.month);
    Statistics::Counts counts;
    int tasks = 0;
    for (auto _ : state) {
        // A fresh window each time: its handle opened and the rows read anew.
        Statistics::Counter counter(*f.store);
        counts = Statistics::Counts();
        counter.count(&f.filter, columns, counts);
        tasks = counter.tasksRead();
        benchmark::DoNotOptimize(counts);
    }
    if (counts.people.isEmpty())
        state.SkipWithError("nothing counted");
    report(state, int(counts.people.size()), tasks);
}

// The floor: one prepared statement over the same range and the same
// visibility, the rows counted per person and period.
void BM_StatsFloor(benchmark::State &state, const std::string &kind)
{
    Fixture &f = Fixture::get();
    const Statistics::Columns columns = columnsOf(kind, f.month);
    sqlite3 *db = nullptr;
    const QByteArray file = Store::sqliteFileName(f.folder).toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // The engine's page cache, so that both read from memory alike.
    sqlite3_exec(db, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Date, Who, Done, Duration FROM dayvault WHERE Date BETWEEN ?1 AND ?2 "
                       "AND (Private IS NULL OR Private = 0 OR instr(Who, ?3) > 0) ORDER BY Date, Time, dv_rowid",
                       -1, &st, nullptr);
    if (!st) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    const QByteArray user = Session::current().currentUserId.toUtf8();
    const int first = dayNumber(columns.first());
    const int last = dayNumber(columns.last);
    Statistics::Counts counts;
    qint64 tasks = 0;
    for (auto _ : state) {
        counts = Statistics::Counts();
        counts.reset(columns);
        tasks = 0;
        sqlite3_bind_int(st, 1, first);
        sqlite3_bind_int(st, 2, last);
        sqlite3_bind_text(st, 3, user.constData(), int(user.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++tasks;
            const int column = columns.columnOf(dateFromDayNumber(sqlite3_column_int(st, 0)));
            const QString who = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)),
                                                  sqlite3_column_bytes(st, 1));
            const bool done = sqlite3_column_int(st, 2) != 0;
            const qint64 minutes = sqlite3_column_int64(st, 3);
            const QStringList people = who == everybodyText() ? QStringList{who} : parseWhoList(who);
            for (const QString &person : people) {
                Statistics::Cell &cell = counts.cell(person, column);
                (done ? cell.done : cell.notDone) += 1;
                cell.minutes += minutes;
            }
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(counts);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    report(state, int(counts.people.size()), tasks);
}

BENCHMARK_CAPTURE(BM_StatsEngine, month, std::string("month"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StatsFloor, month, std::string("month"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StatsEngine, monthly_page, std::string("page"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StatsFloor, monthly_page, std::string("page"))->Unit(benchmark::kMillisecond);

class RatioReporter : public bench::CheckedReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
            else if (r.aggregate_name == "median")
                times[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
        CheckedReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RatioReporter reporter;
    const int status = bench::runBenchmarks(&argc, argv, reporter);
    for (const char *kind : {"month", "monthly_page"}) {
        const auto engine = reporter.times.find(std::string("BM_StatsEngine/") + kind);
        const auto floor = reporter.times.find(std::string("BM_StatsFloor/") + kind);
        if (engine != reporter.times.end() && floor != reporter.times.end() && floor->second > 0)
            std::printf("Engine / floor (%s): %.2fx\n", kind, engine->second / floor->second);
    }
    return status;
}
