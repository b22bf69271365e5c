// The project search on the generated project of about 1,000,000 lines (vb6_corpus), opened once, beside
// ripgrep on the same files with one thread, as the search runs on the IDE's one thread:
// - BM_SearchLiteral: Search in scope Project with Pattern Search and Match Case off, for a text found
//   on about one line in a thousand (target: at most 1.5 times BM_RipgrepLiteral, `rg -j1 -n -i -F`);
// - BM_SearchRegExp: the same text as a regular expression with Regular Exp. ticked (reported beside
//   BM_RipgrepRegExp, `rg -j1 -n -i`).
// - BM_SearchApplication: the literal search for "proc5", found on about 7,000 lines, over a project the
//   size of a real application (vb6_corpus::Application, 539 components), beside BM_RipgrepApplication
//   (target: at most as long as `rg -j1 -n -i -F`).
// Without ripgrep on the PATH (scripts/bench installs it through scripts/bootstrap) its benchmarks are
// skipped with a message.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchStore.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/registry/Registry.h"
#include "platform/vb/Error.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "search/frmSearch.h"
#include "search/modSearch.h"
#include "ExternalProgram.h"
#include "vb6_corpus.h"

namespace {

namespace fs = std::filesystem;

// "Proc12_" names the procedures of component 12 only: on about 1.4 lines in a thousand.
constexpr const char* kLiteral = "proc12_";
constexpr const char* kRegExp = R"(proc12_\d+)";
// Found on about 7,000 lines of the application-sized project.
constexpr const char* kApplicationLiteral = "proc5";

struct Corpus {
    fs::path dir;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    long lines = 0;
    std::unique_ptr<globals::ConnectionScope> connected;  // the add-in's IDE while the corpus is held
    ~Corpus() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// The files stay on disk for ripgrep until the program ends. One project is open at a time.
Corpus& Open(bool application = false) {
    static std::unique_ptr<Corpus> c;
    static bool opened = false;
    if (c && opened == application) return *c;
    c.reset();
    opened = application;
    c = std::make_unique<Corpus>();
    bench::FreshStoreSilently();
    c->dir = fs::temp_directory_path() /
             ("qp-bench-search-" + std::to_string(::getpid()) + (application ? "-application" : ""));
    c->vbe = vbide::VBE::Create();
    c->project = c->vbe->Open(
        vb6_corpus::Generate(c->dir, application ? vb6_corpus::Application() : vb6_corpus::Shape{}, c->lines));
    c->connected = bench::Connect(c->vbe);
    auto first = c->project->VBComponents()->Item(1);
    c->vbe->SetSelectedVBComponent(first);
    first->CodeModule()->CodePane()->Show();
    modSearch::RegisterSearch();
    return *c;
}

frmSearch& Window(Corpus& c, bool regExp, const char* literal = kLiteral) {
    host::tools::Launch launch{c.vbe, {}, nullptr, {}};
    host::tools::Run(modConnect::tool::Search, launch);
    frmSearch& f = *modSearch::Window();
    f.chkPattern.SetValue(0);
    f.chkMatchCase.SetValue(0);
    f.chkRegExp.SetValue(regExp ? 1 : 0);
    f.cboScope.SetListIndex(1);
    f.txtFind.SetText(regExp ? kRegExp : literal);
    return f;
}

void Search(benchmark::State& state, bool regExp, bool application = false) {
    Corpus& c = Open(application);
    frmSearch& f = Window(c, regExp, application ? kApplicationLiteral : kLiteral);
    for (auto _ : state) {
        f.cmdSearch_Click();
        benchmark::DoNotOptimize(f.grdResult.Rows());
    }
    state.counters["lines"] = static_cast<double>(c.lines);
    state.counters["rows"] = static_cast<double>(f.grdResult.Rows() - 1);
}

void BM_SearchLiteral(benchmark::State& state) { Search(state, false); }
void BM_SearchRegExp(benchmark::State& state) { Search(state, true); }
void BM_SearchApplication(benchmark::State& state) { Search(state, false, true); }

void Ripgrep(benchmark::State& state, bool regExp, bool application = false) {
    const std::string rg = bench::FindProgram("rg");
    if (rg.empty()) {
        state.SkipWithError("ripgrep (rg) is not installed: scripts/bench installs it through scripts/bootstrap");
        return;
    }
    Corpus& c = Open(application);
    std::vector<std::string> args = {rg, "-j1", "-n", "-i"};
    if (!regExp) args.push_back("-F");
    args.push_back(regExp ? kRegExp : application ? kApplicationLiteral : kLiteral);
    args.push_back(c.dir.string());
    for (auto _ : state)
        if (!bench::RunQuietly(args)) state.SkipWithError("rg found nothing");
    state.counters["lines"] = static_cast<double>(c.lines);
}

void BM_RipgrepLiteral(benchmark::State& state) { Ripgrep(state, false); }
void BM_RipgrepRegExp(benchmark::State& state) { Ripgrep(state, true); }
void BM_RipgrepApplication(benchmark::State& state) { Ripgrep(state, false, true); }

}  // namespace

BENCHMARK(BM_SearchLiteral)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RipgrepLiteral)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SearchRegExp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RipgrepRegExp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

BENCHMARK(BM_SearchApplication)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RipgrepApplication)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

BENCHMARK_MAIN();
