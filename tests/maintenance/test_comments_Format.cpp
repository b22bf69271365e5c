// Comment formatting: the marks and banners against golden files for two comment characters, a second
// run that changes nothing, string literals left alone and the module's last line marked, the read-only
// and error answers; and the two small helpers.
#include "CodeMaintenanceFixture.h"

namespace maintenancetest {
namespace {

// Each test edits modComments inside the opened Comments project, runs Format_Comments over it
// through Format or directly, and compares the module's text. The object model holds the code
// being changed, so a test that needs other input replaces or inserts lines there first.
class FormatComments : public CodeMaintenanceTest {
protected:
    FormatComments() : CodeMaintenanceTest("Comments") {}
    // Both bounds are read from the module on every call. A run can insert banners and blank
    // lines, so a second run with the old last line would stop short of the end.
    bool Format() {
        vbide::CodeModule& m = Module("modComments");
        long last = m.CountOfLines();
        return modCodeMaintainance::Format_Comments(m, m.CountOfDeclarationLines() + 1, last);
    }
    static std::string Golden(const std::string& name) {
        return ReadFile(fs::path(QP_FIXTURES_DIR) / "maintenance" / "golden" / name);
    }
};

TEST_F(FormatComments, BlocksAreFramedLinesMarkedAndASecondRunChangesNothing) {
    // Kept because the loop formats the same module twice over: the second comment character has
    // to start from the unformatted text, not from the result of the first.
    const std::string original = Code("modComments");
    for (const auto& [cc, golden] : {std::pair{"*", "modComments.star.txt"}, {"#", "modComments.hash.txt"}}) {
        SCOPED_TRACE(cc);
        vbide::CodeModule& m = Module("modComments");
        m.DeleteLines(1, m.CountOfLines());
        m.InsertLines(1, original);
        SetOption("CoCh10", cc);
        ASSERT_TRUE(Format());
        // Code returns the module without a closing line break while the golden file ends with
        // one, so it is added before comparing.
        EXPECT_EQ(Code("modComments") + "\r\n", Golden(golden));
        const std::string once = Code("modComments");
        ASSERT_TRUE(Format());
        EXPECT_EQ(Code("modComments"), once) << "the second run framed again";
    }
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(FormatComments, StringsKeepTheirTextAndTheLastLineIsMarked) {
    ASSERT_TRUE(Format());
    const std::string code = Code("modComments");
    // The apostrophe here lies inside a string literal, so it opens no comment and the line must
    // come through unchanged.
    EXPECT_NE(code.find("    s = \"it' s\"\r\n"), std::string::npos) << code;
    EXPECT_NE(code.find("s = s & \"' quoted\" '* trailing comment"), std::string::npos) << code;
    // the module's last line is marked as any other: a sort that moves it up finds it so
    EXPECT_TRUE(code.ends_with("End Sub\r\n'* the last line is marked too")) << code;
}

TEST_F(FormatComments, OnlyTheApostropheThatOpensTheCommentIsMarked) {
    // Both lists hold the same number of physical lines, since the check reads back as many lines
    // as were inserted. In the first continued case the text starts after six characters and the
    // next line has six blanks; the mark pushes the text to seven, so the next line gets seven
    // too.
    struct Case {
        std::vector<std::string> lines, marked;
    };
    const Case cases[] = {
        {{"    s = \"a\" ' Given a regular ol' DIB"}, {"    s = \"a\" '* Given a regular ol' DIB"}},
        {{"    ' <table name='Exif::Main' g0='EXIF'>"}, {"    '* <table name='Exif::Main' g0='EXIF'>"}},
        {{"    'Given a regular ol' DIB"}, {"    'Given a regular ol' DIB"}},
        {{"    s = \"it' s\" ' and it' s"}, {"    s = \"it' s\" '* and it' s"}},
        // the line that goes on keeps its place under the comment's text
        {{"    ' goes on _", "      over here"}, {"    '* goes on _", "       over here"}},
        {{"    x = 1    ' goes on _", "             over here"}, {"    x = 1    '* goes on _", "             over here"}},
    };
    vbide::CodeModule& m = Module("modComments");
    // Without this run the first Format in the loop would also frame the fixture's own blocks.
    // That would shift the insertion point and break the comparison with the text taken before the
    // insertion.
    ASSERT_TRUE(Format());  // the fixture's own blocks are framed first
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        // between an empty line and a code line: marked, never framed
        long at = 1;
        while (at <= m.CountOfLines() && m.Lines(at, 1) != "    Debug.Print \"end\"") ++at;
        ASSERT_EQ(m.Lines(at - 1, 1), "");
        const std::string before = Code("modComments");
        // The case goes in below the blank line and is followed by a statement of its own, so no
        // neighbouring comment can join it to form a block.
        m.InsertLines(at, vb::Join(c.lines, "\r\n") + "\r\n    Debug.Print 0");
        const long count = static_cast<long>(c.lines.size());
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(Format());
            // Lines gives a range as one string joined by line breaks, so it is split to compare
            // line by line. The second run has to find the marks already there and add none.
            EXPECT_EQ(vb::Split(m.Lines(at, count), "\r\n"), c.marked) << "run " << run + 1;
            EXPECT_EQ(m.Lines(at + count, 1), "    Debug.Print 0");
        }
        // One more than the case's own lines, to take out the added Debug.Print 0 as well.
        m.DeleteLines(at, count + 1);
        EXPECT_EQ(Code("modComments"), before) << "a line outside the comment changed";
    }
}

TEST_F(FormatComments, TheRulesReadLogicalLinesAndATrailingCommentClosesNoBlock) {
    struct Case {
        const char* label;
        std::vector<std::string> in, out;
    };
    // The expected banner: four blanks of indent, the apostrophe and 66 marks, 71 characters in
    // all.
    const std::string b = "    '" + std::string(66, '*');
    const Case cases[] = {
        {"a comment continued with \" _\" is one comment: no banner goes inside it",
         {"    Dim base(1 To 3) As Long", "    'Press the 'No' button & _", "    then press 'Save' & _",
          "    to keep them.", "    For i = 10 To 1 Step -1"},
         {"    Dim base(1 To 3) As Long", "    'Press the 'No' button & _", "    then press 'Save' & _",
          "    to keep them.", "    For i = 10 To 1 Step -1"}},
        {"a continued comment in a block is one of its lines; its text is never marked",
         {"    x = 1", "    ' see the file & _", "      log ' for details", "    ' and more", "    y = 2"},
         {"    x = 1", "", b, "    '* see the file & _", "       log ' for details", "    '* and more", b, "", "    y = 2"}},
        {"a statement's trailing comments are marked and close no block",
         {"    Select Case n", "    Case 1 ' one", "        i = 1 ' a", "    Case 2 ' two", "        i = 2",
          "    End Select"},
         {"    Select Case n", "    Case 1 '* one", "        i = 1 '* a", "    Case 2 '* two", "        i = 2",
          "    End Select"}},
        {"a continued statement is one line, whichever line holds its comment",
         {"    x = a + _", "        b ' the sum", "    ' of both", "    y = 2"},
         {"    x = a + _", "        b '* the sum", "    '* of both", b, "", "    y = 2"}},
    };
    vbide::CodeModule& m = Module("modComments");
    // The expected banners and marks are written with an asterisk, so the option is set here and
    // does not depend on the stored value.
    SetOption("CoCh10", "*");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Two lines go before the case and two after it. Whatever banners are added in between,
        // dropping two lines at each end of the result leaves the case's own output.
        std::vector<std::string> code{"Option Explicit", "Public Sub Main()"};
        code.insert(code.end(), c.in.begin(), c.in.end());
        code.insert(code.end(), {"End Sub", "' last"});
        m.DeleteLines(1, m.CountOfLines());
        m.InsertLines(1, vb::Join(code, "\r\n"));
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(Format());
            const std::vector<std::string> all = vb::Split(Code("modComments"), "\r\n");
            EXPECT_EQ(std::vector<std::string>(all.begin() + 2, all.end() - 2), c.out) << "run " << run + 1;
        }
    }
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(FormatComments, AModuleWithNothingAfterItsDeclarationsIsLeftAlone) {
    vbide::CodeModule& m = Module("modComments");
    const std::string before = Code("modComments");
    long last = 2;
    EXPECT_TRUE(modCodeMaintainance::Format_Comments(m, 3, last));
    EXPECT_EQ(Code("modComments"), before);
}

TEST_F(FormatComments, AReadOnlyModuleGivesTheTwoMessagesAndFalse) {
    // The mark is set on the component in the object model; no file permission is changed here.
    Component("modComments")->SetReadOnlyMark(true);
    const std::string before = Code("modComments");
    EXPECT_FALSE(Format());
    EXPECT_EQ(Prompts(), (std::vector<std::string>{
                             "Either the file modComments is readonly or it's checked in within Source Code control.",
                             "Code formatting will now stop."}));
    EXPECT_EQ(Code("modComments"), before);
}

TEST_F(FormatComments, AnUnexpectedErrorIsReportedAndAnswersFalse) {
    vbide::CodeModule& m = Module("modComments");
    long last = m.CountOfLines();
    EXPECT_FALSE(modCodeMaintainance::Format_Comments(m, 0, last));  // there is no line 0
    // The error does not reach the caller as an exception: it is recorded once and the answer is
    // False.
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].Source.find(".modCodeMaintenance.Format_Comments"), std::string::npos);
}

TEST(CommentHelpers, NumOfTabsCountsLeadingBlanksOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"    x = 1", "    "}, {"x", ""}, {"", ""}, {"   ", "   "}, {"\t  x", ""}};
    // A tab is no blank here: for a tab followed by two blanks the count stops at once and gives
    // an empty string. A line of three blanks gives all three back.
    for (const auto& [text, blanks] : cases) EXPECT_EQ(modCodeMaintainance::Num_Of_Tabs(text), blanks) << text;
    EXPECT_TRUE(modCodeMaintainance::No_Code_Change_Selected(false, false, false, false, false));
    // One flag set is enough to make the answer False; the last one is tried.
    EXPECT_FALSE(modCodeMaintainance::No_Code_Change_Selected(false, false, false, false, true));
}

}  // namespace
}  // namespace maintenancetest
