// A copy of the Gen fixture project in the IDE with the first-run options, a fixed clock and user, a
// scripted user, and the generators' entry points registered.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editing/EditingFixture.h"
#include "generators/Tools.h"
#include "host/ToolEntryPoints.h"
#include "platform/forms/User.h"
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"
#include "shared/Globals.h"

namespace generatorstest {

using namespace editingtest;

inline void ExpectGeneratorsGolden(const std::string& text, std::string_view name) {
    ExpectGoldenIn("generators", text, name);
}

inline void StoreTemplate(const std::string& name, const std::string& text) {
    modRegistry::SaveRegValue(modRegistry::HKEY_CURRENT_USER, settings::SettingsSubKey(settings::kCustomErrorHandlers),
                              name, modRegistry::REG_SZ, text);
}

// A one-line template that uses every placeholder.
inline constexpr std::string_view kLogIt =
    "LogError Err, <Module Name> & \".<Procedure Name>\", \"<Project Name>/<Username>/<Date>/<Time>\"";

class GeneratorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartFirstRun();
        folder = CopyOfFixture("generators/Gen", "qp-generators");
        vbe = vbide::VBE::Create();
        project = vbe->Open((folder / "Gen.vbp").string());
        globals::VBEInstance = vbe;
        modVBIDEFunctions::CodeVBInstance = vbe;
        generators::RegisterTools();
    }
    void TearDown() override {
        host::tools::Close("frmAutoCoder");
        globals::VBEInstance.reset();
        modVBIDEFunctions::CodeVBInstance.reset();
        vb::SetClock(nullptr);
        vbe.reset();
        project.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    vbide::VBComponent& Component(std::string_view name) { return *project->VBComponents()->Item(name); }
    vbide::CodeModule& Module(std::string_view name) { return *Component(name).CodeModule(); }
    // Selects the component, makes its pane the active one and puts the caret on the line.
    vbide::CodeModule& Caret(std::string_view name, long line) {
        auto component = project->VBComponents()->Item(name);
        vbe->SetSelectedVBComponent(component);
        auto pane = component->CodeModule()->CodePane();
        pane->Show();
        pane->SetSelection(line, 1, line, 1);
        return *component->CodeModule();
    }
    static long LineOf(vbide::CodeModule& m, std::string_view start) {
        for (long l = 1; l <= m.CountOfLines(); ++l)
            if (vb::Trim(m.Lines(l, 1)).starts_with(start)) return l;
        ADD_FAILURE() << "no line starts with: " << start;
        return 0;
    }
    static std::string Text(vbide::CodeModule& m) { return m.CountOfLines() ? m.Lines(1, m.CountOfLines()) : ""; }
    std::vector<std::string> Prompts() const { return ShownPrompts(); }
    // What a click on the "Custom Errors" item with this caption does.
    void ClickCustomError(std::string caption) {
        host::tools::Launch launch{vbe, std::move(caption), nullptr, {}};
        ASSERT_TRUE(host::tools::Run("CreateCustomErrorHandler", launch));
    }

    fs::path folder;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    ReportedErrors reported;
};

}  // namespace generatorstest
