/*
 * Edits named error handler templates, each kept as a string value under one registry key of the
 * current user. Choosing a name loads its text into the editor, and typing there enables Save. The
 * enabled state of Save doubles as the mark for unsaved changes, which is tested before the dialog
 * moves to another template, adds one or closes. remembered_ names the template whose text the
 * editor holds, as the list may already show the next one. While loading_ is set, text changes do
 * not enable Save and a list change asks nothing.
 */
#include "generators/frmCustomErrorHandlers.h"

#include "generators/frmCustomErrorHandlersOptions.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/modGeneralCustomErrors.h"
#include "settings/modRegistry.h"
#include "settings/frmGeneralOptions.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmCustomErrorHandlers";
// The constructor's literal positions agree with these sizes and with the formulas in Form_Resize,
// so a change here usually needs a matching change there.
constexpr long kMinWidth = 7905;
constexpr long kMinHeight = 6195;
constexpr long kGap = 120;
constexpr long kButtonWidth = 1095;
constexpr long kButtonHeight = 345;
constexpr long kElementsWidth = 2175;

// Loading, saving and deleting a template all take the key from here, so they address the same
// place.
std::string StoreKey() { return settings::SettingsSubKey(settings::kCustomErrorHandlers); }

// The registry's value names ignore letter case (and nothing else), so two names that differ only in
// case name one template.
bool SameValueName(std::string_view a, std::string_view b) { return vb::UCase(a) == vb::UCase(b); }

// A step that may only fail because its control cannot take the focus now (error 5).
template <class F>
void SkippingInvalidCall(F&& step) {
    try {
        step();
    } catch (const vb::Error& e) {
        // Other errors go on to the handler around the caller, so a real failure is not hidden.
        if (e.Number != 5) throw;
    }
}

}  // namespace

frmCustomErrorHandlers::frmCustomErrorHandlers() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption("Custom Error Handlers");
        SetBorderStyle(forms::vbSizable);
        SetKeyPreview(true);
        SetClientSize(kMinWidth - 120, kMinHeight - 405);
        lblErrors.SetCaption("Error&s:");
        lblErrors.Move(120, 120, 2340, 195);
        cboErrors.SetStyle(forms::vbComboDropdownList);
        cboErrors.Move(120, 345, 2340, 315);
        cmdDelete.SetCaption("D&elete");
        cmdDelete.Move(2580, 330, 1095, 345);
        lblName.SetCaption("&Name:");
        lblName.Move(3795, 120, 2655, 195);
        txtName.Move(3795, 345, 2655, 315);
        cmdAdd.SetCaption("A&dd");
        cmdAdd.SetEnabled(false);
        cmdAdd.Move(6570, 330, 1095, 345);
        fraCode.SetCaption("Handle&r Code");
        fraCode.Move(120, 795, 7545, 4410);
        txtError.SetMultiLine(true);
        txtError.Move(120, 270, 7305, 3555);
        cmdSave.SetCaption("Sa&ve");
        cmdSave.SetEnabled(false);
        cmdSave.Move(120, 3945, 1095, 345);
        cmdClear.SetCaption("C&lear");
        cmdClear.Move(1335, 3945, 1095, 345);
        lblStandardElements.SetCaption("Standard Ele&ments:");
        lblStandardElements.Move(2520, 4020, 1515, 195);
        cboStandardElements.Move(4035, 3960, 2175, 330);
        cmdAddElements.SetCaption("Insert");
        cmdAddElements.Move(6330, 3945, 1095, 345);
        cmdClose.SetCaption("&Close");
        // Esc presses the Cancel button of a form, so it takes the same path as Close, including
        // the question about unsaved changes.
        cmdClose.SetCancel(true);
        cmdClose.Move(6570, 5325, 1095, 345);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuCustomErrorHandlersOptions.SetCaption("Custom &Error Handlers");
        mnuCustomErrorHandlersOptions.SetVisible(false);
        mnuGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContents.SetCaption("&Contents...");
        mnuContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuAbout.SetCaption("&About");
        long tab = 0;
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 &lblErrors, &cboErrors, &cmdDelete, &lblName, &txtName, &cmdAdd, &fraCode, &txtError, &cmdSave,
                 &cmdClear, &lblStandardElements, &cboStandardElements, &cmdAddElements, &cmdClose})
            c->SetTabIndex(tab++);
    });
    cboErrors.Click = [this] { cboErrors_Click(); };
    // By the time Click arrives, the list already shows the new name. The name noted here is the
    // one that pending edits belong to.
    cboErrors.GotFocus = [this] { vb::Quietly([&] { remembered_ = cboErrors.Text(); }); };
    cmdAdd.Click = [this] { cmdAdd_Click(); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdDelete.Click = [this] { cmdDelete_Click(); };
    cmdClear.Click = [this] { cmdClear_Click(); };
    cmdAddElements.Click = [this] { cmdAddElements_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    mnuExit.Click = [this] { cmdClose_Click(); };
    txtError.KeyDown = [this](int& keyCode, int shift) { txtError_KeyDown(keyCode, shift); };
    txtError.Change = [this] { txtError_Change(); };
    txtName.Change = [this] { txtName_Change(); };
    txtName.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtName); }); };
    // Zeroing the character discards the keystroke, so the elements can be picked from the list
    // but not typed over.
    cboStandardElements.KeyPress = [](int& keyAscii) { keyAscii = 0; };
    mnuCustomErrorHandlersOptions.Click = [this] { mnuCustomErrorHandlersOptions_Click(); };
    mnuGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuContents.Click = [this] {
        vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "Help_CustomErrorHandlers.html"); });
    };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

void frmCustomErrorHandlers::Form_Load() {
    vb::Reported(kForm, "Form_Load", [&] {
        loading_ = true;
        cmdSave.SetEnabled(false);
        mnuAbout.SetCaption(modGeneral::GetAboutCaption());
        Load_StandardElements();
        modGeneral::LoadFormPosition(*this, kPositionId);
        // GetErrorTypes clears loading_ itself before it returns. A step that fills the editor
        // without enabling Save therefore has to run before this call or set the flag again.
        GetErrorTypes();
        loading_ = false;
        tabText_ = modGeneral::VBTabSpaces();
    });
}

// The focus is set here and not in Form_Load because a form that is not yet visible cannot take
// it. With no templates the list is disabled, so the Name box, where the first one is created,
// gets the focus.
void frmCustomErrorHandlers::Form_Activate() {
    vb::Quietly([&] {
        if (cboErrors.ListCount() > 0) cboErrors.SetFocus();
        else txtName.SetFocus();
    });
}

void frmCustomErrorHandlers::Load_StandardElements() {
    vb::Reported(kForm, "Load_StandardElements", [&] {
        // The first string is the key of the entry, the second its text. cmdAddElements_Click
        // inserts the text unchanged, so altering it alters what goes into templates from then on.
        static constexpr std::pair<std::string_view, std::string_view> kElements[] = {
            {"Procedure Name", "<Procedure Name>"}, {"Module Name", "<Module Name>"}, {"Project Name", "<Project Name>"},
            {"Username", "<Username>"},             {"Date", "<Date>"},               {"Time", "<Time>"},
        };
        auto& items = cboStandardElements.Items();
        items.Clear();
        for (const auto& [key, text] : kElements) items.Add(-1, std::string(key), std::string(text));
        // Items count from 1, so this preselects "Procedure Name" and Insert has something to work
        // with at once.
        cboStandardElements.SetSelectedItem(&items.Item(forms::ItemRef{1L}));
    });
}

void frmCustomErrorHandlers::GetErrorTypes() {
    vb::Reported(kForm, "GetErrorTypes", [&] {
        cboErrors.Clear();
        // After a deletion the old name must not linger here, or later edits could be saved under
        // it and bring the deleted template back.
        remembered_.clear();
        // the list ends where the registry says the values end: a template whose text reads "Not Found"
        // is listed like any other
        const auto names = modGeneral::GetCustomErrors();
        // The element at index 0 is not a template name and is skipped; a result with one element
        // or none gives an empty list.
        for (std::size_t i = 1; i < names.size(); ++i) cboErrors.AddItem(names[i]);
        // Save may still be enabled here, for example when a template with unsaved edits was
        // deleted. The flag keeps the selection below from offering to save that text, which would
        // go under the name of the newly selected template.
        loading_ = true;
        const bool any = cboErrors.ListCount() > 0;
        if (any) cboErrors.SetListIndex(0);
        else txtError.SetText("");
        for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdDelete, &cmdAddElements, &cboErrors,
                                                                        &cboStandardElements, &cmdClear})
            c->SetEnabled(any);
        // Without a template there is no name to save under, so the editor is read-only and left
        // out of the tab order. cmdAdd_Click reverses this.
        txtError.SetLocked(!any);
        txtError.SetTabStop(any);
        cmdSave.SetEnabled(false);
        loading_ = false;
    });
}

// Yes means save first, and No lets the caller go on and drop the edits. The question itself saves
// nothing; callers check that Save is enabled before asking.
bool frmCustomErrorHandlers::KeepChanges() {
    return forms::MsgBox("You have made changes, Do you want to save them?", forms::vbExclamation | forms::vbYesNo) ==
           forms::vbYes;
}

void frmCustomErrorHandlers::cboErrors_Click() {
    // Take the old name before anything changes it. If the editor holds changed text of "A" and
    // the user picks "B", the list already reads "B" but remembered_ is still "A", so the edits go
    // to "A".
    std::string saveUnder = remembered_;
    vb::Quietly([&] {
        if (saveUnder.empty()) saveUnder = cboErrors.Text();
    });
    vb::Quietly([&] {
        if (!loading_ && cmdSave.Enabled() && KeepChanges()) Save_Error(saveUnder);
    });
    // Clearing comes after the save above, which reads the editor. It also leaves the editor empty
    // when the new name has no stored value yet, as with a template just added.
    vb::Quietly([&] { txtError.SetText(""); });
    vb::Quietly([&] {
        const std::string name = cboErrors.Text();
        // from here on the editor holds this handler, whichever way the list was moved to it
        remembered_ = name;
        if (auto text = modRegistry::ReadRegValue(modRegistry::HKEY_CURRENT_USER, StoreKey(), name))
            txtError.SetText(*text);
    });
    // This has to be last: filling the editor raises its Change event, which enables Save although
    // nothing was edited.
    vb::Quietly([&] { cmdSave.SetEnabled(false); });
}

void frmCustomErrorHandlers::cmdAdd_Click() {
    vb::Reported(kForm, "cmdAdd_Click", [&] {
        if (cboErrors.ListCount() >= kMaxHandlers) {
            forms::Refuse("Only " + std::to_string(kMaxHandlers) + " custom error handlers are currently supported!",
                          forms::vbExclamation);
            return;
        }
        // The name is used as typed, without trimming. A duplicate is refused because saving it
        // would overwrite the existing template: with "Main" in the list, "MAIN" is turned down.
        const std::string name = txtName.Text();
        for (long i = 0; i < cboErrors.ListCount(); ++i) {
            if (!SameValueName(cboErrors.List(i), name)) continue;
            forms::Refuse(name + " has already been used!", forms::vbExclamation);
            SkippingInvalidCall([&] { txtName.SetFocus(); });
            return;
        }
        // Pending edits must be saved before the new entry is selected, since cmdSave_Click stores
        // the editor's text under the name the list shows at that moment.
        if (cmdSave.Enabled() && KeepChanges()) cmdSave_Click();
        cboErrors.AddItem(name);
        // NewIndex gives the place where the entry landed, which need not be the end of the list.
        // The new name exists only in the list until it is saved.
        cboErrors.SetListIndex(cboErrors.NewIndex());
        // GetErrorTypes disables these controls when there are no templates, so adding the first
        // one has to turn them on again.
        cmdDelete.SetEnabled(true);
        cmdSave.SetEnabled(false);
        cmdClear.SetEnabled(true);
        cmdAddElements.SetEnabled(true);
        cboErrors.SetEnabled(true);
        cboStandardElements.SetEnabled(true);
        txtName.SetText("");
        txtError.SetText("");
        txtError.SetLocked(false);
        txtError.SetTabStop(true);
        SkippingInvalidCall([&] { txtError.SetFocus(); });
    });
}

void frmCustomErrorHandlers::cmdSave_Click() {
    vb::Quietly([&] {
        // The window position is stored on Save, not on Close, and only for a normal window, whose
        // bounds are worth restoring.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
    vb::Quietly([&] { Save_Error(cboErrors.Text()); });
    vb::Quietly([&] { cmdSave.SetEnabled(false); });
}

// The name is a parameter because cboErrors_Click saves the previous template when the list has
// already moved on. An empty editor is stored as an empty value.
void frmCustomErrorHandlers::Save_Error(std::string_view name) {
    vb::Reported(kForm, "Save_Error", [&] {
        modRegistry::SaveRegValue(modRegistry::HKEY_CURRENT_USER, StoreKey(), name, modRegistry::REG_SZ,
                                  txtError.Text());
    });
}

void frmCustomErrorHandlers::cmdDelete_Click() {
    vb::Reported(kForm, "cmdDelete_Click", [&] {
        modRegistry::DeleteRegValue(modRegistry::HKEY_CURRENT_USER, StoreKey(), cboErrors.Text());
        // Rebuilding the list from the registry also selects the first remaining template, or
        // locks the editor if none is left.
        GetErrorTypes();
    });
}

// Empties the editor only. The stored template keeps its text until Save, which the change
// enables.
void frmCustomErrorHandlers::cmdClear_Click() {
    vb::Quietly([&] { txtError.SetText(""); });
    vb::Quietly([&] { txtError.SetFocus(); });
}

// The placeholder goes in at the editor's caret, over its selection; the clipboard is left alone.
void frmCustomErrorHandlers::cmdAddElements_Click() {
    vb::Quietly([&] {
        const forms::ComboItem* item = cboStandardElements.SelectedItem();
        if (!item || txtError.Locked()) return;
        const std::string placeholder = item->Text;
        // The focus has its own guard, so the placeholder is still inserted if the editor cannot
        // take it.
        vb::Quietly([&] { txtError.SetFocus(); });
        txtError.SetSelText(placeholder);
    });
}

void frmCustomErrorHandlers::cmdClose_Click() {
    vb::Reported(kForm, "cmdClose_Click", [&] {
        // a store without the option (it is written at first run) does not confirm
        const bool confirm = vb::CBool(settings::OptionText(settings::option::kConfirmCancel, "0"));
        // Yes here means close and abandon the edits, unlike in KeepChanges, where Yes saves them.
        // No keeps the dialog open with Save still enabled.
        if (confirm && cmdSave.Enabled() &&
            forms::MsgBox("You have made changes, are you sure?", forms::vbExclamation | forms::vbYesNo) == forms::vbNo)
            return;
        Hide();
    });
}

void frmCustomErrorHandlers::txtError_KeyDown(int& keyCode, int shift) {
    modGeneral::TypeTabAsSpaces(txtError, keyCode, shift, tabText_);
}

void frmCustomErrorHandlers::txtError_Change() {
    vb::Quietly([&] {
        if (!loading_) cmdSave.SetEnabled(true);
    });
}

void frmCustomErrorHandlers::txtName_Change() {
    // A name of blanks alone leaves Add disabled, but blanks around other characters stay part of
    // the name.
    vb::Quietly([&] { cmdAdd.SetEnabled(!vb::Trim(txtName.Text()).empty()); });
}

void frmCustomErrorHandlers::mnuCustomErrorHandlersOptions_Click() {
    vb::Quietly([&] {
        // The form lives on the stack, so it has to be shown modally: Show returns after it is
        // closed and Release runs before it is destroyed. Separate guards let Release follow a
        // failed Show.
        frmCustomErrorHandlersOptions options;
        vb::Quietly([&] { options.Show(forms::vbModal, this); });
        vb::Quietly([&] { options.Release(); });
    });
}

void frmCustomErrorHandlers::Form_Resize() {
    if (WindowState() != forms::vbNormal) return;
    vb::Quietly([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    vb::Quietly([&] {
        const long w = ScaleWidth(), h = ScaleHeight();
        // the list and the Name box share what Delete and Add leave of the width
        const long share = (w - 5 * kGap - 2 * kButtonWidth) / 2;
        cboErrors.SetWidth(share);
        lblErrors.SetWidth(share);
        cmdDelete.SetLeft(cboErrors.Left() + share + kGap);
        lblName.SetLeft(cmdDelete.Left() + kButtonWidth + kGap);
        lblName.SetWidth(share);
        txtName.SetLeft(lblName.Left());
        txtName.SetWidth(share);
        cmdAdd.SetLeft(txtName.Left() + share + kGap);

        cmdClose.Move(w - kGap - kButtonWidth, h - kGap - kButtonHeight);
        // The layout runs from the bottom up, each step using the one before. For h = 5790 Close
        // sits at 5325, the frame from 795 is 4410 high, the button row lies at 3945 and the
        // editor gets 3555.
        fraCode.Move(kGap, fraCode.Top(), w - 2 * kGap, cmdClose.Top() - kGap - fraCode.Top());
        const long row = fraCode.Height() - kGap - kButtonHeight;
        txtError.Move(kGap, 270, fraCode.Width() - 2 * kGap, row - kGap - 270);
        cmdSave.SetTop(row);
        cmdClear.SetTop(row);
        // The row is placed from right to left, so Insert, the element list and its label keep to
        // the right edge while Save and Clear stay on the left.
        cmdAddElements.Move(fraCode.Width() - kGap - kButtonWidth, row);
        cboStandardElements.Move(cmdAddElements.Left() - kGap - kElementsWidth, row + 15);
        lblStandardElements.Move(cboStandardElements.Left() - lblStandardElements.Width(), row + 75);
    });
}
