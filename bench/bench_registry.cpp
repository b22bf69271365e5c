// The registry store on a file: a group of 600 writes (what the first-run writer does at once) and
// 100,000 reads, through the settings functions and through the registry calls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"

namespace {

constexpr int kGroup = 600;
constexpr int kReads = 100000;
constexpr const char* kApp = "QorvexPlim";
constexpr const char* kSection = "Options";
const std::string kSectionPath = "Software\\VB and VBA Program Settings\\QorvexPlim\\Options";

// A store file of its own, removed when the benchmark ends.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qp-bench-registry-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        registry::UseStore(registry::OpenStore((dir_ / "registry.db").string()));
    }
    ~BenchStore() {
        registry::UseStore(registry::OpenStore(":memory:"));
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

private:
    std::filesystem::path dir_;
};

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < kGroup; ++i) names.push_back("Value" + std::to_string(i * 7919 % 100003));
    return names;
}

void WriteGroup(const std::vector<std::string>& names, int round) {
    registry::Transaction group;
    for (const auto& name : names) vb::SaveSetting(kApp, kSection, name, name + "=" + std::to_string(round));
    group.Commit();
}

// The first-run writer on a new store: every value created.
void BM_GroupWrite600New(benchmark::State& state) {
    BenchStore store;
    auto names = Names();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vb::Quietly([] { vb::DeleteSetting(kApp, kSection); });
        state.ResumeTiming();
        WriteGroup(names, ++round);
    }
    state.SetItemsProcessed(state.iterations() * kGroup);
}
BENCHMARK(BM_GroupWrite600New)->Unit(benchmark::kMillisecond);

// The upgrade writer: every value rewritten in its place.
void BM_GroupWrite600Rewrite(benchmark::State& state) {
    BenchStore store;
    auto names = Names();
    int round = 0;
    WriteGroup(names, round);
    for (auto _ : state) WriteGroup(names, ++round);
    state.SetItemsProcessed(state.iterations() * kGroup);
}
BENCHMARK(BM_GroupWrite600Rewrite)->Unit(benchmark::kMillisecond);

// As the registry layer writes: create or open the key, write, flush and close for every value.
void BM_GroupWrite600ThroughKeys(benchmark::State& state) {
    BenchStore store;
    auto names = Names();
    for (auto _ : state) {
        registry::Transaction group;
        for (const auto& name : names) {
            registry::HKEY key = 0;
            registry::RegCreateKeyEx(registry::HKEY_CURRENT_USER, kSectionPath, key);
            registry::RegSetValueEx(key, name, registry::REG_SZ, std::string_view(name.c_str(), name.size() + 1));
            registry::RegFlushKey(key);
            registry::RegCloseKey(key);
        }
        group.Commit();
    }
    state.SetItemsProcessed(state.iterations() * kGroup);
}
BENCHMARK(BM_GroupWrite600ThroughKeys)->Unit(benchmark::kMillisecond);

// 100,000 reads of the 600 values; read answers the size of what it read.
template <class Read>
void Read100k(benchmark::State& state, Read&& read) {
    BenchStore store;
    auto names = Names();
    WriteGroup(names, 0);
    std::size_t bytes = 0;
    for (auto _ : state)
        for (int i = 0; i < kReads; ++i) bytes += read(names[static_cast<std::size_t>(i % kGroup)]);
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kReads);
}

void BM_Read100kGetSetting(benchmark::State& state) {
    Read100k(state, [](const std::string& name) { return vb::GetSetting(kApp, kSection, name).size(); });
}
BENCHMARK(BM_Read100kGetSetting)->Unit(benchmark::kMillisecond);

// As the registry layer reads: open the key, query, close for every value.
void BM_Read100kOpenQueryClose(benchmark::State& state) {
    Read100k(state, [](const std::string& name) {
        registry::HKEY key = 0;
        std::string data;
        registry::DWORD type = 0;
        registry::RegOpenKeyEx(registry::HKEY_CURRENT_USER, kSectionPath, key);
        registry::RegQueryValueEx(key, name, type, data);
        registry::RegCloseKey(key);
        return data.size();
    });
}
BENCHMARK(BM_Read100kOpenQueryClose)->Unit(benchmark::kMillisecond);

// Through one key opened before.
void BM_Read100kOpenedKey(benchmark::State& state) {
    registry::HKEY key = 0;
    std::string data;
    registry::DWORD type = 0;
    Read100k(state, [&](const std::string& name) {
        if (!key) registry::RegOpenKeyEx(registry::HKEY_CURRENT_USER, kSectionPath, key);
        registry::RegQueryValueEx(key, name, type, data);
        return data.size();
    });
}
BENCHMARK(BM_Read100kOpenedKey)->Unit(benchmark::kMillisecond);

// Listing the whole section, as the readers of the order sections do.
void BM_GetAllSettings600(benchmark::State& state) {
    BenchStore store;
    WriteGroup(Names(), 0);
    for (auto _ : state) benchmark::DoNotOptimize(vb::GetAllSettings(kApp, kSection));
    state.SetItemsProcessed(state.iterations() * kGroup);
}
BENCHMARK(BM_GetAllSettings600)->Unit(benchmark::kMicrosecond);

// Listing the section as the registry layer does: open, ask for the index-th value, close, until the end.
void BM_EnumValues600ByIndex(benchmark::State& state) {
    BenchStore store;
    WriteGroup(Names(), 0);
    std::string name, data;
    registry::DWORD type = 0;
    for (auto _ : state) {
        for (registry::DWORD i = 0;; ++i) {
            registry::HKEY key = 0;
            registry::RegOpenKeyEx(registry::HKEY_CURRENT_USER, kSectionPath, key);
            long rc = registry::RegEnumValue(key, i, name, type, data);
            registry::RegCloseKey(key);
            if (rc != registry::ERROR_SUCCESS) break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kGroup);
}
BENCHMARK(BM_EnumValues600ByIndex)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
