#include "platform/os/CanonicalPaths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace os {

namespace fs = std::filesystem;

const CanonicalPaths::Folder& CanonicalPaths::FolderOf(const fs::path& folder) {
    const std::string key = folder.empty() ? std::string(".") : folder.string();
    auto [it, fresh] = folders_.try_emplace(key);
    if (fresh) {
        char resolved[PATH_MAX];
        if (::realpath(key.c_str(), resolved) != nullptr) {
            it->second.canonical = resolved;
            it->second.resolved = true;
        }
    }
    return it->second;
}

const CanonicalPaths::Look& CanonicalPaths::LookAt(const fs::path& path) {
    auto [it, fresh] = looks_.try_emplace(path.string());
    if (fresh) {
        struct ::stat st;
        it->second.found = ::lstat(path.c_str(), &st) == 0;
        it->second.error = it->second.found ? 0 : errno;
        it->second.link = it->second.found && S_ISLNK(st.st_mode);
    }
    return it->second;
}

bool CanonicalPaths::NameIsLink(const fs::path& path) { return LookAt(path).link; }

fs::path CanonicalPaths::Of(const fs::path& path, std::error_code& ec) {
    // A name in a folder that resolves: the name itself is no link (or is missing, below a folder the
    // path names: a bare name that is missing stays as it is), so that its canonical form is the
    // folder's followed by the name.
    const fs::path name = path.filename();
    if (!name.empty() && name != "." && name != "..") {
        const Folder& folder = FolderOf(path.parent_path());
        if (const Look* look = folder.resolved ? &LookAt(path) : nullptr;
            look && (look->found ? !look->link : look->error == ENOENT && !path.parent_path().empty())) {
            ec.clear();
            return folder.canonical / name;
        }
    }
    return fs::weakly_canonical(path, ec);
}

fs::path CanonicalPaths::Proximate(const fs::path& path, std::error_code& ec) {
    const fs::path file = Of(path, ec);
    if (ec) return {};
    if (!currentKnown_) {
        current_ = fs::weakly_canonical(fs::current_path(ec), ec);
        if (ec) return {};
        currentKnown_ = true;
    }
    return file.lexically_proximate(current_);
}

}  // namespace os
