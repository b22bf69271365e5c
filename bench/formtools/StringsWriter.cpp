// The Strings Writer over "Current Project" on a generated project of many forms with dozens of captioned
// controls each, all into one file (BM_StringsWriterProject, by number of forms): twice the forms should
// take at most 2.2 times as long.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../BenchStore.h"
#include "formtools/frmStringsWriter.h"
#include "platform/forms/User.h"
#include "platform/registry/Registry.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"

#include "../vb6_corpus.h"

namespace {

namespace fs = std::filesystem;

constexpr int kControlsPerForm = 40;

// Even numbers become buttons and odd ones labels: c = 3 gives lblText3, captioned "&Caption 3:",
// at top 1320. Control names repeat from form to form and are unique only within one.
std::string CaptionsForm(int form) {
    std::string out;
    for (int c = 0; c < kControlsPerForm; ++c) {
        const bool button = c % 2 == 0;
        vb6_corpus::BeginControl(out, "   ", {.kind = button ? "CommandButton" : "Label",
                                              .name = (button ? "cmdGo" : "lblText") + std::to_string(c),
                                              .caption = "&Caption " + std::to_string(c) + ":",
                                              .tabIndex = c, .top = 120 + c * 400});
        vb6_corpus::EndControl(out, "   ");
    }
    return vb6_corpus::FormFile("frmForm" + std::to_string(form), "Form " + std::to_string(form), out);
}

// Members are destroyed in reverse order, so `connected`, declared last, ends before this entry
// lets go of the IDE.
struct Corpus {
    std::shared_ptr<vbide::VBE> vbe;
    fs::path out;
    std::unique_ptr<globals::ConnectionScope> connected;  // the add-in's IDE while the corpus is held
};

// The project of `forms` forms, generated and opened once; one size is held at a time.
Corpus& Open(int forms) {
    // The library may call a benchmark several times while it settles the number of iterations;
    // the static map lets those calls share one opened project.
    static std::map<int, Corpus> opened;
    auto it = opened.find(forms);
    if (it != opened.end()) return it->second;
    for (auto& [size, corpus] : opened) fs::remove_all(corpus.out);
    // The old entry's connection ends here, before the store is renewed and the next IDE is
    // connected. The output folders are deleted first because their paths go with the entries.
    opened.clear();
    bench::FreshStoreSilently();
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(forms);
    std::vector<std::pair<std::string, std::string>> files;
    // The first of each pair becomes the file's name, so it must match the form name CaptionsForm
    // writes.
    for (int f = 0; f < forms; ++f) files.emplace_back("frmForm" + std::to_string(f), CaptionsForm(f));
    const fs::path vbp = vb6_corpus::WriteFormsProject("strings", forms, files);
    Corpus c;
    c.vbe = vbide::VBE::Create();
    c.vbe->Open(vbp.string());
    c.connected = bench::Connect(c.vbe);
    fs::remove_all(vbp.parent_path());
    c.out = fs::temp_directory_path() / ("qp-bench-strings-out-" + tag);
    fs::create_directories(c.out);
    // The entry is moved in because its unique_ptr cannot be copied. The reference stays good
    // until a call with another size clears the map.
    return opened.emplace(forms, std::move(c)).first->second;
}

void BM_StringsWriterProject(benchmark::State& state) {
    // `user` is declared before `scope` and so outlives it.
    forms::ScriptedUser user;
    forms::UserScope scope(user);
    Corpus& c = Open(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Building the window and setting its options stay outside the timing; each pass starts
        // with a new window, and only cmdGenerate_Click is measured.
        state.PauseTiming();
        auto window = std::make_unique<frmStringsWriter>();
        window->vbInstance = c.vbe;
        window->Load();
        window->txtLocation.SetText(c.out.string());
        window->chkTag.SetValue(forms::vbChecked);
        window->chkUseOneFile.SetValue(forms::vbChecked);
        state.ResumeTiming();
        window->cmdGenerate_Click();
        state.PauseTiming();
        window->Release();
        window.reset();
        state.ResumeTiming();
    }
    // The file bears the project's name, which WriteFormsProject sets to Bench. file_size throws
    // when there is no such file, so a run that wrote nothing does not pass unnoticed.
    state.counters["bytes"] = static_cast<double>(fs::file_size(c.out / "Bench.txt"));
}
BENCHMARK(BM_StringsWriterProject)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
