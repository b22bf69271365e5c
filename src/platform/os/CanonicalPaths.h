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
// full). Holds the folders and those looks for its own life only: make one for a save, or for a list of
// files shown.
class CanonicalPaths {
public:
    std::filesystem::path Of(const std::filesystem::path& path, std::error_code& ec);
    // The path's last name is a symbolic link (false when it cannot be looked at), by the same look.
    bool NameIsLink(const std::filesystem::path& path);
    // std::filesystem::proximate(path, ec): the path relative to the current folder.
    std::filesystem::path Proximate(const std::filesystem::path& path, std::error_code& ec);

private:
    struct Folder {
        std::filesystem::path canonical;
        bool resolved = false;  // realpath found it
    };
    struct Look {
        bool found = false;  // lstat found it
        int error = 0;       // why not
        bool link = false;
    };
    const Folder& FolderOf(const std::filesystem::path& folder);
    const Look& LookAt(const std::filesystem::path& path);
    std::unordered_map<std::string, Folder> folders_;
    std::unordered_map<std::string, Look> looks_;
    std::filesystem::path current_;  // the current folder's canonical form, once asked
    bool currentKnown_ = false;
};

}  // namespace os
