/*
 * Plays the person at the screen: prints each form or box the program raises and answers it from
 * the front of the shared step queue, then from the asker if one is set, and otherwise with the
 * default button or a cancel. RunModal prints a dialog and hands it to ActOn, which takes the
 * waiting dialog steps; AskOn feeds typed steps through the same ActOn. Fail records a failure
 * instead of throwing it, and it stays until TakeFailure, while current_ supplies the step's name.
 * Windows are printed again when their rendering differs from the one in seen_.
 */
#include "steps/HostUser.h"

#include <iostream>
#include <vector>

#include "steps/Output.h"
#include "steps/ResultRows.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"
#include "platform/vb/Nearest.h"
#include "platform/vb/Strings.h"

namespace steps {
namespace {

// Empty text still yields a line, so what follows it, such as the buttons of a box without a
// prompt, starts on a line of its own.
std::string Indented(const std::string& text) { return text.empty() ? "  \n" : Lines(text, "  "); }

// A box's text on one line, for the failure it causes.
std::string OneLine(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CRLF pair is dropped and its LF makes the blank. A break at the start or
        // after a blank adds nothing, and blanks at the end go, so "File\r\n\r\nis open\n" becomes
        // "File is open".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        const bool breaks = text[i] == '\r' || text[i] == '\n';
        if (breaks && (out.empty() || out.back() == ' ')) continue;
        out += breaks ? ' ' : text[i];
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A refusal that a step given before would have cured: the start of the box's text, and that step.
struct Cure {
    std::string_view refusal;
    std::string_view step;
};
constexpr std::string_view kCodeWindowStep = "a step before it opens one: caret COMPONENT LINE COL, or proc COMPONENT PROC";
constexpr Cure kCures[] = {
    {"You need to open a code window", kCodeWindowStep},
    {"No code window open!", kCodeWindowStep},
    {"Select a component", "a step before it selects one: select COMPONENT"},
    {"Either a Form, UserControl or Property Page needs to be selected!", "a step before it selects one: select FORM"},
};

// "refused: "TEXT"", and the step that cures it where there is one.
std::string Refused(const std::string& prompt) {
    const std::string text = OneLine(prompt);
    // Compares only the start of the text, without regard to case, and the first match wins. The
    // text is already on one line, so a line break in the prompt does not prevent a match.
    for (const auto& cure : kCures)
        if (vb::StrComp(text.substr(0, cure.refusal.size()), cure.refusal, vb::CompareMethod::Text) == 0)
            return "refused: \"" + text + "\" (" + std::string(cure.step) + ")";
    return "refused: \"" + text + "\"";
}

// The error an error form shows, as its text boxes hold it: error 91 "..." in frmX.cmdOK_Click.
std::string ErrorShown(const forms::Form& form) {
    auto text = [&](const char* name) {
        auto* box = dynamic_cast<const forms::TextBox*>(form.FindControl(name));
        // A box that is missing or is no TextBox reads as empty, so the message is still built for
        // an error form that lacks one of them.
        return box ? OneLine(box->Text()) : std::string();
    };
    std::string shown = "an error form was shown: error " + text("txtErrorNo") + " \"" + text("txtDescription") + "\"";
    if (const std::string source = text("txtSource"); !source.empty()) shown += " in " + source;
    return shown;
}

// What the tools say of a file they will not change: "Either the file X is readonly or it's checked in
// within Source Code control." and "The code of at least one file was not indented due to being either
// readonly or checked in within Source Code control."
constexpr std::string_view kReadOnlyFile = "checked in within Source Code control";

// ---- Message boxes --------------------------------------------------------------------------------------

struct ButtonName {
    long result;
    const char* name;
};
constexpr ButtonName kButtons[] = {{forms::vbOK, "OK"},       {forms::vbCancel, "Cancel"}, {forms::vbAbort, "Abort"},
                                   {forms::vbRetry, "Retry"}, {forms::vbIgnore, "Ignore"}, {forms::vbYes, "Yes"},
                                   {forms::vbNo, "No"}};

std::string NameOf(long result) {
    for (const auto& b : kButtons)
        if (b.result == result) return b.name;
    // A result outside the table is shown as its number.
    return std::to_string(result);
}

std::optional<long> ResultNamed(const std::string& name) {
    for (const auto& b : kButtons)
        if (Lower(b.name) == Lower(name)) return b.result;
    return std::nullopt;
}

std::string ButtonsOf(const forms::MessageBoxRecord& box) {
    std::string list;
    for (const auto& b : kButtons)
        if (box.Offers(b.result)) list += (list.empty() ? "" : " ") + std::string("[") + b.name + "]";
    // Keep the platform's order of the buttons on the box.
    static const std::vector<std::vector<long>> kSets = {{forms::vbOK},
                                                         {forms::vbOK, forms::vbCancel},
                                                         {forms::vbAbort, forms::vbRetry, forms::vbIgnore},
                                                         {forms::vbYes, forms::vbNo, forms::vbCancel},
                                                         {forms::vbYes, forms::vbNo},
                                                         {forms::vbRetry, forms::vbCancel}};
    const long set = box.ButtonSet();
    // The button set is the row's index in kSets, from vbOKOnly (0) to vbRetryCancel (5), so the
    // rows must keep their order. Set 3 gives "[Yes] [No] [Cancel]", where the loop over kButtons
    // alone would give "[Cancel] [Yes] [No]". That first list remains only for a set outside the
    // table.
    if (set >= 0 && set < static_cast<long>(kSets.size())) {
        list.clear();
        for (long r : kSets[static_cast<std::size_t>(set)]) list += (list.empty() ? "" : " ") + std::string("[") + NameOf(r) + "]";
    }
    return list;
}

}  // namespace

// ---- HostUser -------------------------------------------------------------------------------------------

std::string HostUser::TakeFailure() {
    std::string f;
    f.swap(failure_);
    return f;
}

void HostUser::Fail(const std::string& message) {
    // A later failure does not replace the first. For an error form left open under strict
    // answers, the error it showed is therefore reported, not the missing answer.
    if (failure_.empty()) failure_ = message;
}

// Reads the first word without a check, so a step without words must not enter the queue; AskOn
// drops blank lines before it queues a step.
bool HostUser::NextIs(bool (*test)(std::string_view)) { return !steps_.empty() && test(steps_.front().words[0]); }

void HostUser::PrintText(const std::string& heading, const std::string& text) const {
    printer_.Out(quiet_ ? Lines(text) : heading + "\n" + Indented(text));
}

void HostUser::Show(const std::string& text) {
    ++shownCount_;
    if (quiet_) held_.push_back({text, {}, false});
    else printer_.Out(text);
}

void HostUser::ShowHeld() {
    std::string text;
    // A window's rendering is indented only now, whereas a box's text was held in its final form
    // by Show.
    for (const Held& h : held_) text += h.window ? h.text + Indented(h.rendering) : h.text;
    if (!text.empty()) printer_.Out(text);
    held_.clear();
}

void HostUser::Unanswered(const std::string& what, const std::string& note) const {
    // Outside quiet mode `what` is left out, because the box or dialog has already been printed in
    // full.
    if (quiet_) printer_.Note(current_ + ": " + (what.empty() ? "" : what + " ") + note);
    else Echo(note);
}

void HostUser::Echo(const std::string& text) const {
    if (!quiet_) std::cerr << Utf8(text) << "\n" << std::flush;
}

void HostUser::Print(const forms::Form& form, const char* how, std::string rendering) {
    ++shownCount_;
    std::string heading = std::string(how) + " " + form.Name() + " \"" + form.Caption() + "\"\n";
    // quiet, the rendering is indented only if the step fails and it is shown
    if (quiet_) held_.push_back({std::move(heading), std::move(rendering), true});
    else printer_.Out(heading + Indented(rendering));
}

std::vector<forms::Form*> ShownForms() {
    std::vector<forms::Form*> shown;
    for (forms::Form* f : forms::Screen().Forms())
        if (f->Visible() && vb::StrComp(f->Name(), "frmProgress", vb::CompareMethod::Text) != 0) shown.push_back(f);
    return shown;
}

std::optional<std::string> HostUser::NewResult(const forms::Form& form) {
    auto rows = ResultRows(form, rows_);
    if (!rows) return std::nullopt;
    // A form seen for the first time gets an empty entry here, so a report whose first rows are
    // empty counts as unchanged and prints nothing.
    std::string& last = results_[&form];
    if (*rows == last) return std::nullopt;
    last = *rows;
    return rows;
}

void HostUser::PrintResult(const forms::Form& form) {
    if (auto rows = NewResult(form)) printer_.OutAsIs(*rows);
}

void HostUser::NoteWindows() {
    seen_.clear();
    for (const forms::Form* f : ShownForms()) seen_[f] = f->Render();
}

void HostUser::PrintChangedWindows() {
    std::map<const forms::Form*, std::string> now;
    // quiet, the results the windows show now; two or more (the code reports of one pass) each under a
    // line that names it, "# CAPTION"
    std::vector<std::pair<const forms::Form*, std::string>> results;
    for (const forms::Form* f : ShownForms()) {
        std::string rendering = f->Render();
        const auto it = seen_.find(f);
        // Print takes its own copy of the rendering, so the text is still whole when it is moved
        // into `now` below. That move has to stay after the comparison and the printing.
        if (it == seen_.end() || it->second != rendering) {
            Print(*f, "window", rendering);
            if (quiet_)
                if (auto rows = NewResult(*f)) results.emplace_back(f, std::move(*rows));
        }
        now.emplace(f, std::move(rendering));
    }
    // Printed after the loop, since the number of results decides whether each needs its caption
    // line.
    for (const auto& [form, rows] : results) printer_.OutAsIs(results.size() > 1 ? Utf8("# " + form->Caption() + "\n") + rows : rows);
    // A window hidden or closed is forgotten: shown again, it is printed again.
    seen_ = std::move(now);
}

// Runs a dialog from its appearance to its end: queued steps first, then the person's, then a
// cancel. Each stage tests again that the form is loaded and visible, because the one before may
// have closed it.
void HostUser::RunModal(forms::Form& form) {
    std::string rendering = form.Render();
    Print(form, "dialog", rendering);
    if (quiet_) PrintResult(form);
    // Recorded before any step acts, so that PrintChangedWindows prints the dialog again only if a
    // step changed it.
    seen_[&form] = std::move(rendering);
    // The general error form and the documentor's: an error was reported, so the step failed.
    for (const char* errorForm : {"frmVBError", "frmAutoDocError"}) {
        if (vb::StrComp(form.Name(), errorForm, vb::CompareMethod::Text) == 0) Fail(current_ + ": " + ErrorShown(form));
    }
    ActOn(form);
    if (ask_ && form.IsLoaded() && form.Visible()) AskOn(form);
    if (form.IsLoaded() && form.Visible()) {
        if (strict_) Fail(current_ + ": " + "the dialog " + form.Name() + " was left open without an answer (--answers)");
        Unanswered("", "(no answer for the dialog " + form.Name() + ": it takes its Cancel)");
        forms::ScriptedUser::CancelForm(form);
        // The cancel may leave the form on the screen; hiding it then makes sure that it does not
        // stay open.
        if (form.IsLoaded() && form.Visible()) form.Hide();
    }
}

void HostUser::ActOn(forms::Form& form) {
    auto shown = [&] { return form.IsLoaded() && form.Visible(); };
    while (shown() && NextIs(&IsDialogVerb)) {
        // The step leaves the queue before it is performed, because a click can raise a box or
        // another dialog, whose answer is taken from the front of the same queue.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (echoSteps_) Echo("> " + step.text);
        // The label is not set back afterwards, so boxes and failures that come later in this
        // dialog name the last dialog step, not the step that opened it.
        current_ = step.where + " (" + step.text + ")";
        StepBegins(current_);
        const auto& w = step.words;
        forms::FormAction action;
        using K = forms::FormAction::Kind;
        const std::string& verb = w[0];
        if (verb == "close") {
            action.kind = K::Close;
        } else if (verb == "key") {
            action.kind = K::Key;
            // Key code and shift state are read as numbers. Without a second number the shift
            // state is 0, so "key 13" sends code 13 with no modifier.
            action.keyCode = std::stoi(w[1]);
            action.shift = w.size() > 2 ? std::stoi(w[2]) : 0;
        } else {
            action.control = w[1];
            action.text = w.size() > 2 ? w[2] : std::string();
            // A dialog verb not listed here ends as Focus, so a new verb needs its own branch.
            action.kind = verb == "set"       ? K::Set
                          : verb == "type"    ? K::Type
                          : verb == "press"   ? K::Click
                          : verb == "dblclick" ? K::DblClick
                          : verb == "choose"  ? K::Choose
                          : verb == "check"   ? K::Check
                          : verb == "uncheck" ? K::Uncheck
                                              : K::Focus;
            // A name with a parenthesis, such as cmdPick(2), is not refused here but goes on to
            // Perform. For a plain name that is not found, the message suggests the nearest names,
            // with members of control arrays listed as name(index).
            if (!form.FindControl(action.control) && action.control.find('(') == std::string::npos) {
                std::vector<std::string> names;
                for (const forms::Control* c : form.Controls())
                    names.push_back(c->Index() >= 0 ? c->Name() + "(" + std::to_string(c->Index()) + ")" : c->Name());
                Fail(step.where + " (" + step.text + "): the dialog " + form.Name() + " has no control \"" +
                     action.control + "\"" +
                     (names.empty() ? "" : " (the nearest: " + vb::Join(vb::Nearest(action.control, names), ", ") + ")"));
                break;
            }
            if (action.kind == K::Click && dynamic_cast<forms::Label*>(form.FindControl(action.control))) {
                Fail(step.where + " (" + step.text + "): " + action.control + " is a label; a label cannot be pressed");
                break;
            }
        }
        try {
            forms::ScriptedUser::Perform(form, action);
        } catch (const vb::Error& e) {
            // What the person cannot do on the dialog (an entry that is not there, a control that takes no
            // value) is said by the dialog's own words; any other error by its number.
            const bool personal = e.Number == 5 && e.Description.rfind(form.Name() + ".", 0) == 0;
            // On a form frmX, error 5 with a description starting "frmX." is reported by the
            // description alone, while an error 91 is preceded by "error 91: ".
            Fail(step.where + " (" + step.text + "): " + (personal ? "" : "error " + std::to_string(e.Number) + ": ") +
                 e.Description);
            break;
        }
        PrintChangedWindows();
        // The failure may come from a box raised during the step, or be older than it: RunModal
        // records one for an error form before calling ActOn, so at most one queued step is taken
        // there. Dialog steps not yet taken stay in the queue.
        if (!failure_.empty()) break;
    }
}

std::optional<long> HostUser::AskButton(const forms::MessageBoxRecord& box) {
    if (!ask_) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& b : kButtons)
        if (box.Offers(b.result)) names.emplace_back(b.name);
    const long fallback = box.DefaultResult();
    for (;;) {
        const auto typed = ask_(ButtonsOf(box) + " (Enter: " + NameOf(fallback) + ")> ", names);
        if (!typed) return std::nullopt;
        std::string answer = vb::Trim(*typed);
        // The typed line may repeat the step's verb: "answer y" is cut to "y", which on a Yes/No
        // box begins one button and gives Yes.
        if (Lower(answer).rfind("answer ", 0) == 0) answer = vb::Trim(answer.substr(7));
        if (answer.empty()) return fallback;
        // The full name is tried before the beginnings. A button that exists but is not on this
        // box, such as Cancel on a Yes/No box, matches neither way, and the person is asked again.
        if (const auto result = ResultNamed(answer); result && box.Offers(*result)) return *result;
        // a button the answer begins, as the save question takes y and n: the box's buttons begin with
        // letters of their own
        long begun = 0, begunBy = 0;
        for (const auto& b : kButtons)
            if (box.Offers(b.result) && Lower(std::string(b.name)).rfind(Lower(answer), 0) == 0) {
                begun = b.result;
                ++begunBy;
            }
        if (begunBy == 1) return begun;
        printer_.Note("the message box has no button \"" + FromUtf8(answer) + "\"; it offers " + ButtonsOf(box));
    }
}

void HostUser::AskOn(forms::Form& form) {
    // Set aside because ActOn stops at a recorded failure, and because TakeFailure in the loop
    // must return only what the typed step caused.
    const std::string earlier = TakeFailure();
    while (form.IsLoaded() && form.Visible()) {
        const auto typed = ask_("dialog " + form.Name() + " (Ctrl+D: Cancel)> ", {});
        // Leaves the form open; RunModal, which called this, then cancels it.
        if (!typed) break;
        Step step;
        if (const auto problem = ParseStep("dialog " + form.Name(), *typed, step); !problem.empty()) {
            printer_.NoteAsIs(problem);
            continue;
        }
        if (step.words.empty()) continue;
        if (!IsDialogVerb(step.words[0])) {
            std::string verbs;
            for (const auto& v : Verbs())
                if (v.kind == StepKind::Dialog) verbs += (verbs.empty() ? "" : ", ") + std::string(v.name);
            printer_.Note("the dialog " + form.Name() + " is open: a step acts on it (" + verbs + "); Ctrl+D cancels it");
            continue;
        }
        // Goes to the front, so ActOn takes it before steps that are still waiting in the queue.
        steps_.push_front(std::move(step));
        ActOn(form);
        // a step the dialog refused is said, and the person tries again
        if (auto failure = TakeFailure(); !failure.empty()) printer_.NoteAsIs(Utf8(failure));
    }
    // Failures of typed steps have been told to the person and taken in the loop, so the step
    // under way is left with just the failure it had before.
    failure_ = earlier;
}

long HostUser::AnswerMsgBox(const forms::MessageBoxRecord& box) {
    Show("message box \"" + box.Title + "\"\n" + Indented(box.Prompt) + "  " + ButtonsOf(box) + "\n");
    // The command that showed it does nothing more: the step that gave it fails.
    if (box.Refusal) Fail(current_ + ": " + Refused(box.Prompt));
    if (box.Prompt.find(kReadOnlyFile) != std::string::npos) ++readOnlyBoxes_;
    const long fallback = box.DefaultResult();
    if (NextIs([](std::string_view v) { return v == "answer"; })) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        const auto result = ResultNamed(step.words[1]);
        // The step is used up even when its button is not on the box: "answer yes" on an OK/Cancel
        // box fails and the box returns its default button.
        if (!result || !box.Offers(*result)) {
            Fail(step.where + " (" + step.text + "): the message box has no button \"" + step.words[1] +
                 "\"; it offers " + ButtonsOf(box));
            return fallback;
        }
        // Echoes the table's spelling, so "answer YES" appears as "Yes".
        Echo("> " + NameOf(*result));
        // Quiet, a tool that does not run under a preview still says so.
        if (quiet_ && !box.Refusal && box.Prompt.find("--dry-run") != std::string::npos)
            printer_.Note(current_ + ": " + OneLine(box.Prompt));
        return *result;
    }
    if (const auto asked = AskButton(box)) return *asked;
    // Under strict answers the failure is only recorded; the default button is still returned, so
    // that the command which showed the box can finish.
    if (strict_) Fail(current_ + ": " + "a message box came without an answer (--answers): \"" + box.Prompt + "\"");
    const std::string note = "(no answer: takes the default button " + NameOf(fallback) + ")";
    // a refusal is said by the failure it causes; a box with only OK by its text
    if (box.Refusal) Echo(note);
    else if (quiet_ && box.ButtonSet() == forms::vbOKOnly) printer_.Note(current_ + ": " + OneLine(box.Prompt));
    else Unanswered("\"" + OneLine(box.Prompt) + "\"", note);
    return fallback;
}

// A cancel is nullopt, which keeps it apart from an empty text given as the answer. Only an input
// or input-cancel step at the front of the queue is taken; any other step stays for its own turn.
std::optional<std::string> HostUser::AnswerInputBox(const forms::InputBoxRecord& box) {
    Show("input box \"" + box.Title + "\"\n" + Indented(box.Prompt) + "  default: \"" + box.Default + "\"\n");
    if (NextIs([](std::string_view v) { return v == "input" || v == "input-cancel"; })) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (step.words[0] == "input-cancel") {
            Echo("> Cancel");
            return std::nullopt;
        }
        Echo("> \"" + step.words[1] + "\"");
        return step.words[1];
    }
    if (ask_) {
        // Ctrl+D cancels the box, as its Cancel button does
        const auto typed = ask_("input (Enter: \"" + Utf8(box.Default) + "\", Ctrl+D: Cancel)> ", {});
        if (!typed) return std::nullopt;
        // An empty line takes the default. A typed line arrives as UTF-8 and is converted to the
        // encoding of the box's own text, which the prompt above converts the other way.
        return typed->empty() ? box.Default : FromUtf8(*typed);
    }
    if (strict_) Fail(current_ + ": " + "an input box came without an answer (--answers): \"" + box.Prompt + "\"");
    Unanswered("input box \"" + OneLine(box.Prompt) + "\"", "(no answer: the input box is cancelled)");
    return std::nullopt;
}

// Returns false for a cancel and leaves FileName as it was; the name is set only where true is
// returned.
bool HostUser::AnswerDialog(forms::FileDialogRequest& request) {
    Show("file dialog \"" + request.DialogTitle + "\" filter \"" + request.Filter + "\"\n");
    if (NextIs([](std::string_view v) { return v == "file" || v == "dialog-cancel"; })) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (step.words[0] == "dialog-cancel") {
            Echo("> Cancel");
            return false;
        }
        Echo("> " + step.words[1]);
        request.FileName = step.words[1];
        return true;
    }
    if (ask_) {
        const auto typed = ask_("file (Ctrl+D: Cancel)> ", {});
        // There is no default to fall back on, so an empty line cancels here, unlike in the input
        // box.
        if (!typed || typed->empty()) return false;
        request.FileName = FromUtf8(*typed);
        return true;
    }
    if (strict_) Fail(current_ + ": " + "a file dialog came without an answer (--answers)");
    Unanswered("file dialog \"" + request.DialogTitle + "\"", "(no answer: the dialog is cancelled)");
    return false;
}


}  // namespace steps
