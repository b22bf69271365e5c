// End to end: the Strings Writer and the Control Defaulter of the built qorvexplim on a copy of
// examples/Inventory: the captions file of the selected form, the defaults stored from a control and
// given to a control added afterwards; no project file changes but the one the new control is on.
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

class FormToolsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_formtools_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir_ / "Inventory")) files.emplace_back(e.path().filename(), Read(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }
    hostrun::Result Run(const std::vector<std::string>& steps) {
        return hostrun::RunScript(dir_, dir_ / "registry.db", dir_ / "Inventory" / "Inventory.vbp", steps);
    }

    fs::path dir_;
};

TEST_F(FormToolsProgram, TheStringsWriterWritesTheSelectedFormsCaptions) {
    const auto before = Snapshot();
    const auto r = Run({"select frmItem", "click 'Add-Ins/Strings Writer'", "choose cboSelection 'Current Module'",
                        "set txtLocation " + (dir_ / "out").string(), "check chkTag", "press cmdGenerate"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    golden::Expect("formtools", Read(dir_ / "out" / "frmItem.txt"), "Inventory_frmItem_strings.txt");
    EXPECT_NE(r.err.find("qorvexplim: wrote " + hostrun::Named(dir_ / "out" / "frmItem.txt") + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(FormToolsProgram, TheControlDefaulterStoresATextBoxsPropertiesAndGivesThemToANewOne) {
    auto r = Run({"controls frmItem txtName", "click 'Add-Ins/Control Defaulter'", "choose lstAllProperties #41",
                  "press cmdSelectOne", "choose lstAllProperties #27", "press cmdSelectOne", "check chkConfirm",
                  "press cmdOK"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Control Defaulter - VB.TextBox"), std::string::npos) << r.out;
    for (const auto& [name, value] : {std::pair{"Width", "2775"}, std::pair{"Name", "txtName"}}) {
        r = hostrun::RunIn(dir_, dir_ / "registry.db", {"settings", "get", "Control Defaulter\\Inventory\\VB.TextBox", name});
        EXPECT_EQ(r.out, std::string(value) + "\n") << r.err;
    }
    // the new TextBox is named by the defaults (the step's name is the one they give)
    const auto before = Snapshot();
    r = Run({"select frmItem", "add-control frmItem VB.TextBox txtName1", "answer Yes"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Do you want the defaults for Inventory applied to this TextBox?"), std::string::npos) << r.out;
    golden::Expect("formtools", Read(dir_ / "Inventory" / "frmItem.frm"), "Inventory_frmItem_defaulted.frm");
    auto after = Snapshot();
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i].first != "frmItem.frm") {
            EXPECT_EQ(after[i], before[i]);
        }
    }
}

}  // namespace
