// The callers search and the unused-procedure report on the generated project with calls between its
// procedures (vb6_corpus, Shape::calls):
// - BM_IndexUnusedProceduresAndCallers: the identifier index of every module built afresh, the
//   unused-procedure report on every module and one List My Callers search; twice the lines should take
//   at most 2.2 times as long;
// - BM_ListMyCallersOnce: one search for mod0's Proc0_0, which every module calls, once the index is
//   built (target: under 50 ms at 1,000,000 lines);
// - BM_CodeMaintenanceProjectPass: the project pass with comment formatting, the Called From update and
//   the three reports, on a fresh copy of the project each time; twice the lines should take at most
//   2.2 times as long.
// On a project the size of a real application (vb6_corpus::Application, 539 components, a fresh copy of
// its files each time):
// - BM_IndentCommentsApplication: the open, the project pass with Indent Code and Comments and the save,
//   beside BM_ReadWriteFsyncApplication, which reads every file, writes its bytes beside it, fsyncs and
//   renames it over (target: at most 1.5 times as long, wall and cpu);
// - BM_EveryOptionApplication: the project pass with Update Called From and the three reports, then the
//   procedure sort of every module (target: under 8 s).
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

#include "BenchStore.h"
#include "editing/modSortProcedures.h"
#include "codereaders/colDeclarations.h"
#include "maintenance/CallerIndex.h"
#include "maintenance/frmReport.h"
#include "maintenance/modCodeMaintainance.h"
#include "maintenance/modVBIDEFunctionsCallers.h"
#include "maintenance/modVBIDEFunctionsReports.h"
#include "platform/registry/Registry.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "vb6_corpus.h"

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Corpus {
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    long lines = 0;
    std::unique_ptr<globals::ConnectionScope> connected;  // the add-in's IDE while the corpus is held
};

// The project of `components` components (200: about 1,000,000 lines), generated and opened once; one size
// is held at a time, so a size is measured with only its own project in memory.
Corpus& Open(int components) {
    static std::map<int, Corpus> opened;
    auto it = opened.find(components);
    if (it != opened.end()) return it->second;
    opened.clear();
    modVBIDEFunctions::CloseListMyCallers();
    bench::FreshStoreSilently();
    const fs::path dir = fs::temp_directory_path() /
                         ("qp-bench-maintenance-" + std::to_string(::getpid()) + "-" + std::to_string(components));
    Corpus c;
    c.vbe = vbide::VBE::Create();
    vb6_corpus::Shape shape;
    shape.components = components;
    shape.calls = true;
    c.project = c.vbe->Open(vb6_corpus::Generate(dir, shape, c.lines));
    c.connected = bench::Connect(c.vbe);
    fs::remove_all(dir);
    return opened.emplace(components, std::move(c)).first->second;
}

std::shared_ptr<frmReport> SearchProc0_0(Corpus& c) {
    auto mod0 = c.project->VBComponents()->Item("mod0");
    c.vbe->SetSelectedVBComponent(mod0);
    const long title = mod0->CodeModule()->ProcBodyLine("Proc0_0", vbide::vbext_pk_Proc);
    mod0->CodeModule()->CodePane()->SetSelection(title, 1, title, 1);
    return modVBIDEFunctions::ListMyCallers(mod0, false, nullptr);
}

void BM_IndexUnusedProceduresAndCallers(benchmark::State& state) {
    Corpus& c = Open(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CallerIndex::Clear(*c.vbe);
        long unused = 0;
        for (const auto& component : *c.project->VBComponents()) {
            std::unique_ptr<colDeclarations> result;
            modVBIDEFunctions::ReportOnUnusedProcedure_CodeModule(*c.project, *component, *component->CodeModule(),
                                                                  result);
            unused += result ? result->Count() : 0;
        }
        auto report = SearchProc0_0(c);
        benchmark::DoNotOptimize(unused);
        benchmark::DoNotOptimize(report->grdResults.Rows());
    }
    state.counters["lines"] = static_cast<double>(c.lines);
    state.SetComplexityN(c.lines);
}
BENCHMARK(BM_IndexUnusedProceduresAndCallers)
    ->Arg(100)
    ->Arg(200)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ListMyCallersOnce(benchmark::State& state) {
    Corpus& c = Open(static_cast<int>(state.range(0)));
    for (const auto& component : *c.project->VBComponents()) CallerIndex::Prepare(*c.vbe, *component->CodeModule());
    long rows = 0;
    for (auto _ : state) {
        auto report = SearchProc0_0(c);
        rows = report->grdResults.Rows() - 1;
    }
    state.counters["lines"] = static_cast<double>(c.lines);
    state.counters["callers"] = static_cast<double>(rows);
}
BENCHMARK(BM_ListMyCallersOnce)->Arg(200)->Unit(benchmark::kMillisecond);

// The project pass changes the code: each iteration opens its own copy of the generated project.
void BM_CodeMaintenanceProjectPass(benchmark::State& state) {
    modVBIDEFunctions::CloseListMyCallers();
    bench::FreshStoreSilently();
    const fs::path dir = fs::temp_directory_path() /
                         ("qp-bench-maintenance-pass-" + std::to_string(::getpid()) + "-" + std::to_string(state.range(0)));
    vb6_corpus::Shape shape;
    shape.components = static_cast<int>(state.range(0));
    shape.proceduresPerComponent = 40;
    shape.calls = true;
    long lines = 0;
    const std::string vbp = vb6_corpus::Generate(dir, shape, lines);
    for (auto _ : state) {
        state.PauseTiming();
        auto vbe = vbide::VBE::Create();
        vbe->Open(vbp);
        const auto connected = bench::Connect(vbe);
        state.ResumeTiming();
        modCodeMaintainance::Format_Project(vbe, {.comments = true,
                                                  .variablePrefixes = true,
                                                  .unusedVariables = true,
                                                  .calledFrom = true,
                                                  .unusedProcedures = true});
        state.PauseTiming();
        modCodeMaintainance::CloseReportWindows();
        modVBIDEFunctions::CloseListMyCallers();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
    state.counters["lines"] = static_cast<double>(lines);
    state.SetComplexityN(lines);
}
BENCHMARK(BM_CodeMaintenanceProjectPass)
    ->Arg(30)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// ---- the application-sized project

// Its files, generated once; each run works on a fresh copy of them.
struct Application {
    fs::path source, work;
    std::string vbp;
    long lines = 0;
};

Application& ApplicationFiles() {
    static Application a = [] {
        Application made;
        const fs::path root = fs::temp_directory_path() / ("qp-bench-maintenance-application-" + std::to_string(::getpid()));
        made.source = root / "source";
        made.work = root / "work";
        vb6_corpus::Generate(made.source, vb6_corpus::Application(), made.lines);
        made.vbp = (made.work / "Corpus.vbp").string();
        return made;
    }();
    // made after the files, so gone before them at exit
    static const struct Cleanup {
        fs::path root;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    } cleanup{a.source.parent_path()};
    return a;
}

void FreshCopy(const Application& a) {
    fs::remove_all(a.work);
    fs::copy(a.source, a.work);
}

void FreshStore() {
    modVBIDEFunctions::CloseListMyCallers();
    bench::FreshStoreSilently();
}

// The windows a pass left open and the IDE it ran in, closed outside the timed part.
void CloseWindowsAndIde(std::shared_ptr<vbide::VBProject>& project, std::shared_ptr<vbide::VBE>& vbe,
                        std::unique_ptr<globals::ConnectionScope>& connected) {
    modCodeMaintainance::CloseReportWindows();
    modVBIDEFunctions::CloseListMyCallers();
    connected.reset();
    project.reset();
    vbe.reset();
}

void BM_IndentCommentsApplication(benchmark::State& state) {
    Application& a = ApplicationFiles();
    FreshStore();
    for (auto _ : state) {
        state.PauseTiming();
        FreshCopy(a);
        state.ResumeTiming();
        auto vbe = vbide::VBE::Create();
        auto project = vbe->Open(a.vbp);
        auto connected = bench::Connect(vbe);
        modCodeMaintainance::Format_Project(vbe, {.comments = true, .indent = true});
        const auto report = vbide::SaveProjects({project});
        state.PauseTiming();
        if (report.saved.empty()) state.SkipWithError("nothing was saved");
        CloseWindowsAndIde(project, vbe, connected);
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(a.lines);
}
BENCHMARK(BM_IndentCommentsApplication)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same files read, written beside themselves, fsynced and renamed over, one by one.
void BM_ReadWriteFsyncApplication(benchmark::State& state) {
    Application& a = ApplicationFiles();
    for (auto _ : state) {
        state.PauseTiming();
        FreshCopy(a);
        state.ResumeTiming();
        for (const auto& entry : fs::directory_iterator(a.work)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            const std::string text = bytes.str();
            const fs::path temporary = entry.path().string() + ".tmp";
            const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0)
                state.SkipWithError("the write failed");
            ::close(fd);
            fs::rename(temporary, entry.path());
        }
        const int folder = ::open(a.work.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(folder);
        ::close(folder);
    }
    state.counters["lines"] = static_cast<double>(a.lines);
}
BENCHMARK(BM_ReadWriteFsyncApplication)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_EveryOptionApplication(benchmark::State& state) {
    Application& a = ApplicationFiles();
    FreshStore();
    for (auto _ : state) {
        state.PauseTiming();
        FreshCopy(a);
        auto vbe = vbide::VBE::Create();
        auto project = vbe->Open(a.vbp);
        auto connected = bench::Connect(vbe);
        state.ResumeTiming();
        modCodeMaintainance::Format_Project(
            vbe, {.variablePrefixes = true, .unusedVariables = true, .calledFrom = true, .unusedProcedures = true});
        for (const auto& component : *project->VBComponents()) {
            if (modCodeMaintainance::IsNonCodeComponent(*component) ||
                modCodeMaintainance::IsComponentReadOnly(*component))
                continue;
            if (auto module = component->CodeModule()) modSortProcedures::Do_Procedure_Sort(*module);
        }
        state.PauseTiming();
        CloseWindowsAndIde(project, vbe, connected);
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(a.lines);
}
BENCHMARK(BM_EveryOptionApplication)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
