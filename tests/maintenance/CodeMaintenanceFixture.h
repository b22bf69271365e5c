// A copy of a fixture project of tests/fixtures/maintenance (so files can be made read-only) in the IDE
// (tests/support/IdeOnCopy.h) with the maintenance tools registered, and the Code Maintenance dialog at
// hand.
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
#include "support/IdeOnCopy.h"

namespace maintenancetest {

using testsupport::SetOption;

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CodeMaintenanceTest : public testsupport::IdeOnCopy {
protected:
    explicit CodeMaintenanceTest(std::string project = "Maint")
        : IdeOnCopy(maintenance::RegisterTools, "qp-maint"), projectName_(std::move(project)) {}

    void SetUp() override {
        IdeOnCopy::SetUp();
        forms::Screen().SetMousePointer(forms::vbDefault);
        OpenCopy(Fixture("maintenance/" + projectName_));
    }
    void TearDown() override {
        modVBIDEFunctions::CloseListMyCallers();
        IdeOnCopy::TearDown();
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
    // Runs the tasks from the dialog; `observer` is told of every step of the run.
    void RunTasks(std::string_view target, const std::vector<std::string>& tasks,
                  modCodeMaintainance::StepObserver observer = {}) {
        frmCodeMaintenance& dialog = Open();
        dialog.SetStepObserver(std::move(observer));
        Act(dialog, forms::FormAction::Kind::Choose, "cboType", std::string(target));
        for (const auto& t : tasks) Act(dialog, forms::FormAction::Kind::Check, "lvwOptions", t);
        Act(dialog, forms::FormAction::Kind::Click, "cmdOK");
    }

    // The copy's folder and the errors reported, by the names these tests use.
    fs::path& dir_ = folder;
    ErrorRecorder& errors = reported;

private:
    std::string projectName_;
};

}  // namespace maintenancetest
