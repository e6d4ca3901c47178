/*
 * Times a round trip through the day-count conversion, feeding each result back in as the next
 * input.
 */
#include "core/common/DayCount.h"

#include <benchmark/benchmark.h>

static void BM_DayCountRoundTrip(benchmark::State &state)
{
    double x = 45000.5;
    for (auto _ : state) {
        // The added 1e-9 makes every pass start from a new value.
        x = dv::toDayCount(dv::fromDayCount(x)) + 1e-9;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_DayCountRoundTrip);
BENCHMARK_MAIN();
