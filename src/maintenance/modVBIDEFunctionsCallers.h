// List My Callers: the lines of the open projects that call the procedure at the caret.
//
// The search is text-based. The lines that hold the procedure's name as a whole word come from the
// identifier index (CallerIndex); a chain of line tests decides whether each is a call. For a procedure
// of an object module a call through an object variable (the name right before the dot, anywhere on the
// line, or the object of the With around it) counts only when the variable's declared type is that
// module; with "Use Module Declarations" (srtgkhsdfjh46vsdfgshg) module-level variables count too. A call
// through an expression (a chain of members, calls and indexes) counts when no other procedure or
// property of the open projects has the name. A procedure of a standard module is also called as
// Module.Name (or Project.Module.Name). Every calling line is listed once, as a row of the shared result
// window.
//
// The IDE root object these procedures work on is the connection global globals::VBEInstance, which
// the host sets when it connects.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/DateTime.h"

class colDeclarations;
class frmReport;

namespace vbide {
class VBProject;
class VBComponent;
class CodeModule;
}  // namespace vbide

namespace modVBIDEFunctions {

// The state of one search, made when it starts and handed down to its scans (and to its cancel window).
struct CallerSearchRun {
    bool blnCancelSearch = false;       // the person asked to stop
    double strCancelWindowDelay = 0;    // seconds after the start at which the cancel window comes forward
    vb::Date strSearchStart;            // when the search started
    bool blnCancelWindowShown = true;   // the cancel window has come forward (a search without one: always)
};

// One calling line that a search found, as the result window lists it.
struct CallerRow {
    std::string project, module, procedure;
    long line = 0;
};

// A search without a result window: where it searched (the origin the caller list is qualified
// against) and the calling lines it found, in the order of the window.
struct CallerSearch {
    std::string project, module, procedure;
    std::vector<CallerRow> rows;
};

// What a search reads from the settings: whether module-level declarations count for the type check
// (srtgkhsdfjh46vsdfgshg) and the seconds before the cancel window comes forward. A value that cannot
// be read counts as "0".
struct CallerSearchSettings {
    bool moduleDeclarations = false;
    double cancelDelay = 0;
};
CallerSearchSettings ReadCallerSearchSettings();

// The callers of the procedure at the caret of the component's code module (of `module` when the
// component is null), found as ListMyCallers finds them but without a result window: what a tool that
// writes them into a header asks. Nothing when there is no procedure at the caret, or when the search
// failed (its error shown). `settings`: as ReadCallerSearchSettings gave them to a tool that searches
// once per procedure (null: read now).
std::optional<CallerSearch> SearchCallers(const std::shared_ptr<vbide::VBComponent>& component,
                                          const std::shared_ptr<vbide::CodeModule>& module,
                                          const CallerSearchSettings* settings = nullptr);

// The callers of each of the procedures `procedures` of the component's code module (of `module` when the
// component is null), in their order, each found as SearchCallers finds those of the procedure at the
// caret: what a tool that writes the headers of a whole module asks before it writes the first, so that
// the index and the names of the module are read once for all of its searches. An entry is empty where
// its search failed (its error shown).
std::vector<std::optional<CallerSearch>> SearchCallersOf(const std::shared_ptr<vbide::VBComponent>& component,
                                                         const std::shared_ptr<vbide::CodeModule>& module,
                                                         const std::vector<std::string>& procedures,
                                                         const CallerSearchSettings* settings = nullptr);

// The rows as one text, "a, modB.b, Q.c" (frmReport::GetCallers of a window with those rows).
std::string CallerList(const CallerSearch& search);

// Searches for the callers of the procedure at the caret of the component's code module (of `module`
// when the component is null). Interactive (showReport): the result window is shown, or "No callers
// found!"; nothing is returned. Silent: the loaded, hidden window is returned. Null when there is no
// procedure at the caret.
std::shared_ptr<frmReport> ListMyCallers(const std::shared_ptr<vbide::VBComponent>& component, bool showReport,
                                         const std::shared_ptr<vbide::CodeModule>& module);

// Scans one module for calls of the procedure `name` of the module `moduleName` (the project's module of
// that name), as the language resolves the names: addRows, one row per calling line in the shared result
// window; otherwise true at the first call. The other arguments are the search's of old and read no more:
// which calls reach the procedure (through a typed variable, a With, its module's name, a module-level
// variable) is the language's to say.
bool FindCallers(vbide::VBProject& project, vbide::CodeModule& module, const std::string& name, bool isObjectModule,
                 const std::string& moduleName, bool addRows, bool sameModule,
                 const colDeclarations* moduleDeclarations);

// For each of the procedures `names` of the module `moduleName`, in their order, whether `module` calls
// it, as FindCallers without rows answers for each alone: the module is read and resolved once for all
// of them (a report over a module's procedures asks this).
std::vector<bool> CalledIn(vbide::VBProject& project, vbide::CodeModule& module, const std::vector<std::string>& names,
                           const std::string& moduleName);

// The shared result window of the last search (null when none is loaded); unloads it and the cancel window.
std::shared_ptr<frmReport> ListMyCallersWindow();
void CloseListMyCallers();

}  // namespace modVBIDEFunctions
