// The repository under a SourceSafe stand-in database: owned libgit2 handles, the tip of the branch,
// blobs, commits that move the branch by compare-and-swap, and the check-out references.
#pragma once

#include <git2.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vss {

template <class T, void (*Free)(T*)>
struct GitFree {
    void operator()(T* p) const { Free(p); }
};
using Repository = std::unique_ptr<git_repository, GitFree<git_repository, git_repository_free>>;
using Commit = std::unique_ptr<git_commit, GitFree<git_commit, git_commit_free>>;
using Tree = std::unique_ptr<git_tree, GitFree<git_tree, git_tree_free>>;
using TreeEntry = std::unique_ptr<git_tree_entry, GitFree<git_tree_entry, git_tree_entry_free>>;
using Blob = std::unique_ptr<git_blob, GitFree<git_blob, git_blob_free>>;
using Reference = std::unique_ptr<git_reference, GitFree<git_reference, git_reference_free>>;

inline constexpr const char* kBranch = "refs/heads/main";

// A child of a tree: its name and whether it is a sub-tree (a project).
struct Entry {
    std::string name;
    bool isTree = false;
};

// One change of a new version: the blob (or the empty tree) at a path below the root.
struct Change {
    std::string path;
    git_oid id;
    bool isTree = false;
};

class GitStore {
public:
    // Opens the bare repository; nullopt when it cannot be opened.
    static std::unique_ptr<GitStore> Open(const std::string& path);
    // Makes a bare repository whose branch holds one empty version.
    static void Init(const std::string& path, const std::string& user);

    // The tree of the branch's tip.
    Tree TipTree() const;
    // The entry at the path ("" is the root, a tree); nullopt when there is none.
    std::optional<Entry> Find(const std::string& path) const;
    std::vector<Entry> Children(const std::string& path) const;
    // The bytes of the file at the path in the tip (raises when it is not a file).
    std::string Read(const std::string& path) const;
    git_oid WriteBlob(std::string_view bytes) const;
    git_oid EmptyTree() const;

    // Commits the changes as the user on top of the branch's tip, retrying on a moved tip; a version
    // that changes nothing is not made. Then, still under the lock, removes the check-out reference
    // `release` when it is given.
    void CommitChanges(const std::vector<Change>& changes, const std::string& user, const std::string& message,
                       const std::string& release = {});

    // Check-out references: the holder's record ("user\nlocal spec\n"), or nullopt.
    std::optional<std::string> CheckoutRecord(const std::string& path) const;
    // Creates the reference without force; false when one exists already.
    bool CreateCheckout(const std::string& path, const std::string& record);
    static std::string CheckoutRef(const std::string& path);

private:
    explicit GitStore(Repository repo, std::string path) : repo_(std::move(repo)), path_(std::move(path)) {}
    // Holds the repository's kernel lock for its lifetime and clears what a dead writer left.
    class Lock;
    Repository repo_;
    std::string path_;
};

// Raises kStoreFailure with libgit2's last message when `rc` is an error.
void Check(int rc, std::string_view what);

}  // namespace vss
