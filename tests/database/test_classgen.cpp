// The DB Class Generator: its column model, the code it writes into a copy of the Inventory example,
// and the checks that keep a run from changing anything it should not.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "DatabaseFixture.h"
#include "database/frmDBClassGenerator.h"
#include "database/frmDBClassGeneratorOptions.h"
#include "database/modDBClassGenerator.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "support/Golden.h"

namespace database_test {
namespace {

namespace fs = std::filesystem;
namespace g = modDBClassGenerator;
using odbc_test::Sandbox;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ClassGenModel, ColumnNamesTypesDefaultsAndClassNamesDeriveAsTheRulesSay) {
    const struct {
        const char* column;
        bool removeDash, nextUpper;
        const char* property;
    } names[] = {{"customer_id", true, true, "CustomerId"}, {"customer_id", true, false, "Customerid"},
                 {"customer_id", false, true, "Customer_id"}, {"a__b", true, true, "AB"},
                 {"abc_", true, true, "Abc"},                 {"Order-Date", true, true, "Order-Date"}};
    for (const auto& c : names) EXPECT_EQ(g::ProcessColumnName(c.column, c.removeDash, c.nextUpper), c.property) << c.column;
    const struct {
        const char* type;
        const char* property;
    } types[] = {{"VARCHAR", "String"}, {"varchar", "String"}, {"char", "String"}, {"int", "Long"},
                 {"smallint", "Integer"}, {"bit", "Boolean"}, {"datetime", "Date"}, {"nvarchar", "Variant"},
                 {"text", "Variant"}, {"decimal", "Variant"}};
    for (const auto& c : types) EXPECT_EQ(g::ProcessDataType(c.type), c.property) << c.type;
    const struct {
        const char* def;
        const char* flag;
        const char* value;
    } defaults[] = {{"", "N", ""},       {"  ", "N", ""},          {"(0)", "Y", "0"},
                    {"('abc')", "Y", "'abc'"}, {"(getdate())", "Y", "Now()"}, {"(GETDATE())", "Y", "GETDATE()"},
                    {"create default zero as 0", "Y", "0"}, {"create default odd", "Y", ""}};
    for (const auto& c : defaults) {
        EXPECT_EQ(g::HasDefaultFlag(c.def), c.flag) << c.def;
        EXPECT_EQ(g::ProcessDefaultValue(c.def), c.value) << c.def;
    }
    const struct {
        const char* table;
        const char* cls;
    } classes[] = {{"tblCustomers", "clsCustomer"}, {"Orders", "clsOrder"}, {"Address", "clsAddres"},
                   {"Person", "clsPerson"},         {"TBLPerson", "clsTBLPerson"},
                   // what no VB name holds goes, and the next letter is a capital
                   {"Order Details", "clsOrderDetail"}, {"tblorder-line items", "clsOrderLineItem"},
                   {"sales.2024 q1", "clsSales2024Q1"}};
    for (const auto& c : classes) EXPECT_EQ(g::ClassNameFor(c.table, "cls"), c.cls) << c.table;
    EXPECT_EQ(g::GetCollectionName("clsCustomer", "col"), "colCustomers");
    EXPECT_EQ(g::GetCollectionName("customer", "col"), "cols");
    EXPECT_EQ(g::GetCollectionName("clsCustomer", ""), "Customers");
}

TEST(ClassGenModel, SchemaTextBecomesCodeOnlyAsAnIdentifierOrATypedLiteral) {
    for (const char* bad : {"", "Dim", "dim", "1st", "a b", "x\"y", "a-b", "Name)\r\nEnd Sub"})
        EXPECT_FALSE(g::ValidIdentifier(bad)) << bad;
    for (const char* good : {"CustomerId", "a_1", "x"}) EXPECT_TRUE(g::ValidIdentifier(good)) << good;
    const struct {
        const char* type;
        const char* value;
        std::optional<std::string> literal;
    } cases[] = {
        {"String", "'abc'", "\"abc\""},
        {"String", "'say \"hi\" it''s'", "\"say \"\"hi\"\" it's\""},
        {"String", "5", "\"5\""},
        {"String", "abc\") : Kill \"x", std::nullopt},
        {"Long", "0", "0"},
        {"Long", "(-12)", "-12"},
        {"Double", "1.5e3", "1.5e3"},
        {"Long", "1,5", std::nullopt},
        {"Integer", "Shell(\"rm\")", std::nullopt},
        {"Boolean", "1", "True"},
        {"Boolean", "0", "False"},
        {"Boolean", "-1", "False"},
        {"Date", "Now()", "Now()"},
        {"Date", "'2024-01-31'", "#2024-01-31#"},
        {"Date", "'2024-01-31 13:45:07.5'", "#2024-01-31 13:45:07#"},
        {"Date", "GETDATE()", std::nullopt},
        {"Variant", "0", "0"},
        {"Variant", "'x'", "\"x\""},
        {"Variant", "nextval('seq'::regclass)", std::nullopt},
        {"clsOther", "1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(g::DefaultLiteral(c.type, c.value), c.literal) << c.type << " " << c.value;
}

// The text a string expression of continued lines gives VB: literals, vbCrLf, vbLf and vbCr joined by
// "&"; nullopt when it is no such expression.
std::optional<std::string> TextOf(const std::vector<std::string>& lines, std::string_view head) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (i == 0 && !line.starts_with(head)) return std::nullopt;
        line.remove_prefix(i == 0 ? head.size() : line.find_first_not_of('\t'));
        if (i + 1 < lines.size()) {
            if (!line.ends_with(" & _")) return std::nullopt;
            line.remove_suffix(1);
        }
        joined += line;
    }
    std::string text;
    for (std::size_t at = 0; at < joined.size();) {
        if (joined[at] == '"') {
            for (++at;; ++at) {
                if (at >= joined.size()) return std::nullopt;
                if (joined[at] == '"' && joined.compare(at, 2, "\"\"") != 0) break;
                if (joined[at] == '"') ++at;
                text += joined[at];
            }
            ++at;
        } else {
            const std::size_t end = std::min(joined.find(' ', at), joined.size());
            const std::string word = joined.substr(at, end - at);
            if (word != "vbCrLf" && word != "vbLf" && word != "vbCr") return std::nullopt;
            text += word == "vbCrLf" ? "\r\n" : word == "vbLf" ? "\n" : "\r";
            at = end;
        }
        if (joined.compare(at, 3, " & ") == 0) at += 3;
        else if (at < joined.size()) return std::nullopt;
    }
    return text;
}

// A default too long for one VB line is continued over lines VB holds that give the same text; one that
// more lines than VB continues cannot hold is none.
TEST(ClassGenModel, ALongDefaultGoesOnOverContinuedLinesThatGiveItsText) {
    const std::string head = "\tSomeProp = ";
    const std::size_t oneLine = 1023 - head.size() - 2;  // the text one line holds between its quotes
    const struct {
        const char* name;
        std::string text;
        std::optional<std::size_t> lines;  // nullopt: as many as it takes
        bool held;
    } cases[] = {
        {"short", "abc", 1, true},
        {"just fits", std::string(oneLine, 'a'), 1, true},
        {"one past", std::string(oneLine + 1, 'a'), 2, true},
        {"quotes where lines end", std::string(1500, '"'), std::nullopt, true},
        {"line breaks and quotes", "a\r\n" + std::string(2000, 'b') + "\"\n\n" + std::string(1000, '"') + "\rend", std::nullopt, true},
        {"as much as 25 lines hold", std::string(25000, 'c'), 25, true},
        {"more than 25 lines hold", std::string(26000, 'c'), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expression = g::DefaultLiteral("String", "'" + vb::Replace(c.text, "'", "''") + "'").value();
        const auto lines = g::ContinuedLines(head, expression, "\t\t");
        ASSERT_EQ(lines.has_value(), c.held);
        if (!lines) continue;
        if (c.lines) {
            EXPECT_EQ(lines->size(), *c.lines);
        }
        EXPECT_LE(lines->size(), 25u);
        for (const auto& line : *lines) EXPECT_LE(line.size(), 1023u);
        EXPECT_EQ(TextOf(*lines, head), c.text);
    }
    // A list goes on after a separator.
    const auto list = g::ContinuedList("Public Function Add(", std::vector<std::string>(120, std::string(40, 'p') + " AS String"),
                                       ",", ", Optional strKey As String) As clsX", "\t");
    ASSERT_GT(list.size(), 1u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_LE(list[i].size(), 1023u);
        if (i + 1 < list.size()) {
            EXPECT_TRUE(list[i].ends_with(", _")) << list[i];
        }
    }
    EXPECT_TRUE(list.back().ends_with(" AS String, Optional strKey As String) As clsX"));
}

TEST(ClassGenModel, CollectionAttributesGoInWholeAlsoWithoutTheExposedLine) {
    const std::string code = g::GetCollectionCode({{"Name", "String", false, "", "name"}}, "clsThing", "col", "obj");
    const std::string header = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                               "Attribute VB_Name = \"colThings\"\r\nAttribute VB_GlobalNameSpace = False\r\n";
    const std::string withExposed = g::AddCollectionAttributes(header + "Attribute VB_Exposed = False\r\n" + code, "clsThing");
    const std::string without = g::AddCollectionAttributes(header + code, "clsThing");
    for (const std::string& text : {withExposed, without}) {
        EXPECT_NE(text.find("Attribute VB_Ext_KEY = \"Top_Level\" ,\"Yes\"\r\nPrivate mcolCollection"), std::string::npos) << text;
        EXPECT_NE(text.find("As clsThing\r\nAttribute Item.VB_UserMemId = 0\r\n"), std::string::npos);
        EXPECT_NE(text.find("() As IUnknown\r\nAttribute NewEnum.VB_UserMemId = -4\r\nAttribute NewEnum.VB_MemberFlags = \"40\"\r\n\r\n"),
                  std::string::npos);
        EXPECT_EQ(text.find('\n', 0) , text.find("\r\n", 0) + 1) << "no lone line feeds";
    }
    EXPECT_NE(without.find("VB_GlobalNameSpace = False\r\nAttribute VB_Ext_KEY = \"SavedWithClassBuilder6\""), std::string::npos);
}

class ClassGenTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        folder = fs::path(Sandbox().Dir()) / ("inventory-" + std::to_string(++runs));
        fs::remove_all(folder);
        fs::copy(fs::path(QP_EXAMPLES_DIR) / "Inventory", folder, fs::copy_options::recursive);
        vbe = vbide::VBE::Create();
        project = vbe->Open((folder / "Inventory.vbp").string());
        Sandbox().ResetSqlite("QpSqlite");
        ado::Connection db;
        db.Open("DSN=QpSqlite");
        db.Execute("CREATE TABLE tblCustomers (customer_id INTEGER PRIMARY KEY, customer_name VARCHAR(40) DEFAULT 'new',"
                   " active BIT DEFAULT 1, joined DATETIME DEFAULT CURRENT_TIMESTAMP, credit_limit DECIMAL(10,2) DEFAULT 0,"
                   " notes TEXT)");
    }
    void TearDown() override {
        host::tools::Close("frmDBClassGenerator");
        vbe.reset();
        project.reset();
        DatabaseTest::TearDown();
    }
    frmDBClassGenerator& LaunchGenerator() {
        host::tools::Launch launch;
        launch.vbe = vbe;
        host::tools::Run("frmDBClassGenerator", launch);
        frmDBClassGenerator& w = *DBClassGeneratorWindow();
        w.cboDsns.UserChoose("QpSqlite");
        return w;
    }
    long Components() const { return project->VBComponents()->Count(); }

    // A fresh table of the data source, its columns read into a window opened with the login.
    frmDBClassGenerator& WindowOnNewTable(const std::string& dsn, const std::string& user, const std::string& password,
                                          const std::string& table, const std::string& columns, const std::string& listed) {
        SetOpt("xsdfhgfgh1111dfghfghdfgh", "1");  // the class sets the defaults when it is made
        {
            ado::Connection db;
            db.Open("DSN=" + dsn, user, password);
            db.Execute("DROP TABLE IF EXISTS " + table);
            db.Execute("CREATE TABLE " + table + " (" + columns + ")");
        }
        host::tools::Launch launch;
        launch.vbe = vbe;
        host::tools::Run("frmDBClassGenerator", launch);
        frmDBClassGenerator& w = *DBClassGeneratorWindow();
        w.txtUsername.UserSetValue(user);
        w.txtPassword.UserSetValue(password);
        w.cboDsns.UserChoose(dsn);
        w.cboTables.UserChoose(listed);
        return w;
    }

    // A text default holding quotes gives the class the same text: the engine's doubled single quote is
    // one quote, and a double quote is doubled for VB.
    void ExpectTextDefaultsKept(const std::string& dsn, const std::string& user, const std::string& password,
                                const std::string& table, const std::string& listed) {
        frmDBClassGenerator& w = WindowOnNewTable(dsn, user, password, table,
                                                  "note_id INTEGER, note VARCHAR(20) DEFAULT 'it''s',"
                                                  " said VARCHAR(20) DEFAULT 'say \"hi\"', plain VARCHAR(20) DEFAULT 'new'",
                                                  listed);
        ASSERT_EQ(w.lvwColumns.Items().Count(), 4);
        EXPECT_EQ(w.lvwColumns.Items().Item(2L).SubItems(5), "'it''s'");
        w.cmdCreate.UserClick();
        ASSERT_TRUE(errors.errors.empty()) << errors.errors[0].Description;
        auto cls = project->VBComponents()->Find("clsNote");
        ASSERT_TRUE(cls);
        const auto code = cls->CodeModule();
        const std::string text = code->Lines(1, code->CountOfLines());
        EXPECT_NE(text.find("\tNote = \"it's\"\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\tSaid = \"say \"\"hi\"\"\"\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\tPlain = \"new\"\r\n"), std::string::npos) << text;
    }

    // Text from the database reaches the class in the project's code page, and a default written with a
    // cast to its column's type (PostgreSQL's '-7'::integer) is the value; a default the code page cannot
    // hold is refused, naming its column, and nothing is added.
    void ExpectCodePageAndCastDefaults(const std::string& dsn, const std::string& user, const std::string& password,
                                       const std::string& listed) {
        frmDBClassGenerator& w = WindowOnNewTable(
            dsn, user, password, "tblPlaces",
            "place_id INTEGER DEFAULT -7, place_name VARCHAR(20) DEFAULT 'na\u00efve caf\u00e9', rate NUMERIC(8,2) DEFAULT -12.5,"
            " greek VARCHAR(20) DEFAULT '\u03a9\u03bc\u03ad\u03b3\u03b1'",
            listed);
        ASSERT_EQ(w.lvwColumns.Items().Count(), 4);
        EXPECT_EQ(w.lvwColumns.Items().Item(1L).SubItems(5), "-7");
        EXPECT_EQ(w.lvwColumns.Items().Item(2L).SubItems(5), "'na\xEFve caf\xE9'");
        EXPECT_EQ(w.lvwColumns.Items().Item(3L).SubItems(5), "-12.5");
        const long count = Components();
        w.cmdCreate.UserClick();
        ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
        EXPECT_TRUE(forms::ShownMessageBoxes()[0].Refusal);
        EXPECT_NE(forms::ShownMessageBoxes()[0].Prompt.find("greek"), std::string::npos) << forms::ShownMessageBoxes()[0].Prompt;
        EXPECT_EQ(Components(), count) << "nothing is added";
        w.lvwColumns.Items().Item(4L).SetChecked(false);
        w.cmdCreate.UserClick();
        ASSERT_TRUE(errors.errors.empty()) << errors.errors[0].Description;
        auto cls = project->VBComponents()->Find("clsPlace");
        ASSERT_TRUE(cls);
        const auto code = cls->CodeModule();
        const std::string text = code->Lines(1, code->CountOfLines());
        EXPECT_NE(text.find("\tPlaceId = -7\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\tPlaceName = \"na\xEFve caf\xE9\"\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\tRate = -12.5\r\n"), std::string::npos) << text;
    }

    static inline int runs = 0;
    fs::path folder;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
};

TEST_F(ClassGenTest, TblCustomersGivesTheGoldenClassCollectionAndProjectWhichLoadBack) {
    SetOpt("xsdfhgfgh1111dfghfghdfgh", "1");
    frmDBClassGenerator& w = LaunchGenerator();
    EXPECT_EQ(w.cboTables.Text(), "tblCustomers");
    EXPECT_EQ(w.txtClassName.Text(), "clsCustomer");
    ASSERT_EQ(w.lvwColumns.Items().Count(), 6);
    EXPECT_EQ(w.lvwColumns.Items().Item(1L).SubItems(1), "CustomerId");
    EXPECT_EQ(w.lvwColumns.Items().Item(2L).SubItems(5), "'new'");
    EXPECT_EQ(w.lvwColumns.Items().Item(4L).SubItems(5), "Now()");
    golden::Expect("database", w.Render(), "frmDBClassGenerator.txt");
    w.lvwColumns.Items().Item(6L).SetChecked(false);  // notes: nowhere in the class or the collection
    w.cmdCreate.UserClick();
    ASSERT_TRUE(errors.errors.empty()) << errors.errors[0].Description;
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
    ASSERT_TRUE(project->VBComponents()->Find("clsCustomer"));
    ASSERT_TRUE(project->VBComponents()->Find("colCustomers"));
    vbide::SaveProjects({project});
    for (const char* file : {"clsCustomer.cls", "colCustomers.cls", "Inventory.vbp"})
        golden::Expect("database", ReadFile(folder / file), std::string("classgen-") + file);
    auto again = vbide::VBE::Create();
    auto loaded = again->Open((folder / "Inventory.vbp").string());
    auto cls = loaded->VBComponents()->Find("clsCustomer");
    ASSERT_TRUE(cls);
    EXPECT_GT(cls->CodeModule()->ProcCountLines("CustomerName", 3), 0);
    auto col = loaded->VBComponents()->Find("colCustomers");
    ASSERT_TRUE(col);
    EXPECT_EQ(col->CodeModule()->HiddenAfter(col->CodeModule()->ProcBodyLine("Item", 3)), "Attribute Item.VB_UserMemId = 0\r\n");
}

TEST_F(ClassGenTest, AKeywordATakenNameAnUnsavedProjectAndARefusedOverwriteChangeNothing) {
    frmDBClassGenerator& w = LaunchGenerator();
    const std::string before = project->FileText();
    const long count = Components();

    w.lvwColumns.SetSelectedItem(&w.lvwColumns.Items().Item(6L));
    w.UpdateDefaultInfo();
    w.txtColName.UserSetValue("Dim");
    w.cmdUpdate.UserClick();
    w.cmdCreate.UserClick();
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownMessageBoxes().back().Prompt, "Dim is a VB keyword!");
    w.lvwColumns.Items().Item(6L).SetChecked(false);

    w.txtClassName.UserSetValue("CLSITEM");  // the project has clsItem
    w.cmdCreate.UserClick();
    EXPECT_EQ(forms::ShownMessageBoxes().back().Prompt, "Class with this name already exists!");

    w.txtClassName.UserSetValue("clsCustomer");
    std::ofstream(folder / "colCustomers.cls") << "left by a removed module";
    user.AnswerMsgBox(forms::vbNo);
    w.cmdCreate.UserClick();
    EXPECT_NE(forms::ShownMessageBoxes().back().Prompt.find("colCustomers.cls already exists"), std::string::npos);

    w.txtClassName.UserSetValue("cls Bad");
    w.cmdCreate.UserClick();
    EXPECT_EQ(forms::ShownMessageBoxes().back().Prompt, "cls Bad is not a valid class name!");

    EXPECT_EQ(Components(), count);
    EXPECT_EQ(project->FileText(), before);
    EXPECT_EQ(ReadFile(folder / "colCustomers.cls"), "left by a removed module");
    EXPECT_TRUE(errors.errors.empty());

    w.txtClassName.UserSetValue("clsShopper");
    auto fresh = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    const long freshCount = fresh->VBComponents()->Count();
    vbe->SetActiveVBProject(fresh);
    w.cmdCreate.UserClick();
    EXPECT_EQ(forms::ShownMessageBoxes().back().Prompt, "Please save the project first: the class files are saved in its folder.");
    EXPECT_EQ(fresh->VBComponents()->Count(), freshCount);
}


TEST_F(ClassGenTest, ATextDefaultWithQuotesKeepsItsTextOnSqlite) {
    ExpectTextDefaultsKept("QpSqlite", "", "", "tblNotes", "tblNotes");
}

TEST_F(ClassGenTest, ATextDefaultWithQuotesKeepsItsTextOnPostgres) {
    QP_REQUIRE_POSTGRES();
    struct Drop {
        ~Drop() { Sandbox().Psql("qpdb", "DROP TABLE IF EXISTS tblNotes;"); }
    } drop;
    ExpectTextDefaultsKept("QpPg", odbc_test::kPgUser, odbc_test::kPgPassword, "tblNotes", "tblnotes");
}

TEST_F(ClassGenTest, NonAsciiTextAndCastDefaultsOnSqlite) {
    ExpectCodePageAndCastDefaults("QpSqlite", "", "", "tblPlaces");
}

TEST_F(ClassGenTest, NonAsciiTextAndCastDefaultsOnPostgres) {
    QP_REQUIRE_POSTGRES();
    struct Drop {
        ~Drop() { Sandbox().Psql("qpdb", "DROP TABLE IF EXISTS tblPlaces;"); }
    } drop;
    ExpectCodePageAndCastDefaults("QpPg", odbc_test::kPgUser, odbc_test::kPgPassword, "tblplaces");
}

TEST_F(ClassGenTest, AFailedPropertyRemovesWhatTheRunAdded) {
    frmDBClassGenerator& w = LaunchGenerator();
    const std::string before = project->FileText();
    const long count = Components();
    SetOpt("CoNu11", "wide");  // the property headers cannot be built
    w.cmdCreate.UserClick();
    EXPECT_FALSE(errors.errors.empty());
    EXPECT_EQ(Components(), count);
    EXPECT_FALSE(project->VBComponents()->Find("clsCustomer"));
    EXPECT_FALSE(project->VBComponents()->Find("colCustomers"));
    EXPECT_EQ(project->FileText(), before);
    vbide::SaveProjects({project});
    EXPECT_FALSE(fs::exists(folder / "clsCustomer.cls"));
}

TEST_F(ClassGenTest, UpdateWritesTheEditingBoxesBackAsTheRulesSay) {
    frmDBClassGenerator& w = LaunchGenerator();
    auto& row = w.lvwColumns.Items().Item(2L);  // customer_name, 'new'
    w.lvwColumns.SetSelectedItem(&row);
    w.UpdateDefaultInfo();
    EXPECT_TRUE(w.QuotedDefault());
    w.txtColDefault.UserSetValue("ab'c");
    w.cmdUpdate.UserClick();
    EXPECT_EQ(row.SubItems(5), "'abc'");
    auto& id = w.lvwColumns.Items().Item(1L);
    w.lvwColumns.SetSelectedItem(&id);
    w.UpdateDefaultInfo();
    w.chkColHasDefault.UserClick();
    w.txtColDefault.UserSetValue("5");
    w.cboColType.UserSetValue("String");
    w.cmdUpdate.UserClick();
    EXPECT_EQ(id.SubItems(5), "'5'");
    w.chkColHasDefault.UserClick();
    w.cmdUpdate.UserClick();
    EXPECT_EQ(id.SubItems(4), "N");
    EXPECT_EQ(id.SubItems(5), "");
    w.txtColName.UserSetValue("  ");
    w.cmdUpdate.UserClick();
    EXPECT_EQ(forms::ShownMessageBoxes().back().Prompt, "You need to enter a name!");
}

TEST_F(ClassGenTest, TablesOfOneNameInTwoSchemasStayTwo) {
    QP_REQUIRE_POSTGRES();
    // The other tests share the database: its tables go again, also after a failure.
    struct Drop {
        ~Drop() { Sandbox().Psql("qpdb", "DROP SCHEMA IF EXISTS sales CASCADE; DROP TABLE IF EXISTS public.tblOrders;"); }
    } drop;
    ASSERT_TRUE(Sandbox().Psql("qpdb", "DROP SCHEMA IF EXISTS sales CASCADE; CREATE SCHEMA sales AUTHORIZATION qpuser;"));
    {
        ado::Connection db;
        db.Open("DSN=QpPg", odbc_test::kPgUser, odbc_test::kPgPassword);
        db.Execute("DROP TABLE IF EXISTS public.tblOrders");
        db.Execute("CREATE TABLE public.tblOrders (order_id INTEGER, placed TIMESTAMP DEFAULT now())");
        db.Execute("CREATE TABLE sales.tblOrders (order_id INTEGER, note VARCHAR(20) DEFAULT 'none', amount NUMERIC(8,2))");
    }
    host::tools::Launch launch;
    launch.vbe = vbe;
    host::tools::Run("frmDBClassGenerator", launch);
    frmDBClassGenerator& w = *DBClassGeneratorWindow();
    w.txtUsername.UserSetValue(odbc_test::kPgUser);
    w.txtPassword.UserSetValue(odbc_test::kPgPassword);
    w.cboDsns.UserChoose("QpPg");
    std::vector<std::string> tables;
    for (const auto& item : w.cboTables.Items()) tables.push_back(item->Text);
    EXPECT_NE(std::find(tables.begin(), tables.end(), "public.tblorders"), tables.end()) << ::testing::PrintToString(tables);
    EXPECT_NE(std::find(tables.begin(), tables.end(), "sales.tblorders"), tables.end());
    w.cboTables.UserChoose("sales.tblorders");
    ASSERT_EQ(w.lvwColumns.Items().Count(), 3) << "the columns of that schema's table alone";
    EXPECT_EQ(w.lvwColumns.Items().Item(2L).SubItems(5), "'none'");
    EXPECT_EQ(w.txtClassName.Text(), "clsOrder");
    w.cboTables.UserChoose("public.tblorders");
    ASSERT_EQ(w.lvwColumns.Items().Count(), 2);
    EXPECT_EQ(w.lvwColumns.Items().Item(2L).SubItems(5), "Now()");
}

// What a class must be to compile, read from its code: no line longer than VB holds, no statement
// continued on more lines than VB takes, no literal cut by the end of its line, no two properties or
// member variables that VB, which ignores letter case, reads as one, and no default a whole-number
// property cannot hold. Answers what is wrong, "" when nothing is.
std::string WhyItWouldNotCompile(const std::string& code) {
    std::string why;
    std::map<std::string, std::string> types;  // property (upper case) -> its type
    std::set<std::string> variables;
    std::istringstream physical(code);
    // The statements, each continued line joined to the line it goes on.
    std::vector<std::string> lines;
    bool goesOn = false;
    std::size_t continued = 0;
    for (std::string line; std::getline(physical, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1023) why += "a line of " + std::to_string(line.size()) + " characters\n";
        if (goesOn) {
            lines.back() += line.substr(line.find_first_not_of('\t') == std::string::npos ? line.size() : line.find_first_not_of('\t'));
            if (++continued > 24) why += "more than 24 continued lines: " + lines.back().substr(0, 40) + "\n";
        } else {
            lines.push_back(line);
            continued = 0;
        }
        goesOn = line.ends_with(" _");
        if (goesOn) lines.back().resize(lines.back().size() - 1);
    }
    for (const std::string& line : lines) {
        bool open = false;
        for (char c : line) {
            if (c == '"') open = !open;
            else if (c == '\'' && !open) break;
        }
        if (open) why += "a cut literal: " + line + "\n";
        std::smatch m;
        if (line.starts_with("Public Function Add(")) {
            std::set<std::string> parameters;
            for (const std::string& p : vb::Split(line.substr(20, line.find(')') - 20), ",")) {
                const auto words = vb::Split(vb::Trim(p), " ");
                const std::string name = words[words[0] == "Optional" ? 1 : 0];
                if (!parameters.insert(vb::UCase(name)).second) why += "a second parameter " + name + "\n";
            }
        }
        if (std::regex_search(line, m, std::regex(R"(^Public Property Get (\w+)\( ?\) As (\w+))"))) {
            if (!types.emplace(vb::UCase(m[1].str()), m[2].str()).second) why += "a second property " + m[1].str() + "\n";
        } else if (std::regex_search(line, m, std::regex(R"(^Private (\w+) As )", std::regex::icase))) {
            if (!variables.insert(vb::UCase(m[1].str())).second) why += "a second variable " + m[1].str() + "\n";
        }
    }
    for (const auto& v : variables)
        if (types.contains(v)) why += "a variable named as a property: " + v + "\n";
    const std::map<std::string, std::pair<double, double>> ranges = {
        {"Byte", {0, 255}}, {"Integer", {-32768, 32767}}, {"Long", {-2147483648.0, 2147483647.0}}};
    std::smatch m;
    for (auto at = code.cbegin(); std::regex_search(at, code.cend(), m, std::regex(R"(\n\t(\w+) = (-?[0-9.]+)\r)")); at = m[0].second) {
        const auto type = types.find(vb::UCase(m[1].str()));
        if (type == types.end() || !ranges.contains(type->second)) continue;
        const double value = std::nearbyint(std::stod(m[2].str()));  // VB rounds half to even
        const auto [low, high] = ranges.at(type->second);
        if (value < low || value > high) why += m[1].str() + " = " + m[2].str() + " does not fit a " + type->second + "\n";
    }
    return why;
}

// Tables each row a fixture: the class the window makes of it compiles, holds the lines the row
// names, and the window says what it had to change.
TEST_F(ClassGenTest, EveryTableGivesAClassThatCompiles) {
    // Defaults past the 254 characters a driver's catalogue holds, past the 1,023 of a VB line, and past
    // what 25 continued lines hold.
    const std::string long300 = "it''s " + std::string(295, 'y'), long1500 = std::string(1500, 'x');
    const std::string essay = "\tEssay = \"" + std::string(1008, 'x') + "\" & _", essayEnd = "\t\t\"" + std::string(492, 'x') + "\"";
    // Columns enough that the collection's Add takes more parameters than one line holds.
    std::string many = "note_id INTEGER";
    for (int i = 0; i < 40; ++i) many += ", a_rather_long_column_name_" + std::to_string(i) + " TEXT";
    const struct {
        const char* name;
        bool postgres;
        std::string columns;
        std::vector<std::string> lines;  // lines the class holds
        std::string said;                // what the message after Create holds ("" when none)
    } cases[] = {
        {"text defaults with line breaks", false,
         "note_id INTEGER, lf VARCHAR(20) DEFAULT 'line1\nline2', crlf VARCHAR(20) DEFAULT 'a\r\nb',"
         " cr TEXT DEFAULT 'a\rb', edges VARCHAR(20) DEFAULT '\n\"x\"\n\n'",
         {"\tLf = \"line1\" & vbLf & \"line2\"", "\tCrlf = \"a\" & vbCrLf & \"b\"", "\tCr = \"a\" & vbCr & \"b\"",
          "\tEdges = vbLf & \"\"\"x\"\"\" & vbLf & vbLf"},
         ""},
        {"text defaults with line breaks", true,
         "note_id INTEGER, lf VARCHAR(20) DEFAULT E'line1\\nline2', crlf TEXT DEFAULT E'a\\r\\nb'",
         {"\tLf = \"line1\" & vbLf & \"line2\"", "\tCrlf = \"a\" & vbCrLf & \"b\""}, ""},
        {"number defaults beyond their property's type", false,
         "note_id INTEGER, big INTEGER DEFAULT 9223372036854775807, top INTEGER DEFAULT 2147483647,"
         " least INTEGER DEFAULT -2147483648, half INTEGER DEFAULT 2147483647.5, huge REAL DEFAULT 1e999",
         {"\tTop = 2147483647", "\tLeast = -2147483648"},
         "The default values of the columns big, half, huge were left out"},
        {"columns VB reads as one name after the clean-up", false,
         "note_id INTEGER, customer_id INTEGER, customerid INTEGER, customerid2 INTEGER, x TEXT, mvnt_x TEXT",
         {"Public Property Get CustomerId( ) As Long", "Public Property Get Customerid3( ) As Long",
          "Public Property Get Customerid2( ) As Long", "Public Property Get MvntX2( ) As Variant"},
         "property names were made unique: customerid is Customerid3, mvnt_x is MvntX2."},
        {"columns VB reads as one name after the clean-up", true,
         "note_id INTEGER, customerid INTEGER, \"CustomerID\" INTEGER, customer_id INTEGER",
         {"Public Property Get Customerid( ) As Long", "Public Property Get CustomerID2( ) As Long",
          "Public Property Get CustomerId3( ) As Long"},
         "property names were made unique: CustomerID is CustomerID2, customer_id is CustomerId3."},
        {"a text default longer than the driver's catalogue holds comes whole", true,
         "note_id INTEGER, long_note TEXT DEFAULT '" + long300 + "'",
         {"\tLongNote = \"it's " + std::string(295, 'y') + "\""}, ""},
        {"a text default longer than a VB line goes on over continued lines", false,
         "note_id INTEGER, essay TEXT DEFAULT '" + long1500 + "'", {essay, essayEnd}, ""},
        {"a text default longer than a VB line goes on over continued lines", true,
         "note_id INTEGER, essay TEXT DEFAULT '" + long1500 + "'", {essay, essayEnd}, ""},
        {"a text default longer than continued lines hold is left out and told", false,
         "note_id INTEGER, book TEXT DEFAULT '" + std::string(30000, 'z') + "'", {},
         "The default value of the column book was left out: it is longer than the lines of one VB statement can hold."},
        {"a table of many columns gives an Add whose parameters go on over continued lines", false, many, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.postgres ? " (PostgreSQL)" : " (SQLite)"));
        if (c.postgres && !Sandbox().Postgres().empty()) continue;
        forms::ClearShownBoxes();
        errors.errors.clear();
        if (c.postgres) Sandbox().Psql("qpdb", "DROP TABLE IF EXISTS tblNotes;");
        frmDBClassGenerator& w =
            c.postgres ? WindowOnNewTable("QpPg", odbc_test::kPgUser, odbc_test::kPgPassword, "tblNotes", c.columns, "tblnotes")
                       : WindowOnNewTable("QpSqlite", "", "", "tblNotes", c.columns, "tblNotes");
        w.cmdCreate.UserClick();
        ASSERT_TRUE(errors.errors.empty()) << errors.errors[0].Description;
        std::string said;
        for (const auto& box : forms::ShownMessageBoxes()) said += box.Prompt + "\n";
        EXPECT_EQ(c.said.empty() ? said : std::string(), "");
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        auto cls = project->VBComponents()->Find("clsNote");
        ASSERT_TRUE(cls);
        const auto code = cls->CodeModule();
        const std::string text = code->Lines(1, code->CountOfLines());
        EXPECT_EQ(WhyItWouldNotCompile(text), "") << text;
        auto collection = project->VBComponents()->Find("colNotes");
        ASSERT_TRUE(collection);
        const std::string members = collection->CodeModule()->Lines(1, collection->CodeModule()->CountOfLines());
        EXPECT_EQ(WhyItWouldNotCompile(members), "") << members;
        for (const std::string& line : c.lines) EXPECT_NE(text.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << text;
        for (const char* made : {"clsNote", "colNotes"})
            if (auto component = project->VBComponents()->Find(made)) project->VBComponents()->Remove(component);
        if (c.postgres) Sandbox().Psql("qpdb", "DROP TABLE IF EXISTS tblNotes;");
    }
}

TEST_F(ClassGenTest, TheOptionsDialogShowsTheDefaultsAndKeepsThePasswordEnciphered) {
    SetOpt("slkxdnmrsdfgre456", "old clear");
    ShowDBClassGeneratorOptions();
    frmDBClassGeneratorOptions& d = *DBClassGeneratorOptionsDialog();
    EXPECT_EQ(d.txtUsername.Text(), "");
    EXPECT_EQ(d.txtPassword.Text(), "old clear");
    EXPECT_EQ(d.Render().find("old clear"), std::string::npos);
    golden::Expect("database", d.Render(), "frmDBClassGeneratorOptions.txt");
    EXPECT_EQ(d.txtConnTimeout.Text(), "30");
    d.txtCommTimeout.UserSetValue("000");
    d.txtCommTimeout.LostFocus();
    EXPECT_EQ(d.txtCommTimeout.Text(), "30");
    d.chkUseErrorHandling.UserClick();
    d.cmdOK.UserClick();
    EXPECT_EQ(Opt("edwqasf1234gdfgsdfgsdfgrth"), "1");
    EXPECT_EQ(Opt("surhgsredfh546gsfdg"), "30");
    EXPECT_TRUE(modDatabase::IsCipherText(Opt("slkxdnmrsdfgre456")));
    EXPECT_EQ(modDatabase::ReadPassword("slkxdnmrsdfgre456"), "old clear");
}

}  // namespace
}  // namespace database_test
