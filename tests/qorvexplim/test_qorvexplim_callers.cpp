// End to end: "List My Callers" clicked in the code window of the built qorvexplim, on a copy of the
// maintenance fixture project Callers. The window is printed as it appears; no file changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HostRun.h"

namespace fs = std::filesystem;

namespace {

using hostrun::Read;

class ListMyCallersProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_callers_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_FIXTURES_DIR) / "maintenance" / "Callers", dir_ / "Callers");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the steps (one a line of a script file) with a store of the test; gives the status and output.
    int Run(const std::vector<std::string>& steps, std::string& out) {
        const auto r = hostrun::RunScript(dir_, dir_ / "registry.db", dir_ / "Callers" / "Callers.vbp", steps);
        out = r.out;
        return r.status;
    }

    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir_ / "Callers")) files.emplace_back(e.path().filename(), Read(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir_;
};

TEST_F(ListMyCallersProgram, TheWindowListsTheCallersAndChangesNoFile) {
    const auto before = Snapshot();
    std::string out;
    ASSERT_EQ(Run({"proc modUtil DoWork", "click \"Code Window/List My Callers\""}, out), 0)
        << out << Read(dir_ / "stderr");
    EXPECT_EQ(out, Read(fs::path(QP_FIXTURES_DIR) / "maintenance" / "golden" / "ListMyCallers_window.txt"));
    // the two calls, the one qualified by the module's name and the one after a Dim statement
    EXPECT_NE(out.find("\"Procedure DoWork called 4 time(s).\""), std::string::npos);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ListMyCallersProgram, ADoubleClickedRowPutsTheCaretAtTheStartOfItsLine) {
    // the comment box command then writes its box above the line the caret stands on
    std::string out;
    ASSERT_EQ(Run({"proc modUtil DoWork", "click \"Code Window/List My Callers\"", "choose grdResults 2,0",
                   "dblclick grdResults", "click \"Code Window/Pr&oc. Ru-Rivaz/&Comments/&3 Line Comment\""},
                  out),
              0)
        << out << Read(dir_ / "stderr");
    const std::string module = Read(dir_ / "Callers" / "modMain.bas");
    const std::string box = "    '*******************************************************************\r\n"
                            "    '*       \r\n"
                            "    '*******************************************************************\r\n \r\n";
    EXPECT_NE(module.find("    Call DoWork(1)\r\n \r\n" + box + "    DoWork 2\r\n"), std::string::npos) << module;
}

TEST_F(ListMyCallersProgram, AProcedureThatOnlyCallsItselfHasNoCallers) {
    const auto before = Snapshot();
    std::string out;
    ASSERT_EQ(Run({"proc modUtil SelfOnly", "click \"Code Window/List My Callers\""}, out), 0) << out;
    EXPECT_NE(out.find("No callers found!"), std::string::npos) << out;
    EXPECT_EQ(out.find("window frmReport"), std::string::npos) << out;
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
