// The documentor's readers of a module's text and its statistics engine.
//
// The readers turn what the IDE's member list does not describe in enough detail into documentation
// records and texts: enums, user-defined types, events and constants; the fields of a procedure's header
// comment block, its code and its parameters; the line of a property's first property procedure. They
// read through the code module and never change it. Texts are trimmed of spaces only (tabs stay) and
// compared case-sensitively. Each reader traps its own failures and shows them in the documentor's error
// list (codereaders/DocumentorErrors.h), then returns its empty result: an empty text, 0, False or no collection.
//
// The statistics engine counts a project's components by kind, their members by kind and their lines by
// class, for the statistics window (one row per component and a totals row) and the documentor's
// statistics page (the totals alone).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "documentor/DocumentationRecords.h"

namespace vbide {
class CodeModule;
class VBComponent;
class VBProject;
}  // namespace vbide

namespace forms {
class ListView;
}

namespace modAutoDocumentor {

// ---- Enums, user-defined types, events, constants --------------------------------------------------

// The enums of the declarations section, in the order of their closing lines. A header without a
// scope word is public, as the language has it; a block's name ends at its first blank or apostrophe;
// member lines lose their trailing comment, and a line that holds only a comment adds no member.
std::shared_ptr<documentor::colEnums> GetEnums(vbide::CodeModule& module);
// An enum member line split at its first "=": the name before it and the value after it, trimmed.
std::string GetEnumName(std::string_view line);
std::string GetEnumValue(std::string_view line);
// The user-defined types, read as the enums are.
std::shared_ptr<documentor::colUDTs> GetUDTs(vbide::CodeModule& module);
// A type member line split at its first " As ".
std::string GetUDTName(std::string_view line);
std::string GetUDTType(std::string_view line);
// The events of the member list, each with its parameters; scope "Private" for Member.Scope 1, else
// "Public".
std::shared_ptr<documentor::colEvents> GetEvents(vbide::CodeModule& module);
// "Public", "Private" (also for a bare Const) or "" (Global) for the constant declared on lngLine.
std::string GetConstantsScope(vbide::CodeModule& module, long lngLine);
// The text after the line's first " = ", its surrounding double quotes and its comment removed.
std::string GetConstantsValue(vbide::CodeModule& module, long lngLine);
// "Standard Exe", "ActiveX Exe", "ActiveX Dll", "ActiveX Control" for VBProject.Type 0 to 3, else "".
std::string GetProjectTypeText(long projectType);
// "Private", "Public", "Friend" for Member.Scope 1 to 3, else "".
std::string GetScopeText(long scope);

// ---- Procedure headers, code and parameters --------------------------------------------------------

// The line of the property's first property procedure (Get before Let before Set), 0 when it has none.
// "Property Get " + name matches only where a "(" or a blank follows the name, outside comments.
long GetPropertyRealStartLine(vbide::CodeModule& module, std::string_view strName);

// The fields of the header comment block above the procedure whose declaration is on lngStartLine:
// the text of the field's label line (and of its continuation lines for Description, Note, Called From
// and History). Empty when lngStartLine is 0, or when the block or the field is missing.
std::string GetProceduresAuthor(vbide::CodeModule& module, std::string_view strName, long lngStartLine);
std::string GetProceduresDate(vbide::CodeModule& module, std::string_view strName, long lngStartLine);
std::string GetProceduresDescription(vbide::CodeModule& module, std::string_view strName, long lngStartLine);
std::string GetProceduresNote(vbide::CodeModule& module, std::string_view strName, long lngStartLine);
// The same with the header blocks' comment character given (a run that has read it).
std::string GetProceduresNote(vbide::CodeModule& module, std::string_view strName, long lngStartLine,
                              std::string_view commentCharacter);
std::string GetProceduresCalledFrom(vbide::CodeModule& module, std::string_view strName, long lngStartLine);
std::string GetProceduresHistory(vbide::CodeModule& module, std::string_view strName, long lngStartLine);

// The procedure as the IDE counts it (header block and blank lines above the title included), its
// lines joined by CR LF.
std::string GetProceduresCodeFromCodeModule(vbide::CodeModule& module, std::string_view strName);

// The parameters of the procedure text's declaration (joined over its " _" continuations), in order:
// `Optional ByVal b As Long = 5` gives b, Long, ByVal, "Optional - 5"; a part without ByVal or ByRef is
// ByRef. An empty collection for a procedure without parameters.
std::shared_ptr<documentor::colParameters> GetProcedureParameters(std::string_view strProcCode);

// The parameters of the event declared on lngLineNo (joined over its " _" continuations, never past the
// module's end); lngLineNo is left on the declaration's last line. A part of four words gives passing,
// name and type; of three words name, type and ByRef; any other part a record with empty fields.
std::shared_ptr<documentor::colParameters> GetEventProcedureParameters(vbide::CodeModule& module,
                                                                       std::string_view strMemberName,
                                                                       long& lngLineNo);

// ---- Statistics ---------------------------------------------------------------------------------------

// The fourteen counts, always passed together: components by kind (1 to 5), members by kind (6 to 10),
// lines by class (11 to 14). Blank and comment lines are also declaration or code lines.
struct StatsCounters {
    std::int32_t lngFormCount = 0;           // forms and MDI forms
    std::int32_t lngStandModuleCount = 0;
    std::int32_t lngClassModuleCount = 0;
    std::int32_t lngUserControlCount = 0;
    std::int32_t lngPropPageCount = 0;
    std::int32_t lngProcCount = 0;           // members of kind method
    std::int32_t lngConstsCount = 0;
    std::int32_t lngEventsCount = 0;
    std::int32_t lngPropsCount = 0;
    std::int32_t lngModuleVariableCount = 0;
    std::int32_t lngDeclarationLines = 0;    // CountOfDeclarationLines
    std::int32_t lngCodeLines = 0;           // the other lines
    std::int32_t lngBlankLines = 0;          // empty once the spaces are removed (a line of tabs is not)
    std::int32_t lngCommentLines = 0;        // "'" first after the spaces (Rem is not a comment here)
};

// Counts every component of the project but resource files. Counts only: the counters end with the
// project's totals. Otherwise `list` gets one row per component (name; type name and nine counts as its
// sub-items), sorted by type name, then a "Totals" row; the five kind counters end with the totals, the
// nine per-component counters with 0.
void GetProjectStats(vbide::VBProject& project, bool blnCountsOnly, StatsCounters& counters,
                     forms::ListView* list);
// Adds the component's counts to the counters. False, with nothing counted or reported, when no
// component is given; True otherwise (also after a failure, which is reported).
bool GetModuleStats(vbide::VBComponent* component, StatsCounters& counters);

}  // namespace modAutoDocumentor
