// User controls, keystrokes sent by code and the rendering of nested controls.
#include <gtest/gtest.h>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/os/Clipboard.h"
#include "platform/os/Keys.h"
#include "platform/os/Window.h"

namespace {

using namespace forms;

// A user control wrapping a child hot-key window, as the add-in's hot-key entry does.
class HotKeyEntry : public UserControl {
public:
    using UserControl::UserControl;
    std::string TypeName() const override { return "HotKey"; }
    os::HWND child = 0;
    long HotKey() const { return os::SendMessage(child, os::HKM_GETHOTKEY) & 0xFF; }
    long HotKeyModifier() const { return (os::SendMessage(child, os::HKM_GETHOTKEY) >> 8) & 0xFF; }
    void UserControl_InitProperties() override {
        child = os::CreateWindowHandle("msctls_hotkey32", {}, hWnd());
    }
    void UserControl_ReadProperties(PropertyBag& bag) override {
        UserControl_InitProperties();
        long key = std::stol(bag.ReadProperty("HotKey", "0"));
        long mods = std::stol(bag.ReadProperty("HotKeyModifier", "1"));
        os::SendMessage(child, os::HKM_SETHOTKEY, key | (mods << 8));
    }
    void UserControl_WriteProperties(PropertyBag& bag) override {
        bag.WriteProperty("HotKey", std::to_string(HotKey()), "0");
        bag.WriteProperty("HotKeyModifier", std::to_string(HotKeyModifier()), "1");
    }
};

class frmKeys : public Form {
public:
    frmKeys() : Form("frmKeys") {
        Design([&] {
            SetCaption("Keys");
            fraBox.SetCaption("Box");
            fraBox.Move(100, 100, 3000, 1000);
            txtInside.Move(120, 240, 2000, 315);
        });
        txtHotKey.GotFocus = [this] { os::SetFocusWindow(txtHotKey.child); };
    }
    HotKeyEntry txtHotKey{*this, "txtHotKey"};
    Frame fraBox{*this, "fraBox"};
    TextBox txtInside{fraBox, "txtInside"};
};

TEST(UserControl, KeysReachTheChildWindowThatHasTheFocus) {
    frmKeys f;
    f.Show();  // loading the form runs InitProperties, which makes the child window
    ASSERT_EQ(f.ActiveControl(), &f.txtHotKey);
    f.PressKey('P', vbCtrlMask | vbShiftMask);
    EXPECT_EQ(f.txtHotKey.HotKey(), 'P');
    EXPECT_EQ(f.txtHotKey.HotKeyModifier(), os::HOTKEYF_CONTROL | os::HOTKEYF_SHIFT);
    // Its properties go to the form's bag without the defaults, and come back from it.
    PropertyBag bag = f.txtHotKey.SaveProperties();
    EXPECT_EQ(bag.ReadProperty("HotKey"), "80");
    EXPECT_EQ(bag.ReadProperty("HotKeyModifier"), "3");
    frmKeys g;
    PropertyBag defaults;
    defaults.WriteProperty("HotKey", "0", "0");
    EXPECT_FALSE(defaults.Has("HotKey"));
    g.txtHotKey.LoadProperties(&bag);
    g.txtHotKey.LoadProperties(nullptr);  // once only
    g.Load();
    EXPECT_EQ(g.txtHotKey.HotKey(), 'P');
}

TEST(SendKeys, TypesIntoTheFocusedControlOfTheActiveForm) {
    frmKeys f;
    f.Show();
    f.txtInside.SetFocus();
    os::SendKeys("abc{BS}d", true);
    EXPECT_EQ(f.txtInside.Text(), "abd");
    os::SendKeys("{LEFT}+{HOME}");  // selects from the caret back to the start
    EXPECT_EQ(f.txtInside.SelText(), "ab");
    os::SendKeys("+{RIGHT}x");
    EXPECT_EQ(f.txtInside.Text(), "axd");
    os::SendKeys("{End}+{Home}");  // what the text boxes' focus helper sends: all selected
    EXPECT_EQ(f.txtInside.SelLength(), 3);
    EXPECT_EQ(f.txtInside.SelStart(), 0);
    EXPECT_EQ(Screen().ActiveForm(), &f);
}

// A value set as a person sets it goes in as a paste: one Ctrl+V, one Change, its line breaks and tabs
// kept in a multi-line box, the first line alone in a single-line one, the box's length kept and the
// clipboard left alone. The focus stays.
TEST(SetValue, ABoxTakesTheValueAsAPaste) {
    frmKeys f;
    TextBox txtMany{f, "txtMany"}, txtShort{f, "txtShort"};
    RichTextBox rtfCode{f, "rtfCode"};
    txtMany.SetMultiLine(true);
    txtShort.SetMaxLength(5);
    f.Show();
    os::Clipboard::SetText("kept");
    std::vector<int> presses;
    int changes = 0;
    txtMany.KeyPress = [&](int& ascii) { presses.push_back(ascii); };
    txtMany.Change = [&] { ++changes; };
    txtMany.UserSetValue("old");
    changes = 0;
    presses.clear();
    txtMany.UserSetValue("one\r\n\ttwo\rthree");
    EXPECT_EQ(txtMany.Text(), "one\r\n\ttwo\rthree");
    EXPECT_EQ(presses, std::vector<int>{22});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.ActiveControl(), &txtMany);
    txtShort.UserSetValue("ab\tcdefg\r\nh");
    EXPECT_EQ(txtShort.Text(), "ab\tcd");
    txtShort.UserSetValue("");
    EXPECT_EQ(txtShort.Text(), "");
    rtfCode.UserSetValue("Sub A()\r\n\tB\r\nEnd Sub");
    EXPECT_EQ(rtfCode.Text(), "Sub A()\r\n\tB\r\nEnd Sub");
    EXPECT_EQ(f.ActiveControl(), &rtfCode);
    EXPECT_EQ(os::Clipboard::GetText(), "kept");
}

TEST(Render, NestsControlsUnderTheirContainer) {
    frmKeys f;
    f.txtInside.SetText("in");
    EXPECT_EQ(f.Render(),
              "Form frmKeys \"Keys\" 0,0 4800x3600 hidden\n"
              "  HotKey txtHotKey 0,0 0x0\n"
              "  Frame fraBox 100,100 3000x1000 \"Box\"\n"
              "    TextBox txtInside 120,240 2000x315 \"in\"\n");
}

}  // namespace

namespace {

TEST(KeyState, TheKeyIsHeldWhileTheFocusMovesWithIt) {
    frmKeys f;
    bool tabHeld = false;
    f.txtInside.GotFocus = [&] { tabHeld = os::GetKeyState(os::vbKeyTab) < 0; };
    f.Show();
    f.PressKey(os::vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.txtInside);
    EXPECT_TRUE(tabHeld);
    EXPECT_EQ(os::GetKeyState(os::vbKeyTab), 0);
    f.txtHotKey.SetFocus();
    f.txtInside.SetFocus();  // from code: no key held
    EXPECT_FALSE(tabHeld);
}

}  // namespace
