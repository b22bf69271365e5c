// Saving projects as one save.
#include <filesystem>
#include <set>
#include <unordered_map>

#include "platform/os/CanonicalPaths.h"
#include "platform/os/FileReplace.h"
#include "platform/vb/Error.h"
#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/Conventions.h"

namespace vbide {

namespace fs = std::filesystem;

namespace {

// The file a path names, whatever way it is spelt (links followed).
std::string Identity(const std::string& path, os::CanonicalPaths& paths) {
    std::error_code ec;
    std::string id = paths.Of(path, ec).string();
    return ec ? fs::absolute(path).lexically_normal().string() : id;
}

std::string Owner(const VBComponent* c, const VBProject* p) {
    if (!c) return "project " + p->Name();
    auto project = c->Project();
    return (project ? project->Name() + "." : std::string()) + c->Name();
}

}  // namespace

SaveReport SaveProjects(const std::vector<std::shared_ptr<VBProject>>& projects, BuiltTexts built,
                        os::CanonicalPaths* resolved) {
    auto builtFor = [](auto& texts, const auto* owner) -> std::string* {
        auto it = texts.find(owner);
        return it == texts.end() ? nullptr : &it->second;
    };
    for (const auto& p : projects)
        if (p->FileName().empty())
            vb::Raise(Conventions::kInvalidArgument, {}, "The project " + p->Name() + " has not been saved yet; use SaveAs");
    // Components first, project files last: a save cut short leaves each project file naming files
    // that exist.
    struct Owned {
        VBComponent* component = nullptr;
        VBProject* project = nullptr;
        bool companion = false;  // the component's binary companion
    };
    std::vector<os::FileReplacement> writes;
    std::vector<Owned> owners;
    for (const auto& p : projects)
        for (const auto& c : *p->VBComponents()) {
            os::FileReplacement write;
            // a designer's companion goes just before its file: they are replaced in one save
            if (c->PendingCompanionWrite(write)) {
                writes.push_back(std::move(write));
                owners.push_back({c.get(), nullptr, true});
                write = {};
            }
            if (c->PendingWrite(write, builtFor(built.components, c.get()))) {
                writes.push_back(std::move(write));
                owners.push_back({c.get(), nullptr});
            } else {
                c->SetIsDirty(false);  // nothing of ours to write (a resource file, a related document)
            }
        }
    for (const auto& p : projects) {
        os::FileReplacement write;
        if (p->PendingWrite(write, builtFor(built.projects, p.get()))) {
            writes.push_back(std::move(write));
            owners.push_back({nullptr, p.get()});
        }
    }
    // One file is one text: a module two projects share may be saved by both only with the same text.
    std::vector<std::string> ids;
    os::CanonicalPaths own;
    os::CanonicalPaths& paths = resolved ? *resolved : own;
    std::unordered_map<std::string, std::size_t> firstWith;  // each file's first write (the others equal it)
    for (std::size_t i = 0; i < writes.size(); ++i) {
        ids.push_back(Identity(writes[i].path, paths));
        const std::size_t j = firstWith.emplace(ids[i], i).first->second;
        if (j != i && writes[j].bytes != writes[i].bytes)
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
            if (owners[i].companion) owners[i].component->FinishCompanionWrite(writes[i], done);
            else if (owners[i].component) owners[i].component->FinishWrite(writes[i], done);
            else owners[i].project->FinishWrite(writes[i], done);
        }
    };
    try {
        // an open of any of the projects finishes the save when it is cut short
        std::vector<std::string> files;
        for (const auto& p : projects) files.push_back(p->FileName());
        os::ReplaceFiles(writes, replaced, files, &paths);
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

}  // namespace vbide
