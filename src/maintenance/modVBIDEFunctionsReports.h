// The code maintenance reports on one code module: local variables whose naming prefix is not the one
// the prefix table (VIZ95) gives for their type, local variables that are never used, and private
// procedures that nothing in the module calls. Each fills a colDeclarations of row records and shows
// nothing itself; the maintenance passes hand the records to a result window (frmReport).
//
// The procedures examined are the module's Subs and Functions below its declarations section, each from
// its title (S, the line the result window jumps to) to its End line (E).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class colDeclarations;

namespace vbide {
class VBProject;
class VBComponent;
class CodeModule;
}  // namespace vbide

namespace modVBIDEFunctions {

// The Dim lines of a module's procedures as Get_Procedure_Declarations reads them, kept for the reports
// of one pass over the module: the prefix report and the unused-variable report read the same lines.
// What was read stays while the module's code and the project name stay the same.
class ProcedureDeclarations {
public:
    // Get_Procedure_Declarations(projectName, module, firstLine, endLine), read once; null after a
    // reported error (a later call reads, and reports, again). `lines`, when given, is pointed at the
    // line of each record's Dim.
    const colDeclarations* Get(const std::string& projectName, vbide::CodeModule& module, long firstLine, long endLine,
                               const std::vector<long>** lines = nullptr);
    ProcedureDeclarations();
    ~ProcedureDeclarations();

private:
    struct Read {
        std::unique_ptr<colDeclarations> declarations;
        std::vector<long> lines;
    };
    const vbide::CodeModule* module_ = nullptr;
    std::uint64_t changeCount_ = 0;
    std::string projectName_;
    std::map<std::pair<long, long>, Read> read_;
};

// Prefix report. Record: Original_Name = the name without its prefix, Updated_Name = the procedure,
// Original_Prefix = the prefix used, Updated_Prefix = the prefix the table wants, Variable_Type, Scope = the
// line of the variable's Dim (the line the window jumps to and a row names),
// Project = the active project, Class = the component. A module without a prefix table leaves Result as
// it was.
// `shared`, when given, keeps the declarations for the unused-variable report of the same pass.
void ReportOnVariablePrefixes_CodeModule(vbide::CodeModule& module, std::unique_ptr<colDeclarations>& Result,
                                         const std::string& projectName, ProcedureDeclarations* shared = nullptr);
// Unused-variable report. Record: Original_Name, Updated_Name = the procedure, Variable_Type, Scope = the
// line of the variable's Dim,
// Project, Class = the component, Just_Original_Prefix = the prefix used.
void ReportOnUnusedVariables_CodeModule(vbide::CodeModule& module, std::unique_ptr<colDeclarations>& Result,
                                        const std::string& projectName, ProcedureDeclarations* shared = nullptr);
// Unused-procedure report. Record: Original_Name = the component, Updated_Name = the procedure,
// Original_Prefix = the return type, Updated_Prefix = the header's description, Variable_Type = the kind,
// Scope = S (the title line), Project = the active project. Event procedures, the members of an interface
// the module implements and the handlers of its WithEvents variables are never listed.
void ReportOnUnusedProcedure_CodeModule(vbide::VBProject& project, vbide::VBComponent& component,
                                        vbide::CodeModule& module, std::unique_ptr<colDeclarations>& Result);

using PrefixTable = std::vector<std::pair<std::string, std::string>>;  // prefix, type name
// The declarations whose prefix is none of those the table gives for their type, with the first such
// prefix as the wanted one. Null after a reported error.
std::unique_ptr<colDeclarations> GetIncorrectPrefixes(const colDeclarations* declarations, const PrefixTable& table);
// The declarations whose name (without array bounds) is never followed by a blank, ".", "(", ")", "," or a
// line break in the code of lines first..last with comments and Dim declarations removed.
std::unique_ptr<colDeclarations> GetProcedureVariablesUnused(vbide::CodeModule& module,
                                                             const colDeclarations* declarations, long firstLine,
                                                             long lastLine);
// The text before its "Dim " declaration ("" when the line starts with one); a ReDim, and a name that
// ends in "Dim", stay.
std::string RemoveDeclarations(std::string_view text);
// The last line of the procedure that starts at `startLine`: its End line, or the module's last line.
long GetProcEndLine(vbide::CodeModule& module, long startLine, const std::string& procedureName);

// The component's own events (form, MDI form, class, property page, user control) by their fixed names.
bool IsStandardEventProcedure(long componentType, std::string_view procedureName);
// The text up to the name's first "_" names a control of the list ("PRIVATE SUB CMDOK_,...").
bool IsControlEventProcedure(std::string_view procedureName, std::string_view controlList);

}  // namespace modVBIDEFunctions
