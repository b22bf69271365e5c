/*
 * Checks how a slot that holds one window hands it out, replaces it and lets it go. The test
 * window logs its unload and terminate events into one shared list, so a test can tell a closed
 * window from a destroyed one. The fixture empties the slot around every test, and tests clear the
 * list just before the step they measure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"
#include "shared/WindowSlot.h"

namespace {

// What happened to the windows of the tests, in order: "unload 2", "terminate 2", ...
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// A tool window that numbers its instances and can fail while it unloads.
class frmTool : public forms::Form {
public:
    frmTool() : Form("frmTool"), number(++made) {}
    // Runs on across all tests and is never reset, so no two windows share a number and tests read
    // the number instead of assuming it.
    static inline int made = 0;
    static inline bool failUnload = false;
    const int number;
    forms::TextBox txtName{*this, "txtName"};

protected:
    void Form_Unload(int&) override {
        Events().push_back("unload " + std::to_string(number));
        if (failUnload) vb::Raise(5);
    }
    void Form_Terminate() override { Events().push_back("terminate " + std::to_string(number)); }
};

using Slot = modGeneral::WindowSlot<frmTool>;

class WindowSlot : public ::testing::Test {
protected:
    void SetUp() override {
        frmTool::failUnload = false;
        // Must come before the clear, because releasing a leftover window logs events of its own.
        Slot::Release();
        Events().clear();
    }
    void TearDown() override {
        frmTool::failUnload = false;
        Slot::Release();
    }
};

TEST_F(WindowSlot, CurrentKeepsTheLoadedWindowAndReplacesAClosedOne) {
    frmTool& first = Slot::Current();
    first.Show(forms::vbModeless);
    first.txtName.SetText("kept");
    EXPECT_EQ(&Slot::Current(), &first);
    EXPECT_EQ(Slot::Current().txtName.Text(), "kept");

    first.Hide();  // hidden but loaded: still the same window
    EXPECT_EQ(&Slot::Current(), &first);

    // Copied now because the next Current() destroys this window. Numbers are compared, not
    // addresses, since a new window may reuse the old address.
    const int closed = first.number;
    first.Unload();
    Events().clear();
    frmTool& next = Slot::Current();
    EXPECT_NE(next.number, closed);
    EXPECT_EQ(next.txtName.Text(), "");
    EXPECT_EQ(Events(), (std::vector<std::string>{"terminate " + std::to_string(closed)}));
}

TEST_F(WindowSlot, DefaultKeepsAClosedWindowWithItsValues) {
    frmTool& first = Slot::Default();
    first.txtName.SetText("kept");
    first.Unload();
    frmTool& again = Slot::Default();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.txtName.Text(), "kept");
}

TEST_F(WindowSlot, ShowingOnlyWhileLoadedAndVisible) {
    EXPECT_FALSE(Slot::Showing());
    frmTool& window = Slot::Current();
    window.Load();
    EXPECT_FALSE(Slot::Showing());
    window.Show(forms::vbModeless);
    EXPECT_TRUE(Slot::Showing());
    window.Hide();
    EXPECT_FALSE(Slot::Showing());
}

TEST_F(WindowSlot, FreshReleasesTheHeldWindowFirst) {
    frmTool& first = Slot::Current();
    first.Show(forms::vbModeless);
    const std::string n = std::to_string(first.number);
    Events().clear();
    frmTool& next = Slot::Fresh();
    EXPECT_EQ(Events(), (std::vector<std::string>{"unload " + n, "terminate " + n}));
    EXPECT_EQ(Slot::Get(), &next);
    EXPECT_FALSE(next.IsLoaded());
}

// An unload that raises error 5 stops before the terminate event, yet the slot still ends up empty
// and the caller sees no error.
TEST_F(WindowSlot, ReleaseSwallowsTheWindowsErrorsAndForgetsIt) {
    Slot::Current().Show(forms::vbModeless);
    const std::string n = std::to_string(Slot::Get()->number);
    frmTool::failUnload = true;
    Events().clear();
    Slot::Release();
    EXPECT_EQ(Slot::Get(), nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"unload " + n}));
    Slot::Release();  // nothing held: nothing happens
    EXPECT_EQ(Events().size(), 1u);
}

}  // namespace
