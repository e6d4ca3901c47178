// Writing the Daily Task Summary of 100,000 tasks (two years of a busy
// office) to PDF: the time, and the peak resident memory of the writing
// alone (the high-water mark is reset before each run, so the store's
// generation does not count). The floor is reading the same rows in the
// report's order through the engine without laying anything out: what is
// left above it is layout and painting.
//
// The store is generated once into $DV_BENCH_DATA/reports (default
// /tmp/dayvault-bench-reports) and reused by later runs; a smoke run
// (BenchSupport.h) uses 2,000 tasks in $DV_BENCH_DATA/reports-smoke.
#include "BenchSupport.h"
#include "ScaleData.h"
#include "core/common/Session.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/reports/Reports.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

using namespace dv;

namespace {

bench::ScaleSpec spec()
{
    bench::ScaleSpec s{100000, 2, 50, 0, QDate(2025, 1, 1)};
    if (bench::smokeRun())
        s.tasks = 2000;
    return s;
}

QString dataFolder() { return bench::dataFolder(QStringLiteral("reports")); }

AliasSettings aliasSettings() { return bench::folderAlias(dataFolder()); }

// The store, generated when it is missing or of another size.
std::unique_ptr<Store> openStore()
{
    const QString folder = dataFolder();
    if (QFile::exists(Store::sqliteFileName(folder))) {
        auto store = openOfficeStore(aliasSettings());
        Table events(*store, TableNames::Events);
        events.open();
        if (events.recordCount() == spec().tasks)
            return store;
        store.reset();
        QDir(folder).removeRecursively();
    }
    QDir().mkpath(folder);
    bench::generateScaleStore(folder, spec());
    return openOfficeStore(aliasSettings());
}

// The peak resident set of this process since the last reset, in MiB.
double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

ReportRequest summaryOfAll()
{
    ReportRequest request;
    request.kind = ReportKind::DailySummary;
    request.from = spec().firstDay;
    request.to = spec().firstDay.addYears(spec().years).addDays(-1);
    request.userId = QStringLiteral("AA");
    request.printedAt = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    return request;
}

void BM_DailySummaryPdf(benchmark::State &state)
{
    auto store = openStore();
    DataModule data(*store);
    data.openAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("summary.pdf"));
    double peak = 0;
    int records = 0;
    for (auto _ : state) {
        resetPeakResident();
        QString error;
        const PdfResult result = writePdf(
            data, summaryOfAll(), path,
            [&](int n) {
                records = n;
                return true;
            },
            &error);
        if (result != PdfResult::Written) {
            state.SkipWithError(qPrintable(QStringLiteral("report not written: ") + error));
            return;
        }
        peak = std::max(peak, peakResidentMiB());
    }
    state.counters["tasks"] = records;
    state.counters["peak_rss_MiB"] = peak;
    state.counters["pdf_KiB"] = double(QFile(path).size()) / 1024.0;
}
BENCHMARK(BM_DailySummaryPdf)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(bench::smokeRun() ? 1 : 3);

// The floor: the same tasks read in date and time order through a table
// handle, every field the summary prints fetched, nothing laid out.
void BM_DailySummaryRowsOnly(benchmark::State &state)
{
    auto store = openStore();
    const ReportRequest request = summaryOfAll();
    int records = 0;
    for (auto _ : state) {
        Table events(*store, TableNames::Events);
        events.setIndexName(IndexNames::DateTime);
        events.open();
        events.setRange({request.from}, {request.to});
        records = 0;
        size_t chars = 0;
        for (events.first(); !events.eof(); events.next()) {
            for (const QString &field :
                 {Fields::Events::Date, Fields::Events::Time, Fields::Events::Subject, Fields::Events::Who,
                  Fields::Events::Priority, Fields::Events::Done, Fields::Events::Private})
                chars += size_t(events.value(field).toString().size());
            ++records;
        }
        benchmark::DoNotOptimize(chars);
    }
    state.counters["tasks"] = records;
}
BENCHMARK(BM_DailySummaryRowsOnly)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(bench::smokeRun() ? 1 : 3);

} // namespace

int main(int argc, char **argv)
{
    // Reports paint text: the GUI side of Qt, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Session::current().currentUserId = QStringLiteral("AA");
    return bench::runBenchmarks(&argc, argv);
}
