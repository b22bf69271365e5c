// Auto Access Keys over real form files: the rows it lists, the key rules, the keys box, the automatic
// and the standard keys, clearing, moving rows, Apply, Set and Cancel, as the person uses them.
#include <gtest/gtest.h>

#include "TabAndKeysFixture.h"
#include "formtools/frmAutoAccessKeys.h"
#include "platform/registry/Settings.h"
#include "settings/SettingsTree.h"

namespace formtoolstest {
namespace {

// Works the Auto Access Keys window over real designers, from the listed rows through key
// assignment to the captions written back. Launch selects a form and opens the window on it;
// LaunchWith builds a form with chosen button captions, so a test controls exactly which letters
// compete. Rows and Entries turn the list and the keys box into plain strings. Changes stay in the
// rows until Apply or Set writes them to the designer, and the project has to be saved before they
// appear in the files.
class AutoAccessKeys : public DesignerToolTest {
protected:
    frmAutoAccessKeys* Launch(std::string_view component) {
        Select(component);
        modConnect::Show_AutoAccessKeys();
        auto* window = formtools::AutoAccessKeys();
        return window && window->Visible() ? window : nullptr;
    }
    // The window over frmCodes of the fixture project (text boxes only) with one button per caption.
    frmAutoAccessKeys* LaunchWith(const std::vector<std::string>& captions) {
        // The added buttons get default names in the order of the captions, Command1, Command2 and
        // so on, and the moving test relies on that to tell rows apart.
        OpenCopy("taborder");
        auto& designer = Designer("frmCodes");
        for (const auto& caption : captions)
            designer.VBControls().Add("VB.CommandButton")->SetValue("Caption", vbide::PropertyValue(caption));
        return Launch("frmCodes");
    }
    // The rows as "key|caption".
    static std::vector<std::string> Rows(frmAutoAccessKeys& w) {
        std::vector<std::string> rows;
        // The item's own text is the key column. Sub-item 1 is the caption, and 2 and 3 are the
        // control's name and class.
        for (const auto& item : w.lvwControls.Items()) rows.push_back(item->Text() + "|" + item->SubItems(1));
        return rows;
    }
    static std::vector<std::string> Entries(frmAutoAccessKeys& w) {
        std::vector<std::string> entries;
        for (long i = 0; i < w.cboKeys.ListCount(); ++i) entries.push_back(w.cboKeys.List(i));
        return entries;
    }
    static void SelectRow(frmAutoAccessKeys& w, long row) {
        // Rows are addressed by position, counted from 1, whereas the entries of the keys box
        // count from 0.
        w.lvwControls.UserChoose("#" + std::to_string(row));
    }
};

TEST(AccessKeyRules, TheCurrentKeyAndTheStrippedCaption) {
    struct Row {
        const char* caption;
        const char* key;
        const char* stripped;
    };
    // A doubled ampersand is literal text: it gives no key and stays doubled when stripped. With
    // several marks the last one wins, so &a&b has key b and strips to ab. A trailing ampersand
    // marks nothing, yet stripping removes it and leaves the space before it.
    for (const Row& row : {Row{"Save &As...", "A", "Save As..."}, Row{"Fish && Chips", "", "Fish && Chips"},
                           Row{"R&&D &Team", "T", "R&&D Team"}, Row{"Exit &", "", "Exit "}, Row{"&a&b", "b", "ab"},
                           Row{"Tom && &Jerry", "J", "Tom && Jerry"}, Row{"", "", ""}}) {
        EXPECT_EQ(frmAutoAccessKeys::ExtractAccessKey(row.caption), row.key) << row.caption;
        EXPECT_EQ(frmAutoAccessKeys::StripAccessKey(row.caption), row.stripped) << row.caption;
    }
    for (const char* valid : {"a", "Z", "0", "9"}) EXPECT_TRUE(frmAutoAccessKeys::KeyValid(valid)) << valid;
    // Neither the empty string nor a byte beyond ASCII is accepted, so an accented letter cannot
    // become a key.
    for (const char* invalid : {"_", " ", "&", "-", ":", "\xE9", ""}) EXPECT_FALSE(frmAutoAccessKeys::KeyValid(invalid)) << invalid;
}

TEST_F(AutoAccessKeys, TheRowsOfTheInventoryFormAndTheLaunchersRefusals) {
    OpenCopy();
    // Nothing is selected yet, which gives the first refusal; the code module selected next gives
    // the second. No window is needed for either.
    modConnect::Show_AutoAccessKeys();
    Select("modInventory");
    modConnect::Show_AutoAccessKeys();
    Select("frmMain");
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Select a component!", "Select a valid component type!"}));
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), "Auto Access Keys - frmItem");
    std::vector<std::string> rows;
    for (const auto& item : w->lvwControls.Items()) {
        rows.push_back(item->Text() + "|" + item->SubItems(1) + "|" + item->SubItems(2) + "|" + item->SubItems(3) + "|" +
                       std::get<std::string>(item->SmallIcon) + (item->Checked() ? "|checked" : ""));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"|OK|cmdOK|CommandButton|CommandButton",
                                              "|Cancel|cmdCancel|CommandButton|CommandButton", "N|&Name:|lblName|Label|Label",
                                              "Q|&Quantity:|lblQuantity|Label|Label", "P|&Price:|lblPrice|Label|Label"}));
    // Opening the window changes no caption, so there is nothing to apply.
    EXPECT_FALSE(w->cmdApply.Enabled());
}

TEST_F(AutoAccessKeys, DuplicateLetterKeysAreMarkedAndMenusAreListed) {
    auto* w = LaunchWith({"&File", "&Format", "&file", "&Fonts", "&1", "&1"});
    ASSERT_TRUE(w);
    // The first row with a letter stays plain and each later one gets a star, even when the case
    // differs, as with f. Digits are exempt: both rows with 1 stay unmarked.
    EXPECT_EQ(Rows(*w), (std::vector<std::string>{"F|&File", "F*|&Format", "f*|&file", "F*|&Fonts", "1|&1", "1|&1"}));

    auto* k = Launch("frmKeys");
    ASSERT_TRUE(k);
    // Elements of a control array appear as separate rows, and the menu separator is listed with
    // its dash as caption.
    EXPECT_EQ(Rows(*k), (std::vector<std::string>{"O|&Open (F3)", "|Red", "|Blue", "F|&File", "|-"}));
    EXPECT_EQ(std::get<std::string>(k->lvwControls.Items().Item(forms::ItemRef{5L}).SmallIcon), "Unknown");
    EXPECT_EQ(k->lvwControls.Items().Item(forms::ItemRef{2L}).SubItems(2), "Option1(0)");
}

TEST_F(AutoAccessKeys, TheAutomaticAssignmentServesTheRowsFromTheTop) {
    struct Case {
        std::vector<std::string> before, after;
    };
    // Rows are served from the top, but keys already set elsewhere are off limits: Cancel loses C
    // to the Copy below it and takes a. OK finds both O and K in use and stays without a key.
    // Swapping Save and Select shows the effect of order: whoever comes first gets S. Keys that
    // exist are kept, even the duplicate F, and captions without a letter or digit get none.
    for (const Case& c : std::vector<Case>{
             {{"Cancel", "&Copy"}, {"a|C&ancel", "C|&Copy"}},
             {{"OK", "&Open", "&Keep"}, {"|OK", "O|&Open", "K|&Keep"}},
             {{"1. Setup"}, {"1|&1. Setup"}},
             {{"Save", "Select"}, {"S|&Save", "e|S&elect"}},
             {{"Select", "Save"}, {"S|&Select", "a|S&ave"}},
             {{"&File", "&Format", "   ", "_:"}, {"F|&File", "F*|&Format", "|   ", "|_:"}}}) {
        auto* w = LaunchWith(c.before);
        ASSERT_TRUE(w);
        w->cmdAutoAccessKeys.UserClick();
        EXPECT_EQ(Rows(*w), c.after) << c.before.front();
        EXPECT_TRUE(w->cmdApply.Enabled());
        // Closes this round's project so that the next one opens a fresh copy. The test framework
        // calls TearDown once more after the body, so it has to bear being run twice.
        TearDown();
    }
}

TEST_F(AutoAccessKeys, ACheckedRowKeepsItsCaptionThroughTheAssignmentAndClearUnchecked) {
    auto* w = LaunchWith({"Edit", "Tom && &Jerry", "&View"});
    ASSERT_TRUE(w);
    // The check protects the row: Edit gets no key although E is free.
    w->lvwControls.UserCheck("#1", true);
    w->cmdAutoAccessKeys.UserClick();
    EXPECT_EQ(Rows(*w), (std::vector<std::string>{"|Edit", "J|Tom && &Jerry", "V|&View"}));
    w->cmdClearUnchecked.UserClick();
    EXPECT_EQ(Rows(*w), (std::vector<std::string>{"|Edit", "|Tom && Jerry", "|View"}));
    // Jerry's J was cleared above, so the row is now served like a new one and takes its first
    // free character, T.
    w->cmdAutoAccessKeys.UserClick();
    EXPECT_EQ(Rows(*w), (std::vector<std::string>{"|Edit", "T|&Tom && Jerry", "V|&View"}));
    w->cmdClearAll.UserClick();
    EXPECT_EQ(Rows(*w), (std::vector<std::string>{"|Edit", "|Tom && Jerry", "|View"}));
}

TEST_F(AutoAccessKeys, TheKeysBoxOffersEachFreeCharacterAndMarksTheChosenOccurrence) {
    auto* w = LaunchWith({"Apple", "Cancel"});
    ASSERT_TRUE(w);
    SelectRow(*w, 1);
    // The blank entry comes first, followed by the caption's characters in order. Both p's are
    // offered, because the position decides where the mark goes.
    EXPECT_EQ(Entries(*w), (std::vector<std::string>{" ", "A", "p", "p", "l", "e"}));
    // Entry 3 is the second p, so the mark lands before that one and not before the first.
    w->cboKeys.SetListIndex(3);
    EXPECT_EQ(Rows(*w)[0], "p|Ap&ple");
    w->cboKeys.SetListIndex(2);  // the row holds p itself now: the choice empties it
    EXPECT_EQ(Rows(*w)[0], "|Apple");
    // Dropping the choice first makes entry 2 a new choice. The row holds no key by now, so this
    // time p is set, at its first occurrence.
    w->cboKeys.SetListIndex(-1);
    w->cboKeys.SetListIndex(2);
    EXPECT_EQ(Rows(*w)[0], "p|A&pple");
    SelectRow(*w, 2);
    EXPECT_EQ(Entries(*w), (std::vector<std::string>{" ", "C", "a", "n", "c", "e", "l"}));
    // Entry 4 is the second c of Cancel, and the stored key keeps the lower case of the chosen
    // character.
    w->cboKeys.SetListIndex(4);
    EXPECT_EQ(Rows(*w)[1], "c|Can&cel");
}

TEST_F(AutoAccessKeys, EveryChoiceInTheKeysBoxEnablesApplyAndMovesDoNot) {
    auto* w = LaunchWith({"&Go", "Stop"});
    ASSERT_TRUE(w);
    SelectRow(*w, 1);
    // The row goes down, back up, and then up once more at the top, where the click has no effect.
    // Moving changes the order of service but no caption, so Apply stays disabled.
    w->cmdDown.UserClick();
    w->cmdUp.UserClick();
    w->cmdUp.UserClick();
    EXPECT_FALSE(w->cmdApply.Enabled());
    // Entry 0 is the blank one: it removes the key, and that does count as a change.
    w->cboKeys.SetListIndex(0);
    EXPECT_EQ(Rows(*w)[0], "|Go");
    EXPECT_TRUE(w->cmdApply.Enabled());
}

TEST_F(AutoAccessKeys, AMovedRowKeepsItsCheckAndSelectionAndIsServedInItsNewPlace) {
    auto* w = LaunchWith({"Save", "Select", "Edit"});
    ASSERT_TRUE(w);
    w->lvwControls.UserCheck("#2", true);
    SelectRow(*w, 2);
    // Select starts in row 2, reaches the top, ignores the second Up, then goes down to row 3 and
    // ignores the third Down. The order is now Save, Edit, Select.
    w->cmdUp.UserClick();
    w->cmdUp.UserClick();
    w->cmdDown.UserClick();
    w->cmdDown.UserClick();
    w->cmdDown.UserClick();
    EXPECT_EQ(w->lvwControls.SelectedItem()->SubItems(2), "Command2");
    EXPECT_TRUE(w->lvwControls.SelectedItem()->Checked());
    // Row 2 is Edit by now; moving it up gives Edit, Save, Select.
    SelectRow(*w, 2);
    w->cmdUp.UserClick();
    EXPECT_EQ(w->lvwControls.Items().Item(forms::ItemRef{1L}).SubItems(2), "Command3");
    // Once unchecked, Select is served last. S and e are already taken by the rows above, so it
    // gets l.
    w->lvwControls.UserCheck("#3", false);
    w->cmdAutoAccessKeys.UserClick();
    EXPECT_EQ(Rows(*w), (std::vector<std::string>{"E|&Edit", "S|&Save", "l|Se&lect"}));
}

TEST_F(AutoAccessKeys, StandardKeysApplyTheStoredKeyEvenWhenAnotherRowUsesIt) {
    auto* w = LaunchWith({"cancel", "&No", "Help"});
    ASSERT_TRUE(w);
    w->cmdStandardKeys.UserClick();
    EXPECT_EQ(Prompts().back(), "No standard access keys found!");
    EXPECT_FALSE(w->cmdApply.Enabled());
    // Stored captions match without regard to case, so this entry serves the row cancel. Its n is
    // applied although No already uses N, and neither row gets a star. The underscore stored for
    // help is not a valid key, so Help stays without one.
    vb::SaveSetting(globals::AppName, settings::kStandardAccessKeys, "Cancel", "n");
    vb::SaveSetting(globals::AppName, settings::kStandardAccessKeys, "help", "_");
    w->cmdStandardKeys.UserClick();
    EXPECT_EQ(Rows(*w), (std::vector<std::string>{"n|ca&ncel", "N|&No", "|Help"}));
    EXPECT_TRUE(w->cmdApply.Enabled());
}

TEST_F(AutoAccessKeys, SetWritesTheAssignedCaptionsAndHidesTheWindow) {
    OpenCopy();
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    w->cmdAutoAccessKeys.UserClick();
    w->cmdSet.UserClick();
    // Set hides the window instead of unloading it, which is why the later launch can return the
    // same object.
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(reported.errors.empty());
    project->Save();
    ExpectGoldenIn("formtools", FileBytes("frmItem.frm"), "frmItem_accesskeys.frm");
    // The files of the project that were not edited must match the originals byte for byte after
    // the save.
    for (const char* file : {"frmMain.frm", "modInventory.bas", "clsItem.cls", "Inventory.vbp"}) {
        EXPECT_EQ(FileBytes(file), ReadFile(fs::path(QP_EXAMPLES_DIR) / "Inventory" / file)) << file;
    }
    // The next launch rebuilds the rows of the hidden window.
    auto* again = Launch("frmItem");
    EXPECT_EQ(again, w);
    // The key comes from the caption that Set wrote to the designer, not from the row left in the
    // hidden window.
    EXPECT_EQ(Rows(*w)[0], "O|&OK");
}

TEST_F(AutoAccessKeys, ApplyReachesControlArrayElementsAndWritesBracketsWhole) {
    OpenCopy("taborder");
    auto* w = Launch("frmKeys");
    ASSERT_TRUE(w);
    w->cmdAutoAccessKeys.UserClick();
    w->cmdApply.UserClick();
    EXPECT_FALSE(w->cmdApply.Enabled());
    auto& designer = Designer("frmKeys");
    // The two option buttons share one name, so the write has to find each by its index as well.
    EXPECT_EQ(designer.VBControls().Item("Option1", 0)->Value("Caption").AsText(), "&Red");
    EXPECT_EQ(designer.VBControls().Item("Option1", 1)->Value("Caption").AsText(), "&Blue");
    EXPECT_EQ(designer.VBControls().Item("cmdOpen")->Value("Caption").AsText(), "&Open (F3)");
    EXPECT_EQ(designer.VBControls().Item("mnuFileSep")->Value("Caption").AsText(), "-");
}

TEST_F(AutoAccessKeys, AnApplyThatCannotReachEveryRowWritesNothing) {
    OpenCopy();
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    w->cmdAutoAccessKeys.UserClick();
    auto& designer = Designer("frmItem");
    // Renames a control behind the open window. Its row is the last one, so an Apply that wrote
    // while checking would already have changed the captions above it.
    designer.VBControls().Item("lblPrice")->SetName("lblCost");
    // Taken after the rename, so the comparison below covers the effect of Apply alone.
    const std::string renamed = designer.Text();
    w->cmdApply.UserClick();
    EXPECT_EQ(Prompts().back(),
              "The control lblPrice is no longer on frmItem; no caption was written. Close the window and open it again.");
    EXPECT_EQ(designer.Text(), renamed);
    // The assigned keys are still pending, so Apply stays available.
    EXPECT_TRUE(w->cmdApply.Enabled());
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(AutoAccessKeys, AReadOnlyFormIsNamedAndSetStillHidesTheWindow) {
    // Runs once with the usual file name and once in capitals; the message names the component the
    // same way in both.
    for (const char* saved : {"frmItem.frm", "FRMITEM.FRM"}) {
        const std::string before = OpenInventoryWithReadOnlyItem(saved);
        auto* w = Launch("frmItem");
        ASSERT_TRUE(w) << saved;
        w->cmdAutoAccessKeys.UserClick();
        w->cmdSet.UserClick();
        EXPECT_EQ(Prompts().back(), ReadOnlyMessage("frmItem")) << saved;
        EXPECT_FALSE(w->Visible()) << saved;
        // The window is hidden although nothing was written, and the changes still count as not
        // applied.
        EXPECT_TRUE(w->cmdApply.Enabled()) << saved;
        EXPECT_FALSE(Designer("frmItem").IsChanged()) << saved;
        project->Save();
        EXPECT_EQ(FileBytes(saved), before) << saved;
        TearDown();
    }
}

TEST_F(AutoAccessKeys, CancelAsksOnlyWithTheOptionOnAndChangesNotApplied) {
    OpenCopy();
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    w->cmdAutoAccessKeys.UserClick();
    // Stored after the window opened, so the option has to be looked up when Cancel is clicked and
    // not when the form loads.
    vb::SaveSetting(globals::AppName, "Options", "CCAMC19", "1");
    // No keeps the window open with its changes, which lets the same window be applied and
    // cancelled again below.
    user.AnswerMsgBox(forms::vbNo);
    w->cmdCancel.UserClick();
    EXPECT_EQ(Prompts().back(), "You have made changes, are you sure?");
    EXPECT_TRUE(w->Visible());
    w->cmdApply.UserClick();
    // After Apply nothing is pending, so the second Cancel must close the window without adding a
    // prompt to this count.
    const auto shown = Prompts().size();
    w->cmdCancel.UserClick();
    EXPECT_EQ(Prompts().size(), shown);
    EXPECT_FALSE(w->IsLoaded());
}

TEST_F(AutoAccessKeys, TheWindowKeepsItsMinimumSizeAndLayout) {
    OpenCopy();
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    w->Move(0, 0, 1000, 1000);
    EXPECT_EQ(w->Width(), frmAutoAccessKeys::kMinWidth);
    EXPECT_EQ(w->Height(), frmAutoAccessKeys::kMinHeight);
    w->Move(0, 0, 12000, 8000);
    // The frame gives up 705 of the window's width and the list 1440 of its height, so 12000 by
    // 8000 yields 11295 and 6560.
    EXPECT_EQ(w->fraControls.Width(), 12000 - 705);
    EXPECT_EQ(w->lvwControls.Height(), 8000 - 1125 - 315);
    EXPECT_EQ(w->lvwControls.Columns().Item(forms::ItemRef{1L}).Width, 1020);
    // The key column stays at 1020, and the others get a third of the rest each: 12000 - 705 - 195
    // - 1340 is 9760, and whole-number division makes it 3253.
    EXPECT_EQ(w->lvwControls.Columns().Item(forms::ItemRef{2L}).Width, (12000 - 705 - 195 - 1340) / 3);
    EXPECT_EQ(w->cboKeys.Left(), w->fraControls.Left() + w->fraControls.Width() + 60);
    EXPECT_EQ(w->cmdSet.Left(), 12000 - 4395);
    EXPECT_EQ(w->cmdApply.Left(), 12000 - 1875);
    EXPECT_EQ(w->cmdCancel.Top(), w->fraControls.Top() + w->fraControls.Height() + 60);
}

}  // namespace
}  // namespace formtoolstest
