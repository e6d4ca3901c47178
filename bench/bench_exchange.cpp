// iCalendar exchange of one year of the scale store (1,000,000 tasks over 20
// years: about 50,000 tasks a year): the export to an .ics file, and the
// import of that file (plan and apply) into an empty store. Each beside its
// floor in the same run: the same rows read through a table handle in date
// order with every exported field fetched, and the same rows inserted with
// one prepared statement in one transaction (Store::insertRows). What is
// left above the floor is building, serialising and parsing the iCalendar
// text and the record rules.
//
// The scale store is the shared one ($DV_BENCH_DATA/store, ScaleData.h).
#include "BenchSupport.h"
#include "ScaleData.h"
#include "core/common/Session.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/exchange/IcsExchange.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

using namespace dv;

namespace {

struct Fixture : bench::SharedScaleStore {
    static Fixture &get()
    {
        static Fixture f;
        return f;
    }

    QDate from() const { return spec.firstDay; }
    QDate to() const { return spec.firstDay.addYears(1).addDays(-1); }

    IcsExportRequest request() const
    {
        IcsExportRequest r;
        r.from = from();
        r.to = to();
        r.throughFilter = false;
        return r;
    }

    // The exported year, written once for the import benchmarks.
    QString icsFile()
    {
        if (m_ics.isEmpty()) {
            m_ics = dir.filePath(QStringLiteral("year.ics"));
            DataModule data(*store);
            exportIcsFile(data, request(), m_ics);
        }
        return m_ics;
    }

    QTemporaryDir dir;

private:
    Fixture()
    {
        // Every task of the year, whoever it belongs to: the floor reads
        // them all too.
        Session::current().currentUserId = bench::userId(0);
        Session::current().supervisor = true;
    }
    QString m_ics;
};

// A new empty store in a folder of its own.
std::unique_ptr<Store> emptyStore(const QString &folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    createOfficeStore(bench::folderAlias(folder));
    return openOfficeStore(bench::folderAlias(folder));
}

void BM_ExportYearIcs(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    DataModule data(*f.store);
    const QString path = f.dir.filePath(QStringLiteral("export.ics"));
    int written = 0;
    for (auto _ : state) {
        const IcsExportResult r = exportIcsFile(data, f.request(), path);
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error));
            return;
        }
        written = r.written;
    }
    state.counters["tasks"] = written;
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ExportYearIcs)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(bench::smokeRun() ? 1 : 3);

// The floor: the same rows read in date order, every exported field fetched.
void BM_ExportYearRowsOnly(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    namespace E = Fields::Events;
    const QStringList fields{E::Recno,       E::Date,     E::Time,         E::Duration,     E::Subject,
                             E::Description, E::Category, E::Private,      E::Priority,     E::AddDate,
                             E::AddTime,     E::EditDate, E::EditTime,     E::Done,         E::DoneDate,
                             E::DoneTime,    E::Alarm,    E::AlarmLeadMin, E::AlarmLeadDay, E::MasterRecno};
    int records = 0;
    for (auto _ : state) {
        Table events(*f.store, TableNames::Events);
        events.setIndexName(IndexNames::DateTime);
        events.open();
        events.setRange(f.from(), f.to());
        records = 0;
        size_t chars = 0;
        for (events.first(); !events.eof(); events.next()) {
            for (const QString &field : fields)
                chars += size_t(events.value(field).toString().size());
            ++records;
        }
        benchmark::DoNotOptimize(chars);
    }
    state.counters["tasks"] = records;
}
BENCHMARK(BM_ExportYearRowsOnly)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(bench::smokeRun() ? 1 : 3);

void BM_ImportYearIcs(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const QString file = f.icsFile();
    const QString folder = f.dir.filePath(QStringLiteral("import"));
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = emptyStore(folder);
        DataModule data(*store);
        state.ResumeTiming();
        const IcsImportPlan plan = planIcsImport(data, file, QDate(), QDate());
        const IcsImportResult r = applyIcsImport(data, plan);
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error.isEmpty() ? plan.error : r.error));
            return;
        }
        added = r.added;
    }
    state.counters["tasks"] = added;
}
BENCHMARK(BM_ImportYearIcs)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(bench::smokeRun() ? 1 : 3);

// The floor: the same rows, as stored, inserted into an empty store with one
// prepared statement in one transaction.
void BM_ImportYearRowsOnly(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    QList<QVariantList> rows;
    {
        Table events(*f.store, TableNames::Events);
        events.setIndexName(IndexNames::DateTime);
        events.open();
        events.setRange(f.from(), f.to());
        for (events.first(); !events.eof(); events.next())
            rows << events.rowValues();
    }
    const QString folder = f.dir.filePath(QStringLiteral("floor"));
    for (auto _ : state) {
        state.PauseTiming();
        auto store = emptyStore(folder);
        state.ResumeTiming();
        qsizetype next = 0;
        store->insertRows(TableNames::Events, [&](QVariantList &row) {
            if (next >= rows.size())
                return false;
            row = rows[next++];
            return true;
        });
    }
    state.counters["tasks"] = double(rows.size());
}
BENCHMARK(BM_ImportYearRowsOnly)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(bench::smokeRun() ? 1 : 3);

} // namespace

int main(int argc, char **argv)
{
    // The notes of tasks are rich text: the GUI side of Qt, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(&argc, argv);
}
