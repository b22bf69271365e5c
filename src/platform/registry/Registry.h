// The registry: one persistent per-user store of the roots HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE, kept in an SQLite database file.
//
// The calls follow the platform's registry functions: keys are opened into handles, values are read and
// written as (type, bytes), and every call answers an error code (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND,
// ...). Key and value names are compared without regard to case and keep the case they were created with.
// Values enumerate in the order they were created in their key; subkeys in order of name, without regard
// to case. Every write is its own transaction unless a Transaction is open.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

using HKEY = std::uint32_t;
using DWORD = std::uint32_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_OUTOFMEMORY = 14;
inline constexpr long ERROR_BUSY = 170;  // another program holds the store's write lock (it waited, then gave up)
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_MORE_DATA = 234;
inline constexpr long ERROR_NO_MORE_ITEMS = 259;
inline constexpr long ERROR_KEY_HAS_CHILDREN = 1020;
inline constexpr long ERROR_REGISTRY_IO_FAILED = 1016;
inline constexpr long ERROR_KEY_DELETED = 1018;  // the key of the handle was deleted meanwhile

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// Paths separate key names with "\"; empty names (doubled, leading or trailing "\") are skipped.
// A handle whose key was deleted meanwhile answers ERROR_KEY_DELETED.

// Opens the key root\subKey (an empty subKey opens a new handle to root itself).
long RegOpenKeyEx(HKEY root, std::string_view subKey, HKEY& result);
// Opens root\subKey, creating it and every missing key on its path.
long RegCreateKeyEx(HKEY root, std::string_view subKey, HKEY& result);
long RegCloseKey(HKEY key);

// data holds the value's bytes as stored (string values with their terminating NUL as written).
long RegQueryValueEx(HKEY key, std::string_view valueName, DWORD& type, std::string& data);
long RegSetValueEx(HKEY key, std::string_view valueName, DWORD type, std::string_view data);
long RegDeleteValue(HKEY key, std::string_view valueName);
// index is 0-based; ERROR_NO_MORE_ITEMS past the last.
long RegEnumValue(HKEY key, DWORD index, std::string& valueName, DWORD& type, std::string& data);
long RegEnumKey(HKEY key, DWORD index, std::string& subKeyName);

// Deletes key\subKey (an empty subKey: the key itself); refused with ERROR_KEY_HAS_CHILDREN while it has
// subkeys, and with ERROR_ACCESS_DENIED for a root.
long RegDeleteKey(HKEY key, std::string_view subKey);
// Deletes key\subKey with everything below it.
long SHDeleteKey(HKEY key, std::string_view subKey);
// Makes what was written durable on disk (inside a Transaction: once it commits).
long RegFlushKey(HKEY key);

// The store behind the functions above. The process has one current store: opened on first use from
// $QORVEXPLIM_REGISTRY (":memory:" for an in-memory store), else $XDG_CONFIG_HOME/qorvexplim/registry.db
// (~/.config/... when unset). Open throws std::runtime_error naming the file when it cannot be opened or is
// not a registry store; it never overwrites such a file. A new store file, and the default store's folder
// when it is made, are readable by the user only. While the current store cannot be opened, the Reg*
// functions answer ERROR_REGISTRY_IO_FAILED and the settings functions raise error 5 with the reason.
// A store the person names (--registry, $QORVEXPLIM_REGISTRY) must lie in a folder that exists: only the
// default store's folder is made. StorePathProblem says in one line why a name cannot be a store ("" when
// it can): an empty name, or a folder that does not exist.
class Store;
std::shared_ptr<Store> OpenStore(const std::string& path);
std::string StorePathProblem(const std::string& path);
// Makes store the current store (handles are per store); nullptr: the next call opens the default again.
void UseStore(std::shared_ptr<Store> store);
std::shared_ptr<Store> CurrentStore();
std::string DefaultStorePath();

// A group of writes made one transaction on the current store (nested groups join the outer one: an inner
// group abandoned undoes only its own writes, and nothing is kept unless the outermost group commits).
// Commits when Commit() is called; rolls back when destroyed without it. The constructor and Commit throw
// std::runtime_error when the store fails (Commit has then rolled the group back).
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    std::shared_ptr<Store> store_;
    bool done_ = false;
};

// The platform's .reg text format (REGEDIT4 / "Windows Registry Editor Version 5.00"): import into and
// export from the current store. Import applies the whole file in one transaction, or nothing when a line
// is malformed (std::runtime_error naming the line). It understands [key], [-key] (deletes the tree),
// "name"="text" (escapes \\ and \"), @= (the default value), "name"=- (deletes), dword:, hex:, hex(n):.
// Export writes REGEDIT4 text of the key and everything below it (only the header when the key is
// missing), Windows-1252 bytes as stored, CR LF line ends; text values without their terminating NUL,
// or with line breaks, are written as hex(1) so that every byte round-trips.
//
// With `below` given, every key the text names (to create or to delete) must, as the importer resolves
// it, be that key or lie below it; a key elsewhere refuses the whole file (nothing of it is kept).
struct KeyScope {
    HKEY root = HKEY_CURRENT_USER;
    std::string subKey;
};
void ImportRegText(std::string_view text, const KeyScope* below = nullptr);
std::string ExportRegText(HKEY root, std::string_view subKey);
// Every key of the current store by its path ("HKEY_CURRENT_USER\\Software\\..."), each with its values
// by name as lines of .reg text ("\"Name\"=\"text\""): what a command changed is the difference of two.
using StoreEntries = std::map<std::string, std::map<std::string, std::string>>;
StoreEntries EntriesOfStore();

}  // namespace registry
