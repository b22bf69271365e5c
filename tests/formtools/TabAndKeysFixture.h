// Copies of the Inventory example and of the tab-order fixture project in the IDE with the first-run
// options, a scripted user, the errors reported, and the form design tools registered with the host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
#include "shared/Globals.h"

namespace formtoolstest {

using namespace editingtest;

class DesignerToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartFirstRun();
        formtools::RegisterTools();
    }
    void TearDown() override {
        host::tools::Close(modConnect::tool::TabController);
        host::tools::Close(modConnect::tool::AutoAccessKeys);
        globals::VBEInstance.reset();
        vb::SetClock(nullptr);
        project.reset();
        vbe.reset();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }

    // Opens a copy of the Inventory example (the default) or of tests/fixtures/formtools/<source>.
    void OpenCopy(std::string_view source = {}) {
        const fs::path from = source.empty() ? fs::path(QP_EXAMPLES_DIR) / "Inventory"
                                             : fs::path(QP_FIXTURES_DIR) / "formtools" / std::string(source);
        folder = FreshFolder("qp-formtools");
        std::string vbp;
        for (const auto& entry : fs::directory_iterator(from)) {
            fs::copy_file(entry.path(), folder / entry.path().filename());
            if (entry.path().extension() == ".vbp") vbp = entry.path().filename().string();
        }
        vbe = vbide::VBE::Create();
        project = vbe->Open((folder / vbp).string());
        ASSERT_TRUE(project);
        globals::VBEInstance = vbe;
    }

    // Opens a copy of the Inventory example with frmItem saved under the name `saved` ("FRMITEM.FRM")
    // and made read-only; gives the file's bytes.
    std::string OpenInventoryWithReadOnlyItem(const std::string& saved) {
        OpenCopy();
        if (saved != "frmItem.frm") {
            fs::rename(folder / "frmItem.frm", folder / saved);
            const std::string vbp = vb::Replace(FileBytes("Inventory.vbp"), "Form=frmItem.frm", "Form=" + saved);
            std::ofstream(folder / "Inventory.vbp", std::ios::binary) << vbp;
            project.reset();
            vbe = vbide::VBE::Create();
            project = vbe->Open((folder / "Inventory.vbp").string());
            EXPECT_TRUE(project);
            globals::VBEInstance = vbe;
        }
        fs::permissions(folder / saved, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return FileBytes(saved);
    }

    vbide::VBComponent& Component(std::string_view name) { return *project->VBComponents()->Item(name); }
    vbide::VBForm& Designer(std::string_view name) { return *Component(name).Designer(); }
    void Select(std::string_view name) { vbe->SetSelectedVBComponent(project->VBComponents()->Item(name)); }
    long TabIndex(std::string_view form, std::string_view control, std::optional<long> index = std::nullopt) {
        return Designer(form).VBControls().Item(control, index)->Value("TabIndex").AsLong();
    }

    std::vector<std::string> Prompts() const {
        std::vector<std::string> out;
        for (const auto& box : forms::ShownMessageBoxes()) out.push_back(box.Prompt);
        return out;
    }
    std::string FileBytes(std::string_view name) const { return ReadFile(folder / std::string(name)); }
    static std::string ReadOnlyMessage(std::string_view component) {
        return "Either the file " + std::string(component) +
               " is readonly or it's checked in within Source Code control.";
    }

    fs::path folder;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    ReportedErrors reported;
};

}  // namespace formtoolstest
