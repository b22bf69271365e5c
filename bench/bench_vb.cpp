// The language runtime's hot paths: searching and rewriting code lines, and keyed collection lookups.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/vb/Collection.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace {

// "End Sub" occurs once, after the last line, so a search for it has to pass over the whole text.
// CodeText(100) gives 100 Dim lines and then that one.
std::string CodeText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "    Dim strValue" + std::to_string(i) + " As String ' comment on line " + std::to_string(i) + "\r\n";
    return text + "End Sub\r\n";
}

void BM_InStrBinary(benchmark::State& state) {
    std::string text = CodeText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(vb::InStr(text, "End Sub"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_InStrBinary)->Arg(100)->Arg(10000);

void BM_InStrText(benchmark::State& state) {
    std::string text = CodeText(static_cast<int>(state.range(0)));
    // The lower-case pattern matches only when case is ignored, so this scans as far as
    // BM_InStrBinary does and the two rates can be compared.
    for (auto _ : state) benchmark::DoNotOptimize(vb::InStr(1, text, "end sub", vb::CompareMethod::Text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_InStrText)->Arg(100)->Arg(10000);

void BM_ReplaceAndSplit(benchmark::State& state) {
    std::string text = CodeText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each Dim line holds "String" once, as strValue does not match it, so 100 lines mean 100
        // replacements before the split.
        auto lines = vb::Split(vb::Replace(text, "String", "Long", 1, -1, vb::CompareMethod::Text), vb::vbCrLf);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReplaceAndSplit)->Arg(100)->Arg(10000);

void BM_CollectionKeyLookup(benchmark::State& state) {
    vb::Collection<int> c;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) c.Add(i, "Key" + std::to_string(i));
    // The key differs in case from the stored one: with n = 10 it is "KEY5" against "Key5", so the
    // lookup relies on the collection ignoring case.
    std::string key = "KEY" + std::to_string(n / 2);
    for (auto _ : state) benchmark::DoNotOptimize(c.Item(key));
}
BENCHMARK(BM_CollectionKeyLookup)->Arg(10)->Arg(10000);

void BM_FormatDate(benchmark::State& state) {
    // In VB's format codes nn is minutes and mmm the short month name: 05 Mar 2024 14:07:09.
    vb::Date d = vb::DateTime(2024, 3, 5, 14, 7, 9);
    for (auto _ : state) benchmark::DoNotOptimize(vb::Format(d, "dd mmm yyyy hh:nn:ss"));
}
BENCHMARK(BM_FormatDate);

}  // namespace

BENCHMARK_MAIN();
