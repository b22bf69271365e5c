// qorvexplim: the host that plays the IDE for the add-in on real VB6 projects.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AddInLibrary.h"
#include "app/Menus.h"
#include "app/Session.h"
#include "app/SettingsCommand.h"
#include "app/Steps.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"
#include "platform/vb/Strings.h"
#include "shared/Globals.h"

#if defined(__SANITIZE_ADDRESS__)
// The program and the add-in library it loads both hold the platform layer; the program's copy serves
// both (the library's is interposed), which the address sanitizer would report as a duplicate definition.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=0"; }
#endif

namespace {

constexpr const char* kUsage =
    "usage: qorvexplim [OPTIONS] PROJECT.vbp|GROUP.vbg [STEP...]\n"
    "       qorvexplim [OPTIONS] --script FILE PROJECT...\n"
    "       qorvexplim [OPTIONS] menus PROJECT...\n"
    "       qorvexplim [OPTIONS] settings list|get|set|delete|export|import|reset ...\n"
    "       qorvexplim [OPTIONS] register|unregister\n"
    "options:\n"
    "  --registry FILE   the registry store (default $QORVEXPLIM_REGISTRY, else ~/.config/qorvexplim/registry.db)\n"
    "  --addin-dir DIR   the add-in's folder (templates, events lists, help)\n"
    "  --dry-run         save nothing; print a unified diff of what would change\n"
    "  --answers         fail when a message box or dialog comes without an answer in the steps\n"
    "steps (one per argument, or one per line of the script):\n"
    "  select COMP | caret COMP LINE COL | selection COMP L1 C1 L2 C2 | proc COMP PROCEDURE\n"
    "  controls FORM CTL... | click \"BAR/CAPTION/...\" | hotkey Ctrl+Shift+KEY | timer [MS] | clipboard\n"
    "  after a step that opens a dialog: set CTL VALUE | type CTL KEYS | press CTL | dblclick CTL\n"
    "      choose CTL ITEM | check CTL [ITEM] | uncheck CTL [ITEM] | focus CTL | key CODE [SHIFT] | close\n"
    "  after a step that shows a box: answer Yes|No|OK|Cancel|Abort|Retry|Ignore | input TEXT\n"
    "      input-cancel | file PATH | dialog-cancel\n";

int Usage(const std::string& problem) {
    std::cerr << "qorvexplim: " << problem << "\n" << kUsage;
    return 2;
}

// Adds one step; "" when well-formed, else the message (UTF-8). The step arrives in UTF-8 and is kept in
// the system's code page, as the names it is compared with are.
std::string AddStep(std::deque<app::Step>& steps, const std::string& whereUtf8, const std::string& textUtf8) {
    std::string where = vb::FromUtf8(whereUtf8);
    const std::string text = vb::FromUtf8(textUtf8);
    std::string error;
    auto words = app::SplitWords(text, error);
    if (!words) return vb::ToUtf8(where + ": " + error);
    if (words->empty()) return {};
    for (char& c : (*words)[0]) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    app::Step step{std::move(where), text, std::move(*words)};
    if (auto expected = app::CheckStep(step); !expected.empty())
        return vb::ToUtf8(step.where + " (" + text + "): expected " + expected);
    steps.push_back(std::move(step));
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    registry::SetWaitNotice([](const std::string& text) { std::cerr << "qorvexplim: " << text << "\n" << std::flush; });
    app::Options options;
    std::string registryFile, script;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)name;
            return args[++i];
        };
        if (!rest.empty() && rest[0] == "settings") {
            rest.push_back(a);  // everything after "settings" is its own
        } else if (a == "--registry") {
            auto v = value("--registry");
            if (!v || v->empty()) return Usage("--registry needs a FILE (an empty path is none)");
            registryFile = *v;
        } else if (a == "--addin-dir") {
            auto v = value("--addin-dir");
            if (!v) return Usage("--addin-dir needs a DIR");
            globals::SetAddInFolder(*v);
        } else if (a == "--script") {
            auto v = value("--script");
            if (!v) return Usage("--script needs a FILE");
            script = *v;
        } else if (a == "--dry-run") {
            options.dryRun = true;
        } else if (a == "--answers") {
            options.strictAnswers = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a.size() > 1 && a[0] == '-' && rest.empty()) {
            return Usage("unknown option " + a);
        } else {
            rest.push_back(a);
        }
    }
    if (rest.empty()) return Usage("a project, or one of menus, settings, register, unregister");

    if (!registryFile.empty()) {
        try {
            registry::UseStore(registry::OpenStore(registryFile));
        } catch (const std::exception& e) {
            std::cerr << "qorvexplim: " << e.what() << "\n";
            return 1;
        }
    }

    const std::string command = rest[0];
    if (command == "settings") return app::SettingsCommand({rest.begin() + 1, rest.end()});
    if (command == "register" || command == "unregister") {
        if (rest.size() != 1) return Usage(command + " takes no arguments");
        return app::RegisterAddIn(command == "unregister");
    }
    if (command == "menus") {
        if (rest.size() < 2) return Usage("menus needs a PROJECT");
        return app::PrintMenus({rest.begin() + 1, rest.end()});
    }

    if (!script.empty()) {
        options.projects = rest;
        std::ifstream in(script, std::ios::binary);
        if (!in) {
            std::cerr << "qorvexplim: the script \"" << script << "\" cannot be read\n";
            return 1;
        }
        std::string line;
        long number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            if (auto e = AddStep(options.steps, script + ":" + std::to_string(number), line); !e.empty()) return Usage(e);
        }
    } else {
        options.projects = {rest[0]};
        for (std::size_t k = 1; k < rest.size(); ++k)
            if (auto e = AddStep(options.steps, "step " + std::to_string(k), rest[k]); !e.empty()) return Usage(e);
    }
    for (const auto& p : options.projects) {
        const auto dot = p.rfind('.');
        const std::string ext = dot == std::string::npos ? "" : p.substr(dot);
        if (ext != ".vbp" && ext != ".vbg" && ext != ".VBP" && ext != ".VBG")
            return Usage("\"" + p + "\" is not a project (.vbp) or group (.vbg) file");
    }
    return app::RunSession(std::move(options));
}
