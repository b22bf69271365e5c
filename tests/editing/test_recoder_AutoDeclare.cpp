// Auto Declare: the variable at the caret declared from its naming prefix.
#include <unistd.h>

#include "EditingFixture.h"
#include "editing/modVBIDEFunctionsAutoDeclare.h"
#include "platform/forms/User.h"

namespace editingtest {
namespace {

using modVBIDEFunctions::Auto_Declare;

// Puts the caret on a name in modRecoder, runs Auto_Declare and compares the whole text. The
// name's prefix gives the type, and the layout of the procedure decides whether the variable joins
// a Dim line or gets a new one; a name with the module-level prefix goes to the declarations
// instead. Names that need no declaration must leave the text alone, some of them with a message
// that says why. Code has to fill the module before DeclareAfter can place the caret.
class AutoDeclareTest : public EditingTest {
protected:
    vbide::CodeModule& Code(const std::vector<std::string>& lines) {
        SetCode("modRecoder", lines);
        return Module("modRecoder");
    }
    // The caret right after the name that starts at `start` on that line.
    void DeclareAfter(long line, std::string_view name) {
        vbide::CodeModule& m = Module("modRecoder");
        const std::string text = m.Lines(line, 1);
        // Columns count from 1 and find counts from 0, hence the added 1. For strName after four
        // blanks this is 4 + 7 + 1 = 12. The first occurrence on the line is taken, and the name
        // must occur there.
        const long column = static_cast<long>(text.find(name) + name.size()) + 1;
        Activate("modRecoder", line, column);
        Auto_Declare();
    }
};

TEST_F(AutoDeclareTest, ANewDimLineGoesAfterTheBlankLineBelowTheTitle) {
    vbide::CodeModule& m = Code({"Sub A()", "", "    strName = \"x\"", "End Sub"});
    DeclareAfter(3, "strName");
    EXPECT_EQ(LinesOf(m), (std::vector<std::string>{"Sub A()", "", "Dim strName As String", "", "    strName = \"x\"",
                                                    "End Sub"}));
}

TEST_F(AutoDeclareTest, AShortDimLineTakesTheVariable) {
    vbide::CodeModule& m = Code({"Sub A()", "    Dim lngA As Long", "", "    strName = lngA ' note", "End Sub"});
    DeclareAfter(4, "strName");
    EXPECT_EQ(m.Lines(2, 1), "    Dim lngA As Long, strName As String");
    const std::string once = Text(m);
    DeclareAfter(4, "strName");  // declared now
    EXPECT_EQ(Text(m), once);
}

TEST_F(AutoDeclareTest, WhenEveryDimLineIsFullTheNewOneClosesTheLeadingDimBlock) {
    // With this option at 20 neither Dim line, 24 and 25 characters long, takes another variable.
    // The new Dim goes right below them, and the blank line under the title of Sub B must not
    // attract it.
    SetOption("CoNu11", "20");
    vbide::CodeModule& m = Code({"Sub A()", "    Dim lngFirst As Long", "    Dim lngSecond As Long", "    lngFirst = 1",
                                 "    strName = \"x\"", "End Sub", "", "Sub B()", "", "    x = 1", "End Sub"});
    DeclareAfter(5, "strName");
    EXPECT_EQ(LinesOf(m), (std::vector<std::string>{"Sub A()", "    Dim lngFirst As Long", "    Dim lngSecond As Long",
                                                    "Dim strName As String", "    lngFirst = 1", "    strName = \"x\"",
                                                    "End Sub", "", "Sub B()", "", "    x = 1", "End Sub"}));
}

TEST_F(AutoDeclareTest, AOneStatementPropertyGetsItsDimInsideIt) {
    Code({"Property Get P() As Long", "    P = lngValue", "End Property"});
    DeclareAfter(2, "lngValue");
    // With no blank line and no Dim to go by, the new line lands below the only statement but
    // still above End Property, so it stays inside the procedure.
    EXPECT_EQ(LinesOf(Module("modRecoder")),
              (std::vector<std::string>{"Property Get P() As Long", "    P = lngValue", "Dim lngValue As Long", "",
                                        "End Property"}));
}

TEST_F(AutoDeclareTest, AModuleLevelNameGoesAfterTheDeclarations) {
    vbide::CodeModule& m = Code({"Option Explicit", "Private mlngCount As Long", "", "Sub A()", "    mstrName = 1",
                                 "    mlngCount = 2", "End Sub"});
    DeclareAfter(5, "mstrName");
    EXPECT_EQ(m.Lines(3, 1), "Private mstrName As String");
    const std::string once = Text(m);
    DeclareAfter(7, "mlngCount");  // declared already
    EXPECT_EQ(Text(m), once);
}

TEST_F(AutoDeclareTest, NamesWithoutAKnownPrefixAndTitlesChangeNothing) {
    // Each line fails for a different reason: parameters in a title and in its continued line, a
    // name without a capital, an unknown prefix, a name inside a comment, an empty line, and a
    // name whose capital comes first and leaves no prefix.
    vbide::CodeModule& m = Code({"Public Function F(strA As String, _", "    strB As String) As Long", "    total = 1",
                                 "    xyzValue = 2", "    ' strNote", "", "    MyValue = 3", "End Function"});
    const std::string before = Text(m);
    DeclareAfter(1, "strA");
    DeclareAfter(2, "strB");
    DeclareAfter(3, "total");
    DeclareAfter(4, "xyzValue");
    DeclareAfter(5, "strNote");
    // The empty line holds no name for DeclareAfter to look up, so the caret is placed directly.
    Activate("modRecoder", 6, 1);
    Auto_Declare();
    DeclareAfter(7, "MyValue");
    EXPECT_EQ(Text(m), before);
}

// The language's own reading decides what is declared: a module-level variable or a public one of another
// module is declared already (a local of its name would hide it), and neither a member after a dot nor a
// named argument's name is a variable of the procedure.
TEST_F(AutoDeclareTest, WhatTheLanguageFindsDeclaredElsewhereGetsNoLocal) {
    vbide::CodeModule& m = Code({"Option Explicit", "Private strTitle As String", "Public strUser As String", "",
                                 "Sub A()", "    strTitle = strUser", "    mobjThing.strCaption = \"x\"",
                                 "    Show lngTimes:=2", "    Debug.Print \"strQuoted\"", "End Sub", "",
                                 "Sub Show(lngTimes As Long)", "End Sub"});
    // strUser is declared in modRecoder and used here in a second module, which the end of this
    // test needs.
    SetCode("clsRecoder", {"Option Explicit", "", "Private Sub Class_Initialize()", "    strUser = \"me\"", "End Sub"});
    const std::string before = Text(m);
    const struct {
        long line;
        const char* name;
        const char* why;
    } cases[] = {
        {6, "strTitle", "strTitle is declared already"},
        {6, "strUser", "strUser is declared already"},
        {7, "strCaption", "strCaption is a member of the object before its dot, no variable"},
        {8, "lngTimes", "lngTimes is a named argument's name, no variable"},
        {9, "strQuoted", "Auto Declare declares the variable at the caret: there is no name at it"},
    };
    for (const auto& c : cases) {
        DeclareAfter(c.line, c.name);
        // The refusal comes as a nothing-to-do message and not as a prompt, which is why Prompts()
        // must still be empty at the end.
        EXPECT_EQ(forms::TakeNothingToDo(), c.why) << c.name;
    }
    EXPECT_EQ(Text(m), before);

    vbide::CodeModule& c = Module("clsRecoder");
    const std::string other = Text(c);
    c.CodePane()->Show();
    // DeclareAfter works only on modRecoder, so the caret is set by hand: four blanks and seven
    // letters put the end of strUser at column 12.
    c.CodePane()->SetSelection(4, 12, 4, 12);
    Auto_Declare();
    EXPECT_EQ(Text(c), other) << "strUser is modRecoder's public variable";
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(AutoDeclareTest, AReadOnlyModuleShowsTheWarning) {
    vbide::CodeModule& m = Code({"Sub A()", "", "    strName = \"x\"", "End Sub"});
    Component("modRecoder").SetReadOnlyMark(true);
    const std::string before = Text(m);
    DeclareAfter(3, "strName");
    EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("modRecoder")});
    EXPECT_EQ(Text(m), before);
}

TEST(AutoDeclareText, TheIdentifierAtAColumn) {
    using modVBIDEFunctions::GetAlphaNumericCharactersFromPosition;
    // Counted from zero, strName spans offsets 4 to 11, so a position at either edge finds the
    // whole name just as one inside it does. A position past the end of the text gives an empty
    // string.
    EXPECT_EQ(GetAlphaNumericCharactersFromPosition("x = strName ", 11), "strName");
    EXPECT_EQ(GetAlphaNumericCharactersFromPosition("x = strName", 6), "strName");
    EXPECT_EQ(GetAlphaNumericCharactersFromPosition("x = strName", 4), "strName");
    EXPECT_EQ(GetAlphaNumericCharactersFromPosition("a_b1+c", 2), "a_b1");
    EXPECT_EQ(GetAlphaNumericCharactersFromPosition("abc", 9), "");
    // The result counts from 1, and 0 means no capital. The 4 for strName leaves the three letters
    // str before it as the prefix.
    EXPECT_EQ(modVBIDEFunctions::FirstCapitalLetter("strName"), 4);
    EXPECT_EQ(modVBIDEFunctions::FirstCapitalLetter("lower"), 0);
}

}  // namespace
}  // namespace editingtest
