#include "qorvexplim/SourceSafeCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "qorvexplim/Help.h"
#include "steps/Output.h"
#include "platform/vb/CodePageDetector.h"
#include "platform/vb/CodePage.h"
#include "platform/os/IniFile.h"
#include "platform/os/System.h"
#include "platform/os/Terminal.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vss/VSSDatabase.h"

namespace qorvexplim {
namespace {

namespace fs = std::filesystem;

int Usage(const std::string& problem) { return UsageError(problem, "sourcesafe"); }

// The password of `user`: on a terminal asked for there with echo off, as ssh and git ask; else one line
// of standard input. An empty one is refused.
std::string Password(std::istream& input, const std::string& user) {
    std::string line;
    std::optional<std::string> typed;
    if (&input == &std::cin && os::InputIsTerminal()) typed = os::ReadSecret("Password for " + user + ": ");
    if (typed) {
        line = std::move(*typed);
    } else {
        std::getline(input, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    if (line.empty())
        throw std::runtime_error("no password was given for " + user +
                                 " (type it at the prompt, or give it as one line on standard input)");
    return line;
}

// A name as the terminal takes it: the disk's and the command line's are UTF-8 and said as they are; a
// name of other bytes (the database's, made from a project) is read in the run's code page.
std::string Shown(const std::string& name) { return vb::IsUtf8(name) ? name : steps::Utf8(name); }

void Wipe(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

// A member file of the project and where it lies below the project's folder ("Forms/frmMain.frm").
struct Member {
    fs::path file;
    fs::path below;
};

// The project file, then every component's files, each once; a member outside the project's folder goes
// to `outside` instead. A member that is missing is named as an open names it, and counted in `missing`.
std::vector<Member> ProjectFiles(const fs::path& vbp, std::string& name, std::vector<fs::path>& outside,
                                 std::size_t& missing, const vb::CodePage* codePage) {
    auto vbe = vbide::VBE::Create();
    vbe->VBProjects()->SetGivenCodePage(codePage);
    auto project = vbe->Open(vbp.string());
    // the command's text is the project's: its name, its members' names, printed in UTF-8
    vb::CodePage::SetAnsi(project->CodePage());
    name = project->Name();
    const auto& problems = vbe->VBProjects()->LoadProblems();
    for (const auto& problem : problems) std::cerr << "qorvexplim: warning: " << steps::Utf8(problem.Text()) << "\n";
    missing = problems.size();
    const fs::path folder = vbp.parent_path();
    std::vector<Member> files{{vbp, vbp.filename()}};
    for (const auto& component : *project->VBComponents())
        for (long i = 1; i <= component->FileCount(); ++i) {
            const fs::path file = fs::absolute(fs::path(component->FileNames(i))).lexically_normal();
            const fs::path below = file.lexically_relative(folder);
            if (below.empty() || *below.begin() == "..") {
                if (std::find(outside.begin(), outside.end(), file) == outside.end()) outside.push_back(file);
                continue;
            }
            if (std::none_of(files.begin(), files.end(), [&](const Member& m) { return m.file == file; }))
                files.push_back({file, below});
        }
    return files;
}

// The sub-project of the folder below the project's (made when it is new): "Forms/Dialogs" is
// $/Project/Forms/Dialogs, whose working folder the database takes from the project's.
std::shared_ptr<vss::VSSItem> SubprojectFor(const fs::path& folder, const std::shared_ptr<vss::VSSItem>& project,
                                            std::map<fs::path, std::shared_ptr<vss::VSSItem>>& made) {
    if (folder.empty()) return project;
    if (auto found = made.find(folder); found != made.end()) return found->second;
    auto parent = SubprojectFor(folder.parent_path(), project, made);
    auto item = parent->NewSubproject(folder.filename().string());
    made.emplace(folder, item);
    return item;
}

int Create(const std::vector<std::string>& args, std::istream& input, const vb::CodePage* codePage) {
    if (args.size() != 4) return Usage("sourcesafe create needs FOLDER PROJECT.vbp USER");
    const fs::path folder = fs::absolute(args[1]).lexically_normal();
    const fs::path vbp = fs::absolute(args[2]).lexically_normal();
    const std::string& user = args[3];
    if (vb::LCase(vbp.extension().string()) != ".vbp") return Usage("\"" + args[2] + "\" is not a project (.vbp) file");
    std::string password = Password(input, user);
    std::string name;
    std::vector<fs::path> outside;
    std::size_t missing = 0;
    const auto files = ProjectFiles(vbp, name, outside, missing, codePage);
    // The database holds the project's folder: a member elsewhere could not be checked out where the
    // project finds it, so the project is refused whole, before anything is made.
    if (!outside.empty()) {
        Wipe(password);
        for (const auto& file : outside)
            std::cerr << "qorvexplim: sourcesafe create: " << Shown(file.string()) << " lies outside the project's folder "
                      << Shown(vbp.parent_path().string()) << "\n";
        std::cerr << "qorvexplim: sourcesafe create: nothing was made; move the files into the project's folder\n";
        return 1;
    }
    const fs::path ini = folder / "srcsafe.ini";
    const std::string spec = "$/" + name, shownSpec = steps::Utf8(spec);
    const std::string scc = (vbp.parent_path() / "mssccprj.scc").string();
    if (os::WritesHeld()) {
        Wipe(password);
        auto would = [](const std::string& what) { std::cerr << "qorvexplim: --dry-run: would " << what << "\n"; };
        would("make the database " + Shown(ini.string()) + " with the user " + Shown(user));
        for (const auto& member : files)
            would("add " + shownSpec + "/" + Shown(member.below.generic_string()) + " and make it read-only");
        would("write " + Shown(scc));
        std::cerr << "qorvexplim: --dry-run: nothing made\n";
        return 0;
    }
    vss::VSSDatabase database;
    try {
        vss::CreateDatabase(folder.string(), user, password, &database);
    } catch (...) {
        Wipe(password);
        throw;
    }
    Wipe(password);
    // One version for each file, as adding them one by one makes, written together at the end.
    std::vector<std::string> added;  // as the terminal takes them
    std::map<fs::path, std::shared_ptr<vss::VSSItem>> subprojects;
    const auto list = [&](std::size_t count) {
        for (std::size_t i = 0; i < count && i < added.size(); ++i) std::cout << "added " << added[i] << "\n";
    };
    try {
        vss::SetWorkingFolder(ini.string(), spec, vbp.parent_path().string());
        database.HoldVersions();
        auto project = database.GetVSSItem("$/")->NewSubproject(name);
        for (const auto& member : files) {
            SubprojectFor(member.below.parent_path(), project, subprojects)->Add(member.file.string());
            added.push_back(shownSpec + "/" + Shown(member.below.generic_string()));
        }
        database.WriteHeldVersions();
    } catch (...) {
        // The files added before the failure are written all the same, when they can be.
        std::size_t held = added.size();
        try {
            database.WriteHeldVersions();
        } catch (...) {
            held = 0;
        }
        list(held);
        std::cerr << "qorvexplim: sourcesafe create: the database " << Shown(ini.string()) << " was made, but holds only "
                  << held << " of the project's " << files.size() << " files" << (held ? " (those listed above)" : "") << "\n";
        throw;
    }
    list(added.size());
    // The source-control file that the IDE's SourceSafe integration keeps beside the project.
    if (!fs::exists(scc)) std::ofstream(scc, std::ios::binary) << "SCC = This is a Source Code Control file\r\n";
    os::WritePrivateProfileString(vbp.filename().string(), "SCC_Aux_Path", "\"" + ini.string() + "\"", scc);
    os::WritePrivateProfileString(vbp.filename().string(), "SCC_Project_Name", "\"" + spec + "\", QORVEXPLIM", scc);
    std::string below;
    for (const auto& [sub, item] : subprojects) below += (below.empty() ? "" : ", ") + Shown(sub.generic_string());
    std::cout << "database " << Shown(ini.string()) << " holds " << shownSpec << " as " << Shown(user)
              << ": " << added.size() << " files added"
              << (below.empty() ? std::string() : ", those of the folders " + below + " in sub-projects of theirs")
              << "; the added files are read-only until checked out"
              << (missing == 0 ? std::string()
                  : "; " + std::to_string(missing) + (missing == 1 ? " file the project names is" : " files the project names are") +
                        " missing and " + (missing == 1 ? "was" : "were") + " not added")
              << "\n";
    return 0;
}

// The item a spec typed in UTF-8 names. The database keeps the names a project gave its items, in the
// project's code page: a part that is not there as typed is the item beside it whose name reads as it in
// the code page given, else in the one the names beside it tell, else in any this program knows. Nothing
// found: the database's own error.
std::shared_ptr<vss::VSSItem> TypedItem(const vss::VSSDatabase& database, const std::string& typed,
                                        const vb::CodePage* given) {
    try {
        return database.GetVSSItem(typed);
    } catch (const vb::Error&) {
        if (typed.rfind("$/", 0) != 0 || !vb::IsUtf8(typed)) throw;
    }
    auto item = database.GetVSSItem("$/");
    for (const std::string& part : vb::Split(typed.substr(2), "/")) {
        if (part.empty()) continue;
        const auto children = item->Items();
        vb::CodePageDetector detector;
        for (const auto& child : children) detector.Feed(child->Name() + "\n");
        std::vector<const vb::CodePage*> pages;
        if (given) pages.push_back(given);
        else if (const vb::CodePage* told = detector.Result()) pages.push_back(told);
        for (const vb::CodePage* cp : vb::CodePage::All()) pages.push_back(cp);
        std::shared_ptr<vss::VSSItem> found;
        for (const auto& child : children)
            if (vb::SameText(child->Name(), part)) found = child;
        for (std::size_t k = 0; !found && k < (given ? 1 : pages.size()); ++k)
            for (const auto& child : children)
                if (!vb::IsUtf8(child->Name()) && vb::SameText(pages[k]->ToUtf8(child->Name()), part)) found = child;
        if (!found) return database.GetVSSItem(typed);  // raises as the database does
        item = found;
    }
    return item;
}

// checkout and checkin: each item for the user, as the SourceSafe tools check one out or in (a check-in
// takes the file from its working folder).
int CheckOutOrIn(const std::vector<std::string>& args, std::istream& input, const vb::CodePage* codePage) {
    const bool in = args[0] == "checkin";
    if (args.size() < 4) return Usage("sourcesafe " + args[0] + " needs INI USER ITEM...");
    // a database that is not there is said before a password is asked for it
    std::error_code ec;
    if (!fs::exists(args[1], ec))
        throw std::runtime_error("the SourceSafe database " + args[1] +
                                 " does not exist (sourcesafe create FOLDER PROJECT.vbp USER makes one: FOLDER/srcsafe.ini)");
    if (!fs::is_regular_file(args[1], ec))
        throw std::runtime_error("the SourceSafe database " + args[1] + " is not a file: give its srcsafe.ini");
    std::string password = Password(input, args[2]);
    vss::VSSDatabase database;
    database.Open(args[1], args[2], password);
    Wipe(password);
    const std::string user = Shown(database.Username());
    for (std::size_t i = 3; i < args.size(); ++i) {
        auto item = TypedItem(database, args[i], codePage);
        if (os::WritesHeld()) {
            // What the real command would refuse, the preview refuses too.
            if (in) item->CanCheckin();
            else item->CanCheckout();
            std::cerr << "qorvexplim: --dry-run: would check " << (in ? "in " : "out ") << args[i] << (in ? " as " : " to ")
                      << user << "\n";
            continue;
        }
        if (in) {
            item->Checkin();
            std::cout << "checked in " << args[i] << " as " << user << "\n";
        } else {
            item->Checkout();
            std::cout << "checked out " << args[i] << " to " << user << "\n";
        }
    }
    return 0;
}

}  // namespace

int CheckSourceSafeUsage(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("sourcesafe needs a command: create, checkout or checkin");
    if (args[0] != "create" && args[0] != "checkout" && args[0] != "checkin")
        return Usage("sourcesafe: unknown command \"" + args[0] + "\"");
    for (std::size_t k = 1; k < args.size(); ++k)
        if (!OptionIn(args[k]).empty()) return Usage(OptionAfter(args[k], "sourcesafe " + args[0]));
    return 0;
}

int SourceSafeCommand(const std::vector<std::string>& args, std::istream& input, const vb::CodePage* codePage) {
    if (const int status = CheckSourceSafeUsage(args); status != 0) return status;
    try {
        return args[0] == "create" ? Create(args, input, codePage) : CheckOutOrIn(args, input, codePage);
    } catch (const vb::Error& e) {
        // a spec typed in UTF-8 is said as typed
        std::cerr << "qorvexplim: " << Shown(e.Description) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "qorvexplim: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace qorvexplim
