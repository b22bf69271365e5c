// The first-run writer on an empty store (every step, about 600 values in one transaction), in memory
// and on a store file, and a run on a store that is already current (what every later connection pays).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchStore.h"
#include "platform/registry/Registry.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"

namespace {

std::filesystem::path StoreFile() {
    return std::filesystem::temp_directory_path() / "qp-bench-settings.db";
}

void RemoveStoreFile() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(StoreFile().string() + suffix, ec);
}

void BM_FirstRunInMemory(benchmark::State& state) {
    const globals::ConnectionScope connected({.AppName = modGeneral::GetAppName()});
    for (auto _ : state) {
        state.PauseTiming();
        registry::UseStore(registry::OpenStore(":memory:"));
        state.ResumeTiming();
        modGeneral::CreateDefaultSettings();
    }
}
BENCHMARK(BM_FirstRunInMemory)->Unit(benchmark::kMillisecond);

void BM_FirstRunOnFile(benchmark::State& state) {
    const globals::ConnectionScope connected({.AppName = modGeneral::GetAppName()});
    for (auto _ : state) {
        state.PauseTiming();
        registry::UseStore(registry::OpenStore(":memory:"));
        RemoveStoreFile();
        registry::UseStore(registry::OpenStore(StoreFile().string()));
        state.ResumeTiming();
        modGeneral::CreateDefaultSettings();
    }
    registry::UseStore(registry::OpenStore(":memory:"));
    RemoveStoreFile();
}
BENCHMARK(BM_FirstRunOnFile)->Unit(benchmark::kMillisecond);

void BM_CurrentStore(benchmark::State& state) {
    const globals::ConnectionScope connected({.AppName = modGeneral::GetAppName()});
    bench::FreshStore();
    for (auto _ : state) modGeneral::CreateDefaultSettings();
}
BENCHMARK(BM_CurrentStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
