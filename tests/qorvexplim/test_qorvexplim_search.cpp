// End to end: the Search window opened from the Standard toolbar of the built qorvexplim on a copy of
// examples/Inventory, searching the project; the window is printed as it appears and no file changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HostRun.h"
#include "support/Golden.h"

namespace {

namespace fs = std::filesystem;
using hostrun::Read;

class SearchProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_search_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir_ / "Inventory")) files.emplace_back(e.path().filename(), Read(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir_;
};

TEST_F(SearchProgram, TheToolbarButtonSearchesTheProjectAndChangesNoFile) {
    const auto before = Snapshot();
    const auto r = hostrun::RunScript(dir_, dir_ / "registry.db", dir_ / "Inventory" / "Inventory.vbp",
                                      {"caret modInventory 1 1", "click 'Standard/Search'", "set txtFind Quantity",
                                       "uncheck chkPattern", "choose cboScope Project", "press cmdSearch"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The window as the search left it.
    const auto last = r.out.rfind("window frmSearch");
    ASSERT_NE(last, std::string::npos) << r.out;
    golden::Expect("search", r.out.substr(last), "Inventory_Quantity_window.txt");
    EXPECT_NE(r.out.find("StatusBar StatusBar1 0,0 0x0 \"11 Row(s) Returned\""), std::string::npos) << r.out;
    EXPECT_EQ(Snapshot(), before);
}

// Quiet, the hits are the output: rows under the header (each column named, the hidden project column
// too), tab-separated, each row whole (the module the window shows once for a run of rows is in each of
// them) and naming the member's file and the line in it (past the class's header), and no window.
TEST_F(SearchProgram, QuietPrintsTheHitsAsTabSeparatedRows) {
    const auto r = hostrun::RunScript(dir_, dir_ / "registry.db", dir_ / "Inventory" / "Inventory.vbp",
                                      {"caret modInventory 1 1", "click 'Standard/Search'", "set txtFind Quantity",
                                       "uncheck chkPattern", "choose cboScope Project", "press cmdSearch"},
                                      {"-q"}, "/dev/null", dir_ / "Inventory");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 12u) << r.out;
    EXPECT_EQ(lines[0], "Project\tModule\tProcedure\tFile\tLine\tCode");
    EXPECT_EQ(lines[2], "Inventory\tmodInventory\tAddItem\tmodInventory.bas\t20\t    objItem.Quantity = lngQuantity");
    EXPECT_EQ(lines[5], "Inventory\tclsItem\t\tclsItem.cls\t18\tPrivate mlngQuantity As Long");
    EXPECT_EQ(r.out.find("window "), std::string::npos) << r.out;
}

// Each step that opens or changes the window prints it as the step left it, a dialog step too; a step
// that changes nothing prints nothing.
TEST_F(SearchProgram, EachStepThatChangesTheWindowPrintsItOnce) {
    const auto r = hostrun::RunScript(dir_, dir_ / "registry.db", dir_ / "Inventory" / "Inventory.vbp",
                                      {"caret modInventory 1 1", "click 'Standard/Search'", "set txtFind Quantity",
                                       "set txtFind Quantity", "uncheck chkPattern", "choose cboScope Project",
                                       "press cmdSearch"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> windows;
    for (std::size_t at = r.out.find("window frmSearch"); at != std::string::npos;) {
        const std::size_t next = r.out.find("window frmSearch", at + 1);
        windows.push_back(r.out.substr(at, next == std::string::npos ? next : next - at));
        at = next;
    }
    ASSERT_EQ(windows.size(), 5u) << r.out;
    EXPECT_NE(windows[0].find("TextBox txtFind 105,195 3897x315 focus"), std::string::npos) << windows[0];
    EXPECT_NE(windows[1].find("TextBox txtFind 105,195 3897x315 \"Quantity\""), std::string::npos) << windows[1];
    EXPECT_NE(windows[1].find("\"[x] Patt&ern Search\""), std::string::npos) << windows[1];
    EXPECT_NE(windows[2].find("\"[ ] Patt&ern Search\""), std::string::npos) << windows[2];
    EXPECT_NE(windows[3].find("ComboBox cboScope 120,270 1485x315 \"Project\""), std::string::npos) << windows[3];
    EXPECT_EQ(windows[3].find("Row(s) Returned"), std::string::npos) << windows[3];
    EXPECT_NE(windows[4].find("\"11 Row(s) Returned\""), std::string::npos) << windows[4];
}

TEST_F(SearchProgram, ChoosingAndDoubleClickingARowShowsItsPositionAndChangesNoFile) {
    const auto before = Snapshot();
    const auto r = hostrun::RunScript(dir_, dir_ / "registry.db", dir_ / "Inventory" / "Inventory.vbp",
                                      {"caret modInventory 1 1", "click 'Standard/Search'", "set txtFind Quantity",
                                       "uncheck chkPattern", "choose cboScope Project", "press cmdSearch",
                                       "choose grdResult 2,3", "dblclick grdResult"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\"Row 2 out of 11 row(s) returned\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
