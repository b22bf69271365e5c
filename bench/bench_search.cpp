// The project search on the generated project of about 1,000,000 lines (vb6_corpus), opened once, beside
// ripgrep on the same files with one thread, as the search runs on the IDE's one thread:
// - BM_SearchLiteral: Search in scope Project with Pattern Search and Match Case off, for a text found
//   on about one line in a thousand (target: at most 1.5 times BM_RipgrepLiteral, `rg -j1 -n -i -F`);
// - BM_SearchRegExp: the same text as a regular expression with Regular Exp. ticked (reported beside
//   BM_RipgrepRegExp, `rg -j1 -n -i`).
// Without ripgrep on the PATH (scripts/bench installs it through scripts/bootstrap) its benchmarks are
// skipped with a message.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/registry/Registry.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "standards/Tools.h"
#include "standards/frmSearch.h"
#include "standards/modSearch.h"
#include "ExternalProgram.h"
#include "vb6_corpus.h"

namespace {

namespace fs = std::filesystem;

// "Proc12_" names the procedures of component 12 only: on about 1.4 lines in a thousand.
constexpr const char* kLiteral = "proc12_";
constexpr const char* kRegExp = R"(proc12_\d+)";

struct Corpus {
    fs::path dir;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    long lines = 0;
    ~Corpus() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// The files stay on disk for ripgrep until the program ends.
Corpus& Open() {
    static std::unique_ptr<Corpus> c;
    if (c) return *c;
    c = std::make_unique<Corpus>();
    registry::UseStore(registry::OpenStore(":memory:"));
    modGeneral::CreateDefaultSettings();
    vb::SetReporter([](const vb::Error&) {});
    c->dir = fs::temp_directory_path() / ("qp-bench-search-" + std::to_string(::getpid()));
    c->vbe = vbide::VBE::Create();
    c->project = c->vbe->Open(vb6_corpus::Generate(c->dir, vb6_corpus::Shape{}, c->lines));
    globals::VBEInstance = c->vbe;
    auto first = c->project->VBComponents()->Item(1);
    c->vbe->SetSelectedVBComponent(first);
    first->CodeModule()->CodePane()->Show();
    standards::RegisterTools();
    return *c;
}

frmSearch& Window(Corpus& c, bool regExp) {
    host::tools::Launch launch{c.vbe, {}, nullptr, {}};
    host::tools::Run(modConnect::tool::Search, launch);
    frmSearch& f = *modSearch::Window();
    f.chkPattern.SetValue(0);
    f.chkMatchCase.SetValue(0);
    f.chkRegExp.SetValue(regExp ? 1 : 0);
    f.cboScope.SetListIndex(1);
    f.txtFind.SetText(regExp ? kRegExp : kLiteral);
    return f;
}

void Search(benchmark::State& state, bool regExp) {
    Corpus& c = Open();
    frmSearch& f = Window(c, regExp);
    for (auto _ : state) {
        f.cmdSearch_Click();
        benchmark::DoNotOptimize(f.grdResult.Rows());
    }
    state.counters["lines"] = static_cast<double>(c.lines);
    state.counters["rows"] = static_cast<double>(f.grdResult.Rows() - 1);
}

void BM_SearchLiteral(benchmark::State& state) { Search(state, false); }
void BM_SearchRegExp(benchmark::State& state) { Search(state, true); }

void Ripgrep(benchmark::State& state, bool regExp) {
    const std::string rg = bench::FindProgram("rg");
    if (rg.empty()) {
        state.SkipWithError("ripgrep (rg) is not installed: scripts/bench installs it through scripts/bootstrap");
        return;
    }
    Corpus& c = Open();
    std::vector<std::string> args = {rg, "-j1", "-n", "-i"};
    if (!regExp) args.push_back("-F");
    args.push_back(regExp ? kRegExp : kLiteral);
    args.push_back(c.dir.string());
    for (auto _ : state)
        if (!bench::RunQuietly(args)) state.SkipWithError("rg found nothing");
    state.counters["lines"] = static_cast<double>(c.lines);
}

void BM_RipgrepLiteral(benchmark::State& state) { Ripgrep(state, false); }
void BM_RipgrepRegExp(benchmark::State& state) { Ripgrep(state, true); }

}  // namespace

BENCHMARK(BM_SearchLiteral)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RipgrepLiteral)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SearchRegExp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RipgrepRegExp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

BENCHMARK_MAIN();
