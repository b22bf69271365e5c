/*
 * Registers the add-in library in the current registry store and creates the add-in object the way
 * a COM host does. Loading first makes sure the per-user add-in entry exists, registering the
 * build's own library if it is absent, then follows the registry from program ID to class ID to
 * library path. The library found there is opened and its class factory asked for the object.
 * Registration reports failure through its return code, loading by throwing.
 */
#include "app/AddInLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/Output.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"

#ifndef QP_ADDIN_LIBRARY
// An empty path means the build named no library; RegisterAddIn then fails with its "not built"
// message before reaching dlopen.
#define QP_ADDIN_LIBRARY ""
#endif

namespace app {
namespace {

constexpr const char* kProgId = "QorvexPlim.Connect";
// IClassFactory: what the host asks DllGetClassObject for.
constexpr const char* kClassFactoryIid = "{00000001-0000-0000-C000-000000000046}";

// Gives nullopt when the key or its default value cannot be read, but an empty string when the
// value exists and holds nothing, so callers test for both. Trailing NULs are cut because the
// result is used as a path and as part of further key names.
std::optional<std::string> DefaultValue(registry::HKEY root, const std::string& key) {
    registry::HKEY h = 0;
    if (registry::RegOpenKeyEx(root, key, h) != registry::ERROR_SUCCESS) return std::nullopt;
    registry::DWORD type = 0;
    std::string data;
    const long rc = registry::RegQueryValueEx(h, "", type, data);
    registry::RegCloseKey(h);
    if (rc != registry::ERROR_SUCCESS) return std::nullopt;
    while (!data.empty() && data.back() == '\0') data.pop_back();
    return data;
}

bool KeyExists(registry::HKEY root, const std::string& key) {
    registry::HKEY h = 0;
    if (registry::RegOpenKeyEx(root, key, h) != registry::ERROR_SUCCESS) return false;
    registry::RegCloseKey(h);
    return true;
}

void* OpenLibrary(const std::string& path) {
    // RTLD_NOW makes an unresolved symbol fail here, where dlerror can explain it, instead of at a
    // later call. Opening a library that is already loaded returns the same handle, so registering
    // and then loading one path does not run its static initialisers twice.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error("the add-in library \"" + path + "\" cannot be loaded: " + dlerror());
    return handle;  // kept loaded for the process, as the IDE keeps an add-in that cannot unload
}

}  // namespace

int RegisterAddIn(bool unregister) {
    const std::string library = QP_ADDIN_LIBRARY;
    try {
        if (library.empty() || !std::filesystem::exists(library))
            throw std::runtime_error("the add-in library of this build (\"" + library + "\") is not built");
        void* handle = OpenLibrary(library);
        const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
        auto fn = reinterpret_cast<com::DllRegisterServerFn>(dlsym(handle, entry));
        if (!fn) throw std::runtime_error(std::string("the add-in library has no ") + entry);
        const long rc = fn();
        if (rc != com::S_OK) throw std::runtime_error(std::string(entry) + " failed with code " + std::to_string(rc));
        std::cout << (unregister ? "unregistered " : "registered ") << library << " in "
                  << registry::CurrentStore()->Path() << "\n";
        return 0;
    } catch (const std::exception& e) {
        Note(e.what());
        return 1;
    }
}

LoadedAddIn LoadAddIn(bool quiet) {
    LoadedAddIn addIn;
    addIn.progId = kProgId;
    const std::string entry = std::string(com::kAddInsKey) + "\\" + kProgId;
    if (!KeyExists(registry::HKEY_CURRENT_USER, entry)) {
        if (!quiet) Note(std::string("the add-in is not registered in this store: registering ") + QP_ADDIN_LIBRARY);
        // RegisterAddIn prints its success line to std::cout, which is diverted here to keep it
        // out of the caller's output. The old buffer must be back before the throw below, since
        // the stream would otherwise point into a destroyed local.
        std::ostringstream ignored;
        auto* old = std::cout.rdbuf(ignored.rdbuf());
        const int rc = RegisterAddIn(false);
        std::cout.rdbuf(old);
        if (rc != 0)
            throw std::runtime_error("the add-in is not registered; run \"qorvexplim register\" (or regsvr32 on the "
                                     "add-in library) with the same --registry");
    }
    const auto clsid = DefaultValue(registry::HKEY_CLASSES_ROOT, std::string(kProgId) + "\\CLSID");
    if (!clsid || clsid->empty())
        throw std::runtime_error(std::string("the class ") + kProgId + " is not registered (HKEY_CLASSES_ROOT\\" +
                                 kProgId + "\\CLSID); run \"qorvexplim register\"");
    addIn.clsid = *clsid;
    // This path comes from the store, so it can differ from QP_ADDIN_LIBRARY when another build
    // was registered.
    const auto library = DefaultValue(registry::HKEY_CLASSES_ROOT, "CLSID\\" + *clsid + "\\InprocServer32");
    if (!library || library->empty())
        throw std::runtime_error("the class " + *clsid + " has no InprocServer32 library; run \"qorvexplim register\"");
    addIn.library = *library;
    void* handle = OpenLibrary(*library);
    auto getClassObject = reinterpret_cast<com::DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) throw std::runtime_error("the add-in library \"" + *library + "\" has no DllGetClassObject");
    void* factory = nullptr;
    const long rc = getClassObject(clsid->c_str(), kClassFactoryIid, &factory);
    if (rc != com::S_OK || !factory)
        throw std::runtime_error("the add-in library does not serve the class " + *clsid + " (code " +
                                 std::to_string(rc) + ")");
    // The cast from void* is unchecked: it relies on DllGetClassObject having stored a
    // com::ClassFactory pointer.
    addIn.object = static_cast<com::ClassFactory*>(factory)->CreateAddIn();
    // One of the two interfaces is enough; only an object with neither is refused.
    if (!addIn.object.designer && !addIn.object.older)
        throw std::runtime_error("the add-in library's factory made no add-in object");
    return addIn;
}

}  // namespace app
