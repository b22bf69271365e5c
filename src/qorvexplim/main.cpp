// qorvexplim: the host that plays the IDE for the add-in on real VB6 projects.
#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "qorvexplim/AddInLibrary.h"
#include "qorvexplim/CodePageSetting.h"
#include "qorvexplim/Help.h"
#include "qorvexplim/Menus.h"
#include "steps/Output.h"
#include "qorvexplim/ScriptFile.h"
#include "qorvexplim/Session.h"
#include "qorvexplim/SettingsCommand.h"
#include "qorvexplim/SourceSafeCommand.h"
#include "qorvexplim/StoreChanges.h"
#include "steps/ResultRows.h"
#include "steps/Steps.h"
#include "platform/os/System.h"
#include "platform/os/Terminal.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Nearest.h"
#include "platform/vb/Strings.h"

#ifndef QP_VERSION
#define QP_VERSION ""
#endif

namespace {

// A usage error: one line saying what is wrong, and where to read more.
int Usage(const std::string& problem) { return qorvexplim::UsageError(problem); }

// Adds one step; "" when well-formed, else the message (UTF-8).
std::string AddStep(std::deque<steps::Step>& steps, const std::string& whereUtf8, const std::string& textUtf8) {
    steps::Step step;
    // read again in the projects' code page once they are open (RunSession)
    if (auto problem = steps::ParseStep(whereUtf8, textUtf8, step, *vb::CodePage::Find("utf-8")); !problem.empty()) return problem;
    if (!step.words.empty()) steps.push_back(std::move(step));
    return {};
}

// Runs a command that changes the store; under --dry-run (on the store's private copy) says each change
// it would make, on standard error.
int Previewed(bool dryRun, const steps::Printer& printer, const std::function<int()>& command) {
    if (!dryRun) return command();
    const auto before = registry::EntriesOfStore();
    const int status = command();
    if (status != 0) return status;
    const auto changes = qorvexplim::StoreChanges(before, registry::EntriesOfStore());
    // the lines are the store's text (Note says it in UTF-8); its path is the bytes on disk
    for (const auto& line : changes) printer.Note("--dry-run: " + line);
    printer.NoteAsIs(changes.empty() ? "--dry-run: nothing would change"
                                  : "--dry-run: " + std::to_string(changes.size()) + " change(s) to the registry store " +
                                        registry::CurrentStore()->Path() + "; nothing saved");
    return status;
}

bool IsProjectName(const std::string& path) {
    const auto dot = path.rfind('.');
    const std::string ext = steps::Lower(dot == std::string::npos ? "" : path.substr(dot));
    return ext == ".vbp" || ext == ".vbg";
}

// For a folder given in a project's place: "; it is a folder holding DIR/P.vbp", the projects and groups
// in it as the next command would name them ("" for anything else).
std::string ProjectsIn(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return {};
    std::vector<std::string> found;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsProjectName(it->path().filename().string()) && it->is_regular_file(ec))
            found.push_back((std::filesystem::path(folder) / it->path().filename()).string());
    std::sort(found.begin(), found.end());
    std::string listed;
    for (const auto& f : found) listed += (listed.empty() ? "" : ", ") + f;
    if (!found.empty()) return "; it is a folder holding " + listed;
    // none in the folder itself: those of its subfolders (as a repository keeps its project in src/), a
    // few levels down, hidden folders and links to folders left out
    constexpr int kDepth = 4;
    constexpr std::size_t kLooked = 20000, kNamed = 5;
    std::size_t looked = 0;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end && looked < kLooked;
         it.increment(ec), ++looked) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(ec) && (name.front() == '.' || it.depth() >= kDepth - 1)) it.disable_recursion_pending();
        if (IsProjectName(name) && it->is_regular_file(ec))
            found.push_back((std::filesystem::path(folder) / it->path().lexically_relative(folder)).string());
    }
    if (found.empty()) return "; it is a folder, and neither it nor its subfolders hold one";
    std::sort(found.begin(), found.end());
    for (std::size_t k = 0; k < found.size() && k < kNamed; ++k) listed += (listed.empty() ? "" : ", ") + found[k];
    return "; it is a folder that holds none itself; its subfolders hold " + listed +
           (found.size() > kNamed ? " and " + std::to_string(found.size() - kNamed) + " more" : "");
}

// The commands, as the message for a missing project names them.
constexpr const char* kCommands[] = {"menus", "settings", "sourcesafe", "register", "unregister", "help"};

bool IsCommand(const std::string& word) {
    return std::find(std::begin(kCommands), std::end(kCommands), word) != std::end(kCommands);
}

// For a first word that is neither a command nor a project and names nothing on disk ("menu"): that it
// is not a command, and the nearest command, as the person wrote it (its steps are never read).
std::string CommandMisspelt(const std::string& word) {
    std::error_code ec;
    // a command is a word of letters: "--dry-run" after "--", or "x.vbp", is taken for a project
    const bool letters = !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalpha(c); });
    if (!letters || IsProjectName(word) || std::filesystem::exists(word, ec)) return {};
    const std::vector<std::string> commands(std::begin(kCommands), std::end(kCommands));
    return "\"" + word + "\" is not a command (the nearest: " + vb::Join(vb::Nearest(word, commands, 1), ", ") +
           "), nor a project (.vbp) or group (.vbg) file";
}

// A word of a command or a step that is one of the options: it belongs before the project or command.
std::string OptionAfterProblem(const std::vector<std::string>& words, std::size_t from, const std::string& command) {
    for (std::size_t k = from; k < words.size(); ++k)
        if (!qorvexplim::OptionIn(words[k]).empty()) return qorvexplim::OptionAfter(words[k], command);
    return {};
}

// What the command line asks: the options, then the command or project and the words after it.
struct CommandLine {
    qorvexplim::Options options;
    std::string registryFile, script, addInDir;
    std::vector<std::string> words;
    bool allItems = false;  // menus --all
    const std::string& Command() const { return words[0]; }
    std::vector<std::string> CommandWords() const { return {words.begin() + 1, words.end()}; }
};

// A stage of the run either ends it, with its exit status, or lets the next stage go on.
using Outcome = std::optional<int>;

// The options, before the first word that is not one.
Outcome ReadOptions(int argc, char** argv, CommandLine& line) {
    // The options' table gives getopt its names: a short option returns its letter, a long one without
    // a letter kFirstLong + its index.
    constexpr int kFirstLong = 256;
    const auto table = qorvexplim::ProgramOptions();
    std::vector<option> longOptions;
    std::string shortOptions = "+:";  // '+': the options end at the first word that is not one, so the
                                      // words of a command (settings set SECTION NAME -1) and the steps
                                      // are never taken for options; ':': a missing value is told apart
    for (std::size_t k = 0; k < table.size(); ++k) {
        const auto& o = table[k];
        const int id = o.shortName ? o.shortName : kFirstLong + static_cast<int>(k);
        longOptions.push_back({o.name, o.value.empty() ? no_argument : required_argument, nullptr, id});
        if (o.shortName) shortOptions += std::string(1, o.shortName) + (o.value.empty() ? "" : ":");
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});
    auto nameOf = [&](int id) -> std::string_view {
        for (std::size_t k = 0; k < table.size(); ++k)
            if (id == (table[k].shortName ? table[k].shortName : kFirstLong + static_cast<int>(k))) return table[k].name;
        return {};
    };
    opterr = 0;  // the messages are ours: one line and the hint
    for (;;) {
        const int previous = optind;
        const int id = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
        if (id == -1) break;
        const std::string given = previous < argc ? argv[previous] : "";
        const std::string_view name = nameOf(id);
        if (name == "format") {
            const std::string format = optarg;
            if (format != "grep" && format != "table")
                return Usage("--format is table (tab-separated rows under a header line) or grep (FILE:LINE: TEXT)");
            // the rows are a report's result as --quiet prints it
            line.options.rows = format == "grep" ? steps::RowFormat::Grep : steps::RowFormat::Table;
            line.options.quiet = true;
        } else if (name == "code-page") {
            line.options.codePage = vb::CodePage::Find(optarg);
            if (!line.options.codePage) return Usage(qorvexplim::UnknownCodePage("--code-page", optarg));
        } else if (name == "verbose") {
            line.options.verbose = true;
        } else if (name == "registry" || name == "addin-dir" || name == "script") {
            if (!*optarg) return Usage("the option " + given.substr(0, given.find('=')) + " needs a value");
            (name == "registry" ? line.registryFile : name == "addin-dir" ? line.addInDir : line.script) = optarg;
        } else if (name == "interactive") {
            line.options.interactive = true;
        } else if (name == "dry-run") {
            line.options.dryRun = true;
        } else if (name == "answers") {
            line.options.strictAnswers = true;
        } else if (name == "exit-code") {
            line.options.exitCode = true;
        } else if (name == "quiet") {
            line.options.quiet = true;
        } else if (name == "help") {
            std::cout << qorvexplim::MainHelp();
            return 0;
        } else if (name == "version") {
            std::cout << "qorvexplim " << QP_VERSION << "\n";
            return 0;
        } else if (id == ':') {
            return Usage("the option " + given.substr(0, given.find('=')) + " needs a value");
        } else {
            // the options nearest to the one given: long ones for a long one, letters for a letter
            auto nearest = [&](const std::string& unknown) {
                std::vector<std::string> names;
                for (const auto& o : table)
                    if (unknown.rfind("--", 0) == 0) names.push_back("--" + std::string(o.name));
                    else if (o.shortName) names.push_back("-" + std::string(1, o.shortName));
                return "unknown option " + unknown + " (the nearest: " + vb::Join(vb::Nearest(unknown, names), ", ") + ")";
            };
            if (given.rfind("--", 0) != 0) return Usage(nearest("-" + std::string(1, static_cast<char>(optopt))));
            if (optopt != 0) return Usage("the option " + given.substr(0, given.find('=')) + " takes no value");
            return Usage(nearest(given.substr(0, given.find('='))));
        }
    }
    if (line.options.exitCode && !line.options.dryRun)
        return Usage("--exit-code goes with --dry-run: its status says whether the run would change a file");
    line.words.assign(argv + optind, argv + argc);
    if (line.words.empty()) {
        std::string commands;
        for (const char* c : kCommands) commands += std::string(commands.empty() ? "" : ", ") + c;
        return Usage("a project, or one of " + commands + ", is needed");
    }
    return std::nullopt;
}

// "qorvexplim help [TOPIC]", and a command's own help: "qorvexplim menus --help".
Outcome AnswerHelp(const CommandLine& line) {
    const std::string& command = line.Command();
    const auto& rest = line.words;
    const bool asksHelp = rest.size() == 2 && (rest[1] == "--help" || rest[1] == "-h");
    if (command != "help" && !(IsCommand(command) && asksHelp)) return std::nullopt;
    if (command == "help" && rest.size() == 1) {
        std::cout << qorvexplim::MainHelp();
        return 0;
    }
    const std::string topic = command == "help" ? rest[1] : command;
    const auto text = qorvexplim::TopicHelp(topic);
    if (!text || (command == "help" && rest.size() > 2))
        return Usage("help takes one topic of " + qorvexplim::HelpTopics() + (text ? "" : "; \"" + topic + "\" is none"));
    std::cout << *text;
    return 0;
}

// The words after the options: a command's own, or the projects and the steps.
Outcome ReadWords(CommandLine& line) {
    auto& rest = line.words;
    auto& options = line.options;
    const std::string command = line.Command();
    if (command == "register" || command == "unregister") {
        if (auto problem = OptionAfterProblem(rest, 1, command); !problem.empty()) return Usage(problem);
        if (rest.size() != 1) return qorvexplim::UsageError(command + " takes no arguments", command);
    } else if (command == "menus") {
        if (rest.size() > 1 && rest[1] == "--all") {
            line.allItems = true;
            rest.erase(rest.begin() + 1);
        }
        if (auto problem = OptionAfterProblem(rest, 1, command); !problem.empty()) return Usage(problem);
        if (rest.size() < 2) return qorvexplim::UsageError("menus needs a PROJECT", "menus");
        options.projects = {rest.begin() + 1, rest.end()};
    } else if (command == "settings" || command == "sourcesafe") {
        // its own words are checked by the command, before the store is opened
        const int status = command == "settings" ? qorvexplim::CheckSettingsUsage(line.CommandWords())
                                                 : qorvexplim::CheckSourceSafeUsage(line.CommandWords());
        if (status != 0) return status;
    } else if (!line.script.empty()) {
        if (auto problem = OptionAfterProblem(rest, 0, ""); !problem.empty()) return Usage(problem);
        if (options.interactive) return Usage("--interactive reads the steps at a prompt; --script reads them from a file: give one");
        options.projects = rest;
        options.fromScript = true;
    } else {
        if (auto problem = CommandMisspelt(command); !problem.empty()) return Usage(problem);
        if (auto problem = OptionAfterProblem(rest, 1, ""); !problem.empty()) return Usage(problem);
        options.projects = {rest[0]};
        for (std::size_t k = 1; k < rest.size(); ++k) {
            // a second project where the steps go is no misspelt step
            if (IsProjectName(rest[k]) && rest[k].find_first_of(" \t") == std::string::npos)
                return Usage("\"" + rest[k] + "\" is a second project where the steps go: a run given its steps opens one "
                             "project or group (a .vbg opens several together, and so does --script FILE PROJECT...)");
            if (auto e = AddStep(options.steps, "step " + std::to_string(k), rest[k]); !e.empty()) return Usage(e);
        }
        if (options.interactive && rest.size() > 1)
            return Usage("--interactive reads the steps at a prompt: give the project alone");
        // no steps, with a person at the terminal: they are asked for
        if (rest.size() == 1 && os::InputIsTerminal()) options.interactive = true;
    }
    for (const auto& p : options.projects)
        if (!IsProjectName(p)) return Usage("\"" + p + "\" is not a project (.vbp) or group (.vbg) file" + ProjectsIn(p));
    return std::nullopt;
}

// --script FILE: its lines are the steps of a project run.
Outcome ReadScriptSteps(CommandLine& line) {
    if (line.script.empty() || IsCommand(line.Command())) return std::nullopt;
    std::vector<std::string> lines;
    if (const std::string problem = qorvexplim::ReadScript(line.script, lines); !problem.empty()) {
        std::cerr << "qorvexplim: " << problem << "\n";
        return qorvexplim::ExitStatus(qorvexplim::Outcome::NotOpened, line.options.exitCode);
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& text = lines[k];
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#') continue;
        const std::string where = line.script == "-" ? "standard input" : line.script;
        if (auto e = AddStep(line.options.steps, where + ":" + std::to_string(k + 1), text); !e.empty())
            return Usage(e);
    }
    return std::nullopt;
}

// The add-in's folder and the settings store the run works on.
Outcome OpenStore(const CommandLine& line) {
    const bool dryRun = line.options.dryRun;
    const std::string& registryFile = line.registryFile;
    // The add-in reads its folder when it loads.
    if (!line.addInDir.empty()) ::setenv("QORVEXPLIM_ADDIN_FOLDER", line.addInDir.c_str(), 1);
    // A store the person names must lie in a folder that exists: a mistyped path is refused, not made.
    const char* fromEnvironment = std::getenv("QORVEXPLIM_REGISTRY");
    const std::string named = !registryFile.empty() ? registryFile : fromEnvironment ? fromEnvironment : "";
    if (const std::string problem = named.empty() ? "" : registry::StorePathProblem(named); !problem.empty())
        return Usage(problem);
    // --dry-run writes nothing, for every command: the tools and commands ask the write hold, and the
    // store is a private copy in memory, so that every tool sees its own writes and none reaches the file.
    os::SetWritesHeld(dryRun);
    // Every command but sourcesafe works on the store, which is opened here: one that cannot be opened
    // (damaged, not a store) fails the command, naming the file. Opened later, on the first read, its
    // failure would read as an empty store: the add-in not registered, no settings to list.
    if (!dryRun && registryFile.empty() && line.Command() == "sourcesafe") return std::nullopt;
    // A command that only reads the store reads a private copy of it (Store::PrivateCopyOf): opened for
    // writing, a store on a read-only medium could not even be read.
    const bool onlyReads = line.Command() == "settings" && qorvexplim::SettingsCommandOnlyReads(line.CommandWords());
    try {
        if (dryRun || onlyReads)
            registry::UseStore(
                registry::Store::PrivateCopyOf(registryFile.empty() ? registry::DefaultStorePath() : registryFile));
        else if (!registryFile.empty())
            registry::UseStore(registry::OpenStore(registryFile));
        else
            registry::CurrentStore();
    } catch (const std::exception& e) {
        std::cerr << "qorvexplim: " << e.what() << "\n";
        return qorvexplim::ExitStatus(qorvexplim::Outcome::NotOpened, line.options.exitCode);
    }
    return std::nullopt;
}

// The command, or the session on the projects; the exit status.
int RunCommand(CommandLine& line, steps::Printer& printer) {
    const std::string& command = line.Command();
    const bool dryRun = line.options.dryRun;
    if (command == "settings")
        return Previewed(dryRun, printer, [&] { return qorvexplim::SettingsCommand(line.CommandWords()); });
    if (command == "register" || command == "unregister")
        return Previewed(dryRun, printer, [&] { return qorvexplim::RegisterAddIn(command == "unregister", printer); });
    if (auto end = qorvexplim::ChooseCodePage(line.options, printer)) return *end;
    if (command == "sourcesafe")
        return qorvexplim::SourceSafeCommand(line.CommandWords(), std::cin, line.options.codePage);
    if (command == "menus") return qorvexplim::PrintMenus(line.options, printer, line.allItems);
    return qorvexplim::RunSession(std::move(line.options), printer);
}

// `exitCode`: whether --exit-code was given, for the status of a write that fails at the end.
int Run(int argc, char** argv, bool& exitCode) {
    os::KeepHeap();
    registry::SetWaitNotice([](const std::string& text) { std::cerr << "qorvexplim: " << text << "\n" << std::flush; });
    CommandLine line;
    if (auto end = ReadOptions(argc, argv, line)) return *end;
    exitCode = line.options.exitCode;
    steps::Printer printer(qorvexplim::OutputOf(line.options));
    if (auto end = AnswerHelp(line)) return *end;
    if (auto end = ReadWords(line)) return *end;
    if (auto end = ReadScriptSteps(line)) return *end;
    if (auto end = OpenStore(line)) return *end;
    return RunCommand(line, printer);
}

}  // namespace

// A write to standard output or error that failed (qorvexplim --version >/dev/full) fails the run.
int main(int argc, char** argv) {
    bool exitCode = false;
    const int status = Run(argc, argv, exitCode);
    return steps::Finish("qorvexplim", status, qorvexplim::ExitStatus(qorvexplim::Outcome::StepFailed, exitCode));
}
