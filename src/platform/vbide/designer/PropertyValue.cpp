/*
 * Turns design-time property values into file text and back. Parse takes the text after a line's
 * equals sign and picks a type from its shape alone, while Format goes the other way for a type
 * the caller names, and PropertyLine lays the result out behind its key. Convert coerces a given
 * value to a property's type through the same As... readers that Format uses. Those readers visit
 * the variant, so each kind of value has its own rule in each reader. Nothing here keeps state
 * between calls.
 */
#include "platform/vbide/designer/PropertyValue.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Companion.h"
#include "platform/vbide/project/Keys.h"

namespace vbide {

namespace {

// Reading an object as a number or a Boolean raises 13, but reading it as text raises 450.
constexpr long kTypeMismatch = 13;
constexpr long kObjectHasNoText = 450;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text of "&H8000000F&" as a signed 32-bit number; nullopt when it is not a colour literal.
std::optional<long> HexLiteral(std::string_view s) {
    if (s.size() < 3 || (s.substr(0, 2) != "&H" && s.substr(0, 2) != "&h")) return std::nullopt;
    std::string_view digits = s.substr(2);
    if (!digits.empty() && digits.back() == '&') digits.remove_suffix(1);
    // "&H&" has no digits left here and is refused. The limit of eight digits keeps the sum below
    // within 32 bits.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : digits) {
        int d;
        if (IsDigit(c)) d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    // The step through int32_t makes the top bit the sign even where long has 64 bits: 8000000F
    // becomes -2147483633.
    return static_cast<long>(static_cast<std::int32_t>(v));
}

}  // namespace

// --- PropertyValue ----------------------------------------------------------------------------------------

std::string PropertyValue::AsText() const {
    // The visitor has one overload for each alternative of v_. A kind added to the variant needs
    // its own overload in each of these readers, or an implicit conversion may pick a wrong one.
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(long n) const { return std::to_string(n); }
        std::string operator()(double d) const { return vb::CStr(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const std::shared_ptr<vbide::Properties>&) const {
            vb::Raise(kObjectHasNoText, {}, "Wrong number of arguments or invalid property assignment");
        }
    };
    return std::visit(V{}, v_);
}

bool PropertyValue::AsBoolean() const {
    struct V {
        bool operator()(std::monostate) const { return false; }
        bool operator()(bool b) const { return b; }
        bool operator()(long n) const { return n != 0; }
        bool operator()(double d) const { return d != 0; }
        bool operator()(const std::string& s) const { return vb::CBool(s); }
        bool operator()(const std::shared_ptr<vbide::Properties>&) const { vb::Raise(kTypeMismatch); }
    };
    return std::visit(V{}, v_);
}

long PropertyValue::AsLong() const {
    struct V {
        long operator()(std::monostate) const { return 0; }
        // True counts as -1, as in the language, and not as C++'s 1.
        long operator()(bool b) const { return b ? -1 : 0; }
        long operator()(long n) const { return n; }
        long operator()(double d) const { return vb::CLng(d); }
        long operator()(const std::string& s) const {
            // The hex form is tried first, so a colour given as text, "&H8000000F&", yields the
            // same signed number as Parse stores for it.
            if (auto hex = HexLiteral(vb::Trim(s))) return *hex;
            return vb::CLng(s);
        }
        long operator()(const std::shared_ptr<vbide::Properties>&) const { vb::Raise(kTypeMismatch); }
    };
    return std::visit(V{}, v_);
}

double PropertyValue::AsDouble() const {
    struct V {
        double operator()(std::monostate) const { return 0; }
        double operator()(bool b) const { return b ? -1 : 0; }
        double operator()(long n) const { return static_cast<double>(n); }
        double operator()(double d) const { return d; }
        double operator()(const std::string& s) const { return vb::CDbl(s); }
        double operator()(const std::shared_ptr<vbide::Properties>&) const { vb::Raise(kTypeMismatch); }
    };
    return std::visit(V{}, v_);
}

std::shared_ptr<vbide::Properties> PropertyValue::AsObject() const {
    if (const auto* p = std::get_if<std::shared_ptr<vbide::Properties>>(&v_)) return *p;
    return nullptr;
}

// Both the kind and the content must match: Long 1 differs from Double 1.0, and True from Long -1.
// Objects are equal only when they are the same collection. Property compares values this way to
// tell whether one has changed, so values must be converted to the same kind first.
bool PropertyValue::operator==(const PropertyValue& other) const { return v_ == other.v_; }

// --- Text forms -------------------------------------------------------------------------------------------

namespace designer_PropertyValue {

std::string Number(double d) {
    // The bound keeps the cast to long long in range, and the finite test keeps infinities and NaN
    // away from it. Other numbers get seven significant digits: 8.25 stays "8.25", 1234.5678
    // becomes "1234.568".
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<long long>(d));
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", d);
    return buf;
}

std::string Format(PropertyType type, const PropertyValue& value, std::span<const EnumName> names) {
    switch (type) {
        case PropertyType::String:
            return project_Keys::Quote(value.AsText());
        case PropertyType::Boolean:
            // The differing blanks put both apostrophes in the same column.
            return value.AsBoolean() ? "-1  'True" : "0   'False";
        case PropertyType::Integer:
        case PropertyType::Long:
            return std::to_string(value.AsLong());
        case PropertyType::Single:
            return Number(value.AsDouble());
        case PropertyType::Enum: {
            const long n = value.AsLong();
            for (const EnumName& e : names) {
                if (e.value == n) return std::to_string(n) + "  '" + std::string(e.name);
            }
            // A number without a known name is written bare, and Parse then reads it back as Long,
            // not Enum.
            return std::to_string(n);
        }
        case PropertyType::Color: {
            char buf[16];
            // Narrowing to 32 bits first keeps a negative colour at eight digits: -2147483633
            // gives &H8000000F&.
            std::snprintf(buf, sizeof buf, "&H%08X&", static_cast<unsigned>(static_cast<std::uint32_t>(value.AsLong())));
            return buf;
        }
        case PropertyType::Picture:
        case PropertyType::Font:
        case PropertyType::Raw:
            return value.AsText();
    }
    return value.AsText();
}

PropertyValue Convert(PropertyType type, const PropertyValue& value) {
    switch (type) {
        case PropertyType::String:
        case PropertyType::Picture:
        case PropertyType::Raw:
            return value.AsText();
        case PropertyType::Boolean:
            return value.AsBoolean();
        case PropertyType::Integer: {
            const long n = value.AsLong();
            // The variant has no 16-bit kind, so the range is enforced here and the value stays a
            // long; 32768 raises 6.
            if (n < -32768 || n > 32767) vb::Raise(6);
            return n;
        }
        case PropertyType::Long:
        case PropertyType::Enum:
        case PropertyType::Color:
            return value.AsLong();
        case PropertyType::Single:
            // Rounds to single precision but stores a double, the one floating kind the variant
            // has.
            return static_cast<double>(vb::CSng(value.AsDouble()));
        case PropertyType::Font:
            vb::Raise(kTypeMismatch);
    }
    return value;
}

Parsed Parse(std::string_view text) {
    Parsed p;
    if (text.empty()) {
        p.type = PropertyType::Raw;
        // An empty text gives an empty string, which is not equal to an Empty value.
        p.value = std::string();
        return p;
    }
    // A text that starts with $ but is no reference passes the later tests and ends as Raw.
    if (text.front() == '$' && designer_Companion::ParseReference(text)) {
        p.type = PropertyType::String;  // $"File.frx":08D6, a text kept in the companion
        p.value = std::string(text);
        p.reference = true;
        return p;
    }
    if (text.front() == '"') {
        std::string s;
        std::size_t i = 1;
        bool closed = false;
        for (; i < text.size(); ++i) {
            if (text[i] == '"') {
                // A doubled quote stands for one: "a""b" gives a"b. Only a single quote ends the
                // text.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    s += '"';
                    ++i;
                    continue;
                }
                closed = true;
                ++i;
                break;
            }
            s += text[i];
        }
        if (closed && i == text.size()) {
            p.type = PropertyType::String;
            p.value = std::move(s);
            return p;
        }
        // Here i is within the text, since the closing quote was found before its end.
        if (closed && text[i] == ':') {
            p.type = PropertyType::Picture;  // "File.frx":0000
            p.value = std::string(text);
            p.reference = true;
            return p;
        }
        p.type = PropertyType::Raw;
        p.value = std::string(text);
        return p;
    }
    // The closing & is required here although HexLiteral does without it: "&HFF" is kept as Raw.
    if (auto hex = HexLiteral(text); hex && text.back() == '&') {
        p.type = PropertyType::Color;
        p.value = *hex;
        return p;
    }
    // A number, optionally followed by blanks and an apostrophe with the display name.
    std::size_t end = 0;
    if (end < text.size() && text[end] == '-') ++end;
    const std::size_t digitsStart = end;
    bool point = false, exponent = false;
    while (end < text.size()) {
        const char c = text[end];
        if (IsDigit(c)) {
            ++end;
        } else if (c == '.' && !point && !exponent) {
            point = true;
            ++end;
        } else if ((c == 'E' || c == 'e') && !exponent && end > digitsStart && end + 1 < text.size()) {
            exponent = true;
            ++end;
            if (text[end] == '+' || text[end] == '-') ++end;
        } else {
            break;
        }
    }
    // No digit was found: the text is empty of them, as in "-", or has just a point, as in "-.".
    if (end == digitsStart || (end == digitsStart + 1 && point)) {
        p.type = PropertyType::Raw;
        p.value = std::string(text);
        return p;
    }
    std::string_view rest = text.substr(end);
    std::size_t blanks = 0;
    while (blanks < rest.size() && rest[blanks] == ' ') ++blanks;
    rest.remove_prefix(blanks);
    const std::string number(text.substr(0, end));
    if (!rest.empty()) {
        if (rest.front() != '\'') {
            p.type = PropertyType::Raw;
            p.value = std::string(text);
            return p;
        }
        p.comment = std::string(rest.substr(1));
        // The number decides the value and the name only the type. "1  'True" is not a Boolean but
        // an Enum of 1.
        if (!point && !exponent && (p.comment == "True" || p.comment == "False") &&
            (number == "-1" || number == "0")) {
            p.type = PropertyType::Boolean;
            p.value = number == "-1";
            return p;
        }
        p.type = PropertyType::Enum;
        p.value = static_cast<long>(vb::CLng(number));
        return p;
    }
    if (point || exponent) {
        p.type = PropertyType::Single;
        p.value = vb::CDbl(number);
    } else {
        p.type = PropertyType::Long;
        // For example, 3000000000 does not fit a Long; as a double, Number still writes it with
        // the same digits.
        try {
            p.value = static_cast<long>(vb::CLng(number));
        } catch (const vb::Error&) {
            p.value = vb::CDbl(number);  // beyond 32 bits: kept as a number all the same
            p.type = PropertyType::Single;
        }
    }
    return p;
}

std::string PropertyLine(int level, std::string_view key, std::string_view valueText) {
    // Three blanks a level; level must not be negative, as the cast would make it a huge count.
    std::string line(static_cast<std::size_t>(level) * 3, ' ');
    std::string_view bare = key;
    // A prefix up to the last dot stays outside the padding: "Object.Width" pads only "Width" to
    // 16. A key with a parenthesis is padded whole, dots included.
    if (key.find('(') == std::string_view::npos) {
        if (const auto dot = key.rfind('.'); dot != std::string_view::npos) {
            line += key.substr(0, dot + 1);
            bare = key.substr(dot + 1);
        }
    }
    line += bare;
    // A name of 16 characters or more gets no blank before the equals sign.
    if (bare.size() < 16) line.append(16 - bare.size(), ' ');
    line += "=   ";
    line += valueText;
    return line;
}

}  // namespace designer_PropertyValue

}  // namespace vbide
