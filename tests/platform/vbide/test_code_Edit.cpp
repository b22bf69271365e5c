// Reading and changing a module's lines: splitting of inserted text, range errors, placement of
// AddFromString, the pretty listing of taken-in lines, read-only modules, members, event procedures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/vb/Error.h"
#include "platform/vbide/code/PrettyListing.h"
#include "platform/vbide/code/Members.h"
#include "test_project_Support.h"

using namespace vbide;
using vbide_test::ModuleFixture;

namespace {

// A result of 0 means that f raised nothing, and some checks below expect just that of an edit
// that must go through.
long ErrorOf(auto&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number;
    }
    return 0;
}

// Asks for one line at a time, so the results carry no line breaks and can be compared with a
// plain list; an empty module gives an empty vector.
std::vector<std::string> AllLines(const CodeModule& code) {
    std::vector<std::string> out;
    for (long i = 1; i <= code.CountOfLines(); ++i) out.push_back(code.Lines(i, 1));
    return out;
}

struct SplitCase {
    const char* text;
    std::vector<std::string> lines;
};

TEST(InsertLines, SplitsAtCrLfLoneCrAndLoneLf) {
    // CR LF is one break, but LF followed by CR is two. In the last row b is followed by LF, an
    // empty line, then CR and c. Empty text still puts in one empty line, and a break at the end
    // leaves an empty line after it.
    const SplitCase cases[] = {
        {"a\r\nb", {"a", "b"}}, {"a\rb", {"a", "b"}},      {"a\nb", {"a", "b"}},
        {"", {""}},             {"a\r\n", {"a", ""}},      {"a\r\n\r\nb\n\rc", {"a", "", "b", "", "c"}},
    };
    for (const auto& c : cases) {
        ModuleFixture m;
        m.code->InsertLines(1, c.text);
        EXPECT_EQ(AllLines(*m.code), c.lines) << "text: " << testing::PrintToString(std::string(c.text));
    }
}

TEST(InsertLines, InsertsBeforeTheLineAndAppendsAfterTheLast) {
    ModuleFixture m("one\nthree");
    m.code->InsertLines(2, "two");
    // The module has three lines by now, so 4 is one past the end, the last position InsertLines
    // takes, and the text is appended.
    m.code->InsertLines(4, "four");
    EXPECT_EQ(AllLines(*m.code), (std::vector<std::string>{"one", "two", "three", "four"}));
    // Several lines come back joined by CR LF even though the module was given with bare LF, and
    // without a break after the last one. A count of 0 is allowed and gives empty text.
    EXPECT_EQ(m.code->Lines(2, 2), "two\r\nthree");
    EXPECT_EQ(m.code->Lines(3, 0), "");
}

TEST(Lines, RangeErrors) {
    ModuleFixture m("a\nb\nc");
    // For Lines, a start below 1 or a negative count is a bad argument, error 5, while a start
    // past the last line is error 9. A range that begins inside the module and runs over its end
    // is cut short without an error.
    EXPECT_EQ(ErrorOf([&] { m.code->Lines(0, 1); }), 5);
    EXPECT_EQ(ErrorOf([&] { m.code->Lines(1, -1); }), 5);
    EXPECT_EQ(m.code->Lines(2, 5), "b\r\nc") << "a range running past the end stops there";
    EXPECT_EQ(ErrorOf([&] { m.code->Lines(4, 1); }), 9);
    // Line(n) is Lines(n, 1) without the copy, errors included
    for (long n : {-1L, 0L, 1L, 3L, 4L}) {
        // Both strings stay empty when the calls raise, so the comparison holds for the numbers
        // outside the module too, and the error numbers carry the check there.
        std::string viewed, copied;
        const long viewError = ErrorOf([&] { viewed = m.code->Line(n); });
        EXPECT_EQ(viewError, ErrorOf([&] { copied = m.code->Lines(n, 1); })) << "line " << n;
        EXPECT_EQ(viewed, copied) << "line " << n;
    }
    // With three lines, 4 would still append, so 5 is the first position refused. The changing
    // calls are stricter than Lines: position 0 is error 9 here, and DeleteLines raises for a
    // range past the end where Lines would cut it.
    EXPECT_EQ(ErrorOf([&] { m.code->InsertLines(5, "x"); }), 9);
    EXPECT_EQ(ErrorOf([&] { m.code->InsertLines(0, "x"); }), 9);
    EXPECT_EQ(ErrorOf([&] { m.code->DeleteLines(3, 2); }), 9);
    EXPECT_EQ(ErrorOf([&] { m.code->DeleteLines(1, -1); }), 5);
    EXPECT_EQ(ErrorOf([&] { m.code->ReplaceLine(4, "x"); }), 9);
    EXPECT_EQ(AllLines(*m.code), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Lines, AViewOfOneLineIsWhatLinesGivesAndRaisesAsItDoes) {
    // lines as loaded (views of the file's bytes), written (their own text) and put in
    ModuleFixture m("first\n    second ' note\n\nlast");
    m.code->ReplaceLine(3, "    x = len(s)");
    m.code->InsertLines(5, "after");
    for (long line = 1; line <= m.code->CountOfLines(); ++line)
        EXPECT_EQ(m.code->Line(line), m.code->Lines(line, 1)) << line;
    EXPECT_EQ(m.code->Line(3), "    x = Len(s)");
    for (long line : {0L, -1L, 6L, 7L})
        EXPECT_EQ(ErrorOf([&] { m.code->Line(line); }), ErrorOf([&] { m.code->Lines(line, 1); })) << line;
}

TEST(DeleteAndReplace, ChangeOnlyTheirLines) {
    ModuleFixture m("a\nb\nc\nd");
    m.code->DeleteLines(2);
    EXPECT_EQ(AllLines(*m.code), (std::vector<std::string>{"a", "c", "d"}));
    m.code->DeleteLines(2, 2);
    m.code->ReplaceLine(1, "x\r\ny");
    EXPECT_EQ(AllLines(*m.code), (std::vector<std::string>{"x", "y"}));
}

TEST(DeleteAndReplace, EveryChangeMovesTheChangeCountOnAndReadingDoesNot) {
    ModuleFixture m("Sub A()\nx = 1\nEnd Sub");
    auto count = m.code->ChangeCount();
    // The changes run in order on the same module, so each line number refers to what the earlier
    // ones left. The inserted top comment is the line that the deletion then removes.
    const std::function<void()> changes[] = {
        [&] { m.code->ReplaceLine(2, "x = 2"); },  // same shape: the procedure table stays
        [&] { m.code->ReplaceLine(2, "Sub B()"); },
        [&] { m.code->InsertLines(1, "' top"); },
        [&] { m.code->DeleteLines(1); },
        [&] { m.code->AddFromString("Dim y"); },
    };
    for (const auto& change : changes) {
        // The count need only grow; how far it moves per change is left open, so callers should
        // compare counts for equality or order and not read them as a number of edits.
        change();
        EXPECT_GT(m.code->ChangeCount(), count);
        count = m.code->ChangeCount();
    }
    // Find takes its four positions by reference and may write to them, yet the module itself is
    // unchanged, so a count remembered by a caller stays good across searching and reading.
    long l = 0, c = 0, el = -1, ec = -1;
    m.code->Find("x", l, c, el, ec);
    m.code->Lines(1, 2);
    EXPECT_EQ(m.code->ChangeCount(), count);
}

TEST(AddFromString, GoesAboveTheFirstProcedureOrAtTheEnd) {
    ModuleFixture withProcs("Option Explicit\n\n' Foo\nSub Foo()\nEnd Sub");
    withProcs.code->AddFromString("Private Const VB_MODULE_NAME = \"x\"");
    EXPECT_EQ(withProcs.code->Lines(2, 1), "Private Const VB_MODULE_NAME = \"x\"");
    EXPECT_EQ(withProcs.code->ProcBodyLine("Foo", 0), 5);

    ModuleFixture declarationsOnly("Option Explicit\nDim a");
    declarationsOnly.code->AddFromString("Dim b");
    EXPECT_EQ(declarationsOnly.code->Lines(3, 1), "Dim b");
}

struct ListingCase {
    const char* in;
    const char* out;
};

TEST(PrettyListing, RecasesKeywordsAndBuiltInsOutsideStringsAndComments) {
    // Rem opens a comment only where a statement can begin: at the start of the line, after a
    // colon, or after Then or Else. In lngrem, rem1 and o.rem it is part of a name. Words are
    // matched whole, so ends and goto1 stay as written, and spacing is never touched. Left is
    // recased as a function but not as a member of me.
    const ListingCase cases[] = {
        {"on error goto ErrHandler", "On Error GoTo ErrHandler"},
        {"end sub", "End Sub"},
        {"private function f(byval x as long) as string", "Private Function f(ByVal x As Long) As String"},
        {"set o = nothing: msgbox typename(o) & vbcrlf", "Set o = Nothing: MsgBox TypeName(o) & vbCrLf"},
        {"s = \"on error goto x\" ' goto here", "s = \"on error goto x\" ' goto here"},
        {"rem goto here", "Rem goto here"},
        {"x = 1: rem end sub", "x = 1: Rem end sub"},
        {"x = 1:rem end sub", "x = 1:Rem end sub"},
        {"if x then rem nothing left", "If x Then Rem nothing left"},
        {"if x then y = 1 else rem nothing left", "If x Then y = 1 Else Rem nothing left"},
        {"else\trem end if", "Else\tRem end if"},
        {"remove x: lngrem = rem1 + o.rem", "remove x: lngrem = rem1 + o.rem"},
        {"if x then remove nothing", "If x Then remove Nothing"},
        {"err.raise err.number, , err.description", "Err.Raise Err.Number, , Err.Description"},
        {"debug.print left$(s, 2)", "Debug.Print Left$(s, 2)"},
        {"me.left = text1.text", "Me.left = text1.text"},
        {"myGoto = goto1 + ends", "myGoto = goto1 + ends"},
        {"  x=1   'spacing kept", "  x=1   'spacing kept"},
        {"x = &hff + 1#", "x = &hff + 1#"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrettyListing::ListLine(c.in), c.out) << c.in;
        // the comment state alone, as a moved line follows it, is the listing's
        for (const std::string& line : {std::string(c.in), std::string(c.in) + " _"})
            for (const bool before : {false, true}) {
                bool listed = before;
                (void)PrettyListing::ListLine(line, listed);
                EXPECT_EQ(PrettyListing::CommentGoesOn(line, before), listed) << line << (before ? " (in a comment)" : "");
            }
    }
}

TEST(PrettyListing, ACommentContinuedWithUnderscoreStaysAComment) {
    ModuleFixture m;
    // The underscore carries the comment onto the second line, which stays lower case. That line
    // has no underscore of its own, so the third is code again and is recased.
    m.code->InsertLines(1, "' goto _\nend sub goto\nend sub");
    EXPECT_EQ(AllLines(*m.code), (std::vector<std::string>{"' goto _", "end sub goto", "End Sub"}));
}

TEST(PrettyListing, AppliesToInsertedAndReplacedLinesOnly) {
    ModuleFixture m("on error goto 0\nx = 1");
    m.code->InsertLines(2, "on error goto 0");
    m.code->ReplaceLine(3, "on error resume next");
    EXPECT_EQ(AllLines(*m.code), (std::vector<std::string>{"on error goto 0", "On Error GoTo 0", "On Error Resume Next"}));
    ModuleFixture loaded("on error goto 0");
    EXPECT_EQ(loaded.code->Lines(1, 1), "on error goto 0") << "loading a file keeps its text";
}

TEST(PrettyListing, AReplacedLineIsListedOnlyWhereTheReplacementChangedIt) {
    // A tool that adds or takes away a line number, an indent or a comment mark writes none of the rest
    // of the line: its bytes stay, declared names (step, base), built-ins (MID, LBound) and all.
    ModuleFixture m("Private Sub StepDown(ByVal str As String)\n"
                    "    Dim filter As String, step As Long, base As Long\n"
                    "    For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next\n"
                    "End Sub");
    const std::string line = "    For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next";
    // What counts is the stretch that differs from the old line. Writing LBOUND changes one word,
    // so that word is listed as LBound while STEP and MID around it keep their capitals. In the
    // last row the change begins behind MID, so MID stays and the new left becomes Left.
    const ListingCase cases[] = {
        {"1       For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next", "1       For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next"},
        {"For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next", "For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next"},
        {"'    For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next", "'    For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next"},
        {"    For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next ' by step", "    For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next ' by step"},
        {"    For i = 10 To LBOUND(base) STEP -1: x = MID(str, 1): Next", "    For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next"},
        {"    For i = 20 To LBound(base) STEP -1: x = MID(str, 1): Next", "    For i = 20 To LBound(base) STEP -1: x = MID(str, 1): Next"},
        {"2       For i = 10 To lbound(base) STEP -1: x = MID(str, 1): Next", "2       For i = 10 To LBound(base) STEP -1: x = MID(str, 1): Next"},
        {"    For i = 10 To LBound(base) STEP -1: x = MID(str, 2) + left(str, 1): Next", "    For i = 10 To LBound(base) STEP -1: x = MID(str, 2) + Left(str, 1): Next"},
    };
    for (const auto& c : cases) {
        // Puts the original back first, since every row is judged by its difference from this line
        // and not from the result of the row before.
        m.code->ReplaceLine(3, line);
        ASSERT_EQ(m.code->Lines(3, 1), line);
        m.code->ReplaceLine(3, c.in);
        EXPECT_EQ(m.code->Lines(3, 1), c.out) << c.in;
        // The opposite edit has to restore the line byte for byte, so that a tool can add
        // something and take it away again without leaving a trace.
        m.code->ReplaceLine(3, line);
        EXPECT_EQ(m.code->Lines(3, 1), line) << "the way back: " << c.in;
    }
}

TEST(PrettyListing, ALineNumberPutInOrTakenAwayKeepsTheBytesUnlessAWordChanged) {
    // the line as loaded (not listed), the line a tool writes over it, what the module then holds
    struct Case {
        const char* before;
        const char* after;
        const char* listed;
    };
    // Blanks and digits in front are set aside before the two lines are compared, and differences
    // in spacing alone do not count as a changed word. In the last row the number is new and s
    // becomes t as well, so the changed stretch reaches from the front to t and takes mid with it,
    // which is listed as Mid.
    const Case cases[] = {
        {"mid(s, 1)", "10   mid(s, 1)", "10   mid(s, 1)"},
        {"10   mid(s, 1)", "mid(s, 1)", "mid(s, 1)"},
        {"    10   mid(s, 1)", "mid(s, 1)", "mid(s, 1)"},
        {"mid(s, 1)", "1 2\t mid(s, 1)", "1 2\t mid(s, 1)"},
        {"    mid(s, 1) ' mid", "  mid( s,1 )'mid", "  mid( s,1 )'mid"},
        // a number run together with the first word is part of that word: taken away, the word changed
        {"10mid(s, 1)", "mid(s, 1)", "Mid(s, 1)"},
        // put in, the word starts with a digit, which listing never spells
        {"mid(s, 1)", "10mid(s, 1)", "10mid(s, 1)"},
        // numbers that are not only in front: the words from the first change to the last are listed
        {"mid(s, 1)", "1 mid(s, 1) + 2", "1 Mid(s, 1) + 2"},
        {"mid(s, 1)", "1 mid(s, 1) ", "1 mid(s, 1) "},
        {"mid(s, 1)", "1 mid(t, 1)", "1 Mid(t, 1)"},
    };
    for (const auto& c : cases) {
        // The fixture loads the line, which leaves mid in lower case as the starting point;
        // writing it with ReplaceLine would have listed it. The assertion below confirms that
        // before the replacement is judged.
        ModuleFixture m(std::string("Sub Foo()\n") + c.before + "\nEnd Sub");
        ASSERT_EQ(m.code->Lines(2, 1), c.before);
        m.code->ReplaceLine(2, c.after);
        EXPECT_EQ(m.code->Lines(2, 1), c.listed) << c.before << " -> " << c.after;
    }
}

TEST(PrettyListing, ReplaceLinesKeepsTheLinesItPutsBackAndListsTheNewOnes) {
    ModuleFixture m("Public Sub Zed(ByVal str As String)\n"
                    "    Dim filter As String\n"
                    "End Sub\n"
                    "Public Sub Alpha()\n"
                    "    x = MID(s, 1)\n"
                    "End Sub");
    // moved: the same lines in another order
    m.code->ReplaceLines(1, 6, "Public Sub Alpha()\n    x = MID(s, 1)\nEnd Sub\nPublic Sub Zed(ByVal str As String)\n"
                                "    Dim filter As String\nEnd Sub");
    EXPECT_EQ(AllLines(*m.code), (std::vector<std::string>{"Public Sub Alpha()", "    x = MID(s, 1)", "End Sub",
                                                           "Public Sub Zed(ByVal str As String)", "    Dim filter As String",
                                                           "End Sub"}));
    // as many lines in as out: each is listed where it differs from the one it replaces
    m.code->ReplaceLines(1, 3, "'Public Sub Alpha()\n'    x = MID(s, 1)\n'End Sub");
    EXPECT_EQ(m.code->Lines(2, 1), "'    x = MID(s, 1)");
    m.code->ReplaceLines(1, 3, "Public Sub Alpha()\n    x = MID(s, 1)\nend sub");
    EXPECT_EQ(AllLines(*m.code)[1], "    x = MID(s, 1)");
    EXPECT_EQ(AllLines(*m.code)[2], "End Sub");
    // the lines a rewrite adds are the tool's own: listed
    m.code->ReplaceLines(4, 3, "Public Sub Zed(ByVal str As String)\non error goto errHandler\n    Dim filter As String\n"
                                "exit sub\nerrHandler:\nEnd Sub");
    EXPECT_EQ(AllLines(*m.code), (std::vector<std::string>{"Public Sub Alpha()", "    x = MID(s, 1)", "End Sub",
                                                           "Public Sub Zed(ByVal str As String)", "On Error GoTo errHandler",
                                                           "    Dim filter As String", "Exit Sub", "errHandler:", "End Sub"}));
}

TEST(PrettyListing, TextThatGoesOnAContinuedCommentIsPartOfIt) {
    ModuleFixture m("Sub Foo()\n    ' see the file & _\n      log for details\n    x = 1 ' and _\n      mid for\nEnd Sub");
    m.code->ReplaceLine(3, "        log for details");
    m.code->ReplaceLine(5, "mid for them");
    // The inserted line lands between the open comment and its continuation. It is comment text
    // itself, and its own underscore keeps the line below it in the comment as well.
    m.code->InsertLines(3, "      end sub for _");
    // The last line is code with no comment open, so the same words that were left alone in the
    // comment are recased here.
    m.code->InsertLines(8, "end sub");
    EXPECT_EQ(AllLines(*m.code), (std::vector<std::string>{"Sub Foo()", "    ' see the file & _", "      end sub for _",
                                                           "        log for details", "    x = 1 ' and _", "mid for them",
                                                           "End Sub", "End Sub"}));
}

TEST(PrettyListing, NamesTheCodeDeclaresKeepTheirDeclarationsSpelling) {
    // Names that are also built-in functions or keywords, declared by the module or by another module of
    // the project: a rewritten line spells them as their declaration does, as the editor keeps them.
    ModuleFixture m("Private Type tBerth\n"
                    "    sUB As Long\n"
                    "    Function As Long\n"
                    "End Type\n"
                    "Private Function Scale(ByVal str As String, _\n"
                    "    ByVal step As Long, base As Long) As Double\n"
                    "    Dim log As Double\n"
                    "    Scale = log + Len(str) * step + base\n"
                    "End Function");
    auto other = m.project->VBComponents()->Add(vbide::vbext_ct_StdModule);
    // Loaded directly, so that left keeps its lower case in the declaring module. The listing of
    // the first module has to look beyond its own lines to find this spelling.
    std::vector<vbide::CodeModule::CodeLine> declaration(1);
    declaration[0].text = "Public left As Long";
    other->CodeModule()->Load(std::move(declaration), vbide::CodeModule::LineEnd::CrLf);
    // A declared variable or parameter overrides the usual spelling, so STEP becomes step and
    // Left$ becomes left$. The type members sUB and Function do not: they keep their form on a
    // line that reads as a member, but end sub and x = sub are still written with Sub.
    const ListingCase cases[] = {
        {"    Scale = log + Len(str) * step + base", "    Scale = log + Len(str) * step + base"},
        {"    Scale = Log + LEN(Str) * Step + Base", "    Scale = log + Len(str) * step + base"},
        {"    For i = 1 To 9 STEP 2: x = Left$(s, 1)", "    For i = 1 To 9 step 2: x = left$(s, 1)"},
        {"        sUB As Long", "        sUB As Long"},
        {"    Function As Long", "    Function As Long"},
        {"end sub: exit function", "End Sub: Exit Function"},
        {"x = sub + str", "x = Sub + str"},
    };
    for (const auto& c : cases) {
        m.code->ReplaceLine(8, c.in);
        EXPECT_EQ(m.code->Lines(8, 1), c.out) << c.in;
    }
    // a declaration that goes takes its spelling with it
    m.code->ReplaceLine(7, "    Dim lngTotal As Double");
    m.code->ReplaceLine(8, "    Scale = log(2)");
    EXPECT_EQ(m.code->Lines(8, 1), "    Scale = Log(2)");
    // a line number put in front of a declaration or taken off keeps its name; a name changed behind one
    // does not
    const ListingCase numbered[] = {
        {"10  Dim log As Double", "    Scale = log(2)"},
        {"    Dim log As Double", "    Scale = log(2)"},
        {"20 Dim log As Double", "    Scale = log(2)"},
        {"20 Dim lngTotal As Double", "    Scale = Log(2)"},
    };
    for (const auto& c : numbered) {
        m.code->ReplaceLine(7, c.in);
        m.code->ReplaceLine(8, "    Scale = LOG(2)");
        EXPECT_EQ(m.code->Lines(8, 1), c.out) << c.in;
    }
}

TEST(PrettyListing, TheNamesALineDeclaresAreReadFromEveryStatementOfIt) {
    // The names a line declares, as the listing asks them: every form of declaration, and the lines
    // that only look like one (a comment, a Rem, a string, a statement that is no declaration)
    struct NamesCase {
        const char* line;
        std::vector<std::string_view> names;
    };
    // Names come in the order they stand on the line. A colon separates statements, except inside
    // a string or comment or as part of :=, so the Dim after f a:=1: is found. A line like x(1 To
    // 3) As String counts as a declaration because it could be a type member or a continued
    // parameter list; x(1) = 2 has no As and does not.
    const NamesCase cases[] = {
        {"    x = Len(s)", {}},
        {"    Call Work(a, b)", {}},
        {"    Work a, b", {}},
        {"    If x Then Dim y As Long", {}},
        {"    .Value = 1", {}},
        {"", {}},
        {"    Dim x As Long, y", {"x", "y"}},
        {"10 Dim n As Long", {"n"}},
        {"10abc As Long", {"abc"}},
        {"    x As Long", {"x"}},
        {"    x(1 To 3) As String", {"x"}},
        {"    x (1) As String", {"x"}},
        {"    x(1) = 2", {}},
        {"    x As'comment", {"x"}},
        {"    x 'As Long", {}},
        {"    x = 1: Dim y As Long", {"y"}},
        {"    x = 1 ' : Dim y As Long", {}},
        {"    MsgBox \"a: b\": Static n As Long", {"n"}},
        {"    MsgBox \"Dim a As Long\"", {}},
        {"    Rem Dim y As Long", {}},
        {"    Rem As Long", {}},
        {"    Rem(1) As Long", {"Rem"}},
        {"'Dim x As Long", {}},
        {"    ' Name: Dim x As Long", {}},
        {"10 ' Dim x As Long: Dim y As Long", {}},
        {"Private Sub Work(ByVal s As String, n As Long)", {"Work", "s", "n"}},
        {"    ByVal step As Long, base As Long) As Double", {"step", "base"}},
        {"    Optional ByRef log As Double, _", {"log"}},
        {"Public Type tBerth", {"tBerth"}},
        {"    sUB As Long", {"sUB"}},
        {"Private Const A = 1, B = 2", {"A", "B"}},
        {"Const C = 3", {"C"}},
        {"    ReDim Preserve a(10)", {"a"}},
        {"    Static n As Long", {"n"}},
        {"Global g", {"g"}},
        {"Public Declare Function GetTickCount Lib \"kernel32\" () As Long", {"GetTickCount"}},
        {"Public Event Changed(ByVal n As Long)", {"Changed", "n"}},
        {"Event Changed(ByVal n As Long)", {}},
        {"Enum eSize", {"eSize"}},
        {"Friend Property Get Size() As Long", {"Size"}},
        {"    Debug.Print \"done: \" & s", {}},
        {"    x = f(a:=1, b:=2)", {}},
        {"    f a:=1: Dim y As Long", {"y"}},
        {"    x = 1 ' say \"hi: Dim y As Long", {}},
    };
    // The expected names are views of literals that outlive the loop, and comparing whole vectors
    // also catches an extra name or a wrong order.
    for (const auto& c : cases) EXPECT_EQ(code_Members::SpelledNames(c.line), c.names) << c.line;
}

TEST(PrettyListing, ADeclarationPutInAmongLinesThatAskForSpellingsCountsForTheLinesAfter) {
    // The text's own declarations are read when one of its words asks for a spelling; a line that
    // declares a name still brings the module's spellings up to date, listed as given or recased.
    for (const char* declaration : {"    Dim str As String", "    dim STR as string"}) {
        ModuleFixture m("Private Sub Work()\n    x = 1\nEnd Sub");
        m.code->InsertLines(2, "    x = Len(s)");  // the module's spellings read
        m.code->InsertLines(3, std::string("    x = Len(t)\r\n") + declaration);
        m.code->InsertLines(5, "    x = STR(1)");
        EXPECT_EQ(m.code->Lines(5, 1), std::string("    x = ") + (declaration[8] == 's' ? "str" : "STR") + "(1)")
            << declaration;
    }
}

TEST(PrettyListing, TakesTheOtherModulesSpellingsAsTheyStandAfterTheirEdits) {
    // Names of built-in functions declared by the module and by other modules of the project (loaded as
    // written: a listed declaration would take the spelling it declares)
    ModuleFixture m("Private val As Long\nPrivate Sub Work()\n    x = 1\nEnd Sub");
    auto components = m.project->VBComponents();
    // Replaces the whole content of a component, so a later call with more lines stands for a
    // module that has gained a declaration.
    auto load = [](const std::shared_ptr<VBComponent>& component, const std::vector<std::string>& texts) {
        std::vector<CodeModule::CodeLine> lines(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) lines[i].text = texts[i];
        component->CodeModule()->Load(std::move(lines), CodeModule::LineEnd::CrLf);
    };
    auto first = components->Add(vbide::vbext_ct_StdModule);
    auto second = components->Add(vbide::vbext_ct_StdModule);
    load(first, {"Public left As Long", "Public vAL As Long"});
    load(second, {"Public LEFT As Long"});
    long at = 3;
    // Writes the line over the one at position at and reads it back. The position is captured by
    // reference because the test later deletes a line above it.
    auto listed = [&](const std::string& line) {
        m.code->ReplaceLine(at, line);
        return m.code->Lines(at, 1);
    };
    EXPECT_EQ(listed("    x = Left(s, 1)"), "    x = left(s, 1)") << "the first module in the project's order";
    // The first module loses its left, so the search goes on to the second and finds LEFT. An
    // answer remembered from the check before would still say left.
    first->CodeModule()->ReplaceLine(1, "Public Amount As Long");
    EXPECT_EQ(listed("    x = Left(s, 1)"), "    x = LEFT(s, 1)") << "a declaration gone from another module";
    load(second, {"Public LEFT As Long", "Public mid As Long"});
    EXPECT_EQ(listed("    x = MID(s, 1)"), "    x = mid(s, 1)") << "a declaration come into another module";
    // The removed module held the only declaration of mid, so the built-in spelling Mid returns
    // although no line of the remaining modules has changed.
    components->Remove(second);
    EXPECT_EQ(listed("    x = MID(s, 1)"), "    x = Mid(s, 1)") << "a module taken out of the project";
    // the module's own declarations, as its own edits leave them, come before the others'
    EXPECT_EQ(listed("    x = VAL(s)"), "    x = val(s)");
    m.code->DeleteLines(1);
    at = 2;
    EXPECT_EQ(listed("    x = VAL(s)"), "    x = vAL(s)");
}

TEST(ReadOnly, AnEditPassAsksTheFileOnce) {
    vbide_test::TempDir dir;
    // Works on a copy in a temporary directory, as the test changes the permissions of the module
    // file.
    vbide_test::CopyProject(dir);
    auto vbe = VBE::Create();
    auto project = vbe->Open(dir / "Proj.vbp");
    auto component = project->VBComponents()->Item("modMain");
    auto code = component->CodeModule();
    const auto file = component->FileNames(1);
    auto writable = [&](bool on) {
        std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                     on ? std::filesystem::perm_options::add : std::filesystem::perm_options::remove);
    };
    {
        const CodeModule::EditPass pass(*code);
        // This first edit goes through while the file can still be written, and that answer holds
        // until the pass leaves its scope, even though the permission is taken away in between.
        code->InsertLines(1, "' one");
        writable(false);
        EXPECT_EQ(ErrorOf([&] { code->InsertLines(1, "' two"); }), 0) << "the pass found the file writable";
    }
    EXPECT_EQ(ErrorOf([&] { code->InsertLines(1, "' three"); }), 40198) << "the next edit asks again";
    {
        // The answer may be no as well: the file is read-only when the passes begin, and giving
        // the permission back halfway does not let the next edit through. Nesting a second pass
        // inside the first does not bring on a fresh question either.
        const CodeModule::EditPass outer(*code);
        const CodeModule::EditPass inner(*code);
        EXPECT_EQ(ErrorOf([&] { code->InsertLines(1, "' four"); }), 40198);
        writable(true);
        EXPECT_EQ(ErrorOf([&] { code->InsertLines(1, "' five"); }), 40198);
    }
    EXPECT_EQ(ErrorOf([&] { code->InsertLines(1, "' six"); }), 0);
    EXPECT_EQ(code->Lines(1, 3), "' six\r\n' two\r\n' one");
}

TEST(ReadOnly, EveryChangeRaises40198AndChangesNothing) {
    vbide_test::TempDir dir;
    vbide_test::CopyProject(dir);
    auto vbe = VBE::Create();
    auto project = vbe->Open(dir / "Proj.vbp");
    auto component = project->VBComponents()->Item("modMain");
    auto code = component->CodeModule();
    std::filesystem::permissions(component->FileNames(1), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // Both the lines in memory and the bytes on disk are noted, because a refused edit could
    // damage either one without the other.
    const std::string before = code->Lines(1, code->CountOfLines());
    const std::string fileBefore = vbide_test::Bytes(component->FileNames(1));
    EXPECT_EQ(ErrorOf([&] { code->InsertLines(1, "' new"); }), 40198);
    EXPECT_EQ(ErrorOf([&] { code->DeleteLines(1); }), 40198);
    EXPECT_EQ(ErrorOf([&] { code->ReplaceLine(1, "x"); }), 40198);
    EXPECT_EQ(ErrorOf([&] { code->AddFromString("x"); }), 40198);
    EXPECT_EQ(ErrorOf([&] { code->CreateEventProc("Click", "cmdOK"); }), 40198);
    EXPECT_EQ(code->Lines(1, code->CountOfLines()), before);
    // A refused edit must not mark the component as changed. Save then has no edit of it to write,
    // and the bytes of the file are compared to confirm that.
    EXPECT_FALSE(component->IsDirty());
    project->Save();
    EXPECT_EQ(vbide_test::Bytes(component->FileNames(1)), fileBefore);

    // a checked-in component (marked read-only) behaves the same
    auto form = project->VBComponents()->Item("frmMain");
    // The mark alone is enough to refuse the edit; the permissions of the form's file have not
    // been changed here.
    form->SetReadOnlyMark(true);
    EXPECT_EQ(ErrorOf([&] { form->CodeModule()->InsertLines(1, "' x"); }), 40198);
}

TEST(Members, ModuleLevelMembersInDeclarationOrder) {
    ModuleFixture m("Option Explicit\n"
                    "Public Const A = 1, B As Long = 2\n"
                    "Private m_x As Long, m_y(1 To 3) As String\n"
                    "Dim d\n"
                    "Global g\n"
                    "Public WithEvents w As Form\n"
                    "Public Event Changed(ByVal n As Long)\n"
                    "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
                    "Private Type T\n    inner As Long\nEnd Type\n"
                    "Public Enum E\n    eOne\nEnd Enum\n"
                    "Public Property Get P() As Long\n    Dim local1\nEnd Property\n"
                    "Public Property Let P(v As Long)\nEnd Property\n"
                    "Friend Static Function F() As Long\nEnd Function\n"
                    "Sub S()\nEnd Sub");
    struct Expect {
        const char* name;
        vbext_MemberType type;
        vbext_Scope scope;
        bool isStatic;
        long line;
    };
    const Expect expected[] = {
        {"A", vbext_mt_Const, vbext_Public, false, 2},
        {"B", vbext_mt_Const, vbext_Public, false, 2},
        {"m_x", vbext_mt_Variable, vbext_Private, false, 3},
        {"m_y", vbext_mt_Variable, vbext_Private, false, 3},
        {"d", vbext_mt_Variable, vbext_Private, false, 4},
        {"g", vbext_mt_Variable, vbext_Public, false, 5},
        {"w", vbext_mt_Variable, vbext_Public, false, 6},
        {"Changed", vbext_mt_Event, vbext_Public, false, 7},
        {"GetTickCount", vbext_mt_Method, vbext_Private, false, 8},
        {"P", vbext_mt_Property, vbext_Public, false, 15},
        {"F", vbext_mt_Method, vbext_Friend, true, 20},
        {"S", vbext_mt_Method, vbext_Public, false, 22},
    };
    auto members = m.code->Members();
    // Stops the test on a wrong count, since the loop below uses the members' own count, from 1,
    // to index the expected array from 0.
    ASSERT_EQ(members->Count(), static_cast<long>(std::size(expected)));
    for (long i = 1; i <= members->Count(); ++i) {
        const auto& e = expected[i - 1];
        auto mem = members->Item(i);
        EXPECT_EQ(mem->Name(), e.name);
        EXPECT_EQ(mem->Type(), e.type) << e.name;
        EXPECT_EQ(mem->Scope(), e.scope) << e.name;
        EXPECT_EQ(mem->Static(), e.isStatic) << e.name;
        EXPECT_EQ(mem->CodeLocation(), e.line) << e.name;
    }
    // Lookup by name ignores case, like the lookup of procedures. A name that is not at module
    // level raises 9 instead of giving an empty result.
    EXPECT_EQ(members->Item("m_X")->CodeLocation(), 3);
    EXPECT_EQ(ErrorOf([&] { members->Item("local1"); }), 9);
}

TEST(Members, AProcedureEndsAtItsEndLineAloneWhateverItsOtherLinesHold) {
    // Text that reads "End Sub" in a string or a comment ends nothing; an End line with a line number, a
    // label or a comment ends its procedure: the variable after the last one is the module's.
    ModuleFixture m("Sub A()\n"
                    "    MsgBox \"End Sub\"\n"
                    "    x = 1 ' End Sub\n"
                    "    Dim inner1\n"
                    "End Sub ' note: done\n"
                    "Sub B()\n"
                    "    Debug.Print \"a: b\"\n"
                    "    Dim inner2: End Sub\n"
                    "Sub C()\n"
                    "10  End Sub\n"
                    "Sub D()\n"
                    "lbl: End Sub\n"
                    "Sub E()\n"
                    "    y = 2 ' End Sub: Dim inner3\n"
                    "    End Function\n"
                    "    End Sub\n"
                    "Dim after1");
    // The list shows errors in both directions. A procedure closed too early would let one of the
    // inner variables in, and one whose End was missed would swallow the titles after it or
    // after1. In E the End Function does not match the Sub, so the End Sub below it is the one
    // that closes.
    std::vector<std::string> names;
    for (const auto& member : *m.code->Members()) names.push_back(member->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "E", "after1"}));
}

// The member list read before an edit is not the one read after it: each edit of one line, of the same
// shape as before or not (one that keeps the procedure table as it is, read before the edit too), gives
// the members the code now declares.
TEST(Members, FollowEveryOneLineEdit) {
    struct Case {
        const char* label;
        const char* code;
        long line;
        const char* with;
        std::vector<std::string> names;
    };
    // The rows change names while the line numbers stay put, which is the kind of edit where an
    // old list still looks plausible: the count can be right and only a name out of date.
    const Case cases[] = {
        {"a variable renamed", "Dim a\nSub S()\nEnd Sub", 1, "Dim b", {"b", "S"}},
        {"a constant renamed", "Public Const A = 1\nSub S()\nEnd Sub", 1, "Public Const B = 1", {"B", "S"}},
        {"a procedure renamed", "Dim a\nSub S()\nEnd Sub", 2, "Sub T()", {"a", "T"}},
        {"a second variable on the line", "Dim a\nSub S()\nEnd Sub", 1, "Dim a, c", {"a", "c", "S"}},
        {"a declaration made a comment", "Dim a\nDim b", 1, "' Dim a", {"b"}},
        {"a comment made a declaration", "' Dim a\nDim b", 1, "Dim a", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ModuleFixture m(c.code);
        // Reading the list here is what gives the edit something to make stale. Without it the
        // list after the edit would be the first one built and the test would show nothing about
        // renewal.
        ASSERT_GT(m.code->Members()->Count(), 0);  // the list as the code stood, read before the edit
        (void)m.code->CountOfDeclarationLines();     // and the procedure table
        m.code->ReplaceLine(c.line, c.with);
        std::vector<std::string> names;
        for (const auto& member : *m.code->Members()) names.push_back(member->Name());
        EXPECT_EQ(names, c.names);
    }
}

TEST(CreateEventProc, AppendsTheEventProcedureAndGivesItsTitleLine) {
    ModuleFixture m("Option Explicit");
    long title = m.code->CreateEventProc("MouseDown", "cmdOK");
    EXPECT_EQ(title, 3);
    EXPECT_EQ(m.code->Lines(2, 4),
              "\r\nPrivate Sub cmdOK_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single)\r\n"
              "\r\nEnd Sub");
    EXPECT_EQ(m.code->ProcBodyLine("cmdOK_MouseDown", 0), title);
    // The same handler a second time raises 5 instead of adding a duplicate, and an event that the
    // control does not have gives the same number.
    EXPECT_EQ(ErrorOf([&] { m.code->CreateEventProc("MouseDown", "cmdOK"); }), 5);
    EXPECT_EQ(ErrorOf([&] { m.code->CreateEventProc("NoSuchEvent", "cmdOK"); }), 5);
    ModuleFixture empty;
    EXPECT_EQ(empty.code->CreateEventProc("Load", "Form"), 1);
}

}  // namespace
