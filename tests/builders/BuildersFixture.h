// A copy of the Shop fixture project in the IDE (tests/support/IdeOnCopy.h) with the builders' entry
// points registered.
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
#include "support/IdeOnCopy.h"

namespace builderstest {

using namespace editingtest;

inline void ExpectBuildersGolden(const std::string& text, std::string_view name) {
    ExpectGoldenIn("builders", text, name);
}

class BuildersTest : public testsupport::IdeOnCopy {
protected:
    BuildersTest() : IdeOnCopy(builders::RegisterTools, "qp-builders") {}
    void SetUp() override {
        IdeOnCopy::SetUp();
        OpenCopy(Fixture("builders/Shop"));
    }

    vbide::CodeModule& Module(std::string_view name) { return *Component(name).CodeModule(); }
    // Selects the component in the Project window and makes its pane the active one.
    vbide::CodeModule& Select(std::string_view name) {
        auto component = project->VBComponents()->Item(name);
        vbe->SetSelectedVBComponent(component);
        component->CodeModule()->CodePane()->Show();
        return *component->CodeModule();
    }
    static std::string Text(vbide::CodeModule& m) { return m.CountOfLines() ? m.Lines(1, m.CountOfLines()) : ""; }
    static std::string Stored(std::string_view store, std::string_view set, std::string_view value) {
        return modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER,
                                        settings::SettingsSubKey(std::string(store) + "\\" + std::string(set)), value);
    }
};

}  // namespace builderstest
