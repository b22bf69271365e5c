/*
 * Builds the key paths of the settings tree and swaps the values of a whole section in one
 * transaction. ProjectKey and AnyProjectKey share Join, one passing the escaped project name and
 * the other the defaults key, and give a path that SettingsSubKey completes with root and
 * application name. Of the functions here, ReplaceSection alone touches the store.
 */
#include "settings/SettingsTree.h"

#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "shared/Globals.h"

namespace settings {

namespace {

// "%" needs escaping as well: a project named "A%5CB" used as it stands would share the key of one
// named "A\B".
bool NeedsEscape(std::string_view name) {
    return name.empty() || name.find_first_of("\\%") != std::string_view::npos ||
           vb::StrComp(name, kAnyProject, vb::CompareMethod::Text) == 0;
}

}  // namespace

std::string App() { return globals::AppName; }

bool HasControlCharacter(std::string_view text) {
    for (char c : text) {
        // Where char is signed, a byte above 127 would be negative and pass for a control
        // character without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) return true;
    }
    return false;
}

std::string_view StoreKeyPart(std::string_view part, std::string_view what, std::string_view store) {
    if (part.empty() || part.find('\\') != std::string_view::npos || HasControlCharacter(part)) {
        vb::Raise(5, {}, "The " + std::string(what) + " \"" + std::string(part) + "\" cannot name a key of " +
                             std::string(store));
    }
    return part;
}

std::string SettingsSubKey(std::string_view keyBelowRoot) {
    const std::string app = App();
    if (app.empty()) {
        vb::Raise(5);  // as the settings functions refuse an empty application name
    }
    std::string key(kSettingsRoot);
    key += app;
    if (!keyBelowRoot.empty()) {
        key += '\\';
        key += keyBelowRoot;
    }
    return key;
}

std::string ProjectKeyName(std::string_view projectName) {
    if (!NeedsEscape(projectName)) {
        return std::string(projectName);
    }
    if (projectName.empty()) {
        return "%";
    }
    std::string escaped;
    // "Any Project" becomes "Any%20Project", and "a b\c" becomes "a%20b%5Cc".
    for (char c : projectName) {
        switch (c) {
        case '%': escaped += "%25"; break;
        case '\\': escaped += "%5C"; break;
        case ' ': escaped += "%20"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

namespace {

std::string Join(std::string_view section, std::string_view component, std::string_view below) {
    std::string key(section);
    key += '\\';
    key += component;
    if (!below.empty()) {
        key += '\\';
        key += below;
    }
    return key;
}

}  // namespace

std::string ProjectKey(std::string_view section, std::string_view projectName, std::string_view below) {
    return Join(section, ProjectKeyName(projectName), below);
}

std::string AnyProjectKey(std::string_view section, std::string_view below) {
    return Join(section, kAnyProject, below);
}

void ReplaceSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values) {
    const std::string app = App();
    registry::Transaction tx;
    registry::HKEY key = 0;
    // A section that does not exist yet is not deleted, so a first save goes straight to the
    // writing.
    if (registry::RegOpenKeyEx(registry::HKEY_CURRENT_USER, SettingsSubKey(section), key) ==
        registry::ERROR_SUCCESS) {
        registry::RegCloseKey(key);
        vb::DeleteSetting(app, section);
    }
    for (const auto& [name, data] : values) {
        vb::SaveSetting(app, section, name, data);
    }
    // A raise above leaves before this line, so a half-written section is not committed.
    tx.Commit();
}

}  // namespace settings
