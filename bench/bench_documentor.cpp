// The Auto Documentor's run of Generate, every component checked, on the generated project (vb6_corpus):
// - BM_DocumentorPages: the run with a stub compiler that compiles nothing, so everything but the
//   compiling: the project pages, each component's overview and member pages, the help project and
//   contents file, and the file moved beside the project. Twice the lines should take at most 2.2 times
//   as long (100 and 200 components, about 500,000 and 1,000,000 lines).
// On a project the size of a real application (vb6_corpus::Application, 539 components):
// - BM_DocumentorApplicationPages: the same run without the compiling; at most 5 s.
// - BM_DocumentorApplication: the whole run with the help compiler (the hhc stand-in and chmcmd); at
//   most 90 s. Its counter compiler_cpu is the cpu time of the compiler's processes, which the
//   benchmark's own cpu time leaves out.
// Opening a project plus its statistics (GetProjectStats), for the generated project at the same two
// sizes and for examples/Inventory, beside `cloc --quiet` on the same folders: faster than cloc on both,
// and twice the lines at most 2.2 times as long. Without cloc on the PATH (scripts/bench installs it
// through scripts/bootstrap) its benchmarks are skipped with a message.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "BenchStore.h"
#include "documentor/frmAutoDocumentor.h"
#include "documentor/modAutoDocumentor.h"
#include "codereaders/DocumentorErrors.h"
#include "platform/os/Window.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "ExternalProgram.h"
#include "vb6_corpus.h"

namespace {

namespace fs = std::filesystem;

struct Corpus {
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    fs::path root, addIn, written;
    long lines = 0;
};

// The size of the application-sized project in Open's table.
constexpr int kApplication = -1;

// Removes the held projects' folders, at the next size and at exit.
struct Opened {
    std::map<int, Corpus> sizes;
    void Clear() {
        std::error_code ignored;
        for (auto& [size, old] : sizes) fs::remove_all(old.root, ignored);
        sizes.clear();
    }
    ~Opened() { Clear(); }
};

// One size is held at a time, so a size is measured with only its own project in memory.
Corpus& Open(int components) {
    static Opened opened;
    auto it = opened.sizes.find(components);
    if (it != opened.sizes.end()) return it->second;
    opened.Clear();
    bench::FreshStoreSilently();
    codereaders::SetDocumentorReporter([](const vb::Error&, const codereaders::DocumentorErrorData&) {});
    Corpus c;
    c.root = fs::temp_directory_path() /
             ("qp-bench-documentor-" + std::to_string(::getpid()) + "-" + std::to_string(components));
    c.addIn = c.root / "addin";
    c.written = c.root / "written";
    fs::create_directories(c.addIn);
    fs::copy(fs::path(QP_RESOURCES_DIR) / "Templates", c.addIn / "Templates");
    c.vbe = vbide::VBE::Create();
    vb6_corpus::Shape shape;
    if (components == kApplication) shape = vb6_corpus::Application();
    else shape.components = components;
    c.project = c.vbe->Open(vb6_corpus::Generate(c.root / "project", shape, c.lines));
    return opened.sizes.emplace(components, std::move(c)).first->second;
}

void UseFolders(const Corpus& c) {
    globals::SetAddInFolder(c.addIn.string());
    globals::SetWrittenFilesFolder(c.written.string());
}

long PageCount(const frmAutoDocumentor& window) {
    long pages = 0;
    for (const auto* list : {&window.FormsFileList, &window.ModulesFileList, &window.ClassesFileList,
                             &window.DesignersFileList, &window.PropertyPagesFileList, &window.UserControlsFileList})
        pages += list->Count;
    return pages;
}

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A help compiler that compiles nothing: it leaves a one-byte compiled file where the help project
// names it, so a run measures everything but the compiling.
std::string StubCompiler(const Corpus& c) {
    const fs::path program = c.root / "stubhhc";
    if (!fs::exists(program)) {
        std::ofstream(program) << "#!/bin/sh\np=$(printf '%s' \"$1\" | tr '\\\\' /)\nprintf x > \"${p%.hhp}.chm\"\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    return program.string();
}

// The whole run of Generate with every component checked, compiled by `compiler`; without waits, the
// run's one-second looks at the compiler are left out (for the stub compiler).
void Generate(benchmark::State& state, Corpus& c, const std::string& compiler, bool waits) {
    UseFolders(c);
    vb::SaveSetting(globals::AppName, "Options", documentor::option::CompilerPath, compiler);
    if (!waits) os::SetSleepHook([](long) {});
    const fs::path chm = fs::path(c.project->FileName()).parent_path() / (c.project->Name() + ".chm");
    long pages = 0;
    double compilerCpu = 0;
    for (auto _ : state) {
        const double before = ChildrenCpuSeconds();
        frmAutoDocumentor window;
        window.vbInstance = c.vbe;
        window.Load();
        window.LoadComponents();
        window.SelectAll();
        const bool built = window.GenerateHelpFile();
        pages = PageCount(window);
        compilerCpu = ChildrenCpuSeconds() - before;
        state.PauseTiming();
        if (!built || !fs::is_regular_file(chm) || pages == 0) state.SkipWithError("no help file was made");
        fs::remove(chm);
        state.ResumeTiming();
    }
    os::SetSleepHook(nullptr);
    state.counters["lines"] = static_cast<double>(c.lines);
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["compiler_cpu"] = compilerCpu;
}

void BM_DocumentorPages(benchmark::State& state) {
    Corpus& c = Open(static_cast<int>(state.range(0)));
    Generate(state, c, StubCompiler(c), false);
    state.SetComplexityN(c.lines);
}
BENCHMARK(BM_DocumentorPages)->Arg(100)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_DocumentorApplicationPages(benchmark::State& state) {
    Corpus& c = Open(kApplication);
    Generate(state, c, StubCompiler(c), false);
}
BENCHMARK(BM_DocumentorApplicationPages)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DocumentorApplication(benchmark::State& state) {
    Generate(state, Open(kApplication), "C:\\Program Files\\HTML Help Workshop\\hhc.exe", true);
}
BENCHMARK(BM_DocumentorApplication)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts a project afresh from its files, as a person opening it for its statistics would.
long OpenAndCount(const fs::path& vbp) {
    auto vbe = vbide::VBE::Create();
    auto project = vbe->Open(vbp);
    modAutoDocumentor::StatsCounters counters;
    modAutoDocumentor::GetProjectStats(*project, true, counters, nullptr);
    return counters.lngCodeLines + counters.lngDeclarationLines + counters.lngBlankLines + counters.lngCommentLines;
}

fs::path CorpusProject(int components) {
    Corpus& c = Open(components);
    return c.project->FileName();
}

const fs::path kInventory = fs::path(QP_EXAMPLES_DIR) / "Inventory" / "Inventory.vbp";

void BM_ProjectStats(benchmark::State& state) {
    const fs::path vbp = CorpusProject(static_cast<int>(state.range(0)));
    long lines = 0;
    for (auto _ : state) lines = OpenAndCount(vbp);
    state.counters["lines"] = static_cast<double>(lines);
    state.SetComplexityN(lines);
}
BENCHMARK(BM_ProjectStats)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);

void BM_ProjectStatsInventory(benchmark::State& state) {
    long lines = 0;
    for (auto _ : state) lines = OpenAndCount(kInventory);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ProjectStatsInventory)->Unit(benchmark::kMillisecond)->UseRealTime();

void Cloc(benchmark::State& state, const fs::path& folder) {
    const std::string cloc = bench::FindProgram("cloc");
    if (cloc.empty()) {
        state.SkipWithError("cloc is not installed: scripts/bench installs it through scripts/bootstrap");
        return;
    }
    for (auto _ : state)
        if (!bench::RunQuietly({cloc, "--quiet", folder.string()})) state.SkipWithError("cloc failed");
}

void BM_Cloc(benchmark::State& state) {
    Cloc(state, CorpusProject(static_cast<int>(state.range(0))).parent_path());
}
BENCHMARK(BM_Cloc)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ClocInventory(benchmark::State& state) { Cloc(state, kInventory.parent_path()); }
BENCHMARK(BM_ClocInventory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
