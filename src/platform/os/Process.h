// Starting programs and the shell's open verb.
//
// Programs run with an argument vector, never through a shell: a command line given as one text is
// split into its arguments by the platform's rules (blanks separate, double quotes group, backslashes
// before a quote escape it), and the program is found on PATH. Window styles are recorded (there is
// no desktop to show a window on). While a started program runs it owns one top-level window (its
// process id through GetWindowThreadProcessId), which goes away when the program has ended.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/Window.h"

namespace os {

// The language's VbAppWinStyle.
inline constexpr long vbHide = 0;
inline constexpr long vbNormalFocus = 1;
inline constexpr long vbMinimizedFocus = 2;
inline constexpr long vbMaximizedFocus = 3;
inline constexpr long vbNormalNoFocus = 4;
inline constexpr long vbMinimizedNoFocus = 6;

// Splits a command line into arguments (CommandLineToArgv rules).
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Starts the program; answers its process id. 53 when the program cannot be found or started.
long StartProcess(const std::vector<std::string>& argv, long windowStyle = vbNormalFocus,
                  std::string_view workingFolder = {});
// What a program is started with beyond its argument vector.
struct StartOptions {
    long windowStyle = vbNormalFocus;
    std::string workingFolder;
    // "NAME=value" entries the program's environment has beside (or in place of) this process's own.
    std::vector<std::string> environment;
    // In a process group of its own, whose id is the program's: EndProcessGroup ends it with every
    // program it started, and a signal sent to this process's group (Ctrl+C) does not reach it.
    bool ownGroup = false;
};
long StartProcess(const std::vector<std::string>& argv, const StartOptions& options);
// The language's Shell(pathname[, windowstyle]).
long Shell(std::string_view commandLine, long windowStyle = vbMinimizedFocus);
// True while the process runs.
bool IsProcessRunning(long pid);
// Waits at most timeoutMs (-1: no limit); answers the exit code, or -1 when it still runs.
long WaitForProcess(long pid, long timeoutMs = -1);
// Ends the process at once (it gets no chance to clean up) and collects its exit; a process that has
// ended already is left alone.
void TerminateProcess(long pid);
// Ends a program started in a group of its own together with every process of its group: the group is
// asked to end (SIGTERM), and what still runs after graceMs is ended at once (SIGKILL); the program's
// exit is collected. A program whose exit was collected already is left alone: its group id may be
// another program's by now.
void EndProcessGroup(long pid, long graceMs);
// The window style a process was started with (for tests).
long ProcessWindowStyle(long pid);

// ShellExecute(hwnd, verb, file, parameters, folder, show). Every call is recorded; "open" (or an
// empty verb) of an address or file is handed to the desktop opener (xdg-open, run with an argument
// vector) when one exists and a desktop is present. Answers a value above 32 on success, as the
// platform does (2 when the file does not exist and is no address).
struct ShellRequest {
    HWND Window = 0;
    std::string Verb;
    std::string File;
    std::string Parameters;
    std::string Folder;
    long Show = vbNormalFocus;
};
long ShellExecute(HWND hWnd, std::string_view verb, std::string_view file, std::string_view parameters = {},
                  std::string_view folder = {}, long show = vbNormalFocus);
const std::vector<ShellRequest>& ShellRequests();
void ClearShellRequests();
// Replaces the desktop opener (tests: a recorder; nullptr: open nothing). Answers true when opened.
using DesktopOpener = std::function<bool(const ShellRequest&)>;
void SetDesktopOpener(DesktopOpener opener);

}  // namespace os
