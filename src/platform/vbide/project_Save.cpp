// Saving projects as one save, and clearing what an interrupted save left beside their files.
#include <filesystem>
#include <set>

#include "platform/vb/Error.h"
#include "platform/vbide/ProjectFile.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/project_Conventions.h"

namespace vbide {

namespace fs = std::filesystem;

namespace {

// The file a path names, whatever way it is spelt (links followed).
std::string Identity(const std::string& path) {
    std::error_code ec;
    std::string id = fs::weakly_canonical(path, ec).string();
    return ec ? fs::absolute(path).lexically_normal().string() : id;
}

std::string Owner(const VBComponent* c, const VBProject* p) {
    if (!c) return "project " + p->Name();
    auto project = c->Project();
    return (project ? project->Name() + "." : std::string()) + c->Name();
}

}  // namespace

SaveReport SaveProjects(const std::vector<std::shared_ptr<VBProject>>& projects) {
    for (const auto& p : projects)
        if (p->FileName().empty())
            vb::Raise(Conventions::kInvalidArgument, {}, "The project " + p->Name() + " has not been saved yet; use SaveAs");
    // Components first, project files last: a save cut short leaves each project file naming files
    // that exist.
    struct Owned {
        VBComponent* component = nullptr;
        VBProject* project = nullptr;
    };
    std::vector<os::FileReplacement> writes;
    std::vector<Owned> owners;
    for (const auto& p : projects)
        for (const auto& c : *p->VBComponents()) {
            os::FileReplacement write;
            if (c->PendingWrite(write)) {
                writes.push_back(std::move(write));
                owners.push_back({c.get(), nullptr});
            } else {
                c->SetIsDirty(false);  // nothing of ours to write (a resource file, a related document)
            }
        }
    for (const auto& p : projects) {
        os::FileReplacement write;
        if (p->PendingWrite(write)) {
            writes.push_back(std::move(write));
            owners.push_back({nullptr, p.get()});
        }
    }
    // One file is one text: a module two projects share may be saved by both only with the same text.
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        ids.push_back(Identity(writes[i].path));
        for (std::size_t j = 0; j < i; ++j)
            if (ids[j] == ids[i] && writes[j].bytes != writes[i].bytes)
                vb::Raise(Conventions::kFileAccess, {},
                          "Path/File access error: '" + writes[i].path + "' is shared by " +
                              Owner(owners[j].component, owners[j].project) + " and " +
                              Owner(owners[i].component, owners[i].project) +
                              ", which were changed differently; nothing was saved");
    }
    os::ReplaceReport replaced;
    auto finish = [&] {
        for (std::size_t i = 0; i < writes.size(); ++i) {
            const bool done = i < replaced.replaced.size() && replaced.replaced[i];
            if (owners[i].component) owners[i].component->FinishWrite(writes[i], done);
            else owners[i].project->FinishWrite(writes[i], done);
        }
    };
    try {
        os::ReplaceFiles(writes, replaced);
    } catch (const vb::Error&) {
        finish();
        throw;
    }
    finish();
    SaveReport report;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < writes.size(); ++i)
        if (seen.insert(ids[i]).second) report.saved.push_back(writes[i].path);
    report.notes = std::move(replaced.notes);
    return report;
}

namespace ProjectFile {

void RemoveStaleTemporaries(const VBProject& project) {
    std::set<std::string> folders;
    auto add = [&](const std::string& file) {
        if (file.empty()) return;
        try {
            folders.insert(fs::path(os::TemporaryOf(file)).parent_path().string());
        } catch (const vb::Error&) {
            // a link that names no file: nothing of ours beside it
        }
    };
    add(project.FileName());
    for (const auto& c : *project.VBComponents()) {
        if (c->FileCount() > 0) add(c->FileNames(1));
        else add(project.Folder() + c->Name() + std::string(ExtensionOf(c->Type())));
    }
    for (const auto& folder : folders) os::RemoveStaleTemporaries(folder);
}

}  // namespace ProjectFile
}  // namespace vbide
