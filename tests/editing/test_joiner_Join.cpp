// Joining a continued statement into one line.
#include "editing/modLineJoiner.h"
#include "test_indenter_Fixture.h"

namespace linestest {
namespace {

using modGeneral::JoinLines;
using modGeneral::RemovevbLfFromString;

// Runs JoinLines on a module of the fixture's project and checks the lines it leaves, where the
// cursor ends and which prompt appears. Join fills modSort afresh before it calls JoinLines, so
// several cases in one test do not build on each other. RemovevbLfFromString is checked on bare
// strings.
class JoinerTest : public LinesTest {
protected:
    std::vector<std::string> Join(const std::vector<std::string>& lines, long cursor) {
        vbide::CodeModule& m = Module("modSort");
        SetCode(m, lines);
        JoinLines(m, cursor, 3);
        return LinesOf(m);
    }
};

TEST_F(JoinerTest, JoinsTheStatementFromAnyOfItsLines) {
    const std::vector<std::string> code{"x = 1", "Foo a, _", "    b, _", "    c", "y = 2"};
    for (long cursor : {2L, 3L, 4L}) {
        EXPECT_EQ(Join(code, cursor), (std::vector<std::string>{"x = 1", "Foo a, b, c", "y = 2"})) << cursor;
        long line = 0, column = 0, endLine = 0, endColumn = 0;
        Module("modSort").CodePane()->GetSelection(line, column, endLine, endColumn);
        EXPECT_EQ(line, 2);
        EXPECT_EQ(column, 3);
    }
}

TEST_F(JoinerTest, TheJoinedLineHoldsNoLineBreakWhateverTheMarkersLayout) {
    const auto out = Join({"Foo a,_", "  b,  _   ", "\tc"}, 1);
    ASSERT_EQ(out.size(), 1u);
    // The underscore right after the comma stays as text, while the one set off by blanks goes.
    // The tab before c survives.
    EXPECT_EQ(out[0], "Foo a,_ b,  \tc");
    EXPECT_EQ(out[0].find_first_of("\r\n"), std::string::npos);
}

TEST_F(JoinerTest, OnlyTheStatementAtTheCursorIsJoined) {
    EXPECT_EQ(Join({"a _", "b", "c _", "d"}, 4), (std::vector<std::string>{"a _", "b", "c d"}));
    EXPECT_EQ(Join({"a _", "' note"}, 1), (std::vector<std::string>{"a ' note"}));
    EXPECT_EQ(Join({"x = 1 ' note _", "more"}, 1), (std::vector<std::string>{"x = 1 ' note more"}));
}

TEST_F(JoinerTest, BlankCommentAndOneLineStatementsStay) {
    const std::vector<std::string> code{"", "' c _", "x = 1"};
    for (long cursor : {1L, 2L, 3L}) EXPECT_EQ(Join(code, cursor), code);
}

TEST_F(JoinerTest, AReadOnlyModuleGetsTheWarning) {
    vbide::CodeModule& m = Module("modNumbers");
    const std::string before = Text(m);
    MakeReadOnly(folder / "modNumbers.bas");
    JoinLines(m, 6, 1);
    EXPECT_EQ(Text(m), before);
    EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("modNumbers")});
}

TEST_F(JoinerTest, RemovesLineFeedsWithTheBlanksAfterThem) {
    // Spaces after a line feed go with it, but a carriage return and a tab stay: the last break
    // loses only its line feed and leaves \r\t before c.
    EXPECT_EQ(RemovevbLfFromString("a\n  \n b\r\n\tc"), "ab\r\tc");
    EXPECT_EQ(RemovevbLfFromString(""), "");
}

}  // namespace
}  // namespace linestest
