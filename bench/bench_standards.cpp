// The Standards Monitor's report over "All Forms in Project" on a generated project of many forms with
// dozens of controls each (BM_ReportAllForms, by number of forms): twice the forms should take at most
// 2.2 times as long.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchStore.h"
#include "platform/forms/User.h"
#include "platform/registry/Registry.h"
#include "platform/vb/Error.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "standards/frmStandardsMonitor.h"
#include "standards/modStandardsStore.h"
#include "vb6_corpus.h"

namespace {

namespace fs = std::filesystem;

constexpr int kControlsPerForm = 40;

// Alternates buttons and text boxes, starting with a button: cmdGo0, Text1, cmdGo2 and so on to
// Text39. The index in the name keeps names unique within a form, and tops step by 400, so control
// 3 sits at 1320.
std::string FormText(const std::string& name) {
    std::string out;
    for (int c = 0; c < kControlsPerForm; ++c) {
        const bool button = c % 2 == 0;
        vb6_corpus::BeginControl(out, "   ", {.kind = button ? "CommandButton" : "TextBox",
                                              .name = (button ? "cmdGo" : "Text") + std::to_string(c),
                                              .tabIndex = c, .top = 120 + c * 400});
        vb6_corpus::EndControl(out, "   ");
    }
    return vb6_corpus::FormFile(name, "Form", out);
}

// Members are destroyed in reverse order: the connection goes first, then the window, then the IDE
// that both were set up with. Keep that order when adding fields.
struct Corpus {
    std::shared_ptr<vbide::VBE> vbe;
    std::unique_ptr<frmStandardsMonitor> window;
    std::unique_ptr<globals::ConnectionScope> connected;  // the add-in's IDE while the corpus is held
};

// The project of `forms` forms, generated and opened once; one size is held at a time.
Corpus& Open(int forms) {
    // Holds at most one entry, so a reference returned for one size dangles once another size is
    // asked for.
    static std::map<int, Corpus> opened;
    auto it = opened.find(forms);
    if (it != opened.end()) return it->second;
    // Each window is released before clearing the map destroys it.
    for (auto& [size, corpus] : opened) corpus.window->Release();
    opened.clear();
    bench::FreshStoreSilently();
    std::vector<std::pair<std::string, std::string>> files;
    for (int f = 0; f < forms; ++f) {
        const std::string name = "frmForm" + std::to_string(f);
        files.emplace_back(name, FormText(name));
    }
    const fs::path vbp = vb6_corpus::WriteFormsProject("standards", forms, files);
    // The rules name only the two control types that FormText generates, so both halves of every
    // form have rules addressed to them.
    modStandards::SaveRules("Bench", {{"TextBox", "Name", "txt"}, {"CommandButton", "Width", "1215"},
                                      {"CommandButton", "Caption", "Go"}});
    Corpus c;
    c.vbe = vbide::VBE::Create();
    auto project = c.vbe->Open(vbp.string());
    c.vbe->SetSelectedVBComponent(project->VBComponents()->Item(1L));
    c.connected = bench::Connect(c.vbe);
    c.window = std::make_unique<frmStandardsMonitor>();
    c.window->vbInstance = c.vbe;
    c.window->SetUpForm();
    // The choice is made by position, so reordering this list would change what the benchmark
    // measures.
    c.window->cboFormType.SetSelectedItem(&c.window->cboFormType.Items().Item(2L));
    // The files are needed only until the project is open; the timed reports run after their
    // directory is gone.
    fs::remove_all(vbp.parent_path());
    return opened.emplace(forms, std::move(c)).first->second;
}

// Open runs before the timed loop and keeps its corpus, so repeated calls with the same size pay
// for generation once. The scripted user is put in place first, so it also covers the window's
// setup.
void BM_ReportAllForms(benchmark::State& state) {
    forms::ScriptedUser user;
    forms::UserScope scope(user);
    Corpus& c = Open(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        c.window->cmdReport_Click();
        benchmark::DoNotOptimize(c.window->lvwReport.Items().Count());
    }
    // Counts the rows left by the last run, to show that the report grew with the forms.
    state.counters["rows"] = static_cast<double>(c.window->lvwReport.Items().Count());
}
// Sizes double, giving 1000, 2000 and 4000 controls, so neighbouring results can be compared
// directly.
BENCHMARK(BM_ReportAllForms)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
