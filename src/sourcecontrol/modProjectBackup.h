// Project Backup: writes a zip archive of the active project (or every loaded project) in one step,
// named, placed and filled as the project's backup settings say (BackupSettings.h), with an optional
// progress window. The archive is written by the zip control the setup dialog hosts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class frmProgress;

namespace modProjectBackup {

// The command, on the projects of the connection's IDE (globals::VBEInstance).
void DoZip();

// The archive's file name ending in ".zip", or "" when none can be made.
std::string GetZipFileName();
// Replaces every "<pattern>" by the clock's date and time in that pattern; a "<" without a ">" after it
// is copied as it stands.
void DoFormat(std::string& text);
// The folder that receives the archive, or "".
std::string GetZipLocation();
std::int32_t GetZipCompressLevel();
// 9, 7, 5, 3 for the list indexes 0 to 3; 0 for 4 and any other index.
std::int32_t GetZipCompressValue(std::int16_t index);
// The files to archive, in the order they are handed to the zip control; nullopt after a failure.
std::optional<std::vector<std::string>> GetZipFiles();
std::vector<std::string> GetFilesinFolder(std::string_view folder);
// Every file of the folder and of every folder below it: a folder's files first, then its subfolders in
// turn, depth first. A folder that does not exist gives the message "Path Not Found!" and no list.
std::optional<std::vector<std::string>> GenerateFileList(std::string_view folder);
// The list without repeated entries (exact letter case), first occurrences kept in order.
std::vector<std::string> RemoveDups(const std::vector<std::string>& items);

// The progress window of the run going on (nullptr when there is none or it is not wanted).
frmProgress* ProgressWindow();

// Whether a run is going on (a run lets messages through while it walks folders).
bool Running();

}  // namespace modProjectBackup
