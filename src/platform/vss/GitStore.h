// The repository under a SourceSafe stand-in database: the tip of the branch, blobs, commits that move the
// branch by compare-and-swap, and the check-out references. The store is a bare git repository; the code
// that drives libgit2 is the adapter library libqorvexplim-vss.so, opened when a database is first
// created or opened.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vss {

inline constexpr const char* kBranch = "refs/heads/main";

// A path below the root ("Billing/Forms/frmMain.frm") as its folder ("Billing/Forms"; "" for the
// root) and its last name.
inline std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
inline std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The id of an object of the store (a file's bytes, a project's tree) as the store gives it.
using ObjectId = std::string;

// A child of a tree: its name and whether it is a sub-tree (a project).
struct Entry {
    std::string name;
    bool isTree = false;
};

// One change of a new version: the blob (or the empty tree) at a path below the root.
struct Change {
    std::string path;
    ObjectId id;
    bool isTree = false;
};

class GitStore {
public:
    virtual ~GitStore() = default;

    // Opens the bare repository; nullptr when it cannot be opened.
    static std::unique_ptr<GitStore> Open(const std::string& path);
    // Makes a bare repository whose branch holds one empty version.
    static void Init(const std::string& path, const std::string& user);

    // The entry at the path ("" is the root, a tree); nullopt when there is none.
    virtual std::optional<Entry> Find(const std::string& path) const = 0;
    virtual std::vector<Entry> Children(const std::string& path) const = 0;
    // The bytes of the file at the path in the tip (raises when it is not a file).
    virtual std::string Read(const std::string& path) const = 0;
    virtual ObjectId WriteBlob(std::string_view bytes) const = 0;
    virtual ObjectId EmptyTree() const = 0;

    // Commits the changes as the user on top of the branch's tip, retrying on a moved tip; a version
    // that changes nothing is not made. Then, still under the lock, removes the check-out reference
    // `release` when it is given.
    virtual void CommitChanges(const std::vector<Change>& changes, const std::string& user, const std::string& message,
                               const std::string& release = {}) = 0;

    // From Hold on, the versions made are kept in memory, each still a version of its own, and the
    // branch's tip is the last of them for this store alone; WriteHeld writes them at once, as one pack
    // of objects and one move of the branch, where each would take a file per object and a move of the
    // branch. For a database no one else changes meanwhile (one being made): WriteHeld raises when the
    // branch has moved, and when it raises the held versions are lost and the database is as it was.
    // Check-outs are recorded at once all the same; the check-outs that held versions end, with them.
    virtual void Hold() = 0;
    virtual void WriteHeld() = 0;

    // Check-out references: the holder's record ("user\nlocal spec\n"), or nullopt.
    virtual std::optional<std::string> CheckoutRecord(const std::string& path) const = 0;
    // Creates the reference without force; false when one exists already.
    virtual bool CreateCheckout(const std::string& path, const std::string& record) = 0;
    static std::string CheckoutRef(const std::string& path);
};

// What the database asks of its adapter library.
struct VssEngine {
    std::unique_ptr<GitStore> (*Open)(const std::string& path);
    void (*Init)(const std::string& path, const std::string& user);
};

inline constexpr const char* kVssEngineEntry = "QorvexPlimVssEngine";

}  // namespace vss
