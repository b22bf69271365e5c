// The canonical form of many paths in few folders (std::filesystem::weakly_canonical, each folder
// resolved once): what a save and the listing of its files ask of every file.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>

namespace os {

// Gives what std::filesystem::weakly_canonical gives, with the folders of the paths resolved once each
// and every file looked at with one lstat (a link, or a path that does not end in a name, is resolved in
// full). Holds the folders for its own life only: make one for a save, or for a list of files shown.
class CanonicalPaths {
public:
    std::filesystem::path Of(const std::filesystem::path& path, std::error_code& ec);
    // std::filesystem::proximate(path, ec): the path relative to the current folder.
    std::filesystem::path Proximate(const std::filesystem::path& path, std::error_code& ec);

private:
    struct Folder {
        std::filesystem::path canonical;
        bool resolved = false;  // realpath found it
    };
    const Folder& FolderOf(const std::filesystem::path& folder);
    std::unordered_map<std::string, Folder> folders_;
    std::filesystem::path current_;  // the current folder's canonical form, once asked
    bool currentKnown_ = false;
};

}  // namespace os
