// The General and Headers pages' field rules, the rename prefix editor, the random functions and the
// wiring of every control's events.
#include "platform/forms/User.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptions.h"
#include "settings/modGeneralRandom.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace {
// Keeps the dependent controls of the General and Headers pages in step with their check boxes,
// edits one rename prefix per component kind, and binds the dialog's control events. A rule runs
// with reapply false from a click, when it may also fill or clear values. It runs with reapply
// true from ApplyPageRules, when it restores just the enabled or editable state.
// RenameComponentsRule makes no such split and reloads the stored prefix whenever its box is
// ticked. WireEvents ties it together with key filters that act while typing and leaving rules
// that repair a field once focus moves on.
constexpr std::string_view kForm = "frmGeneralOptions";

// Joins the text shown in cboCompType to the setting that stores its prefix and to the prefix used
// when the box is left blank.
struct CompKind {
    std::string_view item, value, fallback;
};
// The item texts must equal the entries DesignControls adds to cboCompType, or KindOf finds
// nothing. Form and MDIForm share the fallback "frm" but keep separate settings.
constexpr CompKind kCompKinds[] = {
    {"Form", settings::option::kPrefixForm, "frm"},
    {"MDIForm", settings::option::kPrefixMdiForm, "frm"},
    {"Class", settings::option::kPrefixClass, "cls"},
    {"Module", settings::option::kPrefixModule, "mod"},
    {"Prop. Page", settings::option::kPrefixPropertyPage, "ppg"},
    {"User Control", settings::option::kPrefixUserControl, "uct"},
};
// Compares the whole text exactly and returns a pointer into the static table, so it stays valid.
// An unlisted text gives null, which callers must test for.
const CompKind* KindOf(std::string_view item) {
    for (const CompKind& k : kCompKinds)
        if (k.item == item) return &k;
    return nullptr;
}

bool Checked(const forms::CheckBox& box) { return box.Value() == forms::vbChecked; }
// Text made up of spaces counts as blank too.
bool Blank(std::string_view text) { return vb::Trim(text).empty(); }
}  // namespace

// ---- check-box rules -------------------------------------------------------------------------------

void frmGeneralOptions::DisplayHeaderRule(bool reapply) {
    const bool on = Checked(chkDisplayHeader);
    chkLineAfterHeader.SetEnabled(on);
    // A click that turns the header off clears the dependent choice as well. Reapplying leaves it
    // alone, so showing the page changes no option.
    if (!on && !reapply) chkLineAfterHeader.SetValue(forms::vbUnchecked);
}

void frmGeneralOptions::IndentHeaderRule(bool reapply) {
    const bool on = Checked(chkIndentHeader);
    modGeneral::SetTextBoxEditable(txtHeaderTabs, on);
    if (reapply) return;
    // A number already in the box survives the click; just a blank one becomes "1". IndentCodeRule
    // differs, as it overwrites the text.
    if (on && Blank(txtHeaderTabs.Text())) txtHeaderTabs.SetText("1");
    if (!on) txtHeaderTabs.SetText("");
}

void frmGeneralOptions::IndentCodeRule(bool reapply) {
    const bool on = Checked(chkIndentCode);
    modGeneral::SetTextBoxEditable(txtCodeTabs, on);
    // Ticking the box puts "1" here whatever was there before, and unticking empties it.
    if (!reapply) txtCodeTabs.SetText(on ? "1" : "");
}

void frmGeneralOptions::UserNameRule(bool reapply) {
    const bool on = Checked(chkUserName);
    // The name is lost only when a click turns the option off; a page switch keeps the text.
    if (!on && !reapply) txtUsername.SetText("");
    modGeneral::SetTextBoxEditable(txtUsername, on);
}

void frmGeneralOptions::DeleteCodeRule(bool reapply) {
    const bool on = Checked(chkDeleteCodeDeleteControl);
    chkConfirmDeleteCode.SetEnabled(on);
    // SetTabs gives this box a tab stop along with the rest of its page, so the rule has to take
    // it away again while deletion is off.
    chkConfirmDeleteCode.SetTabStop(on);
    // On a click the confirmation follows its parent: ticking deletion ticks it, unticking clears
    // it. The user may then change it separately.
    if (!reapply) chkConfirmDeleteCode.SetValue(on ? forms::vbChecked : forms::vbUnchecked);
}

void frmGeneralOptions::RenameComponentsRule() {
    if (Checked(chkRenameComponents)) {
        cboCompType.SetEnabled(true);
        cboCompType.SetBackColor(forms::vbWindowBackground);
        // If the first entry is already chosen there is no index change to rely on, so the prefix
        // is loaded directly. Both branches end on the first kind, whichever was selected before.
        if (cboCompType.ListIndex() == 0) LoadCompPrefix();
        else cboCompType.SetListIndex(0);  // its Click loads the prefix
        modGeneral::SetTextBoxEditable(txtCompPrefix, true);
    } else {
        cboCompType.SetEnabled(false);
        cboCompType.SetBackColor(forms::vbButtonFace);
        modGeneral::SetTextBoxEditable(txtCompPrefix, false);
        txtCompPrefix.SetText("");
    }
    // Comes last because the text was filled or cleared by code, so there is no edit waiting to be
    // stored.
    cmdCompUpdate.SetEnabled(false);
}

void frmGeneralOptions::chkDisplayHeader_Click() {
    vb::Reported(kForm, "chkDisplayHeader_Click", [&] { DisplayHeaderRule(false); });
}
void frmGeneralOptions::chkIndentHeader_Click() { vb::Quietly([&] { IndentHeaderRule(false); }); }
void frmGeneralOptions::chkIndentCode_Click() { vb::Quietly([&] { IndentCodeRule(false); }); }
void frmGeneralOptions::chkUserName_Click() { vb::Quietly([&] { UserNameRule(false); }); }
void frmGeneralOptions::chkDeleteCodeDeleteControl_Click() { vb::Quietly([&] { DeleteCodeRule(false); }); }
void frmGeneralOptions::chkRenameComponents_Click() { vb::Quietly([&] { RenameComponentsRule(); }); }

// ---- rename prefixes -------------------------------------------------------------------------------

void frmGeneralOptions::LoadCompPrefix() {
    const CompKind* kind = KindOf(cboCompType.Text());
    // An unmatched type leaves the prefix text as it was, though Update is still disabled below.
    if (kind) txtCompPrefix.SetText(settings::OptionText(kind->value, ""));
    cmdCompUpdate.SetEnabled(false);
}

void frmGeneralOptions::cboCompType_Click() {
    vb::Reported(kForm, "cboCompType_Click", [&] { LoadCompPrefix(); });
}

void frmGeneralOptions::cmdCompUpdate_Click() {
    vb::Reported(kForm, "cmdCompUpdate_Click", [&] {
        // Any answer but Yes returns before the save and leaves Update enabled, so the prefix can
        // still be corrected.
        if (Blank(txtCompPrefix.Text()) &&
            forms::MsgBox("No prefix is supplied, are you sure?", forms::vbExclamation | forms::vbYesNo) != forms::vbYes)
            return;
        // Stores the prefix of the selected kind on this click, without waiting for OK. The text
        // is written as typed, not trimmed.
        if (const CompKind* kind = KindOf(cboCompType.Text()))
            vb::SaveSetting(globals::AppName, settings::kOptions, kind->value, txtCompPrefix.Text());
        cmdCompUpdate.SetEnabled(false);
    });
}

// ---- random functions ------------------------------------------------------------------------------

void frmGeneralOptions::cmdRandom_Click() {
    vb::Quietly([&] {
        // These names must match the entries added to cboRandom in DesignControls; any other text
        // leaves txtValue unchanged.
        const std::string kind = cboRandom.Text();
        if (kind == "GUID") txtValue.SetText(modGeneral::GetRandomGuid());
        else if (kind == "DLL Base") txtValue.SetText(modGeneral::GetRandomDllBase());
    });
}

// ---- events ----------------------------------------------------------------------------------------

void frmGeneralOptions::WireEvents() {
    // The event's argument is ignored, as the handler asks the tab strip for its current page.
    tabOptions.TabClick = [this](int) { tabOptions_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };

    chkDisplayHeader.Click = [this] { chkDisplayHeader_Click(); };
    chkIndentHeader.Click = [this] { chkIndentHeader_Click(); };
    chkIndentCode.Click = [this] { chkIndentCode_Click(); };
    chkUserName.Click = [this] { chkUserName_Click(); };
    chkDeleteCodeDeleteControl.Click = [this] { chkDeleteCodeDeleteControl_Click(); };
    chkRenameComponents.Click = [this] { chkRenameComponents_Click(); };
    chkModuleHeader.Click = [this] { chkModuleHeader_Click(); };
    cboCompType.Click = [this] { cboCompType_Click(); };
    cmdCompUpdate.Click = [this] { cmdCompUpdate_Click(); };
    // Tied to key presses and not to changes of text, so a prefix filled in by LoadCompPrefix does
    // not enable Update.
    txtCompPrefix.KeyDown = [this](int&, int) { vb::Quietly([&] { cmdCompUpdate.SetEnabled(true); }); };

    // Key filters and selection on focus.
    auto filter = [](auto& box, auto rule) {
        // The rule's result is written back through the reference and replaces the typed key. The
        // rule is captured by value because the handler outlives this call.
        box.KeyPress = [rule](int& keyAscii) { vb::Quietly([&] { keyAscii = rule(keyAscii); }); };
    };
    // Judges one key at a time, so limits on the whole number, such as the minimum of 35, are left
    // to the leaving rules.
    auto numbers = [](int k) { return modGeneral::Numbers_Only(k, true, true); };
    filter(txtNumOfCommentCharacters, numbers);
    filter(txtHeaderTabs, numbers);
    filter(txtCodeTabs, numbers);
    filter(txtMaxWidthCodeLine, numbers);
    filter(cboDateFormat, [](int k) { return modGeneral::Letters_Only(k); });
    filter(txtCompPrefix, [](int k) {
        // Capitals are folded before the identifier test, so 'A' (65) becomes 'a' (97).
        if (k >= 'A' && k <= 'Z') k += 'a' - 'A';
        return modGeneral::IdentifierChars_Only(k);
    });
    filter(txtVariablePrefix, [](int k) { return modGeneral::IdentifierChars_Only(k); });
    filter(txtVariableType, [](int k) { return modGeneral::IdentifierChars_Only(k); });
    // Captures the pointer by value, since the loop variable is gone when the event fires; the
    // boxes themselves are members of the form.
    for (forms::TextBox* box : {&txtNumOfCommentCharacters, &txtHeaderTabs, &txtCodeTabs, &txtMaxWidthCodeLine,
                                &txtCompPrefix, &txtCommentCharacter, &txtUsername, &txtVariablePrefix,
                                &txtVariableType, &txtValue})
        box->GotFocus = [this, box] { modGeneral::SelectTextOnFocus(*this, *box); };
    cboDateFormat.GotFocus = [this] { modGeneral::SelectTextOnFocus(*this, cboDateFormat); };

    // Leaving rules.
    auto leave = [](forms::Control& c, std::function<void()> rule) {
        c.LostFocus = [rule = std::move(rule)] { vb::Quietly(rule); };
    };
    leave(txtCommentCharacter, [this] { if (Blank(txtCommentCharacter.Text())) txtCommentCharacter.SetText("*"); });
    leave(txtNumOfCommentCharacters, [this] {
        // Blank is handled first, because the numeric test below would otherwise turn it into "35"
        // and not the default "75". An entry of "20" becomes "35", while "80" stays.
        if (Blank(txtNumOfCommentCharacters.Text())) txtNumOfCommentCharacters.SetText("75");
        const std::string t = vb::Trim(txtNumOfCommentCharacters.Text());
        if (!vb::IsNumeric(t) || vb::Val(t) < 35) txtNumOfCommentCharacters.SetText("35");
    });
    leave(txtHeaderTabs, [this] {
        // With indenting off the box is meant to stay empty, so the "1" is put back only while the
        // option is ticked.
        if (Checked(chkIndentHeader) && Blank(txtHeaderTabs.Text())) txtHeaderTabs.SetText("1");
    });
    leave(txtCodeTabs, [this] {
        if (Checked(chkIndentCode) && Blank(txtCodeTabs.Text())) txtCodeTabs.SetText("1");
    });
    leave(txtMaxWidthCodeLine, [this] {
        if (Blank(txtMaxWidthCodeLine.Text())) txtMaxWidthCodeLine.SetText("95");
        // Runs after the blank test, so an empty box gets 95 and an entry of "60" is raised to 70.
        if (vb::Val(txtMaxWidthCodeLine.Text()) < 70) txtMaxWidthCodeLine.SetText("70");
    });
    leave(cboDateFormat, [this] { if (Blank(cboDateFormat.Text())) cboDateFormat.SetText("dd mmm yyyy"); });
    leave(txtCompPrefix, [this] {
        // A blank prefix for Class becomes "cls". This changes the text alone; storing it still
        // takes Update. A locked box is left empty.
        if (!txtCompPrefix.Locked() && Blank(txtCompPrefix.Text()))
            if (const CompKind* kind = KindOf(cboCompType.Text())) txtCompPrefix.SetText(std::string(kind->fallback));
    });

    // Add-ins display.
    cboType.Click = [this] { cboType_Click(); };
    cmdUp.Click = [this] { cmdUp_Click(); };
    cmdDown.Click = [this] { cmdDown_Click(); };
    cmdDisplayAddinsUpdate.Click = [this] { cmdDisplayAddinsUpdate_Click(); };
    cmdAddinsDisplayRestoreDefaults.Click = [this] { cmdAddinsDisplayRestoreDefaults_Click(); };
    auto touched = [this](forms::ListItem& item) {
        // A tick or untick in either list removes the item's key from the shared uncheckedUnknown_
        // set.
        uncheckedUnknown_.erase(item.Key);
        vb::Quietly([&] { cmdDisplayAddinsUpdate.SetEnabled(true); });
    };
    lvwAddins.ItemCheck = touched;
    lvwOthers.ItemCheck = touched;
    // A nonzero cancel ends a label edit as it begins, so row texts stay as they were loaded.
    auto refuseEdit = [](int& cancel) { cancel = 1; };
    lvwAddins.BeforeLabelEdit = refuseEdit;
    lvwOthers.BeforeLabelEdit = refuseEdit;
    lvwVizaRizirur.BeforeLabelEdit = refuseEdit;
    lvwVariablePrefixes.BeforeLabelEdit = refuseEdit;
    lvwHeaderFields.BeforeLabelEdit = refuseEdit;

    // Variable prefixes.
    lvwVariablePrefixes.Click = [this] { lvwVariablePrefixes_Click(); };
    lvwVariablePrefixes.KeyDown = [this](int& keyCode, int shift) { lvwVariablePrefixes_KeyDown(keyCode, shift); };
    txtVariablePrefix.Change = [this] { vb::Quietly([&] { cmdUpdate.SetEnabled(true); }); };
    txtVariableType.Change = [this] { vb::Quietly([&] { cmdUpdate.SetEnabled(true); }); };
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    cmdRestore.Click = [this] { cmdRestore_Click(); };

    // Module headers.
    cboModuleType.Click = [this] { cboModuleType_Click(); };
    // LoadModuleTemplate disables this button after setting the text, which undoes any Change that
    // loading raises. Keep that order.
    txtModuleHeader.Change = [this] { vb::Quietly([&] { cmdUpdateModuleHeaders.SetEnabled(true); }); };
    // While the editor has focus OK is not the default button, so Enter can start a new line and
    // does not close the dialog. Losing focus restores it.
    txtModuleHeader.GotFocus = [this] { vb::Quietly([&] { cmdOK.SetDefault(false); }); };
    txtModuleHeader.LostFocus = [this] { vb::Quietly([&] { cmdOK.SetDefault(true); }); };
    txtModuleHeader.KeyDown = [this](int& keyCode, int shift) { txtModuleHeader_KeyDown(keyCode, shift); };
    // Drops typed characters, which keeps the combo to its listed placeholders.
    cboStandardElements.KeyPress = [](int& keyAscii) { keyAscii = 0; };
    cmdAdd.Click = [this] { cmdAdd_Click(); };
    cmdUpdateModuleHeaders.Click = [this] { cmdUpdateModuleHeaders_Click(); };

    // Random functions.
    cboRandom.KeyPress = [](int& keyAscii) { keyAscii = 0; };
    cmdRandom.Click = [this] { cmdRandom_Click(); };
}
