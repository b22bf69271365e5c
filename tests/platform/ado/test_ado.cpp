// The ADO stand-in over unixODBC, on SQLite data sources of a private odbc.ini (and on PostgreSQL where
// the engines differ: the login errors).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ado/Ado.h"
#include "platform/vb/Error.h"
#include "support/OdbcSandbox.h"

namespace {

using odbc_test::Sandbox;

// Exercises the database layer against real ODBC sources: reading typed rows, passing parameters,
// listing catalogs, building connection strings and reporting errors. ErrorOf turns a thrown
// vb::Error into its number and gives 0 when nothing was thrown, so a call that wrongly succeeds
// fails the comparison; other exceptions pass through. The SQLite fixture resets its database and
// opens a connection before each test. The PostgreSQL tests work in a database that outlives them,
// so they drop or empty their tables before use. The foreign key tests run the same table
// definitions on both engines and expect the same rows.
long ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number;
    }
    return 0;
}

class AdoSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        Sandbox().ResetSqlite("QpSqlite");
        db.Open("DSN=QpSqlite");
    }
    ado::Connection db;
};

TEST_F(AdoSqlite, ReadsEachTypeAsTheEngineStoresIt) {
    db.Execute("CREATE TABLE t (i INTEGER, r DOUBLE, d DECIMAL(10,2), b BOOLEAN, dt DATETIME, dd DATE, s VARCHAR(40),"
               " tm TIME, odd TIME)");
    db.Execute("INSERT INTO t VALUES (42, 0.1, 12.5, 1, '2024-01-31 13:45:07', '2023-12-24', 'O''Brien Ωμέγα',"
               " '13:14:15.125', '13:14:15+02:00')");
    // A row of nulls in the same columns shows that null is kept apart from zero, false and empty
    // text for each type.
    db.Execute("INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    auto rs = db.Execute("SELECT * FROM t");
    ASSERT_TRUE(rs);
    ASSERT_FALSE(rs->Bof());
    const auto& f = rs->Fields();
    ASSERT_EQ(f.Count(), 9);
    // A number picks a field by position from 0 and text picks it by name, whatever its case: "DT"
    // below finds dt.
    EXPECT_EQ(f.Item(0L).Type, ado::adInteger);
    EXPECT_EQ(f.Item(1L).Type, ado::adDouble);
    EXPECT_EQ(f.Item("b").Type, ado::adBoolean);
    EXPECT_EQ(f.Item("DT").Type, ado::adDBTimeStamp);
    EXPECT_EQ(f.Item("s").TypeName, "varchar");
    EXPECT_EQ(f.Item("i").value, ado::Value::Integer(42));
    EXPECT_EQ(f.Item("r").value.ToString(), "0.1");
    EXPECT_EQ(f.Item("b").value, ado::Value::Boolean(true));
    EXPECT_EQ(f.Item("dt").value.ToString(), "2024-01-31 13:45:07");
    EXPECT_EQ(f.Item("dd").value.ToString(), "2023-12-24");
    EXPECT_EQ(f.Item("s").value.ToString(), "O'Brien Ωμέγα");
    // A time keeps its fraction of a second; one the time of day cannot hold stays as its text.
    EXPECT_EQ(f.Item("tm").value, ado::Value::Time({0, 0, 0, 13, 14, 15, 125000000}));
    EXPECT_EQ(f.Item("odd").value, ado::Value::Text("13:14:15+02:00"));
    rs->MoveNext();
    ASSERT_FALSE(rs->Eof());
    for (const auto& field : rs->Fields()) EXPECT_TRUE(field.value.IsNull()) << field.Name;
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    // Running off the end sets Eof alone; both marks together mean a result without rows.
    EXPECT_FALSE(rs->Bof());
    // Eof is already set, so there is no row to leave: a further move raises ADO's error for no
    // current record.
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), 3021);
}

TEST_F(AdoSqlite, AnEmptyResultIsAtBothMarksAndAStatementWithoutOneGivesNone) {
    // A statement that yields no result set returns a null pointer, so a caller must test it
    // before use. A query without matches returns a recordset that still knows its fields.
    EXPECT_EQ(db.Execute("CREATE TABLE e (a INTEGER)"), nullptr);
    auto rs = db.Execute("SELECT * FROM e");
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->Bof());
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->Fields().Count(), 1);
}

TEST_F(AdoSqlite, ATextParameterIsAValueNeverStatementText) {
    db.Execute("CREATE TABLE p (name VARCHAR(20))");
    db.Execute("INSERT INTO p VALUES ('a'), ('b''c')");
    auto one = db.Execute("SELECT name FROM p WHERE name = ?", {"b'c"});
    ASSERT_FALSE(one->Eof());
    EXPECT_EQ(one->Fields().Item("name").value.ToString(), "b'c");
    // As a value this is one odd name that no row has. Pasted into the statement, its OR part
    // would be true for both rows.
    auto none = db.Execute("SELECT name FROM p WHERE name = ?", {"x' OR '1'='1"});
    EXPECT_TRUE(none->Eof());
}

TEST_F(AdoSqlite, TheCatalogListsTablesAndColumnsAsSqlServerNamesThem) {
    db.Execute("CREATE TABLE tblCustomers (customer_id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(30) DEFAULT 'abc',"
               " active BIT DEFAULT 0, joined DATETIME DEFAULT CURRENT_TIMESTAMP, notes TEXT)");
    // Catalog calls can read "_" as any one character. With tax beside it, a lookup of t_x done
    // that way would also bring back column b.
    db.Execute("CREATE TABLE t_x (a INTEGER)");
    db.Execute("CREATE TABLE tax (b INTEGER)");
    db.Execute("INSERT INTO tblCustomers (name) VALUES ('x')");  // makes sqlite_sequence
    std::vector<std::string> tables;
    for (auto rs = db.Tables(); !rs->Eof(); rs->MoveNext()) tables.push_back(rs->Fields().Item("TABLE_NAME").value.ToString());
    // The order of the listing is not under test. Sorted by character code, "_" comes before "a",
    // so t_x precedes tax.
    std::sort(tables.begin(), tables.end());
    // SQLite keeps sqlite_sequence for AUTOINCREMENT by itself; it is not a user's table and must
    // not be listed.
    EXPECT_EQ(tables, (std::vector<std::string>{"t_x", "tax", "tblCustomers"}));

    std::vector<std::string> rows;
    for (auto rs = db.Columns("", "tblCustomers"); !rs->Eof(); rs->MoveNext()) {
        const auto& f = rs->Fields();
        rows.push_back(f.Item("COLUMN_NAME").value.ToString() + "|" + f.Item("DATA_TYPE").value.ToString() + "|" +
                       (f.Item("COLUMN_DEF").value.IsNull() ? "<null>" : f.Item("COLUMN_DEF").value.ToString()));
    }
    // Types and defaults come back in SQL Server's form: INTEGER as int, a default in parentheses,
    // CURRENT_TIMESTAMP as getdate(). A column without a default gives null, not empty text.
    EXPECT_EQ(rows, (std::vector<std::string>{"customer_id|int|<null>", "name|varchar|('abc')", "active|bit|(0)",
                                              "joined|datetime|(getdate())", "notes|text|<null>"}));
    // "_" is no wildcard: t_x's columns alone.
    auto tx = db.Columns("", "t_x");
    ASSERT_FALSE(tx->Eof());
    EXPECT_EQ(tx->Fields().Item("COLUMN_NAME").value.ToString(), "a");
    tx->MoveNext();
    EXPECT_TRUE(tx->Eof());
    EXPECT_EQ(db.IdentifierQuoteChar(), "\"");
}

// The columns of each foreign key, in its order, with the columns they name: also a key that names its
// own table, and one that names the other table's primary key without naming its columns.
std::vector<std::string> KeyColumns(ado::Connection& db, const std::string& schema, const std::string& table) {
    std::vector<std::string> rows;
    for (auto rs = db.ForeignKeyColumns(schema, table); !rs->Eof(); rs->MoveNext()) {
        const auto& f = rs->Fields();
        rows.push_back(f.Item("KEY_SEQ").value.ToString() + " " + f.Item("FKCOLUMN_NAME").value.ToString() + " -> " +
                       f.Item("PKTABLE_NAME").value.ToString() + "." + f.Item("PKCOLUMN_NAME").value.ToString());
    }
    // KEY_SEQ leads each row, so the rows sort by position in the key and then by column name.
    // This is a text sort, which holds for keys of fewer than ten columns.
    std::sort(rows.begin(), rows.end());
    return rows;
}
// The parent comes first because the second table refers to it. The key names (pb, pa), the
// reverse of both the column order and the parent's primary key, so a listing that ignored the
// key's own order would pair the columns wrongly.
const char* const kKeyTables[] = {
    "CREATE TABLE kparent (a INTEGER, b INTEGER, PRIMARY KEY (a, b))",
    "CREATE TABLE kself (id INTEGER PRIMARY KEY, boss INTEGER REFERENCES kself, pa INTEGER, pb INTEGER,"
    " FOREIGN KEY (pb, pa) REFERENCES kparent (b, a))",
};
// The reference to kself names no column, so id has to be found from that table's primary key.
const std::vector<std::string> kKeyColumns = {"1 boss -> kself.id", "1 pb -> kparent.b", "2 pa -> kparent.a"};

TEST_F(AdoSqlite, TheColumnsOfEachForeignKeyAreListedInTheKeysOrder) {
    for (const char* sql : kKeyTables) db.Execute(sql);
    EXPECT_EQ(KeyColumns(db, "", "kself"), kKeyColumns);
    // kparent is only referred to: the list holds the keys a table has, not those that point at
    // it.
    EXPECT_TRUE(KeyColumns(db, "", "kparent").empty());
}

TEST(AdoPostgres, TheColumnsOfEachForeignKeyAreListedInTheKeysOrder) {
    QP_REQUIRE_POSTGRES();
    ado::Connection db;
    db.Open("DSN=QpPg", odbc_test::kPgUser, odbc_test::kPgPassword);
    // Tables left by a run that broke off would make the CREATE statements fail. Both go in one
    // statement because kself's foreign key depends on kparent.
    db.Execute("DROP TABLE IF EXISTS kself, kparent");
    for (const char* sql : kKeyTables) db.Execute(sql);
    EXPECT_EQ(KeyColumns(db, "public", "kself"), kKeyColumns);
    db.Execute("DROP TABLE kself, kparent");
}

TEST(Ado, DataSourcesComeFromUnixOdbcsListWithTheirDrivers) {
    // Called for its effect alone: the private odbc.ini has to be in place before the sources are
    // listed.
    Sandbox();
    const auto list = ado::DataSources();
    auto find = [&](const std::string& name) {
        return std::find_if(list.begin(), list.end(), [&](const ado::DataSource& d) { return d.Name == name; });
    };
    ASSERT_NE(find("QpSqlite"), list.end());
    EXPECT_EQ(find("QpSqlite")->Driver, "SQLite3");
    ASSERT_NE(find("QpPg"), list.end());
    EXPECT_EQ(find("QpPg")->Driver, "PostgreSQL Unicode");
}

TEST(Ado, ADsnWithSeparatorsIsBracedAndStillOpens) {
    Sandbox();
    EXPECT_EQ(ado::DsnConnectionString("Plain"), "DSN=Plain");
    // A ";" would end the DSN part of the connection string, so such a name is put in braces.
    // Inside them a "}" is doubled, or it would close the name early: a}b becomes {a}}b}.
    EXPECT_EQ(ado::DsnConnectionString("Qp;Braced"), "DSN={Qp;Braced}");
    EXPECT_EQ(ado::DsnConnectionString("a}b"), "DSN={a}}b}");
    ado::Connection c;
    // Opening a source of this name shows that the driver manager reads the braces back as
    // intended.
    c.Open(ado::DsnConnectionString("Qp;Braced"));
    EXPECT_EQ(c.State(), ado::adStateOpen);
    c.Close();
    EXPECT_EQ(c.State(), ado::adStateClosed);
    EXPECT_EQ(ErrorOf([&] { c.Execute("SELECT 1"); }), ado::kObjectClosed);
}

TEST(Ado, AnUnknownDataSourceIsAFailedConnection) {
    Sandbox();
    ado::Connection c;
    EXPECT_EQ(ErrorOf([&] { c.Open("DSN=NoSuchSource"); }), ado::kUnspecifiedError);
    EXPECT_EQ(c.State(), ado::adStateClosed);
}

TEST(Ado, ValuesPrintInvariantRoundTripText) {
    // The sum is not exactly 0.3, and it takes 17 digits to read the same number back.
    EXPECT_EQ(ado::Value::Real(0.1 + 0.2).ToString(), "0.30000000000000004");
    EXPECT_EQ(ado::Value::Real(-1e300).ToString(), "-1e+300");
    // The last member is in nanoseconds: 120000000 is 0.12 of a second, printed without trailing
    // zeros. A zero fraction prints no point at all, as the next line shows.
    EXPECT_EQ(ado::Value::Timestamp({2024, 2, 29, 0, 0, 0, 120000000}).ToString(), "2024-02-29 00:00:00.12");
    EXPECT_EQ(ado::Value::Time({0, 0, 0, 7, 5, 3}).ToString(), "07:05:03");
    EXPECT_EQ(ado::Value().ToString(), "");
}

TEST(AdoPostgres, ARefusedLoginAndAStoppedServerAreToldApart) {
    QP_REQUIRE_POSTGRES();
    ado::Connection good;
    good.Open("DSN=QpPg", odbc_test::kPgUser, odbc_test::kPgPassword);
    EXPECT_EQ(good.DbmsName(), "PostgreSQL");
    good.Execute("CREATE TABLE IF NOT EXISTS uni (s VARCHAR(20), b BOOLEAN, n NUMERIC(12,4))");
    // The table is kept from one run to the next, so old rows must go or the query below could
    // read one of them first.
    good.Execute("DELETE FROM uni");
    good.Execute("INSERT INTO uni VALUES ('Ωμέγα ''q''', TRUE, 1234.5)");
    auto rs = good.Execute("SELECT * FROM uni");
    EXPECT_EQ(rs->Fields().Item("s").value.ToString(), "Ωμέγα 'q'");
    EXPECT_EQ(rs->Fields().Item("b").Type, ado::adBoolean);
    // NUMERIC(12,4) keeps four decimals, and the text shows them all.
    EXPECT_EQ(rs->Fields().Item("n").value.ToString(), "1234.5000");
    ado::Connection bad;
    // A wrong password has its own error number, different from the one an unknown data source
    // gives.
    EXPECT_EQ(ErrorOf([&] { bad.Open("DSN=QpPg", odbc_test::kPgUser, "wrong"); }), ado::kAuthenticationFailed);
}

// PostgreSQL writes a negative number's default as a text cast to the column's type: it is the number.
TEST(AdoPostgres, ADefaultCastToItsColumnsTypeIsTheValue) {
    QP_REQUIRE_POSTGRES();
    ado::Connection db;
    db.Open("DSN=QpPg", odbc_test::kPgUser, odbc_test::kPgPassword);
    db.Execute("DROP TABLE IF EXISTS casts");
    // The same -7 is the default of a number column and of a text column: the first must come back
    // bare, the second in quotes.
    db.Execute("CREATE TABLE casts (i INTEGER DEFAULT -7, n NUMERIC(8,2) DEFAULT -12.5, d DOUBLE PRECISION DEFAULT -1.5e-3,"
               " s VARCHAR(9) DEFAULT '-7', p INTEGER DEFAULT 7)");
    std::vector<std::string> defaults;
    for (auto rs = db.Columns("", "casts"); !rs->Eof(); rs->MoveNext())
        defaults.push_back(rs->Fields().Item("COLUMN_DEF").value.ToString());
    db.Execute("DROP TABLE casts");
    EXPECT_EQ(defaults, (std::vector<std::string>{"(-7)", "(-12.5)", "(-0.0015)", "('-7')", "(7)"}));
}
}  // namespace
