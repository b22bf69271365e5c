// One run of the IDE: the projects opened, the add-in loaded from its registered library and connected as
// an IDE that starts with it, the steps, shutdown and disconnection, and the saving of what changed.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Steps.h"
#include "platform/com/Registration.h"
#include "platform/forms/User.h"
#include "platform/vbide/AddIn.h"
#include "platform/vbide/VBE.h"

namespace app {

struct Options {
    bool dryRun = false;
    bool strictAnswers = false;  // --answers: a box or dialog without an answer fails the step
    std::vector<std::string> projects;
    std::deque<Step> steps;
};

// The person at the screen for the host: every box and dialog is printed as it appears and answered from
// the steps that follow the step that showed it.
class HostUser : public forms::User {
public:
    HostUser(std::deque<Step>& steps, bool strict) : steps_(steps), strict_(strict) {}
    void RunModal(forms::Form& form) override;
    long AnswerMsgBox(const forms::MessageBoxRecord& box) override;
    std::optional<std::string> AnswerInputBox(const forms::InputBoxRecord& box) override;
    bool AnswerDialog(forms::FileDialogRequest& request) override;

    // Acts on a form that is shown with the dialog steps that come next, while it stays shown.
    void ActOn(forms::Form& form);
    // Prints a form as it appears.
    static void Print(const forms::Form& form, const char* how);

    // The step under way, named in the failures it causes ("step 2 (click ...)").
    void SetCurrent(std::string label) { current_ = std::move(label); }

    // The first failure since the last call ("" when none), then cleared.
    std::string TakeFailure();

private:
    void Fail(const std::string& message);
    bool NextIs(bool (*test)(std::string_view));
    std::deque<Step>& steps_;
    bool strict_;
    std::string failure_;
    std::string current_;
};

// The add-in loaded through the registry and its library's class factory.
struct LoadedAddIn {
    std::string progId, clsid, library;
    com::AddInObject object;
};

// Finds the add-in in the current store (registering the build tree's library first when it has no entry)
// and creates an add-in object through DllGetClassObject. Throws std::runtime_error saying what is missing.
LoadedAddIn LoadAddIn(bool quiet);
// Registers or unregisters the build tree's add-in library in the current store; the exit status.
int RegisterAddIn(bool unregister);

// Runs a session; answers the exit status.
int RunSession(Options options);
// Connects the add-in to the projects and prints every command bar control it created.
int PrintMenus(const std::vector<std::string>& projects);

}  // namespace app
