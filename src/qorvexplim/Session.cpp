#include "qorvexplim/Session.h"

#include <algorithm>
#include <csignal>
#include <iostream>

#include "qorvexplim/AddInLibrary.h"
#include "qorvexplim/Changes.h"
#include "steps/HostUser.h"
#include "qorvexplim/Ide.h"
#include "steps/Output.h"
#include "qorvexplim/Preview.h"
#include "qorvexplim/ProgressLine.h"
#include "qorvexplim/StepRunner.h"
#include "platform/forms/Form.h"
#include "platform/os/Interrupt.h"
#include "platform/os/Keys.h"
#include "platform/os/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/project_Conventions.h"

namespace qorvexplim {
namespace {

// How to see the progress form of the tool whose window a step acts on, for the line a long step gets.
std::string HowToSeeProgress() {
    const forms::Form* window = ShownDialog();
    if (!window) return {};
    std::string setting;
    try {
        setting = ProgressSetting(window->Name());
    } catch (const std::exception&) {
        return {};  // a library without the catalogue: the line says only that the step is at work
    }
    return setting.empty() ? "" : "its progress form shows with: qorvexplim settings set Options " + setting + " 1";
}

// The keys sent to the IDE reach its windows while the run lasts.
class KeysToIde {
public:
    explicit KeysToIde(const Ide& ide)
        : keyboard_(ide.Vbe(), os::CurrentKeyTarget()), previous_(os::SetKeyTarget(&keyboard_)) {}
    ~KeysToIde() { os::SetKeyTarget(previous_); }
    KeysToIde(const KeysToIde&) = delete;
    KeysToIde& operator=(const KeysToIde&) = delete;

private:
    vbide::IdeKeyboard keyboard_;
    os::KeyTarget* previous_;
};

// The person at the screen and the IDE's keyboard, from the connection to the save: the boxes and dialogs
// the tools show are printed and answered from the steps, and a long step gets a progress line.
class Screen {
public:
    Screen(const Ide& ide, Options& options)
        : keys_(ide), user_(options.steps, options.strictAnswers, options.quiet), scope_(user_), progress_(options.quiet) {
        user_.OnStep([this](const std::string& label) {
            if (progress_.Active()) progress_.StepBegins(label, HowToSeeProgress());
        });
    }
    steps::HostUser& User() { return user_; }

    // Runs the steps in turn; the first failure, or "" when every step ran.
    std::string RunSteps(Ide& ide, std::deque<steps::Step>& steps) {
        user_.NoteWindows();
        std::string failure = RunEach(ide, steps);
        progress_.StepBegins("", "");
        // Quiet, what the failing step showed is printed now.
        if (!failure.empty()) user_.ShowHeld();
        return failure;
    }

    // Begin-shutdown and disconnection; a failure during them, or "".
    std::string ShutDown(vbide::AddInConnection& connection) {
        user_.SetCurrent("shutdown");
        connection.Shutdown();
        WatchMissingTools(nullptr, nullptr);
        return user_.TakeFailure();
    }

    // Says why the run failed, with what the failing step showed, and that nothing was saved.
    int Failed(const std::string& failure) {
        user_.ShowHeld();
        steps::Note(failure);
        steps::Note("nothing was saved");
        return 1;
    }

private:
    std::string RunEach(Ide& ide, std::deque<steps::Step>& steps) {
        while (!steps.empty()) {
            if (steps::IsDialogVerb(steps.front().words[0])) {
                // Dialog steps after a step that left a modeless dialog open act on it.
                if (forms::Form* open = ShownDialog()) {
                    user_.ActOn(*open);
                    if (auto f = user_.TakeFailure(); !f.empty()) return f;
                    continue;
                }
            }
            const steps::Step step = std::move(steps.front());
            steps.pop_front();
            if (auto failure = RunOne(ide, step); !failure.empty()) return failure;
        }
        return {};
    }

    std::string RunOne(Ide& ide, const steps::Step& step) {
        const std::string label = step.where + " (" + step.text + ")";
        user_.SetCurrent(label);
        user_.Echo("> " + step.text);
        user_.StepBegins(label);
        std::string failure;
        try {
            os::KeepHeapAhead();
            RunStep(ide, user_, step);
            user_.PrintChangedWindows();
        } catch (const Failure& f) {
            failure = label + ": " + f.what();
        } catch (const vb::Error& e) {
            failure = label + ": error " + std::to_string(e.Number) + ": " + e.Description;
        }
        if (auto f = user_.TakeFailure(); failure.empty()) failure = f;
        return failure;
    }

    KeysToIde keys_;
    steps::HostUser user_;
    forms::UserScope scope_;
    ProgressLine progress_;
};

// Whether no file of a component of the open projects can be changed (read-only, or checked in).
bool EveryFileReadOnly(const vbide::VBE& vbe) {
    for (const auto& project : *vbe.VBProjects())
        for (const auto& component : *project->VBComponents())
            if (component->FileCount() > 0 && !component->IsReadOnly()) return false;
    return true;
}

// One save for every project: nothing is replaced unless every file could be written, and a failure
// says which files were saved. Answers the exit status.
int SaveChanges(const vbide::VBE& vbe) {
    auto changes = Changes(vbe);
    std::vector<std::shared_ptr<vbide::VBProject>> projects;
    vbide::BuiltTexts built;  // the texts are built once: the save writes those compared above
    for (auto& c : changes) {
        if (std::find(projects.begin(), projects.end(), c.project) == projects.end()) projects.push_back(c.project);
        if (c.component) built.components.emplace(c.component.get(), std::move(c.after));
        else if (c.projectFile) built.projects.emplace(c.project.get(), std::move(c.after));
    }
    vbide::SaveReport report;
    os::CanonicalPaths paths;  // resolves the files for the save and for the lines that name them
    // Interrupted while it saves, the run says so and what it saved: the save removes the files it was
    // writing, or, once it replaces files, replaces them all first.
    bool saved = false;
    const os::InterruptCleanup interrupted([&saved] {
        const int signal = os::PendingInterrupt();
        const std::string name = signal == SIGINT ? "Ctrl+C (SIGINT)" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
        steps::Note("interrupted by " + name + " while saving: " +
                    (saved ? "the save was finished first (every file named above was saved)"
                           : "nothing was saved (the files the save had begun to write are removed)"));
    });
    try {
        report = vbide::SaveProjects(projects, std::move(built), &paths);
        saved = true;
    } catch (const vb::Error& e) {
        // a read-only file is refused before anything is written
        if (e.Number != vbide::Conventions::kReadOnly) throw;
        steps::Note("error " + std::to_string(e.Number) + ": " + e.Description);
        steps::Note("nothing was saved");
        return 1;
    }
    for (const auto& note : report.notes) steps::Note(note);
    for (const auto& path : report.saved) steps::NoteAsIs("saved " + Shown(path, &paths));
    return 0;
}

}  // namespace

int RunSession(Options options) {
    try {
        os::SetWritesHeld(options.dryRun);
        // The files the tools write as they run are said as they are written (the save says its own).
        os::SetFileWrittenNotice([](const std::string& path) { steps::NoteAsIs("wrote " + Shown(path)); });
        Ide ide(options.projects);
        Screen screen(ide, options);
        std::string failure;
        auto connection = ConnectAddIn(ide.Vbe(), screen.User(), failure);
        if (failure.empty()) failure = screen.RunSteps(ide, options.steps);
        if (auto f = screen.ShutDown(*connection); failure.empty()) failure = f;
        if (!failure.empty()) return screen.Failed(failure);
        // The tools left every file they were asked to change, each after a box that said why: a run that
        // could do nothing of what it was asked is no success. (One that left some files and found nothing
        // to change in the others did what it could.)
        if (const long boxes = screen.User().ReadOnlyBoxes();
            boxes > 0 && EveryFileReadOnly(*ide.Vbe()) && Changes(*ide.Vbe()).empty()) {
            steps::Note("nothing changed: the tools left every file they were asked to change, as read-only or checked "
                        "in within source control (" + std::to_string(boxes) + " box(es) said so)");
            return 1;
        }
        return options.dryRun ? PrintPatch(*ide.Vbe(), options.projects.front()) : SaveChanges(*ide.Vbe());
    } catch (const Failure& f) {
        steps::Note(f.what());
        return 1;
    } catch (const vb::Error& e) {
        steps::Note("error " + std::to_string(e.Number) + ": " + e.Description);
        return 1;
    } catch (const std::exception& e) {
        steps::Note(e.what());
        return 1;
    }
}

}  // namespace qorvexplim
