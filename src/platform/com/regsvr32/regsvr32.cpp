// regsvr32 [/u] [/s] <library>...: loads each in-process server in turn and calls its DllRegisterServer
// (with /u its DllUnregisterServer), as the platform's registration utility does. Flags are /u and /s
// (or -u, -s, in either case); --help and --version answer and end; any other flag, long options
// included, stops it before a library is loaded ("Unrecognized flag"). A library named without a folder
// is the file of that name in the current folder when there is one, as the platform's utility finds it;
// else the loader's search finds it. Every message starts with "regsvr32: ".
// Exit code 0 when every library succeeded, else that of the first that failed: 1 for bad arguments, 3
// when a library cannot be loaded (an empty name included), 4 when it has no such entry point, 5 when
// the entry point failed.
#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Registration.h"

namespace {

#ifndef QP_VERSION
#define QP_VERSION ""
#endif

constexpr const char* kUsage = "usage: regsvr32 [/u] [/s] LIBRARY...\n";

constexpr const char* kHelp =
    "usage: regsvr32 [/u] [/s] LIBRARY...\n"
    "Registers in-process servers: loads each library in turn and calls its\n"
    "DllRegisterServer (with /u, its DllUnregisterServer), which writes its\n"
    "classes to the registry store ($QORVEXPLIM_REGISTRY, else\n"
    "~/.config/qorvexplim/registry.db).\n"
    "  /u, -u      unregister\n"
    "  /s, -s      silent: no message\n"
    "  /?, --help  this text\n"
    "  --version   the version\n"
    "Any other flag is refused before a library is loaded.\n"
    "exit status: 0 done; 1 bad usage; else that of the first library that\n"
    "failed: 3 it cannot be loaded; 4 it has no such entry point; 5 the entry\n"
    "point failed\n"
    "More: man regsvr32.\n";

// A flag is "/" or "-" and a letter, with an argument after ":" ("/i:text"), or a long option ("--name");
// a path such as "/usr/lib/x.so" is none.
bool IsFlag(std::string_view arg) {
    if (arg.starts_with("--") && arg.size() > 2) return true;
    return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') && std::isalpha(static_cast<unsigned char>(arg[1])) &&
           (arg.size() == 2 || arg[2] == ':');
}

// What the loader is given for a library: a bare name that is a file of the current folder is that file
// (the loader would only search its own folders for it).
std::string LoadPath(const std::string& library) {
    std::error_code ec;
    if (library.find('/') == std::string::npos && std::filesystem::is_regular_file(library, ec)) return "./" + library;
    return library;
}

int Register(const std::string& library, bool unregister, bool silent) {
    // The loader takes an empty name for the running program itself, which has no entry point to call.
    if (library.empty()) {
        if (!silent) std::fprintf(stderr, "regsvr32: The module name is empty: give the path of the library.\n");
        return 3;
    }
    void* handle = dlopen(LoadPath(library).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (!silent) std::fprintf(stderr, "regsvr32: The module \"%s\" failed to load: %s\n", library.c_str(), dlerror());
        return 3;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<com::DllRegisterServerFn>(dlsym(handle, entry));
    if (!fn) {
        if (!silent) std::fprintf(stderr, "regsvr32: The entry-point %s was not found in \"%s\".\n", entry, library.c_str());
        dlclose(handle);
        return 4;
    }
    const long rc = fn();
    dlclose(handle);
    if (rc != com::S_OK) {
        if (!silent)
            std::fprintf(stderr, "regsvr32: %s in \"%s\" failed with the error code 0x%08lX.\n", entry, library.c_str(),
                         static_cast<unsigned long>(rc) & 0xFFFFFFFFUL);
        return 5;
    }
    if (!silent) std::printf("regsvr32: %s in \"%s\" succeeded.\n", entry, library.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "/?" || arg == "-?") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("regsvr32 %s\n", QP_VERSION);
            return 0;
        }
    }
    bool unregister = false, silent = false;
    std::vector<std::string> libraries;
    std::string unknown;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!IsFlag(arg)) {
            libraries.emplace_back(arg);
        } else if (arg.size() == 2 && std::tolower(static_cast<unsigned char>(arg[1])) == 'u') {
            unregister = true;
        } else if (arg.size() == 2 && std::tolower(static_cast<unsigned char>(arg[1])) == 's') {
            silent = true;
        } else if (unknown.empty()) {
            unknown = arg;
        }
    }
    if (!unknown.empty()) {
        if (!silent) std::fprintf(stderr, "regsvr32: Unrecognized flag: %s\n%s", unknown.c_str(), kUsage);
        return 1;
    }
    if (libraries.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 1;
    }
    int status = 0;
    for (const std::string& library : libraries) {
        const int rc = Register(library, unregister, silent);
        if (status == 0) status = rc;
    }
    return status;
}
