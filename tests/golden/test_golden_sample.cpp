// The output of each tool that changes code or reports, on the sample project (tests/fixtures/vb6/sample),
// each run through the built qorvexplim on a fresh copy with every menu item on: a tool that changes code is
// recorded as the patch that --dry-run prints (the files a save would write), a report as the rows --quiet
// prints. The records lie in tests/fixtures/golden/sample and are compared on every run; a change meant to
// change a tool's output records them again (QP_UPDATE_GOLDEN=1 ctest --test-dir build/test -L golden).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenRun.h"
#include "qorvexplim/HostRun.h"
#include "support/FirstRun.h"
#include "support/Golden.h"

namespace {

namespace fs = std::filesystem;
using goldenrun::Steady;
using goldenrun::StoreWithEverythingOn;

// A tool that changes code is recorded as its dry-run patch; a report as its rows.
enum class Record { Patch, Report };

struct ToolRun {
    const char* name;
    Record record;
    std::vector<std::string> steps;
};

const std::vector<std::string> kMaintainEverything = {
    "click 'Add-Ins/Code Maintenance'", "choose cboType Project", "check lvwOptions 'Indent Code'",
    "check lvwOptions Comments", "check lvwOptions 'Sort Procedures'",
    "check lvwOptions \"Update 'Called From' Header Field\"", "press cmdOK"};

const std::vector<ToolRun> kToolRuns = {
    {"code-maintenance", Record::Patch, kMaintainEverything},
    {"invert-line-numbers", Record::Patch,
     {"click 'Add-Ins/Code Maintenance'", "choose cboType Project", "uncheck lvwOptions 'Indent Code'",
      "check lvwOptions 'Invert LineNumbers'", "press cmdOK"}},
    {"maintenance-reports", Record::Report,
     {"click 'Add-Ins/Code Maintenance'", "choose cboType Project", "uncheck lvwOptions 'Indent Code'",
      "check lvwOptions \"Report on Variable Prefixes\"", "check lvwOptions \"Report on Unused Variables\"",
      "check lvwOptions \"Report on Unused Procedures\"", "press cmdOK"}},
    {"procedure-header", Record::Patch,
     {"proc modLf StepDown", "hotkey Ctrl+Alt+H", "proc modQuay00 Quay00Func1", "hotkey Ctrl+Alt+H", "proc modLf Beta",
      "hotkey Ctrl+Alt+H"}},
    {"auto-coder", Record::Patch,
     {"caret modLf 1 1", "click 'Add-Ins/Auto Coder'", "check chkErrorHandlers", "check chkProcedureHeaders",
      "choose cboErrors Show", "press cmdCreate"}},
    {"error-handler-show", Record::Patch,
     {"proc modLf StepDown", "click 'Code Window/Proc. Ru-Rivaz/Standard Errors/Show'", "proc modLf Beta",
      "click 'Code Window/Proc. Ru-Rivaz/Standard Errors/Show'"}},
    {"procedure-builder", Record::Patch,
     {"select modLf", "click 'Add-Ins/Procedure Builder'", "set txtName Total", "press cmdOK"}},
    {"property-builder", Record::Patch,
     {"select clsCrane00", "click 'Add-Ins/Property Builder'", "set txtName Colour", "press cmdOK"}},
    {"comment-block", Record::Patch,
     {"selection modLf 102 1 108 10", "click 'Code Window/Proc. Ru-Rivaz/Comments/Comment Block'"}},
    {"upper-case", Record::Patch,
     {"selection modLf 103 1 107 30", "click 'Code Window/Proc. Ru-Rivaz/Selection Case/Upper'"}},
    {"sort-lines", Record::Patch,
     {"selection modLf 103 1 107 40", "click 'Code Window/Proc. Ru-Rivaz/Misc./Sort Lines'"}},
    {"add-line-numbers", Record::Patch,
     {"selection modLf 102 1 121 40", "click 'Code Window/Proc. Ru-Rivaz/Misc./Add Line Numbers'"}},
    {"add-line-numbers-by-jump-targets", Record::Patch,
     {"selection modLf 123 1 137 8", "click 'Code Window/Proc. Ru-Rivaz/Misc./Add Line Numbers'"}},
    {"msgbox-builder", Record::Patch,
     {"caret modLf 103 1", "click 'Add-Ins/MsgBox Builder'", "set txtCaption Valued", "press cmdPasteCode",
      "press cmdClose"}},
    {"mass-property-updater", Record::Patch,
     {"select frmQuay", "click 'Add-Ins/Mass Property Updater'", "choose cboProps Tag", "set txtValue checked",
      "press cmdUpdate", "close"}},
    {"project-stats", Record::Report, {"click 'Add-Ins/Project Stats'", "press cmdClose"}},
    {"module-stats", Record::Report, {"select modQuay00", "click 'Add-Ins/Module Stats'", "press cmdClose"}},
    {"search", Record::Report,
     {"caret modLf 1 1", "click 'Standard/Search'", "set txtFind Tally", "uncheck chkPattern",
      "choose cboScope Project", "press cmdSearch"}},
    {"list-my-callers", Record::Report, {"proc modLf Tally", "click 'Code Window/List My Callers'"}},
};

class GoldenSample : public ::testing::TestWithParam<ToolRun> {
protected:
    void SetUp() override {
        dir_ = testsupport::FreshFolder("qp-golden");
        fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "sample", dir_ / "Quay", fs::copy_options::recursive);
        project_ = dir_ / "Quay" / "Quay.vbp";
        StoreWithEverythingOn(dir_, dir_ / "registry.db", project_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_, project_;
};

TEST_P(GoldenSample, OutputIsTheRecordedOne) {
    const ToolRun& run = GetParam();
    std::vector<std::string> options = {"--quiet"};
    if (run.record == Record::Patch) options.push_back("--dry-run");
    // run from the project's folder: the rows name the files from there
    const hostrun::Result r =
        hostrun::RunScript(dir_, dir_ / "registry.db", project_, run.steps, options, "/dev/null", project_.parent_path());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.out.empty()) << "the tool gave no output: " << r.err;
    golden::ExpectFile(fs::path(QP_FIXTURES_DIR) / "golden" / "sample" /
                           (std::string(run.name) + (run.record == Record::Patch ? ".patch" : ".txt")),
                       Steady(r.out, dir_));
}

INSTANTIATE_TEST_SUITE_P(Tools, GoldenSample, ::testing::ValuesIn(kToolRuns), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
});

}  // namespace
