// The Add-ins Display page: the order and visibility of the menu and toolbar commands and the
// context-menu entries.
//
// A row carries its order entry whole: its key (the entry's data, unless another row holds the same
// data), its Tag (always the data), its text and its check. Moving a row moves all four, and the order
// is written back from the rows' data, so separators and entries the catalogue does not know keep their
// places; only catalogue entries of the bar get a visibility flag.
#include "platform/forms/User.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "settings/AddinCatalogue.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "settings/frmGeneralOptions.h"
#include "settings/frmGeneralOptionsTables.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"

using namespace general_options;

namespace {
constexpr std::string_view kForm = "frmGeneralOptions";

std::string_view OrderSection(std::string_view type) {
    return type == "Menu" ? settings::kMenuOrder : settings::kToolbarOrder;
}
std::string_view Suffix(std::string_view type) {
    return type == "Menu" ? AddinCatalogue::kMenuSuffix : AddinCatalogue::kToolbarSuffix;
}
void SaveOption(std::string_view name, std::string_view value) {
    vb::SaveSetting(globals::AppName, settings::kOptions, name, value);
}
}  // namespace

void frmGeneralOptions::Display_Addins() {
    vb::Reported(kForm, "Display_Addins", [&] {
        const forms::ComboItem* selected = cboType.SelectedItem();
        PutAddinsIntoListview(selected ? selected->Text : std::string());
        for (const OtherRow& r : OtherRows())
            if (!lvwOthers.Items().Exists(r.Key())) lvwOthers.Items().Add(-1, r.Key(), r.Text());
    });
}

void frmGeneralOptions::PutAddinsIntoListview(const std::string& type) {
    vb::Reported(kForm, "PutAddinsIntoListview", [&] {
        addinsListType_.clear();
        const auto pairs = vb::GetAllSettings(globals::AppName, OrderSection(type));
        // Rows of the list that stay from another type must never be stored as this one's order.
        for (const auto& item : lvwAddins.Items()) uncheckedUnknown_.erase(item->Key);
        lvwAddins.Items().Clear();
        if (pairs.empty()) vb::Raise(13, {}, "The " + type + " order holds no entries");
        for (const auto& [position, data] : pairs) {
            const std::string key = lvwAddins.Items().Exists(data) ? std::string() : data;
            forms::ListItem& item = lvwAddins.Items().Add(-1, key, modGeneral::GetAddinNameFromRegValue(data));
            item.Tag = data;
        }
        addinsListType_ = type;
    });
}

void frmGeneralOptions::SetAddinChecks(const std::string& type, std::optional<vb::Error>& failure) {
    if (type != "Menu" && type != "Toolbar") return;
    for (const auto& [position, name] : AddinCatalogue::DefaultOrder(type)) {
        forms::ListItem* item = lvwAddins.Items().Find(forms::ItemRef{name});
        if (!item) continue;  // not in this order: nothing to show
        try {
            item->SetChecked(vb::CBool(settings::OptionText(name)));
            uncheckedUnknown_.erase(item->Key);
        } catch (...) {
            if (!failure) failure = vb::ToError(std::current_exception());
            uncheckedUnknown_.insert(item->Key);
        }
    }
}

void frmGeneralOptions::SetAddinValuesMenus(const std::string& type) {
    std::optional<vb::Error> failure;
    vb::Reported(kForm, "SetAddinValuesMenus", [&] {
        SetAddinChecks(type, failure);
        if (failure) throw *failure;
    });
}

void frmGeneralOptions::UpdateOrderAndEnabledStatus(const std::string& barKind) {
    vb::Reported(kForm, "UpdateOrderAndEnabledStatus", [&] {
        const std::string type = barKind == "Menu" ? "Menu" : "Toolbar";
        // The list holds another type's rows, or none read from the store: store nothing.
        if (addinsListType_ != type) return;
        std::vector<std::pair<std::string, std::string>> order;
        long position = 0;
        for (const auto& item : lvwAddins.Items()) order.emplace_back(vb::CStr(++position), item->Tag);
        settings::ReplaceSection(OrderSection(type), order);
        const std::string_view suffix = Suffix(type);
        for (const auto& item : lvwAddins.Items()) {
            const std::string& data = item->Tag;
            const bool ownBar = data.size() > suffix.size() && data.ends_with(suffix);
            if (!ownBar || modGeneral::GetAddinNameFromRegValue(data).empty()) continue;
            if (uncheckedUnknown_.contains(item->Key)) continue;
            SaveOption(data, item->Checked() ? "True" : "False");
        }
    });
}

void frmGeneralOptions::CreateDefaultMenusToolbarChecked() {
    vb::Reported(kForm, "CreateDefaultMenusToolbarChecked", [] { AddinCatalogue::WriteDefaultVisibility(); });
}

void frmGeneralOptions::cboType_Click() {
    vb::Quietly([&] { UpdateOrderAndEnabledStatus(currentDisplayType_); });
    vb::Quietly([&] {
        if (const forms::ComboItem* selected = cboType.SelectedItem()) currentDisplayType_ = selected->Text;
    });
    vb::Quietly([&] { PutAddinsIntoListview(currentDisplayType_); });
    vb::Quietly([&] { SetAddinValuesMenus(currentDisplayType_); });
}

// Moves the selected row one place up (-1) or down (+1), whole: key, data, text and check.
void frmGeneralOptions::MoveAddin(int direction) {
    cmdDisplayAddinsUpdate.SetEnabled(true);
    forms::ListItem* selected = lvwAddins.SelectedItem();
    if (!selected) return;
    const long neighbourIndex = selected->Index + direction;
    if (neighbourIndex < 1 || neighbourIndex > lvwAddins.Items().Count()) return;
    forms::ListItem& neighbour = lvwAddins.Items()(neighbourIndex);
    const std::string text = selected->Text();
    const bool checked = selected->Checked();
    selected->SetText(neighbour.Text());
    selected->SetChecked(neighbour.Checked());
    neighbour.SetText(text);
    neighbour.SetChecked(checked);
    std::swap(selected->Key, neighbour.Key);
    std::swap(selected->Tag, neighbour.Tag);
    lvwAddins.SetSelectedItem(&neighbour);
}

void frmGeneralOptions::cmdUp_Click() {
    vb::Reported(kForm, "cmdUp_Click", [&] { MoveAddin(-1); });
}

void frmGeneralOptions::cmdDown_Click() {
    vb::Reported(kForm, "cmdDown_Click", [&] { MoveAddin(+1); });
}

void frmGeneralOptions::cmdDisplayAddinsUpdate_Click() {
    vb::Reported(kForm, "cmdDisplayAddinsUpdate_Click", [&] {
        SaveWindowPosition();
        UpdateOrderAndEnabledStatus(cboType.Text());
        for (const OtherRow& r : OtherRows()) {
            const forms::ListItem& item = lvwOthers.Items()(r.Key().c_str());
            if (uncheckedUnknown_.contains(item.Key)) continue;
            // A missing flag that reads as "False" already says what an unchecked entry says.
            if (r.missingFalse && !item.Checked() &&
                settings::OptionText(r.Value(), "\x01") == "\x01")
                continue;
            SaveOption(r.Value(), item.Checked() ? "True" : "False");
        }
        cmdDisplayAddinsUpdate.SetEnabled(false);
    });
}

void frmGeneralOptions::cmdAddinsDisplayRestoreDefaults_Click() {
    vb::Reported(kForm, "cmdAddinsDisplayRestoreDefaults_Click", [&] {
        if (forms::MsgBox("This will restore order and enabled status, are you sure?",
                          forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
            return;
        modGeneral::CreateDefaultMenusToolbarOrder();
        CreateDefaultMenusToolbarChecked();
        const forms::ComboItem* selected = cboType.SelectedItem();
        const std::string type = selected ? selected->Text : std::string();
        PutAddinsIntoListview(type);
        SetAddinValuesMenus(type);
        cmdDisplayAddinsUpdate.SetEnabled(false);
    });
}
