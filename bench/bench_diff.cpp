// The diff of qorvexplim --dry-run on a module with 20,000 changed lines (target: well under 0.5 s each,
// memory growing linearly with the lines, shown as the process's peak resident size): every line changed,
// every other line of twice as many changed, and the worst kind for a comparison, the lines in reverse
// order (every line still there, almost none in order).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qorvexplim/UnifiedDiff.h"

namespace {

std::vector<std::string> Module(int lines) {
    std::vector<std::string> out;
    for (int i = 0; i < lines; ++i)
        out.push_back("    lngTotal = lngTotal + mcolItems(" + std::to_string(i) + ").Quantity ' line " + std::to_string(i) + "\r\n");
    return out;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l;
    return text;
}

void Run(benchmark::State& state, const std::string& before, const std::string& after) {
    for (auto _ : state) benchmark::DoNotOptimize(qorvexplim::UnifiedDiff(before, after, "modBig.bas"));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_EveryLineChanged(benchmark::State& state) {
    const auto lines = Module(static_cast<int>(state.range(0)));
    auto changed = lines;
    for (auto& l : changed) l.insert(l.size() - 2, " changed");
    Run(state, Join(lines), Join(changed));
}

void BM_EveryOtherLineChanged(benchmark::State& state) {
    const auto lines = Module(static_cast<int>(2 * state.range(0)));
    auto changed = lines;
    for (std::size_t i = 0; i < changed.size(); i += 2) changed[i].insert(changed[i].size() - 2, " changed");
    Run(state, Join(lines), Join(changed));
}

void BM_LinesReversed(benchmark::State& state) {
    const auto lines = Module(static_cast<int>(state.range(0)));
    auto reversed = lines;
    std::reverse(reversed.begin(), reversed.end());
    Run(state, Join(lines), Join(reversed));
}

}  // namespace

BENCHMARK(BM_EveryLineChanged)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryOtherLineChanged)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesReversed)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
