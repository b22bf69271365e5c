// Questions about the machine and the user, answered as the platform answers them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace os {

// GetUserNameA: the logon name ($USER, else the password database, else "").
std::string UserName();
// Test hook: answer this name instead ("" again gives the real one).
void SetUserNameForTests(std::string name);

// GetVersionExA. This platform reports itself as the NT family, version 5.1 (build 2600), the
// newest family the tools know, so modOSVersion's code for it is 4.
struct OsVersionInfo {
    long MajorVersion = 5;
    long MinorVersion = 1;
    long BuildNumber = 2600;
    long PlatformId = 2;  // 1 Windows 95 family, 2 NT family
    std::string CSDVersion = "Service Pack 3";
};
OsVersionInfo GetVersionEx();
void SetVersionForTests(const OsVersionInfo& info);
void ResetVersion();

// The user's decimal separator: from the environment's numeric locale (LC_ALL, LC_NUMERIC, LANG);
// "." when it gives none. SetDecimalSeparatorForTests("") returns to the locale's.
std::string DecimalSeparator();
void SetDecimalSeparatorForTests(std::string separator);

// CoCreateGuid: a random (version 4) GUID.
struct Guid {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::array<std::uint8_t, 8> Data4{};
    bool operator==(const Guid&) const = default;
};
Guid CoCreateGuid();
// StringFromGUID2: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
std::string GuidToString(const Guid& guid);
// The reverse; a malformed text raises 5.
Guid GuidFromString(const std::string& text);

// Whether files are written at once: the host program's --dry-run holds every write of its own (it
// shows the changes instead), so a tool that would write a file directly (not through the IDE's save)
// asks here first and says what it did not write.
bool WritesHeld();
void SetWritesHeld(bool held);

// A file a tool wrote as it ran, outside the IDE's save (an archive, a help file, an export, a script):
// told to the notice the session installs (the host program says "wrote <path>"), with the path in the
// native form. Nothing happens without a notice.
void NoteFileWritten(std::string_view path);
void SetFileWrittenNotice(std::function<void(const std::string& path)> notice);

// Text a tool keeps for a later command of its own, outside the clipboard (the code "Copy Control Code"
// holds for "Paste Control Code", the Enhanced Clipboard's gathered text): told to the notice the session
// installs, so that the host program counts it among what a step did. Nothing happens without a notice.
void NoteTextKept();
void SetTextKeptNotice(std::function<void()> notice);

// Keeps `object` alive until the process ends, never destroyed: a program lets a large structure go with
// its exit, which hands back the memory at once, instead of freeing it a piece at a time.
void KeepUntilExit(std::shared_ptr<const void> object);

// Keeps the memory the heap has grown to for the process instead of handing it back to the system at each
// free at its top (and takes blocks of up to 32 MB from the heap, not from mappings of their own). A
// program that allocates and frees the same large buffers in turn (the compressor the zip control
// makes for each file, the text of each file read) then reuses pages it has already, where each round
// would otherwise map them, fault them in and unmap them again. The main heap is made ready as
// ReserveHeap makes a thread's. Called once at a program's start; later calls change nothing.
void KeepHeap();
// Once KeepHeap holds: makes the heap of the calling thread ready for `bytes` more at once, so that a
// thread about to allocate that much grows its heap in one step rather than in one system call for
// each few pages it takes, and asks the system to back that room with huge pages (2 MB), each a single
// page fault where 4 KB pages take one each. Nothing is touched, so no memory is used until it is
// allocated.
void ReserveHeap(std::size_t bytes);
// Once KeepHeap holds, on the thread that called it: the room the main heap has grown into above what
// it has used is asked for huge pages, as ReserveHeap asks for its own. Cheap (no system call unless
// the heap has grown): called where the program is busy, at each step and each DoEvents.
void KeepHeapAhead();

// The file of the shared library (or program) that holds this address, its links resolved; "" when unknown.
std::string ModulePathOf(const void* address);
// The folder of the platform library this process runs: the programs it starts for the platform (the
// help compiler) are found relative to it.
std::string PlatformFolder();

// Environ$: a variable of the environment ("" when unset).
std::string Environ(const std::string& name);

// A folder of the user's as the XDG base directories name it: $<variable> when it is an absolute path,
// else the home folder ($HOME, else the password database) with `underHome` below it. No trailing "/".
std::string UserFolder(const char* variable, const char* underHome);
// The folder for files a program may remove and make again: $XDG_CACHE_HOME, else ~/.cache.
std::string UserCacheFolder();
// Why this user may not make the missing folders of `path`, a folder UserFolder(variable, ...) names ("" when
// it may). They are made only inside a folder of this user's own; and where `variable` does not name the
// place, only inside this user's home, which must be there and be theirs: root running with another user's
// HOME (sudo -E) would make that user's folders root's and lock them out, and a HOME that is not there
// (/nonexistent) would be made.
std::string WhyNotMadeForMe(const char* variable, const std::string& path);

}  // namespace os
