/*
 * Turns a table's column names, types and defaults into the text of a VB class and of a collection
 * class for it. Raw schema text is first mapped to property names, VB types and value expressions.
 * The resulting rows should pass through MakeNamesUnique before any code is built from them,
 * because the builders write names as they find them. Defaults then go through DefaultLiteral,
 * which accepts only known literal forms, and through ContinuedLines, which fits them to VB's line
 * length. AddCollectionAttributes works later, on the saved text of the class that
 * GetCollectionCode wrote. The functions keep no state between calls.
 */
#include "database/modDBClassGenerator.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include "builders/modVBIDEFunctionsProperties.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "shared/modGeneral.h"

namespace modDBClassGenerator {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The cast to unsigned char is needed because toupper is undefined for a negative char, which a
// byte above 0x7F may be.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool IsDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A number as the language writes one: optional sign, digits, optional "." and digits, optional
// exponent. Never a regional form.
bool IsNumberLiteral(std::string_view s) {
    // One index walks the text and must end exactly at its end, so trailing characters refuse it.
    // Digits may stand on either side of the point: "5." and ".5" pass, "." does not, and "1e"
    // fails for want of exponent digits.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    const std::size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    bool digits = i > start;
    if (i < s.size() && s[i] == '.') {
        ++i;
        const std::size_t f = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        digits = digits || i > f;
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        const std::size_t e = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (i == e) return false;
    }
    return i == s.size();
}

// Whether a number literal is a value of the VB type it is assigned to. A whole-number type takes it
// rounded half to even, as VB rounds when it assigns (2147483647.5 is 2147483648, which no Long holds);
// a literal beyond a Double is refused by the compiler itself.
bool TypeHolds(std::string_view type, std::string_view literal) {
    // from_chars takes a leading "-" but not a "+", although IsNumberLiteral lets both through.
    if (literal.starts_with('+')) literal.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    // A literal out of a Double's range, such as 1e999, comes back with an error code and is
    // refused here, before any type is looked at.
    if (ec != std::errc{} || end != literal.data() + literal.size() || !std::isfinite(value)) return false;
    // The type names are in lower case and compared exactly, so the caller must pass a lower-cased
    // type, as DefaultLiteral does. A type without a row here, such as double or variant, needs
    // only the finite Double checked above.
    const struct {
        std::string_view type;
        double low, high;
        bool whole;
    } kRanges[] = {{"byte", 0, 255, true},
                   {"integer", -32768, 32767, true},
                   {"long", -2147483648.0, 2147483647.0, true},
                   {"currency", -922337203685477.5808, 922337203685477.5807, false},
                   {"single", -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), false}};
    for (const auto& r : kRanges) {
        if (r.type != type) continue;
        // Rounding comes before the range test, since the rounded value is what VB stores: for a
        // Byte, 254.5 becomes 254 and passes, while 255.5 becomes 256 and is refused.
        const double assigned = r.whole ? std::nearbyint(value) : value;
        return assigned >= r.low && assigned <= r.high;
    }
    return true;
}

// yyyy-mm-dd, optionally followed by " hh:mm[:ss]" or "Thh:mm[:ss]" (fractions dropped).
std::optional<std::string> IsoDate(std::string_view s) {
    // The length is tested first, so the fixed positions read after it exist. Any other order of
    // the date's parts, such as 31/01/2024, gives nullopt.
    if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !IsDigits(s.substr(0, 4)) || !IsDigits(s.substr(5, 2)) ||
        !IsDigits(s.substr(8, 2)))
        return std::nullopt;
    std::string date(s.substr(0, 10));
    if (s.size() == 10) return date;
    // Position 10 exists because a text of exactly ten characters has already returned. Sixteen
    // characters is the shortest form with a time, as in "2024-01-31T08:45".
    if ((s[10] != ' ' && s[10] != 'T') || s.size() < 16 || s[13] != ':' || !IsDigits(s.substr(11, 2)) ||
        !IsDigits(s.substr(14, 2)))
        return std::nullopt;
    std::string time(s.substr(11, 5));
    // Seconds are taken only when both digits are there, and whatever follows them is dropped:
    // "08:45:07.25" gives "08:45:07".
    if (s.size() >= 19 && s[16] == ':' && IsDigits(s.substr(17, 2))) time = std::string(s.substr(11, 8));
    return date + " " + time;
}

// The text of a single-quoted SQL string ('' inside for one quote); nullopt when it is not one.
std::optional<std::string> SqlString(std::string_view s) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (s.size() < 2 || s.front() != '\'' || s.back() != '\'') return std::nullopt;
    std::string r;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] == '\'') {
            // The second quote of a pair must lie before the closing quote, hence i + 2. In 'a''
            // the quote after the a is followed only by the closing one, so the text is refused as
            // unbalanced.
            if (i + 2 < s.size() && s[i + 1] == '\'') {
                r += '\'';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        r += s[i];
    }
    return r;
}

// A text as a VB string expression. A literal ends with its line, so a line break stands between the
// literals as the constant VB has for it: "line1" & vbLf & "line2" (vbCrLf, vbCr as they are).
std::string VbString(std::string_view text) {
    // `out` holds the finished expression and `literal` the characters since the last line break.
    // Each break first closes the running literal and then adds its constant, so the pieces keep
    // the order of the text.
    std::string out, literal;
    auto append = [&](std::string_view piece) {
        if (!out.empty()) out += " & ";
        out += piece;
    };
    auto endLiteral = [&] {
        // An empty run adds nothing, so a text that begins with a line feed starts with vbLf and
        // not with "" & vbLf. Only a wholly empty text becomes a pair of quotes, at the end.
        if (!literal.empty()) append("\"" + vb::Replace(literal, "\"", "\"\"") + "\"");
        literal.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            literal += text[i];
            continue;
        }
        endLiteral();
        if (text[i] == '\n') {
            append("vbLf");
        } else if (i + 1 < text.size() && text[i + 1] == '\n') {
            append("vbCrLf");
            // Steps over the LF of a CR LF, which would otherwise be written a second time as
            // vbLf.
            ++i;
        } else {
            append("vbCr");
        }
    }
    endLiteral();
    return out.empty() ? std::string("\"\"") : out;
}

}  // namespace

std::string ProcessColumnName(std::string_view columnName, bool removeDash, bool nextUpper) {
    std::string name(columnName);
    if (name.empty()) return name;
    name[0] = Upper(name[0]);
    // Without removeDash the underscores stay, and nextUpper then has no effect.
    if (!removeDash) return name;
    if (nextUpper) {
        // The letters are raised while the underscores still mark their places: customer_id
        // becomes Customer_Id, and then CustomerId. A name of underscores alone ends up empty.
        const std::size_t length = name.size();
        for (std::size_t i = 0; i + 1 < length; ++i)
            if (name[i] == '_') name[i + 1] = Upper(name[i + 1]);
    }
    return vb::Replace(name, "_", "");
}

std::string ProcessDataType(std::string_view dataType) {
    // The match is on the bare type name in any letter case. A name with a length, such as
    // varchar(20), matches nothing and gives Variant.
    const std::string t = vb::LCase(dataType);
    if (t == "varchar" || t == "char") return "String";
    if (t == "int") return "Long";
    if (t == "smallint") return "Integer";
    if (t == "bit") return "Boolean";
    if (t == "datetime") return "Date";
    return "Variant";
}

std::string HasDefaultFlag(std::string_view columnDefault) { return vb::Trim(columnDefault).empty() ? "N" : "Y"; }

std::string ProcessDefaultValue(std::string_view columnDefault) {
    if (vb::Trim(columnDefault).empty()) return {};
    if (columnDefault == "(getdate())") return "Now()";
    if (vb::LCase(vb::Left(columnDefault, 6)) == "create") {
        // InStr counts from 1 and gives 0 when nothing is found. The separator is four characters
        // long, so at + 4 is the first one after it: in "create default d as 5" it stands at 17
        // and the value starts at 21.
        const long at = vb::InStr(columnDefault, " as ");
        // A bound default without " as " has no value this model can read.
        if (at == 0) return {};
        return vb::Trim(vb::Mid(columnDefault, at + 4));
    }
    if (columnDefault.size() < 2) return {};
    // Takes off one character at each end, so "('N')" gives 'N' and "((0))" gives "(0)".
    // DefaultLiteral removes the pairs still left around a number.
    return std::string(columnDefault.substr(1, columnDefault.size() - 2));
}

std::string ClassNameFor(std::string_view table, std::string_view prefix) {
    std::string name = vb::Trim(table);
    if (name.empty()) return {};
    if (name.starts_with("tbl")) name = name.substr(3);
    // A table named just "tbl" has nothing left, and the prefix alone becomes the name. Returning
    // here also keeps name[0] below from reading an empty string.
    if (name.empty()) return std::string(prefix);
    name[0] = Upper(name[0]);
    // The length test keeps a one-letter name such as "S" from being emptied.
    if (name.size() > 1 && (name.back() == 's' || name.back() == 'S')) name.pop_back();
    // A table's name may hold what no VB name holds ("Order Details"): each such character goes, and the
    // one after it is upper-cased, so that the name proposed is one Create takes (clsOrderDetail).
    std::string joined;
    bool upperNext = false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Only ASCII characters are dropped. Bytes from 0x80 up are kept, so a multi-byte
        // character is never cut apart.
        if (u < 0x80 && !std::isalnum(u) && c != '_') {
            upperNext = true;
            continue;
        }
        joined += upperNext ? Upper(c) : c;
        upperNext = false;
    }
    return std::string(prefix) + joined;
}

bool ValidIdentifier(std::string_view name) {
    // The empty test must come before name[0] is read.
    if (name.empty() || name.size() > 255 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return !modGeneral::NameReservedVBWord(name);
}

std::string VarName(const ColumnRow& row) {
    // Named as the property generator names the variable its procedures read and write.
    return "m" + modVBIDEFunctions::TagVariable(modVBIDEFunctions::PropertyName(row.propName), row.propType, true,
                                                row.propType == "Variant");
}

std::string GetCollectionName(std::string_view className, std::string_view collectionPrefix) {
    // Skips the lower-case prefix up to the first ASCII capital: clsOrder with the prefix col
    // gives colOrders. A class name without a capital leaves only the prefix and "s".
    std::size_t at = 0;
    while (at < className.size() && !(className[at] >= 'A' && className[at] <= 'Z')) ++at;
    return std::string(collectionPrefix) + std::string(className.substr(at)) + "s";
}

std::vector<std::string> MakeNamesUnique(std::vector<ColumnRow>& rows) {
    // `natural` holds the names the rows came with, including those of rows not reached yet.
    // `taken` holds the property and variable names already given out. Both are upper-cased, so
    // that comparing them ignores letter case as VB does.
    std::set<std::string> natural, taken;
    for (const ColumnRow& row : rows) natural.insert(vb::UCase(modVBIDEFunctions::PropertyName(row.propName)));
    const auto clashes = [&](const ColumnRow& row) {
        return taken.contains(vb::UCase(modVBIDEFunctions::PropertyName(row.propName))) || taken.contains(vb::UCase(VarName(row)));
    };
    std::vector<std::string> renamed;
    for (ColumnRow& row : rows) {
        if (clashes(row)) {
            const std::string base = modVBIDEFunctions::PropertyName(row.propName);
            // A number is passed over when a later row already has that name: with Id, id and Id2,
            // the second row becomes id3, and Id2 keeps its own. The variable name is built from
            // propName, so clashes tests both names again for each number.
            for (long n = 2;; ++n) {
                row.propName = base + std::to_string(n);
                if (!clashes(row) && !natural.contains(vb::UCase(row.propName))) break;
            }
            renamed.push_back((row.column.empty() ? base : row.column) + " is " + row.propName);
        }
        // Recorded after any renaming, so later rows are compared with the names finally used. The
        // first row to use a name therefore keeps it.
        taken.insert(vb::UCase(modVBIDEFunctions::PropertyName(row.propName)));
        taken.insert(vb::UCase(VarName(row)));
    }
    return renamed;
}

std::string GetClassDeclaresCode(const std::vector<ColumnRow>& rows) {
    std::string text = "' Declarations";
    text += kCrLf;
    text += kCrLf;
    for (const ColumnRow& row : rows) {
        // Two rows with the same variable name would declare it twice, which VB refuses.
        text += "private " + VarName(row) + " As " + row.propType;
        text += kCrLf;
    }
    text += kCrLf;
    return text;
}

// The property type picks the branch, and each branch rebuilds the value or checks its whole form.
// Anything unrecognised gives nullopt and not the raw text, which keeps arbitrary schema text out
// of the generated code.
std::optional<std::string> DefaultLiteral(std::string_view propType, std::string_view value) {
    const std::string type = vb::LCase(vb::Trim(propType));
    const std::string v = vb::Trim(value);
    if (v.empty()) return std::nullopt;
    // Now() is the one accepted value that is a call and not a literal, so it is settled before
    // the branches. Only Date and Variant can take it.
    if (vb::LCase(v) == "now()") {
        if (type == "date" || type == "variant") return std::string("Now()");
        return std::nullopt;
    }
    if (type == "boolean") {
        // Only the value 1 gives True, and "1.0" counts as 1. Every other number gives False.
        if (IsNumberLiteral(v)) return std::string(vb::Val(v) == 1 ? "True" : "False");
        if (vb::LCase(v) == "true" || vb::LCase(v) == "false") return std::string(vb::LCase(v) == "true" ? "True" : "False");
        return std::nullopt;
    }
    if (type == "date") {
        // Quotes or # marks around the date are removed first, so '2024-01-31' and #2024-01-31#
        // both end as #2024-01-31#.
        std::string inner = v;
        if (auto s = SqlString(v)) inner = *s;
        else if (v.size() > 2 && v.front() == '#' && v.back() == '#') inner = v.substr(1, v.size() - 2);
        if (auto iso = IsoDate(inner)) return "#" + *iso + "#";
        return std::nullopt;
    }
    if (type == "string") {
        if (auto s = SqlString(v)) return VbString(*s);
        // A bare number given to a String property is put in quotes: 5 becomes "5".
        if (IsNumberLiteral(v)) return VbString(v);
        return std::nullopt;
    }
    const bool numeric = type == "integer" || type == "long" || type == "single" || type == "double" ||
                         type == "currency" || type == "byte";
    if (numeric) {
        // ProcessDefaultValue takes off only one pair of parentheses, so "((0))" arrives here as
        // "(0)". The loop removes however many pairs are left.
        std::string n = v;
        while (n.size() > 2 && n.front() == '(' && n.back() == ')') n = n.substr(1, n.size() - 2);
        if (IsNumberLiteral(n) && TypeHolds(type, n)) return n;
        return std::nullopt;
    }
    if (type == "variant") {
        // A quoted number such as '5' is no number literal, because of its quotes, and so stays
        // text.
        if (IsNumberLiteral(v) && TypeHolds(type, v)) return v;
        if (auto s = SqlString(v)) return VbString(*s);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> ContinuedLines(std::string_view head, std::string_view expression,
                                                       std::string_view indent) {
    if (head.size() + expression.size() <= kMaxLineLength)
        return std::vector<std::string>{std::string(head) + std::string(expression)};
    // The expression's pieces: literals (their text, quotes undoubled) and words, as " & " joins them.
    struct Piece {
        bool literal;
        std::string text;
    };
    std::vector<Piece> pieces;
    // Splits the expression back into its pieces. Every literal in it must be closed, as
    // VbString's are. An " & " inside quotes is part of the text and does not split it.
    for (std::size_t at = 0; at < expression.size();) {
        Piece piece{expression[at] == '"', {}};
        if (piece.literal) {
            for (++at; at < expression.size(); ++at) {
                // Doubled quotes are read as one character, so that a later cut cannot fall
                // between the two halves of a pair.
                if (expression[at] != '"') piece.text += expression[at];
                else if (at + 1 < expression.size() && expression[at + 1] == '"') piece.text += expression[++at];
                else break;
            }
            ++at;
        } else {
            const std::size_t end = std::min(expression.find(" & ", at), expression.size());
            piece.text = std::string(expression.substr(at, end - at));
            at = end;
        }
        pieces.push_back(std::move(piece));
        if (expression.substr(at, 3) == " & ") at += 3;
    }
    constexpr std::string_view kGoesOn = " & _";
    std::vector<std::string> lines;
    // `joint` is what must come before the next piece: nothing at the start of a line, " & " after
    // another piece.
    std::string line(head), joint;
    // What the line still holds before its " & _".
    const auto room = [&] {
        const std::size_t width = kMaxLineLength - kGoesOn.size();
        // The min keeps the unsigned subtraction from wrapping to a huge number when the line is
        // already over the width.
        return width - std::min(width, line.size() + joint.size());
    };
    // The " & _" that ends the line also joins the next piece, so `joint` is cleared. Otherwise
    // the new line would begin with a second "&".
    const auto next = [&] {
        lines.push_back(line + std::string(kGoesOn));
        line = std::string(indent);
        joint.clear();
    };
    for (const Piece& piece : pieces) {
        if (!piece.literal) {
            // Words such as vbCrLf cannot be cut, so one that does not fit moves whole to the next
            // line.
            if (room() < piece.text.size()) next();
            line += joint + piece.text;
            joint = " & ";
            continue;
        }
        // A literal goes on as far as its line holds it (a quote takes two characters), then on the next.
        std::size_t at = 0;
        // The body runs at least once, so that an empty literal is still written as a pair of
        // quotes.
        do {
            // Four characters are the least that makes progress: the two outer quotes and one
            // character that may need doubling.
            if (room() < 4) next();
            std::string chunk = "\"";
            // One place is kept for the closing quote. After a head of 8 characters, room is 1019
            // - 8 = 1011, so the chunk grows to 1010, its quote makes 1011, and " & _" brings the
            // line to exactly 1023.
            const std::size_t holds = room() - 1;
            for (; at < piece.text.size() && chunk.size() + (piece.text[at] == '"' ? 2 : 1) <= holds; ++at)
                chunk += piece.text[at] == '"' ? std::string("\"\"") : std::string(1, piece.text[at]);
            line += joint + chunk + "\"";
            joint = " & ";
            if (at < piece.text.size()) next();
        } while (at < piece.text.size());
    }
    lines.push_back(line);
    // The first line is not a continued one, so 25 lines are still accepted.
    if (lines.size() > kMaxContinuations + 1) return std::nullopt;
    return lines;
}

std::vector<std::string> ContinuedList(std::string_view head, const std::vector<std::string>& items,
                                       std::string_view separator, std::string_view tail, std::string_view indent) {
    std::vector<std::string> lines;
    std::string line(head);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Each item carries its separator, and the last one the tail, so a break can only fall
        // after a separator. The first item always stays on the head's line.
        const std::string piece = items[i] + std::string(i + 1 < items.size() ? separator : tail);
        // The line goes on after its separator: " _" keeps it within the length VB holds.
        if (i > 0 && line.size() + piece.size() + 2 > kMaxLineLength) {
            lines.push_back(line + " _");
            line = std::string(indent);
        }
        line += piece;
    }
    // With no items the loop never adds the tail, so it is added here.
    if (items.empty()) line += tail;
    lines.push_back(line);
    return lines;
}

std::vector<std::string> DefaultsProcedure(const std::vector<ColumnRow>& rows, const HeaderFormat& format, LeftOut& leftOut) {
    std::vector<std::string> lines;
    if (format.displayHeader) {
        // A negative length is raised to 0, since it would become an enormous size when cast. The
        // border is drawn with the first character of commentChar, or with "*" when that is empty.
        const std::string border(static_cast<std::size_t>(std::max(0L, format.borderLength)),
                                 format.commentChar.empty() ? '*' : format.commentChar[0]);
        const std::string& c = format.commentChar;
        lines.push_back(format.indent + "'" + border);
        lines.push_back(format.indent + "'" + c);
        lines.push_back(format.indent + "'" + c + "  Name         : Class_Initialize");
        lines.push_back(format.indent + "'" + c + "  Description  : ");
        lines.push_back(format.indent + "'" + c);
        lines.push_back(format.indent + "'" + border);
        if (format.lineAfterHeader) lines.emplace_back();
    }
    lines.emplace_back("Private sub Class_Initialize()");
    lines.emplace_back();
    for (const ColumnRow& row : rows) {
        if (!row.hasDefault) continue;
        const std::string column = row.column.empty() ? row.propName : row.column;
        // The type is checked before the length, so a row is named in at most one of the two
        // lists. The lists are added to and not cleared, so the caller should pass a fresh
        // LeftOut.
        const auto literal = DefaultLiteral(row.propType, row.defaultValue);
        if (!literal) {
            leftOut.notOfType.push_back(column);
            continue;
        }
        // The assignment goes to the property name, not to the member variable. Continued lines
        // are indented one tab deeper than the statement.
        const auto statement = ContinuedLines("\t" + modVBIDEFunctions::PropertyName(row.propName) + " = ", *literal, "\t\t");
        if (!statement) {
            leftOut.tooLong.push_back(column);
            continue;
        }
        lines.insert(lines.end(), statement->begin(), statement->end());
    }
    lines.emplace_back();
    lines.emplace_back("End Sub");
    return lines;
}

std::string GetCollectionCode(const std::vector<ColumnRow>& rows, std::string_view className,
                              std::string_view collectionPrefix, std::string_view objectPrefix) {
    const std::string cls(className), cp(collectionPrefix), op(objectPrefix);
    std::vector<std::string> params, sets;
    for (const ColumnRow& row : rows) {
        const std::string p = modVBIDEFunctions::PropertyName(row.propName);
        params.push_back(p + " AS " + row.propType);
        // Inside the With block the leading dot marks the new member's property, which tells it
        // from the parameter of the same name on the right.
        sets.push_back("\t\t." + p + " = " + p);
    }
    std::vector<std::string> l;
    l.push_back("Private m" + cp + "Collection As Collection");
    l.emplace_back();
    // strKey has to come last, because VB lets no required parameter follow an Optional one.
    const std::string strKey = "Optional strKey As String) As " + cls;
    if (params.empty()) l.push_back("Public Function Add(" + strKey);
    else
        for (const std::string& line : ContinuedList("Public Function Add(", params, ",", ", " + strKey, "\t")) l.push_back(line);
    l.emplace_back();
    l.push_back("Dim " + op + "NewMember as " + cls);
    l.emplace_back();
    l.push_back("\tSet " + op + "NewMember = new " + cls);
    l.emplace_back();
    l.push_back("\tWith " + op + "NewMember");
    l.emplace_back();
    for (auto& s : sets) l.push_back(s);
    for (const char* s : {"\tEnd With", ""}) l.emplace_back(s);
    // A caller that leaves strKey out gives an empty string, and the member is then added without
    // a key.
    l.emplace_back("\tIf Len(strKey) = 0 Then");
    l.push_back("\t\tm" + cp + "Collection.Add " + op + "NewMember");
    l.emplace_back("\tElse");
    l.push_back("\t\tm" + cp + "Collection.Add " + op + "NewMember, strKey");
    l.emplace_back("\tEnd if");
    l.emplace_back();
    l.push_back("\tset add = " + op + "NewMember");
    l.push_back("\tset " + op + "NewMember = nothing");
    for (const char* s : {"", "End function", ""}) l.emplace_back(s);
    // AddCollectionAttributes finds this line, and the NewEnum declaration below, by their
    // wording. A change to either must be made there too, or its attributes are no longer added.
    l.push_back("Public Property Get Item(vntIndexKey As Variant) As " + cls);
    l.emplace_back();
    l.push_back("\tSet Item = m" + cp + "Collection(vntIndexKey)");
    for (const char* s : {"", "End Property", "", "Public Property Get Count() As long", ""}) l.emplace_back(s);
    l.push_back("\tCount = m" + cp + "Collection.Count");
    for (const char* s : {"", "End Property", "", "Public Sub Remove(vntIndexKey As Variant)", ""}) l.emplace_back(s);
    l.push_back("\tm" + cp + "Collection.Remove vntIndexKey");
    for (const char* s : {"", "End Sub", "", "Public Property Get NewEnum() As IUnknown", ""}) l.emplace_back(s);
    // The brackets are needed because a VB name cannot begin with an underscore. This member is
    // what lets For Each walk the collection.
    l.push_back("\tSet NewEnum = m" + cp + "Collection.[_NewEnum]");
    for (const char* s : {"", "End Property", "", "Private Sub Class_Initialize()", ""}) l.emplace_back(s);
    l.push_back("\tSet m" + cp + "Collection = New Collection");
    for (const char* s : {"", "End Sub", "", "Private Sub Class_Terminate()", ""}) l.emplace_back(s);
    l.push_back("\tSet m" + cp + "Collection = Nothing");
    for (const char* s : {"", "End Sub", ""}) l.emplace_back(s);
    std::string text;
    for (const auto& line : l) {
        text += line;
        text += kCrLf;
    }
    return text;
}

std::string AddCollectionAttributes(std::string_view fileText, std::string_view className) {
    // The file as lines, each with its own end kept, so that nothing but the new lines changes.
    std::vector<std::string> lines;
    // Each line keeps its own ending, and a last line without one is taken as it is, so joining
    // the lines again gives back the same text.
    for (std::size_t at = 0; at < fileText.size();) {
        auto end = fileText.find('\n', at);
        end = end == std::string_view::npos ? fileText.size() : end + 1;
        lines.emplace_back(fileText.substr(at, end - at));
        at = end;
    }
    // Gives a line without its CR and LF, for comparing only. The result is a view into the line,
    // so it is valid only while that line stays unchanged.
    auto body = [](const std::string& line) {
        std::string_view v = line;
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.remove_suffix(1);
        return v;
    };
    const std::string cls(className);
    const std::string blockA[] = {
        "Attribute VB_Ext_KEY = \"SavedWithClassBuilder6\" ,\"Yes\"",
        "Attribute VB_Ext_KEY = \"Collection\" ,\"" + cls + "\"",
        "Attribute VB_Ext_KEY = \"Member0\" ,\"" + cls + "\"",
        "Attribute VB_Ext_KEY = \"Top_Level\" ,\"Yes\"",
    };
    std::vector<std::string> out;
    bool keysDone = false;
    // Where the module's attribute lines end: the keys go after VB_Exposed, or after the last of them.
    long lastModuleAttribute = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view b = body(lines[i]);
        // The scan stops at the first line that is neither header nor blank, so attributes of
        // procedures further down are not taken for the module's. With no module attribute the
        // index stays -1, matches no line, and no keys are written.
        if (b.starts_with("Attribute VB_")) lastModuleAttribute = static_cast<long>(i);
        else if (!b.starts_with("VERSION") && !b.starts_with("BEGIN") && !b.starts_with("END") && !b.starts_with("  ") &&
                 !b.empty())
            break;
    }
    bool exposed = false;
    for (const auto& line : lines)
        if (body(line).starts_with("Attribute VB_Exposed")) exposed = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.push_back(lines[i]);
        const std::string_view b = body(lines[i]);
        const bool keysHere = exposed ? b.starts_with("Attribute VB_Exposed") : static_cast<long>(i) == lastModuleAttribute;
        // keysDone limits the keys to one place, even if another line matches later.
        if (!keysDone && keysHere) {
            for (const auto& a : blockA) out.push_back(a + std::string(kCrLf));
            keysDone = true;
        } else if (b.find("As Variant) As " + cls) != std::string_view::npos && b.starts_with("Public Property Get Item(")) {
            // VB reads a procedure's attributes from the lines directly under its declaration, so
            // they are added right after it. Member id 0 marks the default member, and -4 in the
            // branch below is the standard id of an enumerator.
            out.push_back("Attribute Item.VB_UserMemId = 0" + std::string(kCrLf));
        } else if (b.find("() As IUnknown") != std::string_view::npos && b.starts_with("Public Property Get NewEnum")) {
            out.push_back("Attribute NewEnum.VB_UserMemId = -4" + std::string(kCrLf));
            out.push_back("Attribute NewEnum.VB_MemberFlags = \"40\"" + std::string(kCrLf));
        }
    }
    std::string text;
    for (const auto& line : out) text += line;
    return text;
}

}  // namespace modDBClassGenerator
