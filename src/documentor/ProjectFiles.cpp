#include "documentor/ProjectFiles.h"

#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/os/System.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/modGeneral.h"

namespace documentor {

std::string FileBesideProject(const vbide::VBProject* project, std::string_view fileName) {
    if (!project) return {};
    const std::string file = vb::Trim(project->FileName());
    if (file.empty()) return {};
    // the name, the project's text, is written as the folders beside it are named: in UTF-8
    return modGeneral::GetPath(os::ToWindowsPath(os::ToNativePath(file))) + project->CodePage().ToUtf8(fileName);
}

void WriteWholeFile(const std::string& path, std::string_view text) { os::WriteAllBytes(path, text); }

bool HeldUnderDryRun(std::string_view what, const std::string& path) {
    if (!os::WritesHeld()) return false;
    // the path as it lies on this system's disk, not as the tools name it (C:\...)
    forms::MsgBox("--dry-run: " + std::string(what) + " is written at once, so it was not made: " +
                      os::ToNativePath(path).string(),
                  forms::vbInformation + forms::vbOKOnly);
    return true;
}

}  // namespace documentor
