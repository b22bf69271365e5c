// The General Options dialog as a whole: its design, opening, loading, saving, OK and Cancel.
#include "settings/frmGeneralOptions.h"

#include "platform/forms/User.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptionsTables.h"
#include "settings/modRegistry.h"
#include "shared/Globals.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

using namespace general_options;

namespace {

// Names the form when it is constructed and stands as the source in the errors its handlers
// report.
constexpr std::string_view kForm = "frmGeneralOptions";
// The IDE's own key below HKEY_CURRENT_USER, apart from the add-in's settings tree;
// Update_Registry writes MDIMaximized there.
constexpr std::string_view kIdeKey = "SOFTWARE\\Microsoft\\Visual Basic\\6.0";

// The check state a number flag shows: the leading number of the text.
int NumberFlag(std::string_view text) { return static_cast<int>(vb::Val(text)); }

// Any state other than vbChecked is stored as "0", so the text is one of two values whatever
// number loading put in the box.
std::string CheckText(const forms::CheckBox& box) { return box.Value() == forms::vbChecked ? "1" : "0"; }
// The rows of the header field and VizaRizirur lists and kClearWorkspaceFiles are stored in this
// form. The rows are read back through CBool, the other by comparing with "True".
std::string BoolText(bool on) { return on ? "True" : "False"; }

// Values whose loading gives them a value of their own when they are missing.
bool HasMissingFallback(std::string_view name) {
    // When missing, the first loads as checked, the second as "0" and the rows below as "1".
    // NeedsWriting asks this so that pressing OK alone does not store such a value; it stays
    // missing until its control changes.
    if (name == settings::option::kDisplayHeader || name == settings::option::kRenameControlInCode) return true;
    for (const FlagRow& r : VizaRizirurRows())
        if (r.value == name) return true;
    return false;
}

}  // namespace

frmGeneralOptions::frmGeneralOptions() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

// ---- loading ---------------------------------------------------------------------------------------

void frmGeneralOptions::Form_Load() {
    vb::Reported(kForm, "Form_Load", [&] {
        cboType.Items().Add(-1, "Menu", "Menu");
        cboType.Items().Add(-1, "Toolbar", "Toolbar");
        // The selection has to be made before the options load, because that step passes the
        // selected text to SetAddinChecks.
        cboType.SetSelectedItem(&cboType.Items()(1L));
        currentDisplayType_ = cboType.SelectedItem()->Text;
        // The lists are prepared before Load_Options_From_Registry, whose row step looks up an
        // item by its key and can tick only one that already exists.
        LoadHeaderFields();
        Display_Addins();
        LoadVizaRizirurItems();
        LoadModuleHeaderElements();
        tabOptions.SetTab(0);
        cboRandom.SetListIndex(0);
        SetTabs2(false);
        SetTabs3(false);
        SetTabs4(false);
        SetTabs5(false);
        SetTabs6(false);
        SetTabs1(true);
        Load_Options_From_Registry();
        tabSpaces_ = modGeneral::VBTabSpaces();
        // cmdOK_Click takes an enabled update button as a sign of unsaved changes, so this one is
        // switched off once everything has loaded. Otherwise OK could ask about changes nobody
        // made.
        cmdUpdateModuleHeaders.SetEnabled(false);
    });
}

// Each value loads on its own: a value that cannot be shown leaves its control as it was, is kept out
// of what OK writes until the person changes that control, and the first such failure is reported once
// at the end.
void frmGeneralOptions::Load_Options_From_Registry() {
    std::optional<vb::Error> failure;
    std::vector<std::string> failed;
    // Runs one load and catches whatever it throws, so the next control still gets its value. The
    // first error is kept for the report, but every named failure is collected. An empty name
    // marks a step tied to no single stored value, such as a rule between controls: its error is
    // reported and nothing is held back from saving.
    auto step = [&](std::string_view name, auto&& body) {
        try {
            body();
        } catch (...) {
            if (!failure) failure = vb::ToError(std::current_exception());
            if (!name.empty()) failed.emplace_back(name);
        }
    };
    // Takes the leading number of the text: "1" checks the box, while "False" or a missing value
    // gives 0 and leaves it unchecked.
    auto flag = [&](forms::CheckBox& box, std::string_view name) {
        step(name, [&] { box.SetValue(NumberFlag(settings::OptionText(name))); });
    };
    // A stored 0 is what saving writes while indenting is off, so the box then keeps the text it
    // had. A missing value reads as "", on which CLng raises 13; the name then counts as failed
    // and the box is left alone too.
    auto tabs = [&](forms::TextBox& box, std::string_view name) {
        step(name, [&] {
            const long n = vb::CLng(settings::OptionText(name));
            if (n > 0) box.SetText(vb::CStr(n));
        });
    };
    auto text = [&](auto& box, std::string_view name) { step(name, [&] { box.SetText(settings::OptionText(name)); }); };
    // With a `missing` text, a value that is not stored is converted from that text. Without one
    // it reads as "", CBool raises 13, and the row keeps its tick state and is listed as failed.
    auto row = [&](forms::ListView& list, std::string_view key, std::string_view name,
                   std::optional<std::string_view> missing) {
        step(name, [&] {
            forms::ListItem& item = list.Items()(std::string(key).c_str());
            const std::string value = missing ? settings::OptionText(name, *missing) : settings::OptionText(name);
            item.SetChecked(vb::CBool(value));
        });
    };

    step(settings::option::kDisplayHeader, [&] {
        const std::string v = settings::OptionText(settings::option::kDisplayHeader);
        // A blank or missing value shows as checked; NumberFlag would have made it 0.
        chkDisplayHeader.SetValue(vb::Trim(v).empty() ? forms::vbChecked : NumberFlag(v));
    });
    flag(chkBlankLinesInHeader, settings::option::kBlankLinesInHeader);
    step({}, [&] { DisplayHeaderRule(false); });
    flag(chkIndentCode, settings::option::kIndentCode);
    // The rule runs between the check box and its tab count, so a stored count above 0 has the
    // last word on the text of txtCodeTabs.
    step({}, [&] { IndentCodeRule(false); });
    tabs(txtCodeTabs, settings::option::kCodeTabs);
    flag(chkLineAfterHeader, settings::option::kLineAfterHeader);
    flag(chkIndentHeader, settings::option::kIndentHeader);
    tabs(txtHeaderTabs, settings::option::kHeaderTabs);
    flag(chkSaveWindowLocation, modGeneral::kSaveWindowLocation);
    flag(chkBeginGroup, settings::option::kBeginGroup);
    flag(chkAddToolbarSeparator, settings::option::kToolbarSeparator);
    flag(chkControlMenuSeparator, settings::option::kContextMenuSeparator);
    flag(chkConfirmCancel, settings::option::kConfirmCancel);
    flag(chkPreserveClipboard, settings::option::kPreserveClipboard);
    step(settings::option::kRenameControlInCode, [&] {
        chkRenameControlInCode.SetValue(NumberFlag(settings::OptionText(settings::option::kRenameControlInCode, "0")));
    });
    text(txtMaxWidthCodeLine, settings::option::kMaxCodeLineWidth);
    text(txtCommentCharacter, settings::option::kCommentCharacter);
    text(txtNumOfCommentCharacters, settings::option::kBorderWidth);
    text(cboDateFormat, settings::option::kDateFormat);
    flag(chkMaxForms, settings::option::kMaximizeForms);
    flag(chkUserName, modGeneral::kUseOwnUserName);
    step({}, [&] { UserNameRule(false); });
    text(txtUsername, modGeneral::kOwnUserName);
    flag(chkDeleteCodeDeleteControl, settings::option::kDeleteCodeWithControl);
    step(settings::option::kConfirmDeleteCode, [&] {
        // Depends on the box loaded just before. While that one is off, the confirmation value is
        // not read and its box keeps its state; that state then goes into loadedTexts_, so OK
        // leaves an existing stored value alone unless the box changes.
        if (chkDeleteCodeDeleteControl.Value() == forms::vbChecked) {
            chkConfirmDeleteCode.SetEnabled(true);
            chkConfirmDeleteCode.SetValue(NumberFlag(settings::OptionText(settings::option::kConfirmDeleteCode)));
        } else {
            chkConfirmDeleteCode.SetEnabled(false);
        }
    });
    flag(chkRenameComponents, settings::option::kRenameComponents);
    flag(chkAddVBError, settings::option::kAddErrorForm);
    step(settings::option::kClearWorkspaceFiles, [&] {
        // This value is kept as "True" or "False" and compared exactly after trimming, not read as
        // a number: "1" or "true" would show as unchecked.
        chkClearVBW.SetValue(vb::Trim(settings::OptionText(settings::option::kClearWorkspaceFiles)) == "True" ? forms::vbChecked : forms::vbUnchecked);
    });
    flag(chkRemoveCFiles, settings::option::kRemoveCompiledFiles);
    flag(chkUseOwnToolbar, settings::option::kUseOwnToolbar);
    flag(chkUseOwnMenu, settings::option::kUseOwnMenu);
    flag(chkModuleHeader, settings::option::kModuleHeader);
    flag(chkClearClipboardOnPaste, settings::option::kClearClipboardOnPaste);
    flag(chkAddBlankLineOnCopy, settings::option::kAddBlankLineOnCopy);
    for (const FlagRow& r : HeaderFieldRows()) row(lvwHeaderFields, r.key, r.value, std::nullopt);
    step({}, [&] {
        const forms::ComboItem* selected = cboType.SelectedItem();
        // Ticks the add-ins for the display type now chosen in cboType, or for an empty type when
        // nothing is selected.
        SetAddinChecks(selected ? selected->Text : std::string(), failure);
    });
    for (const OtherRow& r : OtherRows()) {
        const std::string key = r.Key();
        const std::string name = r.Value();
        row(lvwOthers, key, name, r.missingFalse ? std::optional<std::string_view>("False") : std::nullopt);
        // A flag that could not be read stays unchecked and is not written back until it is set.
        if (!failed.empty() && failed.back() == name) {
            // A failing step appends its name at the end, so back() tells whether this very row
            // failed. The row then moves from the failed names to uncheckedUnknown_, by its key;
            // the error itself stays in `failure` and is still reported.
            failed.pop_back();
            uncheckedUnknown_.insert(key);
        }
    }
    step({}, [&] { LoadVariablePrefixes(); });
    // Missing values convert from "1", so these rows start ticked.
    for (const FlagRow& r : VizaRizirurRows()) row(lvwVizaRizirur, r.key, r.value, std::string_view("1"));

    loadedTexts_.clear();
    // The snapshot is taken from the controls, not the store, and through the same functions that
    // saving uses, so like is compared with like. A stored "False" shows as an unchecked box and
    // is remembered as "0"; if the box is untouched, OK computes "0" again and sees no change. It
    // has to come after all loads and rules, or their effects would look like edits.
    for (const StoredValue& v : StoredValues()) loadedTexts_[std::string(v.name)] = v.text();
    unloadedValues_ = std::set<std::string>(failed.begin(), failed.end());
    if (failure) {
        // The error is reported here instead of being thrown on, so Form_Load can finish its
        // remaining steps.
        vb::AppendSource(*failure, kForm, "Load_Options_From_Registry");
        vb::ReportError(*failure);
    }
}

// ---- saving ----------------------------------------------------------------------------------------

std::vector<frmGeneralOptions::StoredValue> frmGeneralOptions::StoredValues() {
    // Pairs each option name with a function that reads its control when called, not when the list
    // is built. Loading uses the list for its snapshot and Update_Registry for saving, so an
    // option added here takes part in both. The functions refer to the form's controls and must
    // not outlive the form.
    auto check = [](forms::CheckBox& box) { return [&box] { return CheckText(box); }; };
    // With the indent box off, "0" is saved whatever the tab box holds: a 4 left in it is not
    // stored.
    auto tabsWhen = [](forms::CheckBox& box, forms::TextBox& tabs) {
        return [&box, &tabs] { return box.Value() == forms::vbChecked ? tabs.Text() : std::string("0"); };
    };
    // The border width passes through Val, so "40x" is saved as "40" and an empty box as "0". The
    // line width and comment character are only trimmed.
    std::vector<StoredValue> values = {
        {settings::option::kDisplayHeader, check(chkDisplayHeader)},
        {settings::option::kBlankLinesInHeader, check(chkBlankLinesInHeader)},
        {settings::option::kIndentCode, check(chkIndentCode)},
        {settings::option::kCodeTabs, tabsWhen(chkIndentCode, txtCodeTabs)},
        {settings::option::kLineAfterHeader, check(chkLineAfterHeader)},
        {settings::option::kIndentHeader, check(chkIndentHeader)},
        {settings::option::kHeaderTabs, tabsWhen(chkIndentHeader, txtHeaderTabs)},
        {settings::option::kBeginGroup, check(chkBeginGroup)},
        {settings::option::kToolbarSeparator, check(chkAddToolbarSeparator)},
        {settings::option::kContextMenuSeparator, check(chkControlMenuSeparator)},
        {settings::option::kMaxCodeLineWidth, [this] { return vb::Trim(txtMaxWidthCodeLine.Text()); }},
        {settings::option::kCommentCharacter, [this] { return vb::Trim(txtCommentCharacter.Text()); }},
        {settings::option::kBorderWidth, [this] { return vb::CStr(vb::Val(txtNumOfCommentCharacters.Text())); }},
        {settings::option::kDateFormat, [this] { return cboDateFormat.Text(); }},
        {modGeneral::kUseOwnUserName, check(chkUserName)},
        {modGeneral::kOwnUserName, [this] { return txtUsername.Text(); }},
        {settings::option::kMaximizeForms, check(chkMaxForms)},
        {settings::option::kDeleteCodeWithControl, check(chkDeleteCodeDeleteControl)},
        {settings::option::kConfirmDeleteCode, check(chkConfirmDeleteCode)},
        {settings::option::kRenameComponents, check(chkRenameComponents)},
        {settings::option::kAddErrorForm, check(chkAddVBError)},
        {settings::option::kClearWorkspaceFiles, [this] { return BoolText(chkClearVBW.Value() == forms::vbChecked); }},
        {settings::option::kRemoveCompiledFiles, check(chkRemoveCFiles)},
        {modGeneral::kSaveWindowLocation, check(chkSaveWindowLocation)},
        {settings::option::kConfirmCancel, check(chkConfirmCancel)},
        {settings::option::kPreserveClipboard, check(chkPreserveClipboard)},
        {settings::option::kRenameControlInCode, check(chkRenameControlInCode)},
        {settings::option::kUseOwnToolbar, check(chkUseOwnToolbar)},
        {settings::option::kUseOwnMenu, check(chkUseOwnMenu)},
        {settings::option::kClearClipboardOnPaste, check(chkClearClipboardOnPaste)},
        {settings::option::kAddBlankLineOnCopy, check(chkAddBlankLineOnCopy)},
    };
    // The key is captured by value because the string passed in is a temporary that is gone by the
    // time the function runs; the list is a control of the form and is captured by reference.
    auto rowText = [](forms::ListView& list, std::string key) {
        return [&list, key] { return BoolText(list.Items()(key.c_str()).Checked()); };
    };
    for (const FlagRow& r : HeaderFieldRows()) values.push_back({r.value, rowText(lvwHeaderFields, std::string(r.key))});
    for (const FlagRow& r : VizaRizirurRows()) values.push_back({r.value, rowText(lvwVizaRizirur, std::string(r.key))});
    return values;
}

void frmGeneralOptions::Update_Registry() {
    vb::Reported(kForm, "Update_Registry", [&] {
        for (const StoredValue& v : StoredValues()) {
            const std::string text = v.text();
            // Stands before the NeedsWriting test, so the IDE's own flag is written at each save,
            // even when the option itself has not changed.
            if (v.name == settings::option::kMaximizeForms)
                modRegistry::SaveRegValue(modRegistry::HKEY_CURRENT_USER, kIdeKey, "MDIMaximized", modRegistry::REG_SZ,
                                          chkMaxForms.Value() == forms::vbChecked ? "1" : "0");
            if (!NeedsWriting(std::string(v.name), text)) continue;
            vb::SaveSetting(globals::AppName, settings::kOptions, v.name, text);
        }
        // A row with a blank prefix or type is dropped. Trimming serves the test only; the texts
        // are stored as they stand in the list. The prefix becomes the value name, so of two rows
        // with the same prefix the later one remains.
        std::vector<std::pair<std::string, std::string>> prefixes;
        for (const auto& item : lvwVariablePrefixes.Items()) {
            const std::string prefix = item->Text();
            const std::string type = item->SubItems(1);
            if (vb::Trim(prefix).empty() || vb::Trim(type).empty()) continue;
            prefixes.emplace_back(prefix, type);
        }
        // The section is rewritten as a whole, so a prefix removed from the list disappears from
        // the store; no comparison with the loaded state is made.
        settings::ReplaceSection(settings::kVariablePrefixes, prefixes);
    });
}

// A value is written when its control now gives another text than right after loading, and when it is
// missing from the store while its readers need it. A value that could not be loaded stays as it is
// stored until the person changes its control; unchanged values keep their stored form ("False" stays
// "False" where the dialog would write "0").
bool frmGeneralOptions::NeedsWriting(const std::string& name, const std::string& text) const {
    // A name with no snapshot counts as changed and is written.
    if (auto it = loadedTexts_.find(name); it == loadedTexts_.end() || it->second != text) return true;
    // From here on the control is unchanged, so a value that failed to load or has a fallback of
    // its own is left as the store has it.
    if (unloadedValues_.contains(name) || HasMissingFallback(name)) return false;
    // A marker that starts with a control character is not expected as stored text, so a value
    // stored as "" is not mistaken for a missing one.
    constexpr std::string_view kMissing = "\x01missing";
    return settings::OptionText(name, kMissing) == kMissing;
}

void frmGeneralOptions::SaveWindowPosition() {
    vb::Quietly([&] {
        // A minimized or maximized window does not have the place and size the person gave it, so
        // the last normal position is kept.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
}

// ---- OK and Cancel ---------------------------------------------------------------------------------

void frmGeneralOptions::cmdOK_Click() {
    // An error in any step leaves before Unload, so the dialog stays open with its edits.
    vb::Reported(kForm, "cmdOK_Click", [&] {
        SaveWindowPosition();
        auto ask = [](std::string_view page) {
            return forms::MsgBox("You have made changes to " + std::string(page) + ", do you want to save them?",
                                 forms::vbQuestion | forms::vbYesNo) == forms::vbYes;
        };
        // An enabled update button means its page has changes not yet applied. Answering No skips
        // that page's update and OK carries on. Update_Registry comes after all these questions
        // because it reads the controls and the prefix list as the updates leave them.
        if (cmdDisplayAddinsUpdate.Enabled() && ask("Add-ins Display")) cmdDisplayAddinsUpdate_Click();
        if (cmdUpdate.Enabled() && ask("Variable Prefixes")) {
            cmdUpdate_Click();
            // A refused prefix stops OK before Update_Registry and Unload: the dialog stays open
            // on the prefix page. An add-ins update accepted just above has already run by then.
            if (prefixUpdateFailed_) {
                tabOptions.SetTab(3);
                // Showing the page focuses its list; the focus belongs in the box that was refused.
                forms::TextBox& empty = vb::Trim(txtVariablePrefix.Text()).empty() ? txtVariablePrefix : txtVariableType;
                vb::Quietly([&] { empty.SetFocus(); });
                return;
            }
        }
        if (cmdCompUpdate.Enabled() && ask("Rename New Components")) cmdCompUpdate_Click();
        if (cmdUpdateModuleHeaders.Enabled() && ask("Module Headers")) cmdUpdateModuleHeaders_Click();
        Update_Registry();
        Unload();
    });
}

void frmGeneralOptions::cmdCancel_Click() {
    // Neither Update_Registry nor SaveWindowPosition is called, so edits still held in the
    // controls are dropped.
    vb::Quietly([&] { Unload(); });
}

// ---- events of the form ----------------------------------------------------------------------------

// The dialog opens on page 0, so the focus goes to "Ensure Modules Maximized"; brought forward again
// on another page, it goes to that page's first control rather than to a hidden one.
void frmGeneralOptions::Form_Activate() {
    vb::Quietly([&] {
        // Pages 0 to 5 have a first control of their own; any other number falls back to
        // chkMaxForms.
        const long page = tabOptions.CurrentTab();
        (page >= 0 && page <= 5 ? FirstFocus(static_cast<int>(page)) : &chkMaxForms)->SetFocus();
    });
}

void frmGeneralOptions::Form_KeyDown(int& keyCode, int) {
    // 112 is the key code of F1.
    if (keyCode != 112) return;
    vb::Quietly([&] {
        // Tabs count from 0 and the help anchors from 1, so page 0 opens "#Tab1".
        modGeneral::ShowHelpTopic(hWnd(), "GeneralOptions.Html#Tab" + vb::CStr(tabOptions.CurrentTab() + 1));
    });
}

// ---- openers ---------------------------------------------------------------------------------------

namespace modGeneral {

namespace {
// The dialog to show: the open one, or a fresh one when the last was closed (a closed dialog starts
// again from the stored values).
using Slot = WindowSlot<frmGeneralOptions>;
}  // namespace

frmGeneralOptions* GeneralOptionsDialog() { return Slot::Get(); }

void OpenGeneralOptions(const std::shared_ptr<vbide::VBE>&) {
    frmGeneralOptions* dialog = nullptr;
    // The pointer is set before Load runs, so it stays null only when no dialog could be had. If
    // Load fails, the dialog is still placed and shown.
    vb::Quietly([&] {
        dialog = &Slot::Current();
        dialog->Load();
    });
    if (!dialog) return;
    // Placing and showing are guarded apart, so a position that cannot be restored does not keep
    // the dialog from appearing.
    vb::Quietly([&] { LoadFormPosition(*dialog, frmGeneralOptions::kPositionId); });
    vb::Quietly([&] { dialog->Show(forms::vbModeless); });
}

void ShowGeneralOptions() {
    if (Slot::Showing()) {
        // Already open without modality: bring it forward with its edits instead of closing it.
        frmGeneralOptions* open = Slot::Get();
        vb::Quietly([&] { LoadFormPosition(*open, frmGeneralOptions::kPositionId); });
        // A dialog already shown modally is only repositioned, since a visible modal form cannot
        // be shown again without modality.
        if (!open->IsModal()) vb::Quietly([&] { open->Show(forms::vbModeless); });
        return;
    }
    frmGeneralOptions* dialog = nullptr;
    vb::Quietly([&] { dialog = &Slot::Current(); });
    if (!dialog) return;
    vb::Quietly([&] { LoadFormPosition(*dialog, frmGeneralOptions::kPositionId); });
    // A modal Show returns once the dialog is closed or hidden. The Unload after it has a guard of
    // its own, so it is attempted even when showing failed.
    vb::Quietly([&] { dialog->Show(forms::vbModal); });
    vb::Quietly([&] { dialog->Unload(); });
}

void UnloadGeneralOptions() { Slot::Release(); }

}  // namespace modGeneral
