// The readers of procedure headers, code and parameters over the fixture class.
#include <gtest/gtest.h>

#include "DocumentorFixture.h"
#include "documentor/modAutoDocumentor.h"
#include "codereaders/modGeneral.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vbide/Enums.h"

namespace {

using doctest::FixtureProject;
using namespace modAutoDocumentor;

// One row for each field reader and situation. The readers share a signature, so a function
// pointer lets a single test body run them all.
struct FieldCase {
    const char* label;
    std::string (*reader)(vbide::CodeModule&, std::string_view, long);
    const char* procedure;
    const char* title;  // the start of the declaration line
    const char* expected;
};

// Joining a continuation keeps its marker in the text: the lines "don't overflow" and "'* second
// line" become "don't overflow'* second line". An apostrophe inside the text does not end the
// field.
const FieldCase kFields[] = {
    {"Author", GetProceduresAuthor, "Add", "Public Function Add", "Jane Developer"},
    {"Date", GetProceduresDate, "Add", "Public Function Add", "12 Mar 2024"},
    {"Description keeps a quote inside the text, joins its continuation", GetProceduresDescription, "Add",
     "Public Function Add", "Adds two numbers and don't overflow'* second line"},
    {"Note joins the continuation marked with the comment character", GetProceduresNote, "Add",
     "Public Function Add", "First note'* note continued"},
    {"Called From keeps its quote", GetProceduresCalledFrom, "Add", "Public Function Add", "frmMain's button"},
    {"History joins its continuation", GetProceduresHistory, "Add", "Public Function Add", "Created'* Changed later"},
    {"Description of exactly * is empty", GetProceduresDescription, "LogAll", "Public Sub LogAll", ""},
    {"no header block", GetProceduresAuthor, "Broken", "Public Sub Broken", ""},
    {"no such field in the block", GetProceduresAuthor, "LogAll", "Public Sub LogAll", ""},
    {"a property's header", GetProceduresDescription, "Name", "Public Property Get Name()", "The name of the thing"},
};

class HeaderFields : public ::testing::TestWithParam<FieldCase> {};

// The start line is looked up from the title text, so a failure here points to the field reader
// and not to the search for the declaration.
TEST_P(HeaderFields, ReadFromTheBlockAboveTheDeclaration) {
    FixtureProject f;
    const FieldCase& c = GetParam();
    EXPECT_EQ(c.reader(f.Module(), c.procedure, f.LineOf(c.title)), c.expected);
    EXPECT_TRUE(f.reports.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Fields, HeaderFields, ::testing::ValuesIn(kFields), [](const auto& info) {
    std::string n;
    // GoogleTest does not accept spaces or punctuation in test names, so each such character
    // becomes an underscore, as in "no_header_block". The cast is needed because isalnum is
    // undefined for negative char values.
    for (const char* p = info.param.label; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

TEST(HeaderFields, StartLineZeroGivesEmptyWithoutReport) {
    FixtureProject f;
    EXPECT_EQ(GetProceduresAuthor(f.Module(), "Add", 0), "");
    EXPECT_EQ(GetProceduresHistory(f.Module(), "Add", 0), "");
    EXPECT_TRUE(f.reports.errors.empty());
}

// ProcStartLine counts the blank and comment lines above a procedure as part of it.
// GetProcedureRealStartLine moves from there down to the declaration line, which the field readers
// need as their starting point.
TEST(HeaderFields, StartLineFromTheRealStartLineSearch) {
    FixtureProject f;
    vbide::CodeModule& m = f.Module();
    const long start = modGeneral::GetProcedureRealStartLine(m, m.ProcStartLine("Add", vbide::vbext_pk_Proc), true);
    EXPECT_EQ(start, f.LineOf("Public Function Add"));
    EXPECT_EQ(GetProceduresAuthor(m, "Add", start), "Jane Developer");
}

// Two continued lines stand above the title: a directive whose second line is "B Then" and a
// comment whose second line is "and more". Neither may be taken for the declaration, and the type,
// return type and name are then all read from the line found.
TEST(HeaderFields, AProcedureBelowAContinuedDirectiveIsDocumentedByItsTitle) {
    FixtureProject f;
    vbide::CodeModule& m = f.Module();
    m.InsertLines(m.CountOfLines() + 1, "#If A Or _\r\n    B Then\r\n' about Foo & _\r\n  and more\r\nPublic Sub Foo()\r\nEnd Sub\r\n#End If");
    const long start = modGeneral::GetProcedureRealStartLine(m, m.ProcStartLine("Foo", vbide::vbext_pk_Proc), true);
    EXPECT_EQ(start, f.LineOf("Public Sub Foo"));
    EXPECT_EQ(modVBIDEFunctions::Find_Procedure_Type(m, start, true), "Sub");
    EXPECT_EQ(modVBIDEFunctions::Find_Procedure_Return_Type(m, start, true), "Nothing");
    EXPECT_EQ(modVBIDEFunctions::Find_Procedure_Name(m, start), "Foo");
    EXPECT_TRUE(f.reports.errors.empty());
}

// The note's second line is joined when its marker matches the stored comment character, so
// changing that to "#" cuts the note to its first line. The history's continuation is joined
// regardless of the setting.
TEST(HeaderFields, NoteWithAnotherCommentCharacterDoesNotJoin) {
    FixtureProject f;
    vb::SaveSetting(globals::AppName, "Options", "CoCh10", "#");
    EXPECT_EQ(GetProceduresNote(f.Module(), "Add", f.LineOf("Public Function Add")), "First note");
    EXPECT_EQ(GetProceduresHistory(f.Module(), "Add", f.LineOf("Public Function Add")), "Created'* Changed later");
}

// Reading five lines past the end fails inside the reader, which returns an empty string and adds
// one report. The report holds the arguments as text and the module's whole code, and it goes to
// the documentor's list, not to the error form.
TEST(HeaderFields, FailureIsReportedInTheDocumentorsList) {
    FixtureProject f;
    const long past = f.Module().CountOfLines() + 5;
    EXPECT_EQ(GetProceduresDate(f.Module(), "Add", past), "");
    ASSERT_EQ(f.reports.errors.size(), 1u);
    EXPECT_TRUE(f.reports.errors[0].Source.ends_with(".modAutoDocumentor.GetProceduresDate"));
    EXPECT_EQ(f.reports.data[0].Parameters, "strName - Add lngStartLine - " + std::to_string(past));
    EXPECT_EQ(f.reports.data[0].ModuleCode, f.Module().Lines(1, f.Module().CountOfLines()));
    EXPECT_TRUE(f.reports.errorForm.errors.empty());
}

// Name has both a Get and a Let, and the Get's line is returned. Count has no Get, so its Let is
// used. "Nam" is a mere prefix of Name and gives 0, like a name that does not exist.
TEST(PropertyStartLine, FirstKindFoundGetBeforeLetBeforeSet) {
    FixtureProject f;
    vbide::CodeModule& m = f.Module();
    // "Property Get Name" stands earlier in a comment and as the start of NameLength: neither is Name.
    EXPECT_EQ(GetPropertyRealStartLine(m, "Name"), f.LineOf("Public Property Get Name()"));
    EXPECT_EQ(GetPropertyRealStartLine(m, "Count"), f.LineOf("Public Property Let Count"));
    EXPECT_EQ(GetPropertyRealStartLine(m, "Item"), f.LineOf("Public Property Get Item"));
    EXPECT_EQ(GetPropertyRealStartLine(m, "Missing"), 0);
    EXPECT_EQ(GetPropertyRealStartLine(m, "Nam"), 0);
}

// The text begins with the blank line above the procedure, since the IDE counts that line as part
// of it, and ends without a line break. For Add the header block is included as well. An unknown
// name gives an empty string and one report.
TEST(ProcedureCode, IsTheProcedureAsTheIdeCountsIt) {
    FixtureProject f;
    vbide::CodeModule& m = f.Module();
    const std::string code = GetProceduresCodeFromCodeModule(m, "Total");
    EXPECT_EQ(code, "\r\nPublic Function Total() As Long\r\n    Total = mCount\r\nEnd Function");
    EXPECT_TRUE(GetProceduresCodeFromCodeModule(m, "Add").starts_with("\r\n'****"));
    EXPECT_EQ(GetProceduresCodeFromCodeModule(m, "NoSuch"), "");
    ASSERT_EQ(f.reports.errors.size(), 1u);
    EXPECT_EQ(f.reports.data[0].Parameters, "strName - NoSuch");
}

// A plain copy of a parameter record, so that whole lists can be compared with ==.
struct Param {
    std::string name, type, passing, optional;
    bool operator==(const Param&) const = default;
};
// GoogleTest uses this to print a record when a comparison fails. The last field is quoted so that
// an empty one can be seen.
std::ostream& operator<<(std::ostream& os, const Param& p) {
    return os << "(" << p.name << ", " << p.type << ", " << p.passing << ", \"" << p.optional << "\")";
}

// A null collection and an empty one both become an empty list, so comparisons made through this
// helper do not tell them apart.
std::vector<Param> Params(const std::shared_ptr<documentor::colParameters>& parameters) {
    std::vector<Param> out;
    if (!parameters) return out;
    for (const auto& p : *parameters)
        out.push_back({p->ParameterName, p->ParameterType, p->PassingType, p->ParameterOptional});
    return out;
}

TEST(ProcedureParameters, ReadFromTheFixtureProcedures) {
    FixtureProject f;
    vbide::CodeModule& m = f.Module();
    // Fetches a procedure's code and parses it in one step. A parameter with neither ByVal nor
    // ByRef reads as ByRef, one without an As clause has an empty type, and a default is written
    // as "Optional - 5". The comma inside the default "a, b" does not split the parameter.
    auto read = [&](std::string_view name) { return Params(GetProcedureParameters(GetProceduresCodeFromCodeModule(m, name))); };
    EXPECT_EQ(read("Add"), (std::vector<Param>{{"a", "Long", "ByVal", ""}, {"b", "Long", "ByVal", "Optional - 5"}}));
    EXPECT_EQ(read("LogAll"), (std::vector<Param>{{"prefix", "String", "ByVal", ""}, {"args()", "Variant", "ByRef", ""}}));
    EXPECT_EQ(read("Broken"), (std::vector<Param>{{"a", "Long", "ByVal", ""}, {"b", "Long", "ByVal", ""}}));
    EXPECT_EQ(read("Total"), std::vector<Param>{});
    EXPECT_EQ(read("Pieces"), (std::vector<Param>{{"x()", "String", "ByRef", ""},
                                                  {"single", "", "ByRef", ""},
                                                  {"s", "String", "ByRef", "Optional - \"a, b\""},
                                                  {"n", "", "ByRef", "Optional - 3"}}));
    EXPECT_TRUE(f.reports.errors.empty());
}

// The parser takes plain text, so these cases need no module. Text without a declaration gives no
// parameters.
TEST(ProcedureParameters, TextsWithoutOrAroundTheDeclaration) {
    EXPECT_EQ(Params(GetProcedureParameters("")), std::vector<Param>{});
    EXPECT_EQ(Params(GetProcedureParameters("' just a comment\r\nx = 1")), std::vector<Param>{});
    // A function with its return type followed directly by code is not joined with that code.
    EXPECT_EQ(Params(GetProcedureParameters("Function F(a As Long) As Long\r\nF = a")),
              (std::vector<Param>{{"a", "Long", "ByRef", ""}}));
    // An array return type does not end the list early.
    EXPECT_EQ(Params(GetProcedureParameters("Function G(ByRef v() As String) As String()")),
              (std::vector<Param>{{"v()", "String", "ByRef", ""}}));
    // Continuation lines with comments between them.
    EXPECT_EQ(Params(GetProcedureParameters("Sub H(a As Long, _ \r\n  b As Long) ' end")),
              (std::vector<Param>{{"a", "Long", "ByRef", ""}, {"b", "Long", "ByRef", ""}}));
}

TEST(EventParameters, JoinOnlyContinuationsAndKeepUnderscoresInNames) {
    FixtureProject f;
    vbide::CodeModule& m = f.Module();
    // The line is passed by reference and comes back as the last line of the event's statement. It
    // stays put for Changed, which fits on one line, and moves down to "Cancel As Boolean)" for
    // Progress. The underscore in Old_Value is part of a name and joins nothing.
    long line = f.LineOf("Public Event Changed");
    EXPECT_EQ(Params(GetEventProcedureParameters(m, "Changed", line)),
              (std::vector<Param>{{"Old_Value", "String", "ByVal", ""}, {"NewValue", "String", "ByRef", ""}}));
    EXPECT_EQ(line, f.LineOf("Public Event Changed"));

    line = f.LineOf("Event Progress");
    EXPECT_EQ(Params(GetEventProcedureParameters(m, "Progress", line)),
              (std::vector<Param>{{"Percent", "Long", "ByVal", ""}, {"Cancel", "Boolean", "ByRef", ""}}));
    EXPECT_EQ(line, f.LineOf("Cancel As Boolean)"));

    // A part of two words gives a record with empty fields.
    line = f.LineOf("Private Event Odd");
    EXPECT_EQ(Params(GetEventProcedureParameters(m, "Odd", line)), (std::vector<Param>{{"", "", "", ""}}));
    EXPECT_TRUE(f.reports.errors.empty());
}

TEST(EventParameters, ContinuationOnTheLastLineStopsAtTheModulesEnd) {
    auto vbe = vbide::VBE::Create();
    auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    auto component = project->VBComponents()->Add(vbide::vbext_ct_ClassModule);
    // The module's single line ends in a continuation mark with nothing after it. The reader must
    // stop there, leave the line at 1 and still return the parameter it has already seen.
    component->CodeModule()->InsertLines(1, "Event Stuck(ByVal a As Long, _");
    long line = 1;
    // Without a FixtureProject in this test, the reports are collected by an object of its own.
    doctest::DocumentorReports reports;
    auto parameters = GetEventProcedureParameters(*component->CodeModule(), "Stuck", line);
    EXPECT_EQ(line, 1);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->Count(), 1);
    EXPECT_TRUE(reports.errors.empty());
}

}  // namespace
