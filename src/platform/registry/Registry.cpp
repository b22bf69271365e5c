#include "platform/registry/Registry.h"

#include "platform/registry/Store.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <pwd.h>
#include <unistd.h>

namespace registry {

namespace {

std::mutex currentMutex;
std::shared_ptr<Store> current;

// Runs one call on the current store; a store that cannot be opened answers ERROR_REGISTRY_IO_FAILED.
template <class F>
long OnStore(F&& call) noexcept {
    try {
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
    if (!current) current = OpenStore(DefaultStorePath());
    return current;
}

std::string DefaultStorePath() {
    if (const char* path = std::getenv("QORVEXPLIM_REGISTRY"); path && *path) return path;
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : nullptr;
        }
        config = std::string(home ? home : ".") + "/.config";
    }
    return config + "/qorvexplim/registry.db";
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
    done_ = true;
    store_->Commit();
}

}  // namespace registry
