// End to end: the Tab Controller and Auto Access Keys opened from the Add-Ins menu of the built qorvexplim
// on a copy of examples/Inventory; each saves frmItem.frm with only its own lines changed (two tab
// indexes; two captions), and no other file.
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

// Each test gets its own copy of the project and its own settings store in a temporary folder. The
// process id in the folder's name keeps two test programs running at once from sharing it. A test
// then runs one script against the copy and compares the files left on disk, not what a window
// shows.
class FormDesignToolsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qp_app_tabskeys_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", dir_ / "Inventory");
        const auto first = hostrun::RunIn(dir_, Store(), {"menus", Project()});
        ASSERT_EQ(first.status, 0) << first.err;
        // The flags reach the later script run through registry.db, the store that every run here
        // is given. A failed assertion in SetUp keeps the test body from running, so no script
        // starts on a half prepared store.
        for (const char* flag : {"tsrjh294ernM164", "wjg7sfg323fsdgsdfgnM164"}) {
            const auto set = hostrun::RunIn(dir_, Store(), {"settings", "set", "Options", flag, "True"});
            ASSERT_EQ(set.status, 0) << set.err;
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Store() const { return dir_ / "registry.db"; }
    std::string Project() const { return (dir_ / "Inventory" / "Inventory.vbp").string(); }

    // Compares whole contents with the originals in the examples folder. frmItem.frm is left out
    // because the tests do change it; each of them checks that one against its golden file.
    void ExpectOthersUnchanged() const {
        for (const char* file : {"frmMain.frm", "modInventory.bas", "clsItem.cls", "Inventory.vbp"}) {
            EXPECT_EQ(Read(dir_ / "Inventory" / file), Read(fs::path(QP_EXAMPLES_DIR) / "Inventory" / file)) << file;
        }
    }

    fs::path dir_;
};

// cmdUp acts on the control chosen in the step before it, so the order of the steps matters. The
// golden file holds the whole form, so a change outside the tab indexes fails too.
TEST_F(FormDesignToolsProgram, MovingCancelUpAndSetRewritesOnlyItsTabIndexLines) {
    const auto r = hostrun::RunScript(dir_, Store(), Project(),
                                      {"select frmItem", "click 'Add-Ins/Tab Controller'", "choose treControls cmdCancel",
                                       "press cmdUp", "press cmdSet"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    golden::Expect("formtools", Read(dir_ / "Inventory" / "frmItem.frm"), "frmItem_taborder.frm");
    ExpectOthersUnchanged();
}

TEST_F(FormDesignToolsProgram, AutoAccessKeysAndSetGiveOkAndCancelTheirKeys) {
    const auto r = hostrun::RunScript(dir_, Store(), Project(),
                                      {"select frmItem", "click 'Add-Ins/Auto Access Keys'", "press cmdAutoAccessKeys",
                                       "press cmdSet"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    golden::Expect("formtools", Read(dir_ / "Inventory" / "frmItem.frm"), "frmItem_accesskeys.frm");
    ExpectOthersUnchanged();
}

}  // namespace
