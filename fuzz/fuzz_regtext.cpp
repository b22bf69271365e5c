// Fuzz target of the .reg import: each input goes into a fresh store. What the import accepts, the
// export writes as REGEDIT4 text, and that text imports into another fresh store and exports again to
// the same bytes (the import and the export agree on every key, name and value).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/registry/Registry.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_regtext: %s\n", what);
    std::abort();
}

constexpr registry::HKEY kRoots[] = {registry::HKEY_CLASSES_ROOT, registry::HKEY_CURRENT_USER,
                                     registry::HKEY_LOCAL_MACHINE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    registry::UseStore(registry::OpenStore(":memory:"));
    try {
        registry::ImportRegText(text);
    } catch (const std::runtime_error&) {
        return 0;  // refused whole, with the line
    }
    std::string exported[3];
    for (int i = 0; i < 3; ++i) {
        try {
            exported[i] = registry::ExportRegText(kRoots[i], "");
        } catch (const std::runtime_error&) {
            return 0;  // a name or value that text cannot hold (a line break): said so
        }
    }
    registry::UseStore(registry::OpenStore(":memory:"));
    for (int i = 0; i < 3; ++i) {
        try {
            registry::ImportRegText(exported[i]);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "%s\n", e.what());
            Fail("an exported text is refused by the import");
        }
    }
    for (int i = 0; i < 3; ++i)
        if (registry::ExportRegText(kRoots[i], "") != exported[i]) Fail("an exported text imports to other bytes");
    return 0;
}
