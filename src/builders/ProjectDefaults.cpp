/*
 * Stores and finds sets of default values, one registry key per set, and runs the parts that
 * dialogs editing such sets have in common. A DefaultsSet is only an address, a store and a key
 * name; each read, delete or replace goes to the registry anew. The list functions turn combo box
 * entries into such addresses: the project list holds project names with "Any Project" at entry 0,
 * while the list of other sets holds key names, and the two are resolved differently.
 */
#include "builders/ProjectDefaults.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/registry/Registry.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"
#include "shared/modGeneral.h"

namespace builders {

DefaultsSet DefaultsSet::OfProject(std::string_view store, std::string_view projectName) {
    return DefaultsSet(std::string(store), settings::ProjectKeyName(projectName));
}

DefaultsSet DefaultsSet::AnyProject(std::string_view store) {
    return DefaultsSet(std::string(store), std::string(settings::kAnyProject));
}

DefaultsSet DefaultsSet::Listed(std::string_view store, std::string keyName) {
    // A listed name is a key of its own; an empty one (which no key has) is kept apart like the others.
    return DefaultsSet(std::string(store), keyName.empty() ? settings::ProjectKeyName("") : std::move(keyName));
}

// Every access to a set goes through this path: the store name, a backslash and the key name,
// placed below the settings key by SettingsSubKey.
std::string DefaultsSet::Path() const { return settings::SettingsSubKey(store_ + "\\" + keyName_); }

std::optional<std::string> DefaultsSet::Read(std::string_view value) const {
    return modRegistry::ReadRegValue(modRegistry::HKEY_CURRENT_USER, Path(), value);
}

void DefaultsSet::Delete() const {
    try {
        registry::SHDeleteKey(registry::HKEY_CURRENT_USER, Path());
    } catch (...) {
        vb::RethrowFault();
    }
}

void DefaultsSet::Replace(const std::vector<std::pair<std::string, std::string>>& values) const {
    const std::string path = Path();
    // Opened before the old key is deleted: if the new key cannot be created, the function leaves
    // without Commit and the old set stays.
    registry::Transaction tx;
    // The whole key goes first, so a value that is not among the new ones does not survive from
    // the old set.
    registry::SHDeleteKey(registry::HKEY_CURRENT_USER, path);
    registry::HKEY key = 0;
    if (registry::RegCreateKeyEx(registry::HKEY_CURRENT_USER, path, key) != registry::ERROR_SUCCESS) return;
    // A REG_SZ value is stored with its terminating NUL, so "12" is written as three characters.
    for (const auto& [name, data] : values) registry::RegSetValueEx(key, name, registry::REG_SZ, data + '\0');
    registry::RegCloseKey(key);
    tx.Commit();
}

std::vector<std::string> StoredSets(std::string_view store) {
    std::vector<std::string> names;
    const std::string path = settings::SettingsSubKey(store);
    registry::HKEY key = 0;
    // A store that was never written has no key; that gives an empty list, not an error.
    if (registry::RegOpenKeyEx(registry::HKEY_CURRENT_USER, path, key) != registry::ERROR_SUCCESS) return names;
    std::string name;
    // Entries are addressed by position until a call fails, so no key may be added or deleted
    // below the store while this loop runs.
    for (registry::DWORD i = 0; registry::RegEnumKey(key, i, name) == registry::ERROR_SUCCESS; ++i) names.push_back(name);
    registry::RegCloseKey(key);
    return names;
}

std::vector<std::string> DefaultsProjectNames(vbide::VBE& vbe) {
    std::vector<std::string> names;
    for (const auto& project : *vbe.VBProjects()) {
        const long type = project->Type();
        if (type >= 0 && type <= 3) names.push_back(project->Name());
    }
    // Sorted before "Any Project" is put in front, so that it stays entry 0, which SelectedSet
    // relies on. The size test also keeps an empty list from being sorted with an upper bound of
    // -1.
    if (names.size() > 1) modGeneral::QuickSort(names, 0, static_cast<long>(names.size()) - 1);
    names.insert(names.begin(), std::string(settings::kAnyProject));
    return names;
}

void ChooseProject(forms::ComboBox& projects, vbide::VBE& vbe, std::string_view projectName) {
    projects.Clear();
    for (const std::string& name : DefaultsProjectNames(vbe)) projects.AddItem(name);
    projects.SetListIndex(1);
    // A name that is not listed gives a negative index, and the selection of entry 1 made above
    // stands.
    const long wanted = projects.FindItem(projectName);
    if (wanted >= 0) projects.SetListIndex(wanted);
}

std::optional<DefaultsSet> SelectedSet(std::string_view store, const forms::ComboBox& projects) {
    const long index = projects.ListIndex();
    if (index < 0) return std::nullopt;
    const std::string text = projects.List(index);
    if (vb::Trim(text).empty()) return std::nullopt;
    // The position decides, not the text: an open project that happens to bear the name of entry 0
    // is still addressed as a project.
    return index == 0 ? DefaultsSet::AnyProject(store) : DefaultsSet::OfProject(store, text);
}

void FillOtherProjects(std::string_view store, const std::optional<DefaultsSet>& selected, forms::ComboBox& others,
                       forms::Control& setup) {
    others.Clear();
    // Compares key names, as StoredSets returns those and not project names. Without a selected
    // set every stored one is listed.
    for (const std::string& name : StoredSets(store))
        if (!selected || name != selected->KeyName()) others.AddItem(name);
    const bool any = others.ListCount() > 0;
    if (any) others.SetListIndex(0);
    others.SetEnabled(any);
    setup.SetEnabled(any);
}

void RefuseWithoutProject() { forms::Refuse("Select a project!", forms::vbOKOnly + forms::vbExclamation); }

std::optional<DefaultsSet> SelectedOrRefuse(std::string_view store, const forms::ComboBox& projects) {
    auto set = SelectedSet(store, projects);
    if (!set) RefuseWithoutProject();
    return set;
}

bool ClearSelected(std::string_view store, const forms::ComboBox& projects, std::string_view question) {
    auto set = SelectedOrRefuse(store, projects);
    // The question is asked only when there is a set, since the left side has already shown the
    // warning otherwise.
    if (!set || forms::MsgBox(std::string(question), forms::vbYesNo + forms::vbExclamation) != forms::vbYes)
        return false;
    set->Delete();
    return true;
}

void CopyOtherProject(std::string_view store, const forms::ComboBox& projects, const forms::ComboBox& others,
                      const std::function<void(const DefaultsSet&)>& fill) {
    if (!SelectedSet(store, projects) || others.ListIndex() < 0) return RefuseWithoutProject();
    // This text is a key name put there by FillOtherProjects, so it is resolved with Listed;
    // OfProject would compose a key name from it a second time.
    const std::string source = others.Text();
    if (forms::MsgBox("Are you sure you want to setup " + projects.Text() + " to match " + source + "?",
                      forms::vbYesNo + forms::vbQuestion) != forms::vbYes)
        return;
    forms::Screen().SetMousePointer(forms::vbHourglass);
    try {
        fill(DefaultsSet::Listed(store, source));
    } catch (...) {
        // Restored before the error passes on, so the caller never reports it under the hourglass.
        forms::Screen().SetMousePointer(forms::vbDefault);
        throw;
    }
    forms::Screen().SetMousePointer(forms::vbDefault);
}

// Cancel and Apply sit 1260 and 2520 to the right of OK; with buttons 1215 wide that leaves gaps
// of 45.
void DesignOkCancelApply(forms::CommandButton& ok, forms::CommandButton& cancel, forms::CommandButton& apply,
                         long okLeft, long top, long applyWidth) {
    ok.SetCaption("OK");
    ok.SetDefault(true);
    ok.Move(okLeft, top, 1215, 345);
    cancel.SetCaption("Cancel");
    cancel.SetCancel(true);
    cancel.Move(okLeft + 1260, top, 1215, 345);
    apply.SetCaption("&Apply");
    apply.SetEnabled(false);
    apply.Move(okLeft + 2520, top, applyWidth, 345);
}

}  // namespace builders
