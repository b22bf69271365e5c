/*
 * Handles two subcommands: one builds a SourceSafe database from a VB project, the other checks
 * items out of an existing one. The entry point picks the handler from the first word, and each
 * handler checks its word count before it reads the password from the input stream. Exceptions
 * from either one end up in the entry point, which prints them and returns 1; a usage mistake
 * returns 2 and success 0.
 */
#include "app/SourceSafeCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/os/IniFile.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/vss/VSSDatabase.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: qorvexplim sourcesafe create FOLDER PROJECT.vbp USER   (the password on standard input)\n"
    "       qorvexplim sourcesafe checkout INI USER ITEM...         (the password on standard input;\n"
    "                                                               ITEM as $/Project/file.frm)\n";

int Usage(const std::string& problem) {
    std::cerr << "qorvexplim: " << problem << "\n" << kUsage;
    return 2;
}

// Takes only the first line. getline drops the newline but keeps a carriage return, so "abc\r\n"
// would otherwise give a four-character password; an empty stream gives an empty one.
std::string Password(std::istream& input) {
    std::string line;
    std::getline(input, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void Wipe(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

// The project's files below its folder: the project file, then every component's files.
std::vector<fs::path> ProjectFiles(const fs::path& vbp, std::string& name) {
    auto vbe = vbide::VBE::Create();
    auto project = vbe->Open(vbp.string());
    name = project->Name();
    std::vector<fs::path> files{vbp};
    for (const auto& component : *project->VBComponents())
        for (long i = 1; i <= component->FileCount(); ++i) {
            const fs::path file = component->FileNames(i);
            // Create adds each file directly under one database project, so the parent paths must
            // be equal: for C:\p\a.vbp a file C:\p\sub\b.bas is left out too.
            if (file.parent_path() != vbp.parent_path()) {
                std::cerr << "qorvexplim: " << vb::ToUtf8(file.string()) << " lies outside the project's folder; not added\n";
                continue;
            }
            // Lists a path that several components name only once, so that Create does not add it
            // twice.
            if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
        }
    return files;
}

int Create(const std::vector<std::string>& args, std::istream& input) {
    if (args.size() != 4) return Usage("sourcesafe create needs FOLDER PROJECT.vbp USER");
    const fs::path folder = fs::absolute(args[1]).lexically_normal();
    const fs::path vbp = fs::absolute(args[2]).lexically_normal();
    const std::string& user = args[3];
    if (vb::LCase(vbp.extension().string()) != ".vbp") return Usage("\"" + args[2] + "\" is not a project (.vbp) file");
    std::string password = Password(input);
    std::string name;
    // The project is read before anything is written, so an exception here leaves no new database
    // behind. The call also fills name, which forms the database path: a project named Demo goes
    // to $/Demo.
    const auto files = ProjectFiles(vbp, name);
    const fs::path ini = folder / "srcsafe.ini";
    const std::string spec = "$/" + name;
    vss::CreateDatabase(folder.string(), user, password);
    vss::SetWorkingFolder(ini.string(), spec, vbp.parent_path().string());
    vss::VSSDatabase database;
    database.Open(ini.string(), user, password);
    Wipe(password);
    auto project = database.GetVSSItem("$/")->NewSubproject(name);
    for (const auto& file : files) {
        project->Add(file.string());
        std::cout << "added " << vb::ToUtf8(spec + "/" + file.filename().string()) << "\n";
    }
    // The source-control file that the IDE's SourceSafe integration keeps beside the project.
    const std::string scc = (vbp.parent_path() / "mssccprj.scc").string();
    // The heading goes only into a new file, so an existing one keeps its entries. The temporary
    // stream closes at the end of this statement, before the writes below go to the same path.
    if (!fs::exists(scc)) std::ofstream(scc, std::ios::binary) << "SCC = This is a Source Code Control file\r\n";
    // The section is the project's file name, so projects that share a folder have separate
    // entries.
    os::WritePrivateProfileString(vbp.filename().string(), "SCC_Aux_Path", "\"" + ini.string() + "\"", scc);
    os::WritePrivateProfileString(vbp.filename().string(), "SCC_Project_Name", "\"" + spec + "\", QORVEXPLIM", scc);
    std::cout << "database " << vb::ToUtf8(ini.string()) << " holds " << vb::ToUtf8(spec) << " as " << vb::ToUtf8(user)
              << "; the project's files are read-only until checked out\n";
    return 0;
}

int Checkout(const std::vector<std::string>& args, std::istream& input) {
    if (args.size() < 4) return Usage("sourcesafe checkout needs INI USER ITEM...");
    std::string password = Password(input);
    vss::VSSDatabase database;
    database.Open(args[1], args[2], password);
    Wipe(password);
    // The first item that throws ends the loop: if the second of three fails, the first is already
    // checked out and reported, and the third is not tried.
    for (std::size_t i = 3; i < args.size(); ++i) {
        database.GetVSSItem(args[i])->Checkout();
        std::cout << "checked out " << args[i] << " to " << vb::ToUtf8(database.Username()) << "\n";
    }
    return 0;
}

}  // namespace

int SourceSafeCommand(const std::vector<std::string>& args, std::istream& input) {
    if (args.empty() || (args[0] != "create" && args[0] != "checkout"))
        return Usage("sourcesafe needs create or checkout");
    try {
        return args[0] == "create" ? Create(args, input) : Checkout(args, input);
    } catch (const vb::Error& e) {
        std::cerr << "qorvexplim: " << vb::ToUtf8(e.Description) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "qorvexplim: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
