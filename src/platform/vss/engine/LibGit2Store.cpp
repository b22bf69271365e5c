// The version store's adapter: the database's bare repository driven through libgit2.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <git2.h>
#include <git2/sys/commit.h>
#include <git2/sys/mempack.h>
#include <git2/sys/odb_backend.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "platform/vb/Error.h"
#include "platform/vss/engine/PackWriter.h"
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
using Odb = std::unique_ptr<git_odb, GitFree<git_odb, git_odb_free>>;
using OdbObject = std::unique_ptr<git_odb_object, GitFree<git_odb_object, git_odb_object_free>>;

// The library, once, with every object, pack and reference it writes fsynced before it is put in place
// (as every other file this program writes is).
void EnsureLibrary() {
    static const int initialised = [] {
        const int count = git_libgit2_init();
        git_libgit2_opts(GIT_OPT_ENABLE_FSYNC_GITDIR, 1);
        return count;
    }();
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

// Whether libgit2 hashes every object it reads again to compare it with its id. Held versions are read
// back from memory, just as they were written, where the check would cost more than the rest of the
// writing: it is off while versions are held (the setting is the process's).
void VerifyReads(bool on) { git_libgit2_opts(GIT_OPT_ENABLE_STRICT_HASH_VERIFICATION, on ? 1 : 0); }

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
    ~LibGit2Store() override {
        if (held_) VerifyReads(true);
    }

    std::optional<Entry> Find(const std::string& path) const override;
    std::vector<Entry> Children(const std::string& path) const override;
    std::string Read(const std::string& path) const override;
    ObjectId WriteBlob(std::string_view bytes) const override;
    ObjectId EmptyTree() const override;
    void CommitChanges(const std::vector<Change>& changes, const std::string& user, const std::string& message,
                       const std::string& release) override;
    std::optional<std::string> CheckoutRecord(const std::string& path) const override;
    bool CreateCheckout(const std::string& path, const std::string& record) override;
    void Hold() override;
    void WriteHeld() override;

private:
    // The versions being held: a second handle on the repository whose objects go to memory, the tip
    // the branch stood at when they began, and the held versions' tip.
    // A tree of the held versions as its entries in git's order, kept from one version to the next so
    // that each version's trees are written from the last ones without reading them back.
    struct HeldEntry {
        std::string name;
        git_filemode_t mode;
        git_oid id;
    };
    struct Written {
        git_oid id;
        git_object_t type;
        std::string path;  // a tree's folder below the root
    };
    struct Held {
        Repository repo;
        git_odb_backend* memory = nullptr;  // owned by the handle's object database
        git_oid start{}, tip{}, root{};     // root: the tip's tree
        std::string message;                // the last held version's
        std::vector<std::string> releases;  // check-outs to end once the versions are written
        std::map<std::string, std::vector<HeldEntry>> trees;  // by folder; "" is the root
        std::vector<Written> written;       // every object written to memory, in order
        std::size_t bytes = 0;              // what memory holds
    };
    // The held tree of the folder, read from the held tip the first time; an empty one for a folder
    // that is not there, unless `create` is false (nullptr then).
    std::vector<HeldEntry>* HeldTree(const std::string& folder, bool create) const;
    // An object hashed and written to memory, as git's object database would write it.
    git_oid WriteHeldObject(git_object_t type, std::string_view bytes, const std::string& path = {}) const;
    void CommitHeld(const std::vector<Change>& changes, const git_signature* sig, const std::string& message,
                    const std::string& release);
    // Where versions are read and made: the held handle while versions are held.
    git_repository* Repo() const { return held_ ? held_->repo.get() : repo_.get(); }
    git_oid Tip() const;
    // The tree of the branch's tip.
    Tree TipTree() const;
    // Writes the held objects that the held versions reach as one pack.
    void PackHeld(const Held& held);
    Repository repo_;
    std::string path_;
    std::unique_ptr<Held> held_;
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

git_oid LibGit2Store::Tip() const {
    if (held_) return held_->tip;
    git_oid tip;
    Check(git_reference_name_to_id(&tip, repo_.get(), kBranch), "find the latest version");
    return tip;
}

Tree LibGit2Store::TipTree() const {
    const git_oid tip = Tip();
    git_commit* commit = nullptr;
    Check(git_commit_lookup(&commit, Repo(), &tip), "read the latest version");
    Commit owned(commit);
    git_tree* tree = nullptr;
    Check(git_commit_tree(&tree, commit), "read the latest version");
    return Tree(tree);
}

std::optional<Entry> LibGit2Store::Find(const std::string& path) const {
    if (path.empty()) return Entry{"", true};
    if (held_) {
        const auto slash = path.rfind('/');
        const auto* tree = HeldTree(slash == std::string::npos ? std::string() : path.substr(0, slash), false);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (tree)
            for (const auto& e : *tree)
                if (e.name == name) {
                    if (e.mode == GIT_FILEMODE_TREE) return Entry{name, true};
                    if (e.mode == GIT_FILEMODE_COMMIT) return std::nullopt;
                    return Entry{name, false};
                }
        return std::nullopt;
    }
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
        Check(git_tree_lookup(&found, Repo(), git_tree_entry_id(entry)), "read the project");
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
    Check(git_blob_lookup(&blob, Repo(), git_tree_entry_id(entry)), "read the file");
    Blob ownedBlob(blob);
    const auto* data = static_cast<const char*>(git_blob_rawcontent(blob));
    return std::string(data, static_cast<std::size_t>(git_blob_rawsize(blob)));
}

ObjectId LibGit2Store::WriteBlob(std::string_view bytes) const {
    if (held_) return IdOf(WriteHeldObject(GIT_OBJECT_BLOB, bytes));
    git_oid id;
    Check(git_blob_create_from_buffer(&id, Repo(), bytes.data(), bytes.size()), "store the file");
    return IdOf(id);
}

ObjectId LibGit2Store::EmptyTree() const {
    git_treebuilder* builder = nullptr;
    Check(git_treebuilder_new(&builder, Repo(), nullptr), "store the project");
    TreeBuilder owned(builder);
    git_oid id;
    Check(git_treebuilder_write(&id, builder), "store the project");
    if (held_) held_->written.push_back({id, GIT_OBJECT_TREE, {}});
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
    if (held_) return CommitHeld(changes, sig.get(), message, release);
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

namespace {

constexpr std::size_t kHeldBytes = 64 << 20;

// git's order of a tree's entries: by name, a sub-tree's name as if it ended in "/".
bool Before(const std::string& a, bool aTree, const std::string& b, bool bTree) {
    const std::size_t n = std::min(a.size(), b.size());
    if (const int c = std::memcmp(a.data(), b.data(), n); c != 0) return c < 0;
    const unsigned char ca = a.size() > n ? static_cast<unsigned char>(a[n]) : aTree ? '/' : 0;
    const unsigned char cb = b.size() > n ? static_cast<unsigned char>(b[n]) : bTree ? '/' : 0;
    if (ca != cb) return ca < cb;
    return a.size() < b.size();
}

}  // namespace

std::vector<LibGit2Store::HeldEntry>* LibGit2Store::HeldTree(const std::string& folder, bool create) const {
    Held& held = *held_;
    if (auto found = held.trees.find(folder); found != held.trees.end()) return &found->second;
    std::vector<HeldEntry> entries;
    Tree tip = TipTree();
    Tree sub;
    git_tree* tree = tip.get();
    if (!folder.empty()) {
        git_tree_entry* entry = nullptr;
        tree = nullptr;
        if (git_tree_entry_bypath(&entry, tip.get(), folder.c_str()) == 0) {
            TreeEntry owned(entry);
            if (git_tree_entry_type(entry) == GIT_OBJECT_TREE) {
                git_tree* found = nullptr;
                Check(git_tree_lookup(&found, Repo(), git_tree_entry_id(entry)), "read the project");
                sub.reset(found);
                tree = found;
            }
        }
        if (!tree && !create) return nullptr;
    }
    if (tree)
        for (std::size_t i = 0, n = git_tree_entrycount(tree); i < n; ++i) {
            const git_tree_entry* e = git_tree_entry_byindex(tree, i);
            entries.push_back({git_tree_entry_name(e), git_tree_entry_filemode_raw(e), *git_tree_entry_id(e)});
        }
    return &held.trees.emplace(folder, std::move(entries)).first->second;
}

git_oid LibGit2Store::WriteHeldObject(git_object_t type, std::string_view bytes, const std::string& path) const {
    git_oid id;
    Check(git_odb_hash(&id, bytes.data(), bytes.size(), type), "store the version");
    Check(held_->memory->write(held_->memory, &id, bytes.data(), bytes.size(), type), "store the version");
    held_->written.push_back({id, type, path});
    held_->bytes += bytes.size();
    return id;
}

// A held version: each change put into the held tree of its folder, then every tree that changed
// written, the deepest first, each into its parent, up to the root.
void LibGit2Store::CommitHeld(const std::vector<Change>& changes, const git_signature* sig, const std::string& message,
                              const std::string& release) {
    Held& held = *held_;
    const auto upsert = [&](std::vector<HeldEntry>& tree, const std::string& name, git_filemode_t mode, const git_oid& id) {
        tree.erase(std::remove_if(tree.begin(), tree.end(), [&](const HeldEntry& e) { return e.name == name; }), tree.end());
        const bool isTree = mode == GIT_FILEMODE_TREE;
        const auto at = std::find_if(tree.begin(), tree.end(),
                                     [&](const HeldEntry& e) { return Before(name, isTree, e.name, e.mode == GIT_FILEMODE_TREE); });
        tree.insert(at, HeldEntry{name, mode, id});
    };
    std::map<std::pair<long, std::string>, bool> touched;  // (minus the depth, folder): the deepest first
    const auto touch = [&](const std::string& folder) {
        touched[{folder.empty() ? 0 : -1 - static_cast<long>(std::count(folder.begin(), folder.end(), '/')), folder}] = true;
    };
    for (const auto& c : changes) {
        if (c.path.empty()) vb::Raise(kStoreFailure, {}, "The SourceSafe database was given an empty path");
        upsert(*HeldTree(FolderOf(c.path), true), NameOf(c.path), c.isTree ? GIT_FILEMODE_TREE : GIT_FILEMODE_BLOB, OidOf(c.id));
        touch(FolderOf(c.path));
    }
    git_oid root = held.root;
    while (!touched.empty()) {
        const std::string folder = touched.begin()->first.second;
        touched.erase(touched.begin());
        std::string bytes;
        for (const auto& e : *HeldTree(folder, true)) {
            char mode[16];
            std::snprintf(mode, sizeof mode, "%o ", static_cast<unsigned>(e.mode));
            bytes += mode;
            bytes += e.name;
            bytes += '\0';
            bytes.append(reinterpret_cast<const char*>(e.id.id), GIT_OID_RAWSZ);
        }
        const git_oid id = WriteHeldObject(GIT_OBJECT_TREE, bytes, folder);
        if (folder.empty()) {
            root = id;
        } else {
            upsert(*HeldTree(FolderOf(folder), true), NameOf(folder), GIT_FILEMODE_TREE, id);
            touch(FolderOf(folder));
        }
    }
    if (!release.empty()) held.releases.push_back(release);
    if (git_oid_equal(&root, &held.root)) return;  // a version that changes nothing is not made
    const git_oid* parents[] = {&held.tip};
    git_oid commit;
    Check(git_commit_create_from_ids(&commit, held.repo.get(), nullptr, sig, sig, nullptr, message.c_str(), &root, 1, parents),
          "store the version");
    held.written.push_back({commit, GIT_OBJECT_COMMIT, {}});
    held.tip = commit;
    held.root = root;
    held.message = message;
    // Memory holds the versions up to a bound: past it they are written and holding starts again.
    if (held.bytes > kHeldBytes) {
        WriteHeld();
        Hold();
    }
}

void LibGit2Store::Hold() {
    if (held_) return;
    auto held = std::make_unique<Held>();
    git_repository* repo = nullptr;
    Check(git_repository_open_bare(&repo, path_.c_str()), "hold the versions");
    held->repo.reset(repo);
    git_odb* odb = nullptr;
    Check(git_repository_odb(&odb, repo), "hold the versions");
    Odb ownedOdb(odb);
    Check(git_mempack_new(&held->memory), "hold the versions");
    if (const int rc = git_odb_add_backend(odb, held->memory, 999); rc < 0) {
        held->memory->free(held->memory);
        Check(rc, "hold the versions");
    }
    Check(git_reference_name_to_id(&held->start, repo_.get(), kBranch), "find the latest version");
    held->tip = held->start;
    git_commit* start = nullptr;
    Check(git_commit_lookup(&start, held->repo.get(), &held->start), "read the latest version");
    held->root = *git_commit_tree_id(start);
    git_commit_free(start);
    held_ = std::move(held);
    VerifyReads(false);
}

void LibGit2Store::WriteHeld() {
    if (!held_) return;
    // The held versions are given up whether or not they can be written: a second try would find the
    // same failure, and the database stays as it was before them.
    const std::unique_ptr<Held> held = std::move(held_);
    struct Verify {
        ~Verify() { VerifyReads(true); }
    } verify;
    if (git_oid_equal(&held->tip, &held->start)) return;
    PackHeld(*held);
    git_odb* own = nullptr;
    Check(git_repository_odb(&own, repo_.get()), "store the versions");
    Odb ownedOwn(own);
    Check(git_odb_refresh(own), "store the versions");
    Lock lock(path_);
    Lock::ClearStale(path_, kBranch);
    git_reference* moved = nullptr;
    const int rc = git_reference_create_matching(&moved, repo_.get(), kBranch, &held->tip, 1, &held->start,
                                                 held->message.c_str());
    if (rc == GIT_EMODIFIED)
        vb::Raise(kStoreFailure, {}, "The SourceSafe database could not store the versions: another version landed meanwhile");
    Check(rc, "move to the new version");
    Reference ownedMoved(moved);
    for (const auto& name : held->releases) {
        Lock::ClearStale(path_, name);
        const int removed = git_reference_remove(repo_.get(), name.c_str());
        if (removed != GIT_ENOTFOUND) Check(removed, "end the check-out");
    }
}

void LibGit2Store::PackHeld(const Held& held) {
    git_odb* odb = nullptr;
    Check(git_repository_odb(&odb, held.repo.get()), "store the versions");
    Odb ownedOdb(odb);
    // What only memory holds, once each, in the order it was written: each tree after the one it is
    // the next version of (the last one written for the same folder).
    std::vector<const Written*> objects;
    std::set<std::string> seen;  // raw ids
    for (const auto& w : held.written)
        if (held.memory->exists(held.memory, &w.id) &&
            seen.insert(std::string(reinterpret_cast<const char*>(w.id.id), GIT_OID_RAWSZ)).second)
            objects.push_back(&w);
    PackWriter pack(path_ + "/objects/pack", static_cast<std::uint32_t>(objects.size()));
    struct Last {
        OdbObject bytes;
        std::size_t number;
    };
    std::map<std::string, Last> lastTree;  // path -> the last tree written there
    for (const Written* object : objects) {
        git_odb_object* read = nullptr;
        Check(git_odb_read(&read, odb, &object->id), "store the versions");
        OdbObject bytes(read);
        const git_object_t type = git_odb_object_type(read);
        const std::string_view data(static_cast<const char*>(git_odb_object_data(read)), git_odb_object_size(read));
        if (type != GIT_OBJECT_TREE) {
            pack.Add(object->id, type, data);
            continue;
        }
        auto last = lastTree.find(object->path);
        std::size_t number = 0;
        if (last == lastTree.end()) {
            number = pack.Add(object->id, type, data);
        } else {
            const std::string_view base(static_cast<const char*>(git_odb_object_data(last->second.bytes.get())),
                                        git_odb_object_size(last->second.bytes.get()));
            number = pack.Add(object->id, type, data, base, last->second.number);
        }
        lastTree[object->path] = Last{std::move(bytes), number};
    }
    pack.Finish();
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
    // Written to the disk even while versions are held: the reference names it at once.
    git_oid id;
    Check(git_blob_create_from_buffer(&id, repo_.get(), record.data(), record.size()), "record the check-out");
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
