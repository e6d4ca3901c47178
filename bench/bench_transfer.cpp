// Transfer to and from another computer with 100,000 tasks in the range:
// Transfer out (the tasks through a table handle into the transfer table,
// zipped), Transfer in into an empty store (every task added) and into a
// store that holds them already (every task compared and skipped). Beside
// them the floor in the same run: the same rows inserted into an empty store
// with one prepared statement in one transaction (Store::insertRows).
#include "BenchSupport.h"
#include "ScaleData.h"
#include "core/common/Session.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/transfer/Transfer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace dv;

namespace {

namespace E = Fields::Events;

// The generated tasks start on this day, and transfer out uses it as the start of its range.
const QDate kFirstDay(2026, 1, 1);

// Removes whatever the folder held, then creates and opens a new office store there. Benchmarks
// that reuse one folder therefore begin each iteration from an empty store.
std::unique_ptr<Store> emptyStore(const QString &folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    createOfficeStore(bench::folderAlias(folder));
    return openOfficeStore(bench::folderAlias(folder));
}

// Built once, on the first get(), and shared by every benchmark. Its constructor makes the rows,
// fills the source store from them and sends one archive.
struct Fixture {
    static Fixture &get()
    {
        static Fixture f;
        return f;
    }

    QTemporaryDir dir;
    std::unique_ptr<Store> source;
    // Each row is in the events table's field order. The floor benchmark inserts these same rows.
    QList<QVariantList> rows;
    QString archive;
    QDate lastDay;

private:
    Fixture()
    {
        // The session is set in the constructor because the archive is sent there, before any
        // benchmark runs.
        Session::current().currentUserId = bench::userId(0);
        Session::current().supervisor = true;
        const int count = bench::scaled(100000, 200);
        const TableDef &def = *Tables::find(TableNames::Events);
        for (int i = 0; i < count; ++i) {
            QVariantList row(def.fields.size());
            // Three hundred tasks share a day. For example, task 299 falls on kFirstDay and task
            // 300 on the day after.
            const QDate day = kFirstDay.addDays(i / 300);
            // Gives each task a distinct record number, e.g. task 42 gets XF00000042.
            row[def.fieldIndex(E::Recno)] = QStringLiteral("XF%1").arg(i, 8, 10, QLatin1Char('0'));
            row[def.fieldIndex(E::Date)] = day;
            // Times run from 08:00 in one-minute steps and wrap after 600 tasks, e.g. task 601 is
            // at 08:01.
            row[def.fieldIndex(E::Time)] = QTime(8, 0).addSecs(60 * (i % 600));
            row[def.fieldIndex(E::Who)] = bench::userId(i % 20) + QLatin1Char(';');
            row[def.fieldIndex(E::Subject)] = QStringLiteral("Task number %1 of the transfer").arg(i);
            row[def.fieldIndex(E::Done)] = i % 3 == 0;
            row[def.fieldIndex(E::Private)] = false;
            row[def.fieldIndex(E::Priority)] = QStringLiteral("Normal");
            row[def.fieldIndex(E::Duration)] = 30 + i % 90;
            row[def.fieldIndex(E::Alarm)] = false;
            row[def.fieldIndex(E::AddDate)] = day.addDays(-10);
            row[def.fieldIndex(E::AddTime)] = QTime(7, 0);
            row[def.fieldIndex(E::From)] = bench::userId(i % 20);
            row[def.fieldIndex(E::EditDate)] = day.addDays(-5);
            row[def.fieldIndex(E::EditTime)] = QTime(7, 30, i % 60);
            row[def.fieldIndex(E::EditWho)] = bench::userId(i % 20);
            row[def.fieldIndex(E::Category)] = QStringLiteral("Work");
            row[def.fieldIndex(E::Description)] = QStringLiteral("Notes for task %1: call, write, follow up.").arg(i);
            rows << row;
        }
        // Uses the same formula as the last row's date, so the transfer range covers every row.
        // With 100,000 tasks, (99999) / 300 = 333 days after kFirstDay; with 200 tasks it is
        // kFirstDay itself.
        lastDay = kFirstDay.addDays((count - 1) / 300);
        source = emptyStore(dir.filePath(QStringLiteral("source")));
        qsizetype next = 0;
        // The callback fills one row per call and returns false once every row has been handed
        // over.
        source->insertRows(TableNames::Events, [&](QVariantList &row) {
            if (next >= rows.size())
                return false;
            row = rows[next++];
            return true;
        });
        // Transfer in reads this one archive in every run. If sending failed, the archive path
        // stays empty.
        archive = send(dir.filePath(QStringLiteral("carry")));
    }

public:
    // Sends the whole range of the source store. It returns an empty path when transfer out
    // reports failure, and BM_TransferOut skips with an error on that.
    QString send(const QString &folder) const
    {
        QDir().mkpath(folder);
        Transfer::OutRequest rq;
        rq.folder = folder;
        rq.userId = bench::userId(0);
        rq.from = kFirstDay;
        rq.to = lastDay;
        const Transfer::OutResult r = Transfer::transferOut(*source, rq);
        return r.ok ? r.archivePath : QString();
    }
};

void BM_TransferOut(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const QString folder = f.dir.filePath(QStringLiteral("out"));
    QString path;
    for (auto _ : state) {
        path = f.send(folder);
        if (path.isEmpty()) {
            state.SkipWithError("transfer out failed");
            return;
        }
    }
    state.counters["tasks"] = double(f.rows.size());
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_TransferOut)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(bench::smokeRun() ? 1 : 3);

// The store is made outside the timing. When alreadyThere is set, an untimed first transfer in
// loads the archive, so the timed one meets every task already present. The counters keep the last
// iteration's figures.
void transferIn(benchmark::State &state, bool alreadyThere)
{
    Fixture &f = Fixture::get();
    const QString folder = f.dir.filePath(QStringLiteral("in"));
    int added = 0, skipped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = emptyStore(folder);
        if (alreadyThere) {
            Transfer::InRequest first;
            first.archive = f.archive;
            Transfer::transferIn(*store, first);
        }
        state.ResumeTiming();
        Transfer::InRequest rq;
        rq.archive = f.archive;
        const Transfer::InResult r = Transfer::transferIn(*store, rq);
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error));
            return;
        }
        added = int(r.added.size());
        skipped = int(r.skipped.size());
    }
    state.counters["added"] = added;
    state.counters["skipped"] = skipped;
}

void BM_TransferInEmpty(benchmark::State &state) { transferIn(state, false); }
BENCHMARK(BM_TransferInEmpty)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(bench::smokeRun() ? 1 : 3);

void BM_TransferInAgain(benchmark::State &state) { transferIn(state, true); }
BENCHMARK(BM_TransferInAgain)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(bench::smokeRun() ? 1 : 3);

// The floor: the same rows inserted with one prepared statement in one
// transaction.
void BM_InsertRowsFloor(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const QString folder = f.dir.filePath(QStringLiteral("floor"));
    for (auto _ : state) {
        state.PauseTiming();
        // Recreating the store is untimed, so only the insertion is measured.
        auto store = emptyStore(folder);
        state.ResumeTiming();
        qsizetype next = 0;
        store->insertRows(TableNames::Events, [&](QVariantList &row) {
            if (next >= f.rows.size())
                return false;
            row = f.rows[next++];
            return true;
        });
    }
    state.counters["tasks"] = double(f.rows.size());
}
BENCHMARK(BM_InsertRowsFloor)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(bench::smokeRun() ? 1 : 3);

} // namespace

int main(int argc, char **argv)
{
    // Creates the Qt core application before any benchmark runs.
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(&argc, argv);
}
