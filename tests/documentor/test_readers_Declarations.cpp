// The readers of enums, user-defined types, events, constants, properties and module variables over the
// fixture class, and the documentation records they fill.
#include <gtest/gtest.h>

#include <set>

#include "DocumentorFixture.h"
#include "documentor/modAutoDocumentor.h"
#include "documentor/modVBIDEFunctionsProperties.h"

namespace {

using doctest::FixtureProject;
using namespace modAutoDocumentor;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Turns each record into a pair in the collection's own order, so one comparison checks the number
// of records, their order and both fields. The elements are pointers, and f receives the record
// itself.
template <class Collection, class F>
Pairs Collect(const Collection& c, F f) {
    Pairs out;
    for (const auto& r : c) out.push_back(f(*r));
    return out;
}

TEST(Enums, BlocksInSourceOrderWithTheirOwnMembers) {
    FixtureProject f;
    auto enums = GetEnums(f.Module());
    ASSERT_NE(enums, nullptr);
    EXPECT_EQ(Collect(*enums, [](const documentor::clsEnum& e) { return std::pair(e.Name, e.Scope); }),
              (Pairs{{"eColour", "Public"}, {"eSize", "Public"}, {"eEmpty", "Private"}}));
    // Item counts from 1, so members(1) belongs to eColour and members(2) to eSize. Values stay as
    // source text: Blue gives "Red + Green", not a computed number.
    auto members = [&](long i) {
        return Collect(*enums->Item(i)->Members,
                       [](const documentor::clsMember& m) { return std::pair(m.Name, m.MemberValue); });
    };
    // Trailing comments and comment-only lines are left out; the first "=" splits.
    EXPECT_EQ(members(1), (Pairs{{"Red", "1"}, {"Green", "2"}, {"Blue", "Red + Green"}, {"Mixed", "1 = 1"}, {"Plain", ""}}));
    EXPECT_EQ(members(2), (Pairs{{"Small", ""}}));
    // An enum without members still has a collection, with a count of 0, so its Members can be
    // used without a null check.
    EXPECT_EQ(enums->Item(3)->Members->Count(), 0);
    EXPECT_TRUE(f.reports.errors.empty());
}

// Array bounds stay with the name and a fixed length stays with the type: "Values(1 To 5)" is a
// Long and Name is a "String * 10". A member without an As clause gets an empty type.
TEST(UDTs, MembersKeepBoundsAndFixedLengths) {
    FixtureProject f;
    auto types = GetUDTs(f.Module());
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(Collect(*types, [](const documentor::clsUDT& t) { return std::pair(t.Name, t.Scope); }),
              (Pairs{{"tPoint", "Public"}, {"tRecord", "Private"}}));
    auto members = [&](long i) {
        return Collect(*types->Item(i)->UDTMembers,
                       [](const documentor::clsUDTMember& m) { return std::pair(m.Name, m.MemberType); });
    };
    // members named like keywords ("sUB", "Function", "Type") are members, not titles or new types
    EXPECT_EQ(members(1), (Pairs{{"X", "Long"}, {"Y", "Long"}, {"sUB", "Long"}, {"Function", "Long"}, {"Type", "Integer"}}));
    EXPECT_EQ(members(2), (Pairs{{"Name", "String * 10"}, {"Values(1 To 5)", "Long"}, {"Untyped", ""}}));
}

// These helpers work on a single line of text and need no module. Outer spaces are dropped and the
// line is split at "=" or at " As ". The spaces and the "To" inside "(1 To 5)" do not split it,
// and a line without the separator gives an empty second half.
TEST(MemberSplit, NamesAndValuesOfOneLine) {
    EXPECT_EQ(GetEnumName("  Red = 1  "), "Red");
    EXPECT_EQ(GetEnumValue("  Red = 1  "), "1");
    EXPECT_EQ(GetEnumValue("Plain"), "");
    EXPECT_EQ(GetUDTName(" Values(1 To 5) As Long"), "Values(1 To 5)");
    EXPECT_EQ(GetUDTType(" Values(1 To 5) As Long"), "Long");
    EXPECT_EQ(GetUDTType("Untyped"), "");
}

TEST(Events, ScopesAndParametersFromTheMemberList) {
    FixtureProject f;
    auto events = GetEvents(f.Module());
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(Collect(*events, [](const documentor::clsEvent& e) { return std::pair(e.Name, e.Scope); }),
              (Pairs{{"Changed", "Public"}, {"Progress", "Public"}, {"Odd", "Private"}}));
    // Item 2 is Progress, whose declaration runs over more than one line. Finding Cancel shows
    // that the parameters are read past the first line.
    EXPECT_EQ(events->Item(2)->Parameters->Count(), 2);
    EXPECT_EQ(events->Item(2)->Parameters->Item(2)->ParameterName, "Cancel");
}

// A constant without a scope keyword reads as Private. Global has no scope text and gives an empty
// string, yet its value is still read.
TEST(Constants, ScopeAndValue) {
    FixtureProject f;
    vbide::CodeModule& m = f.Module();
    struct Case {
        const char* line;
        const char* scope;
        const char* value;
    };
    const Case cases[] = {
        {"Private Const MAX_ITEMS", "Private", "100"},
        {"Public Const APP_TITLE", "Public", "Readers"},
        {"Const BARE", "Private", "1"},
        {"Global Const OLD_STYLE", "", "2"},
    };
    for (const Case& c : cases) {
        const long line = f.LineOf(c.line);
        EXPECT_EQ(GetConstantsScope(m, line), c.scope) << c.line;
        EXPECT_EQ(GetConstantsValue(m, line), c.value) << c.line;
    }
}

// A value that is one string literal loses its outer quotes, and doubled quotes inside it become
// single ones. An apostrophe inside the literal is text, while the one after it starts a comment.
// An expression such as "a" & "b" is kept as written, quotes included.
TEST(Constants, QuotedValuesKeepTheirApostrophes) {
    auto vbe = vbide::VBE::Create();
    auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    auto component = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
    auto& m = *component->CodeModule();
    m.InsertLines(1, "Const A = \"It's\" ' owned\r\nConst B = \"say \"\"hi\"\"\"\r\nConst C = \"a\" & \"b\"\r\nConst D = 1, E = 2");
    EXPECT_EQ(GetConstantsValue(m, 1), "It's");
    EXPECT_EQ(GetConstantsValue(m, 2), "say \"hi\"");
    EXPECT_EQ(GetConstantsValue(m, 3), "\"a\" & \"b\"");
    EXPECT_EQ(GetConstantsValue(m, 4), "1, E = 2");
}

// A code that has no text, such as project type 4 or scope 0, gives an empty string instead of an
// error.
TEST(CodeTexts, ProjectTypesAndScopes) {
    EXPECT_EQ(GetProjectTypeText(0), "Standard Exe");
    EXPECT_EQ(GetProjectTypeText(2), "ActiveX Dll");
    EXPECT_EQ(GetProjectTypeText(4), "");
    EXPECT_EQ(GetScopeText(3), "Friend");
    EXPECT_EQ(GetScopeText(0), "");
}

// One property name with the answer expected from each reader. An empty declarations text stands
// for a name the module does not have.
struct PropertyCase {
    const char* name;
    const char* declarations;
    const char* scope;
    bool errorHandler;
    const char* type;  // of the first property procedure
    const char* description;
};

// ReadOnlyValue, WriteOnlyValue and Hidden have both a Get and a Let, just as Name does, but their
// access differs. Access therefore cannot be worked out from which procedures exist.
const PropertyCase kProperties[] = {
    {"Name", "Get/Let", "Read Write", true, "String", "The name of the thing"},
    {"ReadOnlyValue", "Get/Let", "Read Only", false, "String()", ""},
    {"WriteOnlyValue", "Get/Let", "Write Only", false, "Long", ""},
    {"Hidden", "Get/Let", "Private", false, "Long", ""},
    {"Lonely", "Get", "Read Only", false, "String", ""},
    {"Count", "Let", "Write Only", false, "Long", ""},
    {"Item", "Get/Set", "Read Write", false, "Collection", ""},
    {"NameLength", "Get", "Read Only", false, "Integer", ""},
    {"Missing", "", "", false, "", ""},
};

// The parameterized tests run as the suite Fixture/Properties, so the plain tests named Properties
// further down form a suite of their own.
class Properties : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(Properties, DefinitionAccessHandlerTypeAndDescription) {
    FixtureProject f;
    vbide::CodeModule& m = f.Module();
    const PropertyCase& c = GetParam();
    EXPECT_EQ(modVBIDEFunctions::GetPropertyDeclarations(m, c.name, true), c.declarations);
    EXPECT_EQ(modVBIDEFunctions::GetPropertiesScope(m, c.name, true), c.scope);
    EXPECT_EQ(modVBIDEFunctions::DoesPropertyUseErrorHandler(m, c.name, true), c.errorHandler);
    EXPECT_EQ(modVBIDEFunctions::GetPropertiesDescription(m, c.name, true), c.description);
    // The type reader takes a line, not a name. For Missing the start line is 0, so the type check
    // is skipped.
    if (const long line = GetPropertyRealStartLine(m, c.name)) {
        EXPECT_EQ(modVBIDEFunctions::FindPropertiesType(m, line, true), c.type);
    }
    EXPECT_TRUE(f.reports.errors.empty());
}

// GoogleTest accepts letters, digits and underscores in these names and needs them to be unique,
// so a new row's property name must meet both conditions.
INSTANTIATE_TEST_SUITE_P(Fixture, Properties, ::testing::ValuesIn(kProperties),
                         [](const auto& info) { return std::string(info.param.name); });

// The line passed in decides which procedure of the property is read. A Let or Set has no return
// type of its own, so the type comes from the value it receives.
TEST(Properties, TypeOfALetIsItsValueParameters) {
    FixtureProject f;
    vbide::CodeModule& m = f.Module();
    EXPECT_EQ(modVBIDEFunctions::FindPropertiesType(m, f.LineOf("Public Property Let Name"), true), "String");
    EXPECT_EQ(modVBIDEFunctions::FindPropertiesType(m, f.LineOf("Public Property Let WriteOnlyValue"), true), "Long");
    EXPECT_EQ(modVBIDEFunctions::FindPropertiesType(m, f.LineOf("Public Property Set Item"), true), "Collection");
}

// The same call gives "The name of the thing" in the table above. With "#" stored as the comment
// character, the fixture's header lines no longer match and the result is empty.
TEST(Properties, DescriptionMarkerFollowsTheCommentCharacter) {
    FixtureProject f;
    vb::SaveSetting(globals::AppName, "Options", "CoCh10", "#");
    EXPECT_EQ(modVBIDEFunctions::GetPropertiesDescription(f.Module(), "Name", true), "");
}

TEST(ModuleVariables, TypeOfEachPartOfItsStatement) {
    FixtureProject f;
    vbide::CodeModule& m = f.Module();
    Pairs got;
    // Members also holds the module's other declarations, so the loop picks out the variables. The
    // type text keeps New and fixed lengths, as in "New Collection" and "String * 20".
    for (const auto& member : *m.Members())
        if (member->Type() == vbide::vbext_mt_Variable)
            got.emplace_back(member->Name(), modVBIDEFunctions::GetModuleVariableType(m, *member, false));
    EXPECT_EQ(got, (Pairs{{"mCount", "Long"},
                          {"mName", "String"},
                          {"mItems", "New Collection"},
                          {"mVariant", "Variant"},
                          {"mTitle", "String * 20"},
                          {"mWide", "Double"},
                          {"mNameLength", "Integer"},
                          {"mLonely", "String"}}));
    EXPECT_TRUE(f.reports.errors.empty());
    EXPECT_TRUE(f.reports.errorForm.errors.empty());
}

TEST(ModuleVariables, StatementOfALineAccountsForContinuations) {
    FixtureProject f;
    vbide::CodeModule& m = f.Module();
    const std::string text = m.Lines(1, m.CountOfDeclarationLines());
    const long wide = f.LineOf("Private mWide As _");
    EXPECT_EQ(modVBIDEFunctions::GetLineAccountingForContinuations(m, text, wide, "mWide", true),
              "Private mWide As     Double");
    EXPECT_EQ(modVBIDEFunctions::GetLineAccountingForContinuations(m, text, wide + 1, "mWide", true),
              "Private mWide As     Double");
    EXPECT_EQ(modVBIDEFunctions::GetLineAccountingForContinuations(m, text, 0, "mLonely", true),
              "Private mLonely As String");
    EXPECT_EQ(modVBIDEFunctions::GetLineAccountingForContinuations(m, text, 0, "NotThere", true), "");
}

// Each case puts a misleading mention of the name, or a continued statement, above the fixture's
// own declarations. Joining removes the underscore but keeps the space before it and the next
// line's indent: "Long, _" followed by four spaces and "mNamed" gives five spaces between them. In
// the last case the letters differ in case, so nothing is found.
TEST(ModuleVariables, TheNamesStatementIsWhereItStandsAsANameOfTheCode) {
    struct Case {
        const char* what;
        const char* above;  // lines put in at the module's top
        const char* name;
        const char* statement;
    };
    const Case cases[] = {
        {"a comment", "' mLonely keeps the name", "mLonely", "Private mLonely As String"},
        {"a comment after code", "Private mOther As Long ' not mLonely", "mLonely", "Private mLonely As String"},
        {"a string", "Private Const cLonely = \"mLonely\"", "mLonely", "Private mLonely As String"},
        {"a comment that goes on over \" _\"", "' old: _\r\nPrivate mLonely As Long", "mLonely",
         "Private mLonely As String"},
        {"a continuation line", "Private mFirst As Long, _\r\n    mNamed As String", "mNamed",
         "Private mFirst As Long,     mNamed As String"},
        {"another case of the letters", "Private MLONELY2 As Long", "mLonely2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case keeps the lines inserted by one case out of the next.
        FixtureProject f;
        vbide::CodeModule& m = f.Module();
        m.InsertLines(1, c.above);
        // The text is read after the insertion, because it has to agree with the module's current
        // lines.
        const std::string text = m.Lines(1, m.CountOfDeclarationLines());
        EXPECT_EQ(modVBIDEFunctions::GetLineAccountingForContinuations(m, text, 0, c.name, true), c.statement);
        EXPECT_TRUE(f.reports.errors.empty());
    }
}

TEST(Records, ChildCollectionsAreSharedAndKeysAreKept) {
    documentor::colEnums enums;
    EXPECT_EQ(enums.Count(), 0);
    auto members = std::make_shared<documentor::colMembers>();
    auto first = enums.Add("eOne", "Public", members);
    enums.Add("eTwo", "Private", nullptr, "two");
    // The member is added after the enum was stored, and it is still visible through the enum
    // because both hold the same collection.
    members->Add("A", "1");
    EXPECT_EQ(enums.Item(1)->Members->Count(), 1);
    first->Name = "eRenamed";
    EXPECT_EQ((*enums.begin())->Name, "eRenamed");
    // Keys are compared without regard to case, so "TWO" finds "two". A duplicate key throws and
    // leaves the count at 2.
    EXPECT_EQ(enums.Item("TWO")->Scope, "Private");
    EXPECT_THROW(enums.Add("eThree", "Public", nullptr, "two"), vb::Error);
    EXPECT_EQ(enums.Count(), 2);
    // Removing the first item moves eTwo to position 1, so position 2 is then out of range and
    // throws.
    enums.Remove(1);
    EXPECT_EQ(enums.Item(1)->Name, "eTwo");
    EXPECT_THROW(enums.Item(2), vb::Error);
    // A record made on its own has no parameter collection, so code that reads Parameters must
    // allow for null.
    EXPECT_EQ(documentor::clsEvent{}.Parameters, nullptr);

    documentor::colParameters parameters;
    auto p = parameters.Add("a", "Long", "ByVal", "Optional - 5");
    EXPECT_EQ(p->ParameterName + p->ParameterType + p->PassingType + p->ParameterOptional, "aLongByValOptional - 5");
}

// The set drops repeated ids, so a size of 18 shows that no two classes share one.
TEST(Records, EighteenPublicClassesWithTheirOwnIds) {
    const auto classes = documentor::PublicClasses();
    ASSERT_EQ(classes.size(), 18u);
    std::set<std::string> ids;
    for (const auto& c : classes) ids.insert(c.clsid);
    EXPECT_EQ(ids.size(), 18u);
    // The registered name ends in a capital S, unlike the class name colUDTs.
    EXPECT_EQ(documentor::colUDTs::ProgId, "QorvexPlim.colUDTS");
}

}  // namespace
