// One run of the IDE: the projects opened, the add-in loaded from its registered library and connected as
// an IDE that starts with it, the steps, shutdown and disconnection, and the saving of what changed.
//
// Where the parts of a run live:
//   Ide.h           the projects opened from disk; the add-in connected to them
//   AddInLibrary.h  the add-in library registered, found through the registry, created by its factory
//   HostUser.h      the person at the screen: boxes and dialogs printed and answered from the steps
//   StepRunner.h    the steps that act in the IDE (select, caret, click, hotkey, timer ...)
//   Changes.h       the files a run changed; Preview.h their patch for --dry-run (UnifiedDiff.h)
//   ProgressLine.h  a tool's progress form as a live line on a terminal
//   Menus.h         qorvexplim menus
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "steps/Output.h"
#include "steps/Steps.h"
#include "platform/vb/CodePage.h"

namespace qorvexplim {

struct Options {
    bool dryRun = false;
    bool strictAnswers = false;  // --answers: a box or dialog without an answer fails the step
    bool quiet = false;          // --quiet: renderings, box texts and step echoes only for a step that fails
    bool interactive = false;    // the steps are read at a prompt (no steps on a terminal, or --interactive)
    bool exitCode = false;       // --exit-code (with --dry-run): 1 when the run would change a file
    bool fromScript = false;     // the steps came from --script (perhaps none)
    steps::RowFormat rows = steps::RowFormat::Table;  // --format
    bool verbose = false;        // --verbose: how each project's code page was chosen is said
    const vb::CodePage* codePage = nullptr;  // --code-page, or the host's setting; else each project's own
    std::vector<std::string> projects;
    std::deque<steps::Step> steps;
};

// The exit statuses of a run. Without --exit-code a run that failed, whatever failed, gives 1. With it, a
// CI job can tell the outcomes apart, as with git diff --exit-code: 1 says only that the check found
// something, and a run that could not check says why with a status of its own.
enum class Outcome {
    Done,         // every step ran (and, with --exit-code, found nothing)
    Found,        // with --exit-code: a file would change, or the Standards Monitor found controls off its standards
    StepFailed,   // a step, the add-in's connection or shutdown, or the run's output failed
    NotOpened,    // a project, the --script file or the settings store could not be opened or read
};
inline constexpr int kUsageStatus = 2;  // bad usage: one line saying what is wrong
int ExitStatus(Outcome outcome, bool exitCode);

// How a run with the options prints (quiet under --dry-run, its standard output is the patch alone).
steps::OutputMode OutputOf(const Options& options);

// Runs a session, printing through `printer`; answers the exit status.
int RunSession(Options options, steps::Printer& printer);

}  // namespace qorvexplim
