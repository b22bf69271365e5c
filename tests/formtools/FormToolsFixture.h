// A copy of a fixture project in the IDE with the first-run options, the form design tools registered,
// a scripted user and the errors reported.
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
#include "shared/Globals.h"

namespace formtools_test {

namespace fs = std::filesystem;
using editingtest::ReadFile;

class FormToolsTest : public ::testing::Test {
protected:
    // Opens a copy of tests/fixtures/<source> (or of an example project) at its project file.
    void OpenCopy(const fs::path& source, std::string_view projectFile) {
        editingtest::StartFirstRun();
        folder = editingtest::FreshFolder("qp-formtools");
        for (const auto& entry : fs::directory_iterator(source))
            fs::copy_file(entry.path(), folder / entry.path().filename());
        vbe = vbide::VBE::Create();
        project = vbe->Open((folder / std::string(projectFile)).string());
        ASSERT_TRUE(project);
        globals::VBEInstance = vbe;
        formtools::RegisterTools();
    }
    void TearDown() override {
        host::tools::Close(modConnect::tool::MassPropertyUpdater);
        host::tools::Close(modConnect::tool::MenuCopier);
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
    void MakeReadOnly(std::string_view file) {
        fs::permissions(folder / std::string(file), fs::perms::owner_read | fs::perms::group_read);
    }
    std::string FileBytes(std::string_view name) const { return ReadFile(folder / std::string(name)); }

    std::vector<std::string> Prompts() const {
        std::vector<std::string> out;
        for (const auto& box : forms::ShownMessageBoxes()) out.push_back(box.Prompt);
        return out;
    }

    fs::path folder;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    ErrorRecorder reported;
};

}  // namespace formtools_test
