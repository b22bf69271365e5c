// The module-wide rewrites over the synthetic project of about one million lines, and over half of it:
// re-indenting every component, numbering every component and taking the numbers away again. The two
// sizes show the cost growing in step with the project (the full size should take at most twice the
// time of the half size).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "editing/modIndentCode.h"
#include "editing/modLineNumbers.h"
#include "platform/registry/Registry.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "vb6_corpus.h"

namespace {

// The project files of a size (number of components), generated once.
const std::string& CorpusOf(int components) {
    static std::map<int, std::string> made;
    auto it = made.find(components);
    if (it != made.end()) return it->second;
    const auto dir = std::filesystem::temp_directory_path() / ("qp_bench_editing_" + std::to_string(components));
    std::filesystem::remove_all(dir);
    long lines = 0;
    vb6_corpus::Shape shape;
    shape.components = components;
    return made[components] = vb6_corpus::Generate(dir, shape, lines);
}

struct Loaded {
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    long lines = 0;
};

Loaded Load(int components) {
    registry::UseStore(registry::OpenStore(":memory:"));
    Loaded l;
    l.vbe = vbide::VBE::Create();
    l.project = l.vbe->Open(CorpusOf(components));
    auto all = l.project->VBComponents();
    for (long c = 1; c <= all->Count(); ++c) l.lines += all->Item(c)->CodeModule()->CountOfLines();
    return l;
}

void BM_IndentProject(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Loaded l = Load(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        std::string message;
        benchmark::DoNotOptimize(modIndentCode::CodeIndentProjectLevel(*l.project, message, false));
        state.PauseTiming();
        state.counters["lines"] = static_cast<double>(l.lines);
        l = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IndentProject)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_NumberAndUnnumberProject(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Loaded l = Load(static_cast<int>(state.range(0)));
        auto all = l.project->VBComponents();
        state.ResumeTiming();
        for (int pass = 0; pass < 2; ++pass)
            for (long c = 1; c <= all->Count(); ++c) {
                auto component = all->Item(c);
                benchmark::DoNotOptimize(modVBIDEFunctions::Invert_LineNumbers_Mod(l.vbe, component));
            }
        state.PauseTiming();
        state.counters["lines"] = static_cast<double>(l.lines);
        l = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NumberAndUnnumberProject)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
