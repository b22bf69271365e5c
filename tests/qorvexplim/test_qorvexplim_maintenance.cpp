// End to end: "Code Maintenance" from the Add-Ins menu of the built qorvexplim, on copies of the
// maintenance fixture projects: a project run whose saved files and report windows equal their golden
// files, and a run that fails part-way, which saves nothing.
#include <algorithm>

#include "HostRun.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own under the system's temp directory, named from the process id
// and the test's name so that tests running side by side don't share one. Both the project copy
// and the registry store go in it, so a run changes neither the fixtures nor a store of the
// user's.
class CodeMaintenanceProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_maint_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that never reached TearDown may have left under the same
        // name; a folder that is not there is no error.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Returns the path of the copied project file, so the folder and its .vbp must share a name.
    // The copy takes the files directly in the folder, not subfolders, and throws if one is there
    // already, so call it once per project in a test.
    fs::path Copy(const std::string& project) {
        fs::copy(fs::path(QP_FIXTURES_DIR) / "maintenance" / project, dir_ / project);
        return dir_ / project / (project + ".vbp");
    }
    static fs::path Golden(const std::string& name) { return fs::path(QP_FIXTURES_DIR) / "maintenance" / "golden" / name; }
    // The "window frmReport" blocks of the output, in order.
    static std::string ReportWindows(const std::string& out) {
        std::string windows;
        std::size_t at = 0;
        while ((at = out.find("window frmReport", at)) != std::string::npos) {
            std::size_t end = out.find("\n", at);
            while (end != std::string::npos && end + 1 < out.size() && out[end + 1] == ' ') end = out.find("\n", end + 1);
            windows += out.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
            // Resumes at the newline just taken, which cannot match again; with no newline left,
            // starting at the end of the text stops the loop.
            at = end == std::string::npos ? out.size() : end;
        }
        return windows;
    }

    fs::path dir_;
};

TEST_F(CodeMaintenanceProgram, AProjectRunWritesTheGoldenFilesAndShowsTheThreeReports) {
    const fs::path vbp = Copy("Maint");
    const fs::path store = dir_ / "registry.db";
    // Read before the run, which saves into this same folder.
    const std::string unchangedProject = hostrun::Read(vbp), unchangedFrx = hostrun::Read(dir_ / "Maint" / "frmC.frx");
    const hostrun::Result r = hostrun::RunScript(
        dir_, store, vbp,
        {"click \"Add-Ins/Code Maintenance\"", "choose cboType Project", "check lvwOptions \"Indent Code\"",
         "check lvwOptions Comments", "check lvwOptions \"Update 'Called From' Header Field\"",
         "check lvwOptions \"Report on Variable Prefixes\"", "check lvwOptions \"Report on Unused Variables\"",
         "check lvwOptions \"Report on Unused Procedures\"", "press cmdOK"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The golden for modA.bas is Maint.modA.bas.
    for (const std::string file : {"modA.bas", "clsB.cls", "frmC.frm"})
        EXPECT_EQ(hostrun::Read(dir_ / "Maint" / file), hostrun::Read(Golden("Maint." + file))) << file;
    EXPECT_EQ(hostrun::Read(vbp), unchangedProject);
    EXPECT_EQ(hostrun::Read(dir_ / "Maint" / "frmC.frx"), unchangedFrx);
    // Compares the blocks joined together, so their number and order count as well as their text.
    EXPECT_EQ(ReportWindows(r.out), hostrun::Read(Golden("CodeMaintenance_reports.txt")));
    EXPECT_NE(r.out.find("window frmReport \"Unused variables report  - Maint\""), std::string::npos);
}

TEST_F(CodeMaintenanceProgram, ARunThatFailsPartWayExitsWith1AndSavesNothing) {
    const fs::path vbp = Copy("Five");
    const fs::path store = dir_ / "registry.db";
    ASSERT_EQ(hostrun::RunIn(dir_, store, {"menus", vbp.string()}).status, 0);
    // a Called From width the header writer cannot wrap to: mod3's callers fail it
    ASSERT_EQ(hostrun::RunIn(dir_, store, {"settings", "set", "Options", "etrertretre4fg405ertwrt", "10"}).status, 0);
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : fs::directory_iterator(dir_ / "Five")) before.emplace_back(e.path().filename(), hostrun::Read(e.path()));
    const hostrun::Result r = hostrun::RunScript(
        dir_, store, vbp,
        {"click \"Add-Ins/Code Maintenance\"", "choose cboType Project",
         "check lvwOptions \"Update 'Called From' Header Field\"", "press cmdOK"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("dialog frmVBError"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("nothing was saved"), std::string::npos) << r.err;
    // Covers every file, including modules that were processed before the failure.
    for (const auto& [name, text] : before) EXPECT_EQ(hostrun::Read(dir_ / "Five" / name), text) << name;
}

}  // namespace
