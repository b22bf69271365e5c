// The Show, Raise, Next and Blank handlers through the dispatcher, in a standard and a class module.
#include <unistd.h>

#include "EditingFixture.h"
#include "editing/modVBIDEFunctionsEdit.h"
#include "editing/modVBIDEFunctionsErrorHandlers.h"
#include "editing/modVBIDEFunctionsRecoder.h"

namespace editingtest {
namespace {

namespace K = modVBIDEFunctions::RecoderKey;
using modVBIDEFunctions::Get_Name_Of_Current_Procedure;

// The tests drive the dispatcher in two ways. With line -1, an empty name and an empty pointer it
// works from the cursor in the active pane and hands back the module it used. With a line, a name
// and a module it works on those, wherever the cursor is.
class HandlersTest : public EditingTest {
protected:
    // Runs the key at the cursor on the title line of each procedure in turn.
    void RunOnEveryProcedure(std::string_view module, std::string_view key) {
        // Each title is looked up again just before its command, because the handler written into
        // the procedure before it has moved the lines below.
        for (std::string_view title : {"Public Sub ResetCount", "Public Function AddTo", "Public Property Get Count"}) {
            Activate(module, LineOf(Module(module), title), 5);
            std::shared_ptr<vbide::CodeModule> out;
            Get_Name_Of_Current_Procedure(key, -1, "", out);
            // The addresses are compared, so the command has to hand back the very module object
            // of the project, not another one with equal text.
            EXPECT_EQ(out.get(), &Module(module));
        }
    }
    // Letter case counts here, and the search moves on by one character after a match, so
    // overlapping matches are counted too: "aa" is in "aaa" twice.
    static long Count(const std::string& text, std::string_view what) {
        long n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

// The members are views that own no text, so what they refer to has to outlive the registered test
// cases, as string literals do.
struct GoldenCase {
    std::string_view module;
    std::string_view key;
    std::string_view golden;
};

class HandlerGolden : public HandlersTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(HandlerGolden, WritesTheHandlerTextsIntoEveryProcedureItHandles) {
    const GoldenCase& c = GetParam();
    RunOnEveryProcedure(c.module, c.key);
    const std::string once = Text(Module(c.module));
    // The module text is joined without a line break after its last line, so one is added here
    // before the comparison with the golden file.
    ExpectGolden(once + "\r\n", c.golden);
    // The bound is one and not an exact count because the same test runs for class modules, which
    // get no such constant.
    EXPECT_LE(Count(once, "Private Const VB_MODULE_NAME"), 1);
    // a second run finds the handlers and changes nothing
    RunOnEveryProcedure(c.module, c.key);
    // On Error Resume Next does not count as a handler, so a second run of that key has nothing to
    // recognise and no unchanged text is demanded of it. The other three keys must leave the
    // module exactly as the first run did.
    if (c.key != K::NextError) {
        EXPECT_EQ(Text(Module(c.module)), once);
    }
    EXPECT_TRUE(reported.errors.empty());
    EXPECT_TRUE(Prompts().empty());
}

// The four keys are each run on the standard module and on the class module, which makes eight
// cases with a golden file apiece.
INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlerGolden,
    ::testing::Values(GoldenCase{"modRecoder", K::ShowError, "handlers_show_standard.bas"},
                      GoldenCase{"modRecoder", K::RaiseError, "handlers_raise_standard.bas"},
                      GoldenCase{"modRecoder", K::NextError, "handlers_next_standard.bas"},
                      GoldenCase{"modRecoder", K::BlankError, "handlers_blank_standard.bas"},
                      GoldenCase{"clsRecoder", K::ShowError, "handlers_show_class.cls"},
                      GoldenCase{"clsRecoder", K::RaiseError, "handlers_raise_class.cls"},
                      GoldenCase{"clsRecoder", K::NextError, "handlers_next_class.cls"},
                      GoldenCase{"clsRecoder", K::BlankError, "handlers_blank_class.cls"}));

TEST_F(HandlersTest, TheModuleNameConstantIsWrittenOncePerStandardModule) {
    RunOnEveryProcedure("modRecoder", K::ShowError);
    // The second key runs over procedures that already have the first key's handlers. The constant
    // must still be there once, so neither key may add its own copy.
    RunOnEveryProcedure("modRecoder", K::RaiseError);
    const std::string text = Text(Module("modRecoder"));
    EXPECT_EQ(Count(text, "Private Const VB_MODULE_NAME = \".modRecoder\" '* Used in Error Handling"), 1);
    EXPECT_EQ(Module("modRecoder").Lines(4, 1), "Private Const VB_MODULE_NAME = \".modRecoder\" '* Used in Error Handling");
    // A class module gets its handlers without the constant, so the name must not occur in it at
    // all, not even inside a handler's text.
    EXPECT_EQ(Count(Text(Module("clsRecoder")), "VB_MODULE_NAME"), 0);
}

TEST_F(HandlersTest, NoProcedureGetsASecondHandler) {
    // A handler further down than the old search reached, written in another letter case.
    SetCode("modRecoder", {"Option Explicit", "", "Public Sub Long1()", "    Dim i As Long", "    i = 1", "    i = 2",
                           "    i = 3", "    i = 4", "    i = 5", "    i = 6", "    i = 7", "    i = 8", "    i = 9",
                           "    i = 10", "    i = 11", "    i = 12", "    i = 13", "    i = 14", "    i = 15",
                           "    i = 16", "    i = 17", "    i = 18", "    i = 19", "    on error goto Trap", "    i = 20",
                           "Exit Sub", "Trap:", "End Sub", "", "Public Sub Labelled()", "    x = 1", "Exit Sub",
                           "ErrHandler:", "End Sub"});
    const std::string before = Text(Module("modRecoder"));
    for (std::string_view key : {K::ShowError, K::RaiseError, K::BlankError}) {
        for (std::string_view title : {"Public Sub Long1", "Public Sub Labelled"}) {
            Activate("modRecoder", LineOf(Module("modRecoder"), title));
            std::shared_ptr<vbide::CodeModule> out;
            Get_Name_Of_Current_Procedure(key, -1, "", out);
        }
    }
    EXPECT_EQ(Text(Module("modRecoder")), before);
    EXPECT_TRUE(modVBIDEFunctions::Handler_Exists(Module("modRecoder"), 5)) << "from a line of the body";
}

TEST_F(HandlersTest, ResumeNextIsNoHandler) {
    SetCode("modRecoder", {"Public Sub A()", "    On Error Resume Next", "    x = 1", "End Sub"});
    // Resume Next sends no error to a label. If it counted as a handler, the Blank command below
    // would leave the procedure without one.
    EXPECT_FALSE(modVBIDEFunctions::Handler_Exists(Module("modRecoder"), 1));
    Activate("modRecoder", 3);
    std::shared_ptr<vbide::CodeModule> out;
    Get_Name_Of_Current_Procedure(K::BlankError, -1, "", out);
    EXPECT_EQ(Module("modRecoder").Lines(3, 1), "On Error GoTo errHandler");
}

// A line number or blanks may come before the statement or the label, and a comment may follow the
// label. The words do not count inside a comment or a string, nor with two blanks between On and
// Error. A label counts only under the exact name errHandler and with no statement after it on the
// line.
TEST_F(HandlersTest, AHandlerIsItsStatementOrItsLabelInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"    On Error GoTo errHandler", true},
        {"    on error goto Fail", true},
        {"10 On Error GoTo errHandler", true},
        {"\tOn Error GoTo\tFail", true},
        {"errHandler:", true},
        {" ERRHANDLER: ' the handler", true},
        {"20 errhandler:", true},
        {"    ' On Error GoTo errHandler", false},
        {"    x = \"On Error GoTo errHandler\"", false},
        {"    On  Error GoTo errHandler", false},
        {"errHandler2:", false},
        {"    errHandler: x = 1", false},
    };
    for (const auto& [line, handler] : cases) {
        // The whole module is replaced for each case, so a handler from the case before cannot
        // make the next one true.
        SetCode("modRecoder", {"Public Sub A()", "    x = 1", line, "End Sub"});
        EXPECT_EQ(modVBIDEFunctions::Handler_Exists(Module("modRecoder"), 1), handler) << line;
    }
}

TEST_F(HandlersTest, LinesOutsideEveryProcedureChangeNothing) {
    vbide::CodeModule& m = Module("modRecoder");
    const std::string before = Text(m);
    // The End Sub line counts as outside, like the declarations and the line before the next
    // title. The numbers are worked out once, before the loop, and stay right only as long as no
    // command writes anything.
    for (long line : {1L, 4L, LineOf(m, "End Sub"), LineOf(m, "Public Function") - 1}) {
        for (std::string_view key : {K::ShowError, K::RaiseError, K::NextError, K::BlankError}) {
            Activate("modRecoder", line);
            std::shared_ptr<vbide::CodeModule> out;
            Get_Name_Of_Current_Procedure(key, -1, "", out);
        }
    }
    EXPECT_EQ(Text(m), before);
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(HandlersTest, AMultiLineTitleGetsTheStatementAfterItsLastLine) {
    SetCode("modRecoder", {"Public Function Two(ByVal a As Long, _", "    ByVal b As Long) As Long", "    Two = a + b",
                           "End Function"});
    vbide::CodeModule& m = Module("modRecoder");
    Activate("modRecoder", 3);
    std::shared_ptr<vbide::CodeModule> out;
    Get_Name_Of_Current_Procedure(K::NextError, -1, "", out);
    EXPECT_EQ(m.Lines(2, 3), "    ByVal b As Long) As Long\r\n\r\nOn Error Resume Next");
}

TEST_F(HandlersTest, TitlesInADirectiveRegionAndALongProcedureGetOneHandlerAndASecondRunChangesNothing) {
    std::vector<std::string> code{"Option Explicit",
                                  "",
                                  "#If VBA7 Then",
                                  "Public Function PtrOf(ByVal lngA As LongPtr) As LongPtr",
                                  "#Else",
                                  "Public Function PtrOf(ByVal lngA As Long) As Long",
                                  "#End If",
                                  "    PtrOf = lngA",
                                  "End Function",
                                  "",
                                  "Private Function LongTally(ByVal str As String) As Long",
                                  "    Dim x As Long"};
    for (int i = 0; i < 1200; ++i) code.emplace_back("    x = x + 1");
    code.insert(code.end(), {"    LongTally = x", "End Function"});
    SetCode("modRecoder", code);
    vbide::CodeModule& m = Module("modRecoder");
    std::string once;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run + 1);
        for (long line : {4L, 6L, 8L, 11L, 700L}) {
            Activate("modRecoder", line);
            std::shared_ptr<vbide::CodeModule> out;
            Get_Name_Of_Current_Procedure(K::ShowError, -1, "", out);
        }
        const std::string text = Text(m);
        // The count tells letter case apart, so both spellings are added up. The total is one for
        // each procedure: the two titles of PtrOf share a single body and must share a single
        // handler.
        EXPECT_EQ(Count(text, "On Error Goto errHandler") + Count(text, "On Error GoTo errHandler"), 2) << text.substr(0, 600);
        // the handler's start follows the region, so both titles have it
        EXPECT_EQ(m.Lines(LineOf(m, "#End If"), 3), "#End If\r\n\r\nOn Error GoTo errHandler");
        // The title must still be one whole line, with nothing written into it or in front of it
        // on the same line.
        EXPECT_EQ(m.Lines(LineOf(m, "Private Function LongTally"), 1), "Private Function LongTally(ByVal str As String) As Long");
        // The first run's text is the measure for the second, which goes through the same line
        // numbers on the changed module.
        if (run == 0) once = text;
        else EXPECT_EQ(text, once) << "the second run changed the module";
    }
    EXPECT_TRUE(reported.errors.empty()) << reported.errors.front().Description;
}

TEST_F(HandlersTest, TitlesInBothBranchesWithStatementsOfTheirOwnGetOneHandlerAfterTheRegion) {
    SetCode("modRecoder", {"Option Explicit", "", "#If QUAY_SEC Then",
                           "Public Function Beta(ByVal a As Long, ByVal c As String) As Long", "    Dim x As Long", "#Else",
                           "Public Function Beta(ByVal a As Long) As Long", "    Dim x As Long", "#End If",
                           "    Beta = a + x", "End Function"});
    vbide::CodeModule& m = Module("modRecoder");
    std::string once;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run + 1);
        for (long line : {4L, 5L, 7L, 8L}) {
            Activate("modRecoder", line);
            std::shared_ptr<vbide::CodeModule> out;
            Get_Name_Of_Current_Procedure(K::ShowError, -1, "", out);
        }
        const std::string text = Text(m);
        EXPECT_EQ(Count(text, "On Error GoTo errHandler"), 1) << text;
        EXPECT_EQ(m.Lines(LineOf(m, "#End If"), 3), "#End If\r\n\r\nOn Error GoTo errHandler") << text;
        // A statement written after the second title would show up between these lines, so this
        // checks that the #Else branch stays in one piece.
        EXPECT_EQ(m.Lines(LineOf(m, "#Else"), 3), "#Else\r\nPublic Function Beta(ByVal a As Long) As Long\r\n    Dim x As Long");
        if (run == 0) once = text;
        else EXPECT_EQ(text, once) << "the second run changed the module";
    }
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(HandlersTest, TheAutoCodersCallWorksOnTheGivenLineAndName) {
    vbide::CodeModule& m = Module("clsRecoder");
    Activate("modRecoder", 1);  // the cursor elsewhere
    auto module = Component("clsRecoder").CodeModule();
    // Kind 0 is an ordinary Sub or Function, as opposed to the Get, Let and Set forms of a
    // property.
    const long title = m.ProcBodyLine("AddTo", 0);
    // The line, name and module given here decide where the handler goes; the active pane still
    // shows modRecoder. The pointer passed in must also come back unchanged.
    Get_Name_Of_Current_Procedure(K::RaiseError, title, "AddTo", module);
    EXPECT_EQ(module.get(), &m);
    EXPECT_TRUE(modVBIDEFunctions::Handler_Exists(m, title));
    // a name that is not the procedure's own changes nothing
    const std::string before = Text(m);
    // The line is the title of ResetCount but the name says "Other". The command goes ahead only
    // when both agree, so a stale line number cannot put a handler into the wrong procedure.
    Get_Name_Of_Current_Procedure(K::ShowError, m.ProcBodyLine("ResetCount", 0), "Other", module);
    EXPECT_EQ(Text(m), before);
}

TEST_F(HandlersTest, TheIndentFollowsTheCodeIndentOptions) {
    // With IC2 at "1" the code is indented by as many tabs as TaCo3 says, here two; with IC2 at
    // "0" there is no indent, whatever the count.
    SetOption("IC2", "1");
    SetOption("TaCo3", "2");
    Activate("clsRecoder", LineOf(Module("clsRecoder"), "Public Sub ResetCount"));
    std::shared_ptr<vbide::CodeModule> out;
    Get_Name_Of_Current_Procedure(K::ShowError, -1, "", out);
    vbide::CodeModule& m = Module("clsRecoder");
    EXPECT_EQ(m.Lines(LineOf(m, "With frmVBError"), 1), "\t\tWith frmVBError ");
    // The label does not take the tab indent: it is written with a single blank before it,
    // whatever the options make of the lines below.
    EXPECT_EQ(m.Lines(LineOf(m, "errHandler:"), 1), " errHandler: ");
    SetOption("IC2", "0");
    EXPECT_EQ(m.Lines(LineOf(m, "Exit Sub"), 1), "Exit Sub");
    // The options are read again at each call, so switching IC2 off and on shows at once in the
    // next result.
    EXPECT_EQ(modVBIDEFunctions::Set_Tabs(), "");
    SetOption("IC2", "1");
    EXPECT_EQ(modVBIDEFunctions::Set_Tabs(), "\t\t");
    // a count that does not convert is reported and indents nothing, whatever a command before it read
    SetOption("TaCo3", "two");
    EXPECT_EQ(modVBIDEFunctions::Set_Tabs(), "");
    EXPECT_FALSE(reported.errors.empty());
}

// A command handed the indent a pass read writes with it, not with what the options say now; the next
// command without one reads the options again.
TEST_F(HandlersTest, ACommandWritesWithTheIndentItIsHanded) {
    SetOption("IC2", "1");
    SetOption("TaCo3", "1");
    vbide::CodeModule& m = Module("modRecoder");
    Activate("modRecoder", LineOf(m, "Public Sub ResetCount"));
    std::shared_ptr<vbide::CodeModule> module = m.shared_from_this();
    // Three tabs differ from the single one the options ask for, so the written line shows which
    // of the two was used.
    const std::string held = "\t\t\t";
    Get_Name_Of_Current_Procedure(K::ShowError, m.ProcBodyLine("ResetCount", 0), "ResetCount", module, &held);
    EXPECT_EQ(m.Lines(LineOf(m, "With frmVBError"), 1), "\t\t\tWith frmVBError ");
    vbide::CodeModule& c = Module("clsRecoder");
    Activate("clsRecoder", LineOf(c, "Public Sub ResetCount"));
    std::shared_ptr<vbide::CodeModule> other = c.shared_from_this();
    // Without the last argument the options count again and give one tab. The three tabs of the
    // command before must not be remembered.
    Get_Name_Of_Current_Procedure(K::ShowError, c.ProcBodyLine("ResetCount", 0), "ResetCount", other);
    EXPECT_EQ(c.Lines(LineOf(c, "With frmVBError"), 1), "\tWith frmVBError ");
}

TEST_F(HandlersTest, AReadOnlyModuleShowsTheWarningAndStaysAsItWas) {
    for (std::string_view name : {"modRecoder", "clsRecoder"}) {
        Component(name).SetReadOnlyMark(true);
        const std::string before = Text(Module(name));
        for (std::string_view key : {K::ShowError, K::RaiseError, K::NextError, K::BlankError}) {
            // The list of shown boxes is emptied before each key, so the comparison below proves
            // that every single command shows exactly one warning.
            forms::ClearShownBoxes();
            Activate(name, LineOf(Module(name), "Public Function AddTo"));
            std::shared_ptr<vbide::CodeModule> out;
            Get_Name_Of_Current_Procedure(key, -1, "", out);
            EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText(name)}) << key;
            EXPECT_EQ(forms::ShownMessageBoxes().front().Icon(), forms::vbExclamation);
        }
        // The text is compared after all four keys have run, so a partial write by one of them
        // would be seen here.
        EXPECT_EQ(Text(Module(name)), before);
    }
    EXPECT_TRUE(reported.errors.empty());
}

// The End line of a procedure, the way the handler commands tell it: in any case and spacing, after a
// line number, before a comment; the letters alone, or inside other words, are not one.
TEST(ProcedureEndText, IsTheEndStatementWhateverItsCaseSpacingNumberOrComment) {
    // The statement must be alone on its line but for a number and a comment, so "End Sub: x = 1"
    // fails. At least one blank or tab has to part the two words, which rules out "EndSub". The
    // last case starts with a byte outside ASCII, which must not be taken for an E.
    const std::pair<std::string_view, bool> cases[] = {
        {"End Sub", true},          {"  eNd\tFUNCTION  ", true},   {"100 End Property ' done", true},
        {"End  Sub", true},         {"End If", false},             {"Exit Sub", false},
        {"Legend Sub", false},      {"x = 1 ' End Sub", false},    {"", false},
        {"EndSub", false},          {"End Sub: x = 1", false},     {"\xC9nd Sub", false},
    };
    for (const auto& [text, end] : cases) EXPECT_EQ(modVBIDEFunctions::IsProcedureEndText(text), end) << text;
}

}  // namespace
}  // namespace editingtest
