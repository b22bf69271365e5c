#include "platform/registry/Store.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/System.h"
#include "platform/vb/Strings.h"

namespace registry {

namespace {

// "QPRG" in the database header marks a registry store.
constexpr int kApplicationId = 0x51505247;
constexpr int kSchemaVersion = 1;
// How long a write waits for another program's write transaction before it gives up.
constexpr std::chrono::milliseconds kWriteWait{10000};
constexpr std::chrono::milliseconds kWritePoll{20};
constexpr const char* kMemory = ":memory:";

// The roots are the first three keys of every store.
constexpr std::int64_t kFirstRootId = 1;
constexpr std::int64_t kLastRootId = 3;

const char* const kSchema = R"sql(
CREATE TABLE keys(
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES keys(id),
    name   BLOB NOT NULL,
    fold   BLOB NOT NULL);
CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold);
CREATE TABLE vals(
    id   INTEGER PRIMARY KEY,
    key  INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name BLOB NOT NULL,
    fold BLOB NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL);
CREATE UNIQUE INDEX vals_by_name ON vals(key, fold);
CREATE INDEX vals_in_order ON vals(key);
INSERT INTO keys(id, parent, name, fold) VALUES
    (1, NULL, CAST('HKEY_CLASSES_ROOT' AS BLOB), CAST('HKEY_CLASSES_ROOT' AS BLOB)),
    (2, NULL, CAST('HKEY_CURRENT_USER' AS BLOB), CAST('HKEY_CURRENT_USER' AS BLOB)),
    (3, NULL, CAST('HKEY_LOCAL_MACHINE' AS BLOB), CAST('HKEY_LOCAL_MACHINE' AS BLOB));
PRAGMA application_id = 1364218439;
PRAGMA user_version = 1;
)sql";
static_assert(kApplicationId == 1364218439);

// Reads every page of every b-tree: each table in its own order (NOT INDEXED), counting the rows of a
// table otherwise walks its narrowest index (keys_by_name, vals_in_order), and vals_by_name is scanned.
const char* const kWalk =
    "SELECT (SELECT count(*) FROM keys NOT INDEXED) + (SELECT count(*) FROM keys) + "
    "(SELECT count(*) FROM vals NOT INDEXED) + (SELECT count(*) FROM vals) + "
    "(SELECT count(fold) FROM vals INDEXED BY vals_by_name) + (SELECT count(*) FROM sqlite_sequence)";

enum StatementId {
    kFindChild,
    kInsertKey,
    kKeyExists,
    kHasChildren,
    kDeleteKey,
    kDeleteTree,
    kEnumKey,
    kListKeys,
    kGetValue,
    kSetValue,
    kDeleteValue,
    kEnumValue,
    kListValues,
    kDataVersion,
    kStatementCount
};

const char* const kStatements[kStatementCount] = {
    "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2",
    "INSERT INTO keys(parent, name, fold) VALUES(?1, ?2, ?3)",
    "SELECT 1 FROM keys WHERE id = ?1",
    "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1",
    "DELETE FROM keys WHERE id = ?1",
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
    "DELETE FROM keys WHERE id IN tree",
    "SELECT name FROM keys WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2",
    "SELECT name FROM keys WHERE parent = ?1 ORDER BY fold",
    "SELECT type, data FROM vals WHERE key = ?1 AND fold = ?2",
    "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM vals WHERE key = ?1 AND fold = ?2",
    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id",
    "PRAGMA data_version",
};

bool IsRoot(std::int64_t id) { return id >= kFirstRootId && id <= kLastRootId; }

// Maps an SQLite failure to the registry's error codes.
long Failure(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: return ERROR_ACCESS_DENIED;
        case SQLITE_CONSTRAINT: return ERROR_KEY_DELETED;  // a key or value under a key deleted meanwhile
        case SQLITE_NOMEM: return ERROR_OUTOFMEMORY;
        case SQLITE_BUSY: return ERROR_BUSY;
        default: return ERROR_REGISTRY_IO_FAILED;
    }
}

// Creates the folder of a store file and the file itself, readable by its owner only: the store holds
// every setting of the user, stored credentials among them.
// A store is a regular file (or a link to one): anything else at its path is refused before SQLite opens
// it, since a FIFO's or a device's open and read wait for a writer that never comes, and a folder is no
// store.
void RefuseIrregularFile(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
    const char* what = S_ISDIR(st.st_mode) ? "a folder" : S_ISFIFO(st.st_mode) ? "a FIFO" : S_ISSOCK(st.st_mode) ? "a socket" : "a device";
    throw std::runtime_error("The registry store " + path + " is " + what + ", not a file: give the path of a file");
}

void PrepareFile(const std::string& path, bool makeFolder) {
    namespace fs = std::filesystem;
    fs::path file(path);
    std::error_code ec;
    if (file.has_parent_path() && !fs::exists(file.parent_path(), ec)) {
        if (!makeFolder) throw std::runtime_error(StorePathProblem(path));
        // the default store's folder, made only where this user may make it
        if (const std::string why = os::WhyNotMadeForMe("XDG_CONFIG_HOME", file.parent_path().string()); !why.empty())
            throw std::runtime_error("The folder of the registry store " + path + " is not made: " + why +
                                     "; --registry FILE, QORVEXPLIM_REGISTRY or XDG_CONFIG_HOME names another store");
        fs::create_directories(file.parent_path(), ec);
        if (ec) throw std::runtime_error("Cannot create the folder of the registry store " + path + ": " + ec.message());
        ::chmod(file.parent_path().c_str(), 0700);
    }
    RefuseIrregularFile(path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

std::function<void(const std::string&)>& WaitNotice() {
    static std::function<void(const std::string&)> notice;
    return notice;
}

// The SQLite library is the process's: the store's and, through the ODBC driver, the database tools'.
// Its connections are each used by one thread at a time (the store's under mutex_), so SQLite's own
// locking of every call, and of every allocation for its memory statistics, which nothing reads, is
// paid for nothing: a data script of the ODBC driver spent a sixth of its time there. The settings
// must come before SQLite's first use, which is the store's; made later they are refused and the
// defaults stay, which are as sound.
void ConfigureSqlite() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        return true;
    }();
    (void)configured;
}

}  // namespace

void SetWaitNotice(std::function<void(const std::string&)> notice) { WaitNotice() = std::move(notice); }

std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = vb::UCaseChar(c);
    return folded;
}

// A prepared statement, reset after every use so that no read transaction stays open. It is prepared
// at its first use, so that a run pays only for the statements it uses (a run that only reads prepares
// none of the writes); a statement that fails to prepare fails its step with the reason, and its next
// use tries again.
class Store::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db), sql_(sql) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value) {
        if (Ready()) sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // Always a blob, never NULL, even when empty.
    Statement& Bind(int index, std::string_view bytes) {
        static const char empty = 0;
        if (Ready()) sqlite3_bind_blob64(stmt_, index, bytes.empty() ? &empty : bytes.data(), bytes.size(), SQLITE_STATIC);
        return *this;
    }
    int Step() { return Ready() ? sqlite3_step(stmt_) : prepared_ != SQLITE_OK ? prepared_ : SQLITE_MISUSE; }
    std::int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
    std::string Bytes(int column) {
        const void* p = sqlite3_column_blob(stmt_, column);
        int n = sqlite3_column_bytes(stmt_, column);
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
    }
    void Reset() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    bool Ready() {
        if (!stmt_) prepared_ = sqlite3_prepare_v3(db_, sql_, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        return stmt_ != nullptr;
    }

    sqlite3* db_;
    const char* sql_;
    sqlite3_stmt* stmt_ = nullptr;
    int prepared_ = SQLITE_OK;  // what the last preparing gave
};

namespace {
// Resets a statement when its use ends, on every path out.
template <class S>
struct Resetting {
    S& statement;
    ~Resetting() { statement.Reset(); }
};
template <class S>
Resetting(S&) -> Resetting<S>;
}  // namespace

// Ends an internal group of writes: rolled back unless committed.
class Store::Scope {
public:
    explicit Scope(Store& store) : store_(store), rc_(store.BeginTx()) {}
    ~Scope() {
        if (rc_ == SQLITE_OK && !done_) store_.RollbackTx();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    bool Began() const { return rc_ == SQLITE_OK; }
    long BeginError() const { return Failure(rc_); }
    // Commits when result is ERROR_SUCCESS (else leaves the rollback to the destructor).
    long Finish(long result) {
        if (result != ERROR_SUCCESS) return result;
        done_ = true;
        int rc = store_.CommitTx();
        return rc == SQLITE_OK ? ERROR_SUCCESS : Failure(rc);
    }

private:
    Store& store_;
    int rc_;
    bool done_ = false;
};

Store::Store(std::string path, bool makeFolder) : path_(std::move(path)) {
    ConfigureSqlite();
    bool memory = path_ == kMemory;
    if (path_.empty()) throw std::runtime_error(StorePathProblem(path_));
    if (!memory) PrepareFile(path_, makeFolder);
    // Every use of the connection holds mutex_, so SQLite's own locking of it would only be paid again.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("Cannot open the registry store " + path_ + ": " + message);
    }
    try {
        // SQLite opens a file it cannot write read-only without a word; a store opened to be changed says so.
        if (!memory && sqlite3_db_readonly(db_, "main") == 1)
            throw std::runtime_error("The registry store " + path_ +
                                     " is read-only (on a read-only medium, or without write permission): it can be read"
                                     " but not changed");
        writeWait_ = kWriteWait;
        sqlite3_busy_handler(db_, &Store::OnBusy, this);
        if (Exec("PRAGMA foreign_keys = ON") != SQLITE_OK) Fail("cannot enable its key constraints");
        CheckOrCreateSchema();
        if (!memory) {
            // WAL: readers never block the writer; a killed writer leaves only whole transactions.
            Exec("PRAGMA journal_mode = WAL");
            Exec("PRAGMA synchronous = NORMAL");
        }
        statements_.reserve(kStatementCount);
        for (const char* sql : kStatements) statements_.push_back(std::make_unique<Statement>(db_, sql));
    } catch (...) {
        statements_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

std::shared_ptr<Store> Store::PrivateCopyOf(const std::string& path) {
    auto store = std::make_shared<Store>(kMemory);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        RefuseIrregularFile(path);
        // Read without leaving a trace: a store no program has open is read as an immutable file (no
        // lock, no -wal or -shm made beside it); one open elsewhere has its -wal, which must be read too.
        std::string uri = "file:";
        for (const char c : path) {
            if (c == '%' || c == '?' || c == '#') {
                char code[4];
                std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
                uri += code;
            } else {
                uri += c;
            }
        }
        uri += std::filesystem::exists(path + "-wal", ec) ? "?mode=ro" : "?immutable=1";
        sqlite3* source = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(source, static_cast<int>(kWriteWait.count()));
            sqlite3_backup* backup = sqlite3_backup_init(store->db_, "main", source, "main");
            rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(store->db_);
            if (backup) sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_close(source);
        // The copy's failure comes from the backup, not from the source's handle: its code tells.
        if ((rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT)
            throw std::runtime_error("The registry store " + path + " is damaged or not a registry store (" +
                                     sqlite3_errstr(rc) + ")");
        if (rc != SQLITE_OK) throw std::runtime_error("Cannot open the registry store " + path + ": " + sqlite3_errstr(rc));
    }
    std::lock_guard lock(store->mutex_);
    store->path_ = path;
    store->Forget();
    store->CheckOrCreateSchema();  // refuses a file that is not a registry store, as opening it does
    return store;
}

Store::~Store() {
    statements_.clear();
    if (db_) sqlite3_close(db_);
}

int Store::Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

int Store::OnBusy(void* self, int count) { return static_cast<Store*>(self)->Busy(count); }

// Another connection holds the write lock: wait for it, saying so once per process, and give up after
// writeWait_. For as long again after a wait gave up, the next ones give up at once, so that a dialog
// saving several values does not make the person wait for each.
int Store::Busy(int count) {
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
        if (gaveUp_ && now - gaveUpAt_ < writeWait_) return 0;
        gaveUp_ = false;
        waitStart_ = now;
        static bool told = false;
        if (!told && WaitNotice()) {
            told = true;
            WaitNotice()("waiting for the settings store " + path_ + ": another program is writing to it");
        }
    }
    if (now - waitStart_ >= writeWait_) {
        gaveUp_ = true;
        gaveUpAt_ = now;
        return 0;
    }
    std::this_thread::sleep_for(kWritePoll);
    return 1;
}

void Store::Fail(const std::string& what) const {
    std::string message = "The registry store " + path_ + " " + what;
    int code = sqlite3_errcode(db_);
    if ((code & 0xFF) == SQLITE_BUSY) {
        throw std::runtime_error(message + ": another program has been writing to it for " +
                                 std::to_string(writeWait_.count() / 1000) + " s; nothing was changed");
    }
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) message += std::string(" (") + sqlite3_errmsg(db_) + ")";
    throw std::runtime_error(message);
}

// Accepts our own store (checking it is sound), creates the schema in an empty database, refuses anything else.
void Store::CheckOrCreateSchema() {
    auto number = [this](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        std::int64_t value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW) {
            if ((rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT)
                Fail("is damaged or not a registry store");
            Fail("cannot be read");
        }
        return value;
    };
    auto check = [&] {
        std::int64_t id = number("PRAGMA application_id");
        std::int64_t objects = number("SELECT count(*) FROM sqlite_master");
        if (id == kApplicationId) {
            if (number("PRAGMA user_version") > kSchemaVersion) Fail("was written by a newer version of this program");
            return true;
        }
        if (id != 0 || objects != 0) Fail("is not a registry store; it was left untouched");
        return false;
    };
    if (check()) {
        if (path_ != kMemory) {
            // Sound to its last page: SQLite has checked the header and that the file holds every page
            // the header counts; walking every b-tree of the store, with each page's cells checked as it
            // is read, finds a page overwritten or lost anywhere in the tables and their indexes. The
            // check stays on for the connection, so a page damaged later is found when it is read.
            sqlite3_stmt* stmt = nullptr;
            int rc = Exec("PRAGMA cell_size_check = ON");
            if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kWalk, -1, &stmt, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
            sqlite3_finalize(stmt);
            if ((rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB) Fail("is damaged");
            if (rc != SQLITE_ROW) Fail("cannot be read");
        }
        return;
    }
    // An empty database: create the schema, unless another process has just done so.
    if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) Fail("cannot be initialised");
    try {
        if (!check() && Exec(kSchema) != SQLITE_OK) Fail("cannot be initialised");
        if (Exec("COMMIT") != SQLITE_OK) Fail("cannot be initialised");
    } catch (...) {
        Exec("ROLLBACK");
        throw;
    }
}

Store::Statement& Store::Prepared(int which) { return *statements_[static_cast<std::size_t>(which)]; }

std::optional<Store::KeyId> Store::KeyOf(HKEY key) const {
    if (key >= HKEY_CLASSES_ROOT && key <= HKEY_LOCAL_MACHINE) return kFirstRootId + (key - HKEY_CLASSES_ROOT);
    auto it = handles_.find(key);
    if (it == handles_.end()) return std::nullopt;
    return it->second;
}

int Store::FindChild(KeyId parent, std::string_view fold, KeyId& child) {
    auto& s = Prepared(kFindChild);
    Resetting reset{s};
    int rc = s.Bind(1, parent).Bind(2, fold).Step();
    if (rc == SQLITE_ROW) child = s.Int(0);
    return rc;
}

// ERROR_SUCCESS while the key exists, ERROR_KEY_DELETED once it is gone (a handle outlives its key).
long Store::Alive(KeyId id) {
    if (IsRoot(id)) return ERROR_SUCCESS;
    auto& s = Prepared(kKeyExists);
    Resetting reset{s};
    int rc = s.Bind(1, id).Step();
    if (rc == SQLITE_ROW) return ERROR_SUCCESS;
    return rc == SQLITE_DONE ? ERROR_KEY_DELETED : Failure(rc);
}

// The answer for something missing below id.
long Store::Missing(KeyId id) {
    long rc = Alive(id);
    return rc == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : rc;
}

// Resolves subKey below id and reads from the key found.
//
// Keys found before are remembered by (parent, folded name). Key ids are never reused and keys are
// never renamed or moved, so a remembered id is either still right or names a deleted key (removed
// meanwhile, perhaps by another process); that shows as ERROR_KEY_DELETED, and the walk is then made
// again without what was remembered.
template <class Read>
long Store::ReadLocked(KeyId id, std::string_view subKey, Read&& read) {
    for (bool first : {true, false}) {
        bool remembered = false;
        KeyId target = 0;
        long rc = Resolve(id, subKey, false, target, first ? &remembered : nullptr);
        if (rc == ERROR_SUCCESS) rc = read(target);
        // A miss is certain unless a remembered key turned out deleted.
        if (rc != ERROR_KEY_DELETED || !remembered) return rc;
        Forget();
    }
    return ERROR_KEY_DELETED;
}

// Resolve without creating; the key found (an empty path: id itself) must still exist.
long Store::Found(KeyId id, std::string_view subKey, KeyId& target) {
    return ReadLocked(id, subKey, [&](KeyId key) {
        target = key;
        return Alive(key);
    });
}

void Store::Forget() { known_.clear(); }

long Store::Resolve(KeyId id, std::string_view subKey, bool create, KeyId& result, bool* remembered) {
    constexpr std::size_t kMostKnown = 4096;
    KeyId current = id;
    std::string known;
    std::size_t pos = 0;
    while (pos < subKey.size()) {
        std::size_t end = subKey.find('\\', pos);
        if (end == std::string_view::npos) end = subKey.size();
        std::string_view name = subKey.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty()) continue;  // doubled, leading and trailing separators address nothing
        known.assign(reinterpret_cast<const char*>(&current), sizeof current);
        std::size_t foldAt = known.size();
        known.append(name);
        for (std::size_t i = foldAt; i < known.size(); ++i)
            known[i] = vb::UCaseChar(known[i]);
        std::string_view fold = std::string_view(known).substr(foldAt);
        if (remembered) {
            if (auto it = known_.find(known); it != known_.end()) {
                current = it->second;
                *remembered = true;
                continue;
            }
        }
        KeyId child = 0;
        int rc = FindChild(current, fold, child);
        if (rc == SQLITE_DONE) {
            if (!create) return Missing(current);
            auto& s = Prepared(kInsertKey);
            Resetting reset{s};
            rc = s.Bind(1, current).Bind(2, name).Bind(3, fold).Step();
            if (rc != SQLITE_DONE) return Failure(rc);
            child = sqlite3_last_insert_rowid(db_);
        } else if (rc != SQLITE_ROW) {
            return Failure(rc);
        }
        if (known_.size() >= kMostKnown) Forget();
        known_.emplace(known, child);
        current = child;
    }
    result = current;
    return ERROR_SUCCESS;
}

HKEY Store::NewHandle(KeyId id) {
    while (nextHandle_ == 0 || nextHandle_ >= HKEY_CLASSES_ROOT || handles_.count(nextHandle_)) {
        nextHandle_ = nextHandle_ >= HKEY_CLASSES_ROOT ? 1 : nextHandle_ + 1;
    }
    HKEY handle = nextHandle_++;
    handles_.emplace(handle, id);
    return handle;
}

long Store::OpenKey(HKEY key, std::string_view subKey, HKEY& result) {
    std::lock_guard lock(mutex_);
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    KeyId target = 0;
    long rc = Found(*id, subKey, target);
    if (rc == ERROR_SUCCESS) result = NewHandle(target);
    return rc;
}

long Store::CreateKey(HKEY key, std::string_view subKey, HKEY& result) {
    std::lock_guard lock(mutex_);
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    if (broken_) return ERROR_REGISTRY_IO_FAILED;
    KeyId target = 0;
    long rc = Found(*id, subKey, target);
    if (rc == ERROR_FILE_NOT_FOUND) {
        // Some keys are missing: create them in one transaction, looking again inside it.
        Scope scope(*this);
        if (!scope.Began()) return scope.BeginError();
        if (int w = Write(); w != SQLITE_OK) return Failure(w);
        rc = scope.Finish(Resolve(*id, subKey, true, target, nullptr));
    }
    if (rc == ERROR_SUCCESS) result = NewHandle(target);
    return rc;
}

long Store::CloseKey(HKEY key) {
    std::lock_guard lock(mutex_);
    if (key >= HKEY_CLASSES_ROOT && key <= HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    return handles_.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

long Store::QueryLocked(KeyId id, std::string_view name, DWORD& type, std::string& data) {
    auto& s = Prepared(kGetValue);
    Resetting reset{s};
    int rc = s.Bind(1, id).Bind(2, FoldName(name)).Step();
    if (rc == SQLITE_ROW) {
        type = static_cast<DWORD>(s.Int(0));
        data = s.Bytes(1);
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? Missing(id) : Failure(rc);
}

long Store::QueryValue(HKEY key, std::string_view name, DWORD& type, std::string& data) {
    std::lock_guard lock(mutex_);
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    return QueryLocked(*id, name, type, data);
}

long Store::ReadValue(HKEY key, std::string_view subKey, std::string_view name, DWORD& type, std::string& data) {
    std::lock_guard lock(mutex_);
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    if (holds_ == 0) return ReadLocked(*id, subKey, [&](KeyId target) { return QueryLocked(target, name, type, data); });
    // held: the first read of a key reads all its values, in one statement
    std::string sectionKey(reinterpret_cast<const char*>(&*id), sizeof(KeyId));
    sectionKey += FoldName(subKey);
    auto section = held_.find(sectionKey);
    if (section == held_.end()) {
        // the version the snapshot is of, taken before its first read: a change made between the two
        // is seen as a change since
        if (held_.empty()) heldVersion_ = DataVersion();
        HeldSection read;
        std::vector<Value> values;
        read.rc = ReadLocked(*id, subKey, [&](KeyId target) { return ListLocked(target, values); });
        for (auto& v : values) read.values.emplace(FoldName(v.name), HeldValue{v.type, std::move(v.data)});
        section = held_.emplace(std::move(sectionKey), std::move(read)).first;
    }
    if (section->second.rc != ERROR_SUCCESS) return section->second.rc;
    const auto value = section->second.values.find(FoldName(name));
    if (value == section->second.values.end()) return ERROR_FILE_NOT_FOUND;  // the key was there when read
    type = value->second.type;
    data = value->second.data;
    return ERROR_SUCCESS;
}

void Store::HoldReads() {
    std::lock_guard lock(mutex_);
    // what the last hold read stands while no other program has changed the store since
    if (holds_++ == 0 && !held_.empty()) {
        const std::optional<std::int64_t> now = DataVersion();
        if (!now || now != heldVersion_) held_.clear();
    }
}

void Store::ReleaseReads() {
    std::lock_guard lock(mutex_);
    if (holds_ > 0) --holds_;
}

std::optional<std::int64_t> Store::DataVersion() {
    auto& s = Prepared(kDataVersion);
    Resetting reset{s};
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return s.Int(0);
}

long Store::ReadValues(HKEY key, std::string_view subKey, std::vector<Value>& values) {
    std::lock_guard lock(mutex_);
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    return ReadLocked(*id, subKey, [&](KeyId target) { return ListLocked(target, values); });
}

long Store::SetValue(HKEY key, std::string_view name, DWORD type, std::string_view data) {
    std::lock_guard lock(mutex_);
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    if (broken_) return ERROR_REGISTRY_IO_FAILED;
    // The same value again changes nothing: it takes no write lock (and never waits for one).
    DWORD oldType = REG_NONE;
    std::string oldData;
    if (QueryLocked(*id, name, oldType, oldData) == ERROR_SUCCESS && oldType == type && oldData == data)
        return ERROR_SUCCESS;
    if (int w = Write(); w != SQLITE_OK) return Failure(w);
    // One statement: its own transaction outside a group. The key's constraint refuses a deleted key.
    auto& s = Prepared(kSetValue);
    Resetting reset{s};
    int rc = s.Bind(1, *id).Bind(2, name).Bind(3, FoldName(name)).Bind(4, static_cast<std::int64_t>(type)).Bind(5, data).Step();
    return rc == SQLITE_DONE ? ERROR_SUCCESS : Failure(rc);
}

long Store::DeleteValue(HKEY key, std::string_view name) {
    std::lock_guard lock(mutex_);
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    if (broken_) return ERROR_REGISTRY_IO_FAILED;
    {
        DWORD type = REG_NONE;
        std::string data;
        if (long found = QueryLocked(*id, name, type, data); found != ERROR_SUCCESS) return found;
    }
    if (int w = Write(); w != SQLITE_OK) return Failure(w);
    auto& s = Prepared(kDeleteValue);
    Resetting reset{s};
    int rc = s.Bind(1, *id).Bind(2, FoldName(name)).Step();
    if (rc != SQLITE_DONE) return Failure(rc);
    return sqlite3_changes(db_) > 0 ? ERROR_SUCCESS : Missing(*id);
}

long Store::EnumValue(HKEY key, DWORD index, std::string& name, DWORD& type, std::string& data) {
    std::lock_guard lock(mutex_);
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    auto& s = Prepared(kEnumValue);
    Resetting reset{s};
    int rc = s.Bind(1, *id).Bind(2, static_cast<std::int64_t>(index)).Step();
    if (rc == SQLITE_ROW) {
        name = s.Bytes(0);
        type = static_cast<DWORD>(s.Int(1));
        data = s.Bytes(2);
        return ERROR_SUCCESS;
    }
    if (rc != SQLITE_DONE) return Failure(rc);
    return Alive(*id) == ERROR_KEY_DELETED ? ERROR_KEY_DELETED : ERROR_NO_MORE_ITEMS;
}

long Store::EnumKey(HKEY key, DWORD index, std::string& name) {
    std::lock_guard lock(mutex_);
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    auto& s = Prepared(kEnumKey);
    Resetting reset{s};
    int rc = s.Bind(1, *id).Bind(2, static_cast<std::int64_t>(index)).Step();
    if (rc == SQLITE_ROW) {
        name = s.Bytes(0);
        return ERROR_SUCCESS;
    }
    if (rc != SQLITE_DONE) return Failure(rc);
    return Alive(*id) == ERROR_KEY_DELETED ? ERROR_KEY_DELETED : ERROR_NO_MORE_ITEMS;
}

long Store::ListLocked(KeyId id, std::vector<Value>& values) {
    values.clear();
    auto& s = Prepared(kListValues);
    Resetting reset{s};
    s.Bind(1, id);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) values.push_back({s.Bytes(0), static_cast<DWORD>(s.Int(1)), s.Bytes(2)});
    if (rc != SQLITE_DONE) {
        values.clear();
        return Failure(rc);
    }
    return values.empty() ? Alive(id) : ERROR_SUCCESS;
}

long Store::ListValues(HKEY key, std::vector<Value>& values) {
    std::lock_guard lock(mutex_);
    values.clear();
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    return ListLocked(*id, values);
}

long Store::ListSubkeys(HKEY key, std::vector<std::string>& names) {
    std::lock_guard lock(mutex_);
    names.clear();
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    auto& s = Prepared(kListKeys);
    Resetting reset{s};
    s.Bind(1, *id);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) names.push_back(s.Bytes(0));
    if (rc != SQLITE_DONE) {
        names.clear();
        return Failure(rc);
    }
    return names.empty() ? Alive(*id) : ERROR_SUCCESS;
}

long Store::DeleteKeyLocked(KeyId target, bool tree) {
    if (IsRoot(target)) return ERROR_ACCESS_DENIED;
    if (!tree) {
        auto& s = Prepared(kHasChildren);
        Resetting reset{s};
        int rc = s.Bind(1, target).Step();
        if (rc == SQLITE_ROW) return ERROR_KEY_HAS_CHILDREN;
        if (rc != SQLITE_DONE) return Failure(rc);
    }
    auto& s = Prepared(tree ? kDeleteTree : kDeleteKey);
    Resetting reset{s};
    int rc = s.Bind(1, target).Step();
    return rc == SQLITE_DONE ? ERROR_SUCCESS : Failure(rc);
}

long Store::DeleteKey(HKEY key, std::string_view subKey, bool tree) {
    std::lock_guard lock(mutex_);
    auto id = KeyOf(key);
    if (!id) return ERROR_INVALID_HANDLE;
    if (broken_) return ERROR_REGISTRY_IO_FAILED;
    KeyId target = 0;
    if (long found = Found(*id, subKey, target); found != ERROR_SUCCESS) return found;  // no lock for nothing
    Scope scope(*this);
    if (!scope.Began()) return scope.BeginError();
    if (int w = Write(); w != SQLITE_OK) return Failure(w);
    long rc = Found(*id, subKey, target);
    if (rc == ERROR_SUCCESS) rc = DeleteKeyLocked(target, tree);
    Forget();
    return scope.Finish(rc);
}

long Store::FlushKey(HKEY key) {
    std::lock_guard lock(mutex_);
    if (!KeyOf(key)) return ERROR_INVALID_HANDLE;
    if (depth_ > 0) {
        flushPending_ = true;  // nothing of the group is committed yet
        return ERROR_SUCCESS;
    }
    // A checkpoint syncs the log and copies it into the database file.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return rc == SQLITE_OK || rc == SQLITE_BUSY ? ERROR_SUCCESS : Failure(rc);
}

// Groups open their transaction at their first write (Write), so that a group that changes nothing
// never waits for the write lock. Savepoints of the groups open by then are made at that moment: none
// of them has written yet, so they all mark the same state.
int Store::BeginTx() {
    if (depth_ == 0) {
        broken_ = false;
        begun_ = false;
    } else if (begun_) {
        if (broken_ || sqlite3_get_autocommit(db_)) {
            broken_ = true;
            return SQLITE_ABORT;
        }
        int rc = Exec("SAVEPOINT g" + std::to_string(depth_));
        if (rc != SQLITE_OK) return rc;
    } else if (broken_) {
        return SQLITE_ABORT;
    }
    ++depth_;
    return SQLITE_OK;
}

int Store::Write() {
    held_.clear();
    if (depth_ == 0) return SQLITE_OK;  // one statement, its own transaction
    if (begun_) {
        if (sqlite3_get_autocommit(db_)) broken_ = true;  // SQLite ended the group on its own
        return broken_ ? SQLITE_ABORT : SQLITE_OK;
    }
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    begun_ = true;
    for (int level = 1; level < depth_; ++level) {
        rc = Exec("SAVEPOINT g" + std::to_string(level));
        if (rc != SQLITE_OK) {
            Exec("ROLLBACK");
            begun_ = false;
            return rc;
        }
    }
    return SQLITE_OK;
}

int Store::CommitTx() {
    if (depth_ == 0) return SQLITE_MISUSE;
    --depth_;
    auto flush = [&] {
        if (depth_ > 0 || !flushPending_) return;
        flushPending_ = false;
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    };
    if (!begun_) {
        flush();  // the group wrote nothing
        return SQLITE_OK;
    }
    if (broken_ || sqlite3_get_autocommit(db_)) {
        // SQLite rolled the whole group back on its own (an I/O error, a full disk).
        Forget();
        broken_ = depth_ > 0;
        if (depth_ == 0) begun_ = false;
        return SQLITE_ABORT;
    }
    if (depth_ > 0) return Exec("RELEASE g" + std::to_string(depth_));
    int rc = Exec("COMMIT");
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
        begun_ = false;
        Forget();
        flushPending_ = false;
        return rc;
    }
    begun_ = false;
    flush();
    return SQLITE_OK;
}

void Store::RollbackTx() noexcept {
    held_.clear();
    if (depth_ == 0) return;
    --depth_;
    Forget();  // keys made inside the group are gone
    if (!begun_) {
        if (depth_ == 0) flushPending_ = false;
        return;
    }
    if (sqlite3_get_autocommit(db_)) {
        broken_ = depth_ > 0;
        if (depth_ == 0) begun_ = false;
        return;
    }
    if (depth_ == 0) {
        Exec("ROLLBACK");
        begun_ = false;
        flushPending_ = false;
    } else {
        std::string name = "g" + std::to_string(depth_);
        Exec("ROLLBACK TO " + name);
        Exec("RELEASE " + name);
    }
}

void Store::Begin() {
    std::lock_guard lock(mutex_);
    int rc = BeginTx();
    if (rc != SQLITE_OK) Fail("cannot begin a transaction");
}

void Store::Commit() {
    std::lock_guard lock(mutex_);
    int rc = CommitTx();
    if (rc == SQLITE_ABORT) throw std::runtime_error("The registry store " + path_ + " lost a transaction on an earlier failure");
    if (rc != SQLITE_OK) Fail("cannot commit a transaction");
}

void Store::Rollback() noexcept {
    std::lock_guard lock(mutex_);
    RollbackTx();
}

}  // namespace registry
