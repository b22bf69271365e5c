// The version store's adapter: the database's bare repository driven through libgit2.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <git2.h>

#include <cstring>
#include <filesystem>

#include "platform/vb/Error.h"
#include "platform/vss/GitStore.h"
#include "platform/vss/VSSDatabase.h"

namespace vss {
namespace {

namespace fs = std::filesystem;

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

void EnsureLibrary() {
    static const int initialised = git_libgit2_init();
    (void)initialised;
}

using Signature = std::unique_ptr<git_signature, GitFree<git_signature, git_signature_free>>;
using TreeBuilder = std::unique_ptr<git_treebuilder, GitFree<git_treebuilder, git_treebuilder_free>>;

// Raises kStoreFailure with libgit2's last message when `rc` is an error.
void Check(int rc, std::string_view what) {
    if (rc >= 0) return;
    const git_error* e = git_error_last();
    vb::Raise(kStoreFailure, {},
              "The SourceSafe database could not " + std::string(what) + (e && e->message ? ": " + std::string(e->message) : ""));
}

Signature SignatureOf(const std::string& user) {
    git_signature* s = nullptr;
    Check(git_signature_now(&s, user.c_str(), (user + "@sourcesafe").c_str()), "sign the version");
    return Signature(s);
}

// The kernel lock is released when the process dies, so a lock file of libgit2 found while holding it
// was left by a writer that died: every writer of this store takes this lock first.
class Lock {
public:
    explicit Lock(const std::string& repo) {
        fd_ = ::open((repo + "/vss.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) vb::Raise(kStoreFailure, {}, "The SourceSafe database could not be locked");
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                vb::Raise(kStoreFailure, {}, "The SourceSafe database could not be locked");
            }
        }
    }
    ~Lock() { ::close(fd_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    static void ClearStale(const std::string& repo, const std::string& ref) {
        std::error_code ec;
        fs::remove(repo + "/" + ref + ".lock", ec);
    }

private:
    int fd_ = -1;
};

// An object id as the interface carries it: the bytes of libgit2's id.
ObjectId IdOf(const git_oid& id) { return ObjectId(reinterpret_cast<const char*>(&id), sizeof id); }
git_oid OidOf(const ObjectId& id) {
    git_oid oid{};
    if (id.size() != sizeof oid) vb::Raise(kStoreFailure, {}, "The SourceSafe database was given a malformed object id");
    std::memcpy(&oid, id.data(), sizeof oid);
    return oid;
}

class LibGit2Store final : public GitStore {
public:
    LibGit2Store(Repository repo, std::string path) : repo_(std::move(repo)), path_(std::move(path)) {}

    std::optional<Entry> Find(const std::string& path) const override;
    std::vector<Entry> Children(const std::string& path) const override;
    std::string Read(const std::string& path) const override;
    ObjectId WriteBlob(std::string_view bytes) const override;
    ObjectId EmptyTree() const override;
    void CommitChanges(const std::vector<Change>& changes, const std::string& user, const std::string& message,
                       const std::string& release) override;
    std::optional<std::string> CheckoutRecord(const std::string& path) const override;
    bool CreateCheckout(const std::string& path, const std::string& record) override;

private:
    // The tree of the branch's tip.
    Tree TipTree() const;
    Repository repo_;
    std::string path_;
};

std::unique_ptr<GitStore> Open(const std::string& path) {
    EnsureLibrary();
    git_repository* repo = nullptr;
    if (git_repository_open_bare(&repo, path.c_str()) < 0) return nullptr;
    Repository owned(repo);
    git_oid tip;
    if (git_reference_name_to_id(&tip, repo, kBranch) < 0) return nullptr;
    return std::make_unique<LibGit2Store>(std::move(owned), path);
}

void Init(const std::string& path, const std::string& user) {
    EnsureLibrary();
    git_repository_init_options options;
    Check(git_repository_init_options_init(&options, GIT_REPOSITORY_INIT_OPTIONS_VERSION), "be created");
    options.flags = GIT_REPOSITORY_INIT_BARE | GIT_REPOSITORY_INIT_MKPATH | GIT_REPOSITORY_INIT_NO_REINIT;
    options.initial_head = "main";
    git_repository* repo = nullptr;
    Check(git_repository_init_ext(&repo, path.c_str(), &options), "be created");
    Repository owned(repo);
    LibGit2Store store(std::move(owned), path);
    const git_oid empty = OidOf(store.EmptyTree());
    git_tree* tree = nullptr;
    Check(git_tree_lookup(&tree, repo, &empty), "read the first version");
    Tree ownedTree(tree);
    auto sig = SignatureOf(user);
    git_oid commit;
    Check(git_commit_create(&commit, repo, kBranch, sig.get(), sig.get(), nullptr, "Database created", tree, 0, nullptr),
          "write the first version");
}

Tree LibGit2Store::TipTree() const {
    git_oid tip;
    Check(git_reference_name_to_id(&tip, repo_.get(), kBranch), "find the latest version");
    git_commit* commit = nullptr;
    Check(git_commit_lookup(&commit, repo_.get(), &tip), "read the latest version");
    Commit owned(commit);
    git_tree* tree = nullptr;
    Check(git_commit_tree(&tree, commit), "read the latest version");
    return Tree(tree);
}

std::optional<Entry> LibGit2Store::Find(const std::string& path) const {
    if (path.empty()) return Entry{"", true};
    Tree tip = TipTree();
    git_tree_entry* entry = nullptr;
    if (git_tree_entry_bypath(&entry, tip.get(), path.c_str()) < 0) return std::nullopt;
    TreeEntry owned(entry);
    const git_object_t type = git_tree_entry_type(entry);
    if (type != GIT_OBJECT_TREE && type != GIT_OBJECT_BLOB) return std::nullopt;
    return Entry{git_tree_entry_name(entry), type == GIT_OBJECT_TREE};
}

std::vector<Entry> LibGit2Store::Children(const std::string& path) const {
    Tree tip = TipTree();
    Tree sub;
    git_tree* tree = tip.get();
    if (!path.empty()) {
        git_tree_entry* entry = nullptr;
        Check(git_tree_entry_bypath(&entry, tip.get(), path.c_str()), "find the project");
        TreeEntry owned(entry);
        git_tree* found = nullptr;
        Check(git_tree_lookup(&found, repo_.get(), git_tree_entry_id(entry)), "read the project");
        sub.reset(found);
        tree = found;
    }
    std::vector<Entry> out;
    const std::size_t count = git_tree_entrycount(tree);
    for (std::size_t i = 0; i < count; ++i) {
        const git_tree_entry* e = git_tree_entry_byindex(tree, i);
        const git_object_t type = git_tree_entry_type(e);
        if (type != GIT_OBJECT_TREE && type != GIT_OBJECT_BLOB) continue;
        out.push_back({git_tree_entry_name(e), type == GIT_OBJECT_TREE});
    }
    return out;
}

std::string LibGit2Store::Read(const std::string& path) const {
    Tree tip = TipTree();
    git_tree_entry* entry = nullptr;
    Check(git_tree_entry_bypath(&entry, tip.get(), path.c_str()), "find the file");
    TreeEntry owned(entry);
    git_blob* blob = nullptr;
    Check(git_blob_lookup(&blob, repo_.get(), git_tree_entry_id(entry)), "read the file");
    Blob ownedBlob(blob);
    const auto* data = static_cast<const char*>(git_blob_rawcontent(blob));
    return std::string(data, static_cast<std::size_t>(git_blob_rawsize(blob)));
}

ObjectId LibGit2Store::WriteBlob(std::string_view bytes) const {
    git_oid id;
    Check(git_blob_create_from_buffer(&id, repo_.get(), bytes.data(), bytes.size()), "store the file");
    return IdOf(id);
}

ObjectId LibGit2Store::EmptyTree() const {
    git_treebuilder* builder = nullptr;
    Check(git_treebuilder_new(&builder, repo_.get(), nullptr), "store the project");
    TreeBuilder owned(builder);
    git_oid id;
    Check(git_treebuilder_write(&id, builder), "store the project");
    return IdOf(id);
}

void LibGit2Store::CommitChanges(const std::vector<Change>& changes, const std::string& user, const std::string& message,
                             const std::string& release) {
    auto sig = SignatureOf(user);
    std::vector<git_tree_update> updates;
    for (const auto& c : changes) {
        git_tree_update u{};
        u.action = GIT_TREE_UPDATE_UPSERT;
        u.id = OidOf(c.id);
        u.filemode = c.isTree ? GIT_FILEMODE_TREE : GIT_FILEMODE_BLOB;
        u.path = c.path.c_str();
        updates.push_back(u);
    }
    // Built outside the lock from the tip of the moment; the branch moves only when it still stands
    // there, else the version is built again on the new tip.
    for (int attempt = 0;; ++attempt) {
        git_oid tip;
        Check(git_reference_name_to_id(&tip, repo_.get(), kBranch), "find the latest version");
        git_commit* parent = nullptr;
        Check(git_commit_lookup(&parent, repo_.get(), &tip), "read the latest version");
        Commit ownedParent(parent);
        git_tree* base = nullptr;
        Check(git_commit_tree(&base, parent), "read the latest version");
        Tree ownedBase(base);
        git_oid treeId;
        Check(git_tree_create_updated(&treeId, repo_.get(), base, updates.size(), updates.data()), "store the version");
        std::optional<git_oid> commitId;
        if (git_oid_cmp(&treeId, git_tree_id(base)) != 0) {
            git_tree* tree = nullptr;
            Check(git_tree_lookup(&tree, repo_.get(), &treeId), "store the version");
            Tree ownedTree(tree);
            const git_commit* parents[] = {parent};
            git_oid id;
            Check(git_commit_create(&id, repo_.get(), nullptr, sig.get(), sig.get(), nullptr, message.c_str(), tree, 1, parents),
                  "store the version");
            commitId = id;
        }
        Lock lock(path_);
        if (commitId) {
            Lock::ClearStale(path_, kBranch);
            git_reference* moved = nullptr;
            const int rc = git_reference_create_matching(&moved, repo_.get(), kBranch, &*commitId, 1, &tip, message.c_str());
            if (rc == GIT_EMODIFIED && attempt < 1000) continue;  // another version landed first
            Check(rc, "move to the new version");
            Reference ownedMoved(moved);
        }
        if (!release.empty()) {
            Lock::ClearStale(path_, release);
            const int rc = git_reference_remove(repo_.get(), release.c_str());
            if (rc != GIT_ENOTFOUND) Check(rc, "end the check-out");
        }
        return;
    }
}

std::optional<std::string> LibGit2Store::CheckoutRecord(const std::string& path) const {
    git_oid id;
    if (git_reference_name_to_id(&id, repo_.get(), CheckoutRef(path).c_str()) < 0) return std::nullopt;
    git_blob* blob = nullptr;
    Check(git_blob_lookup(&blob, repo_.get(), &id), "read the check-out");
    Blob owned(blob);
    return std::string(static_cast<const char*>(git_blob_rawcontent(blob)), static_cast<std::size_t>(git_blob_rawsize(blob)));
}

bool LibGit2Store::CreateCheckout(const std::string& path, const std::string& record) {
    const git_oid id = OidOf(WriteBlob(record));
    const std::string name = CheckoutRef(path);
    Lock lock(path_);
    Lock::ClearStale(path_, name);
    git_reference* ref = nullptr;
    const int rc = git_reference_create(&ref, repo_.get(), name.c_str(), &id, 0, "check out");
    if (rc == GIT_EEXISTS) return false;
    Check(rc, "record the check-out");
    Reference owned(ref);
    return true;
}

constexpr VssEngine kEngine{Open, Init};

}  // namespace

}  // namespace vss

extern "C" __attribute__((visibility("default"))) const void* QorvexPlimVssEngine() { return &vss::kEngine; }
