// A fixture project of tests/fixtures/maintenance opened in a fresh IDE, with the first-run options in an
// in-memory store, the maintenance tools registered, a scripted user and the errors the code reports.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maintenance/CallerIndex.h"
#include "maintenance/MaintenanceTools.h"
#include "maintenance/frmReport.h"
#include "maintenance/modVBIDEFunctionsCallers.h"
#include "platform/forms/User.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "support/ErrorRecorder.h"
#include "support/Connected.h"
#include "support/FirstRun.h"

namespace maintenancetest {

using testsupport::SetOption;

class MaintenanceTest : public ::testing::Test {
protected:
    explicit MaintenanceTest(std::string project = "Callers") : projectName_(std::move(project)) {}

    void SetUp() override {
        registry::UseStore(registry::OpenStore(":memory:"));
        modGeneral::CreateDefaultSettings();
        vb::SetClock([] { return vb::DateTime(2026, 12, 15, 10, 30, 0); });
        os::SetUserNameForTests("tester");
        forms::ClearShownBoxes();
        vbe = vbide::VBE::Create();
        project = vbe->Open(std::string(QP_FIXTURES_DIR) + "/maintenance/" + projectName_ + "/" + projectName_ + ".vbp");
        connected.emplace(vbe);
        maintenance::RegisterTools();
    }
    void TearDown() override {
        modVBIDEFunctions::CloseListMyCallers();
        connected.reset();
        vb::SetClock(nullptr);
    }

    std::shared_ptr<vbide::VBComponent> Component(std::string_view name) { return project->VBComponents()->Item(name); }
    vbide::CodeModule& Module(std::string_view name) { return *Component(name)->CodeModule(); }

    // The line of the module whose trimmed text is exactly `text` (0 when none).
    long LineOf(std::string_view module, std::string_view text) {
        vbide::CodeModule& m = Module(module);
        for (long l = 1; l <= m.CountOfLines(); ++l)
            if (vb::Trim(m.Lines(l, 1)) == text) return l;
        ADD_FAILURE() << "no line \"" << text << "\" in " << module;
        return 0;
    }

    // Selects the component and puts the caret on the procedure's title.
    void CaretOn(std::string_view module, std::string_view procedure) {
        auto c = Component(module);
        vbe->SetSelectedVBComponent(c);
        const long title = c->CodeModule()->ProcBodyLine(procedure, vbide::vbext_pk_Proc);
        c->CodeModule()->CodePane()->SetSelection(title, 1, title, 1);
    }

    // The person acts on a form that is open.
    static void Act(forms::Form& form, forms::FormAction::Kind kind, std::string control, std::string text = {}) {
        forms::FormAction action;
        action.kind = kind;
        action.control = std::move(control);
        action.text = std::move(text);
        forms::ScriptedUser::Perform(form, action);
    }

    // The rows of a List My Callers window: project, module, procedure and line of each.
    static std::vector<std::vector<std::string>> Rows(frmReport& report) {
        std::vector<std::vector<std::string>> rows;
        for (long r = 1; r < report.grdResults.Rows(); ++r)
            rows.push_back({report.grdResults.TextMatrix(r, 0), report.grdResults.TextMatrix(r, 1),
                            report.grdResults.TextMatrix(r, 2), report.grdLines.TextMatrix(r + 1, 2)});
        return rows;
    }

    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    std::optional<testsupport::Connected> connected;
    ErrorRecorder errors;
    forms::ScriptedUser user;
    forms::UserScope scope{user};

private:
    std::string projectName_;
};

}  // namespace maintenancetest
