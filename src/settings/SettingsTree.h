// The shape of the settings tree: HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>\<section>,
// the names of the sections that several subsystems share, the per-project keys below a section, and the
// replacement of a whole section in one store transaction.
//
// Every value in the tree is a string. The language's settings functions (vb::GetSetting ...) reach the
// sections; modRegistry reaches everything below them through SettingsSubKey and ProjectSubKey. Both paths
// meet in one store.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/modGeneral.h"

namespace settings {

// The registry path of the tree's root, below HKEY_CURRENT_USER, without the application name.
inline constexpr std::string_view kSettingsRoot = "SOFTWARE\\VB and VBA Program Settings\\";

// Sections read and written through the settings functions.
inline constexpr std::string_view kOptions = modGeneral::kOptionsSection;
inline constexpr std::string_view kVariablePrefixes = modGeneral::kVariablePrefixesSection;
inline constexpr std::string_view kMenuOrder = "gwejwegijrwegij";
inline constexpr std::string_view kToolbarOrder = "zgregefdgtrhggsd";
inline constexpr std::string_view kWordComplete = "WCW92";
inline constexpr std::string_view kStandardAccessKeys = "sdjeidjiewr43673fiewjd";
inline constexpr std::string_view kHotKeys = "awes345df";

// Keys below the root that hold one subkey per project (and the defaults key kAnyProject).
inline constexpr std::string_view kProcedureBuilderOptions = "PBO36";
inline constexpr std::string_view kPropertyBuilderOptions = "PrBO56";
inline constexpr std::string_view kCustomErrorHandlers = "ManEs148\\Custom";
inline constexpr std::string_view kControlCoder = "Control Coder";
inline constexpr std::string_view kControlDefaulter = "Control Defaulter";
inline constexpr std::string_view kStandardsMonitor = "Starxcn";
inline constexpr std::string_view kDocumentorSelections = "sdfgdfdfsdbf";
inline constexpr std::string_view kProjectBackupSetup = "Project Backup Setup";
inline constexpr std::string_view kAnyProject = "Any Project";

// The settings application name every settings call passes (the connection global globals::AppName).
std::string App();

// "SOFTWARE\VB and VBA Program Settings\<app>\<keyBelowRoot>" for modRegistry under HKEY_CURRENT_USER.
// Raises 5 while the application name is empty, as the settings functions do.
std::string SettingsSubKey(std::string_view keyBelowRoot);

// The key component under which a project's values are stored. A name is used as it stands (stored
// data stay where they always were) unless it could reach a key that is not its own: a name holding "\"
// (a deeper key) or "%", the empty name, and a name equal to the defaults key "Any Project" in any letter
// case. Those are escaped: "%" becomes "%25" and "\" becomes "%5C", the spaces of "Any Project" become
// "%20", and the empty name becomes "%". An escaped name always holds a "%" and a name used as it stands
// never does, so no two projects share a key and none shares the defaults key.
std::string ProjectKeyName(std::string_view projectName);

// "<section>\<project key>[\<below>]" below the root, for SettingsSubKey; the one place every
// per-project store builds its key.
std::string ProjectKey(std::string_view section, std::string_view projectName, std::string_view below = {});
// "<section>\Any Project[\<below>]".
std::string AnyProjectKey(std::string_view section, std::string_view below = {});

// Whether the text holds a control character (below 32, or 127).
bool HasControlCharacter(std::string_view text);
// The part as it stands when it names exactly one key below a store's key; raises 5, "The <what>
// "<part>" cannot name a key of <store>", when it could name another one (empty, holding "") or hides
// characters.
std::string_view StoreKeyPart(std::string_view part, std::string_view what, std::string_view store);

// Replaces a whole section with the given (name, data) pairs, written in that order, as one store
// transaction: on any failure the section keeps its old content. Raises the failure to the caller.
void ReplaceSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace settings
