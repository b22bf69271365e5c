// Procedure blocks of a module: where each procedure starts, its title, its length, which procedure a
// line belongs to, and where the declarations end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/code/Directives.h"
#include "test_project_Support.h"

using namespace vbide;
using vbide_test::ModuleFixture;

namespace {

struct ProcExpect {
    const char* name;
    long kind;
    long start, body, count;
};

// The procs must stand in module order, because the test walks them with a running line number and
// expects each one to begin where the one before it ended.
struct BlockCase {
    const char* label;
    const char* text;
    long declarationLines;
    std::vector<ProcExpect> procs;
};

const BlockCase kCases[] = {
    {"comments above titles and blank lines between",
     "Option Explicit\n"
     "Private m_x As Long          ' declaration\n"
     "\n"
     "' comment for Foo\n"
     "Public Sub Foo()\n"
     "End Sub\n"
     "\n"
     "' about X\n"
     "Public Property Get X() As Long\n"
     "End Property\n"
     "",
     2,
     {{"Foo", vbext_pk_Proc, 3, 5, 4}, {"X", vbext_pk_Get, 7, 9, 5}}},
    {"property Get and Let pair",
     "Private m_v As Long\n"
     "Public Property Get Value() As Long\n"
     "    Value = m_v\n"
     "End Property\n"
     "Public Property Let Value(ByVal v As Long)\n"
     "    m_v = v\n"
     "End Property",
     1,
     {{"Value", vbext_pk_Get, 2, 2, 3}, {"Value", vbext_pk_Let, 5, 5, 3}}},
    {"title continued over lines",
     "Option Explicit\n"
     "'adds\n"
     "Public Function Sum(ByVal a As Long, _\n"
     "                    ByVal b As Long) As Long\n"
     "    Sum = a + b\n"
     "End Function\n"
     "Private _\n"
     "  Sub Later()\n"
     "End Sub",
     1,
     {{"Sum", vbext_pk_Proc, 2, 3, 5}, {"Later", vbext_pk_Proc, 7, 7, 3}}},
    {"trailing comments and blank lines after the last procedure",
     "Sub A()\n"
     "End Sub\n"
     "' after A\n"
     "\n"
     "Static Function B() As Long\n"
     "End Function\n"
     "' trailing comment\n"
     "\n"
     "",
     0,
     {{"A", vbext_pk_Proc, 1, 1, 2}, {"B", vbext_pk_Proc, 3, 5, 7}}},
    {"empty module", "", 0, {}},
    {"declarations only",
     "Option Explicit\n"
     "Public g_A As Long\n"
     "#If DEBUG_ON Then\n"
     "#End If\n"
     "' trailing comment\n"
     "",
     4,
     {}},
    {"comments only", "' one\n\n' two", 0, {}},
    {"directive and Rem lines above the first procedure belong to it",
     "Dim x\n"
     "#Const Y = 1\n"
     "Rem about Set\n"
     "Friend Property Set Obj(o As Object)\n"
     "10 End Property",
     1,
     {{"Obj", vbext_pk_Set, 2, 4, 4}}},
    {"type and enum members named like keywords are members, not titles",
     "Private Type tBerth\n"
     "    sUB As Long\n"
     "    Function As Long\n"
     "    Type As Integer\n"
     "    Sub(1 To 3) As Byte\n"
     "End Type\n"
     "Public Enum eKind\n"
     "    Sub\n"
     "End Enum\n"
     "Private mlngAfter As Long\n"
     "Sub Main\n"
     "End Sub\n"
     "Public Function Area$(ByVal w As Long)\n"
     "End Function",
     10,
     {{"Main", vbext_pk_Proc, 11, 11, 2}, {"Area", vbext_pk_Proc, 13, 13, 2}}},
    {"titles in the branches of a directive region are one procedure, titled by the branch compiled",
     "Option Explicit\n"
     "#If VBA7 Then\n"
     "Public Function PtrOf(ByVal lngA As LongPtr) As LongPtr\n"
     "#Else\n"
     "Public Function PtrOf(ByVal lngA As Long) As Long\n"
     "#End If\n"
     "    PtrOf = lngA\n"
     "End Function\n"
     "#Const FAST = True\n"
     "#If Not (FAST Or _\n"
     "    SLOW) Then\n"
     "Sub Neither()\n"
     "#ElseIf FAST Then\n"
     "Sub Fast()\n"
     "#Else\n"
     "Sub Slow()\n"
     "#End If\n"
     "End Sub\n"
     "#If FAST Then\n"
     "Sub Quick()\n"
     "End Sub\n"
     "#End If",
     1,
     {{"PtrOf", vbext_pk_Proc, 2, 5, 7}, {"Fast", vbext_pk_Proc, 9, 14, 10}, {"Quick", vbext_pk_Proc, 19, 20, 4}}},
};

class ProcBlocks : public ::testing::TestWithParam<BlockCase> {};

// Beyond the single answers, this holds the table to a rule: declarations and blocks follow one
// another without gap or overlap. The lookups by name and the lookup by line are checked against
// the same expected rows, so the two ways into the table cannot drift apart.
TEST_P(ProcBlocks, StartBodyCountAndOwnerOfEveryLine) {
    const BlockCase& c = GetParam();
    ModuleFixture m(c.text);
    EXPECT_EQ(m.code->CountOfDeclarationLines(), c.declarationLines);
    // The first block has to start right below the declarations. For the first case next goes 3,
    // then 3 + 4 = 7, then 7 + 5 = 12, which is one past its 11 lines.
    long next = c.declarationLines + 1;
    for (const ProcExpect& p : c.procs) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(m.code->ProcStartLine(p.name, p.kind), p.start);
        EXPECT_EQ(m.code->ProcBodyLine(p.name, p.kind), p.body);
        EXPECT_EQ(m.code->ProcCountLines(p.name, p.kind), p.count);
        EXPECT_EQ(p.start, next) << "blocks tile the module";
        next = p.start + p.count;
    }
    // Without procedures the lines after the last declaration belong to nothing, so there is no
    // end to compare. The case with declarations only has 6 lines but 4 declaration lines: the
    // trailing comment and the empty last line are left over.
    if (!c.procs.empty()) {
        EXPECT_EQ(next, m.code->CountOfLines() + 1);
    }
    for (long line = 1; line <= m.code->CountOfLines(); ++line) {
        std::string expectName;
        // A line outside the blocks is expected to give an empty name and kind 0. Kind 0 is also
        // what a Sub or Function has, so it is the empty name that tells the two apart.
        long expectKind = 0;
        for (const ProcExpect& p : c.procs) {
            if (line >= p.start && line < p.start + p.count) {
                expectName = p.name;
                expectKind = p.kind;
            }
        }
        // No expectation is -1, so a call that leaves kind unset fails the comparison below
        // instead of passing on a leftover value.
        long kind = -1;
        EXPECT_EQ(m.code->ProcOfLine(line, kind), expectName) << "line " << line;
        EXPECT_EQ(kind, expectKind) << "line " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, ProcBlocks, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in the name
                             // of a parameterised test, so the label is rewritten: "empty module"
                             // becomes empty_module. Two labels that differ only in punctuation
                             // would collide, and names within a suite have to be unique.
                             std::string n;
                             for (const char* p = info.param.label; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// Gives the number of the vb::Error that f raises, or 0 when it returns normally, so an expected
// 35 also fails if nothing is raised. Other exception types are not caught here and fail the test
// that called it.
long ErrorOf(auto&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number;
    }
    return 0;
}

TEST(ProcLookup, UnknownNameOrWrongKindRaises35AndNamesIgnoreCase) {
    ModuleFixture m(kCases[0].text);
    EXPECT_EQ(m.code->ProcBodyLine("foo", vbext_pk_Proc), 5);
    EXPECT_EQ(ErrorOf([&] { m.code->ProcStartLine("Nope", vbext_pk_Proc); }), 35);
    // X is in the module, but under another kind. The lookup needs name and kind to match together
    // and does not fall back to the property Get.
    EXPECT_EQ(ErrorOf([&] { m.code->ProcStartLine("X", vbext_pk_Proc); }), 35);
    EXPECT_EQ(ErrorOf([&] { m.code->ProcCountLines("Foo", vbext_pk_Get); }), 35);
    EXPECT_EQ(ErrorOf([&] { m.code->ProcBodyLine("X", vbext_pk_Let); }), 35);
}

TEST(ProcLookup, ProcOfLineOutsideTheModuleRaises9) {
    ModuleFixture m("Sub A()\nEnd Sub");
    long kind = 0;
    EXPECT_EQ(ErrorOf([&] { m.code->ProcOfLine(0, kind); }), 9);
    EXPECT_EQ(ErrorOf([&] { m.code->ProcOfLine(3, kind); }), 9);
}

TEST(ProcLookup, TableFollowsEditsOfTheModule) {
    ModuleFixture m("Option Explicit\nSub A()\nEnd Sub");
    EXPECT_EQ(m.code->ProcStartLine("A", 0), 2);
    m.code->InsertLines(2, "Private m_x As Long\n\n' new\nSub B()\nEnd Sub");
    EXPECT_EQ(m.code->CountOfDeclarationLines(), 2);
    EXPECT_EQ(m.code->ProcStartLine("B", 0), 3);
    EXPECT_EQ(m.code->ProcStartLine("A", 0), 7);
    m.code->DeleteLines(3, 4);
    EXPECT_EQ(ErrorOf([&] { m.code->ProcStartLine("B", 0); }), 35);
    EXPECT_EQ(m.code->ProcStartLine("A", 0), 3);
}

TEST(ProcLookup, ReplacedLinesThatChangeTheShapeMoveTheBlocks) {
    ModuleFixture m("Dim a\n\nSub A()\n    x = 1\n    y = 2\nEnd Sub\n' about B\nSub B()\nEnd Sub");
    EXPECT_EQ(m.code->ProcStartLine("B", 0), 7);
    m.code->ReplaceLine(4, "    x = 3");  // same shape
    EXPECT_EQ(m.code->ProcStartLine("B", 0), 7);
    m.code->ReplaceLine(5, "End Sub");  // A now ends a line earlier
    EXPECT_EQ(m.code->ProcStartLine("B", 0), 6);
    m.code->ReplaceLine(2, "Dim b");  // a blank line becomes a declaration
    EXPECT_EQ(m.code->CountOfDeclarationLines(), 2);
    m.code->ReplaceLine(7, "Function C() As Long");  // the comment becomes a title
    long kind = 0;
    EXPECT_EQ(m.code->ProcOfLine(7, kind), "C");
    m.code->ReplaceLine(4, "    z = 1 _");  // continued onto the End line: A has no End left
    EXPECT_EQ(m.code->ProcCountLines("A", 0), 4);
    EXPECT_EQ(m.code->ProcStartLine("C", 0), 7);
}

TEST(ProcLookup, SingleLineAndNestedLookingTextIsNoProcedure) {
    // Declare statements, Event lines, Exit Sub and End Sub inside strings do not open or close blocks
    ModuleFixture m("Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
                    "Public Event Done()\n"
                    "Sub A()\n"
                    "    If x Then Exit Sub\n"
                    "    s = \"End Sub\"\n"
                    "End Sub");
    // The Declare and Event lines count as declarations although they contain Function and a
    // parameter list; a title read there would have left no declaration lines at all.
    EXPECT_EQ(m.code->CountOfDeclarationLines(), 2);
    EXPECT_EQ(m.code->ProcCountLines("A", 0), 4);
    EXPECT_EQ(ErrorOf([&] { m.code->ProcStartLine("GetTickCount", 0); }), 35);
}

// One random edit of the module: one to three lines taken out, or one to three lines of the pool put in
// (mostly its first three, harmless lines, so that most edits keep what the module keeps across them),
// often right after the declarations, where a tool puts a constant in.
void RandomEdit(CodeModule& code, std::mt19937& random, const std::vector<std::string>& pool) {
    const long n = code.CountOfLines();
    // Deleting needs more than three lines and takes at most three, so it cannot empty the module.
    // The second draw is skipped for a short module, which shifts the sequence of random numbers
    // but keeps it repeatable.
    if (n > 3 && random() % 2 == 0) {
        const long at = 1 + static_cast<long>(random() % static_cast<unsigned>(n));
        // The count is cut at the last line, since DeleteLines raises when its range runs past the
        // end. With n = 10 and at = 9, no more than 2 lines go.
        code.DeleteLines(at, std::min<long>(1 + static_cast<long>(random() % 3), n - at + 1));
        return;
    }
    std::string text;
    const int lines = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < lines; ++i) {
        // One draw in four picks from the whole pool, the others from its first three entries. A
        // pool handed in must therefore have at least three entries, the plain ones first.
        const std::size_t k = random() % 4 == 0 ? random() % pool.size() : random() % 3;
        text += (i ? "\n" : "") + pool[k];
    }
    const long declarations = code.CountOfDeclarationLines();
    // The other positions run from 1 to n + 1, where n + 1 appends. Taking the remainder by n + 1
    // also keeps the divisor from being 0 in an empty module.
    const long at = random() % 4 == 0 && declarations < n ? declarations + 1
                                                          : 1 + static_cast<long>(random() % static_cast<unsigned>(n + 1));
    code.InsertLines(at, text);
}

}  // namespace

// The table kept up to date across edits answers as one built afresh from the same text. Random edits
// from lines of every shape: inside and above procedures, titles, Ends, continuations, declarations.
TEST(ProcLookup, TableKeptAcrossEditsAgreesWithOneBuiltAfresh) {
    // Keep the first three entries plain, as RandomEdit favours them. Entries such as the trailing
    // underscore, the #If without its end and the opening of a Type change how the lines after
    // them read, which is where a partly updated table is most easily wrong.
    const std::vector<std::string> pool = {"", "' note", "    x = x + 1", "Dim q As Long", "Sub N()", "End Sub",
                                           "Function F() As Long", "End Function", "    y = 1 _", "' more _",
                                           "#If A Then", "Public Property Get P() As Long", "End Property",
                                           "    End If", "Private Type T", "End Type", "Enum E", "Rem: End Sub"};
    const std::string start =
        "Option Explicit\nPrivate m As Long\n\n' about A\nSub A()\n    a = 1\n    a = 2\nEnd Sub\n\n"
        "Sub B()\nEnd Sub\nSub C()\n    c = 1\nEnd Sub\n' trailing";
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing step
    // number can be reached again.
    std::mt19937 random(20261215);
    ModuleFixture m(start);
    for (int step = 0; step < 600; ++step) {
        m.code->CountOfDeclarationLines();  // the table is built before the edit
        RandomEdit(*m.code, random, pool);
        std::string text = m.code->CountOfLines() ? m.code->Lines(1, m.code->CountOfLines()) : "";
        // Lines joins with CR LF while the starting text uses bare LF; dropping the CR gives the
        // fresh module text of the same form.
        std::erase(text, '\r');
        ModuleFixture fresh(text);
        ASSERT_EQ(m.code->CountOfLines(), fresh.code->CountOfLines());
        ASSERT_EQ(m.code->CountOfDeclarationLines(), fresh.code->CountOfDeclarationLines()) << "step " << step;
        for (long line = 1; line <= m.code->CountOfLines(); ++line) {
            // The two start values differ, so kinds that neither call filled in would not compare
            // equal.
            long kind = -1, freshKind = -2;
            const std::string name = m.code->ProcOfLine(line, kind);
            ASSERT_EQ(name, fresh.code->ProcOfLine(line, freshKind)) << "step " << step << " line " << line;
            ASSERT_EQ(kind, freshKind);
            if (name.empty()) continue;
            // The pool can put in the same title several times. Looking up by name and kind then
            // checks as well that both tables settle on the same one of the duplicates.
            ASSERT_EQ(m.code->ProcBodyLine(name, kind), fresh.code->ProcBodyLine(name, kind)) << "step " << step;
            ASSERT_EQ(m.code->ProcCountLines(name, kind), fresh.code->ProcCountLines(name, kind)) << "step " << step;
        }
        if (m.code->CountOfLines() > 60) m = ModuleFixture(start);
    }
}

// The members kept across edits (those below lines that declare nothing moved with them) are the members
// of the same text read afresh from its file: names, kinds, scopes, locations and the attributes their
// hidden lines give. Random edits from lines of every shape, in a module whose members carry attribute
// lines above and inside their procedures.
TEST(ProcLookup, MembersKeptAcrossEditsAgreeWithOnesReadAfresh) {
    const std::vector<std::string> pool = {"", "' note", "    x = x + 1", "Dim q As Long", "Sub N()", "End Sub",
                                           "Function F() As Long", "End Function", "    y = 1 _", "' more _",
                                           "#If A Then", "Public Property Get P() As Long", "End Property",
                                           "Private Const K = 1", "Public Event Done()", "Private Type T",
                                           "End Type", "Rem: End Sub", "    Exit Sub", "Err:"};
    const std::string start =
        "Attribute VB_Name = \"M\"\r\nOption Explicit\r\nPublic Capacity As Long\r\n"
        "Attribute Capacity.VB_VarDescription = \"Tonnes\"\r\nPrivate m As Long\r\n\r\n' about A\r\n"
        "Public Sub A()\r\nAttribute A.VB_Description = \"Does A\"\r\n    a = 1\r\n    a = 2\r\nEnd Sub\r\n\r\n"
        "Public Property Get Item(ByVal i As Long) As Long\r\n    Item = i\r\nAttribute Item.VB_UserMemId = 0\r\n"
        "End Property\r\nSub B()\r\nEnd Sub\r\nFriend Function C(ByVal s As String, _\r\n"
        "                  ByVal t As String) As Long\r\n    c = 1\r\nEnd Function\r\n' trailing\r\n";
    vbide_test::TempDir dir;
    // Writes the module next to a project file of its own and opens that project. The name is a
    // parameter because the edited module stays open as M.bas while the fresh copy is written
    // under another name.
    const auto open = [&](const std::string& file, const std::string& bytes) {
        vbide_test::WriteBytes(dir / file, bytes);
        vbide_test::WriteBytes(dir / (file + ".vbp"), "Type=Exe\r\nModule=M; " + file + "\r\n");
        auto vbe = VBE::Create();
        vbe->Open(dir / (file + ".vbp"));
        return vbe;
    };
    // Flattens the list to one text line per member, so that a single comparison covers the number
    // of members, their order and their properties, and a failure prints both lists in full.
    const auto described = [](const CodeModule& code) {
        std::string out;
        for (const auto& m : *code.Members())
            out += m->Name() + " " + std::to_string(m->Type()) + " " + std::to_string(m->Scope()) + " " +
                   std::to_string(m->Static()) + " " + std::to_string(m->CodeLocation()) + " " + m->Description() +
                   " " + std::to_string(m->HelpContextID()) + " " + std::to_string(m->Hidden()) + "\n";
        return out;
    };
    std::mt19937 random(20261217);
    auto vbe = open("M.bas", start);
    for (int step = 0; step < 600; ++step) {
        // Fetched again in every step, because the end of the loop may have replaced vbe with a
        // newly opened project.
        auto component = vbe->VBProjects()->Item(1)->VBComponents()->Item(1);
        auto code = component->CodeModule();
        // the members read before the edit, most of the time, and the table built; edits come one after
        // the other between the readings too
        if (random() % 4 != 0) code->Members();
        code->CountOfDeclarationLines();
        RandomEdit(*code, random, pool);
        // Compares at steps 2, 5, 8 and so on, so up to three edits pile up on the kept members
        // before they are checked. The size check below is skipped along with the comparison.
        if (step % 3 != 2) continue;
        // FileText is used instead of Lines because the attribute lines are part of the file but
        // hidden from the module's numbered lines, and the descriptions come from them.
        const auto fresh = open("Fresh.bas", component->FileText());
        ASSERT_EQ(described(*code), described(*fresh->VBProjects()->Item(1)->VBComponents()->Item(1)->CodeModule()))
            << "step " << step << "\n" << component->FileText();
        if (code->CountOfLines() > 60) vbe = open("M.bas", start);
    }
}

namespace {

TEST(Directives, ConditionsAsTheCompilerReadsThem) {
    using code_Directives::Constants;
    // The constants come as one quoted text with colons between the pieces. The piece for Bad has
    // an unclosed parenthesis and is dropped without spoiling the two before it.
    const Constants constants = code_Directives::ParseConstants("\"DEBUG_BUILD = 1 : Edition = 2 : Bad = (\"");
    struct Case {
        const char* condition;
        bool readable;
        double value;
    };
    const Case cases[] = {
        {"VBA7", true, 0},  // nothing defines it: Empty
        {"DEBUG_BUILD", true, 1},
        {"debug_build = 1 And Edition > 1", true, -1},
        {"Not (QUAY_SERVER Or QUAY_TEST)", true, -1},
        {"Edition = 2 Xor True", true, 0},
        {"Edition * 3 - 1 = 5 Or False", true, -1},
        {"-2 ^ 2", true, -4},
        {"7 \\ 2 + 7 Mod 2", true, 4},
        {"\"Pro\" = \"Pro\"", true, -1},
        {"&H10 = 16", true, -1},
        {"((((((((((DEBUG_BUILD)))))))))) = Not Not 1", true, -1},
        {"Bad", true, 0},  // a piece that does not read is left out of the constants
        {"(DEBUG_BUILD", false, 0},
        {"\"Pro\" + 1", false, 0},
        {"1 / 0", false, 0},
        {"DEBUG_BUILD Then", false, 0},
    };
    for (const Case& c : cases) {
        code_Directives::Value v;
        EXPECT_EQ(code_Directives::Evaluate(c.condition, constants, v), c.readable) << c.condition;
        if (c.readable) {
            EXPECT_EQ(v.number, c.value) << c.condition;
        }
    }
    code_Directives::Value v;
    // Ten levels of parentheses are read in the table above; two hundred must be refused with
    // false, although the parentheses balance.
    EXPECT_FALSE(code_Directives::Evaluate(std::string(200, '(') + "1" + std::string(200, ')'), constants, v))
        << "nesting deeper than the reader goes";
}

TEST(Directives, TheProjectsConstantsChooseTheTitleOfAProcedure) {
    const char* text = "#If VBA7 Then\n"
                       "Public Function PtrOf(ByVal lngA As LongPtr) As LongPtr\n"
                       "#Else\n"
                       "Public Function PtrOf(ByVal lngA As Long) As Long\n"
                       "#End If\n"
                       "    PtrOf = lngA\n"
                       "End Function";
    ModuleFixture m(text);
    EXPECT_EQ(m.code->ProcBodyLine("PtrOf", vbext_pk_Proc), 4);
    ModuleFixture vba7;
    vba7.project->SetProjectValue("CondComp", "\"VBA7 = -1\"");
    std::vector<CodeModule::CodeLine> lines;
    for (const char* l : {"#If VBA7 Then", "Public Function PtrOf(ByVal lngA As LongPtr) As LongPtr", "#Else",
                                 "Public Function PtrOf(ByVal lngA As Long) As Long", "#End If", "End Function"}) {
        lines.emplace_back();
        lines.back().text = l;
    }
    vba7.code->Load(std::move(lines), CodeModule::LineEnd::CrLf);
    EXPECT_EQ(vba7.code->ProcBodyLine("PtrOf", vbext_pk_Proc), 2);
    EXPECT_EQ(vba7.code->ProcCountLines("PtrOf", vbext_pk_Proc), 6);
}

}  // namespace
