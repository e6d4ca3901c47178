#pragma once

// What every benchmark program shares: the smoke run and the exit status.
//
// The test command runs each benchmark program once through bench/smoke with
// DV_BENCH_SMOKE=1 and --benchmark_min_time=0: every benchmark runs one
// iteration on tiny data, so that a benchmark that no longer builds, throws
// or reports an error fails the tests. Its figures mean nothing.

#include <QDir>
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace dv::bench {

inline bool smokeRun() { return qEnvironmentVariableIntValue("DV_BENCH_SMOKE") > 0; }

// The size of a piece of benchmark data: `full` normally, `tiny` in a smoke run.
inline int scaled(int full, int tiny) { return smokeRun() ? tiny : full; }

// The folder a benchmark keeps its generated store in between runs:
// $DV_BENCH_DATA/<name>, by default /tmp/dayvault-bench-<name>; a smoke run
// uses <name>-smoke.
inline QString dataFolder(const QString &name)
{
    const QString env = qEnvironmentVariable("DV_BENCH_DATA");
    const QString folder = smokeRun() ? name + QStringLiteral("-smoke") : name;
    return env.isEmpty() ? QDir::temp().filePath(QStringLiteral("dayvault-bench-") + folder)
                         : QDir(env).filePath(folder);
}

// The console report, remembering whether a benchmark failed
// (State::SkipWithError).
class CheckedReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            failed = failed || r.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }
    bool failed = false;
};

// Runs the benchmarks the command line selects; the program's exit status:
// 0, or 1 when one of them failed or none was selected. Benchmarks that do
// not apply (a server that is not configured) are not registered instead of
// being skipped with an error.
inline int runBenchmarks(int *argc, char **argv, CheckedReporter &reporter)
{
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv))
        return 1;
    const size_t selected = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return selected > 0 && !reporter.failed ? 0 : 1;
}

inline int runBenchmarks(int *argc, char **argv)
{
    CheckedReporter reporter;
    return runBenchmarks(argc, argv, reporter);
}

} // namespace dv::bench
