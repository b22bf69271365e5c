/*
 * Answers what a program would ask a person: message boxes, input boxes, dialogs and modal forms.
 * MsgBox, Refuse and InputBoxAnswer build a record, get the result from the current User and then
 * keep the record in one shared session. ScriptedUser takes its replies from queues filled
 * beforehand, by calls or by Parse from text, and uses them up in order. A FormScript merely
 * collects actions; RunModal plays them when a form of that name is shown, then cancels or hides
 * the form if it is still open. Without a prepared reply, message boxes get their default button
 * and the rest is cancelled.
 */
#include "platform/forms/User.h"

#include <sstream>
#include <utility>

#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Immortal.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

namespace {

struct Session {
    std::vector<MessageBoxRecord> boxes;
    std::vector<InputBoxRecord> inputs;
    std::string nothingToDo;
    // Not owned: whoever calls SetUser keeps the object alive until it is replaced.
    User* user = nullptr;
};

Session& S() {
    return os::Immortal<Session>();
}

ScriptedUser& Nobody() {
    return os::Immortal<ScriptedUser>();
}

// The results of each button set, in button order.
std::vector<long> ResultsOf(long buttonSet) {
    switch (buttonSet) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    // An unlisted button set counts as OK alone, so the list is never empty and DefaultResult can
    // fall back on its first entry.
    default: return {vbOK};
    }
}

const char* ResultName(long r) {
    switch (r) {
    case vbOK: return "OK";
    case vbCancel: return "Cancel";
    case vbAbort: return "Abort";
    case vbRetry: return "Retry";
    case vbIgnore: return "Ignore";
    case vbYes: return "Yes";
    case vbNo: return "No";
    default: return "?";
    }
}

// "name(3)" -> ("name", 3); "name" -> ("name", -1).
std::pair<std::string, long> ControlRef(const std::string& ref) {
    auto open = ref.find('(');
    if (open == std::string::npos || ref.back() != ')') return {ref, -1};
    // For "name(3)" open is 4 and the size 7, so one character is taken from position 5: "3".
    return {ref.substr(0, open), vb::CLng(ref.substr(open + 1, ref.size() - open - 2))};
}

}  // namespace

long MessageBoxRecord::DefaultResult() const {
    auto results = ResultsOf(ButtonSet());
    // Default buttons are numbered in steps of 256: with vbYesNo, 256 gives index 1 and so vbNo,
    // while 512 gives 2, past the end, and falls back to vbYes.
    auto index = static_cast<std::size_t>(DefaultButton() >> 8);
    return index < results.size() ? results[index] : results[0];
}

bool MessageBoxRecord::Offers(long result) const {
    for (long r : ResultsOf(ButtonSet()))
        if (r == result) return true;
    return false;
}

namespace {
long ShowBox(std::string_view prompt, long buttons, std::string_view title, bool refusal) {
    MessageBoxRecord box;
    box.Prompt = std::string(prompt);
    box.Buttons = buttons;
    box.Title = title.empty() ? App().EffectiveTitle() : std::string(title);
    box.Refusal = refusal;
    // Answered before it is recorded, so the kept copy carries the result, and a box whose answer
    // raises an error leaves no record in the session.
    box.Result = CurrentUser().AnswerMsgBox(box);
    S().boxes.push_back(box);
    return box.Result;
}
}  // namespace

long MsgBox(std::string_view prompt, long buttons, std::string_view title) { return ShowBox(prompt, buttons, title, false); }
long Refuse(std::string_view prompt, long buttons, std::string_view title) { return ShowBox(prompt, buttons, title, true); }

// An empty optional means cancelled, an empty string means confirmed without text; InputBox turns
// both into an empty string.
std::optional<std::string> InputBoxAnswer(std::string_view prompt, std::string_view title, std::string_view defaultText) {
    InputBoxRecord box;
    box.Prompt = std::string(prompt);
    box.Title = title.empty() ? App().EffectiveTitle() : std::string(title);
    box.Default = std::string(defaultText);
    box.Result = CurrentUser().AnswerInputBox(box);
    S().inputs.push_back(box);
    return box.Result;
}

std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
    return InputBoxAnswer(prompt, title, defaultText).value_or(std::string());
}

const std::vector<MessageBoxRecord>& ShownMessageBoxes() { return S().boxes; }
const std::vector<InputBoxRecord>& ShownInputBoxes() { return S().inputs; }
void NothingToDo(std::string_view why) { S().nothingToDo = std::string(why); }

// Reading empties the text, so a reason is handed out once; a later NothingToDo replaces one not
// yet taken.
std::string TakeNothingToDo() { return std::exchange(S().nothingToDo, {}); }

void ClearShownBoxes() {
    S().boxes.clear();
    S().inputs.clear();
}

User& CurrentUser() { return S().user ? *S().user : Nobody(); }

// Returns the previous user so that a caller can put it back; nullptr brings back Nobody().
User* SetUser(User* user) {
    User* previous = S().user;
    S().user = user;
    return previous;
}

// ---- FormScript

namespace {
FormAction Act(FormAction::Kind kind, std::string control, std::string text = {}) {
    FormAction a;
    a.kind = kind;
    a.control = std::move(control);
    a.text = std::move(text);
    return a;
}
}  // namespace

// Records the step and returns the script for chaining, as do the methods below. The control is
// looked up when the step is played, so a wrong name shows up then.
FormScript& FormScript::Set(std::string control, std::string value) {
    actions_.push_back(Act(FormAction::Kind::Set, std::move(control), std::move(value)));
    return *this;
}
FormScript& FormScript::Type(std::string control, std::string keys) {
    actions_.push_back(Act(FormAction::Kind::Type, std::move(control), std::move(keys)));
    return *this;
}
FormScript& FormScript::Click(std::string control) {
    actions_.push_back(Act(FormAction::Kind::Click, std::move(control)));
    return *this;
}
FormScript& FormScript::DblClick(std::string control) {
    actions_.push_back(Act(FormAction::Kind::DblClick, std::move(control)));
    return *this;
}
FormScript& FormScript::Choose(std::string control, std::string item) {
    actions_.push_back(Act(FormAction::Kind::Choose, std::move(control), std::move(item)));
    return *this;
}
FormScript& FormScript::Check(std::string control, std::string item) {
    actions_.push_back(Act(FormAction::Kind::Check, std::move(control), std::move(item)));
    return *this;
}
FormScript& FormScript::Uncheck(std::string control, std::string item) {
    actions_.push_back(Act(FormAction::Kind::Uncheck, std::move(control), std::move(item)));
    return *this;
}
FormScript& FormScript::Focus(std::string control) {
    actions_.push_back(Act(FormAction::Kind::Focus, std::move(control)));
    return *this;
}
FormScript& FormScript::Key(int keyCode, int shift) {
    FormAction a = Act(FormAction::Kind::Key, {});
    a.keyCode = keyCode;
    a.shift = shift;
    actions_.push_back(std::move(a));
    return *this;
}
FormScript& FormScript::Close() {
    actions_.push_back(Act(FormAction::Kind::Close, {}));
    return *this;
}
FormScript& FormScript::Call(std::function<void(Form&)> step) {
    FormAction a = Act(FormAction::Kind::Call, {});
    a.call = std::move(step);
    actions_.push_back(std::move(a));
    return *this;
}

// ---- ScriptedUser

FormScript& ScriptedUser::OnForm(std::string form) {
    forms_.emplace_back(std::move(form));
    return forms_.back();
}

// Not checked here, as the box is not known yet; the check comes when the answer is used.
ScriptedUser& ScriptedUser::AnswerMsgBox(long result) {
    msgBoxAnswers_.push_back(result);
    return *this;
}
ScriptedUser& ScriptedUser::AnswerInputBox(std::string text) {
    inputAnswers_.emplace_back(std::move(text));
    return *this;
}
ScriptedUser& ScriptedUser::CancelInputBox() {
    inputAnswers_.emplace_back(std::nullopt);
    return *this;
}
// File, colour, font and cancel answers share one queue and are used up in the order given.
ScriptedUser& ScriptedUser::AnswerFileDialog(std::string fileName) {
    DialogAnswer a;
    a.fileName = std::move(fileName);
    dialogAnswers_.push_back(std::move(a));
    return *this;
}
ScriptedUser& ScriptedUser::AnswerColorDialog(long color) {
    DialogAnswer a;
    a.color = color;
    dialogAnswers_.push_back(std::move(a));
    return *this;
}
ScriptedUser& ScriptedUser::AnswerFontDialog(StdFont font) {
    DialogAnswer a;
    a.font = std::move(font);
    dialogAnswers_.push_back(std::move(a));
    return *this;
}
ScriptedUser& ScriptedUser::CancelDialog() {
    DialogAnswer a;
    a.cancel = true;
    dialogAnswers_.push_back(std::move(a));
    return *this;
}

bool ScriptedUser::Exhausted() const {
    return forms_.empty() && msgBoxAnswers_.empty() && inputAnswers_.empty() && dialogAnswers_.empty();
}

void ScriptedUser::Perform(Form& form, const FormAction& a) {
    using K = FormAction::Kind;
    // Key, Close and Call act on the form and carry no control name, so they must return before
    // the lookup below.
    if (a.kind == K::Key) {
        form.PressKey(a.keyCode, a.shift);
        return;
    }
    if (a.kind == K::Close) {
        form.UserClose();
        return;
    }
    if (a.kind == K::Call) {
        if (a.call) a.call(form);
        return;
    }
    auto [name, index] = ControlRef(a.control);
    Control& c = form.ControlByName(name, index);
    switch (a.kind) {
    case K::Set: c.UserSetValue(a.text); break;
    case K::Type: c.UserType(a.text); break;
    case K::Click: c.UserClick(); break;
    case K::DblClick: c.UserDblClick(); break;
    case K::Choose: c.UserChoose(a.text); break;
    case K::Check: c.UserCheck(a.text, true); break;
    case K::Uncheck: c.UserCheck(a.text, false); break;
    case K::Focus:
        if (!c.CanTakeFocus()) vb::Raise(5, {}, form.Name() + "." + a.control + " cannot take the focus");
        form.FocusControl(&c, false);
        break;
    default: break;
    }
}

void ScriptedUser::CancelForm(Form& form) {
    if (Control* cancel = form.CancelButton(); cancel && cancel->CanTakeFocus()) {
        cancel->UserClick();
        return;
    }
    form.UserClose();
}

// Goes through three stages: the script's actions, then a cancel if the form is still open, then
// hiding it if even that leaves it open. Without a script the first stage is skipped.
void ScriptedUser::RunModal(Form& form) {
    std::optional<FormScript> script;
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if (vb::StrComp(it->FormName(), form.Name(), vb::CompareMethod::Text) == 0) {
            // Moved out and erased before it is played. Actions may show further forms and so
            // re-enter this method and change forms_; the local script is not affected, and a
            // second show of the same form gets the next script. The break is needed because erase
            // invalidates the iterator.
            script = std::move(*it);
            forms_.erase(it);
            break;
        }
    }
    log_.push_back("show " + form.Name());
    auto open = [&] { return form.IsLoaded() && form.Visible(); };
    if (script) {
        for (const auto& a : script->Actions()) {
            // Asked before each action, as the one before may have closed the form. The first
            // action left over is logged and the others are dropped.
            if (!open()) {
                log_.push_back("  (closed before: " + a.control + " " + a.text + ")");
                break;
            }
            Perform(form, a);
        }
    }
    if (open()) {
        log_.push_back("  cancel " + form.Name());
        CancelForm(form);
    }
    if (open()) {
        // Nothing the person can do closes it (a QueryUnload that always cancels): the show ends.
        log_.push_back("  " + form.Name() + " stayed open; hidden");
        form.Hide();
    }
}

long ScriptedUser::AnswerMsgBox(const MessageBoxRecord& box) {
    long result = box.DefaultResult();
    if (!msgBoxAnswers_.empty()) {
        result = msgBoxAnswers_.front();
        msgBoxAnswers_.pop_front();
        // A queued vbCancel for a vbYesNo box stops here with an error, so a script out of step
        // with the program is noticed at the first box that does not fit.
        if (!box.Offers(result))
            vb::Raise(5, {}, std::string("The script answers ") + ResultName(result) +
                                 " to a message box without that button: " + box.Prompt);
    }
    // The incoming record has no result yet, since ShowBox fills it in after this returns, so a
    // copy with the answer is kept.
    MessageBoxRecord answered = box;
    answered.Result = result;
    boxes_.push_back(answered);
    log_.push_back("msgbox \"" + box.Prompt + "\" -> " + ResultName(result));
    return result;
}

std::optional<std::string> ScriptedUser::AnswerInputBox(const InputBoxRecord& box) {
    std::optional<std::string> answer;
    if (!inputAnswers_.empty()) {
        answer = inputAnswers_.front();
        inputAnswers_.pop_front();
    }
    log_.push_back("input \"" + box.Prompt + "\" -> " + (answer ? "\"" + *answer + "\"" : std::string("cancel")));
    return answer;
}

bool ScriptedUser::AnswerDialog(FileDialogRequest& request) {
    if (dialogAnswers_.empty()) {
        log_.push_back("dialog \"" + request.DialogTitle + "\" -> cancel");
        return false;
    }
    DialogAnswer a = dialogAnswers_.front();
    dialogAnswers_.pop_front();
    if (a.cancel) {
        log_.push_back("dialog \"" + request.DialogTitle + "\" -> cancel");
        return false;
    }
    if (a.color) request.Color = *a.color;
    if (a.font) request.Font = *a.font;
    // An answer with neither a colour nor a font is a file answer; otherwise the name in the
    // request is kept.
    if (!a.color && !a.font) request.FileName = a.fileName;
    log_.push_back("dialog \"" + request.DialogTitle + "\" -> " + request.FileName);
    return true;
}

void ScriptedUser::LoadFile(std::string_view path) { Parse(os::ReadAllBytes(path)); }

// Reads one command per line: a verb, in upper or lower case, and its arguments. A "form" line
// opens a block to which the following actions belong. Commands before a faulty line stay queued
// when the error is raised.
void ScriptedUser::Parse(std::string_view script) {
    std::istringstream in{std::string(script)};
    std::string line;
    long number = 0;
    FormScript* current = nullptr;
    auto fail = [&](const std::string& why) {
        vb::Raise(5, {}, "Script line " + std::to_string(number) + ": " + why);
    };
    static const std::pair<const char*, long> results[] = {{"ok", vbOK},       {"cancel", vbCancel},
                                                           {"abort", vbAbort}, {"retry", vbRetry},
                                                           {"ignore", vbIgnore}, {"yes", vbYes},
                                                           {"no", vbNo}};
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Indentation may mix spaces and tabs, so a leading tab is dropped and the rest trimmed
        // again until neither is left.
        std::string trimmed = vb::Trim(line);
        while (!trimmed.empty() && trimmed[0] == '\t') trimmed = vb::Trim(trimmed.substr(1));
        if (trimmed.empty() || trimmed[0] == '#') continue;
        auto sp = trimmed.find(' ');
        std::string verb = vb::LCase(trimmed.substr(0, sp));
        std::string rest = sp == std::string::npos ? std::string() : trimmed.substr(sp + 1);
        // Splits at the first space: "set txtName John Smith" has the rest "txtName John Smith"
        // and yields "txtName" and "John Smith". Two spaces after the verb leave the first part
        // empty and so fail.
        auto split = [&](std::string& first, std::string& second) {
            auto p = rest.find(' ');
            first = rest.substr(0, p);
            second = p == std::string::npos ? std::string() : rest.substr(p + 1);
            if (first.empty()) fail("\"" + verb + "\" needs a control name");
        };
        if (verb == "form") {
            if (rest.empty()) fail("\"form\" needs a form name");
            current = &OnForm(rest);
        } else if (verb == "msgbox") {
            // Zero can mean not found because none of the listed results is 0.
            long r = 0;
            for (auto& [n, v] : results)
                if (vb::LCase(rest) == n) r = v;
            if (!r) fail("unknown message box answer \"" + rest + "\"");
            AnswerMsgBox(r);
            // An answer ends the form block, so an action after it needs a new "form" line first.
            current = nullptr;
        } else if (verb == "input") {
            // Without text this confirms an empty string, unlike "input-cancel".
            AnswerInputBox(rest);
            current = nullptr;
        } else if (verb == "input-cancel") {
            CancelInputBox();
            current = nullptr;
        } else if (verb == "file") {
            AnswerFileDialog(rest);
            current = nullptr;
        } else if (verb == "dialog-cancel") {
            CancelDialog();
            current = nullptr;
        } else {
            // Here fail must throw, as current is used below without another check.
            if (!current) fail("\"" + verb + "\" outside a \"form\" block");
            std::string a, b;
            if (verb == "set") { split(a, b); current->Set(a, b); }
            else if (verb == "type") { split(a, b); current->Type(a, b); }
            else if (verb == "click") { split(a, b); current->Click(a); }
            else if (verb == "dblclick") { split(a, b); current->DblClick(a); }
            else if (verb == "choose") { split(a, b); current->Choose(a, b); }
            else if (verb == "check") { split(a, b); current->Check(a, b); }
            else if (verb == "uncheck") { split(a, b); current->Uncheck(a, b); }
            else if (verb == "focus") { split(a, b); current->Focus(a); }
            else if (verb == "close") current->Close();
            else if (verb == "key") {
                split(a, b);
                // Checked before CLng converts them; "key 13" has an empty second part and gets
                // shift state 0.
                if (!vb::IsNumeric(a) || (!b.empty() && !vb::IsNumeric(b))) fail("\"key\" needs a key code and a shift state");
                current->Key(static_cast<int>(vb::CLng(a)), b.empty() ? 0 : static_cast<int>(vb::CLng(b)));
            } else fail("unknown action \"" + verb + "\"");
        }
    }
}

}  // namespace forms
