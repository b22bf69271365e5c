// The scripted person: filling dialogs, answering message and input boxes, common dialogs, scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/forms/App.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"

namespace {

using namespace forms;

// A login dialog: OK asks for confirmation when the remember box is checked.
class frmLogin : public Form {
public:
    // Stays empty until OK is accepted, so a test can tell an accepted login from a cancelled one.
    std::string acceptedName;
    // Keeps the last result of the confirmation box; 0 means the box was never shown.
    long answer = 0;

    // The controls are declared further down but are built before this body runs, so Design and
    // the handlers can use them here.
    frmLogin() : Form("frmLogin") {
        Design([&] {
            SetCaption("Log in");
            txtName.SetMaxLength(8);
            cboRole.SetStyle(vbComboDropdownList);
            // Enter reaches this button, which is how the text script's "key 13" accepts the
            // dialog without a click.
            cmdOK.SetDefault(true);
            cmdCancel.SetCancel(true);
        });
        cmdOK.Click = [this] {
            if (chkRemember.Value() == vbChecked) {
                // The second button of a Yes/No box is No, so a box nobody answers gives vbNo.
                answer = MsgBox("Remember " + txtName.Text() + "?", vbYesNo + vbQuestion + vbDefaultButton2);
                // Returning here skips both the assignment and Unload, so the form stays open with
                // acceptedName unchanged.
                if (answer == vbNo) return;
            }
            acceptedName = txtName.Text() + "/" + cboRole.Text();
            Unload();
        };
        cmdCancel.Click = [this] { Unload(); };
    }

    TextBox txtName{*this, "txtName"};
    ComboBox cboRole{*this, "cboRole"};
    CheckBox chkRemember{*this, "chkRemember"};
    CommandButton cmdOK{*this, "cmdOK"};
    CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    // Fills the list while the form loads, before a script chooses from it. Index 0 makes Reader
    // the role of a login that never picks one.
    void Form_Load() override {
        cboRole.AddItem("Reader");
        cboRole.AddItem("Writer");
        cboRole.SetListIndex(0);
    }
};

class ScriptedUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The record of shown boxes outlives a test, and the tests count its entries and index
        // them from 0, so each starts with it empty.
        ClearShownBoxes();
        // Boxes called without a title show this one, as the title checks below expect.
        App().Title = "Probe App";
    }
    void TearDown() override { App().Title.clear(); }
    ScriptedUser user;
    // Declared after user, so it is destroyed first and never outlasts the object it refers to.
    UserScope scope{user};
};

TEST_F(ScriptedUserTest, FillsADialogAndAnswersItsYesNoBox) {
    user.OnForm("frmLogin").Set("txtName", "Ann Smith").Choose("cboRole", "Writer").Check("chkRemember").Click("cmdOK");
    // Must be queued before Show, because a modal Show returns only once the form has closed.
    user.AnswerMsgBox(vbYes);
    frmLogin f;
    f.Show(vbModal);
    EXPECT_EQ(f.acceptedName, "Ann Smit/Writer");  // typing stops at the box's MaxLength
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    const auto& box = ShownMessageBoxes()[0];
    EXPECT_EQ(box.Prompt, "Remember Ann Smit?");
    EXPECT_EQ(box.ButtonSet(), vbYesNo);
    EXPECT_EQ(box.Icon(), vbQuestion);
    EXPECT_EQ(box.DefaultButton(), vbDefaultButton2);
    EXPECT_EQ(box.Title, "Probe App");
    EXPECT_EQ(box.Result, vbYes);
    EXPECT_EQ(user.Boxes().size(), 1u);
    EXPECT_TRUE(user.Exhausted());
}

TEST_F(ScriptedUserTest, AMessageBoxWithoutAnAnswerTakesItsDefaultButton) {
    user.OnForm("frmLogin").Check("chkRemember").Click("cmdOK");  // No (the default) keeps the form open
    frmLogin f;
    f.Show(vbModal);
    EXPECT_EQ(f.answer, vbNo);
    EXPECT_EQ(f.acceptedName, "");  // then the script ran out and the form was cancelled
    EXPECT_FALSE(f.IsLoaded());
}

// No answer is queued, so each call falls back to its default button. For example, vbOKCancel +
// vbDefaultButton2 gives the second button, Cancel.
TEST_F(ScriptedUserTest, DefaultResultsOfEachButtonSet) {
    struct Case {
        long buttons;
        long expected;
    } cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel + vbDefaultButton2, vbCancel},
        {vbYesNo, vbYes},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbYesNo + vbDefaultButton3, vbYes},  // a default past the last button is the first
    };
    for (const auto& c : cases) EXPECT_EQ(MsgBox("x", c.buttons), c.expected) << c.buttons;
}

// The queued Yes does not fit a box with only an OK button, so MsgBox raises error 5 and quotes
// the prompt instead of returning a result.
TEST_F(ScriptedUserTest, AnAnswerTheBoxDoesNotOfferIsAScriptError) {
    user.AnswerMsgBox(vbYes);
    try {
        MsgBox("Done.", vbOKOnly + vbInformation, "Title");
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 5);
        EXPECT_NE(e.Description.find("Done."), std::string::npos);
    }
}

TEST_F(ScriptedUserTest, InputBoxGivesTheAnswerOrEmptyOnCancel) {
    // Answers are used in the order queued: "42" goes to the first box and the cancel to the
    // second, leaving nothing for the third.
    user.AnswerInputBox("42").CancelInputBox();
    EXPECT_EQ(InputBox("How many?", "", "1"), "42");
    EXPECT_EQ(InputBox("How many?"), "");
    EXPECT_EQ(InputBox("Again?"), "");  // no answer left: cancelled
    ASSERT_EQ(ShownInputBoxes().size(), 3u);
    EXPECT_EQ(ShownInputBoxes()[0].Default, "1");
    EXPECT_EQ(ShownInputBoxes()[0].Title, "Probe App");
    EXPECT_FALSE(ShownInputBoxes()[1].Result.has_value());
}

// InputBox returns "" in both cases; the optional returned here holds "" for an empty entry and no
// value for a cancel.
TEST_F(ScriptedUserTest, InputBoxAnswerTellsCancelFromAnEmptyEntry) {
    user.AnswerInputBox("").CancelInputBox();
    const auto empty = InputBoxAnswer("Value?");
    const auto cancelled = InputBoxAnswer("Value?");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
    EXPECT_FALSE(cancelled.has_value());
    EXPECT_EQ(ShownInputBoxes().size(), 2u);
}

TEST_F(ScriptedUserTest, ScriptsReadFromTextDriveTheSameDialog) {
    user.Parse(
        "# a comment\n"
        "form frmLogin\n"
        "  set txtName Bo\n"
        "  choose cboRole Writer\n"
        "  check chkRemember\n"
        "  key 13\n"
        "msgbox yes\n");
    frmLogin f;
    f.Show(vbModal);
    EXPECT_EQ(f.acceptedName, "Bo/Writer");
}

TEST_F(ScriptedUserTest, AScriptFileReadsAsItsText) {
    // The process id keeps test processes running at the same time from sharing one file.
    auto path = std::filesystem::temp_directory_path() / ("qp-script-" + std::to_string(::getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so the text is on file before
    // LoadFile reads it.
    std::ofstream(path, std::ios::binary) << "form frmLogin\r\n  set txtName Cy\r\n  click cmdOK\r\n";
    user.LoadFile(path.string());
    // The file can go before the form is shown, since the script has already been read.
    std::filesystem::remove(path);
    frmLogin f;
    f.Show(vbModal);
    EXPECT_EQ(f.acceptedName, "Cy/Reader");
    try {
        user.LoadFile("/no/such/script.txt");
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 53);
    }
}

TEST_F(ScriptedUserTest, MalformedScriptLinesNameTheirNumber) {
    for (const char* script : {"click cmdOK", "form frmX\n  jump cmdOK", "msgbox maybe", "form frmX\n key x"}) {
        // A new user for each script, so nothing parsed from one line carries over to the next.
        // The cases are an action before any form line, an unknown action, an unknown answer and a
        // key that is not a number.
        ScriptedUser u;
        try {
            u.Parse(script);
            // Unlike FAIL, this does not leave the function, so the remaining scripts are still
            // tried.
            ADD_FAILURE() << script;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number, 5);
            EXPECT_NE(e.Description.find("Script line"), std::string::npos) << e.Description;
        }
    }
}

TEST_F(ScriptedUserTest, ScriptsForAnotherFormWaitForThatForm) {
    user.OnForm("frmOther").Click("cmdOK");
    frmLogin f;
    f.Show(vbModal);  // cancelled: the script is not for it
    // The click meant for frmOther is still waiting, so the script is not used up.
    EXPECT_FALSE(user.Exhausted());
}

class frmFiles : public Form {
public:
    frmFiles() : Form("frmFiles") {}
    CommonDialog dlg{*this, "dlg"};
};

TEST_F(ScriptedUserTest, CommonDialogAnswersAndCancelError) {
    frmFiles f;
    // One queue serves the different dialogs in call order: ShowOpen takes the path, ShowSave the
    // cancel and ShowColor the colour.
    user.AnswerFileDialog("C:\\Work\\Proj.vbp").CancelDialog().AnswerColorDialog(0xFF);
    f.dlg.SetFilter("Projects (*.vbp)|*.vbp");
    f.dlg.ShowOpen();
    EXPECT_EQ(f.dlg.FileName(), "C:\\Work\\Proj.vbp");
    EXPECT_EQ(f.dlg.FileTitle(), "Proj.vbp");
    // With this on, a cancelled dialog raises error 32755, so the caller must catch it.
    f.dlg.SetCancelError(true);
    try {
        f.dlg.ShowSave();
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 32755);
    }
    // The cancelled save leaves the name chosen by ShowOpen in place.
    EXPECT_EQ(f.dlg.FileName(), "C:\\Work\\Proj.vbp");
    f.dlg.ShowColor();
    EXPECT_EQ(f.dlg.Color(), 0xFF);
}

}  // namespace
