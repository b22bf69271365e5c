// The search fixture (tests/fixtures/search: the group of Alpha with modAlpha and clsBeta, and Gamma with
// modGamma) opened in a fresh IDE, with the first-run options in an in-memory store, the search tool
// registered, a scripted user and the errors the code reports.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/forms/User.h"
#include "platform/os/Timers.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "search/frmSearch.h"
#include "search/modSearch.h"
#include "support/Connected.h"
#include "support/ErrorRecorder.h"
#include "support/FirstRun.h"

namespace searchtest {

using testsupport::SetOption;

inline constexpr long CurrentModule = 0, Project = 1, ProjectGroup = 2;

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry::UseStore(registry::OpenStore(":memory:"));
        modGeneral::CreateDefaultSettings();
        forms::ClearShownBoxes();
        while (os::DoEvents() > 0) {
        }
        vbe = vbide::VBE::Create();
        alpha = vbe->Open(std::string(QP_FIXTURES_DIR) + "/search/Search.vbg");
        connected.emplace(vbe);
        modSearch::RegisterSearch();
        Select("modAlpha");
    }
    void TearDown() override {
        host::tools::Close(modConnect::tool::Search);
        connected.reset();
    }

    std::string Option(std::string_view name) { return vb::GetSetting(globals::AppName, "Options", name, "<missing>"); }
    void DeleteOption(std::string_view name) { vb::DeleteSetting(globals::AppName, "Options", name); }

    void Select(std::string_view component) {
        auto c = alpha->VBComponents()->Item(component);
        vbe->SetSelectedVBComponent(c);
        c->CodeModule()->CodePane()->Show();
    }

    // Opens the window as the launcher does, with the code pane's selected text.
    frmSearch& Launch(std::string selected = {}) {
        host::tools::Launch launch{vbe, std::move(selected), nullptr, {}};
        EXPECT_TRUE(host::tools::Run(modConnect::tool::Search, launch));
        frmSearch* window = modSearch::Window();
        if (!window) throw std::runtime_error("the Search window did not open");
        return *window;
    }

    // Opens the window, sets the find text, scope and boxes, and searches.
    frmSearch& Search(std::string_view text, long scope, bool pattern = false, bool regExp = false) {
        frmSearch& f = Launch();
        f.chkPattern.SetValue(pattern ? 1 : 0);
        f.chkRegExp.SetValue(regExp ? 1 : 0);
        f.cboScope.SetListIndex(scope);
        f.txtFind.SetText(std::string(text));
        f.cmdSearch.UserClick();
        return f;
    }

    // The result rows: module, line and code of each (project and procedure where a test needs them).
    static std::vector<std::string> Lines(const frmSearch& f) {
        std::vector<std::string> rows;
        for (long r = 1; r < f.grdResult.Rows(); ++r)
            rows.push_back(f.grdResult.TextMatrix(r, 1) + ":" + f.grdResult.TextMatrix(r, 3));
        return rows;
    }
    static std::string RowCount(frmSearch& f) { return f.StatusBar1.AllPanels()("RowCount").Text; }

    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> alpha;
    std::optional<testsupport::Connected> connected;
    ErrorRecorder errors;
    forms::ScriptedUser user;
    forms::UserScope scope{user};
};

using Rows = std::vector<std::string>;

}  // namespace searchtest
