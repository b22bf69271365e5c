// Form lifecycle, events raised from code, keys, focus and the default and cancel buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"

namespace {

using namespace forms;

// A small dialog that writes down every event it sees.
class frmProbe : public Form {
public:
    // Declared before the controls, so it is destroyed after them and their handlers have a list
    // to write to as long as they exist.
    std::vector<std::string> events;
    // Handed to QueryUnload as its cancel value: anything but 0 keeps the form open.
    int cancelQueryUnload = 0;

    // The controls are declared further down, but as members they are constructed before this body
    // runs, so it may use them.
    frmProbe() : Form("frmProbe") {
        Design([&] {
            SetCaption("Probe");
            SetClientSize(4000, 3000);
            lblName.SetCaption("&Name:");
            txtName.Move(1000, 100, 2000, 315);
            chkFlag.SetCaption("&Flag");
            txtNotes.SetMultiLine(true);
            cmdOK.SetCaption("OK");
            cmdOK.SetDefault(true);
            cmdCancel.SetCaption("Cancel");
            cmdCancel.SetCancel(true);
            chkFlag.SetValue(vbChecked);  // a designed value raises nothing
        });
        // The label is left out because it does not take the focus itself. c is captured by value,
        // since the loop variable changes with each round.
        for (Control* c : std::vector<Control*>{&txtName, &chkFlag, &txtNotes, &cmdOK, &cmdCancel}) {
            c->GotFocus = [this, c] { events.push_back(c->Name() + ".GotFocus"); };
            c->LostFocus = [this, c] { events.push_back(c->Name() + ".LostFocus"); };
        }
        txtName.Change = [this] { events.push_back("txtName.Change"); };
        chkFlag.Click = [this] { events.push_back("chkFlag.Click"); };
        // OK unloads the form while Cancel only hides it. Tests tell the two ways of closing apart
        // by IsLoaded.
        cmdOK.Click = [this] {
            events.push_back("cmdOK.Click");
            Unload();
        };
        cmdCancel.Click = [this] {
            events.push_back("cmdCancel.Click");
            Hide();
        };
    }

    // The order of declaration is also the tab order and the order of the rendering. The label
    // must come directly before txtName, because its access key passes the focus to the control
    // after it.
    Label lblName{*this, "lblName"};
    TextBox txtName{*this, "txtName"};
    CheckBox chkFlag{*this, "chkFlag"};
    TextBox txtNotes{*this, "txtNotes"};
    CommandButton cmdOK{*this, "cmdOK"};
    CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Initialize() override { events.push_back("Initialize"); }
    void Form_Load() override { events.push_back("Load"); }
    void Form_Resize() override { events.push_back("Resize"); }
    void Form_Activate() override { events.push_back("Activate"); }
    void Form_QueryUnload(int& cancel, int mode) override {
        events.push_back("QueryUnload(" + std::to_string(mode) + ")");
        // The attempt is written down before the answer is given, so refused closes appear in
        // events too.
        cancel = cancelQueryUnload;
    }
    void Form_Unload(int&) override { events.push_back("Unload"); }
    void Form_Terminate() override { events.push_back("Terminate"); }
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { ClearShownBoxes(); }
    // scope refers to user, so user must be declared first. It is then also destroyed last.
    ScriptedUser user;
    UserScope scope{user};
};

TEST_F(FormTest, ModalShowRunsTheEventsInThePlatformsOrderUntilUnload) {
    frmProbe f;
    // The script has to be ready before Show, because a modal Show does not return until the form
    // is hidden or unloaded.
    user.OnForm("frmProbe").Click("cmdOK");
    f.Show(vbModal);
    // Unloading alone does not end the form's life. Terminate comes with this release.
    f.Release();
    // The click moves the focus to the button before Click is raised, hence LostFocus and GotFocus
    // in between. The 1 in QueryUnload marks an unload asked for by code.
    EXPECT_EQ(f.events, (std::vector<std::string>{"Initialize", "Load", "Resize", "Activate", "txtName.GotFocus",
                                                  "txtName.LostFocus", "cmdOK.GotFocus", "cmdOK.Click",
                                                  "QueryUnload(1)", "Unload", "Terminate"}));
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(FormTest, ShowingTheActiveFormAgainRaisesNoSecondActivate) {
    frmProbe f;
    f.Show();
    f.Show();
    // The second Show finds the form visible and active, so neither Activate nor Resize may come
    // again.
    EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "Activate"), 1);
    EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "Resize"), 1);
    EXPECT_EQ(Screen().ActiveForm(), &f);
}

TEST_F(FormTest, TouchingAControlLoadsTheFormOnce) {
    frmProbe f;
    EXPECT_TRUE(f.events.empty());  // designed values and wiring load nothing
    // Reading a property is enough to load the form. It is not shown by this, so there is no
    // Resize or Activate.
    EXPECT_EQ(f.txtName.Text(), "");
    EXPECT_EQ(f.events, (std::vector<std::string>{"Initialize", "Load"}));
    f.chkFlag.Caption();
    EXPECT_EQ(f.events.size(), 2u);
    // After an unload the next touch loads it again, without a second Initialize.
    f.Unload();
    f.events.clear();
    f.txtName.Text();
    EXPECT_EQ(f.events, (std::vector<std::string>{"Load"}));
}

TEST_F(FormTest, ModalFormWithoutAScriptIsCancelledThroughItsCancelButton) {
    frmProbe f;
    // No step is scripted for this form, so the cancel button is pressed in the person's place and
    // Show can return.
    f.Show(vbModal);
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(f.IsLoaded());  // Cancel only hides
    EXPECT_EQ(f.events.back(), "cmdCancel.Click");
}

TEST_F(FormTest, QueryUnloadCancelKeepsTheFormOpen) {
    frmProbe f;
    f.Show();
    f.cancelQueryUnload = 1;
    EXPECT_FALSE(f.UserClose());
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.events.back(), "QueryUnload(0)");  // the close box, vbFormControlMenu
    // The same refusal for an unload from code. Only the mode differs, 1 instead of 0, and Unload
    // reports false.
    EXPECT_FALSE(f.Unload());
    EXPECT_EQ(f.events.back(), "QueryUnload(1)");
    f.cancelQueryUnload = 0;
    EXPECT_TRUE(f.Unload());
    EXPECT_EQ(f.events.back(), "Unload");
}

TEST_F(FormTest, ModalShowOfAFormThatRefusesEveryCloseStillReturns) {
    frmProbe f;
    f.cancelQueryUnload = 1;
    f.cmdCancel.Click = [] {};  // the cancel button does nothing
    // Neither the cancel button nor closing gets rid of this form. Show then hides it and leaves
    // it loaded, where it could otherwise wait forever.
    f.Show(vbModal);
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(FormTest, SettingACheckBoxFromCodeRaisesClickOnlyWhenTheStateChanges) {
    frmProbe f;
    // Loaded first and the list emptied, so that Initialize and Load do not mix with the events
    // under test.
    f.Load();
    f.events.clear();
    EXPECT_EQ(f.chkFlag.Value(), vbChecked);  // the designed value
    f.chkFlag.SetValue(vbChecked);
    EXPECT_TRUE(f.events.empty());
    // Two real changes, checked to unchecked and unchecked to grayed, give one Click each. The
    // next value after vbGrayed, 3, is an error.
    f.chkFlag.SetValue(vbUnchecked);
    f.chkFlag.SetValue(vbGrayed);
    EXPECT_EQ(f.events, (std::vector<std::string>{"chkFlag.Click", "chkFlag.Click"}));
    EXPECT_THROW(f.chkFlag.SetValue(3), vb::Error);
}

TEST_F(FormTest, SettingTextRaisesChangeOnlyForANewText) {
    frmProbe f;
    f.txtName.SetText("Ann");
    f.txtName.SetText("Ann");
    f.txtName.SetText("");
    // The changes are from empty to "Ann" and from "Ann" to empty. The repeated "Ann" does not
    // count.
    EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "txtName.Change"), 2);
}

TEST_F(FormTest, KeyPressCanCancelOrReplaceATypedKey) {
    frmProbe f;
    f.txtName.KeyPress = [](int& keyAscii) {
        // The handler gets the key by reference: 0 swallows it, and another code replaces it. An
        // "a", 97, becomes 97 - 32 = 65, an "A".
        if (keyAscii >= '0' && keyAscii <= '9') keyAscii = 0;                 // digits are refused
        else if (keyAscii >= 'a' && keyAscii <= 'z') keyAscii -= 'a' - 'A';  // letters upper-cased
    };
    f.Show();
    f.txtName.UserType("ab1c2");
    EXPECT_EQ(f.txtName.Text(), "ABC");
}

TEST_F(FormTest, KeyPreviewLetsTheFormSeeKeysFirst) {
    struct frmPreview : frmProbe {
        std::vector<int> seen;
        void Form_KeyDown(int& keyCode, int) override {
            seen.push_back(keyCode);
            // Setting the code to 0 uses the key up, so it does not travel on to the control.
            if (keyCode == os::vbKeyF1) keyCode = 0;
        }
    } f;
    std::vector<int> control;
    f.txtName.KeyDown = [&](int& keyCode, int) { control.push_back(keyCode); };
    f.Show();
    f.PressKey(os::vbKeyF1);  // without KeyPreview only the control sees it
    f.SetKeyPreview(true);
    f.PressKey(os::vbKeyF1);
    f.PressKey(os::vbKeyF2);
    // The form misses the first F1, as KeyPreview was off. The control misses the second one, as
    // the form used it up. Both lists therefore look alike though they come from different
    // presses.
    EXPECT_EQ(f.seen, (std::vector<int>{os::vbKeyF1, os::vbKeyF2}));
    EXPECT_EQ(control, (std::vector<int>{os::vbKeyF1, os::vbKeyF2}));
}

TEST_F(FormTest, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    frmProbe f;
    f.Show();
    f.PressKey(os::vbKeyEscape);
    EXPECT_EQ(f.events.back(), "cmdCancel.Click");
    EXPECT_FALSE(f.Visible());

    // A new form is needed, as the first is hidden now. The click is searched for instead of read
    // from the end, because OK also unloads and adds QueryUnload and Unload after it.
    frmProbe g;
    g.Show();
    g.PressKey(os::vbKeyReturn);
    EXPECT_FALSE(g.IsLoaded());
    EXPECT_NE(std::find(g.events.begin(), g.events.end(), "cmdOK.Click"), g.events.end());
}

TEST_F(FormTest, EnterInAMultiLineTextBoxStaysInTheBox) {
    frmProbe f;
    f.Show();
    f.txtNotes.SetFocus();
    // "~" stands for Enter. In this box it becomes a line break and does not reach the default
    // button, which would have unloaded the form.
    f.TypeKeys("a~b");
    EXPECT_EQ(f.txtNotes.Text(), "a\r\nb");
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(FormTest, TabMovesTheFocusInTabIndexOrderPastControlsThatCannotTakeIt) {
    frmProbe f;
    f.Show();
    EXPECT_EQ(f.ActiveControl(), &f.txtName);
    f.chkFlag.SetEnabled(false);
    f.txtNotes.SetTabStop(false);
    // A disabled control and one without TabStop are both passed over, so the focus goes from
    // txtName straight to cmdOK.
    f.PressKey(os::vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.cmdOK);
    f.PressKey(os::vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.cmdCancel);
    f.PressKey(os::vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.txtName);  // round again
    // Shift turns the direction round, and from the first control it wraps to the last.
    f.PressKey(os::vbKeyTab, vbShiftMask);
    EXPECT_EQ(f.ActiveControl(), &f.cmdCancel);

    // Moving a control in the order renumbers the others.
    f.cmdCancel.SetTabIndex(0);
    EXPECT_EQ(f.cmdCancel.TabIndex(), 0);
    // The label counts in the order although Tab does not stop on it, so lblName goes from 0 to 1
    // and txtName from 1 to 2.
    EXPECT_EQ(f.lblName.TabIndex(), 1);
    EXPECT_EQ(f.txtName.TabIndex(), 2);
}

TEST_F(FormTest, SetFocusOnAHiddenOrDisabledControlRaises5) {
    frmProbe f;
    EXPECT_THROW(f.txtName.SetFocus(), vb::Error);  // the form is not visible yet
    f.Show();
    f.chkFlag.SetVisible(false);
    f.txtNotes.SetEnabled(false);
    for (Control* c : std::vector<Control*>{&f.chkFlag, &f.txtNotes}) {
        try {
            c->SetFocus();
            // ADD_FAILURE does not leave the loop, so the disabled box is still tried when the
            // hidden one fails.
            ADD_FAILURE() << c->Name();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number, 5);
        }
    }
    f.cmdOK.SetFocus();
    EXPECT_EQ(f.ActiveControl(), &f.cmdOK);
}

TEST_F(FormTest, AccessKeysMoveTheFocusAndActOnButtonsAndCheckBoxes) {
    frmProbe f;
    f.Show();
    // Moves the focus away from txtName, where it starts. Otherwise the check below would hold
    // without the access key doing its work.
    f.cmdOK.SetFocus();
    f.PressKey('N', vbAltMask);  // the label hands the focus to the text box after it
    EXPECT_EQ(f.ActiveControl(), &f.txtName);
    f.events.clear();
    f.PressKey('F', vbAltMask);
    EXPECT_EQ(f.ActiveControl(), &f.chkFlag);
    // The key does more than move the focus: it also toggles the box, from its designed checked
    // state to unchecked.
    EXPECT_EQ(f.chkFlag.Value(), vbUnchecked);
    EXPECT_EQ(f.events.back(), "chkFlag.Click");
}

TEST_F(FormTest, ValidateCanKeepTheFocus) {
    frmProbe f;
    // As long as the box is empty, Validate cancels the move and Tab has no effect. Below, the "x"
    // is typed first, so the Tab after it succeeds.
    f.txtName.Validate = [&](bool& cancel) { cancel = f.txtName.Text().empty(); };
    f.Show();
    f.PressKey(os::vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.txtName);
    f.TypeKeys("x{TAB}");
    EXPECT_EQ(f.ActiveControl(), &f.chkFlag);
}

TEST_F(FormTest, APersonCannotUseAHiddenOrDisabledControl) {
    frmProbe f;
    user.OnForm("frmProbe").Click("cmdOK");
    f.Load();
    // The scripted click runs inside the modal Show, so its error comes out of that call. The
    // description names form and control, which tells a test author which step failed.
    f.cmdOK.SetEnabled(false);
    try {
        f.Show(vbModal);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 5);
        EXPECT_NE(e.Description.find("frmProbe.cmdOK"), std::string::npos);
    }
}

TEST_F(FormTest, ShowingAVisibleFormModallyRaises400) {
    frmProbe f;
    f.Show();
    try {
        f.Show(vbModal);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 400);
    }
}

TEST_F(FormTest, GeometryIsTheOuterSizeAndTheScaleSizeIsTheClientArea) {
    frmProbe f;
    // The designed client area is 4000 by 3000. The frame adds 120 to the width and 405 to the
    // height.
    EXPECT_EQ(f.Width(), 4120);
    EXPECT_EQ(f.Height(), 3405);
    EXPECT_EQ(f.ScaleWidth(), 4000);
    EXPECT_EQ(f.ScaleHeight(), 3000);
    f.events.clear();
    f.SetWidth(5000);
    EXPECT_EQ(f.events, (std::vector<std::string>{"Resize"}));
}

TEST_F(FormTest, KeepMinimumSizeGrowsOnlyTheSidesBelowTheirLimit) {
    // Each case gives the two limits, the size expected afterwards and the events. Starting from
    // 4120 x 3405, each side that is too small is set on its own and raises one Resize, so the
    // first case has two. A limit of 0 leaves its side as it is.
    struct Case {
        long minWidth, minHeight, width, height;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {5000, 4000, 5000, 4000, {"Resize", "Resize"}},
        {5000, 0, 5000, 3405, {"Resize"}},
        {0, 4000, 4120, 4000, {"Resize"}},
        {4120, 3405, 4120, 3405, {}},  // at the limit already
        {3000, 2000, 4120, 3405, {}},  // larger than the limit
    };
    for (const Case& c : cases) {
        frmProbe f;
        f.Load();
        f.events.clear();
        f.KeepMinimumSize(c.minWidth, c.minHeight);
        EXPECT_EQ(f.Width(), c.width) << c.minWidth << " x " << c.minHeight;
        EXPECT_EQ(f.Height(), c.height) << c.minWidth << " x " << c.minHeight;
        EXPECT_EQ(f.events, c.events) << c.minWidth << " x " << c.minHeight;
    }
    frmProbe maximised;
    maximised.SetWindowState(vbMaximized);
    const long width = maximised.Width();
    try {
        // Limits of twice the screen are certain to ask for growth. A maximised form cannot be
        // resized, so this raises 384 and the width stays.
        maximised.KeepMinimumSize(Screen().Width() * 2, Screen().Height() * 2);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 384);
    }
    EXPECT_EQ(maximised.Width(), width);
}

TEST_F(FormTest, AMinimisedFormHasItsOwnGeometryAndCannotBeMoved) {
    frmProbe f;
    f.Move(100, 200, 5000, 4000);
    f.SetWindowState(vbMinimized);
    // A minimised form reports a size of its own, not the one set before, and refuses to be moved.
    EXPECT_NE(f.Width(), 5000);
    try {
        f.SetLeft(0);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 384);
    }
    f.SetWindowState(vbMaximized);
    // The client area fills the width of the screen, and the frame adds the same 120 as in the
    // normal state.
    EXPECT_EQ(f.Width(), Screen().Width() + 120);
    f.SetWindowState(vbNormal);
    // The position and size set before minimising are kept through both other states and come back
    // with vbNormal.
    EXPECT_EQ(f.Left(), 100);
    EXPECT_EQ(f.Width(), 5000);
}

TEST_F(FormTest, RenderListsEveryControlWithItsValue) {
    frmProbe f;
    // Showing the form gives txtName the focus, which its line below must report.
    f.Show();
    f.txtName.SetText("Ann \"A\"");
    f.chkFlag.SetEnabled(false);
    f.chkFlag.SetCaption("&Flag");
    // Each line holds type, name, position, size, value and then marks such as "focus" or
    // "disabled". Quotes inside a value are escaped, and the empty txtNotes has no value part at
    // all.
    EXPECT_EQ(f.Render(),
              "Form frmProbe \"Probe\" 0,0 4120x3405 visible\n"
              "  Label lblName 0,0 0x0 \"&Name:\"\n"
              "  TextBox txtName 1000,100 2000x315 \"Ann \\\"A\\\"\" focus\n"
              "  CheckBox chkFlag 0,0 0x0 \"[x] &Flag\" disabled\n"
              "  TextBox txtNotes 0,0 0x0\n"
              "  CommandButton cmdOK 0,0 0x0 \"OK\"\n"
              "  CommandButton cmdCancel 0,0 0x0 \"Cancel\"\n");
}

}  // namespace

namespace {

TEST(StartUpPosition, CentresOnTheScreenAtLoadAndOnTheOwnerAtFirstShow) {
    struct frmCentred : forms::Form {
        frmCentred() : Form("frmCentred") {
            Design([&] {
                SetStartUpPosition(forms::vbStartUpScreen);
                Move(0, 0, 6000, 4000);
            });
        }
    } centred;
    // Load alone is enough to centre on the screen. The form has not been shown.
    centred.Load();
    EXPECT_EQ(centred.Left(), (forms::Screen().Width() - 6000) / 2);
    EXPECT_EQ(centred.Top(), (forms::Screen().Height() - 4000) / 2);

    struct frmOwned : forms::Form {
        frmOwned() : Form("frmOwned") {
            Design([&] {
                SetStartUpPosition(forms::vbStartUpOwner);
                Move(0, 0, 2000, 1000);
            });
        }
    } owned;
    // The owner is known only from this call, so centring on it has to wait for Show.
    owned.Show(forms::vbModeless, &centred);
    // The middle of the owner is its left edge plus 6000 / 2, and half of this form's 2000 goes
    // back from there. The height works the same way with 4000 / 2 and 1000 / 2.
    EXPECT_EQ(owned.Left(), centred.Left() + 3000 - 1000);
    EXPECT_EQ(owned.Top(), centred.Top() + 2000 - 500);
}

}  // namespace
