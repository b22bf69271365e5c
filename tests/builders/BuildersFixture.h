// A copy of the Shop fixture project in the IDE with the first-run options, a fixed clock and user, a
// scripted user, and the builders' entry points registered.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "builders/Tools.h"
#include "editing/EditingFixture.h"
#include "host/ToolEntryPoints.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"
#include "shared/Globals.h"

namespace builderstest {

using namespace editingtest;

inline void ExpectBuildersGolden(const std::string& text, std::string_view name) {
    ExpectGoldenIn("builders", text, name);
}

class BuildersTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartFirstRun();
        folder = CopyOfFixture("builders/Shop", "qp-builders");
        vbe = vbide::VBE::Create();
        project = vbe->Open((folder / "Shop.vbp").string());
        globals::VBEInstance = vbe;
        builders::RegisterTools();
    }
    void TearDown() override {
        host::tools::Close("frmProcedureBuilder");
        host::tools::Close("frmPropertyBuilder");
        globals::VBEInstance.reset();
        vb::SetClock(nullptr);
        vbe.reset();
        project.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    vbide::VBComponent& Component(std::string_view name) { return *project->VBComponents()->Item(name); }
    vbide::CodeModule& Module(std::string_view name) { return *Component(name).CodeModule(); }
    // Selects the component in the Project window and makes its pane the active one.
    vbide::CodeModule& Select(std::string_view name) {
        auto component = project->VBComponents()->Item(name);
        vbe->SetSelectedVBComponent(component);
        component->CodeModule()->CodePane()->Show();
        return *component->CodeModule();
    }
    static std::string Text(vbide::CodeModule& m) { return m.CountOfLines() ? m.Lines(1, m.CountOfLines()) : ""; }
    std::vector<std::string> Prompts() const { return ShownPrompts(); }
    static std::string Stored(std::string_view store, std::string_view set, std::string_view value) {
        return modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER,
                                        settings::SettingsSubKey(std::string(store) + "\\" + std::string(set)), value);
    }

    fs::path folder;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    ReportedErrors reported;
};

}  // namespace builderstest
