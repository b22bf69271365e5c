// Sorting the procedures of a module by name.
#include <algorithm>

#include "editing/modSortProcedures.h"
#include "platform/forms/Form.h"
#include "test_indenter_Fixture.h"

namespace linestest {
namespace {

using modSortProcedures::Do_Procedure_Sort;

// Runs Do_Procedure_Sort on modules of a test project and compares their lines before and after.
// Where only the set of lines matters, both sides pass through Sorted, which orders a copy and
// keeps duplicates, so a lost, added or altered line shows while a moved one does not. Other tests
// load small modules and compare the exact result, sorting a second time to see that nothing moves
// again. The sort rewrites the module in place, so a test that needs the old state reads it before
// the call.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

class SorterTest : public LinesTest {};

TEST_F(SorterTest, SortsByUpperCasedNameKeepingEveryLine) {
    vbide::CodeModule& m = Module("modSort");
    // A copy is taken now, because m refers to the live module that the sort rewrites.
    const auto before = LinesOf(m);
    Do_Procedure_Sort(m);
    const auto after = LinesOf(m);
    // Blank lines count here too: the sort of this module may move them but not add or drop one.
    EXPECT_EQ(Sorted(after), Sorted(before));
    // The order itself is checked against the stored text; Text(m) gets a final CR LF added for
    // that comparison.
    ExpectGolden(Text(m) + "\r\n", "modSort.sorted.txt");
    // the member attribute travels with its procedure
    const long title = [&] {
        // Module lines count from 1, so 0 is free to mean that no line starts with this title.
        for (long n = 1; n <= m.CountOfLines(); ++n)
            if (m.Lines(n, 1).starts_with("Public Property Get Value")) return n;
        return 0L;
    }();
    // The title is looked up after the sort, since its line number may have changed. The hidden
    // text is then read at the new place.
    EXPECT_NE(m.HiddenAfter(title).find("Value.VB_Description"), std::string::npos);
    // 0 is VB's default pointer, so no hourglass is left behind.
    EXPECT_EQ(forms::Screen().MousePointer(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SorterTest, EveryModuleOfTheProjectKeepsItsLines) {
    // Only the set of lines is compared for these modules, not their order. The name is streamed
    // into the failure message to tell which one went wrong.
    for (std::string_view name : {"modIndent", "modNumbers", "frmMain"}) {
        vbide::CodeModule& m = Module(name);
        const auto before = LinesOf(m);
        Do_Procedure_Sort(m);
        EXPECT_EQ(Sorted(LinesOf(m)), Sorted(before)) << name;
    }
}

TEST_F(SorterTest, ProceduresAreSortedWithinTheirDirectiveRegionsAndTheModuleEndStays) {
    // in and out are whole modules, one string per line without its line break.
    struct Case {
        const char* label;
        std::vector<std::string> in, out;
    };
    // Directives act as walls. In the first case Alpha and Zed change places above the region,
    // OldPlanA and OldPlanB inside it, and Beta stays below. Blank lines can change in number, so
    // in and out may differ in length: in the #Else case B and A stand close together, and the
    // result has a blank line between A and B. Where no declarations come first, the result opens
    // with an empty line.
    const Case cases[] = {
        {"a region compiled out keeps its own procedures; the lines outside it stay byte for byte",
         {"Option Explicit", "", "Sub Zed()", "End Sub", "", "Sub Alpha()", "End Sub", "", "#If False Then",
          "' the old plan", "Private Sub OldPlanB()", "End Sub", "", "Private Sub OldPlanA()", "End Sub", "#End If", "",
          "Sub Beta()", "End Sub"},
         {"Option Explicit", "", "Sub Alpha()", "End Sub", "", "Sub Zed()", "End Sub", "", "#If False Then",
          "Private Sub OldPlanA()", "End Sub", "", "' the old plan", "Private Sub OldPlanB()", "End Sub", "#End If", "",
          "Sub Beta()", "End Sub"}},
        {"#Else divides a region in two",
         {"Option Explicit", "#If VBA7 Then", "Sub B()", "End Sub", "Sub A()", "End Sub", "#Else", "", "Sub D()",
          "End Sub", "", "Sub C()", "End Sub", "#End If"},
         {"Option Explicit", "#If VBA7 Then", "Sub A()", "End Sub", "", "Sub B()", "End Sub", "#Else", "", "Sub C()",
          "End Sub", "", "Sub D()", "End Sub", "#End If"}},
        {"a continued directive is one line: every procedure stays below its last line, and a moved line keeps its bytes",
         {"Option Explicit", "", "#If Not (QUAY_SERVER Or _", "    QUAY_TEST) Then", "' client only",
          "Public Sub ZedClient(ByVal str As String)", "    Dim filter As String, step As Long", "    step = Len(str)",
          "End Sub", "", "Public Function AlphaClient() As String", "    AlphaClient = MID(\"a\", 1)", "End Function",
          "#End If"},
         {"Option Explicit", "", "#If Not (QUAY_SERVER Or _", "    QUAY_TEST) Then", "Public Function AlphaClient() As String",
          "    AlphaClient = MID(\"a\", 1)", "End Function", "", "' client only",
          "Public Sub ZedClient(ByVal str As String)", "    Dim filter As String, step As Long", "    step = Len(str)",
          "End Sub", "#End If"}},
        {"a procedure titled in the branches of a region moves with the region",
         {"Option Explicit", "", "#If VBA7 Then", "Public Function PtrOf(ByVal lngA As LongPtr) As LongPtr", "#Else",
          "Public Function PtrOf(ByVal lngA As Long) As Long", "#End If", "    PtrOf = lngA", "End Function", "",
          "Public Sub Calcular()", "End Sub"},
         {"Option Explicit", "", "Public Sub Calcular()", "End Sub", "", "#If VBA7 Then",
          "Public Function PtrOf(ByVal lngA As LongPtr) As LongPtr", "#Else", "Public Function PtrOf(ByVal lngA As Long) As Long",
          "#End If", "    PtrOf = lngA", "End Function"}},
        {"so does one whose branches hold statements after their titles",
         {"Option Explicit", "", "Public Function Zeta() As Long", "End Function", "", "#If SEC Then",
          "Public Function Beta(a, c)", "    a = c", "#Else", "Public Function Beta(a)", "    a = 2", "#End If",
          "    Beta = a", "End Function", "", "Public Function Alpha() As Long", "End Function"},
         {"Option Explicit", "", "Public Function Alpha() As Long", "End Function", "", "#If SEC Then",
          "Public Function Beta(a, c)", "    a = c", "#Else", "Public Function Beta(a)", "    a = 2", "#End If",
          "    Beta = a", "End Function", "", "Public Function Zeta() As Long", "End Function"}},
        {"the comment lines that go on with a declaration's comment, under it, stay with the declaration",
         {"Option Explicit", "Private mlngCount As Long       ' how many there are,",
          "                                ' counted on every call", "", "Sub B()", "End Sub", "", "Sub A()", "End Sub"},
         {"Option Explicit", "Private mlngCount As Long       ' how many there are,",
          "                                ' counted on every call", "", "Sub A()", "End Sub", "", "Sub B()", "End Sub"}},
        {"a directive inside a procedure moves with it",
         {"Sub B()", "#If DEBUG_BUILD Then", "    Debug.Print 1", "#End If", "End Sub", "", "Sub A()", "End Sub"},
         {"", "Sub A()", "End Sub", "", "Sub B()", "#If DEBUG_BUILD Then", "    Debug.Print 1", "#End If", "End Sub"}},
        {"the comment after the last End stays at the end of the module",
         {"Option Explicit", "", "Sub B()", "End Sub", "", "' about A", "Sub A()", "End Sub", "", "' the end", "' by hand"},
         {"Option Explicit", "", "' about A", "Sub A()", "End Sub", "", "Sub B()", "End Sub", "", "' the end", "' by hand"}},
        {"blank lines after the last End do not stay",
         {"Option Explicit", "", "Sub B()", "End Sub", "", "Sub A()", "End Sub", "", ""},
         {"Option Explicit", "", "Sub A()", "End Sub", "", "Sub B()", "End Sub"}},
    };
    vbide::CodeModule& m = Module("modSort");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The same module serves all cases, so its code is replaced before each sort.
        LoadCode(m, c.in);
        Do_Procedure_Sort(m);
        EXPECT_EQ(LinesOf(m), c.out);
        // The second sort is measured against the first result and not against c.out, so a case
        // with a wrong order does not fail this check as well.
        const auto once = LinesOf(m);
        Do_Procedure_Sort(m);
        EXPECT_EQ(LinesOf(m), once) << "a second sort changed the module";
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SorterTest, AModuleInOrderIsNotTouched) {
    vbide::CodeModule& m = Module("modSort");
    // The names differ in case on purpose. By character code B (66) comes before a (97), but
    // upper-cased A (65) comes before B (66), so this module is already in order. The two blank
    // lines at the end, which a sort that changes something drops, must then stay as well.
    SetCode(m, {"Option Explicit", "", "", "Sub a()", "End Sub", "", "", "", "Sub B()", "End Sub", "", ""});
    const std::string before = Text(m);
    Do_Procedure_Sort(m);
    EXPECT_EQ(Text(m), before);
}

TEST_F(SorterTest, AReadOnlyModuleGetsTheWarningAndStaysAsItWas) {
    MakeReadOnly(folder / "modSort.bas");
    vbide::CodeModule& m = Module("modSort");
    const std::string before = Text(m);
    Do_Procedure_Sort(m);
    EXPECT_EQ(Text(m), before);
    // Comparing the whole list also fails if the warning is shown twice.
    EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("modSort")});
    // The pointer has to be back to the default on the refused path too.
    EXPECT_EQ(forms::Screen().MousePointer(), 0);
}

TEST_F(SorterTest, AModuleWithoutDeclarationsBeginsWithTheEmptyLine) {
    vbide::CodeModule& m = Module("modSort");
    SetCode(m, {"Sub b()", "End Sub", "", "' about a", "Sub a()", "End Sub"});
    Do_Procedure_Sort(m);
    // The empty line on top was not in the input; it stands where declarations would be. The
    // comment above a travels with it.
    EXPECT_EQ(LinesOf(m), (std::vector<std::string>{"", "' about a", "Sub a()", "End Sub", "", "Sub b()", "End Sub"}));
}

}  // namespace
}  // namespace linestest
