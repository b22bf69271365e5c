// What a writer asks of the disk, in order, through the platform's own fsync and rename (os::testing):
// a test checks that each rename's file was made durable before it, and the folder it lands in after it.
// The order is what a power cut can break; a missing fsync changes no byte a test could read.
#pragma once

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/FileReplace.h"

namespace durability {

struct Call {
    enum Kind { kFsync, kRename } kind;
    std::string path;  // the fsynced file or folder; the rename's source
    std::string to;    // the rename's target
};

inline std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

inline std::string PathOf(int fd) {
    char path[4096] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

inline int RecordedFsync(int fd) {
    Calls().push_back({Call::kFsync, PathOf(fd), {}});
    return ::fsync(fd);
}
inline int RecordedRename(const char* from, const char* to) {
    Calls().push_back({Call::kRename, from, to});
    return ::rename(from, to);
}

// Records every fsync and rename while it lives.
class Log {
public:
    Log() {
        Calls().clear();
        os::testing::SetFsync(&RecordedFsync);
        os::testing::SetRename(&RecordedRename);
    }
    ~Log() {
        os::testing::SetFsync(nullptr);
        os::testing::SetRename(nullptr);
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    // "" when the rename to `target` (its last) came after an fsync of the file it renamed and before an
    // fsync of the folder it lands in; else what is missing.
    std::string Durable(const std::string& target) const {
        const auto& calls = Calls();
        for (std::size_t i = calls.size(); i-- > 0;)
            if (calls[i].kind == Call::kRename && Real(calls[i].to) == Real(target)) return DurableAt(i);
        return "nothing was renamed to " + target;
    }
    // The same of every rename recorded; "nothing was renamed" when there was none.
    std::string AllDurable() const { return AllDurableIn(Calls()); }

    // The same of every rename (or link into place) among `calls`.
    static std::string AllDurableIn(const std::vector<Call>& calls) {
        std::string missing;
        bool any = false;
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].kind == Call::kRename) {
                any = true;
                if (const std::string why = DurableAt(calls, i); !why.empty()) missing += (missing.empty() ? "" : "; ") + why;
            }
        return any ? missing : "nothing was renamed";
    }

private:
    static std::string DurableAt(std::size_t i) { return DurableAt(Calls(), i); }
    static std::string DurableAt(const std::vector<Call>& calls, std::size_t i) {
        const std::string from = Real(calls[i].path), to = Real(calls[i].to), folder = to.substr(0, to.rfind('/'));
        bool before = false, after = false;
        for (std::size_t j = 0; j < i; ++j) before = before || (calls[j].kind == Call::kFsync && calls[j].path == from);
        for (std::size_t j = i + 1; j < calls.size(); ++j) after = after || (calls[j].kind == Call::kFsync && calls[j].path == folder);
        if (!before) return "the file renamed to " + to + " was not fsynced before its rename";
        if (!after) return "the folder of " + to + " was not fsynced after its rename";
        return "";
    }
    static std::string Real(const std::string& path) {
        char real[4096];
        if (::realpath(path.c_str(), real)) return real;
        // gone (a temporary renamed away): its folder's real path and its name
        const auto slash = path.rfind('/');
        if (slash == std::string::npos) return path;
        if (::realpath(path.substr(0, slash).c_str(), real)) return std::string(real) + path.substr(slash);
        return path;
    }
};

// The fsyncs, renames and links of another program, as `strace -qq -e trace=open,openat,fsync,fdatasync,
// rename,renameat,renameat2,link,linkat` wrote them (each call on a line of its own: no -f, or a
// program that starts none), with absolute paths: a library's writes too, which no test seam sees.
inline std::vector<Call> StracedCalls(const std::string& text) {
    std::vector<Call> calls;
    std::map<std::string, std::string> files;  // by descriptor, as each open answered
    const std::string path = R"#("([^"]*)")#", dir = R"#((AT_FDCWD|\d+), )#";
    const std::regex open("^(?:\\d+ +)?open(?:at)?\\((?:" + dir + ")?" + path + ".*\\) += (\\d+)"),
        sync("^(?:\\d+ +)?f(?:data)?sync\\((\\d+)\\) += 0"),
        moved("^(?:\\d+ +)?(?:rename|link)(?:at2?)?\\((?:" + dir + ")?" + path + ", (?:" + dir + ")?" + path + ".*\\) += 0");
    const auto at = [&](const std::string& folder, const std::string& name) {
        if (name.starts_with('/') || folder.empty() || folder == "AT_FDCWD") return name;
        return files[folder] + "/" + name;
    };
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, open)) files[m[3]] = at(m[1], m[2]);
        else if (std::regex_search(line, m, sync)) calls.push_back({Call::kFsync, files[m[1]], {}});
        else if (std::regex_search(line, m, moved)) calls.push_back({Call::kRename, at(m[1], m[2]), at(m[3], m[4])});
    }
    return calls;
}

}  // namespace durability
