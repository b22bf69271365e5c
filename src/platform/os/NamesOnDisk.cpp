#include "platform/os/NamesOnDisk.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/vb/CodePage.h"
#include "platform/vb/Strings.h"

namespace os {

namespace {

// Names of checked-out files are UTF-8; a name with other bytes stays as it is.
bool IsUtf8(std::string_view name) { return vb::ToUtf8(vb::FromUtf8(name)) == name; }

bool IsWide(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

std::string CodePageFileName(std::string_view name) {
    if (!IsWide(name)) return std::string(name);
    const vb::CodePage& cp = vb::CodePage::Ansi();
    if (&cp == &vb::CodePage::Windows1252()) return IsUtf8(name) ? vb::FromUtf8(name) : std::string(name);
    // a name the code page cannot hold, and one that is no UTF-8, stay as they are
    const auto held = vb::IsUtf8(name) ? cp.FromUtf8(name) : std::nullopt;
    return held ? *held : std::string(name);
}

std::string FoldedFileName(std::string_view name) { return vb::LCase(CodePageFileName(name)); }

bool SameFileName(std::string_view a, std::string_view b) { return FoldedFileName(a) == FoldedFileName(b); }

std::optional<FolderEntries> EntriesOf(int folder) {
    const int listed = ::dup(folder);  // closedir closes the descriptor it reads
    if (listed < 0) return std::nullopt;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return std::nullopt;
    }
    ::rewinddir(dir);
    FolderEntries entries;
    while (const dirent* entry = ::readdir(dir)) entries.emplace(entry->d_name, entry->d_type);
    ::closedir(dir);
    return entries;
}

FolderNames::FolderNames(int folder) {
    if (folder < 0) return;
    auto entries = EntriesOf(folder);
    if (!entries) return;
    listed_ = true;
    entries_ = std::move(*entries);
    // of names that differ only in case, side by side, the first in byte order: the same answer
    // whatever order the folder lists them in
    const auto keep = [this](std::string folded, const std::string& name) {
        auto [it, fresh] = byFolded_.emplace(std::move(folded), name);
        if (!fresh && name < it->second) it->second = name;
    };
    for (const auto& [name, type] : entries_) {
        keep(vb::LCase(name), name);
        keep(FoldedFileName(name), name);
    }
}

std::string FolderNames::Find(const std::string& name) const {
    if (entries_.contains(name)) return name;
    const auto it = byFolded_.find(vb::LCase(name));
    return it == byFolded_.end() ? std::string{} : it->second;
}

struct ListingScope::Listings {
    std::mutex lock;  // the threads of one open share the listings
    std::unordered_map<std::string, FolderNames> byFolder;
};

namespace {

// The folders listed on this thread while a ListingScope lives, by path.
thread_local ListingScope::Listings* scopeListings = nullptr;

// The entry of the folder at `folderPath` that answers to `name` (see FolderNames::Find), "" when there
// is none. `folder` is the folder, open, or -1 to open it when it is to be listed; a folder is listed
// once while a ListingScope lives.
std::string ListedEntry(int folder, const std::string& folderPath, const std::string& name) {
    const auto list = [&] {
        if (folder >= 0) return FolderNames(folder);
        const int opened = ::open(folderPath.empty() ? "." : folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        FolderNames listing(opened);  // a folder that does not open lists nothing
        if (opened >= 0) ::close(opened);
        return listing;
    };
    if (!scopeListings) return list().Find(name);
    const std::lock_guard<std::mutex> hold(scopeListings->lock);
    auto& listed = scopeListings->byFolder;
    // a listing answers in the code page it was made in
    const std::string key = std::to_string(vb::CodePage::Ansi().Number()) + ":" + folderPath;
    auto it = listed.find(key);
    if (it == listed.end()) it = listed.emplace(key, list()).first;
    return it->second.Find(name);
}

// The entry of the open folder `folder` (at `folderPath`) that answers to `name`: the name itself when
// it is there, else as the listing finds it.
std::string EntryNamed(int folder, const std::string& folderPath, const std::string& name) {
    struct ::stat st;
    if (::fstatat(folder, name.c_str(), &st, 0) == 0) return name;
    return ListedEntry(folder, folderPath, name);
}

}  // namespace

std::string FileOnDisk(const std::string& path) {
    struct ::stat st;
    if (::stat(path.c_str(), &st) == 0) return path;
    const bool absolute = !path.empty() && path[0] == '/';
    int folder = ::open(absolute ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string found = absolute ? "/" : "";
    bool whole = false;
    for (std::size_t at = 0; folder >= 0 && at < path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        const std::string name = part == ".." ? part : EntryNamed(folder, found, part);
        if (name.empty()) break;
        if (!found.empty() && found.back() != '/') found += '/';
        found += name;
        if (end == path.size()) {
            whole = true;
            break;
        }
        const int next = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = next;
    }
    if (folder >= 0) ::close(folder);
    return whole ? found : path;
}

std::string EntryOnDisk(const std::string& folder, const std::string& name) { return ListedEntry(-1, folder, name); }

ListingScope::ListingScope() {
    if (scopeListings) return;
    listings_ = std::make_unique<Listings>();
    scopeListings = listings_.get();
}

ListingScope::ListingScope(Listings* shared) {
    if (scopeListings || !shared) return;  // a scope of this thread's own serves
    scopeListings = shared;
    joined_ = true;
}

ListingScope::~ListingScope() {
    if (listings_ || joined_) scopeListings = nullptr;
}

ListingScope::Listings* ListingScope::Current() { return scopeListings; }

}  // namespace os
