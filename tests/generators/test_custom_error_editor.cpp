// The custom error handler editor and its options dialog.
#include "GeneratorsFixture.h"
#include "generators/frmCustomErrorHandlers.h"
#include "generators/frmCustomErrorHandlersOptions.h"
#include "host/modConnectLaunchers.h"
#include "platform/os/Clipboard.h"
#include "platform/registry/Settings.h"
#include "settings/modGeneralCustomErrors.h"
#include "shared/modGeneral.h"

namespace generatorstest {
namespace {

// Works the handler editor and its options form through queued scripts, then checks the store, the
// questions asked and the layout. A script has to be queued before Open, because its steps run
// while the editor is on screen and Open comes back only when the editor has closed; for that
// reason the scripts end by closing it. What a test wants to know about the open form is copied
// into locals by a Call step and checked afterwards. Stored() reads the registry key itself, so
// the results do not depend on what the editor shows.
std::string StoreKey() { return settings::SettingsSubKey(settings::kCustomErrorHandlers); }

// The store's handlers as { name, text }, in the store's order.
std::vector<std::pair<std::string, std::string>> Stored() {
    // Asks for the values at 0, 1, 2 and so on until an index has none, so an empty key gives an
    // empty list.
    std::vector<std::pair<std::string, std::string>> out;
    for (long i = 0;; ++i) {
        auto value = modRegistry::ReadRegValueAt(modRegistry::HKEY_CURRENT_USER, StoreKey(), i);
        if (!value) return out;
        out.emplace_back(value->name, value->data);
    }
}
using Handlers = std::vector<std::pair<std::string, std::string>>;

class CustomErrorEditor : public GeneratorsTest {
protected:
    // Opens the editor as the Add-Ins item does, with the actions queued for it.
    forms::FormScript& Script() { return user.OnForm("frmCustomErrorHandlers"); }
    void Open() { modGeneral::ShowCustomErrorHandlers(); }
    // The cast is unchecked. It holds because the steps that use it are queued for the form named
    // frmCustomErrorHandlers.
    static frmCustomErrorHandlers& Editor(forms::Form& f) { return static_cast<frmCustomErrorHandlers&>(f); }
};

TEST_F(CustomErrorEditor, RendersItsControlsAndOpensDisabledOnAnEmptyStore) {
    std::string rendering;
    // The picture is taken inside the script, since the form has closed by the time Open returns.
    Script().Call([&](forms::Form& f) { rendering = f.Render(); }).Click("cmdClose");
    Open();
    ExpectGeneratorsGolden(rendering, "frmCustomErrorHandlers.txt");
    // Exhausted means that no queued step is left over, so the script ran to its end.
    EXPECT_TRUE(user.Exhausted());
}

TEST_F(CustomErrorEditor, AddEditInsertSaveStoresExactlyThatText) {
    // Put there beforehand, so the check after Open can tell whether inserting a placeholder
    // disturbs the user's clipboard.
    os::Clipboard::SetText("the user's own");
    Script()
        .Set("txtName", "Log Errors")
        .Click("cmdAdd")
        .Set("txtError", "LogError Err, ")
        .Choose("cboStandardElements", "<Procedure Name>")
        .Click("cmdAddElements")
        .Type("txtError", "{ENTER}{TAB}Resume Next")
        .Click("cmdSave")
        .Click("cmdClose");
    Open();
    // The placeholder lands behind "LogError Err, ", Enter gives CR LF and Tab gives four blanks
    // before "Resume Next".
    EXPECT_EQ(Stored(), (Handlers{{"Log Errors", "LogError Err, <Procedure Name>\r\n    Resume Next"}}));
    EXPECT_EQ(os::Clipboard::GetText(), "the user's own");
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(CustomErrorEditor, TabTypesTheIdeTabWidth) {
    // The width comes from Visual Basic's own settings. With 2 here, Tab gives two blanks where
    // the test above gets four.
    modRegistry::SaveRegValue(modRegistry::HKEY_CURRENT_USER, "Software\\Microsoft\\VBA\\Microsoft Visual Basic",
                              "TabWidth", modRegistry::REG_DWORD, 2L);
    // The template is empty, so the stored text is exactly what Tab and "x" have typed.
    StoreTemplate("One", "");
    Script().Focus("txtError").Key(9).Type("txtError", "x").Click("cmdSave").Click("cmdClose");
    Open();
    EXPECT_EQ(Stored(), (Handlers{{"One", "  x"}}));
}

TEST_F(CustomErrorEditor, AddRefusesAThirteenthName) {
    // Twelve handlers fill the store to its limit, so the very next Add has to be refused.
    for (int i = 1; i <= 12; ++i) StoreTemplate("H" + std::to_string(i), "text");
    Script().Set("txtName", "H13").Click("cmdAdd").Click("cmdClose");
    Open();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Only 12 custom error handlers are currently supported!"});
    EXPECT_EQ(Stored().size(), 12u);
}

TEST_F(CustomErrorEditor, AddRefusesANameThatDiffersOnlyInCase) {
    // Registry value names ignore case, so saving "log errors" would write over this handler's
    // text.
    StoreTemplate("Log Errors", "keep me");
    std::string names;
    Script()
        .Set("txtName", "log errors")
        .Click("cmdAdd")
        .Call([&](forms::Form& f) {
            auto& e = Editor(f);
            for (long i = 0; i < e.cboErrors.ListCount(); ++i) names += e.cboErrors.List(i) + ";";
        })
        .Click("cmdClose");
    Open();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"log errors has already been used!"});
    EXPECT_EQ(names, "Log Errors;");
    EXPECT_EQ(Stored(), (Handlers{{"Log Errors", "keep me"}}));
}

TEST_F(CustomErrorEditor, AddThenCloseWithoutSaveStoresNothingAndDeleteAsksNothing) {
    StoreTemplate("First", "one");
    StoreTemplate("Second", "two");
    Script().Set("txtName", "Third").Click("cmdAdd").Set("txtError", "three").Click("cmdClose");
    Open();
    // "Third" existed only in the editor. A new name reaches the store through Save, not through
    // Add.
    EXPECT_EQ(Stored(), (Handlers{{"First", "one"}, {"Second", "two"}}));

    std::string shown;
    Script()
        .Set("txtError", "edited")  // unsaved changes are dropped by Delete
        .Click("cmdDelete")
        .Call([&](forms::Form& f) { shown = Editor(f).cboErrors.Text() + "=" + Editor(f).txtError.Text(); })
        .Click("cmdClose");
    Open();
    EXPECT_EQ(Stored(), (Handlers{{"Second", "two"}}));
    // After the deletion the editor moves on to the handler that is left and shows its text, not
    // the dropped edit.
    EXPECT_EQ(shown, "Second=two");
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(CustomErrorEditor, ChoosingAnotherHandlerOffersToSaveUnderTheEditedOne) {
    StoreTemplate("First", "one");
    StoreTemplate("Second", "two");
    StoreTemplate("Third", "three");
    // Yes for First; No when Add asks; Yes when the new name is selected and asks again
    user.AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbYes);
    Script()
        .Set("txtError", "one edited")
        .Choose("cboErrors", "Second")
        // the list moves by keyboard while it keeps the focus: the editor then holds Third
        .Key(40)
        .Set("txtError", "three edited")
        .Set("txtName", "Fourth")
        .Click("cmdAdd")
        .Click("cmdClose");
    Open();
    // Each Yes saves under the name the edited text belongs to, not under the one just chosen.
    // "Fourth" was added but not saved, so it is absent.
    EXPECT_EQ(Stored(), (Handlers{{"First", "one edited"}, {"Second", "two"}, {"Third", "three edited"}}));
    const std::string question = "You have made changes, Do you want to save them?";
    // Three questions for four changes of handler: the step from Second to Third by the Down key
    // asks nothing, because Second was not edited.
    EXPECT_EQ(Prompts(), (std::vector<std::string>{question, question, question}));
}

TEST_F(CustomErrorEditor, CloseConfirmsOnlyWhenAskedAndWorksWithoutTheOption) {
    StoreTemplate("First", "one");
    // With this option on, Close asks before it drops changes.
    vb::SaveSetting(globals::AppName, "Options", "CCAMC19", "True");
    user.AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbYes);
    bool stillOpen = false;
    Script()
        .Set("txtError", "changed")
        .Click("cmdClose")
        .Call([&](forms::Form& f) { stillOpen = f.Visible(); })
        .Click("cmdClose");
    Open();
    // No has kept the form open. Its state was noted between the two clicks on Close, as after
    // Open it is gone in any case.
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"You have made changes, are you sure?",
                                                   "You have made changes, are you sure?"}));
    // Yes to this question means closing without saving, so the stored text is the old one.
    EXPECT_EQ(Stored(), (Handlers{{"First", "one"}}));

    forms::ClearShownBoxes();
    // The setting is removed, not set to "False": the editor has to manage without it, and then
    // closes without asking.
    vb::DeleteSetting(globals::AppName, "Options", "CCAMC19");
    Script().Set("txtError", "changed").Click("cmdClose");
    Open();
    EXPECT_TRUE(user.Exhausted());
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(CustomErrorEditor, ATemplateReadingNotFoundIsListedAndShown) {
    StoreTemplate("Odd", "Not Found");
    // Stored after the odd one, to show that the listing does not stop at a text that reads "Not
    // Found".
    StoreTemplate("After", "x");
    std::string names, text;
    Script()
        .Call([&](forms::Form& f) {
            auto& e = Editor(f);
            for (long i = 0; i < e.cboErrors.ListCount(); ++i) names += e.cboErrors.List(i) + ";";
            text = e.txtError.Text();
        })
        .Click("cmdClose");
    Open();
    EXPECT_EQ(names, "Odd;After;");
    EXPECT_EQ(text, "Not Found");
}

TEST_F(CustomErrorEditor, OptionsStoreTheBoxOnOkOnlyAndKeepTheirSize) {
    // The default "missing" tells an absent setting from a stored "0".
    const auto stored = [] { return vb::GetSetting(globals::AppName, "Options", "uklsdf5682srghs", "missing"); };
    EXPECT_EQ(stored(), "0");
    std::string rendering;
    long width = 0, height = 0;
    // The options form is opened three times below, and each opening uses up one of the scripts
    // queued here: Cancel, OK with the box checked, OK with it unchecked.
    user.OnForm("frmCustomErrorHandlersOptions")
        .Call([&](forms::Form& f) {
            rendering = f.Render();
            width = f.Width();
            height = f.Height();
        })
        .Check("chkColorCode")
        .Click("cmdCancel");
    user.OnForm("frmCustomErrorHandlersOptions").Check("chkColorCode").Click("cmdOK");
    user.OnForm("frmCustomErrorHandlersOptions").Uncheck("chkColorCode").Click("cmdOK");
    // A menu click returns once the options form has closed, so the step after it sees the result:
    // still "0" after Cancel, "1" after the first OK. The last OK is checked after Open.
    Script()
        .Call([&](forms::Form& f) { Editor(f).mnuCustomErrorHandlersOptions.Click(); })
        .Call([&](forms::Form&) { EXPECT_EQ(stored(), "0"); })
        .Call([&](forms::Form& f) { Editor(f).mnuCustomErrorHandlersOptions.Click(); })
        .Call([&](forms::Form&) { EXPECT_EQ(stored(), "1"); })
        .Call([&](forms::Form& f) { Editor(f).mnuCustomErrorHandlersOptions.Click(); })
        .Click("cmdClose");
    Open();
    EXPECT_EQ(stored(), "0");
    EXPECT_EQ(width, 3525);
    EXPECT_EQ(height, 1845);
    ExpectGeneratorsGolden(rendering, "frmCustomErrorHandlersOptions.txt");
    EXPECT_TRUE(user.Exhausted());
}

TEST_F(CustomErrorEditor, LayoutFollowsTheSizeAboveItsMinimum) {
    struct Seen {
        // Right and bottom edges are kept as position plus size, so a control that moves and one
        // that stretches can be checked alike.
        long width, height, closeRight, closeBottom, frameRight, insertRight, listWidth, nameWidth;
    };
    std::vector<Seen> seen;
    const auto look = [&](forms::Form& f) {
        auto& e = Editor(f);
        seen.push_back({e.Width(), e.Height(), e.cmdClose.Left() + e.cmdClose.Width(),
                        e.cmdClose.Top() + e.cmdClose.Height(), e.fraCode.Left() + e.fraCode.Width(),
                        e.cmdAddElements.Left() + e.cmdAddElements.Width(), e.cboErrors.Width(), e.txtName.Width()});
    };
    // 10000 by 8000 is taken as given. 5000 by 4000 is too small, and the form goes back to its
    // minimum of 7905 by 6195.
    Script()
        .Call([&](forms::Form& f) { f.Move(0, 0, 10000, 8000); })
        .Call(look)
        .Call([&](forms::Form& f) { f.Move(0, 0, 5000, 4000); })
        .Call(look)
        .Click("cmdClose");
    Open();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].width, 10000);
    EXPECT_EQ(seen[0].height, 8000);
    EXPECT_EQ(seen[1].width, 7905);
    EXPECT_EQ(seen[1].height, 6195);
    for (const auto& s : seen) {
        SCOPED_TRACE(s.width);
        // At width 10000 this is 9880, so Close and the frame end at 9760 and the insert button at
        // 9520. At 7905 it is 7785, with 7665 and 7425.
        const long client = s.width - 120;
        EXPECT_EQ(s.closeRight, client - 120);
        // For height 8000 the lower edge is 7475, for 6195 it is 5670: the button keeps its
        // distance from the bottom.
        EXPECT_EQ(s.closeBottom, s.height - 405 - 120);
        EXPECT_EQ(s.frameRight, client - 120);
        EXPECT_EQ(s.insertRight, s.frameRight - 120 - 120);
        EXPECT_EQ(s.listWidth, s.nameWidth);
    }
    // Both boxes widen with the form; equal widths alone would also hold if neither moved.
    EXPECT_GT(seen[0].listWidth, seen[1].listWidth);
}

TEST_F(CustomErrorEditor, DisconnectionClosesAnOpenEditor) {
    bool closed = false;
    // The tool is closed from inside the script, while the editor is open. There is no click on
    // cmdClose, so it is this call alone that lets Open return.
    Script().Call([&](forms::Form& f) {
        EXPECT_TRUE(host::tools::Close(modConnect::tool::CustomErrorHandlers));
        closed = !f.Visible();
    });
    Open();
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace generatorstest
