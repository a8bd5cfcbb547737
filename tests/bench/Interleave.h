#pragma once
// Every benchmark here times an operation against its floor the same way: in one loop, alternately
// (operation, floor, operation, floor …), so that whatever else the machine is doing at that moment
// falls on both alike. The first pairs warm caches and are not counted. Each side is reported as its
// minimum and median, and so is the ratio, taken pair by pair. A table of all figures (and of the
// goals met or missed) follows the benchmark library's own output.
//
//   void BM_X(benchmark::State& state) { bench::Interleave(state, {op}, {floor}, {1.3}); }
//   BENCHMARK(BM_X)->Apply(bench::Pairs<60>); // kWarmupPairs + 60 pairs; SOKUTOKU_BENCH_PAIRS to change
//   int main(int argc, char** argv) { return bench::RunAll(argc, argv); }
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline constexpr int kWarmupPairs = 5;
inline constexpr int kMinPairs = 30;

// One side of a pair: run is timed; prepare, when given, runs untimed just before it.
struct Side {
    std::function<void()> run;
    std::function<void()> prepare = {};
};

// What the figures should stay within (0: no goal): the ratio, and the operation's own time.
struct Goal {
    double ratio = 0;
    double opMs = 0;
};

struct Figures {
    double min = 0;
    double median = 0;
};

inline Figures Summarise(std::vector<double> pValues)
{
    Figures f;
    if (pValues.empty())
        return f;
    std::sort(pValues.begin(), pValues.end());
    const size_t n = pValues.size();
    f.min = pValues.front();
    f.median = n % 2 ? pValues[n / 2] : (pValues[n / 2 - 1] + pValues[n / 2]) / 2;
    return f;
}

inline double TimedMs(const Side& pSide)
{
    if (pSide.prepare)
        pSide.prepare();
    const auto t0 = Clock::now();
    pSide.run();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// One pair per iteration of the benchmark's loop; the library's time column shows the operation alone.
// For a profiler, SOKUTOKU_BENCH_ONLY=op (or floor) runs one side alone; its figures are then no ratio.
inline void Interleave(benchmark::State& state, const Side& pOp, const Side& pFloor, Goal pGoal = {})
{
    const char* only = std::getenv("SOKUTOKU_BENCH_ONLY");
    const bool runOp = !only || std::string(only) != "floor";
    const bool runFloor = !only || std::string(only) != "op";
    std::vector<double> op, floor, ratio;
    int i = 0;
    for (auto _ : state) {
        const double a = runOp ? TimedMs(pOp) : 0;
        const double b = runFloor ? TimedMs(pFloor) : 0;
        state.SetIterationTime(a / 1e3);
        if (i++ < kWarmupPairs)
            continue;
        op.push_back(a);
        floor.push_back(b);
        ratio.push_back(b > 0 ? a / b : 0);
    }
    if (static_cast<int>(op.size()) < kMinPairs) {
        state.SkipWithError("fewer than 30 pairs after the warm-up");
        return;
    }
    const Figures a = Summarise(op), b = Summarise(floor), r = Summarise(ratio);
    state.counters["pairs"] = static_cast<double>(op.size());
    state.counters["op_min_ms"] = a.min;
    state.counters["op_med_ms"] = a.median;
    state.counters["floor_min_ms"] = b.min;
    state.counters["floor_med_ms"] = b.median;
    state.counters["ratio_min"] = r.min;
    state.counters["ratio_med"] = r.median;
    if (pGoal.ratio > 0)
        state.counters["goal_ratio"] = pGoal.ratio;
    if (pGoal.opMs > 0)
        state.counters["goal_op_ms"] = pGoal.opMs;
}

inline int PairsWanted(int pDefault)
{
    const char* env = std::getenv("SOKUTOKU_BENCH_PAIRS");
    const int n = env ? std::atoi(env) : 0;
    return std::max(n > 0 ? n : pDefault, kMinPairs);
}

// Exactly the pairs asked for, timed by Interleave.
template <int N>
void Pairs(benchmark::internal::Benchmark* pBench)
{
    pBench->Iterations(kWarmupPairs + PairsWanted(N))->UseManualTime()->Unit(benchmark::kMillisecond);
}

inline const char* Verdict(double pValue, double pLimit) { return pValue <= pLimit ? "met" : "MISSED"; }

// The library's console output, then one table of every interleaved figure.
class TableReporter : public benchmark::ConsoleReporter {
public:
    TableReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OutputOptions(OO_Tabular | OO_Color) : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& pRuns) override
    {
        ConsoleReporter::ReportRuns(pRuns);
        for (const Run& run : pRuns)
            if (run.counters.count("ratio_med"))
                mRows.push_back({shortName(run.benchmark_name()), run.counters});
    }

    void PrintTable() const
    {
        if (mRows.empty())
            return;
        std::printf("\n%-54s %5s %9s %9s %9s %9s %9s %9s  %s\n", "interleaved (ms; ratio pair by pair)", "pairs",
                    "op min", "op med", "floor min", "floor med", "ratio min", "ratio med", "goal");
        for (const auto& [name, c] : mRows) {
            const auto v = [&c](const char* k) { return c.count(k) ? static_cast<double>(c.at(k)) : 0.0; };
            std::string goal;
            char buf[160];
            if (v("goal_ratio") > 0) {
                std::snprintf(buf, sizeof buf, "ratio <= %.2f: min %s, median %s", v("goal_ratio"),
                              Verdict(v("ratio_min"), v("goal_ratio")), Verdict(v("ratio_med"), v("goal_ratio")));
                goal += buf;
            }
            if (v("goal_op_ms") > 0) {
                std::snprintf(buf, sizeof buf, "%sop <= %.1f ms: min %s, median %s", goal.empty() ? "" : "; ",
                              v("goal_op_ms"), Verdict(v("op_min_ms"), v("goal_op_ms")),
                              Verdict(v("op_med_ms"), v("goal_op_ms")));
                goal += buf;
            }
            std::printf("%-54s %5.0f %9.4g %9.4g %9.4g %9.4g %9.3f %9.3f  %s\n", name.c_str(), v("pairs"),
                        v("op_min_ms"), v("op_med_ms"), v("floor_min_ms"), v("floor_med_ms"), v("ratio_min"),
                        v("ratio_med"), goal.c_str());
        }
        std::fflush(stdout);
    }

private:
    // Without the "/iterations:N/manual_time" every paired benchmark carries.
    static std::string shortName(const std::string& pName)
    {
        const size_t cut = pName.find("/iterations:");
        return cut == std::string::npos ? pName : pName.substr(0, cut);
    }

    std::vector<std::pair<std::string, benchmark::UserCounters>> mRows;
};

// Runs the benchmarks the command line selects and prints the table.
inline int RunAll(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintTable();
    return 0;
}

} // namespace bench
