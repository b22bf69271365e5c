// Comment formatting: the marks and banners against golden files for two comment characters, a second
// run that changes nothing, string literals and the last line left alone, the read-only and error
// answers; and the two small helpers.
#include "CodeMaintenanceFixture.h"

namespace maintenancetest {
namespace {

class FormatComments : public CodeMaintenanceTest {
protected:
    FormatComments() : CodeMaintenanceTest("Comments") {}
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
    const std::string original = Code("modComments");
    for (const auto& [cc, golden] : {std::pair{"*", "modComments.star.txt"}, {"#", "modComments.hash.txt"}}) {
        SCOPED_TRACE(cc);
        vbide::CodeModule& m = Module("modComments");
        m.DeleteLines(1, m.CountOfLines());
        m.InsertLines(1, original);
        SetOption("CoCh10", cc);
        ASSERT_TRUE(Format());
        EXPECT_EQ(Code("modComments") + "\r\n", Golden(golden));
        const std::string once = Code("modComments");
        ASSERT_TRUE(Format());
        EXPECT_EQ(Code("modComments"), once) << "the second run framed again";
    }
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(FormatComments, StringsAndTheLastLineKeepTheirText) {
    ASSERT_TRUE(Format());
    const std::string code = Code("modComments");
    EXPECT_NE(code.find("    s = \"it' s\"\r\n"), std::string::npos) << code;
    EXPECT_NE(code.find("s = s & \"' quoted\" '* trailing comment"), std::string::npos) << code;
    EXPECT_EQ(vb::Right(code, 36), "End Sub\r\n' last line, never examined") << code;
}

TEST_F(FormatComments, OnlyTheApostropheThatOpensTheCommentIsMarked) {
    struct Case {
        const char* line;
        const char* marked;
    };
    const Case cases[] = {
        {"    s = \"a\" ' Given a regular ol' DIB", "    s = \"a\" '* Given a regular ol' DIB"},
        {"    ' <table name='Exif::Main' g0='EXIF'>", "    '* <table name='Exif::Main' g0='EXIF'>"},
        {"    'Given a regular ol' DIB", "    'Given a regular ol' DIB"},
        {"    s = \"it' s\" ' and it' s", "    s = \"it' s\" '* and it' s"},
    };
    vbide::CodeModule& m = Module("modComments");
    long at = 1;
    while (m.Lines(at, 1) != "    Debug.Print \"end\"") ++at;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // between two code lines: marked, never framed
        m.InsertLines(at, std::string(c.line) + "\r\n    Debug.Print 0");
        ASSERT_TRUE(Format());
        EXPECT_EQ(m.Lines(at, 1), c.marked);
        ASSERT_TRUE(Format());
        EXPECT_EQ(m.Lines(at, 1), c.marked) << "the second run marked again";
        m.DeleteLines(at, 2);
    }
}

TEST_F(FormatComments, AModuleWithNothingAfterItsDeclarationsIsLeftAlone) {
    vbide::CodeModule& m = Module("modComments");
    const std::string before = Code("modComments");
    long last = 2;
    EXPECT_TRUE(modCodeMaintainance::Format_Comments(m, 3, last));
    EXPECT_EQ(Code("modComments"), before);
}

TEST_F(FormatComments, AReadOnlyModuleGivesTheTwoMessagesAndFalse) {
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
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].Source.find(".modCodeMaintenance.Format_Comments"), std::string::npos);
}

TEST(CommentHelpers, NumOfTabsCountsLeadingBlanksOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"    x = 1", "    "}, {"x", ""}, {"", ""}, {"   ", "   "}, {"\t  x", ""}};
    for (const auto& [text, blanks] : cases) EXPECT_EQ(modCodeMaintainance::Num_Of_Tabs(text), blanks) << text;
    EXPECT_TRUE(modCodeMaintainance::No_Code_Change_Selected(false, false, false, false, false));
    EXPECT_FALSE(modCodeMaintainance::No_Code_Change_Selected(false, false, false, false, true));
}

}  // namespace
}  // namespace maintenancetest
