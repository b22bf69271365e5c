// The person at the screen.
//
// A modal Show, MsgBox, InputBox and the common dialogs ask the session's User what to do. The
// ScriptedUser answers from a script (tests build it in code; the host program reads the same script
// from a file, see ScriptedUser::Parse). Without an answer a message box takes its default button,
// an input box and a common dialog are cancelled, and a modal form is cancelled: its cancel button is
// clicked, or, without one, its window is closed.
//
//     forms::ScriptedUser user;
//     user.OnForm("frmLogin").Set("txtName", "Ann").Click("cmdOK");
//     user.AnswerMsgBox(forms::vbYes);
//     forms::UserScope scope(user);          // the session's User until the scope ends
//     ... show the dialog ...
//     EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt, "Save changes?");
//
// Every message box and input box shown is recorded for the session (ShownMessageBoxes), whoever
// answered it.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/CommonDialog.h"

namespace forms {

class Form;

// MsgBox buttons, icons, default buttons and modality (VbMsgBoxStyle).
inline constexpr long vbOKOnly = 0;
inline constexpr long vbOKCancel = 1;
inline constexpr long vbAbortRetryIgnore = 2;
inline constexpr long vbYesNoCancel = 3;
inline constexpr long vbYesNo = 4;
inline constexpr long vbRetryCancel = 5;
inline constexpr long vbCritical = 16;
inline constexpr long vbQuestion = 32;
inline constexpr long vbExclamation = 48;
inline constexpr long vbInformation = 64;
inline constexpr long vbDefaultButton1 = 0;
inline constexpr long vbDefaultButton2 = 256;
inline constexpr long vbDefaultButton3 = 512;
inline constexpr long vbDefaultButton4 = 768;
inline constexpr long vbApplicationModal = 0;
inline constexpr long vbSystemModal = 4096;
inline constexpr long vbMsgBoxHelpButton = 16384;
inline constexpr long vbMsgBoxSetForeground = 65536;
inline constexpr long vbMsgBoxRight = 524288;
// Results (VbMsgBoxResult).
inline constexpr long vbOK = 1;
inline constexpr long vbCancel = 2;
inline constexpr long vbAbort = 3;
inline constexpr long vbRetry = 4;
inline constexpr long vbIgnore = 5;
inline constexpr long vbYes = 6;
inline constexpr long vbNo = 7;

// One message box as shown.
struct MessageBoxRecord {
    std::string Prompt;
    long Buttons = 0;         // the style as given
    std::string Title;        // as shown: the given title, else the application title
    long ButtonSet() const { return Buttons & 7; }
    long Icon() const { return Buttons & 0x70; }
    long DefaultButton() const { return Buttons & 0xF00; }
    // The result the default button gives (vbOK for vbOKOnly, vbNo for vbYesNo + vbDefaultButton2...).
    long DefaultResult() const;
    // Whether a result is one of the box's buttons.
    bool Offers(long result) const;
    long Result = 0;          // what the person answered
    bool Refusal = false;     // shown by Refuse: the command that showed it ends without doing its work
};

struct InputBoxRecord {
    std::string Prompt;
    std::string Title;
    std::string Default;
    std::optional<std::string> Result;  // nullopt: cancelled
};

// MsgBox(prompt[, buttons][, title]): asks the User, records the box, answers the result.
long MsgBox(std::string_view prompt, long buttons = vbOKOnly, std::string_view title = {});
// A box that says why the command the person gave ends without doing what it was asked (an invalid path,
// a read-only file, no code window, nothing selected): shown as MsgBox shows it, and recorded as a
// refusal, so that a session run from a script fails the step that gave the command. A box that reports
// what a command found ("No callers found!") is a MsgBox, whatever its icon.
long Refuse(std::string_view prompt, long buttons = vbOKOnly + vbExclamation, std::string_view title = {});
// InputBox(prompt[, title][, default]): the text, "" when cancelled.
std::string InputBox(std::string_view prompt, std::string_view title = {}, std::string_view defaultText = {});
// The same box, telling Cancel (nullopt) from an empty entry.
std::optional<std::string> InputBoxAnswer(std::string_view prompt, std::string_view title = {},
                                          std::string_view defaultText = {});

// A command that ends without doing anything for a reason it knows and no box tells (one control
// selected, an empty template): the reason, for the session to tell the person when the command's
// step has changed, shown, copied and written nothing. TakeNothingToDo answers the last reason given
// since it was last called ("" for none) and forgets it.
void NothingToDo(std::string_view why);
std::string TakeNothingToDo();

const std::vector<MessageBoxRecord>& ShownMessageBoxes();
const std::vector<InputBoxRecord>& ShownInputBoxes();
void ClearShownBoxes();

class User {
public:
    virtual ~User() = default;
    // Acts on a modal form that is shown, until it is hidden or unloaded (or nothing more to do).
    virtual void RunModal(Form& form) = 0;
    // Answers a message box (one of its buttons).
    virtual long AnswerMsgBox(const MessageBoxRecord& box) = 0;
    // Answers an input box: a text, or nullopt to cancel.
    virtual std::optional<std::string> AnswerInputBox(const InputBoxRecord& box) = 0;
    // Answers a common dialog: fills the request's answer fields and returns true, or false to cancel.
    virtual bool AnswerDialog(FileDialogRequest& request) = 0;
};

// The session's User (a ScriptedUser with an empty script until another is installed).
User& CurrentUser();
// Installs a User; answers the previous one (nullptr: back to the empty script).
User* SetUser(User* user);

class UserScope {
public:
    explicit UserScope(User& user) : previous_(SetUser(&user)) {}
    ~UserScope() { SetUser(previous_); }
    UserScope(const UserScope&) = delete;
    UserScope& operator=(const UserScope&) = delete;

private:
    User* previous_;
};

// One action of the person on a form.
struct FormAction {
    enum class Kind { Set, Type, Click, DblClick, Choose, Check, Uncheck, Key, Close, Focus, Call };
    Kind kind = Kind::Click;
    std::string control;   // "name" or "name(index)"; empty for Key and Close
    std::string text;      // value, keys, item
    int keyCode = 0;
    int shift = 0;
    std::function<void(Form&)> call;  // Kind::Call: a test's own step (inspect, assert)
};

// The actions for one modal showing of a form, in order.
class FormScript {
public:
    explicit FormScript(std::string form) : form_(std::move(form)) {}
    FormScript& Set(std::string control, std::string value);
    FormScript& Type(std::string control, std::string keys);
    FormScript& Click(std::string control);
    FormScript& DblClick(std::string control);
    FormScript& Choose(std::string control, std::string item);
    FormScript& Check(std::string control, std::string item = {});
    FormScript& Uncheck(std::string control, std::string item = {});
    FormScript& Focus(std::string control);
    FormScript& Key(int keyCode, int shift = 0);
    FormScript& Close();
    FormScript& Call(std::function<void(Form&)> step);
    const std::string& FormName() const { return form_; }
    const std::vector<FormAction>& Actions() const { return actions_; }

private:
    std::string form_;
    std::vector<FormAction> actions_;
};

class ScriptedUser : public User {
public:
    // Queues the actions for the next modal showing of the form (by its Name, without regard to case).
    // Each modal showing takes the first script queued for its form.
    FormScript& OnForm(std::string form);
    // Queues answers, taken in order by the boxes shown. An answer that is not one of the box's
    // buttons raises 5 when the box comes (the script and the code disagree).
    ScriptedUser& AnswerMsgBox(long result);
    ScriptedUser& AnswerInputBox(std::string text);
    ScriptedUser& CancelInputBox();
    ScriptedUser& AnswerFileDialog(std::string fileName);
    ScriptedUser& AnswerColorDialog(long color);
    ScriptedUser& AnswerFontDialog(StdFont font);
    ScriptedUser& CancelDialog();

    // Reads a script file:
    //   form frmLogin              the actions below are for the next showing of frmLogin
    //     set txtName Ann Smith    the rest of the line is the value
    //     type txtName {HOME}+{END}
    //     click cmdOK | dblclick lst | choose cboType Toolbar | check lvwAddins key | uncheck ...
    //     focus txtName | key 13 [shift] | close
    //   msgbox yes|no|ok|cancel|abort|retry|ignore
    //   input some text | input-cancel
    //   file C:\path\name.ext | dialog-cancel
    // Blank lines and lines starting with "#" are skipped; a malformed line raises 5 naming its number.
    void Parse(std::string_view script);
    // Parses the script file (a Windows or native path); a missing file raises 53.
    void LoadFile(std::string_view path);

    // What happened (for tests and the host's log).
    const std::vector<MessageBoxRecord>& Boxes() const { return boxes_; }
    const std::vector<std::string>& Log() const { return log_; }
    // Answers and scripts not used yet.
    bool Exhausted() const;

    void RunModal(Form& form) override;
    long AnswerMsgBox(const MessageBoxRecord& box) override;
    std::optional<std::string> AnswerInputBox(const InputBoxRecord& box) override;
    bool AnswerDialog(FileDialogRequest& request) override;

    // Performs one action on a form (also for modeless forms in tests).
    static void Perform(Form& form, const FormAction& action);
    // Cancels a form: its cancel button if it has one that can be clicked, else its close box.
    static void CancelForm(Form& form);

private:
    std::deque<FormScript> forms_;
    std::deque<long> msgBoxAnswers_;
    std::deque<std::optional<std::string>> inputAnswers_;
    struct DialogAnswer {
        bool cancel = false;
        std::string fileName;
        std::optional<long> color;
        std::optional<StdFont> font;
    };
    std::deque<DialogAnswer> dialogAnswers_;
    std::vector<MessageBoxRecord> boxes_;
    std::vector<std::string> log_;
};

}  // namespace forms
