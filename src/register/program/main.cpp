// register: the Register program, headless. It loads its window (which writes the Explorer commands),
// prints the window and every box, runs the steps a person would take, and ends as OK ends it.
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "steps/HostUser.h"
#include "steps/Output.h"
#include "steps/Steps.h"
#include "platform/forms/User.h"
#include "platform/registry/Registry.h"
#include "platform/vb/Strings.h"
#include "register/frmRegister.h"
#include "register/frmVBError.h"
#include "register/modRegister.h"

namespace {

#ifndef QP_VERSION
// A build can define the version itself; this fallback only keeps --version compiling when it does
// not.
#define QP_VERSION ""
#endif

// register --help: every line fits in 80 columns; the steps are listed from their one table.
std::string Help() {
    // The first literals are wrapped in a std::string so that the + after them joins strings, not
    // pointers. UsageLines gets the indent and the width of 80, so a new step verb shows up here
    // without an edit.
    return std::string(
               "usage: register [--registry FILE] [STEP...]\n"
               "       register [--registry FILE] --script FILE\n"
               "The Register program: writes the Explorer commands \"Register Component\" and\n"
               "\"UnRegister Component\" for .dll and .ocx files, shows its window and every box,\n"
               "and runs the steps a person would take on them.\n"
               "options (--opt=value or --opt value):\n"
               "  --registry FILE   the registry store (default $QORVEXPLIM_REGISTRY, else\n"
               "                    ~/.config/qorvexplim/registry.db)\n"
               "  --script FILE     the steps, one per line ('#' starts a comment line)\n"
               "  -h, --help        this text\n"
               "  --version         the version\n"
               "steps (one per argument, or one per line of the script), on its window:\n") +
           steps::UsageLines(steps::StepKind::Dialog, "  ", 80) + "answering the box or file dialog it shows:\n" +
           steps::UsageLines(steps::StepKind::Answer, "  ", 80) + "More: man register.\n";
}

// A usage error: one line saying what is wrong, and where to read more.
int Usage(const std::string& problem) {
    // The text is printed unchanged, so callers hand it over in UTF-8; AddStep converts its error
    // texts for that reason.
    std::cerr << "register: " << problem << "\nTry 'register --help'.\n";
    // 2 marks a command line, script step or store path that was refused; a run that started and
    // failed returns 1.
    return 2;
}

// Takes text in the system's code page and converts it for the terminal, unlike Usage.
void Note(const std::string& text) { std::cerr << "register: " << vb::ToUtf8(text) << "\n"; }

// Adds one step (arriving in UTF-8, kept in the system's code page); "" or the problem.
std::string AddStep(std::deque<steps::Step>& steps, const std::string& where, const std::string& textUtf8) {
    const std::string text = vb::FromUtf8(textUtf8);
    std::string error;
    auto words = steps::SplitWords(text, error);
    if (!words) return where + ": " + vb::ToUtf8(error);
    // A blank argument adds no step and is no error.
    if (words->empty()) return {};
    (*words)[0] = steps::Lower((*words)[0]);
    // The words are moved into the step here, so the checks below read step.words; the local words
    // are spent. Both spellings of the text are kept: code page to act on, UTF-8 for messages.
    steps::Step step{where, text, std::move(*words), textUtf8};
    if (!steps::IsDialogVerb(step.words[0]) && !steps::IsAnswerVerb(step.words[0]))
        return where + " (" + textUtf8 + "): the Register program takes only steps on its window and boxes";
    // CheckStep gives back an empty text for a well-formed step, otherwise a description of what
    // it wanted.
    if (auto expected = steps::CheckStep(step); !expected.empty())
        return where + " (" + textUtf8 + "): expected " + vb::ToUtf8(expected);
    // A step joins the queue only after every check, and Run stops at the first problem, so a
    // mistake in the last step is found before the first one runs.
    steps.push_back(std::move(step));
    return {};
}

// The folder of the running program, e.g. /usr/bin for /usr/bin/register. The /proc link names the
// real file however the program was called.
std::string ProgramFolder(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without the link, argv[0] is taken relative to the current folder. Both calls report through
    // ec instead of throwing; if this one fails too, the result is empty.
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path().string();
}

// Everything that can be refused (options, steps, the store) is settled before the window is
// loaded, because loading it already writes the Explorer commands.
int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string registryFile, script;
    std::deque<steps::Step> steps;
    std::vector<std::string> stepArgs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The name ends at the first '=', so "--script=a=b" gives the option --script and the
        // value "a=b". Without '=' the whole argument is the name.
        const std::string option = a.substr(0, a.find('='));
        if (option == "--registry" || option == "--script") {
            std::string value;
            if (option != a) {
                value = a.substr(option.size() + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as it is, even if it looks like an option:
                // "--registry --help" names a file called --help.
                value = args[++i];
            } else {
                return Usage("the option " + option + " needs a value");
            }
            // No empty value gets past this point, so an empty registryFile or script below means
            // that the option was not given.
            if (value.empty()) return Usage("the option " + option + " needs a value");
            (option == "--registry" ? registryFile : script) = value;
        } else if (a == "--help" || a == "-h") {
            std::cout << Help();
            return 0;
        } else if (a == "--version") {
            std::cout << "register " << QP_VERSION << "\n";
            return 0;
        } else if (a.size() > 1 && a[0] == '-' && a.rfind("--", 0) == 0) {
            return Usage("unknown option " + option);
        } else {
            stepArgs.push_back(a);
        }
    }
    if (!script.empty()) {
        if (!stepArgs.empty()) return Usage("steps come from the script or from the command line, not both");
        std::ifstream in(script, std::ios::binary);
        if (!in) {
            Note("the script \"" + script + "\" cannot be read");
            return 1;
        }
        std::string line;
        long number = 0;
        while (std::getline(in, line)) {
            // Blank and comment lines count too, so the number in a message is the one an editor
            // shows.
            ++number;
            // Scripts with CR LF line ends read like those with LF alone.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto first = line.find_first_not_of(" \t");
            // A '#' starts a comment only as the first mark after blanks; later in a line it
            // belongs to the step.
            if (first == std::string::npos || line[first] == '#') continue;
            if (auto e = AddStep(steps, script + ":" + std::to_string(number), line); !e.empty()) return Usage(e);
        }
    } else {
        for (std::size_t k = 0; k < stepArgs.size(); ++k)
            if (auto e = AddStep(steps, "step " + std::to_string(k + 1), stepArgs[k]); !e.empty()) return Usage(e);
    }

    // A store the person names must lie in a folder that exists: a mistyped path is refused, not made.
    const char* fromEnvironment = std::getenv("QORVEXPLIM_REGISTRY");
    // The option wins over the environment variable. With neither, the name is empty and the check
    // below is skipped.
    const std::string named = !registryFile.empty() ? registryFile : fromEnvironment ? fromEnvironment : "";
    if (const std::string problem = named.empty() ? "" : registry::StorePathProblem(named); !problem.empty())
        return Usage(problem);
    try {
        if (!registryFile.empty()) registry::UseStore(registry::OpenStore(registryFile));
        // The result is dropped on purpose: asking for the store inside the try lets an exception
        // from it end the run with a message before any window exists.
        registry::CurrentStore();
    } catch (const std::exception& e) {
        Note(e.what());
        return 1;
    }

    modRegister::StartProgram(ProgramFolder(argv[0]));
    comregtool::InstallErrorForm();
    const steps::Printer printer;
    // The loop below ends only because acting on the window takes steps off this same queue.
    steps::HostUser user(steps, false, printer);
    // The order of declaration matters: locals are destroyed in reverse, so the window goes before
    // the scope and the scope before the user it refers to.
    forms::UserScope scope(user);
    user.SetCurrent("start");
    std::string failure;
    comregtool::frmRegister window;
    window.Show(forms::vbModeless);
    if (auto f = user.TakeFailure(); !f.empty()) failure = f;
    user.PrintChangedWindows();
    // Each turn needs a window that is still loaded and visible; the first failure ends the loop,
    // including one met while the window was loading.
    while (failure.empty() && !steps.empty() && window.IsLoaded() && window.Visible()) {
        // With an answer at the front and no box open, the script and the program are out of step,
        // so the run stops instead of skipping it.
        if (!steps::IsDialogVerb(steps.front().words[0])) {
            const steps::Step& s = steps.front();
            failure = s.where + " (" + s.text + "): no message box is shown to answer";
            break;
        }
        user.ActOn(window);
        if (auto f = user.TakeFailure(); !f.empty()) failure = f;
    }
    // Steps left over without a failure can only mean that the window went away first.
    if (failure.empty() && !steps.empty()) failure = "the window was closed before the step " + steps.front().text;
    // The program ends as OK ends it.
    if (window.IsLoaded()) vb::Quietly([&] { window.Unload(); });
    window.Release();
    if (!failure.empty()) {
        Note(failure);
        return 1;
    }
    // Read after the steps, so if a step failed as well, only the step is reported.
    if (window.ConfigureFailed()) {
        Note("the Explorer commands could not be written");
        return 1;
    }
    return 0;
}

}  // namespace

// A write to standard output or error that failed fails the run.
int main(int argc, char** argv) { return steps::Finish("register", Run(argc, argv)); }
