/*
 * Evaluates conditional compilation expressions and tracks whether the lines between directives
 * are compiled. An expression is read by recursive descent straight from its text into a Value,
 * with no tree built; a failure at any depth travels up as nullopt and comes out of Evaluate as
 * false. Split cuts a directive line into keyword and rest, and Regions::Read uses them to open,
 * move on or close a region, or to define a constant. Directives must be read in source order, as
 * a "#Const" reaches only the conditions read after it and a branch depends on those before it.
 */
#include "platform/vbide/code/Directives.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/vbide/code/Text.h"

namespace vbide::code_Directives {

namespace {

using code_Text::IEquals;

// A condition nests parentheses and unary operators at most this deep; deeper, it is not read (the
// reader goes down a bounded number of calls per level).
constexpr int kDeepest = 64;

// Serves one Whole call: the reading point only moves forward, and a failed read does not put it
// back. The text and the constants are not copied, so both must outlive the reader.
class Reader {
public:
    Reader(std::string_view text, const Constants& constants) : text_(text), constants_(constants) {}

    // Text left over after a complete expression makes the whole unreadable: "1 2" reads the 1,
    // stops at the 2 and gives nothing.
    std::optional<Value> Whole() {
        std::optional<Value> v = Binary(0);
        Blanks();
        if (!v || i_ != text_.size()) return std::nullopt;
        return v;
    }

private:
    // The binary operators from the loosest binding to the tightest; "Not" stands between And and the
    // comparisons, the unary minus between * / and ^.
    static constexpr int kNot = 5, kUnary = 12, kLevels = 14;

    void Blanks() {
        while (i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == '\t')) ++i_;
    }

    // The operator at the reading point if it belongs to `level`: its text, "" otherwise.
    std::string_view OperatorAt(int level) {
        Blanks();
        std::string_view rest = text_.substr(i_);
        // The character after a word operator must not continue a name, so "Or" is not taken out
        // of "Order".
        auto word = [&](std::string_view w) {
            return rest.size() >= w.size() && IEquals(rest.substr(0, w.size()), w) &&
                   (rest.size() == w.size() || !code_Text::IsIdentChar(rest[w.size()]));
        };
        auto symbol = [&](std::string_view s) { return rest.starts_with(s); };
        switch (level) {
            case 0: return word("Imp") ? "Imp" : "";
            case 1: return word("Eqv") ? "Eqv" : "";
            case 2: return word("Xor") ? "Xor" : "";
            case 3: return word("Or") ? "Or" : "";
            case 4: return word("And") ? "And" : "";
            case 6:
                // The two-character operators are tried first; otherwise "<=" would match as "<"
                // and leave a "=" that no operand can start with.
                for (std::string_view s : {"<>", "<=", ">=", "=", "<", ">"})
                    if (symbol(s)) return s;
                return "";
            case 7: return symbol("&") ? "&" : "";
            case 8: return symbol("+") ? "+" : symbol("-") ? "-" : "";
            case 9: return word("Mod") ? "Mod" : "";
            case 10: return symbol("\\") ? "\\" : "";
            case 11: return symbol("*") ? "*" : symbol("/") ? "/" : "";
            case 13: return symbol("^") ? "^" : "";
            default: return "";
        }
    }

    // Operands are read one level tighter than the operator, which is what gives precedence: in "1
    // + 2 * 3" level 8 reads 1, and its right operand, read from level 9, takes "2 * 3" whole,
    // giving 7.
    std::optional<Value> Binary(int level) {
        std::optional<Value> left;
        if (level == kNot || level == kUnary) {
            left = Unary(level);
        } else if (level >= kLevels) {
            left = Primary();
        } else {
            left = Binary(level + 1);
            // Looping here instead of recursing groups equal operators to the left: "10 - 3 - 2"
            // becomes 7, then 5. An unreadable operand or a failed Apply empties left, which ends
            // the loop.
            for (std::string_view op; left && !(op = OperatorAt(level)).empty();) {
                i_ += op.size();
                std::optional<Value> right = Binary(level + 1);
                left = right ? Apply(op, *left, *right) : std::nullopt;
            }
        }
        return left;
    }

    // Without its operator at the reading point this passes straight on to the next level. The
    // place of the two levels decides the reach: "Not A = B" negates the comparison, and "-2 ^ 2"
    // is -4 because the power is read first.
    std::optional<Value> Unary(int level) {
        Blanks();
        std::string_view rest = text_.substr(i_);
        const bool isNot = level == kNot && rest.size() > 3 && IEquals(rest.substr(0, 3), "Not") &&
                           !code_Text::IsIdentChar(rest[3]);
        const bool minus = level == kUnary && rest.starts_with("-");
        if (!isNot && !minus) return Binary(level + 1);
        i_ += isNot ? 3 : 1;
        // The count is not restored on this return; that does no harm, as a failure ends the whole
        // read.
        if (++depth_ > kDeepest) return std::nullopt;
        // Reading at the same level again lets the operator repeat, as in "Not Not A".
        std::optional<Value> v = Binary(level);
        --depth_;
        if (!v || v->isText) return std::nullopt;
        // Not works on bits: True is -1 and ~(-1) is 0, but Not 1 is -2, which still counts as
        // true.
        v->number = isNot ? static_cast<double>(~Integer(v->number)) : -v->number;
        return v;
    }

    std::optional<Value> Primary() {
        Blanks();
        if (i_ >= text_.size()) return std::nullopt;
        const char c = text_[i_];
        if (c == '(') {
            ++i_;
            if (++depth_ > kDeepest) return std::nullopt;
            // Inside parentheses reading starts again at the loosest level, so any operator may
            // stand there.
            std::optional<Value> v = Binary(0);
            --depth_;
            Blanks();
            if (!v || i_ >= text_.size() || text_[i_] != ')') return std::nullopt;
            ++i_;
            return v;
        }
        if (c == '"') {
            Value v{true, 0, {}};
            for (++i_; i_ < text_.size(); ++i_) {
                if (text_[i_] == '"') {
                    // A doubled quote stands for one quote inside the text: "a""b" yields a"b. A
                    // single one closes it.
                    if (i_ + 1 < text_.size() && text_[i_ + 1] == '"') {
                        v.text += '"';
                        ++i_;
                        continue;
                    }
                    ++i_;
                    return v;
                }
                v.text += text_[i_];
            }
            return std::nullopt;
        }
        if (c == '&' && i_ + 1 < text_.size() && (text_[i_ + 1] == 'H' || text_[i_ + 1] == 'h')) {
            std::size_t j = i_ + 2;
            while (j < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[j]))) ++j;
            // At least one digit is needed and at most eight are allowed (ten characters with the
            // "&H"), which keeps strtoll well within its range. "&H1F" gives 31.
            if (j == i_ + 2 || j - i_ > 10) return std::nullopt;
            const Value v{false, static_cast<double>(std::strtoll(std::string(text_.substr(i_ + 2, j - i_ - 2)).c_str(), nullptr, 16)), {}};
            i_ = j;
            while (i_ < text_.size() && (text_[i_] == '&' || text_[i_] == '%')) ++i_;  // type characters
            return v;
        }
        if ((c >= '0' && c <= '9') || c == '.') {
            std::size_t j = i_;
            while (j < text_.size() && ((text_[j] >= '0' && text_[j] <= '9') || text_[j] == '.')) ++j;
            const std::string digits(text_.substr(i_, j - i_));
            char* end = nullptr;
            const double n = std::strtod(digits.c_str(), &end);
            // The scan above accepts any run of digits and points, so strtod must use up all of
            // it; "1.2.3" and a lone "." are refused here.
            if (end != digits.c_str() + digits.size()) return std::nullopt;
            i_ = j;
            while (i_ < text_.size() && std::string_view("%&!#@").find(text_[i_]) != std::string_view::npos) ++i_;
            return Value{false, n, {}};
        }
        if (code_Text::IsIdentStart(c)) {
            // "a = Not b": a Not where an operand stands takes what follows it
            if (text_.size() - i_ > 3 && IEquals(text_.substr(i_, 3), "Not") && !code_Text::IsIdentChar(text_[i_ + 3]))
                return Unary(kNot);
            std::size_t j = i_;
            while (j < text_.size() && code_Text::IsIdentChar(text_[j])) ++j;
            const std::string_view name = text_.substr(i_, j - i_);
            i_ = j;
            if (IEquals(name, "True")) return Value{false, -1, {}};
            if (IEquals(name, "False")) return Value{false, 0, {}};
            // Keys must be stored in lower case, as ParseConstants and Regions::Read do, or this
            // lookup misses them.
            auto it = constants_.find(code_Text::Lower(name));
            return it == constants_.end() ? Value{} : it->second;
        }
        return std::nullopt;
    }

    static long long Integer(double d) { return static_cast<long long>(std::llround(d)); }
    static Value Truth(bool b) { return Value{false, b ? -1.0 : 0.0, {}}; }

    static std::optional<Value> Apply(std::string_view op, const Value& a, const Value& b) {
        if (op == "&") {
            // A number is joined without its trailing zeros: std::to_string makes 1 into
            // "1.000000", which is cut to "1", and 0.5 becomes "0.5".
            auto text = [](const Value& v) {
                if (v.isText) return v.text;
                std::string s = std::to_string(v.number);
                if (s.find('.') != std::string::npos) {
                    while (s.back() == '0') s.pop_back();
                    if (s.back() == '.') s.pop_back();
                }
                return s;
            };
            return Value{true, 0, text(a) + text(b)};
        }
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            int order = 0;
            // Texts are compared byte by byte, so case counts. A text against a number has no
            // order and makes the expression unreadable; that includes a text against an undefined
            // name, which is the number 0.
            if (a.isText && b.isText) order = a.text.compare(b.text) < 0 ? -1 : a.text == b.text ? 0 : 1;
            else if (!a.isText && !b.isText) order = a.number < b.number ? -1 : a.number == b.number ? 0 : 1;
            else return std::nullopt;
            if (op == "=") return Truth(order == 0);
            if (op == "<>") return Truth(order != 0);
            if (op == "<") return Truth(order < 0);
            if (op == ">") return Truth(order > 0);
            if (op == "<=") return Truth(order <= 0);
            return Truth(order >= 0);
        }
        // From here on only numbers are accepted; texts can be joined with "&" but not with "+".
        if (a.isText || b.isText) return std::nullopt;
        const double x = a.number, y = b.number;
        // The bitwise operators, "\\" and Mod work on rounded operands: "6.7 Mod 4" computes 7 % 4
        // and gives 3.
        const long long p = Integer(x), q = Integer(y);
        // With True as -1 the bit operations give logical results too: True Imp False is ~(-1) |
        // 0, which is 0.
        if (op == "Imp") return Value{false, static_cast<double>(~p | q), {}};
        if (op == "Eqv") return Value{false, static_cast<double>(~(p ^ q)), {}};
        if (op == "Xor") return Value{false, static_cast<double>(p ^ q), {}};
        if (op == "Or") return Value{false, static_cast<double>(p | q), {}};
        if (op == "And") return Value{false, static_cast<double>(p & q), {}};
        if (op == "+") return Value{false, x + y, {}};
        if (op == "-") return Value{false, x - y, {}};
        if (op == "*") return Value{false, x * y, {}};
        if (op == "^") return Value{false, std::pow(x, y), {}};
        if (q == 0 && (op == "\\" || op == "Mod")) return std::nullopt;
        if (op == "\\") return Value{false, static_cast<double>(p / q), {}};
        if (op == "Mod") return Value{false, static_cast<double>(p % q), {}};
        if (op == "/" && y != 0) return Value{false, x / y, {}};
        return std::nullopt;
    }

    std::string_view text_;
    const Constants& constants_;
    std::size_t i_ = 0;
    int depth_ = 0;
};

// The words of a directive after "#": its keyword ("If", "ElseIf", "Else", "End If", "Const") and the
// rest without the comment; a "Then" at the end of an If and ElseIf taken off.
struct Directive {
    // One of the fixed spellings above whatever case the line used, so Read can compare it
    // exactly; empty when the line is no known directive, which Read then ignores.
    std::string_view keyword;
    std::string_view rest;
};

Directive Split(std::string_view line) {
    std::string_view t = code_Text::Trim(code_Text::StripComment(line));
    if (t.empty() || t[0] != '#') return {};
    t = code_Text::TrimLeft(t.substr(1));
    std::string_view rest = t;
    std::string_view word = code_Text::TakeWord(rest);
    if (IEquals(word, "End")) {
        std::string_view second = code_Text::TakeWord(rest);
        return IEquals(second, "If") ? Directive{"End If", {}} : Directive{};
    }
    for (std::string_view k : {"If", "ElseIf"}) {
        if (!IEquals(word, k)) continue;
        std::string_view condition = code_Text::TrimRight(rest);
        // "Then" is cut only as a word of its own, so a condition ending in a name such as
        // "IfThen" keeps it. The size test comes first because a bare "Then" has no character
        // before it.
        if (condition.size() >= 4 && IEquals(condition.substr(condition.size() - 4), "Then") &&
            (condition.size() == 4 || !code_Text::IsIdentChar(condition[condition.size() - 5])))
            condition = code_Text::TrimRight(condition.substr(0, condition.size() - 4));
        return {k, condition};
    }
    if (IEquals(word, "Else")) return {"Else", {}};
    if (IEquals(word, "Const")) return {"Const", rest};
    return {};
}

// A condition's truth; one that cannot be read counts as true (its branch is the one taken).
bool Holds(std::string_view condition, const Constants& constants) {
    Value v;
    if (!Evaluate(condition, constants, v)) return true;
    // A text is true when it is not empty, whatever it says: "0" in quotes holds.
    return v.isText ? !v.text.empty() : v.number != 0;
}

}  // namespace

bool Evaluate(std::string_view expression, const Constants& constants, Value& value) {
    std::optional<Value> v = Reader(expression, constants).Whole();
    if (!v) return false;
    value = std::move(*v);
    return true;
}

Constants ParseConstants(std::string_view list) {
    Constants out;
    list = code_Text::Trim(list);
    if (list.size() >= 2 && list.front() == '"' && list.back() == '"') list = list.substr(1, list.size() - 2);
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        std::string_view piece = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = code_Text::Trim(piece.substr(0, equals));
        Value v;
        // Evaluating against the constants gathered so far lets a piece use earlier ones: "A = 1 :
        // B = A + 1" gives B the value 2. A repeated name takes its last readable value.
        if (name.empty() || code_Text::FirstWord(name) != name || !Evaluate(piece.substr(equals + 1), out, v)) continue;
        out[code_Text::Lower(name)] = std::move(v);
    }
    return out;
}

void Regions::Read(std::string_view directive) {
    const Directive d = Split(directive);
    if (d.keyword == "If") {
        // Ids are not reused after a region closes, so one kept from Innermost cannot match a
        // later region.
        Region r{next_++};
        // Must be asked before the push, while the enclosing region is still the last one.
        r.outerActive = Active();
        r.taken = Holds(d.rest, constants_);
        r.active = r.outerActive && r.taken;
        regions_.push_back(r);
    } else if (d.keyword == "ElseIf" || d.keyword == "Else") {
        if (regions_.empty()) return;
        Region& r = regions_.back();
        ++r.branch;
        // At most one branch of a chain is taken: for "#If 0", "#ElseIf 1", "#Else" the second
        // takes and sets taken, so the "#Else" does not. Once a branch is taken, later conditions
        // are not evaluated.
        const bool takes = !r.taken && (d.keyword == "Else" || Holds(d.rest, constants_));
        r.taken = r.taken || takes;
        r.active = r.outerActive && takes;
    } else if (d.keyword == "End If") {
        if (!regions_.empty()) regions_.pop_back();
    } else if (d.keyword == "Const" && Active()) {
        // Reached only in compiled lines, so a "#Const" in a skipped branch defines nothing. An
        // unreadable expression leaves an earlier value of the name in place.
        const std::size_t equals = d.rest.find('=');
        if (equals == std::string_view::npos) return;
        const std::string_view name = code_Text::Trim(d.rest.substr(0, equals));
        Value v;
        if (!name.empty() && Evaluate(d.rest.substr(equals + 1), constants_, v)) constants_[code_Text::Lower(name)] = std::move(v);
    }
}

// Looks through all open regions, not just the innermost, so it also answers for an enclosing one.
// A closed region is no longer in the list and gives false.
bool Regions::InOtherBranch(long region, int branch) const {
    for (const Region& r : regions_)
        if (r.id == region) return r.branch != branch;
    return false;
}

}  // namespace vbide::code_Directives
