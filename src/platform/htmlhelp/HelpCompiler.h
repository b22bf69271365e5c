// The HTML Help compiler (hhc.exe) as this machine has it.
//
// The stand-in program "hhc" (hhc/hhc.cpp) takes the help project's path, as hhc.exe does, and
// compiles it with chmcmd (Free Pascal's compiler, Debian fp-utils), run with an argument vector.
// chmcmd finds files only by their exact letter case and leaves out pages that the contents file names
// by an absolute path, and when it fails it leaves an empty compiled file behind. So the stand-in
// compiles a private copy of the help project's folder: there every file that the project or the
// contents file names exists under the name as written (whatever its case on disk), and every "Local"
// path inside the project's folder is relative. A help file stores its names in UTF-8, which is what a
// viewer looks a page's link up by: a file whose name on disk is no UTF-8 (one in the code page, as the
// documentor names a member's page) is in the copy, and so in the compiled file, under its UTF-8
// spelling as the code page of the project's Language line reads it (htmlhelp::CodePageOfLanguage).
// The copy's project lists every file the compiled file needs (the listed ones, the pages the contents
// and index files name, and what those pages link to, link by link), so chmcmd runs without its own scan
// of the pages. The compiled file is renamed into the project's folder only when chmcmd succeeded; the
// project and contents files there stay as they were written.
//
// The stand-in has no time limit of its own: the one who starts it gives one (StartCompiler passes the
// documentor's). chmcmd runs in a process group of its own; at the limit, or when the stand-in is asked
// to end (SIGTERM, SIGINT, SIGHUP), that group is ended, and on every way out the private copy is
// removed.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace htmlhelp {

// The stand-in's exit status when chmcmd did not finish within the time limit, and when the stand-in
// was asked to end.
inline constexpr int kTimedOut = 124;
inline constexpr int kEnded = 143;
// The environment variable through which StartCompiler gives the stand-in its time limit (seconds).
inline constexpr const char* kTimeLimitVariable = "QORVEXPLIM_HHC_TIME_LIMIT";

struct CompileOptions {
    long timeLimitSeconds = 0;            // 0: none
    std::function<bool()> endRequested;   // asked between looks at chmcmd; true ends the compile
};

// Compiles the help project (a Windows or native path); answers 0 when the compiled file named by
// its "Compiled file=" line is in place, else a non-zero status (what went wrong goes to `log`).
int CompileProject(std::string_view projectPath, std::ostream& log, const CompileOptions& options = {});

// The program that a compiler path from the settings starts: the file itself when it exists; the
// stand-in program (hhc beside the platform library, else the build's) when it is missing and its file
// name is "hhc.exe" in any letter case; otherwise the path as given (starting it then fails).
std::string CompilerProgram(std::string_view compilerPath);

// Starts the compiler hidden on the help project, in a process group of its own, with the time limit
// for the stand-in; answers its process id. 53 when it cannot start.
long StartCompiler(std::string_view compilerPath, std::string_view projectPath, long timeLimitSeconds);
// Ends a started compiler with every program it started: it is asked to end first, so that the
// stand-in removes its private copy, and whatever still runs a few seconds later is ended at once.
void EndCompiler(long pid);

}  // namespace htmlhelp
