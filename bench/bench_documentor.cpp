// The Auto Documentor's pages of the generated project (vb6_corpus): the project pages and, for every
// component, its overview and member pages, written into a temporary add-in folder's work folder.
// Twice the lines should take at most 2.2 times as long (BM_DocumentorPages at 100 and 200 components,
// about 500,000 and 1,000,000 lines).
// Opening a project plus its statistics (GetProjectStats), for the generated project at the same two
// sizes and for examples/Inventory, beside `cloc --quiet` on the same folders: faster than cloc on both,
// and twice the lines at most 2.2 times as long. Without cloc on the PATH (scripts/bench installs it
// through scripts/bootstrap) its benchmarks are skipped with a message.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "documentor/frmAutoDocumentor.h"
#include "documentor/modAutoDocumentor.h"
#include "ide/DocumentorErrors.h"
#include "platform/os/FileSystem.h"
#include "platform/registry/Registry.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "ExternalProgram.h"
#include "vb6_corpus.h"

namespace {

namespace fs = std::filesystem;

struct Corpus {
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    fs::path addIn;
    long lines = 0;
};

// One size is held at a time, so a size is measured with only its own project in memory.
Corpus& Open(int components) {
    static std::map<int, Corpus> opened;
    auto it = opened.find(components);
    if (it != opened.end()) return it->second;
    for (auto& [size, old] : opened) fs::remove_all(old.addIn);
    opened.clear();
    registry::UseStore(registry::OpenStore(":memory:"));
    modGeneral::CreateDefaultSettings();
    vb::SetReporter([](const vb::Error&) {});
    ide::SetDocumentorReporter([](const vb::Error&, const ide::DocumentorErrorData&) {});
    const fs::path dir =
        fs::temp_directory_path() / ("qp-bench-documentor-" + std::to_string(::getpid()) + "-" + std::to_string(components));
    Corpus c;
    c.addIn = dir / "addin";
    fs::create_directories(c.addIn / "HTML Files");
    fs::copy(fs::path(QP_RESOURCES_DIR) / "Templates", c.addIn / "Templates");
    c.vbe = vbide::VBE::Create();
    vb6_corpus::Shape shape;
    shape.components = components;
    c.project = c.vbe->Open(vb6_corpus::Generate(dir / "project", shape, c.lines));
    return opened.emplace(components, std::move(c)).first->second;
}

void BM_DocumentorPages(benchmark::State& state) {
    Corpus& c = Open(static_cast<int>(state.range(0)));
    globals::SetAddInFolder(c.addIn.string());
    long pages = 0;
    for (auto _ : state) {
        os::FolderListing listing((c.addIn / "HTML Files").string());
        frmAutoDocumentor window;
        window.vbInstance = c.vbe;
        window.GenerateDescription();
        window.GenerateReferences();
        window.GenerateStats();
        for (const auto& component : *c.project->VBComponents()) window.GenerateComponentFiles(*component);
        pages = window.ModulesFileList.Count + window.ClassesFileList.Count + window.FormsFileList.Count;
        state.PauseTiming();
        os::DeleteRegularFilesIn((c.addIn / "HTML Files").string(), true);
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(c.lines);
    state.counters["pages"] = static_cast<double>(pages);
    state.SetComplexityN(c.lines);
}
BENCHMARK(BM_DocumentorPages)->Arg(100)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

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
