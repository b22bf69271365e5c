/*
 * Gathers what a SourceSafe run needs before it starts: the database settings, the credentials and
 * the projects under source control. Get_Current_SourceSafe_Project_Settings picks the projects in
 * scope and asks GetSourceSafeLocation for each one's path in the database. That function reads
 * the project's entry in mssccprj.scc through GetIniKeyValue, whose result is a fixed buffer that
 * has to be cut at its NUL. The sentence kNotUnderSourceControl serves as the "none" value between
 * them.
 */
#include "sourcecontrol/modSourceSafe.h"

#include "platform/os/IniFile.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/modEncryption.h"

namespace modSourceSafe {

std::string FolderPart(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    // The separator is kept so that a file name can be appended directly: C:\App\App.vbp gives
    // C:\App\.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

void Store(std::string_view name, std::string_view value) { vb::SaveSetting(globals::AppName, settings::kOptions, name, value); }

}  // namespace modSourceSafe

namespace modGeneral {

namespace {
// Counts the closing NUL, which leaves 254 characters for the value.
constexpr std::size_t kBuffer = 255;
}

std::string GetIniKeyValue(std::string_view fileName, std::string_view section, std::string_view key,
                           std::string_view defaultValue) {
    std::string value = os::GetPrivateProfileString(section, key, defaultValue, fileName);
    // The cut keeps the NUL written below inside the buffer. A value "abc" ends up as abc, a NUL
    // at index 3 and 251 blanks.
    if (value.size() > kBuffer - 1) value.resize(kBuffer - 1);
    std::string buffer(kBuffer, ' ');
    buffer.replace(0, value.size(), value);
    buffer[value.size()] = '\0';
    return buffer;
}

std::string GetFileName(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace modGeneral

namespace modVBIDEFunctions {

namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";

// The folder part of a path, up to and including its last "\" or "/" (paths of this machine use "/").
}  // namespace

std::string GetSourceSafeLocation(std::string_view projectFile) {
    // The result starts as "not under source control", so a missing entry or a reported error
    // leaves that answer standing.
    std::string result(kNotUnderSourceControl);
    vb::Reported(kModule, "GetSourceSafeLocation", [&] {
        const std::string buffer = modGeneral::GetIniKeyValue(modSourceSafe::FolderPart(projectFile) + "mssccprj.scc",
                                                              modGeneral::GetFileName(projectFile), "SCC_Project_Name", "");
        const std::string value = buffer.substr(0, buffer.find('\0'));
        // Only the sentence's own length is compared, so an entry that merely begins with it
        // counts as well.
        if (value.empty() || value.compare(0, kNotUnderSourceControl.size(), kNotUnderSourceControl) == 0) return;
        // "$/Path", and more: the path between the first character and the one before the first comma.
        const auto comma = value.find(',');
        // The length below is comma - 2 in unsigned arithmetic; a comma at index 0 or 1 would wrap
        // it round to a huge number.
        if (comma == std::string::npos || comma < 2)
            vb::Raise(5, {}, "The source control entry of " + modGeneral::GetFileName(projectFile) +
                                 " in mssccprj.scc cannot be read: " + value);
        // In "$/App", followed by a comma and more, the quotes stand at 0 and 6 and the comma at
        // 7, so five characters from index 1 give $/App.
        result = value.substr(1, comma - 2);
    });
    return result;
}

bool Get_Current_SourceSafe_Project_Settings(const std::shared_ptr<vbide::VBE>& vbInstance, colProjects& projects,
                                             bool& success, std::string& databaseIni, std::string& useCurrentUser,
                                             std::string& userName, std::string& password,
                                             std::string_view scopeValueName) {
    namespace s = modSourceSafe;
    success = true;
    vb::Reported(kModule, "Get_Current_SourceSafe_Project_Settings", [&] {
        try {
            databaseIni = settings::OptionText(s::kIniFile);
            useCurrentUser = settings::OptionText(s::kUseCurrentUser);
            const std::string key = modEncryption::CredentialKey();
            userName = modEncryption::Decrypt(key, settings::OptionText(s::kUserName));
            // User name and password reach the caller as plain text; Run wipes the password as
            // soon as it is done with it.
            password = modEncryption::Decrypt(key, settings::OptionText(s::kPassword));
            std::vector<std::shared_ptr<vbide::VBProject>> visited;
            if (settings::OptionText(scopeValueName, s::kProjectGroup) == s::kProjectGroup) {
                for (const auto& project : *vbInstance->VBProjects()) visited.push_back(project);
            } else {
                auto active = vbInstance->ActiveVBProject();
                if (!active) vb::Raise(91, {}, "There is no active project");
                visited.push_back(active);
            }
            for (const auto& project : visited) {
                // A project that was never saved has no folder in which mssccprj.scc could lie.
                if (project->FileName().empty()) continue;
                const std::string location = GetSourceSafeLocation(project->FileName());
                if (location == kNotUnderSourceControl) continue;
                auto files = std::make_shared<colFiles>();
                auto components = project->VBComponents();
                const long count = components->Count();
                for (long i = 1; i <= count; ++i) {
                    auto component = components->Item(i);
                    // A component without a file is still added, with an empty name.
                    files->Add(component, component->FileCount() > 0 ? component->FileNames(1) : std::string());
                }
                projects.Add(location, project->FileName(), files, project);
            }
        } catch (...) {
            // Set before the error goes on to the wrapper, because execution continues after it
            // and a list that already holds projects would otherwise count as success.
            success = false;
            throw;
        }
    });
    // An empty list is a failure even without an error; Run looks at the count to choose its
    // message.
    if (projects.Count() == 0) success = false;
    return success;
}

}  // namespace modVBIDEFunctions
