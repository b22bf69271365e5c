// A copy of the Gen fixture project in the IDE (tests/support/IdeOnCopy.h) with the generators' entry
// points registered.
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
#include "support/IdeOnCopy.h"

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

class GeneratorsTest : public testsupport::IdeOnCopy {
protected:
    GeneratorsTest() : IdeOnCopy(generators::RegisterTools, "qp-generators") {}
    void SetUp() override {
        IdeOnCopy::SetUp();
        OpenCopy(Fixture("generators/Gen"));
    }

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
    // What a click on the "Custom Errors" item with this caption does.
    void ClickCustomError(std::string caption) {
        host::tools::Launch launch{vbe, std::move(caption), nullptr, {}};
        ASSERT_TRUE(host::tools::Run("CreateCustomErrorHandler", launch));
    }
};

}  // namespace generatorstest
