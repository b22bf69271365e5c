// qorvexplim: the host that plays the IDE for the add-in on real VB6 projects.
#include <getopt.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/AddInLibrary.h"
#include "app/Menus.h"
#include "app/Output.h"
#include "app/ScriptFile.h"
#include "app/Session.h"
#include "app/SettingsCommand.h"
#include "app/SourceSafeCommand.h"
#include "app/Steps.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"
#include "platform/vb/Strings.h"

#ifndef QP_VERSION
// A definition from the build wins; this fallback only keeps the file compiling without one.
#define QP_VERSION ""
#endif

namespace {

// The adjacent literals form one string. An option added here also needs a value in OptionId, a
// row in kOptions and a case in Run, and the exit statuses in the last line are the ones Run and
// Usage return.
constexpr const char* kHelp =
    "usage: qorvexplim [OPTIONS] PROJECT.vbp|GROUP.vbg [STEP...]\n"
    "       qorvexplim [OPTIONS] --script FILE PROJECT...\n"
    "       qorvexplim [OPTIONS] menus [--all] PROJECT...  (--all: every Add-Ins item, on or off, and its setting)\n"
    "       qorvexplim [OPTIONS] settings list|get|set|delete|export|import|reset ...\n"
    "       qorvexplim [OPTIONS] register|unregister\n"
    "       qorvexplim sourcesafe create FOLDER PROJECT.vbp USER | checkout INI USER ITEM...  (password on stdin)\n"
    "options (--opt=value or --opt value; '--' ends the options):\n"
    "  --registry FILE   the registry store (default $QORVEXPLIM_REGISTRY, else ~/.config/qorvexplim/registry.db)\n"
    "  --addin-dir DIR   the add-in's folder (templates, events lists, help)\n"
    "  --script FILE     the steps, one per line ('#' starts a comment line)\n"
    "  --dry-run         save nothing; print a unified diff of what would change\n"
    "  --answers         fail when a message box or dialog comes without an answer in the steps\n"
    "  -q, --quiet       print windows, boxes and steps only for a step that fails (--dry-run: only the diff)\n"
    "  -h, --help        this text\n"
    "  --version         the version\n"
    "steps (one per argument, or one per line of the script):\n"
    "  select COMP | caret COMP LINE COL | selection COMP L1 C1 L2 C2 | proc COMP PROCEDURE\n"
    "  controls FORM CTL... | click \"BAR/CAPTION/...\" | hotkey Ctrl+Shift+KEY | timer [MS] | clipboard [\"TEXT\"]\n"
    "  after a step that opens a dialog: set CTL VALUE | type CTL KEYS | press CTL | dblclick CTL\n"
    "      choose CTL ITEM | check CTL [ITEM] | uncheck CTL [ITEM] | focus CTL | key CODE [SHIFT] | close\n"
    "  after a step that shows a box: answer Yes|No|OK|Cancel|Abort|Retry|Ignore | input TEXT\n"
    "      input-cancel | file PATH | dialog-cancel\n"
    "exit status: 0 every step ran, 1 a step or the run failed (a tool refused, nothing saved), 2 bad usage\n";

// A usage error: one line saying what is wrong, and where to read more.
int Usage(const std::string& problem) {
    std::cerr << "qorvexplim: " << problem << "\nTry 'qorvexplim --help'.\n";
    return 2;
}

// Adds one step; "" when well-formed, else the message (UTF-8). The step arrives in UTF-8 and is kept in
// the system's code page, as the names it is compared with are.
std::string AddStep(std::deque<app::Step>& steps, const std::string& whereUtf8, const std::string& textUtf8) {
    // Both strings are converted before any check, so each message below is composed in one
    // encoding and turned back into UTF-8 once, as a whole.
    std::string where = vb::FromUtf8(whereUtf8);
    const std::string text = vb::FromUtf8(textUtf8);
    std::string error;
    auto words = app::SplitWords(text, error);
    if (!words) return vb::ToUtf8(where + ": " + error);
    // A step without words is accepted and adds nothing, so an empty argument is not an error.
    if (words->empty()) return {};
    (*words)[0] = app::Lower((*words)[0]);
    // `where` is moved from here on, which is why the message below reads step.where; `text` is
    // copied and can still be used.
    app::Step step{std::move(where), text, std::move(*words)};
    if (auto problem = app::CheckStep(step); !problem.empty())
        return vb::ToUtf8(step.where + " (" + text + "): " + problem);
    // Reached only by a step that passed CheckStep, so a refused one leaves the list as it was.
    steps.push_back(std::move(step));
    return {};
}

// The values start at 1 because an optopt of 0 marks an unknown long option in Run. They share one
// switch with the letters 'h' and 'q', so they must not reach those character codes.
enum OptionId { kRegistry = 1, kAddInDir, kScript, kDryRun, kAnswers, kVersion };


// Works in a fixed order: options, then the command or the projects with their steps, then the
// script, then the registry store, and last the one command or session to run. Everything that can
// be refused as bad usage is refused before a store is opened.
int Run(int argc, char** argv) {
    os::KeepHeap();
    registry::SetWaitNotice([](const std::string& text) { std::cerr << "qorvexplim: " << text << "\n" << std::flush; });
    app::Options options;
    std::string registryFile, script, addInDir;
    // With a null flag field getopt_long returns the last field of the row. --quiet and --help
    // return the letters of their short forms, so one case serves both spellings, and the row of
    // zeros ends the table.
    static const option kOptions[] = {{"registry", required_argument, nullptr, kRegistry},
                                      {"addin-dir", required_argument, nullptr, kAddInDir},
                                      {"script", required_argument, nullptr, kScript},
                                      {"dry-run", no_argument, nullptr, kDryRun},
                                      {"answers", no_argument, nullptr, kAnswers},
                                      {"quiet", no_argument, nullptr, 'q'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, kVersion},
                                      {nullptr, 0, nullptr, 0}};
    opterr = 0;  // the messages are ours: one line and the hint
    // '+': the options end at the first word that is not one, so the words of a command
    // (settings set SECTION NAME -1) and the steps are never taken for options.
    for (;;) {
        // Taken before the call, because getopt_long moves optind past the word it reads. `given`
        // is then the word as typed, and cutting it at '=' turns "--registry=x" into "--registry"
        // for the messages.
        const int previous = optind;
        // The ':' after the '+' makes a missing value come back as ':' instead of '?', so the two
        // mistakes get different messages.
        const int id = getopt_long(argc, argv, "+:hq", kOptions, nullptr);
        if (id == -1) break;
        const std::string given = previous < argc ? argv[previous] : "";
        switch (id) {
            case kRegistry:
            case kAddInDir:
            case kScript:
                // getopt_long accepts "--registry=" and hands over an empty value; it is refused
                // here, so an empty string in the three variables below can only mean that the
                // option was not given.
                if (!*optarg) return Usage("the option " + given.substr(0, given.find('=')) + " needs a value");
                (id == kRegistry ? registryFile : id == kAddInDir ? addInDir : script) = optarg;
                break;
            case kDryRun: options.dryRun = true; break;
            case kAnswers: options.strictAnswers = true; break;
            case 'q': options.quiet = true; break;
            // Answers at once, in the middle of the parsing: a bad option before --help is still
            // refused, one after it is never looked at.
            case 'h': std::cout << kHelp; return 0;
            case kVersion: std::cout << "qorvexplim " << QP_VERSION << "\n"; return 0;
            case ':': return Usage("the option " + given.substr(0, given.find('=')) + " needs a value");
            default:
                // A word may bundle several letters, so the letter comes from optopt: "-qz" is
                // reported as -z.
                if (given.rfind("--", 0) != 0) return Usage("unknown option -" + std::string(1, static_cast<char>(optopt)));
                // For a known option that takes no value, such as "--dry-run=1", getopt_long
                // leaves the option's own id in optopt; for an unknown name it leaves 0.
                if (optopt != 0) return Usage("the option " + given.substr(0, given.find('=')) + " takes no value");
                return Usage("unknown option " + given.substr(0, given.find('=')));
        }
    }
    std::vector<std::string> rest(argv + optind, argv + argc);
    if (rest.empty()) return Usage("a project, or one of menus, settings, register, unregister, is needed");

    const std::string command = rest[0];
    bool allItems = false;  // menus --all
    const bool isCommand = command == "settings" || command == "register" || command == "unregister" ||
                           command == "menus" || command == "sourcesafe";
    if (command == "register" || command == "unregister") {
        if (rest.size() != 1) return Usage(command + " takes no arguments");
    } else if (command == "menus") {
        if (rest.size() > 1 && rest[1] == "--all") {
            allItems = true;
            // Without the flag the list is again the command followed by its projects. "menus
            // --all" alone shrinks from two words to one and is refused by the next check.
            rest.erase(rest.begin() + 1);
        }
        if (rest.size() < 2) return Usage("menus needs a PROJECT");
    } else if (command == "settings" || command == "sourcesafe") {
        // its own words are checked by the command
    } else if (!script.empty()) {
        // With a script every remaining word is a project; without one only the first is, and the
        // others are steps.
        options.projects = rest;
    } else {
        options.projects = {rest[0]};
        for (std::size_t k = 1; k < rest.size(); ++k)
            if (auto e = AddStep(options.steps, "step " + std::to_string(k), rest[k]); !e.empty()) return Usage(e);
    }
    if (command == "menus") options.projects = {rest.begin() + 1, rest.end()};
    for (const auto& p : options.projects) {
        // Only the text from the last dot counts, in any letter case: "Demo.VBP" passes, while
        // "my.dir/project" yields ".dir/project" and is refused.
        const auto dot = p.rfind('.');
        const std::string ext = app::Lower(dot == std::string::npos ? "" : p.substr(dot));
        if (ext != ".vbp" && ext != ".vbg") return Usage("\"" + p + "\" is not a project (.vbp) or group (.vbg) file");
    }
    // A script belongs to a session; beside one of the commands it is not read.
    if (!script.empty() && !isCommand) {
        std::vector<std::string> lines;
        if (const std::string problem = app::ReadScript(script, lines); !problem.empty()) {
            std::cerr << "qorvexplim: " << problem << "\n";
            // An unreadable script is a failed run, not bad usage, hence 1; a malformed step
            // inside it gives 2.
            return 1;
        }
        // Skipped lines still advance k, so a message names the line as an editor counts it: the
        // third line of steps.txt is "steps.txt:3".
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::string& line = lines[k];
            // The first character that is not a blank decides, so an indented '#' also starts a
            // comment.
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            if (auto e = AddStep(options.steps, script + ":" + std::to_string(k + 1), line); !e.empty()) return Usage(e);
        }
    }

    // The add-in reads its folder when it loads.
    if (!addInDir.empty()) ::setenv("QORVEXPLIM_ADDIN_FOLDER", addInDir.c_str(), 1);
    // A store the person names must lie in a folder that exists: a mistyped path is refused, not made.
    const char* fromEnvironment = std::getenv("QORVEXPLIM_REGISTRY");
    // The option wins over the environment. An environment variable set to nothing counts as not
    // set, and with neither there is no path to check.
    const std::string named = !registryFile.empty() ? registryFile : fromEnvironment ? fromEnvironment : "";
    if (const std::string problem = named.empty() ? "" : registry::StorePathProblem(named); !problem.empty())
        return Usage(problem);
    // Only a store named by the option is opened here; for one named by the environment just the
    // path has been checked. This must come before the commands below, so that they work on the
    // chosen store.
    if (!registryFile.empty()) {
        try {
            registry::UseStore(registry::OpenStore(registryFile));
        } catch (const std::exception& e) {
            std::cerr << "qorvexplim: " << e.what() << "\n";
            return 1;
        }
    }

    if (command == "settings") return app::SettingsCommand({rest.begin() + 1, rest.end()});
    if (command == "sourcesafe") return app::SourceSafeCommand({rest.begin() + 1, rest.end()}, std::cin);
    if (command == "register" || command == "unregister") return app::RegisterAddIn(command == "unregister");
    if (command == "menus") return app::PrintMenus(options.projects, allItems);
    // The last use of `options`, so the projects and steps are moved rather than copied.
    return app::RunSession(std::move(options));
}

}  // namespace

// A write to standard output or error that failed (qorvexplim --version >/dev/full) fails the run.
int main(int argc, char** argv) { return app::Finish("qorvexplim", Run(argc, argv)); }
