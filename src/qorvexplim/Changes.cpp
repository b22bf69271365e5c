#include "qorvexplim/Changes.h"

#include <filesystem>
#include <limits>

#include "platform/os/FileRead.h"
#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/project/VBComponent.h"

namespace qorvexplim {
namespace {

// What the file holds now (in a preview, as the open's finishing of an interrupted save would leave
// it), "" when there is no such file (a component never saved); `created` says whether a change of it
// makes the file.
std::string ReadFile(const std::string& path, bool& created) {
    std::string bytes;
    os::ReadRegularFile(vbide::ProjectFile::ReadPath(path), std::numeric_limits<std::size_t>::max(), bytes);
    created = bytes.empty() && !std::filesystem::exists(path);
    return bytes;
}

// What the open read of the component's file, while a look at the file finds it as it was then (none for a
// preview that reads what finishing an interrupted save leaves); `settled` says whether the file's
// metadata vouch for those bytes (VBComponent::BytesAsRead).
const std::string* AsRead(const vbide::VBComponent& component, const std::string& path, bool& settled) {
    settled = false;
    if (vbide::ProjectFile::ReadPath(path) != path) return nullptr;
    return component.BytesAsRead(settled);
}

void EachChange(const vbide::VBE& vbe, bool withBefore, const std::function<void(Change&)>& each) {
    const auto found = [&](Change change) { each(change); };
    for (const auto& project : *vbe.VBProjects()) {
        for (const auto& component : *project->VBComponents()) {
            // a resource file or related document is the person's own file, never read or written
            if (!component->CodeModule()) continue;
            // an untouched component is not saved, even when another program changed its file meanwhile
            if (!component->IsDirty()) continue;
            // a component never saved goes to a new file of its name in the project's folder
            const std::string path = component->FileCount() > 0
                                         ? component->FileNames(1)
                                         : project->Folder() + component->Name() +
                                               std::string(vbide::ProjectFile::ExtensionOf(component->Type()));
            // a designer's binary companion, when its texts moved, before the file that names them
            bool companionChanged = false;
            if (const auto& companion = component->CompanionBytes()) {
                const std::string companionPath = component->CompanionPath();
                bool created = false;
                std::string before = ReadFile(companionPath, created);
                if (*companion != before || created) {
                    found({project, nullptr, companionPath, std::move(before), *companion, false, created});
                    companionChanged = true;
                }
            }
            std::string after = component->FileText();
            // The file is read only when what the open read cannot answer for it: the file is not as the
            // open found it, or its metadata are too recent to vouch for the bytes and either `before` is
            // asked for or the text is the same as those (a text that differs is a change, as a save
            // refuses a file another program changed).
            bool settled = false;
            const std::string* read = AsRead(*component, path, settled);
            if (read && !withBefore && (settled || after != *read)) {
                if (after != *read) found({project, component, path, {}, std::move(after), false, false});
                else if (!companionChanged) component->SetIsDirty(false);
                continue;
            }
            bool created = false;
            std::string before = read && settled ? *read : ReadFile(path, created);
            if (after != before)
                found({project, component, path, std::move(before), std::move(after), false, created});
            else if (!companionChanged) component->SetIsDirty(false);
        }
        if (!project->FileName().empty() && project->IsDirty()) {
            std::string after = project->FileText();
            bool created = false;
            std::string before = ReadFile(project->FileName(), created);
            if (after != before)
                found({project, nullptr, project->FileName(), std::move(before), std::move(after), true, created});
        }
    }
}

}  // namespace

std::vector<Change> Changes(const vbide::VBE& vbe) {
    std::vector<Change> changes;
    EachChange(vbe, false, [&](Change& c) {
        std::string().swap(c.before);
        changes.push_back(std::move(c));
    });
    return changes;
}

void ForEachChange(const vbide::VBE& vbe, const std::function<void(Change&)>& each) { EachChange(vbe, true, each); }

std::string Shown(const std::string& path, os::CanonicalPaths* paths) {
    std::error_code ec;
    const auto rel = (paths ? paths->Proximate(path, ec) : std::filesystem::proximate(path, ec)).generic_string();
    return ec || rel.rfind("..", 0) == 0 ? path : rel;
}

}  // namespace qorvexplim
