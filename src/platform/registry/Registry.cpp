/*
 * Passes each Reg* call to the process's one current store and turns whatever is thrown into an
 * error code, so those callers see no exceptions. The store is opened by the first call that needs
 * it, or put in place beforehand by UseStore. A handle is an entry in one store's table, so close
 * it before switching stores. Transaction keeps the store it began on until the group ends.
 */
#include "platform/registry/Registry.h"

#include "platform/os/System.h"
#include "platform/registry/Store.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>

namespace registry {

namespace {

// Guards only the pointer below; work on a store is serialised by the store's own mutex.
std::mutex currentMutex;
std::shared_ptr<Store> current;

// Runs one call on the current store; a store that cannot be opened answers ERROR_REGISTRY_IO_FAILED.
template <class F>
long OnStore(F&& call) noexcept {
    try {
        // The temporary shared_ptr lives until the call returns, so a UseStore on another thread
        // cannot destroy the store in use.
        return std::forward<F>(call)(*CurrentStore());
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    } catch (...) {
        return ERROR_REGISTRY_IO_FAILED;
    }
}

}  // namespace

std::shared_ptr<Store> OpenStore(const std::string& path) { return std::make_shared<Store>(path); }

void UseStore(std::shared_ptr<Store> store) {
    std::lock_guard lock(currentMutex);
    current = std::move(store);
}

std::shared_ptr<Store> CurrentStore() {
    std::lock_guard lock(currentMutex);
    if (!current) {
        // The default store's folder is the one folder made: a store the environment names is the
        // person's own, as --registry is.
        const char* named = std::getenv("QORVEXPLIM_REGISTRY");
        // Both tests take an empty variable as unset, so the flag matches the path. If the
        // constructor throws, current stays null and the next call tries again.
        current = std::make_shared<Store>(DefaultStorePath(), !(named && *named));
    }
    return current;
}

std::string StorePathProblem(const std::string& path) {
    if (path.empty()) return "the registry store needs a file name";
    if (path == ":memory:") return {};
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A bare name such as "a.db" has an empty parent path and passes: it lies in the working
    // directory.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        return "the folder of the registry store " + path + " does not exist";
    return {};
}

std::string DefaultStorePath() {
    if (const char* path = std::getenv("QORVEXPLIM_REGISTRY"); path && *path) return path;
    return os::UserFolder("XDG_CONFIG_HOME", ".config") + "/qorvexplim/registry.db";
}

long RegOpenKeyEx(HKEY root, std::string_view subKey, HKEY& result) {
    return OnStore([&](Store& s) { return s.OpenKey(root, subKey, result); });
}

long RegCreateKeyEx(HKEY root, std::string_view subKey, HKEY& result) {
    return OnStore([&](Store& s) { return s.CreateKey(root, subKey, result); });
}

long RegCloseKey(HKEY key) {
    return OnStore([&](Store& s) { return s.CloseKey(key); });
}

long RegQueryValueEx(HKEY key, std::string_view valueName, DWORD& type, std::string& data) {
    return OnStore([&](Store& s) { return s.QueryValue(key, valueName, type, data); });
}

long RegSetValueEx(HKEY key, std::string_view valueName, DWORD type, std::string_view data) {
    return OnStore([&](Store& s) { return s.SetValue(key, valueName, type, data); });
}

long RegDeleteValue(HKEY key, std::string_view valueName) {
    return OnStore([&](Store& s) { return s.DeleteValue(key, valueName); });
}

long RegEnumValue(HKEY key, DWORD index, std::string& valueName, DWORD& type, std::string& data) {
    return OnStore([&](Store& s) { return s.EnumValue(key, index, valueName, type, data); });
}

long RegEnumKey(HKEY key, DWORD index, std::string& subKeyName) {
    return OnStore([&](Store& s) { return s.EnumKey(key, index, subKeyName); });
}

long RegDeleteKey(HKEY key, std::string_view subKey) {
    return OnStore([&](Store& s) { return s.DeleteKey(key, subKey, false); });
}

long SHDeleteKey(HKEY key, std::string_view subKey) {
    return OnStore([&](Store& s) { return s.DeleteKey(key, subKey, true); });
}

long RegFlushKey(HKEY key) {
    return OnStore([&](Store& s) { return s.FlushKey(key); });
}

Transaction::Transaction() : store_(CurrentStore()) { store_->Begin(); }

Transaction::~Transaction() {
    if (!done_) store_->Rollback();
}

void Transaction::Commit() {
    if (done_) return;
    // Set first because the store counts the group as ended even when its commit fails: at depth 2
    // that leaves 1, and a Rollback from the destructor would end the outer group.
    done_ = true;
    store_->Commit();
}

}  // namespace registry
