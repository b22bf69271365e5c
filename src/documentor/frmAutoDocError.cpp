/*
 * Shows a documentor error in a modal dialog and, on request, writes what the dialog holds to a
 * log file beside the active project. ShowAutoDocError sets Error first, because Form_Load copies
 * it into the boxes, then passes the code and arguments through ErrorData and waits in Show until
 * Close hides the dialog. The check box swaps the code box between the two kept texts, and the log
 * is built from the boxes, so it holds the code that is on view.
 */
#include "documentor/frmAutoDocError.h"

#include <cmath>
#include <memory>

#include "documentor/ProjectFiles.h"
#include "codereaders/DocumentorErrors.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/Globals.h"

namespace {

constexpr long kMinWidth = 6690;
constexpr long kMinHeight = 7335;

constexpr const char* kNotSaved =
    "The project has not been saved yet, so there is no folder for the log file. Save the project first.";

// Locks a box of the report, so the log, which is built from the boxes' text, repeats what was
// reported and not something typed in.
void ReadOnlyBox(forms::TextBox& box, bool multiLine) {
    box.SetLocked(true);
    box.SetBackColor(forms::vbButtonFace);
    if (multiLine) {
        box.SetMultiLine(true);
        box.SetScrollBars(2);  // vertical
    }
}

}  // namespace

frmAutoDocError::frmAutoDocError() : Form("frmAutoDocError") {
    Design([&] {
        SetCaption("Auto Documentor Error");
        SetBorderStyle(forms::vbSizable);
        SetClientSize(6570, 6165);
        SetLeft(4920);
        SetTop(2025);

        lblUserMessage.SetAutoSize(true);
        lblUserMessage.SetCaption("Auto Documentor has generated an error.");
        lblUserMessage.Move(1260, 180, 2955, 195);

        lblErrorNo.SetAutoSize(true);
        lblErrorNo.SetCaption("Error Number:");
        lblErrorNo.Move(75, 600, 990, 195);
        txtErrorNo.Move(1275, 540, 5280, 315);
        ReadOnlyBox(txtErrorNo, false);

        lblSource.SetAutoSize(true);
        lblSource.SetCaption("Source:");
        lblSource.Move(75, 990, 555, 195);
        txtSource.Move(1275, 915, 5280, 510);
        ReadOnlyBox(txtSource, true);
        forms::StdFont bold;
        bold.Name = "MS Sans Serif";
        bold.Size = 8.25;
        bold.Bold = true;
        txtSource.SetFont(bold);

        lblLineNumber.SetAutoSize(true);
        lblLineNumber.SetCaption("Line Number:");
        lblLineNumber.Move(60, 1560, 945, 195);
        txtLineNumber.Move(1260, 1485, 3120, 315);
        ReadOnlyBox(txtLineNumber, false);

        chkCodeType.SetCaption("&Include Module Code");
        chkCodeType.SetToolTipText("If checked the code for the module, if available, is included");
        chkCodeType.Move(4590, 1545, 1950, 240);
        chkCodeType.SetAlignment(forms::vbRightJustify);
        // Checked matches ErrorData, which puts the module code in the box first; the Click
        // handler is attached after the design, so setting this value does not run
        // chkCodeType_Click.
        chkCodeType.SetValue(forms::vbChecked);

        lblDesc.SetAutoSize(true);
        lblDesc.SetCaption("Description:");
        lblDesc.Move(75, 2025, 840, 195);
        txtDescription.Move(1275, 1860, 5280, 510);
        ReadOnlyBox(txtDescription, true);

        lblParameters.SetAutoSize(true);
        lblParameters.SetCaption("Parameters:");
        lblParameters.Move(75, 2475, 840, 195);
        txtParameters.Move(1275, 2400, 5280, 510);
        ReadOnlyBox(txtParameters, true);

        lblCode.SetAutoSize(true);
        lblCode.SetCaption("Code:");
        lblCode.Move(75, 3120, 420, 195);
        txtCode.Move(1275, 2970, 5280, 2745);
        ReadOnlyBox(txtCode, true);
        txtCode.SetToolTipText(
            "Any code sent will remain confidential, will only be used to solve the Auto Documentor bug and will "
            "be deleted when the bug is fixed.");

        cmdLog.SetCaption("Create &Log");
        cmdLog.SetToolTipText("Creates a log file you can send by email");
        cmdLog.Move(4065, 5775, 1215, 345);

        cmdClose.SetCaption("&Close");
        cmdClose.Move(5340, 5775, 1215, 345);
        cmdClose.SetDefault(true);
        cmdClose.SetCancel(true);
    });
    chkCodeType.Click = [this] { chkCodeType_Click(); };
    cmdLog.Click = [this] { cmdLog_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
}

// The procedure code comes before the module code; the four arguments are plain strings, so a
// swapped pair would compile and show the wrong text.
void frmAutoDocError::ErrorData(std::string strProcCode, std::string strModCode, std::string strLineNumber,
                                std::string strParameters) {
    txtLineNumber.SetText(std::move(strLineNumber));
    mstrModCode = std::move(strModCode);
    mstrProcCode = std::move(strProcCode);
    txtParameters.SetText(std::move(strParameters));
    // The member is read here because the argument has been moved from.
    txtCode.SetText(mstrModCode);
}

void frmAutoDocError::Form_Load() {
    txtErrorNo.SetText(vb::CStr(Error.Number));
    txtSource.SetText(Error.Source);
    txtDescription.SetText(Error.Description);
}

// Later steps read positions set by earlier ones, so their order matters: the code box goes under
// the parameters, the buttons under the code box, and Create Log to the left of Close.
void frmAutoDocError::Form_Resize() {
    vb::ResumeNext step;
    step([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    step([&] { txtCode.SetTop(txtParameters.Top() + txtParameters.Height() + 60); });
    // At the minimum height 7335 the box is 3535 high; with its top at 2970, Close goes to 2970 +
    // 3535 + 60 = 6565.
    step([&] { txtCode.SetHeight(Height() - 3800); });
    step([&] { cmdClose.SetTop(txtCode.Top() + txtCode.Height() + 60); });
    step([&] { cmdClose.SetLeft(Width() - 1350); });
    step([&] { cmdLog.SetTop(cmdClose.Top()); });
    step([&] { cmdLog.SetLeft(cmdClose.Left() - 1275); });
    // At the minimum width 6690 the boxes are 5265 wide; the line number box gets 5265 - 2025 =
    // 3240, which leaves room for the check box at 1260 + 3240 + 75 = 4575.
    const long boxWidth = Width() - 1425;
    for (forms::TextBox* box : {&txtErrorNo, &txtSource, &txtDescription, &txtParameters, &txtCode})
        step([&] { box->SetWidth(boxWidth); });
    step([&] { txtLineNumber.SetWidth(boxWidth - 2025); });
    step([&] { chkCodeType.SetLeft(txtLineNumber.Left() + txtLineNumber.Width() + 75); });
    step([&] { lblDesc.SetTop(txtDescription.Top() + 75); });
    step([&] { lblCode.SetTop(txtCode.Top() + 75); });
}

void frmAutoDocError::chkCodeType_Click() {
    // Both texts stay in the members, so the box can be switched back and forth.
    vb::Quietly([&] { txtCode.SetText(chkCodeType.Value() == forms::vbChecked ? mstrModCode : mstrProcCode); });
}

void frmAutoDocError::cmdLog_Click() {
    std::shared_ptr<vbide::VBProject> project;
    vb::Quietly([&] {
        if (globals::VBEInstance) project = globals::VBEInstance->ActiveVBProject();
    });
    // The path is also empty when there is no active project, as the null pointer is passed on.
    const std::string path = documentor::FileBesideProject(project.get(), kAutoDocumentorLog);
    if (path.empty()) {
        // Never saved: no folder to write to (and not the root of the disk).
        vb::Quietly([&] { forms::Refuse(kNotSaved, forms::vbOKOnly + forms::vbExclamation); });
        return;
    }
    const std::string crlf = "\r\n";
    std::string log;
    log += "Error Number - " + txtErrorNo.Text() + crlf + crlf;
    log += "Source - " + txtSource.Text() + crlf + crlf;
    log += "Line Number - " + txtLineNumber.Text() + crlf + crlf;
    log += "Parameters - " + txtParameters.Text() + crlf + crlf;
    log += "Description - " + txtDescription.Text() + crlf + crlf;
    // Tells the log's reader whether the code below is the module's or the procedure's.
    log += std::string("Module? - ") + (chkCodeType.Value() == forms::vbChecked ? "True" : "False") + crlf + crlf;
    log += "Code - " + crlf;
    log += txtCode.Text() + crlf;
    try {
        // Replaces a log written earlier beside the same project; a failure is reported in the
        // catch instead of leaving the event handler.
        documentor::WriteWholeFile(path, log);
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, Name(), "cmdLog_Click");
        vb::ReportError(e);
    }
}

void frmAutoDocError::cmdClose_Click() {
    // Hiding ends the modal Show in ShowAutoDocError, which then releases the dialog itself.
    vb::Quietly([&] { Hide(); });
}

void ShowAutoDocError(const vb::Error& error, const codereaders::DocumentorErrorData& data) {
    auto dialog = std::make_unique<frmAutoDocError>();
    dialog->Error = error;
    dialog->ErrorData(data.ProcedureCode, data.ModuleCode, data.LineNumber, data.Parameters);
    vb::Quietly([&] { dialog->Show(forms::vbModal); });
    vb::Quietly([&] { dialog->Release(); });
}
