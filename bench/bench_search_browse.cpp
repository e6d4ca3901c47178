// The filter, the text search and the browse list on a large store, each
// beside its floor:
// - the compiled filter with every setting on over rows already read
//   (records per second), beside filterAccepts over the same rows and the
//   bare reading of the fields it looks at;
// - a search that finds nothing, beside one prepared SQLite statement
//   scanning the same two columns with LIKE;
// - the browse list's first screen and its total, by date and by subject,
//   beside the same rows and count read by one prepared SQLite statement.
//
// The store (1,000,000 tasks of ScaleData.h) is generated into a temporary
// folder, or into $DV_BENCH_DATA/store when set (and reused from there when it
// already holds one; indexes it lacks are added first). A smoke run
// (BenchSupport.h) uses 2,000 tasks in $DV_BENCH_DATA/store-smoke.

#include "BenchSupport.h"
#include "ScaleData.h"

#include "core/common/Session.h"
#include "core/datastore/FieldValues.h"
#include "core/datastore/Table.h"
#include "core/filters/CompiledFilter.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"
#include "core/search/BrowseOrder.h"
#include "core/search/TextSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

using namespace dv;

namespace {

struct Fixture : bench::SharedScaleStore {

    static Fixture &get()
    {
        static Fixture f;
        return f;
    }

private:
    Fixture()
    {
        QElapsedTimer t;
        t.start();
        store->createMissingIndexes();
        std::fprintf(stderr, "Indexes checked in %.1f s\n", t.elapsed() / 1000.0);
        Session::current().currentUserId = bench::userId(3);
    }
};

// Every setting on, chosen so that many records pass most tests and the
// evaluation runs deep (the scale data's categories, users and priorities).
FilterSettings everySettingOn(const bench::ScaleSpec &spec)
{
    FilterSettings s;
    QStringList cats;
    for (int i = 0; i < 20; ++i)
        cats << QStringLiteral("Category %1").arg(i);
    QStringList users;
    for (int i = 0; i < spec.users; ++i)
        users << bench::userId(i) + QStringLiteral("\tUser %1").arg(i);
    s.setCategoryEntries(cats);
    s.setUserEntries(users);
    s.priorityNames = {QStringLiteral("1 - Urgent"), QStringLiteral("2 - High"), QStringLiteral("3 - Normal"),
                       QStringLiteral("4 - Low"), QStringLiteral("5 - None")};
    s.excludeDone = true;
    s.priorityFilter = true;
    s.priorityAllowed = {true, true, true, false, true};
    s.privateFilter = true;
    s.privateOnly = false;
    s.excludeEveryone = true;
    s.categoryFilter = true;
    s.categories.setSelected(9, false);
    s.whoToFilter = true;
    for (int i = 0; i < s.whoTo.count(); i += 2)
        s.whoTo.setSelected(i, false);
    s.whoFromFilter = true;
    s.whoFrom.setSelected(7 % s.whoFrom.count(), false);
    s.subjectFilter = true;
    s.subjectText = QStringLiteral("task");
    s.subjectWholeWord = true;
    s.dateRangeFilter = true;
    s.startDate = spec.firstDay.addYears(spec.years - 3);
    s.endDate = spec.firstDay.addYears(spec.years);
    s.dayOfWeekFilter = true;
    s.weekdayAllowed = {true, true, true, true, true, false, false};
    return s;
}

const int kEvaluations = bench::scaled(1000000, 1000);
// Distinct rows the evaluations go round: few enough to stay in the
// processor's caches, so that the figure is the evaluation's cost.
const int kPool = bench::scaled(2000, 200);

// Rows of the events table as the engine hands them over: the last kPool
// rows written (the recent years, where a date range keeps most).
std::vector<QVariantList> recentRows()
{
    Fixture &f = Fixture::get();
    Table t(*f.store, TableNames::Events);
    t.open();
    t.setIndexName(IndexNames::DateTime);
    std::vector<QVariantList> rows;
    for (t.last(); !t.bof() && int(rows.size()) < kPool; t.prior())
        rows.push_back(t.rowValues());
    return rows;
}

benchmark::Counter perCall(int calls)
{
    return benchmark::Counter(double(calls),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Filter_Compiled_EverySettingOn(benchmark::State &state)
{
    const std::vector<QVariantList> rows = recentRows();
    const FilterSettings s = everySettingOn(Fixture::get().spec);
    const CompiledFilter compiled(&s, *Tables::find(TableNames::Events));
    int accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (int i = 0; i < kEvaluations; ++i)
            accepted += compiled.accepts(rows[size_t(i) % rows.size()]) ? 1 : 0;
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["accepted"] = accepted;
    state.counters["per_call"] = perCall(kEvaluations);
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_Filter_Compiled_EverySettingOn)->Unit(benchmark::kMillisecond);

// The same records through filterAccepts, as every view evaluates them today.
void BM_Filter_FilterAccepts_EverySettingOn(benchmark::State &state)
{
    const std::vector<QVariantList> rows = recentRows();
    const FilterSettings s = everySettingOn(Fixture::get().spec);
    const TableDef &def = *Tables::find(TableNames::Events);
    const FieldLookup lookup(def);
    int accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (int i = 0; i < kEvaluations; ++i)
            accepted += filterAccepts(s, RowView(lookup, rows[size_t(i) % rows.size()])) ? 1 : 0;
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["accepted"] = accepted;
    state.counters["per_call"] = perCall(kEvaluations);
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_Filter_FilterAccepts_EverySettingOn)->Unit(benchmark::kMillisecond);

// The floor: touching the values of the fields the filter reads, by position.
void BM_Filter_FieldReadFloor(benchmark::State &state)
{
    const std::vector<QVariantList> rows = recentRows();
    const TableDef &def = *Tables::find(TableNames::Events);
    QList<int> fields;
    for (const char *n : {"Done", "Private", "Who", "Priority", "Category", "From", "Date", "Subject"})
        fields << def.fieldIndex(QLatin1String(n));
    for (auto _ : state) {
        qint64 present = 0;
        for (int i = 0; i < kEvaluations; ++i) {
            const QVariantList &r = rows[size_t(i) % rows.size()];
            for (int f : fields)
                present += r.at(f).isNull() ? 0 : 1;
        }
        benchmark::DoNotOptimize(present);
    }
    state.counters["per_call"] = perCall(kEvaluations);
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_Filter_FieldReadFloor)->Unit(benchmark::kMillisecond);

// ---- search ----------------------------------------------------------------

const QString kNowhere = QStringLiteral("zqxjv");

// A search through every task, subject and notes, that finds nothing; a new
// search each time (nothing kept from the last one). Arg 1: every filter
// setting on.
void BM_Search_FindsNothing(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const FilterSettings none;
    const FilterSettings every = everySettingOn(f.spec);
    const FilterSettings *filter = state.range(0) ? &every : &none;
    SearchOptions o;
    o.text = kNowhere;
    for (auto _ : state) {
        TextSearch search(*f.store, TableNames::Events, {Fields::Events::Date, Fields::Events::Time});
        if (search.step(SearchStep::First, o, filter))
            state.SkipWithError("found something");
    }
}
BENCHMARK(BM_Search_FindsNothing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(bench::scaled(5, 1));

// The floor: one prepared SQLite statement scanning the same two columns.
void BM_Search_SqliteLikeFloor(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(Store::sqliteFileName(f.folder).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT dv_rowid FROM dayvault WHERE Subject LIKE ?1 OR Description LIKE ?1", -1, &st,
                       nullptr);
    const QByteArray pattern = (QStringLiteral("%") + kNowhere + QStringLiteral("%")).toUtf8();
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        qint64 rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(st);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_Search_SqliteLikeFloor)->Unit(benchmark::kMillisecond)->Iterations(bench::scaled(5, 1));

// ---- browse ----------------------------------------------------------------

constexpr int kScreenRows = 128; // what the grid reads first

// The browse list's first screen: a handle of its own with the filter in
// SQL, in the order of a column title (0 date, 1 subject), the first rows
// read field by field as the grid does. Arg 2: 0 no filter setting, 1 every
// filter setting on, 2 only done tasks excluded (the few tasks left lie
// after nearly every task in date order: read along the done index).
void BM_Browse_FirstScreen(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const QStringList order =
        state.range(0) == 0 ? QStringList{"date", "time"} : QStringList{"Subject", "date", "time"};
    const FilterSettings none;
    const FilterSettings every = everySettingOn(f.spec);
    FilterSettings notDone;
    notDone.excludeDone = true;
    const FilterSettings *filter = state.range(1) == 0 ? &none : state.range(1) == 1 ? &every : &notDone;
    const QStringList columns{"Date", "Time",     "Subject", "From",  "Category",
                              "Who",  "Priority", "Done",    "Alarm", "Private"};
    for (auto _ : state) {
        Table t(*f.store, TableNames::Events);
        t.open();
        const CompiledFilter compiled(filter, t.def());
        compiled.installOn(t);
        applyBrowseOrder(t, compiled, order);
        int n = 0;
        for (t.first(); !t.eof() && n < kScreenRows; t.next(), ++n)
            for (const QString &c : columns)
                benchmark::DoNotOptimize(t.value(c));
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_Browse_FirstScreen)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::scaled(10, 1));

// The title's total: by SQL when the whole filter runs there (arg 0: no
// setting on, only the private rule), else by a scan through the residual
// test (arg 1: every setting on), as the background count does.
void BM_Browse_Total(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const FilterSettings none;
    const FilterSettings every = everySettingOn(f.spec);
    const FilterSettings *filter = state.range(0) ? &every : &none;
    int total = 0;
    for (auto _ : state) {
        Table t(*f.store, TableNames::Events);
        t.open();
        const CompiledFilter compiled(filter, t.def());
        compiled.installOn(t);
        if (compiled.fullyPushedDown()) {
            total = t.recordCount();
        } else {
            total = 0;
            t.scan(RowCondition(), [&](qint64, const QVariantList &) {
                ++total;
                return true;
            });
        }
    }
    state.counters["total"] = total;
}
BENCHMARK(BM_Browse_Total)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(bench::scaled(3, 1));

// The floors: the first screen by date and by subject, and the count, read
// by one prepared SQLite statement each.
void BM_Browse_SqliteFloor(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(Store::sqliteFileName(f.folder).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char *sql[] = {"SELECT * FROM dayvault ORDER BY Date, Time, dv_rowid LIMIT 128",
                         "SELECT * FROM dayvault ORDER BY Subject, Date, Time, dv_rowid LIMIT 128",
                         "SELECT count(*) FROM dayvault"};
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql[state.range(0)], -1, &st, nullptr);
    for (auto _ : state) {
        qint64 rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++rows;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_Browse_SqliteFloor)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::scaled(10, 1));

} // namespace

int main(int argc, char **argv)
{
    // Notes are turned into their text with the text document classes.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(&argc, argv);
}
