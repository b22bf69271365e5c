#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Steps.h"
#include "platform/forms/User.h"

namespace app {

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
    // After a step: prints each shown window that appeared or changed since it was last printed (or
    // noted), as it is now, modal or modeless.
    void PrintChangedWindows();
    // Takes the shown windows as they are now as seen, printing nothing (before the first step).
    void NoteWindows();
    // Prints a text under a heading line, indented as a form's rendering is.
    static void PrintText(const std::string& heading, const std::string& text);

    // The step under way, named in the failures it causes ("step 2 (click ...)").
    void SetCurrent(std::string label) { current_ = std::move(label); }

    // A tool launched during the step is not built yet: the step fails.
    void ToolNotBuilt(const std::string& tool) { Fail(current_ + ": " + tool + " is not built yet"); }

    // The first failure since the last call ("" when none), then cleared.
    std::string TakeFailure();

private:
    void Fail(const std::string& message);
    bool NextIs(bool (*test)(std::string_view));
    std::deque<Step>& steps_;
    bool strict_;
    std::string failure_;
    std::string current_;
    std::map<const forms::Form*, std::string> seen_;  // shown windows as last printed
};

// The forms a person sees: visible, without the progress form (a line of its own) and hidden helpers.
std::vector<forms::Form*> ShownForms();

}  // namespace app
