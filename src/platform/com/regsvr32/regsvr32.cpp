// regsvr32 [/u] [/s] <library>: loads an in-process server and calls its DllRegisterServer (with /u its
// DllUnregisterServer), as the platform's registration utility does. Exit code 0 on success; 3 when the
// library cannot be loaded, 4 when it has no such entry point, 5 when the entry point failed.
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/com/Registration.h"

constexpr const char* kHelp =
    "usage: regsvr32 [/u] [/s] LIBRARY\n"
    "Registers an in-process server: loads the library and calls its\n"
    "DllRegisterServer (with /u, its DllUnregisterServer), which writes its\n"
    "classes to the registry store ($QORVEXPLIM_REGISTRY, else\n"
    "~/.config/qorvexplim/registry.db).\n"
    "  /u, -u      unregister\n"
    "  /s, -s      silent: no message\n"
    "  /?, --help  this text\n"
    "exit status: 0 done; 1 bad usage; 3 the library cannot be loaded; 4 it has no\n"
    "such entry point; 5 the entry point failed\n";

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "/?" || arg == "-?") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    bool unregister = false, silent = false;
    std::string library;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "/u" || arg == "/U" || arg == "-u") {
            unregister = true;
        } else if (arg == "/s" || arg == "/S" || arg == "-s") {
            silent = true;
        } else {
            library = arg;
        }
    }
    if (library.empty()) {
        std::fprintf(stderr, "Usage: regsvr32 [/u] [/s] <library>\n");
        return 1;
    }
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (!silent) std::fprintf(stderr, "The module \"%s\" failed to load: %s\n", library.c_str(), dlerror());
        return 3;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<com::DllRegisterServerFn>(dlsym(handle, entry));
    if (!fn) {
        if (!silent) std::fprintf(stderr, "The entry-point %s was not found in \"%s\".\n", entry, library.c_str());
        dlclose(handle);
        return 4;
    }
    const long rc = fn();
    if (rc != com::S_OK) {
        if (!silent) std::fprintf(stderr, "%s in \"%s\" failed with the error code 0x%08lX.\n", entry, library.c_str(),
                                  static_cast<unsigned long>(rc) & 0xFFFFFFFFUL);
        dlclose(handle);
        return 5;
    }
    if (!silent) std::printf("%s in \"%s\" succeeded.\n", entry, library.c_str());
    dlclose(handle);
    return 0;
}
