// COM registration data in the registry stand-in: an in-process server's type library, its classes
// under their CLSIDs and ProgIDs, and the IDE's add-in entry of a designer-based add-in.
//
// Keys written by RegisterServer (and removed again by UnregisterServer):
//   HKCR\TypeLib\{libid}\<version>            (default) = library name; \0\win32 = path; \FLAGS; \HELPDIR
//   HKCR\CLSID\{clsid}                        (default) = ProgID; \InprocServer32 (default) = path,
//                                             ThreadingModel = "Apartment"; \ProgID; \TypeLib; \VERSION
//   HKCR\<ProgID>                             (default) = ProgID; \CLSID (default) = {clsid}
//   HKCU\Software\Microsoft\Visual Basic\6.0\Addins\<ProgID>
//                                             FriendlyName, Description, LoadBehavior, CommandLineSafe
//
// The class factory. An add-in library's DllGetClassObject(clsid, iid, &factory) answers S_OK and a
// pointer to a ClassFactory (owned by the library; never freed by the caller) for a CLSID it serves,
// CLASS_E_CLASSNOTAVAILABLE otherwise. ClassFactory::CreateAddIn makes a new add-in object: the same
// object seen through the add-in designer's events and through the older interface (vbide/AddIn.h), ready
// for vbide::AddInConnection. The host and the library must be built with the same compiler, since these
// are C++ objects crossing the C entry point.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/System.h"
#include "platform/vbide/AddIn.h"

namespace com {

inline constexpr long S_OK = 0;
inline constexpr long S_FALSE = 1;
inline constexpr long E_FAIL = static_cast<long>(0x80004005L);
inline constexpr long SELFREG_E_CLASS = static_cast<long>(0x80040201L);
inline constexpr long CLASS_E_CLASSNOTAVAILABLE = static_cast<long>(0x80040111L);

struct ClassEntry {
    std::string name;   // the class's name; the ProgID is library name + "." + name
    std::string clsid;  // "{...}"
};

struct AddInEntry {
    std::string progId;
    std::string friendlyName;
    std::string description;
    long loadBehavior = 1;
    long commandLineSafe = 1;
};

struct ServerEntry {
    std::string libraryName;  // the type library's name, also the ProgIDs' first part
    std::string libid;
    std::string version = "1.0";
    std::string path;  // the library file
    std::vector<ClassEntry> classes;
    std::optional<AddInEntry> addIn;
};

// The registry path of the IDE's add-in entries (below HKEY_CURRENT_USER).
inline constexpr const char* kAddInsKey = "Software\\Microsoft\\Visual Basic\\6.0\\Addins";

// Writes everything in one transaction; S_OK, or SELFREG_E_CLASS when the store refused a write.
long RegisterServer(const ServerEntry& server);
// Removes every key RegisterServer writes; keys that are not there are passed over. S_OK or SELFREG_E_CLASS.
long UnregisterServer(const ServerEntry& server);

// The file of the shared library (or program) that holds this address; "" when unknown.
using os::ModulePathOf;

// An add-in object as the IDE drives it.
struct AddInObject {
    std::shared_ptr<vbide::AddInInstanceEvents> designer;
    std::shared_ptr<vbide::IDTExtensibility> older;
};

class ClassFactory {
public:
    virtual ~ClassFactory() = default;
    virtual AddInObject CreateAddIn() = 0;
};

// The C entry points of an in-process server, as a program looks them up with dlsym.
using DllRegisterServerFn = long (*)();
using DllUnregisterServerFn = long (*)();
using DllGetClassObjectFn = long (*)(const char* clsid, const char* iid, void** factory);
using DllCanUnloadNowFn = long (*)();

}  // namespace com
