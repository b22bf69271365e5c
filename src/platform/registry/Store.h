// The registry store: one SQLite database holding the three roots, their keys and values.
//
// Keys form a tree in the table `keys` (parent, name as created, folded name); values live in `vals`
// (key, name, folded name, type, data) and enumerate by row id, which is their creation order: an
// upsert keeps the row (and its place), a delete followed by an insert takes a new, larger row id.
// Names compare by their Windows-1252 upper-case fold; subkeys enumerate in the order of that fold.
//
// Handles are small integers per store; the three roots are fixed handles. Every public member locks
// the store, so a store may be shared between threads, though calls are meant to come from one.
#pragma once

#include "platform/registry/Registry.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace registry {

// Windows-1252 case fold used for every name comparison (letters to upper case).
std::string FoldName(std::string_view name);

// Told once per process, with a sentence to show, when a write has to wait for another program that
// holds the store's write lock. Reads and writes that change nothing never wait.
void SetWaitNotice(std::function<void(const std::string&)> notice);

class Store {
public:
    // Opens (creating when missing) the store at path; ":memory:" is a private in-memory store. The
    // file's folder is made only with makeFolder (the default store's); else a missing folder refuses
    // the store. Throws std::runtime_error naming the file when it cannot be opened or is not a
    // registry store.
    explicit Store(std::string path, bool makeFolder = false);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A private store in memory holding what the store file at `path` holds (nothing when there is no
    // such file): what is written to it never reaches the file, which is only read. Path() names the file.
    static std::shared_ptr<Store> PrivateCopyOf(const std::string& path);

    const std::string& Path() const { return path_; }
    // How long a write waits for another program's write transaction (10 s) before it fails with
    // ERROR_BUSY (Begin and Commit: std::runtime_error saying so).
    void SetWriteWait(std::chrono::milliseconds wait) { writeWait_ = wait; }

    long OpenKey(HKEY key, std::string_view subKey, HKEY& result);
    long CreateKey(HKEY key, std::string_view subKey, HKEY& result);
    long CloseKey(HKEY key);
    long QueryValue(HKEY key, std::string_view name, DWORD& type, std::string& data);
    long SetValue(HKEY key, std::string_view name, DWORD type, std::string_view data);
    long DeleteValue(HKEY key, std::string_view name);
    long EnumValue(HKEY key, DWORD index, std::string& name, DWORD& type, std::string& data);
    long EnumKey(HKEY key, DWORD index, std::string& name);
    long DeleteKey(HKEY key, std::string_view subKey, bool tree);
    long FlushKey(HKEY key);

    // Every value of the key in creation order (one query; used by the settings functions and export).
    struct Value {
        std::string name;
        DWORD type = REG_NONE;
        std::string data;
    };
    long ListValues(HKEY key, std::vector<Value>& values);
    // Reads of key\subKey without opening a handle (the settings functions' way).
    long ReadValue(HKEY key, std::string_view subKey, std::string_view name, DWORD& type, std::string& data);
    long ReadValues(HKEY key, std::string_view subKey, std::vector<Value>& values);
    long ListSubkeys(HKEY key, std::vector<std::string>& names);

    // Groups of writes: the outermost begins an immediate transaction at its first write, inner ones
    // are savepoints.
    // Begin and Commit throw std::runtime_error on a database failure; Rollback never throws.
    void Begin();
    void Commit();
    void Rollback() noexcept;

    // While reads are held (nested), ReadValue reads all the values of a key the first time it reads
    // one of them and answers from memory after that, until this store writes, commits or rolls back: a
    // tool that reads the same settings for each of thousands of items, or a hundred settings of one
    // section at its start, asks the database once. What was read is kept for the next hold, which asks
    // the database once whether another program has changed it since (SQLite's data version) and reads
    // again only then. A change by another program during a hold is seen by the next one; outside a
    // hold every read asks the database.
    void HoldReads();
    void ReleaseReads();

private:
    using KeyId = std::int64_t;
    class Statement;
    class Scope;

    int Exec(const std::string& sql);
    [[noreturn]] void Fail(const std::string& what) const;
    void CheckOrCreateSchema();
    Statement& Prepared(int which);
    std::optional<KeyId> KeyOf(HKEY key) const;
    // Walks subKey below id; with create, adds the missing keys. Answers an error code. With
    // remembered, takes keys found before and tells whether it did.
    long Resolve(KeyId id, std::string_view subKey, bool create, KeyId& result, bool* remembered);
    void Forget();
    template <class Read>
    long ReadLocked(KeyId id, std::string_view subKey, Read&& read);
    long QueryLocked(KeyId id, std::string_view name, DWORD& type, std::string& data);
    long ListLocked(KeyId id, std::vector<Value>& values);
    int FindChild(KeyId parent, std::string_view fold, KeyId& child);
    long Alive(KeyId id);
    long Missing(KeyId id);
    long Found(KeyId id, std::string_view subKey, KeyId& target);
    HKEY NewHandle(KeyId id);
    long DeleteKeyLocked(KeyId target, bool tree);
    int BeginTx();
    // Before a write: opens the transaction of the groups open now when none is yet.
    int Write();
    int CommitTx();
    void RollbackTx() noexcept;
    static int OnBusy(void* self, int count);
    int Busy(int count);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::vector<std::unique_ptr<Statement>> statements_;
    std::unordered_map<HKEY, KeyId> handles_;
    std::unordered_map<std::string, KeyId> known_;  // parent id bytes + folded name -> key id
    HKEY nextHandle_ = 1;
    int depth_ = 0;
    bool begun_ = false;         // the open group's transaction has begun (it has written)
    bool broken_ = false;        // SQLite ended the open group on its own (disk full, I/O error)
    bool flushPending_ = false;  // a flush was asked for inside a group: checkpoint after it commits
    std::chrono::milliseconds writeWait_{10000};
    std::chrono::steady_clock::time_point waitStart_{};
    bool gaveUp_ = false;  // the last wait for the write lock gave up, at gaveUpAt_
    std::chrono::steady_clock::time_point gaveUpAt_{};
    struct HeldValue {
        DWORD type;
        std::string data;
    };
    struct HeldSection {
        long rc = ERROR_SUCCESS;                             // of reading the key's values
        std::unordered_map<std::string, HeldValue> values;  // by folded name
    };
    int holds_ = 0;
    std::unordered_map<std::string, HeldSection> held_;  // by the id bytes and folded path of the key read
    // the database's data version when held_ began to be read (none when it could not be told: the next
    // hold reads again)
    std::optional<std::int64_t> heldVersion_;
    // The data version of the database as this connection sees it: it changes when another connection
    // commits a change.
    std::optional<std::int64_t> DataVersion();
    std::mutex mutex_;
};

}  // namespace registry
