// The two predicates every calendar repaint runs for every cell: filterAccepts
// over the records a view reads, and findHolidays over the holiday table. A
// smoke run (BenchSupport.h) evaluates a thousand records an iteration and
// has 30 holiday rules.
#include "BenchSupport.h"
#include "core/common/Session.h"
#include "core/datastore/FieldValues.h"
#include "core/datastore/RecordView.h"
#include "core/datastore/Schema.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/holidays/HolidayFinder.h"
#include "core/records/Tables.h"

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

using namespace dv;

namespace {

const QStringList kCategories{"Home",  "Work",     "Travel", "Sales",   "Support",
                              "Admin", "Meetings", "Calls",  "Private", "Projects"};
const QStringList kPriorities = Options::defaultPriorities();
const QStringList kSubjects{"Plan B for the launch", "Weekly review",      "Call the bank",  "plan; review budget",
                            "Planning session",      "Lunch with clients", "Order supplies", "Quarterly PLAN update"};

QStringList users()
{
    QStringList list;
    for (int i = 0; i < 50; ++i)
        list.append(QStringLiteral("U%1\tUser number %1").arg(i, 2, 10, QLatin1Char('0')));
    return list;
}

// Every setting on, chosen so that many records pass most tests and the
// evaluation runs deep.
FilterSettings everySettingOn()
{
    FilterSettings s;
    s.setCategoryEntries(kCategories);
    s.setUserEntries(users());
    s.excludeDone = true;
    s.priorityFilter = true;
    s.priorityAllowed = {true, true, true, false, true};
    s.privateFilter = true;
    s.privateOnly = false;
    s.excludeEveryone = true;
    s.categoryFilter = true;
    s.categories.setSelected(9, false);
    s.whoToFilter = true;
    for (int i = 0; i < 50; i += 2)
        s.whoTo.setSelected(i, false);
    s.whoFromFilter = true;
    s.whoFrom.setSelected(7, false);
    s.subjectFilter = true;
    s.subjectText = "plan";
    s.subjectWholeWord = true;
    s.dateRangeFilter = true;
    s.whichDate = FilterSettings::ScheduleDate;
    s.startDate = QDate(2020, 1, 1);
    s.endDate = QDate(2030, 12, 31);
    s.dayOfWeekFilter = true;
    s.weekdayAllowed = {true, true, true, true, true, false, false};
    return s;
}

std::vector<MapRecord> makeRecords(int count)
{
    QRandomGenerator rng(42);
    std::vector<MapRecord> records;
    records.reserve(size_t(count));
    const QDate base(2018, 1, 1);
    for (int i = 0; i < count; ++i) {
        const int u = int(rng.bounded(50));
        const QString who =
            rng.bounded(10) == 0
                ? QStringLiteral("Everybody")
                : QStringLiteral("U%1;U%2;").arg(u, 2, 10, QLatin1Char('0')).arg((u + 1) % 50, 2, 10, QLatin1Char('0'));
        records.push_back(MapRecord{{"Recno", QString::number(i)},
                                    {"Date", base.addDays(rng.bounded(365 * 15))},
                                    {"Who", who},
                                    {"Subject", kSubjects.at(int(rng.bounded(kSubjects.size())))},
                                    {"Done", rng.bounded(5) == 0},
                                    {"Private", rng.bounded(8) == 0},
                                    {"Priority", kPriorities.at(int(rng.bounded(5)))},
                                    {"AddDate", base},
                                    {"From", QStringLiteral("U%1").arg(u, 2, 10, QLatin1Char('0'))},
                                    {"EditDate", base},
                                    {"DoneDate", QVariant(QMetaType(QMetaType::QDate))},
                                    {"Category", kCategories.at(int(rng.bounded(kCategories.size())))}});
    }
    return records;
}

// A counter that reports the time of one of the `calls` calls an iteration makes.
benchmark::Counter perCall(int calls)
{
    return benchmark::Counter(double(calls),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const int kEvaluations = bench::scaled(1000000, 1000);
// Distinct records in the pool the evaluations go round.
const int kPool = bench::scaled(10000, 100);

// Runs kEvaluations filter evaluations an iteration over the pool, round
// and round, and reports how many were accepted and the time of one.
template<typename Pool, typename AsRecord>
void runFilter(benchmark::State &state, const FilterSettings &s, const Pool &pool, AsRecord asRecord)
{
    int accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (int i = 0; i < kEvaluations; ++i)
            accepted += filterAccepts(s, asRecord(pool[size_t(i) % pool.size()])) ? 1 : 0;
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["accepted"] = accepted;
    state.counters["per_call"] = perCall(kEvaluations);
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}

constexpr auto asItself = [](const MapRecord &r) -> const MapRecord & { return r; };

// One iteration evaluates 1,000,000 records: a pool of 10,000 distinct
// records read 100 times (a million MapRecords would not fit comfortably).
void BM_FilterAccepts_EverySettingOn(benchmark::State &state)
{
    Session::current().currentUserId = QStringLiteral("U03");
    const FilterSettings s = everySettingOn();
    runFilter(state, s, makeRecords(kPool), asItself);
}
BENCHMARK(BM_FilterAccepts_EverySettingOn)->Unit(benchmark::kMillisecond);

// The common case: no filter setting on, only the private-visibility rule.
void BM_FilterAccepts_NothingOn(benchmark::State &state)
{
    Session::current().currentUserId = QStringLiteral("U03");
    FilterSettings s;
    s.setCategoryEntries(kCategories);
    s.setUserEntries(users());
    runFilter(state, s, makeRecords(kPool), asItself);
}
BENCHMARK(BM_FilterAccepts_NothingOn)->Unit(benchmark::kMillisecond);

// The same records as the table engine hands them to the accept callback:
// rows of the events table (values in field order) seen through its RowView.
void BM_FilterAccepts_EverySettingOn_TableRows(benchmark::State &state)
{
    Session::current().currentUserId = QStringLiteral("U03");
    const FilterSettings s = everySettingOn();
    const TableDef &def = *Tables::find(QStringLiteral("dayvault"));
    const FieldLookup lookup(def);
    std::vector<QVariantList> rows;
    for (const MapRecord &r : makeRecords(kPool)) {
        QVariantList values;
        for (const FieldDef &f : def.fields)
            values.append(r.value(f.name));
        rows.push_back(values);
    }
    runFilter(state, s, rows, [&lookup](const QVariantList &values) { return RowView(lookup, values); });
}
BENCHMARK(BM_FilterAccepts_EverySettingOn_TableRows)->Unit(benchmark::kMillisecond);

// The floor: only reading the fields the evaluation with every setting on
// reads (presence and value), without any test.
void BM_FilterAccepts_FieldReadFloor(benchmark::State &state)
{
    const std::vector<MapRecord> records = makeRecords(kPool);
    const QStringList names{"Done", "Private", "Who", "Priority", "Category", "From", "date", "Subject"};
    for (auto _ : state) {
        int present = 0;
        for (int i = 0; i < kEvaluations; ++i) {
            const MapRecord &r = records[size_t(i) % records.size()];
            for (const QString &name : names) {
                present += r.hasField(name) ? 1 : 0;
                benchmark::DoNotOptimize(r.value(name));
            }
        }
        benchmark::DoNotOptimize(present);
    }
    state.counters["per_call"] = perCall(kEvaluations);
}
BENCHMARK(BM_FilterAccepts_FieldReadFloor)->Unit(benchmark::kMillisecond);

// ---- findHolidays ----------------------------------------------------------

const int kHolidayRules = bench::scaled(1000, 30);
const int kChangeLogEntries = bench::scaled(3000, 30);

// A data folder with 1,000 holiday rules: a third one-time spans of up to
// four weeks, a third specific days, a third floating days; one in four for
// a few users only.
struct HolidayStore {
    QTemporaryDir dir;
    std::unique_ptr<Store> store;

    // On PostgreSQL (DV_BENCH_PG_PORT set): a database of its own on the
    // server at DV_BENCH_PG_HOST, user DV_BENCH_PG_USER.
    explicit HolidayStore(bool postgres = false)
    {
        AliasSettings a;
        a.name = QStringLiteral("BENCH");
        if (postgres) {
            a.driver = AliasSettings::Driver::PostgreSQL;
            a.host = qEnvironmentVariable("DV_BENCH_PG_HOST", QStringLiteral("127.0.0.1"));
            a.port = qEnvironmentVariableIntValue("DV_BENCH_PG_PORT");
            a.user = qEnvironmentVariable("DV_BENCH_PG_USER", QStringLiteral("postgres"));
            a.database = QStringLiteral("dv_bench_%1").arg(QRandomGenerator::global()->bounded(1000000));
            createDatabase(a, true);
            m_pg = a;
        } else {
            a.path = dir.path();
        }
        createOfficeStore(a);
        store = openOfficeStore(a);
        const TableDef &def = *store->tableDef(QStringLiteral("taskhol"));
        const auto col = [&](const char *name) { return def.fieldIndex(QLatin1String(name)); };
        QRandomGenerator rng(7);
        int n = 0;
        store->insertRows(QStringLiteral("taskhol"), [&](QVariantList &row) {
            if (n >= kHolidayRules)
                return false;
            row = QVariantList(def.fields.size());
            const int kind = n % 3;
            const bool global = rng.bounded(4) != 0;
            row[col("Recno")] = QStringLiteral("H%1").arg(n, 5, 10, QLatin1Char('0'));
            row[col("Holiday")] = QStringLiteral("Holiday %1").arg(n);
            row[col("Global")] = global;
            row[col("Who")] = global ? QStringLiteral("Everybody") : QStringLiteral("U01;U07;U12;");
            row[col("Fixed")] = kind == 0;
            row[col("Floating")] = kind == 2;
            row[col("QUntil")] = rng.bounded(5) == 0;
            row[col("Until")] = QDate(2030, 12, 31);
            if (kind == 0) {
                const QDate start = QDate(2023, 1, 1).addDays(rng.bounded(3 * 365));
                row[col("FixStart")] = start;
                row[col("FixEnd")] = start.addDays(rng.bounded(29));
                row[col("Imonth")] = start.month();
                row[col("MonthDay")] = start.day();
            } else if (kind == 1) {
                const int month = 1 + int(rng.bounded(12));
                row[col("Imonth")] = month;
                row[col("MonthDay")] = 1 + int(rng.bounded(28));
            } else {
                const int nth = 1 + int(rng.bounded(5));
                const int weekday = 1 + int(rng.bounded(7));
                row[col("Imonth")] = 1 + int(rng.bounded(12));
                row[col("Nth")] = nth;
                row[col("DayOfWeek")] = weekday;
                row[col("MonthDay")] = (nth - 1) * 7 + weekday;
            }
            ++n;
            return true;
        });
        // A change log of a store in use: a few thousand entries.
        store->write([&] {
            for (int i = 0; i < kChangeLogEntries; ++i)
                store->insertRows(QStringLiteral("taskctgy"), [i, done = false](QVariantList &row) mutable {
                    if (done)
                        return false;
                    row = {QStringLiteral("C%1").arg(i)};
                    return done = true;
                });
        });
    }
    ~HolidayStore()
    {
        store.reset();
        if (!m_pg.database.isEmpty())
            createDatabase(m_pg, false);
    }

private:
    static void createDatabase(const AliasSettings &a, bool create)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
            db.setHostName(a.host);
            db.setPort(a.port);
            db.setUserName(a.user);
            db.setDatabaseName(QStringLiteral("postgres"));
            db.open();
            QSqlQuery q(db);
            q.exec((create ? QStringLiteral("CREATE DATABASE ") : QStringLiteral("DROP DATABASE ")) + a.database);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    }
    AliasSettings m_pg;
};

// The holiday table of a HolidayStore, open as the calendars hold it.
struct HolidayTable {
    explicit HolidayTable(bool postgres = false) : hs(postgres), table(*hs.store, QStringLiteral("taskhol"))
    {
        table.open();
    }
    HolidayStore hs;
    Table table;
};

const QString kUser = QStringLiteral("U07");

// Every day of 2024 for one user, as the calendars ask: stop at the first.
// Returns the days with a holiday.
int daysWithHoliday(Table &holidays)
{
    int found = 0;
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
        found += findHolidays(holidays, kUser, true, nullptr, d).isEmpty() ? 0 : 1;
    return found;
}

void BM_FindHolidays_EveryDayOfYear(benchmark::State &state)
{
    HolidayTable h;
    int found = 0;
    for (auto _ : state)
        found = daysWithHoliday(h.table);
    state.counters["days_with_holiday"] = found;
    state.counters["per_call"] = perCall(366);
}
BENCHMARK(BM_FindHolidays_EveryDayOfYear)->Unit(benchmark::kMillisecond);

// The same on a PostgreSQL server (registered when DV_BENCH_PG_PORT is set).
void BM_FindHolidays_EveryDayOfYear_Postgres(benchmark::State &state)
{
    HolidayTable h(true);
    const bool batched = state.range(0) != 0;
    for (auto _ : state) {
        std::optional<HolidayLookupBatch> batch;
        if (batched)
            batch.emplace(h.table);
        int found = daysWithHoliday(h.table);
        benchmark::DoNotOptimize(found);
    }
    state.counters["per_call"] = perCall(366);
}

// The same with every holiday of the day listed (day preview, Show Holidays).
void BM_FindHolidays_EveryDayOfYear_List(benchmark::State &state)
{
    HolidayTable h;
    for (auto _ : state) {
        QStringList list;
        for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
            findHolidays(h.table, kUser, false, &list, d);
        benchmark::DoNotOptimize(list);
    }
    state.counters["per_call"] = perCall(366);
}
BENCHMARK(BM_FindHolidays_EveryDayOfYear_List)->Unit(benchmark::kMillisecond);

// The same inside one lookup batch: the change log is asked once.
void BM_FindHolidays_EveryDayOfYear_Batch(benchmark::State &state)
{
    HolidayTable h;
    for (auto _ : state) {
        HolidayLookupBatch batch(h.table);
        int found = daysWithHoliday(h.table);
        benchmark::DoNotOptimize(found);
    }
    state.counters["per_call"] = perCall(366);
}
BENCHMARK(BM_FindHolidays_EveryDayOfYear_Batch)->Unit(benchmark::kMillisecond);

// A repaint of the four month calendars: for each of the 4 x 42 cells one
// holiday lookup and one filter evaluation with every setting on. Arg 1:
// inside a lookup batch, as a repaint should do it.
void BM_FourMonthRepaint(benchmark::State &state)
{
    HolidayTable h;
    Session::current().currentUserId = QStringLiteral("U03");
    const FilterSettings s = everySettingOn();
    const std::vector<MapRecord> records = makeRecords(168);
    const bool batched = state.range(0) != 0;
    const QDate firstCell(2024, 2, 26); // the Monday before 1 March
    for (auto _ : state) {
        std::optional<HolidayLookupBatch> batch;
        if (batched)
            batch.emplace(h.table);
        int marks = 0;
        for (int month = 0; month < 4; ++month) {
            for (int cell = 0; cell < 42; ++cell) {
                const QDate d = firstCell.addDays(month * 31 + cell);
                marks += findHolidays(h.table, kUser, true, nullptr, d).isEmpty() ? 0 : 1;
                marks += filterAccepts(s, records[size_t(month * 42 + cell)]) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(marks);
    }
}
BENCHMARK(BM_FourMonthRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor: for every day, the rows of the three months read by one
// prepared SQLite statement through the C API, without any evaluation.
void BM_FindHolidays_SqliteFloor(benchmark::State &state)
{
    HolidayStore hs;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(Store::sqliteFileName(hs.dir.path()).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM taskhol WHERE Imonth >= ? AND Imonth <= ? ORDER BY Imonth, Recno", -1, &st,
                       nullptr);
    const QDate first(2024, 1, 1);
    for (auto _ : state) {
        qint64 rows = 0;
        for (QDate d = first; d.year() == 2024; d = d.addDays(1)) {
            const int m = d.month();
            const int ranges[2][2] = {{m == 1 ? 12 : m - 1, m == 1 ? 12 : m + 1}, {1, 2}};
            for (int r = 0; r < (m == 1 ? 2 : 1); ++r) {
                sqlite3_bind_int(st, 1, ranges[r][0]);
                sqlite3_bind_int(st, 2, ranges[r][1]);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    for (int c = 0; c < sqlite3_column_count(st); ++c)
                        benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    ++rows;
                }
                sqlite3_reset(st);
            }
        }
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["per_call"] = perCall(366);
}
BENCHMARK(BM_FindHolidays_SqliteFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIntValue("DV_BENCH_PG_PORT") > 0)
        benchmark::RegisterBenchmark("BM_FindHolidays_EveryDayOfYear_Postgres", BM_FindHolidays_EveryDayOfYear_Postgres)
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond);
    else
        std::fputs("Set DV_BENCH_PG_PORT (and DV_BENCH_PG_HOST, DV_BENCH_PG_USER) for the PostgreSQL figures.\n",
                   stderr);
    return bench::runBenchmarks(&argc, argv);
}
