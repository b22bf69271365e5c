// The pages of the General Options dialog: add-ins display, module headers, field rules, random
// functions, loading from a damaged store, keyboard order and the text rendering of the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "OptionsTestSupport.h"
#include "platform/forms/User.h"
#include "support/Golden.h"
#include "platform/os/Clipboard.h"
#include "platform/registry/Settings.h"
#include "platform/vb/DateTime.h"
#include "settings/frmGeneralOptions.h"
#include "settings/modGeneral.h"
#include "settings/modGeneralRandom.h"
#include "shared/Globals.h"

namespace {

using settings_test::Opt;
using settings_test::OptionsTest;

// Writes an option straight to the store. The dialog reads its options on opening, so the tests
// call this before Open.
void SetOpt(const std::string& name, const std::string& value) { vb::SaveSetting("QorvexPlim", "Options", name, value); }

class OptionsPages : public OptionsTest {
protected:
    std::vector<std::string> Texts(forms::ListView& list) {
        std::vector<std::string> t;
        for (const auto& i : list.Items()) t.push_back(i->Text());
        return t;
    }
};

// ---- add-ins display

TEST_F(OptionsPages, UpAndDownMoveWholeRowsSoSeparatorsAndUnknownEntriesSurvive) {
    // A user's menu order with a separator and an entry this version does not know.
    settings::ReplaceSection("gwejwegijrwegij", {{"1", "SPB35nM164"},
                                                  {"2", "fdsfdfdsfwertnM164"},
                                                  {"3", "FutureToolnM164"},
                                                  {"4", "SAC62nM164"},
                                                  {"5", "fdsfdfdsfwertnM164"}});
    const auto optionsBefore = Section("Options");
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("2");
    ASSERT_EQ(f.lvwAddins.Items().Count(), 5);
    EXPECT_TRUE(f.lvwAddins.Items()(1L).Checked());  // SPB35's menu flag is on at first run
    f.lvwAddins.UserChoose("SPB35nM164");
    // Two steps down take the row from 1 to 3 and one step up brings it back to 2. The selection
    // and the check mark have to travel with it, or the second click would move another row.
    f.cmdDown.UserClick();
    f.cmdDown.UserClick();
    EXPECT_EQ(f.lvwAddins.SelectedItem()->Index, 3);
    EXPECT_TRUE(f.lvwAddins.Items()(3L).Checked());
    f.cmdUp.UserClick();
    f.cmdDisplayAddinsUpdate.UserClick();
    // Only the moved row has changed its place. Both separators are there, although they share one
    // key text, and so is the entry the dialog does not know.
    const auto order = Section("gwejwegijrwegij");
    EXPECT_EQ(order, (settings_test::Pairs{{"1", "fdsfdfdsfwertnM164"},
                                           {"2", "SPB35nM164"},
                                           {"3", "FutureToolnM164"},
                                           {"4", "SAC62nM164"},
                                           {"5", "fdsfdfdsfwertnM164"}}));
    // A place in the order does not bring a flag with it: nothing is written for the unknown entry
    // or under a bare suffix, while the known tool keeps its flag.
    EXPECT_EQ(Opt("nM164"), "<missing>");
    EXPECT_EQ(Opt("b165"), "<missing>");
    EXPECT_EQ(Opt("FutureToolnM164"), "<missing>");
    EXPECT_EQ(Opt("SPB35nM164"), "True");
    EXPECT_FALSE(f.cmdDisplayAddinsUpdate.Enabled());
}

TEST_F(OptionsPages, MovingEnablesUpdateEvenAtTheEnds) {
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("2");
    f.lvwAddins.UserChoose("SPB35nM164");
    // The first row cannot go further up, but the press still counts as a change and enables
    // Update.
    f.cmdUp.UserClick();
    EXPECT_TRUE(f.cmdDisplayAddinsUpdate.Enabled());
    EXPECT_EQ(f.lvwAddins.Items()(1L).Key, "SPB35nM164");
    // Showing the page again clears the mark.
    f.tabOptions.UserChoose("0");
    f.tabOptions.UserChoose("2");
    EXPECT_FALSE(f.cmdDisplayAddinsUpdate.Enabled());
}

TEST_F(OptionsPages, ChangingTheTypeStoresTheShownListWithoutAQuestion) {
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("2");
    // Left without pressing Update, so the store still has the old flag when the type changes.
    f.lvwAddins.UserCheck("SAC62nM164", false);
    // Switching from Menu to Toolbar saves the list on screen before it is replaced, since the
    // unsaved check mark would be lost otherwise.
    f.cboType.UserChoose("Toolbar");
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
    EXPECT_EQ(Opt("SAC62nM164"), "False");
    EXPECT_EQ(f.CurrentDisplayType(), "Toolbar");
    // The toolbar list is one row longer than the menu list, 55 against 54, which shows that the
    // rows were really exchanged.
    EXPECT_EQ(f.lvwAddins.Items().Count(), 55);
    EXPECT_TRUE(f.lvwAddins.Items().Exists("328srgksjergb165"));
    EXPECT_TRUE(f.cmdDisplayAddinsUpdate.Enabled());
}

TEST_F(OptionsPages, AnUnreadableOrderIsNeverStoredAsTheOtherType) {
    // Removes the stored toolbar order, so switching to Toolbar finds nothing to show and reports
    // an error.
    vb::DeleteSetting("QorvexPlim", "zgregefdgtrhggsd");
    const auto menuBefore = Section("gwejwegijrwegij");
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("2");
    f.cboType.UserChoose("Toolbar");
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].Source.find(".frmGeneralOptions.PutAddinsIntoListview"), std::string::npos);
    // Enables the button by force, so that the click gets through and the handler itself has to
    // refuse to save.
    f.cmdDisplayAddinsUpdate.SetEnabled(true);
    f.cmdDisplayAddinsUpdate.UserClick();
    f.cboType.UserChoose("Menu");
    // Neither order may suffer: the toolbar's stays absent instead of receiving the menu's rows,
    // and the menu's stays as it was.
    EXPECT_TRUE(Section("zgregefdgtrhggsd").empty());
    EXPECT_EQ(Section("gwejwegijrwegij"), menuBefore);
    // The menu list still loads in full after the failed switch.
    EXPECT_EQ(f.lvwAddins.Items().Count(), 54);
}

TEST_F(OptionsPages, AFlagThatCannotBeReadIsReportedOnceAndNotOverwritten) {
    // Three kinds of damage: a flag that is no boolean, an option that is absent, and a count that
    // is no number.
    SetOpt("SAC62nM164", "maybe");
    vb::DeleteSetting("QorvexPlim", "Options", "SN25");
    SetOpt("TaCo3", "x");
    frmGeneralOptions& f = Open();
    // All three failures end in a single report. Number 13 is Visual Basic's type mismatch.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Number, 13);
    EXPECT_NE(reported[0].Source.find(".frmGeneralOptions.Load_Options_From_Registry"), std::string::npos);
    // The values after the failures loaded all the same.
    EXPECT_TRUE(f.lvwHeaderFields.Items()("Description").Checked());
    EXPECT_TRUE(f.lvwVizaRizirur.Items()("Header").Checked());
    f.tabOptions.UserChoose("2");
    // Changes a healthy entry in the same list, so the update has a reason to write while the
    // damaged flag beside it must be passed over.
    f.lvwAddins.UserCheck("SPB35nM164", false);
    f.cmdDisplayAddinsUpdate.UserClick();
    f.cmdOK.UserClick();
    // The damaged values stay exactly as found. Writing the control's state instead would replace
    // a value the user never saw.
    EXPECT_EQ(Opt("SAC62nM164"), "maybe");
    EXPECT_EQ(Opt("SN25"), "<missing>");
    EXPECT_EQ(Opt("TaCo3"), "x");
    EXPECT_EQ(Opt("SPB35nM164"), "False");
}

TEST_F(OptionsPages, AChangedControlIsStoredEvenWhenItsValueFailedToLoad) {
    vb::DeleteSetting("QorvexPlim", "Options", "SN25");
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("1");
    // The counterpart of the test above: once the user sets the control, its state is a real
    // choice and is stored although loading had failed.
    f.lvwHeaderFields.UserCheck("Name", true);
    f.cmdOK.UserClick();
    EXPECT_EQ(Opt("SN25"), "True");
}

TEST_F(OptionsPages, RestoreToDefaultsAsksThenRewritesOrderAndFlags) {
    // An order with a single row makes the restore easy to see, as the count goes from 1 to 54.
    settings::ReplaceSection("gwejwegijrwegij", {{"1", "SAC62nM164"}});
    SetOpt("SPB35nM164", "False");
    SetOpt("SCPR75o166", "False");
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("2");
    // Answering No must leave the list alone, so it still has its one row.
    user.AnswerMsgBox(forms::vbNo);
    f.cmdAddinsDisplayRestoreDefaults.UserClick();
    EXPECT_EQ(f.lvwAddins.Items().Count(), 1);
    // Leaves a change pending in the other list of the page, to show what restoring does with it.
    f.lvwOthers.UserCheck("SCPR75 in Code Menu", true);
    user.AnswerMsgBox(forms::vbYes);
    f.cmdAddinsDisplayRestoreDefaults.UserClick();
    EXPECT_EQ(forms::ShownMessageBoxes().back().Prompt, "This will restore order and enabled status, are you sure?");
    EXPECT_EQ(f.lvwAddins.Items().Count(), 54);
    EXPECT_EQ(Section("gwejwegijrwegij").size(), 54u);
    EXPECT_EQ(Opt("SPB35nM164"), "True");
    // Restoring clears the mark for pending changes. The check in the other list stays on screen,
    // but OK then neither asks about it nor stores it, so the option remains "False".
    EXPECT_FALSE(f.cmdDisplayAddinsUpdate.Enabled());
    EXPECT_TRUE(f.lvwOthers.Items()("SCPR75 in Code Menu").Checked());
    f.cmdOK.UserClick();
    EXPECT_EQ(Opt("SCPR75o166"), "False");
}

TEST_F(OptionsPages, ContextMenuEntriesAreStoredByTheirUpdate) {
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("2");
    // Takes the starting state from the dialog and flips it, so the test holds whichever default
    // the entry has.
    const bool swap = f.lvwOthers.Items()("sd324srtgseg in Control Menu").Checked();
    EXPECT_EQ(swap, Opt("sd324srtgsegol168") == "True");
    f.lvwOthers.UserCheck("sd324srtgseg in Control Menu", !swap);
    EXPECT_TRUE(f.cmdDisplayAddinsUpdate.Enabled());
    f.cmdDisplayAddinsUpdate.UserClick();
    EXPECT_EQ(Opt("sd324srtgsegol168"), swap ? "False" : "True");
    EXPECT_EQ(f.lvwOthers.Items()(1L).Text(), "Proc. Recoder in Code Menu");
}

// ---- module headers

TEST_F(OptionsPages, ModuleHeaderSwitchStoresAtOnceAndLocksTheEditor) {
    // Each module type has its own template; the page starts with Form, so the second text appears
    // only after Class is chosen.
    SetOpt("ghj456hgjsdfg", "' Form <Author>");
    SetOpt("fgdg982hgfhfgherag", "' Class");
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("5");
    // While the switch is off the template can be neither edited nor extended.
    EXPECT_TRUE(f.txtModuleHeader.Locked());
    EXPECT_FALSE(f.cmdAdd.Enabled());
    f.chkModuleHeader.UserClick();
    EXPECT_EQ(Opt("ouloi45lwefwd"), "1");
    EXPECT_EQ(f.txtModuleHeader.Text(), "' Form <Author>");
    // Filling the box from the store is not an edit, so Update stays disabled.
    EXPECT_FALSE(f.cmdUpdateModuleHeaders.Enabled());
    f.cboModuleType.UserChoose("Class");
    EXPECT_EQ(f.txtModuleHeader.Text(), "' Class");
    f.cmdCancel.UserClick();
    // The switch was written at the moment of the click, so Cancel does not take it back.
    EXPECT_EQ(Opt("ouloi45lwefwd"), "1");
}

TEST_F(OptionsPages, AddInsertsThePlaceholderAtTheCaretAndLeavesTheClipboard) {
    SetOpt("ouloi45lwefwd", "1");
    SetOpt("ghj456hgjsdfg", "' by  here");
    // Known text on the clipboard reveals an insertion that works by copying and pasting, because
    // that would replace it.
    os::Clipboard::SetText("the user's text");
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("5");
    // Position 5 lies between the two spaces of "' by  here", so the placeholder ends up with one
    // space on each side.
    f.txtModuleHeader.SetSelStart(5);
    f.cboStandardElements.UserChoose("<Author>");
    f.cmdAdd.UserClick();
    EXPECT_EQ(f.txtModuleHeader.Text(), "' by <Author> here");
    EXPECT_EQ(os::Clipboard::GetText(), "the user's text");
    EXPECT_TRUE(f.cmdUpdateModuleHeaders.Enabled());
    f.cmdUpdateModuleHeaders.UserClick();
    EXPECT_EQ(Opt("ghj456hgjsdfg"), "' by <Author> here");
}

TEST_F(OptionsPages, TabInTheTemplateTypesTheEditorsTabWidth) {
    SetOpt("ouloi45lwefwd", "1");
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("5");
    f.txtModuleHeader.SetFocus();
    // Code 9 is the Tab key. In the template it inserts spaces instead of moving the focus to the
    // next control.
    f.PressKey(9);
    EXPECT_EQ(f.txtModuleHeader.Text(), f.TabSpaces());
    EXPECT_TRUE(f.txtModuleHeader.HasFocus());
    // Without this the comparison above would also hold if the width were zero and nothing had
    // been typed.
    EXPECT_FALSE(f.TabSpaces().empty());
}

// ---- field rules

TEST_F(OptionsPages, LeavingRulesPutBackDefaultsAndBounds) {
    frmGeneralOptions& f = Open();
    // typed is what the user enters, left is what the box must show once the focus has moved away.
    struct Case {
        forms::TextBox* box;
        int page;
        std::string typed, left;
    };
    // Low entries rise to a minimum (20 to 35, 65 to 70), higher ones stay, and blanks get a
    // default (75, 95, * or 1). For the code tabs 0 is a valid entry and differs from a blank.
    const Case cases[] = {
        {&f.txtNumOfCommentCharacters, 1, "20", "35"}, {&f.txtNumOfCommentCharacters, 1, "99", "99"},
        {&f.txtNumOfCommentCharacters, 1, "", "75"},   {&f.txtMaxWidthCodeLine, 0, "", "95"},
        {&f.txtMaxWidthCodeLine, 0, "65", "70"},      {&f.txtMaxWidthCodeLine, 0, "150", "150"},
        {&f.txtCommentCharacter, 1, " ", "*"},        {&f.txtCommentCharacter, 1, "7", "7"},
        {&f.txtCodeTabs, 0, "", "1"},                 {&f.txtCodeTabs, 0, "0", "0"},
    };
    for (const Case& c : cases) {
        f.tabOptions.UserChoose(std::to_string(c.page));
        c.box->UserSetValue(c.typed);
        // The rule runs when the box loses the focus, so the focus goes to another control of the
        // same page.
        c.page == 0 ? f.chkMaxForms.SetFocus() : f.chkDisplayHeader.SetFocus();
        EXPECT_EQ(c.box->Text(), c.left) << c.box->Name() << " " << c.typed;
    }
}

TEST_F(OptionsPages, CheckBoxRulesAndTheirReapplicationOnPageEntry) {
    frmGeneralOptions& f = Open();
    EXPECT_EQ(f.txtCodeTabs.Text(), "1");
    f.chkIndentCode.UserClick();
    // Switching indentation off empties the box, locks it and takes it out of the Tab order.
    // Switching it on again starts from 1.
    EXPECT_EQ(f.txtCodeTabs.Text(), "");
    EXPECT_TRUE(f.txtCodeTabs.Locked());
    EXPECT_FALSE(f.txtCodeTabs.TabStop());
    f.chkIndentCode.UserClick();
    EXPECT_EQ(f.txtCodeTabs.Text(), "1");
    f.txtCodeTabs.UserSetValue("4");
    f.chkDeleteCodeDeleteControl.UserClick();
    // Ticking the deletion option ticks its confirmation too, but only as a suggestion that the
    // user can undo, as the next line does.
    EXPECT_EQ(f.chkConfirmDeleteCode.Value(), forms::vbChecked);
    f.chkConfirmDeleteCode.UserClick();
    // Leaving the page and returning applies the enabling rules again. That must not reset values:
    // 4 must not fall back to 1, and the confirmation must stay off.
    f.tabOptions.UserChoose("1");
    f.tabOptions.UserChoose("0");
    EXPECT_EQ(f.txtCodeTabs.Text(), "4");
    EXPECT_EQ(f.chkConfirmDeleteCode.Value(), forms::vbUnchecked);
    EXPECT_TRUE(f.chkConfirmDeleteCode.Enabled());
    f.cmdOK.UserClick();
    EXPECT_EQ(Opt("TaCo3"), "4");
    EXPECT_EQ(Opt("OfDelCoDCon14"), "0");
}

TEST_F(OptionsPages, TabCountsAreStoredOnlyWhileIndenting) {
    SetOpt("InHe4", "1");
    SetOpt("TaHe5", "3");
    frmGeneralOptions& f = Open();
    EXPECT_EQ(f.txtHeaderTabs.Text(), "3");
    f.chkIndentCode.UserClick();
    f.tabOptions.UserChoose("1");
    f.chkIndentHeader.UserClick();
    EXPECT_TRUE(f.txtHeaderTabs.Locked());
    f.cmdOK.UserClick();
    // With indentation off the counts are stored as 0, even for the header, where 3 had been
    // loaded.
    EXPECT_EQ(Opt("IC2"), "0");
    EXPECT_EQ(Opt("TaCo3"), "0");
    EXPECT_EQ(Opt("InHe4"), "0");
    EXPECT_EQ(Opt("TaHe5"), "0");
}

TEST_F(OptionsPages, ClosingTheWindowStoresNothing) {
    const auto before = Dump();
    frmGeneralOptions& f = Open();
    f.chkMaxForms.UserClick();
    // Closing the window works like Cancel: the pending click is dropped.
    f.UserClose();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Dump(), before);
}

TEST_F(OptionsPages, RenamePrefixEditorStoresAtOnce) {
    frmGeneralOptions& f = Open();
    f.chkRenameComponents.UserClick();
    EXPECT_EQ(f.txtCompPrefix.Text(), "frm");
    f.cboCompType.UserChoose("Class");
    EXPECT_EQ(f.txtCompPrefix.Text(), "cls");
    f.txtCompPrefix.UserSetValue("");
    f.txtCompPrefix.UserType("C");
    // A typed capital is turned into a small letter.
    EXPECT_EQ(f.txtCompPrefix.Text(), "c");
    EXPECT_TRUE(f.cmdCompUpdate.Enabled());
    f.cmdCompUpdate.UserClick();
    // The Update button writes to the store directly, without waiting for OK.
    EXPECT_EQ(Opt("O269fs"), "c");
    // Leaving the box puts the default back, so only a press of Enter (or OK) finds it blank.
    f.txtCompPrefix.SetText(" ");
    user.AnswerMsgBox(forms::vbNo);
    // Calls the handler directly, because a user's click would move the focus first and the blank
    // would be replaced before the check could see it.
    f.cmdCompUpdate_Click();
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownMessageBoxes().back().Prompt, "No prefix is supplied, are you sure?");
    // Answering No keeps the stored prefix, and the Cancel that follows does not undo the earlier
    // update.
    EXPECT_EQ(Opt("O269fs"), "c");
    f.cmdCancel.UserClick();
    EXPECT_EQ(Opt("O269fs"), "c");
}

TEST_F(OptionsPages, LoadsTheDocumentedFallbacksAndEncodings) {
    vb::DeleteSetting("QorvexPlim", "Options", "DH7");
    vb::DeleteSetting("QorvexPlim", "Options", "xdci274t");
    // A boolean in small letters, to see that it is understood and that its spelling survives an
    // OK.
    SetOpt("dvdfg348sdfgsdg", "true");
    frmGeneralOptions& f = Open();
    EXPECT_EQ(f.chkDisplayHeader.Value(), forms::vbChecked);
    EXPECT_TRUE(f.lvwVizaRizirur.Items()("5 Line").Checked());
    EXPECT_EQ(f.chkRenameControlInCode.Value(), forms::vbUnchecked);
    EXPECT_FALSE(f.lvwOthers.Items()("fd345sfdghjsga in Control Menu").Checked());
    EXPECT_EQ(f.chkClearVBW.Value(), forms::vbUnchecked);
    // These absent options have fallbacks, so unlike the damaged ones in the test above they cause
    // no report.
    EXPECT_TRUE(reported.empty());
    // Two clicks bring the box back to the state it had after loading.
    f.chkClearVBW.UserClick();
    f.chkClearVBW.UserClick();
    f.tabOptions.UserChoose("1");
    f.txtNumOfCommentCharacters.SetText("7x");  // pasted: the key filter does not see it
    f.cmdOK.UserClick();
    // Only the leading digits count, so "7x" is stored as 7. It is not raised to 35 either,
    // because setting the text by code does not run the rule for leaving the box.
    EXPECT_EQ(Opt("CoNu11"), "7");
    EXPECT_EQ(Opt("dvdfg348sdfgsdg"), "true");  // unchanged since loading
}

// ---- random functions

TEST(RandomFunctions, GuidTextHasTheRegistryForm) {
    const std::string g = modGeneral::GetRandomGuid();
    EXPECT_TRUE(std::regex_match(g, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})")))
        << g;
}

TEST(RandomFunctions, DllBaseStaysBelowTwoGigabytes) {
    // The lowest value the source can give, one in the middle, and the largest float below 1, so
    // both ends of the range are tested.
    for (float r : {0.0f, 0.5f, 0.99999994f}) {
        vb::SetRandomSource([r] { return r; });
        const std::string v = modGeneral::GetRandomDllBase();
        if (r == 0.0f) {
            EXPECT_EQ(v, "&H1000000");
        }
        if (r > 0.9f) {
            // The highest multiple of 64 KB below &H80000000, which is the two gigabyte limit.
            EXPECT_EQ(v, "&H7FFF0000");
        }
        // Four zero digits at the end make the address a multiple of 64 KB, the step in which
        // Windows places modules.
        EXPECT_EQ(v.substr(v.size() - 4), "0000");
    }
    // Takes the constant source away again, so later tests do not draw the same number every time.
    vb::SetRandomSource(nullptr);
}

TEST_F(OptionsPages, RandomButtonFillsTheValueBox) {
    frmGeneralOptions& f = Open();
    f.tabOptions.UserChoose("4");
    f.cmdRandom.UserClick();
    // 38 characters are 32 hex digits, four hyphens and two braces, so the first choice in the
    // list is the GUID.
    EXPECT_EQ(f.txtValue.Text().size(), 38u);
    f.cboRandom.UserChoose("DLL Base");
    f.cmdRandom.UserClick();
    EXPECT_EQ(f.txtValue.Text().substr(0, 2), "&H");
}

// ---- keyboard order and layout

std::string KeyboardOrder(frmGeneralOptions& f) {
    std::string out;
    // Lists the controls that Tab can really reach, leaving out those that are no tab stop or
    // cannot take the focus at the moment.
    for (forms::Control* c : f.TabOrder())
        if (c->TabStop() && c->CanTakeFocus()) out += c->Name() + " ";
    return out;
}

TEST_F(OptionsPages, TabCyclesOnlyThroughTheShownPage) {
    frmGeneralOptions& f = Open();
    EXPECT_TRUE(f.chkMaxForms.HasFocus());
    std::vector<std::string> seen;
    // Collects the name of the control that has the focus after each press; the check comes
    // afterwards, so a failure names the stray control.
    for (int i = 0; i < 40; ++i) {
        f.PressKey(9);
        seen.push_back(f.ActiveControl()->Name());
    }
    for (const std::string& name : seen) {
        forms::Control& c = f.ControlByName(name);
        // Allowed are the controls of page 0, those inside its two frames, and the three that
        // belong to no page: OK, Cancel and the tab strip itself.
        EXPECT_TRUE(c.TabPage() == 0 || c.Container() == &f.fraGeneral || c.Container() == &f.fraEnhancedClipboard ||
                    name == "cmdOK" || name == "cmdCancel" || name == "tabOptions")
            << name;
    }
    f.tabOptions.UserChoose("1");
    EXPECT_TRUE(f.lvwHeaderFields.HasFocus());
    EXPECT_EQ(f.lblCommentChar.Caption(), "&Comment Character");
    // A hidden page's captions are emptied, so its access keys cannot answer in place of those on
    // the shown page.
    EXPECT_EQ(f.chkMaxForms.Caption(), "");
    // Alt+C belongs to the label, which cannot take the focus itself and passes it on to the text
    // box that follows.
    f.PressKey('C', forms::vbAltMask);
    EXPECT_TRUE(f.txtCommentCharacter.HasFocus());
}

TEST_F(OptionsPages, ResizingKeepsTheMinimumAndMinimizingIsQuiet) {
    frmGeneralOptions& f = Open();
    // The height asked for, 6000, is below the minimum and is raised to 6630, while the width of
    // 9000 is accepted.
    f.Move(0, 0, 9000, 6000);
    EXPECT_EQ(f.Width(), 9000);
    EXPECT_EQ(f.Height(), 6630);
    // The tab strip grows with the window and Cancel keeps its distance from the right edge,
    // giving 8805 and 7635 here.
    EXPECT_EQ(f.tabOptions.Width(), 9000 - 195);
    EXPECT_EQ(f.cmdCancel.Left(), 9000 - 1365);
    // A minimized window has no useful size to lay out, so resizing must skip it without raising
    // an error.
    f.SetWindowState(forms::vbMinimized);
    f.SetWindowState(forms::vbNormal);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
    // The fillers add no row a second time.
    f.LoadHeaderFields();
    f.LoadVizaRizirurItems();
    EXPECT_EQ(f.lvwHeaderFields.Items().Count(), 9);
    EXPECT_EQ(f.lvwVizaRizirur.Items().Count(), 16);
}

TEST_F(OptionsPages, RendersAsTheFixture) {
    frmGeneralOptions& f = Open();
    // The text gathers the dialog as first opened, the keyboard order of each page, the size after
    // a request below the minimum, and the dialog once enlarged.
    std::string text = f.Render();
    for (int page = 0; page < 6; ++page) {
        f.tabOptions.UserChoose(std::to_string(page));
        text += "page " + std::to_string(page) + ": " + KeyboardOrder(f) + "\n";
    }
    f.Move(0, 0, 6000, 5000);
    text += "resized: " + std::to_string(f.Width()) + "x" + std::to_string(f.Height()) + "\n";
    // A size above the minimum on the first page, so this second rendering shows how the layout
    // follows the window.
    f.Move(0, 0, 9000, 8000);
    f.tabOptions.UserChoose("0");
    text += f.Render();
    // Compares everything with the stored text, so an intended change to anything rendered or to
    // the Tab order also needs a new fixture.
    golden::ExpectFile(std::filesystem::path(QP_FIXTURES_DIR) / "options" / "frmGeneralOptions.txt", text);
}

}  // namespace
