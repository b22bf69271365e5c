#include "platform/os/Adapter.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/os/System.h"
#include "platform/vb/Error.h"

namespace os {

namespace {

// What loading one adapter gave: its engine, or the reason it could not be loaded.
struct Loaded {
    const void* engine = nullptr;
    std::string failure;
};

}  // namespace

std::string AdapterPath(std::string_view name) {
    return (std::filesystem::path(PlatformFolder()) / ("libqorvexplim-" + std::string(name) + ".so")).string();
}

const void* AdapterEngine(std::string_view name, const char* entry) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, Loaded> adapters;
    std::lock_guard lock(mutex);
    const auto key = std::make_pair(std::string(name), std::string(entry));
    auto it = adapters.find(key);
    if (it == adapters.end()) {
        Loaded loaded;
        const std::string path = AdapterPath(name);
        // Never closed: the engines' code and data stay valid for the process (a second entry of one
        // library opens it again, which answers the same handle).
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            loaded.failure = "The library \"" + path + "\" cannot be loaded: " + (reason ? reason : "unknown reason");
        } else if (auto fn = reinterpret_cast<const void* (*)()>(dlsym(handle, entry)); !fn) {
            loaded.failure = "The library \"" + path + "\" has no entry " + entry;
        } else {
            loaded.engine = fn();
        }
        it = adapters.emplace(key, std::move(loaded)).first;
    }
    if (!it->second.engine) vb::Raise(48, {}, "Error in loading DLL: " + it->second.failure);
    return it->second.engine;
}

}  // namespace os
