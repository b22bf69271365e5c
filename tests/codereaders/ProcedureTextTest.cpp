// Recognising procedure titles, ends, names, kinds and return types over the fixture module.
#include <set>

#include "IdeFixture.h"
#include "codereaders/DocumentorErrors.h"
#include "codereaders/modGeneral.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vbide/code/CodePane.h"

using namespace modVBIDEFunctions;
using idetest::FixtureProject;

namespace {

// Every procedure of the fixture module: the start of its title line and what the readers make of it.
struct Procedure {
    const char* title;
    bool subOrFunction;  // Is_Procedure_Title (else a property title)
    const char* member;  // the name and kind the IDE knows it by
    long kind;
    const char* name;
    const char* type;
    const char* returnType;
    const char* endLine;  // the start of its End line
    int titleLines;       // physical lines of the title
};

const Procedure kProcedures[] = {
    {"Public Sub SubmitData()", true, "SubmitData", 0, "SubmitData", "Sub", "Nothing", "End Sub", 1},
    {"Private Function SubTotal() As Long", true, "SubTotal", 0, "SubTotal", "Function", "Long", "End Function", 1},
    {"Public Function Area(", true, "Area", 0, "Area", "Function", "Double", "20 End Function", 2},
    {"Friend Function Volume()", true, "Volume", 0, "Volume", "Function", "Double", "End Function", 1},
    {"Static Sub Counter()", true, "Counter", 0, "Counter", "Sub", "Nothing", "End Sub ' done", 1},
    {"Public Static Sub Tally()", true, "Tally", 0, "Tally", "Sub", "Nothing", "End Sub", 1},
    {"Private Sub cmdSubmit_Click()", true, "cmdSubmit_Click", 0, "cmdSubmit_Click", "Sub", "Nothing", "End Sub", 1},
    {"Property Get Size()", false, "Size", 3, "Property Get Size", "Property", "Long", "End Property", 1},
    {"Public Property Let Size(", false, "Size", 1, "Property Let Size", "Property", "Variant", "End Property", 1},
    {"Public Property Set Timer(", false, "Timer", 2, "Property Set Timer", "Property", "Variant", "End Property", 1},
    {"Public Function Blank()", true, "Blank", 0, "Blank", "Function", "String", "End Function", 1},
};

class ProcedureText : public ::testing::Test {
protected:
    FixtureProject fixture;
    vbide::CodeModule& module = fixture.Module();

    long Title(const Procedure& p) { return fixture.LineOf(p.title); }
    // The End line of the procedure: the first line after its title that starts with its end text.
    long End(const Procedure& p) {
        for (long line = Title(p) + 1; line <= module.CountOfLines(); ++line)
            if (vb::Trim(module.Lines(line, 1)).starts_with(p.endLine)) return line;
        ADD_FAILURE() << "no end for " << p.title;
        return 0;
    }
    std::string Text(long line) { return module.Lines(line, 1); }
};

TEST_F(ProcedureText, TitleTestsHoldOnExactlyTheTitleLinesOfTheModule) {
    std::set<long> subs, properties;
    for (const auto& p : kProcedures) (p.subOrFunction ? subs : properties).insert(Title(p));
    for (long line = 1; line <= module.CountOfLines(); ++line) {
        std::string text = Text(line);
        SCOPED_TRACE(text);
        EXPECT_EQ(Is_Procedure_Title(text), subs.count(line) == 1);
        EXPECT_EQ(Is_Property_Title(text), properties.count(line) == 1);
        EXPECT_EQ(Are_We_On_Procedure_Header(text, false), subs.count(line) + properties.count(line) == 1);
    }
    EXPECT_TRUE(fixture.reported.errors.empty());
}

TEST_F(ProcedureText, EveryProcedureHasItsNameTypeReturnTypeAndBounds) {
    for (const auto& p : kProcedures) {
        SCOPED_TRACE(p.title);
        long title = Title(p);
        EXPECT_EQ(Find_Procedure_Name(module, title), p.name);
        EXPECT_EQ(Find_Procedure_Type(module, title, false), p.type);
        EXPECT_EQ(Find_Procedure_Return_Type(module, title, false), p.returnType);
        EXPECT_EQ(Procedure_Definition_End_Line(module, title), title + p.titleLines - 1);
        EXPECT_EQ(Find_Last_LineNumber(module, title), End(p));
        if (End(p) > title + 1) {
            EXPECT_EQ(Find_Last_LineNumber(module, title + 1), End(p));
        }
        EXPECT_EQ(modGeneral::GetProcedureRealStartLine(module, module.ProcStartLine(p.member, p.kind), false), title);
    }
    EXPECT_TRUE(fixture.reported.errors.empty());
}

TEST_F(ProcedureText, EndTestsHoldOnTheEndLinesOnly) {
    std::set<long> ends;
    for (const auto& p : kProcedures) ends.insert(End(p));
    for (long line = 1; line <= module.CountOfLines(); ++line) {
        SCOPED_TRACE(Text(line));
        EXPECT_EQ(At_Procedure_End(module, line), ends.count(line) == 1);
    }
}

TEST(ProcedureTitleText, KeywordsNeedABlankAfterThemAndKnowEveryForm) {
    struct Case {
        const char* text;
        bool title, property, header;
    };
    const Case cases[] = {
        {"SubTotal = 1", false, false, false},
        {"Public Subject As String", false, false, false},
        {"Functionality = 2", false, false, false},
        {"Private Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)", false, false, false},
        {"    Public Sub Main()", true, false, false},  // the header test does not trim
        {"public sub main()", false, false, true},     // nor does it mind the letter case
        {"Sub Main()", true, false, true},
        {"Sub", false, false, false},
        {"Friend Sub Refresh()", true, false, true},
        {"Private Static Function Total() As Long", true, false, true},
        {"Friend Static Sub Reset()", true, false, true},
        {"Property Let Size(ByVal v As Long)", false, true, true},
        {"Friend Property Set Owner(ByVal o As Object)", false, true, true},
        {"Public Static Property Get Count() As Long", false, true, true},
        {"Property Size()", false, false, false},
        {"Public Property", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Is_Procedure_Title(c.text), c.title);
        EXPECT_EQ(Is_Property_Title(c.text), c.property);
        EXPECT_EQ(Are_We_On_Procedure_Header(c.text, false), c.header);
    }
}

TEST(ProcedureTitleText, ExitsAndEndsOfSubsAndFunctionsAreRecognisedUntrimmed) {
    EXPECT_TRUE(Are_We_At_End_Of_Procedure("Exit Sub"));
    EXPECT_TRUE(Are_We_At_End_Of_Procedure("End Function"));
    EXPECT_TRUE(Are_We_At_End_Of_Procedure("end sub"));
    EXPECT_TRUE(Are_We_At_End_Of_Procedure("Exit Function ' early"));
    EXPECT_FALSE(Are_We_At_End_Of_Procedure("End Property"));
    EXPECT_FALSE(Are_We_At_End_Of_Procedure("    End Sub"));
    EXPECT_FALSE(Are_We_At_End_Of_Procedure("Ends = 1"));
}

TEST_F(ProcedureText, TheEndSearchStopsAtTheNextProcedureAndAtTheModulesEnd) {
    // A title whose procedure never ends: the search must not run on into the next procedure.
    long title = fixture.LineOf("Public Sub SubmitData()");
    long end = Find_Last_LineNumber(module, title);
    module.DeleteLines(end);
    EXPECT_EQ(Find_Last_LineNumber(module, title), 0);
    EXPECT_EQ(Find_Last_LineNumber(module, module.CountOfLines()), 0);
    EXPECT_TRUE(fixture.reported.errors.empty());
}

TEST_F(ProcedureText, ReturnTypesIgnoreCommentsAndTrailingSpaces) {
    module.InsertLines(module.CountOfLines() + 1, "Public Function Total() As Currency   ' the sum");
    EXPECT_EQ(Find_Procedure_Return_Type(module, module.CountOfLines(), false), "Currency");
    module.InsertLines(module.CountOfLines() + 1, "Function F() As Long   ");
    EXPECT_EQ(Find_Procedure_Return_Type(module, module.CountOfLines(), false), "Long");
    module.InsertLines(module.CountOfLines() + 1, "Function Names() As String()");
    EXPECT_EQ(Find_Procedure_Return_Type(module, module.CountOfLines(), false), "String()");
}

TEST_F(ProcedureText, AContinuedTitleEndsOnItsLastLineWhateverParenthesesItsFirstLineHolds) {
    struct Case {
        std::vector<std::string> lines;
        std::string type;
    };
    const Case cases[] = {
        {{"Public Sub Fill(lngValues() As Long, _", "                ByVal lngCount As Long)"}, "Sub"},
        {{"Private Function Wrap(Optional s As String = \")\", _", "    Optional t As String = \"(\") As String"}, "Function"},
        {{"Friend Static Sub Reset(a() As Long, _", "    b() As Long, _", "    c As Long)"}, "Sub"},
        {{"Private Static Property Get Item(ByVal i As Long) _", "    As Variant"}, "Property"},
        {{"Public Sub One(a() As Long) ' (done)"}, "Sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.front());
        const long title = module.CountOfLines() + 1;
        for (const auto& line : c.lines) module.InsertLines(module.CountOfLines() + 1, line);
        EXPECT_EQ(Procedure_Definition_End_Line(module, title), title + static_cast<long>(c.lines.size()) - 1);
        EXPECT_EQ(Find_Procedure_Type(module, title, false), c.type);
    }
}

TEST_F(ProcedureText, ReadsPastTheModulesEndRaiseWithTheirSourceOrGoToTheDocumentor) {
    long past = module.CountOfLines() + 1;
    try {
        Find_Procedure_Type(module, past, false);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_TRUE(e.Source.ends_with(".modVBIDEFunctions.Find_Procedure_Type")) << e.Source;
    }
    EXPECT_THROW(Procedure_Definition_End_Line(module, past), vb::Error);
    module.InsertLines(past, "Public Sub Unended(a As Long, _");
    EXPECT_THROW(Procedure_Definition_End_Line(module, past), vb::Error) << "a title that goes on past the end";
    module.DeleteLines(past);

    std::vector<std::pair<vb::Error, codereaders::DocumentorErrorData>> documented;
    codereaders::SetDocumentorReporter([&](const vb::Error& e, const codereaders::DocumentorErrorData& d) { documented.emplace_back(e, d); });
    EXPECT_EQ(Find_Procedure_Return_Type(module, past, true), "");
    EXPECT_EQ(modGeneral::GetProcedureRealStartLine(module, module.CountOfLines(), true), 0);
    codereaders::SetDocumentorReporter({});
    ASSERT_EQ(documented.size(), 2u);
    EXPECT_TRUE(documented[0].first.Source.ends_with(".modVBIDEFunctions.Find_Procedure_Return_Type"));
    EXPECT_EQ(documented[0].second.Parameters, "lngPosition - " + vb::CStr(past));
    EXPECT_EQ(documented[0].second.ModuleCode, module.Lines(1, module.CountOfLines()));
    EXPECT_TRUE(documented[1].first.Source.ends_with(".modGeneral.GetProcedureRealStartLine"));
    EXPECT_EQ(documented[1].second.Parameters, "lngLineNo - " + vb::CStr(past));

    EXPECT_EQ(modGeneral::GetProcedureRealStartLine(module, module.CountOfLines(), false), 0);
    ASSERT_EQ(fixture.reported.errors.size(), 1u);
    EXPECT_TRUE(fixture.reported.errors[0].Source.ends_with(".modGeneral.GetProcedureRealStartLine"));
}

TEST_F(ProcedureText, ADocumentationRunReportsEachFaultOnce) {
    std::vector<vb::Error> documented;
    codereaders::SetDocumentorReporter([&](const vb::Error& e, const codereaders::DocumentorErrorData&) { documented.push_back(e); });
    const long past = module.CountOfLines() + 1;
    {
        const codereaders::OneReportPerFault run;
        // the same reader on the same line, for the procedure's page and for the overview: one report
        EXPECT_EQ(Find_Procedure_Return_Type(module, past, true), "");
        EXPECT_EQ(Find_Procedure_Return_Type(module, past, true), "");
        // another fault is reported as well
        EXPECT_EQ(Find_Procedure_Type(module, past, true), "");
        EXPECT_EQ(documented.size(), 2u);
    }
    // the next run reports it again
    EXPECT_EQ(Find_Procedure_Return_Type(module, past, true), "");
    codereaders::SetDocumentorReporter({});
    EXPECT_EQ(documented.size(), 3u);
}

TEST_F(ProcedureText, TheRealStartLineSkipsDirectivesAboveTheTitle) {
    module.InsertLines(fixture.LineOf("Private Function SubTotal()"), "#End If\r\n#If DEBUG_ON Then");
    EXPECT_EQ(modGeneral::GetProcedureRealStartLine(module, module.ProcStartLine("SubTotal", 0), false),
              fixture.LineOf("Private Function SubTotal()"));
    EXPECT_EQ(Find_Procedure_Type(module, modGeneral::GetProcedureRealStartLine(module, module.ProcStartLine("SubTotal", 0), false), false),
              "Function");
}

TEST_F(ProcedureText, TheRealStartLineSkipsAContinuedDirectiveOrCommentWhole) {
    // "    B Then" and "  log for details" go on the lines above: they are no code of the procedure
    module.InsertLines(fixture.LineOf("Private Function SubTotal()"),
                       "#End If\r\n#If A Or _\r\n    B Then\r\n' see the file & _\r\n  log for details");
    const long start = modGeneral::GetProcedureRealStartLine(module, module.ProcStartLine("SubTotal", 0), true);
    EXPECT_EQ(start, fixture.LineOf("Private Function SubTotal()"));
    EXPECT_EQ(Find_Procedure_Type(module, start, true), "Function");
    EXPECT_EQ(Find_Procedure_Return_Type(module, start, true), "Long");
    EXPECT_TRUE(fixture.reported.errors.empty());
}

TEST_F(ProcedureText, TheEndSearchRunsToTheEndOfAProcedureHoweverLong) {
    std::string text = "Private Function LongTally() As Long\r\n    Dim x As Long\r\n";
    for (int i = 0; i < 1200; ++i) text += "    x = x + 1\r\n";
    text += "    LongTally = x\r\nEnd Function";
    const long title = module.CountOfLines() + 1;
    module.InsertLines(title, text);
    EXPECT_EQ(Find_Last_LineNumber(module, title), module.CountOfLines());
    EXPECT_EQ(Find_Last_LineNumber(module, title + 600), module.CountOfLines());
}

TEST_F(ProcedureText, TitlesInTheBranchesOfADirectiveRegionAreOneProcedureWhoseBodyFollowsTheRegion) {
    const long first = module.CountOfLines() + 1;
    module.InsertLines(first, "#If VBA7 Then\r\n"
                              "Public Function PtrOf(ByVal lngA As LongPtr, _\r\n"
                              "                      ByVal lngB As LongPtr) As LongPtr\r\n"
                              "#Else\r\n"
                              "' the 32-bit form\r\n"
                              "Public Function PtrOf(ByVal lngA As Long, ByVal lngB As Long) As Long\r\n"
                              "#End If\r\n"
                              "#If DEBUG_BUILD Then\r\n"
                              "    Debug.Print lngA\r\n"
                              "#End If\r\n"
                              "    PtrOf = lngA\r\n"
                              "End Function\r\n"
                              "Public Sub Later()\r\n"
                              "#If DEBUG_BUILD Then\r\n"
                              "    Debug.Print 1\r\n"
                              "#End If\r\n"
                              "End Sub");
    const long end = first + 11;
    for (long title : {first + 1, first + 5}) {
        SCOPED_TRACE(title);
        EXPECT_EQ(Find_Last_LineNumber(module, title), end);
        const TitleLines lines = Procedure_Title_Lines(module, title);
        EXPECT_EQ(lines.first, first);
        EXPECT_EQ(lines.last, first + 6) << "the body starts after the region's #End If";
    }
    EXPECT_EQ(module.ProcBodyLine("PtrOf", 0), first + 5) << "the branch compiled: VBA7 is not defined";
    // a directive that opens the body is the body's
    const TitleLines later = Procedure_Title_Lines(module, end + 1);
    EXPECT_EQ(later.first, end + 1);
    EXPECT_EQ(later.last, end + 1);
    EXPECT_TRUE(fixture.reported.errors.empty());
}

TEST_F(ProcedureText, TheRealStartLineSkipsCommentsAndBlanksButNotCode) {
    long assignment = fixture.LineOf("strMessage = \"It's done\"");
    EXPECT_EQ(modGeneral::GetProcedureRealStartLine(module, assignment, false), assignment);
    long comment = fixture.LineOf("' Sends the data.");
    EXPECT_EQ(modGeneral::GetProcedureRealStartLine(module, comment, false), fixture.LineOf("Public Sub SubmitData()"));
}

TEST_F(ProcedureText, TheCursorsProcedureBoundsComeFromTheCodePane) {
    long start = -5, end = -6;
    module.CodePane()->SetSelection(fixture.LineOf("Dim mdblTotal"), 1, fixture.LineOf("Dim mdblTotal"), 1);
    Get_Procedure_Start_End_Lines(module, start, end);
    EXPECT_EQ(start, -5);
    EXPECT_EQ(end, -6);

    long inside = fixture.LineOf("Size = mlngCount");
    module.CodePane()->SetSelection(inside, 3, inside, 3);
    Get_Procedure_Start_End_Lines(module, start, end);
    EXPECT_EQ(start, module.ProcStartLine("Size", 3));
    EXPECT_EQ(end, start + module.ProcCountLines("Size", 3));
    EXPECT_TRUE(fixture.reported.errors.empty());
}

TEST_F(ProcedureText, TheKindAtALineIsThatOfTheMemberSpanningIt) {
    EXPECT_EQ(GetProcKindAtLine(module, fixture.LineOf("Size = mlngCount")), 3);
    EXPECT_EQ(GetProcKindAtLine(module, fixture.LineOf("Set mobjTimer = objValue")), 2);
    EXPECT_EQ(GetProcKindAtLine(module, fixture.LineOf("Option Compare Text")), 0);
}

}  // namespace
