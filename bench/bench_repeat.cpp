// A daily series over the longest range the repeat dialog accepts (7400 days,
// 7401 dates): generating the dates, and generating plus building the preview
// lines the list shows. Small enough to run unchanged in a smoke run.
#include "BenchSupport.h"
#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/repeat/RepeatGenerator.h"
#include "core/repeat/RepeatPreview.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// The series starts here and kEnd lies kMaxRangeDays later. The range is inclusive, so it holds
// kMaxRangeDays + 1 dates, the count both benchmarks report per iteration.
const QDate kStart(2010, 1, 4);
const QDate kEnd = kStart.addDays(dv::RepeatGenerator::kMaxRangeDays);

// With the daily pattern and every set to 1, each day from kStart to kEnd yields one date.
dv::RepeatSettings dailySettings()
{
    dv::RepeatSettings s;
    s.pattern = dv::RepeatPattern::Daily;
    s.every = 1;
    return s;
}

void BM_RepeatGenerateDaily(benchmark::State &state)
{
    const dv::RepeatGenerator generator(dailySettings());
    for (auto _ : state) {
        QList<QDate> dates = generator.dates(kStart, kEnd, QDate());
        // Passing the list's data to DoNotOptimize keeps the generated list from being optimised
        // away.
        benchmark::DoNotOptimize(dates.data());
    }
    state.SetItemsProcessed(state.iterations() * (dv::RepeatGenerator::kMaxRangeDays + 1));
}
BENCHMARK(BM_RepeatGenerateDaily)->Unit(benchmark::kMillisecond);

void BM_RepeatPreviewDaily(benchmark::State &state)
{
    const dv::RepeatGenerator generator(dailySettings());
    // The clock is fixed before any line is built, so every iteration builds its lines under the
    // same clock reading.
    dv::Clock::setFixed(QDateTime(QDate(2010, 6, 1), QTime(9, 0)));
    const dv::RepeatPreview::LineBuilder builder(dv::RepeatPreview::dateFormat(QStringLiteral("M/d/yy")), QLocale::c(),
                                                 [](const QDate &d) { return dv::relativeDateText(d); });
    for (auto _ : state) {
        QStringList lines;
        // The callback returns true to keep the generator going to kEnd. Each line is built as its
        // date is produced, so the timing covers generation and line building together.
        generator.generate(kStart, kEnd, QDate(), [&](const QDate &d) {
            lines.append(builder.line(d));
            return true;
        });
        benchmark::DoNotOptimize(lines.data());
    }
    // This uses the same per-iteration count as BM_RepeatGenerateDaily, so the two
    // items-per-second figures compare directly.
    state.SetItemsProcessed(state.iterations() * (dv::RepeatGenerator::kMaxRangeDays + 1));
}
BENCHMARK(BM_RepeatPreviewDaily)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return dv::bench::runBenchmarks(&argc, argv); }
