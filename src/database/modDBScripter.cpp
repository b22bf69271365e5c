#include "database/modDBScripter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "database/modDBScripterOrder.h"
#include "database/modDBScripterTables.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace modDBScripter {

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool IsUnicodeText(int type) { return type == ado::adWChar || type == ado::adVarWChar || type == ado::adLongVarWChar; }

// Every value is appended to the script where it stands: a script is some hundred bytes a row, and a
// string made for each value would cost more than reading the row.

// A text in single quotes, each quote doubled.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '\'';
    for (std::size_t at = 0;;) {
        const std::size_t quote = text.find('\'', at);
        if (quote == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, quote + 1 - at));
        out += '\'';
        at = quote + 1;
    }
    out += '\'';
}

// `digits` decimal digits of v, with leading zeros.
void AppendDigits(std::string& out, long v, int digits) {
    char buf[16];
    for (int i = digits - 1; i >= 0; --i, v /= 10) buf[i] = static_cast<char>('0' + v % 10);
    out.append(buf, static_cast<std::size_t>(digits));
}

// yyyy-mm-dd, hh:mm:ss[.f] or both, as the value's own text gives them, with `dateSeparator` between
// the parts of the date ("" gives yyyymmdd) and `between` between the date and the time.
void AppendDateTime(std::string& out, const ado::Value& v, std::string_view dateSeparator, char between) {
    const ado::DateTime& d = v.AsDateTime();
    using K = ado::Value::Kind;
    if (d.year < 0 || d.year > 9999) {
        out += v.ToString();
        return;
    }
    if (v.kind() != K::Time) {
        AppendDigits(out, d.year, 4);
        out += dateSeparator;
        AppendDigits(out, d.month, 2);
        out += dateSeparator;
        AppendDigits(out, d.day, 2);
        if (v.kind() == K::Date) return;
        out += between;
    }
    AppendDigits(out, d.hour, 2);
    out += ':';
    AppendDigits(out, d.minute, 2);
    out += ':';
    AppendDigits(out, d.second, 2);
    if (d.nanosecond > 0) {
        std::string fraction;
        AppendDigits(fraction, d.nanosecond, 9);
        while (fraction.back() == '0') fraction.pop_back();
        out += '.';
        out += fraction;
    }
}

// A real as the shortest text that reads back as the same value: for a Single, the same Single. "." is
// the decimal point whatever the regional settings. A value no number text can hold is written as the
// engine takes it (PostgreSQL) or as 1e999, which SQLite reads as infinity.
void AppendReal(std::string& out, double value, bool single, const modDatabase::Dialect& dialect) {
    // A bare -0 is the integer 0, which the column stores as 0: the engine reads the text '-0' as the real.
    if (value == 0 && std::signbit(value) && !dialect.sqlServer) {
        out += "'-0'";
        return;
    }
    if (!std::isfinite(value)) {
        if (dialect.postgres) out += std::isnan(value) ? "'NaN'" : value > 0 ? "'Infinity'" : "'-Infinity'";
        else out += std::isnan(value) ? "null" : value > 0 ? "1e999" : "-1e999";
        return;
    }
    char buf[64];
    const auto narrow = static_cast<float>(value);
    const auto [end, ec] = single && static_cast<double>(narrow) == value ? std::to_chars(buf, buf + sizeof buf, narrow)
                                                                          : std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, ec == std::errc{} ? end : buf);
}

// A decimal as its digits; PostgreSQL's NaN, Infinity and -Infinity of a numeric, which are no number
// text, in quotes as the reals have them.
void AppendDecimal(std::string& out, std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (!digits.empty() && (digits.front() == '.' || (digits.front() >= '0' && digits.front() <= '9'))) out += text;
    else AppendQuoted(out, text);
}

// ---- SQLite: every value by its storage class ---------------------------------------------------------
//
// A SQLite column holds whatever was put in it, whatever its declared type says: an integer, a real, a
// text or a blob in any column, and a column may have no type at all. Its driver reads a column by the
// declared type (or, without one, by the first row's value), so a blob comes back as null or as the
// text X'..', an integer of an untyped column as text, a date column's text that is no date as null, and
// a text is cut at a NUL. So a SQLite table is read through a query of its own: each value as one text,
// the letter of its storage class followed by what the literal is written from.
//
//   i<digits>  integer      q[-]<M>p<S>  real, exactly: M * 2^S    t<text>  text
//   r<digits>  real, as the engine prints it (an infinity, or an engine without log2)
//   x<hex>     text with a NUL                                   b<hex>   blob
//
// The engine's own text of a real is not the real: its printf gives 1.7976931348623156e+308 for the
// largest double (...157e+308) and 0.0 for -0.0, and its driver gives 15 digits. The engine's arithmetic
// is exact where it scales by powers of two, so a real is read as the whole number and the power of two
// it is made of, which its math functions find.

// The exact form of a real column value: "q" or "q-", then M "p" S, where |x| = M * 2^S and M is a whole
// number. T = 54 - trunc(log2|x|) is at least 52 less the exponent of |x| (log2 near a power of two
// may be one off, truncation of a negative one more), so |x| * 2^T is whole, and below 2^56; it is
// scaled in two steps, each a power of two a double holds, so no step rounds, also for a subnormal.
// atan2(0, x) tells -0.0 (pi) from 0.0 (0).
std::string SqliteExactReal(const std::string& column) {
    const std::string a = "abs(" + column + ")";
    const std::string t = "(54 - CAST(log2(" + a + ") AS INTEGER))";
    return "CASE WHEN " + column + " = 0 THEN CASE WHEN atan2(0.0, " + column + ") > 0 THEN 'q-0p0' ELSE 'q0p0' END" +
           " ELSE 'q' || CASE WHEN " + column + " < 0 THEN '-' ELSE '' END || CAST(" + a + " * pow(2.0, min(" + t +
           ", 1000)) * pow(2.0, max(" + t + " - 1000, 0)) AS INTEGER) || 'p' || -" + t + " END";
}

// The value expression of one column of the query; `exactReals` when the engine has its math functions.
std::string SqliteCell(const std::string& column, bool exactReals) {
    const std::string printed = "'r' || printf('%!.17g', " + column + ")";
    const std::string real =
        exactReals ? "CASE WHEN abs(" + column + ") = 1e999 THEN " + printed + " ELSE " + SqliteExactReal(column) + " END"
                   : printed;
    return "CASE typeof(" + column + ") WHEN 'integer' THEN 'i' || " + column + " WHEN 'real' THEN " + real +
           " WHEN 'text' THEN CASE WHEN instr(" + column + ", char(0)) > 0 THEN 'x' || hex(" + column + ") ELSE 't' || " +
           column + " END WHEN 'blob' THEN 'b' || hex(" + column + ") END AS " + column;
}

// Whether the engine has the math functions the exact form of a real needs (a build may leave them out).
bool HasMathFunctions(ado::Connection& connection) {
    return vb::Quietly([&] { connection.Execute("SELECT log2(2.0), atan2(0.0, -0.0), pow(2.0, 3)"); });
}

// A real as the shortest text that reads back to it, with a point or an exponent so that it stays a real
// in a column without a type; -0.0 keeps its sign, which the engine reads back. SQLite prints an
// infinity as Inf: 1e999 is what it reads back as one.
void AppendSqliteReal(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += value < 0 ? "-1e999" : "1e999";
        return;
    }
    char buf[64];
    const auto [last, error] = std::to_chars(buf, buf + sizeof buf, value);
    const std::string_view text(buf, error == std::errc{} ? static_cast<std::size_t>(last - buf) : 0);
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// A real of the exact form (SqliteExactReal): "-4503599627370495p-1074".
void AppendSqliteExactReal(std::string& out, std::string_view exact) {
    const bool negative = exact.starts_with('-');
    if (negative) exact.remove_prefix(1);
    const auto p = exact.find('p');
    std::uint64_t whole = 0;
    int power = 0;
    const std::string_view m = exact.substr(0, p), s = p == std::string_view::npos ? std::string_view() : exact.substr(p + 1);
    std::from_chars(m.data(), m.data() + m.size(), whole);
    std::from_chars(s.data(), s.data() + s.size(), power);
    // The whole number has the bits of a double (it is one scaled by a power of two), and scaling it back
    // by a power of two loses nothing.
    const double value = std::ldexp(static_cast<double>(whole), power);
    AppendSqliteReal(out, negative ? -value : value);
}

// A real from the engine's 17 digits (an engine without the math functions).
void AppendSqlitePrintedReal(std::string& out, std::string_view digits) {
    double value = 0;
    const auto [stop, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{}) value = digits.starts_with('-') ? -HUGE_VAL : HUGE_VAL;
    AppendSqliteReal(out, value);
}

// A text literal that the sqlite3 shell reads back as it stands. The shell drops the CR of a CR LF it
// reads, and a statement is text up to its first NUL, so CR, LF and NUL stand in the literal as markers
// that replace() turns back, as the shell's own .dump does: replace(replace('a\r\nb','\r',char(13)),...).
// A marker is backslashes and a letter, with as many backslashes as it takes not to stand in the text:
// a marker can then only be found where it was put.
void AppendSqliteText(std::string& out, std::string_view text) {
    struct Break {
        char c, letter;
        const char* code;
        std::string marker;
    } breaks[] = {{'\r', 'r', "13", {}}, {'\n', 'n', "10", {}}, {'\0', '0', "0", {}}};
    bool any = false;
    for (Break& b : breaks) {
        if (text.find(b.c) == std::string_view::npos) continue;
        any = true;
        b.marker = "\\";
        b.marker += b.letter;
        while (text.find(b.marker) != std::string_view::npos) b.marker.insert(0, 1, '\\');
    }
    if (!any) {
        AppendQuoted(out, text);
        return;
    }
    for (const Break& b : breaks)
        if (!b.marker.empty()) out += "replace(";
    std::string marked;
    marked.reserve(text.size() + 16);
    for (char c : text) {
        const Break* b = std::find_if(std::begin(breaks), std::end(breaks), [&](const Break& x) { return x.c == c; });
        if (b != std::end(breaks) && !b->marker.empty()) marked += b->marker;
        else marked += c;
    }
    AppendQuoted(out, marked);
    for (const Break& b : breaks) {
        if (b.marker.empty()) continue;
        out += ",'";
        out += b.marker;
        out += "',char(";
        out += b.code;
        out += "))";
    }
}

int HexDigit(char c) { return c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10; }

// How a SQLite database keeps its text (PRAGMA encoding): hex() of a text gives its bytes in that form.
enum class SqliteEncoding { Utf8, Utf16le, Utf16be };

SqliteEncoding EncodingOf(ado::Connection& connection) {
    auto rs = connection.Execute("PRAGMA encoding");
    const std::string name = rs && !rs->Eof() ? vb::LCase(rs->Fields().Item(0L).value.ToString()) : std::string();
    return name == "utf-16le" ? SqliteEncoding::Utf16le : name == "utf-16be" ? SqliteEncoding::Utf16be : SqliteEncoding::Utf8;
}

// UTF-16 bytes as UTF-8, NULs and all; a lone surrogate, which UTF-8 cannot hold, becomes U+FFFD.
std::string Utf8OfUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? a << 8 | b : b << 8 | a);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// One value of the SQLite query (SqliteCell) as the literal of its storage class. A text with a NUL comes
// as the hex of its bytes in the database's encoding; the script is UTF-8.
void AppendSqliteValue(std::string& out, const ado::Value& v, SqliteEncoding encoding) {
    if (v.IsNull() || v.AsText().empty()) {
        out += "null";
        return;
    }
    const std::string_view cell = v.AsText();
    const std::string_view rest = cell.substr(1);
    switch (cell.front()) {
        case 'i': out.append(rest); return;
        case 'q': AppendSqliteExactReal(out, rest); return;
        case 'r': AppendSqlitePrintedReal(out, rest); return;
        case 'b':
            out += "X'";
            out.append(rest);
            out += '\'';
            return;
        case 'x': {
            std::string bytes;
            bytes.reserve(rest.size() / 2);
            for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
                bytes += static_cast<char>(HexDigit(rest[i]) * 16 + HexDigit(rest[i + 1]));
            if (encoding != SqliteEncoding::Utf8) bytes = Utf8OfUtf16(bytes, encoding == SqliteEncoding::Utf16be);
            AppendSqliteText(out, bytes);
            return;
        }
        default: break;
    }
    AppendSqliteText(out, rest);
}

// A sequence a table's column takes its values from: a serial or identity column's own, the one its
// default calls (nextval), whether a column owns it or not, or, for a partition or a table that inherits
// its columns, its parent's. The script sets it to the source's own last value where the source tells it;
// else past the greatest value of `column` of `table` (the column that owns the sequence, or the one whose
// default calls it).
struct TableSequence {
    modDatabase::TableRef sequence;
    modDatabase::TableRef table;
    std::string column;
    std::string lastValue;  // the source's pg_sequences.last_value; "" when it does not tell it
};

// How a table is read and written back: the query of its rows, the head of its INSERT lines ("" when
// the head comes from the result's fields), the names of its columns in the query's order (none when they
// are the result's fields'), the sequences its columns take values from, which the script sets after the
// rows, and, on SQLite, the last key its AUTOINCREMENT gave ("" for none).
struct TablePlan {
    std::string select, head;
    std::vector<std::string> columns;
    std::vector<TableSequence> sequenced;
    std::string autoincrement;
};

// Digits, with a "-" before them or not: what a sequence's value is written from. A value of any other
// text (a SQLite file holds what it is given) is not written into the script.
bool IsWholeNumber(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && text.size() <= 20 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The sequences the table's columns take their values from, each once: those a column owns (pg_depend: a
// serial's by an automatic dependency, an identity's by an internal one) and those a column's default
// calls (its pg_attrdef's normal dependency), owned by a column or by none. A partition's or an inheriting
// table's default is its parent's, nextval of the parent's sequence, which the parent's column owns.
std::vector<TableSequence> SequencesOf(ado::Connection& connection, const modDatabase::TableRef& table) {
    std::vector<TableSequence> out;
    for (auto rs = connection.Execute(
             "SELECT DISTINCT sn.nspname, s.relname, COALESCE(pn.nspname, n.nspname), COALESCE(p.relname, c.relname),"
             " COALESCE(pa.attname, a.attname), q.last_value::text"
             " FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
             " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
             " LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
             " JOIN pg_catalog.pg_depend u ON u.refclassid = 'pg_catalog.pg_class'::pg_catalog.regclass AND ("
             "(u.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND u.deptype IN ('a', 'i')"
             " AND u.refobjid = a.attrelid AND u.refobjsubid = a.attnum)"
             " OR (u.classid = 'pg_catalog.pg_attrdef'::pg_catalog.regclass AND u.objid = d.oid))"
             " JOIN pg_catalog.pg_class s ON s.relkind = 'S'"
             " AND s.oid = CASE WHEN u.classid = 'pg_catalog.pg_class'::pg_catalog.regclass THEN u.objid ELSE u.refobjid END"
             " JOIN pg_catalog.pg_namespace sn ON sn.oid = s.relnamespace"
             " LEFT JOIN pg_catalog.pg_depend o ON o.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND o.objid = s.oid"
             " AND o.refclassid = 'pg_catalog.pg_class'::pg_catalog.regclass AND o.deptype IN ('a', 'i') AND o.refobjsubid > 0"
             " LEFT JOIN pg_catalog.pg_class p ON p.oid = o.refobjid LEFT JOIN pg_catalog.pg_namespace pn ON pn.oid = p.relnamespace"
             " LEFT JOIN pg_catalog.pg_attribute pa ON pa.attrelid = o.refobjid AND pa.attnum = o.refobjsubid"
             " LEFT JOIN pg_catalog.pg_sequences q ON q.schemaname = sn.nspname AND q.sequencename = s.relname"
             " WHERE n.nspname = COALESCE(NULLIF(?, ''), current_schema()) AND c.relname = ? AND a.attnum > 0"
             " AND NOT a.attisdropped ORDER BY 1, 2, 3, 4, 5",
             {table.schema, table.name});
         !rs->Eof(); rs->MoveNext()) {
        const ado::Fields& f = rs->Fields();
        auto text = [&](long i) { return f.Item(i).value.IsNull() ? std::string() : f.Item(i).value.ToString(); };
        modDatabase::TableRef sequence{text(0), text(1), text(1)};
        // A sequence that two columns' defaults call is set once.
        if (!out.empty() && out.back().sequence.schema == sequence.schema && out.back().sequence.name == sequence.name) continue;
        const std::string last = text(5);
        out.push_back({std::move(sequence), {text(2), text(3), text(3)}, text(4), IsWholeNumber(last) ? last : std::string()});
    }
    return out;
}

// The last key that a SQLite table's AUTOINCREMENT gave (its row of sqlite_sequence), "" when it has none:
// a database without an AUTOINCREMENT table has no sqlite_sequence at all.
std::string SqliteAutoincrement(ado::Connection& connection, const modDatabase::TableRef& table) {
    auto has = connection.Execute("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'");
    if (!has || has->Eof() || has->Fields().Item(0L).value.ToString() == "0") return {};
    auto rs = connection.Execute("SELECT CAST(seq AS TEXT) FROM sqlite_sequence WHERE name = ?", {table.name});
    if (!rs || rs->Eof()) return {};
    const std::string seq = rs->Fields().Item(0L).value.ToString();
    return IsWholeNumber(seq) ? seq : std::string();
}

// The plan of a PostgreSQL table, from its catalog. A generated column is left out: the engine computes
// it, and refuses a value for it. An identity column GENERATED ALWAYS takes the value scripted only under
// OVERRIDING SYSTEM VALUE, which the head then has, so that the rows come back with their ids.
//
// Dates and timestamps are read as the server's text. The driver gives a timestamp with time zone as the
// session's local time without the offset, which a replay in another time zone would read as its own
// local time (the text has the offset: "2024-01-31 08:45:07.25+00"); and it has no date for a year
// before Christ, above 9999 or at infinity, which the text holds as the engine reads it back
// ("4713-11-24 BC", "10000-01-01", "infinity"). Money comes from the driver as a double, which holds
// no more than 2^53 cents: it is read as a numeric, whose digits are exact, and written bare (money's
// own text, "-$92,233,720,368,547,758.08", has the sign and separators of the server's lc_monetary).
//
// A table reads only the rows it holds itself (ONLY): an inherited table's SELECT would also give every
// row of its children, which are scripted as tables of their own. A partitioned table holds no row of
// its own: it is read with its partitions, and its rows go back through it into the partitions they
// belong to.
TablePlan PostgresPlan(ado::Connection& connection, const ScriptTable& script, const modDatabase::Dialect& dialect) {
    const modDatabase::TableRef& table = script.table;
    const std::string name = modDatabase::QualifiedName(table, dialect);
    TablePlan plan;
    std::string list, names;
    bool overriding = false;
    for (auto rs = connection.Execute("SELECT column_name, udt_name, identity_generation, is_generated"
                                      " FROM information_schema.columns"
                                      " WHERE table_schema = COALESCE(NULLIF(?, ''), current_schema()) AND table_name = ?"
                                      " ORDER BY ordinal_position",
                                      {table.schema, table.name});
         !rs->Eof(); rs->MoveNext()) {
        const ado::Fields& f = rs->Fields();
        if (f.Item("is_generated").value.ToString() == "ALWAYS") continue;
        overriding = overriding || f.Item("identity_generation").value.ToString() == "ALWAYS";
        const std::string column = modDatabase::QuoteIdentifier(f.Item("column_name").value.ToString(), dialect);
        if (!list.empty()) {
            list += ", ";
            names += ", ";
        }
        names += column;
        plan.columns.push_back(f.Item("column_name").value.ToString());
        const std::string type = f.Item("udt_name").value.ToString();
        if (type == "date" || type == "timestamp" || type == "timestamptz") list += column + "::text AS " + column;
        else if (type == "money") list += column + "::numeric AS " + column;
        else list += column;
    }
    plan.sequenced = SequencesOf(connection, table);
    plan.select = "SELECT " + list + (script.withPartitions ? " FROM " : " FROM ONLY ") + name;
    plan.head = "INSERT INTO " + name + "(" + names + ")" + (overriding ? " OVERRIDING SYSTEM VALUE" : "") + " VALUES (";
    return plan;
}

// SQL Server's table is read whole, the INSERT head named by the result's fields. Any other engine's is
// read column by column as the catalog lists them, and the catalog's names make the head: a driver may
// name a result's column by what follows the last dot of its name (SQLite's calls "a.b" b). A SQLite
// table is read by storage class (SqliteCell).
TablePlan PlanOf(ado::Connection& connection, const ScriptTable& script, const modDatabase::Dialect& dialect,
                 bool exactReals) {
    const modDatabase::TableRef& table = script.table;
    const std::string name = modDatabase::QualifiedName(table, dialect);
    TablePlan plan;
    if (dialect.sqlServer) {
        plan.select = "SELECT * FROM " + name;
        return plan;
    }
    if (dialect.postgres) return PostgresPlan(connection, script, dialect);
    std::string list, names;
    for (auto rs = connection.Columns(table.schema, table.name); !rs->Eof(); rs->MoveNext()) {
        plan.columns.push_back(rs->Fields().Item("COLUMN_NAME").value.ToString());
        const std::string column = modDatabase::QuoteIdentifier(plan.columns.back(), dialect);
        if (!list.empty()) {
            list += ", ";
            names += ", ";
        }
        names += column;
        list += dialect.sqlite ? SqliteCell(column, exactReals) : column;
    }
    plan.select = "SELECT " + list + " FROM " + name;
    plan.head = "INSERT INTO " + name + "(" + names + ") VALUES (";
    if (dialect.sqlite) plan.autoincrement = SqliteAutoincrement(connection, table);
    return plan;
}

// A dollar quote of the text: $qp$...$qp$, with a tag the text does not hold.
std::string DollarQuoted(const std::string& text) {
    std::string tag = "$qp$";
    for (int n = 1; text.find(tag) != std::string::npos; ++n) tag = "$qp" + std::to_string(n) + "$";
    return tag + text + tag;
}

// A line of the script that says what the next statement does, to a reader of the script: "-- " and the
// text, where a line break or other control character of a name stands as a blank, so that nothing of a
// name can end the comment and stand as a statement.
void AppendComment(std::string& out, std::string_view text) {
    out += "-- ";
    for (char c : text) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    out += kCrLf;
}

// After the rows of a PostgreSQL table, a sequence its columns take values from set to the source's last
// value, so that the application's next row gets the value the source would have given it, and never one
// the source had handed out (a row since deleted). Where the source does not tell it (the sequence was
// never used, or its user may not read it), past the greatest value of the column (its least for a sequence
// that counts down), over that column's table with its partitions and the tables that inherit from it, as
// a dump sets it; an empty table, or a value outside the sequence's bounds, leaves the sequence where it
// is. A DO block, so that a replay prints nothing for it; every name is the catalog's own (pg_catalog.),
// whatever the replay's search path holds.
void AppendSequenceSetting(std::string& out, const TableSequence& s, const modDatabase::Dialect& dialect) {
    const std::string sequence = modDatabase::QualifiedName(s.sequence, dialect);
    std::string regclass;
    AppendQuoted(regclass, sequence);
    regclass += "::pg_catalog.regclass";
    if (!s.lastValue.empty()) {
        AppendComment(out, "The sequence " + sequence + " goes on after " + s.lastValue + ", its last value in the source.");
        out += "DO ";
        out += DollarQuoted("BEGIN PERFORM pg_catalog.setval(" + regclass + ", " + s.lastValue + ", true); END");
        return;
    }
    const std::string name = modDatabase::QualifiedName(s.table, dialect);
    const std::string quoted = modDatabase::QuoteIdentifier(s.column, dialect);
    AppendComment(out, "The sequence " + sequence + " goes on after the greatest " + quoted + " of " + name +
                           ": the source does not tell its value.");
    const std::string next = "CASE WHEN s.seqincrement > 0 THEN t.hi ELSE t.lo END";
    out += "DO ";
    out += DollarQuoted("BEGIN PERFORM pg_catalog.setval(s.seqrelid::regclass, " + next + ") FROM (SELECT max(" + quoted +
                        ") AS hi, min(" + quoted + ") AS lo FROM " + name + ") t, pg_catalog.pg_sequence s WHERE s.seqrelid = " +
                        regclass + " AND " + next + " BETWEEN s.seqmin AND s.seqmax; END");
}

// After the rows of a SQLite table with AUTOINCREMENT, its row of sqlite_sequence set to the source's, so
// that the next key is the one the source would give, never one it had given to a row since deleted. The
// engine has made the row for the rows just inserted; a table without rows has none, and gets one.
void AppendAutoincrementSetting(std::string& out, const modDatabase::TableRef& table, const std::string& seq,
                                const modDatabase::Dialect& dialect) {
    AppendComment(out, "The keys of " + modDatabase::QualifiedName(table, dialect) + " go on after " + seq +
                           ", the last its AUTOINCREMENT gave in the source.");
    std::string name;
    AppendSqliteText(name, table.name);
    out += "UPDATE sqlite_sequence SET seq = " + seq + " WHERE name = " + name + ";";
    out += kCrLf;
    out += "INSERT INTO sqlite_sequence(name, seq) SELECT " + name + ", " + seq +
           " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = " + name + ")";
}

// A foreign key of a table that names the table itself (an employee's manager): the places, in the
// table's query, of the columns that refer and of the columns they name.
struct SelfReference {
    std::vector<std::size_t> from, to;
};

// The table's foreign keys that name the table itself, by the places of their columns among `columns`
// (names compare without regard to case: SQLite's keys name columns as their REFERENCES clause was
// written). A key with a column that the query does not read is left out.
std::vector<SelfReference> SelfReferencesOf(ado::Connection& connection, const modDatabase::TableRef& table,
                                            const std::vector<std::string>& columns) {
    auto place = [&](const std::string& column) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (vb::SameText(columns[i], column)) return i;
        return columns.size();
    };
    std::vector<SelfReference> out;
    bool whole = true;  // every column of the key being read is among the query's
    auto close = [&] {
        if (!out.empty() && (!whole || out.back().from.empty())) out.pop_back();
        whole = true;
    };
    std::string key;
    for (auto rs = connection.ForeignKeyColumns(table.schema, table.name); !rs->Eof(); rs->MoveNext()) {
        const ado::Fields& f = rs->Fields();
        auto text = [&](std::string_view name) { return f.Item(name).value.IsNull() ? std::string() : f.Item(name).value.ToString(); };
        const std::string name = text("FK_NAME"), seq = text("KEY_SEQ");
        if (out.empty() || seq == "1" || name != key) {
            close();
            out.emplace_back();
            key = name;
        }
        // Only a key naming this very table orders its rows.
        const bool self = vb::SameText(text("PKTABLE_NAME"), table.name) &&
                          (text("PKTABLE_SCHEM").empty() || table.schema.empty() || vb::SameText(text("PKTABLE_SCHEM"), table.schema));
        const std::size_t from = place(text("FKCOLUMN_NAME")), to = place(text("PKCOLUMN_NAME"));
        if (!self || from == columns.size() || to == columns.size()) whole = false;
        out.back().from.push_back(from);
        out.back().to.push_back(to);
    }
    close();
    return out;
}

// The rows of a table whose keys name the table itself, each INSERT line held with the places of its
// values, then written parents first: a row after the row its reference names, the rows in the order the
// source gave them where no reference decides. A reference that is null (a column of it null) or names no
// row of the table decides nothing. Rows that refer to each other in a cycle have no such order: they go in
// the source's order, and the cycle is told.
class ParentsFirstRows {
public:
    explicit ParentsFirstRows(std::vector<SelfReference> references) : references_(std::move(references)) {}
    // A row: its INSERT line, and where each value stands in it.
    void Add(std::string line, std::vector<std::pair<std::size_t, std::size_t>> values) {
        lines_.push_back(std::move(line));
        values_.push_back(std::move(values));
    }
    // The lines in their order; true when some rows refer to each other in a cycle.
    bool Write(const std::function<void(const std::string&)>& write) const {
        std::vector<Reference> parents;
        for (std::size_t k = 0; k < references_.size(); ++k) {
            std::unordered_map<std::string, std::size_t> rowOfKey;
            for (std::size_t r = 0; r < lines_.size(); ++r)
                if (const auto key = Values(r, references_[k].to)) rowOfKey.emplace(*key, r);
            for (std::size_t r = 0; r < lines_.size(); ++r)
                if (const auto reference = Values(r, references_[k].from))
                    if (const auto parent = rowOfKey.find(*reference); parent != rowOfKey.end())
                        parents.push_back({r, parent->second});
        }
        const TableOrder order = ReferredFirst(lines_.size(), parents);
        for (std::size_t r : order.order) write(lines_[r]);
        return !order.cycles.empty();
    }

private:
    // The values of the row at the places, as the script writes them, one text; none when one is null.
    std::optional<std::string> Values(std::size_t row, const std::vector<std::size_t>& places) const {
        std::string joined;
        for (std::size_t p : places) {
            if (p >= values_[row].size()) return std::nullopt;
            const auto [at, length] = values_[row][p];
            const std::string_view value = std::string_view(lines_[row]).substr(at, length);
            if (value == "null") return std::nullopt;
            joined.append(value);
            joined += '\0';
        }
        return joined;
    }
    std::vector<SelfReference> references_;
    std::vector<std::string> lines_;
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> values_;
};

void AppendValue(std::string& out, const ado::Value& v, int type, const modDatabase::Dialect& dialect) {
    using K = ado::Value::Kind;
    if (v.IsNull()) {
        out += "null";
        return;
    }
    if (type == ado::adBoolean) {
        const bool on = v.kind() == K::Boolean ? v.AsBoolean()
                        : v.kind() == K::Integer ? v.AsInteger() != 0
                                                 : (v.ToString() == "1" || v.ToString() == "t");
        out += dialect.postgres ? (on ? "TRUE" : "FALSE") : (on ? "1" : "0");
        return;
    }
    if (IsNumericType(type)) {
        switch (v.kind()) {
            case K::Real: AppendReal(out, v.AsReal(), type == ado::adSingle, dialect); return;
            case K::Integer: {
                char buf[24];
                const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.AsInteger());
                out.append(buf, end);
                return;
            }
            case K::Decimal: AppendDecimal(out, v.AsText()); return;
            case K::Text: break;
            default: out += v.ToString(); return;
        }
    }
    switch (v.kind()) {
        case K::Date:
        case K::DateTime:
        case K::Time:
            // SQL Server reads yyyymmdd and yyyy-mm-ddThh:mm:ss the same under every language and date format.
            out += '\'';
            AppendDateTime(out, v, dialect.sqlServer && v.kind() == K::Date ? "" : "-", dialect.sqlServer ? 'T' : ' ');
            out += '\'';
            return;
        case K::Text:
            if (dialect.sqlServer && IsUnicodeText(type)) out += 'N';
            AppendQuoted(out, v.AsText());
            return;
        default:
            if (dialect.sqlServer && IsUnicodeText(type)) out += 'N';
            AppendQuoted(out, v.ToString());
            return;
    }
}

}  // namespace

bool IsNumericType(int t) {
    switch (t) {
        case 2: case 3: case 4: case 5: case 6: case 14: case 16: case 17: case 18: case 19: case 20: case 21:
        case 131: case 139: return true;
        default: return false;
    }
}

std::string Get_Quote_Char(int fieldType) {
    return fieldType == ado::adBoolean || IsNumericType(fieldType) ? std::string() : std::string("'");
}

std::string ValueText(const ado::Field& field, const modDatabase::Dialect& dialect) {
    std::string text;
    AppendValue(text, field.value, field.Type, dialect);
    return text;
}

std::string InsertHead(const modDatabase::TableRef& table, const ado::Fields& fields, const modDatabase::Dialect& dialect) {
    std::string head = "INSERT INTO " + modDatabase::QualifiedName(table, dialect) + "(";
    bool first = true;
    for (const ado::Field& f : fields) {
        if (!first) head += ", ";
        first = false;
        head += modDatabase::QuoteIdentifier(f.Name, dialect);
    }
    return head + ") VALUES (";
}

ScriptResult WriteScript(ado::Connection& connection, const modDatabase::Dialect& dialect, const ScriptRequest& request,
                         const ScriptSink& sink) {
    // The script goes out a piece at a time through one buffer: a table of a million rows is written
    // without holding its script, and without the cost of memory that is new to the process.
    std::string out;
    out.reserve(kScriptPiece + (kScriptPiece >> 2));
    const auto flush = [&](std::size_t least) {
        if (out.size() < least) return;
        sink(out);
        out.clear();
    };
    // Every engine but SQL Server's ends a statement with ";": its own tool runs the script as it is, in
    // one transaction, so that a replay that fails leaves nothing of the script behind.
    const std::string_view end = dialect.sqlServer ? std::string_view() : std::string_view(";");
    if (!dialect.sqlServer) {
        out += "BEGIN;";
        out += kCrLf;
    }
    // The text comes in the connection's client encoding and goes into the script as it comes: the
    // script says which, as pg_dump's do, or a replay in a session of another encoding reads every
    // character beyond ASCII as other ones. A backslash in a literal is a backslash only where strings
    // conform to the standard, which a session may have turned off: the script turns it on.
    if (dialect.postgres) {
        const auto encoding = connection.Execute("SHOW client_encoding");
        out += "SET client_encoding = ";
        AppendQuoted(out, encoding->Fields().Item(0L).value.ToString());
        out += ";";
        out += kCrLf;
        out += "SET standard_conforming_strings = on;";
        out += kCrLf;
    }
    const ScriptTables tables = TablesToScript(connection, dialect, request);
    // A PostgreSQL table is cleared of the rows it holds itself, as it is scripted: its children keep
    // theirs unless they are cleared too. A partitioned table is cleared with its partitions.
    for (const auto& t : tables.clearDown) {
        out += dialect.postgres && !t.withPartitions ? "DELETE FROM ONLY " : "DELETE FROM ";
        out += modDatabase::QualifiedName(t.table, dialect);
        out += end;
        out += kCrLf;
        flush(kScriptPiece);
    }
    const bool exactReals = dialect.sqlite && HasMathFunctions(connection);
    const SqliteEncoding encoding = dialect.sqlite ? EncodingOf(connection) : SqliteEncoding::Utf8;
    std::vector<std::string> rowCycles;
    std::set<std::pair<std::string, std::string>> setSequences;
    for (const auto& t : tables.tables) {
        out += kCrLf;
        const TablePlan plan = PlanOf(connection, t, dialect, exactReals);
        // The keys are read before the rows, so that no driver is asked two things at once; a whole table's
        // query has its columns in the catalog's order.
        std::vector<std::string> columns = plan.columns;
        if (columns.empty())
            for (auto c = connection.Columns(t.table.schema, t.table.name); !c->Eof(); c->MoveNext())
                columns.push_back(c->Fields().Item("COLUMN_NAME").value.ToString());
        std::vector<SelfReference> references = SelfReferencesOf(connection, t.table, columns);
        auto rs = connection.Execute(plan.select);
        if (!rs) continue;
        const ado::Fields& fields = rs->Fields();
        const std::string head = plan.head.empty() ? InsertHead(t.table, fields, dialect) : plan.head;
        // A table whose keys name itself holds its lines, to write them parents first; any other goes out
        // as it is read.
        std::optional<ParentsFirstRows> held;
        if (!references.empty()) held.emplace(std::move(references));
        std::string line;
        std::vector<std::pair<std::size_t, std::size_t>> values;
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string& to = held ? line : out;
            line.clear();
            values.clear();
            to += head;
            bool first = true;
            for (const ado::Field& f : fields) {
                if (!first) to += ", ";
                first = false;
                const std::size_t at = to.size();
                if (dialect.sqlite) AppendSqliteValue(to, f.value, encoding);
                else AppendValue(to, f.value, f.Type, dialect);
                if (held) values.emplace_back(at, to.size() - at);
            }
            to += ")";
            to += end;
            to += kCrLf;
            if (held) held->Add(std::move(line), std::move(values));
            else flush(kScriptPiece);
        }
        if (held && held->Write([&](const std::string& l) {
                out += l;
                flush(kScriptPiece);
            }))
            rowCycles.push_back(t.table.shown);
        for (const TableSequence& sequence : plan.sequenced) {
            if (!setSequences.emplace(sequence.sequence.schema, sequence.sequence.name).second) continue;
            AppendSequenceSetting(out, sequence, dialect);
            out += end;
            out += kCrLf;
        }
        if (!plan.autoincrement.empty()) {
            AppendAutoincrementSetting(out, t.table, plan.autoincrement, dialect);
            out += end;
            out += kCrLf;
        }
    }
    if (!dialect.sqlServer) {
        out += "COMMIT;";
        out += kCrLf;
    }
    flush(1);
    return {tables.cycles, rowCycles};
}

ScriptResult WriteScript(ado::Connection& connection, const modDatabase::Dialect& dialect, const ScriptRequest& request,
                         std::string& out) {
    return WriteScript(connection, dialect, request, [&](std::string_view piece) { out += piece; });
}

}  // namespace modDBScripter
