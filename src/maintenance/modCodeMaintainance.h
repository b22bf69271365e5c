// Code Maintenance: the passes over one module or over every code file of the active project, and the
// two code-changing operations of their own (comment formatting and the "Called From" header update).
//
// A pass runs the chosen operations in a fixed order and collects the three code reports into report
// windows (frmReport). Each module's changes land together: the pass takes the module's text before
// its steps, and when a step fails it puts that module back as it was and visits no further module.
// Errors other than 380 go to the caller (the Code Maintenance dialog), which reports them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class frmProgress;
class frmReport;

namespace forms {
class Form;
}
namespace vbide {
class VBE;
class VBComponent;
class CodeModule;
}  // namespace vbide

namespace modCodeMaintainance {

// Marks the comments of lines firstLine.. (through the module's last line) with "'* " and
// frames every block of two or more comment lines with banner lines ("'" + 66 comment characters).
// Text inside string literals is never changed. False after the read-only messages, or after an
// unexpected error that it has reported; True otherwise.
bool Format_Comments(vbide::CodeModule& module, long firstLine, long& lastLine);

// As many blanks as the text begins with.
std::string Num_Of_Tabs(std::string_view text);

// None of the five code-changing operations is on.
bool No_Code_Change_Selected(bool comments, bool sort, bool lineNumbers, bool indent, bool calledFrom);

// Rewrites the "Called From" field of every Sub and Function header of the module from a silent caller
// search. False after an error, which it has reported.
bool UpdateCalledFrom_CM(vbide::CodeModule& module);

// Called after every step of a pass with the component and the step's label; what it raises fails the
// step as an error of the step would (tests).
using StepObserver = std::function<void(const vbide::VBComponent& component, std::string_view label)>;

// The tasks of a pass, as the dialog's check boxes choose them, whether it shows its progress, and the
// forms the run writes to: the Code Maintenance dialog (its caption follows the project pass) and the
// progress form (also handed to the indenter); null: none.
struct FormatOptions {
    bool comments = false;          // "Comments"
    bool sort = false;              // "Sort Procedures" (the module pass; the project sorts on its own)
    bool lineNumbers = false;       // "Invert LineNumbers"
    bool indent = false;            // "Indent Code"
    bool variablePrefixes = false;  // "Variable Prefixes"
    bool unusedVariables = false;   // "Unused Variables"
    bool calledFrom = false;        // "Update Called From"
    bool unusedProcedures = false;  // "Unused Procedures"
    bool showProgress = false;
    forms::Form* dialog = nullptr;
    frmProgress* progress = nullptr;
    StepObserver observer = {};
};

// The project pass over VBE.ActiveVBProject (options.sort is not its task). False only when the person
// declined to go on at a read-only file; True otherwise.
bool Format_Project(std::shared_ptr<vbide::VBE>& vbe, const FormatOptions& options);
// The module pass over VBE.SelectedVBComponent. False when the module has nothing after its declarations.
bool Format_Module(std::shared_ptr<vbide::VBE>& vbe, const FormatOptions& options);

// The component should not be changed: one of its files is read-only, or source control holds it.
bool IsComponentReadOnly(const vbide::VBComponent& component);
// Asks whether the run goes on past the read-only component ("... Continue with operation?"): True for
// Yes, which leaves the component alone.
bool ContinueAfterReadOnly(const std::string& name);
// The component has a single file that is not source code (a resource file, a related document).
bool IsNonCodeComponent(const vbide::VBComponent& component);

// The report windows the passes have shown (and not yet closed).
const std::vector<std::shared_ptr<frmReport>>& ReportWindows();
// Unloads them all (the add-in disconnects).
void CloseReportWindows();

}  // namespace modCodeMaintainance
