// The result window of the code maintenance reports and of List My Callers.
//
// One grid of results (grdResults) under a header row, a hidden grid (grdLines) that keeps the origin of
// every row (project, module, line; result row r has its origin in hidden row r + 1), a count in the status
// bar, and a jump to the code line of a row. The report type key chosen by SetupReport decides the caption,
// the columns and the layout; the row adders do not look at it.
//
// A List My Callers window also serves hidden: the procedure header writer reads its caller list
// (GetCallers), and UpdateCalledFrom rewrites the "Called From" field of a procedure header with it.
// The search that fills it records where it searched (SetSearchOrigin): the caller list is qualified
// against that project and module, and Update rewrites that procedure's header.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "settings/HeaderStyle.h"

namespace vbide {
class VBE;
class VBComponent;
class CodeModule;
}  // namespace vbide

// The report type keys (the trailing blank of four of them is part of the key).
namespace ReportKeys {
inline constexpr std::string_view ListMyCallers = "List My Callers";
inline constexpr std::string_view ModuVariablePrefixes = "Modu Variable prefixes report ";
inline constexpr std::string_view ProjVariablePrefixes = "Proj Variable prefixes report ";
inline constexpr std::string_view ModuUnusedVariables = "Modu Unused variables report ";
inline constexpr std::string_view ProjUnusedVariables = "Proj Unused variables report ";
inline constexpr std::string_view ModuUnusedProcedures = "Modu Unused Procedures report";
inline constexpr std::string_view ProjUnusedProcedures = "Proj Unused Procedures report";
}  // namespace ReportKeys

// What a rewrite of the "Called From" field reads from the settings: the header style and the width
// of the field (etrertretre4fg405ertwrt), each read when a rewrite first needs it and kept, so that a
// pass that rewrites every header of a module reads them once. A value that does not convert raises
// where it is used, at every use.
class CalledFromSettings {
public:
    const settings::HeaderStyle& Style();
    long Width();

private:
    std::optional<settings::HeaderStyle> style_;
    std::optional<std::string> width_;
};

class frmReport : public forms::Form {
public:
    frmReport();

    // The IDE root object: set before any row is added and, for the maintenance keys, before SetupReport.
    std::shared_ptr<vbide::VBE> vbInstance;

    const std::string& ReportType() const { return reportType_; }
    void SetReportType(std::string key) { reportType_ = std::move(key); }
    void SetupReport(std::string_view key);

    void Add_ListMyCalllers_Item(const std::string& strProject, const std::string& strModule,
                                 const std::string& strProcedure, const std::string& strLine);
    void Add_ReportVariablePrefixes_CM_Item(const std::string& strProcedure, const std::string& Name,
                                            const std::string& strUsedPrefix, const std::string& strCorrectPrefix,
                                            const std::string& Type, const std::string& strLine,
                                            const std::string& strProject, const std::string& Module);
    void Add_ReportUnusedVariables_CM_Item(const std::string& strProcedure, const std::string& Name,
                                           const std::string& Type, const std::string& strLine,
                                           const std::string& strProject, const std::string& Module);
    void Add_ReportUnusedProcedures_CM_Item(const std::string& strProcedure, const std::string& Type,
                                            const std::string& strReturns, const std::string& strDescription,
                                            const std::string& strLine, const std::string& strProject,
                                            const std::string& Module);
    void Add_ReportVariablePrefixes_Proj_Item(const std::string& strProcedure, const std::string& Name,
                                              const std::string& strUsedPrefix, const std::string& strCorrectPrefix,
                                              const std::string& Type, const std::string& strLine,
                                              const std::string& strProject, const std::string& Module);
    void Add_ReportUnusedVariables_Proj_Item(const std::string& strProcedure, const std::string& Name,
                                             const std::string& Type, const std::string& strLine,
                                             const std::string& strProject, const std::string& Module);
    void Add_ReportUnusedProcedures_Proj_Item(const std::string& strProcedure, const std::string& Type,
                                              const std::string& strReturns, const std::string& strDescription,
                                              const std::string& strLine, const std::string& strProject,
                                              const std::string& Module);

    // "Procedure <name> called <n> time(s)." in the status bar; n, or 0 when there is no result row.
    long ShowCount_ListMyCallers(const std::string& strProcedure);
    // "There are " + n + caption in the status bar (nothing when there is no result row).
    void ShowCount(const std::string& caption);

    // The rows as "a, modB.b, Q.c": a row of another module gets its module's name in front, a row of
    // another project in the searched module's name gets its project's name.
    std::string GetCallers();
    // Rewrites the "Called From" field of a procedure header with GetCallers, wrapped at the width of
    // the option etrertretre4fg405ertwrt. A null component: the searched procedure (else the procedure at
    // the caret of the selected component); otherwise the procedure at the caret of the given module.
    void UpdateCalledFrom(const std::shared_ptr<vbide::VBComponent>& component,
                          const std::shared_ptr<vbide::CodeModule>& module);
    // The same for the procedure of `code` with the callers that `callers` gives (asked only when the
    // header has the field): what a tool that searched without a window writes, with the settings it
    // keeps over its rewrites.
    static void UpdateCalledFrom(vbide::CodeModule& code, const std::string& procedure,
                                 const std::function<std::string()>& callers, CalledFromSettings& kept);
    // Whether UpdateCalledFrom would find the procedure's field to rewrite (true, too, when looking for
    // it fails: the rewrite then reports the failure).
    static bool HasCalledFromField(vbide::CodeModule& code, const std::string& procedure, CalledFromSettings& kept);

    // The calling lines (project, module, line) the window lists: a line that two searches into it reach
    // (the type check and the form's own name) is listed once.
    std::set<std::tuple<std::string, std::string, long>> listedCallers;

    // Where the search that fills the window looked: the project and module of the procedure, its code
    // module and its name.
    void SetSearchOrigin(std::string project, std::string module, const std::shared_ptr<vbide::CodeModule>& code,
                         std::string procedure);

    forms::MSFlexGrid grdResults{*this, "grdResults"};
    forms::MSFlexGrid grdLines{*this, "grdLines"};
    forms::CommandButton cmdUpdateHeaders{*this, "cmdUpdateHeaders"};
    forms::CommandButton cmdCodeClose{*this, "cmdCodeClose"};
    forms::CommandButton cmdClose{*this, "cmdClose"};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};
    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuListMyCallers{mnuOptions, "mnuListMyCallers"};
    forms::Menu mnuGeneralOptions{mnuOptions, "mnuGeneralOptions"};
    forms::Menu mnuSep1{mnuFile, "mnuSep1"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuContents{mnuHelp, "mnuContents"};
    forms::Menu mnuSep2{mnuHelp, "mnuSep2"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Resize() override;

private:
    // Appends one result row and its origin; a first row with a blank first cell gives way to the next.
    void AddRow(std::initializer_list<std::string_view> visible, const std::string& project, const std::string& module,
                const std::string& line, std::string_view procedure);
    bool HasResultRows() const;
    void GotoCode();
    void CloseWindow();
    void cmdUpdateHeaders_Click();
    void mnuContents_Click();
    void mnuListMyCallers_Click();

    std::string reportType_;
    std::string searchedProject_, searchedModule_, searchedProcedure_;
    std::weak_ptr<vbide::CodeModule> searchedCode_;
    bool searched_ = false;
};
