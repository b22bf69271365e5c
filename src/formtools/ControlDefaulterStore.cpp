/*
 * Keeps the property defaults of control types in the registry and converts them to and from the
 * text forms the dialogs use. Project names first become key names in ProjectKeyName, then the
 * path builders check each part before it joins a path. Saving, copying and clearing delete the
 * old key and write afresh inside a registry::Transaction, so an error raised on the way skips
 * Commit. StoredDefaults and ConfirmSet only read, and they expect a key name that has already
 * been converted.
 */
#include "formtools/ControlDefaulterStore.h"

#include <cmath>

#include "platform/registry/Registry.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"
#include "shared/modGeneral.h"

namespace controldefaulter {

std::string FormatEntry(std::string_view name, std::string_view value) {
    std::string entry(name);
    entry += "\t(";
    entry += value;
    entry += ')';
    return entry;
}

PropertyEntry ParseEntry(std::string_view entry) {
    const auto tab = entry.find('\t');
    if (tab == std::string_view::npos) return {std::string(entry), {}};
    PropertyEntry parsed{std::string(entry.substr(0, tab)), {}};
    // Skips the TAB and the "(", and the length below drops the closing ")". For "Caption", TAB,
    // "(OK)" the TAB is at 7, start is 9 and the size is 12, so two characters from 9 give "OK".
    // An entry that ends at or before start keeps an empty value.
    const std::size_t start = tab + 2;
    if (entry.size() > start) parsed.value = std::string(entry.substr(start, entry.size() - 1 - start));
    return parsed;
}

std::string FontText(std::string_view fontName, double size) {
    // A currency value: four decimals at most.
    std::string text = vb::CStr(std::round(size * 10000.0) / 10000.0);
    const std::string separator = modGeneral::GetDecimalSeparator();
    // The "." of the number text becomes the decimal separator in use, so with a comma 8.25 is
    // stored as "8,25". A whole size has no "." and stays as it is.
    if (separator != ".") {
        if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator);
    }
    return std::string(fontName) + " - " + text;
}

namespace store {

namespace {

constexpr registry::HKEY kRoot = registry::HKEY_CURRENT_USER;

// A part of a key path: refused when it could name another key (empty, "\") or hides characters.
std::string KeyPart(std::string_view part, const char* what) {
    return std::string(settings::StoreKeyPart(part, what, "the control defaults"));
}

// "...\Control Defaulter"
std::string StoreKey() { return settings::SettingsSubKey(settings::kControlDefaulter); }

// Takes a key name, not the IDE's project name: callers convert with ProjectKeyName first or pass
// a name read from the store.
std::string ProjectPath(std::string_view projectKey) { return StoreKey() + "\\" + KeyPart(projectKey, "project"); }

std::string TypePath(std::string_view projectKey, std::string_view progId) {
    return ProjectPath(projectKey) + "\\" + KeyPart(progId, "control type");
}

std::vector<std::string> SubKeys(const std::string& path) { return modRegistry::ReadRegSubKeys(kRoot, path); }

// Every value of the key as stored.
std::vector<modRegistry::NamedValue> AllValues(const std::string& path) { return modRegistry::ReadRegValues(kRoot, path); }

// Deletes the project key with everything below it: only ever a key strictly below the store's root.
void DeleteProject(std::string_view projectKey) {
    const long status = registry::SHDeleteKey(kRoot, ProjectPath(projectKey));
    // A key that is not there counts as deleted, so clearing a project without defaults, or
    // copying to one, does not fail.
    if (status != registry::ERROR_SUCCESS && status != registry::ERROR_FILE_NOT_FOUND) {
        vb::Raise(5, {}, "The control defaults of " + std::string(projectKey) + " could not be removed (error " +
                             std::to_string(status) + ")");
    }
}

// Writes one value and reads it back: the registry layer reports nothing, so a dropped write is found
// here and fails the transaction it is part of.
void Write(const std::string& path, std::string_view name, std::string_view data) {
    if (settings::HasControlCharacter(name)) vb::Raise(5, {}, "The property \"" + std::string(name) + "\" cannot be stored");
    modRegistry::SaveRegValue(kRoot, path, name, modRegistry::REG_SZ, data);
    if (modRegistry::ReadRegValue(kRoot, path, name) != data) {
        vb::Raise(5, {}, "The control default " + std::string(name) + " could not be written");
    }
}

}  // namespace

std::string ConfirmValueName(std::string_view progId) { return std::string(progId) + " - ConfirmYN"; }

std::string ProjectKeyName(std::string_view project) {
    // The shared defaults keep their literal key name, because the fallback for projects without
    // their own looks them up under exactly that name.
    if (project == settings::kAnyProject) return std::string(settings::kAnyProject);
    return settings::ProjectKeyName(project);
}

void SaveDefaults(std::string_view project, std::string_view progId, const std::vector<PropertyEntry>& entries,
                  bool confirm) {
    const std::string projectKey = ProjectKeyName(project);
    const std::string path = TypePath(projectKey, progId);
    registry::Transaction tx;
    // Deleting the whole type key first removes properties that are no longer among the entries;
    // writing over it would leave them behind. On a first save the key does not exist yet, which
    // is accepted below.
    const long status = registry::SHDeleteKey(kRoot, path);
    if (status != registry::ERROR_SUCCESS && status != registry::ERROR_FILE_NOT_FOUND) {
        vb::Raise(5, {}, "The control defaults of " + std::string(progId) + " could not be replaced");
    }
    // With no entries nothing recreates the type key, so the type no longer counts as stored. Its
    // Confirm flag lies in the project key, outside the deleted key, and therefore survives.
    if (!entries.empty()) {
        for (const auto& entry : entries) Write(path, entry.name, entry.value);
        Write(ProjectPath(projectKey), ConfirmValueName(progId), confirm ? "1" : "0");
    }
    tx.Commit();
}

void CopyProject(std::string_view sourceKey, std::string_view project) {
    const std::string targetKey = ProjectKeyName(project);
    const std::string source = ProjectPath(sourceKey);
    const std::string target = ProjectPath(targetKey);
    struct Type {
        std::string progId;
        std::optional<std::string> confirm;
        std::vector<modRegistry::NamedValue> values;
    };
    // Read first: the target may be the source.
    std::vector<Type> types;
    // The flags are reached through the type keys, so a flag whose type key is gone is not copied.
    // sourceKey is used as it is, since it already names a key.
    for (auto& progId : SubKeys(source)) {
        Type type{progId, modRegistry::ReadRegValue(kRoot, source, ConfirmValueName(progId)), {}};
        type.values = AllValues(source + "\\" + KeyPart(progId, "control type"));
        types.push_back(std::move(type));
    }
    registry::Transaction tx;
    // Removes the target's own types as well, so nothing is merged; a source without type keys
    // leaves the target with no defaults.
    DeleteProject(targetKey);
    for (const auto& type : types) {
        if (type.confirm) Write(target, ConfirmValueName(type.progId), *type.confirm);
        const std::string path = target + "\\" + type.progId;
        // No value means no Write that would create the key. The key still matters: StoredDefaults
        // answers an empty list for it instead of nullopt, and that keeps the "Any Project"
        // defaults from being used for this type.
        if (type.values.empty()) {
            // An empty type key is kept as a key.
            registry::HKEY key = 0;
            if (registry::RegCreateKeyEx(kRoot, path, key) != registry::ERROR_SUCCESS) {
                vb::Raise(5, {}, "The control type " + type.progId + " could not be copied");
            }
            registry::RegCloseKey(key);
        }
        for (const auto& value : type.values) Write(path, value.name, value.data);
    }
    tx.Commit();
}

void ClearProject(std::string_view project) {
    const std::string projectKey = ProjectKeyName(project);
    registry::Transaction tx;
    DeleteProject(projectKey);
    tx.Commit();
}

std::vector<std::string> OtherProjects(std::string_view project) {
    // Compared as key names, since the store lists keys and the IDE's project name may differ from
    // its key.
    const std::string own = ProjectKeyName(project);
    std::vector<std::string> others;
    for (auto& name : SubKeys(StoreKey())) {
        if (name != own) others.push_back(std::move(name));
    }
    return others;
}

std::optional<std::vector<std::pair<std::string, std::string>>> StoredDefaults(std::string_view projectKey,
                                                                               std::string_view progId) {
    const std::string project = ProjectPath(projectKey);
    bool found = false;
    for (const auto& name : SubKeys(project)) {
        // The subkeys are listed and compared exactly, because opening a registry key by path
        // would ignore letter case.
        if (name == progId) {
            found = true;
            break;
        }
    }
    if (!found) return std::nullopt;
    const std::string path = TypePath(projectKey, progId);
    std::vector<std::pair<std::string, std::string>> values;
    for (long i = 0;; ++i) {
        // Element 1 is the value's name and element 2 its data. The index has no known upper end;
        // the NotFound text in place of data stops the loop.
        auto value = modRegistry::EnumRegValue(kRoot, path, i);
        if (value[2] == modRegistry::NotFound) break;
        values.emplace_back(std::move(value[1]), std::move(value[2]));
    }
    return values;
}

bool ConfirmSet(std::string_view projectKey, std::string_view progId) {
    return modRegistry::GetRegValue(kRoot, ProjectPath(projectKey), ConfirmValueName(progId)) == "1";
}

}  // namespace store
}  // namespace controldefaulter
