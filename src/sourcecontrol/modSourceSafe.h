// The SourceSafe tools' settings, the source-control file "mssccprj.scc" of a project's folder, and the
// list of the open projects under source control with which a Get Latest Versions or Multi Check-In
// run begins.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "settings/OptionNames.h"
#include "sourcecontrol/colProjects.h"

namespace vbide {
class VBE;
class VBComponent;
}

namespace modSourceSafe {

// Value names of section "Options"; stored data depends on each of them.
inline constexpr std::string_view kIniFile = settings::option::kSourceSafeIniFile;
inline constexpr std::string_view kUseCurrentUser = settings::option::kSourceSafeCurrentUser;
inline constexpr std::string_view kUserName = settings::option::kSourceSafeUserName;
inline constexpr std::string_view kPassword = settings::option::kSourceSafePassword;
inline constexpr std::string_view kGLVConfirm = settings::option::kLatestVersionsConfirm;
inline constexpr std::string_view kGLVAutoClose = settings::option::kLatestVersionsAutoClose;
inline constexpr std::string_view kGLVScope = settings::option::kLatestVersionsScope;
inline constexpr std::string_view kMCIConfirm = settings::option::kCheckInConfirm;
inline constexpr std::string_view kMCIUpdate = settings::option::kCheckInUpdate;
inline constexpr std::string_view kMCIAutoClose = settings::option::kCheckInAutoClose;
inline constexpr std::string_view kMCIScope = settings::option::kCheckInScope;

inline constexpr std::string_view kProjectGroup = "Project Group";
inline constexpr std::string_view kCurrentProject = "Current Project";

void Store(std::string_view name, std::string_view value);

// The path up to and including its last "\" or "/"; "" when it holds none.
std::string FolderPart(std::string_view path);

// Whether the database item's local path is a project file: its last four characters are ".vbp",
// exactly (".VBP" is an ordinary file).
inline bool EndsInVbp(std::string_view path) { return path.size() >= 4 && path.substr(path.size() - 4) == ".vbp"; }

}  // namespace modSourceSafe

namespace modGeneral {

// The ini value as the platform's profile reader leaves it in a buffer of 255 characters: the value
// (at most 254 characters), a NUL, then the buffer's remaining blanks. A missing file, section or key
// gives the default in its place.
std::string GetIniKeyValue(std::string_view fileName, std::string_view section, std::string_view key,
                           std::string_view defaultValue);
// The text after the last "\" (or "/", this machine's separator); the whole path when it has none.
std::string GetFileName(std::string_view path);

}  // namespace modGeneral

namespace modVBIDEFunctions {

// The sentence that stands for "not under source control"; callers compare with it exactly.
inline constexpr std::string_view kNotUnderSourceControl = "this project is not under source code control";

// The SourceSafe project path that "mssccprj.scc" beside the project file names for it (the quoted
// path of "SCC_Project_Name" in the section of the project file's name), or kNotUnderSourceControl.
// A value that cannot be cut is reported and counts as not under source control.
std::string GetSourceSafeLocation(std::string_view projectFile);

// The SourceSafe settings (the user name and password deciphered) and the open projects of the scope
// (the setting named by scopeValueName: "Project Group" is every project, anything else the active
// one) that are under source control, each with every component and its first file. True when the
// list holds a project; an error is reported and gives False, with what was gathered so far.
bool Get_Current_SourceSafe_Project_Settings(const std::shared_ptr<vbide::VBE>& vbInstance, colProjects& projects,
                                             bool& success, std::string& databaseIni, std::string& useCurrentUser,
                                             std::string& userName, std::string& password,
                                             std::string_view scopeValueName);

}  // namespace modVBIDEFunctions
