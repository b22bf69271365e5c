#include "qorvexplim/Screen.h"

#include "qorvexplim/AddInLibrary.h"
#include "qorvexplim/StepRunner.h"
#include "steps/Output.h"
#include "platform/forms/Form.h"
#include "platform/os/System.h"
#include "platform/vb/Error.h"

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

}  // namespace

KeysToIde::KeysToIde(const Ide& ide) : keyboard_(ide.Vbe(), os::CurrentKeyTarget()), previous_(os::SetKeyTarget(&keyboard_)) {}
KeysToIde::~KeysToIde() { os::SetKeyTarget(previous_); }

Screen::Screen(const Ide& ide, Options& options)
    : keys_(ide), user_(options.steps, options.strictAnswers, options.quiet), scope_(user_), progress_(options.quiet) {
    user_.OnStep([this](const std::string& label) {
        if (progress_.Active()) progress_.StepBegins(label, HowToSeeProgress());
    });
}

std::string Screen::RunSteps(Ide& ide, std::deque<steps::Step>& steps) {
    user_.NoteWindows();
    std::string failure = RunEach(ide, steps);
    progress_.StepBegins("", "");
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
    steps::Note(failure);
    steps::Note("nothing was saved");
    return 1;
}

std::string Screen::RunEach(Ide& ide, std::deque<steps::Step>& steps) {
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

std::string Screen::RunOne(Ide& ide, const steps::Step& step) {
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

}  // namespace qorvexplim
