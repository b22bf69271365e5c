// The four entry points of the add-in library, with C linkage, as the IDE and the registration utility
// look them up, and the host program's own: "settings reset", the settings catalogue, the list of the
// Add-Ins items, and the watch on tools not built yet.
#include <filesystem>
#include <string_view>

#include "host/AddInServer.h"
#include "host/HostCatalogue.h"
#include "host/ToolEntryPoints.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "settings/SettingsCatalogue.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"

#define QP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string LibraryPath() { return com::ModulePathOf(reinterpret_cast<const void*>(&AddInServer::Registration)); }

// The add-in's folder is the one its library was loaded from, where the build puts the files it reads
// beside itself; $QORVEXPLIM_ADDIN_FOLDER (the host program's --addin-dir) still names another.
[[maybe_unused]] const bool folderSet = [] {
    const std::string library = LibraryPath();
    if (os::Environ("QORVEXPLIM_ADDIN_FOLDER").empty() && !library.empty())
        globals::SetAddInFolder(std::filesystem::path(library).parent_path().string());
    return true;
}();
}  // namespace

QP_EXPORT long DllCanUnloadNow() { return com::S_FALSE; }

QP_EXPORT long DllGetClassObject(const char* clsid, const char* iid, void** factory) {
    if (!factory) return com::CLASS_E_CLASSNOTAVAILABLE;
    *factory = nullptr;
    if (!clsid || std::string_view(clsid) != AddInServer::kConnectClsid) return com::CLASS_E_CLASSNOTAVAILABLE;
    *factory = &AddInServer::ConnectFactory();
    return com::S_OK;
}

QP_EXPORT long DllRegisterServer() {
    try {
        return com::RegisterServer(AddInServer::Registration(LibraryPath()));
    } catch (...) {
        return com::SELFREG_E_CLASS;
    }
}

QP_EXPORT long DllUnregisterServer() {
    try {
        return com::UnregisterServer(AddInServer::Registration(LibraryPath()));
    } catch (...) {
        return com::SELFREG_E_CLASS;
    }
}

// Every setting of the add-in back to its first-run value, in one store transaction. S_OK, or E_FAIL
// when the store refused the change (it is then left as it was).
QP_EXPORT long QorvexPlimResetSettings() {
    try {
        registry::Transaction group;
        registry::SHDeleteKey(registry::HKEY_CURRENT_USER,
                              "Software\\VB and VBA Program Settings\\" + modGeneral::GetAppName());
        modGeneral::CreateDefaultSettings();
        group.Commit();
        return com::S_OK;
    } catch (...) {
        return com::E_FAIL;
    }
}

// Calls sink(context, kind, text, setting) for every Add-Ins menu item ("menu", its caption) and toolbar
// button ("toolbar", its tooltip) the add-in can create, and every item of the code window's popup
// ("code", its caption path below the bar), with the Options value that shows it.
QP_EXPORT void QorvexPlimListItems(void (*sink)(void* context, const char* kind, const char* text, const char* setting),
                                   void* context) {
    HostCatalogue::EachItem([&](std::string_view kind, std::string_view text, const std::string& setting) {
        sink(context, std::string(kind).c_str(), std::string(text).c_str(), setting.c_str());
    });
    HostCatalogue::EachCodeWindowItem([&](std::string_view path, const std::string& setting) {
        sink(context, "code", std::string(path).c_str(), setting.c_str());
    });
}

// How the add-in keeps the value of a section and name: 0 any text, 1 a flag ("True" or "False"), 2 a
// check box ("1" or "0"), 3 a whole number from *minimum to *maximum; -1 when it reads no such section, -2
// no such name in it, and then nearest(context, name) for each of the nearest known ones.
QP_EXPORT long QorvexPlimSettingKind(const char* section, const char* name, void (*nearest)(void* context, const char* known),
                                     void* context, long* minimum, long* maximum) {
    const auto verdict = SettingsCatalogue::Find(section, name);
    if (!verdict.sectionKnown || !verdict.nameKnown) {
        for (const auto& n : verdict.nearest) nearest(context, n.c_str());
        return verdict.sectionKnown ? -2 : -1;
    }
    switch (verdict.kind) {
        case SettingsCatalogue::Kind::Flag: return 1;
        case SettingsCatalogue::Kind::Check: return 2;
        case SettingsCatalogue::Kind::Number:
            *minimum = verdict.minimum;
            *maximum = verdict.maximum;
            return 3;
        default: return 0;
    }
}

// Calls sink(context, name) for each section of the settings catalogue (section "") or each value name it
// knows in the section.
QP_EXPORT void QorvexPlimSettingNames(const char* section, void (*sink)(void* context, const char* name), void* context) {
    for (const auto& name : SettingsCatalogue::Names(section)) sink(context, name.c_str());
}

// Calls sink(context, name) with the Options value that shows the progress form of a tool's window, when
// it has one.
QP_EXPORT void QorvexPlimProgressSetting(const char* form, void (*sink)(void* context, const char* name), void* context) {
    if (const std::string name = SettingsCatalogue::ProgressSetting(form); !name.empty()) sink(context, name.c_str());
}

// Calls sink(context, name) for each tool launched that has no entry point yet; a null sink ends the watch.
QP_EXPORT void QorvexPlimWatchMissingTools(void (*sink)(void* context, const char* tool), void* context) {
    if (!sink) {
        host::tools::SetMissingToolSink({});
        return;
    }
    host::tools::SetMissingToolSink([sink, context](const std::string& tool) { sink(context, tool.c_str()); });
}
