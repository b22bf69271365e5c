// The start of a test over a fresh copy of a project (the Inventory example unless a test names another
// folder) in a fresh IDE: the first-run options, a fixed clock and user, a scripted user, the errors the
// code reports recorded, and the tools `install` registers. After each test the test's folder is removed
// (its files made writable first). IdeOnCopy adds the closing of every tool window of the host.
//
// OpenCopy is the usual start. A test that needs more in its folder before the project opens (a
// database beside the copy) makes the folder, copies the project with CopyProject and opens it with
// OpenInIde itself.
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
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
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
        RemoveFolder();
    }

    static fs::path InventoryExample() { return fs::path(QP_EXAMPLES_DIR) / "Inventory"; }
    // A folder below tests/fixtures.
    static fs::path Fixture(std::string_view below) { return fs::path(QP_FIXTURES_DIR) / std::string(below); }

    // Copies the files of `source` into the test's fresh folder and opens the copy's `projectFile` (the
    // folder's .vbp when none is named) in a fresh IDE.
    void OpenCopy(const fs::path& source = InventoryExample(), std::string projectFile = {}) {
        MakeFolder();
        OpenInIde(CopyProject(source, folder, std::move(projectFile)));
    }

    // The test's folder, empty, removed after the test: made afresh at the first call, emptied at a later
    // one (a test that starts itself again for each of its cases keeps one folder under one name).
    void MakeFolder() {
        if (folder.empty()) {
            folder = FreshFolder(prefix_);
            return;
        }
        RemoveFolder();
        fs::create_directories(folder);
    }

    // Copies the files of `source` into `into` (made when missing); answers `projectFile`, or the name
    // of the folder's .vbp when none is named.
    static std::string CopyProject(const fs::path& source, const fs::path& into, std::string projectFile = {}) {
        fs::create_directories(into);
        for (const auto& entry : fs::directory_iterator(source)) {
            fs::copy_file(entry.path(), into / entry.path().filename());
            if (projectFile.empty() && entry.path().extension() == ".vbp") projectFile = entry.path().filename().string();
        }
        return projectFile;
    }

    // Opens `projectFile` (below the test's folder) in a fresh IDE, which becomes the add-in's until the
    // test ends or the next open (a test that changed the copy's files opens it afresh).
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
    void RemoveFolder() {
        if (folder.empty()) return;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder, ec);
    }

    void (*install_)();
    std::string prefix_;
};

}  // namespace testsupport
