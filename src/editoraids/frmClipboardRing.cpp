/*
 * Shows the clipboard ring's texts in a list and puts the chosen one into the code window or on
 * the system clipboard. The opener fills vbInstance and Ring, then calls SetUpForm, which turns
 * the ring into list rows, and shows the form. From then on the commands work from the selected
 * row, not from Ring. Both paste commands finish their work first, then save the position and
 * unload, because unloading empties the ring and the list.
 */
#include "editoraids/frmClipboardRing.h"

#include <cstdio>

#include "platform/forms/User.h"
#include "platform/os/Clipboard.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "settings/frmGeneralOptions.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmClipboardRing";
// An error with this number, raised while the module is being changed, is answered with the
// read-only warning instead of an error report.
constexpr long kReadOnly = 40198;
constexpr long kSlots = 15;
constexpr long kButtonWidth = 1335;
constexpr long kButtonHeight = 345;

// The leading zero keeps the numbers in order when the column is sorted as text: "02" comes before
// "10", where "2" would come after it.
std::string TwoDigits(long n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02ld", n);
    return buffer;
}

void WarnReadOnly(const std::string& name) {
    forms::Refuse("Either the file " + name + " is readonly or it's checked in within Source Code control.",
                  forms::vbOKOnly + forms::vbExclamation);
}

// The component's designer file (.frm, .ctl, .pag, in any case) is read-only on disk.
bool DesignerFileReadOnly(const vbide::VBComponent& component) {
    const long count = component.FileCount();
    // Nothing to examine when the component has no file or the first file count reaches names an
    // empty one, as with a component not yet saved; it then counts as writable.
    if (count == 0 || component.FileNames(count).empty()) return false;
    for (long i = 1; i <= count; ++i) {
        const std::string file = vb::LCase(vb::Trim(component.FileNames(i)));
        const std::string ending = vb::Right(file, 4);
        if (ending != ".frm" && ending != ".ctl" && ending != ".pag") continue;
        bool readOnly = false;
        // A file that cannot be examined is not refused.
        vb::Quietly([&] { readOnly = modGeneral::IsFileReadOnly(component.FileNames(i)); });
        // The first designer file decides, and later files are not looked at. A component without
        // one, such as a plain module, gives false here; for it, the warning can still come from
        // the error caught in UpdateAppWithClipboardData.
        return readOnly;
    }
    return false;
}

}  // namespace

frmClipboardRing::frmClipboardRing() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption("Clipboard Ring");
        SetBorderStyle(forms::vbSizable);
        // Lets the form see keys before the control that has the focus, which Form_KeyDown needs
        // to catch F1.
        SetKeyPreview(true);
        SetClientSize(kMinWidth - 120, kMinHeight - 690);
        fraClipboard.SetCaption("C&lipboard Items");
        fraClipboard.Move(60, 0, kMinWidth - 240, kMinHeight - 1230);
        lvwClipboard.SetView(forms::lvwReport);
        lvwClipboard.SetFullRowSelect(true);
        lvwClipboard.SetHideSelection(false);
        lvwClipboard.SetLabelEdit(forms::lvwManual);
        lvwClipboard.Columns().Add(-1, "No", "No", 495);
        lvwClipboard.Columns().Add(-1, "Text", "Text");
        lvwClipboard.Move(120, 240);
        cmdSet.SetCaption("&Paste - Code");
        cmdPasteClipboard.SetCaption("P&aste - Clipboard");
        // Hidden until LoadClipboardRing shows it.
        cmdPasteClipboard.SetVisible(false);
        cmdView.SetCaption("&View");
        cmdClose.SetCaption("&Close");
        cmdClose.SetCancel(true);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuFileGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuHelpContents.SetCaption("&Contents...");
        mnuHelpContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuHelpAbout.SetCaption("&About");
        long tab = 0;
        for (forms::Control* c : std::initializer_list<forms::Control*>{&fraClipboard, &lvwClipboard, &cmdSet,
                                                                        &cmdPasteClipboard, &cmdView, &cmdClose})
            c->SetTabIndex(tab++);
    });
    cmdSet.Click = [this] { cmdSet_Click(); };
    lvwClipboard.DblClick = [this] { cmdSet_Click(); };
    cmdPasteClipboard.Click = [this] { cmdPasteClipboard_Click(); };
    cmdView.Click = [this] { cmdView_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    mnuExit.Click = [this] { cmdClose_Click(); };
    lvwClipboard.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    lvwClipboard.ColumnClick = [this](forms::ColumnHeader& column) {
        vb::Quietly([&] {
            // The direction flips on every header click, also when the click moves to another
            // column.
            lvwClipboard.SetSortOrder(lvwClipboard.SortOrder() == forms::lvwAscending ? forms::lvwDescending
                                                                                      : forms::lvwAscending);
            // Columns count from 1 and sort keys from 0: "No" is key 0 and "Text" is key 1.
            lvwClipboard.SetSortKey(column.Index - 1);
            lvwClipboard.SetSorted(true);
            lvwClipboard.Sort();
        });
    };
    mnuFileGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuHelpContents.Click = [this] {
        vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "ClipboardRing.Html"); });
    };
    mnuHelpAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

void frmClipboardRing::Form_Load() {
    vb::Quietly([&] { lvwClipboard.Items().Clear(); });
    vb::Quietly([&] { mnuHelpAbout.SetCaption(modGeneral::GetAboutCaption()); });
}

void frmClipboardRing::Form_Unload(int&) {
    // Nothing of the ring outlives the dialog's showing.
    Ring.clear();
    vb::Quietly([&] { lvwClipboard.Items().Clear(); });
}

// The answer is true for an empty ring as well, so the dialog still opens, with View and both
// paste buttons disabled.
bool frmClipboardRing::SetUpForm() {
    LoadClipboardRing();
    return true;
}

void frmClipboardRing::LoadClipboardRing() {
    vb::Reported(kForm, "LoadClipboardRing", [&] {
        lvwClipboard.Items().Clear();
        for (long slot = 1; slot <= kSlots && slot <= static_cast<long>(Ring.size()); ++slot) {
            const std::string& text = Ring[static_cast<std::size_t>(slot - 1)];
            // Blank slots get no row, but the others keep their slot number: with slots 1 and 3
            // filled, the list shows 01 and 03.
            if (vb::Trim(text).empty()) continue;
            auto& item = lvwClipboard.Items().Add(-1, modGeneral::MakeKey(std::to_string(slot)), TwoDigits(slot));
            item.SetSubItems(1, text);
        }
        cmdPasteClipboard.SetVisible(true);
        const bool any = lvwClipboard.Items().Count() > 0;
        for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdView, &cmdPasteClipboard, &cmdSet})
            c->SetEnabled(any);
        // With the first row selected, the buttons have an entry to work on as soon as the dialog
        // opens.
        if (any) lvwClipboard.SetSelectedItem(&lvwClipboard.Items()(1));
    });
}

std::string frmClipboardRing::SelectedText() const {
    const auto* item = lvwClipboard.SelectedItem();
    // The sub-item holds the whole text of the slot, so the list itself is the source for pasting.
    return item ? item->SubItems(1) : std::string{};
}

void frmClipboardRing::SavePosition() {
    // A minimized or maximized window is not saved, so the stored position is that of a normal
    // window.
    if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
}

void frmClipboardRing::UpdateAppWithClipboardData() {
    // Declared outside the try so that the handler can still name the component in its warning.
    std::shared_ptr<vbide::VBComponent> component;
    try {
        if (!vbInstance || !lvwClipboard.SelectedItem()) return;
        component = vbInstance->SelectedVBComponent();
        if (!component) return;
        // Asked before the module is touched, so a read-only designer file leaves the code
        // unchanged.
        if (DesignerFileReadOnly(*component)) {
            WarnReadOnly(component->Name());
            return;
        }
        auto module = component->CodeModule();
        auto pane = module->CodePane();
        long line = 0, column = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(line, column, endLine, endColumn);
        const std::string entry = SelectedText();
        if (line > module->CountOfLines()) {
            // A module without that line (one without lines): the entry becomes its last lines.
            module->InsertLines(module->CountOfLines() + 1, entry);
            return;
        }
        const std::string text = module->Lines(line, 1);
        // At the caret: column c lies just left of the line's c-th character.
        const long head = std::max(0L, column - 1);
        // With "abcd" and column 3, head is 2 and the line becomes "ab", the entry, "cd". A caret
        // beyond the end of the text appends the entry. Only the start of the selection is used,
        // so selected text stays in place.
        module->ReplaceLine(line, vb::Left(text, head) + entry + vb::Mid(text, head + 1));
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == kReadOnly) {
            WarnReadOnly(component ? component->Name() : std::string{});
            return;
        }
        vb::AppendSource(e, kForm, "UpdateAppWithClipboardData");
        vb::ReportError(e);
    }
}

void frmClipboardRing::cmdSet_Click() {
    vb::Reported(kForm, "cmdSet_Click", [&] {
        // A read-only warning or a missing selection returns normally from this call, so the
        // dialog closes then too.
        UpdateAppWithClipboardData();
        SavePosition();
        Unload();
    });
}

void frmClipboardRing::cmdPasteClipboard_Click() {
    vb::Reported(kForm, "cmdPasteClipboard_Click", [&] {
        // Taken before anything else, as Unload clears the list the text comes from.
        const std::string text = SelectedText();
        os::Clipboard::Clear();
        os::Clipboard::SetText(text, os::vbCFText);
        SavePosition();
        Unload();
    });
}

void frmClipboardRing::cmdView_Click() {
    vb::Quietly([&] {
        const auto* item = lvwClipboard.SelectedItem();
        if (!item) return;
        forms::MsgBox(item->SubItems(1), forms::vbOKOnly, "Clipboard Ring - Item " + item->Text());
    });
}

void frmClipboardRing::cmdClose_Click() {
    vb::Quietly([&] { Unload(); });
}

void frmClipboardRing::Form_KeyDown(int& keyCode, int) {
    if (keyCode != 112) return;
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "ClipboardRing.Html"); });
    keyCode = 0;  // the Help menu's own F1 shortcut does not open it a second time
}

void frmClipboardRing::Form_Resize() {
    if (WindowState() == forms::vbMinimized) return;
    vb::Quietly([&] {
        // The minimum size is applied to a normal window only; a maximized one goes straight to
        // the layout below.
        if (WindowState() != forms::vbNormal) return;
        KeepMinimumSize(kMinWidth, kMinHeight);
    });
    vb::Quietly([&] {
        // Redrawing is off while the controls move and is turned on again at the end, so the steps
        // in between are not painted.
        os::SendMessage(hWnd(), os::WM_SETREDRAW, 0);
        const long w = ScaleWidth(), h = ScaleHeight();
        // Top of the button row, 60 above the bottom edge: a height of 3000 gives 3000 - 345 - 60
        // = 2595. The frame then ends at 2535, 60 above the buttons.
        const long row = h - kButtonHeight - 60;
        fraClipboard.Move(60, 0, w - 120, row - 60);
        lvwClipboard.Move(120, 240, fraClipboard.Width() - 240, fraClipboard.Height() - 360);
        // The text column takes the width that the number column leaves, less 100.
        lvwClipboard.Columns()(2).Width = lvwClipboard.Width() - lvwClipboard.Columns()(1).Width - 100;
        long left = w - 60;
        // Placed from the right edge leftwards, so Close is rightmost and "Paste - Code" leftmost.
        // With a width of 6000, Close starts at 5940 - 975 = 4965 and View at 4965 - 60 - 975 =
        // 3930.
        for (forms::CommandButton* b : {&cmdClose, &cmdView, &cmdPasteClipboard, &cmdSet}) {
            const long width = b == &cmdClose || b == &cmdView ? 975 : kButtonWidth;
            left -= width;
            b->Move(left, row, width, kButtonHeight);
            left -= 60;
        }
        os::SendMessage(hWnd(), os::WM_SETREDRAW, 1);
    });
}
