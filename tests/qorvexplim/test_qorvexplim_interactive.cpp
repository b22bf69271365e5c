// What the program does with a project and no steps, and with a box that comes without an answer, off a
// terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

namespace fs = std::filesystem;
using hostrun::Read;
using hostrun::Result;

class Interactive : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_interactive_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        project_ = (dir_ / "Inventory" / "Inventory.vbp").string();
        store_ = (dir_ / "registry.db").string();
        hostrun::MakeStore(dir_, store_, project_);
        // a removed control's event code goes with it, after a box that asks first
        for (const char* name : {"DeCoonDelC13", "OfDelCoDCon14"})
            ASSERT_EQ(hostrun::RunIn(dir_, store_, {"settings", "set", "Options", name, "True"}).status, 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string File(const char* name) const { return Read(dir_ / "Inventory" / name); }

    fs::path dir_;
    std::string project_, store_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Off a terminal, a box without an answer takes its default as it always has, and a run without steps
// says what it opened and where the tools are told.
TEST_F(Interactive, OffATerminalABoxTakesItsDefaultAndARunWithoutStepsSaysWhereTheToolsAre) {
    const Result batch = hostrun::RunIn(dir_, store_, {project_, "select frmItem", "remove-control frmItem cmdOK"});
    ASSERT_EQ(batch.status, 0) << batch.err;
    EXPECT_TRUE(Has(batch.out, "Remove the event procedures of control cmdOK?")) << batch.out;
    EXPECT_TRUE(Has(batch.err, "(no answer: takes the default button Yes)")) << batch.err;
    EXPECT_FALSE(Has(File("frmItem.frm"), "Private Sub cmdOK_Click()"));

    const std::string modInventory = File("modInventory.bas");
    const Result none = hostrun::RunIn(dir_, store_, {project_});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "qorvexplim: opened " + hostrun::Named(project_) +
                            " (1 project(s), 4 component(s)) and gave it no steps: qorvexplim menus --all " + project_ +
                            " lists the tools, qorvexplim help steps the steps\n");
    EXPECT_EQ(File("modInventory.bas"), modInventory);
}

}  // namespace
