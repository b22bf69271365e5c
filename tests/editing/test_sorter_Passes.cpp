// The procedure sorter's passes on lines alone, without a module: where the declarations and the last
// procedure end, the stretches between directive lines, the order of the names, and a stretch's lines
// in sorted order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editing/modSortProcedures.h"

namespace {

using namespace modSortProcedures;
using Texts = std::vector<std::string>;

Lines View(const Texts& texts) { return Lines(texts.begin(), texts.end()); }

// Turns the result back into strings, so that it can be compared with the texts written out in a
// row.
Texts Copy(const Lines& lines) { return Texts(lines.begin(), lines.end()); }

// A block of lines from .. to whose title stands on `body` (and starts on `title`, when it is not there).
Block B(const char* name, long from, long to, long body, long title = 0) {
    return Block{name, 0, from, to, title ? title : body, body};
}

TEST(SorterPasses, TheShapeKeepsADeclarationsContinuedCommentAndAModulesClosingComment) {
    const struct {
        const char* label;
        Texts lines;
        long declarations;
        std::vector<Block> blocks;
        ModuleShape shape;
    } cases[] = {
        {"a comment that goes on under the declaration's comment stays with it",
         {"Private a As Long   ' one", "                    ' two", "", "Sub A()", "End Sub"},
         1,
         {B("A", 2, 5, 4)},
         {1, 2, 5, 5, 5}},
        {"a comment after the last End stays at the end",
         {"Sub A()", "End Sub", "", "' a note", ""},
         0,
         {B("A", 1, 5, 1)},
         {0, 0, 2, 2, 5}},
        {"blank lines after the last End move with it",
         {"Sub A()", "End Sub ' done", "", ""},
         0,
         {B("A", 1, 4, 1)},
         {0, 0, 2, 4, 4}},
        {"a comment line under the declarations that goes on with no comment of theirs is a block's",
         {"Private a As Long", "' about A", "Sub A()", "End Sub"},
         1,
         {B("A", 2, 4, 3)},
         {1, 1, 4, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ModuleShape shape = ShapeOf(View(c.lines), c.declarations, c.blocks);
        EXPECT_EQ(shape.declarationsEnd, c.shape.declarationsEnd);
        EXPECT_EQ(shape.lastEnd, c.shape.lastEnd);
        EXPECT_EQ(shape.moduleEnd, c.shape.moduleEnd);
        EXPECT_EQ(shape.last, c.shape.last);
        // True only in the second row, where the module's own end, 2, lies before its last line,
        // 5: the closing comment is not to move with a procedure. Blank lines alone do not count,
        // as the third row shows with 4 and 4.
        EXPECT_EQ(shape.KeepsEnd(), c.shape.moduleEnd < c.shape.last);
    }
}

TEST(SorterPasses, DirectiveLinesOutsideEveryProcedureCutTheModuleIntoStretches) {
    const struct {
        const char* label;
        Texts lines;
        long declarations;
        std::vector<Block> blocks;
        std::vector<Stretch> stretches;
    } cases[] = {
        {"a region compiled out is a stretch of its own",
         {"Option Explicit", "", "Sub Z()", "End Sub", "#If False Then", "Sub B()", "End Sub", "Sub A()", "End Sub",
          "#End If"},
         1,
         {B("Z", 2, 4, 3), B("B", 5, 7, 6), B("A", 8, 10, 8)},
         {{2, 4, {B("Z", 2, 4, 3)}, false, false}, {6, 9, {B("B", 6, 7, 6), B("A", 8, 9, 8)}, true, false}}},
        {"the directives around a procedure's twin titles are no cuts",
         {"Sub Z()", "End Sub", "#If A Then", "Sub B(x)", "#Else", "Sub B()", "#End If", "End Sub"},
         0,
         {B("Z", 1, 2, 1), B("B", 3, 8, 4, 3)},
         {{1, 8, {B("Z", 1, 2, 1), B("B", 3, 8, 4, 3)}, false, true}}},
        {"a directive continued with \" _\" is one cut",
         {"Sub Z()", "End Sub", "#If A Or _", "B Then", "Sub Y()", "End Sub", "#End If"},
         0,
         {B("Z", 1, 2, 1), B("Y", 3, 7, 5)},
         {{1, 2, {B("Z", 1, 2, 1)}, false, false}, {5, 6, {B("Y", 5, 6, 5)}, true, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Lines lines = View(c.lines);
        const std::vector<Stretch> stretches = Stretches(lines, ShapeOf(lines, c.declarations, c.blocks), c.blocks);
        // The loop below indexes the expected stretches by the position of the real ones, so a
        // different number has to end the test here.
        ASSERT_EQ(stretches.size(), c.stretches.size());
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(stretches[i].from, c.stretches[i].from);
            EXPECT_EQ(stretches[i].to, c.stretches[i].to);
            EXPECT_EQ(stretches[i].afterDirective, c.stretches[i].afterDirective);
            EXPECT_EQ(stretches[i].last, c.stretches[i].last);
            ASSERT_EQ(stretches[i].blocks.size(), c.stretches[i].blocks.size());
            for (std::size_t j = 0; j < stretches[i].blocks.size(); ++j) {
                EXPECT_EQ(stretches[i].blocks[j].name, c.stretches[i].blocks[j].name);
                EXPECT_EQ(stretches[i].blocks[j].from, c.stretches[i].blocks[j].from) << j;
                EXPECT_EQ(stretches[i].blocks[j].to, c.stretches[i].blocks[j].to) << j;
            }
        }
    }
}

// Raising the names first puts the underscore after the letters, so AB comes before A_B. Byte C9
// sorts behind Z, so codes above 127 must not be compared as negative numbers. The literal is
// split after C9 because the c of clair would otherwise be read as another hex digit.
TEST(SorterPasses, NamesSortUpperCasedByCharacterCodeAndEqualNamesKeepTheirOrder) {
    const struct {
        Texts names, sorted;
        bool changed;
    } cases[] = {
        {{"beta", "Alpha"}, {"Alpha", "beta"}, true},
        {{"Tally", "TALLY", "tally"}, {"Tally", "TALLY", "tally"}, false},
        {{"Zulu", "\xC9" "clair", "Alpha"}, {"Alpha", "Zulu", "\xC9" "clair"}, true},
        {{"A_B", "AB"}, {"AB", "A_B"}, true},
        {{"Only"}, {"Only"}, false},
    };
    for (const auto& c : cases) {
        std::vector<Block> blocks;
        for (std::size_t i = 0; i < c.names.size(); ++i) blocks.push_back(B(c.names[i].c_str(), long(i) + 1, long(i) + 1, long(i) + 1));
        // The return value tells whether the order changed. Three spellings of Tally are equal
        // once raised, so they stay as they were and the result is false.
        EXPECT_EQ(SortByName(blocks), c.changed) << c.names.front();
        Texts names;
        for (const Block& b : blocks) names.push_back(b.name);
        EXPECT_EQ(names, c.sorted);
    }
}

TEST(SorterPasses, ASortedStretchPutsOneEmptyLineBeforeEachBlockAndKeepsWhatStandsAroundThem) {
    const struct {
        const char* label;
        Texts lines;
        Stretch stretch;
        bool keepsEnd;
        std::optional<Texts> sorted;
    } cases[] = {
        {"blocks in order: nothing to do",
         {"Sub A()", "End Sub", "", "Sub B()", "End Sub"},
         {1, 5, {B("A", 1, 2, 1), B("B", 3, 5, 4)}, false, true},
         false,
         std::nullopt},
        {"each block after one empty line, its comment with it, the blanks at its ends left out",
         {"Option Explicit", "", "", "Sub Z()", "End Sub", "' about A", "Sub A()", "End Sub", ""},
         {2, 9, {B("Z", 2, 5, 4), B("A", 6, 9, 7)}, false, true},
         false,
         Texts{"", "' about A", "Sub A()", "End Sub", "", "Sub Z()", "End Sub"}},
        {"right after a directive the blanks the stretch began with stay, and those before the next one",
         {"#If X Then", "", "Sub Z()", "End Sub", "Sub A()", "End Sub", "", "#End If"},
         {2, 7, {B("Z", 2, 4, 3), B("A", 5, 7, 5)}, true, false},
         false,
         Texts{"", "Sub A()", "End Sub", "", "Sub Z()", "End Sub", ""}},
        {"the comment that ends the module stays at its end",
         {"Sub Z()", "End Sub", "Sub A()", "End Sub", "", "' the end"},
         {1, 6, {B("Z", 1, 2, 1), B("A", 3, 4, 3)}, false, true},
         true,
         Texts{"", "Sub A()", "End Sub", "", "Sub Z()", "End Sub", "", "' the end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Only the lines of the stretch come back, without the Option Explicit or the directives
        // around it. In the second row the stretch goes in with 8 lines and comes back with 7: the
        // two blanks before Z shrink to one, the blank after A is dropped, and one is put between
        // the blocks. With keepsEnd set, the lines after the last block, here a blank and the
        // closing comment, follow the sorted blocks.
        const std::optional<Lines> sorted = SortedStretch(View(c.lines), c.stretch, c.keepsEnd);
        // No value means that the order is right already, which differs from a stretch without
        // lines. Both sides must agree before either is dereferenced.
        ASSERT_EQ(sorted.has_value(), c.sorted.has_value());
        if (sorted) {
            EXPECT_EQ(Copy(*sorted), *c.sorted);
        }
    }
}

}  // namespace
