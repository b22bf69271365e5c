// The adapters with heavy dependencies (the version store on libgit2, ADO on unixODBC, the zip control
// on libzip, the transfer control on libcurl, regular expressions on PCRE2) are shared libraries of their
// own, libqorvexplim-<name>.so beside the platform library, as the build tree and the install lay them
// out. The platform opens one when a tool first uses it, so a run pays at start-up only for what it uses.
//
// Each adapter library exports one function, `extern "C" const Engine* QorvexPlim<Name>Engine()`, that
// answers its table of operations; everything else in it stays hidden. The library is opened once and
// kept for the process.
#pragma once

#include <string>
#include <string_view>

namespace os {

// The file the adapter of that name is loaded from: <platform library's folder>/libqorvexplim-<name>.so.
std::string AdapterPath(std::string_view name);

// Opens the adapter (once) and answers the address its entry function gives. When the library cannot be
// loaded, or has no such entry, raises 48 "Error in loading DLL" whose description names the library and
// the loader's reason; every later use raises it again.
const void* AdapterEngine(std::string_view name, const char* entry);

// The engine of type T (one adapter's table); see AdapterEngine. Once it is loaded, a use costs a test of a
// static; a failure is tried again at the next use.
template <class T>
const T& Adapter(std::string_view name, const char* entry) {
    static const T& engine = *static_cast<const T*>(AdapterEngine(name, entry));
    return engine;
}

}  // namespace os
