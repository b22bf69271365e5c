/*
 * Builds the help, usage and error texts of the command line and tells which words are program
 * options. The fixed parts are string constants, while the option list comes from one table and
 * the step lists from the steps module's own verbs, so those two follow their sources. The main
 * help and the session help share one step summary, and the long step text goes out only under its
 * topic. Nothing here changes after start-up, so the functions can be called in any order. All of
 * them return their text to the caller except the usage error, which writes to standard error and
 * returns an exit status.
 */
#include "qorvexplim/Help.h"

#include <array>
#include <iostream>

#include "steps/Steps.h"

namespace qorvexplim {
namespace {

// Reaches only steps::UsageLines. The constant texts and the option table are broken by hand at
// their \n, so another width here reflows the step lists and nothing else.
constexpr std::size_t kWidth = 80;

constexpr const char* kUsage =
    "usage: qorvexplim [OPTIONS] PROJECT.vbp|GROUP.vbg [STEP...]\n"
    "       qorvexplim [OPTIONS] --interactive PROJECT.vbp|GROUP.vbg\n"
    "       qorvexplim [OPTIONS] --script FILE PROJECT...\n"
    "       qorvexplim [OPTIONS] menus [--all] PROJECT...\n"
    "       qorvexplim [OPTIONS] settings list|get|set|delete|... (help settings)\n"
    "       qorvexplim [OPTIONS] register|unregister\n"
    "       qorvexplim [OPTIONS] sourcesafe create|checkout|checkin ...\n"
    "       qorvexplim help [TOPIC]\n"
    "Plays the VB6 IDE for the QorvexPlim add-in: opens the projects, runs the\n"
    "steps, saves what changed. To find a tool: qorvexplim menus --all PROJECT\n"
    "lists every Add-Ins item and toolbar button, on or off, with the setting that\n"
    "turns it on; a step clicks one with click \"Add-Ins/CAPTION\" (a menu item) or\n"
    "click \"Standard/TOOLTIP\" (a toolbar button). Given no steps on a terminal,\n"
    "it asks for them at a prompt (an interactive session).\n";

// Ends with a newline because the first line of OptionLines follows it directly in MainHelp.
constexpr const char* kOptionsHeading =
    "options (before the project or command; --opt=value or --opt value; '--' ends\n"
    "them):\n";

// The last line stops after "one of" and two blanks on purpose: MainHelp appends HelpTopics and
// the closing newline right there. Anything added to this text belongs above that line. The 2 for
// bad usage, the same with and without --exit-code, is what UsageError returns.
constexpr const char* kEnvironment =
    "environment:\n"
    "  QORVEXPLIM_REGISTRY  the settings store when --registry is not given\n"
    "  XDG_CONFIG_HOME      the default store's folder: $XDG_CONFIG_HOME/qorvexplim\n"
    "  XDG_CACHE_HOME       the Auto Documentor's work folder (default ~/.cache)\n"
    "  ODBCINI, ODBCSYSINI  the ODBC data sources of the database tools (unixODBC)\n"
    "  PAGER                the pager of the session's diff (else less -R)\n"
    "exit status: 0 every step ran; 1 a step or the run failed (nothing saved);\n"
    "2 bad usage. Under --dry-run --exit-code: 0 nothing would change; 1 a file\n"
    "would change, or the Standards Monitor's report lists controls off the\n"
    "standards; 2 bad usage; 3 a step or the run failed; 4 a project, the script\n"
    "or the store could not be opened.\n"
    "more: man qorvexplim, and qorvexplim help TOPIC, TOPIC one of\n  ";

constexpr const char* kMenus =
    "usage: qorvexplim [OPTIONS] menus PROJECT...\n"
    "       qorvexplim [OPTIONS] menus --all PROJECT...\n"
    "Connects the add-in to the projects as the IDE does and prints, tab-separated\n"
    "under a header line, each command bar control it creates:\n"
    "  bar, caption path, tooltip, group, visible, enabled\n"
    "With --all, every Add-Ins menu item and toolbar button it can create, on or\n"
    "off, with the setting that turns it on:\n"
    "  bar, caption path, tooltip, state, setting\n"
    "An item that is off is turned on with:\n"
    "  qorvexplim settings set Options SETTING True\n"
    "A step clicks a menu item with click \"Add-Ins/CAPTION\", a toolbar button\n"
    "without a caption with click \"Standard/TOOLTIP\".\n";

constexpr const char* kSettings =
    "usage: qorvexplim [OPTIONS] settings list [SECTION]\n"
    "       qorvexplim [OPTIONS] settings get SECTION NAME\n"
    "       qorvexplim [OPTIONS] settings set [--force] SECTION NAME VALUE\n"
    "       qorvexplim [OPTIONS] settings delete SECTION [NAME]\n"
    "       qorvexplim [OPTIONS] settings export [FILE]\n"
    "       qorvexplim [OPTIONS] settings import FILE\n"
    "       qorvexplim [OPTIONS] settings reset\n"
    "       qorvexplim [OPTIONS] settings names [SECTION]\n"
    "The add-in's settings in the store (--registry FILE, else $QORVEXPLIM_REGISTRY,\n"
    "else ~/.config/qorvexplim/registry.db):\n"
    "  list    the sections and their values: [SECTION], then NAME=VALUE lines\n"
    "  get     one value\n"
    "  set     one value; a section or name the add-in does not read is refused\n"
    "          (--force stores it all the same), a flag takes True or False,\n"
    "          a number a whole number\n"
    "  delete  one value, or a whole section\n"
    "  export  the settings as .reg text (on standard output without FILE)\n"
    "  import  a .reg file of keys below the settings root (at most 64 MB)\n"
    "  reset   every setting back to its first-run value\n"
    "  names   the sections the add-in reads, or the value names it reads in\n"
    "          SECTION (the completion offers them)\n";

constexpr const char* kSourceSafe =
    "usage: qorvexplim [OPTIONS] sourcesafe create FOLDER PROJECT.vbp USER\n"
    "       qorvexplim [OPTIONS] sourcesafe checkout INI USER ITEM...\n"
    "       qorvexplim [OPTIONS] sourcesafe checkin INI USER ITEM...\n"
    "  create    makes a SourceSafe database of the project in FOLDER\n"
    "            (FOLDER/srcsafe.ini, FOLDER/data.git) with the user USER\n"
    "  checkout  checks the items out for USER (ITEM as $/Project/file.frm)\n"
    "  checkin   checks the items in as USER, each from its working folder\n"
    "The user's password: asked on the terminal with echo off, else the first\n"
    "line of standard input. Under --dry-run nothing is made, checked out or in.\n";

// One text for two topics: TopicHelp gives it for register and for unregister.
constexpr const char* kRegister =
    "usage: qorvexplim [OPTIONS] register\n"
    "       qorvexplim [OPTIONS] unregister\n"
    "Registers the add-in library beside this program in the store, as its\n"
    "installer would (its classes and the IDE's add-in entry), or removes that\n"
    "registration. A run registers it by itself when the store has none.\n";

// The one table behind OptionLines, OptionIn and ProgramOptions: an entry added here is printed in
// the help and recognised as an option word, in the order it stands. The fields are the long name
// without its dashes, the short letter or 0 for none, the name of the value or "" for an option
// that takes none, and the help. The help starts at column 20 and is not wrapped by code, so each
// piece between \n may have at most 60 characters to stay within 80.
constexpr std::array kOptionTexts = {
    OptionText{"registry", 0, "FILE",
               "the settings store (default $QORVEXPLIM_REGISTRY, else\n~/.config/qorvexplim/registry.db)"},
    OptionText{"addin-dir", 0, "DIR", "the add-in's folder (templates, events lists, help)"},
    OptionText{"script", 0, "FILE", "the steps, one per line ('#' starts a comment line); - reads\nthem from standard input"},
    OptionText{"interactive", 'i', "",
               "read the steps at a prompt, with line editing, completion\nand history; a box or dialog without an answer "
               "is asked\nthere (the default with no steps on a terminal)"},
    OptionText{"dry-run", 0, "",
               "save nothing; print a unified diff of what would change\n(other commands: say what they would change)"},
    OptionText{"exit-code", 0, "",
               "with --dry-run: exit status 1 when the run would change a\nfile, 0 when it would not (as git diff --exit-code); a\nfailure 3, a project that cannot be opened 4"},
    OptionText{"answers", 0, "", "fail when a box or dialog comes without an answer"},
    OptionText{"quiet", 'q', "",
               "no windows or steps unless a step fails, a box left to its\ndefault as one line; a report tool's "
               "result as tab-separated\nrows (--dry-run: the diff)"},
    OptionText{"format", 0, "FORMAT",
               "how a report's rows are printed (implies --quiet): table\n(tab-separated under a header line, the "
               "default) or grep\n(FILE:LINE: TEXT, the member's file and its line)"},
    OptionText{"code-page", 0, "NAME",
               "the code page the projects' files are written in (1252,\n950 or big5, 936, 932, 1251, utf-8 ...); else the\n"
               "setting Host CodePage, else told from the files' bytes"},
    OptionText{"verbose", 0, "", "say how each project's code page was chosen"},
    OptionText{"help", 'h', "", "this text (help TOPIC: a command's own)"},
    OptionText{"version", 0, "", "the version"},
};

// Lays the option table out in two columns, one entry after the other, with a newline after each,
// so the result can be joined to the next text as it is.
std::string OptionLines() {
    std::string text;
    for (const auto& o : kOptionTexts) {
        std::string head = "  ";
        // The 0 of an option without a short letter has to be skipped, as appending it would put a
        // NUL character into the text.
        if (o.shortName) head += std::string("-") + o.shortName + ", ";
        head += "--" + std::string(o.name);
        if (!o.value.empty()) head += " " + std::string(o.value);
        // Pads to 20 columns but keeps at least one blank before the help. "  -i, --interactive"
        // has 19 characters and gets exactly one; "  -q, --quiet" has 13 and gets seven. A longer
        // head would push its own first help line to the right instead of running into it.
        head.resize(std::max<std::size_t>(head.size() + 1, 20), ' ');
        text += head;
        // The 20 blanks after a line break must equal the column above, or continued lines no
        // longer stand under the first.
        for (char c : o.help) text += c == '\n' ? std::string("\n") + std::string(20, ' ') : std::string(1, c);
        text += "\n";
    }
    return text;
}

// The steps with what each does, for help steps.
constexpr const char* kStepsHeading =
    "Each step is one argument (or one line of a --script file); its words are\n"
    "separated by blanks, and \"...\" or '...' keep blanks in one word. Inside\n"
    "\"...\", \"\" and \\\" are a quote (\"Status = \"\"active\"\"\", as in VB) and \\\\ a\n"
    "backslash; inside '...' every character stands as it is.\n";

// The later UsageLines calls have no steps:: and are still found there, because their StepKind
// argument belongs to that namespace.
std::string StepSummary() {
    return std::string("steps (one per argument, or one per line of the script; help steps: more):\n") +
           steps::UsageLines(steps::StepKind::Ide, "  ", kWidth) + "after a step that opens a dialog, on that dialog:\n" +
           UsageLines(steps::StepKind::Dialog, "  ", kWidth) +
           "after a step that shows a message box, input box or file dialog, its answer:\n" +
           UsageLines(steps::StepKind::Answer, "  ", kWidth);
}

// Goes through the whole verb table once for each kind, so the verbs are grouped by kind and keep
// the table's order within a group.
std::string StepDetails() {
    std::string text = kStepsHeading;
    const char* headings[] = {"in the IDE:\n", "on the dialog the step before opened:\n",
                              "answering the box or file dialog the step before showed:\n"};
    // The kind's number picks the heading, so Ide, Dialog and Answer must stay 0, 1 and 2 in the
    // enum. A new kind needs both a heading at its number and a place in this list, or its verbs
    // are left out.
    for (steps::StepKind kind : {steps::StepKind::Ide, steps::StepKind::Dialog, steps::StepKind::Answer}) {
        text += headings[static_cast<int>(kind)];
        for (const auto& v : steps::Verbs()) {
            if (v.kind != kind) continue;
            text += "  " + std::string(v.usage) + "\n      ";
            // Later lines of a description get the same six blanks as its first line.
            for (char c : v.what) text += c == '\n' ? std::string("\n      ") : std::string(1, c);
            text += "\n";
        }
    }
    return text;
}

// The topics as the help names them (unregister is register's too).
constexpr std::array<std::string_view, 5> kTopics = {"steps", "menus", "settings", "sourcesafe", "register"};

}  // namespace

// The leading std::string is needed, since two const char* cannot be added.
std::string MainHelp() {
    return std::string(kUsage) + kOptionsHeading + OptionLines() + StepSummary() + kEnvironment + HelpTopics() +
           "\n";
}

// The session words are written out by hand and must agree with what Conversation::Take accepts
// and kSessionWords completes.
std::string SessionHelp() {
    return StepSummary() +
           "the session's own words:\n"
           "  diff    the unified diff of what a save would write (through $PAGER)\n"
           "  save    saves every changed file (one save, as at the end of a run)\n"
           "  help    this text; qorvexplim help steps (in a shell) says more\n"
           "  quit    ends the session (it asks first when changes are not saved)\n"
           "Tab completes a step. Ctrl+C stops the step under way (undone, every change\n"
           "before it kept) or cancels the line; at an empty prompt a second Ctrl+C ends\n"
           "the session, as Ctrl+D and quit do. Ctrl+D with a dialog open cancels it.\n";
}

// The match is exact, letter case included, and an unknown topic gives nullopt. A new topic needs
// a line here as well as its name in kTopics, or the help names a topic that has no text.
std::optional<std::string> TopicHelp(std::string_view topic) {
    if (topic == "steps") return StepDetails();
    if (topic == "menus") return kMenus;
    if (topic == "settings") return kSettings;
    if (topic == "sourcesafe") return kSourceSafe;
    if (topic == "register" || topic == "unregister") return kRegister;
    return std::nullopt;
}

std::string HelpTopics() {
    std::string list;
    for (std::string_view t : kTopics) list += (list.empty() ? "" : ", ") + std::string(t);
    return list;
}

// The problem comes without a final newline. With the topic "settings" the hint reads 'qorvexplim
// settings --help', with an empty one 'qorvexplim --help'. A caller can hand the 2 on as its exit
// status.
int UsageError(const std::string& problem, std::string_view topic) {
    std::cerr << "qorvexplim: " << problem << "\nTry 'qorvexplim " << (topic.empty() ? "" : std::string(topic) + " ")
              << "--help'.\n";
    return 2;
}

// Gives the option a word spells, without any =VALUE, or "" when it is none. Short letters count
// only alone, so "-q" is found and "-qi" is not; long names must be complete, so "--reg" is not
// found.
std::string OptionIn(std::string_view word) {
    if (word.size() == 2 && word[0] == '-') {
        for (const auto& o : kOptionTexts)
            if (o.shortName && o.shortName == word[1]) return std::string(word);
        return {};
    }
    if (word.substr(0, 2) != "--") return {};
    // The count leaves out the two dashes: in "--registry=x" the '=' is at 10, so 8 characters are
    // taken, "registry".
    const std::string_view name = word.substr(2, word.find('=') == std::string_view::npos ? word.npos : word.find('=') - 2);
    for (const auto& o : kOptionTexts)
        if (o.name == name) return "--" + std::string(name);
    return {};
}

// Only words the message; an empty command means that the word followed a project.
std::string OptionAfter(std::string_view word, std::string_view command) {
    if (command.empty()) return "options go before the project: \"" + std::string(word) + "\" comes after it";
    return "options go before the command: \"" + std::string(word) + "\" comes after \"" + std::string(command) + "\"";
}

// The span points into the constant table, so it stays valid for the whole run and nothing is
// copied.
std::span<const OptionText> ProgramOptions() { return kOptionTexts; }

}  // namespace qorvexplim
