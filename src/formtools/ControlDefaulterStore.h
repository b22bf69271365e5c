// The Control Defaulter's store: below HKEY_CURRENT_USER\...\<app>\Control Defaulter, one key per project
// (the IDE's project name through settings::ProjectKeyName, or "Any Project" for the defaults of every
// project without its own), in it one key per control type (the control's ProgID) holding one string value
// per default property (name = the IDE's property name, data = its value text; the font as
// "<name> - <size>"), and beside the type keys one value "<ProgID> - ConfirmYN" per type: "1" asks before
// the defaults are applied, anything else applies them without asking.
//
// Every key path is built from checked parts (not empty, no "\", no control characters), so a recursive
// delete only ever reaches a key strictly below "...\Control Defaulter\". Save, Copy and Clear each run
// in one registry transaction: a failure part way leaves the project's old defaults whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace controldefaulter {

// One property entry of the dialog's lists: the name, a TAB, "(", the value text, ")".
struct PropertyEntry {
    std::string name;
    std::string value;
};
std::string FormatEntry(std::string_view name, std::string_view value);
// The name before the first TAB; the value from two characters past it to the entry's last character.
PropertyEntry ParseEntry(std::string_view entry);

// The font text of the store: "<name> - <size>", the size with at most four decimals.
std::string FontText(std::string_view fontName, double size);

namespace store {

// The name of the value that holds a control type's Confirm flag.
std::string ConfirmValueName(std::string_view progId);

// The key name below the store's root of a project the IDE names, or of "Any Project".
std::string ProjectKeyName(std::string_view project);

// Replaces the control type's defaults by the entries, in their order, and writes its Confirm flag; no
// entries remove the type's key and leave its Confirm flag as it was. Raises on a failure, with the store
// as it was.
void SaveDefaults(std::string_view project, std::string_view progId, const std::vector<PropertyEntry>& entries,
                  bool confirm);
// Makes the project's defaults exactly those of the project key `sourceKey` (a name OtherProjects lists):
// its type keys, their values and the Confirm flags the source has (a type without one gets none).
void CopyProject(std::string_view sourceKey, std::string_view project);
// Removes the project's key with everything below it.
void ClearProject(std::string_view project);
// The project keys of the store other than the project's own, in the store's order.
std::vector<std::string> OtherProjects(std::string_view project);

// The stored (name, value text) pairs of the control type under the project key, in the store's order;
// nullopt when the project key has no subkey named exactly after the ProgID. As the registry layer
// lists them, a value whose data reads "Not Found" ends the list.
std::optional<std::vector<std::pair<std::string, std::string>>> StoredDefaults(std::string_view projectKey,
                                                                               std::string_view progId);
// True when the control type's Confirm flag under the project key is exactly "1".
bool ConfirmSet(std::string_view projectKey, std::string_view progId);

}  // namespace store
}  // namespace controldefaulter
