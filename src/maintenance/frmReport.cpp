/*
 * Shows the results of a caller search or of a code maintenance check in a grid, leads from a row
 * to its code, and writes the callers found into a procedure header. SetupReport has to run before
 * rows are added: the key it records picks the columns, minimum width and help topic. Each row
 * goes through AddRow into the visible grid and into a hidden one holding project, module and
 * line, which GotoCode reads. SetSearchOrigin records what a caller search was about, so that the
 * Update button rewrites that procedure's header even after the caret has moved.
 */
#include "maintenance/frmReport.h"

#include <array>
#include <cmath>
#include <vector>

#include "codereaders/IdeObjects.h"
#include "maintenance/frmListMyCallersOptions.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/HeaderStyle.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/frmGeneralOptions.h"
#include "shared/modGeneral.h"
#include "shared/WindowPositions.h"

namespace {

constexpr std::string_view kObject = "frmReport";
constexpr std::string_view kPositionId = modGeneral::PositionOf("List My Callers").id;
constexpr std::string_view kCalledFromLabel = "  Called From  : ";
// The colon stands in the same column as the colon of the label above, so wrapped callers line up
// under the first line. RewriteCalledFrom also recognizes old continuation lines by this text, so
// a change here leaves those already written in headers unrecognized.
constexpr std::string_view kContinuationMark = "               :";

// The share is a fraction of the grid's width. The shares of each layout add up to a little less
// than 1, so the columns fit without filling the grid completely.
struct Column {
    std::string_view header;
    double share;
};

// The order of the columns must match the order in which the Add method of the same report passes
// its cells. mergeColumns holds zero-based column numbers.
struct Layout {
    std::string_view key;
    std::vector<Column> columns;
    std::vector<long> mergeColumns;
    long minimumWidth;
    std::string_view countCaption;  // unused for List My Callers
    std::string_view helpTopic;
};

const std::vector<Layout>& Layouts() {
    // Built on the first call and never changed afterwards, so the pointers LayoutOf hands out
    // stay valid.
    static const std::vector<Layout> layouts = {
        {ReportKeys::ListMyCallers, {{"Project", 0.28}, {"Module", 0.28}, {"Procedure", 0.41}}, {0, 1}, 5000, "",
         "ListMyCallers.Html"},
        {ReportKeys::ModuVariablePrefixes,
         {{"Procedure", 0.21}, {"Name", 0.2}, {"Used Prefix", 0.19}, {"Correct Prefix", 0.19}, {"Type", 0.19}},
         {0}, 5700, "", "CodeMaintenance.Html"},
        {ReportKeys::ProjVariablePrefixes,
         {{"Module", 0.17}, {"Procedure", 0.17}, {"Name", 0.16}, {"Used Prefix", 0.16}, {"Correct Prefix", 0.16},
          {"Type", 0.16}},
         {0, 1}, 5700, "", "CodeMaintenance.Html"},
        {ReportKeys::ModuUnusedVariables, {{"Procedure", 0.33}, {"Name", 0.33}, {"Type", 0.322}}, {0}, 5700, "",
         "CodeMaintenance.Html"},
        {ReportKeys::ProjUnusedVariables, {{"Module", 0.25}, {"Procedure", 0.25}, {"Name", 0.24}, {"Type", 0.24}},
         {0, 1}, 5700, "", "CodeMaintenance.Html"},
        {ReportKeys::ModuUnusedProcedures,
         {{"Procedure", 0.25}, {"Type", 0.1}, {"Returns", 0.19}, {"Description", 0.43}}, {}, 5700, "",
         "CodeMaintenance.Html"},
        {ReportKeys::ProjUnusedProcedures,
         {{"Module", 0.2}, {"Procedure", 0.25}, {"Type", 0.13}, {"Returns", 0.15}, {"Description", 0.255}}, {0},
         5700, "", "CodeMaintenance.Html"},
    };
    return layouts;
}

// Gives null for a key without a layout; the callers test for it and then leave the window as it
// is.
const Layout* LayoutOf(std::string_view key) {
    for (const Layout& l : Layouts())
        if (l.key == key) return &l;
    return nullptr;
}

void ScreenPointer(long pointer) { forms::Screen().SetMousePointer(pointer); }

}  // namespace

frmReport::frmReport() : Form("frmReport") {
    Design([&] {
        SetCaption("List My Callers");
        SetClientSize(6000, 4700);
        grdResults.Move(0, 0, 5880, 3300);
        grdResults.SetCols(3);
        grdResults.SetFixedCols(0);
        grdResults.SetRows(1);
        grdLines.SetCols(3);
        grdLines.SetFixedCols(0);
        // The hidden grid starts with one row more than the visible one, so the same result lies
        // one row lower here: the first is row 1 of grdResults and row 2 of grdLines. GotoCode
        // adds 1 for this reason.
        grdLines.SetRows(2);
        grdLines.SetVisible(false);
        grdLines.Move(0, 0, 1200, 600);
        cmdUpdateHeaders.SetCaption("&Update");
        cmdUpdateHeaders.Move(2085, 3360, 1215, 375);
        cmdUpdateHeaders.SetVisible(false);
        cmdCodeClose.SetCaption("Goto Co&de && Close");
        cmdCodeClose.Move(3360, 3360, 1575, 375);
        cmdClose.SetCaption("&Close");
        cmdClose.Move(4965, 3360, 1215, 375);
        cmdClose.SetCancel(true);
        mnuFile.SetCaption("&File");
        mnuOptions.SetCaption("&Options");
        mnuListMyCallers.SetCaption("List &My Callers");
        mnuGeneralOptions.SetCaption("&General Options");
        mnuSep1.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuContents.SetCaption("&Contents...");
        mnuContents.SetShortcut("{F1}");
        mnuSep2.SetCaption("-");
        mnuAbout.SetCaption("&About");
    });
    grdResults.DblClick = [this] { GotoCode(); };
    cmdClose.Click = [this] { CloseWindow(); };
    mnuExit.Click = [this] { CloseWindow(); };
    cmdCodeClose.Click = [this] {
        // The jump needs the selected row, so it comes before the window is unloaded. GotoCode
        // keeps its errors to itself, and the window closes even when the jump fails.
        GotoCode();
        CloseWindow();
    };
    cmdUpdateHeaders.Click = [this] { cmdUpdateHeaders_Click(); };
    mnuContents.Click = [this] { mnuContents_Click(); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
    mnuGeneralOptions.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuListMyCallers.Click = [this] { mnuListMyCallers_Click(); };
}

// ---- set-up -------------------------------------------------------------------------------------------

void frmReport::SetupReport(std::string_view key) {
    vb::Reported(kObject, "SetupReport", [&] {
        // Recorded before the layout is looked up, because Form_Resize, the help menu and GotoCode
        // all go by this key later on.
        reportType_ = std::string(key);
        modGeneral::LoadFormPosition(*this, kPositionId);
        const Layout* layout = LayoutOf(key);
        if (!layout) return;
        if (key == ReportKeys::ListMyCallers) {
            SetCaption("List My Callers");
            bool update = false;
            // A stored value that cannot be read as a Boolean leaves update at false, and the
            // button stays hidden.
            vb::Quietly([&] { update = vb::CBool(settings::OptionText(settings::option::kFieldCalledFrom, "False")); });
            cmdUpdateHeaders.SetVisible(update);
        } else {
            // The first five characters of the key are its scope and the rest is the title. "Modu
            // " adds the name of the selected component, any other scope the name of the active
            // project.
            SetCaption(std::string(key.substr(5)) + " - " +
                       (key.substr(0, 5) == "Modu " ? codereaders::Require(codereaders::Require(vbInstance).SelectedVBComponent()).Name()
                                                    : codereaders::Require(codereaders::Require(vbInstance).ActiveVBProject()).Name()));
            mnuListMyCallers.SetVisible(false);
            cmdUpdateHeaders.SetVisible(false);
        }
        grdResults.Clear();
        grdResults.SetCols(static_cast<long>(layout->columns.size()));
        for (std::size_t c = 0; c < layout->columns.size(); ++c) {
            grdResults.SetTextMatrix(0, static_cast<long>(c), std::string(layout->columns[c].header));
            // Merging is cleared on each column before the layout's own columns are switched on,
            // so no setting of an earlier layout remains. In a merged column, equal neighbouring
            // cells such as a repeated module name are drawn as one.
            grdResults.SetMergeCol(static_cast<long>(c), false);
        }
        for (long c : layout->mergeColumns) grdResults.SetMergeCol(c, true);
        // The column widths depend on the layout just chosen, and nothing else guarantees a resize
        // at this point.
        Form_Resize();
    });
}

void frmReport::SetSearchOrigin(std::string project, std::string module, const std::shared_ptr<vbide::CodeModule>& code,
                                std::string procedure) {
    // The module is locked again before use in UpdateCalledFrom, so this window does not keep it
    // alive. searched_ tells a recorded search from a window filled without one, for which
    // GetCallers and UpdateCalledFrom turn to the IDE's selection.
    searchedProject_ = std::move(project);
    searchedModule_ = std::move(module);
    searchedCode_ = code;
    searchedProcedure_ = std::move(procedure);
    searched_ = true;
}

// ---- rows ---------------------------------------------------------------------------------------------

void frmReport::AddRow(std::initializer_list<std::string_view> visible, const std::string& project,
                       const std::string& module, const std::string& line, std::string_view procedure) {
    // The grid splits an item into columns at the tabs, so the cells are joined with a tab between
    // them and none in front. Both grids get their item in the same call, which keeps their rows
    // paired.
    try {
        std::string row;
        bool first = true;
        for (std::string_view cell : visible) {
            if (!first) row += '\t';
            row += cell;
            first = false;
        }
        grdResults.AddItem(row);
        grdLines.AddItem(project + "\t" + module + "\t" + line);
        // A blank first row is dropped once a further row stands below it. It goes from both
        // grids, as removing it from one alone would shift every later row against its line
        // number.
        if (grdResults.Rows() > 2 && vb::Trim(grdResults.TextMatrix(1, 0)).empty()) {
            grdResults.RemoveItem(1);
            grdLines.RemoveItem(1);
        }
    } catch (...) {
        // The error is reported under the name of the Add method that was called, not of this
        // helper. The pointer is reset first, so that an hourglass does not stay over the message.
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, kObject, procedure);
        ScreenPointer(forms::vbDefault);
        vb::ReportError(e);
    }
}

void frmReport::Add_ListMyCalllers_Item(const std::string& strProject, const std::string& strModule,
                                        const std::string& strProcedure, const std::string& strLine) {
    AddRow({strProject, strModule, strProcedure}, strProject, strModule, strLine, "Add_ListMyCalllers_Item");
}
void frmReport::Add_ReportVariablePrefixes_CM_Item(const std::string& strProcedure, const std::string& Name,
                                                   const std::string& strUsedPrefix,
                                                   const std::string& strCorrectPrefix, const std::string& Type,
                                                   const std::string& strLine, const std::string& strProject,
                                                   const std::string& Module) {
    // A report on a single module does not show the module name, but the hidden grid still needs
    // it for the jump to the code.
    AddRow({strProcedure, Name, strUsedPrefix, strCorrectPrefix, Type}, strProject, Module, strLine,
           "Add_ReportVariablePrefixes_CM_Item");
}
void frmReport::Add_ReportUnusedVariables_CM_Item(const std::string& strProcedure, const std::string& Name,
                                                  const std::string& Type, const std::string& strLine,
                                                  const std::string& strProject, const std::string& Module) {
    AddRow({strProcedure, Name, Type}, strProject, Module, strLine, "Add_ReportUnusedVariables_CM_Item");
}
void frmReport::Add_ReportUnusedProcedures_CM_Item(const std::string& strProcedure, const std::string& Type,
                                                   const std::string& strReturns, const std::string& strDescription,
                                                   const std::string& strLine, const std::string& strProject,
                                                   const std::string& Module) {
    AddRow({strProcedure, Type, strReturns, strDescription}, strProject, Module, strLine,
           "Add_ReportUnusedProcedures_CM_Item");
}
void frmReport::Add_ReportVariablePrefixes_Proj_Item(const std::string& strProcedure, const std::string& Name,
                                                     const std::string& strUsedPrefix,
                                                     const std::string& strCorrectPrefix, const std::string& Type,
                                                     const std::string& strLine, const std::string& strProject,
                                                     const std::string& Module) {
    // Here the module is the first visible cell, to match the project-wide layouts, and it goes to
    // the hidden grid as well.
    AddRow({Module, strProcedure, Name, strUsedPrefix, strCorrectPrefix, Type}, strProject, Module, strLine,
           "Add_ReportVariablePrefixes_Proj_Item");
}
void frmReport::Add_ReportUnusedVariables_Proj_Item(const std::string& strProcedure, const std::string& Name,
                                                    const std::string& Type, const std::string& strLine,
                                                    const std::string& strProject, const std::string& Module) {
    AddRow({Module, strProcedure, Name, Type}, strProject, Module, strLine, "Add_ReportUnusedVariables_Proj_Item");
}
void frmReport::Add_ReportUnusedProcedures_Proj_Item(const std::string& strProcedure, const std::string& Type,
                                                     const std::string& strReturns,
                                                     const std::string& strDescription, const std::string& strLine,
                                                     const std::string& strProject, const std::string& Module) {
    AddRow({Module, strProcedure, Type, strReturns, strDescription}, strProject, Module, strLine,
           "Add_ReportUnusedProcedures_Proj_Item");
}

// ---- counts -------------------------------------------------------------------------------------------

bool frmReport::HasResultRows() const {
    // Row 0 holds the headers, so results start at row 1, and a blank first cell there counts as
    // no result.
    return grdResults.Rows() > 1 && !vb::Trim(grdResults.TextMatrix(1, 0)).empty();
}

long frmReport::ShowCount_ListMyCallers(const std::string& strProcedure) {
    return vb::Reported(kObject, "ShowCount_ListMyCallers", [&]() -> long {
        // With no results, or after an error, the count is 0; with no results the status bar also
        // keeps its text.
        if (!HasResultRows()) return 0;
        // The header row is not a call: 4 rows in the grid mean 3 calls.
        const long n = grdResults.Rows() - 1;
        if (StatusBar1.AllPanels().Count() == 0) StatusBar1.AllPanels().Add();
        StatusBar1.AllPanels()(1).Text = "Procedure " + strProcedure + " called " + std::to_string(n) + " time(s).";
        return n;
    }, 0L);
}

void frmReport::ShowCount(const std::string& caption) {
    vb::Reported(kObject, "ShowCount_UnusedVariables", [&] {
        if (!HasResultRows()) return;
        if (StatusBar1.AllPanels().Count() == 0) StatusBar1.AllPanels().Add();
        // The caption follows the number directly, so it has to bring its own leading space.
        StatusBar1.AllPanels()(1).Text = "There are " + std::to_string(grdResults.Rows() - 1) + caption;
    });
}

// ---- the caller list and the Called From field -----------------------------------------------------------

std::string frmReport::GetCallers() {
    std::string text;
    vb::Reported(kObject, "GetCallers", [&] {
        // the rows are qualified against the search's own project and module; a window filled without a
        // recorded search falls back on the IDE's selection of the moment
        const std::string project = searched_ ? searchedProject_ : codereaders::Require(codereaders::Require(vbInstance).ActiveVBProject()).Name();
        const std::string module = searched_ ? searchedModule_ : codereaders::Require(codereaders::Require(vbInstance).SelectedVBComponent()).Name();
        // A caller from the searched module stands alone and one from another module gets the
        // module's name in front. For a search in Main, the rows Main/Load and Utils/Save give
        // "Load, Utils.Save".
        for (long r = 1; r < grdResults.Rows(); ++r) {
            std::string qualifier;
            const std::string rowProject = grdResults.TextMatrix(r, 0);
            const std::string rowModule = grdResults.TextMatrix(r, 1);
            if (rowProject != project) qualifier = rowProject + ".";
            if (rowModule != module) qualifier = rowModule + ".";
            text += qualifier + grdResults.TextMatrix(r, 2) + ", ";
        }
        // Each entry ends in a comma and a space, so the last two characters are cut. Without rows
        // the text stays empty and there is nothing to cut.
        if (!vb::Trim(text).empty()) text = text.substr(0, text.size() - 2);
    });
    return text;
}

const settings::HeaderStyle& CalledFromSettings::Style() {
    // Read on first use and then kept, so a run over many headers that shares one
    // CalledFromSettings reads the style once. A changed option is seen only by a new object.
    if (!style_) style_ = settings::ReadHeaderStyle();
    return *style_;
}

long CalledFromSettings::Width() {
    // The stored text is kept and converted on each call, so a width that is no number raises its
    // error in the rewrite that asks for it.
    if (!width_) width_ = settings::OptionText(settings::option::kCalledFromWidth, "80");
    return vb::CLng(*width_);
}

namespace {

// The line of the "Called From" field of the procedure's header (0 when the procedure or its field is
// not there): the nearest line at or above the title that holds the field's label, within the procedure.
long CalledFromField(vbide::CodeModule& code, const std::string& procedure, CalledFromSettings& kept) {
    long kind = 0;
    long title = 0;
    try {
        title = code.ProcBodyLine(procedure, vbide::vbext_pk_Proc);
    } catch (const vb::Error& e) {
        // These two errors are taken to mean that the procedure is not there; any other goes on to
        // the caller.
        if (e.Number == 35 || e.Number == static_cast<long>(0x80010105)) return 0;
        throw;
    }
    // The last space of the label is left out of the search, so that a field with nothing after
    // its colon is found too.
    const std::string label =
        "'" + kept.Style().CommentCharacter() + std::string(kCalledFromLabel.substr(0, kCalledFromLabel.size() - 1));
    // The walk goes upwards from the title through the header comment, and stops with 0 at a line
    // that belongs to another procedure or at the top of the module.
    for (long l = title; l >= 1; --l) {
        if (code.Line(l).find(label) != std::string_view::npos) return l;
        if (code.ProcOfLine(l, kind) != procedure) return 0;
    }
    return 0;
}

// Rewrites the "Called From" field of the procedure's header with the callers, wrapped at the width of
// the option etrertretre4fg405ertwrt; nothing when the procedure or its field is not there.
void RewriteCalledFrom(vbide::CodeModule& code, const std::string& procedure,
                       const std::function<std::string()>& callers, CalledFromSettings& kept) {
    // The field is looked for before callers() is run, so a header without one costs no caller
    // search.
    long field = CalledFromField(code, procedure, kept);
    if (field == 0) return;
    const settings::HeaderStyle& style = kept.Style();
    const std::string C = style.CommentCharacter();
    std::string text = callers();
    const long width = kept.Width();
    // The 19 characters are the comment sign, a one-character comment character and the 17
    // characters of the label. At a width of 80, a text of up to 80 characters stays on one line
    // and a longer one is split at 61. A width of 19 or less would leave no room for text, so it
    // is refused.
    if (vb::Len(text) > width) {
        if (width <= 19) vb::Raise(5, {}, "The Called From width must be at least 20 characters");
        modGeneral::StringArray pieces = modGeneral::SplitLineToArray(text, width - 19);
        // An empty last piece would add a continuation line with nothing on it.
        if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
        std::string wrapped;
        // The first piece goes behind the label and each later one gets its own comment line. The
        // line breaks are part of the text, so a single ReplaceLine puts in the whole field.
        for (std::size_t i = 0; i < pieces.size(); ++i)
            wrapped += i == 0 ? pieces[0]
                              : std::string(vb::vbCrLf) + "'" + C + std::string(kContinuationMark) + " " +
                                    vb::Trim(pieces[i]);
        text = wrapped;
    }
    const std::string indent = style.Indent();
    // the continuation lines of the old text go first, so they do not pile up under the new one
    const std::string mark = "'" + C + std::string(kContinuationMark);
    // Each deletion moves the next line up to field + 1, so the index stays the same until a line
    // lacks the mark or the module ends. Tabs are turned into spaces first because LTrim strips
    // only spaces.
    while (field < code.CountOfLines() &&
           vb::Left(vb::LTrim(vb::Replace(code.Lines(field + 1, 1), "\t", " ")), vb::Len(mark)) == mark)
        code.DeleteLines(field + 1);
    // The field's own line number still holds, since only lines below it were removed.
    code.ReplaceLine(field, indent + "'" + C + std::string(kCalledFromLabel) + text);
}

}  // namespace

void frmReport::UpdateCalledFrom(const std::shared_ptr<vbide::VBComponent>& component,
                                 const std::shared_ptr<vbide::CodeModule>& module) {
    ScreenPointer(forms::vbHourglass);
    // Lets waiting messages through, so the hourglass can show before the work starts.
    os::DoEvents();
    vb::Reported(kObject, "UpdateCalledFrom", [&] {
        std::shared_ptr<vbide::CodeModule> code = module;
        std::string procedure;
        if (!component) {
            // the Update button: the header of the procedure the window lists, wherever the caret is now
            code = searched_ ? searchedCode_.lock() : nullptr;
            // If the searched module no longer exists, the selected component takes its place and
            // the procedure stays empty, to be found from the caret below.
            if (code) procedure = searchedProcedure_;
            else code = codereaders::Require(codereaders::Require(vbInstance).SelectedVBComponent()).CodeModule();
        }
        if (!code) vb::Raise(91);
        if (procedure.empty()) {
            // Without a recorded name, the procedure is the one that holds the first line of the
            // selection in the code pane.
            long line = 0, column = 0, endLine = 0, endColumn = 0, kind = 0;
            code->CodePane()->GetSelection(line, column, endLine, endColumn);
            procedure = code->ProcOfLine(line, kind);
        }
        // Made anew for each update, so options changed since the last one take effect.
        CalledFromSettings kept;
        RewriteCalledFrom(*code, procedure, [&] { return GetCallers(); }, kept);
    });
    ScreenPointer(forms::vbDefault);
}

bool frmReport::HasCalledFromField(vbide::CodeModule& code, const std::string& procedure, CalledFromSettings& kept) {
    try {
        // Lets a caller pass over procedures without the field before it gathers their callers. It
        // shares kept with the rewrite, so the header style is not read again.
        return CalledFromField(code, procedure, kept) != 0;
    } catch (...) {
        return true;  // the rewrite meets the same failure, and reports it
    }
}

void frmReport::UpdateCalledFrom(vbide::CodeModule& code, const std::string& procedure,
                                 const std::function<std::string()>& callers, CalledFromSettings& kept) {
    ScreenPointer(forms::vbHourglass);
    os::DoEvents();
    // Here the caller names the procedure and supplies the list, so neither the grid nor the caret
    // plays a part. As kept belongs to the caller, one object can serve a whole series of headers.
    vb::Reported(kObject, "UpdateCalledFrom", [&] { RewriteCalledFrom(code, procedure, callers, kept); });
    ScreenPointer(forms::vbDefault);
}

// ---- going to the code --------------------------------------------------------------------------------------

void frmReport::GotoCode() {
    vb::Quietly([&] {
        const long row = grdResults.Row();
        std::string project, module;
        // The caller list shows project and module in its first two columns. The other reports
        // lack at least one of them on screen, so both come from the hidden grid there.
        if (reportType_ == ReportKeys::ListMyCallers) {
            project = vb::Trim(grdResults.TextMatrix(row, 0));
            module = vb::Trim(grdResults.TextMatrix(row, 1));
        } else if (LayoutOf(reportType_)) {
            project = vb::Trim(grdLines.TextMatrix(row + 1, 0));
            module = vb::Trim(grdLines.TextMatrix(row + 1, 1));
        }
        const std::string lineCell = vb::Trim(grdLines.TextMatrix(row + 1, 2));
        // A row without a line number leads nowhere. That covers the header row too: its partner
        // is row 1 of grdLines, which starts out blank.
        if (lineCell.empty()) return;
        const long line = vb::CLng(lineCell);
        auto pane = codereaders::Require(vbInstance).VBProjects()->Item(project)->VBComponents()->Item(module)->CodeModule()->CodePane();
        // The line number dates from the time of the search, and the module may have become
        // shorter since; a line past its end is ignored.
        if (line < 1 || line > pane->CodeModule()->CountOfLines()) return;
        // The pane is shown first, so that the active pane fetched next is the one just opened.
        // The caret then goes to column 1 of the line with nothing selected.
        pane->Show();
        auto active = codereaders::Require(vbInstance).ActiveCodePane();
        codereaders::Require(active).SetTopLine(line);
        active->SetSelection(line, 1, line, 1);
    });
}

// ---- buttons, menus, layout ----------------------------------------------------------------------------------

void frmReport::CloseWindow() {
    vb::ResumeNext step;
    step([&] {
        // SetupReport places every report at this position, but only the caller list writes it
        // back, so closing a maintenance report does not move the caller list. Unloading is a step
        // of its own and still happens if the save fails.
        if (WindowState() == forms::vbNormal && reportType_ == ReportKeys::ListMyCallers)
            modGeneral::SaveFormPosition(*this, kPositionId);
    });
    step([&] { Unload(); });
}

void frmReport::cmdUpdateHeaders_Click() {
    vb::ResumeNext step;
    step([&] {
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
    });
    // Two null pointers ask for the header of the recorded search instead of a given module.
    step([&] { UpdateCalledFrom(nullptr, nullptr); });
}

void frmReport::mnuContents_Click() {
    vb::Reported(kObject, "mnuContents_Click", [&] {
        if (const Layout* layout = LayoutOf(reportType_)) modGeneral::ShowHelpTopic(hWnd(), layout->helpTopic);
    });
}

void frmReport::mnuListMyCallers_Click() {
    vb::Quietly([] {
        frmListMyCallersOptions options;
        // Show returns once OK or Cancel has hidden the dialog, which is still loaded then and has
        // to be unloaded here.
        options.Show(forms::vbModal);
        options.Unload();
    });
}

void frmReport::Form_Resize() {
    const Layout* layout = LayoutOf(reportType_);
    if (!layout) return;
    vb::ResumeNext step;
    // The minimum size comes first, because all later steps work from Width() and Height(). The
    // first call sets the least height, the second the layout's least width.
    step([&] { KeepMinimumSize(0, 5000); });
    step([&] { KeepMinimumSize(layout->minimumWidth); });
    step([&] { grdResults.Move(grdResults.Left(), grdResults.Top(), Width() - 120, Height() - 1400); });
    for (std::size_t c = 0; c < layout->columns.size(); ++c)
        step([&] {
            // Taken from the grid's width after its move. In a window 6300 wide the grid gets
            // 6180, and the caller list's first column 0.28 of that, rounded to 1730.
            grdResults.SetColWidth(static_cast<long>(c),
                                   std::lround(layout->columns[c].share * static_cast<double>(grdResults.Width())));
        });
    // The buttons are placed from right to left, each measured from the one before, so the order
    // matters. At a width of 6300, Close starts at 4965, Goto Code at 3365 and Update at 2090.
    step([&] { cmdClose.Move(Width() - 1335, Height() - 1400); });
    step([&] { cmdCodeClose.Move(cmdClose.Left() - 1600, cmdClose.Top()); });
    if (reportType_ == ReportKeys::ListMyCallers)
        step([&] { cmdUpdateHeaders.Move(cmdCodeClose.Left() - 1275, cmdClose.Top()); });
}
