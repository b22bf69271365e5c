// Re-indenting modules and projects.
#include "editing/modIndentCode.h"
#include "test_indenter_Fixture.h"

namespace linestest {
namespace {

using modIndentCode::CodeIndentModuleLevel;
using modIndentCode::CodeIndentProjectLevel;

// Adds a round trip through a real module: lines go in, the module is indented in place, and its
// lines are read back.
class IndenterTest : public LinesTest {
protected:
    // Indents the lines as one module and gives the result.
    std::vector<std::string> Indent(const std::vector<std::string>& lines) {
        // modSort serves as a scratch module. Its code is replaced on each call, so one sample
        // leaves no lines behind for the next.
        vbide::CodeModule& m = Module("modSort");
        SetCode(m, lines);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that gives a result.
        EXPECT_TRUE(CodeIndentModuleLevel(m));
        return LinesOf(m);
    }
};

// Works on modIndent as the fixture project holds it, not on a sample. The first result is
// compared with the golden file, then the indenter runs on its own output, which must come back
// unchanged.
TEST_F(IndenterTest, IndentsEveryConstructAsTheGoldenFileAndAgainChangesNothing) {
    vbide::CodeModule& m = Module("modIndent");
    ASSERT_TRUE(CodeIndentModuleLevel(m));
    const std::string once = Text(m);
    // Text gives no line end after the last line, so one is added to match the golden file.
    ExpectGolden(once + "\r\n", "modIndent.indented.txt");
    ASSERT_TRUE(CodeIndentModuleLevel(m));
    EXPECT_EQ(Text(m), once);
    EXPECT_TRUE(errors.empty());
}

// The title keeps its two blanks and the blank line its three. The statement alone moves, to one
// unit of four, which is counted from the margin and not from where the title stands.
TEST_F(IndenterTest, LeavesBlankLinesAndTitlesAsWritten) {
    const auto out = Indent({"  Private Sub Foo()", "   ", "x = 1", "End Sub"});
    EXPECT_EQ(out, (std::vector<std::string>{"  Private Sub Foo()", "   ", "    x = 1", "End Sub"}));
}

// The title opens one level and the first End If takes it back to zero. The second has nothing
// left to close, so the level must stop at zero, and x = 1 after it stands in the first column.
TEST_F(IndenterTest, AnExtraEndIfStaysAtTheLeftMargin) {
    const auto out = Indent({"Sub Foo()", "End If", "End If", "x = 1", "End Sub"});
    EXPECT_EQ(out, (std::vector<std::string>{"Sub Foo()", "End If", "End If", "x = 1", "End Sub"}));
}

// The first module ends with a Type still open and its last line asking for a continuation. Were
// either carried over, the next module's title would be taken for a continuation line or a Type
// member. The result of the first run is not tested, since only what it leaves behind matters
// here.
TEST_F(IndenterTest, AModuleEndingInsideAContinuedLineDoesNotShiftTheNextModule) {
    vbide::CodeModule& broken = Module("modSort");
    SetCode(broken, {"Sub Foo()", "Type Bar", "x = 1 _"});
    CodeIndentModuleLevel(broken);
    vbide::CodeModule& next = Module("modNumbers");
    SetCode(next, {"Sub Foo()", "x = 1", "End Sub"});
    CodeIndentModuleLevel(next);
    EXPECT_EQ(LinesOf(next), (std::vector<std::string>{"Sub Foo()", "    x = 1", "End Sub"}));
}

// Each case goes through a module twice: the input must give the expected lines, and those lines
// must then stay as they are.
TEST_F(IndenterTest, RealShapesIndentOnceAndAgainTheSame) {
    struct Case {
        const char* label;
        std::vector<std::string> in, out;
    };
    // Some of the columns, with a unit of four. A continuation line stands two units past its
    // statement: x = 1 + _ at 4 blanks puts the 2 at 12. The text going on from a comment on its
    // own line stands under that comment's words: 4 blanks and the three characters of "'* " make
    // 7. After a statement it stands under the apostrophe instead: 4 blanks, the five characters
    // of x = 1 and a gap of 4 make 13. On numbered lines the statement inside the If still stands
    // four columns further in than the If.
    const Case cases[] = {
        {"a Then followed by a statement separator is a single-line If",
         {"Function Eval()", "If Spl(x) Then: Eval = 1 : Exit Function", "y = 2", "End Function"},
         {"Function Eval()", "    If Spl(x) Then: Eval = 1 : Exit Function", "    y = 2", "End Function"}},
        {"so is one whose separator has no blank after it",
         {"Sub Foo()", "If a Then:b = 1", "c = 2", "End Sub"},
         {"Sub Foo()", "    If a Then:b = 1", "    c = 2", "End Sub"}},
        {"a block If after a statement and its separator still opens a level",
         {"Sub Foo()", "a = 1: If a Then", "b = 2", "End If", "End Sub"},
         {"Sub Foo()", "    a = 1: If a Then", "        b = 2", "    End If", "End Sub"}},
        {"a line number stays in the first column and its statement is indented after it",
         {"Sub Foo()", "1   If a Then", "2   x = 1", "3   End If", "Dim y", "10 y = 2", "End Sub"},
         {"Sub Foo()", "1       If a Then", "2           x = 1", "3       End If", "    Dim y", "10       y = 2",
          "End Sub"}},
        {"a number moved in by an earlier indenting goes back to the first column",
         {"Sub Foo()", "    1       vNames = Split(s)", "End Sub"},
         {"Sub Foo()", "1       vNames = Split(s)", "End Sub"}},
        {"a continuation line that starts with a digit is no numbered line",
         {"Sub Foo()", "x = 1 + _", "2", "End Sub"},
         {"Sub Foo()", "    x = 1 + _", "            2", "End Sub"}},
        {"procedures inside a #If between procedures stay at the margin, the lines between them at the region's level",
         {"#If False Then", "' kept", "Private Sub OldPlanB()", "Debug.Print 1", "End Sub", "", "' old", "Sub OldPlanA()",
          "Debug.Print 2", "End Sub", "#End If", "Sub C()", "x = 1", "End Sub"},
         {"#If False Then", "    ' kept", "Private Sub OldPlanB()", "    Debug.Print 1", "End Sub", "", "    ' old",
          "Sub OldPlanA()", "    Debug.Print 2", "End Sub", "#End If", "Sub C()", "    x = 1", "End Sub"}},
        {"a procedure that leaves a block open ends at the margin, and so does the next one",
         {"Sub A()", "If x Then", "End Sub", "' about B", "Sub B()", "y = 1", "End Sub"},
         {"Sub A()", "    If x Then", "End Sub", "' about B", "Sub B()", "    y = 1", "End Sub"}},
        {"a procedure titled in the branches of a region: those directives stand at the region's level, the body under the titles",
         {"#If VBA7 Then", "Public Function PtrOf(ByVal lngA As LongPtr) As LongPtr", "#Else",
          "Public Function PtrOf(ByVal lngA As Long) As Long", "#End If", "#If DEBUG_BUILD Then", "Debug.Print 1", "#End If",
          "PtrOf = lngA", "End Function", "' next", "Sub B()", "x = 1", "End Sub"},
         {"#If VBA7 Then", "Public Function PtrOf(ByVal lngA As LongPtr) As LongPtr", "#Else",
          "Public Function PtrOf(ByVal lngA As Long) As Long", "#End If", "    #If DEBUG_BUILD Then", "        Debug.Print 1",
          "    #End If", "    PtrOf = lngA", "End Function", "' next", "Sub B()", "    x = 1", "End Sub"}},
        {"a marked comment that goes on continues under its text",
         {"Sub A()", "'* goes on _", "over here", "x = 1 '* and on _", "there", "End Sub"},
         {"Sub A()", "    '* goes on _", "       over here", "    x = 1    '* and on _", "             there", "End Sub"}},
        {"an empty line ends a statement whose line ends with \" _\": an If ending in \"Then _\" is a block If",
         {"Sub A(ByVal a As Long)", "If a > 1 Then _", "", "a = 2", "End If", "a = 3", "End Sub"},
         {"Sub A(ByVal a As Long)", "    If a > 1 Then _", "", "        a = 2", "    End If", "    a = 3", "End Sub"}},
        {"while a line that goes on with it makes it a single-line If",
         {"Sub A(ByVal a As Long)", "If a > 1 Then _", "a = 2", "a = 3", "End Sub"},
         {"Sub A(ByVal a As Long)", "    If a > 1 Then _", "            a = 2", "    a = 3", "End Sub"}},
        {"a comment behind a tab and blanks begins its line: it stands at the level of the statements",
         {"Sub A()", "\t    ' after a tab", "\t' right after it", "\t  Rem and a Rem", "x = 1", "End Sub"},
         {"Sub A()", "    ' after a tab", "    ' right after it", "    Rem and a Rem", "    x = 1", "End Sub"}},
        {"an #If region between Case blocks stands at their level: its Case stands with the others",
         {"Sub A(ByVal a As Long)", "Select Case a", "Case 1", "a = 2", "#If QUAY_TEST Then", "Case 2", "a = 3", "#Else",
          "Case 3", "#End If", "Case Else", "#If QUAY_TEST Then", "Debug.Print a", "#End If", "End Select", "End Sub"},
         {"Sub A(ByVal a As Long)", "    Select Case a", "        Case 1", "            a = 2", "        #If QUAY_TEST Then",
          "        Case 2", "            a = 3", "        #Else", "        Case 3", "        #End If", "        Case Else",
          "            #If QUAY_TEST Then", "                Debug.Print a", "            #End If", "    End Select", "End Sub"}},
        {"comment lines under the comment after a statement, in its column, go on with it and stay under it",
         {"Private mlngCount As Long       ' how many there are,", "                                ' counted on every call",
          "", "Sub A()", "x = 1 ' one", "      ' and more", "' a comment of its own", "End Sub"},
         {"Private mlngCount As Long    ' how many there are,", "                             ' counted on every call",
          "", "Sub A()", "    x = 1    ' one", "             ' and more", "    ' a comment of its own", "End Sub"}},
        {"an empty line ends a comment whose line ends with \" _\"",
         {"Sub A()", "' a note _", "", "a = 3", "x = 1 ' and _", "", "b = 2 _", "", "c = 4", "End Sub"},
         {"Sub A()", "    ' a note _", "", "    a = 3", "    x = 1    ' and _", "", "    b = 2 _", "", "    c = 4", "End Sub"}},
    };
    // The checks are not fatal, so a failing case does not hide those after it; the trace puts the
    // label of the case into the failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto once = Indent(c.in);
        EXPECT_EQ(once, c.out);
        // Feeds the result back in, which catches a rule that reads its own output differently,
        // such as a gap before a comment that grows with each run.
        EXPECT_EQ(Indent(once), once) << "a second run changed the module";
    }
}

// The statement sits inside an If, at level two, and would need 8 blanks: 8 + 1,020 = 1,028
// characters, over the limit of 1,023. It keeps its place in the first column, while the lines
// around it are indented as usual.
TEST_F(IndenterTest, ALineTheIndentWouldPushPastTheLongestLineStaysAsItIsAndTheRunSaysSo) {
    const std::string statement = "mstrBanner = \"" + std::string(1005, '=') + "\"";
    // The 14 characters up to and including the opening quote, 1,005 equal signs and the closing
    // quote make 1,020. The line is valid as written, and the indent alone would make it too long.
    ASSERT_EQ(statement.size(), 1020u);
    const auto out = Indent({"Sub A()", "If x Then", statement, "y = 1", "End If", "End Sub"});
    // y = 1 still gets its 8 blanks, so a line left alone does not disturb the level of those
    // after it.
    EXPECT_EQ(out, (std::vector<std::string>{"Sub A()", "    If x Then", statement, "        y = 1", "    End If", "End Sub"}));
    EXPECT_EQ(Prompts(), std::vector<std::string>{"modSort: line 3 was left as it is: changed, it would be longer than the "
                                                  "1023 characters a line of code holds."});
    // Clears the boxes of the first run before the second. Only the lines of that second run are
    // compared, not what it prompts.
    forms::ClearShownBoxes();
    EXPECT_EQ(Indent(out), out) << "a second run";
}

// With a unit of four, 3,000 nested blocks would need up to 12,000 blanks, far more than a line
// holds. The run must still finish, keep within the limit and report the lines it passed over.
TEST_F(IndenterTest, ANestingDeeperThanALineCanShowLeavesItsDeepLinesAndNamesTheFirstOfThem) {
    constexpr int kDepth = 3000;
    // The title is element 0, so element i is the i-th If and stands at level i, while its line
    // number in the module is i + 1.
    std::vector<std::string> in{"Sub A()"};
    for (int i = 0; i < kDepth; ++i) in.push_back("If x Then");
    in.push_back("y = 1");
    for (int i = 0; i < kDepth; ++i) in.push_back("End If");
    in.push_back("End Sub");
    const auto out = Indent(in);
    std::size_t longest = 0;
    for (const std::string& line : out) longest = std::max(longest, line.size());
    // Checked over the whole output, so neither the way down through the If lines nor the way back
    // through the End If lines may exceed the limit.
    EXPECT_LE(longest, 1023u);
    // level 253 is the deepest whose If fits: 1,012 blanks and the nine characters of the statement
    EXPECT_EQ(out[253], std::string(253 * 4, ' ') + "If x Then");
    EXPECT_EQ(out[254], "If x Then") << "deeper lines stay as they were";
    const std::vector<std::string> prompts = Prompts();
    // One box covers the whole run, however many lines were left. The check is fatal because the
    // lines below read the first element.
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].starts_with("modSort: lines 255, 256, 257,")) << prompts[0];
    // The thousands of line numbers are not all listed: after the first ones the prompt gives the
    // rest as a count.
    EXPECT_TRUE(prompts[0].find(" more were left as they are: ") != std::string::npos) << prompts[0];
}

// The sample mixes the case of words such as STEP and MID, and has comments that go on over a line
// end. The indenter may move text but must not change a letter of it, neither in code nor in the
// words of a comment.
TEST_F(IndenterTest, OnlyBlanksChangeAndACommentsContinuationLineStaysText) {
    const std::vector<std::string> in{"Sub Foo(ByVal str As String)",
                                      "Dim step As Long",
                                      "' see the file & _",
                                      "log for details",
                                      "For i = 10 To LBound(base) STEP -1: x = MID(str, 1) ' and _",
                                      "mid for them",
                                      "Next",
                                      "End Sub"};
    vbide::CodeModule& m = Module("modSort");
    // Loaded as from a file, because lines put in are listed on the way and might no longer be the
    // ones written above.
    LoadCode(m, in);
    ASSERT_TRUE(CodeIndentModuleLevel(m));
    const auto once = LinesOf(m);
    // Fatal, since the loop below uses the same index for both lists.
    ASSERT_EQ(once.size(), in.size());
    // Drops every blank in the line, inner ones too, as the indenter may also change the gap
    // before a comment. What remains must match exactly, case included.
    auto words = [](std::string line) {
        std::erase(line, ' ');
        return line;
    };
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(words(once[i]), words(in[i])) << once[i];
    // The comment above stands at 4 blanks and its words begin two characters later, so the text
    // going on from it gets 6.
    EXPECT_EQ(once[3], "      log for details");
    ASSERT_TRUE(CodeIndentModuleLevel(m));
    EXPECT_EQ(LinesOf(m), once) << "a second run changed the module";
}

// The unit comes from the editor's setting in the registry, so it has to be written before the
// module is indented. With a width of 2, the If stands at 2 blanks and the statement inside it at
// 4.
TEST_F(IndenterTest, TheEditorTabWidthIsTheUnit) {
    registry::HKEY key = 0;
    ASSERT_EQ(registry::RegCreateKeyEx(registry::HKEY_CURRENT_USER, "Software\\Microsoft\\VBA\\Microsoft Visual Basic", key),
              registry::ERROR_SUCCESS);
    // A DWORD is stored as four bytes, the lowest first. The length is given because the text
    // holds zero bytes, and without it the string would end after the first byte.
    ASSERT_EQ(registry::RegSetValueEx(key, "TabWidth", registry::REG_DWORD, std::string("\x02\0\0\0", 4)),
              registry::ERROR_SUCCESS);
    registry::RegCloseKey(key);
    const auto out = Indent({"Sub Foo()", "If a Then", "x = 1", "End If", "End Sub"});
    EXPECT_EQ(out, (std::vector<std::string>{"Sub Foo()", "  If a Then", "    x = 1", "  End If", "End Sub"}));
}

// The form has two files, and only the .frx is made read-only here, so its code is still indented.
// The read-only modSort.bas is passed over, which sets the message, yet the run goes on and
// returns true.
TEST_F(IndenterTest, AProjectRunTestsTheSourceFileForReadOnlyNotItsCompanion) {
    MakeReadOnly(folder / "frmMain.frx");
    MakeReadOnly(folder / "modSort.bas");
    std::string message;
    EXPECT_TRUE(CodeIndentProjectLevel(*project, message, true));
    EXPECT_EQ(message, modIndentCode::ReadOnlyMessage);
    // The form's last line but one now stands at one level, which shows that its read-only
    // companion did not hold it back.
    EXPECT_EQ(Module("frmMain").Lines(Module("frmMain").CountOfLines() - 1, 1), "    Caption = \"Loaded\"");
    EXPECT_EQ(Module("modSort").Lines(7, 1), "    Debug.Print \"Z\"");  // unchanged, as written
    // the If on a numbered line opens its block like any other
    EXPECT_EQ(Module("modIndent").Lines(Module("modIndent").CountOfLines() - 1, 1), "        MsgBox Err.Description");
    EXPECT_TRUE(errors.empty());
}

// The counterpart of the test above: with the .frm itself read-only, the form's code keeps its
// place at the margin. The run still returns true, and the caller's earlier message is replaced by
// the read-only one.
TEST_F(IndenterTest, AReadOnlySourceFileOfAFormIsPassedOver) {
    MakeReadOnly(folder / "frmMain.frm");
    std::string message = "kept";
    EXPECT_TRUE(CodeIndentProjectLevel(*project, message, false));
    EXPECT_EQ(message, modIndentCode::ReadOnlyMessage);
    EXPECT_EQ(Module("frmMain").Lines(Module("frmMain").CountOfLines() - 1, 1), "Caption = \"Loaded\"");
}

// The message is written only when a file was passed over. A caller can thus hand in a text of its
// own and find it untouched after a run that met no read-only file.
TEST_F(IndenterTest, AProjectRunWithoutReadOnlyFilesKeepsTheCallersMessage) {
    std::string message = "kept";
    EXPECT_TRUE(CodeIndentProjectLevel(*project, message, false));
    EXPECT_EQ(message, "kept");
}

}  // namespace
}  // namespace linestest
