#include "platform/os/System.h"

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <langinfo.h>
#include <locale.h>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <random>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/os/FileSystem.h"
#include "platform/os/SaveFiles.h"
#include "platform/os/Immortal.h"
#include "platform/vb/Error.h"

namespace os {
namespace {

struct SystemState {
    std::string userName;
    std::optional<OsVersionInfo> version;
    std::string decimalSeparator;
};

SystemState& S() {
    return os::Immortal<SystemState>();
}

}  // namespace

std::string UserName() {
    if (!S().userName.empty()) return S().userName;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    // The password database is read once a run for the user (each read opens and scans /etc/passwd, and
    // a tool asks at every form it shows).
    struct Known {
        std::mutex lock;
        std::optional<std::pair<uid_t, std::string>> name;
    };
    Known& known = Immortal<Known>();
    const std::lock_guard<std::mutex> hold(known.lock);
    const uid_t uid = getuid();
    if (!known.name || known.name->first != uid) {
        const passwd* pw = getpwuid(uid);
        known.name.emplace(uid, pw && pw->pw_name ? pw->pw_name : "");
    }
    return known.name->second;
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

std::string WhyNotMadeForMe(const char* variable, const std::string& path) {
    const uid_t me = ::geteuid();
    const auto another = [](const std::string& folder, uid_t owner) {
        return Quoted(folder) + " belongs to another user (user " + std::to_string(owner) + ")";
    };
    if (const char* given = std::getenv(variable); !given || *given != '/') {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home) return "this user has no home folder";
        struct ::stat st;
        if (::stat(home, &st) != 0) return "the home folder " + Quoted(home) + " is not there";
        if (!S_ISDIR(st.st_mode)) return "the home folder " + Quoted(home) + " is not a folder";
        if (st.st_uid != me) return "the home folder " + another(home, st.st_uid);
    }
    for (std::filesystem::path at = path; !at.empty(); at = at.parent_path()) {
        struct ::stat st;
        if (::stat(at.c_str(), &st) == 0) return st.st_uid == me ? "" : "it would be made in " + another(at.string(), st.st_uid);
        if (at == at.root_path()) break;
    }
    return "";
}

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

// Fresh memory costs a page fault for each 4 KB page at its first touch (some tens of microseconds on
// a virtual machine, where the open of a large project takes thousands); the kernel's transparent huge
// pages, where a program asks for them, are one fault for 2 MB. A heap's room is asked for huge pages
// from a huge page's boundary on, and only before the heap touches it: a huge page is put in only
// where nothing of its 2 MB is in memory yet. Memory is still taken only where it is touched, a huge
// page at a time, so each heap's resident size grows by at most the untouched rest of its last one.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

std::thread::id& MainThread() {
    static std::thread::id id;
    return id;
}

std::uintptr_t HugeFloor(std::uintptr_t address) { return address & ~(kHugePage - 1); }
std::uintptr_t HugeCeiling(std::uintptr_t address) { return HugeFloor(address + kHugePage - 1); }

struct HugeRooms {
    std::mutex lock;
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> advised;  // [start, end) asked for huge pages
    std::vector<void*> gaps;  // the blocks that fill each heap up to its first boundary, never used
};

// The main heap is asked for huge pages up to here; 0 before its first advice, the most there is when
// it has none to go on from. Read without the lock by a look that finds nothing to do.
std::atomic<std::uintptr_t> mainEnd{0};

// Kept whether the system has huge pages or not, so that the heap is not moved up to a boundary again.
void AdviseHuge(HugeRooms& rooms, std::uintptr_t start, std::uintptr_t end) {
    if (end <= start) return;
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    rooms.advised.emplace_back(start, end);
}

// Takes `size` bytes of the calling thread's heap (kept) and gives them back, with the room between
// them asked for huge pages where they are not yet. Called with rooms.lock held.
void TakeRoom(HugeRooms& rooms, std::size_t size) {
    // the tables' room first: nothing else is allocated between the probe and the block
    rooms.advised.reserve(rooms.advised.size() + 1);
    rooms.gaps.reserve(rooms.gaps.size() + 1);
    void* probe = std::malloc(size);  // from the top of the heap: larger than any block freed before it
    if (!probe) return;
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    for (auto& [start, end] : rooms.advised) {
        if (at < start || at >= end) continue;
        // this heap's top is in huge pages already: they go on to the block's end
        const std::uintptr_t last = HugeFloor(at + size);
        if (last > end) {
            ::madvise(reinterpret_cast<void*>(end), last - end, MADV_HUGEPAGE);
            end = last;
        }
        std::free(probe);
        return;
    }
    // The top of a heap not yet in huge pages lies within a huge page it has touched (the heap's own
    // header is in its first one): the bytes up to the next boundary are taken and left unused (address
    // space only), so that the block and all the heap hands out after it start there. A block is a
    // header of 8 bytes and its size rounded up to 16; the probe's place is where the filler goes.
    std::free(probe);
    std::size_t gap = HugeCeiling(at) - at;
    if (gap > 0 && gap < 32) gap += kHugePage;
    if (gap > 0) {
        void* filler = std::malloc(gap - 8);
        if (reinterpret_cast<std::uintptr_t>(filler) == at) rooms.gaps.push_back(filler);
        else std::free(filler);  // not the top after all: the block's first huge page is left as it is
    }
    void* volatile block = std::malloc(size);  // volatile: not optimised away
    if (!block) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    AdviseHuge(rooms, HugeCeiling(begin), HugeFloor(begin + size));
    std::free(block);
}
// The main heap grows at its top, by what a block needs and the pad KeepHeap sets, wherever the free
// blocks inside it let a probe land: the room above the last advice, which the heap has touched no
// further than it has used, is asked for huge pages. The top is what sbrk knows without a system call.
// Called with rooms.lock held.
void AdviseMainTop(HugeRooms& rooms) {
    const auto top = HugeFloor(reinterpret_cast<std::uintptr_t>(::sbrk(0)));
    std::uintptr_t from = mainEnd.load();
    if (from == 0) {
        for (const auto& [start, end] : rooms.advised)
            if (start < top && end <= top) from = std::max(from, end);
        if (from == 0) from = UINTPTR_MAX;  // the main heap was not moved to a boundary: left as it is
    }
    if (top > from) {
        AdviseHuge(rooms, from, top);
        from = top;
    }
    mainEnd = from;
}
}  // namespace

void KeepUntilExit(std::shared_ptr<const void> object) {
    struct Kept {
        std::mutex lock;
        std::vector<std::shared_ptr<const void>> objects;
    };
    Kept& kept = Immortal<Kept>();
    const std::lock_guard<std::mutex> hold(kept.lock);
    kept.objects.push_back(std::move(object));
}

void KeepHeap() {
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlock));
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        // the main heap grows by a block's worth at a time, room that ReserveHeap asks huge pages for
        mallopt(M_TOP_PAD, static_cast<int>(kHeapBlock));
        MainThread() = std::this_thread::get_id();
        heapKept = true;
        ReserveHeap(kHeapBlock);  // the main heap, from its first allocations on
        return true;
    }();
    (void)kept;
}

void ReserveHeap(std::size_t bytes) {
    // A block taken and given back at once leaves the thread's heap grown to hold it; as the heap is
    // kept, nothing hands the room back before the thread uses it.
    if (!heapKept || bytes == 0) return;
    HugeRooms& rooms = Immortal<HugeRooms>();
    const std::lock_guard<std::mutex> hold(rooms.lock);
    TakeRoom(rooms, std::min(bytes, kHeapBlock - 4096));
    if (std::this_thread::get_id() == MainThread()) AdviseMainTop(rooms);
}

void KeepHeapAhead() {
    if (!heapKept || std::this_thread::get_id() != MainThread()) return;
    const std::uintptr_t from = mainEnd.load(std::memory_order_relaxed);
    if (from != 0 && HugeFloor(reinterpret_cast<std::uintptr_t>(::sbrk(0))) <= from) return;
    HugeRooms& rooms = Immortal<HugeRooms>();
    const std::lock_guard<std::mutex> hold(rooms.lock);
    AdviseMainTop(rooms);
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

namespace {
std::function<void()>& TextKeptNotice() {
    static std::function<void()> notice;
    return notice;
}
}  // namespace

void NoteTextKept() {
    if (TextKeptNotice()) TextKeptNotice()();
}
void SetTextKeptNotice(std::function<void()> notice) { TextKeptNotice() = std::move(notice); }

}  // namespace os
