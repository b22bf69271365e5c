#include "database/modDBScripter.h"

#include <cstdio>

namespace modDBScripter {

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool IsUnicodeText(int type) { return type == ado::adWChar || type == ado::adVarWChar || type == ado::adLongVarWChar; }

std::string Quoted(std::string_view text) {
    std::string r = "'";
    r.reserve(text.size() + 2);
    for (char c : text) {
        r += c;
        if (c == '\'') r += '\'';
    }
    r += '\'';
    return r;
}

std::string Two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

// SQL Server reads yyyymmdd and yyyy-mm-ddThh:mm:ss the same under every language and date format.
std::string SqlServerDate(const ado::Value& v) {
    const ado::DateTime& d = v.AsDateTime();
    const std::string day = std::to_string(d.year) + Two(d.month) + Two(d.day);
    const std::string full = v.ToString();  // yyyy-mm-dd hh:mm:ss[.f]
    switch (v.kind()) {
        case ado::Value::Kind::Date: return day;
        case ado::Value::Kind::Time: return full;
        default: return full.substr(0, 10) + "T" + full.substr(11);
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
    const ado::Value& v = field.value;
    if (v.IsNull()) return "null";
    if (field.Type == ado::adBoolean) {
        const bool on = v.kind() == ado::Value::Kind::Boolean ? v.AsBoolean()
                        : v.kind() == ado::Value::Kind::Integer ? v.AsInteger() != 0
                                                                 : (v.ToString() == "1" || v.ToString() == "t");
        if (dialect.trueFalse) return on ? "TRUE" : "FALSE";
        return on ? "1" : "0";
    }
    if (IsNumericType(field.Type) && v.kind() != ado::Value::Kind::Text) return v.ToString();
    using K = ado::Value::Kind;
    if (dialect.sqlServer && (v.kind() == K::Date || v.kind() == K::DateTime || v.kind() == K::Time))
        return Quoted(SqlServerDate(v));
    std::string text = Quoted(v.ToString());
    if (dialect.sqlServer && IsUnicodeText(field.Type)) text = "N" + text;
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
                 std::string& out) {
    for (const auto& t : request.clearDown) {
        out += "DELETE FROM " + modDatabase::QualifiedName(t, dialect);
        out += kCrLf;
    }
    for (const auto& t : request.tables) {
        out += kCrLf;
        auto rs = connection.Execute("SELECT * FROM " + modDatabase::QualifiedName(t, dialect));
        if (!rs) continue;
        const std::string head = InsertHead(t, rs->Fields(), dialect);
        for (; !rs->Eof(); rs->MoveNext()) {
            out += head;
            bool first = true;
            for (const ado::Field& f : rs->Fields()) {
                if (!first) out += ", ";
                first = false;
                out += ValueText(f, dialect);
            }
            out += ")";
            out += kCrLf;
        }
    }
}

}  // namespace modDBScripter
