// The procedure header block and the Procedure Header command.
#include <unistd.h>

#include "EditingFixture.h"
#include "editing/modVBIDEFunctionsHeaders.h"
#include "editing/modVBIDEFunctionsRecoder.h"

namespace editingtest {
namespace {

namespace K = modVBIDEFunctions::RecoderKey;
using modVBIDEFunctions::Get_Name_Of_Current_Procedure;

// Each test puts the cursor on a line, runs the Procedure Header command through the dispatcher
// and reads the lines that then stand above the title. A written header pushes the title down, so
// the tests look titles up by their text after each run.
class HeaderTest : public EditingTest {
protected:
    // The line is only where the cursor goes; the command finds the procedure around it by itself,
    // so a line of the body serves as well as the title.
    void ProcedureHeaderAt(std::string_view module, long line) {
        Activate(module, line, 3);
        std::shared_ptr<vbide::CodeModule> out;
        Get_Name_Of_Current_Procedure(K::ProcedureHeader, -1, "", out);
    }
    // The lines directly above the title that starts with `title`.
    std::vector<std::string> Above(std::string_view module, std::string_view title, long count) {
        // The lines come back from top to bottom, ending with the one just above the title. The
        // title must have at least `count` lines above it, since lines are numbered from 1.
        vbide::CodeModule& m = Module(module);
        long t = LineOf(m, title);
        std::vector<std::string> out;
        for (long l = t - count; l < t; ++l) out.push_back(m.Lines(l, 1));
        return out;
    }
    // A border is an apostrophe and 75 asterisks, 76 characters in all.
    const std::string border = "'" + std::string(75, '*');
};

TEST_F(HeaderTest, ANewHeaderHasTheEightLinesOfTheFirstRunLayout) {
    vbide::CodeModule& m = Module("modRecoder");
    // The cursor is on a line of the body, yet the header has to go above the title.
    ProcedureHeaderAt("modRecoder", LineOf(m, "AddTo = "));
    const std::vector<std::string> expected{
        "",
        border,
        "'*  Name         : AddTo",
        "'*  Description  : ",
        "'*  Parameters   : lngValue - Long, lngTotal - Long,",
        "'*               : strName - String",
        "'*  Returns      : Long",
        "'*  Author       : tester",
        "'*  Date         : 15 Dec 2026",
        border,
        ""};
    // Eleven lines are read: an empty one, nine of the header and another empty one. The header
    // has nine instead of eight because the third parameter goes on a line of its own.
    EXPECT_EQ(Above("modRecoder", "Public Function AddTo", 11), expected);
    ExpectGolden(Text(m) + "\r\n", "header_new_standard.bas");
    EXPECT_TRUE(reported.errors.empty());
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(HeaderTest, AProcedureWithoutParametersGetsEightLines) {
    vbide::CodeModule& m = Module("clsRecoder");
    ProcedureHeaderAt("clsRecoder", LineOf(m, "Public Sub ResetCount"));
    const std::vector<std::string> expected{"",
                                            "'" + std::string(75, '*'),
                                            "'*  Name         : ResetCount",
                                            "'*  Description  : ",
                                            "'*  Parameters   : None",
                                            "'*  Returns      : Nothing",
                                            "'*  Author       : tester",
                                            "'*  Date         : 15 Dec 2026",
                                            "'" + std::string(75, '*'),
                                            ""};
    // Ten lines are the eight of the header, borders included, and the empty line on each side. A
    // Sub returns nothing and has no parameters, but both fields are still written, as "Nothing"
    // and "None".
    EXPECT_EQ(Above("clsRecoder", "Public Sub ResetCount", 10), expected);
    EXPECT_EQ(m.Lines(LineOf(m, "Private mlngCount"), 1), "Private mlngCount As Long") << "code above stays";
}

TEST_F(HeaderTest, RebuildingKeepsDescriptionAuthorAndDate) {
    vbide::CodeModule& m = Module("modRecoder");
    ProcedureHeaderAt("modRecoder", LineOf(m, "Public Function AddTo"));
    // the developer fills in the block
    m.ReplaceLine(LineOf(m, "'*  Description"), "'*  Description  : Adds the value  to the");
    // The Description now takes two lines, so the rebuild has to read the continuation line with
    // it and not stop at the first.
    m.InsertLines(LineOf(m, "'*  Description") + 1, "'*               : running total");
    m.ReplaceLine(LineOf(m, "'*  Author"), "'*  Author       : ann");
    m.ReplaceLine(LineOf(m, "'*  Date"), "'*  Date         : 02 Mar 2019");
    // A parameter's own comment follows its type after two blanks. The third parameter stays on
    // the next line, as the command wrote it.
    m.ReplaceLine(LineOf(m, "'*  Parameters"), "'*  Parameters   : lngValue - Long  what to add, lngTotal - Long  the sum,");
    // The clock and the user are changed before the rebuild, so an author or a date that was
    // written anew and not kept would show up in the comparison.
    vb::SetClock([] { return vb::DateTime(2027, 1, 9, 8, 0, 0); });
    os::SetUserNameForTests("someone else");
    const long before = m.CountOfLines();
    ProcedureHeaderAt("modRecoder", LineOf(m, "AddTo = "));
    const std::vector<std::string> expected{
        "",
        border,
        "'*  Name         : AddTo",
        "'*  Description  : Adds the value  to the",
        "'*               : running total",
        "'*  Parameters   : lngValue - Long  what to add, lngTotal - Long  the sum,",
        "'*               : strName - String",
        "'*  Returns      : Long",
        "'*  Author       : ann",
        "'*  Date         : 02 Mar 2019",
        border,
        ""};
    EXPECT_EQ(Above("modRecoder", "Public Function AddTo", 12), expected);
    // Equal line counts prove that the old block was replaced, empty lines included: a header put
    // on top of the old one would make the module longer.
    EXPECT_EQ(m.CountOfLines(), before) << "the Description keeps its lines as written; nothing stacked";
    // and once more: nothing changes
    const std::string once = Text(m);
    ProcedureHeaderAt("modRecoder", LineOf(m, "Public Function AddTo"));
    EXPECT_EQ(Text(m), once);
}

// The developer's own comment block above a title becomes the Description line by line; its borders and
// empty comment lines add nothing. The property form does the same.
TEST_F(HeaderTest, TheCommentAboveATitleBecomesTheDescriptionLineByLine) {
    SetCode("clsRecoder", {"Option Explicit", "", "'-----------------------------", "' Sums the values.", "'",
                           "' Based on code by A. N. Other,", "'   used with permission.", "'-----------------------------",
                           "Public Sub Sum()", "End Sub", "", "' The name", "' as typed.",
                           "Public Property Get Name() As String", "End Property"});
    vbide::CodeModule& m = Module("clsRecoder");
    ProcedureHeaderAt("clsRecoder", LineOf(m, "Public Sub Sum"));
    ProcedureHeaderAt("clsRecoder", LineOf(m, "Public Property Get Name"));
    const std::vector<std::string> sum{"'*  Name         : Sum", "'*  Description  : Sums the values.",
                                       "'*               : Based on code by A. N. Other,",
                                       "'*               : used with permission.", "'*  Parameters   : None"};
    // Only the Sub has a Returns field, as the property form lacks it, so this line marks the end
    // of Sum's header. The five lines above it show each comment line on a line of its own, with
    // its leading blanks trimmed.
    EXPECT_EQ(Above("clsRecoder", "'*  Returns      : Nothing", 5), sum);
    const std::vector<std::string> name{"'*  Name         : Name", "'*  Description  : The name",
                                        "'*               : as typed.", "'* "};
    // The property form is shorter: after the Description come a bare "'* " line, the border and
    // an empty line, with no parameters, author or date.
    EXPECT_EQ(Above("clsRecoder", "Public Property Get Name", 6), (std::vector<std::string>{name[0], name[1], name[2], name[3], border, ""}));
    // The comment is moved into the header, not copied, so its old text must be gone from above
    // the title.
    EXPECT_EQ(Text(m).find("' Sums"), std::string::npos);
}

TEST_F(HeaderTest, AnIndentedHeaderWithItsOwnCommentCharacterIsRecognisedAndRebuilt) {
    SetOption("InHe4", "1");
    SetOption("TaHe5", "1");
    SetOption("CoCh10", "#");
    SetOption("BLInH6", "1");
    vbide::CodeModule& m = Module("clsRecoder");
    ProcedureHeaderAt("clsRecoder", LineOf(m, "Public Sub ResetCount"));
    // The header is now indented and uses # in place of the asterisk. It must still be recognised,
    // or the next run would stack a second one above it.
    EXPECT_TRUE(modVBIDEFunctions::Header_Exists(m, LineOf(m, "Public Sub ResetCount")));
    EXPECT_EQ(m.Lines(LineOf(m, "'#  Name"), 1), "\t'#  Name         : ResetCount");
    // With these options a bare comment line follows the Name line, and it takes the same indent
    // and character as the rest.
    EXPECT_EQ(m.Lines(LineOf(m, "'#  Name") + 1, 1), "\t'# ");
    m.ReplaceLine(LineOf(m, "'#  Description"), "\t'#  Description  : Starts again");
    m.ReplaceLine(LineOf(m, "'#  Author"), "\t'#  Author       : ann");
    const std::string built = Text(m);
    // Under another user a header that was not read back would lose "ann", so the equal text below
    // shows that the fields were taken from the changed lines.
    os::SetUserNameForTests("someone else");
    ProcedureHeaderAt("clsRecoder", LineOf(m, "Public Sub ResetCount"));
    EXPECT_EQ(Text(m), built);
}

TEST_F(HeaderTest, ThePropertyFormTakesTheDescriptionOfItsOwnTitle) {
    SetCode("clsRecoder", {"Option Explicit", "", "Private mstrName As String", "", "'", "'*  Name         : FullName",
                           "'*  Description  : The whole name", "'",
                           "Public Property Get FullName() As String", "    FullName = mstrName", "End Property", "",
                           "'*  Description  : Just the name", "Public Property Get Name() As String",
                           "    Name = mstrName", "End Property"});
    vbide::CodeModule& m = Module("clsRecoder");
    // The search compares from the first character that is not blank, so "Name = " finds the body
    // of Name and passes over "FullName = mstrName".
    ProcedureHeaderAt("clsRecoder", LineOf(m, "Name = "));
    const std::vector<std::string> expected{
        "End Property", "",     border, "'*", "'*  Name         : Name", "'*  Description  : Just the name",
        "'* ",          border, ""};
    // The description must come from the one line above this title and not from the FullName
    // header higher up. The first two lines read show that the end of the procedure before it is
    // intact.
    EXPECT_EQ(Above("clsRecoder", "Public Property Get Name", 9), expected);
    ProcedureHeaderAt("clsRecoder", LineOf(m, "Public Property Get FullName"));
    EXPECT_EQ(m.Lines(LineOf(m, "'*  Description  : The"), 1), "'*  Description  : The whole name");
    // The new header with its two empty lines takes eight lines, so the ninth line above the title
    // must be the declaration. An old header left in place would push it further up.
    EXPECT_EQ(m.Lines(LineOf(m, "Public Property Get FullName") - 9, 1), "Private mstrName As String");
}

TEST_F(HeaderTest, ParameterCommentsFollowTheirParameters) {
    SetCode("modRecoder", {"Option Explicit", "", "'" + std::string(75, '*'), "'*  Name         : F",
                           "'*  Parameters   : a - Long  first, b - Long  second", "'" + std::string(75, '*'), "",
                           "Public Sub F(b As Long, a As Long, c As Long)", "End Sub"});
    vbide::CodeModule& m = Module("modRecoder");
    // The old header lists a before b while the title now has b first and a new c. Comments are
    // matched by parameter name, so "second" moves with b, "first" with a, and c gets none.
    ProcedureHeaderAt("modRecoder", LineOf(m, "Public Sub F"));
    const long at = LineOf(m, "'*  Parameters");
    EXPECT_EQ(m.Lines(at, 2), "'*  Parameters   : b - Long  second, a - Long  first,\r\n'*               : c - Long");
    // The comment is returned with the two blanks that part it from the type, and a leading
    // Optional does not disturb the search, with or without a blank before it.
    EXPECT_EQ(modVBIDEFunctions::GetParameterComment(" Optional b - Long  the count"), "  the count");
    EXPECT_EQ(modVBIDEFunctions::GetParameterComment("Optional b - Long  the count"), "  the count");
    EXPECT_EQ(modVBIDEFunctions::GetParameterComment("b - Long"), "");
}

TEST_F(HeaderTest, AHeaderInsideTheBodyCountsAsAHeader) {
    SetCode("modRecoder", {"Option Explicit", "", "Public Sub F()", "'---------------", "' Name: F",
                           "' Description: does F", "'---------------", "End Sub"});
    vbide::CodeModule& m = Module("modRecoder");
    EXPECT_TRUE(modVBIDEFunctions::Header_Exists(m, 3));
    ProcedureHeaderAt("modRecoder", 3);
    // The command still writes its own header above the title and leaves the Description empty:
    // the text inside the body is neither taken over nor removed.
    EXPECT_EQ(m.Lines(LineOf(m, "'*  Description"), 1), "'*  Description  : ");
    EXPECT_EQ(m.Lines(LineOf(m, "' Description: does F"), 1), "' Description: does F");
}

TEST_F(HeaderTest, LinesOutsideAProcedureChangeNothing) {
    vbide::CodeModule& m = Module("modRecoder");
    const std::string before = Text(m);
    // The four lines are the first line, a declaration, an End Sub line and the line after it.
    // None belongs to a procedure for this command.
    for (long line : {1L, LineOf(m, "Private mlngCount"), LineOf(m, "End Sub"), LineOf(m, "End Sub") + 1})
        ProcedureHeaderAt("modRecoder", line);
    EXPECT_EQ(Text(m), before);
}

TEST_F(HeaderTest, TheHeaderOfTheModulesFirstProcedureBeginsWithAnEmptyFirstLineAndASecondRunChangesNothing) {
    struct Case {
        const char* label;
        std::vector<std::string> code;
        long title;
    };
    const Case cases[] = {
        {"a comment on line 1: it becomes the Description, the empty line takes its place",
         {"' a remark", "Public Sub A()", "End Sub"}, 2},
        {"the title on line 1", {"Public Sub B()", "End Sub"}, 1},
        {"an empty line 1", {"", "Public Sub C()", "End Sub"}, 2},
    };
    vbide::CodeModule& m = Module("modRecoder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetCode("modRecoder", c.code);
        ProcedureHeaderAt("modRecoder", c.title);
        EXPECT_EQ(m.Lines(1, 2), "\r\n" + border);
        const std::string once = Text(m);
        // The title has moved below its header, so it is looked up again and `c.title` is not used
        // a second time.
        ProcedureHeaderAt("modRecoder", LineOf(m, "Public Sub"));
        EXPECT_EQ(Text(m), once) << "a second run";
    }
    SetCode("modRecoder", {"' a remark", "Public Sub A()", "End Sub"});
    ProcedureHeaderAt("modRecoder", 2);
    EXPECT_EQ(m.Lines(4, 1), "'*  Description  : a remark");
}

TEST_F(HeaderTest, TitlesInBothBranchesWithStatementsOfTheirOwnGetOneHeaderAboveTheRegion) {
    SetCode("modRecoder", {"Option Explicit", "", "#If QUAY_SEC Then",
                           "Public Function Beta(ByVal a As Long, ByVal c As String) As Long", "    Dim x As Long", "#Else",
                           "Public Function Beta(ByVal a As Long) As Long", "    Dim x As Long", "#End If",
                           "    Beta = a + x", "End Function"});
    vbide::CodeModule& m = Module("modRecoder");
    ProcedureHeaderAt("modRecoder", 8);
    const std::string once = Text(m);
    EXPECT_EQ(m.Lines(LineOf(m, "#If QUAY_SEC Then") - 2, 3), border + "\r\n\r\n#If QUAY_SEC Then") << once;
    EXPECT_EQ(m.Lines(LineOf(m, "#Else"), 2), "#Else\r\nPublic Function Beta(ByVal a As Long) As Long") << once;
    // The search stops at the first match, the Dim of the first branch, so the second run starts
    // from the other title and must find the same header.
    ProcedureHeaderAt("modRecoder", LineOf(m, "Dim x"));
    EXPECT_EQ(Text(m), once) << "a second run";
}

TEST_F(HeaderTest, AHeaderThatWouldHoldALineLongerThanTheLongestLineIsNotWrittenAndTheCommandSaysSo) {
    // The Description label takes 19 characters, so with the 1010 letters the line would have
    // 1029, six more than the limit of 1023.
    const std::string comment = "' " + std::string(1010, 'x');
    SetCode("modRecoder", {"Option Explicit", "", comment, "Public Sub A()", "End Sub"});
    vbide::CodeModule& m = Module("modRecoder");
    const std::string before = Text(m);
    ProcedureHeaderAt("modRecoder", 4);
    EXPECT_EQ(Text(m), before);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"modRecoder: line 4 was left as it is: changed, it would be longer "
                                                  "than the 1023 characters a line of code holds."});
}

struct ParameterCase {
    std::string_view title;
    std::string_view parameters;
};
class ParameterString : public HeaderTest, public ::testing::WithParamInterface<ParameterCase> {};

// The breaks are a lone carriage return followed by the start of a continuation line. ByVal and
// ByRef are dropped, while Optional and a default value are kept.
TEST_P(ParameterString, NamesAndTypesWithABreakAfterEverySecondComma) {
    SetCode("modRecoder", {std::string(GetParam().title), "End Sub"});
    EXPECT_EQ(modVBIDEFunctions::Find_Parameter_String(Module("modRecoder"), 1), GetParam().parameters);
}

// The parentheses of an array, of a default text and of a trailing comment must not be taken for
// the end of the list. Five parameters have four commas, so they break after the second and the
// fourth and leave the last one on its own line.
INSTANTIATE_TEST_SUITE_P(
    Header, ParameterString,
    ::testing::Values(
        ParameterCase{"Public Function F(ByVal a As Long, ByRef b As Long, c As String) As Long",
                      "a - Long, b - Long,\r'*               : c - String"},
        ParameterCase{"Sub S()", "None"},
        ParameterCase{"Sub S(a() As Long)", "a() - Long"},
        ParameterCase{"Function G() As Long", "None"},
        ParameterCase{"Function H(a As My_T) As My_T", "a - My_T"},
        ParameterCase{"Private Sub Commented() ' (see notes)", "None"},
        ParameterCase{"Function W(Optional s As String = \")\", t As Long) As String ' (x)",
                      "Optional s - String = \")\", t - Long"},
        ParameterCase{"Sub F(a As Long, b As Long, c As Long, d As Long, e As Long)",
                      "a - Long, b - Long,\r'*               : c - Long, d - Long,\r'*               : e - Long"}));

TEST_F(HeaderTest, ACalledFromListWiderThanTheLimitIsWrapped) {
    SetOption("SCF29", "True");
    std::string callers;
    // Nine names of 15 characters and eight separators of two make 151 characters, enough for two
    // full pieces of 61 and a rest of 29.
    for (int i = 0; i < 9; ++i) callers += (i ? ", " : "") + std::string("modMain.Caller") + std::to_string(i);
    ASSERT_GT(callers.size(), 122u);
    // The search refers to the local `callers` and does not copy it, so it has to be taken out
    // again before the test ends.
    modVBIDEFunctions::SetCallersSearch({[&](vbide::CodeModule&) { return callers; }, {}});
    vbide::CodeModule& m = Module("modRecoder");
    ProcedureHeaderAt("modRecoder", LineOf(m, "Public Sub ResetCount"));
    modVBIDEFunctions::SetCallersSearch({});
    const long at = LineOf(m, "'*  Called From");
    // The list is cut by length and not at the commas: 61 characters are three names with their
    // separators and the first ten characters of the fourth, so "modMain.Caller3" is split after
    // "modMain.Ca".
    EXPECT_EQ(m.Lines(at, 1), "'*  Called From  : " + callers.substr(0, 61));
    EXPECT_EQ(m.Lines(at + 1, 1), "'*               : " + vb::Trim(callers.substr(61, 61)));
    EXPECT_EQ(m.Lines(at + 2, 1), "'*               : " + vb::Trim(callers.substr(122)));
}

TEST_F(HeaderTest, WithoutTheCallersReportTheCalledFromFieldIsEmpty) {
    SetOption("SCF29", "True");
    vbide::CodeModule& m = Module("modRecoder");
    ProcedureHeaderAt("modRecoder", LineOf(m, "Public Sub ResetCount"));
    // With the option on but no search set, the field still gets its line with nothing after the
    // colon. This relies on the test before it having taken its search out.
    EXPECT_EQ(m.Lines(LineOf(m, "'*  Called From"), 1), "'*  Called From  : ");
}

TEST_F(HeaderTest, AReadOnlyModuleShowsTheWarningAndStaysAsItWas) {
    Component("clsRecoder").SetReadOnlyMark(true);
    vbide::CodeModule& m = Module("clsRecoder");
    const std::string before = Text(m);
    // A Sub and a property get different forms of header, so both are tried. Each shows its own
    // warning, which is why the list below holds the same text twice.
    ProcedureHeaderAt("clsRecoder", LineOf(m, "Public Sub ResetCount"));
    ProcedureHeaderAt("clsRecoder", LineOf(m, "Public Property Get Count"));
    EXPECT_EQ(Prompts(), (std::vector<std::string>{ReadOnlyText("clsRecoder"), ReadOnlyText("clsRecoder")}));
    EXPECT_EQ(Text(m), before);
    EXPECT_TRUE(reported.errors.empty());
}

TEST(HeaderDates, DateTextsReadAsTheLanguageReadsThem) {
    double d = 0;
    ASSERT_TRUE(modVBIDEFunctions::ReadDateText("15 Dec 2026", d));
    EXPECT_EQ(vb::Date{d}, vb::DateSerial(2026, 12, 15));
    // With slashes the month is read first, and a time after the date becomes part of the value.
    ASSERT_TRUE(modVBIDEFunctions::ReadDateText("12/15/2026 10:30:00 AM", d));
    EXPECT_EQ(vb::Date{d}, vb::DateTime(2026, 12, 15, 10, 30, 0));
    ASSERT_TRUE(modVBIDEFunctions::ReadDateText("2026-12-15", d));
    EXPECT_EQ(vb::Date{d}, vb::DateSerial(2026, 12, 15));
    // 25 cannot be a month, so the parts are read as day and month instead. The text "13/13/2026"
    // below fits neither order and is refused.
    ASSERT_TRUE(modVBIDEFunctions::ReadDateText("25/12/2026", d));
    EXPECT_EQ(vb::Date{d}, vb::DateSerial(2026, 12, 25));
    // A day the month does not have is refused and not carried over into March, and so are an
    // empty text, a word and a number with four parts.
    for (std::string_view bad : {"", "tomorrow", "31 Feb 2026", "13/13/2026", "1.2.3.4"})
        EXPECT_FALSE(modVBIDEFunctions::ReadDateText(bad, d)) << bad;
}

}  // namespace
}  // namespace editingtest
