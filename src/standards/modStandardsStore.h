// The Standards Monitor's store: per project, the property values the controls of each control class
// must have, kept below HKEY_CURRENT_USER\...\<app>\Starxcn\<project key>\<control class> as one string
// value per property (name = property name, data = the standard).
//
// A project is named here by its key: "Any Project" for the defaults entry, settings::ProjectKeyName of
// the IDE's project name for a project. Every key path is built from checked parts (not empty, no "\",
// no control characters), so nothing outside a project's own key is ever written or deleted.
//
// Save, Clear and Copy each run in one registry transaction: a failure part way leaves the project's old
// standards whole. Writes are read back, so a write the registry layer dropped fails the whole save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace modStandards {

// One rule row: controls of `className` must hold `value` in `property`.
struct Rule {
    std::string className;
    std::string property;
    std::string value;
    bool operator==(const Rule&) const = default;
};

// (property name, standard value) pairs of one class, in the store's order.
using ClassStandards = std::vector<std::pair<std::string, std::string>>;

// The store key of a project the IDE names.
std::string ProjectKeyOf(std::string_view projectName);

// The rules of a project key: class keys in the registry's order, within a class the values in the
// order they were created.
std::vector<Rule> LoadRules(std::string_view projectKey);
// The project keys that hold standards, in the registry's order.
std::vector<std::string> StoredProjects();
// Replaces the project's standards by the rules, in row order (no rules: the key goes). Raises on a
// failure, with the store as it was.
void SaveRules(std::string_view projectKey, const std::vector<Rule>& rules);
// Removes the project's standards.
void ClearRules(std::string_view projectKey);
// Makes the target's standards exactly the source's.
void CopyRules(std::string_view sourceKey, std::string_view targetKey);

// The standards of one class of the IDE's project `projectName`; nullopt when the class has none.
std::optional<ClassStandards> GetProjectStandards(std::string_view projectName, std::string_view className);

}  // namespace modStandards
