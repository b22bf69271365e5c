// The formatting engine on its own: the worked examples as golden cases, the recasing rules, the line
// table's edge cases, and the faults of the pasted-text handling that it mends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/modSQLFormatterCheck.h"
#include "database/modSQLFormatter.h"

namespace {

using modSQLFormatter::Casing;
using modSQLFormatter::Layout;

// Far longer than the 50 used in the first two tests, so it has to take the long form. The pieces
// expected there hold 45, 48 and 14 characters: after the 45 the next word with its blank would
// reach 51.
const std::string kCustomers =
    "SELECT CustomerID, CompanyName, ContactName, Phone FROM Customers WHERE Country = 'UK' ORDER BY CompanyName";
// Holds one FROM and one WHERE, the two words that left align sets apart, and a join long enough
// to need further breaks at 40.
const std::string kOrders =
    "SELECT o.OrderID, c.CompanyName FROM Orders o INNER JOIN Customers c ON o.CustomerID = c.CustomerID WHERE "
    "o.Freight > 100 ORDER BY c.CompanyName";

// The two flags that most tests vary come right after the length. The defaults give the plain
// layout with the variable strSql, the name written out in most of the expected code below.
Layout MakeLayout(int length, bool continuation, bool declare, bool leftAlign = false, std::string variable = "strSql") {
    Layout l;
    l.lineLength = length;
    l.continuation = continuation;
    l.declare = declare;
    l.leftAlign = leftAlign;
    l.variable = std::move(variable);
    return l;
}

// The string contents of the code, one a line.
std::vector<std::string> Strings(const std::string& code) {
    std::vector<std::string> out;
    for (std::string_view line : sql_check::CodeLines(code)) {
        // With a single quote on the line both searches find the same place, and the test for
        // close > open skips it.
        const std::size_t open = line.find('"'), close = line.rfind('"');
        if (open != std::string_view::npos && close > open) out.emplace_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

// With continuation the whole value is one statement: a line that goes on ends in a blank and an
// underscore, and the next one starts with the ampersand under the equals sign. The blank after
// "String" belongs to the expected bytes.
TEST(SqlEngineExamples, ContinuedAndDeclared) {
    EXPECT_EQ(modSQLFormatter::FormatSQL(kCustomers, MakeLayout(50, true, true)),
              "Dim strSql As String \r\n"
              "\r\n"
              "strSql = \"SELECT CustomerID, CompanyName, ContactName, \" _\r\n"
              "       & \"Phone FROM Customers WHERE Country = 'UK' ORDER \" _\r\n"
              "       & \"BY CompanyName\"");
}

// The same three strings as in the continued form, so the options change only the code around
// them. Each line but the last ends in a blank before its line break.
TEST(SqlEngineExamples, OneAssignmentALineWithoutDeclaration) {
    EXPECT_EQ(modSQLFormatter::FormatSQL(kCustomers, MakeLayout(50, false, false)),
              "strSql = \"SELECT CustomerID, CompanyName, ContactName, \" \r\n"
              "strSql = strSql & \"Phone FROM Customers WHERE Country = 'UK' ORDER \" \r\n"
              "strSql = strSql & \"BY CompanyName\"");
}

// Left align breaks more often than the length asks for: FROM and WHERE become strings of 5 and 6
// characters. The text between them is still filled up to the length, as in the last string, which
// has 38 of 40.
TEST(SqlEngineExamples, LeftAlignPutsFromAndWhereOnLinesOfTheirOwn) {
    const std::vector<std::string> expected = {"SELECT o.OrderID, c.CompanyName ",
                                               "FROM ",
                                               "Orders o INNER JOIN Customers c ON ",
                                               "o.CustomerID = c.CustomerID ",
                                               "WHERE ",
                                               "o.Freight > 100 ORDER BY c.CompanyName"};
    EXPECT_EQ(Strings(modSQLFormatter::FormatSQL(kOrders, MakeLayout(40, true, true, true))), expected);
}

// The three numbers of a casing are, in order, the code for reserved words, the code for table
// names and the position of the capital. Codes: 1 upper case, 2 lower case, 3 initial capital, and
// 0 or a number outside 0-3 leaves the words as they are.
struct RecaseCase {
    const char* name;
    std::string in;
    Casing casing;
    std::string out;
};

TEST(SqlEngineRecasing, ExamplesOfReservedWordsAndTableNames) {
    // The position counts from 1: tblcustomers gives tblCustomers at 4 and Tblcustomers at 1. The
    // update and delete cases capitalise the first letter although they pass 4 as well. Some
    // results look uneven but are pinned on purpose by their rows: COunt(, the small join after
    // Cross, and IS and the table T keeping their capitals under lower case.
    const std::vector<RecaseCase> cases = {
        {"upper, select", "select * from customers where city = 'Leeds'", {1, 1, 4}, "SELECT * FROM CUSTOMERS WHERE city = 'Leeds'"},
        {"upper, insert", "insert into customers (name) values ('x')", {1, 1, 4}, "INSERT INTO CUSTOMERS (name) VALUES ('x')"},
        {"initial caps at 4", "select * from tblcustomers where city = 'Leeds'", {0, 3, 4}, "select * from tblCustomers where city = 'Leeds'"},
        {"initial caps at 1", "select * from tblcustomers", {0, 3, 1}, "select * from Tblcustomers"},
        {"position outside 1-5 counts as 4", "select * from tblcustomers", {0, 3, 9}, "select * from tblCustomers"},
        {"COUNT( keeps two capitals", "select COUNT(*) from t", {3, 0, 4}, "Select COunt(*) From t"},
        {"SUM( one", "select SUM(x) from t", {3, 0, 4}, "Select Sum(x) From t"},
        {"lower case", "SELECT A FROM T WHERE B IN (1) AND C IS NULL", {2, 2, 4}, "select A from T where B in (1) and C IS null"},
        {"CROSS JOIN has the last word", "select * from a cross join b", {3, 0, 4}, "Select * From a Cross join b"},
        {"JOIN alone", "select * from a join b on a.x = b.x", {1, 0, 4}, "SELECT * FROM a JOIN b ON a.x = b.x"},
        {"codes outside 0-3 are None", "select * from t", {7, -1, 4}, "select * from t"},
        {"update table", "update customers set a = 1", {0, 1, 4}, "update CUSTOMERS set a = 1"},
        {"delete from table", "delete from orderdetails where x = 1", {0, 3, 4}, "delete from Orderdetails where x = 1"},
        {"delete is no reserved word", "delete from t", {1, 0, 4}, "delete FROM t"},
        {"dotted update table as one text", "update dbo.customers set a = 1", {0, 3, 4}, "update Dbo.customers set a = 1"},
        {"blanks trimmed", "   select 1   ", {0, 0, 4}, "select 1"},
        {"a literal left open keeps its blanks", " select 'abc  ", {1, 0, 4}, "SELECT 'abc  "},
        {"no blank at all", "select", {1, 1, 4}, "SELECT"},
        {"insert without a table", "insert", {0, 1, 4}, "insert"},
    };
    // The case's name is the only thing that tells the rows apart in a failure, since they all
    // share this line.
    for (const RecaseCase& c : cases) EXPECT_EQ(modSQLFormatter::FormatCaps(c.in, c.casing), c.out) << c.name;
}

// The text it was given is recased as whole words outside quoted text only.
TEST(SqlEngineRecasing, LeavesLiteralsNamesCommentsAndPartsOfWordsAlone) {
    // The rows with {1, 0, 4} recase reserved words only and those with {0, 1, 4} table names
    // only, so a wrong change can be traced to one of the two. An alias is recased along with its
    // table, also where it qualifies a column: x.a becomes X.a, but the x in 'xox' stays. A word
    // after a dot is a column, even if it reads order or from.
    const std::vector<RecaseCase> cases = {
        {"and inside a literal", "select * from shows where title = 'Tom and Jerry'", {1, 0, 4},
         "SELECT * FROM shows WHERE title = 'Tom and Jerry'"},
        {"from inside a word", "select datefrom, fromage from t", {1, 0, 4}, "SELECT datefrom, fromage FROM t"},
        {"join at the start of a word", "select joined from t", {1, 0, 4}, "SELECT joined FROM t"},
        {"one-letter alias is a whole word", "select x.a from orders x where x.b = 'xox'", {0, 1, 4},
         "select X.a from ORDERS X where X.b = 'xox'"},
        {"table name inside a literal and another word", "select * from cust where a = 'cust' and custname = 1", {0, 1, 4},
         "select * from CUST where a = 'cust' and custname = 1"},
        {"bracketed and quoted names", "select [from], \"and\" from t", {1, 0, 4}, "SELECT [from], \"and\" FROM t"},
        {"comments", "select 1 -- from here\r\nfrom t /* and where */", {1, 0, 4}, "SELECT 1 -- from here\r\nFROM t /* and where */"},
        {"qualified names are not keywords", "select o.order, o.from from t o", {1, 0, 4}, "SELECT o.order, o.from FROM t o"},
    };
    for (const RecaseCase& c : cases) EXPECT_EQ(modSQLFormatter::FormatCaps(c.in, c.casing), c.out) << c.name;
}

TEST(SqlEngineLineTable, AStatementExactlyNLongTakesTheLongForm) {
    const std::string statement = "SELECT CustomerID, CompanyName FROM Customers ok";  // 48 characters
    // Both limits below are built on this count, so the test stops here if the text is edited and
    // its length changes.
    ASSERT_EQ(statement.size(), 48u);
    // The short form needs a length greater than the statement's: 48 characters fit at 49.
    EXPECT_TRUE(modSQLFormatter::TakesShortForm(statement, MakeLayout(49, true, true)));
    EXPECT_EQ(modSQLFormatter::FormatSQL(statement, MakeLayout(49, true, true)),
              "Dim strSql As String \r\n\r\nstrSql = \"" + statement + "\"");
    // At 48 the statement is as long as the limit and is broken, after the last blank: 46
    // characters, then "ok".
    EXPECT_FALSE(modSQLFormatter::TakesShortForm(statement, MakeLayout(48, true, true)));
    EXPECT_EQ(Strings(modSQLFormatter::FormatSQL(statement, MakeLayout(48, true, true))),
              (std::vector<std::string>{"SELECT CustomerID, CompanyName FROM Customers ", "ok"}));
}

// Continuation has no effect on a statement that fits on one line: neither result has an
// underscore. A variable's name goes into both the declaration and the assignment.
TEST(SqlEngineLineTable, TheShortFormWithoutDeclarationIsTheAssignment) {
    EXPECT_EQ(modSQLFormatter::FormatSQL("SELECT 1", MakeLayout(50, true, false)), "strSql = \"SELECT 1\"");
    EXPECT_EQ(modSQLFormatter::FormatSQL("SELECT 1", MakeLayout(50, false, true, false, "s")), "Dim s As String \r\n\r\ns = \"SELECT 1\"");
}

// Within the first 20 characters there is no place to break, so the first string is closed empty
// and the run follows whole on the next line, 46 characters with its blank. The length is a wish
// here, not a limit: a run is not cut for it.
TEST(SqlEngineLineTable, ALeadingRunWithoutBlankOrCommaLeavesTheFirstLineEmpty) {
    const std::string run(45, 'x');
    const std::string code = modSQLFormatter::FormatSQL(run + " FROM t WHERE a = 1", MakeLayout(20, true, false));
    EXPECT_EQ(code, "strSql = \"\" _\r\n"
                    "       & \"" + run + " \" _\r\n"
                    "       & \"FROM t WHERE a = 1\"");
    // Without any blank after it the run ends the code.
    EXPECT_EQ(modSQLFormatter::FormatSQL(run, MakeLayout(20, false, false)), "strSql = \"\" \r\nstrSql = strSql & \"" + run + "\"");
}

TEST(SqlEngineLineTable, LongStatementsAtShortLengthsLoseAndRepeatNothing) {
    std::string statement;
    // The number makes each part different, so a lost, repeated or swapped piece shows in the
    // joined text. It also grows from one digit to three, which shifts the places where the breaks
    // fall.
    for (int i = 0; i < 400; ++i) statement += "SELECT a" + std::to_string(i) + " FROM t WHERE b = " + std::to_string(i) + " ";
    statement += "END";
    for (bool leftAlign : {false, true}) {
        const std::string code = modSQLFormatter::FormatSQL(statement, MakeLayout(20, true, true, leftAlign));
        // Reads the code back into the statement it builds. The last two arguments tell it which
        // form to expect, declared and continued, and must agree with the layout above.
        const sql_check::Joined joined = sql_check::JoinGeneratedStrings(code, "strSql", true, true);
        // Only the start of the code is printed, as the statement has nearly 13,000 characters.
        ASSERT_EQ(joined.error, "") << code.substr(0, 2000);
        EXPECT_EQ(joined.text, statement) << "left align " << leftAlign;
    }
}

TEST(SqlEngineLineTable, AStatementIsContinuedOnAtMost24Lines) {
    std::string statement;
    // Each entry has 13 characters, so two of them do not fit into 20 and almost every one takes a
    // line of its own. That gives well over two statements' worth of lines.
    for (int i = 0; i < 60; ++i) statement += "a.Column" + std::to_string(100 + i) + ", ";
    const std::string code = modSQLFormatter::FormatSQL(statement + "x", MakeLayout(20, true, false));
    const std::vector<std::string_view> lines = sql_check::CodeLines(code);
    // Has to be an ASSERT: the lines below are read by index.
    ASSERT_GT(lines.size(), 50u);
    // Nothing is declared, so index 0 is the first assignment and index 23 the 24th line, the last
    // that may end in an underscore. The 25th closes the statement and the next line starts a new
    // one that appends to the variable.
    EXPECT_EQ(lines[23].substr(lines[23].size() - 2), " _");
    EXPECT_EQ(lines[24].back(), '"') << "the 25th line ends the statement";
    EXPECT_EQ(lines[25].substr(0, 18), "strSql = strSql & ");
    EXPECT_EQ(sql_check::JoinGeneratedStrings(code, "strSql", false, true).text, statement + "x");
}

// VB holds a code line of at most 1,023 characters: a run longer than that (a long literal, a word of
// doubled quotes) is cut into strings of lines that fit, which join to the same text, whatever the
// variable's length, the form and the options.
TEST(SqlEngineLineTable, ARunLongerThanALineOfVBGoesIntoStringsOfLinesThatFit) {
    const std::string literal = "'" + std::string(3000, 'x') + "'";
    // The text has 992 characters and is shorter than the length of 999, but each quote is written
    // twice, which makes 1,982 in the code. The limit must therefore be measured on the code as
    // written, not on the statement.
    const std::string quotes = "'" + std::string(990, '"') + "'";
    // A name of 204 characters. Where each line is an assignment it stands there twice, and with
    // the signs around it takes 414 of the 1,023, so the room left for the string depends on the
    // variable.
    const std::string variable = "strA" + std::string(200, 'b');
    const struct {
        std::string statement;
        Layout layout;
    } cases[] = {
        {"SELECT " + literal + " FROM t", MakeLayout(50, true, true)},
        {"SELECT " + literal + " FROM t", MakeLayout(999, false, false, true)},
        {"SELECT a FROM t WHERE b = " + literal + "\r\n-- the end", MakeLayout(20, true, false)},
        {literal, MakeLayout(20, true, true, false, variable)},
        {quotes, MakeLayout(999, true, false)},
        {quotes, MakeLayout(999, false, true, false, variable)},
    };
    for (const auto& c : cases) {
        const std::string code = modSQLFormatter::FormatSQL(c.statement, c.layout);
        // The views point into the code, which is why it is kept in a variable for as long as the
        // loop runs.
        for (std::string_view line : sql_check::CodeLines(code))
            ASSERT_LE(line.size(), 1023u) << c.statement.substr(0, 40) << "\n" << line;
        // Short lines alone would not prove much, as text could have been dropped to reach them.
        // Joining with the layout's own variable and flags shows that the cuts kept every
        // character.
        const sql_check::Joined joined =
            sql_check::JoinGeneratedStrings(code, c.layout.variable, c.layout.declare, c.layout.continuation);
        ASSERT_EQ(joined.error, "") << code.substr(0, 2000);
        EXPECT_EQ(joined.text, c.statement);
    }
}

TEST(SqlEngineLineTable, LinesAreBrokenAfterABlankOrAComma) {
    // The first string ends at 18 characters because the next comma would bring it to 29, over the
    // 25. The comma stays with the string it ends, as a blank does, so nothing has to be added
    // when the strings are joined.
    const std::string code = modSQLFormatter::FormatSQL("SELECT aaaaaaaaaa,bbbbbbbbbb,cccccccccc,dddddddddd FROM t", MakeLayout(25, true, false));
    EXPECT_EQ(Strings(code), (std::vector<std::string>{"SELECT aaaaaaaaaa,", "bbbbbbbbbb,cccccccccc,", "dddddddddd FROM t"}));
}

// The search for FROM ignores case and word limits, so datefrom is parted into "date" and "from".
// "SELECT datefrom x " has 18 characters and would fit into 20: the cut comes from left align. The
// strings still join to the same statement.
TEST(SqlEngineLineTable, LeftAlignSplitsAtFromEndingAnotherWord) {
    EXPECT_EQ(Strings(modSQLFormatter::FormatSQL("SELECT datefrom x FROM table1 t WHERE t.a = 1 AND t.b = 2", MakeLayout(20, true, false, true))),
              (std::vector<std::string>{"SELECT date", "from x ", "FROM table1 t ", "WHERE ", "t.a = 1 AND t.b = 2"}));
}

TEST(SqlEnginePreparation, LineBreaksAndTabsBecomeBlanks) {
    struct Case {
        const char* name;
        std::string in;
        bool quotes;
        std::string out;
    };
    // CR LF counts as one break and gives one blank, so after "-- k" the second break and the tab
    // give two. The break that ends a line comment is kept if text follows, or that text would
    // become part of the comment. The flag for quotes also decides what a double-quoted text is:
    // turned into a literal it keeps its line break, kept as a name it has the break replaced by a
    // blank.
    const std::vector<Case> cases = {
        {"CR LF", "select a\r\nfrom t", true, "select a from t"},
        {"a tab between words", "select\tname from t", true, "select name from t"},
        {"line feeds alone", "select a\nfrom t\n", true, "select a from t "},
        {"double quotes made single", "where a = \"x\"", true, "where a = 'x'"},
        {"double quotes kept", "where a = \"x\"", false, "where a = \"x\""},
        {"a line comment keeps its line break", "select a -- the key\r\nfrom t", true, "select a -- the key\r\nfrom t"},
        {"a line comment keeps its line feed", "select a -- \"key\"\nfrom t", true, "select a -- \"key\"\nfrom t"},
        {"blanks after a comment's line break", "select a -- k\r\n\r\n\tfrom t", true, "select a -- k\r\n  from t"},
        {"a last comment does not", "select a -- the key\r\n", true, "select a -- the key "},
        {"quoted dashes are no comment", "select '--x'\r\nfrom t", true, "select '--x' from t"},
        {"a block comment is no line comment", "select /* a */\r\nfrom t", true, "select /* a */ from t"},
        {"a block comment keeps its lines", "select /* a\r\n\t\"b\" */ x", true, "select /* a\r\n\t\"b\" */ x"},
        // A literal is data: every byte stays.
        {"a line break in a literal", "select 'one\r\ntwo'\r\nfrom t", true, "select 'one\r\ntwo' from t"},
        {"lone line ends in a literal", "where a = 'x\ny\rz'", true, "where a = 'x\ny\rz'"},
        {"a tab in a literal", "where a = 'x\ty'", true, "where a = 'x\ty'"},
        {"a double quote in a literal", "where a = 'say \"hi\"'", true, "where a = 'say \"hi\"'"},
        {"a double-quoted text made a literal", "where a = \"x\r\ny\"", true, "where a = 'x\r\ny'"},
        {"a double-quoted name kept", "select \"a\r\nb\" from t", false, "select \"a b\" from t"},
    };
    for (const Case& c : cases) EXPECT_EQ(modSQLFormatter::Prepare(c.in, c.quotes), c.out) << c.name;
}

// The code builds the literal as it was pasted: its line break becomes the constant that makes it.
TEST(SqlEnginePreparation, ALiteralsLineBreakIsWrittenAsTheConstantThatMakesIt) {
    const std::string prepared = modSQLFormatter::Prepare("UPDATE t SET note = 'first line\r\nsecond line' WHERE id = 1", true);
    // The empty casing leaves the words as they were typed, so the code below shows only the work
    // of the preparation and the line table.
    const std::string code = modSQLFormatter::FormatSQL(modSQLFormatter::FormatCaps(prepared, {}), MakeLayout(50, true, true));
    // A VB string cannot run over a line end, so the string is closed before the break and vbCrLf
    // is appended outside the quotes. The break ends the string at once, though the 31 characters
    // so far leave room up to 50.
    EXPECT_EQ(code, "Dim strSql As String \r\n\r\n"
                    "strSql = \"UPDATE t SET note = 'first line\" & vbCrLf _\r\n"
                    "       & \"second line' WHERE id = 1\"");
    EXPECT_EQ(sql_check::JoinGeneratedStrings(code, "strSql", true, true).text,
              "UPDATE t SET note = 'first line\r\nsecond line' WHERE id = 1");
}

TEST(SqlEnginePreparation, ACommentEndsWhereItsLineEndedInTheCode) {
    const std::string prepared = modSQLFormatter::Prepare("SELECT a, -- the key\r\n  b FROM t", true);
    const std::string code = modSQLFormatter::FormatSQL(modSQLFormatter::FormatCaps(prepared, {}), MakeLayout(50, true, true));
    // Without vbCrLf the database would read "b FROM t" as part of the comment. The two blanks
    // that indented the pasted line stay in the second string.
    EXPECT_EQ(code, "Dim strSql As String \r\n\r\n"
                    "strSql = \"SELECT a, -- the key\" & vbCrLf _\r\n"
                    "       & \"  b FROM t\"");
    // Nine characters would suit the short form at 50, but a line break inside the statement
    // forces a second assignment.
    EXPECT_EQ(modSQLFormatter::FormatSQL("a -- x\r\nb", MakeLayout(50, false, false)), "strSql = \"a -- x\" & vbCrLf \r\nstrSql = strSql & \"b\"");
}

// Every literal and comment shape comes out with its bytes, whatever the options, and the statement the code
// builds, formatted again with the same options, gives the same code.
TEST(SqlEnginePreparation, LiteralsAndCommentsAreKeptAndASecondRunChangesNothing) {
    struct Case {
        const char* name;
        std::string in;
    };
    // The rows turn on where a literal ends. In an escape string a backslash protects the quote
    // after it, while in the plain 'y\' it is an ordinary character and the quote closes. A body
    // opened by $fn$ runs on past $$. A new row must keep its double quotes inside literals or
    // comments: elsewhere the preparation turns them into a literal that the input did not have,
    // and the comparison below fails.
    const std::vector<Case> cases = {
        {"a literal with a doubled quote, a line break and keywords", "where a = 'it''s \"here\"\r\n and from x' order by a"},
        {"a dollar-quoted body", "CREATE FUNCTION f() RETURNS int AS $$\r\nselect \"x\" from t -- c\r\n\twhere a = 1;\r\n$$ LANGUAGE sql"},
        {"a tagged dollar quote holding $$", "select $fn$ a $$ b\r\n  'q' \"q\" $fn$ from t where b = 1"},
        {"an escape string with an escaped quote", "select E'a\\'b \"c\"' from t where a = 1"},
        {"an escape string ending in a backslash", "select e'x\\\\', 'y\\' from t"},
        {"a line comment, then more", "select a, -- the \"key\"  \r\n  b from t where c = 1"},
        {"a line comment ended by a line feed", "select a -- k\nfrom t"},
        {"a block comment over lines", "select /* one\r\n   two \"x\" from */ a from t where b = 2 and c = 3"},
        {"parameters are no dollar quotes", "select $1, $2 from t where a = 'x'"},
    };
    // Cuts the text into tokens and copies out those whose bytes must survive, in their order.
    // Keywords, names and blanks are left out because the formatting may change them.
    auto literalsAndComments = [](std::string_view text) {
        std::vector<std::string> out;
        for (const auto& t : modSQLFormatter::Tokenize(text))
            if (t.kind == modSQLFormatter::TokenKind::Literal || t.kind == modSQLFormatter::TokenKind::Comment)
                out.emplace_back(t.In(text));
        return out;
    };
    for (const Case& c : cases) {
        for (bool leftAlign : {false, true}) {
            for (int length : {20, 50}) {
                const Layout layout = MakeLayout(length, true, true, leftAlign);
                // The three steps in the order they depend on: the preparation settles which
                // quotes and line breaks remain, the recasing works on that text, and the line
                // table comes last as it needs the final one. Upper case for both reserved words
                // and tables makes any change inside a literal visible.
                auto run = [&](std::string_view pasted) {
                    return modSQLFormatter::FormatSQL(
                        modSQLFormatter::FormatCaps(modSQLFormatter::Prepare(pasted, true), {1, 1, 4}), layout);
                };
                const std::string where = std::string(c.name) + " length " + std::to_string(length) + (leftAlign ? " left align" : "");
                const std::string code = run(c.in);
                const auto joined = sql_check::JoinGeneratedStrings(code, "strSql", true, true);
                ASSERT_EQ(joined.error, "") << where << "\n" << code;
                // Compares with the text as pasted, not as prepared, so a change made by any of
                // the three steps is caught.
                EXPECT_EQ(literalsAndComments(joined.text), literalsAndComments(c.in)) << where << "\n" << code;
                // The joined statement is already prepared and recased, so a second pass must find
                // nothing to do and break the lines at the same places.
                EXPECT_EQ(run(joined.text), code) << where;
            }
        }
    }
}

TEST(SqlEngineCode, DoubleQuotesAreDoubledInTheStrings) {
    EXPECT_EQ(modSQLFormatter::FormatSQL("SELECT \"Ship Name\" FROM t", MakeLayout(50, true, false)),
              "strSql = \"SELECT \"\"Ship Name\"\" FROM t\"");
    // Runs of 30 quotes become 60 in the code, far beyond the length of 20. A break between the
    // two halves of a doubled quote would close the string too early, and the joined text would
    // differ.
    const std::string code = modSQLFormatter::FormatSQL(std::string(30, '"') + " \"a\" FROM " + std::string(30, '"'), MakeLayout(20, true, true));
    EXPECT_EQ(sql_check::JoinGeneratedStrings(code, "strSql", true, true).text, std::string(30, '"') + " \"a\" FROM " + std::string(30, '"'));
}

TEST(SqlEngineHelpers, StripComma) {
    // One comma at most is taken, and only from the very end: "a,," keeps its first. Blanks in
    // front of the comma stay, but a text of blanks alone becomes empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"   ", ""}, {"a,", "a"}, {"a,,", "a,"}, {" a ,", " a "}, {"a", "a"}, {",", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(modSQLFormatter::StripComma(in), out) << '"' << in << '"';
}

TEST(SqlEngineHelpers, MoveArrayElementsSplitsAnEntryAndKeepsEveryOther) {
    std::vector<std::string> items = {"one", "two three", "four"};
    // The index counts from 0 and the position in the text from 1: position 5 of "two three" is
    // the t of "three", which starts the new entry, and the later entries move up by one.
    modGeneral::MoveArrayElements(items, 1, 5);
    EXPECT_EQ(items, (std::vector<std::string>{"one", "two ", "three", "four"}));
    // Position 1 leaves nothing in front, so an empty entry is put before "four".
    modGeneral::MoveArrayElements(items, 3, 1);
    EXPECT_EQ(items, (std::vector<std::string>{"one", "two ", "three", "", "four"}));
    // An index past the end changes nothing.
    modGeneral::MoveArrayElements(items, 9, 1);
    EXPECT_EQ(items.size(), 5u);
}

TEST(SqlEngineHelpers, ABlankInFrontOfEveryCarriageReturn) {
    // The blank goes before each carriage return, also on an empty line. The line feed alone at
    // the end gets none.
    EXPECT_EQ(modGeneral::AddBlankSpaceToTextInMultiLineTextBoxString("a\r\nb\r\n\r\nc\n"), "a \r\nb \r\n \r\nc\n");
}

}  // namespace
