// The Tab Controller's tree of one form with thousands of controls (BM_TabOrderTree, by number of
// controls): loading and sorting it, and setting the order it shows (BM_TabOrderSet). A tenth of the
// controls are frames holding four text boxes each, the rest sit on the form with their tab indexes in
// reverse, so every list of siblings is re-ordered. Twice the controls should take at most 2.2 times
// as long.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "../BenchStore.h"
#include "formtools/frmTabController.h"
#include "platform/forms/User.h"
#include "platform/registry/Registry.h"
#include "platform/vb/Error.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"

#include "../vb6_corpus.h"

namespace {

namespace fs = std::filesystem;

void Box(std::string& out, const std::string& indent, const std::string& name, long tabIndex, long top) {
    vb6_corpus::BeginControl(out, indent, {.kind = "TextBox", .name = name, .height = 285, .tabIndex = tabIndex, .top = top});
    vb6_corpus::EndControl(out, indent);
}

std::string FormText(int controls) {
    std::string out;
    long tabIndex = controls;
    int made = 0;
    for (int c = 0; made < controls; ++c) {
        if (c % 10 == 0 && made + 5 <= controls) {
            vb6_corpus::BeginControl(out, "   ", {.kind = "Frame", .name = "fraGroup" + std::to_string(c), .caption = "&Group",
                                                  .height = 1800, .tabIndex = --tabIndex, .width = 2000});
            for (int b = 0; b < 4; ++b) Box(out, "      ", "txtIn" + std::to_string(c) + "_" + std::to_string(b), --tabIndex, 240 + b * 300);
            vb6_corpus::EndControl(out, "   ");
            made += 5;
        } else {
            Box(out, "   ", "txtOn" + std::to_string(c), --tabIndex, 120);
            ++made;
        }
    }
    return vb6_corpus::FormFile("frmBig", "Big", out);
}

struct Corpus {
    std::shared_ptr<vbide::VBE> vbe;
    std::unique_ptr<frmTabController> window;
    std::unique_ptr<globals::ConnectionScope> connected;  // the add-in's IDE while the corpus is held
};

// The project of one form with `controls` controls, generated and opened once; one size at a time.
Corpus& Open(int controls) {
    static std::map<int, Corpus> opened;
    auto it = opened.find(controls);
    if (it != opened.end()) return it->second;
    for (auto& [size, corpus] : opened) corpus.window->Release();
    opened.clear();
    bench::FreshStoreSilently();
    const fs::path vbp = vb6_corpus::WriteFormsProject("taborder", controls, {{"frmBig", FormText(controls)}});
    Corpus c;
    c.vbe = vbide::VBE::Create();
    auto project = c.vbe->Open(vbp.string());
    c.vbe->SetSelectedVBComponent(project->VBComponents()->Item(1L));
    c.connected = bench::Connect(c.vbe);
    c.window = std::make_unique<frmTabController>();
    c.window->vbInstance = c.vbe;
    fs::remove_all(vbp.parent_path());
    return opened.emplace(controls, std::move(c)).first->second;
}

void BM_TabOrderTree(benchmark::State& state) {
    forms::ScriptedUser user;
    forms::UserScope scope(user);
    Corpus& c = Open(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        c.window->LoadControls();
        benchmark::DoNotOptimize(c.window->treControls.AllNodes().Count());
    }
    state.counters["nodes"] = static_cast<double>(c.window->treControls.AllNodes().Count());
}
BENCHMARK(BM_TabOrderTree)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Set on the same form (BM_TabOrderSet, by number of controls): every control given its index of the
// tree's order in one change of the designer; each frame moves ahead of its four text boxes. The form
// is opened afresh and the tree loaded outside the timing.
void BM_TabOrderSet(benchmark::State& state) {
    forms::ScriptedUser user;
    forms::UserScope scope(user);
    const int controls = static_cast<int>(state.range(0));
    bench::FreshStoreSilently();
    const fs::path vbp = vb6_corpus::WriteFormsProject("tabset", controls, {{"frmBig", FormText(controls)}});
    for (auto _ : state) {
        state.PauseTiming();
        auto vbe = vbide::VBE::Create();
        auto project = vbe->Open(vbp.string());
        vbe->SetSelectedVBComponent(project->VBComponents()->Item(1L));
        auto connected = bench::Connect(vbe);
        auto window = std::make_unique<frmTabController>();
        window->vbInstance = vbe;
        window->LoadControls();
        state.ResumeTiming();
        if (!window->ApplyTabOrder()) state.SkipWithError("the tab order was not set");
        state.PauseTiming();
        window->Release();
        window.reset();
        connected.reset();
        state.ResumeTiming();
    }
    fs::remove_all(vbp.parent_path());
}
BENCHMARK(BM_TabOrderSet)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
