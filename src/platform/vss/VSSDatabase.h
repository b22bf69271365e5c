// SourceSafe automation (VSSDatabase, VSSItem) over a version store of this machine: a bare git
// repository driven through libgit2.
//
// The database is described by its ini file ("srcsafe.ini"):
//     [Database]
//     Repository = data.git                 ; the bare repository, relative to the ini's folder
//     [Users]
//     joe = $y$...                          ; a salted yescrypt hash (crypt(3)); never the password
//     [$/Billing]
//     Dir = /home/joe/src/Billing           ; the project's working folder
//     Dir (ann) = /home/ann/Billing         ; one user's own working folder, before Dir
// "$/Billing" is the folder Billing of the tree on the branch "main"; "$/" its root. A project's
// direct children are its items: files (Type 1) and sub-projects (Type 0), in the tree's order.
// LocalSpec is the working folder + "/" + the item's name; a sub-project without a folder of its
// own lies in its parent's folder under its name.
//
// Check-in commits the local file as the database's user and moves the branch only from the commit
// the new one was built on (a compare-and-swap, retried), so check-ins of different files at once all
// land. A check-out is one reference per file under refs/vss/checkouts/, created without force:
// of two check-outs of one file, one wins. Every change of references happens under a kernel lock
// of the repository (released when a process dies), and every object is written before a reference
// names it, so a process killed at any point leaves the database whole. Get and check-in leave the
// local file read-only, a check-out makes it writable, as SourceSafe does.
//
// Errors are raised as vb::Error with the automation's numbers (below); creating a database object
// raises 429 while SourceSafe is "not installed" (SetInstalledForTests, or the environment variable
// QORVEXPLIM_NO_SOURCESAFE set to anything but "" or "0").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vss {

// The automation's error numbers (HRESULTs as the language sees them).
inline constexpr long kNotInstalled = 429;
inline constexpr long kNotOpened = static_cast<long>(0x8004D117L);
inline constexpr long kUserNotFound = static_cast<long>(0x8004D6C2L);
inline constexpr long kWrongPassword = static_cast<long>(0x8004D6C9L);
inline constexpr long kNotFound = static_cast<long>(0x8004D68FL);
inline constexpr long kCheckedOutElsewhere = static_cast<long>(0x8004D6A0L);  // checked out already
inline constexpr long kNotCheckedOut = static_cast<long>(0x8004D6A1L);        // not checked out to you
inline constexpr long kBadItemName = static_cast<long>(0x8004D6A2L);          // a name that is no file name
inline constexpr long kNoWorkingFolder = static_cast<long>(0x8004D6A3L);
inline constexpr long kExists = static_cast<long>(0x8004D6A4L);               // the item is there already
inline constexpr long kStoreFailure = static_cast<long>(0x8004D6A5L);         // the repository refused

// VSSItem.Type
inline constexpr long VSSITEM_PROJECT = 0;
inline constexpr long VSSITEM_FILE = 1;
// VSSItem.IsCheckedOut
inline constexpr long VSSFILE_NOTCHECKEDOUT = 0;
inline constexpr long VSSFILE_CHECKEDOUT = 1;
inline constexpr long VSSFILE_CHECKEDOUT_ME = 2;

struct Store;  // the open repository and the ini (VSSDatabase.cpp)
class VSSItem;

// One check-out record.
class VSSCheckout {
public:
    explicit VSSCheckout(std::string user, std::string local) : user_(std::move(user)), local_(std::move(local)) {}
    const std::string& Username() const { return user_; }
    const std::string& LocalSpec() const { return local_; }

private:
    std::string user_, local_;
};

class VSSCheckouts {
public:
    explicit VSSCheckouts(std::vector<VSSCheckout> items) : items_(std::move(items)) {}
    long Count() const { return static_cast<long>(items_.size()); }
    // 1-based; outside raises 9.
    const VSSCheckout& Item(long index) const;

private:
    std::vector<VSSCheckout> items_;
};

class VSSItems {
public:
    explicit VSSItems(std::vector<std::shared_ptr<VSSItem>> items) : items_(std::move(items)) {}
    long Count() const { return static_cast<long>(items_.size()); }
    std::shared_ptr<VSSItem> Item(long index) const;  // 1-based; outside raises 9
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::shared_ptr<VSSItem>> items_;
};

class VSSItem {
public:
    VSSItem(std::shared_ptr<Store> store, std::string spec, long type);

    // "$/Billing/frmMain.frm"
    const std::string& Spec() const { return spec_; }
    std::string Name() const;
    long Type() const { return type_; }
    // The working-folder path (the folder itself for a project). Raises kBadItemName for a name that
    // holds "/", "\" or is "." or "..", and kNoWorkingFolder when the project has no folder.
    std::string LocalSpec() const;
    // A project's direct children (deleted items are never kept).
    VSSItems Items(bool includeDeleted = false) const;

    // The latest version into `local` (empty: LocalSpec), replaced whole, left read-only.
    void Get(std::string_view local = {}, long flags = 0) const;
    // Whether the local file (empty: LocalSpec) differs from the latest version; a missing one does.
    bool IsDifferent(std::string_view local = {}) const;
    long IsCheckedOut() const;
    VSSCheckouts Checkouts() const;
    // Records the check-out (refused when anyone holds one) and makes the local file writable,
    // fetching the latest version first when the local file is missing or read-only.
    void Checkout(std::string_view comment = {}, std::string_view local = {}, long flags = 0) const;
    // Commits the local file as the database's user, ends the check-out, leaves the file read-only.
    // Refused when the file is not checked out to this user.
    void Checkin(std::string_view comment = {}, std::string_view local = {}, long flags = 0) const;
    // Raise what Checkout and Checkin would refuse for the item's state, and change nothing: what a preview
    // of them tells. A check-out allowed here may still lose to another made before it.
    void CanCheckout() const;
    void CanCheckin(std::string_view local = {}) const;
    // On a project: adds the local file as a new item (its name is the file's) and gives it.
    std::shared_ptr<VSSItem> Add(std::string_view local, std::string_view comment = {}, long flags = 0) const;
    // On a project: a new, empty sub-project.
    std::shared_ptr<VSSItem> NewSubproject(std::string_view name, std::string_view comment = {}) const;

private:
    std::string Local(std::string_view local) const;
    [[noreturn]] void RaiseCheckedOutElsewhere() const;
    std::shared_ptr<Store> store_;
    std::string spec_;
    long type_;
};

class VSSDatabase {
public:
    // Raises 429 when SourceSafe is not installed.
    VSSDatabase();
    ~VSSDatabase();
    VSSDatabase(const VSSDatabase&) = delete;
    VSSDatabase& operator=(const VSSDatabase&) = delete;

    // Opens the database of the ini file as the user: kNotOpened when the ini or its repository cannot
    // be read, kUserNotFound for a user it does not list (names compare without regard to case),
    // kWrongPassword when the password does not match the user's hash.
    void Open(std::string_view iniPath, std::string_view user, std::string_view password);
    bool IsOpen() const { return store_ != nullptr; }
    // The user as the database lists it.
    std::string Username() const;

    const std::string& CurrentProject() const { return currentProject_; }
    void SetCurrentProject(std::string spec) { currentProject_ = std::move(spec); }

    // The item at the spec ("$/Billing", "$/Billing/frmMain.frm"); kNotFound when there is none.
    std::shared_ptr<VSSItem> GetVSSItem(std::string_view spec, bool deleted = false) const;

    // Many versions made at once ("sourcesafe create"): the versions made after HoldVersions are
    // written together by WriteHeldVersions, each still a version of its own, so that the history is
    // the one they would have made one by one. For a database that no one else uses meanwhile;
    // WriteHeldVersions raises kStoreFailure when it cannot write them, and the database is then as
    // it was before them.
    void HoldVersions();
    void WriteHeldVersions();

private:
    friend void CreateDatabase(std::string_view, std::string_view, std::string_view, VSSDatabase*);
    // Open's work; the user's stored hash is checked against `password` unless it is null (the first user
    // of a database just created, whose password was just hashed).
    void OpenAs(std::string_view iniPath, std::string_view user, const std::string_view* password);
    std::shared_ptr<Store> store_;
    std::string currentProject_;
};

// Whether creating a database object works (tests and the host's injection).
void SetInstalledForTests(bool installed);

// ---- Administration (the host program's "sourcesafe create") ----
// A new database in `folder`: "srcsafe.ini" and the bare repository "data.git" with an empty first
// version, and its first user. Refuses (kExists) a folder that already holds an ini. With `opened`, the
// new database is opened on it as that user, without checking the password again: the check would hash
// it once more, as slowly as the hashing.
void CreateDatabase(std::string_view folder, std::string_view user, std::string_view password,
                    VSSDatabase* opened = nullptr);
// Adds a user (kExists when listed) or sets a project's working folder in the ini.
void AddUser(std::string_view iniPath, std::string_view user, std::string_view password);
void SetWorkingFolder(std::string_view iniPath, std::string_view projectSpec, std::string_view folder,
                      std::string_view user = {});

// The salted hash of a password and its check (yescrypt through crypt(3)).
std::string HashPassword(std::string_view password);
bool PasswordMatches(std::string_view password, std::string_view hash);

}  // namespace vss
