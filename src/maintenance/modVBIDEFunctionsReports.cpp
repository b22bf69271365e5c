/*
 * Builds three reports on the procedures of a code module: variables whose prefix does not fit
 * their type, local variables that go unused, and Private procedures the module does not call.
 * Each report fills a colDeclarations whose fields serve as the columns of a row. The two variable
 * reports take the same path: list the procedures, find the first and last line of each, read its
 * declarations, filter them, and add a row that points at the declaring line. A
 * ProcedureDeclarations handed to both lets the second reuse what the first read. The procedure
 * report first rules out procedures reached by events or bindings, then asks CalledIn about the
 * rest.
 */
#include "maintenance/modVBIDEFunctionsReports.h"

#include <unordered_set>

#include "documentor/modAutoDocumentor.h"
#include "codereaders/IdeObjects.h"
#include "codereaders/ProjectNames.h"
#include "codereaders/SourceText.h"
#include "codereaders/colDeclarations.h"
#include "codereaders/modCodeMaintainance.h"
#include "codereaders/modDeclarations.h"
#include "codereaders/modGeneral.h"
#include "codereaders/modVBIDEFunctions.h"
#include "maintenance/modVBIDEFunctionsCallers.h"
#include "platform/registry/Settings.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/code/Text.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"

namespace modVBIDEFunctions {
namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";

// The event lists are upper case and begin and end with a comma, so that a search for a name
// between two commas finds whole names only. An added entry must keep that form.
constexpr std::string_view kFormEvents =
    ",FORM_ACTIVATE,FORM_CLICK,FORM_DBLCLICK,FORM_DEACTIVATE,FORM_DRAGDROP,FORM_DRAGOVER,FORM_GOTFOCUS,"
    "FORM_INITIALIZE,FORM_KEYDOWN,FORM_KEYPRESS,FORM_KEYUP,FORM_LINKCLOSE,FORM_LINKERROR,FORM_LINKEXECUTE,"
    "FORM_LINKOPEN,FORM_LOAD,FORM_LOSTFOCUS,FORM_MOUSEDOWN,FORM_MOUSEMOVE,FORM_MOUSEUP,FORM_OLECOMPLETEDRAG,"
    "FORM_OLEDRAGDROP,FORM_OLEDRAGOVER,FORM_OLEGIVEFEEDBACK,FORM_OLESETDATA,FORM_OLESTARTDRAG,FORM_PAINT,"
    "FORM_QUERYUNLOAD,FORM_RESIZE,FORM_TERMINATE,FORM_UNLOAD,";
constexpr std::string_view kPropertyPageEvents =
    ",PROPERTYPAGE_APPLYCHANGES,PROPERTYPAGE_CLICK,PROPERTYPAGE_DBLCLICK,PROPERTYPAGE_DRAGDROP,"
    "PROPERTYPAGE_DRAGOVER,PROPERTYPAGE_EDITPROPERTY,PROPERTYPAGE_GOTFOCUS,PROPERTYPAGE_INITIALIZE,"
    "PROPERTYPAGE_KEYDOWN,PROPERTYPAGE_KEYPRESS,PROPERTYPAGE_KEYUP,PROPERTYPAGE_LOSTFOCUS,PROPERTYPAGE_MOUSEDOWN,"
    "PROPERTYPAGE_MOUSEMOVE,PROPERTYPAGE_MOUSEUP,PROPERTYPAGE_OLECOMPLETEDRAG,PROPERTYPAGE_OLEDRAGDROP,"
    "PROPERTYPAGE_OLEDRAGOVER,PROPERTYPAGE_OLEGIVEFEEDBACK,PROPERTYPAGE_OLESETDATA,PROPERTYPAGE_OLESTARTDRAG,"
    "PROPERTYPAGE_PAINT,PROPERTYPAGE_SELECTIONCHANGED,PROPERTYPAGE_TERMINATE,";
constexpr std::string_view kUserControlEvents =
    ",USERCONTROL_ACCESSKEYPRESS,USERCONTROL_AMBIENTCHANGED,USERCONTROL_ASYNCREADCOMPLETE,"
    "USERCONTROL_ASYNCREADPROGRESS,USERCONTROL_CLICK,USERCONTROL_DBLCLICK,USERCONTROL_DRAGDROP,"
    "USERCONTROL_DRAGOVER,USERCONTROL_ENTERFOCUS,USERCONTROL_EXITFOCUS,USERCONTROL_GETDATAMEMBER,"
    "USERCONTROL_GOTFOCUS,USERCONTROL_HIDE,USERCONTROL_HITTEST,USERCONTROL_INITIALIZE,USERCONTROL_INITPROPERTIES,"
    "USERCONTROL_KEYDOWN,USERCONTROL_KEYPRESS,USERCONTROL_KEYUP,USERCONTROL_LOSTFOCUS,USERCONTROL_MOUSEDOWN,"
    "USERCONTROL_MOUSEMOVE,USERCONTROL_MOUSEUP,USERCONTROL_OLECOMPLETEDRAG,USERCONTROL_OLEDRAGDROP,"
    "USERCONTROL_OLEDRAGOVER,USERCONTROL_OLEGIVEFEEDBACK,USERCONTROL_OLESETDATA,USERCONTROL_OLESTARTDRAG,"
    "USERCONTROL_PAINT,USERCONTROL_READPROPERTIES,USERCONTROL_RESIZE,USERCONTROL_SHOW,USERCONTROL_TERMINATE,"
    "USERCONTROL_WRITEPROPERTIES,";


std::string ActiveProjectName() { return codereaders::Require(codereaders::Require(globals::VBEInstance).ActiveVBProject()).Name(); }

// The names of the Subs and Functions of the module below its declarations, in member order.
std::vector<std::string> ExaminedProcedures(vbide::CodeModule& module) {
    std::vector<std::string> out;
    const long declarations = module.CountOfDeclarationLines();
    // A Declare statement can also be a member of method type, but it stands among the declaration
    // lines and has no body to examine, so the location test drops it. Properties are left out by
    // the type test, which fits RealStart: it looks names up as vbext_pk_Proc.
    for (const auto& m : *module.Members())
        if (m->Type() == vbide::vbext_mt_Method && m->CodeLocation() > declarations) out.push_back(m->Name());
    return out;
}

// ProcStartLine counts the comments and blank lines above a procedure as part of it, so its answer
// is only where the search for the real first line begins.
long RealStart(vbide::CodeModule& module, const std::string& name) {
    return modGeneral::GetProcedureRealStartLine(module, module.ProcStartLine(name, vbide::vbext_pk_Proc), false);
}

// The prefixes (upper case, each ending in "_") of the procedures the module's declarations bind to
// something outside the module: the members of an interface it implements ("Implements cISubclass" gives
// "CISUBCLASS_") and the event handlers of its WithEvents variables ("mobjTimer_"). Deleting one of them
// breaks the module, whether or not its own code calls it.
std::vector<std::string> BoundProcedurePrefixes(vbide::CodeModule& module) {
    std::vector<std::string> prefixes;
    const long declarations = module.CountOfDeclarationLines();
    for (long line = 1; line <= declarations; ++line) {
        // One line can hold several statements parted by colons, and each of them may bind
        // procedures.
        for (const std::string& statement : sourcetext::SplitStatements(module.Lines(line, 1))) {
            std::string_view rest = sourcetext::SkipBlanks(statement);
            if (sourcetext::StartsWithWord(rest, "Implements")) {
                // The word "Implements" has 10 characters. A qualified interface keeps only what
                // follows its last dot, because the procedures are named after the interface
                // alone: "Implements Lib.cISubclass" gives "CISUBCLASS_".
                std::string name = vb::Trim(rest.substr(10));
                if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
                if (!name.empty()) prefixes.push_back(vb::UCase(name) + "_");
                continue;
            }
            bool scoped = false;
            for (std::string_view scope : {"Private", "Public", "Dim", "Global"})
                if (sourcetext::StartsWithWord(rest, scope)) {
                    // The scope word has to go first, since the list that follows it is what gets
                    // split. Only one is taken off, hence the break.
                    rest = sourcetext::SkipBlanks(rest.substr(scope.size()));
                    scoped = true;
                    break;
                }
            if (!scoped) continue;
            // Each variable of a list carries its own WithEvents: "Private WithEvents mobjA As
            // clsA, WithEvents mobjB As clsB" gives "MOBJA_" and "MOBJB_", while a plain variable
            // between them gives nothing.
            for (const std::string& piece : sourcetext::SplitDeclarationList(rest)) {
                std::string_view p = sourcetext::SkipBlanks(piece);
                if (!sourcetext::StartsWithWord(p, "WithEvents")) continue;
                p = sourcetext::SkipBlanks(p.substr(10));
                // The name ends at the first blank or opening bracket. If nothing is left after
                // WithEvents, end stays 0 and no prefix is added; a bare "_" would be no
                // variable's prefix.
                std::size_t end = 0;
                while (end < p.size() && !sourcetext::IsBlankChar(p[end]) && p[end] != '(') ++end;
                if (end > 0) prefixes.push_back(vb::UCase(p.substr(0, end)) + "_");
            }
        }
    }
    return prefixes;
}

// The prefixes are in upper case already, so only the name is converted. Something must follow the
// prefix: "mobjTimer_Tick" is bound by "MOBJTIMER_", a procedure named just "mobjTimer_" is not.
bool IsBoundProcedure(std::string_view name, const std::vector<std::string>& prefixes) {
    const std::string upper = vb::UCase(name);
    for (const std::string& prefix : prefixes)
        if (upper.size() > prefix.size() && upper.starts_with(prefix)) return true;
    return false;
}

}  // namespace

long GetProcEndLine(vbide::CodeModule& module, long startLine, const std::string& procedureName) {
    return vb::Reported(kModule, "GetProcEndLine", [&]() -> long {
        long kind = 0;
        long L = startLine;
        while (L < module.CountOfLines() && module.ProcOfLine(L, kind) == procedureName) ++L;
        // a procedure that runs to the module's very last line ends there, not one line before it
        if (L == module.CountOfLines() && module.ProcOfLine(L, kind) == procedureName) return L;
        return L - 1;
    }, 0L);
}

namespace {

// How much of the text RemoveDeclarations keeps: all of it, or what stands before its word "Dim" (the
// end of a longer name, "ReDim " or "mlngDim = 1", declares nothing).
std::size_t BeforeDeclaration(std::string_view text) {
    // Looks at each "Dim " in turn and moves on past those that end a longer name. "ReDim a(1):
    // Dim b" skips the match at 2, where an "e" stands before it, and returns 12. A match at
    // position 0 has no character before it and is treated as following a blank.
    for (std::size_t dim = text.find("Dim "); dim != std::string_view::npos; dim = text.find("Dim ", dim + 1)) {
        const char before = dim == 0 ? ' ' : text[dim - 1];
        const bool partOfName = vb::IsCodePageLetter(before) || (before >= '0' && before <= '9') || before == '_';
        if (!partOfName) return dim;
    }
    return text.size();
}

}  // namespace

std::string RemoveDeclarations(std::string_view text) { return std::string(text.substr(0, BeforeDeclaration(text))); }

// Compares each variable with the prefix table and returns new rows for the wrong ones, with the
// wanted prefix as the updated one. A variable whose type has no row in the table is never
// reported. Null declarations raise error 91 inside vb::Reported, whose fallback is a null result,
// so callers must test for null.
std::unique_ptr<colDeclarations> GetIncorrectPrefixes(const colDeclarations* declarations, const PrefixTable& table) {
    return vb::Reported(kModule, "GetIncorrectPrefixes", [&]() -> std::unique_ptr<colDeclarations> {
        if (!declarations) vb::Raise(91);
        auto result = std::make_unique<colDeclarations>();
        for (const auto& d : *declarations) {
            // A type may have several rows: a variable is wrong only when its prefix is none of them, and
            // the type's first row names the prefix it should have.
            const std::string* wanted = nullptr;
            bool matches = false;
            for (const auto& [prefix, type] : table) {
                if (type != d->Variable_Type) continue;
                // With the rows "lng" and "l" for Long in that order, a Long with prefix "l"
                // matches the second row and passes, while one with prefix "x" is reported and
                // should have "lng".
                if (!wanted) wanted = &prefix;
                if (prefix == d->Original_Prefix) matches = true;
            }
            if (wanted && !matches)
                result->Add(d->Original_Name, "", d->Original_Prefix, *wanted, d->Variable_Type, "", "", "",
                            d->Original_Prefix);
        }
        return result;
    }, std::unique_ptr<colDeclarations>{});
}

ProcedureDeclarations::ProcedureDeclarations() = default;
ProcedureDeclarations::~ProcedureDeclarations() = default;

// Returns the declarations of one line range, reading them only the first time. The pointer, and
// the one put in `lines`, belong to this object and are lost when a later call clears the store,
// so they must not be kept beyond the work on one procedure.
const colDeclarations* ProcedureDeclarations::Get(const std::string& projectName, vbide::CodeModule& module,
                                                  long firstLine, long endLine, const std::vector<long>** lines) {
    // An edit can shift every line range, so a new change count throws away all ranges and not
    // just one. The project name counts too, because the declarations are read with it: two
    // reports share their reading only when both pass the same name.
    if (&module != module_ || module.ChangeCount() != changeCount_ || projectName != projectName_) {
        read_.clear();
        module_ = &module;
        changeCount_ = module.ChangeCount();
        projectName_ = projectName;
    }
    auto& kept = read_[{firstLine, endLine}];
    // A null result is not remembered as an answer; the next call for the range reads again.
    if (!kept.declarations)
        kept.declarations = modDeclarations::Get_Procedure_Declarations(projectName, module, firstLine, endLine, &kept.lines);
    if (lines) *lines = &kept.lines;
    return kept.declarations.get();
}

namespace {

// The declarations of lines S..E and the line of each one's Dim: the shared ones, or read for this
// report alone.
struct OwnDeclarations {
    // Owns what DeclarationsOf returns when nothing is shared, so it must live as long as the
    // returned pointers are used. The reports create one per procedure, inside their loop.
    std::unique_ptr<colDeclarations> declarations;
    std::vector<long> lines;
};
// Either way `lines` is set to the list that runs parallel to the returned declarations, which
// DimLine relies on.
const colDeclarations* DeclarationsOf(ProcedureDeclarations* shared, OwnDeclarations& own, const std::string& projectName,
                                      vbide::CodeModule& module, long S, long E, const std::vector<long>*& lines) {
    if (shared) return shared->Get(projectName, module, S, E, &lines);
    own.declarations = modDeclarations::Get_Procedure_Declarations(projectName, module, S, E, &own.lines);
    lines = &own.lines;
    return own.declarations.get();
}

// The line of the Dim that declares the variable of that prefix and name: the line a row about the variable
// names, and the window jumps to (the procedure's first line, S, would show its title). S when the
// declarations do not name it.
long DimLine(const colDeclarations* declarations, const std::vector<long>* lines, const std::string& prefix,
             const std::string& name, long S) {
    if (!declarations || !lines) return S;
    std::size_t k = 0;
    for (const auto& d : *declarations) {
        // Entry k of the lines belongs to the k-th declaration, so k must advance for each
        // declaration, matched or not. The size test covers a list of lines that is shorter than
        // the declarations. The first match wins.
        if (k < lines->size() && d->Original_Prefix == prefix && d->Original_Name == name) return (*lines)[k];
        ++k;
    }
    return S;
}

}  // namespace

// Without any prefix settings the report leaves Result as the caller passed it; otherwise it
// replaces it with a new collection, empty when no prefix is wrong.
void ReportOnVariablePrefixes_CodeModule(vbide::CodeModule& module, std::unique_ptr<colDeclarations>& Result,
                                         const std::string& projectName, ProcedureDeclarations* shared) {
    const PrefixTable table = vb::GetAllSettings(globals::AppName, settings::kVariablePrefixes);
    if (table.empty()) return;
    // Created before the guarded block, so that the caller has a collection, with the rows
    // gathered so far, even if a later procedure fails.
    Result = std::make_unique<colDeclarations>();
    vb::Reported(kModule, "ReportOnVariablePrefixes_CodeModule", [&] {
        const std::string active = ActiveProjectName();
        for (const std::string& name : ExaminedProcedures(module)) {
            const long S = RealStart(module, name);
            const long E = GetProcEndLine(module, S, name);
            OwnDeclarations own;
            const std::vector<long>* lines = nullptr;
            const colDeclarations* declarations = DeclarationsOf(shared, own, projectName, module, S, E, lines);
            auto wrong = GetIncorrectPrefixes(declarations, table);
            // Null means that the check of this one procedure failed; the report goes on with the
            // next.
            if (!wrong) continue;
            for (const auto& w : *wrong)
                Result->Add(w->Original_Name, name, w->Original_Prefix, w->Updated_Prefix, w->Variable_Type,
                            std::to_string(DimLine(declarations, lines, w->Original_Prefix, w->Original_Name, S)),
                            active, module.Name(), "");
        }
    });
}

// Gathers the names of the locals used between the two lines, then returns the declarations whose
// name is not among them. The lines count from 1 and both ends are included. A null
// `declarations`, or a module that is not found among the open projects, raises error 91 and gives
// null.
std::unique_ptr<colDeclarations> GetProcedureVariablesUnused(vbide::CodeModule& module,
                                                             const colDeclarations* declarations, long firstLine,
                                                             long lastLine) {
    return vb::Reported(kModule, "GetProcedureVariablesUnused", [&]() -> std::unique_ptr<colDeclarations> {
        if (!declarations) vb::Raise(91);
        // the locals the procedure's code uses, as the language reads it: a name in a string or a
        // comment, a member of another object and a named argument's name (`Total:=1`) are no use
        const projectnames::OpenProjects& open = projectnames::Current(codereaders::Require(globals::VBEInstance));
        const std::size_t m = open.IndexOf(codereaders::Require(module.Parent()));
        if (m == static_cast<std::size_t>(-1)) vb::Raise(91);
        const vb::CodePage& codePage = open.Resolver().CodePageOf(m);
        std::unordered_set<std::string> used;
        // The resolver counts lines from 0, hence the two subtractions. Uses that are themselves
        // declarations are skipped, since otherwise a variable's own Dim would make it look used.
        open.Resolver().Resolve(m, [&](const vbide::code_Names::Use& u) {
            if (u.meaning == vbide::code_Names::Meaning::Local && !u.declares && u.declaration)
                used.insert(u.declaration->folded);
        }, firstLine - 1, lastLine - 1);
        auto result = std::make_unique<colDeclarations>();
        for (const auto& d : *declarations) {
            // Prefix and name are stored apart, so they are joined again and cut down to the bare
            // identifier: "str" and "Names(5)" become "strNames".
            std::string name = d->Original_Prefix + d->Original_Name;
            if (const long bracket = vb::InStr(name, "("); bracket > 0) name = vb::Left(name, bracket - 1);
            name = vb::Trim(name);
            // "SaveList&" is SaveList
            if (!name.empty() && std::string_view("%&!#@$").find(name.back()) != std::string_view::npos) name.pop_back();
            // Both sides must be folded by the same rule, with the module's own code page, or
            // names that differ only in case would fail to match. The prefix goes into the last
            // field, from which the calling report reads it as Just_Original_Prefix.
            if (!used.contains(vbide::code_Names::Folded(codePage, name)))
                result->Add(d->Original_Name, "", "", "", d->Variable_Type, "", "", "", d->Original_Prefix);
        }
        return result;
    }, std::unique_ptr<colDeclarations>{});
}

void ReportOnUnusedVariables_CodeModule(vbide::CodeModule& module, std::unique_ptr<colDeclarations>& Result,
                                        const std::string& /*projectName: the active project is used*/,
                                        ProcedureDeclarations* shared) {
    Result = std::make_unique<colDeclarations>();
    vb::Reported(kModule, "ReportOnUnusedVariables_CodeModule", [&] {
        const std::string active = ActiveProjectName();
        for (const std::string& name : ExaminedProcedures(module)) {
            const long S = RealStart(module, name);
            const long E = GetProcEndLine(module, S, name);
            OwnDeclarations own;
            const std::vector<long>* lines = nullptr;
            // Reads with the active project's name, so a `shared` store filled by the prefix
            // report is reused only if that report was given this name too.
            const colDeclarations* declarations = DeclarationsOf(shared, own, active, module, S, E, lines);
            auto unused = GetProcedureVariablesUnused(module, declarations, S, E);
            if (!unused) continue;
            for (const auto& u : *unused)
                Result->Add(u->Original_Name, name, "", "", u->Variable_Type,
                            std::to_string(DimLine(declarations, lines, u->Just_Original_Prefix, u->Original_Name, S)),
                            active, module.Name(), u->Just_Original_Prefix);
        }
    });
}

// Tells whether the host calls a procedure of that name by itself for a component of that type.
// Types without a case, such as a standard module, give false.
bool IsStandardEventProcedure(long componentType, std::string_view procedureName) {
    bool result = false;
    vb::Quietly([&] {
        std::string upper = vb::UCase(procedureName);
        // With the commas around it "FORM_LOAD" is found, but "FORM_LOADALL" is not, nor is a mere
        // part such as "LOAD".
        auto inList = [&](std::string_view list) {
            return list.find("," + upper + ",") != std::string_view::npos;
        };
        switch (componentType) {
            case vbide::vbext_ct_ClassModule:
                result = procedureName == "Class_Initialize" || procedureName == "Class_Terminate";
                break;
            case vbide::vbext_ct_VBForm: result = inList(kFormEvents); break;
            case vbide::vbext_ct_VBMDIForm:
                // MDI forms share the list of the plain forms: the 8 characters of "MDIFORM_" are
                // replaced, so "MDIForm_Load" is looked up as "FORM_LOAD".
                if (vb::Left(upper, 8) == "MDIFORM_") upper = "FORM_" + upper.substr(8);
                result = inList(kFormEvents);
                break;
            case vbide::vbext_ct_PropPage: result = inList(kPropertyPageEvents); break;
            case vbide::vbext_ct_UserControl: result = inList(kUserControlEvents); break;
            default: break;
        }
    });
    return result;
}

// Expects the control list in the form ReportOnUnusedProcedure_CodeModule builds, in upper case:
// "PRIVATE SUB CMDOK_,". An empty list or a name without an underscore is no control event.
bool IsControlEventProcedure(std::string_view procedureName, std::string_view controlList) {
    if (vb::Trim(controlList).empty()) return false;
    const long P = vb::InStr(procedureName, "_");
    if (P == 0) return false;
    // The search text runs up to and including the first underscore: "cmdOK_Click" looks for
    // "PRIVATE SUB CMDOK_". A control whose own name has an underscore is still found, because
    // "PRIVATE SUB CMD_" is the start of "PRIVATE SUB CMD_OK_,".
    return vb::InStr(controlList, "PRIVATE SUB " + vb::UCase(vb::Left(procedureName, P))) > 0;
}

// Scanning the one module is enough because only Private procedures are judged, and code elsewhere
// cannot call those by name.
void ReportOnUnusedProcedure_CodeModule(vbide::VBProject& project, vbide::VBComponent& component,
                                        vbide::CodeModule& module, std::unique_ptr<colDeclarations>& Result) {
    Result = std::make_unique<colDeclarations>();
    vb::Reported(kModule, "ReportOnUnusedProcedure_CodeModule", [&] {
        std::string controls;
        // only the names are needed: a designer not used yet is not made for them
        if (component.HasDesigner())
            for (const std::string& name : component.ControlNames()) controls += "Private Sub " + name + "_,";
        controls = vb::UCase(controls);
        const std::string active = ActiveProjectName();
        const long declarations = module.CountOfDeclarationLines();
        const std::vector<std::string> bound = BoundProcedurePrefixes(module);
        // the Private procedures no event or binding calls, in the order of the members
        std::vector<std::string> candidates;
        for (const auto& m : *module.Members()) {
            const bool standard = IsStandardEventProcedure(component.Type(), m->Name());
            const bool control = IsControlEventProcedure(m->Name(), controls);
            if (m->Scope() != vbide::vbext_Private || m->Type() != vbide::vbext_mt_Method || standard || control ||
                IsBoundProcedure(m->Name(), bound) || m->CodeLocation() <= declarations)
                continue;
            candidates.push_back(m->Name());
        }
        // the module is read and resolved once for all of them
        const std::vector<bool> called = CalledIn(project, module, candidates, component.Name());
        // The answers come back in the order of the candidates, so the index i joins the two
        // lists.
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (called[i]) continue;
            const std::string& name = candidates[i];
            const long S = RealStart(module, name);
            Result->Add(component.Name(), name, Find_Procedure_Return_Type(module, S, false),
                        modAutoDocumentor::GetProceduresDescription(module, name, S), Find_Procedure_Type(module, S, false),
                        std::to_string(S), active, "", "");
        }
    });
}

}  // namespace modVBIDEFunctions
