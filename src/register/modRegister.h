// The Register program's own module: its identity, the Explorer commands it writes at every start, the
// registration utility they run, and the addresses of the maker's pages.
#pragma once

#include <string>
#include <vector>

namespace modRegister {

// The program identity, compiled in as a version resource is.
struct ProgramIdentity {
    std::string ProductName = "Qorvex Component Registering Tool";
    std::string CompanyName = "Qorvex";
    std::string InternalName = "Register";
    std::string OriginalFilename = "Register.exe";
    std::string FileDescription = "Registers and unregisters DLL and OCX components from the Explorer";
    std::string Comments = "Qorvex tools: https://www.example.com";
    std::string Title = "Register";
    long Major = 2;
    long Minor = 0;
    long Revision = 0;
};
const ProgramIdentity& Identity();

// The project name every error's source starts with.
inline constexpr const char* kProjectName = "QorvexComRegTool";

// Makes the identity the running program's (App object, error sources, settings name), with folder as the
// program's folder.
void StartProgram(const std::string& folder);

// One Explorer command: the key below HKEY_CLASSES_ROOT whose default value is the command.
struct ExplorerCommand {
    std::string key;
    std::string command;
};
// The registration utility the commands run: the one installed beside the program, else this build's.
std::string Regsvr32Path();
// The four commands, in the order they are written; the program path and the file are quoted.
std::vector<ExplorerCommand> ExplorerCommands();
// Writes the four commands in one store transaction: all of them, or none. Answers whether they were
// all written.
bool WriteExplorerCommands();

// The maker's web site (setting "WebHost" of the section "About" of the program's settings), and its
// pages by name ("index.php", "Downloads.php", "OtherDownloads.php").
std::string WebHost();
std::string Page(const std::string& name);

}  // namespace modRegister
