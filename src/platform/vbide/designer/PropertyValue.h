// Values of design-time properties: the Variant a property's Value gives, the font object of a Font
// property, and the text forms the IDE writes them in ("-1  'True", "&H8000000F&", "\"a\"\"b\"").
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vbide {

class Properties;

// What a design-time property holds. Reading an object value as text raises 450, as reading a
// property whose value is an object without a text value does.
class PropertyValue {
public:
    PropertyValue() = default;
    PropertyValue(bool b) : v_(b) {}
    PropertyValue(int n) : v_(static_cast<long>(n)) {}
    PropertyValue(long n) : v_(n) {}
    PropertyValue(double d) : v_(d) {}
    PropertyValue(std::string s) : v_(std::move(s)) {}
    PropertyValue(const char* s) : v_(std::string(s)) {}
    PropertyValue(std::string_view s) : v_(std::string(s)) {}
    PropertyValue(std::shared_ptr<vbide::Properties> object) : v_(std::move(object)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsBoolean() const { return std::holds_alternative<bool>(v_); }
    bool IsLong() const { return std::holds_alternative<long>(v_); }
    bool IsDouble() const { return std::holds_alternative<double>(v_); }
    bool IsString() const { return std::holds_alternative<std::string>(v_); }
    bool IsObject() const { return std::holds_alternative<std::shared_ptr<vbide::Properties>>(v_); }

    // CStr: "True"/"False" for Booleans, the language's number text, the text itself; an object raises 450.
    std::string AsText() const;
    // CBool / CLng / CDbl with the language's rules (13 for text that does not convert).
    bool AsBoolean() const;
    long AsLong() const;
    double AsDouble() const;
    // The object of an object value (nullptr otherwise).
    std::shared_ptr<vbide::Properties> AsObject() const;

    bool operator==(const PropertyValue& other) const;

private:
    std::variant<std::monostate, bool, long, double, std::string, std::shared_ptr<vbide::Properties>> v_;
};

// The standard font object of a Font property.
struct StdFont {
    std::string Name = "MS Sans Serif";
    double Size = 8.25;
    long Charset = 0;
    long Weight = 400;
    bool Underline = false;
    bool Italic = false;
    bool Strikethrough = false;

    bool Bold() const { return Weight >= 700; }
    void SetBold(bool bold) { Weight = bold ? 700 : 400; }
    bool operator==(const StdFont&) const = default;
};

// The kinds of property values the designer files hold.
enum class PropertyType {
    String,   // "text"
    Boolean,  // -1  'True / 0   'False
    Integer,  // 16-bit
    Long,     // 32-bit
    Single,   // twips, sizes
    Enum,     // n  'Name
    Color,    // &H8000000F&
    Picture,  // "File.frx":0000 (kept as its text)
    Font,     // BeginProperty Font ... EndProperty
    Raw,      // anything else, kept as its text (menu shortcuts, OCX blobs)
};

struct EnumName {
    long value;
    std::string_view name;
};

namespace designer_PropertyValue {

// The text of a value as a property line writes it; `names` gives enumerations their display names.
std::string Format(PropertyType type, const PropertyValue& value, std::span<const EnumName> names = {});
// A number as the designer files write it: whole numbers without a point, others in the invariant form.
std::string Number(double d);
// Converts a value to the property's type (13 when it does not convert, 6 when out of range).
PropertyValue Convert(PropertyType type, const PropertyValue& value);

// A value as the file writes it, parsed: its type where the text shows it, and the value.
struct Parsed {
    PropertyType type = PropertyType::Raw;
    PropertyValue value;
    std::string comment;  // the display name after the apostrophe, if any
    bool reference = false;  // written as a reference into a companion ($"File.frx":08D6, "File.frx":0000)
};
Parsed Parse(std::string_view text);

// The property line "<indent><key padded>=   <value>" (padding on the bare name, see the file format).
std::string PropertyLine(int level, std::string_view key, std::string_view valueText);

}  // namespace designer_PropertyValue

}  // namespace vbide
