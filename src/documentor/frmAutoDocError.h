// The documentor's error dialog: an error's number, source and description with what the documentor
// needs to trace it in the developer's code (the line number of the failing step, the reporting
// procedure's arguments, the code of the procedure or of the whole module being read), and Create Log,
// which writes all of it to "AutoDocumentorError.log" beside the active project.
//
// One dialog per report (ShowAutoDocError): set Error, call ErrorData, show it modally, release it.
// Close hides it.
#pragma once

#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"

namespace codereaders {
struct DocumentorErrorData;
}

class frmAutoDocError : public forms::Form {
public:
    frmAutoDocError();

    // The error to show: set before ErrorData, which loads the dialog.
    vb::Error Error;
    // Fills the line number, keeps both code texts, fills the parameters and shows the module code.
    void ErrorData(std::string strProcCode, std::string strModCode, std::string strLineNumber,
                   std::string strParameters);

    forms::Label lblUserMessage{*this, "lblUserMessage"};
    forms::Label lblErrorNo{*this, "lblErrorNo"};
    forms::TextBox txtErrorNo{*this, "txtErrorNo"};
    forms::Label lblSource{*this, "lblSource"};
    forms::TextBox txtSource{*this, "txtSource"};
    forms::Label lblLineNumber{*this, "lblLineNumber"};
    forms::TextBox txtLineNumber{*this, "txtLineNumber"};
    forms::CheckBox chkCodeType{*this, "chkCodeType"};
    forms::Label lblDesc{*this, "lblDesc"};
    forms::TextBox txtDescription{*this, "txtDescription"};
    forms::Label lblParameters{*this, "lblParameters"};
    forms::TextBox txtParameters{*this, "txtParameters"};
    forms::Label lblCode{*this, "lblCode"};
    forms::TextBox txtCode{*this, "txtCode"};
    forms::CommandButton cmdLog{*this, "cmdLog"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void chkCodeType_Click();
    void cmdLog_Click();
    void cmdClose_Click();

    std::string mstrProcCode;
    std::string mstrModCode;
};

// The name of the log file beside the project.
inline constexpr const char* kAutoDocumentorLog = "AutoDocumentorError.log";

// Shows the report on a fresh dialog, modally, and releases it.
void ShowAutoDocError(const vb::Error& error, const codereaders::DocumentorErrorData& data);
