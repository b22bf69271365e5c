#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "steps/Output.h"
#include "steps/ResultRows.h"
#include "steps/Steps.h"
#include "platform/forms/User.h"

namespace steps {

// The person at the screen for the host: every box and dialog is printed as it appears (on standard
// output) and answered from the steps that follow the step that showed it. The steps as they are taken
// and the notes on boxes left without an answer are messages, on standard error. Quiet, the renderings
// and box texts of a step are held, and printed only when the step fails (ShowHeld); a report window's
// result is printed as rows instead.
class HostUser : public forms::User {
public:
    // Prints through `printer` (quiet as its mode says), which outlives the user.
    HostUser(std::deque<Step>& steps, bool strict, const Printer& printer)
        : steps_(steps), strict_(strict), printer_(printer), quiet_(printer.Mode().quiet),
          rows_{printer.Mode().rows, {}} {}
    void RunModal(forms::Form& form) override;
    long AnswerMsgBox(const forms::MessageBoxRecord& box) override;
    std::optional<std::string> AnswerInputBox(const forms::InputBoxRecord& box) override;
    bool AnswerDialog(forms::FileDialogRequest& request) override;

    // Acts on a form that is shown with the dialog steps that come next, while it stays shown.
    void ActOn(forms::Form& form);
    // Prints a form as it appears, from its rendering as it is now.
    void Print(const forms::Form& form, const char* how, std::string rendering);
    // After a step: prints each shown window that appeared or changed since it was last printed (or
    // noted), as it is now, modal or modeless.
    void PrintChangedWindows();
    // Takes the shown windows as they are now as seen, printing nothing (before the first step).
    void NoteWindows();
    // Prints a text under a heading line, indented as a form's rendering is; quiet, the text alone.
    void PrintText(const std::string& heading, const std::string& text) const;

    // A step as it is taken ("> click ..."), or a note on what the session did in the person's place.
    void Echo(const std::string& text) const;
    // Whether the dialog steps are echoed as they are taken (not when the person typed them at a prompt).
    void SetEchoSteps(bool echo) { echoSteps_ = echo; }
    // The step under way, named in the failures it causes ("step 2 (click ...)"); what was held for the
    // step before is dropped.
    void SetCurrent(std::string label) {
        current_ = std::move(label);
        held_.clear();
    }
    // Quiet: prints the renderings and box texts held since the step under way began.
    void ShowHeld();

    // Where the user prints.
    const Printer& Output() const { return printer_; }
    // What makes the locators of one result as it is printed (RowPrinting), from the host.
    void SetRowLocators(std::function<RowLocators()> make) { rows_.makeLocators = std::move(make); }

    // Called with the step's label ("step 5 (press cmdGenerate)") as each step begins.
    void OnStep(std::function<void(const std::string&)> begins) { stepBegins_ = std::move(begins); }
    void StepBegins(const std::string& label) const {
        if (stepBegins_) stepBegins_(label);
    }

    // A tool launched during the step is not built yet: the step fails.
    void ToolNotBuilt(const std::string& tool) { Fail(current_ + ": " + tool + " is not built yet"); }

    // The first failure since the last call ("" when none), then cleared.
    std::string TakeFailure();

    // How many windows, dialogs and boxes have been shown so far (printed or held).
    long ShownCount() const { return shownCount_; }

    // The message boxes shown so far that said a file is read-only or checked in (the tool leaves it).
    long ReadOnlyBoxes() const { return readOnlyBoxes_; }

    // The person at a terminal, asked when a box or dialog comes without an answer among the steps: the
    // prompt, and the words the answer may be (the box's buttons; empty for a free answer). Answers the
    // line typed (UTF-8), or nullopt when the person gave none (Ctrl+D): the box then takes its default,
    // the dialog its Cancel. Without one, a box takes its default at once, as in a batch run.
    using Asker = std::function<std::optional<std::string>(const std::string& prompt, const std::vector<std::string>& offers)>;
    void SetAsker(Asker ask) { ask_ = std::move(ask); }

private:
    void Fail(const std::string& message);
    bool NextIs(bool (*test)(std::string_view));
    // A box's text: printed, or held when quiet.
    void Show(const std::string& text);
    // A box or dialog that takes its default without an answer: `note` says so among the steps; quiet,
    // `what` (the box's text, or "") and the note on one line of standard error, naming the step.
    void Unanswered(const std::string& what, const std::string& note) const;
    // Quiet: a report window's result as rows, when they differ from those printed last for it.
    void PrintResult(const forms::Form& form);
    // The rows the report window shows when they are not those printed last; else nullopt.
    std::optional<std::string> NewResult(const forms::Form& form);
    // Asks the person for the button of a box; nullopt when there is no one to ask or none was given.
    std::optional<long> AskButton(const forms::MessageBoxRecord& box);
    // Asks the person for steps on a modal dialog until it closes or the person gives none.
    void AskOn(forms::Form& form);
    Asker ask_;
    std::deque<Step>& steps_;
    bool strict_;
    const Printer& printer_;
    bool quiet_;
    RowPrinting rows_;
    // Quiet: what the step showed, printed only if it fails: a box's text as printed, or a window's heading
    // line and rendering, indented as printed when they are shown.
    struct Held {
        std::string text;
        std::string rendering;
        bool window = false;
    };
    std::vector<Held> held_;
    std::string failure_;
    std::string current_;
    long readOnlyBoxes_ = 0;
    long shownCount_ = 0;
    bool echoSteps_ = true;
    std::function<void(const std::string&)> stepBegins_;
    std::map<const forms::Form*, std::string> seen_;     // shown windows as last printed
    std::map<const forms::Form*, std::string> results_;  // quiet: report windows' rows as last printed
};

// The forms a person sees: visible, without the progress form (a line of its own) and hidden helpers.
std::vector<forms::Form*> ShownForms();

}  // namespace steps
