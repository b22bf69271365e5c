#include "platform/regex/Dialect.h"

namespace regex::dialect {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
unsigned HexValue(char c) {
    return IsDigit(c) ? static_cast<unsigned>(c - '0') : static_cast<unsigned>((c | 0x20) - 'a' + 10);
}
bool IsClassEscape(char c) { return c == 'd' || c == 'D' || c == 's' || c == 'S' || c == 'w' || c == 'W'; }

void AppendHex(std::string& out, unsigned char c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
}

class Translator {
public:
    explicit Translator(std::string_view p) : p_(p) { out_.reserve(p.size() + 8); }

    std::optional<std::string> Run() {
        bool afterQuantifier = false;  // the previous token was a quantifier (with its lazy "?")
        while (i_ < p_.size()) {
            const char c = p_[i_];
            if (afterQuantifier && c == '+') return std::nullopt;
            afterQuantifier = false;
            if (c == '\\') {
                Escape();
            } else if (c == '[') {
                Class();
            } else if (c == '(') {
                if (!Group()) return std::nullopt;
            } else if (c == '*' || c == '+' || c == '?' || (c == '{' && BraceQuantifierEnd(i_) > i_)) {
                const std::size_t end = c == '{' ? BraceQuantifierEnd(i_) : i_ + 1;
                out_.append(p_.substr(i_, end - i_));
                i_ = end;
                if (i_ < p_.size() && p_[i_] == '?') out_ += p_[i_++];
                afterQuantifier = true;
            } else {
                Literal(static_cast<unsigned char>(c), false);
                ++i_;
            }
        }
        return std::move(out_);
    }

private:
    // A character matched as itself; `escaped` writes it as \xHH (it came from an escape and may be
    // a character the engine reads otherwise).
    void Literal(unsigned char c, bool escaped) {
        if (escaped) AppendHex(out_, c);
        else out_ += static_cast<char>(c);
    }

    // The value of \xHH or \uHHHH at i_ (the backslash), or nullopt when the digits are not there;
    // `length` gets the escape's length.
    std::optional<unsigned> Coded(std::size_t& length) const {
        const std::size_t digits = p_[i_ + 1] == 'x' ? 2 : 4;
        if (i_ + 2 + digits > p_.size()) return std::nullopt;
        unsigned value = 0;
        for (std::size_t k = 0; k < digits; ++k) {
            const char d = p_[i_ + 2 + k];
            if (!IsHex(d)) return std::nullopt;
            value = value << 4 | HexValue(d);
        }
        length = 2 + digits;
        return value;
    }

    // An escape outside a class.
    void Escape() {
        if (i_ + 1 >= p_.size()) {  // a lone backslash at the end: the engine's syntax error
            out_ += p_[i_++];
            return;
        }
        const char d = p_[i_ + 1];
        if (d == 'x' || d == 'u') {
            std::size_t length = 0;
            if (auto value = Coded(length)) {
                if (*value <= 0xFF) Literal(static_cast<unsigned char>(*value), true);
                else out_.append(p_.substr(i_, length));  // beyond the code page: the engine refuses it
                i_ += length;
                return;
            }
            out_ += d;  // without its digits, the letter
        } else if (d == 'v') {
            out_ += "\\x0b";
        } else if (d == 'c') {
            const std::size_t length = i_ + 2 < p_.size() ? 3 : 2;  // \cX: the engine reads the control character
            out_.append(p_.substr(i_, length));
            i_ += length;
            return;
        } else if (IsClassEscape(d) || d == 'b' || d == 'B' || d == 'f' || d == 'n' || d == 'r' || d == 't' ||
                   IsDigit(d)) {
            out_ += '\\';
            out_ += d;
        } else if (IsAsciiLetter(d) || static_cast<unsigned char>(d) >= 0x80) {
            Literal(static_cast<unsigned char>(d), false);  // an escape the dialect does not know: the letter
        } else {
            out_ += '\\';
            out_ += d;
        }
        i_ += 2;
    }

    bool ClassEscapeAt(std::size_t at) const {
        return at + 1 < p_.size() && p_[at] == '\\' && IsClassEscape(p_[at + 1]);
    }

    // A class, from its "[" to its first unescaped "]".
    void Class() {
        out_ += p_[i_++];
        if (i_ < p_.size() && p_[i_] == '^') out_ += p_[i_++];
        // previousEndsRange: a "-" after a range is the character, as in "[a-c-e]"
        bool first = true, previousIsClass = false, previousEndsRange = false, inRange = false;
        while (i_ < p_.size() && p_[i_] != ']') {
            const char c = p_[i_];
            if (c == '-' && !first && !inRange && i_ + 1 < p_.size() && p_[i_ + 1] != ']') {
                if (previousIsClass || previousEndsRange || ClassEscapeAt(i_ + 1)) {
                    out_ += "\\-";  // beside a class escape: the character
                    previousIsClass = previousEndsRange = false;
                } else {
                    out_ += '-';
                    inRange = true;
                }
                ++i_;
                continue;
            }
            first = false;
            bool isClass = false;
            if (c == '\\' && i_ + 1 < p_.size()) {
                const char d = p_[i_ + 1];
                std::size_t length = 2;
                if (IsClassEscape(d)) {
                    out_ += '\\';
                    out_ += d;
                    isClass = true;
                } else if (d == 'x' || d == 'u') {
                    const auto coded = Coded(length);
                    if (coded && *coded <= 0xFF) AppendHex(out_, static_cast<unsigned char>(*coded));
                    else if (coded) out_.append(p_.substr(i_, length));
                    else out_ += d;
                } else if (d == 'v') {
                    out_ += "\\x0b";
                } else if (d == 'c') {
                    length = i_ + 2 < p_.size() ? 3 : 2;  // \cX: the engine reads the control character
                    out_.append(p_.substr(i_, length));
                } else if (d == 'b' || d == 'f' || d == 'n' || d == 'r' || d == 't' || IsDigit(d)) {
                    out_ += '\\';
                    out_ += d;  // the engine reads them as the dialect does
                } else if (IsAsciiLetter(d) || static_cast<unsigned char>(d) >= 0x80) {
                    out_ += d;  // an escape the dialect does not know: the letter
                } else {
                    out_ += '\\';
                    out_ += d;
                }
                i_ += length;
            } else {
                if (c == '[') out_ += "\\[";  // never the start of a POSIX class
                else out_ += c;
                ++i_;
            }
            previousEndsRange = inRange;
            inRange = false;
            previousIsClass = isClass;
        }
        if (i_ < p_.size()) out_ += p_[i_++];  // "]"; without one the engine refuses the class
    }

    // A group's opening: (?: (?= (?! and plain groups; false for the other "(?" and "(*" forms.
    bool Group() {
        if (i_ + 1 < p_.size() && p_[i_ + 1] == '*') return false;
        if (i_ + 1 < p_.size() && p_[i_ + 1] == '?') {
            const char kind = i_ + 2 < p_.size() ? p_[i_ + 2] : '\0';
            if (kind != ':' && kind != '=' && kind != '!') return false;
            out_.append(p_.substr(i_, 3));
            i_ += 3;
            return true;
        }
        out_ += p_[i_++];
        return true;
    }

    // The end of a {n}, {n,} or {n,m} quantifier starting at `at`, or `at` when the brace is a character.
    std::size_t BraceQuantifierEnd(std::size_t at) const {
        const auto digits = [&](std::size_t k) {
            while (k < p_.size() && IsDigit(p_[k])) ++k;
            return k;
        };
        std::size_t j = digits(at + 1);
        if (j == at + 1) return at;
        if (j < p_.size() && p_[j] == ',') j = digits(j + 1);
        return j < p_.size() && p_[j] == '}' ? j + 1 : at;
    }

    std::string_view p_;
    std::string out_;
    std::size_t i_ = 0;
};

}  // namespace

std::optional<std::string> ToEngine(std::string_view pattern) {
    return Translator(pattern).Run();
}

}  // namespace regex::dialect
