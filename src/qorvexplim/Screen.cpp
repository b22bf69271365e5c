#include "qorvexplim/Screen.h"

#include <cstdint>

#include "qorvexplim/AddInLibrary.h"
#include "qorvexplim/Changes.h"
#include "qorvexplim/RowPlaces.h"
#include "qorvexplim/StepRunner.h"
#include "steps/Output.h"
#include "steps/ResultRows.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/os/System.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "platform/os/Clipboard.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/Window.h"
#include "platform/vbide/project/VBProject.h"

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

// What a step that gives a command can be seen to have done: the code and designers changed, the windows
// and boxes shown, the clipboard, the files written, the texts kept for a later paste. The same before and
// after it: no tool did anything.
struct Activity {
    std::uint64_t codeChanges = 0;
    long dirty = 0;
    long shown = 0;
    std::string clipboard;
    long filesWritten = 0;
    long textsKept = 0;
    std::string windows;  // the IDE's windows open, and the text of the Immediate window
    bool operator==(const Activity&) const = default;
};

Activity ActivityNow(const Ide& ide, const steps::HostUser& user, long filesWritten, long textsKept) {
    Activity now;
    for (const auto& project : *ide.Vbe()->VBProjects()) {
        if (project->IsDirty()) ++now.dirty;
        for (const auto& component : *project->VBComponents()) {
            if (component->IsDirty()) ++now.dirty;
            if (const auto& module = component->CodeModule()) now.codeChanges += module->ChangeCount();
        }
    }
    now.shown = user.ShownCount();
    now.clipboard = os::Clipboard::GetText();
    now.filesWritten = filesWritten;
    now.textsKept = textsKept;
    for (const auto& window : *ide.Vbe()->Windows())
        if (window->Visible()) now.windows += window->Caption() + '\n' + window->Text() + '\n';
    return now;
}

bool GivesCommand(const steps::Step& step) { return step.words[0] == "click" || step.words[0] == "hotkey"; }

}  // namespace

KeysToIde::KeysToIde(const Ide& ide) : keyboard_(ide.Vbe(), os::CurrentKeyTarget()), previous_(os::SetKeyTarget(&keyboard_)) {}
KeysToIde::~KeysToIde() { os::SetKeyTarget(previous_); }

// Typed at a prompt, a step is not echoed: the person sees it already.
Screen::Screen(const Ide& ide, Options& options, steps::Printer& printer)
    : keys_(ide), user_(options.steps, options.strictAnswers, printer), scope_(user_), progress_(printer),
      errorForm_(ide, printer), echo_(!options.interactive), exitCode_(options.exitCode) {
    user_.SetEchoSteps(echo_);
    // The files the tools write as they run are said as they are written (the save says its own).
    os::SetFileWrittenNotice([this](const std::string& path) {
        ++filesWritten_;
        user_.Output().NoteAsIs("wrote " + Shown(path));
    });
    os::SetTextKeptNotice([this] { ++textsKept_; });
    // a report's rows name the member's file and its line, the Standards Monitor's the form's
    user_.SetRowLocators([vbe = std::weak_ptr<vbide::VBE>(ide.Vbe())] {
        auto open = vbe.lock();
        return open ? steps::RowLocators{FileLines(open), ControlLines(open)} : steps::RowLocators{};
    });
    user_.OnStep([this](const std::string& label) {
        if (progress_.Active()) progress_.StepBegins(label, HowToSeeProgress());
    });
}

Screen::~Screen() {
    os::SetFileWrittenNotice(nullptr);
    os::SetTextKeptNotice(nullptr);
}

std::string Screen::RunSteps(Ide& ide, std::deque<steps::Step>& steps) {
    user_.NoteWindows();
    std::string failure = RunEach(ide, steps);
    progress_.StepBegins("", "");
    progress_.BeforePrompt();
    // Quiet, what the failing step showed is printed now.
    if (!failure.empty()) user_.ShowHeld();
    return failure;
}

std::string Screen::ShutDown(vbide::AddInConnection& connection) {
    user_.SetCurrent("shutdown");
    connection.Shutdown();
    WatchMissingTools(nullptr, nullptr);
    return user_.TakeFailure();
}

int Screen::Failed(const std::string& failure) {
    user_.ShowHeld();
    user_.Output().Note(failure);
    user_.Output().Note("nothing was saved");
    return ExitStatus(Outcome::StepFailed, exitCode_);
}

std::string Screen::RunEach(Ide& ide, std::deque<steps::Step>& steps) {
    while (!steps.empty()) {
        // the settings the step's tools read come from one snapshot of the store, read again only where
        // another program has changed it since the step before
        const vb::HeldSettings settings;
        if (steps::IsDialogVerb(steps.front().words[0])) {
            // Dialog steps after a step that left a modeless dialog open act on it.
            if (forms::Form* open = ShownDialog()) {
                user_.ActOn(*open);
                errorForm_.AfterStep();
                NoteDeviations();
                if (auto f = user_.TakeFailure(); !f.empty()) return f;
                continue;
            }
        }
        const steps::Step step = std::move(steps.front());
        steps.pop_front();
        auto failure = RunOne(ide, step);
        errorForm_.AfterStep();
        NoteDeviations();
        if (!failure.empty()) return failure;
    }
    return {};
}

void Screen::NoteDeviations() {
    for (const forms::Form* f : steps::ShownForms())
        if (const auto listed = steps::ListsDeviations(*f)) deviations_ = *listed;
}

std::string Screen::RunOne(Ide& ide, const steps::Step& step) {
    const std::string label = step.where + " (" + step.text + ")";
    user_.SetCurrent(label);
    if (echo_) user_.Echo("> " + step.text);
    user_.StepBegins(label);
    std::string failure;
    try {
        os::KeepHeapAhead();
        const Activity before = GivesCommand(step) ? ActivityNow(ide, user_, filesWritten_, textsKept_) : Activity{};
        forms::TakeNothingToDo();
        RunStep(ide, user_, step);
        user_.PrintChangedWindows();
        // the tool that knows why it did nothing has said so
        const std::string why = forms::TakeNothingToDo();
        if (GivesCommand(step) && ActivityNow(ide, user_, filesWritten_, textsKept_) == before) {
            // where the tool said nothing of why, what a tool of a module looks at: the component selected
            std::string said = why;
            if (said.empty()) {
                said = "nothing was changed, shown, copied or written";
                if (!ide.Vbe()->SelectedVBComponent())
                    said += "; nothing is selected in the Project window, where a tool of a module looks: a step "
                            "before it selects one with select COMPONENT";
            }
            user_.Output().Note(label + ": no tool did anything (" + said + ")");
        }
    } catch (const Failure& f) {
        failure = label + ": " + f.what();
    } catch (const vb::Error& e) {
        failure = label + ": error " + std::to_string(e.Number) + ": " + e.Description;
    }
    if (auto f = user_.TakeFailure(); failure.empty()) failure = f;
    return failure;
}

}  // namespace qorvexplim
