// The Auto Documentor's pages of the generated project (vb6_corpus): the project pages and, for every
// component, its overview and member pages, written into a temporary add-in folder's work folder.
// Twice the lines should take at most 2.2 times as long (BM_DocumentorPages at 100 and 200 components,
// about 500,000 and 1,000,000 lines).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "documentor/frmAutoDocumentor.h"
#include "ide/DocumentorErrors.h"
#include "platform/os/FileSystem.h"
#include "platform/registry/Registry.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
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

}  // namespace

BENCHMARK_MAIN();
