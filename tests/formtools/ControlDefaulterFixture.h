// A copy of the Inventory example in the IDE with the first-run options, a scripted user, the errors
// reported and the Control Defaulter's entries registered with the host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editing/EditingFixture.h"
#include "formtools/Tools.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/forms/User.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"
#include "shared/Globals.h"

namespace formtoolstest {

using namespace editingtest;

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartFirstRun();
        folder = FreshFolder("qp-formtools");
        for (const auto& entry : fs::directory_iterator(fs::path(QP_EXAMPLES_DIR) / "Inventory"))
            fs::copy_file(entry.path(), folder / entry.path().filename());
        vbe = vbide::VBE::Create();
        project = vbe->Open((folder / "Inventory.vbp").string());
        ASSERT_TRUE(project);
        globals::VBEInstance = vbe;
        formtools::RegisterTools();
    }
    void TearDown() override {
        for (const auto& name : host::tools::Names()) host::tools::Close(name);
        globals::VBEInstance.reset();
        vb::SetClock(nullptr);
        project.reset();
        vbe.reset();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }

    vbide::VBComponent& Component(std::string_view name) { return *project->VBComponents()->Item(name); }
    vbide::VBForm& Designer(std::string_view name) { return *Component(name).Designer(); }
    void Select(std::string_view name) { vbe->SetSelectedVBComponent(project->VBComponents()->Item(name)); }

    std::vector<std::string> Prompts() const {
        std::vector<std::string> out;
        for (const auto& box : forms::ShownMessageBoxes()) out.push_back(box.Prompt);
        return out;
    }
    std::string FileBytes(std::string_view name) const { return ReadFile(folder / std::string(name)); }

    fs::path folder;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    ReportedErrors reported;
};

}  // namespace formtoolstest
