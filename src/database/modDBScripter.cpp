#include "database/modDBScripter.h"

#include <charconv>
#include <cmath>

namespace modDBScripter {

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool IsUnicodeText(int type) { return type == ado::adWChar || type == ado::adVarWChar || type == ado::adLongVarWChar; }
bool IsRealType(int type) { return type == ado::adSingle || type == ado::adDouble; }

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
    if (!std::isfinite(value)) {
        if (dialect.trueFalse) out += std::isnan(value) ? "'NaN'" : value > 0 ? "'Infinity'" : "'-Infinity'";
        else out += std::isnan(value) ? "null" : value > 0 ? "1e999" : "-1e999";
        return;
    }
    char buf[64];
    const auto narrow = static_cast<float>(value);
    const auto [end, ec] = single && static_cast<double>(narrow) == value ? std::to_chars(buf, buf + sizeof buf, narrow)
                                                                          : std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, ec == std::errc{} ? end : buf);
}

// A real of a SQLite table as its query gives it (SelectAll): SQLite's own text of at most 16 digits,
// which SQLite reads back to the very value, kept as it is ("1.0e-300" without its ".0"); or its quote()
// of 21 digits, written with 17, which SQLite reads back exactly. False for a text that is no number
// (SQLite keeps a text that does not read as a number as it is, also in a real column).
bool AppendSqliteReal(std::string& out, std::string_view text, const modDatabase::Dialect& dialect) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || stop != end || text.empty()) return false;
    if (!std::isfinite(value)) {
        AppendReal(out, value, false, dialect);
        return true;
    }
    int digits = 0;
    bool leading = true;
    for (char c : text) {
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9') continue;
        if (c != '0') leading = false;
        if (!leading) ++digits;
    }
    if (digits <= 16) {
        const std::size_t point = text.find(".0e");
        if (point == std::string_view::npos) {
            out.append(text);
        } else {
            out.append(text.substr(0, point));
            out.append(text.substr(point + 2));
        }
        return true;
    }
    char buf[64];
    const auto [last, error] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
    if (error != std::errc{}) return false;
    out.append(buf, last);
    return true;
}

// The query of every column of a table, and in `types` the columns' types where the query's own are
// not theirs. SQLite's driver turns a real into text of 15 digits, losing its last bits, so a SQLite
// table's real columns are read as SQLite's own text: its text of up to 16 digits when SQLite reads that
// back to the very value, else its quote() (the 21 digits its own .dump writes).
std::string SelectAll(ado::Connection& connection, const modDatabase::TableRef& table,
                      const modDatabase::Dialect& dialect, std::vector<int>& types) {
    types.clear();
    const std::string from = " FROM " + modDatabase::QualifiedName(table, dialect);
    if (!dialect.sqlite) return "SELECT *" + from;
    std::string list;
    bool anyReal = false;
    for (auto rs = connection.Columns(table.schema, table.name); !rs->Eof(); rs->MoveNext()) {
        const int type = static_cast<int>(rs->Fields().Item("FIELD_TYPE").value.AsInteger());
        const std::string q = modDatabase::QuoteIdentifier(rs->Fields().Item("COLUMN_NAME").value.ToString(), dialect);
        types.push_back(type);
        if (!list.empty()) list += ", ";
        if (!IsRealType(type)) {
            list += q;
            continue;
        }
        anyReal = true;
        const std::string p16 = "printf('%!.16g', " + q + ")";
        list += "CASE WHEN typeof(" + q + ") <> 'real' THEN " + q + " WHEN CAST(" + p16 + " AS REAL) = " + q + " THEN " +
                p16 + " ELSE quote(" + q + ") END AS " + q;
    }
    if (!anyReal) {
        types.clear();
        return "SELECT *" + from;
    }
    return "SELECT " + list + from;
}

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
        out += dialect.trueFalse ? (on ? "TRUE" : "FALSE") : (on ? "1" : "0");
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
            case K::Decimal: out += v.AsText(); return;
            case K::Text:
                if (dialect.sqlite && IsRealType(type) && AppendSqliteReal(out, v.AsText(), dialect)) return;
                break;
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

void WriteScript(ado::Connection& connection, const modDatabase::Dialect& dialect, const ScriptRequest& request,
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
    // Every engine but SQL Server's ends a statement with ";": its own tool runs the script as it is.
    const std::string_view end = dialect.sqlServer ? std::string_view() : std::string_view(";");
    for (const auto& t : request.clearDown) {
        out += "DELETE FROM " + modDatabase::QualifiedName(t, dialect);
        out += end;
        out += kCrLf;
        flush(kScriptPiece);
    }
    std::vector<int> types;
    for (const auto& t : request.tables) {
        out += kCrLf;
        auto rs = connection.Execute(SelectAll(connection, t, dialect, types));
        if (!rs) continue;
        const ado::Fields& fields = rs->Fields();
        const std::string head = InsertHead(t, fields, dialect);
        const bool ownTypes = types.size() == static_cast<std::size_t>(fields.Count());
        for (; !rs->Eof(); rs->MoveNext()) {
            out += head;
            std::size_t i = 0;
            for (const ado::Field& f : fields) {
                if (i > 0) out += ", ";
                AppendValue(out, f.value, ownTypes ? types[i] : f.Type, dialect);
                ++i;
            }
            out += ")";
            out += end;
            out += kCrLf;
            flush(kScriptPiece);
        }
    }
    flush(1);
}

void WriteScript(ado::Connection& connection, const modDatabase::Dialect& dialect, const ScriptRequest& request,
                 std::string& out) {
    WriteScript(connection, dialect, request, [&](std::string_view piece) { out += piece; });
}

}  // namespace modDBScripter
