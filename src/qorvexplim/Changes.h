// What a run changed: each file of the open projects whose text now differs from the file on disk.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/CanonicalPaths.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"

namespace qorvexplim {

struct Change {
    std::shared_ptr<vbide::VBProject> project;
    std::shared_ptr<vbide::VBComponent> component;  // when the file is the component's own
    std::string path, before, after;
    bool projectFile = false;
    bool created = false;  // no file stood at the path before
};

// The changed files of every open project, the components first, then the project file; a component
// found unchanged is marked clean. Each text is compared with its file's bytes, which are let go:
// `before` is empty (a save needs none, and holding them all costs memory; ForEachChange has them). A
// file the open read and that is, by its settled metadata, still as it was is not read again: the bytes
// the open kept answer (a text that differs from those is a change even before they settle, as the
// save refuses a file that another program changed).
std::vector<Change> Changes(const vbide::VBE& vbe);

// The same files in the same order, each handed to `each` as soon as it is found: a caller that only
// looks at each in turn (the dry run's patch) holds one file's texts at a time, not the whole project's.
// A file still as the open read it, by its settled metadata, gives `before` from the bytes the open kept.
void ForEachChange(const vbide::VBE& vbe, const std::function<void(Change&)>& each);

// A path as the person gave it: relative to the working folder when below it, as its bytes on disk
// (for steps::Printer::NoteAsIs). `paths`, when given, resolves the folders of a list of files once.
std::string Shown(const std::string& path, os::CanonicalPaths* paths = nullptr);

}  // namespace qorvexplim
