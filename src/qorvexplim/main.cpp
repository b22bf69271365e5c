// qorvexplim: the host that plays the IDE for the add-in on real VB6 projects.
#include <getopt.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "qorvexplim/AddInLibrary.h"
#include "qorvexplim/Help.h"
#include "qorvexplim/Menus.h"
#include "steps/Output.h"
#include "qorvexplim/ScriptFile.h"
#include "qorvexplim/Session.h"
#include "qorvexplim/SettingsCommand.h"
#include "qorvexplim/SourceSafeCommand.h"
#include "qorvexplim/StoreChanges.h"
#include "steps/Steps.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"
#include "platform/vb/Strings.h"

#ifndef QP_VERSION
#define QP_VERSION ""
#endif

namespace {

// A usage error: one line saying what is wrong, and where to read more.
int Usage(const std::string& problem) { return qorvexplim::UsageError(problem); }

// Adds one step; "" when well-formed, else the message (UTF-8). The step arrives in UTF-8 and is kept in
// the system's code page, as the names it is compared with are.
std::string AddStep(std::deque<steps::Step>& steps, const std::string& whereUtf8, const std::string& textUtf8) {
    std::string where = vb::FromUtf8(whereUtf8);
    const std::string text = vb::FromUtf8(textUtf8);
    std::string error;
    auto words = steps::SplitWords(text, error);
    if (!words) return vb::ToUtf8(where + ": " + error);
    if (words->empty()) return {};
    (*words)[0] = steps::Lower((*words)[0]);
    steps::Step step{std::move(where), text, std::move(*words)};
    if (auto problem = steps::CheckStep(step); !problem.empty())
        return vb::ToUtf8(step.where + " (" + text + "): " + problem);
    steps.push_back(std::move(step));
    return {};
}

// Runs a command that changes the store; under --dry-run (on the store's private copy) says each change
// it would make, on standard error.
int Previewed(bool dryRun, const std::function<int()>& command) {
    if (!dryRun) return command();
    const auto before = registry::EntriesOfStore();
    const int status = command();
    if (status != 0) return status;
    const auto changes = qorvexplim::StoreChanges(before, registry::EntriesOfStore());
    for (const auto& line : changes) steps::Note("--dry-run: " + vb::ToUtf8(line));
    steps::Note(changes.empty() ? "--dry-run: nothing would change"
                              : "--dry-run: " + std::to_string(changes.size()) + " change(s) to the registry store " +
                                    registry::CurrentStore()->Path() + "; nothing saved");
    return status;
}

// The commands, as the message for a missing project names them.
constexpr const char* kCommands[] = {"menus", "settings", "sourcesafe", "register", "unregister", "help"};

bool IsCommand(const std::string& word) {
    return std::find(std::begin(kCommands), std::end(kCommands), word) != std::end(kCommands);
}

// A word of a command or a step that is one of the options: it belongs before the project or command.
std::string OptionAfterProblem(const std::vector<std::string>& words, std::size_t from, const std::string& command) {
    for (std::size_t k = from; k < words.size(); ++k)
        if (!qorvexplim::OptionIn(words[k]).empty()) return qorvexplim::OptionAfter(words[k], command);
    return {};
}

int Run(int argc, char** argv) {
    os::KeepHeap();
    registry::SetWaitNotice([](const std::string& text) { std::cerr << "qorvexplim: " << text << "\n" << std::flush; });
    qorvexplim::Options options;
    std::string registryFile, script, addInDir;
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
        if (name == "registry" || name == "addin-dir" || name == "script") {
            if (!*optarg) return Usage("the option " + given.substr(0, given.find('=')) + " needs a value");
            (name == "registry" ? registryFile : name == "addin-dir" ? addInDir : script) = optarg;
        } else if (name == "dry-run") {
            options.dryRun = true;
        } else if (name == "answers") {
            options.strictAnswers = true;
        } else if (name == "quiet") {
            options.quiet = true;
        } else if (name == "help") {
            std::cout << qorvexplim::MainHelp();
            return 0;
        } else if (name == "version") {
            std::cout << "qorvexplim " << QP_VERSION << "\n";
            return 0;
        } else if (id == ':') {
            return Usage("the option " + given.substr(0, given.find('=')) + " needs a value");
        } else {
            if (given.rfind("--", 0) != 0) return Usage("unknown option -" + std::string(1, static_cast<char>(optopt)));
            if (optopt != 0) return Usage("the option " + given.substr(0, given.find('=')) + " takes no value");
            return Usage("unknown option " + given.substr(0, given.find('=')));
        }
    }
    std::vector<std::string> rest(argv + optind, argv + argc);
    if (rest.empty()) {
        std::string commands;
        for (const char* c : kCommands) commands += std::string(commands.empty() ? "" : ", ") + c;
        return Usage("a project, or one of " + commands + ", is needed");
    }

    const std::string command = rest[0];
    // A command's own help: "qorvexplim menus --help", "qorvexplim help menus".
    const bool asksHelp = rest.size() == 2 && (rest[1] == "--help" || rest[1] == "-h");
    if (command == "help" || (IsCommand(command) && asksHelp)) {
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
    bool allItems = false;  // menus --all
    const bool isCommand = IsCommand(command);
    if (command == "register" || command == "unregister") {
        if (auto problem = OptionAfterProblem(rest, 1, command); !problem.empty()) return Usage(problem);
        if (rest.size() != 1) return qorvexplim::UsageError(command + " takes no arguments", command);
    } else if (command == "menus") {
        if (rest.size() > 1 && rest[1] == "--all") {
            allItems = true;
            rest.erase(rest.begin() + 1);
        }
        if (auto problem = OptionAfterProblem(rest, 1, command); !problem.empty()) return Usage(problem);
        if (rest.size() < 2) return qorvexplim::UsageError("menus needs a PROJECT", "menus");
    } else if (command == "settings" || command == "sourcesafe") {
        // its own words are checked by the command
    } else if (!script.empty()) {
        if (auto problem = OptionAfterProblem(rest, 0, ""); !problem.empty()) return Usage(problem);
        options.projects = rest;
    } else {
        if (auto problem = OptionAfterProblem(rest, 1, ""); !problem.empty()) return Usage(problem);
        options.projects = {rest[0]};
        for (std::size_t k = 1; k < rest.size(); ++k)
            if (auto e = AddStep(options.steps, "step " + std::to_string(k), rest[k]); !e.empty()) return Usage(e);
    }
    if (command == "menus") options.projects = {rest.begin() + 1, rest.end()};
    for (const auto& p : options.projects) {
        const auto dot = p.rfind('.');
        const std::string ext = steps::Lower(dot == std::string::npos ? "" : p.substr(dot));
        if (ext != ".vbp" && ext != ".vbg") return Usage("\"" + p + "\" is not a project (.vbp) or group (.vbg) file");
    }
    if (!script.empty() && !isCommand) {
        std::vector<std::string> lines;
        if (const std::string problem = qorvexplim::ReadScript(script, lines); !problem.empty()) {
            std::cerr << "qorvexplim: " << problem << "\n";
            return 1;
        }
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::string& line = lines[k];
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            if (auto e = AddStep(options.steps, script + ":" + std::to_string(k + 1), line); !e.empty()) return Usage(e);
        }
    }

    // A command's usage errors come before the store is opened.
    if (command == "settings")
        if (const int status = qorvexplim::CheckSettingsUsage({rest.begin() + 1, rest.end()}); status != 0) return status;
    if (command == "sourcesafe")
        if (const int status = qorvexplim::CheckSourceSafeUsage({rest.begin() + 1, rest.end()}); status != 0) return status;

    // The add-in reads its folder when it loads.
    if (!addInDir.empty()) ::setenv("QORVEXPLIM_ADDIN_FOLDER", addInDir.c_str(), 1);
    // A store the person names must lie in a folder that exists: a mistyped path is refused, not made.
    const char* fromEnvironment = std::getenv("QORVEXPLIM_REGISTRY");
    const std::string named = !registryFile.empty() ? registryFile : fromEnvironment ? fromEnvironment : "";
    if (const std::string problem = named.empty() ? "" : registry::StorePathProblem(named); !problem.empty())
        return Usage(problem);
    // --dry-run writes nothing, for every command: the tools and commands ask the write hold, and the
    // store is a private copy in memory, so that every tool sees its own writes and none reaches the file.
    os::SetWritesHeld(options.dryRun);
    // Every command but sourcesafe works on the store, which is opened here: one that cannot be opened
    // (damaged, not a store) fails the command, naming the file. Opened later, on the first read, its
    // failure would read as an empty store: the add-in not registered, no settings to list.
    if (options.dryRun || !registryFile.empty() || command != "sourcesafe") {
        try {
            if (options.dryRun)
                registry::UseStore(
                    registry::Store::PrivateCopyOf(registryFile.empty() ? registry::DefaultStorePath() : registryFile));
            else if (!registryFile.empty())
                registry::UseStore(registry::OpenStore(registryFile));
            else
                registry::CurrentStore();
        } catch (const std::exception& e) {
            std::cerr << "qorvexplim: " << e.what() << "\n";
            return 1;
        }
    }

    if (command == "settings")
        return Previewed(options.dryRun, [&] { return qorvexplim::SettingsCommand({rest.begin() + 1, rest.end()}); });
    if (command == "sourcesafe") return qorvexplim::SourceSafeCommand({rest.begin() + 1, rest.end()}, std::cin);
    if (command == "register" || command == "unregister")
        return Previewed(options.dryRun, [&] { return qorvexplim::RegisterAddIn(command == "unregister"); });
    if (command == "menus") return qorvexplim::PrintMenus(options.projects, allItems);
    return qorvexplim::RunSession(std::move(options));
}

}  // namespace

// A write to standard output or error that failed (qorvexplim --version >/dev/full) fails the run.
int main(int argc, char** argv) { return steps::Finish("qorvexplim", Run(argc, argv)); }
