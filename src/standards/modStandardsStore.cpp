/*
 * Keeps the rules as registry string values and replaces a project's rules as a whole. Reading
 * walks the class keys below the project key and turns each value into a rule. Saving and copying
 * delete the project key and write the rows again, while clearing stops after the delete. Each of
 * these holds a transaction whose Commit comes last, so an error raised by DeleteProject or Write
 * leaves before it. Those two helpers open no transaction of their own and rely on the caller's.
 */
#include "standards/modStandardsStore.h"

#include "platform/registry/Registry.h"
#include "platform/vb/Error.h"
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"

namespace modStandards {

namespace {

constexpr registry::HKEY kRoot = registry::HKEY_CURRENT_USER;

// A part of a key path: refused when it could name another key (empty, "\") or hides characters.
std::string_view KeyPart(std::string_view part, const char* what) {
    return settings::StoreKeyPart(part, what, "the standards");
}

void CheckValueName(std::string_view property) {
    // An empty name would address the key's default value. A backslash passes here, unlike in
    // KeyPart, because registry value names may contain one and it opens no further key.
    if (property.empty() || settings::HasControlCharacter(property)) {
        vb::Raise(5, {}, "The property \"" + std::string(property) + "\" cannot name a standard");
    }
}

// "...\Starxcn"
std::string StoreKey() { return settings::SettingsSubKey(settings::kStandardsMonitor); }

std::string ProjectPath(std::string_view projectKey) {
    return StoreKey() + "\\" + std::string(KeyPart(projectKey, "project"));
}

std::string ClassPath(std::string_view projectKey, std::string_view className) {
    return ProjectPath(projectKey) + "\\" + std::string(KeyPart(className, "control class"));
}

std::vector<std::string> SubKeys(const std::string& path) { return modRegistry::ReadRegSubKeys(kRoot, path); }

ClassStandards Values(const std::string& path) {
    ClassStandards values;
    for (auto& value : modRegistry::ReadRegValues(kRoot, path)) values.emplace_back(std::move(value.name), std::move(value.data));
    return values;
}

// Deletes the project key with everything below it: only ever a key strictly below "...\Starxcn\".
void DeleteProject(std::string_view projectKey) {
    const std::string path = ProjectPath(projectKey);
    const long status = registry::SHDeleteKey(kRoot, path);
    // A missing key counts as removed, so the first save of a project, which has nothing to
    // delete, goes through.
    if (status != registry::ERROR_SUCCESS && status != registry::ERROR_FILE_NOT_FOUND) {
        vb::Raise(5, {}, "The standards of " + std::string(projectKey) + " could not be removed (error " +
                             std::to_string(status) + ")");
    }
}

// Writes one standard and reads it back: the registry layer reports nothing, so a dropped write is
// found here and fails the transaction it is part of.
void Write(std::string_view projectKey, const Rule& rule) {
    CheckValueName(rule.property);
    const std::string path = ClassPath(projectKey, rule.className);
    modRegistry::SaveRegValue(kRoot, path, rule.property, modRegistry::REG_SZ, rule.value);
    if (modRegistry::ReadRegValue(kRoot, path, rule.property) != rule.value) {
        vb::Raise(5, {}, "The standard " + rule.className + "\\" + rule.property + " could not be written");
    }
}

}  // namespace

std::string ProjectKeyOf(std::string_view projectName) { return settings::ProjectKeyName(projectName); }

std::vector<Rule> LoadRules(std::string_view projectKey) {
    std::vector<Rule> rules;
    const std::string project = ProjectPath(projectKey);
    for (const std::string& className : SubKeys(project)) {
        // The class name comes from the registry's own enumeration, so it is joined to the path
        // without another KeyPart check.
        for (auto& [property, value] : Values(project + "\\" + className)) {
            rules.push_back({className, std::move(property), std::move(value)});
        }
    }
    return rules;
}

std::vector<std::string> StoredProjects() { return SubKeys(StoreKey()); }

void SaveRules(std::string_view projectKey, const std::vector<Rule>& rules) {
    registry::Transaction tx;
    DeleteProject(projectKey);
    // Registry value names ignore case, so of two rows for the same class and property the later
    // wins: "Name" = cmd followed by "name" = btn leaves only btn.
    for (const Rule& rule : rules) Write(projectKey, rule);
    tx.Commit();
}

void ClearRules(std::string_view projectKey) {
    registry::Transaction tx;
    DeleteProject(projectKey);
    tx.Commit();
}

void CopyRules(std::string_view sourceKey, std::string_view targetKey) {
    registry::Transaction tx;
    const std::vector<Rule> rules = LoadRules(sourceKey);  // read first: the target may be the source
    DeleteProject(targetKey);
    // A source without rules writes nothing here, which leaves the target without its key, as
    // ClearRules would.
    for (const Rule& rule : rules) Write(targetKey, rule);
    tx.Commit();
}

std::optional<ClassStandards> GetProjectStandards(std::string_view projectName, std::string_view className) {
    // Takes the IDE's project name and maps it to the key first, where the functions above expect
    // the key itself. A class key that exists but holds no values also gives nullopt.
    ClassStandards values = Values(ClassPath(ProjectKeyOf(projectName), className));
    if (values.empty()) return std::nullopt;
    return values;
}

}  // namespace modStandards
