// The Mass Property Updater's "Apply to Project": one property set on every control of every form of a
// generated project of about a million code lines, for two sizes of form.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "../BenchStore.h"
#include "../vb6_corpus.h"
#include "formtools/frmMassPropertyUpdater.h"
#include "platform/registry/Registry.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"

namespace {

namespace fs = std::filesystem;

void ApplyToProject(benchmark::State& state) {
    bench::FreshStore();
    // The process id and the form size keep runs side by side, and the two sizes, out of each
    // other's folders.
    const fs::path dir = fs::temp_directory_path() /
                         ("qp-bench-mpu-" + std::to_string(::getpid()) + "-" + std::to_string(state.range(0)));
    fs::remove_all(dir);
    vb6_corpus::Shape shape;
    shape.controlsPerForm = static_cast<int>(state.range(0));
    long lines = 0;
    const std::string path = vb6_corpus::Generate(dir, shape, lines);
    auto vbe = vbide::VBE::Create();
    auto project = vbe->Open(path);
    auto connected = bench::Connect(vbe);
    long controls = 0;
    for (const auto& component : *project->VBComponents()) {
        // Modules and classes give no designer and are passed over. The default shape has 66
        // forms; with 100 extra controls and the OK button each holds 101, so 6,666 in all.
        if (auto designer = component->Designer()) controls += designer->VBControls().Count();
    }
    // Generate numbers components as module, class, form in turn, so frm2 is the first form; a
    // change to that order breaks this name.
    vbe->SetSelectedVBComponent(project->VBComponents()->Item("frm2"));

    frmMassPropertyUpdater window;
    window.vbInstance = vbe;
    window.LoadProps();
    window.Show(forms::vbModeless);
    window.chkApplyProject.SetValue(forms::vbChecked);
    window.cboProps.SetListIndex(window.cboProps.FindItem("Tag"));
    long round = 0;
    for (auto _ : state) {
        // The number rises with each pass, so every click has a value to write that the controls
        // do not hold yet.
        window.txtValue.SetText("Tag " + std::to_string(++round));
        window.cmdUpdate.UserClick();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["controls"] = static_cast<double>(controls);
    state.SetItemsProcessed(state.iterations() * controls);
    // The window goes first, while the IDE it points to is still there; then the connection, the
    // project and the IDE, and the files last.
    window.Release();
    connected.reset();
    project.reset();
    vbe.reset();
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(ApplyToProject)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
