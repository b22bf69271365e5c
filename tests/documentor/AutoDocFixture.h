// A documentation run's surroundings for the tests: a temporary add-in folder (a copy of resources/),
// a copy of a fixture project opened in the IDE, a fresh settings store and the documentor window.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DocumentorFixture.h"
#include "documentor/frmAutoDocumentor.h"
#include "platform/forms/User.h"
#include "platform/registry/Settings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/Globals.h"

namespace doctest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class AutoDocRun : public ::testing::Test {
protected:
    // The fixture project folder below tests/fixtures/documentor and its project file.
    virtual std::string ProjectFolder() const { return "Escapes"; }
    virtual std::string ProjectFile() const { return "Escapes.vbp"; }

    void SetUp() override {
        root = fs::temp_directory_path() / ("qp_autodoc_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(QP_RESOURCES_DIR, root / "addin", fs::copy_options::recursive);
        fs::copy(FixturePath(ProjectFolder()), root / "project", fs::copy_options::recursive);
        registry::UseStore(registry::OpenStore(":memory:"));
        vb::SaveSetting(globals::AppName, "Options", "CoCh10", "*");
        previousAddIn = globals::AddInFolder();
        globals::SetAddInFolder((root / "addin").string());
        globals::SetWrittenFilesFolder((root / "cache").string());
        vbe = vbide::VBE::Create();
        project = vbe->Open((root / "project" / ProjectFile()).string());
        window = std::make_unique<frmAutoDocumentor>();
        window->vbInstance = vbe;
        scope = std::make_unique<forms::UserScope>(user);
    }
    void TearDown() override {
        scope.reset();
        window.reset();
        globals::SetAddInFolder(previousAddIn);
        globals::SetWrittenFilesFolder({});
        fs::remove_all(root);
    }

    void Option(const char* name, const std::string& value) { vb::SaveSetting(globals::AppName, "Options", name, value); }
    // The project's work folder with the first-run setting: in the add-in's folder for written files.
    fs::path WorkFolder() const {
        return root / "cache" / "HTML Files" / documentor::ProjectWorkFolderName(project->Name(), project->FileName());
    }
    std::string Page(const std::string& name) const { return ReadFile(WorkFolder() / name); }
    vbide::VBComponent& Component(std::string_view name) { return *project->VBComponents()->Item(name); }

    // Every page of the project and of each component, as a run writes them (no compiling).
    void WriteAllPages() {
        fs::create_directories(WorkFolder());
        window->GenerateDescription();
        window->GenerateReferences();
        window->GenerateStats();
        for (const auto& c : *project->VBComponents()) window->GenerateComponentFiles(*c);
    }

    std::vector<std::string> PagesWritten() const {
        std::vector<std::string> names;
        if (fs::exists(WorkFolder()))
            for (const auto& e : fs::directory_iterator(WorkFolder())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    std::string previousAddIn;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    std::unique_ptr<frmAutoDocumentor> window;
    forms::ScriptedUser user;
    std::unique_ptr<forms::UserScope> scope;
    DocumentorReports reports;
};

}  // namespace doctest
