// A copy of the Inventory example in the IDE (tests/support/IdeOnCopy.h) with the Standards Monitor
// registered with the host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editing/EditingFixture.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/forms/User.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"
#include "shared/Globals.h"
#include "standards/Tools.h"
#include "standards/frmStandardsMonitor.h"
#include "standards/modStandardsStore.h"
#include "support/IdeOnCopy.h"

namespace standardstest {

using namespace editingtest;

class StandardsTest : public testsupport::IdeOnCopy {
protected:
    StandardsTest() : IdeOnCopy(standards::RegisterTools, "qp-standards") {}
    void SetUp() override {
        IdeOnCopy::SetUp();
        OpenCopy();
    }


    // Selects the component and clicks "Add-Ins/Standards Monitor"; the window, or nullptr when the
    // launcher refused.
    frmStandardsMonitor* Launch(std::string_view component) {
        Select(component);
        modConnect::Show_StandardsMonitor();
        auto* window = standards::StandardsMonitor();
        return window && window->Visible() ? window : nullptr;
    }

    // Adds a rule through the Setup page as the person does.
    static void AddRule(frmStandardsMonitor& w, const std::string& cls, const std::string& property,
                        const std::string& value) {
        w.cboControl.UserChoose(cls);
        w.cboProperty.UserChoose(property);
        w.txtValue.UserSetValue(value);
        w.cmdAdd.UserClick();
    }

    // The report rows as "Form|Type|Control|Property|Standard|Current".
    static std::vector<std::string> ReportRows(frmStandardsMonitor& w) {
        std::vector<std::string> rows;
        for (const auto& item : w.lvwReport.Items()) {
            std::string row = item->Text();
            for (long i = 1; i <= 5; ++i) row += "|" + item->SubItems(i);
            rows.push_back(row);
        }
        return rows;
    }
    static void SelectAllRows(frmStandardsMonitor& w) {
        for (auto& item : w.lvwReport.Items()) item->SetSelected(true);
    }

    static std::string StoreKey(std::string_view below = {}) {
        std::string key = settings::SettingsSubKey(settings::kStandardsMonitor);
        if (!below.empty()) key += "\\" + std::string(below);
        return key;
    }
    // Every key and value below Starxcn, as "key\value=data" lines in the store's order.
    static std::vector<std::string> StoreContents() {
        std::vector<std::string> out;
        for (const auto& project : modStandards::StoredProjects()) {
            for (const auto& rule : modStandards::LoadRules(project))
                out.push_back(project + "\\" + rule.className + "\\" + rule.property + "=" + rule.value);
        }
        return out;
    }
    void SaveProject() { project->Save(); }

};

}  // namespace standardstest
