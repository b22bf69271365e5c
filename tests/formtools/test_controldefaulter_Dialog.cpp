// The Control Defaulter dialog: opened on a control, moves between the lists, Apply / OK and their
// refusals, choosing a type, Set up and Clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlDefaulterFixture.h"
#include "formtools/ControlDefaulterStore.h"
#include "formtools/frmControlDefaulter.h"

namespace formtoolstest {
namespace {

namespace store = controldefaulter::store;

// Plays the developer's part in the Control Defaulter dialog and checks the property lists, the
// confirm box and the registry values behind them. A test first saves whatever defaults it needs,
// then Open selects a control on frmItem and launches the dialog, Move shifts a property into the
// selected list, and Stored reads back what reached the registry for Inventory. Answers to message
// boxes are queued on user before the click that asks, and Prompts lists the questions asked.
class ControlDefaulterDialog : public InventoryTest {
protected:
    // Selects the control on frmItem and runs the launcher as "Controls/Control Defaulter" does.
    frmControlDefaulter& Open(std::string_view control) {
        Select("frmItem");
        // The launcher takes no argument, so the designer's selection is what tells it which
        // control to open on.
        Designer("frmItem").Select(Designer("frmItem").VBControls().Item(control));
        modConnect::Show_ControlDefaulter();
        auto* dialog = formtools::ControlDefaulter();
        EXPECT_TRUE(dialog && dialog->Visible());
        return *dialog;
    }
    static std::vector<std::string> Items(const forms::ListControl& list) {
        std::vector<std::string> items;
        for (long i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
        return items;
    }
    // Finds the first entry with the prefix, so callers need not know the value part. A miss
    // records a failure and yields -1 without ending the test.
    static long IndexOf(const forms::ListControl& list, std::string_view prefix) {
        for (long i = 0; i < list.ListCount(); ++i) {
            if (list.List(i).starts_with(prefix)) return i;
        }
        ADD_FAILURE() << "no entry " << prefix;
        return -1;
    }
    static void Move(frmControlDefaulter& d, std::string_view property) {
        // The tab closes the name, so Font cannot match a longer property name that starts the
        // same way. The index is looked up on each call because earlier moves shift the entries.
        d.lstAllProperties.SetListIndex(IndexOf(d.lstAllProperties, std::string(property) + "\t"));
        d.cmdSelectOne.UserClick();
    }
    static std::string Stored(std::string_view type, std::string_view name) {
        return modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER,
                                        settings::SettingsSubKey("Control Defaulter\\Inventory\\" + std::string(type)),
                                        name);
    }
};

TEST_F(ControlDefaulterDialog, OkStoresTheMovedPropertiesWithTheControlsValues) {
    // The seed of 1 differs from the control's real width of 2775, so the list and the later
    // registry check show which of the two is used.
    store::SaveDefaults("Inventory", "VB.TextBox", {{"Width", "1"}}, false);
    auto& d = Open("txtName");
    EXPECT_EQ(d.Caption(), "Control Defaulter - VB.TextBox");
    // the stored property is listed as a default with the control's current value
    EXPECT_EQ(Items(d.lstSelectedProperties), std::vector<std::string>{"Width\t(2775)"});
    EXPECT_GE(IndexOf(d.lstAllProperties, "Font\t(MS Sans Serif - 8.25)"), 0);
    // Loading stored defaults is no change; Apply comes on with the moves below.
    EXPECT_FALSE(d.cmdApply.Enabled());
    Move(d, "Height");
    Move(d, "Font");
    EXPECT_TRUE(d.cmdApply.Enabled());
    d.chkConfirm.UserClick();
    d.cmdOK.UserClick();
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(Stored("VB.TextBox", "Height"), "285");
    EXPECT_EQ(Stored("VB.TextBox", "Font"), "MS Sans Serif - 8.25");
    EXPECT_EQ(Stored("VB.TextBox", "Width"), "2775");
    EXPECT_TRUE(store::ConfirmSet("Inventory", "VB.TextBox"));
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(ControlDefaulterDialog, NameWithIndexIsRefusedAndNothingIsSaved) {
    auto& d = Open("txtName");
    Move(d, "Name");
    Move(d, "Index");
    d.cmdOK.UserClick();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"It is invalid to have both the Name and Index properties as defaults!"});
    EXPECT_TRUE(d.Visible());
    EXPECT_TRUE(d.cmdApply.Enabled());
    EXPECT_FALSE(store::StoredDefaults("Inventory", "VB.TextBox"));
    // Apply refuses the same pair, so neither button writes Name and Index together.
    d.cmdApply.UserClick();
    EXPECT_FALSE(store::StoredDefaults("Inventory", "VB.TextBox"));
}

TEST_F(ControlDefaulterDialog, MovesKeepAHighlightNearWhereTheEntryWas) {
    auto& d = Open("cmdOK");
    const long count = d.lstAllProperties.ListCount();
    d.lstAllProperties.SetListIndex(count - 1);
    d.cmdSelectOne.UserClick();
    // Taking the last entry, index count - 1, leaves count - 1 entries, so the highlight drops to
    // the new last one at count - 2.
    EXPECT_EQ(d.lstAllProperties.ListIndex(), count - 2);
    EXPECT_EQ(d.lstSelectedProperties.ListIndex(), 0);
    d.cmdUnSelectOne.UserClick();
    EXPECT_EQ(d.lstSelectedProperties.ListCount(), 0);
    EXPECT_EQ(d.lstSelectedProperties.ListIndex(), -1);
    EXPECT_EQ(d.lstAllProperties.ListCount(), count);
    d.cmdUnSelectOne.UserClick();  // nothing to move back
    EXPECT_EQ(d.lstAllProperties.ListCount(), count);
    Move(d, "Caption");
    Move(d, "Default");
    d.cmdUnSelectAll.UserClick();
    EXPECT_EQ(d.lstAllProperties.ListCount(), count);
    EXPECT_EQ(d.lstSelectedProperties.ListCount(), 0);
    // Apply after Cancel's question: No keeps the dialog open
    vb::SaveSetting(globals::AppName, "Options", "CCAMC19", "1");
    // All entries are back in the first list, yet the moves still count as changes and Cancel
    // asks.
    user.AnswerMsgBox(forms::vbNo);
    d.cmdCancel.UserClick();
    EXPECT_TRUE(d.Visible());
    // Apply settles the changes, so the second Cancel closes without asking, and the list below
    // holds one prompt for two clicks.
    d.cmdApply.UserClick();
    d.cmdCancel.UserClick();
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(Prompts(), std::vector<std::string>{"You have made changes, are you sure?"});
}

TEST_F(ControlDefaulterDialog, ATypeWithoutControlOnTheSelectedDesignerEmptiesBothLists) {
    store::SaveDefaults("Inventory", "VB.Label", {{"Caption", "x"}}, true);
    auto& d = Open("txtName");
    Move(d, "Height");
    d.cboControls.UserChoose("VB.Label");
    EXPECT_TRUE(d.chkConfirm.Value() == forms::vbChecked);
    EXPECT_EQ(Items(d.lstSelectedProperties), std::vector<std::string>{"Caption\t(&Name:)"});
    // the developer selects another designer while the dialog is open: its first TextBox is listed
    Select("frmMain");
    d.cboControls.UserChoose("VB.TextBox");
    EXPECT_GE(IndexOf(d.lstAllProperties, "Name\t(txtValue)"), 0);
    // modInventory has no designer to supply a Label, so Caption is not listed although it is
    // stored. The confirm flag comes from the store and stays checked.
    Select("modInventory");
    d.cboControls.UserChoose("VB.Label");
    EXPECT_EQ(d.lstAllProperties.ListCount(), 0);
    EXPECT_EQ(d.lstSelectedProperties.ListCount(), 0);
    EXPECT_TRUE(d.chkConfirm.Value() == forms::vbChecked);
}

TEST_F(ControlDefaulterDialog, SetUpCopiesAnotherProjectAndClearEmptiesTheSelectedOne) {
    // Sizes 1 and 2 differ from the control's 285 and 2775, which separates the copied text from
    // the live values the lists show.
    store::SaveDefaults("Any Project", "VB.TextBox", {{"Height", "1"}, {"Width", "2"}}, true);
    auto& d = Open("txtName");
    EXPECT_EQ(Items(d.cboOtherProjects), std::vector<std::string>{"Any Project"});
    EXPECT_TRUE(d.cmdProjectSetup.Enabled());
    EXPECT_EQ(d.lstSelectedProperties.ListCount(), 0);
    user.AnswerMsgBox(forms::vbYes);
    d.cmdProjectSetup.UserClick();
    EXPECT_EQ(Items(d.lstSelectedProperties), (std::vector<std::string>{"Height\t(285)", "Width\t(2775)"}));
    EXPECT_TRUE(d.chkConfirm.Value() == forms::vbChecked);
    EXPECT_EQ(Stored("VB.TextBox", "Height"), "1");  // the stored text until Apply
    user.AnswerMsgBox(forms::vbYes);
    d.cmdClear.UserClick();
    EXPECT_EQ(d.lstSelectedProperties.ListCount(), 0);
    // Clear deletes at once, without Apply, and from Inventory alone; the project copied from
    // keeps its defaults.
    EXPECT_FALSE(store::StoredDefaults("Inventory", "VB.TextBox"));
    EXPECT_TRUE(store::StoredDefaults("Any Project", "VB.TextBox"));
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Are you sure you want to setup Inventory to match Any Project?",
                                                   "This will clear all default properties for the selected project, are you sure?"}));
    EXPECT_TRUE(reported.errors.empty());
}

}  // namespace
}  // namespace formtoolstest
