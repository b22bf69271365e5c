// The object model on a project of about one million code lines: opening it, asking ProcOfLine for
// every line of every module, and saving it after a change to every component.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "vb6_corpus.h"

namespace {

struct Corpus {
    std::filesystem::path dir;
    std::string vbp;
    long lines = 0;
    Corpus() {
        dir = std::filesystem::temp_directory_path() / "qp_bench_vbide_corpus";
        std::filesystem::remove_all(dir);
        vbp = vb6_corpus::Generate(dir, vb6_corpus::Shape{}, lines);
    }
    ~Corpus() { std::filesystem::remove_all(dir); }
};

Corpus& TheCorpus() {
    static Corpus corpus;
    return corpus;
}

void BM_OpenProject(benchmark::State& state) {
    Corpus& c = TheCorpus();
    for (auto _ : state) {
        auto vbe = vbide::VBE::Create();
        benchmark::DoNotOptimize(vbe->Open(c.vbp));
    }
    state.counters["lines"] = static_cast<double>(c.lines);
    state.SetItemsProcessed(state.iterations() * c.lines);
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

void BM_ProcOfLineEveryLine(benchmark::State& state) {
    Corpus& c = TheCorpus();
    auto vbe = vbide::VBE::Create();
    auto project = vbe->Open(c.vbp);
    long asked = 0;
    for (auto _ : state) {
        for (auto& component : *project->VBComponents()) {
            auto code = component->CodeModule();
            // a change first, so that every pass builds each module's table once
            code->InsertLines(1, "' x");
            code->DeleteLines(1);
            const long n = code->CountOfLines();
            long kind = 0;
            for (long line = 1; line <= n; ++line) benchmark::DoNotOptimize(code->ProcOfLine(line, kind));
            asked += n;
        }
    }
    state.SetItemsProcessed(asked);
}
BENCHMARK(BM_ProcOfLineEveryLine)->Unit(benchmark::kMillisecond);

void BM_SaveProject(benchmark::State& state) {
    Corpus& c = TheCorpus();
    auto vbe = vbide::VBE::Create();
    auto project = vbe->Open(c.vbp);
    for (auto _ : state) {
        for (auto& component : *project->VBComponents()) component->CodeModule()->ReplaceLine(1, "Option Explicit");
        project->Save();
    }
    state.SetItemsProcessed(state.iterations() * c.lines);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
