#include "qorvexplim/AddInLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "steps/Output.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"

#ifndef QP_ADDIN_LIBRARY
#define QP_ADDIN_LIBRARY ""
#endif
#ifndef QP_INSTALLED_ADDIN_LIBRARY
#define QP_INSTALLED_ADDIN_LIBRARY ""
#endif

namespace qorvexplim {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgId = "QorvexPlim.Connect";
// IClassFactory: what the host asks DllGetClassObject for.
constexpr const char* kClassFactoryIid = "{00000001-0000-0000-C000-000000000046}";
constexpr const char* kRegisterFix = "run \"qorvexplim register\" (with the same --registry)";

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

// The add-in library of this build, found from the program's own file (not from where it was built), so
// a build tree that was moved or copied uses its own library: where the build tree has it, else where the
// install puts it.
std::string LibraryBesideProgram() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || std::string(QP_ADDIN_LIBRARY).empty()) return {};
    const std::string built = fs::weakly_canonical(program.parent_path() / QP_ADDIN_LIBRARY, ec).string();
    const std::string installed = fs::weakly_canonical(program.parent_path() / QP_INSTALLED_ADDIN_LIBRARY, ec).string();
    return !fs::exists(built, ec) && fs::exists(installed, ec) ? installed : built;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

void* OpenLibrary(const std::string& path, const char* fix) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error("the add-in library \"" + path + "\" cannot be loaded (" + dlerror() + ")" + fix);
    return handle;  // kept loaded for the process, as the IDE keeps an add-in that cannot unload
}

// What --dry-run says of a registration it holds.
std::string WouldRegister(bool unregister, const std::string& library) {
    return std::string("--dry-run: would ") + (unregister ? "unregister " : "register ") + library + " in " +
           registry::CurrentStore()->Path();
}

// Registers or unregisters the library beside this program in the current store; throws std::runtime_error
// saying why it could not. Answers the library's path.
std::string RegisterLibrary(bool unregister) {
    const std::string library = LibraryBesideProgram();
    if (library.empty() || !fs::exists(library))
        throw std::runtime_error("the add-in library of this program (\"" + library + "\") is not built");
    void* handle = OpenLibrary(library, "");
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<com::DllRegisterServerFn>(dlsym(handle, entry));
    if (!fn) throw std::runtime_error(std::string("the add-in library has no ") + entry);
    const long rc = fn();
    if (rc != com::S_OK) throw std::runtime_error(std::string(entry) + " failed with code " + std::to_string(rc));
    return library;
}

// Finds the registered add-in library (registering this build's first when the store has no entry) and
// opens it; fills in the ProgID, CLSID and library path. `notes`: where it says what it does (the
// registration, a library other than the one beside this program); null, it says nothing.
void* OpenRegisteredLibrary(const steps::Printer* notes, LoadedAddIn& addIn) {
    addIn.progId = kProgId;
    const std::string entry = std::string(com::kAddInsKey) + "\\" + kProgId;
    if (!KeyExists(registry::HKEY_CURRENT_USER, entry)) {
        // under --dry-run the registration says what it would do
        if (notes && !os::WritesHeld())
            notes->Summary("the add-in is not registered in this store: registering " + LibraryBesideProgram());
        try {
            const std::string library = RegisterLibrary(false);
            if (notes && os::WritesHeld())
                notes->Summary(WouldRegister(false, library));
        } catch (const std::exception& e) {
            if (notes) notes->Note(e.what());
            throw std::runtime_error("the add-in is not registered; run \"qorvexplim register\" (or regsvr32 on the "
                                     "add-in library) with the same --registry" +
                                     (notes ? std::string() : std::string(" (") + e.what() + ")"));
        }
    }
    const auto clsid = DefaultValue(registry::HKEY_CLASSES_ROOT, std::string(kProgId) + "\\CLSID");
    if (!clsid || clsid->empty())
        throw std::runtime_error(std::string("the class ") + kProgId + " is not registered (HKEY_CLASSES_ROOT\\" +
                                 kProgId + "\\CLSID); " + kRegisterFix);
    addIn.clsid = *clsid;
    const auto library = DefaultValue(registry::HKEY_CLASSES_ROOT, "CLSID\\" + *clsid + "\\InprocServer32");
    if (!library || library->empty())
        throw std::runtime_error("the class " + *clsid + " has no InprocServer32 library; " + kRegisterFix);
    addIn.library = *library;
    const std::string fix = std::string("; ") + kRegisterFix + " to register the add-in library of this program";
    if (!fs::exists(*library))
        throw std::runtime_error("the add-in library \"" + *library + "\" that the store names is missing" + fix);
    if (notes) {
        const std::string beside = LibraryBesideProgram();
        if (!beside.empty() && !SameFile(*library, beside))
            notes->Note("the registered add-in library is not the one beside this program: loading " + *library);
    }
    return OpenLibrary(*library, fix.c_str());
}

// An entry point of the registered add-in library, of the given type.
template <class Entry>
Entry AddInEntry(const char* name) {
    LoadedAddIn addIn;
    void* handle = OpenRegisteredLibrary(nullptr, addIn);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, name));
    if (!entry) throw std::runtime_error("the add-in library \"" + addIn.library + "\" has no " + name);
    return entry;
}

// An entry point of the add-in library registered in the store, or, without a registration, of the one
// beside this program: for reading only, so nothing is registered.
template <class Entry>
Entry ReadingEntry(const char* name) {
    const std::string entry = std::string(com::kAddInsKey) + "\\" + kProgId;
    if (KeyExists(registry::HKEY_CURRENT_USER, entry)) return AddInEntry<Entry>(name);
    const std::string library = LibraryBesideProgram();
    void* handle = OpenLibrary(library, "");
    auto found = reinterpret_cast<Entry>(dlsym(handle, name));
    if (!found) throw std::runtime_error("the add-in library \"" + library + "\" has no " + name);
    return found;
}

}  // namespace

int RegisterAddIn(bool unregister, const steps::Printer& printer) {
    try {
        const std::string library = RegisterLibrary(unregister);
        if (os::WritesHeld())
            printer.Summary(WouldRegister(unregister, library));
        else
            std::cout << (unregister ? "unregistered " : "registered ") << library << " in "
                      << registry::CurrentStore()->Path() << "\n";
        return 0;
    } catch (const std::exception& e) {
        printer.Note(e.what());
        return 1;
    }
}

LoadedAddIn LoadAddIn(const steps::Printer& printer) {
    LoadedAddIn addIn;
    void* handle = OpenRegisteredLibrary(&printer, addIn);
    auto getClassObject = reinterpret_cast<com::DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) throw std::runtime_error("the add-in library \"" + addIn.library + "\" has no DllGetClassObject");
    void* factory = nullptr;
    const long rc = getClassObject(addIn.clsid.c_str(), kClassFactoryIid, &factory);
    if (rc != com::S_OK || !factory)
        throw std::runtime_error("the add-in library does not serve the class " + addIn.clsid + " (code " +
                                 std::to_string(rc) + ")");
    addIn.object = static_cast<com::ClassFactory*>(factory)->CreateAddIn();
    if (!addIn.object.designer && !addIn.object.older)
        throw std::runtime_error("the add-in library's factory made no add-in object");
    return addIn;
}

long CallAddInEntry(const char* name) { return AddInEntry<long (*)()>(name)(); }

void WatchMissingTools(void (*sink)(void* context, const char* tool), void* context) {
    AddInEntry<void (*)(void (*)(void*, const char*), void*)>("QorvexPlimWatchMissingTools")(sink, context);
}

void ListAddInItems(void (*sink)(void* context, const char* kind, const char* text, const char* setting), void* context) {
    AddInEntry<void (*)(void (*)(void*, const char*, const char*, const char*), void*)>("QorvexPlimListItems")(sink, context);
}

SettingKind KindOfSetting(const std::string& section, const std::string& name, std::vector<std::string>& nearest,
                          NumberRange& range) {
    const long kind = ReadingEntry<long (*)(const char*, const char*, void (*)(void*, const char*), void*, long*, long*)>(
        "QorvexPlimSettingKind")(
        section.c_str(), name.c_str(),
        [](void* context, const char* known) { static_cast<std::vector<std::string>*>(context)->push_back(known); },
        &nearest, &range.minimum, &range.maximum);
    switch (kind) {
        case -1: return SettingKind::UnknownSection;
        case -2: return SettingKind::UnknownName;
        case 1: return SettingKind::Flag;
        case 2: return SettingKind::CheckBox;
        case 3: return SettingKind::Number;
        default: return SettingKind::Text;
    }
}

std::vector<std::string> SettingNames(const std::string& section) {
    std::vector<std::string> names;
    ReadingEntry<void (*)(const char*, void (*)(void*, const char*), void*)>("QorvexPlimSettingNames")(
        section.c_str(), [](void* context, const char* n) { static_cast<std::vector<std::string>*>(context)->push_back(n); },
        &names);
    return names;
}

std::string ProgressSetting(const std::string& form) {
    std::string name;
    ReadingEntry<void (*)(const char*, void (*)(void*, const char*), void*)>("QorvexPlimProgressSetting")(
        form.c_str(), [](void* context, const char* n) { *static_cast<std::string*>(context) = n; }, &name);
    return name;
}

}  // namespace qorvexplim
