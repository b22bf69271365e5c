// The four entry points of the add-in library, with C linkage, as the IDE and the registration utility
// look them up.
#include <string_view>

#include "host/AddInServer.h"

#define QP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string LibraryPath() { return com::ModulePathOf(reinterpret_cast<const void*>(&AddInServer::Registration)); }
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
