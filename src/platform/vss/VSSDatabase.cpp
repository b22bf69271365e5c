/*
 * Presents a git repository and an ini file as a SourceSafe database. OpenAs finds the repository
 * and the user in the ini and puts both into one Store, which the database shares with the items
 * it hands out. An item keeps its "$/..." spec, turns it into a path below the root on each call
 * and asks the repository anew, so it sees versions made since. The write permission of the local
 * file follows the check-out: Get, Checkin and Add leave it read-only, Checkout makes it writable.
 * The functions at the end make databases, users and working folders by writing the ini.
 */
#include "platform/vss/VSSDatabase.h"

#include <crypt.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/os/DurableFile.h"
#include "platform/os/IniFile.h"
#include "platform/os/SaveFiles.h"
#include "platform/os/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vss/GitStore.h"

namespace vss {

namespace fs = std::filesystem;

// Held by shared_ptr in the database and in its items, so an item keeps working on its own
// repository and user after the database object is reopened or gone.
struct Store {
    std::unique_ptr<GitStore> git;
    std::string ini;   // the ini file (this machine's path)
    std::string user;  // as the ini lists it
};

namespace {

constexpr std::string_view kIniName = "srcsafe.ini";
constexpr std::string_view kRepositoryName = "data.git";
// -1 leaves the decision to the environment; 0 and 1, set by SetInstalledForTests, force the
// answer.
std::atomic<int> installedOverride{-1};

// Without an override, an empty variable or "0" counts as installed and any other text as not
// installed.
bool Installed() {
    if (const int forced = installedOverride.load(); forced >= 0) return forced != 0;
    const std::string missing = os::Environ("QORVEXPLIM_NO_SOURCESAFE");
    return missing.empty() || missing == "0";
}

// "$/Billing/frmMain.frm" -> "Billing/frmMain.frm"; "$/" and "$" -> "". Parts are checked as names.
std::string TreePath(std::string_view spec) {
    if (spec.size() < 1 || spec[0] != '$' || (spec.size() > 1 && spec[1] != '/'))
        vb::Raise(kNotFound, {}, "'" + std::string(spec) + "' is not a SourceSafe path");
    // A lone "$" has no slash to skip, hence 1 instead of 2. Trailing slashes are then cut, so
    // "$/Billing/" and "$/Billing" name the same item.
    std::string rest(spec.substr(spec.size() > 1 ? 2 : 1));
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string out;
    std::size_t start = 0;
    while (start <= rest.size() && !rest.empty()) {
        const auto slash = rest.find('/', start);
        const std::string part = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty part comes from a doubled slash, as in "$/Billing//a.frm". With "." and ".."
        // refused too, each item has one spelling and no path climbs above the root.
        if (part.empty() || part == "." || part == "..")
            vb::Raise(kNotFound, {}, "'" + std::string(spec) + "' is not a SourceSafe path");
        if (!out.empty()) out += '/';
        out += part;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

std::string SpecOf(const std::string& treePath) { return "$/" + treePath; }

// A backslash is refused as well as a slash, since the name becomes one part of both a tree path
// and a local path.
bool ValidName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}

std::string IniFolder(const std::string& ini) { return fs::path(ini).parent_path().string(); }

// The working folder of the project: the user's own, else the project's, else the parent's + name.
std::string WorkingFolder(const Store& store, const std::string& treePath) {
    // The ini has one section per project, named by its spec. With Dir=/work/b in [$/Billing] and
    // no entry for $/Billing/Forms, the call for Forms recurses to Billing and gives
    // /work/b/Forms.
    const std::string section = SpecOf(treePath);
    std::string dir = os::GetPrivateProfileString(section, "Dir (" + store.user + ")", "", store.ini);
    if (dir.empty()) dir = os::GetPrivateProfileString(section, "Dir", "", store.ini);
    if (!dir.empty()) {
        while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
        return dir;
    }
    // The recursion ends here: each step drops one name, and the root has no parent to take a
    // folder from.
    if (treePath.empty()) vb::Raise(kNoWorkingFolder, {}, "The project " + section + " has no working folder");
    return WorkingFolder(store, FolderOf(treePath)) + "/" + NameOf(treePath);
}

// Takes the write bit from everyone but gives it back to the owner alone: 0664 becomes 0444, then
// 0644. A failure is not reported.
void MakeReadOnly(const fs::path& file, bool readOnly) {
    std::error_code ec;
    const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (readOnly)
        fs::permissions(file, writeBits, fs::perm_options::remove, ec);
    else
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
}

// The file replaced whole, read-only as a file that is not checked out is: written beside itself, made
// durable and renamed over it (os::DurableFile), keeping what the old file had besides its bytes.
void WriteWhole(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const std::string temporary = file.string() + ".qpvss~";
    os::Unlink(temporary.c_str());  // left by a get that was cut short
    os::DurableFile written(temporary);
    std::string step;
    int error = written.Error();
    if (error != 0) step = "made";
    // Stays zeroed when there is no old file; TakeOver runs only for an existing regular file, and
    // a failed stat is not an error here.
    struct ::stat old {};
    os::NotKept lost;
    if (error == 0 && ::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) error = written.TakeOver(file.string(), old, lost, step);
    if (error == 0) error = written.Write(bytes, step);
    // The mask drops the three write bits and keeps the rest: 0644 becomes 0444, 0755 becomes
    // 0555. It comes after TakeOver, which works from the old file, and before the rename, so the
    // file appears under its name already read-only.
    if (error == 0) error = written.SetMode(written.Stat().st_mode & 07555, step);
    if (error == 0) error = written.PutInPlace(file.string(), step);
    // The first failing step leaves its error and its name in step, and the later ones are
    // skipped. The file at the target path is replaced only by PutInPlace, the last of them.
    if (error != 0)
        vb::Raise(75, {}, "The file " + file.string() + " could not be " + (step == "renamed" ? "replaced" : "written") + " (" + step +
                              ": " + std::strerror(error) + ")");
}

// An empty file gives an empty string; nullopt means it could not be opened. The last, short block
// fails the read but still has a count: 100000 bytes arrive as 65536 and then 34464.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char block[64 * 1024];
    while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Looks at the owner's permission bit, the one MakeReadOnly sets and clears, and not at what the
// current user may do.
bool Writable(const fs::path& file) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    return !ec && (status.permissions() & fs::perms::owner_write) != fs::perms::none;
}

// The braces zero the structure, which crypt_rn needs before its first use. It is large, so the
// callers put it on the heap.
struct CryptData {
    crypt_data data{};
};

}  // namespace

// ---- collections ----------------------------------------------------------------------------------------

const VSSCheckout& VSSCheckouts::Item(long index) const {
    // Indexes are 1-based, so 0 and Count() + 1 both raise 9; the bound is checked before the
    // subtraction and the cast to unsigned.
    if (index < 1 || index > Count()) vb::Raise(9);
    return items_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<VSSItem> VSSItems::Item(long index) const {
    if (index < 1 || index > Count()) vb::Raise(9);
    return items_[static_cast<std::size_t>(index - 1)];
}

// ---- the database -----------------------------------------------------------------------------------------

void SetInstalledForTests(bool installed) { installedOverride = installed ? 1 : 0; }

VSSDatabase::VSSDatabase() {
    if (!Installed()) vb::Raise(kNotInstalled, {}, "ActiveX component can't create object");
}

VSSDatabase::~VSSDatabase() = default;

void VSSDatabase::Open(std::string_view iniPath, std::string_view user, std::string_view password) {
    OpenAs(iniPath, user, &password);
}

// A null password skips the check; CreateDatabase uses that for the user it has just written. The
// old store is dropped first and the new one set only after every check, so a failed open leaves
// the database closed and not on its former repository.
void VSSDatabase::OpenAs(std::string_view iniPath, std::string_view user, const std::string_view* password) {
    store_.reset();
    const auto notOpened = [&] {
        vb::Raise(kNotOpened, {}, "The SourceSafe database " + std::string(iniPath) + " could not be opened");
    };
    if (iniPath.empty()) notOpened();
    // Made absolute because the items read the ini again later for working folders, when the
    // current directory may be another.
    const std::string ini = fs::absolute(std::string(iniPath)).lexically_normal().string();
    std::error_code ec;
    if (!fs::is_regular_file(ini, ec)) notOpened();
    const std::string repository = os::GetPrivateProfileString("Database", "Repository", "", ini);
    if (repository.empty()) notOpened();
    // A relative Repository counts from the ini's folder: "data.git" in /db/srcsafe.ini is
    // /db/data.git, so the whole folder can be moved.
    const fs::path repoPath = fs::path(repository).is_absolute() ? fs::path(repository) : fs::path(IniFolder(ini)) / repository;
    auto git = GitStore::Open(repoPath.lexically_normal().string());
    if (!git) notOpened();
    std::string listed;
    // Names match with case ignored, but the ini's spelling is kept: whoever logs in as "ann" or
    // "ANN" works as the listed "Ann", with the same "Dir (Ann)" key and the same name in
    // check-out records.
    for (const auto& name : os::GetPrivateProfileKeys("Users", ini))
        if (vb::SameText(name, user)) listed = name;
    if (listed.empty()) vb::Raise(kUserNotFound, {}, "User \"" + std::string(user) + "\" not found");
    const std::string hash = os::GetPrivateProfileString("Users", listed, "", ini);
    if (password && !PasswordMatches(*password, hash)) vb::Raise(kWrongPassword, {}, "Invalid password");
    auto store = std::make_shared<Store>();
    store->git = std::move(git);
    store->ini = ini;
    store->user = listed;
    store_ = std::move(store);
}

std::string VSSDatabase::Username() const { return store_ ? store_->user : std::string(); }

std::shared_ptr<VSSItem> VSSDatabase::GetVSSItem(std::string_view spec, bool) const {
    if (!store_) vb::Raise(kNotOpened, {}, "The SourceSafe database is not open");
    const std::string path = TreePath(spec);
    const auto entry = store_->git->Find(path);
    if (!entry) vb::Raise(kNotFound, {}, "File or project not found: " + std::string(spec));
    // The spec is rebuilt from the checked path, so the item holds "$/Billing" even when asked for
    // "$/Billing/". Its type is fixed here and not looked up again.
    return std::make_shared<VSSItem>(store_, SpecOf(path), entry->isTree ? VSSITEM_PROJECT : VSSITEM_FILE);
}

void VSSDatabase::HoldVersions() {
    if (!store_) vb::Raise(kNotOpened, {}, "The SourceSafe database is not open");
    store_->git->Hold();
}

// Does nothing on a database that is not open, where HoldVersions raises.
void VSSDatabase::WriteHeldVersions() {
    if (store_) store_->git->WriteHeld();
}

// ---- items ------------------------------------------------------------------------------------------------

VSSItem::VSSItem(std::shared_ptr<Store> store, std::string spec, long type)
    : store_(std::move(store)), spec_(std::move(spec)), type_(type) {}

std::string VSSItem::Name() const { return NameOf(TreePath(spec_)); }

// The name is checked for a file because it comes from the repository and is about to become part
// of a local path.
std::string VSSItem::LocalSpec() const {
    const std::string path = TreePath(spec_);
    if (type_ == VSSITEM_PROJECT) return WorkingFolder(*store_, path);
    const std::string name = NameOf(path);
    if (!ValidName(name)) vb::Raise(kBadItemName, {}, "The database item '" + name + "' is not a valid file name");
    return WorkingFolder(*store_, FolderOf(path)) + "/" + name;
}

// A path given by the caller is used as it is, without looking for a working folder, so it works
// for projects that have none.
std::string VSSItem::Local(std::string_view local) const {
    return local.empty() ? LocalSpec() : std::string(local);
}

// Lists the direct children only; a file gives an empty collection and no error.
VSSItems VSSItem::Items(bool) const {
    if (type_ != VSSITEM_PROJECT) return VSSItems({});
    const std::string path = TreePath(spec_);
    std::vector<std::shared_ptr<VSSItem>> items;
    for (const auto& e : store_->git->Children(path))
        items.push_back(std::make_shared<VSSItem>(store_, SpecOf(path.empty() ? e.name : path + "/" + e.name),
                                                  e.isTree ? VSSITEM_PROJECT : VSSITEM_FILE));
    return VSSItems(std::move(items));
}

// Replaces the local file whatever it holds, and leaves it read-only through WriteWhole.
void VSSItem::Get(std::string_view local, long) const {
    if (type_ != VSSITEM_FILE) vb::Raise(kNotFound, {}, spec_ + " is not a file");
    WriteWhole(Local(local), store_->git->Read(TreePath(spec_)));
}

// A local file that cannot be read counts as different; a project does not.
bool VSSItem::IsDifferent(std::string_view local) const {
    if (type_ != VSSITEM_FILE) return false;
    const auto bytes = ReadFile(Local(local));
    return !bytes || *bytes != store_->git->Read(TreePath(spec_));
}

VSSCheckouts VSSItem::Checkouts() const {
    std::vector<VSSCheckout> items;
    if (type_ == VSSITEM_FILE)
        if (auto record = store_->git->CheckoutRecord(TreePath(spec_))) {
            // The record "Ann\n/work/a.frm\n" gives user "Ann" and local path "/work/a.frm";
            // without a line end the whole record is the user. A file has one record at most, so
            // the collection holds none or one.
            const auto end = record->find('\n');
            const std::string user = record->substr(0, end);
            std::string local = end == std::string::npos ? std::string() : record->substr(end + 1);
            if (!local.empty() && local.back() == '\n') local.pop_back();
            items.emplace_back(user, local);
        }
    return VSSCheckouts(std::move(items));
}

long VSSItem::IsCheckedOut() const {
    const auto checkouts = Checkouts();
    if (checkouts.Count() == 0) return VSSFILE_NOTCHECKEDOUT;
    return vb::SameText(checkouts.Item(1).Username(), store_->user) ? VSSFILE_CHECKEDOUT_ME : VSSFILE_CHECKEDOUT;
}

void VSSItem::RaiseCheckedOutElsewhere() const {
    // Reads the record anew: the holder may have checked in since the refusal, and then the
    // message says "another user".
    const auto holder = Checkouts();
    vb::Raise(kCheckedOutElsewhere, {},
              "The file " + Name() + " is checked out by " + (holder.Count() ? holder.Item(1).Username() : "another user"));
}

// Refuses a file the same user already holds, too. It reserves nothing; the reference made in
// Checkout decides between two users.
void VSSItem::CanCheckout() const {
    if (type_ != VSSITEM_FILE) vb::Raise(kNotFound, {}, spec_ + " is not a file");
    if (IsCheckedOut() != VSSFILE_NOTCHECKEDOUT) RaiseCheckedOutElsewhere();
}

void VSSItem::Checkout(std::string_view, std::string_view local, long) const {
    if (type_ != VSSITEM_FILE) vb::Raise(kNotFound, {}, spec_ + " is not a file");
    // Resolved before the reference is made, so a project without a working folder raises while
    // nothing has been recorded yet.
    const std::string file = Local(local);
    if (!store_->git->CreateCheckout(TreePath(spec_), store_->user + "\n" + file + "\n")) RaiseCheckedOutElsewhere();
    std::error_code ec;
    // A local copy that is already writable is kept, edits included; a missing or read-only one is
    // replaced by the tip's bytes.
    if (!fs::exists(file, ec) || !Writable(file)) WriteWhole(file, store_->git->Read(TreePath(spec_)));
    MakeReadOnly(file, false);
}

void VSSItem::CanCheckin(std::string_view local) const {
    if (type_ != VSSITEM_FILE) vb::Raise(kNotFound, {}, spec_ + " is not a file");
    if (IsCheckedOut() != VSSFILE_CHECKEDOUT_ME)
        vb::Raise(kNotCheckedOut, {}, "The file " + Name() + " is not checked out to " + store_->user);
    const std::string file = Local(local);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) vb::Raise(53, {}, "File not found: " + file);
}

void VSSItem::Checkin(std::string_view comment, std::string_view local, long) const {
    // Checks the holder and the file first; the file is still tested when read below, as it may
    // vanish in between.
    CanCheckin(local);
    const std::string file = Local(local);
    const auto bytes = ReadFile(file);
    if (!bytes) vb::Raise(53, {}, "File not found: " + file);
    const std::string path = TreePath(spec_);
    const std::string message = comment.empty() ? "Checked in " + spec_ : std::string(comment);
    // The reference goes into the commit as its release, so the check-out ends after the new
    // version stands and under the same lock. The file turns read-only afterwards; when the commit
    // raises, it stays writable and checked out.
    store_->git->CommitChanges({{path, store_->git->WriteBlob(*bytes), false}}, store_->user, message,
                               GitStore::CheckoutRef(path));
    MakeReadOnly(file, true);
}

std::shared_ptr<VSSItem> VSSItem::Add(std::string_view local, std::string_view comment, long) const {
    if (type_ != VSSITEM_PROJECT) vb::Raise(kNotFound, {}, spec_ + " is not a project");
    const fs::path file{std::string(local)};
    // Only the last part of the local path counts: /work/frmMain.frm added to $/Billing becomes
    // $/Billing/frmMain.frm, wherever the project's working folder is.
    const std::string name = file.filename().string();
    if (!ValidName(name)) vb::Raise(kBadItemName, {}, "'" + name + "' is not a valid file name");
    const std::string parent = TreePath(spec_);
    const std::string path = parent.empty() ? name : parent + "/" + name;
    if (store_->git->Find(path)) vb::Raise(kExists, {}, SpecOf(path) + " is already in the database");
    const auto bytes = ReadFile(file);
    if (!bytes) vb::Raise(53, {}, "File not found: " + file.string());
    store_->git->CommitChanges({{path, store_->git->WriteBlob(*bytes), false}}, store_->user,
                               comment.empty() ? "Added " + SpecOf(path) : std::string(comment));
    MakeReadOnly(file, true);
    return std::make_shared<VSSItem>(store_, SpecOf(path), VSSITEM_FILE);
}

std::shared_ptr<VSSItem> VSSItem::NewSubproject(std::string_view name, std::string_view comment) const {
    if (type_ != VSSITEM_PROJECT) vb::Raise(kNotFound, {}, spec_ + " is not a project");
    if (!ValidName(name)) vb::Raise(kBadItemName, {}, "'" + std::string(name) + "' is not a valid project name");
    const std::string parent = TreePath(spec_);
    const std::string path = parent.empty() ? std::string(name) : parent + "/" + std::string(name);
    if (store_->git->Find(path)) vb::Raise(kExists, {}, SpecOf(path) + " is already in the database");
    // Committing an empty tree under the name lets Find report the project before it has a file.
    store_->git->CommitChanges({{path, store_->git->EmptyTree(), true}}, store_->user,
                               comment.empty() ? "Created " + SpecOf(path) : std::string(comment));
    return std::make_shared<VSSItem>(store_, SpecOf(path), VSSITEM_PROJECT);
}

// ---- administration -----------------------------------------------------------------------------------------

std::string HashPassword(std::string_view password) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    // The prefix picks yescrypt; a count of 0 means its default cost, and null random bytes make
    // the library take them from the system.
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt))
        vb::Raise(kStoreFailure, {}, "No salt could be made for the password");
    auto data = std::make_unique<CryptData>();
    const char* hash = crypt_rn(std::string(password).c_str(), salt, &data->data, sizeof data->data);
    // crypt reports some failures as a string that starts with "*", which must not be stored as a
    // hash.
    if (!hash || hash[0] == '*') vb::Raise(kStoreFailure, {}, "The password could not be hashed");
    return hash;
}

bool PasswordMatches(std::string_view password, std::string_view hash) {
    // An empty entry, or one that is not a "$" style hash, matches no password.
    if (hash.empty() || hash[0] != '$') return false;
    auto data = std::make_unique<CryptData>();
    const std::string setting(hash);
    // The stored hash serves as the setting: it carries the method, cost and salt, so the right
    // password gives the same string again.
    const char* computed = crypt_rn(std::string(password).c_str(), setting.c_str(), &data->data, sizeof data->data);
    if (!computed) return false;
    const std::string_view result(computed);
    if (result.size() != hash.size()) return false;
    unsigned char diff = 0;
    // Gathers the differences of all bytes without stopping at the first, so the time taken does
    // not tell how much matched.
    for (std::size_t i = 0; i < hash.size(); ++i) diff |= static_cast<unsigned char>(result[i] ^ hash[i]);
    return diff == 0;
}

void CreateDatabase(std::string_view folder, std::string_view user, std::string_view password, VSSDatabase* opened) {
    // The name becomes an ini key, where these characters would be read as the end of the key, a
    // section or a comment.
    if (!ValidName(user) || user.find_first_of("=[];") != std::string_view::npos)
        vb::Raise(kBadItemName, {}, "'" + std::string(user) + "' is not a valid user name");
    const fs::path dir = fs::absolute(std::string(folder)).lexically_normal();
    const fs::path ini = dir / kIniName;
    std::error_code ec;
    if (fs::exists(ini, ec)) vb::Raise(kExists, {}, "A SourceSafe database is already in " + dir.string());
    fs::create_directories(dir, ec);
    // The repository is made before the ini, whose presence marks the folder as a database: when
    // Init raises, no ini is left pointing to it.
    GitStore::Init((dir / kRepositoryName).string(), std::string(user));
    os::WritePrivateProfileString("Database", "Repository", kRepositoryName, ini.string());
    os::WritePrivateProfileString("Users", user, HashPassword(password), ini.string());
    if (opened) opened->OpenAs(ini.string(), user, nullptr);
}

void AddUser(std::string_view iniPath, std::string_view user, std::string_view password) {
    if (!ValidName(user) || user.find_first_of("=[];") != std::string_view::npos)
        vb::Raise(kBadItemName, {}, "'" + std::string(user) + "' is not a valid user name");
    // Compared as OpenAs compares, so "ann" cannot be added beside "Ann" and leave the login
    // ambiguous.
    for (const auto& name : os::GetPrivateProfileKeys("Users", iniPath))
        if (vb::SameText(name, user)) vb::Raise(kExists, {}, "The user " + name + " is already in the database");
    os::WritePrivateProfileString("Users", user, HashPassword(password), iniPath);
}

void SetWorkingFolder(std::string_view iniPath, std::string_view projectSpec, std::string_view folder,
                      std::string_view user) {
    // Without a user it sets the project's common folder, which WorkingFolder reads only when the
    // user has none of their own. Passing the spec through TreePath gives the section name
    // WorkingFolder looks up, also for "$/Billing/".
    const std::string key = user.empty() ? std::string("Dir") : "Dir (" + std::string(user) + ")";
    os::WritePrivateProfileString(SpecOf(TreePath(projectSpec)), key, folder, iniPath);
}

}  // namespace vss
