// The start of a test over a fresh copy of a project (the Inventory example unless a test names another
// folder) in a fresh IDE: the first-run options, a fixed clock and user, a scripted user, the errors the
// code reports recorded, and the tools `install` registers. After each test the copy is removed (its
// files made writable first). IdeOnCopy adds the closing of every tool window of the host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/User.h"
#include "platform/vb/DateTime.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "support/Connected.h"
#include "support/ErrorRecorder.h"
#include "support/FirstRun.h"

namespace testsupport {

namespace fs = std::filesystem;

class CopyInIde : public ::testing::Test {
protected:
    // `install` registers the tools under test (none when null); `prefix` names the temporary copies.
    CopyInIde(void (*install)(), std::string prefix) : install_(install), prefix_(std::move(prefix)) {}

    void SetUp() override {
        StartFirstRun();
        if (install_) install_();
    }
    void TearDown() override {
        connected.reset();
        vb::SetClock(nullptr);
        project.reset();
        vbe.reset();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder, ec);
    }

    static fs::path InventoryExample() { return fs::path(QP_EXAMPLES_DIR) / "Inventory"; }
    // A folder below tests/fixtures.
    static fs::path Fixture(std::string_view below) { return fs::path(QP_FIXTURES_DIR) / std::string(below); }

    // Copies the files of `source` into a fresh folder and opens the copy's `projectFile` (the folder's
    // .vbp when none is named) in a fresh IDE (OpenInIde).
    void OpenCopy(const fs::path& source = InventoryExample(), std::string projectFile = {}) {
        folder = FreshFolder(prefix_);
        for (const auto& entry : fs::directory_iterator(source)) {
            fs::copy_file(entry.path(), folder / entry.path().filename());
            if (projectFile.empty() && entry.path().extension() == ".vbp") projectFile = entry.path().filename().string();
        }
        OpenInIde(projectFile);
    }

    // Opens `projectFile` of the folder in a fresh IDE, which becomes the add-in's until the test ends
    // or the next open (a test that changed the copy's files opens it afresh).
    void OpenInIde(const std::string& projectFile) {
        project.reset();
        vbe = vbide::VBE::Create();
        project = vbe->Open((folder / projectFile).string());
        ASSERT_TRUE(project);
        connected.emplace(vbe);
    }

    vbide::VBComponent& Component(std::string_view name) { return *project->VBComponents()->Item(name); }
    vbide::VBForm& Designer(std::string_view name) { return *Component(name).Designer(); }
    void Select(std::string_view name) { vbe->SetSelectedVBComponent(project->VBComponents()->Item(name)); }
    std::string FileBytes(std::string_view name) const { return ReadFile(folder / std::string(name)); }

    std::vector<std::string> Prompts() const { return ShownPrompts(); }

    fs::path folder;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    std::optional<Connected> connected;
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    ErrorRecorder reported;

private:
    void (*install_)();
    std::string prefix_;
};

}  // namespace testsupport
