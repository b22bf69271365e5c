// The Search window: launch, stored defaults, enabling rules, the grid's double-click, Delete and
// marks, Close, layout.
#include "SearchFixture.h"

namespace searchtest {
namespace {

class SearchWindow : public SearchTest {};

TEST_F(SearchWindow, ALaunchPutsTheSelectedTextInTheFindBoxAndAnEmptyCoveredGrid) {
    frmSearch& f = Launch("mlngCount");
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.txtFind.Text(), "mlngCount");
    EXPECT_TRUE(f.cmdSearch.Enabled());
    // The one row is the heading; results start at row 1.
    EXPECT_EQ(f.grdResult.Rows(), 1);
    EXPECT_EQ(f.grdResult.TextMatrix(0, 2), "Procedure");
    EXPECT_EQ(f.Caption(), "Search Alpha module modAlpha");
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
    EXPECT_FALSE(f.mblnSearching);
    EXPECT_EQ(f.cmdClose.Caption(), "&Close");
    // Launching with nothing selected empties the find box, and the empty box in turn disables
    // Search.
    frmSearch& again = Launch();
    EXPECT_EQ(&again, &f);  // still open: the same window, reset
    EXPECT_EQ(again.txtFind.Text(), "");
    EXPECT_FALSE(again.cmdSearch.Enabled());
}

TEST_F(SearchWindow, TheStoredDefaultsSetTheScopeAndBoxesWhenItLoads) {
    SetOption(modSearch::kDefaultScope, "2");
    // Pattern Search has to be stored off, or it would untick and disable Match Case and Regular
    // Expressions and hide their stored values.
    SetOption(modSearch::kPatternSearch, "0");
    SetOption(modSearch::kWholeWord, "1");
    SetOption(modSearch::kMatchCase, "1");
    SetOption(modSearch::kIgnoreComments, "1");
    SetOption(modSearch::kRegExp, "1");
    frmSearch& f = Launch();
    EXPECT_EQ(f.cboScope.ListIndex(), ProjectGroup);
    EXPECT_EQ(f.Caption(), "Search Project Group");
    EXPECT_EQ(f.chkPattern.Value(), 0);
    EXPECT_EQ(f.chkWholeWord.Value(), 1);
    EXPECT_EQ(f.chkMatchCase.Value(), 1);
    EXPECT_TRUE(f.chkMatchCase.Enabled());
    EXPECT_EQ(f.chkIgnoreComments.Value(), 1);
    EXPECT_EQ(f.chkRegExp.Value(), 1);
}

TEST_F(SearchWindow, PatternSearchUnticksAndDisablesMatchCaseAndRegularExpressions) {
    SetOption(modSearch::kPatternSearch, "0");
    frmSearch& f = Launch();
    f.chkMatchCase.UserSetValue("1");
    f.chkRegExp.UserSetValue("1");
    f.chkPattern.UserSetValue("1");
    EXPECT_EQ(f.chkMatchCase.Value(), 0);
    EXPECT_EQ(f.chkRegExp.Value(), 0);
    EXPECT_FALSE(f.chkMatchCase.Enabled());
    EXPECT_FALSE(f.chkRegExp.Enabled());
    f.chkPattern.UserSetValue("0");
    EXPECT_TRUE(f.chkMatchCase.Enabled());
    EXPECT_TRUE(f.chkRegExp.Enabled());
    // Unticking Pattern Search only enables the boxes again; the tick it took away does not come
    // back.
    EXPECT_EQ(f.chkMatchCase.Value(), 0);
}

// Whole Word and Ignore Comments take no part in a regular expression's search: disabled while it is
// ticked, by the user, by the stored default, or given back when Pattern Search unticks it.
TEST_F(SearchWindow, RegularExpressionsDisableWholeWordAndIgnoreComments) {
    // With Pattern Search on, the stored Regular Expressions tick would not survive loading.
    SetOption(modSearch::kPatternSearch, "0");
    SetOption(modSearch::kRegExp, "1");
    frmSearch& f = Launch();
    EXPECT_FALSE(f.chkWholeWord.Enabled());
    EXPECT_FALSE(f.chkIgnoreComments.Enabled());
    f.chkRegExp.UserSetValue("0");
    EXPECT_TRUE(f.chkWholeWord.Enabled());
    EXPECT_TRUE(f.chkIgnoreComments.Enabled());
    f.chkWholeWord.UserSetValue("1");
    f.chkRegExp.UserSetValue("1");
    EXPECT_FALSE(f.chkWholeWord.Enabled());
    EXPECT_FALSE(f.chkIgnoreComments.Enabled());
    // Disabling leaves the tick in place, unlike Pattern Search, which also clears the boxes it
    // disables.
    EXPECT_EQ(f.chkWholeWord.Value(), 1);
    // Here the tick is removed by code and not by the user, and the two boxes must still be
    // enabled.
    f.chkPattern.UserSetValue("1");
    EXPECT_EQ(f.chkRegExp.Value(), 0);
    EXPECT_TRUE(f.chkWholeWord.Enabled());
    EXPECT_TRUE(f.chkIgnoreComments.Enabled());
}

TEST_F(SearchWindow, ADoubleClickShowsTheRowsModuleWithItsLineAtTheTop) {
    // Another module is current, so the double-click has to bring up modAlpha's pane itself.
    Select("clsBeta");
    frmSearch& f = Search("Total", Project);
    // The text is "row,column"; row 2 is the second result, since row 0 is the heading.
    f.grdResult.UserChoose("2,3");
    EXPECT_EQ(f.StatusBar1.AllPanels()(1).Text, "Row 2 out of 3 row(s) returned");
    f.grdResult.UserDblClick();
    auto pane = vbe->ActiveCodePane();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->CodeModule()->Name(), "modAlpha");
    EXPECT_EQ(pane->TopLine(), 12);
    long sl = 0, sc = 0, el = 0, ec = 0;
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ((std::vector<long>{sl, sc, el, ec}), (std::vector<long>{12, 1, 12, 1}));
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(SearchWindow, ADoubleClickOnARowWhoseModuleIsGoneIsReported) {
    frmSearch& f = Search("Total", Project);
    // Column 1 holds the module name the double-click looks up, so the row now points to a module
    // that does not exist.
    f.grdResult.SetTextMatrix(1, 1, "modGone");
    f.grdResult.UserChoose("1,4");
    f.grdResult.UserDblClick();
    ASSERT_EQ(errors.errors.size(), 1u);
    // The failure is caught in the handler and reported once, with the handler's name at the end
    // of its source.
    EXPECT_TRUE(errors.errors[0].Source.ends_with(".frmSearch.grdResult_DblClick"));
}

TEST_F(SearchWindow, DeleteRemovesARowFromTheSecondOn) {
    frmSearch& f = Search("Total", CurrentModule);
    f.grdResult.UserChoose("1,4");
    f.PressKey(46);
    // Key 46 is Delete. Row 1 cannot be removed, so the heading and three results remain.
    EXPECT_EQ(f.grdResult.Rows(), 4);
    f.grdResult.UserChoose("2,4");
    f.PressKey(46);
    EXPECT_EQ(Lines(f), (Rows{"modAlpha:7", "modAlpha:13"}));
}

TEST_F(SearchWindow, APressWithTheCurrentCellInTheLineColumnTogglesItsMark) {
    frmSearch& f = Search("Total", CurrentModule);
    f.grdResult.UserChoose("2,3");  // the press comes before the move: no mark yet
    EXPECT_EQ(f.grdResult.CellBackColor(), 0);
    f.grdResult.UserClick();
    // Colours are packed as red + green * 256 + blue * 65536, so this is red 255, green 40, blue
    // 23, or 1517823.
    EXPECT_EQ(f.grdResult.CellBackColor(), 255 + 40 * 256 + 23 * 65536);
    f.grdResult.UserClick();
    // A mark taken off leaves white, not the 0 of a cell that was never marked.
    EXPECT_EQ(f.grdResult.CellBackColor(), forms::vbWhite);
    f.cmdSearch.UserClick();  // the next search's Clear takes the marks
    // Setting row and column from code moves the current cell without a press, so reading the
    // colour toggles nothing.
    f.grdResult.SetRow(2);
    f.grdResult.SetCol(3);
    EXPECT_EQ(f.grdResult.CellBackColor(), 0);
}

TEST_F(SearchWindow, ChoosingAHistoryEntryCopiesItIntoTheFindBox) {
    frmSearch& f = Search("Total", CurrentModule);
    // The find box still holds the searched text, so it is changed first to make the copy visible.
    f.txtFind.SetText("other");
    f.cboFindWhat.UserChoose("Total");
    EXPECT_EQ(f.txtFind.Text(), "Total");
}

TEST_F(SearchWindow, CloseUnloadsAndTheNextLaunchStartsAfresh) {
    frmSearch& f = Search("Total", CurrentModule);
    f.cmdClose.UserClick();
    EXPECT_EQ(modSearch::Window(), nullptr);
    frmSearch& again = Launch();
    // The history belongs to the window and is lost when it unloads.
    EXPECT_EQ(again.cboFindWhat.ListCount(), 0);
    EXPECT_EQ(again.grdResult.Rows(), 1);
}

TEST_F(SearchWindow, ItSpringsBackToItsLeastSizeAndLaysItsControlsOut) {
    frmSearch& f = Launch();
    // Both sides are below the minimum, so each is raised to it.
    f.Move(0, 0, 5000, 3000);
    EXPECT_EQ(f.Width(), 9820);
    EXPECT_EQ(f.Height(), 6120);
    f.Move(0, 0, 12000, 9000);
    EXPECT_EQ(f.grdResult.Width(), 12000 - 105);
    EXPECT_EQ(f.grdResult.Height(), 9000 - 2415);
    EXPECT_EQ(f.fraSearch.Width(), 12000 - 135);
    // The share is cut to a whole number: 0.41 * 11685 is 4790.85, which gives 4790.
    EXPECT_EQ(f.txtFind.Width(), static_cast<long>(0.41 * (12000 - 135 - 180)));
    EXPECT_EQ(f.cmdSearch.Left(), f.cboFindWhat.Left() + f.cboFindWhat.Width() + 60);
    long columns = 0;
    for (long c = 0; c < 5; ++c) columns += f.grdResult.ColWidth(c);
    // The five columns together fill the grid except for 345: 11895 - 345 = 11550 at this width.
    EXPECT_EQ(columns, f.grdResult.Width() - 345);
}

TEST_F(SearchWindow, AWindowOpenAtDisconnectionIsClosedByTheHost) {
    Launch();
    // The host closes the window by its tool identifier, and the module's window pointer must be
    // cleared as it is by the Close button.
    EXPECT_TRUE(host::tools::Close(modConnect::tool::Search));
    EXPECT_EQ(modSearch::Window(), nullptr);
}

}  // namespace
}  // namespace searchtest
