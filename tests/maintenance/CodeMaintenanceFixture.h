// A copy of a fixture project of tests/fixtures/maintenance in a folder of the test's own (so files can
// be made read-only), opened with the first-run options, the maintenance tools registered, a scripted
// user, the errors the code reports, and the Code Maintenance dialog at hand.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "MaintenanceFixture.h"
#include "host/ToolEntryPoints.h"
#include "maintenance/frmCodeMaintenance.h"
#include "maintenance/modCodeMaintainance.h"
#include "maintenance/modGeneralTasks.h"
#include "support/FirstRun.h"

namespace maintenancetest {

using testsupport::SetOption;

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CodeMaintenanceTest : public ::testing::Test {
protected:
    explicit CodeMaintenanceTest(std::string project = "Maint") : projectName_(std::move(project)) {}

    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_maint_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_FIXTURES_DIR) / "maintenance" / projectName_, dir_);
        registry::UseStore(registry::OpenStore(":memory:"));
        modGeneral::CreateDefaultSettings();
        vb::SetClock([] { return vb::DateTime(2026, 12, 15, 10, 30, 0); });
        os::SetUserNameForTests("tester");
        forms::ClearShownBoxes();
        forms::Screen().SetMousePointer(forms::vbDefault);
        vbe = vbide::VBE::Create();
        project = vbe->Open((dir_ / (projectName_ + ".vbp")).string());
        globals::VBEInstance = vbe;
        maintenance::RegisterTools();
    }
    void TearDown() override {
        host::tools::Close("frmCodeMaintenance");
        modCodeMaintainance::SetStepObserver(nullptr);
        modCodeMaintainance::SetRunForms(nullptr, nullptr);
        modVBIDEFunctions::CloseListMyCallers();
        CallerIndex::Clear();
        globals::VBEInstance.reset();
        vb::SetClock(nullptr);
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    std::string Stored(std::string_view name) { return vb::GetSetting(globals::AppName, "Options", name, "<none>"); }
    std::shared_ptr<vbide::VBComponent> Component(std::string_view name) { return project->VBComponents()->Item(name); }
    vbide::CodeModule& Module(std::string_view name) { return *Component(name)->CodeModule(); }
    std::string Code(std::string_view name) {
        vbide::CodeModule& m = Module(name);
        return m.CountOfLines() ? m.Lines(1, m.CountOfLines()) : "";
    }
    void ReadOnly(const std::string& file) {
        fs::permissions(dir_ / file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    // Every default check off for both targets, so each test checks only what it names.
    void NoDefaultTasks() {
        for (const auto& task : CodeMaintenanceTasks::kTasks) {
            SetOption(task.projectValue, "0");
            SetOption(task.moduleValue, "0");
        }
    }

    // Opens the dialog as the Add-Ins item does and gives it.
    frmCodeMaintenance& Open() {
        host::tools::Launch launch;
        launch.vbe = vbe;
        EXPECT_TRUE(host::tools::Run("frmCodeMaintenance", launch));
        frmCodeMaintenance* dialog = maintenance::CodeMaintenanceDialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    static void Act(forms::Form& form, forms::FormAction::Kind kind, std::string control, std::string text = {}) {
        forms::FormAction action;
        action.kind = kind;
        action.control = std::move(control);
        action.text = std::move(text);
        forms::ScriptedUser::Perform(form, action);
    }
    // Chooses the target, checks the tasks (by caption) and presses OK.
    void RunTasks(std::string_view target, const std::vector<std::string>& tasks) {
        frmCodeMaintenance& dialog = Open();
        Act(dialog, forms::FormAction::Kind::Choose, "cboType", std::string(target));
        for (const auto& t : tasks) Act(dialog, forms::FormAction::Kind::Check, "lvwOptions", t);
        Act(dialog, forms::FormAction::Kind::Click, "cmdOK");
    }
    std::vector<std::string> Prompts() const {
        std::vector<std::string> out;
        for (const auto& b : forms::ShownMessageBoxes()) out.push_back(b.Prompt);
        return out;
    }

    fs::path dir_;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    ErrorRecorder errors;
    forms::ScriptedUser user;
    forms::UserScope scope{user};

private:
    std::string projectName_;
};

}  // namespace maintenancetest
