// The Variable Prefixes page: the prefix table edited row by row; OK writes it whole.
#include "platform/forms/User.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Strings.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptions.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"

namespace {
// Keeps the prefix table in a list view whose rows hold the prefix as their text and the type as
// sub-item 1, with two text boxes as the editor of one row. A click copies the selected row into
// the boxes, Update writes the boxes back to the row of that type or adds one, and the Delete key
// removes the selected row. These edits change the list alone. Restoring the defaults is
// different: it rewrites the stored section at once and then reloads the list from it.
constexpr std::string_view kForm = "frmGeneralOptions";
}

// Appends to whatever the list holds, so a caller that reloads has to clear the rows first, as
// cmdRestore_Click does.
void frmGeneralOptions::LoadVariablePrefixes() {
    vb::Reported(kForm, "LoadVariablePrefixes", [&] {
        for (const auto& [prefix, type] : vb::GetAllSettings(globals::AppName, settings::kVariablePrefixes)) {
            forms::ListItem& item = lvwVariablePrefixes.Items().Add(-1, {}, prefix);
            item.SetSubItems(1, type);
        }
    });
}

void frmGeneralOptions::lvwVariablePrefixes_Click() {
    vb::Quietly([&] {
        if (lvwVariablePrefixes.Items().Count() < 1) return;
        forms::ListItem* item = lvwVariablePrefixes.SelectedItem();
        if (!item) return;
        txtVariablePrefix.SetText(item->Text());
        txtVariableType.SetText(item->SubItems(1));
    });
}

void frmGeneralOptions::lvwVariablePrefixes_KeyDown(int& keyCode, int) {
    // 46 is the virtual-key code of the Delete key.
    if (keyCode != 46) return;
    vb::Reported(kForm, "lvwVariablePrefixes_KeyDown", [&] {
        forms::ListItems& rows = lvwVariablePrefixes.Items();
        if (rows.Count() == 1) {
            forms::Refuse("Must have at least 1 prefix defined!", forms::vbExclamation);
            return;
        }
        if (rows.Count() == 0) return;
        forms::ListItem* item = lvwVariablePrefixes.SelectedItem();
        if (!item) return;
        if (forms::MsgBox("Are you sure you want to delete the type '" + item->SubItems(1) + "'?",
                          forms::vbQuestion | forms::vbYesNo) != forms::vbYes)
            return;
        // The index is read before Remove because item refers to the row that goes away.
        // Afterwards the same index names the row that followed, and std::min steps back when the
        // last row was deleted: of 5 rows, deleting row 2 selects the new row 2, deleting row 5
        // selects row 4.
        const long index = item->Index;
        rows.Remove(forms::ItemRef{index});
        txtVariablePrefix.SetText("");
        txtVariableType.SetText("");
        if (rows.Count() > 0) lvwVariablePrefixes.SetSelectedItem(&rows(std::min(index, rows.Count())));
        Refresh();
    });
}

void frmGeneralOptions::cmdUpdate_Click() {
    vb::Reported(kForm, "cmdUpdate_Click", [&] {
        // Cleared at each click and set by either refusal below, so it tells whether the latest
        // click was turned down for an empty box.
        prefixUpdateFailed_ = false;
        SaveWindowPosition();
        if (vb::Trim(txtVariablePrefix.Text()).empty()) {
            forms::Refuse("You need to enter a prefix!", forms::vbExclamation | forms::vbOKOnly);
            // A failing SetFocus is swallowed here so that the flag on the next line is still set.
            vb::Quietly([&] { txtVariablePrefix.SetFocus(); });
            prefixUpdateFailed_ = true;
            return;
        }
        if (vb::Trim(txtVariableType.Text()).empty()) {
            forms::Refuse("You need to enter a type!", forms::vbExclamation | forms::vbOKOnly);
            vb::Quietly([&] { txtVariableType.SetFocus(); });
            prefixUpdateFailed_ = true;
            return;
        }
        // Trimming serves the emptiness tests only; the texts go into the row as typed, outer
        // spaces included.
        const std::string prefix = txtVariablePrefix.Text();
        const std::string type = txtVariableType.Text();
        forms::ListItem* match = nullptr;
        // The type identifies a row, compared without regard to case: entering "s" for "string"
        // changes the prefix of an existing "String" row and keeps that row's spelling of the
        // type.
        for (const auto& item : lvwVariablePrefixes.Items())
            if (vb::StrComp(item->SubItems(1), type, vb::CompareMethod::Text) == 0) {
                match = item.get();
                break;
            }
        if (match) {
            match->SetText(prefix);
        } else {
            forms::ListItem& item = lvwVariablePrefixes.Items().Add(-1, {}, prefix);
            item.SetSubItems(1, type);
        }
        txtVariablePrefix.SetText("");
        txtVariableType.SetText("");
        cmdUpdate.SetEnabled(false);
    });
}

void frmGeneralOptions::cmdRestore_Click() {
    vb::Reported(kForm, "cmdRestore_Click", [&] {
        if (forms::MsgBox("This will restore the default prefixes and types, are you sure?",
                          forms::vbQuestion | forms::vbYesNo) != forms::vbYes)
            return;
        // The store is rewritten first because the reload reads from it. Edits in the list that
        // were not yet written are lost.
        modGeneral::CreateDefaultVariablePrefixes();
        lvwVariablePrefixes.Items().Clear();
        LoadVariablePrefixes();
        txtVariablePrefix.SetText("");
        txtVariableType.SetText("");
        vb::Quietly([&] { lvwVariablePrefixes.SetFocus(); });
    });
}
