// The Auto Coder over one generated standard module of about 5,000 and 10,000 lines: error handlers of the
// Raise type and procedure headers for every procedure, whose procedures stand one blank line apart or
// (the second argument 0) each right after the End of the one before. Twice the lines should take at most
// 2.2 times as long, whatever the spacing.
// BM_AutoCoderApplication: the same Create run on every code component in turn of a project the size of a
// real application (vb6_corpus::Application, 539 components) whose procedures have neither, opened afresh
// each time (target: under 5 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchStore.h"
#include "generators/frmAutoCoder.h"
#include "platform/forms/User.h"
#include "platform/registry/Registry.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "vb6_corpus.h"

namespace {

// A project with one module of `lines` lines: procedures of seven lines each, with a blank line between them
// when `blankBetween`.
std::string Project(long lines, bool blankBetween) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("qp_bench_generators_" + std::to_string(lines) + (blankBetween ? "" : "_tight"));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Bench.vbp", std::ios::binary) << "Type=Exe\r\nModule=modBench; modBench.bas\r\nName=\"Bench\"\r\n";
    std::ofstream bas(dir / "modBench.bas", std::ios::binary);
    bas << "Attribute VB_Name = \"modBench\"\r\nOption Explicit\r\n\r\nPrivate mlngTotal As Long\r\n";
    for (long p = 0; p * 8 < lines; ++p) {
        bas << (blankBetween || p == 0 ? "\r\n" : "") << "Public Function Step" << p << "(ByVal a As Long, ByVal b As Long, ByVal c As Long) As Long\r\n"
            << "    Dim x As Long\r\n    x = a + b\r\n    x = x * c\r\n    mlngTotal = mlngTotal + x\r\n"
            << "    Step" << p << " = x\r\nEnd Function\r\n";
    }
    return (dir / "Bench.vbp").string();
}

// The dialog set to error handlers of the Raise type and procedure headers, opened on the selected module.
std::unique_ptr<frmAutoCoder> Dialog(const std::shared_ptr<vbide::VBE>& vbe) {
    auto dialog = std::make_unique<frmAutoCoder>();
    dialog->vbInstance = vbe;
    dialog->Open();
    dialog->chkErrorHandlers.SetValue(forms::vbChecked);
    dialog->cboErrors.SetListIndex(1);
    dialog->chkProcedureHeaders.SetValue(forms::vbChecked);
    return dialog;
}

void BM_AutoCoder(benchmark::State& state) {
    const std::string vbp = Project(state.range(0), state.range(1) != 0);
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshStore();
        auto vbe = vbide::VBE::Create();
        auto project = vbe->Open(vbp);
        auto component = project->VBComponents()->Item("modBench");
        vbe->SetSelectedVBComponent(component);
        component->CodeModule()->CodePane()->Show();
        auto dialog = Dialog(vbe);
        state.ResumeTiming();
        dialog->cmdCreate_Click();
        state.PauseTiming();
        state.counters["lines"] = static_cast<double>(component->CodeModule()->CountOfLines());
        dialog->Release();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoCoder)
    ->ArgsProduct({{5000, 10000}, {1, 0}})
    ->ArgNames({"lines", "blank_between"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_AutoCoderApplication(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("qp-bench-generators-application-" + std::to_string(::getpid()));
    long lines = 0;
    vb6_corpus::Shape shape = vb6_corpus::Application();
    shape.headersAndHandlers = false;
    const std::string vbp = vb6_corpus::Generate(dir, shape, lines);
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    long modules = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshStore();
        auto vbe = vbide::VBE::Create();
        auto project = vbe->Open(vbp);
        state.ResumeTiming();
        modules = 0;
        for (const auto& component : *project->VBComponents()) {
            auto module = component->CodeModule();
            if (!module) continue;
            vbe->SetSelectedVBComponent(component);
            module->CodePane()->Show();
            auto dialog = Dialog(vbe);
            dialog->cmdCreate_Click();
            dialog->Release();
            ++modules;
        }
    }
    std::filesystem::remove_all(dir);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["modules"] = static_cast<double>(modules);
}
BENCHMARK(BM_AutoCoderApplication)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
