// The error form: shows an error's number, the path of procedures it travelled and its description.
//
// Every report gets a fresh instance (ShowErrorForm), shown modally and released when it closes, so
// two errors never share a form. InstallErrorForm makes it the reporter of vb::ReportError.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"

class frmVBError : public forms::Form {
public:
    frmVBError();

    // The error to show: set before the form is shown; read once when it loads.
    vb::Error Error;

    forms::Label lblUserMessage{*this, "lblUserMessage"};
    forms::Label lblErrorNo{*this, "lblErrorNo"};
    forms::TextBox txtErrorNo{*this, "txtErrorNo"};
    forms::Label lblSource{*this, "lblSource"};
    forms::TextBox txtSource{*this, "txtSource"};
    forms::Label lblDesc{*this, "lblDesc"};
    forms::TextBox txtDescription{*this, "txtDescription"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void cmdClose_Click();
};

// Shows the error on a fresh form, modally, and releases the form when it returns.
void ShowErrorForm(const vb::Error& error);
// Installs ShowErrorForm as the reporter of vb::ReportError.
void InstallErrorForm();

// ---- Code modules that cannot be changed ----------------------------------------------------------
// The IDE raises 40198 when a code module cannot be changed (its file is read-only or checked in under
// source control). A procedure that writes into a module answers it with a warning naming the module,
// in place of the error form; one that only prepares such a write raises 40198 with the same text.

inline constexpr long vbErrModuleReadOnly = 40198;

// "Either the file " + module + " is readonly or it's checked in within Source Code control."
std::string ModuleReadOnlyText(std::string_view moduleName);
// Raises 40198 with that text as its description.
[[noreturn]] void RaiseModuleReadOnly(std::string_view moduleName);
// The warning box (exclamation icon, OK, the application title).
void ShowModuleReadOnlyWarning(std::string_view moduleName);

// The handler of a procedure that writes into a code module: 40198 shows the warning, any other error
// gets the source segment and is reported.
void ReportModuleWriteError(vb::Error error, std::string_view object, std::string_view procedure,
                            std::string_view moduleName);

// Runs the body of such a procedure with that handler.
template <class F>
void ReportedModuleWrite(std::string_view object, std::string_view procedure, std::string_view moduleName, F&& body) {
    try {
        std::forward<F>(body)();
    } catch (...) {
        ReportModuleWriteError(vb::ToError(std::current_exception()), object, procedure, moduleName);
    }
}
