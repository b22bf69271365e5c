/*
 * Builds the search window and runs everything around the search itself: the layout, the stored
 * defaults, the rules between the option boxes and the actions on the result grid. The constructor
 * sets the properties first and then ties the control events to the methods; Form_Load fills in
 * the defaults afterwards. The launcher must have set vbInstance before the caption can name a
 * project or a double-click can open code. Close shares mblnSearching and mblnStop with the
 * search, which cmdSearch_Click starts, and so doubles as its Cancel button.
 */
#include "search/frmSearch.h"

#include <algorithm>

#include "codereaders/IdeObjects.h"
#include "platform/regex/RegExp.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/Options.h"
#include "settings/frmGeneralOptions.h"
#include "shared/modGeneral.h"
#include "search/frmSearchOptions.h"
#include "search/modSearch.h"

namespace {

// The smallest outer size, in twips. The window opens at exactly this width but at height 8100, so
// at first it can shrink only in height.
constexpr long kMinWidth = 9820;
constexpr long kMinHeight = 6120;
// Windows virtual key codes for Delete and F1.
constexpr int kKeyDelete = 46;
constexpr int kKeyF1 = 112;
// The mark of a Line # cell: red 255, green 40, blue 23.
constexpr long kMarked = 255 + 40 * 256 + 23 * 65536;

}  // namespace

frmSearch::frmSearch() : Form("frmSearch") {
    Design([&] {
        SetCaption("Search");
        SetKeyPreview(true);
        Move(0, 0, kMinWidth, 8100);
        fraSearch.Move(0, -45, 9420, 1365);
        // The find box lies over the text part of the combo box below it. It ends at 105 + 3720 =
        // 3825 and the combo at 120 + 4005 = 4125, which leaves 300 twips free for the drop-down
        // arrow. Form_Resize keeps the two widths tied together.
        txtFind.Move(105, 195, 3720, 315);
        cboFindWhat.SetStyle(forms::vbComboDropdown);
        cboFindWhat.Move(120, 195, 4005, 315);
        cmdSearch.SetCaption("&Search");
        cmdSearch.Move(4185, 195, 1215, 345);
        cmdSearch.SetEnabled(false);
        cmdClose.SetCaption("&Close");
        cmdClose.Move(5445, 195, 1215, 345);
        // Esc presses this button, so during a search it cancels the search, and otherwise it
        // closes the window.
        cmdClose.SetCancel(true);
        fraScope.SetCaption("Sc&ope of Search");
        fraScope.Move(105, 585, 1725, 705);
        cboScope.SetStyle(forms::vbComboDropdownList);
        cboScope.Move(120, 270, 1485, 315);
        // The order is a contract: the list index 0, 1 or 2 is the number stored as the default
        // scope and the one cboScope_Click switches on.
        for (const char* scope : {"Current Module", "Project", "Project Group"}) cboScope.AddItem(scope);
        fraOptions.SetCaption("Opt&ions");
        fraOptions.Move(1860, 585, 7485, 705);
        chkPattern.SetCaption("Patt&ern Search");
        chkPattern.Move(90, 300, 1335, 255);
        chkPattern.SetValue(forms::vbChecked);
        chkWholeWord.SetCaption("Find Whole &Word Only");
        chkWholeWord.Move(1470, 300, 1860, 255);
        chkMatchCase.SetCaption("Ma&tch Case");
        chkMatchCase.Move(3375, 300, 1185, 255);
        chkMatchCase.SetEnabled(false);
        chkIgnoreComments.SetCaption("Ig&nore Comments");
        chkIgnoreComments.Move(4605, 300, 1500, 255);
        chkRegExp.SetCaption("&Regular Exp.");
        chkRegExp.Move(6150, 300, 1290, 255);
        grdResult.Move(0, 1320, 9405, 5685);
        grdResult.SetCols(5);
        grdResult.SetFixedCols(0);
        grdResult.SetFixedRows(1);
        // One row, the header: a grid without results. The number of results is therefore always
        // Rows() - 1.
        grdResult.SetRows(1);
        grdResult.SetMergeCells(forms::flexMergeRestrictColumns);
        grdResult.SetRowHeight(-1, 350);
        txtCover.SetBackColor(0x00808080);
        txtCover.SetTabStop(false);
        // Starts 390 twips below the top of the grid, just under the header row of 350, so the
        // headings stay visible above it.
        txtCover.Move(45, 1710, 9270, 3180);
        StatusBar1.AllPanels().Clear();
        // After the Clear this is panel 1, the index ShowRowPosition writes to.
        StatusBar1.AllPanels().Add(-1, "RowCount");
        mnuFile.SetCaption("&File");
        mnuFileOptions.SetCaption("&Options");
        mnuFileSearch.SetCaption("&Search");
        mnuFileGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuFileExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuHelpContents.SetCaption("&Contents...");
        mnuHelpContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuAbout.SetCaption("&About");
    });
    // Handlers are tied on only after the design, so values set there, such as the ticked Pattern
    // Search, do not run them.
    cmdSearch.Click = [this] { cmdSearch_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    // Exit shares the handler of Close, so during a search it too stops the search and leaves the
    // window open.
    mnuFileExit.Click = [this] { cmdClose_Click(); };
    txtFind.Change = [this] { txtFind_Change(); };
    txtFind.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtFind); }); };
    // Enter in the find box searches, whether or not the button is enabled.
    txtFind.KeyPress = [this](int& keyAscii) {
        if (keyAscii != 13) return;
        // Zero swallows the key, so Enter does not reach the text box as a character.
        keyAscii = 0;
        cmdSearch_Click();
    };
    cboFindWhat.Change = [this] { vb::Quietly([&] { SetSearchEnabled(); }); };
    cboFindWhat.Click = [this] { cboFindWhat_Click(); };
    cboScope.Click = [this] { cboScope_Click(); };
    chkPattern.Click = [this] { chkPattern_Click(); };
    chkMatchCase.Click = [this] { chkMatchCase_Click(); };
    chkRegExp.Click = [this] { chkRegExp_Click(); };
    grdResult.Click = [this] { ShowRowPosition(); };
    grdResult.EnterCell = [this] { ShowRowPosition(); };
    grdResult.DblClick = [this] { grdResult_DblClick(); };
    grdResult.KeyDown = [this](int& keyCode, int) { grdResult_KeyDown(keyCode); };
    grdResult.MouseDown = [this](int, int, float, float) { grdResult_MouseDown(); };
    mnuFileSearch.Click = [this] { mnuFileSearch_Click(); };
    mnuFileGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuHelpContents.Click = [this] { vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimSearch.html"); }); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

// Defined here and not in the header because the header only declares regex::RegExp; the
// unique_ptr to it needs the full type to delete it.
frmSearch::~frmSearch() = default;

// ---- load and defaults --------------------------------------------------------------------------------

void frmSearch::Form_Load() {
    vb::Reported(Name(), "Form_Load", [&] {
        // The base widths must be in place before SetGridColumns is called below.
        mlngWidthOfColumnZero = 950;
        mlngWidthOfColumnOne = 950;
        mlngWidthOfColumnTwo = 1000;
        mlngWidthOfColumnThree = 300;
        mlngWidthOfColumnFour = 1350;
        LoadDefaults();
        SetSearchEnabled();
        grdResult.SetRows(1);
        // The flag is on for this one call only; the calls from Form_Resize find it off.
        SetWriteHeaders(true);
        SetGridColumns();
        SetWriteHeaders(false);
        mnuAbout.SetCaption(modGeneral::GetAboutCaption());
        mblnSearching = false;
        modGeneral::LoadFormPosition(*this, modSearch::kPositionId);
    });
}

// Each option has its own step, so a stored value that is no number costs only that option: its
// box keeps the design value and the rest still load.
void frmSearch::LoadDefaults() {
    auto stored = [](std::string_view name, std::string_view fallback) {
        return static_cast<int>(vb::CLng(settings::OptionText(name, fallback)));
    };
    vb::ResumeNext step;
    step([&] {
        const long scope = stored(modSearch::kDefaultScope, "0");
        // Any other number selects nothing: a stored 7 gives -1.
        cboScope.SetListIndex(scope >= 0 && scope <= 2 ? scope : -1);
    });
    step([&] {
        chkPattern.SetValue(stored(modSearch::kPatternSearch, "1"));
        // Called outright so that the enabling rules hold whether or not setting the value raised
        // a Click.
        chkPattern_Click();
    });
    step([&] { chkWholeWord.SetValue(stored(modSearch::kWholeWord, "0")); });
    step([&] {
        chkMatchCase.SetValue(stored(modSearch::kMatchCase, "0"));
        // Must follow the pattern step. If both were stored as 1, Pattern Search is already ticked
        // here, and this call clears Match Case again.
        chkMatchCase_Click();
    });
    step([&] { chkIgnoreComments.SetValue(stored(modSearch::kIgnoreComments, "0")); });
    step([&] { chkRegExp.SetValue(stored(modSearch::kRegExp, "0")); });
}

// ---- enabling rules -----------------------------------------------------------------------------------

void frmSearch::SetSearchEnabled() { cmdSearch.SetEnabled(!vb::Trim(txtFind.Text()).empty()); }

void frmSearch::txtFind_Change() { vb::Quietly([&] { SetSearchEnabled(); }); }

// Pattern Search excludes Match Case and Regular Exp.: ticking it clears and disables both.
// Unticking only enables them again; their earlier ticks do not come back.
void frmSearch::chkPattern_Click() {
    vb::Quietly([&] {
        const bool pattern = chkPattern.Value() == forms::vbChecked;
        if (pattern) {
            chkMatchCase.SetValue(forms::vbUnchecked);
            chkRegExp.SetValue(forms::vbUnchecked);
        }
        chkMatchCase.SetEnabled(!pattern);
        chkRegExp.SetEnabled(!pattern);
    });
}

void frmSearch::chkMatchCase_Click() {
    vb::Quietly([&] {
        if (chkPattern.Value() == forms::vbChecked) {
            chkMatchCase.SetEnabled(false);
            // The test keeps the handler from going round: if clearing the box raises another
            // Click, that second call finds it clear and ends.
            if (chkMatchCase.Value() != forms::vbUnchecked) chkMatchCase.SetValue(forms::vbUnchecked);
        } else {
            chkMatchCase.SetEnabled(true);
        }
    });
}

// A regular expression is matched as it is written: Whole Word and Ignore Comments take no part in its
// search, so they are shown disabled while it is ticked (their values stay for the find mode).
void frmSearch::chkRegExp_Click() {
    vb::Quietly([&] {
        const bool regExp = chkRegExp.Value() == forms::vbChecked;
        chkWholeWord.SetEnabled(!regExp);
        chkIgnoreComments.SetEnabled(!regExp);
    });
}

void frmSearch::cboFindWhat_Click() {
    vb::Quietly([&] {
        // The index is -1 while no entry is selected. The chosen text goes into the find box,
        // which is the one the Search button's state is judged by.
        if (cboFindWhat.ListIndex() >= 0) txtFind.SetText(cboFindWhat.List(cboFindWhat.ListIndex()));
    });
}

// Builds, for example, "Search Bank module Loan" for scope 0 and "Search Bank" for scope 1; no
// selection reads as the project group. The caption is set last, so an error while fetching a name
// leaves the old one standing.
void frmSearch::cboScope_Click() {
    vb::Quietly([&] {
        vbide::VBE& ide = codereaders::Require(vbInstance);
        std::string caption;
        switch (cboScope.ListIndex()) {
            case 0:
                caption = "Search " + codereaders::Require(ide.ActiveVBProject()).Name() + " module " +
                          codereaders::Require(ide.SelectedVBComponent()).Name();
                break;
            case 1: caption = "Search " + codereaders::Require(ide.ActiveVBProject()).Name(); break;
            default: caption = "Search Project Group"; break;
        }
        SetCaption(caption);
    });
}

// ---- Close --------------------------------------------------------------------------------------------

void frmSearch::cmdClose_Click() {
    vb::Quietly([&] {
        if (mblnSearching) {
            mblnSearching = false;
            mblnStop = true;
            cmdClose.SetCaption("&Close");
            // Without this return the window would be unloaded under the search that is still
            // running.
            return;
        }
        Unload();
    });
}

// ---- the result grid ----------------------------------------------------------------------------------

void frmSearch::ShowRowPosition() {
    vb::Quietly([&] {
        // Row 0 is the header, so a row's index is also its result number: with 12 rows in the
        // grid, the fourth reads "Row 3 out of 11". The panels count from 1.
        StatusBar1.AllPanels()(1).Text = "Row " + std::to_string(grdResult.Row()) + " out of " +
                                         std::to_string(grdResult.Rows() - 1) + " row(s) returned";
    });
}

// Opens the code behind a result, finding it again by the names and the line number in the cells.
// Lines that have moved since the search are not followed.
void frmSearch::grdResult_DblClick() {
    vb::Reported(Name(), "grdResult_DblClick", [&] {
        const long row = grdResult.Row();
        const std::string module = vb::Trim(grdResult.TextMatrix(row, 1));
        const std::string project = vb::Trim(grdResult.TextMatrix(row, 0));
        const std::string lineCell = grdResult.TextMatrix(row, 3);
        // A row without a line number has no place to go to.
        if (lineCell.empty()) return;
        const long line = vb::CLng(lineCell);
        vbide::VBE& ide = codereaders::Require(vbInstance);
        // The project is looked up by name among all loaded ones, since a group search also lists
        // rows from projects that are not active.
        auto component = codereaders::Require(codereaders::Require(ide.VBProjects()).Item(project)).VBComponents()->Item(module);
        // Show must come first: it brings up this module's pane, which the next line then picks up
        // as the active one.
        codereaders::Require(codereaders::Require(component).CodeModule()).CodePane()->Show();
        vbide::CodePane& pane = codereaders::Require(ide.ActiveCodePane());
        pane.SetTopLine(line);
        // Start and end are the same, so nothing is selected and the caret lands in column 1 of
        // the line.
        pane.SetSelection(line, 1, line, 1);
    });
}

void frmSearch::grdResult_KeyDown(int& keyCode) {
    vb::Quietly([&] {
        // Removes the row from the list only, not from the code. The header (row 0) and the first
        // result row stay.
        if (keyCode == kKeyDelete && grdResult.Row() >= 2) grdResult.RemoveItem(grdResult.Row());
    });
}

void frmSearch::grdResult_MouseDown() {
    vb::Quietly([&] {
        // Only cells in the Line # column can be marked.
        if (grdResult.ColSel() != 3) return;
        const long color = grdResult.CellBackColor();
        // A colour of 0 means the cell has none of its own yet and counts as white. Clicks
        // therefore go from 0 to marked, then to white, then to marked again.
        grdResult.SetCellBackColor(color == forms::vbWhite || color == 0 ? kMarked : forms::vbWhite);
    });
}

// ---- menus, keys, layout ------------------------------------------------------------------------------

void frmSearch::mnuFileSearch_Click() {
    vb::Quietly([&] {
        frmSearchOptions options;
        options.Show(forms::vbModal);
        // OK in the dialog only hides it, so it is unloaded here. The new defaults are not put
        // into this window's boxes; those keep what the user has set.
        options.Unload();
    });
}

void frmSearch::Form_KeyDown(int& keyCode, int shift) {
    if (keyCode != kKeyF1) return;
    keyCode = 0;  // the Help menu's shortcut is the same key: one help window
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimSearch.html"); });
}

void frmSearch::Form_Resize() {
    vb::ResumeNext step;
    step([&] {
        // The error is raised only to make Failed() true, which ends the layout on the next line.
        if (WindowState() == forms::vbMinimized) vb::Raise(5);  // nothing to lay out
    });
    if (step.Failed()) return;
    // Comes first because every size below derives from Width() and Height(). The steps are
    // separate, so one that fails does not hold up the others.
    step([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    step([&] { grdResult.SetWidth(Width() - 105); });
    step([&] { grdResult.SetHeight(Height() - 2415); });
    step([&] { txtCover.SetWidth(grdResult.Width() - 90); });
    step([&] { txtCover.SetHeight(grdResult.Height() - 515); });
    step([&] { fraSearch.SetWidth(Width() - 135); });
    step([&] { fraOptions.SetWidth(fraSearch.Width() - 1920); });
    // The find box gets 41 percent of the frame. At the smallest width, 9820, the frame is 9685
    // and the box 3897; the combo becomes 4152, Search moves to 120 + 4152 + 60 = 4332 and Close
    // to 4332 + 1215 + 60 = 5607. Each line uses the result of the one before, so the order must
    // stay.
    step([&] { txtFind.SetWidth(static_cast<long>(0.41 * (fraSearch.Width() - 180))); });
    step([&] { cboFindWhat.SetWidth(txtFind.Width() + 255); });
    step([&] { cmdSearch.SetLeft(cboFindWhat.Left() + cboFindWhat.Width() + 60); });
    step([&] { cmdClose.SetLeft(cmdSearch.Left() + cmdSearch.Width() + 60); });
    // Last, once the grid has its new width.
    step([&] { SetGridColumns(); });
}
