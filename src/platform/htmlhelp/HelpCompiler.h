// The HTML Help compiler (hhc.exe) as this machine has it.
//
// The stand-in program "hhc" (hhc/hhc.cpp) takes the help project's path, as hhc.exe does, and
// compiles it with chmcmd (Free Pascal's compiler, Debian fp-utils), run with an argument vector.
// chmcmd finds files only by their exact letter case and leaves out pages that the contents file names
// by an absolute path, and when it fails it leaves an empty compiled file behind. So the stand-in
// compiles a private copy of the help project's folder: there every file that the project or the
// contents file names exists under the name as written (whatever its case on disk), and every "Local"
// path inside the project's folder is relative. The copy's project lists every file the compiled file
// needs (the listed ones, the pages the contents and index files name, and what those pages link to,
// link by link), so chmcmd runs without its own scan of the pages. The compiled file is renamed into
// the project's folder only when chmcmd succeeded; the project and contents files there stay as they
// were written.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace htmlhelp {

// Compiles the help project (a Windows or native path); answers 0 when the compiled file named by
// its "Compiled file=" line is in place, else a non-zero status (what went wrong goes to `log`).
int CompileProject(std::string_view projectPath, std::ostream& log);

// The program that a compiler path from the settings starts: the file itself when it exists; the
// stand-in program (hhc beside the platform library, else the build's) when it is missing and its file
// name is "hhc.exe" in any letter case; otherwise the path as given (starting it then fails).
std::string CompilerProgram(std::string_view compilerPath);

// Starts the compiler hidden on the help project; answers its process id. 53 when it cannot start.
long StartCompiler(std::string_view compilerPath, std::string_view projectPath);

}  // namespace htmlhelp
