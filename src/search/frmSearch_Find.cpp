// The search behind the Search command.
#include <cmath>

#include "codereaders/IdeObjects.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/os/Timers.h"
#include "platform/regex/RegExp.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/Find.h"
#include "platform/vbide/code/Reader.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/code/Text.h"
#include "settings/Options.h"
#include "shared/modGeneral.h"
#include "search/frmSearch.h"
#include "search/modSearch.h"

namespace {

// These values are the positions of the entries in cboScope, because RunSearch keeps its ListIndex
// and Find_Item compares it with them. Reordering that list means renumbering here.
constexpr long kScopeCurrentModule = 0;
constexpr long kScopeProject = 1;
constexpr long kScopeProjectGroup = 2;

void ScreenPointer(long pointer) { forms::Screen().SetMousePointer(pointer); }

// The number of lines listed above or below a match. A missing, non-numeric or out-of-range value
// lists none: it must not end the module's search at its first match.
long ContextLines(std::string_view name) {
    const std::string stored = settings::OptionText(name);
    // Text can pass the numeric check and still fail to convert: "99999999999" is too large for a
    // Long and gives 0. A negative value is returned as it is, and the loops in SearchByFind then
    // list no lines for it.
    if (!vb::IsNumeric(stored)) return 0;
    long lines = 0;
    if (!vb::Quietly([&] { lines = vb::CLng(stored); })) return 0;
    return lines;
}

// The errors of a regular expression that no other line or module can escape: the pattern itself, or
// a match that runs into the matcher's bounds.
bool EndsTheSearch(const vb::Error& e) { return e.Number == regex::kSyntaxError || e.Number == regex::kLimitError; }

// The code of line L (1-based) before its comment, read as the language reads the statement the line
// belongs to: an apostrophe in a string is code's, and a line that a comment above goes on to over
// " _" is comment to its end.
std::string_view CodeBeforeComment(const vbide::CodeModule& code, long L) {
    const std::string_view text = code.Line(L);
    long first = L;
    while (first > 1 && vbide::code_Text::ContinuesOnNextLine(code.Line(first - 1))) --first;
    vbide::code_Reader::Reader reader(code.CodePage(), code.CountOfLines(), [&](long i) { return code.Line(i + 1); });
    reader.StartAt(first - 1);
    // Readings that end before line L are skipped, and the first one that reaches it decides. In
    // "x = 1 ' note" the comment stands at column 6, counted from 0, so the result is "x = 1 ".
    // With no comment on the line, all of it is returned.
    while (reader.Next()) {
        if (reader.Last() < L - 1) continue;
        for (const vbide::code_Reader::Token& t : reader.Tokens())
            if (t.kind == vbide::code_Reader::TokenKind::Comment && static_cast<long>(t.line) == L - 1)
                return text.substr(0, t.column);
        break;
    }
    return text;
}

}  // namespace

// ---- the Search command -------------------------------------------------------------------------------

void frmSearch::cmdSearch_Click() {
    // Search pressed again while a search runs (from the message-loop turn after a Find) is ignored.
    if (running_) return;
    // Kept apart from mblnSearching, which RunSearch, EndSearch and the launcher also change. It
    // has to be cleared on both ways out, or the command would ignore every later click.
    running_ = true;
    try {
        RunSearch();
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, Name(), "cmdSearch_Click");
        // The window goes back to idle before the error form shows.
        vb::Quietly([&] { EndSearch(); });
        running_ = false;
        vb::ReportError(e);
        return;
    }
    running_ = false;
}

// Serves the normal end of RunSearch and the error handler of cmdSearch_Click. The redraw call is
// kept quiet so that a failure there cannot leave the flags, button caption and hourglass of a
// running search behind. mblnStop has to be cleared, since the loops over projects and components
// break at once while it is set.
void frmSearch::EndSearch() {
    vb::Quietly([&] { modGeneral::LockRedraw(grdResult, false); });
    mblnSearching = false;
    mblnStop = false;
    cmdClose.SetCaption("&Close");
    ScreenPointer(forms::vbDefault);
}

// The launcher also gets here, with empty text and Loading set, just to reset the grid and its
// columns. That case leaves before any stored option is read, while an empty text typed by the
// user is refused before the grid is touched.
void frmSearch::RunSearch() {
    mblnSearching = true;
    cmdClose.SetCaption("Cancel");
    if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, modSearch::kPositionId);
    const std::string& strFind = txtFind.Text();
    const bool blank = vb::Trim(strFind).empty();
    if (blank && !Loading) {
        forms::Refuse("Enter some text to search for!", forms::vbExclamation | forms::vbOKOnly, Caption());
        mblnSearching = false;
        cmdClose.SetCaption("&Close");
        return;
    }
    ScreenPointer(forms::vbHourglass);
    AddToList();
    const bool blnFindWholeWord = chkWholeWord.Value() == forms::vbChecked;
    const bool blnMatchCase = chkMatchCase.Value() == forms::vbChecked;
    const bool blnPatternMatching = chkPattern.Value() == forms::vbChecked;
    const bool blnRegExp = chkRegExp.Value() == forms::vbChecked;
    if (blnRegExp) {
        mobjRegExp = std::make_unique<regex::RegExp>();
        mobjRegExp->SetGlobal(false);
    }
    modGeneral::LockRedraw(grdResult, true);
    txtCover.ZOrder(0);
    grdResult.Clear();
    grdResult.SetRows(1);
    // The headings have to be written again after Clear. Header writing is on for this one call;
    // with it off, SetGridColumns changes only widths and merging.
    SetWriteHeaders(true);
    SetGridColumns();
    SetWriteHeaders(false);
    // The scope is copied for the whole run, because the message loop turns during a search and
    // the list could change meanwhile. SearchByFind chooses its caption from this copy.
    lngSearchType_ = cboScope.ListIndex();
    const std::string caption = Caption();
    if (blank) {
        // Only while Loading: the grid is empty and the cover stays in front.
        modGeneral::LockRedraw(grdResult, false);
        ScreenPointer(forms::vbDefault);
        mblnSearching = false;
        cmdClose.SetCaption("&Close");
        return;
    }
    mblnLimitResults = vb::CBool(settings::OptionText(modSearch::kLimitResults, "0"));
    if (mblnLimitResults) {
        mlngMaxResults = vb::CLng(settings::OptionText(modSearch::kMaxResults, "100"));
        mlngResultCount = 0;
    }
    // Read once, so that the whole search uses the same row settings. leftTrim starts empty and is
    // filled only if the stored value converts to a Boolean; while it is empty, SearchByFind lists
    // nothing.
    rowOptions_ = {std::nullopt, ContextLines(modSearch::kLinesAbove), ContextLines(modSearch::kLinesBelow)};
    vb::Quietly([&] { rowOptions_.leftTrim = vb::CBool(settings::OptionText(modSearch::kLeftTrim, "False")); });
    Find_Item(strFind, lngSearchType_, blnFindWholeWord, blnMatchCase, blnPatternMatching, blnRegExp, grdResult);
    SetCaption(caption);
    txtCover.ZOrder(1);
    modGeneral::LockRedraw(grdResult, false);
    grdResult.Refresh();
    // The heading row is taken off, and context lines count as rows: a single match with two lines
    // above and two below gives Rows() = 6 and "5 Row(s) Returned".
    StatusBar1.AllPanels()("RowCount").Text = std::to_string(grdResult.Rows() - 1) + " Row(s) Returned";
    EndSearch();
}

// ---- scope --------------------------------------------------------------------------------------------

void frmSearch::Find_Item(const std::string& strFind, long lngSearchType, bool blnFindWholeWord, bool blnMatchCase,
                          bool blnPatternMatching, bool blnRegExp, forms::MSFlexGrid& objGrid) {
    vb::Reported(Name(), "Find_Item", [&] {
        vbide::VBE& ide = codereaders::Require(vbInstance);
        auto objProject = ide.ActiveVBProject();
        // Each scope comes down to FindInModule: the group walks its projects and a project walks
        // its components. With no entry chosen, ListIndex is -1 and nothing is searched.
        switch (lngSearchType) {
            case kScopeCurrentModule:
                FindInModule(objProject, ide.SelectedVBComponent(), strFind, blnFindWholeWord, blnMatchCase,
                             blnPatternMatching, blnRegExp, objGrid);
                break;
            case kScopeProject:
                FindInProject(objProject, strFind, blnFindWholeWord, blnMatchCase, blnPatternMatching, blnRegExp,
                              objGrid);
                break;
            case kScopeProjectGroup:
                FindInAllProject(objProject, strFind, blnFindWholeWord, blnMatchCase, blnPatternMatching, blnRegExp,
                                 objGrid);
                break;
            default: break;
        }
    });
}

void frmSearch::FindInAllProject(const std::shared_ptr<vbide::VBProject>& objProject, const std::string& strFind,
                                 bool blnFindWholeWord, bool blnMatchCase, bool blnPatternMatching, bool blnRegExp,
                                 forms::MSFlexGrid& objGrid) {
    vb::Reported(Name(), "FindInAllProject", [&] {
        auto& projects = codereaders::Require(codereaders::Require(codereaders::Require(objProject).VBE()).VBProjects());
        for (long i = 1; i <= projects.Count(); ++i) {
            // FindInProject simply returns when it is stopped or the limit is reached, so the same
            // test is needed here to keep the next project from being started.
            if (mblnStop || LimitReached()) break;
            FindInProject(projects.Item(i), strFind, blnFindWholeWord, blnMatchCase, blnPatternMatching, blnRegExp,
                          objGrid);
        }
    });
}

void frmSearch::FindInProject(const std::shared_ptr<vbide::VBProject>& objProject, const std::string& strFind,
                              bool blnFindWholeWord, bool blnMatchCase, bool blnPatternMatching, bool blnRegExp,
                              forms::MSFlexGrid& objGrid) {
    vb::Reported(Name(), "FindInProject", [&] {
        auto& components = codereaders::Require(codereaders::Require(objProject).VBComponents());
        for (long i = 1; i <= components.Count(); ++i) {
            if (mblnStop || LimitReached()) break;
            FindInModule(objProject, components.Item(i), strFind, blnFindWholeWord, blnMatchCase, blnPatternMatching,
                         blnRegExp, objGrid);
        }
    });
}

// All scopes meet here, and a null component is skipped without an error. Errors are caught for
// each module, so the walk goes on to the next one unless mblnStop is set. SearchByFind keeps its
// own errors quiet, so those reported here come from the regular-expression search or the checks
// before it.
void frmSearch::FindInModule(const std::shared_ptr<vbide::VBProject>& objProject,
                             const std::shared_ptr<vbide::VBComponent>& objComponent, const std::string& strFind,
                             bool blnFindWholeWord, bool blnMatchCase, bool blnPatternMatching, bool blnRegExp,
                             forms::MSFlexGrid& objGrid) {
    try {
        if (!objComponent || LimitReached()) return;
        if (!modVBIDEFunctions::IsCodeComponentType(objComponent->Type())) return;
        if (blnRegExp)
            SearchByRegExp(objProject, objComponent, blnMatchCase, objGrid, strFind);
        else
            SearchByFind(objProject, objComponent, strFind, blnFindWholeWord, blnMatchCase, blnPatternMatching,
                         objGrid);
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        // A pattern that does not compile fails alike in every module, and a match that runs into the
        // matcher's bounds would hold the IDE again in the next: reported once, they end the search.
        if (blnRegExp && EndsTheSearch(e)) mblnStop = true;
        vb::AppendSource(e, Name(), "FindInModule");
        // The hourglass is taken away while the error is reported, and put back only if the search
        // is still on.
        ScreenPointer(forms::vbDefault);
        vb::ReportError(e);
        if (mblnSearching) ScreenPointer(forms::vbHourglass);
    }
}

// ---- find mode ----------------------------------------------------------------------------------------

void frmSearch::SearchByFind(const std::shared_ptr<vbide::VBProject>& objProject,
                             const std::shared_ptr<vbide::VBComponent>& objComponent, const std::string& strFind,
                             bool blnFindWholeWord, bool blnMatchCase, bool blnPatternMatching,
                             forms::MSFlexGrid& objGrid) {
    // Any error ends this module's search silently; the rows added so far stay.
    vb::Quietly([&] {
        if (LimitReached()) return;
        vbide::VBComponent& component = *objComponent;
        const std::string project = codereaders::Require(objProject).Name();
        if (lngSearchType_ == kScopeProject)
            SetCaption("Searching " + component.Name());
        else if (lngSearchType_ == kScopeProjectGroup)
            SetCaption("Searching " + project + " - " + component.Name());
        if (!rowOptions_.leftTrim) return;
        const bool leftTrim = *rowOptions_.leftTrim;
        vbide::CodeModule& code = codereaders::Require(component.CodeModule());
        const vbide::code_Find::Options options{blnFindWholeWord, blnMatchCase, blnPatternMatching, &code.CodePage()};
        long line = 1, column = 1;
        bool found = false;
        // Each turn handles one matching line. The position moves past L even when the match was
        // passed over as comment text, otherwise Find would stop at the same line again. A line
        // with several matches is therefore listed once.
        do {
            // Find reports the match through these variables, so each turn gives it fresh copies
            // of the position to start from.
            long startLine = line, startColumn = column, endLine = -1, endColumn = -1;
            found = code.Find(strFind, startLine, startColumn, endLine, endColumn, blnFindWholeWord, blnMatchCase,
                              blnPatternMatching);
            if (found) {
                const long L = startLine;
                bool keep = true;
                // Only the line's comment is passed over: a text inside a string literal is code's. The
                // code before the comment is searched as the line was (whole word, pattern), so that a
                // match standing only in the comment ("error" of "x_error + 1 ' error here") lists nothing.
                if (chkIgnoreComments.Value() == forms::vbChecked) {
                    const std::string_view before = CodeBeforeComment(code, L);
                    std::size_t at = 0, length = 0;
                    keep = vbide::code_Find::SearchLine(strFind, before, 0, before.size(), options, at, length);
                }
                if (keep) {
                    // Counting down keeps source order: L = 10 with two lines above lists 8, 9,
                    // then 10. For L = 2 the line number 0 is left out. Nearby matches repeat
                    // shared lines: with one line above and below, matches on 10 and 11 list 9,
                    // 10, 11, 10, 11, 12.
                    for (long k = rowOptions_.linesAbove; k >= 1; --k)
                        if (L - k >= 1) AddResultRow(objGrid, project, component, L - k, leftTrim);
                    AddResultRow(objGrid, project, component, L, leftTrim);
                    if (mblnLimitResults) {
                        // The limit counts matches, not rows. The match that reaches it is listed
                        // with its lines above, and the return comes before its lines below.
                        ++mlngResultCount;
                        if (LimitReached()) return;
                    }
                    const long below = rowOptions_.linesBelow;
                    for (long k = 1; k <= below; ++k)
                        if (L + k <= code.CountOfLines()) AddResultRow(objGrid, project, component, L + k, leftTrim);
                }
                line = L + 1;
                column = 1;
            }
            // The message loop turns once, so that a click on Cancel is seen.
            os::DoEvents();
        } while (found && line <= code.CountOfLines() && !mblnStop);
    });
}

// ---- regular-expression mode --------------------------------------------------------------------------

void frmSearch::SearchByRegExp(const std::shared_ptr<vbide::VBProject>& objProject,
                               const std::shared_ptr<vbide::VBComponent>& objComponent, bool blnMatchCase,
                               forms::MSFlexGrid& objGrid, std::string strItem) {
    // Lines are tested one at a time, so a pattern cannot match across a line end. Errors of the
    // expression are left to FindInModule, which decides whether they end the search.
    vbide::VBComponent& component = codereaders::Require(objComponent);
    const std::string project = codereaders::Require(objProject).Name();
    vbide::CodeModule& code = codereaders::Require(component.CodeModule());
    if (!mobjRegExp) vb::Raise(91);
    regex::RegExp& re = *mobjRegExp;
    for (long line = 1; line <= code.CountOfLines(); ++line) {
        re.SetIgnoreCase(!blnMatchCase);
        re.SetPattern(strItem);
        re.SetCodePage(code.CodePage());
        if (re.Test(code.Lines(line, 1))) AddResultRow(objGrid, project, component, line, false);
    }
}

// ---- rows, columns, history, limit --------------------------------------------------------------------

void frmSearch::AddResultRow(forms::MSFlexGrid& objGrid, const std::string& project, vbide::VBComponent& component,
                             long line, bool leftTrim) {
    vbide::CodeModule& code = codereaders::Require(component.CodeModule());
    long kind = 0;
    std::string text = code.Lines(line, 1);
    if (leftTrim) text = vb::LTrim(text);
    // The TABs spread the text over columns 0 to 3, as in project, module, procedure and "42".
    // AddItem appends, so the new row is the last one when the code is set into column 4.
    objGrid.AddItem(project + "\t" + component.Name() + "\t" + code.ProcOfLine(line, kind) + "\t" +
                    std::to_string(line));
    // The code goes into its cell as it is: a TAB in it must not split it over cells of its own.
    objGrid.SetTextMatrix(objGrid.Rows() - 1, 4, std::move(text));
}

void frmSearch::SetGridColumns() {
    vb::Quietly([&] {
        const long scope = cboScope.ListIndex();
        // Widths follow the grid's width. At 9100 the factor is 1.8, so a base width of 1000
        // becomes 1800. In project scope, with all bases at 1000, column 0 gets 1 and the next
        // three 1800 each; used is 5401 and the code column takes the remaining 9100 - 5401 - 345
        // = 3354.
        const double factor = grdResult.Width() / 4550.0 * 0.9;
        const long base[4] = {mlngWidthOfColumnZero, mlngWidthOfColumnOne, mlngWidthOfColumnTwo,
                              mlngWidthOfColumnThree};
        // A column that would repeat one value in all rows is narrowed to 1 and loses its heading:
        // the project outside group scope, and the module when only the current one is searched.
        const bool shown[4] = {scope != kScopeCurrentModule && scope != kScopeProject, scope != kScopeCurrentModule,
                               true, true};
        static constexpr const char* kHeadings[5] = {"Project", "Module", "Procedure", "Line #", "Code"};
        long used = 0;
        for (long c = 0; c < 4; ++c) {
            const long width = shown[c] ? std::lround(base[c] * factor) : 1;
            grdResult.SetColWidth(c, width);
            grdResult.SetMergeCol(c, shown[c]);
            if (WriteHeaders()) grdResult.SetTextMatrix(0, c, shown[c] ? kHeadings[c] : "");
            used += width;
        }
        grdResult.SetColWidth(4, grdResult.Width() - used - 345);
        // Equal code in neighbouring rows must stay visible as separate results, so this column is
        // not merged as the others are.
        grdResult.SetMergeCol(4, false);
        if (WriteHeaders()) grdResult.SetTextMatrix(0, 4, kHeadings[4]);
    });
}

void frmSearch::AddToList() {
    vb::Reported(Name(), "AddToList", [&] {
        const std::string item = vb::Trim(txtFind.Text());
        if (item.empty()) return;
        // Entries are compared without regard to case or outer blanks: after "Total", typing "
        // total " adds nothing and the first spelling stays. Only the history gets the trimmed
        // text; RunSearch searches for the text as typed.
        const std::string upper = vb::UCase(item);
        for (long i = 0; i < cboFindWhat.ListCount(); ++i)
            if (vb::UCase(vb::Trim(cboFindWhat.List(i))) == upper) return;
        cboFindWhat.AddItem(item);
    });
}

// A maximum of 0 counts as reached before the first match, since the count starts at 0. With the
// limit off, the two numbers are not looked at and may be left from an earlier search.
bool frmSearch::LimitReached() const { return mblnLimitResults && mlngResultCount >= mlngMaxResults; }
