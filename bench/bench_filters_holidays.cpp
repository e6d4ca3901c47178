// The two predicates every calendar repaint runs for every cell: FilterAccepts
// over the records a view reads, and FindHolidays over the holiday table.
#include "core/common/Session.h"
#include "core/datastore/RecordView.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>

#include <vector>

using namespace dv;

namespace {

const QStringList kCategories{"Home", "Work", "Travel", "Sales", "Support", "Admin",
                              "Meetings", "Calls", "Private", "Projects"};
const QStringList kPriorities = Options::defaultPriorities();
const QStringList kSubjects{"Plan B for the launch", "Weekly review", "Call the bank",
                            "plan; review budget", "Planning session", "Lunch with clients",
                            "Order supplies", "Quarterly PLAN update"};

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
        const QString who = rng.bounded(10) == 0
            ? QStringLiteral("Everybody")
            : QStringLiteral("U%1;U%2;").arg(u, 2, 10, QLatin1Char('0')).arg((u + 1) % 50, 2, 10, QLatin1Char('0'));
        records.push_back(MapRecord{
            {"Recno", QString::number(i)},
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

// One iteration evaluates 1,000,000 records: a pool of 10,000 distinct
// records read 100 times (a million MapRecords would not fit comfortably).
void BM_FilterAccepts_EverySettingOn(benchmark::State &state)
{
    Session::current().currentUserId = QStringLiteral("U03");
    const FilterSettings s = everySettingOn();
    const std::vector<MapRecord> records = makeRecords(10000);
    constexpr int kEvaluations = 1000000;
    int accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (int i = 0; i < kEvaluations; ++i)
            accepted += FilterAccepts(s, records[size_t(i) % records.size()]) ? 1 : 0;
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["accepted"] = accepted;
    state.counters["per_call"] = benchmark::Counter(
        double(kEvaluations), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_FilterAccepts_EverySettingOn)->Unit(benchmark::kMillisecond);

// The common case: no filter setting on, only the private-visibility rule.
void BM_FilterAccepts_NothingOn(benchmark::State &state)
{
    Session::current().currentUserId = QStringLiteral("U03");
    FilterSettings s;
    s.setCategoryEntries(kCategories);
    s.setUserEntries(users());
    const std::vector<MapRecord> records = makeRecords(10000);
    constexpr int kEvaluations = 1000000;
    for (auto _ : state) {
        int accepted = 0;
        for (int i = 0; i < kEvaluations; ++i)
            accepted += FilterAccepts(s, records[size_t(i) % records.size()]) ? 1 : 0;
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["per_call"] = benchmark::Counter(
        double(kEvaluations), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_FilterAccepts_NothingOn)->Unit(benchmark::kMillisecond);

// The floor: only reading the fields the evaluation with every setting on
// reads (presence and value), without any test.
void BM_FilterAccepts_FieldReadFloor(benchmark::State &state)
{
    const std::vector<MapRecord> records = makeRecords(10000);
    const QStringList names{"Done", "Private", "Who", "Priority", "Category", "From", "date", "Subject"};
    constexpr int kEvaluations = 1000000;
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
    state.counters["per_call"] = benchmark::Counter(
        double(kEvaluations), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilterAccepts_FieldReadFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
