// Whether a --dry-run patch can be applied by git apply where the project lies: inside a git repository
// whose attributes convert the files on checkout (working-tree-encoding=windows-1252 ...), git apply
// compares the patch with the converted text and refuses it, while patch(1) applies it.
#pragma once

#include <string>
#include <vector>

namespace qorvexplim {

// The top folder of the git repository holding `folder` when a .gitattributes file of it (from the top
// down to `folder`, or its info/attributes) gives working-tree-encoding to one of the files (paths below
// `folder`, with '/'); "" otherwise. Nothing is run: the attributes files are read.
std::string RepositoryConverting(const std::string& folder, const std::vector<std::string>& files);

}  // namespace qorvexplim
