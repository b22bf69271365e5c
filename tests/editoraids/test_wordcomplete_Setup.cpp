// The Word Complete Setup dialog (the word list's editor) and its options dialog.
#include "AidsFixture.h"
#include "editoraids/Tools.h"
#include "editoraids/frmWordCompleteOptions.h"
#include "editoraids/frmWordCompleteSetup.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/os/Clipboard.h"
#include "platform/registry/Registry.h"
#include "settings/modRegistry.h"
#include "support/Golden.h"

namespace {

using namespace aidstest;
using Words = std::vector<std::pair<std::string, std::string>>;

// Drives the word list's editor as a person would and compares what it leaves in the store, its
// grid and its boxes. UseWords stores a known list, OpenSetup opens the dialog through the tool
// table, and Do performs scripted actions on the open form. The list has to be stored before the
// dialog opens, because a dialog that is already open is merely brought forward. Answers to
// message boxes and the script for the options dialog are queued in user beforehand, as they are
// needed while Do is still running.
class WordCompleteSetup : public AidsTest {
protected:
    void SetUp() override {
        AidsTest::SetUp();
        editoraids::RegisterTools();
    }
    void TearDown() override {
        // The dialog is modeless and can still be open when a test ends, so it is closed while the
        // base class's set-up still stands.
        host::tools::Close(modConnect::tool::WordCompleteSetup);
        AidsTest::TearDown();
    }
    frmWordCompleteSetup& OpenSetup() {
        // While the dialog is open this gives the same object again, unsaved text included; to see
        // a list stored later, close the dialog first.
        host::tools::Run(modConnect::tool::WordCompleteSetup, vbe);
        EXPECT_NE(frmWordCompleteSetup::Current(), nullptr);
        return *frmWordCompleteSetup::Current();
    }
    // Runs the actions on the open (modeless) dialog as the person would.
    static void Do(forms::Form& form, const forms::FormScript& script) {
        for (const auto& action : script.Actions()) forms::ScriptedUser::Perform(form, action);
    }
    static forms::FormScript Script() { return forms::FormScript("frmWordCompleteSetup"); }
    static Words Stored() { return vb::GetAllSettings("QorvexPlim", "WCW92"); }
    static void UseWords(const Words& words) {
        // The section is emptied first so that default entries cannot mix with the test's own; the
        // order of the words becomes the order Stored() returns.
        vb::Quietly([] { vb::DeleteSetting("QorvexPlim", "WCW92"); });
        for (const auto& [typed, code] : words) vb::SaveSetting("QorvexPlim", "WCW92", typed, code);
    }
    static std::string Column(const forms::MSFlexGrid& grid, long col) {
        std::string out;
        // Row 0 is the heading, and a bar follows each cell, so a blank last row shows as two bars
        // at the end.
        for (long r = 0; r < grid.Rows(); ++r) out += grid.TextMatrix(r, col) + "|";
        return out;
    }
    static std::vector<std::string> Elements(frmWordCompleteSetup& f) {
        std::vector<std::string> out;
        // Items are numbered from 1, so an element's index in the vector is one less than its item
        // number.
        for (long i = 1; i <= f.imgcboStandardElements.Items().Count(); ++i)
            out.push_back(f.imgcboStandardElements.Items().Item(forms::ItemRef{i}).Text);
        return out;
    }
};

// Order counts, as Stored() is compared pair by pair. The spelling is that of the stored text:
// vbOkOnly turns into vbOKOnly when the code is put into a module, not here.
const Words kDefaults = {
    {"do", "DoEvents"},
    {"un", "Unload Me"},
    {"mq", "intAnswer = Msgbox(\"<Cursor Position>\", vbYesNo)"},
    {"ms", "MsgBox \"<Cursor Position>\", vbOkOnly"},
    {"ei", "End If"},
    {"ef", "Exit Function"},
    {"es", "Exit Sub"},
    {"or", "On Error Resume Next"},
};

TEST_F(WordCompleteSetup, AnEmptyListGetsTheEightDefaultsAndTheFirstRowIsShown) {
    vb::DeleteSetting("QorvexPlim", "WCW92");
    auto& f = OpenSetup();
    EXPECT_EQ(Stored(), kDefaults);
    EXPECT_EQ(f.grdWords.Rows(), 10);
    EXPECT_EQ(Column(f.grdWords, 0), "Typed Text|do|un|mq|ms|ei|ef|es|or||");
    EXPECT_EQ(f.txtTypedText.Text(), "do");
    EXPECT_EQ(f.txtCode.Text(), "DoEvents");
    // The typed text of an existing entry is locked; a different one is entered through New.
    EXPECT_TRUE(f.txtTypedText.Locked());
    EXPECT_FALSE(f.cmdSave.Enabled());
    EXPECT_TRUE(f.cmdNew.Enabled());
    EXPECT_EQ(Elements(f), (std::vector<std::string>{"<Project Name>", "<Procedure Name>", "<Module Name>",
                                                     "<Current Control>", "<Cursor Position>", "<Username>", "<Date>",
                                                     "<Time>"}));
    golden::Expect("editoraids", f.Render(), "frmWordCompleteSetup.txt");
    // A second opening brings the same dialog forward.
    f.txtCode.UserSetValue("changed");
    EXPECT_EQ(&OpenSetup(), &f);
    EXPECT_EQ(f.txtCode.Text(), "changed");
}

TEST_F(WordCompleteSetup, NewEntriesAreCheckedThenAppendedAndTheWholeListRewritten) {
    UseWords({{"do", "DoEvents"}, {"un", "Unload Me"}});
    auto& f = OpenSetup();
    struct Row {
        const char* typed;
        const char* message;  // "" when the entry is taken
    };
    // The refused rows come first because the loop expects the two original entries after them. "
    // x " has three characters and is still refused, so surrounding blanks do not count towards
    // the two. DO is refused because the search for duplicates ignores case.
    const Row rows[] = {
        {" x ", "'Typed Text' should be 2 or more characters long!"},
        {"DO", "'Typed Text' DO is already in the list as do!"},
        {"ab", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        forms::ClearShownBoxes();
        Do(f, Script().Click("cmdNew").Set("txtTypedText", row.typed).Set("txtCode", "Line 1\r\nLine 2").Click("cmdSave"));
        if (*row.message) {
            EXPECT_EQ(Prompts(), std::vector<std::string>{row.message});
            EXPECT_EQ(f.ActiveControl(), &f.txtTypedText);
            EXPECT_EQ(Stored(), (Words{{"do", "DoEvents"}, {"un", "Unload Me"}}));
        } else {
            EXPECT_TRUE(Prompts().empty());
        }
    }
    EXPECT_EQ(Stored(), (Words{{"do", "DoEvents"}, {"un", "Unload Me"}, {"ab", "Line 1\r\nLine 2"}}));
    EXPECT_EQ(Column(f.grdWords, 0), "Typed Text|do|un|ab||");
    // The blank row is current and nothing but Close works until an entry is chosen.
    EXPECT_EQ(f.grdWords.Row(), 4);
    EXPECT_EQ(f.txtTypedText.Text(), "");
    EXPECT_EQ(f.txtCode.Text(), "");
    for (const forms::Control* c : {static_cast<forms::Control*>(&f.cmdNew), static_cast<forms::Control*>(&f.cmdSave),
                                    static_cast<forms::Control*>(&f.cmdClear), static_cast<forms::Control*>(&f.cmdAdd)})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_EQ(f.lblTypedText.Caption(), "Typed Text:");
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(WordCompleteSetup, ChangingAnEntryAndDeletingOneRewriteTheListInGridOrder) {
    UseWords({{"do", "DoEvents"}, {"un", "Unload Me"}, {"es", "Exit Sub"}});
    auto& f = OpenSetup();
    Do(f, Script().Choose("grdWords", "2,0").Set("txtCode", "Unload Me: Exit Sub").Click("cmdSave"));
    EXPECT_EQ(Stored(), (Words{{"do", "DoEvents"}, {"un", "Unload Me: Exit Sub"}, {"es", "Exit Sub"}}));

    // An unsaved change is dropped when another row is shown.
    Do(f, Script().Set("txtCode", "dropped").Choose("grdWords", "3,1"));
    EXPECT_EQ(f.txtCode.Text(), "Exit Sub");

    // Both answers are queued before the first press of Delete (key 46): No leaves three entries,
    // Yes removes row 3, the one chosen above.
    user.AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbYes);
    Do(f, Script().Focus("grdWords").Key(46));
    EXPECT_EQ(Stored().size(), 3u);
    Do(f, Script().Focus("grdWords").Key(46));
    EXPECT_EQ(Stored(), (Words{{"do", "DoEvents"}, {"un", "Unload Me: Exit Sub"}}));
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Are you sure you want to remove this entry?",
                                                   "Are you sure you want to remove this entry?"}));

    // The last entry stays.
    UseWords({{"do", "DoEvents"}});
    // The open dialog would only come forward with the earlier list, so it is closed to have the
    // one-entry list read.
    host::tools::Close(modConnect::tool::WordCompleteSetup);
    auto& g = OpenSetup();
    forms::ClearShownBoxes();
    Do(g, Script().Focus("grdWords").Key(46));
    EXPECT_TRUE(Prompts().empty());
    EXPECT_EQ(Stored(), (Words{{"do", "DoEvents"}}));
}

TEST_F(WordCompleteSetup, AddAndTabWriteAtTheCodeBoxsSelectionAndLeaveTheClipboard) {
    UseWords({{"ms", "MsgBox \"x\""}});
    os::Clipboard::SetText("the user's own");
    auto& f = OpenSetup();
    // Selection starts count from 0: position 8 is the x between the quotes, which the added
    // element replaces.
    f.txtCode.SetSelStart(8);
    f.txtCode.SetSelLength(1);
    Do(f, Script().Choose("imgcboStandardElements", "<Cursor Position>").Click("cmdAdd"));
    EXPECT_EQ(f.txtCode.Text(), "MsgBox \"<Cursor Position>\"");
    f.txtCode.SetSelStart(0);
    // Key 9 is Tab, which puts four blanks at the caret instead of moving the focus.
    Do(f, Script().Focus("txtCode").Key(9));
    EXPECT_EQ(f.txtCode.Text(), "    MsgBox \"<Cursor Position>\"");
    EXPECT_EQ(os::Clipboard::GetText(), "the user's own");
    // Typing into the elements box changes nothing.
    Do(f, Script().Type("imgcboStandardElements", "abc"));
    EXPECT_EQ(f.imgcboStandardElements.Text(), "<Cursor Position>");
}

TEST_F(WordCompleteSetup, CloseAsksAboutUnsavedChangesOnlyWithConfirmCancel) {
    UseWords({{"do", "DoEvents"}});
    SetOption("CCAMC19", "1");
    auto& f = OpenSetup();
    user.AnswerMsgBox(forms::vbNo);
    Do(f, Script().Set("txtCode", "DoEvents: DoEvents").Click("cmdClose"));
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(Prompts(), std::vector<std::string>{"You have made changes, are you sure?"});
    // Changed while the dialog is open, so the option has to be read at the time of closing. The
    // single prompt counted below is the one from the first attempt.
    SetOption("CCAMC19", "0");
    Do(f, Script().Click("cmdClose"));
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Stored(), (Words{{"do", "DoEvents"}}));
}

TEST_F(WordCompleteSetup, TheOptionsDialogSwitchesTheFormPropertyElements) {
    UseWords({{"do", "DoEvents"}});
    std::string rendering;
    // Queued before the menu click, because the options dialog opens and closes inside that click.
    user.OnForm("frmWordCompleteOptions")
        .Call([&](forms::Form& o) { rendering = o.Render(); })
        .Check("chkUseFormProperties")
        .Click("cmdOK");
    auto& f = OpenSetup();
    Do(f, Script().Click("mnuWordCompleteOptions"));
    golden::Expect("editoraids", rendering, "frmWordCompleteOptions.txt");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "wfdg356fgdsfgafdfsderb", ""), "1");
    auto elements = Elements(f);
    // The eight standard elements come first, so index 8 is the first form property, and there are
    // 59 in total.
    ASSERT_EQ(elements.size(), 8u + 51u);
    EXPECT_EQ(elements[8], "<Appearance>");
    EXPECT_EQ(elements.back(), "<WindowState>");

    // Cancel after a change stores nothing.
    user.OnForm("frmWordCompleteOptions").Uncheck("chkUseFormProperties").Click("cmdCancel");
    Do(f, Script().Click("mnuWordCompleteOptions"));
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "wfdg356fgdsfgafdfsderb", ""), "1");
    user.OnForm("frmWordCompleteOptions").Uncheck("chkUseFormProperties").Click("cmdOK");
    Do(f, Script().Click("mnuWordCompleteOptions"));
    // Switching off stores 0 rather than removing the value, and the elements list falls back to
    // eight.
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "wfdg356fgdsfgafdfsderb", ""), "0");
    EXPECT_EQ(Elements(f).size(), 8u);
    // Shows that the three scripted openings of the options dialog took place.
    EXPECT_TRUE(user.Exhausted());
}

}  // namespace
