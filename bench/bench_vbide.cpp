// The object model on a project of about one million code lines: opening it, asking ProcOfLine for
// every line of every module, and saving it after a change to every component; and opening a project
// whose one member line names a path of up to 32,000 folders (time and memory grow with its length).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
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

// A project whose one member line names a module state.range(0) folders down (d\d\...\MOD.BAS): with
// `exists` the folders are there and the file's name differs in case, so every part is looked up; without,
// none of them is there. Paths longer than the system allows are refused before they are looked up.
void OpenDeepMember(benchmark::State& state, bool exists) {
    const auto dir = std::filesystem::temp_directory_path() / "qp_bench_vbide_deep";
    std::filesystem::remove_all(dir);
    std::string line = "Type=Exe\r\nModule=M; ", folder = dir.string();
    for (long i = 0; i < state.range(0); ++i) {
        line += "d\\";
        folder += "/d";
    }
    line += "MOD.BAS\r\nName=\"Deep\"\r\n";
    std::filesystem::create_directories(dir);
    if (exists) {
        // a folder at a time: std::filesystem::create_directories refuses such a path ("File name too
        // long") from about 2,000 characters, where the system takes 4,096
        for (std::string made = dir.string(); made.size() < folder.size();) {
            made += "/d";
            if (::mkdir(made.c_str(), 0755) != 0 && errno != EEXIST) {
                state.SkipWithError("the folders could not be made");
                return;
            }
        }
        std::ofstream(folder + "/mod.bas", std::ios::binary) << "Attribute VB_Name = \"M\"\r\n";
    }
    const std::string vbp = (dir / "Deep.vbp").string();
    std::ofstream(vbp, std::ios::binary) << line;
    for (auto _ : state) {
        auto vbe = vbide::VBE::Create();
        auto project = vbe->Open(vbp);
        if (project->VBComponents()->Count() != (exists ? 1 : 0)) state.SkipWithError("the member was not found");
    }
    struct ::rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(dir);
}
void BM_OpenDeepMemberPath(benchmark::State& state) { OpenDeepMember(state, true); }
void BM_OpenOverlongMemberPath(benchmark::State& state) { OpenDeepMember(state, false); }
BENCHMARK(BM_OpenDeepMemberPath)->RangeMultiplier(2)->Range(250, 2000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOverlongMemberPath)->RangeMultiplier(2)->Range(4000, 32000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
