// The Standards Monitor's report over "All Forms in Project" on a generated project of many forms with
// dozens of controls each (BM_ReportAllForms, by number of forms): twice the forms should take at most
// 2.2 times as long.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/forms/User.h"
#include "platform/registry/Registry.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "standards/frmStandardsMonitor.h"
#include "standards/modStandardsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kControlsPerForm = 40;

std::string FormText(int form) {
    std::string out = "VERSION 5.00\r\nBegin VB.Form frmForm" + std::to_string(form) +
                      " \r\n   Caption         =   \"Form\"\r\n   ClientHeight    =   6000\r\n"
                      "   ClientWidth     =   8000\r\n";
    for (int c = 0; c < kControlsPerForm; ++c) {
        const bool button = c % 2 == 0;
        out += std::string("   Begin VB.") + (button ? "CommandButton cmdGo" : "TextBox Text") + std::to_string(c) + " \r\n";
        out += "      Height          =   375\r\n      Left            =   120\r\n";
        out += "      TabIndex        =   " + std::to_string(c) + "\r\n";
        out += "      Top             =   " + std::to_string(120 + c * 400) + "\r\n";
        out += "      Width           =   1095\r\n   End\r\n";
    }
    out += "End\r\nAttribute VB_Name = \"frmForm" + std::to_string(form) + "\"\r\n";
    return out;
}

struct Corpus {
    std::shared_ptr<vbide::VBE> vbe;
    std::unique_ptr<frmStandardsMonitor> window;
};

// The project of `forms` forms, generated and opened once; one size is held at a time.
Corpus& Open(int forms) {
    static std::map<int, Corpus> opened;
    auto it = opened.find(forms);
    if (it != opened.end()) return it->second;
    for (auto& [size, corpus] : opened) corpus.window->Release();
    opened.clear();
    registry::UseStore(registry::OpenStore(":memory:"));
    modGeneral::CreateDefaultSettings();
    vb::SetReporter([](const vb::Error&) {});
    const fs::path dir =
        fs::temp_directory_path() / ("qp-bench-standards-" + std::to_string(::getpid()) + "-" + std::to_string(forms));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string vbp = "Type=Exe\r\n";
    for (int f = 0; f < forms; ++f) {
        std::ofstream(dir / ("frmForm" + std::to_string(f) + ".frm"), std::ios::binary) << FormText(f);
        vbp += "Form=frmForm" + std::to_string(f) + ".frm\r\n";
    }
    vbp += "Name=\"Bench\"\r\n";
    std::ofstream(dir / "Bench.vbp", std::ios::binary) << vbp;
    modStandards::SaveRules("Bench", {{"TextBox", "Name", "txt"}, {"CommandButton", "Width", "1215"},
                                      {"CommandButton", "Caption", "Go"}});
    Corpus c;
    c.vbe = vbide::VBE::Create();
    auto project = c.vbe->Open((dir / "Bench.vbp").string());
    c.vbe->SetSelectedVBComponent(project->VBComponents()->Item(1L));
    globals::VBEInstance = c.vbe;
    c.window = std::make_unique<frmStandardsMonitor>();
    c.window->vbInstance = c.vbe;
    c.window->SetUpForm();
    c.window->cboFormType.SetSelectedItem(&c.window->cboFormType.Items().Item(2L));
    fs::remove_all(dir);
    return opened.emplace(forms, std::move(c)).first->second;
}

void BM_ReportAllForms(benchmark::State& state) {
    forms::ScriptedUser user;
    forms::UserScope scope(user);
    Corpus& c = Open(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        c.window->cmdReport_Click();
        benchmark::DoNotOptimize(c.window->lvwReport.Items().Count());
    }
    state.counters["rows"] = static_cast<double>(c.window->lvwReport.Items().Count());
}
BENCHMARK(BM_ReportAllForms)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
