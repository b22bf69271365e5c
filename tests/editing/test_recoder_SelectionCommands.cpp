// Comment boxes and blocks, letter case, Auto With and sorted lines, through the dispatcher.
#include <unistd.h>

#include "EditingFixture.h"
#include "editing/modVBIDEFunctionsCase.h"
#include "editing/modVBIDEFunctionsRecoder.h"
#include "editing/modVBIDEFunctionsWith.h"
#include "platform/forms/User.h"
#include "platform/vb/CodePage.h"

namespace editingtest {
namespace {

namespace K = modVBIDEFunctions::RecoderKey;

class SelectionTest : public EditingTest {
protected:
    // Replaces the whole text of modRecoder, so line numbers in a test count from the first string
    // given here.
    vbide::CodeModule& Code(const std::vector<std::string>& lines) {
        SetCode("modRecoder", lines);
        return Module("modRecoder");
    }
    void Run(std::string_view key, long line, long column = 1, long endLine = -1, long endColumn = -1) {
        Activate("modRecoder", line, column, endLine, endColumn);
        std::shared_ptr<vbide::CodeModule> out;
        modVBIDEFunctions::Get_Name_Of_Current_Procedure(key, -1, "", out);
    }
    // In the order Run takes its numbers: start line, start column, end line, end column. A caret
    // therefore shows as the same pair twice.
    std::vector<long> Selection() {
        long a = 0, b = 0, c = 0, d = 0;
        Module("modRecoder").CodePane()->GetSelection(a, b, c, d);
        return {a, b, c, d};
    }
    const std::string stars = std::string(67, '*');
};

TEST_F(SelectionTest, ThreeLineBoxTakesTheIndentAndSeparatorsOfItsPlace) {
    vbide::CodeModule& m = Code({"Sub A()", "        x = 1", "        y = 2", "End Sub"});
    Run(K::ThreeLineComment, 3);
    const std::string I(8, ' ');
    EXPECT_EQ(LinesOf(m), (std::vector<std::string>{"Sub A()", "        x = 1", " ", I + "'" + stars,
                                                    I + "'*       ", I + "'" + stars, " ", "        y = 2",
                                                    "End Sub"}));
    EXPECT_EQ(Selection(), (std::vector<long>{5, 11, 5, 11}));
}

TEST_F(SelectionTest, FiveLineBoxAboveAnEndLineStartsInColumnOne) {
    vbide::CodeModule& m = Code({"Sub A()", "    x = 1", "", "End Sub"});
    Run(K::FiveLineComment, 3);
    // The box has no indent, although the code above it has 4 blanks, because the next line with
    // text is End Sub in column 1. The empty line the caret stood on stays below the box, so a
    // separator is added only above.
    EXPECT_EQ(LinesOf(m), (std::vector<std::string>{"Sub A()", "    x = 1", " ", "'" + stars, "'*   ", "'*   ",
                                                    "'*   ", "'" + stars, "", "End Sub"}));
}

TEST_F(SelectionTest, ABoxOverThirtyBlankLinesIsNotWritten) {
    std::vector<std::string> lines{"Sub A()"};
    // Gives 31 empty lines, one more than the thirty in the test's name, with the caret on the
    // first of them.
    for (int i = 0; i < 31; ++i) lines.emplace_back();
    lines.emplace_back("End Sub");
    vbide::CodeModule& m = Code(lines);
    const std::string before = Text(m);
    Run(K::ThreeLineComment, 2);
    EXPECT_EQ(Text(m), before);
}

TEST_F(SelectionTest, CommentThenUncommentGivesTheLinesBack) {
    vbide::CodeModule& m = Code({"Sub A()", "    x = 1", "    ' note", "", "    y = 2", "End Sub"});
    const std::string before = Text(m);
    Run(K::CommentBlock, 2, 5, 5, 3);
    EXPECT_EQ(m.Lines(2, 4), "'    x = 1\r\n'    ' note\r\n'\r\n'    y = 2");
    // The selection has shrunk to a caret at the start of the block, which is why the next Run
    // names the four lines again.
    EXPECT_EQ(Selection(), (std::vector<long>{2, 1, 2, 1}));
    Run(K::UncommentBlock, 2, 5, 5, 3);
    EXPECT_EQ(Text(m), before);
}

TEST_F(SelectionTest, CommentingAndUncommentingLeaveTheRestOfEachLinesBytes) {
    // loaded as the file has them: a declared name spelled like a built-in one, a built-in in capitals
    const std::vector<std::string> lines{"Sub A(ByVal str As String)", "    Dim step As Long", "    step = LEN(str) * 2",
                                         "    x = MID(str, step)", "End Sub"};
    vbide::CodeModule& m = Module("modRecoder");
    std::vector<vbide::CodeModule::CodeLine> code(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) code[i].text = lines[i];
    // The lines go in through Load rather than Code, and before is read back from the module
    // afterwards, so the comparison at the end is with the text as the module holds it.
    m.Load(std::move(code), vbide::CodeModule::LineEnd::CrLf);
    const std::string before = Text(m);
    // Only the apostrophes may differ. If the commands wrote a line back with its names respelled,
    // LEN as Len or step as Step, the round trip would not give the same bytes.
    Run(K::CommentBlock, 2, 5, 4, 3);
    EXPECT_EQ(m.Lines(2, 3), "'    Dim step As Long\r\n'    step = LEN(str) * 2\r\n'    x = MID(str, step)");
    Run(K::UncommentBlock, 2, 5, 4, 3);
    EXPECT_EQ(Text(m), before);
}

TEST_F(SelectionTest, UncommentRemovesTheApostropheNotTheFirstCharacter) {
    vbide::CodeModule& m = Code({"    ' indented remark", "''double", "code = 1", "'a", "code = 2", "'b", ""});
    Run(K::UncommentBlock, 1);
    // Five blanks are left: the four of the indent and the one that followed the apostrophe.
    EXPECT_EQ(m.Lines(1, 1), "     indented remark");
    Run(K::UncommentBlock, 2);
    // One run takes one apostrophe, so a line commented twice is still a comment after it.
    EXPECT_EQ(m.Lines(2, 1), "'double");
    const std::string before = Text(m);
    Run(K::UncommentBlock, 3);                // a code line
    Run(K::UncommentBlock, 3, 1, 4, 3);       // code first
    Run(K::UncommentBlock, 4, 1, 5, 1);       // ends on a code line
    EXPECT_EQ(Text(m), before);
    Run(K::UncommentBlock, 6, 1, 7, 1);       // a comment and a blank last line
    EXPECT_EQ(m.Lines(6, 2), "b\r\n");
}

TEST_F(SelectionTest, CaseCommandsConvertExactlyTheSelection) {
    vbide::CodeModule& m = Code({"x = myObject.someValue", "' hello WORLD", "y = DoIt(a_b)"});
    // The end column is not part of the selection: columns 5 to 8 hold myOb, and the j in column 9
    // stays small.
    Run(K::UpperCase, 1, 5, 1, 9);
    EXPECT_EQ(m.Lines(1, 1), "x = MYOBject.someValue");
    EXPECT_EQ(Selection(), (std::vector<long>{1, 5, 1, 9}));
    Run(K::LowerCase, 1, 5, 3, 6);
    EXPECT_EQ(m.Lines(1, 3), "x = myobject.somevalue\r\n' hello world\r\ny = doIt(a_b)");
    EXPECT_EQ(Selection(), (std::vector<long>{1, 5, 3, 6}));
    Run(K::ProperCase, 2, 1, 3, 1);
    EXPECT_EQ(m.Lines(2, 2), "' Hello World\r\ny = doIt(a_b)");
    // The selection's start counts as the start of a word: y is raised although m stands before
    // it.
    Run(K::ProperCase, 1, 6, 1, 12);  // from the middle of a word
    EXPECT_EQ(m.Lines(1, 1), "x = mYobject.somevalue");
    const std::string before = Text(m);
    Run(K::UpperCase, 2, 4);  // a bare caret
    EXPECT_EQ(Text(m), before);
}

TEST(ProperCase, WordsStartAfterBlanksOnly) {
    const auto proper = [](const std::string& text) {
        return modVBIDEFunctions::InCase(vb::CodePage::Windows1252(), text, 0, text.size(), "PROPER");
    };
    // A dot starts no word, and letters inside a word are lowered, so the O of myObject and the V
    // of someValue are lost. The parenthesis and the underscore in the next line start none
    // either.
    EXPECT_EQ(proper("x = myObject.someValue"), "X = Myobject.somevalue");
    EXPECT_EQ(proper("call   DoIt(a_b)"), "Call   Doit(a_b)");
    // Tabs and line breaks count as blanks here, so the first letter of a new line is raised.
    EXPECT_EQ(proper("a\tb\r\nc"), "A\tB\r\nC");
}

// The case commands change the letters the code page has cases for, and never a byte of a character of
// two (whose second byte may be an ASCII letter: 別 is A7 4F, "O", in Big5), nor a byte the code page
// reads as no character.
struct CaseRow {
    // Has to be a name CodePage::Find knows, since the test dereferences what it returns.
    const char* page;
    // One of the mode words InCase takes: LCASE, UCASE or PROPER.
    const char* mode;
    const char* utf8;      // the selection and its line, as the user reads them
    const char* expected;  // UTF-8
};

class CaseInCodePage : public testing::TestWithParam<CaseRow> {};

TEST_P(CaseInCodePage, ChangesOnlyTheCharactersOfOneByte) {
    // The row is turned into the page's own bytes, changed there and turned back. Both conversions
    // matter: InCase works on bytes, and a damaged character would show up as different UTF-8.
    const vb::CodePage& cp = *vb::CodePage::Find(GetParam().page);
    const std::string text = *cp.FromUtf8(GetParam().utf8);
    EXPECT_EQ(cp.ToUtf8(modVBIDEFunctions::InCase(cp, text, 0, text.size(), GetParam().mode)), GetParam().expected);
}

// The same letter can fare differently by page: é is two bytes in UTF-8 and stays small in CAFé,
// while ñ, œ and ÿ are one byte each in 1252 and are raised. With the prefix the rows run as
// Pages/CaseInCodePage, apart from the plain tests of the suite CaseInCodePage.
INSTANTIATE_TEST_SUITE_P(
    Pages, CaseInCodePage,
    testing::Values(CaseRow{"950", "LCASE", "X = \"公司別\"", "x = \"公司別\""},
                    CaseRow{"950", "UCASE", "x = \"收費人員\" & a", "X = \"收費人員\" & A"},
                    CaseRow{"950", "PROPER", "lbl系統參數 click", "Lbl系統參數 Click"},
                    CaseRow{"936", "UCASE", "s = \"工程1\"", "S = \"工程1\""},
                    CaseRow{"932", "LCASE", "S = \"ソフト表示\"", "s = \"ソフト表示\""},
                    CaseRow{"utf-8", "UCASE", "' ─ café ─", "' ─ CAFé ─"},
                    CaseRow{"1251", "UCASE", "причал", "ПРИЧАЛ"},
                    CaseRow{"1250", "UCASE", "žluťoučký kůň", "ŽLUŤOUČKÝ KŮŇ"},
                    CaseRow{"1256", "LCASE", "MsgBox \"اسم العميل\"", "msgbox \"اسم العميل\""},
                    CaseRow{"1252", "UCASE", "año œ ÿ", "AÑO Œ Ÿ"}));

TEST(CaseInCodePage, ASelectionThatStartsOnASecondByteAndABrokenCharacterKeepTheirBytes) {
    const vb::CodePage& big5 = *vb::CodePage::Find("950");
    const std::string word = *big5.FromUtf8("別");  // A7 4F
    // Bytes 1 and 2 are selected, 4F and a. Taken alone 4F is a capital O, and lowering it to 6F
    // would make another character of the pair. InCase must therefore look at the text before the
    // selection to know that 4F is a second byte.
    EXPECT_EQ(modVBIDEFunctions::InCase(big5, word + "a", 1, 3, "LCASE"), word + "a");
    EXPECT_EQ(modVBIDEFunctions::InCase(big5, word + "a", 1, 3, "UCASE"), word + "A");
    // a lead byte at the end, and one before a byte that is no second byte, are kept as they are
    EXPECT_EQ(modVBIDEFunctions::InCase(big5, "a\xA7", 0, 2, "UCASE"), "A\xA7");
    EXPECT_EQ(modVBIDEFunctions::InCase(big5, "\xA7 b", 0, 3, "UCASE"), "\xA7 B");
    const vb::CodePage& utf8 = *vb::CodePage::Find("utf-8");
    // E2 opens a character of three bytes, but x cannot be its third. The two bytes stay as they
    // are, and x is still treated as a letter of its own.
    EXPECT_EQ(modVBIDEFunctions::InCase(utf8, "\xE2\x94x", 0, 3, "UCASE"), "\xE2\x94X");
}

TEST_F(SelectionTest, CaseCommandsFollowTheProjectsCodePage) {
    vbide::CodeModule& m = Code({"x = \"\xA4\xBD\xA5q\xA7O\" ' \xA7O"});  // 公司別 in Big5
    // Has to come before Run: the same bytes are letters or halves of characters depending on the
    // project's page.
    m.Parent()->Project()->SetCodePage(*vb::CodePage::Find("950"), vbide::VBProject::CodePageChoice::Given);
    // Each direction tests another character. The second byte O of A7 4F would be damaged by
    // lowering, the second byte q of A5 71 by raising. The line has 17 bytes, so the end column 23
    // lies beyond it and nothing is left out.
    Run(K::LowerCase, 1, 1, 1, 23);
    EXPECT_EQ(m.Lines(1, 1), "x = \"\xA4\xBD\xA5q\xA7O\" ' \xA7O");
    Run(K::UpperCase, 1, 1, 1, 23);
    EXPECT_EQ(m.Lines(1, 1), "X = \"\xA4\xBD\xA5q\xA7O\" ' \xA7O");
}

TEST_F(SelectionTest, AutoWithWrapsTheSharedReference) {
    vbide::CodeModule& m = Code({"Sub A()", "    txtName.Text = \"\"", "    TXTNAME.Enabled = False", "    x = 1",
                                 "End Sub"});
    Run(K::AutoWith, 2, 1, 3, 5);
    // The two spellings of the name count as one reference, and the With line takes the first. An
    // empty line follows it, and each member keeps the old indent with a tab behind it.
    EXPECT_EQ(LinesOf(m), (std::vector<std::string>{"Sub A()", "    With txtName", "", "    \t.Text = \"\"",
                                                    "    \t.Enabled = False", "    End With", "    x = 1", "End Sub"}));
    EXPECT_EQ(Selection(), (std::vector<long>{7, 5, 7, 5}));
}

TEST(FindCommonWithPrefix, TheLongestPrefixEndingAtADotOfTheFirstLine) {
    using modGeneral::FindCommonWithPrefix;
    // The result counts the characters up to and including the dot: Me. is 3 and txtName. is 8.
    // The dot in o.Value is not considered.
    EXPECT_EQ(FindCommonWithPrefix({"Me.txtName.Text = o.Value", "Me.txtName.Tag = 1"}), 11);
    // The indent counts as well: 4 blanks, then .Font. with 6 characters.
    EXPECT_EQ(FindCommonWithPrefix({"    .Font.Bold = True", "    .Font.Size = 8"}), 10);
    // With different indents the lines part before the name begins, so there is no shared prefix
    // although both use a.
    EXPECT_EQ(FindCommonWithPrefix({"  a.b = 1", "    a.c = 2"}), -1);
    // The lines do share a text that ends at a dot, but it is x = obj. and not a reference at the
    // start of the statement.
    EXPECT_EQ(FindCommonWithPrefix({"x = obj.a", "x = obj.b"}), -1);
    EXPECT_EQ(FindCommonWithPrefix({"a.b = 1", ""}), -1);
}

TEST_F(SelectionTest, AutoWithLeavesLinesWithoutASharedReferenceAlone) {
    vbide::CodeModule& m = Code({"a.b = 1", "' note", "a.c = 2", "    .x = 1", "    .y = 2", "    \t.Text = \"\"",
                                 "    \t.Enabled = False"});
    const std::string before = Text(m);
    // The remark between the two statements is enough to stop the command, although both of them
    // begin with a and a dot.
    Run(K::AutoWith, 1, 1, 3, 1);
    Run(K::AutoWith, 4, 1, 5, 1);  // a lone dot
    Run(K::AutoWith, 6, 1, 7, 1);  // a dot after blanks and a tab: the lines of a block Auto With wrote
    Run(K::AutoWith, 1, 1, 1, 5);  // one line: not run
    EXPECT_EQ(Text(m), before);
}

// Lines that share a prefix but whose meaning a With block on it would change stay as they are; the
// rows that change show what the refusals must not catch.
TEST_F(SelectionTest, AutoWithKeepsWhatTheLinesMean) {
    struct Case {
        const char* label;
        std::vector<std::string> code;
        long first, last;
        std::vector<std::string> out;  // empty: the lines stay as they are, for the reason `why`
        // A part of the message is enough, as the check searches for it. Rows that change leave it
        // empty and must give no message at all.
        std::string why = {};
    };
    const Case cases[] = {
        {"a member of the outer With block would become the new block's",
         {"With lblBig", "    chk.Left = .Left", "    chk.Top = 1", "End With"}, 2, 3, {},
         "line 2 reads a member of the With block around it, which With chk would take for chk's"},
        {"a member of the outer block after a separator", {"With lblBig", "    chk.Left = 1: .Top = 2", "    chk.Top = 1", "End With"}, 2, 3, {},
         "line 2 reads a member of the With block around it"},
        {"the prefix is no object's reference", {"x=obj.a", "x=obj.b"}, 1, 2, {},
         "the start the selected lines share, x=obj, is no object's reference"},
        {"commented-out lines stay comments", {"'Me.Left = 1", "'Me.Top = 2"}, 1, 2, {},
         "Auto With wraps statements: line 1 is a comment"},
        {"the first line is one a statement above goes on to",
         {"    x = a + _", "    chk.Left", "    chk.Top = 2"}, 2, 3, {},
         "Auto With wraps statements: line 2 goes on with the statement above it"},
        {"the last line goes on below the selection", {"chk.Left = 1", "chk.Top = 2 + _", "    3"}, 1, 2, {},
         "Auto With wraps statements: line 2 goes on below the selection"},
        {"no shared reference", {"chk.Left = 1", "lbl.Top = 2"}, 1, 2, {},
         "the selected lines do not all begin with one object's reference and a dot"},
        {"the outer block's object named in full, a dot in a string and a comment, a field after !",
         {"With lblBig", "    chk.Left = lblBig.Left ' as .Left", "    chk.Caption = \".x\" & rs!Name", "End With"},
         2, 3,
         {"With lblBig", "    With chk", "", "    \t.Left = lblBig.Left ' as .Left", "    \t.Caption = \".x\" & rs!Name",
          "    End With", "End With"}},
        {"a member of a member of the outer block opens a block inside it",
         {"With lblBig", "    .Font.Bold = True", "    .Font.Size = 8", "End With"}, 2, 3,
         {"With lblBig", "    With .Font", "", "    \t.Bold = True", "    \t.Size = 8", "    End With", "End With"}},
        {"an array element's member", {"Controls(\"a\").Left = 1", "Controls(\"a\").Top = 2"}, 1, 2,
         {"With Controls(\"a\")", "", "\t.Left = 1", "\t.Top = 2", "End With"}},
    };
    for (const Case& c : cases) {
        vbide::CodeModule& m = Code(c.code);
        // Drops a reason left from an earlier row, so that the call after Run returns only what
        // this row caused.
        forms::TakeNothingToDo();
        // The end column is 1, yet the last line is wrapped too: Auto With works on whole lines,
        // unlike the case commands, which would leave that line out.
        Run(K::AutoWith, c.first, 1, c.last, 1);
        EXPECT_EQ(LinesOf(m), c.out.empty() ? c.code : c.out) << c.label;
        const std::string why = forms::TakeNothingToDo();
        if (c.out.empty()) EXPECT_NE(why.find(c.why), std::string::npos) << c.label << ": " << why;
        else EXPECT_EQ(why, "") << c.label;
    }
}

TEST_F(SelectionTest, SortLinesAndCommentBlockTakeAContinuedStatementWhole) {
    const std::vector<std::string> code{"Sub A()", "    Dim z As Long", "    Dim a As Long, _", "        b As Long",
                                        "    Dim c As Long", "End Sub"};
    struct Case {
        const char* label;
        std::string_view key;
        long first, last;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"sorting a part of it sorts the statement by its first line, its continuation with it", K::SortLines, 2, 3,
         {"Sub A()", "    Dim a As Long, _", "        b As Long", "    Dim z As Long", "    Dim c As Long", "End Sub"}},
        {"so does sorting from its continuation on", K::SortLines, 4, 5,
         {"Sub A()", "    Dim z As Long", "    Dim a As Long, _", "        b As Long", "    Dim c As Long", "End Sub"}},
        {"commenting its continuation comments the whole statement", K::CommentBlock, 4, 4,
         {"Sub A()", "    Dim z As Long", "'    Dim a As Long, _", "'        b As Long", "    Dim c As Long", "End Sub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        vbide::CodeModule& m = Code(code);
        Run(c.key, c.first, 1, c.last, 5);
        EXPECT_EQ(LinesOf(m), c.expected);
        Run(c.key, c.first, 1, c.last, 5);
        if (c.key == K::SortLines) {
            EXPECT_EQ(LinesOf(m), c.expected) << "a second run";
        } else {
            Run(K::UncommentBlock, c.first, 1, c.last, 5);
            Run(K::UncommentBlock, c.first, 1, c.last, 5);
            EXPECT_EQ(LinesOf(m), code) << "uncommented as often with the same selection";
        }
    }
}

TEST_F(SelectionTest, SortLinesByTheirTextWithoutIndent) {
    vbide::CodeModule& m = Code({"b", "  a", "", "apple", "Banana", "' note", "1 = x"});
    Run(K::SortLines, 1, 1, 3, 1);
    // The text before the first break is the empty line, which sorts first. The indent of a is
    // passed over in comparing but kept in the line.
    EXPECT_EQ(m.Lines(1, 3), "\r\n  a\r\nb");
    EXPECT_EQ(Selection(), (std::vector<long>{3, 1, 3, 1}));
    Run(K::SortLines, 4, 1, 7, 6);
    // The order is by character code with no folding of case: the apostrophe, then digits,
    // capitals and small letters, so Banana comes before apple.
    EXPECT_EQ(m.Lines(4, 4), "' note\r\n1 = x\r\nBanana\r\napple");
}

TEST_F(SelectionTest, EveryCommandInAReadOnlyModuleWarnsAndChangesNothing) {
    vbide::CodeModule& m = Code({"Sub A()", "    txtName.Text = \"\"", "    txtName.Tag = 1", "    'x", "End Sub"});
    Component("modRecoder").SetReadOnlyMark(true);
    const std::string before = Text(m);
    const std::vector<std::string_view> keys{K::ThreeLineComment, K::FiveLineComment, K::CommentBlock,
                                             K::UncommentBlock,   K::UpperCase,       K::LowerCase,
                                             K::ProperCase,       K::AutoWith,        K::SortLines};
    for (std::string_view key : keys) {
        // Cleared for each key, so that exactly one warning per command is counted.
        forms::ClearShownBoxes();
        if (key == K::UncommentBlock)
            Run(key, 4, 1, 4, 3);
        else
            Run(key, 2, 5, 3, 9);
        EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("modRecoder")}) << key;
    }
    EXPECT_EQ(Text(m), before);
    EXPECT_TRUE(reported.errors.empty());
}

}  // namespace
}  // namespace editingtest
