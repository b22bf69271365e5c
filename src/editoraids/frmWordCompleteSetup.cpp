/*
 * Edits a list of words and their code in a grid, with two boxes that mirror the current row.
 * Loading fills the grid from the settings; from then on the grid is the working copy, and saving
 * or deleting changes it first and then writes it back whole. The lock on the typed-text box tells
 * the two kinds of save apart: unlocked means a new entry, locked a change to the current one. The
 * flag busy_ is set around moves of the grid's row made by the code, so that the row-change
 * handler does not refill the boxes or lock them again.
 */
#include "editoraids/frmWordCompleteSetup.h"

#include <algorithm>

#include "editoraids/frmWordCompleteOptions.h"
#include "editoraids/modWordComplete.h"
#include "platform/forms/User.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/frmGeneralOptions.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmWordCompleteSetup";
constexpr int kKeyDelete = 46;
constexpr long kButtonWidth = 1065;
constexpr long kButtonHeight = 345;

bool Blank(std::string_view text) { return vb::Trim(text).empty(); }

bool UseFormProperties() {
    return vb::CLng(settings::OptionText(modWordComplete::kUseFormProperties, "0")) != 0;
}

// A step that fails only because its control cannot take the focus now (error 5).
template <class F>
void SkippingInvalidCall(F&& step) {
    try {
        step();
    } catch (const vb::Error& e) {
        if (e.Number != 5) throw;
    }
}

}  // namespace

frmWordCompleteSetup& frmWordCompleteSetup::Open() { return modGeneral::WindowSlot<frmWordCompleteSetup>::Current(); }

void frmWordCompleteSetup::CloseDefault() { modGeneral::WindowSlot<frmWordCompleteSetup>::Release(); }

frmWordCompleteSetup* frmWordCompleteSetup::Current() { return modGeneral::WindowSlot<frmWordCompleteSetup>::Get(); }

frmWordCompleteSetup::frmWordCompleteSetup() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption("Word Complete Setup");
        SetBorderStyle(forms::vbSizable);
        SetKeyPreview(true);
        SetClientSize(kMinWidth - 120, kMinHeight - 690);
        fraCurrentWords.SetCaption("Current &Words");
        grdWords.SetCols(2);
        grdWords.SetRows(2);
        grdWords.SetFixedRows(1);
        grdWords.SetFixedCols(0);
        grdWords.SetVisible(false);
        lblTypedText.SetCaption("Typed Text:");
        txtTypedText.SetLocked(true);
        txtTypedText.SetTabStop(false);
        txtTypedText.SetBackColor(forms::vbButtonFace);
        lblCode.SetCaption("C&ode:");
        txtCode.SetMultiLine(true);
        cmdSave.SetCaption("&Save");
        cmdSave.SetEnabled(false);
        cmdClear.SetCaption("C&lear");
        cmdClear.SetEnabled(false);
        cmdNew.SetCaption("&New");
        lblStandardElements.SetCaption("Standard Ele&ments:");
        cmdAdd.SetCaption("Add");
        cmdClose.SetCaption("&Close");
        cmdClose.SetCancel(true);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuWordCompleteOptions.SetCaption("Wo&rd Complete Options");
        mnuGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContents.SetCaption("&Contents...");
        mnuContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuAbout.SetCaption("&About");
        // The designed places; Form_Resize lays out the rest.
        fraCurrentWords.Move(100, 60, kMinWidth - 200, kMinHeight - 1150);
        grdWords.Move(120, 240);
        lblTypedText.SetTop(240);
        txtTypedText.SetTop(435);
        txtTypedText.SetHeight(315);
        lblCode.SetTop(840);
        txtCode.SetTop(1035);
        lblTypedText.SetHeight(195);
        lblCode.SetHeight(195);
        lblStandardElements.SetHeight(195);
        imgcboStandardElements.SetHeight(330);
        long tab = 0;
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 &fraCurrentWords, &grdWords, &lblTypedText, &txtTypedText, &lblCode, &txtCode, &cmdSave, &cmdClear,
                 &cmdNew, &lblStandardElements, &imgcboStandardElements, &cmdAdd, &cmdClose})
            c->SetTabIndex(tab++);
    });
    grdWords.Click = [this] { grdWords_Click(); };
    // Without the busy_ test, the row change made by cmdNew_Click would run ShowCurrentRow and
    // lock the typed-text box just opened for a new entry.
    grdWords.RowColChange = [this] {
        if (!busy_) vb::Quietly([&] { ShowCurrentRow(); });
    };
    grdWords.KeyDown = [this](int& keyCode, int shift) { grdWords_KeyDown(keyCode, shift); };
    txtTypedText.Change = [this] { BoxesChanged(); };
    txtTypedText.GotFocus = [this] { txtTypedText_GotFocus(); };
    txtCode.Change = [this] { BoxesChanged(); };
    txtCode.KeyDown = [this](int& keyCode, int shift) { txtCode_KeyDown(keyCode, shift); };
    // Zeroing the character cancels the keystroke, so an element can be picked but not typed.
    imgcboStandardElements.KeyPress = [](int& keyAscii) { keyAscii = 0; };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdClear.Click = [this] { cmdClear_Click(); };
    cmdNew.Click = [this] { cmdNew_Click(); };
    cmdAdd.Click = [this] { cmdAdd_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    mnuExit.Click = [this] { cmdClose_Click(); };
    mnuWordCompleteOptions.Click = [this] { mnuWordCompleteOptions_Click(); };
    mnuGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuContents.Click = [this] {
        vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimWordComplete.html"); });
    };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

// ---- Loading ----------------------------------------------------------------------------------------

void frmWordCompleteSetup::Form_Load() {
    // Each step passes over an invalid call (5); any other error is told and ends the loading.
    auto step = [&](auto&& body) {
        try {
            body();
            return true;
        } catch (...) {
            vb::Error e = vb::ToError(std::current_exception());
            if (e.Number == 5) return true;
            vb::AppendSource(e, kForm, "Form_Load");
            vb::ReportError(e);
            return false;
        }
    };
    if (!step([&] { mnuAbout.SetCaption(modGeneral::GetAboutCaption()); })) return;
    if (!step([&] { modGeneral::LoadFormPosition(*this, kPositionId); })) return;
    if (!step([&] { Setup_Grid(); })) return;
    if (!step([&] {
            // An empty list leaves the grid untouched, so after the defaults are created the list
            // has to be loaded a second time to fill it.
            if (!modWordComplete::Load_Words(&grdWords).empty()) return;
            modGeneral::CreateDefaultsWordComplete();
            modWordComplete::Load_Words(&grdWords);
        }))
        return;
    if (!step([&] { LoadElements(); })) return;
    if (!step([&] {
            grdWords.SetVisible(true);
            // Load_Words leaves the cursor on the blank last row. busy_ holds back the row-change
            // handler during both moves, so the boxes are filled once, by the call at the end of
            // this step.
            busy_ = true;
            grdWords.SetRow(1);
            grdWords.SetCol(0);
            busy_ = false;
            grdWords.SetTopRow(1);
            ShowCurrentRow();
        }))
        return;
    if (!step([&] {
            Refresh();
            txtTypedText.SetTabStop(false);
        }))
        return;
    step([&] { tabText_ = modGeneral::VBTabSpaces(); });
}

void frmWordCompleteSetup::Form_Activate() {
    vb::Quietly([&] { grdWords.SetFocus(); });
}

void frmWordCompleteSetup::Setup_Grid() {
    vb::Reported(kForm, "Setup_Grid", [&] {
        grdWords.SetTextMatrix(0, 0, "Typed Text");
        grdWords.SetTextMatrix(0, 1, "VB Code");
        const long width = grdWords.Width() / 2 - 48;
        grdWords.SetColWidth(0, width);
        grdWords.SetColWidth(1, width);
    });
}

void frmWordCompleteSetup::LoadElements() {
    modGeneral::Load_StandardElements(imgcboStandardElements, true, false, true, true);
    // The option is read on each call, so switching it on in the options dialog brings the form
    // properties into the list when mnuWordCompleteOptions_Click calls this again.
    if (UseFormProperties()) LoadFormProperties();
}

void frmWordCompleteSetup::LoadFormProperties() {
    vb::Reported(kForm, "LoadFormProperties", [&] {
        for (const auto& name : modWordComplete::FormPropertyNames()) {
            // The same bracketed form that Complete_Word searches for, so an element added to the
            // code from this list can be replaced by the property's value on expansion.
            const std::string element = "<" + name + ">";
            imgcboStandardElements.Items().Add(-1, element, element);
        }
    });
}

// ---- The current row --------------------------------------------------------------------------------

void frmWordCompleteSetup::ShowCurrentRow() {
    const long row = grdWords.Row();
    // Text() is the cell under the cursor, in whichever column it stands. Update_Registry writes
    // no half-filled row, so on a saved entry either cell tells it from the blank row.
    if (!Blank(grdWords.Text())) {
        txtTypedText.SetLocked(true);
        txtTypedText.SetBackColor(forms::vbButtonFace);
        txtTypedText.SetTabStop(false);
        txtTypedText.SetText(grdWords.TextMatrix(row, 0));
        txtCode.SetText(grdWords.TextMatrix(row, 1));
        txtCode.SetLocked(false);
        // Has to come after the two SetText calls: BoxesChanged answers them and turns Save on
        // when both boxes are filled. cmdClose_Click takes an enabled Save as a sign of changes.
        cmdSave.SetEnabled(false);
        cmdClear.SetEnabled(true);
        cmdNew.SetEnabled(true);
        cmdAdd.SetEnabled(true);
        return;
    }
    txtTypedText.SetText("");
    txtCode.SetText("");
    txtTypedText.SetLocked(true);
    txtTypedText.SetTabStop(true);
    txtCode.SetLocked(true);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdSave, &cmdClear, &cmdNew, &cmdAdd})
        c->SetEnabled(false);
}

void frmWordCompleteSetup::grdWords_Click() {
    vb::Reported(kForm, "grdWords_Click", [&] { ShowCurrentRow(); });
}

void frmWordCompleteSetup::BoxesChanged() {
    vb::Quietly([&] {
        const bool both = !Blank(txtTypedText.Text()) && !Blank(txtCode.Text());
        cmdSave.SetEnabled(both);
        cmdClear.SetEnabled(both);
    });
}

void frmWordCompleteSetup::txtTypedText_GotFocus() {
    vb::Quietly([&] {
        // A locked box cannot be edited, so the focus is handed on to the code. This is why
        // cmdNew_Click unlocks the box before giving it the focus.
        if (txtTypedText.Locked()) txtCode.SetFocus();
        else modGeneral::SelectTextOnFocus(*this, txtTypedText);
    });
}

long frmWordCompleteSetup::RowOfTypedText(std::string_view typed, long except) const {
    // Starts below the heading row, which also leaves 0 free to mean no match. Blank cells are
    // passed over, so the blank last row cannot match. With "do" in row 3, a search for "DO"
    // returns 3.
    for (long row = 1; row < grdWords.Rows(); ++row) {
        if (row == except) continue;
        const std::string cell = grdWords.TextMatrix(row, 0);
        if (!Blank(cell) && vb::StrComp(cell, typed, vb::CompareMethod::Text) == 0) return row;
    }
    return 0;
}

// ---- Buttons ----------------------------------------------------------------------------------------

void frmWordCompleteSetup::cmdNew_Click() {
    vb::Reported(kForm, "cmdNew_Click", [&] {
        busy_ = true;
        // The unlocked box is what tells cmdSave_Click to append an entry instead of changing the
        // current row.
        txtTypedText.SetLocked(false);
        txtTypedText.SetBackColor(forms::vbWindowBackground);
        txtTypedText.SetTabStop(true);
        lblTypedText.SetCaption("&Typed Text:");
        grdWords.SetRow(grdWords.Rows() - 1);
        txtTypedText.SetText("");
        txtCode.SetText("");
        txtCode.SetLocked(false);
        SkippingInvalidCall([&] { txtTypedText.SetFocus(); });
        busy_ = false;
    });
    // An error inside the block skips its own reset, and a flag left on would make the boxes stop
    // following the grid.
    busy_ = false;
}

void frmWordCompleteSetup::cmdSave_Click() {
    vb::Reported(kForm, "cmdSave_Click", [&] {
        const std::string typed = txtTypedText.Text();
        const std::string code = txtCode.Text();
        if (Blank(typed) || Blank(code)) return;
        busy_ = true;
        if (!txtTypedText.Locked()) {
            // Turns the save down with the grid and the settings untouched. The box stays
            // unlocked, so the text can be corrected and saved again.
            auto refuse = [&](const std::string& message) {
                forms::Refuse(message, forms::vbOKOnly + forms::vbExclamation);
                vb::Quietly([&] { txtTypedText.SetFocus(); });
                busy_ = false;
            };
            // The length is taken without outer spaces: " a " counts as 1 and is refused, "do"
            // counts as 2 and passes.
            if (vb::Len(vb::Trim(typed)) < 2) return refuse("'Typed Text' should be 2 or more characters long!");
            // The store tells value names apart without regard to case: a second "DO" would overwrite "do".
            if (const long row = RowOfTypedText(typed, 0))
                return refuse("'Typed Text' " + typed + " is already in the list as " + grdWords.TextMatrix(row, 0) + "!");
            // The entry goes into the blank row and a new blank row is added below. With three
            // entries there are 5 rows: last is 4, the grid grows to 6, and row 5 becomes both the
            // blank row and the current one.
            const long last = grdWords.Rows() - 1;
            grdWords.SetTextMatrix(last, 0, typed);
            grdWords.SetTextMatrix(last, 1, code);
            grdWords.SetRows(last + 2);
            grdWords.SetRow(last + 1);
            SkippingInvalidCall([&] { grdWords.SetFocus(); });
            ShowCurrentRow();
        } else {
            const long row = grdWords.Row();
            grdWords.SetTextMatrix(row, 1, code);
            grdWords.SetTextMatrix(row, 0, typed);
        }
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        // Reads the rows from the grid, so the entry must already be there. After a completed run
        // it has also turned busy_ off.
        Update_Registry();
        txtTypedText.SetLocked(true);
        txtTypedText.SetBackColor(forms::vbButtonFace);
        lblTypedText.SetCaption("Typed Text:");
        ShowCurrentRow();
        cmdSave.SetEnabled(false);
        busy_ = false;
        txtTypedText.SetTabStop(false);
    });
    busy_ = false;
}

void frmWordCompleteSetup::Update_Registry() {
    vb::Reported(kForm, "Update_Registry", [&] {
        // One transaction: a failure part way leaves the list as it was, never half of it.
        registry::Transaction group;
        // Clearing the section first is what removes deleted entries and lets the rows be stored
        // again in grid order. An absent section can make the deletion fail, which is no reason to
        // stop.
        vb::Quietly([] { vb::DeleteSetting(globals::AppName, modWordComplete::kWordList); });
        grdWords.SetRedraw(false);
        const long current = grdWords.Row();
        for (long row = 1; row < grdWords.Rows(); ++row) {
            const std::string typed = grdWords.TextMatrix(row, 0);
            const std::string code = grdWords.TextMatrix(row, 1);
            if (Blank(typed) || Blank(code)) continue;
            vb::SaveSetting(globals::AppName, modWordComplete::kWordList, typed, code);
        }
        group.Commit();
        busy_ = true;
        grdWords.SetRow(current);
        busy_ = false;
        grdWords.SetRedraw(true);
    });
    vb::Quietly([&] { grdWords.SetRedraw(true); });
}

void frmWordCompleteSetup::grdWords_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyDelete) return;
    vb::Reported(kForm, "grdWords_KeyDown", [&] {
        // A list with one entry has 3 rows (heading, entry, blank), so the last entry cannot be
        // deleted; with two entries there are 4 and deletion goes on. An emptied list would be
        // filled with the defaults at the next load.
        if (Blank(grdWords.Text()) || grdWords.Rows() <= 3) return;
        if (forms::MsgBox("Are you sure you want to remove this entry?", forms::vbYesNo + forms::vbExclamation) !=
            forms::vbYes)
            return;
        // Removed from the grid first, because Update_Registry stores whatever the grid still
        // holds.
        grdWords.RemoveItem(grdWords.Row());
        SkippingInvalidCall([&] { grdWords.SetFocus(); });
        ShowCurrentRow();
        Update_Registry();
    });
}

// Empties the code box only; the typed text, the grid's row and the stored entry stay as they are.
// Each step stands alone, so a focus that cannot be set does not stop the buttons from being
// turned off.
void frmWordCompleteSetup::cmdClear_Click() {
    vb::Quietly([&] { txtCode.SetText(""); });
    vb::Quietly([&] { txtCode.SetFocus(); });
    vb::Quietly([&] {
        cmdSave.SetEnabled(false);
        cmdClear.SetEnabled(false);
    });
}

// The element goes in at the code box's caret, over its selection; the clipboard is left alone.
void frmWordCompleteSetup::cmdAdd_Click() {
    vb::Quietly([&] {
        const forms::ComboItem* item = imgcboStandardElements.SelectedItem();
        if (!item) return;
        const std::string element = item->Text;
        vb::Quietly([&] { txtCode.SetFocus(); });
        txtCode.SetSelText(element);
    });
}

void frmWordCompleteSetup::txtCode_KeyDown(int& keyCode, int shift) {
    modGeneral::TypeTabAsSpaces(txtCode, keyCode, shift, tabText_);
}

void frmWordCompleteSetup::cmdClose_Click() {
    vb::Quietly([&] {
        const bool confirm = vb::CLng(settings::OptionText(settings::option::kConfirmCancel, "0")) == 1;
        // An enabled Save stands for unsaved changes. The question comes only when the option is 1
        // as well; a missing option reads as 0 and the window closes at once.
        if (confirm && cmdSave.Enabled() &&
            forms::MsgBox("You have made changes, are you sure?", forms::vbYesNo + forms::vbExclamation) ==
                forms::vbNo)
            return;
        Unload();
    });
}

void frmWordCompleteSetup::mnuWordCompleteOptions_Click() {
    vb::Quietly([&] {
        frmWordCompleteOptions options;
        // Modal, so the element list is reloaded only after the dialog has closed. Each step has
        // its own guard, so a failure in one does not skip the next.
        vb::Quietly([&] { options.Show(forms::vbModal, this); });
        vb::Quietly([&] { options.Release(); });
        vb::Quietly([&] { LoadElements(); });
    });
}

// ---- Layout -----------------------------------------------------------------------------------------

void frmWordCompleteSetup::Form_Resize() {
    if (WindowState() == forms::vbMinimized) return;
    vb::Quietly([&] {
        if (WindowState() != forms::vbNormal) return;
        KeepMinimumSize(kMinWidth, kMinHeight);
    });
    vb::Quietly([&] {
        // Read after KeepMinimumSize, so that a window dragged too small is laid out at its
        // corrected size.
        const long w = Width(), h = Height();
        fraCurrentWords.Move(fraCurrentWords.Left(), fraCurrentWords.Top(), w - 200, h - 1150);
        // Multiplying first matters, as 35 / 100 alone is 0 in whole numbers. At the smallest
        // size, 9850 by 6550, the grid becomes 3447 wide and 5050 high.
        grdWords.Move(grdWords.Left(), grdWords.Top(), w * 35 / 100, fraCurrentWords.Height() - 350);
        grdWords.SetColWidth(0, grdWords.Width() / 2 - 48);
        grdWords.SetColWidth(1, grdWords.Width() / 2 - 48);
        const long left = grdWords.Left() + grdWords.Width() + 60;
        const long width = w - (grdWords.Left() + grdWords.Width() + 365);
        lblTypedText.Move(left, lblTypedText.Top(), width);
        txtTypedText.Move(left, txtTypedText.Top(), width);
        lblCode.Move(left, lblCode.Top(), width);
        // The 1950 makes room for the typed text above and for the buttons, label and combo below:
        // a grid 5050 high gives a box 3100 high and puts the buttons at 1035 + 3100 + 50 = 4185.
        txtCode.Move(left, txtCode.Top(), width, grdWords.Height() - 1950);
        const long row = txtCode.Top() + txtCode.Height() + 50;
        cmdSave.Move(left, row, kButtonWidth, kButtonHeight);
        cmdClear.Move(left + 1115, row, kButtonWidth, kButtonHeight);
        cmdNew.Move(left + 2 * 1115, row, kButtonWidth, kButtonHeight);
        lblStandardElements.Move(left, row + 450, width);
        // Counted up from the grid's lower edge, so the combo ends level with it: 240 + 5050 - 330
        // = 4960.
        const long boxTop = grdWords.Top() + grdWords.Height() - imgcboStandardElements.Height();
        imgcboStandardElements.Move(left, boxTop, width - (kButtonWidth + 75));
        cmdAdd.Move(left + width - kButtonWidth, boxTop, kButtonWidth, kButtonHeight);
        cmdClose.Move(w - 1350, fraCurrentWords.Top() + fraCurrentWords.Height() + 60, 1215, kButtonHeight);
    });
}
