#include "qorvexplim/Session.h"

#include <optional>

#include "qorvexplim/Changes.h"
#include "qorvexplim/Conversation.h"
#include "qorvexplim/Help.h"
#include "qorvexplim/Ide.h"
#include "qorvexplim/Preview.h"
#include "qorvexplim/Save.h"
#include "qorvexplim/Screen.h"
#include "steps/Output.h"
#include "platform/os/System.h"
#include "platform/vb/Error.h"

namespace qorvexplim {
namespace {

// A run given no steps, off a terminal: what was opened, and where the tools and the steps are told.
void SayWhatWasOpened(const Options& options, const Ide& ide, const steps::Printer& printer) {
    std::size_t components = 0;
    for (const auto& project : *ide.Vbe()->VBProjects()) components += static_cast<std::size_t>(project->VBComponents()->Count());
    const std::string& first = options.projects.front();
    printer.NoteAsIs("opened " + Shown(first) + " (" + std::to_string(ide.Vbe()->VBProjects()->Count()) + " project(s), " +
                    std::to_string(components) + " component(s)) and gave it no steps: qorvexplim menus --all " + first +
                    " lists the tools, qorvexplim help steps the steps (on a terminal, or with --interactive, the "
                    "steps are asked for at a prompt)");
}

}  // namespace

int ExitStatus(Outcome outcome, bool exitCode) {
    switch (outcome) {
        case Outcome::Done: return 0;
        case Outcome::Found: return 1;
        case Outcome::StepFailed: return exitCode ? 3 : 1;
        case Outcome::NotOpened: return exitCode ? 4 : 1;
    }
    return 1;
}

steps::OutputMode OutputOf(const Options& options) {
    return {options.quiet, options.quiet && options.dryRun, options.rows};
}

int RunSession(Options options, steps::Printer& printer) {
    const auto failed = [&options] { return ExitStatus(Outcome::StepFailed, options.exitCode); };
    try {
        os::SetWritesHeld(options.dryRun);
        std::optional<Ide> opened;
        try {
            opened.emplace(options.projects, printer, options.codePage);
        } catch (const Failure& f) {
            printer.Note(f.what());
            return ExitStatus(Outcome::NotOpened, options.exitCode);
        } catch (const vb::Error& e) {
            printer.Note("error " + std::to_string(e.Number) + ": " + e.Description);
            return ExitStatus(Outcome::NotOpened, options.exitCode);
        }
        Ide& ide = *opened;
        if (options.verbose)
            for (const auto& note : ide.CodePageNotes()) printer.NoteAsIs(note);
        // The steps came in UTF-8: they are read in the projects' code page, as the names they give are
        // stored.
        for (auto& step : options.steps)
            if (auto problem = steps::ParseStep(step.where, step.utf8, step); !problem.empty()) return UsageError(problem);
        // The projects' model goes with the process: taken apart at the end of the session, it would free
        // every line and object of every module one at a time, a few percent of a whole-project run.
        os::KeepUntilExit(ide.Vbe());
        Screen screen(ide, options, printer);
        std::string failure;
        auto connection = ConnectAddIn(ide.Vbe(), screen.User(), failure);
        if (failure.empty() && options.interactive) return Converse(ide, screen, *connection, options);
        if (failure.empty() && options.steps.empty() && !options.fromScript) SayWhatWasOpened(options, ide, printer);
        if (failure.empty()) failure = screen.RunSteps(ide, options.steps);
        if (auto f = screen.ShutDown(*connection); failure.empty()) failure = f;
        if (!failure.empty()) return screen.Failed(failure);
        // The tools left every file they were asked to change, each after a box that said why: a run that
        // could do nothing of what it was asked is no success. (One that left some files and found nothing
        // to change in the others did what it could.)
        if (const long boxes = screen.User().ReadOnlyBoxes();
            boxes > 0 && EveryFileReadOnly(*ide.Vbe()) && Changes(*ide.Vbe()).empty()) {
            printer.Note("nothing changed: the tools left every file they were asked to change, as read-only or checked "
                        "in within source control (" + std::to_string(boxes) + " box(es) said so)");
            return failed();
        }
        if (!options.dryRun) return SaveChanges(*ide.Vbe(), printer);
        const std::size_t changed = PrintPatch(*ide.Vbe(), options.projects.front(), printer);
        const bool found = changed > 0 || screen.DeviationsListed();
        return ExitStatus(options.exitCode && found ? Outcome::Found : Outcome::Done, options.exitCode);
    } catch (const Failure& f) {
        printer.Note(f.what());
        return failed();
    } catch (const vb::Error& e) {
        printer.Note("error " + std::to_string(e.Number) + ": " + e.Description);
        return failed();
    } catch (const std::exception& e) {
        printer.Note(e.what());
        return failed();
    }
}

}  // namespace qorvexplim
