/*
 * Edits the stored table of captions and access keys in a list and writes it back on Save.
 * Form_Load sets the tick box from the stored option; that raises chkStandardKeys_Click, which
 * reads the table on the first tick and switches the editing controls. cmdUpdate_Click,
 * cmdClear_Click and the Delete key then change rows in the list alone, and SaveAccessKeys hands
 * the whole list to modFormToolsStore. Two pieces of state tie the handlers together: tableLoaded_
 * decides whether Save may replace the table, and the enabled state of cmdSave doubles as the mark
 * for unsaved changes.
 */
#include "formtools/frmAutoAccessKeysOptions.h"

#include <string>
#include <string_view>

#include "formtools/modFormToolsStore.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/modGeneral.h"
#include "shared/WindowPositions.h"

namespace {
constexpr std::string_view kPositionId = modGeneral::PositionOf("rthg5sdfgdfgsd").id;
constexpr long kMinWidth = 4950;
constexpr long kMinHeight = 4920;
constexpr long kKeyColumnWidth = 1500;
constexpr int kF1 = 112;
constexpr int kDelete = 46;

// The general option "If changes made on form, Confirm Cancel" read as the number 1.
bool ConfirmCancel() {
    // Stays false, so no question is asked, when the read or the conversion below does not finish.
    bool confirm = false;
    vb::Quietly([&] {
        confirm = vb::CDbl(settings::OptionText(settings::option::kConfirmCancel, "0")) == 1;
    });
    return confirm;
}
}  // namespace

frmAutoAccessKeysOptions::frmAutoAccessKeysOptions() : Form("frmAutoAccessKeysOptions") {
    Design([&] {
        SetCaption("Auto Access Keys");
        SetKeyPreview(true);
        Move(0, 0, kMinWidth, kMinHeight);
        fraDefaults.SetCaption("Stan&dard Access Keys");
        fraDefaults.Move(60, 0, 4755, 4030);
        chkStandardKeys.SetCaption("Appl&y Standard Access Keys");
        chkStandardKeys.Move(90, 270, 3015, 255);
        lvwStandardAccessKeys.SetView(forms::lvwReport);
        lvwStandardAccessKeys.SetLabelEdit(forms::lvwManual);
        lvwStandardAccessKeys.SetFullRowSelect(true);
        lvwStandardAccessKeys.SetHideSelection(false);
        // 4575 is the list's width: 1500 for the key column and 75 to spare leave 3000 for the
        // caption. Layout keeps the same split.
        lvwStandardAccessKeys.Columns().Add(-1, "Caption", "Caption", 4575 - (kKeyColumnWidth + 75));
        lvwStandardAccessKeys.Columns().Add(-1, "Access Key", "Access Key", kKeyColumnWidth);
        lvwStandardAccessKeys.Move(90, 600, 4575, 2630);
        lvwStandardAccessKeys.SetEnabled(false);
        lblMenuItem.SetCaption("Ca&ption:");
        lblMenuItem.Move(90, 3260, 1452, 195);
        txtMenuItem.SetMaxLength(100);
        txtMenuItem.Move(90, 3535, 1452, 315);
        txtMenuItem.SetEnabled(false);
        lblHotKey.SetCaption("&Key:");
        lblHotKey.Move(1602, 3260, 495, 195);
        txtAccessKey.SetMaxLength(1);
        txtAccessKey.Move(1602, 3535, 375, 315);
        txtAccessKey.SetEnabled(false);
        cmdUpdate.SetCaption("&Update");
        cmdUpdate.Move(2190, 3535, 1215, 315);
        cmdUpdate.SetEnabled(false);
        cmdClear.SetCaption("C&lear");
        cmdClear.Move(3450, 3535, 1215, 315);
        cmdClear.SetEnabled(false);
        cmdSave.SetCaption("&Save");
        cmdSave.Move(2460, 4090, 1095, 345);
        cmdSave.SetEnabled(false);
        cmdClose.SetCaption("&Close");
        cmdClose.SetCancel(true);
        cmdClose.Move(3720, 4090, 1095, 345);
    });
    chkStandardKeys.Click = [this] { chkStandardKeys_Click(); };
    lvwStandardAccessKeys.Click = [this] { lvwStandardAccessKeys_Click(); };
    lvwStandardAccessKeys.KeyDown = [this](int& keyCode, int) { lvwStandardAccessKeys_KeyDown(keyCode); };
    lvwStandardAccessKeys.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    for (forms::TextBox* box : {&txtMenuItem, &txtAccessKey}) {
        box->Change = [this] { vb::Quietly([&] { cmdUpdate.SetEnabled(true); }); };
        box->GotFocus = [this, box] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, *box); }); };
    }
    txtAccessKey.KeyPress = [](int& keyAscii) { keyAscii = modGeneral::IdentifierChars_Only(keyAscii); };
    txtMenuItem.KeyPress = [](int& keyAscii) {
        if (keyAscii != '.' && keyAscii != ' ') keyAscii = modGeneral::IdentifierChars_Only(keyAscii);
    };
    cmdUpdate.Click = [this] { cmdUpdate_Click(); };
    cmdClear.Click = [this] { cmdClear_Click(); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
}

void frmAutoAccessKeysOptions::Form_Load() {
    Set_Options();
    // Must follow Set_Options, whose change of the tick box raises the Click that enables Save;
    // otherwise a freshly opened dialog would count as changed.
    vb::Quietly([&] { cmdSave.SetEnabled(false); });
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
}

void frmAutoAccessKeysOptions::Set_Options() {
    vb::Reported(Name(), "Set_Options", [&] {
        // Setting the box raises its Click, which enables the editing controls and reads the table.
        chkStandardKeys.SetValue(static_cast<int>(modFormToolsStore::ApplyStandardAccessKeys()));
    });
}

// Appends to the list without clearing it, so it must not run again once the table is in;
// chkStandardKeys_Click checks tableLoaded_ for that.
void frmAutoAccessKeysOptions::LoadStandardAccessKeys() {
    vb::Reported(Name(), "LoadStandardAccessKeys", [&] {
        const auto rows = modFormToolsStore::LoadStandardAccessKeys();
        for (const auto& [caption, key] : rows) {
            lvwStandardAccessKeys.Items().Add(-1, {}, caption).SetSubItems(1, key);
        }
        // Set after the last row: a read that fails part way leaves it false, and Save then keeps
        // the stored table instead of replacing it with an incomplete list.
        tableLoaded_ = true;
    });
}

void frmAutoAccessKeysOptions::SaveAccessKeys() {
    vb::Reported(Name(), "SaveAccessKeys", [&] {
        modFormToolsStore::SaveApplyStandardAccessKeys(chkStandardKeys.Value());
        // A loaded list that has been emptied is still written, so Clear followed by Save stores
        // an empty table.
        if (tableLoaded_) {
            modFormToolsStore::AccessKeys rows;
            for (const auto& item : lvwStandardAccessKeys.Items()) rows.emplace_back(item->Text(), item->SubItems(1));
            modFormToolsStore::SaveStandardAccessKeys(rows);
        }
        // Reached once the store calls have returned; a failure there leaves Save enabled and the
        // changes still marked as unsaved.
        cmdSave.SetEnabled(false);
        cmdClose.SetFocus();
    });
}

void frmAutoAccessKeysOptions::chkStandardKeys_Click() {
    vb::ResumeNext step;
    const bool on = chkStandardKeys.Value() == forms::vbChecked;
    step([&] {
        // Unticking and ticking again keeps the rows edited so far, since a loaded table is not
        // read again.
        if (on && !tableLoaded_) LoadStandardAccessKeys();
    });
    step([&] { lvwStandardAccessKeys.SetEnabled(on); });
    step([&] { txtMenuItem.SetEnabled(on); });
    step([&] { txtAccessKey.SetEnabled(on); });
    step([&] { cmdClear.SetEnabled(on); });
    step([&] {
        // Ticking does not enable Update; a change in one of the two text boxes does that.
        if (!on) cmdUpdate.SetEnabled(false);
    });
    step([&] { cmdSave.SetEnabled(true); });
}

// Copies the row into the boxes for editing. cmdUpdate_Click finds its row by caption, so a new
// key changes this row, while a caption that differs by more than case adds or changes another
// one.
void frmAutoAccessKeysOptions::lvwStandardAccessKeys_Click() {
    vb::Quietly([&] {
        if (lvwStandardAccessKeys.Items().Count() == 0) return;
        const forms::ListItem* row = lvwStandardAccessKeys.SelectedItem();
        if (!row) return;
        txtMenuItem.SetText(row->Text());
        txtAccessKey.SetText(row->SubItems(1));
    });
}

void frmAutoAccessKeysOptions::lvwStandardAccessKeys_KeyDown(int keyCode) {
    if (keyCode != kDelete) return;
    vb::Reported(Name(), "lvwStandardAccessKeys_KeyDown", [&] {
        auto& items = lvwStandardAccessKeys.Items();
        forms::ListItem* row = lvwStandardAccessKeys.SelectedItem();
        if (items.Count() == 0 || !row) return;
        const long answer = forms::MsgBox("Are you sure you want to delete the access key for the caption '" +
                                              row->Text() + "'?",
                                          forms::vbYesNo + forms::vbQuestion);
        if (answer != forms::vbYes) return;
        // Read before Remove, since the row must not be used once it has left the list.
        const long index = row->Index;
        items.Remove(index);
        txtMenuItem.SetText("");
        txtAccessKey.SetText("");
        // The row that took the removed row's place becomes current, or the new last row.
        if (items.Count() > 0) {
            // Of three rows, removing row 1 selects the new row 1; removing row 3 leaves two, so
            // row 2 is selected.
            lvwStandardAccessKeys.SetSelectedItem(&items.Item(index <= items.Count() ? index : items.Count()));
        }
        lvwStandardAccessKeys.Refresh();
        cmdSave.SetEnabled(true);
    });
}

void frmAutoAccessKeysOptions::cmdUpdate_Click() {
    vb::Reported(Name(), "cmdUpdate_Click", [&] {
        auto refuse = [](std::string_view prompt, forms::TextBox& box) {
            forms::Refuse(prompt, forms::vbOKOnly + forms::vbExclamation);
            vb::Quietly([&] { box.SetFocus(); });
        };
        const std::string caption = txtMenuItem.Text();
        const std::string key = txtAccessKey.Text();
        // The blank tests come first because searching a caption for an empty key succeeds at
        // position 0. Trim serves these tests alone; the texts are stored as typed.
        if (vb::Trim(caption).empty()) return refuse("You need to enter a menu caption!", txtMenuItem);
        if (vb::Trim(key).empty()) return refuse("You need to enter an access key!", txtAccessKey);
        // This search respects case: for the caption File the key F passes and f is refused.
        if (caption.find(key) == std::string::npos) return refuse("Access key is not in the caption!", txtAccessKey);

        auto& items = lvwStandardAccessKeys.Items();
        forms::ListItem* found = nullptr;
        for (auto& item : items) {
            // Captions are matched without regard to case, so entering file with a key changes the
            // row File and keeps its spelling.
            if (vb::UCase(item->Text()) == vb::UCase(caption)) {
                found = item.get();
                break;
            }
        }
        if (found) {
            found->SetSubItems(1, key);
        } else {
            items.Add(-1, {}, caption).SetSubItems(1, key);
        }
        txtMenuItem.SetText("");
        txtAccessKey.SetText("");
        // Comes after the boxes are emptied, since their Change handler enables Update.
        cmdUpdate.SetEnabled(false);
        cmdSave.SetEnabled(true);
    });
}

void frmAutoAccessKeysOptions::cmdClear_Click() {
    vb::ResumeNext step;
    step([&] { lvwStandardAccessKeys.Items().Clear(); });
    step([&] { txtMenuItem.SetText(""); });
    step([&] { txtAccessKey.SetText(""); });
    step([&] { cmdSave.SetEnabled(true); });
}

void frmAutoAccessKeysOptions::cmdSave_Click() {
    vb::Reported(Name(), "cmdSave_Click", [&] {
        SaveAccessKeys();
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
}

void frmAutoAccessKeysOptions::cmdClose_Click() {
    vb::Quietly([&] {
        // The enabled Save button stands for unsaved changes. The message box is the last test, so
        // it appears when the option and the changes both call for it; No keeps the dialog open.
        if (ConfirmCancel() && cmdSave.Enabled() &&
            forms::MsgBox("You have made changes, Are you sure?", forms::vbYesNo + forms::vbExclamation) == forms::vbNo) {
            return;
        }
        Hide();
    });
}

void frmAutoAccessKeysOptions::Form_KeyDown(int& keyCode, int /*shift*/) {
    if (keyCode == kF1) vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "AutoAccessKeysOptions.html"); });
}

void frmAutoAccessKeysOptions::Form_Resize() { Layout(); }

// Works out the places from the window size with the constructor's distances. At the minimum of
// 4950 by 4920 the frame gets 4755 by 4030 and the list 4575 by 2630, the same as in the design.
void frmAutoAccessKeysOptions::Layout() {
    if (WindowState() == forms::vbMinimized) return;
    vb::ResumeNext step;
    step([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    vb::Quietly([&] { modGeneral::LockRedraw(static_cast<long>(hWnd()), true); });
    step([&] {
        const long frameWidth = Width() - 195;
        const long frameHeight = Height() - 890;
        fraDefaults.Move(fraDefaults.Left(), fraDefaults.Top(), frameWidth, frameHeight);
        const long listWidth = frameWidth - 180;
        const long listHeight = frameHeight - 1400;
        lvwStandardAccessKeys.Move(lvwStandardAccessKeys.Left(), lvwStandardAccessKeys.Top(), listWidth, listHeight);
        auto& columns = lvwStandardAccessKeys.Columns();
        columns.Item(1).Width = listWidth - (columns.Item(2).Width + 75);
        const long labelTop = lvwStandardAccessKeys.Top() + listHeight + 30;
        lblMenuItem.SetTop(labelTop);
        lblHotKey.SetTop(labelTop);
        const long boxTop = labelTop + 275;
        const long clearLeft = frameWidth - 1305;
        cmdClear.Move(clearLeft, boxTop);
        cmdUpdate.Move(clearLeft - 1260, boxTop);
        // The caption box takes 70 percent of what the list's width leaves after 2500: (4575 -
        // 2500) * 0.7 = 1452.5, which CLng rounds to the even 1452. The key box then starts at 90
        // + 1452 + 60 = 1602.
        const long captionWidth = vb::CLng(0.7 * static_cast<double>(listWidth - 2500));
        txtMenuItem.Move(txtMenuItem.Left(), boxTop, captionWidth);
        lblMenuItem.SetWidth(captionWidth);
        const long keyLeft = txtMenuItem.Left() + captionWidth + 60;
        txtAccessKey.Move(keyLeft, boxTop);
        lblHotKey.SetLeft(keyLeft);
        const long closeLeft = Width() - 1230;
        const long buttonTop = fraDefaults.Top() + frameHeight + 60;
        cmdClose.Move(closeLeft, buttonTop);
        cmdSave.Move(closeLeft - 1260, buttonTop);
    });
    // Kept outside the layout step, so that a failure in it does not skip turning redraw back on.
    vb::Quietly([&] { modGeneral::LockRedraw(static_cast<long>(hWnd()), false); });
}
