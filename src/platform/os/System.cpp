#include "platform/os/System.h"

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <langinfo.h>
#include <locale.h>
#include <malloc.h>
#include <pwd.h>
#include <random>
#include <string_view>
#include <unistd.h>

#include "platform/os/FileSystem.h"
#include "platform/os/Immortal.h"
#include "platform/vb/Error.h"

namespace os {
namespace {

struct SystemState {
    std::string userName;
    std::optional<OsVersionInfo> version;
    std::string decimalSeparator;
    std::function<long()> tabWidthQuery;
};

SystemState& S() {
    return os::Immortal<SystemState>();
}

}  // namespace

std::string UserName() {
    if (!S().userName.empty()) return S().userName;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
    return {};
}

void SetUserNameForTests(std::string name) { S().userName = std::move(name); }

OsVersionInfo GetVersionEx() { return S().version.value_or(OsVersionInfo{}); }
void SetVersionForTests(const OsVersionInfo& info) { S().version = info; }
void ResetVersion() { S().version.reset(); }

std::string DecimalSeparator() {
    if (!S().decimalSeparator.empty()) return S().decimalSeparator;
    // The numeric locale the environment names, without touching the process's own locale.
    const char* name = nullptr;
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            name = v;
            break;
        }
    if (!name) return ".";
    // The C locale and its variants (C.UTF-8) write numbers with a point: no locale files need reading.
    if (const std::string_view n(name); n == "C" || n == "POSIX" || n.rfind("C.", 0) == 0) return ".";
    locale_t loc = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return ".";
    std::string sep = nl_langinfo_l(RADIXCHAR, loc);
    freelocale(loc);
    return sep.empty() ? std::string(".") : sep;
}

void SetDecimalSeparatorForTests(std::string separator) { S().decimalSeparator = std::move(separator); }

Guid CoCreateGuid() {
    static std::random_device device;
    static std::mt19937_64 rng{(static_cast<std::uint64_t>(device()) << 32) ^ device()};
    std::uint64_t a = rng(), b = rng();
    Guid g;
    g.Data1 = static_cast<std::uint32_t>(a >> 32);
    g.Data2 = static_cast<std::uint16_t>(a >> 16);
    g.Data3 = static_cast<std::uint16_t>((a & 0x0FFF) | 0x4000);  // version 4
    for (int i = 0; i < 8; ++i) g.Data4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b >> (56 - 8 * i));
    g.Data4[0] = static_cast<std::uint8_t>((g.Data4[0] & 0x3F) | 0x80);  // the standard variant
    return g;
}

std::string GuidToString(const Guid& g) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buffer;
}

Guid GuidFromString(const std::string& text) {
    static const char shape[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (text.size() != sizeof shape - 1) vb::Raise(5);
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool hex = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
        if (shape[i] == 'X' ? !hex : text[i] != shape[i]) vb::Raise(5);
    }
    auto part = [&](std::size_t at, std::size_t length) {
        return std::stoull(text.substr(at, length), nullptr, 16);
    };
    Guid g;
    g.Data1 = static_cast<std::uint32_t>(part(1, 8));
    g.Data2 = static_cast<std::uint16_t>(part(10, 4));
    g.Data3 = static_cast<std::uint16_t>(part(15, 4));
    g.Data4[0] = static_cast<std::uint8_t>(part(20, 2));
    g.Data4[1] = static_cast<std::uint8_t>(part(22, 2));
    for (std::size_t i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<std::uint8_t>(part(25 + 2 * i, 2));
    return g;
}

long EditorTabWidth() {
    long width = 0;
    if (S().tabWidthQuery) {
        try {
            width = S().tabWidthQuery();
        } catch (...) {
            width = 0;
        }
    }
    return width > 0 ? width : 4;
}

void SetEditorTabWidthQuery(std::function<long()> query) { S().tabWidthQuery = std::move(query); }

std::string Environ(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? std::string(v) : std::string();
}

std::string UserFolder(const char* variable, const char* underHome) {
    std::string folder;
    if (const char* given = std::getenv(variable); given && *given == '/') {
        folder = given;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : nullptr;
        }
        folder = std::string(home ? home : ".") + "/" + underHome;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string UserCacheFolder() { return UserFolder("XDG_CACHE_HOME", ".cache"); }

}  // namespace os

namespace os {

namespace {
bool& WritesHeldFlag() {
    static bool held = false;
    return held;
}
}  // namespace

bool WritesHeld() { return WritesHeldFlag(); }
void SetWritesHeld(bool held) { WritesHeldFlag() = held; }

namespace {
constexpr std::size_t kHeapBlock = std::size_t{32} << 20;  // blocks below this come from the heap
std::atomic<bool> heapKept{false};
}  // namespace

void KeepHeap() {
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlock));
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        heapKept = true;
        return true;
    }();
    (void)kept;
}

void ReserveHeap(std::size_t bytes) {
    // A block taken and given back at once leaves the thread's heap grown to hold it; as the heap is
    // kept, nothing hands the room back before the thread uses it.
    if (!heapKept || bytes == 0) return;
    void* volatile block = std::malloc(std::min(bytes, kHeapBlock - 4096));  // volatile: not optimised away
    std::free(block);
}

std::string ModulePathOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    auto path = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : path.string();
}

std::string PlatformFolder() {
    const std::string library = ModulePathOf(reinterpret_cast<const void*>(&PlatformFolder));
    return library.empty() ? std::string() : std::filesystem::path(library).parent_path().string();
}

namespace {
std::function<void(const std::string&)>& FileWrittenNotice() {
    static std::function<void(const std::string&)> notice;
    return notice;
}
}  // namespace

void NoteFileWritten(std::string_view path) {
    if (FileWrittenNotice()) FileWrittenNotice()(ToNativePath(path).string());
}
void SetFileWrittenNotice(std::function<void(const std::string& path)> notice) { FileWrittenNotice() = std::move(notice); }

}  // namespace os
