// The declaration records of a module's declarations section and of a procedure's Dim lines.
#include "IdeFixture.h"
#include "codereaders/modDeclarations.h"

using namespace modDeclarations;
using idetest::FixtureProject;

namespace {

// Checks how Visual Basic declarations become records: what the two readers collect from a
// module's declarations section and from a range of procedure lines, how one piece of a list
// splits into prefix, name and type, and how the collection answers by key and by position. The
// reader tests take a module from a new FixtureProject, in some cases insert source text, and
// compare the returned records with literal tables. A reader that finds nothing still returns a
// collection and a failed read returns null, so the pointer is asserted before it is used.
struct Expected {
    const char* prefix;
    const char* name;
    const char* type;
    const char* justPrefix;
};

TEST(ModuleDeclarations, EveryVariableOfTheDeclarationsSectionIsOneKeyedRecord) {
    FixtureProject fixture;
    auto declarations = Get_Module_Declarations(fixture.Module());
    // The rows below follow source order, because record i is fetched both by the key CStr(i) and
    // by position i, and both must give the same object.
    ASSERT_TRUE(declarations);
    // Constants, the Declare, the Type and its members, the Enum and "public x" (wrong case) give none.
    const Expected expected[] = {
        {"mstr", "Name", "String", "str"},     {"mlng", "Count", "Long", "lng"},
        {"gbln", "Ready", "Boolean", "bln"},   {"mdbl", "Total", "Double", "dbl"},
        {"mobj", "Timer", "clsTimer", "obj"},  {"ma", "Grid", "Long", "a"},
        {"", "Subject", "String", ""},
    };
    // This has to be an ASSERT: the loop runs to Count() and indexes expected[i - 1], so a longer
    // collection would read past the array.
    ASSERT_EQ(declarations->Count(), static_cast<long>(std::size(expected)));
    for (long i = 1; i <= declarations->Count(); ++i) {
        const Expected& e = expected[i - 1];
        const auto& record = declarations->Item(vb::CStr(i));
        SCOPED_TRACE(e.name);
        EXPECT_EQ(record, declarations->Item(i));
        EXPECT_EQ(record->Original_Prefix, e.prefix);
        // A module record starts with its updated prefix and name equal to the original ones. The
        // procedure reader differs: it leaves Updated_Prefix empty and capitalises Updated_Name.
        EXPECT_EQ(record->Updated_Prefix, e.prefix);
        EXPECT_EQ(record->Original_Name, e.name);
        EXPECT_EQ(record->Updated_Name, e.name);
        EXPECT_EQ(record->Variable_Type, e.type);
        // The scope letter is taken off the prefix: "mstr" gives "str", "gbln" gives "bln" and
        // "ma" gives "a".
        EXPECT_EQ(record->Just_Original_Prefix, e.justPrefix);
        EXPECT_EQ(record->Scope, "Module");
        EXPECT_EQ(record->Project, "Recognise");
        // Class stays empty in module records even for an object type such as clsTimer; only the
        // procedure reader fills it.
        EXPECT_EQ(record->Class, "");
    }
    EXPECT_TRUE(fixture.reported.errors.empty());
}

TEST(ModuleDeclarations, ATrailingCommentDoesNotSplitOrJoinTheList) {
    FixtureProject fixture;
    auto& module = fixture.Module("clsOrder");
    // An apostrophe starts a remark, so the comma in "two, three" ends no declaration and the
    // second apostrophe in "it's" opens nothing. The two lines give 2 + 1 = 3 records, numbered on
    // across the lines.
    module.InsertLines(2, "Private mstrName As String, mlngCount As Long ' two, three");
    module.InsertLines(3, "Private mlngTotal As Long ' it's the total");
    auto declarations = Get_Module_Declarations(module);
    ASSERT_TRUE(declarations);
    ASSERT_EQ(declarations->Count(), 3);
    EXPECT_EQ(declarations->Item("1")->Original_Name, "Name");
    EXPECT_EQ(declarations->Item("1")->Variable_Type, "String");
    EXPECT_EQ(declarations->Item("2")->Original_Prefix, "mlng");
    EXPECT_EQ(declarations->Item("2")->Original_Name, "Count");
    EXPECT_EQ(declarations->Item("2")->Variable_Type, "Long");
    EXPECT_EQ(declarations->Item("2")->Just_Original_Prefix, "lng");
    EXPECT_EQ(declarations->Item("3")->Variable_Type, "Long");
}

TEST(ModuleDeclarations, AModuleOfProceduresOnlyHasNone) {
    FixtureProject fixture;
    auto declarations = Get_Module_Declarations(fixture.Module("frmMenus"));
    // No declarations means an empty collection, not null; null is the answer to a failed read.
    ASSERT_TRUE(declarations);
    EXPECT_EQ(declarations->Count(), 0);
}

TEST(ProcedureDeclarations, DimLinesGiveUnkeyedRecordsWithNamingFallbacks) {
    FixtureProject fixture;
    auto& module = fixture.Module();
    long first = module.ProcStartLine("SubmitData", 0);
    // The last argument is the line after the last one to read: the start line plus the
    // procedure's line count.
    auto declarations = Get_Procedure_Declarations("MyProject", module, first, first + module.ProcCountLines("SubmitData", 0));
    ASSERT_TRUE(declarations);
    struct Row {
        const char* originalName;
        const char* updatedName;
        const char* prefix;
        const char* type;
        const char* project;
        const char* className;
    };
    // A name without a capital letter cannot be split, so the whole of it becomes the original
    // name and Updated_Name capitalises its first letter: "rs" gives "Rs". A Long named "i" is the
    // exception, with prefix "i", an empty original name and "Count" as the updated one. A dotted
    // type fills Project and Class from its two halves; any other type takes the project name
    // passed in and repeats the type as Class.
    const Row rows[] = {
        {"Message", "Message", "str", "String", "MyProject", "String"},
        {"", "Count", "i", "Long", "MyProject", "Long"},  // a loop counter
        {"rs", "Rs", "", "ADODB.Recordset", "ADODB", "Recordset"},
        {"counter", "Counter", "", "Long", "MyProject", "Long"},
    };
    ASSERT_EQ(declarations->Count(), static_cast<long>(std::size(rows)));
    long i = 1;
    for (const Row& row : rows) {
        const auto& record = declarations->Item(i++);
        SCOPED_TRACE(row.updatedName);
        EXPECT_EQ(record->Original_Name, row.originalName);
        EXPECT_EQ(record->Updated_Name, row.updatedName);
        EXPECT_EQ(record->Original_Prefix, row.prefix);
        EXPECT_EQ(record->Updated_Prefix, "");
        EXPECT_EQ(record->Variable_Type, row.type);
        EXPECT_EQ(record->Project, row.project);
        EXPECT_EQ(record->Class, row.className);
        EXPECT_EQ(record->Scope, "Procedure");
        EXPECT_EQ(record->Just_Original_Prefix, "");
    }
    // A string is looked up as a key and not converted to a position, so "1" raises although a
    // first record exists.
    EXPECT_THROW(declarations->Item("1"), vb::Error);  // no keys
}

TEST(ProcedureDeclarations, SpecialNamesAndTypes) {
    FixtureProject fixture;
    auto& module = fixture.Module("clsOrder");
    module.InsertLines(module.CountOfLines() + 1,
                       "    Dim i As String\r\n    Dim counter\r\n    Dim colItems As New Collection\r\n"
                       "    Dim strNames() As String, lngTotal As Long\r\n    ' Dim strOld As String\r\n"
                       "10  Dim dtmWhen As Date\r\n    Dim SaveList&, X%, i\r\n    Dim lngA As Long, _\r\n        lngB As Long");
    // The inserted text has nine lines, so its first one is CountOfLines() - 8.
    long first = module.CountOfLines() - 8;
    auto declarations = Get_Procedure_Declarations("P", module, first, module.CountOfLines() + 1);
    ASSERT_TRUE(declarations);
    // By line the records are 1, 1, 1, 2, 0 for the remark, 1, 3, and 2 for the continued Dim,
    // which makes 11. The positions used below follow that order.
    ASSERT_EQ(declarations->Count(), 11);
    EXPECT_EQ(declarations->Item(6)->Original_Name, "When");  // a numbered line
    // As a String, "i" is an ordinary name; only the Long of the previous test is taken as a loop
    // counter.
    EXPECT_EQ(declarations->Item(1)->Original_Name, "i");
    EXPECT_EQ(declarations->Item(1)->Updated_Name, "I");
    EXPECT_EQ(declarations->Item(1)->Original_Prefix, "");
    // a name in lower case without "As" is still the name
    EXPECT_EQ(declarations->Item(2)->Original_Name, "counter");
    EXPECT_EQ(declarations->Item(2)->Updated_Name, "Counter");
    EXPECT_EQ(declarations->Item(2)->Original_Prefix, "");
    EXPECT_EQ(declarations->Item(2)->Variable_Type, "Variant");
    // "New" stays part of the type, and of Class too when the type has no dot. With a dotted type
    // Class holds only the part after the dot.
    EXPECT_EQ(declarations->Item(3)->Variable_Type, "New Collection");
    EXPECT_EQ(declarations->Item(3)->Class, "New Collection");
    // Prefix and name are joined, so this checks that the parentheses are gone without fixing
    // where the split falls.
    EXPECT_EQ(declarations->Item(4)->Original_Prefix + declarations->Item(4)->Original_Name, "strNames");
    EXPECT_EQ(declarations->Item(5)->Original_Name, "Total");
    // a type-declaration character is the type, not part of the name
    EXPECT_EQ(declarations->Item(7)->Original_Name, "SaveList");
    EXPECT_EQ(declarations->Item(7)->Variable_Type, "Long");
    EXPECT_EQ(declarations->Item(8)->Original_Name, "X");
    EXPECT_EQ(declarations->Item(8)->Variable_Type, "Integer");
    EXPECT_EQ(declarations->Item(9)->Original_Name, "i");  // a Variant: no loop counter
    EXPECT_EQ(declarations->Item(9)->Variable_Type, "Variant");
    // a Dim continued on the next line declares what both lines name
    EXPECT_EQ(declarations->Item(10)->Original_Prefix + declarations->Item(10)->Original_Name, "lngA");
    EXPECT_EQ(declarations->Item(11)->Original_Prefix + declarations->Item(11)->Original_Name, "lngB");
    EXPECT_EQ(declarations->Item(11)->Variable_Type, "Long");
}

// Each record as "prefix|name|updated name|type|project|class@line", the line counted from the first
// line read.
std::string Records(const colDeclarations& declarations, const std::vector<long>& lines, long first) {
    std::string out;
    std::size_t k = 0;
    for (const auto& d : declarations) {
        if (!out.empty()) out += "; ";
        // A record without a line prints "?", so a list of lines that is too short shows up as a
        // text mismatch and not as a read out of range.
        out += d->Original_Prefix + "|" + d->Original_Name + "|" + d->Updated_Name + "|" + d->Variable_Type + "|" +
               d->Project + "|" + d->Class + "@" + (k < lines.size() ? std::to_string(lines[k] - first) : "?");
        ++k;
    }
    return out;
}

TEST(ProcedureDeclarations, StatementsAreReadAsTheLanguageReadsThem) {
    struct Case {
        const char* what;
        const char* code;
        const char* records;
    };
    const Case cases[] = {
        {"a bracketed name", "    Dim [my var] As Long", "|my var|My var|Long|P|Long@0"},
        {"a type character", "    Dim s$, lngN&", "|s|S|String|P|String@0; lng|N|N|Long|P|Long@0"},
        {"several names", "    Dim lngA As Long, astrB() As String, c",
         "lng|A|A|Long|P|Long@0; astr|B|B|String|P|String@0; |c|C|Variant|P|Variant@0"},
        {"Static", "    Static lngCalls As Long", "lng|Calls|Calls|Long|P|Long@0"},
        {"Const declares no variable", "    Const lngMax As Long = 5, strName = \"a, b\"", ""},
        {"WithEvents", "    Dim WithEvents tmrTick As clsTimer", "tmr|Tick|Tick|clsTimer|P|clsTimer@0"},
        {"As New", "    Dim colItems As New Collection, rs As New ADODB.Recordset",
         "col|Items|Items|New Collection|P|New Collection@0; |rs|Rs|New ADODB.Recordset|ADODB|Recordset@0"},
        {"bounds", "    Dim atypGrid(1 To 3, 5) As clsTimer, lngAfter As Long",
         "atyp|Grid|Grid|clsTimer|P|clsTimer@0; lng|After|After|Long|P|Long@0"},
        {"a fixed-length string", "    Dim strCode As String * 10", "str|Code|Code|String * 10|P|String * 10@0"},
        {"continued over lines", "    Dim _\r\n        lngA As _\r\n        ADODB.Recordset, lngB As Long\r\n    Dim lngC",
         "lng|A|A|ADODB.Recordset|ADODB|Recordset@0; lng|B|B|Long|P|Long@0; lng|C|C|Variant|P|Variant@3"},
        {"statements after \":\"", "    lngI = 0: Dim lngJ As Long: Static strK As String",
         "lng|J|J|Long|P|Long@0; str|K|K|String|P|String@0"},
        {"a \":\" in a string", "    strA = \"x: Dim lngNo As Long\": Dim lngYes As Long", "lng|Yes|Yes|Long|P|Long@0"},
        {"a label", "Again: Dim lngL As Long", "lng|L|L|Long|P|Long@0"},
        {"comments", "    Dim lngA As Long ' the count, and: Dim lngB\r\n    ' Dim lngOld As Long\r\n    Rem Dim lngOld2",
         "lng|A|A|Long|P|Long@0"},
        {"a comment goes on over \" _\"", "    ' an old line _\r\n    Dim lngGone As Long", ""},
        {"a Dim in a string", "    MsgBox \"Dim lngNo As Long\"", ""},
        {"ReDim", "    ReDim astrNames(5) As String", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own project, so text inserted by one case is not in the module of the
        // next and the error list starts empty.
        FixtureProject fixture;
        auto& module = fixture.Module("clsOrder");
        // Taken before the insertion, this is the line where the case's text will begin. The end
        // is computed after it, because the cases add between one and four lines.
        const long first = module.CountOfLines() + 1;
        module.InsertLines(first, c.code);
        std::vector<long> lines;
        // The optional last argument receives one module line number per record, in record order;
        // Records() subtracts first from it.
        auto declarations = Get_Procedure_Declarations("P", module, first, module.CountOfLines() + 1, &lines);
        ASSERT_TRUE(declarations);
        EXPECT_EQ(Records(*declarations, lines, first), c.records);
        EXPECT_TRUE(fixture.reported.errors.empty());
    }
}

TEST(ProcedureDeclarations, AReadPastTheModulesEndIsReportedAndGivesNoCollection) {
    FixtureProject fixture;
    auto& module = fixture.Module();
    // The start is already one past the last line, so the read fails. The reader does not let the
    // error out: it reports it and returns null.
    EXPECT_EQ(Get_Procedure_Declarations("P", module, module.CountOfLines() + 1, module.CountOfLines() + 2), nullptr);
    ASSERT_EQ(fixture.reported.errors.size(), 1u);
    EXPECT_TRUE(fixture.reported.errors[0].Source.ends_with(".modDeclarations.Get_Procedure_Declarations"));
}

TEST(DeclarationPieces, PrefixNameAndTypeOfOnePiece) {
    struct Case {
        const char* piece;
        const char* prefix;
        const char* name;
        const char* type;
    };
    // The prefix is the run of small letters before the first capital: "mstrName" gives "mstr" and
    // "Name". Without a capital everything is prefix and the name is empty, as for "counter"; the
    // procedure reader turns that into a name itself. A closing %, & or $ gives Integer, Long or
    // String, and a piece with neither such a character nor "As" is a Variant.
    const Case cases[] = {
        {"mstrName As String", "mstr", "Name", "String"},
        {"counter As Long", "counter", "", "Long"},
        {"Total", "", "Total", "Variant"},
        {"strBuffer As String * 10", "str", "Buffer", "String * 10"},
        {"mlngTotal As Long ' it's a remark", "mlng", "Total", "Long"},
        {"rs As ADODB.Recordset", "rs", "", "ADODB.Recordset"},
        {"X%", "", "X", "Integer"},
        {"mlngCount&", "mlng", "Count", "Long"},
        {"strNames$(1 To 3)", "str", "Names", "String"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        EXPECT_EQ(Extract_Prefix(c.piece), c.prefix);
        EXPECT_EQ(Extract_Name(c.piece), c.name);
        EXPECT_EQ(Extract_Type(c.piece), c.type);
    }
    std::string library = "keep", className;
    // "New" and the remark are dropped and the rest is split at the dot.
    Extract_Type_Parts("rs As New ADODB.Recordset ' x", library, className);
    EXPECT_EQ(library, "ADODB");
    EXPECT_EQ(className, "Recordset");
    // Set again because the call above overwrote it. A type without a dot leaves the library
    // argument as the caller set it.
    library = "keep";
    Extract_Type_Parts("strName As String", library, className);
    EXPECT_EQ(library, "keep");
    EXPECT_EQ(className, "String");
}

TEST(DeclarationRecords, KeysAreUniqueAndPositionsOneBased) {
    colDeclarations declarations;
    // The last argument is the optional key. The two records added next have none and are reached
    // by position or iteration.
    auto first = declarations.Add("Name", "Name", "mstr", "mstr", "String", "Module", "P", "", "str", "1");
    declarations.Add("A", "A", "", "", "Variant", "Procedure", "P", "", "");
    declarations.Add("B", "B", "", "", "Variant", "Procedure", "P", "", "");
    // A key that is already taken raises an error and adds nothing, so the count below is still 3.
    EXPECT_THROW(declarations.Add("C", "C", "", "", "Variant", "Module", "P", "", "", "1"), vb::Error);
    ASSERT_EQ(declarations.Count(), 3);
    EXPECT_EQ(declarations.Item("1"), first);
    EXPECT_EQ(first->Just_Original_Prefix, "str");
    EXPECT_EQ(declarations.Item(3)->Original_Name, "B");
    EXPECT_THROW(declarations.Item(4), vb::Error);
    // Removal closes the gap: "A" moves from position 2 to 1, and iteration keeps the order of
    // adding.
    declarations.Remove("1");
    EXPECT_EQ(declarations.Item(1)->Original_Name, "A");
    std::string names;
    for (const auto& record : declarations) names += record->Original_Name;
    EXPECT_EQ(names, "AB");
}

}  // namespace
