// The shared helpers on large inputs: the in-place sorts (equal, random and sorted keys) and the cipher.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shared/modEncryption.h"
#include "shared/modGeneral.h"

namespace {

// Builds n strings for the sorts. The generator starts from a fixed seed and relies on unsigned
// wraparound, so every call with the same arguments gives the same list and timings stay
// comparable.
modGeneral::StringArray Words(long n, int kind) {
    modGeneral::StringArray items;
    items.reserve(static_cast<std::size_t>(n));
    unsigned seed = 12345;
    for (long i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        switch (kind) {
            case 0: items.emplace_back("same"); break;
            // Two leading spaces give the trimmed sort something to skip; the modulus keeps
            // numbers below 100000, so duplicates can occur.
            case 1: items.push_back("  Word" + std::to_string(seed % 100000)); break;
            // Starting at 1000000 keeps all numbers seven digits long, so text order equals number
            // order: Line1000000 to Line1099999 for 100,000 items.
            default: items.push_back("Line" + std::to_string(1000000 + i)); break;
        }
    }
    return items;
}

void BM_QuickSort(benchmark::State& state) {
    const auto input = Words(state.range(0), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        // The sort works in place, so each iteration needs a fresh unsorted copy, made while the
        // clock is stopped.
        auto items = input;
        state.ResumeTiming();
        // The upper bound is the index of the last item, not the count.
        modGeneral::QuickSort(items, 0, static_cast<long>(items.size()) - 1);
        benchmark::DoNotOptimize(items.data());
    }
}
// The second argument is the kind passed to Words: 0 equal, 1 random, 2 ascending.
BENCHMARK(BM_QuickSort)->Args({100000, 0})->Args({100000, 1})->Args({100000, 2})->Unit(benchmark::kMillisecond);

void BM_QuickInsensitiveSort(benchmark::State& state) {
    const auto input = Words(state.range(0), 1);
    for (auto _ : state) {
        state.PauseTiming();
        auto items = input;
        state.ResumeTiming();
        modGeneral::QuickInsensitiveSort(items, 0, static_cast<long>(items.size()) - 1);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_QuickInsensitiveSort)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_QuickTrimmedSort(benchmark::State& state) {
    const auto input = Words(state.range(0), 1);
    for (auto _ : state) {
        state.PauseTiming();
        auto items = input;
        state.ResumeTiming();
        modGeneral::QuickTrimmedSort(items, 0, static_cast<long>(items.size()) - 1);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_QuickTrimmedSort)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EncryptDecrypt(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        const std::string cipher = modEncryption::Encrypt("0123456789ABCDEF", text);
        // Decrypting needs the key used for encrypting; the measured time covers both directions.
        benchmark::DoNotOptimize(modEncryption::Decrypt("0123456789ABCDEF", cipher));
    }
}
BENCHMARK(BM_EncryptDecrypt)->Arg(64)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
