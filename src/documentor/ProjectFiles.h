// Files the documentor writes beside the developer's project.
#pragma once

#include <string>
#include <string_view>

namespace vbide {
class VBProject;
}

namespace documentor {

// The file `fileName` (the system's text) in the folder of the project's file, as a Windows path whose
// name is the UTF-8 form of `fileName`, as the name on disk is; "" when the project has never been
// saved (it has no folder).
std::string FileBesideProject(const vbide::VBProject* project, std::string_view fileName);

// Replaces the file with the text as a whole (written beside, then renamed); raises the file system's
// error when it cannot.
void WriteWholeFile(const std::string& path, std::string_view text);

// Under the host's --dry-run nothing may be written: says so, naming what (`what`, as "the help
// file") would have been written at `path`, and answers true; false when writes go ahead.
bool HeldUnderDryRun(std::string_view what, const std::string& path);

}  // namespace documentor
