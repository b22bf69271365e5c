// The DB Data Scripter: its window on real data sources (SQLite files of the sandbox, a throw-away
// PostgreSQL cluster), the script it writes, and the literals of each engine.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DatabaseFixture.h"
#include "database/frmDBScripterOptions.h"
#include "database/modDBScripter.h"
#include "database/modDBScripterOrder.h"
#include "platform/ado/Ado.h"
#include "platform/os/System.h"
#include "shared/modEncryption.h"
#include "support/FileSizeLimit.h"
#include "support/Golden.h"
#include "support/Spawn.h"

namespace database_test {
namespace {

namespace fs = std::filesystem;
using odbc_test::Sandbox;

// Opens in binary so that CR LF pairs arrive as they stand on disk, which the checks on line ends
// depend on. A file that cannot be opened gives an empty string, so a script that was not written
// shows up as a text not found or a comparison that fails.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary that opens with truncation and closes at the end of the statement, so
// the whole text is on disk before the function returns and another program or the window can read
// it at once.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Runs every line of a script on the connection.
void RunScript(ado::Connection& db, const std::string& script) {
    // Start of the line being read. For "A\r\nB\r\n" the loop takes A at 0, steps to 3, takes B,
    // and stops at 6, the size of the script.
    std::size_t at = 0;
    while (at < script.size()) {
        const auto end = script.find("\r\n", at);
        // Lines are cut at CR LF without regard to quotes, so each statement must stand whole on
        // one line: a value holding a raw line break would be sent in two halves. The ASSERT
        // leaves only this function; the caller goes on and its own comparison fails as well.
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        const std::string line = script.substr(at, end - at);
        // Blank lines stand between groups of statements and hold nothing to run, so they are not
        // passed to the connection.
        if (!line.empty()) db.Execute(line);
        at = end + 2;
    }
}

// Every row of the table, each value as kind and text.
std::vector<std::string> Rows(ado::Connection& db, const std::string& table) {
    std::vector<std::string> rows;
    // The order by id makes two reads comparable whatever order each engine stores its rows in, so
    // a table read here needs a column of that name.
    for (auto rs = db.Execute("SELECT * FROM " + table + " ORDER BY id"); !rs->Eof(); rs->MoveNext()) {
        std::string row;
        // The kind number after the # keeps apart values whose text is alike: an integer 1 and a
        // text '1' differ, and so do a NULL and a text that happens to be "<null>". The column
        // name in front catches values that landed in the wrong column.
        for (const auto& f : rs->Fields())
            row += f.Name + "=" + (f.value.IsNull() ? std::string("<null>") : f.value.ToString()) + "#" +
                   std::to_string(static_cast<int>(f.value.kind())) + " ";
        rows.push_back(row);
    }
    return rows;
}

// One engine's test set-up, filled by position, so the order of the members matters. The table of
// dsn is scripted and the script is run on copy. The table name goes into SQL as it stands: a name
// that needs quotes must bring them, as "\"order\"" does further down, and it must match the one
// in create and inserts.
struct Engine {
    std::string name, dsn, copy, user, password, create;
    std::vector<std::string> inserts;
    std::string table = "tblValues";
};

// Row 1 has ordinary values with a doubled quote and text beyond ASCII, row 2 the edges, row 3
// only NULLs beside its id. 0.30000000000000004 needs 17 significant digits; cut to 15 it would
// read back as 0.3 and the comparison would fail. The empty string in row 2 must not come back as
// the NULL of row 3.
Engine Sqlite() {
    return {"SQLite", "QpSqlite", "QpSqliteCopy", "", "",
            "CREATE TABLE tblValues (id INTEGER, amount DECIMAL(12,4), ratio DOUBLE, name VARCHAR(60), flag BOOLEAN,"
            " stamp DATETIME, day DATE)",
            {"INSERT INTO tblValues VALUES (1, 1234.5678, 0.30000000000000004, 'O''Brien — Ωμέγα 日本', 1,"
             " '2024-01-31 13:45:07', '2023-12-24')",
             "INSERT INTO tblValues VALUES (2, -0.0001, 1e-300, '', 0, '1999-12-31 00:00:00', '2000-02-29')",
             "INSERT INTO tblValues VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL)"}};
}

// The same three rows in PostgreSQL's terms. Booleans are written TRUE and FALSE, since the engine
// does not take a bare 1 for a BOOLEAN column, and the first stamp has a quarter of a second that
// has to survive the trip.
Engine Postgres() {
    return {"PostgreSQL", "QpPg", "QpPgCopy", odbc_test::kPgUser, odbc_test::kPgPassword,
            "CREATE TABLE tblValues (id INTEGER, amount NUMERIC(12,4), ratio DOUBLE PRECISION, name VARCHAR(60),"
            " flag BOOLEAN, stamp TIMESTAMP, day DATE)",
            {"INSERT INTO tblValues VALUES (1, 1234.5678, 0.30000000000000004, 'O''Brien — Ωμέγα 日本', TRUE,"
             " '2024-01-31 13:45:07.25', '2023-12-24')",
             "INSERT INTO tblValues VALUES (2, -0.0001, 1e-300, '', FALSE, '1999-12-31 00:00:00', '2000-02-29')",
             "INSERT INTO tblValues VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL)"}};
}

// Shared ground of the window's tests. Prepare fills the databases, LaunchScripter opens the
// window, Script works its controls, and RoundTrip joins the three and compares the outcome. Tests
// that look at one stage of the window call the first two and work the controls themselves.
class ScripterTest : public DatabaseTest {
protected:
    // The decimal separator and the hold on writes are set through free functions and are not
    // members of the fixture, so they would reach into the next test. They are put back here
    // because TearDown also runs when an ASSERT has left the test body early.
    void TearDown() override {
        os::SetDecimalSeparatorForTests("");
        os::SetWritesHeld(false);
        DatabaseTest::TearDown();
    }
    // Starts the tool by its name and hands back the window that the run opened. The reference
    // owns nothing, and a script written with success unloads the window, so a second script needs
    // a new launch, as two calls of RoundTrip make.
    frmDBScripter& LaunchScripter() {
        host::tools::Run("frmDBScripter", nullptr);
        return *DBScripterWindow();
    }
    // Fresh source and copy databases with the engine's table (rows only in the source).
    void Prepare(const Engine& e) {
        // SQLite's two files are reset whole. For an engine of another name the databases stay as
        // they are and only the table is dropped below, so tables with other names would remain.
        if (e.name == "SQLite") {
            Sandbox().ResetSqlite(e.dsn);
            Sandbox().ResetSqlite(e.copy);
        }
        // The connection lives for one pass of the loop, so neither database is still held by this
        // helper when the window makes its own connection.
        for (const std::string& dsn : {e.dsn, e.copy}) {
            ado::Connection db;
            db.Open("DSN=" + dsn, e.user, e.password);
            db.Execute("DROP TABLE IF EXISTS " + e.table);
            db.Execute(e.create);
            // The copy gets the table but no rows. If it later equals the source, the rows can
            // only have come from the script.
            if (dsn == e.dsn)
                for (const auto& sql : e.inserts) db.Execute(sql);
        }
    }
    // The window as the person uses it: data source, >> (or > for each table chosen, in turn), file,
    // Create Script.
    void Script(frmDBScripter& w, const Engine& e, const std::string& file, const std::string& clearDown,
                const std::vector<std::string>& chosen = {}) {
        // User name and password go in before the data source, because choosing the data source
        // connects at once with what the two boxes hold.
        w.txtUsername.UserSetValue(e.user);
        w.txtPassword.UserSetValue(e.password);
        w.cboDsns.UserChoose(e.dsn);
        if (chosen.empty()) w.cmdMoveAllToScript.UserClick();
        // The names are those the list shows, which for PostgreSQL means lower case when the table
        // was created without quotes: tblParts is chosen as "tblparts". The order of the clicks is
        // the order of the script list, from which the order of the statements is then worked out.
        for (const std::string& table : chosen) {
            w.lvwAllTables.UserChoose(table);
            w.cmdMoveTableToScriptTables.UserClick();
        }
        w.txtFile.UserSetValue(file);
        w.cboClearDown.UserChoose(clearDown);
        // The button is enabled only with a file name and at least one script table, so this
        // catches a table that was not moved. ASSERT needs a function returning void and leaves
        // only this one; callers therefore look at the errors or the file afterwards.
        ASSERT_TRUE(w.cmdCreateScript.Enabled());
        w.cmdCreateScript.UserClick();
    }
    // Replays through the same driver that the window reads with, whereas ScriptReplay hands the
    // file to the engine's own client. Both tables are read by Rows, so the comparison covers the
    // values as the application sees them, kinds included.
    void RoundTrip(const Engine& e) {
        Prepare(e);
        const std::string file = Sandbox().Dir() + "/roundtrip.sql";
        Script(LaunchScripter(), e, file, "Clear Down Script Tables");
        // The message after << is evaluated only when the assertion fails, that is when the list
        // holds an error, so taking element 0 is within bounds.
        ASSERT_TRUE(errors.errors.empty()) << errors.errors[0].Description;
        const std::string script = ReadFile(file);
        ado::Connection source, copy;
        source.Open("DSN=" + e.dsn, e.user, e.password);
        copy.Open("DSN=" + e.copy, e.user, e.password);
        RunScript(copy, script);
        const auto expected = Rows(source, "tblValues");
        // Without a known row count, two empty tables would compare equal and the test would pass
        // with nothing replayed.
        ASSERT_EQ(expected.size(), 3u);
        EXPECT_EQ(Rows(copy, "tblValues"), expected) << script;
        // Run twice: the clear-down makes the second run give the same rows, not twice as many.
        RunScript(copy, script);
        EXPECT_EQ(Rows(copy, "tblValues"), expected);
    }
};

// The second pass prepares both databases again and so does not lean on the first. Under a comma
// separator, 1234.5678 written as 1234,5678 would be two values in the INSERT list, and the replay
// would fail for a wrong number of columns.
TEST_F(ScripterTest, RoundTripOnSqliteReadsBackEqualUnderEitherDecimalSeparator) {
    RoundTrip(Sqlite());
    os::SetDecimalSeparatorForTests(",");
    RoundTrip(Sqlite());
}

TEST_F(ScripterTest, RoundTripOnPostgresReadsBackEqualUnderEitherDecimalSeparator) {
    // Comes before anything else because Prepare already connects to the server.
    QP_REQUIRE_POSTGRES();
    RoundTrip(Postgres());
    os::SetDecimalSeparatorForTests(",");
    RoundTrip(Postgres());
}

// The script replays in the engine's own command-line tool and gives back every value: reals to their
// last bit, NULLs, quotes, and names the engine has to quote.
struct Replay {
    Engine engine;                   // its table is made alike in both databases, the rows in the source
    std::vector<std::string> shown;  // texts the script must hold: each real as its shortest text
};

// The table and a column bear reserved words, and another column is named the "value", quotes
// included, so each name works only when quoted with its inner quotes doubled. The value
// 6.51509009020367916686e+06 is expected as 6515090.090203679, the shortest text that reads back
// as the same double, and 5.0 keeps its point so that it still reads as a real.
Replay SqliteReplay() {
    return {{"SQLite", "QpSqlite", "QpSqliteCopy", "", "",
             "CREATE TABLE \"order\" (id INTEGER, \"select\" DOUBLE, \"the \"\"value\"\"\" REAL, note VARCHAR(40),"
             " stamp DATETIME, flag BOOLEAN)",
             {"INSERT INTO \"order\" VALUES (1, 0.1, 1e-300, 'O''Brien \u2014 \u03a9\u03bc\u03ad\u03b3\u03b1', "
              "'2024-01-31 13:45:07', 1)",
              "INSERT INTO \"order\" VALUES (2, -2.5e+300, 6.51509009020367916686e+06, 'say \"hi\"', NULL, 0)",
              "INSERT INTO \"order\" VALUES (3, NULL, NULL, NULL, NULL, NULL)",
              "INSERT INTO \"order\" VALUES (4, 0.30000000000000004, 5.0, '', '1999-12-31 00:00:00', 1)"},
             "\"order\""},
            {", 0.1, 1e-300, ", ", -2.5e+300, 6515090.090203679, ", ", 0.30000000000000004, 5.0, ",
             "DELETE FROM \"order\";\r\n", "'say \"hi\"', null, 0);\r\n"}};
}

// Adds a four-byte REAL column, which needs its own shortest text: 0.1 stored there must be
// written 0.1, not the longer number that appears when it is widened to a double. In the same way
// 1.17549435e-38 becomes 1.1754944e-38. The clear-down text starts at the table's name, so it does
// not fix what stands before it.
Replay PostgresReplay() {
    return {{"PostgreSQL", "QpPg", "QpPgCopy", odbc_test::kPgUser, odbc_test::kPgPassword,
             "CREATE TABLE \"order\" (id INTEGER, \"select\" DOUBLE PRECISION, \"the \"\"value\"\"\" DOUBLE PRECISION,"
             " single REAL, note VARCHAR(40), stamp TIMESTAMP, flag BOOLEAN)",
             {"INSERT INTO \"order\" VALUES (1, 0.1, 1e-300, 0.1, 'O''Brien \u2014 \u03a9\u03bc\u03ad\u03b3\u03b1', "
              "'2024-01-31 13:45:07.25', TRUE)",
              "INSERT INTO \"order\" VALUES (2, -2.5e+300, 6.51509009020367916686e+06, 3.4028235e38, 'say \"hi\"', NULL,"
              " FALSE)",
              "INSERT INTO \"order\" VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL)",
              "INSERT INTO \"order\" VALUES (4, 0.30000000000000004, 5, 1.17549435e-38, '', '1999-12-31 00:00:00', TRUE)"},
             "\"order\""},
            {", 0.1, 1e-300, 0.1, ", ", -2.5e+300, 6515090.090203679, 3.4028235e+38, ",
             ", 0.30000000000000004, 5, 1.1754944e-38, ", "\"order\";\r\n", "'say \"hi\"', null, FALSE);\r\n"}};
}

// Base for replays through the engine's command-line client. The client reads the very file the
// window wrote, so its encoding, line ends and quoting are tested along with its statements.
class ScriptReplay : public ScripterTest {
protected:
    // The script of the source's table, written by the window.
    std::string ScriptOf(const Replay& r) {
        Prepare(r.engine);
        const std::string file = Sandbox().Dir() + "/replay.sql";
        Script(LaunchScripter(), r.engine, file, "Clear Down Script Tables");
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failure here the function goes on and still returns a path.
        EXPECT_TRUE(errors.errors.empty()) << errors.errors[0].Description;
        const std::string script = ReadFile(file);
        // Each text must occur somewhere in the script. Nothing is said about the order of the
        // texts among themselves, so an order that matters has to be held inside a single text.
        for (const std::string& text : r.shown) EXPECT_NE(script.find(text), std::string::npos) << text << "\n" << script;
        // The path is returned, not the text, since the clients are given the file itself. A test
        // that also wants the text reads it with ReadFile.
        return file;
    }
};

TEST_F(ScriptReplay, Sqlite3RunsTheScriptAndGivesBackEveryValue) {
    const std::string file = ScriptOf(SqliteReplay());
    // The second argument is a path: the script to replay, or /dev/null when the commands are
    // passed as arguments in the third. With -bail the shell stops at the first error and ends
    // with a status other than 0; without it, it would carry on with the statements that follow.
    auto sqlite3 = [&](const std::string& db, const std::string& input, const std::vector<std::string>& more = {}) {
        std::vector<std::string> argv = {"sqlite3", "-bail", Sandbox().SqliteFile(db)};
        argv.insert(argv.end(), more.begin(), more.end());
        return spawn::Run(Sandbox().Dir(), argv, input);
    };
    // Twice: the clear-down makes the second run give the same rows, not twice as many.
    for (int run = 0; run < 2; ++run) {
        const auto replayed = sqlite3("QpSqliteCopy", file);
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        // A status of 0 is not enough: anything the shell writes to its error output fails the
        // replay too.
        EXPECT_EQ(replayed.err, "");
    }
    // The engine's own dump of both tables: every value to the bit (reals as its quote() writes them).
    const auto source = sqlite3("QpSqlite", "/dev/null", {".dump \"order\""});
    const auto copy = sqlite3("QpSqliteCopy", "/dev/null", {".dump \"order\""});
    ASSERT_EQ(source.status, 0) << source.err;
    // Pins down how the dump writes a real: twenty digits here, more than the 17 that tell any two
    // doubles apart. If the dump rounded to 15, the equality below could hold for values that
    // differ in their last bits.
    EXPECT_NE(source.out.find(",6515090.0902036791668,"), std::string::npos) << source.out;
    EXPECT_EQ(copy.out, source.out);
}

TEST_F(ScriptReplay, PsqlRunsTheScriptAndGivesBackEveryValue) {
    QP_REQUIRE_POSTGRES();
    // The server's databases are used by other tests too, so the table has to go even when an
    // ASSERT returns early; a destructor runs on that path as well. It is declared before ScriptOf
    // makes the table and after the check for the server.
    struct Drop {
        ~Drop() {
            for (const char* db : {"qpdb", "qpcopy"}) Sandbox().Psql(db, "DROP TABLE IF EXISTS \"order\";");
        }
    } drop;
    const std::string file = ScriptOf(PostgresReplay());
    std::string output;
    for (int run = 0; run < 2; ++run) {
        // The status says whether the replay got through, and output collects what the client
        // said. Requiring it to be empty below also catches notices that leave the status at 0.
        ASSERT_EQ(Sandbox().PsqlFile("qpcopy", file, output), 0) << output;
        EXPECT_EQ(output, "");
    }
    // Every value as the server writes it: reals as the shortest text that reads back exactly.
    const std::string select = Sandbox().Dir() + "/select.sql";
    WriteFile(select, "SELECT * FROM \"order\" ORDER BY id;\n");
    std::string source, copy;
    ASSERT_EQ(Sandbox().PsqlFile("qpdb", select, source), 0) << source;
    ASSERT_EQ(Sandbox().PsqlFile("qpcopy", select, copy), 0) << copy;
    // Shows that the client prints all 16 digits of this double. Were its output rounded, two
    // tables with different values could print the same text and the comparison below would prove
    // little.
    EXPECT_NE(source.find("|6515090.090203679|"), std::string::npos) << source;
    EXPECT_EQ(copy, source);
}

// Values a VB program leaves in a SQLite file replay through the sqlite3 shell as they were, cell by
// cell: line breaks (the shell drops a CR before each LF it reads), a NUL inside a text, every storage
// class in a column without a type and in typed columns that hold another, and the script's own
// escapes standing in a text. The table is offered though its first row has a blob in the untyped
// column. A replay that fails leaves the copy as it was.
TEST_F(ScriptReplay, HostileSqliteValuesReplayThroughSqlite3CellByCell) {
    // SQLite lets a column hold values of another class, so 'seven' stays a text in the INTEGER
    // column and X'0102' stays a blob. Row 4's text holds backslashes followed by letters, as an
    // escape would be written, next to a real CR LF; the two must not be confused. Rows 5 and 6
    // hold the largest and the smallest 64-bit integers, which a detour through a double would
    // round.
    const Replay hostile{
        {"SQLite", "QpSqlite", "QpSqliteCopy", "", "",
         "CREATE TABLE tblHostile (id INTEGER, note TEXT, anything, amount INTEGER, stamp DATETIME, ratio REAL)",
         {"INSERT INTO tblHostile VALUES (1, 'line one' || char(13) || char(10) || 'line two', X'00FF10', 7,"
          " '2024-01-31 13:45:07', 0.1)",
          "INSERT INTO tblHostile VALUES (2, 'lone' || char(13) || 'cr, lone' || char(10) || 'lf', 42, 'seven',"
          " '2024-01-31T13:45:07Z', 'n/a')",
          "INSERT INTO tblHostile VALUES (3, 'NUL' || char(0) || 'inside', 'text', X'0102', 'garbage', 2.5)",
          "INSERT INTO tblHostile VALUES (4, 'back\\r\\n\\\\r\\0slash' || char(13) || char(10), 1.5, NULL, NULL, NULL)",
          "INSERT INTO tblHostile VALUES (5, '', X'', 9223372036854775807, 12, -1e-300)",
          "INSERT INTO tblHostile VALUES (6, NULL, NULL, -9223372036854775808, X'', 'it''s')"},
         "tblHostile"},
        {"X'00FF10'", ", X'', 9223372036854775807, 12, -1e-300);\r\n", "'seven'", "'garbage'", "char(13)"}};
    const std::string file = ScriptOf(hostile);
    const std::string script = ReadFile(file);
    // The transaction is what makes a failed replay leave no trace. The shell, run with -bail,
    // exits at the error before it reaches COMMIT, and the open transaction is then undone.
    EXPECT_TRUE(script.starts_with("BEGIN;\r\n")) << script;
    EXPECT_TRUE(script.ends_with("\r\nCOMMIT;\r\n")) << script;
    // Finds each CR or LF and requires the pair CR LF there, then steps over both. A lone LF, or a
    // CR followed by something else, fails. The line breaks inside the values must therefore
    // appear as char(13) and char(10) and not as raw bytes.
    for (std::size_t at = 0; (at = script.find_first_of("\r\n", at)) != std::string::npos; at += 2)
        ASSERT_EQ(script.compare(at, 2, "\r\n"), 0) << "a line break only at a line's end:\n" << script;
    auto sqlite3 = [&](const std::string& db, const std::string& input, const std::vector<std::string>& more = {}) {
        std::vector<std::string> argv = {"sqlite3", "-bail", Sandbox().SqliteFile(db)};
        argv.insert(argv.end(), more.begin(), more.end());
        return spawn::Run(Sandbox().Dir(), argv, input);
    };
    // Each cell as its storage class and its bytes (a real as the 17 digits of quote()).
    std::string cells = "SELECT id";
    // Two forms are needed. hex() would first turn a real into a shorter text and could hide a
    // difference in the last digits, while quote() would cut a text at its first NUL. typeof() in
    // front separates a text from a blob with the same bytes and a NULL from an empty text.
    for (const char* c : {"note", "anything", "amount", "stamp", "ratio"})
        cells += std::string(", typeof(") + c + "), CASE typeof(" + c + ") WHEN 'real' THEN quote(" + c + ") ELSE hex(" + c +
                 ") END";
    cells += " FROM tblHostile ORDER BY id";
    const auto source = sqlite3("QpSqlite", "/dev/null", {cells});
    ASSERT_EQ(source.status, 0) << source.err;
    // Row 3 of the source: 4E554C is NUL, 00 the zero byte, 696E73696465 is inside; then 74657874,
    // the text in the untyped column, and the blob 0102 in the INTEGER column. It shows that the
    // source really holds what the copy is about to be compared with.
    EXPECT_NE(source.out.find("|text|4E554C00696E73696465|text|74657874|blob|0102|"), std::string::npos) << source.out;
    for (int run = 0; run < 2; ++run) {
        const auto replayed = sqlite3("QpSqliteCopy", file);
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(replayed.err, "");
        EXPECT_EQ(sqlite3("QpSqliteCopy", "/dev/null", {cells}).out, source.out);
    }
    // A replay stopped by an error keeps the copy's rows: nothing of the script stays.
    ASSERT_EQ(sqlite3("QpSqliteCopy", "/dev/null",
                      {"DELETE FROM tblHostile WHERE id <> 1; CREATE TRIGGER refuse BEFORE INSERT ON tblHostile"
                       " WHEN NEW.id = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END;"})
                  .status,
              0);
    // Taken after the rows were cut down to id 1 and the trigger was made. The trigger lets the
    // script's DELETE and the other ids pass and refuses only id 3, so the replay fails partway,
    // when there is already something to undo.
    const auto before = sqlite3("QpSqliteCopy", "/dev/null", {cells});
    const auto failed = sqlite3("QpSqliteCopy", file);
    EXPECT_NE(failed.status, 0);
    // Ties the failure to the trigger. A script that failed for some other reason, such as a
    // syntax error on its first line, would also leave the rows alone but would prove nothing
    // about the undo.
    EXPECT_NE(failed.err.find("refused"), std::string::npos) << failed.err;
    EXPECT_EQ(sqlite3("QpSqliteCopy", "/dev/null", {cells}).out, before.out);
}

// Zoned times, fractions of a second, negative zeros and line breaks replay through psql as they were,
// cell by cell, though the replay runs in another time zone than the script was written in. A replay
// that fails leaves the copy as it was.
TEST_F(ScriptReplay, ZonedTimesFractionsAndNegativeZerosReplayThroughPsqlInAnotherTimeZone) {
    QP_REQUIRE_POSTGRES();
    struct Drop {
        ~Drop() {
            for (const char* db : {"qpdb", "qpcopy"}) Sandbox().Psql(db, "DROP TABLE IF EXISTS tblZoned;");
        }
    } drop;
    // The zeros are expected in quotes because a bare -0 is a minus applied to the integer 0,
    // which loses the sign before the column sees it. The expected "+00'" is an offset written out
    // with the value, so that reading it does not depend on the session. Microseconds and an
    // offset of three and a half hours cover the finer parts of the types.
    const Replay zoned{
        {"PostgreSQL", "QpPg", "QpPgCopy", odbc_test::kPgUser, odbc_test::kPgPassword,
         "CREATE TABLE tblZoned (id INTEGER, stamp TIMESTAMPTZ, at TIME, attz TIMETZ, single REAL, twice DOUBLE PRECISION,"
         " note TEXT)",
         {"INSERT INTO tblZoned VALUES (1, '2024-01-31 13:45:07.25+05', '13:14:15.25', '13:14:15.25+02', '-0', '-0',"
          " E'line one\\r\\nline two')",
          "INSERT INTO tblZoned VALUES (2, '1999-12-31 23:59:59.999999-08', '00:00:00.000001', '23:59:59.5-03:30', 0.1,"
          " -2.5e-300, E'lone\\rcr, lone\\nlf')",
          "INSERT INTO tblZoned VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL)"},
         "tblZoned"},
        {"'13:14:15.25'", ", '-0', '-0', ", "+00'"}};
    const std::string file = ScriptOf(zoned);
    const std::string script = ReadFile(file);
    EXPECT_TRUE(script.starts_with("BEGIN;\r\n")) << script;
    EXPECT_TRUE(script.ends_with("\r\nCOMMIT;\r\n")) << script;
    // The replay in a time zone five hours from the one the script was written in.
    const std::string replay = Sandbox().Dir() + "/zoned.sql";
    // \i runs the script in the same session, so the time zone set before it applies. The first
    // stamp, 13:45:07.25+05, is 08:45:07.25 in UTC; written without its offset, it would be read
    // as New York time and end up at 13:45:07.25 UTC.
    WriteFile(replay, "SET TIME ZONE 'America/New_York';\n\\i " + file + "\n");
    const std::string select = Sandbox().Dir() + "/cells.sql";
    // Both databases are read in one fixed zone, so equal moments print alike. The note is read as
    // the hex of its UTF-8 bytes, which makes its CR and LF visible and keeps them from breaking
    // the rows of the output.
    WriteFile(select, "SET TIME ZONE 'UTC';\nSELECT id, stamp, at, attz, single, twice, encode(convert_to(note, 'UTF8'), 'hex')"
                      " FROM tblZoned ORDER BY id;\n");
    std::string source, copy, output;
    ASSERT_EQ(Sandbox().PsqlFile("qpdb", select, source), 0) << source;
    EXPECT_NE(source.find("|-0|-0|"), std::string::npos) << source;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(Sandbox().PsqlFile("qpcopy", replay, output), 0) << output;
        ASSERT_EQ(Sandbox().PsqlFile("qpcopy", select, copy), 0) << copy;
        EXPECT_EQ(copy, source);
    }
    // The rows must go first: adding the CHECK tests the rows already there, and id 3 would make
    // the ALTER fail. Once in place, it refuses the script's third row partway through the replay.
    ASSERT_TRUE(Sandbox().Psql("qpcopy", "DELETE FROM tblZoned WHERE id <> 1; ALTER TABLE tblZoned ADD CHECK (id <> 3);"));
    std::string before, after;
    ASSERT_EQ(Sandbox().PsqlFile("qpcopy", select, before), 0) << before;
    // The server drops the whole transaction after the refused row, so neither the script's
    // clear-down nor its earlier rows may be seen in the read that follows.
    EXPECT_NE(Sandbox().PsqlFile("qpcopy", replay, output), 0);
    ASSERT_EQ(Sandbox().PsqlFile("qpcopy", select, after), 0) << after;
    EXPECT_EQ(after, before);
}

// Schemas as real databases have them, each row a fixture: its tables made alike in both databases,
// its rows in the source. The window scripts the tables chosen (every table of the source when none is
// named); the script, replayed twice through the engine's own client (after `replayFirst`), must leave
// each check query giving the same cells in the copy as in the source. A check may go on as the
// application would (an INSERT that lets the table give the key).
struct SchemaCase {
    // Cases are filled by position, so a new member has to go into every row of the table at the
    // same place. The name is shown with each failure of the case, and postgres chooses between
    // the two engines, false meaning SQLite.
    const char* name;
    bool postgres;
    std::vector<std::string> tables;  // run in both databases
    std::vector<std::string> rows;    // run in the source
    std::vector<std::string> checks;  // statements whose cells must come back
    std::vector<std::string> shown;   // texts the script holds
    std::string replayFirst;          // run in the replay's session before the script
    std::vector<std::string> chosen;  // the tables moved to the script list, in this order ({} for ">>")
    std::string said;                 // what the message after Create Script holds ("" when none comes)
};

// Texts expected from PostgreSQL show lower-case names, as the engine folds names written without
// quotes. For the key cases follow tblSerial: four inserts use the values 1 to 4, the row with 4
// is deleted, and the script must set the sequence to 4 so that the next insert gets 5 in source
// and copy alike. Taking the greatest key left, 3, would give 4 in the copy. Only the cases about
// cycles expect a message; in the others any message box is a failure.
const SchemaCase kSchemaCases[] = {
    {"columns whose names hold dots, quoted whole", false,
     {"CREATE TABLE tblDotted (id INTEGER, \"a.b\" TEXT, \"x.y.z\" REAL, \".lead\" INTEGER)"},
     {"INSERT INTO tblDotted VALUES (1, 'one', 1.5, 7)", "INSERT INTO tblDotted VALUES (2, NULL, -0.25, NULL)"},
     {"SELECT id, quote(\"a.b\"), quote(\"x.y.z\"), quote(\".lead\") FROM tblDotted ORDER BY id"},
     {"INSERT INTO \"tblDotted\"(\"id\", \"a.b\", \"x.y.z\", \".lead\") VALUES ("},
     "",
     {},
     ""},
    {"identity columns given their values, generated columns left to the engine", true,
     {"CREATE TABLE tblIds (id INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, other BIGINT GENERATED BY DEFAULT AS"
      " IDENTITY, price NUMERIC(10,2), doubled NUMERIC(12,2) GENERATED ALWAYS AS (price * 2) STORED, note TEXT)"},
     {"INSERT INTO tblIds(price, note) VALUES (1.25, 'first'), (NULL, NULL)",
      "INSERT INTO tblIds(id, other, price, note) OVERRIDING SYSTEM VALUE VALUES (40, 7, 3.5, 'given')"},
     {"SELECT id, other, price, doubled, note FROM tblIds ORDER BY id"},
     {"(\"id\", \"other\", \"price\", \"note\") OVERRIDING SYSTEM VALUE VALUES (40, 7, 3.50, 'given');\r\n"},
     "",
     {},
     ""},
    {"partitioned and inherited tables with their partitions and children, each row once", true,
     {"CREATE TABLE tblParts (id INTEGER PRIMARY KEY, note TEXT) PARTITION BY RANGE (id)",
      "CREATE TABLE tblPartLow PARTITION OF tblParts FOR VALUES FROM (0) TO (10)",
      "CREATE TABLE tblPartHigh PARTITION OF tblParts FOR VALUES FROM (10) TO (100) PARTITION BY RANGE (id)",
      "CREATE TABLE tblPartHigher PARTITION OF tblPartHigh FOR VALUES FROM (10) TO (100)",
      "CREATE TABLE tblBase (id INTEGER PRIMARY KEY, note TEXT)",
      "CREATE TABLE tblDerived (extra INTEGER, PRIMARY KEY (id)) INHERITS (tblBase)"},
     {"INSERT INTO tblParts VALUES (1, 'low'), (50, 'high')", "INSERT INTO tblBase VALUES (1, 'base')",
      "INSERT INTO tblDerived VALUES (2, 'derived', 7)"},
     {"SELECT tableoid::regclass, * FROM tblParts ORDER BY id", "SELECT tableoid::regclass, * FROM tblBase ORDER BY id",
      "SELECT * FROM tblDerived ORDER BY id"},
     {"DELETE FROM ONLY \"public\".\"tblbase\";\r\n", "DELETE FROM \"public\".\"tblparts\";\r\n",
      "INSERT INTO \"public\".\"tblparts\"(\"id\", \"note\") VALUES (1, 'low');\r\n",
      "INSERT INTO \"public\".\"tblbase\"(\"id\", \"note\") VALUES (1, 'base');\r\n"},
     "",
     {},
     ""},
    {"numbers that are not numbers, and numbers wider than a double", true,
     {"CREATE TABLE tblNumbers (id INTEGER, amount NUMERIC, fixed NUMERIC(8,3))"},
     {"INSERT INTO tblNumbers VALUES (1, 'NaN', 'NaN'), (2, 'Infinity', 1.5), (3, '-Infinity', -0.001),"
      " (4, 123456789012345678901234567890.000000000001, NULL), (5, -0, 0)"},
     {"SELECT id, amount, fixed FROM tblNumbers ORDER BY id"},
     {"VALUES (1, 'NaN', 'NaN');\r\n", "VALUES (3, '-Infinity', -0.001);\r\n"},
     "",
     {},
     ""},
    {"dates before Christ, after the year 9999 and at infinity", true,
     {"CREATE TABLE tblDays (id INTEGER, day DATE, stamp TIMESTAMP, zoned TIMESTAMPTZ)"},
     {"INSERT INTO tblDays VALUES (1, '4713-11-24 BC', '4713-11-24 13:14:15.5 BC', '4713-11-24 00:00:00+00 BC'),"
      " (2, '10000-01-01', '10000-01-01 00:00:00', '10000-01-01 00:00:00+00'),"
      " (3, 'infinity', 'infinity', 'infinity'), (4, '-infinity', '-infinity', '-infinity'),"
      " (5, '0001-01-01', '0001-01-01 00:00:00', '0001-01-01 00:00:00+00'),"
      " (6, '2024-02-29', '2024-02-29 23:59:59.999999', '2024-02-29 23:59:59.999999+00'),"
      " (7, NULL, NULL, NULL)"},
     {"SELECT id, day, stamp, zoned FROM tblDays ORDER BY id"},
     {"VALUES (1, '4713-11-24 BC', '4713-11-24 13:14:15.5 BC', ", "VALUES (3, 'infinity', 'infinity', 'infinity');\r\n"},
     "",
     {},
     ""},
    {"text beyond ASCII replayed in a session of another client encoding", true,
     {"CREATE TABLE tblText (id INTEGER, note TEXT)"},
     {"INSERT INTO tblText VALUES (1, 'O''Brien \u2014 \u03a9\u03bc\u03ad\u03b3\u03b1 \u65e5\u672c caf\u00e9'), (2, 'plain')"},
     {"SELECT id, encode(convert_to(note, 'UTF8'), 'hex') FROM tblText ORDER BY id"},
     {"BEGIN;\r\nSET client_encoding = 'UTF8';\r\n"},
     "SET client_encoding = 'LATIN1';",
     {},
     ""},
    {"a partitioned table chosen alone, read and cleared with its partitions", true,
     {"CREATE TABLE tblParts (id INTEGER, note TEXT, PRIMARY KEY (id)) PARTITION BY RANGE (id)",
      "CREATE TABLE tblPartLow PARTITION OF tblParts FOR VALUES FROM (0) TO (10)",
      "CREATE TABLE tblPartRest PARTITION OF tblParts DEFAULT"},
     {"INSERT INTO tblParts VALUES (1, 'low'), (2, 'low too'), (500, 'rest')"},
     {"SELECT tableoid::regclass, * FROM tblParts ORDER BY id"},
     {"DELETE FROM \"public\".\"tblparts\";\r\n",
      "INSERT INTO \"public\".\"tblparts\"(\"id\", \"note\") VALUES (500, 'rest');\r\n"},
     "",
     {"tblparts"},
     ""},
    {"serial and identity keys go on from the source's last value after the replay", true,
     {"CREATE TABLE tblSerial (id SERIAL PRIMARY KEY, note TEXT)",
      "CREATE TABLE tblAlways (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, note TEXT)",
      "CREATE TABLE tblStep (id SMALLINT GENERATED BY DEFAULT AS IDENTITY (START WITH 10 INCREMENT BY 5) PRIMARY KEY)",
      "CREATE TABLE tblDown (id INTEGER GENERATED BY DEFAULT AS IDENTITY (INCREMENT BY -1 MAXVALUE -1) PRIMARY KEY)",
      "CREATE TABLE \"Odd\"\"Seq\" (\"the 'id'\" BIGSERIAL PRIMARY KEY, note TEXT)",
      "CREATE TABLE tblNoRows (id SERIAL PRIMARY KEY)"},
     {"INSERT INTO tblSerial(note) VALUES ('a'), ('b'), ('c'), ('gone')", "DELETE FROM tblSerial WHERE note = 'gone'",
      "INSERT INTO tblAlways(note) VALUES ('a'), ('b')",
      "INSERT INTO tblStep DEFAULT VALUES", "INSERT INTO tblStep DEFAULT VALUES", "INSERT INTO tblDown DEFAULT VALUES",
      "INSERT INTO tblDown DEFAULT VALUES", "INSERT INTO \"Odd\"\"Seq\"(note) VALUES ('a')"},
     {"INSERT INTO tblSerial(note) VALUES ('next') RETURNING id", "INSERT INTO tblAlways(note) VALUES ('next') RETURNING id",
      "INSERT INTO tblStep DEFAULT VALUES RETURNING id", "INSERT INTO tblDown DEFAULT VALUES RETURNING id",
      "INSERT INTO \"Odd\"\"Seq\"(note) VALUES ('next') RETURNING \"the 'id'\"", "SELECT count(*) FROM tblNoRows"},
     {"-- The sequence \"public\".\"tblserial_id_seq\" goes on after 4, its last value in the source.\r\n"
      "DO $qp$BEGIN PERFORM pg_catalog.setval('\"public\".\"tblserial_id_seq\"'::pg_catalog.regclass, 4, true); END$qp$;\r\n",
      "setval('\"public\".\"Odd\"\"Seq_the ''id''_seq\"'::pg_catalog.regclass, 1, true)",
      // never used: past the greatest key, which an empty table leaves where it is
      "-- The sequence \"public\".\"tblnorows_id_seq\" goes on after the greatest \"id\" of \"public\".\"tblnorows\": the source "
      "does not tell its value.\r\n"},
     "",
     {},
     ""},
    // The key of a partition or of an inheriting table comes from its parent's sequence: set alone, from
    // the partition's rows only, the parent's next key would be one another partition holds.
    {"a partition and an inheriting table chosen alone set the sequence their keys come from", true,
     {"CREATE TABLE tblOrders (id SERIAL, region TEXT, PRIMARY KEY (id, region)) PARTITION BY LIST (region)",
      "CREATE TABLE tblOrdersNorth PARTITION OF tblOrders FOR VALUES IN ('north')",
      "CREATE TABLE tblOrdersSouth PARTITION OF tblOrders FOR VALUES IN ('south')",
      "CREATE TABLE tblEvents (id SERIAL PRIMARY KEY, note TEXT)", "CREATE TABLE tblEventsOld () INHERITS (tblEvents)"},
     {"INSERT INTO tblOrders(region) VALUES ('south'), ('north'), ('north')",
      "INSERT INTO tblEventsOld(note) VALUES ('a'), ('b')"},
     {"INSERT INTO tblOrders(region) VALUES ('north') RETURNING id", "SELECT * FROM tblOrdersNorth ORDER BY id",
      "INSERT INTO tblEventsOld(note) VALUES ('next') RETURNING id"},
     {"setval('\"public\".\"tblorders_id_seq\"'::pg_catalog.regclass, 3, true)",
      "setval('\"public\".\"tblevents_id_seq\"'::pg_catalog.regclass, 2, true)"},
     "",
     {"tblordersnorth", "tbleventsold"},
     ""},
    {"tables chosen before the tables their keys name, cleared and filled in the keys' order", true,
     {"CREATE TABLE tblParent (id INTEGER PRIMARY KEY, note TEXT)",
      "CREATE TABLE tblChild (id INTEGER PRIMARY KEY, parent INTEGER NOT NULL REFERENCES tblParent)",
      "CREATE TABLE tblOther (id INTEGER)"},
     {"INSERT INTO tblParent VALUES (1, 'one'), (2, 'two')", "INSERT INTO tblChild VALUES (10, 1), (11, 2), (12, 2)",
      "INSERT INTO tblOther VALUES (7)"},
     {"SELECT * FROM tblParent ORDER BY id", "SELECT * FROM tblChild ORDER BY id", "SELECT * FROM tblOther"},
     {"DELETE FROM ONLY \"public\".\"tblchild\";\r\nDELETE FROM ONLY \"public\".\"tblother\";\r\n"
      "DELETE FROM ONLY \"public\".\"tblparent\";\r\n",
      "VALUES (2, 'two');\r\n\r\nINSERT INTO \"public\".\"tblchild\""},
     "",
     {"tblchild", "tblother", "tblparent"},
     ""},
    {"tables whose keys refer to each other in a cycle: the cycle is told", true,
     {"CREATE TABLE tblEgg (id INTEGER PRIMARY KEY, hen INTEGER)",
      "CREATE TABLE tblHen (id INTEGER PRIMARY KEY, egg INTEGER REFERENCES tblEgg DEFERRABLE INITIALLY DEFERRED)",
      "ALTER TABLE tblEgg ADD FOREIGN KEY (hen) REFERENCES tblHen DEFERRABLE INITIALLY DEFERRED"},
     {"BEGIN; INSERT INTO tblEgg VALUES (1, 2); INSERT INTO tblHen VALUES (2, 1); COMMIT"},
     {"SELECT * FROM tblEgg", "SELECT * FROM tblHen"},
     {},
     "",
     {"tblhen", "tblegg"},
     "The foreign keys of the tables tblhen, tblegg refer to each other in a cycle"},
    // A sequence that no column owns, as many schemas are written, is the one the default calls.
    {"a sequence no column owns goes on from the source's last value", true,
     {"CREATE SEQUENCE t_id_seq", "CREATE TABLE t (id int DEFAULT nextval('t_id_seq'::regclass) PRIMARY KEY, note text)",
      "CREATE TABLE t_other (id int DEFAULT nextval('t_id_seq'::regclass) PRIMARY KEY)"},
     {"INSERT INTO t(note) VALUES ('a'), ('b'), ('c')", "DELETE FROM t WHERE id = 3", "INSERT INTO t_other DEFAULT VALUES"},
     {"INSERT INTO t(note) VALUES ('next') RETURNING id", "INSERT INTO t_other DEFAULT VALUES RETURNING id"},
     {"-- The sequence \"public\".\"t_id_seq\" goes on after 4, its last value in the source.\r\n"},
     "",
     {},
     ""},
    // The server gives the rows in its heap's order, where the updated manager comes last.
    {"a table whose key names itself is filled parents first", true,
     {"CREATE TABLE t_self (id int PRIMARY KEY, boss int REFERENCES t_self(id), v text)"},
     {"INSERT INTO t_self VALUES (1, NULL, 'a'), (3, 2, 'c'), (2, 1, 'b')", "UPDATE t_self SET v = v || '!' WHERE id = 1"},
     {"SELECT * FROM t_self ORDER BY id"},
     {"VALUES (1, null, 'a!');\r\nINSERT INTO \"public\".\"t_self\"(\"id\", \"boss\", \"v\") VALUES (2, 1, 'b');\r\n"
      "INSERT INTO \"public\".\"t_self\"(\"id\", \"boss\", \"v\") VALUES (3, 2, 'c');\r\n"},
     "",
     {},
     ""},
    {"rows whose key names their own table in a cycle: the cycle is told", true,
     {"CREATE TABLE t_ring (id int PRIMARY KEY, next int REFERENCES t_ring DEFERRABLE INITIALLY DEFERRED)"},
     {"INSERT INTO t_ring VALUES (1, 2), (2, 1), (3, NULL), (4, 3)"},
     {"SELECT * FROM t_ring ORDER BY id"},
     {},
     "",
     {},
     "The rows of the table t_ring refer to each other through its own foreign key in a cycle"},
    {"a session that reads backslashes as escapes", true,
     {"CREATE TABLE tblSlash (id INTEGER, note TEXT)"},
     {"INSERT INTO tblSlash VALUES (1, 'back\\slash'), (2, 'ends in \\'), (3, 'a \\'' b'), (4, '\\n\\t\\\\')"},
     {"SELECT id, encode(convert_to(note, 'UTF8'), 'hex') FROM tblSlash ORDER BY id"},
     {"SET client_encoding = 'UTF8';\r\nSET standard_conforming_strings = on;\r\n"},
     "SET standard_conforming_strings = off;",
     {},
     ""},
    {"doubles at the top of their range and a negative zero, to the bit", false,
     {"CREATE TABLE tblReals (id INTEGER, anything, real REAL)"},
     {"INSERT INTO tblReals VALUES (1, 1.7976931348623157e308, 1.7976931348623157e308)",
      "INSERT INTO tblReals VALUES (2, 1.7976931348623155e308, -1.7976931348623153e308)",
      "INSERT INTO tblReals VALUES (3, -0.0, -0.0)", "INSERT INTO tblReals VALUES (4, 2.2250738585072014e-308, -1e-300)"},
     {"SELECT id, typeof(anything), hex(ieee754_to_blob(anything)), typeof(real), hex(ieee754_to_blob(real))"
      " FROM tblReals ORDER BY id"},
     {"VALUES (1, 1.7976931348623157e+308, 1.7976931348623157e+308);\r\n", "VALUES (3, -0.0, 0.0);\r\n"},
     "",
     {},
     ""},
    {"tables chosen before the tables their keys name, on SQLite with its keys on", false,
     {"CREATE TABLE tblChild (id INTEGER PRIMARY KEY, parent INTEGER NOT NULL REFERENCES TBLPARENT(id))",
      "CREATE TABLE tblParent (id INTEGER PRIMARY KEY)"},
     {"INSERT INTO tblParent VALUES (1), (2)", "INSERT INTO tblChild VALUES (10, 1), (11, 2)"},
     {"SELECT * FROM tblParent ORDER BY id", "SELECT * FROM tblChild ORDER BY id"},
     {"DELETE FROM \"tblChild\";\r\nDELETE FROM \"tblParent\";\r\n"},
     "PRAGMA foreign_keys = ON;",
     {"tblChild", "tblParent"},
     ""},
    // The rowid order gives a row before the manager whose key is higher.
    {"a table whose key names itself, on SQLite with its keys on, is filled parents first", false,
     {"CREATE TABLE t_self (id INTEGER PRIMARY KEY, boss INTEGER REFERENCES t_self, v TEXT)"},
     {"INSERT INTO t_self VALUES (1, NULL, 'a'), (2, 3, 'b'), (3, 1, 'c')"},
     {"SELECT * FROM t_self ORDER BY id"},
     {"VALUES (1, null, 'a');\r\nINSERT INTO \"t_self\"(\"id\", \"boss\", \"v\") VALUES (3, 1, 'c');\r\n"},
     "PRAGMA foreign_keys = ON;",
     {},
     ""},
    // hex() gives a text's bytes in the database's encoding: UTF-16 here, two bytes a character.
    {"a text holding NUL in a UTF-16 database keeps its length", false,
     {"PRAGMA encoding = 'UTF-16le'", "CREATE TABLE tblWide (id INTEGER, note TEXT)"},
     {"INSERT INTO tblWide VALUES (1, 'a' || char(0) || 'b' || char(8364) || char(128512)), (2, 'plain \u00e9')"},
     {"SELECT encoding FROM pragma_encoding", "SELECT id, hex(note), typeof(note) FROM tblWide ORDER BY id"},
     {},
     "",
     {},
     ""},
    {"an AUTOINCREMENT table goes on from the source's last key", false,
     {"CREATE TABLE tblAuto (id INTEGER PRIMARY KEY AUTOINCREMENT, note TEXT)",
      "CREATE TABLE tblAutoEmpty (id INTEGER PRIMARY KEY AUTOINCREMENT)"},
     {"INSERT INTO tblAuto(note) VALUES ('a'), ('b'), ('c')", "DELETE FROM tblAuto WHERE id = 3",
      "INSERT INTO tblAutoEmpty DEFAULT VALUES", "DELETE FROM tblAutoEmpty"},
     {"INSERT INTO tblAuto(note) VALUES ('next') RETURNING id", "INSERT INTO tblAutoEmpty DEFAULT VALUES RETURNING id"},
     {"-- The keys of \"tblAuto\" go on after 3, the last its AUTOINCREMENT gave in the source.\r\n"},
     "",
     {},
     ""},
    {"money to the cent at both ends of its range", true,
     {"CREATE TABLE tblMoney (id INTEGER, amount MONEY)"},
     {"INSERT INTO tblMoney VALUES (1, '-92233720368547758.08'), (2, '92233720368547758.07'), (3, '90071992547409.93'),"
      " (4, '0.01'), (5, '-1234.5'), (6, NULL)"},
     {"SELECT id, amount FROM tblMoney ORDER BY id"},
     {"VALUES (1, -92233720368547758.08);\r\n"},
     "",
     {},
     ""},
};

// Takes one SchemaCase through the whole path: empty both databases, build them, write the script
// in the window, replay it twice and compare the checks. Reset and Cells choose the engine by
// postgres_, not by an argument, so Run has to set it before it calls either.
class SchemaReplay : public ScripterTest {
protected:
    // The server's databases are shared with other tests and are emptied before the base class
    // tears down. SQLite files need nothing here, because the tests that use them reset them at
    // their start.
    void TearDown() override {
        if (postgres_) Reset();
        ScripterTest::TearDown();
    }
    // Both databases empty.
    void Reset() {
        if (!postgres_) {
            Sandbox().ResetSqlite("QpSqlite");
            Sandbox().ResetSqlite("QpSqliteCopy");
            return;
        }
        // Dropping the schema with CASCADE takes its tables, partitions and sequences along
        // whatever their names, so the cases need no clean-up of their own. AUTHORIZATION gives
        // the new schema to the user the data sources connect as, who must be able to create
        // tables in it.
        for (const char* db : {"qpdb", "qpcopy"})
            ASSERT_TRUE(Sandbox().Psql(db, std::string("DROP SCHEMA public CASCADE; CREATE SCHEMA public AUTHORIZATION ") +
                                               odbc_test::kPgUser + ";"));
    }
    // The cells of every check, as the engine's client writes them.
    std::string Cells(const SchemaCase& c, const std::string& dsn) {
        // On SQLite every check runs in a shell of its own and the outputs are joined in order. On
        // PostgreSQL they go into one file and run in one session, so the time zone set at its top
        // holds for all of them.
        if (!postgres_) {
            std::string cells;
            for (const std::string& check : c.checks) {
                const auto r = spawn::Run(Sandbox().Dir(), {"sqlite3", "-bail", Sandbox().SqliteFile(dsn), check});
                // A check that fails is reported, but its output is still added, since this
                // function has to return a text; the comparison in Run then goes ahead with what
                // there is.
                EXPECT_EQ(r.status, 0) << r.err;
                cells += r.out;
            }
            return cells;
        }
        const std::string select = Sandbox().Dir() + "/checks.sql";
        std::string text = "SET TIME ZONE 'UTC';\n";
        for (const std::string& check : c.checks) text += check + ";\n";
        WriteFile(select, text);
        std::string cells;
        // The client is given database names, not data source names: QpPg stands for qpdb, and any
        // other dsn is read from qpcopy.
        EXPECT_EQ(Sandbox().PsqlFile(dsn == "QpPg" ? "qpdb" : "qpcopy", select, cells), 0) << cells;
        return cells;
    }
    void Run(const SchemaCase& c) {
        SCOPED_TRACE(c.name);
        // Set before Reset, which reads it. Left over from the case before, it would empty the
        // databases of the other engine.
        postgres_ = c.postgres;
        Reset();
        // Only the data sources and the credentials are taken from the engine here. Its create and
        // inserts belong to RoundTrip; the tables and rows come from the case.
        const Engine e = c.postgres ? Postgres() : Sqlite();
        for (const std::string& dsn : {e.dsn, e.copy}) {
            // A SQLite file's encoding is fixed when the file is first written, which its driver does as it
            // connects: the shell writes the file first.
            for (const std::string& sql : c.tables)
                if (!c.postgres && sql.starts_with("PRAGMA encoding")) {
                    const auto r = spawn::Run(Sandbox().Dir(), {"sqlite3", "-bail", Sandbox().SqliteFile(dsn),
                                                                sql + "; CREATE TABLE made(a); DROP TABLE made;"});
                    ASSERT_EQ(r.status, 0) << r.err;
                }
            ado::Connection db;
            db.Open("DSN=" + dsn, e.user, e.password);
            // The encoding statement has already been carried out by the shell above, so it is
            // passed over here. All other statements run through the driver in the order given,
            // which counts, since later ones name tables made by earlier ones.
            for (const std::string& sql : c.tables)
                if (c.postgres || !sql.starts_with("PRAGMA encoding")) db.Execute(sql);
            if (dsn == e.dsn)
                for (const std::string& sql : c.rows) db.Execute(sql);
        }
        const std::string file = Sandbox().Dir() + "/schema.sql";
        // All cases run inside a single test, so errors and message boxes of an earlier case would
        // otherwise be charged to this one.
        errors.errors.clear();
        forms::ClearShownBoxes();
        Script(LaunchScripter(), e, file, "Clear Down Script Tables", c.chosen);
        ASSERT_TRUE(errors.errors.empty()) << errors.errors[0].Description;
        // The prompts are joined so that a message nobody expected fails the case with its own
        // wording in the report. An expected message is looked for as a part, which leaves the
        // rest of its text free to change.
        std::string said;
        for (const auto& box : forms::ShownMessageBoxes()) said += box.Prompt + "\n";
        if (c.said.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
        const std::string script = ReadFile(file);
        for (const std::string& text : c.shown) EXPECT_NE(script.find(text), std::string::npos) << text << "\n" << script;
        // Read only after the script is written, because a check may insert. In the tblSerial case
        // the source hands out 5 here; done earlier, that row and the advanced sequence would have
        // gone into the script. The copy hands out 5 after the first replay as well, and again
        // after the second, whose clear-down removes the inserted row and whose setval puts the
        // sequence back to 4.
        const std::string source = Cells(c, e.dsn);
        // An empty result would equal an equally empty one from the copy, so checks that return no
        // cells at all are not accepted.
        ASSERT_NE(source, "");
        for (int run = 0; run < 2; ++run) {
            if (c.postgres) {
                const std::string replay = Sandbox().Dir() + "/replay-schema.sql";
                // Written into one file so that the opening statement and the script share a
                // session. A setting such as standard_conforming_strings = off would otherwise be
                // gone before the script starts, and the script would not be tested against it.
                WriteFile(replay, c.replayFirst + "\n\\i " + file + "\n");
                std::string output;
                ASSERT_EQ(Sandbox().PsqlFile("qpcopy", replay, output), 0) << output << "\n" << script;
                EXPECT_EQ(output, "");
            } else {
                const std::string replay = Sandbox().Dir() + "/replay-schema.sql";
                WriteFile(replay, c.replayFirst + "\n.read " + file + "\n");
                const auto r = spawn::Run(Sandbox().Dir(), {"sqlite3", "-bail", Sandbox().SqliteFile(e.copy)}, replay);
                ASSERT_EQ(r.status, 0) << r.err << "\n" << script;
                EXPECT_EQ(r.err, "");
            }
            EXPECT_EQ(Cells(c, e.copy), source) << script;
        }
    }
    // Starts as false, so that TearDown does not reach for the server when no PostgreSQL case was
    // run.
    bool postgres_ = false;
};

TEST_F(SchemaReplay, EverySchemaReplaysThroughTheEnginesClientCellByCell) {
    std::string skipped;
    for (const SchemaCase& c : kSchemaCases) {
        // The assignment in the condition keeps the reason why the server is not to be had; an
        // empty text means that it is there. Only the PostgreSQL rows are passed over, and the
        // SQLite rows run either way.
        if (c.postgres && !(skipped = Sandbox().Postgres()).empty()) continue;
        // An ASSERT that fails inside Run leaves only that case; the loop goes on to the next one,
        // so a single run reports each broken schema.
        Run(c);
    }
    // Said at the end, when the SQLite rows have been run. A failure among them still counts as a
    // failure, as a skip does not hide it.
    if (!skipped.empty()) GTEST_SKIP() << "PostgreSQL rows skipped: " << skipped;
}

// A long script goes out in pieces of about a megabyte, which join to the whole script.
TEST_F(ScripterTest, ALongScriptGoesOutInPiecesThatJoinToTheWholeScript) {
    Sandbox().ResetSqlite("QpSqlite");
    ado::Connection db;
    db.Open("DSN=QpSqlite");
    db.Execute("CREATE TABLE tblLong (id INTEGER, ratio DOUBLE, name VARCHAR(40))");
    // 30000 rows at about 100 bytes a statement make some 3 MB, enough for more than one piece.
    // Dividing by 7.0 gives most rows a real with many digits, and the text carries a quote that
    // has to be doubled.
    db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000)"
               " INSERT INTO tblLong SELECT i, i / 7.0, 'row ' || i || ' o''clock' FROM n");
    const modDatabase::Dialect dialect = modDatabase::DialectOf(db, "QpSqlite");
    modDBScripter::ScriptRequest request;
    request.tables.push_back({"", "tblLong", "tblLong"});
    request.clearDown = request.tables;
    std::vector<std::string> pieces;
    // Each view is copied into a string at once, so the pieces collected do not depend on the
    // writer's buffer staying in place after the call returns.
    modDBScripter::WriteScript(db, dialect, request, [&](std::string_view piece) { pieces.emplace_back(piece); });
    std::string whole;
    modDBScripter::WriteScript(db, dialect, request, whole);
    ASSERT_GE(pieces.size(), 2u);
    std::string joined;
    for (const auto& piece : pieces) {
        // A piece may run past the nominal size, but by less than 4096 bytes. This bounds what the
        // writer holds back before it hands text on, while the joined comparison below shows that
        // nothing is lost or doubled at the seams.
        EXPECT_LT(piece.size(), modDBScripter::kScriptPiece + 4096);
        joined += piece;
    }
    EXPECT_EQ(joined, whole);
    // The last row is looked for by name, because the comparison of the two forms would not notice
    // a tail missing from both.
    EXPECT_NE(whole.find("INSERT INTO \"tblLong\"(\"id\", \"ratio\", \"name\") VALUES (30000, "), std::string::npos);
    EXPECT_NE(whole.find(", 'row 30000 o''clock');\r\n"), std::string::npos);
}

TEST_F(ScripterTest, TheScriptOfASqliteDatabaseIsTheGoldenOne) {
    Sandbox().ResetSqlite("QpSqlite");
    {
        // The block ends the connection before the window opens the same file.
        ado::Connection db;
        db.Open("DSN=QpSqlite");
        db.Execute("CREATE TABLE tblCustomers (customer_id INTEGER, name VARCHAR(30), active BIT, joined DATETIME,"
                   " balance DECIMAL(10,2), notes TEXT)");
        db.Execute("INSERT INTO tblCustomers VALUES (1, 'Ann O''Neil', 1, '2024-03-01 09:30:00', 1250.5, 'long text')");
        db.Execute("INSERT INTO tblCustomers VALUES (2, 'Bob', 0, NULL, -3.25, NULL)");
        db.Execute("CREATE TABLE \"Odd\"\"Name\" (id INTEGER, \"the \"\"value\"\"\" VARCHAR(10))");
        db.Execute("INSERT INTO \"Odd\"\"Name\" VALUES (7, 'x')");
        db.Execute("CREATE TABLE tblEmpty (id INTEGER)");
        // Present only to be left out: its BLOB column keeps it off the list checked below.
        db.Execute("CREATE TABLE tblPictures (id INTEGER, picture BLOB)");
    }
    frmDBScripter& w = LaunchScripter();
    w.cboDsns.UserChoose("QpSqlite");
    std::vector<std::string> listed;
    for (const auto& item : w.lvwAllTables.Items()) listed.push_back(item->Text());
    // In the engine's order; the table with a binary column cannot be scripted and is not offered.
    EXPECT_EQ(listed, (std::vector<std::string>{"tblCustomers", "Odd\"Name", "tblEmpty"}));
    const std::string file = Sandbox().Dir() + "/golden.sql";
    WriteFile(file, "an older and longer script that must go entirely\r\n");
    w.cmdMoveAllToScript.UserClick();
    w.txtFile.UserSetValue(file);
    w.cboClearDown.UserChoose("Clear Down All Tables");
    std::vector<std::string> wrote;
    // The notice holds a reference to the local vector, so it has to be taken away again right
    // after the click; left in place, a later write would reach a vector that no longer exists.
    os::SetFileWrittenNotice([&](const std::string& path) { wrote.push_back(path); });
    w.cmdCreateScript.UserClick();
    os::SetFileWrittenNotice({});
    EXPECT_EQ(wrote, std::vector<std::string>{file}) << "the script written is told";
    EXPECT_TRUE(errors.errors.empty());
    EXPECT_FALSE(w.IsLoaded()) << "a written script closes the window";
    golden::Expect("database", ReadFile(file), "script-sqlite.sql");
}

TEST_F(ScripterTest, AWrongPasswordOnPostgresIsTheLoginMessageAndAFailedRunLeavesTheOldScript) {
    QP_REQUIRE_POSTGRES();
    Prepare(Postgres());
    frmDBScripter& w = LaunchScripter();
    w.txtUsername.UserSetValue(odbc_test::kPgUser);
    // Set before the data source is chosen, since that choice makes the connection. The message
    // box is therefore expected right after it, with no button pressed.
    w.txtPassword.UserSetValue("wrong");
    w.cboDsns.UserChoose("QpPg");
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt, "Can't connect to the SQL Server, username or password may be incorrect.");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Buttons, forms::vbExclamation + forms::vbSystemModal);
    // The refused choice is cleared from the box, so the same data source can be chosen again
    // below once the password has been corrected.
    EXPECT_EQ(w.cboDsns.Text(), "");
    EXPECT_EQ(w.lvwAllTables.Items().Count(), 0);

    w.txtPassword.UserSetValue(odbc_test::kPgPassword);
    w.cboDsns.UserChoose("QpPg");
    ASSERT_EQ(w.lvwAllTables.Items().Count(), 1);
    w.cmdMoveAllToScript.UserClick();
    const std::string file = Sandbox().Dir() + "/kept.sql";
    WriteFile(file, "the old script\r\n");
    w.txtFile.UserSetValue(file);
    // Changed after the tables were listed, so the failure comes from the connection that Create
    // Script makes for itself. The old file must still be whole, which means that a run may not
    // touch the target before it has a script to put there.
    w.txtPassword.UserSetValue("wrong again");
    w.cmdCreateScript.UserClick();
    EXPECT_EQ(ReadFile(file), "the old script\r\n");
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0].Number, ado::kAuthenticationFailed);
    EXPECT_NE(errors.errors[0].Source.find(".frmDBScripter.Do_Scripting"), std::string::npos);
    // The error text may be shown or logged, so the password that was tried must not appear in it.
    EXPECT_EQ(errors.errors[0].Description.find("wrong again"), std::string::npos);
    EXPECT_TRUE(w.IsLoaded()) << "the window stays to try again";
}

// A path typed with accents (the box holds Windows-1252 text) is the folder and file of those names on
// disk, where names are UTF-8: an existing folder "loc é" is found, and "café.sql" is made there.
TEST_F(ScripterTest, APathTypedWithAccentsIsTheFolderAndFileOfThoseNamesOnDisk) {
    Prepare(Sqlite());
    // C3 A9 is the letter é in UTF-8, the form the folder has on disk. The test builds the folder
    // with these bytes itself, so finding it from the typed path depends on the conversion.
    const fs::path folder = fs::path(Sandbox().Dir()) / "loc \xc3\xa9";
    fs::create_directories(folder);
    frmDBScripter& w = LaunchScripter();
    // E9 is the same letter as one byte of Windows-1252. A hex escape in C++ runs on as long as
    // hex digits follow; here the slash and the dot end it, which a changed name such as one with
    // "e" or "a" after the escape would not.
    Script(w, Sqlite(), Sandbox().Dir() + "/loc \xe9/caf\xe9.sql", "Clear Down Script Tables");
    EXPECT_TRUE(forms::ShownMessageBoxes().empty()) << forms::ShownMessageBoxes()[0].Prompt;
    EXPECT_TRUE(errors.errors.empty());
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator(folder)) made.push_back(e.path().filename().string());
    // Comparing the whole listing also shows that there is no second file beside it, neither one
    // named with the raw E9 byte nor a leftover temporary.
    EXPECT_EQ(made, std::vector<std::string>{"caf\xc3\xa9.sql"});
    EXPECT_NE(ReadFile((folder / "caf\xc3\xa9.sql").string()).find("INSERT INTO"), std::string::npos);
}

// A disk with no room for the script is told as a full disk, and the old script stays as it was.
TEST_F(ScripterTest, AFullDiskIsToldAsSuchAndLeavesTheOldScript) {
    Prepare(Sqlite());
    const std::string file = Sandbox().Dir() + "/full.sql";
    WriteFile(file, "the old script\r\n");
    frmDBScripter& w = LaunchScripter();
    w.cboDsns.UserChoose("QpSqlite");
    w.cmdMoveAllToScript.UserClick();
    w.txtFile.UserSetValue(file);
    {
        // The limit is far below the size of a script with three INSERT statements, so writing
        // must fail partway. The block confines it to the one click, and the reads and checks
        // after it run without it.
        FileSizeLimit full(100);
        // If the limit could not be set, the script would simply be written and the checks below
        // would fail for a misleading reason.
        ASSERT_TRUE(full.Set());
        w.cmdCreateScript.UserClick();
    }
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0].Number, 61);
    EXPECT_EQ(errors.errors[0].Description, "Disk full");
    EXPECT_EQ(ReadFile(file), "the old script\r\n");
    std::vector<std::string> left;
    // Looks for names beginning with the script's own, so a temporary that is called after the
    // script with something added at the end is found too.
    for (const auto& e : fs::directory_iterator(Sandbox().Dir()))
        if (e.path().filename().string().starts_with("full.sql")) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"full.sql"}) << "no temporary is left";
    EXPECT_TRUE(w.IsLoaded());
}

TEST_F(ScripterTest, TheFileBoxIsCheckedBeforeAnythingIsWrittenAndADryRunWritesNothing) {
    Prepare(Sqlite());
    frmDBScripter& w = LaunchScripter();
    w.cboDsns.UserChoose("QpSqlite");
    w.cmdMoveAllToScript.UserClick();
    // Three ways to be refused: a bare name with no folder, a folder that does not exist, and a
    // folder with no file name after it. The last has a message of its own, because its path is
    // valid as far as it goes.
    const struct {
        std::string file, message;
    } cases[] = {{"script.sql", "You have used an invalid path!"},
                 {Sandbox().Dir() + "/missing/script.sql", "You have used an invalid path!"},
                 {Sandbox().Dir() + "/", "You need to provide a filename!"}};
    for (const auto& c : cases) {
        // The boxes add up, so they are cleared in each round; otherwise the count of one would
        // hold only for the first case.
        forms::ClearShownBoxes();
        w.txtFile.UserSetValue(c.file);
        w.cmdCreateScript.UserClick();
        ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u) << c.file;
        EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt, c.message) << c.file;
        EXPECT_TRUE(forms::ShownMessageBoxes()[0].Refusal) << c.file;
        EXPECT_TRUE(w.txtFile.HasFocus());
    }
    forms::ClearShownBoxes();
    // From here on the click goes through the checks of the file box as before but must not write.
    // TearDown lifts the hold again.
    os::SetWritesHeld(true);
    const std::string file = Sandbox().Dir() + "/dry.sql";
    w.txtFile.UserSetValue(file);
    w.cmdCreateScript.UserClick();
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_NE(forms::ShownMessageBoxes()[0].Prompt.find("--dry-run"), std::string::npos);
    EXPECT_FALSE(forms::ShownMessageBoxes()[0].Refusal) << "a dry run is no refusal";
}

TEST_F(ScripterTest, CreateScriptIsEnabledByAFileAndAScriptTableAndTheMovesKeepTheOrder) {
    Sandbox().ResetSqlite("QpSqlite");
    {
        ado::Connection db;
        db.Open("DSN=QpSqlite");
        for (const char* t : {"a1", "b2", "c3"}) db.Execute(std::string("CREATE TABLE ") + t + " (id INTEGER)");
    }
    frmDBScripter& w = LaunchScripter();
    // Emptied explicitly, so that the button's state below depends only on what this test puts in
    // and not on a file name the window may have filled in itself.
    w.txtFile.UserSetValue("");
    w.cboDsns.UserChoose("QpSqlite");
    EXPECT_FALSE(w.cmdCreateScript.Enabled());
    w.lvwAllTables.UserChoose("b2");
    w.cmdMoveTableToScriptTables.UserClick();
    // The list holds a1, b2, c3. When b2 leaves, the selection goes to c3, which has moved into
    // its place, so repeated clicks walk down the list. When c3 leaves there is nothing below, and
    // the selection falls back to a1.
    EXPECT_EQ(w.lvwAllTables.SelectedItem()->Text(), "c3");
    w.cmdMoveTableToScriptTables.UserClick();
    EXPECT_EQ(w.lvwAllTables.SelectedItem()->Text(), "a1") << "the new last entry";
    EXPECT_FALSE(w.cmdCreateScript.Enabled());
    // A name made only of blanks counts as no name, although the box is not empty.
    w.txtFile.UserSetValue("   ");
    EXPECT_FALSE(w.cmdCreateScript.Enabled());
    w.txtFile.UserSetValue(Sandbox().Dir() + "/x.sql");
    EXPECT_TRUE(w.cmdCreateScript.Enabled());
    std::vector<std::string> script;
    for (const auto& item : w.lvwScriptTables.Items()) script.push_back(item->Text());
    EXPECT_EQ(script, (std::vector<std::string>{"b2", "c3"}));
    // Two tables are in the script list and one click is enough: all three are back on the left,
    // and with the script list empty the button goes off again in spite of the file name.
    w.cmdMoveToAllTables.UserClick();
    EXPECT_FALSE(w.cmdCreateScript.Enabled());
    EXPECT_EQ(w.lvwAllTables.Items().Count(), 3);
}

// The order of the tables by their keys: each row the tables given (0, 1, ...), the keys (a table
// referring to another), the INSERT order and the DELETE order, and the cycles told.
TEST(ScriptOrder, TablesComeAfterWhatTheirKeysNeedAndOtherwiseKeepTheirOrder) {
    using modDBScripter::Reference;
    using Order = std::vector<std::size_t>;
    // A key {a, b} means that table a refers to table b. With {0, 2}, table 2 must be filled
    // before 0, so the fill order is 2, 0, 1, while the clear-down keeps 0, 1, 2, where 0 already
    // stands before 2. In the cycle of three, starting from 1: it needs 2, which needs 3, which
    // needs 1 again; that last key is set aside, giving 3, 2, 1 after the free table 0.
    const struct {
        const char* name;
        std::size_t tables;
        std::vector<Reference> keys;
        Order fill, clear;
        std::vector<Order> cycles;
    } cases[] = {
        {"no keys", 3, {}, {0, 1, 2}, {0, 1, 2}, {}},
        {"a child chosen first", 2, {{0, 1}}, {1, 0}, {0, 1}, {}},
        {"a parent moves just before its child, the rest stays", 3, {{0, 2}}, {2, 0, 1}, {0, 1, 2}, {}},
        {"a child chosen after its parent moves just before it in the clear-down", 3, {{2, 0}}, {0, 1, 2}, {2, 0, 1}, {}},
        {"a chain of keys", 3, {{0, 1}, {1, 2}}, {2, 1, 0}, {0, 1, 2}, {}},
        {"a key of a table naming itself, and keys given twice", 2, {{0, 0}, {1, 0}, {1, 0}}, {0, 1}, {1, 0}, {}},
        {"two tables referring to each other", 3, {{0, 1}, {1, 0}}, {1, 0, 2}, {1, 0, 2}, {{0, 1}}},
        {"a cycle of three after a table of its own", 4, {{1, 2}, {2, 3}, {3, 1}}, {0, 3, 2, 1}, {0, 2, 3, 1}, {{1, 2, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both directions work on the same tables and keys. Rows can only go in once the rows they
        // refer to are there, and can only be deleted once nothing refers to them, so each key is
        // obeyed in opposite senses by the two orders.
        const auto fill = modDBScripter::ReferredFirst(c.tables, c.keys);
        const auto clear = modDBScripter::ReferringFirst(c.tables, c.keys);
        EXPECT_EQ(fill.order, c.fill);
        EXPECT_EQ(clear.order, c.clear);
        EXPECT_EQ(fill.cycles, c.cycles);
        // The clear-down meets the same tables in the cycle, told in the order they refer.
        ASSERT_EQ(clear.cycles.size(), c.cycles.size());
        // The sizes were asserted equal just above, so the same index is valid in both lists.
        for (std::size_t i = 0; i < c.cycles.size(); ++i) {
            auto told = clear.cycles[i];
            // A cycle has no first table, and the two walks may enter it at different points.
            // Turning it to begin with its smallest number makes them comparable: 2, 3, 1 becomes
            // 1, 2, 3. Its direction is kept, so a cycle told backwards, 1, 3, 2, would still
            // fail.
            std::rotate(told.begin(), std::min_element(told.begin(), told.end()), told.end());
            EXPECT_EQ(told, c.cycles[i]);
        }
    }
}

TEST(ScripterLiterals, EachDialectWritesValuesItReadsBackWhateverTheRegionalSettings) {
    modDatabase::Dialect server;  // "SQL Server"
    // This dialect and the next differ only in the last flag, and in the table below they differ
    // only in how a Boolean is written, 1 against TRUE.
    modDatabase::Dialect sqlite{"\"", "\"", false, false};
    modDatabase::Dialect postgres{"\"", "\"", false, true};
    auto field = [](int type, ado::Value v) {
        ado::Field f;
        f.Type = type;
        f.value = std::move(v);
        return f;
    };
    // One stamp serves the timestamp and the date cases; as a date it must lose its 13:45:07. Its
    // last member is 0, and no fraction of a second is expected in any of the texts.
    const ado::DateTime stamp{2024, 1, 31, 13, 45, 7, 0};
    // Each value with its text in the three dialects. Decimals travel as text and are given back
    // unchanged, so .5 gets no leading zero, while -Infinity is quoted because it is a word and
    // not a number. The server forms 2024-01-31T13:45:07 and 20240131 are the ones SQL Server
    // reads alike under every language setting, and the N prefix marks its Unicode texts.
    const struct {
        ado::Field f;
        std::string server, sqlite, postgres;
    } cases[] = {
        {field(ado::adInteger, ado::Value()), "null", "null", "null"},
        {field(ado::adBoolean, ado::Value::Boolean(true)), "1", "1", "TRUE"},
        {field(ado::adBoolean, ado::Value::Boolean(false)), "0", "0", "FALSE"},
        {field(ado::adInteger, ado::Value::Integer(42)), "42", "42", "42"},
        {field(ado::adDouble, ado::Value::Real(1234.5)), "1234.5", "1234.5", "1234.5"},
        {field(ado::adDouble, ado::Value::Real(-0.0)), "-0", "'-0'", "'-0'"},
        {field(ado::adNumeric, ado::Value::Decimal("-0.0001")), "-0.0001", "-0.0001", "-0.0001"},
        {field(ado::adNumeric, ado::Value::Decimal(".5")), ".5", ".5", ".5"},
        {field(ado::adNumeric, ado::Value::Decimal("-Infinity")), "'-Infinity'", "'-Infinity'", "'-Infinity'"},
        {field(ado::adVarChar, ado::Value::Text("it's")), "'it''s'", "'it''s'", "'it''s'"},
        {field(ado::adVarWChar, ado::Value::Text("Ωμέγα")), "N'Ωμέγα'", "'Ωμέγα'", "'Ωμέγα'"},
        {field(ado::adDBTimeStamp, ado::Value::Timestamp(stamp)), "'2024-01-31T13:45:07'", "'2024-01-31 13:45:07'",
         "'2024-01-31 13:45:07'"},
        {field(ado::adDBDate, ado::Value::Date(stamp)), "'20240131'", "'2024-01-31'", "'2024-01-31'"},
    };
    // Set for all the cases at once: a writer that followed the regional settings would give
    // 1234,5 for the real.
    os::SetDecimalSeparatorForTests(",");
    for (const auto& c : cases) {
        EXPECT_EQ(modDBScripter::ValueText(c.f, server), c.server);
        EXPECT_EQ(modDBScripter::ValueText(c.f, sqlite), c.sqlite);
        EXPECT_EQ(modDBScripter::ValueText(c.f, postgres), c.postgres);
    }
    // Put back by hand, because this is a plain TEST without the fixture whose TearDown would do
    // it. The checks in between are EXPECTs, which do not return early, so this line is reached
    // even when they fail.
    os::SetDecimalSeparatorForTests("");
    // Only the closing mark is doubled inside a name, as it is the one that would end it: a]b
    // becomes [a]]b]. Where both marks are the same, each inner one is doubled.
    EXPECT_EQ(modDatabase::QuoteIdentifier("a]b", server), "[a]]b]");
    EXPECT_EQ(modDatabase::QuoteIdentifier("a\"b", sqlite), "\"a\"\"b\"");
    EXPECT_EQ(modDBScripter::Get_Quote_Char(ado::adBoolean), "");
    EXPECT_EQ(modDBScripter::Get_Quote_Char(ado::adDBTimeStamp), "'");
}

TEST_F(ScripterTest, PasswordsStayEncipheredAndNeverShow) {
    // Stored in plain text before the window opens, as a setting made by hand would be. Launching
    // the window is what replaces it with its enciphered form.
    SetOpt("DDaScDP116", "Plain Secret!");
    frmDBScripter& w = LaunchScripter();
    EXPECT_EQ(w.txtPassword.Text(), "Plain Secret!");
    // Read once, stored enciphered from then on.
    EXPECT_EQ(Opt("DDaScDP116"), modEncryption::Encrypt(modEncryption::CredentialKey(), "Plain Secret!"));
    EXPECT_EQ(w.txtUsername.Text(), "") << "no built-in user name";
    // The box itself gives back the real text, as checked above, so the drawn window has to be
    // searched separately to show that only stars get onto the screen.
    const std::string shown = w.Render();
    EXPECT_EQ(shown.find("Plain Secret!"), std::string::npos);
    EXPECT_NE(shown.find("*************"), std::string::npos);
    golden::Expect("database", shown, "frmDBScripter.txt");
}

TEST_F(ScripterTest, TheOptionsDialogStoresItsValuesAndMendsAZeroTimeOut) {
    // The steps are laid down in advance and are played when the dialog opens, which happens at
    // the menu click further down. Moving the focus on to the next box is what turns the 00 into
    // 30, so the Call that reads the mended value must come after the Focus step.
    user.OnForm("frmDBScripterOptions")
        .Call([](forms::Form& f) {
            // The cast is unchecked and relies on the form name given to OnForm: the steps run
            // only on a form of that name.
            auto& d = static_cast<frmDBScripterOptions&>(f);
            EXPECT_EQ(d.txtUsername.Text(), "");
            EXPECT_EQ(d.cboClearDown.Text(), "Clear Down Script Tables");
            EXPECT_EQ(d.txtConnTimeout.Text(), "30");
        })
        .Set("txtPassword", "pw;1")
        .Set("txtConnTimeout", "00")
        .Focus("txtCommTimeout")
        .Set("txtCommTimeout", "5")
        .Choose("cboClearDown", "Clear Down All Tables")
        .Call([](forms::Form& f) { EXPECT_EQ(static_cast<frmDBScripterOptions&>(f).txtConnTimeout.Text(), "30"); })
        .Click("cmdOK");
    frmDBScripter& w = LaunchScripter();
    w.mnuDBScripter.UserClick();
    // Read after the menu click has returned, when the dialog has been closed by its OK button.
    // The stored value is the mended 30 and not the 00 that was typed.
    EXPECT_EQ(Opt("aiwera45dieuf"), "30");
    EXPECT_EQ(Opt("wae456faediruf"), "5");
    EXPECT_EQ(Opt("DDaScOA114"), "0");
    EXPECT_TRUE(modDatabase::IsCipherText(Opt("DDaScDP116")));
    // The semicolon separates the parts of a connection string, so a password holding one shows
    // that it is stored and read back as a whole.
    EXPECT_EQ(modDatabase::ReadPassword("DDaScDP116"), "pw;1");
    EXPECT_EQ(modDatabase::ReadTimeout("aiwera45dieuf"), 30);
    // Goes past the dialog by writing the setting directly, so the reader has to guard against a
    // zero by itself as well.
    SetOpt("aiwera45dieuf", "0");
    EXPECT_EQ(modDatabase::ReadTimeout("aiwera45dieuf"), 30) << "a stored 0 is no endless wait";
}

TEST_F(ScripterTest, DataSourcesOfTheAcceptedDriversAreOffered) {
    frmDBScripter& w = LaunchScripter();
    std::vector<std::string> offered;
    for (const auto& item : w.cboDsns.Items()) offered.push_back(item->Text);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "QpSqlite"), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), "QpPg"), offered.end());
    // The setting is a list of driver names separated by semicolons. SQLite's driver is not on it,
    // so its data source must disappear when SetUpForm fills the box anew, while the PostgreSQL
    // one stays.
    SetOpt("DSNDrv127", "SQL Server;PostgreSQL Unicode");
    w.SetUpForm();
    offered.clear();
    for (const auto& item : w.cboDsns.Items()) offered.push_back(item->Text);
    EXPECT_EQ(std::find(offered.begin(), offered.end(), "QpSqlite"), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), "QpPg"), offered.end());
    // A data source whose driver is not on the list gives an empty text. One that is accepted
    // gives the driver's name in capitals, so code that compares it has to use capitals too.
    EXPECT_EQ(modGeneral::Get_DSN_Driver_Type("QpSqlite"), "");
    EXPECT_EQ(modGeneral::Get_DSN_Driver_Type("QpPg"), "POSTGRESQL UNICODE");
}

}  // namespace
}  // namespace database_test
