// The start of the host program beside the start of sqlite3 (`sqlite3 :memory: .quit`), each a whole
// process from spawn to exit:
// - BM_Version: `qorvexplim --version` (target: at most 2 times BM_Sqlite3 and at most 20 ms);
// - BM_Menus: `qorvexplim menus` on a project of one module, the add-in loaded and connected and its
//   menus listed, in a store where the add-in is registered already (target: as BM_Version).
// Neither run uses an adapter with heavy dependencies (version store, ODBC, zip, transfers, regular
// expressions), so neither should pay for loading one. Without sqlite3 on the PATH BM_Sqlite3 is
// skipped with a message.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ExternalProgram.h"

namespace {

namespace fs = std::filesystem;

struct OneModule {
    fs::path root;
    std::string vbp, store;
    ~OneModule() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// A project of one module and a store where the add-in is registered.
OneModule& Project() {
    static std::unique_ptr<OneModule> p;
    if (p) return *p;
    p = std::make_unique<OneModule>();
    p->root = fs::temp_directory_path() / ("qp-bench-startup-" + std::to_string(::getpid()));
    fs::create_directories(p->root);
    p->vbp = (p->root / "One.vbp").string();
    p->store = (p->root / "registry.db").string();
    std::ofstream(p->vbp, std::ios::binary) << "Type=Exe\r\nModule=modOne; modOne.bas\r\nName=\"One\"\r\n";
    std::ofstream(p->root / "modOne.bas", std::ios::binary)
        << "Attribute VB_Name = \"modOne\"\r\nOption Explicit\r\n\r\nPublic Sub Main()\r\n    MsgBox \"One\"\r\nEnd Sub\r\n";
    bench::RunQuietly({QP_PROGRAM, "--registry", p->store, "register"});
    return *p;
}

// Runs the program once per iteration; child_cpu_ms is the processor time of one run (user and system),
// less disturbed by a busy machine than the wall time.
void Run(benchmark::State& state, const std::vector<std::string>& args) {
    const double before = bench::ChildCpuSeconds();
    for (auto _ : state)
        if (!bench::RunQuietly(args)) state.SkipWithError("the program failed");
    if (state.iterations() > 0)
        state.counters["child_cpu_ms"] = (bench::ChildCpuSeconds() - before) * 1000 / static_cast<double>(state.iterations());
}

void BM_Version(benchmark::State& state) { Run(state, {QP_PROGRAM, "--version"}); }

void BM_Menus(benchmark::State& state) {
    OneModule& p = Project();
    Run(state, {QP_PROGRAM, "--registry", p.store, "menus", p.vbp});
}

void BM_Sqlite3(benchmark::State& state) {
    const std::string sqlite3 = bench::FindProgram("sqlite3");
    if (sqlite3.empty()) {
        state.SkipWithError("sqlite3 is not installed: scripts/bench installs it through scripts/bootstrap");
        return;
    }
    Run(state, {sqlite3, ":memory:", ".quit"});
}

}  // namespace

BENCHMARK(BM_Version)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Menus)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
