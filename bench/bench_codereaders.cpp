// The source-text reader over a generated project: the title and end tests on every line, the end
// search from every title, and the module and procedure declaration readers of every module.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "codereaders/modDeclarations.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "vb6_corpus.h"

namespace {

// The initialisers run before the constructor body, so the IDE exists by the time Open is called
// on it.
struct Corpus {
    std::filesystem::path dir;
    std::shared_ptr<vbide::VBE> vbe = vbide::VBE::Create();
    std::shared_ptr<vbide::VBProject> project;
    long lines = 0;
    Corpus() {
        dir = std::filesystem::temp_directory_path() / "qp_bench_ide_corpus";
        // The folder's name is fixed, so files left by a run that ended without the destructor are
        // removed before the new project is generated.
        std::filesystem::remove_all(dir);
        project = vbe->Open(vb6_corpus::Generate(dir, vb6_corpus::Shape{30, 285}, lines));
    }
    ~Corpus() { std::filesystem::remove_all(dir); }

    template <class F>
    void EachModule(F&& f) {
        for (const auto& component : *project->VBComponents()) f(*component->CodeModule());
    }
};

// The project is generated on the first call and shared by the three benchmarks until the program
// exits. Each takes the reference before its timed loop, which keeps generating and opening out of
// the figures.
Corpus& TheCorpus() {
    static Corpus corpus;
    return corpus;
}

void BM_TitleAndEndTestsEveryLine(benchmark::State& state) {
    Corpus& c = TheCorpus();
    for (auto _ : state) {
        long found = 0;
        c.EachModule([&](vbide::CodeModule& module) {
            // Line numbers start at 1, so the last one equals CountOfLines.
            for (long line = 1; line <= module.CountOfLines(); ++line) {
                std::string text = module.Lines(line, 1);
                // Adding the results runs all three tests on every line, where || would stop at
                // the first that holds.
                found += modVBIDEFunctions::Is_Procedure_Title(text) + modVBIDEFunctions::Is_Property_Title(text) +
                         modVBIDEFunctions::At_Procedure_End(module, line);
            }
        });
        benchmark::DoNotOptimize(found);
    }
    // An item is a source line, so the rate shown is lines per second over all iterations.
    state.SetItemsProcessed(state.iterations() * c.lines);
}
BENCHMARK(BM_TitleAndEndTestsEveryLine)->Unit(benchmark::kMillisecond);

void BM_EndSearchFromEveryTitle(benchmark::State& state) {
    Corpus& c = TheCorpus();
    for (auto _ : state) {
        long sum = 0;
        c.EachModule([&](vbide::CodeModule& module) {
            // Every line is read and tested for a title, but the end search runs only from the
            // titles, so the time covers both.
            for (long line = 1; line <= module.CountOfLines(); ++line)
                if (modVBIDEFunctions::Is_Procedure_Title(module.Lines(line, 1)))
                    sum += modVBIDEFunctions::Find_Last_LineNumber(module, line);
        });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * c.lines);
}
BENCHMARK(BM_EndSearchFromEveryTitle)->Unit(benchmark::kMillisecond);

void BM_DeclarationsOfEveryModuleAndProcedure(benchmark::State& state) {
    Corpus& c = TheCorpus();
    for (auto _ : state) {
        long records = 0;
        c.EachModule([&](vbide::CodeModule& module) {
            records += modDeclarations::Get_Module_Declarations(module)->Count();
            // The range runs from the first line after the declarations to one past the last line:
            // 10 declaration lines in a module of 285 give 11 and 286.
            records += modDeclarations::Get_Procedure_Declarations("Corpus", module, module.CountOfDeclarationLines() + 1,
                                                                   module.CountOfLines() + 1)
                           ->Count();
        });
        benchmark::DoNotOptimize(records);
    }
    state.SetItemsProcessed(state.iterations() * c.lines);
}
BENCHMARK(BM_DeclarationsOfEveryModuleAndProcedure)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
