/*
 * Starts programs from an argument vector, follows them by process id until their exit is
 * collected, and hands files and addresses to the desktop. Shell splits one text into arguments
 * and passes them to StartProcess, which records the window style and gives the new process its
 * window. Later questions about a process go through Reap, which collects an exit once, drops the
 * window and keeps the exit code. Those records, the recorded ShellExecute calls and the opener
 * that serves them sit in one ProcessState for the whole process.
 */
#include "platform/os/Process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/os/FileSystem.h"
#include "platform/os/Immortal.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

extern char** environ;

namespace os {
namespace {

struct ProcessState {
    std::map<long, long> styles;
    // -1 is kept for a process whose exit this one could not collect.
    std::map<long, long> exitCodes;  // of processes that ended
    std::vector<ShellRequest> shellRequests;
    // Three cases: unset means DefaultOpener, set but empty means nothing is opened, and a set
    // function is called.
    std::optional<DesktopOpener> opener;  // unset: the default one
};

ProcessState& P() {
    return os::Immortal<ProcessState>();
}

// Collects the exit of a child without blocking; answers whether it has ended.
bool Reap(long pid, bool block) {
    auto& p = P();
    // waitpid gives an exit only once, so a second question must be answered from the record.
    if (p.exitCodes.count(pid)) return true;
    int status = 0;
    pid_t r = waitpid(static_cast<pid_t>(pid), &status, block ? 0 : WNOHANG);
    // Only a WNOHANG call gives 0: the child is still running.
    if (r == 0) return false;
    if (r < 0) {
        // Not our child (or collected elsewhere): running while a signal can still reach it.
        if (errno == ECHILD) {
            // Signal 0 is not delivered, it only asks whether the process exists; EPERM means that
            // it does but belongs to another user. Such a process is not waited for even when
            // `block` is set.
            if (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) return false;
            DropProcessWindows(pid);
            p.exitCodes[pid] = -1;
            return true;
        }
        return false;
    }
    DropProcessWindows(pid);
    // A program that exits with 3 gives 3; one killed by SIGKILL (9) gives 128 + 9 = 137, as
    // shells report it.
    p.exitCodes[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return true;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    for (const auto& dir : vb::Split(path, ":")) {
        if (dir.empty()) continue;
        std::string full = dir + "/" + program;
        if (access(full.c_str(), X_OK) == 0) return true;
    }
    return false;
}

bool IsAddress(std::string_view s) {
    // The prefix is compared in lower case, so "MAILTO:x" counts too. A drive path such as C:\a
    // holds no "://" and stays a file.
    return s.find("://") != std::string_view::npos || vb::LCase(vb::Left(s, 7)) == "mailto:";
}

// Answers false when there is no display, no xdg-open on PATH, or it fails to start. An address is
// passed as it stands, since turning it into a native path would spoil it.
bool DefaultOpener(const ShellRequest& r) {
    bool desktop = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!desktop || !OnPath("xdg-open")) return false;
    std::string target = IsAddress(r.File) ? r.File : ToNativePath(r.File).string();
    try {
        // vbHide sends the output of xdg-open to /dev/null, away from this program's own.
        StartProcess({"xdg-open", target}, vbHide);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> args;
    std::string current;
    // `inArg` tells an empty argument from no argument: `""` sets it and yields one empty string,
    // while blanks alone yield nothing.
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        char c = commandLine[i];
        if (c == '\\') {
            std::size_t n = 0;
            while (i < commandLine.size() && commandLine[i] == '\\') {
                ++n;
                ++i;
            }
            if (i < commandLine.size() && commandLine[i] == '"') {
                // Before a quote each pair of backslashes gives one, and an odd one left over
                // makes the quote literal. `a\\"b c"` has two: one backslash is kept and the quote
                // opens a group, which gives the single argument `a\b c`.
                current.append(n / 2, '\\');
                if (n % 2 == 1) current += '"';
                else quoted = !quoted;
            } else {
                current.append(n, '\\');
                // The run was read one character too far; stepping back lets the loop's own ++i
                // land on the character after it.
                --i;
            }
            inArg = true;
            continue;
        }
        if (c == '"') {
            // "" inside quotes is a literal quote.
            if (quoted && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
                current += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            inArg = true;
            continue;
        }
        if ((c == ' ' || c == '\t') && !quoted) {
            if (inArg) args.push_back(std::move(current));
            // `current` may have been moved from, and clear() puts it back in a known state for
            // the next argument.
            current.clear();
            inArg = false;
            continue;
        }
        current += c;
        inArg = true;
    }
    // The last argument has no blank after it. A quote that was never closed also ends here, with
    // all the text after it in this argument.
    if (inArg) args.push_back(std::move(current));
    return args;
}

long StartProcess(const std::vector<std::string>& argv, long windowStyle, std::string_view workingFolder) {
    StartOptions options;
    options.windowStyle = windowStyle;
    options.workingFolder = std::string(workingFolder);
    return StartProcess(argv, options);
}

long StartProcess(const std::vector<std::string>& argv, const StartOptions& options) {
    if (argv.empty() || argv[0].empty()) vb::Raise(5);
    // posix_spawnp takes pointers to writable characters, so the arguments are copied.
    std::vector<std::string> args = argv;
    // A program named by a Windows path is run from this machine's path for it.
    if (args[0].find_first_of("\\/") != std::string::npos || (args[0].size() > 1 && args[0][1] == ':'))
        args[0] = ToNativePath(args[0]).string();
    // These pointers lead into the strings of `args`, which must not be changed or moved until the
    // program has been spawned.
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    // This process's environment, with the entries given in place of those of the same name.
    std::vector<std::string> environment;
    // Filled only after `environment` is complete, since a growing vector moves its strings and
    // would leave the pointers dangling. It stays empty when no entries are given, and the child
    // then gets `environ` itself.
    std::vector<char*> envp;
    if (!options.environment.empty()) {
        auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            if (std::none_of(options.environment.begin(), options.environment.end(),
                             [&](const std::string& given) { return nameOf(given) == nameOf(entry); }))
                environment.emplace_back(entry);
        }
        // With PATH=/bin and HOME=/h here and PATH=/opt given, the child gets HOME=/h and
        // PATH=/opt, each name once.
        environment.insert(environment.end(), options.environment.begin(), options.environment.end());
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads end of file at once instead of taking input meant for this process.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (options.windowStyle == vbHide) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    std::string folder;
    if (!options.workingFolder.empty()) {
        folder = ToNativePath(options.workingFolder).string();
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
#endif
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (options.ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 means a new group whose id is the child's own process id, which is what
        // EndProcessGroup relies on when it signals `pid` as a group.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = 0;
    // The error comes back as the result, not in errno. A name without a slash is looked up on
    // PATH.
    int rc = posix_spawnp(&pid, cargs[0], &actions, &attributes, cargs.data(), envp.empty() ? environ : envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) vb::Raise(53);
    P().styles[pid] = options.windowStyle;
    OwnProcessWindow(pid, options.windowStyle == vbHide ? "HiddenProgramWindow" : "ProgramWindow");
    return pid;
}

long Shell(std::string_view commandLine, long windowStyle) {
    auto argv = SplitCommandLine(commandLine);
    if (argv.empty()) vb::Raise(5);
    return StartProcess(argv, windowStyle);
}

// Asking also collects the exit of a program that has ended, and so takes its window away.
bool IsProcessRunning(long pid) { return pid > 0 && !Reap(pid, false); }

long WaitForProcess(long pid, long timeoutMs) {
    if (pid <= 0) return -1;
    if (timeoutMs < 0) {
        Reap(pid, true);
    } else {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // The process is looked at before the clock, so a timeout of 0 still gives one look.
        while (!Reap(pid, false)) {
            if (std::chrono::steady_clock::now() >= until) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    auto it = P().exitCodes.find(pid);
    // No entry means that it still runs.
    return it == P().exitCodes.end() ? -1 : it->second;
}

void TerminateProcess(long pid) {
    // A process found ended here gets no signal, as its id may belong to another program once the
    // exit is collected.
    if (pid <= 0 || Reap(pid, false)) return;
    kill(static_cast<pid_t>(pid), SIGKILL);
    // SIGKILL cannot be ignored, so this waits for the end, which leaves no zombie behind.
    Reap(pid, true);
}

void EndProcessGroup(long pid, long graceMs) {
    // Only the record is asked: Reap would collect the exit and free the group's id before the
    // group is signalled.
    if (pid <= 0 || P().exitCodes.count(pid)) return;
    const auto group = static_cast<pid_t>(pid);
    killpg(group, SIGTERM);
    // The program is waited for without collecting its exit, so that the group's id stays its own
    // until the rest of the group has been ended too.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0L, graceMs));
    for (;;) {
        siginfo_t info{};
        // WNOWAIT leaves the exit to be collected by Reap below. While the program still runs,
        // WNOHANG gives 0 and si_pid stays 0, which is why `info` is cleared for each look.
        const int rc = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if ((rc == 0 && info.si_pid == group) || (rc < 0 && errno != EINTR)) break;  // ended, or not our child
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Sent even when the program ended in time, as programs it started may still run in the group.
    killpg(group, SIGKILL);
    Reap(pid, true);
}

long ProcessWindowStyle(long pid) {
    auto it = P().styles.find(pid);
    // -1 for a process not started here; the style stays known after the program has ended.
    return it == P().styles.end() ? -1 : it->second;
}

long ShellExecute(HWND hWnd, std::string_view verb, std::string_view file, std::string_view parameters,
                  std::string_view folder, long show) {
    ShellRequest r{hWnd, std::string(verb), std::string(file), std::string(parameters), std::string(folder), show};
    // Recorded before the checks, so a call that fails is found in ShellRequests too.
    P().shellRequests.push_back(r);
    if (!IsAddress(file) && !PathExists(file)) return 2;  // ERROR_FILE_NOT_FOUND
    std::string v = vb::LCase(verb);
    // The verb is compared without regard to case. Any other verb is recorded and answered with
    // 42, but nothing is opened.
    if (v.empty() || v == "open") {
        auto& opener = P().opener;
        if (!opener) DefaultOpener(r);
        else if (*opener) (*opener)(r);
    }
    return 42;
}

// The list itself, not a copy: later calls add to it and ClearShellRequests empties it.
const std::vector<ShellRequest>& ShellRequests() { return P().shellRequests; }
void ClearShellRequests() { P().shellRequests.clear(); }
// nullptr is stored as a set but empty function, which is not the same as unset.
void SetDesktopOpener(DesktopOpener opener) { P().opener = std::move(opener); }

}  // namespace os
