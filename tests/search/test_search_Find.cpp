// The search: find mode with its context lines, comments, trimming and limit; the regular-expression
// mode; scopes and columns; Cancel; the errors it reports.
#include "SearchFixture.h"

#include "platform/regex/RegExp.h"
#include "platform/vb/CodePage.h"
#include "platform/vbide/project/VBProject.h"

namespace searchtest {
namespace {

class FindMode : public SearchTest {};

TEST_F(FindMode, ContextLinesOfNeighbouringMatchesAreListedAgain) {
    SetOption(modSearch::kLinesAbove, "1");
    SetOption(modSearch::kLinesBelow, "1");
    frmSearch& f = Search("Total", CurrentModule);
    // Matches on 7, 12 and 13: each with the line above and below, 12 and 13 overlapping.
    EXPECT_EQ(Lines(f), (Rows{"modAlpha:6", "modAlpha:7", "modAlpha:8", "modAlpha:11", "modAlpha:12", "modAlpha:13",
                              "modAlpha:12", "modAlpha:13", "modAlpha:14"}));
    EXPECT_EQ(RowCount(f), "9 Row(s) Returned");
}

TEST_F(FindMode, ContextStopsAtTheModulesEnds) {
    SetOption(modSearch::kLinesAbove, "2");
    SetOption(modSearch::kLinesBelow, "3");
    EXPECT_EQ(Lines(Search("Option Explicit", CurrentModule)),
              (Rows{"modAlpha:1", "modAlpha:2", "modAlpha:3", "modAlpha:4"}));
    EXPECT_EQ(Lines(Search("End Function", CurrentModule)), (Rows{"modAlpha:12", "modAlpha:13", "modAlpha:14"}));
}

TEST_F(FindMode, AMissingOrNonNumericContextCountListsNoContextAndKeepsSearching) {
    for (const char* stored : {"", "x", "99999999999"}) {
        SCOPED_TRACE(stored);
        if (*stored)
            SetOption(modSearch::kLinesAbove, stored), SetOption(modSearch::kLinesBelow, stored);
        else
            DeleteOption(modSearch::kLinesAbove), DeleteOption(modSearch::kLinesBelow);
        EXPECT_EQ(Lines(Search("Total", CurrentModule)), (Rows{"modAlpha:7", "modAlpha:12", "modAlpha:13"}));
        host::tools::Close(modConnect::tool::Search);
    }
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(FindMode, ALineIsListedOnceHoweverOftenItMatches) {
    // Line 6 holds mlngCount twice and lngCount three times.
    EXPECT_EQ(Lines(Search("lngCount", CurrentModule)),
              (Rows{"modAlpha:3", "modAlpha:5", "modAlpha:6", "modAlpha:7"}));
}

TEST_F(FindMode, LeadingAndTrailingBlanksOfTheFindTextTakePart) {
    // Line 13 ends in "= Total", without a blank after it.
    EXPECT_EQ(Lines(Search(" Total ", CurrentModule)), (Rows{"modAlpha:7"}));
}

TEST_F(FindMode, IgnoreCommentsDropsMatchesOnlyInTheComment) {
    frmSearch& f = Launch();
    f.chkPattern.SetValue(0);
    f.chkIgnoreComments.SetValue(1);
    f.cboScope.SetListIndex(CurrentModule);
    f.txtFind.SetText("Count");
    f.cmdSearch.UserClick();
    // 8 has it only in "Count", a string, which is no comment; 9 only in its comment.
    EXPECT_EQ(Lines(f), (Rows{"modAlpha:3", "modAlpha:5", "modAlpha:6", "modAlpha:7", "modAlpha:8"}));
}

// The code before a line's comment is searched as the line was: with Whole Word a match only inside a
// longer name of the code does not keep a line whose whole word is in its comment, a pattern is matched
// as a pattern, and a line a comment goes on to over " _" is comment.
TEST_F(FindMode, IgnoreCommentsSearchesTheCodeWithTheSameOptions) {
    vbide::CodeModule& code = *alpha->VBComponents()->Item("modAlpha")->CodeModule();
    code.DeleteLines(1, code.CountOfLines());
    code.InsertLines(1, "Sub Check()\r\n    v = x_total + 1 ' total here\r\n    s = \"total\" ' a string is code\r\n"
                        "    total = 1 ' total\r\n    ' total only in a comment\r\n"
                        "    y = 2 ' a note that goes on _\r\n        over the total\r\nEnd Sub");
    struct Case {
        const char* find;
        bool wholeWord, pattern, ignoreComments;
        Rows rows;
    };
    const Case cases[] = {
        {"total", true, false, true, {"modAlpha:3", "modAlpha:4"}},
        {"total", true, false, false, {"modAlpha:2", "modAlpha:3", "modAlpha:4", "modAlpha:5", "modAlpha:7"}},
        {"total", false, false, true, {"modAlpha:2", "modAlpha:3", "modAlpha:4"}},
        {"tot?l", false, true, true, {"modAlpha:2", "modAlpha:3", "modAlpha:4"}},
        {"tot?l", true, true, true, {"modAlpha:3", "modAlpha:4"}},
    };
    for (const Case& c : cases) {
        frmSearch& f = Launch();
        f.chkPattern.SetValue(c.pattern ? 1 : 0);
        f.chkWholeWord.SetValue(c.wholeWord ? 1 : 0);
        f.chkIgnoreComments.SetValue(c.ignoreComments ? 1 : 0);
        f.cboScope.SetListIndex(CurrentModule);
        f.txtFind.SetText(c.find);
        f.cmdSearch.UserClick();
        EXPECT_EQ(Lines(f), c.rows) << c.find << " whole word " << c.wholeWord << " ignore comments " << c.ignoreComments;
        host::tools::Close(modConnect::tool::Search);
    }
}

// The code before the comment is read in the module's code page, as the find reads the line: in Big5
// "lbl" followed by a letter of two bytes is no whole word.
TEST_F(FindMode, IgnoreCommentsReadsTheCodeInTheModulesCodePage) {
    alpha->SetCodePage(*vb::CodePage::Find("950"), vbide::VBProject::CodePageChoice::Given);
    vbide::CodeModule& code = *alpha->VBComponents()->Item("modAlpha")->CodeModule();
    code.DeleteLines(1, code.CountOfLines());
    code.InsertLines(1, "Sub Check()\r\n    x = lbl\xA4\xA4 ' lbl\r\n    lbl = 1\r\nEnd Sub");
    frmSearch& f = Launch();
    f.chkPattern.SetValue(0);
    f.chkWholeWord.SetValue(1);
    f.chkIgnoreComments.SetValue(1);
    f.cboScope.SetListIndex(CurrentModule);
    f.txtFind.SetText("lbl");
    f.cmdSearch.UserClick();
    EXPECT_EQ(Lines(f), (Rows{"modAlpha:3"}));
}

TEST_F(FindMode, LeftTrimRemovesLeadingSpacesOfTheCodeOnly) {
    frmSearch& plain = Search("mlngCount =", CurrentModule);
    ASSERT_EQ(plain.grdResult.Rows(), 2);
    EXPECT_EQ(plain.grdResult.TextMatrix(1, 4), "    mlngCount = mlngCount + lngCount");
    host::tools::Close(modConnect::tool::Search);
    SetOption(modSearch::kLeftTrim, "1");
    frmSearch& trimmed = Search("mlngCount =", CurrentModule);
    EXPECT_EQ(trimmed.grdResult.TextMatrix(1, 4), "mlngCount = mlngCount + lngCount");
}

TEST_F(FindMode, ACodeLineWithATabStaysInTheCodeColumn) {
    frmSearch& f = Search("GetTotal =", CurrentModule);
    ASSERT_EQ(f.grdResult.Rows(), 2);
    EXPECT_EQ(f.grdResult.TextMatrix(1, 2), "GetTotal");
    EXPECT_EQ(f.grdResult.TextMatrix(1, 4), "\tGetTotal = Total");
}

TEST_F(FindMode, PatternSearchUsesTheIdesWildcards) {
    EXPECT_EQ(Lines(Search("Total = *Count", CurrentModule, true)), (Rows{"modAlpha:7"}));
}

TEST_F(FindMode, ALimitListsThatManyMatchingLinesAndSearchesNoFurtherModule) {
    SetOption(modSearch::kLimitResults, "1");
    SetOption(modSearch::kMaxResults, "3");
    SetOption(modSearch::kLinesAbove, "1");
    SetOption(modSearch::kLinesBelow, "1");
    // Count is on lines 3, 5, 6, 7, 8, 9 of modAlpha and in clsBeta and modGamma.
    frmSearch& f = Search("Count", ProjectGroup);
    EXPECT_EQ(Lines(f), (Rows{"modAlpha:2", "modAlpha:3", "modAlpha:4", "modAlpha:4", "modAlpha:5", "modAlpha:6",
                              "modAlpha:5", "modAlpha:6"}));
    host::tools::Close(modConnect::tool::Search);
    SetOption(modSearch::kMaxResults, "0");
    EXPECT_EQ(Lines(Search("Count", ProjectGroup)), Rows{});
    host::tools::Close(modConnect::tool::Search);
    EXPECT_EQ(Lines(Search("Count", ProjectGroup, false, true)), Rows{});
}

class Scopes : public SearchTest {};

TEST_F(Scopes, EachScopeSearchesItsModulesAndShowsItsColumns) {
    struct Case {
        long scope;
        Rows rows;
        bool projectShown, moduleShown;
    };
    const Case cases[] = {
        {CurrentModule, {"modAlpha:3", "modAlpha:6"}, false, false},
        {Project, {"modAlpha:3", "modAlpha:6", "clsBeta:3", "clsBeta:6"}, false, true},
        {ProjectGroup, {"modAlpha:3", "modAlpha:6", "clsBeta:3", "clsBeta:6"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        frmSearch& f = Search("mlngCount", c.scope);
        EXPECT_EQ(Lines(f), c.rows);
        EXPECT_EQ(f.grdResult.ColWidth(0) > 1, c.projectShown);
        EXPECT_EQ(f.grdResult.ColWidth(1) > 1, c.moduleShown);
        EXPECT_EQ(f.grdResult.TextMatrix(0, 0), c.projectShown ? "Project" : "");
        EXPECT_EQ(f.grdResult.MergeCol(1), c.moduleShown);
        EXPECT_EQ(f.grdResult.TextMatrix(0, 4), "Code");
        EXPECT_FALSE(f.grdResult.MergeCol(4));
        host::tools::Close(modConnect::tool::Search);
    }
}

TEST_F(Scopes, ProjectGroupSearchesEveryProjectAndCaptionsTheWindowWhileItRuns) {
    std::vector<std::string> captions;
    frmSearch& f = Launch();
    f.chkPattern.SetValue(0);
    f.cboScope.SetListIndex(ProjectGroup);
    f.txtFind.SetText("ShowCount");
    // Every Find turns the message loop once: the caption is read there.
    bool searched = false;
    std::function<void()> record = [&] {
        if (searched) return;
        captions.push_back(f.Caption());
        os::Post(record);
    };
    os::Post(record);
    f.cmdSearch.UserClick();
    searched = true;
    os::DoEvents();
    ASSERT_EQ(f.grdResult.Rows(), 2);
    EXPECT_EQ(f.grdResult.TextMatrix(1, 0), "Gamma");
    EXPECT_EQ(f.grdResult.TextMatrix(1, 2), "ShowCount");
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Searching Gamma - modGamma"), captions.end());
    EXPECT_EQ(f.Caption(), "Search Project Group");
}

class RegExpMode : public SearchTest {};

TEST_F(RegExpMode, ListsEveryMatchingLineWhateverTheLimitAndContext) {
    SetOption(modSearch::kLimitResults, "1");
    SetOption(modSearch::kMaxResults, "1");
    SetOption(modSearch::kLinesAbove, "2");
    SetOption(modSearch::kLeftTrim, "1");
    frmSearch& f = Search(R"(^\s+(m?lng)?count\b)", Project, false, true);
    // Letter case is ignored without Match Case; comments count; the code is not trimmed.
    EXPECT_EQ(Lines(f), (Rows{"modAlpha:6", "clsBeta:6"}));
    EXPECT_EQ(f.grdResult.TextMatrix(2, 4), "    Count = mlngCount");
    EXPECT_EQ(RowCount(f), "2 Row(s) Returned");
}

TEST_F(RegExpMode, MatchCaseKeepsLetterCase) {
    frmSearch& f = Launch();
    f.chkPattern.SetValue(0);
    f.chkRegExp.SetValue(1);
    f.chkMatchCase.SetValue(1);
    f.cboScope.SetListIndex(CurrentModule);
    f.txtFind.SetText("total");
    f.cmdSearch.UserClick();
    EXPECT_EQ(Lines(f), Rows{});
}

TEST_F(RegExpMode, WithoutMatchCaseBothModesFoldTheSameWindows1252Letters) {
    alpha->VBComponents()->Item("modAlpha")->CodeModule()->InsertLines(1, "' Per\xEDodo de \xE9t\xE9");
    for (const bool regExp : {false, true}) {
        frmSearch& f = Search("PER\xCDODO DE \xC9T\xC9", CurrentModule, false, regExp);
        EXPECT_EQ(Lines(f), Rows{"modAlpha:1"}) << (regExp ? "regular expression" : "find");
    }
}

// In a project of Big5 every mode reads a line a character at a time: the second byte of 許 and 功
// (B3 5C, A5 5C) is no backslash, and 功 is found as it is.
TEST_F(RegExpMode, EveryModeReadsTheLinesInTheProjectsCodePage) {
    alpha->SetCodePage(*vb::CodePage::Find("950"), vbide::VBProject::CodePageChoice::Given);
    alpha->VBComponents()->Item("modAlpha")->CodeModule()->InsertLines(1, "' \xB3\x5C\xA5\x5C");
    struct Case {
        const char* mode;
        bool pattern, regExp;
        const char* backslash;  // a backslash as the mode writes it
    };
    for (const Case& c : {Case{"find", false, false, "\\"}, Case{"pattern", true, false, "\\"},
                          Case{"regular expression", false, true, "\\\\"}}) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(Lines(Search(c.backslash, CurrentModule, c.pattern, c.regExp)), Rows{});
        EXPECT_EQ(Lines(Search("\xA5\x5C", CurrentModule, c.pattern, c.regExp)), Rows{"modAlpha:1"});
    }
    EXPECT_TRUE(errors.errors.empty());
}

// A pattern that does not compile, and one that uses what the dialect refuses although PCRE2 would take
// it (an inline modifier would override Match Case, look-behind, a named group, a possessive quantifier).
TEST_F(RegExpMode, AnInvalidPatternIsReportedOnceAndEndsTheSearch) {
    for (const char* pattern : {"(", "(?i)MLNGCOUNT", "(?<=m)lngCount", "(?<n>mlngCount)", "mlngCount++"}) {
        SCOPED_TRACE(pattern);
        errors.errors.clear();
        frmSearch& f = Launch();
        f.chkPattern.SetValue(0);
        f.chkRegExp.SetValue(1);
        f.chkMatchCase.SetValue(1);
        f.cboScope.SetListIndex(Project);
        f.txtFind.SetText(pattern);
        f.cmdSearch.UserClick();
        ASSERT_EQ(errors.errors.size(), 1u);
        EXPECT_EQ(errors.errors[0].Number, 5017);
        EXPECT_EQ(errors.errors[0].Description, "Syntax error in regular expression");
        EXPECT_TRUE(errors.errors[0].Source.ends_with(".frmSearch.FindInModule")) << errors.errors[0].Source;
        EXPECT_EQ(f.grdResult.Rows(), 1);
        EXPECT_EQ(RowCount(f), "0 Row(s) Returned");
        EXPECT_FALSE(f.mblnStop);
        EXPECT_FALSE(f.mblnSearching);
    }
}

TEST_F(RegExpMode, APatternThatRunsIntoTheMatchersBoundsIsReportedOnceAndKeepsTheRowsFound) {
    // modAlpha's lines match before the catastrophic alternative is tried on clsBeta's long line.
    auto beta = alpha->VBComponents()->Item("clsBeta")->CodeModule();
    beta->InsertLines(1, "' " + std::string(40, 'a') + "!");
    frmSearch& f = Search("^Option|^' (a+)+$", ProjectGroup, false, true);
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0].Number, regex::kLimitError);
    EXPECT_EQ(Lines(f), (Rows{"modAlpha:1"}));
    EXPECT_EQ(RowCount(f), "1 Row(s) Returned");
}

class Cancel : public SearchTest {};

TEST_F(Cancel, CancelAfterTheSecondFindKeepsTheRowsFoundSoFar) {
    frmSearch& f = Launch();
    f.chkPattern.SetValue(0);
    f.cboScope.SetListIndex(ProjectGroup);
    f.txtFind.SetText("Count");
    // The first Find's message-loop turn queues the click; the second's delivers it.
    os::Post([&] { os::Post([&] { f.cmdClose.UserClick(); }); });
    f.cmdSearch.UserClick();
    EXPECT_EQ(Lines(f), (Rows{"modAlpha:3", "modAlpha:5"}));
    EXPECT_EQ(RowCount(f), "2 Row(s) Returned");
    EXPECT_FALSE(f.mblnStop);
    EXPECT_FALSE(f.mblnSearching);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.cmdClose.Caption(), "&Close");
    f.cmdClose.UserClick();  // idle: closes
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(Cancel, ASearchPressedWhileOneRunsIsIgnored) {
    frmSearch& f = Launch();
    f.chkPattern.SetValue(0);
    f.cboScope.SetListIndex(CurrentModule);
    f.txtFind.SetText("Total");
    os::Post([&] { f.cmdSearch.UserClick(); });
    f.cmdSearch.UserClick();
    EXPECT_EQ(Lines(f), (Rows{"modAlpha:7", "modAlpha:12", "modAlpha:13"}));
}

class Blank : public SearchTest {};

TEST_F(Blank, ABlankFindTextIsReportedAndLeavesTheWindowIdle) {
    user.AnswerMsgBox(forms::vbOK);
    frmSearch& f = Launch();
    f.txtFind.SetText("   ");
    EXPECT_FALSE(f.cmdSearch.Enabled());
    f.txtFind.SetFocus();
    f.PressKey(13);  // Enter in the find box searches whether or not the button is enabled
    const auto& boxes = forms::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Prompt, "Enter some text to search for!");
    EXPECT_EQ(boxes[0].Icon(), forms::vbExclamation);
    EXPECT_EQ(boxes[0].Title, f.Caption());
    EXPECT_FALSE(f.mblnSearching);
    EXPECT_EQ(f.cmdClose.Caption(), "&Close");
}

TEST_F(Blank, TheHistoryKeepsEachTextOnceWithoutRegardToCaseOrBlanks) {
    frmSearch& f = Launch();
    for (const char* text : {"Total", " total ", "Count", "TOTAL"}) {
        f.txtFind.SetText(text);
        f.cmdSearch_Click();
    }
    ASSERT_EQ(f.cboFindWhat.ListCount(), 2);
    EXPECT_EQ(f.cboFindWhat.List(0), "Total");
    EXPECT_EQ(f.cboFindWhat.List(1), "Count");
}

}  // namespace
}  // namespace searchtest
