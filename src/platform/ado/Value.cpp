/*
 * Builds tagged values and turns them into text or compares them. Each factory sets the kind and
 * fills the one member that kind uses; ToString and operator== then switch on the kind to read
 * that member back. Date, Time and DateTime share date_, while Decimal, Text and Binary share
 * text_, so only the kind tells them apart.
 */
#include <charconv>
#include <cstdio>

#include "platform/ado/Ado.h"

namespace ado {

Value Value::Boolean(bool v) {
    Value r;
    r.kind_ = Kind::Boolean;
    r.boolean_ = v;
    return r;
}
Value Value::Integer(std::int64_t v) {
    Value r;
    r.kind_ = Kind::Integer;
    r.integer_ = v;
    return r;
}
Value Value::Real(double v) {
    Value r;
    r.kind_ = Kind::Real;
    r.real_ = v;
    return r;
}
// The digits stay as text, so no precision is lost to a double; their form is not checked here.
Value Value::Decimal(std::string digits) {
    Value r;
    r.kind_ = Kind::Decimal;
    r.text_ = std::move(digits);
    return r;
}
Value Value::Date(DateTime v) {
    Value r;
    r.kind_ = Kind::Date;
    r.date_ = v;
    return r;
}
Value Value::Time(DateTime v) {
    Value r;
    r.kind_ = Kind::Time;
    r.date_ = v;
    return r;
}
Value Value::Timestamp(DateTime v) {
    Value r;
    r.kind_ = Kind::DateTime;
    r.date_ = v;
    return r;
}
Value Value::Text(std::string utf8) {
    Value r;
    r.kind_ = Kind::Text;
    r.text_ = std::move(utf8);
    return r;
}
Value Value::Binary(std::string bytes) {
    Value r;
    r.kind_ = Kind::Binary;
    r.text_ = std::move(bytes);
    return r;
}

namespace {

std::string DatePart(const DateTime& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string TimePart(const DateTime& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
    std::string t = buf;
    // Nine padded digits keep leading zeros: 5000000 gives ".005000000", trimmed to ".005". A zero
    // fraction must skip this, or the trimming would leave a bare point.
    if (d.nanosecond > 0) {
        std::snprintf(buf, sizeof buf, ".%09ld", d.nanosecond);
        std::string f = buf;
        while (f.back() == '0') f.pop_back();
        t += f;
    }
    return t;
}

}  // namespace

std::string Value::ToString() const {
    switch (kind_) {
        case Kind::Null: return {};
        case Kind::Boolean: return boolean_ ? "True" : "False";
        case Kind::Integer: return std::to_string(integer_);
        case Kind::Real: {
            // The shortest text that reads back as the same double.
            char buf[64];
            // to_chars writes no terminating null, so the string is built from the range up to
            // end.
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, real_);
            return ec == std::errc{} ? std::string(buf, end) : std::string("0");
        }
        case Kind::Date: return DatePart(date_);
        case Kind::Time: return TimePart(date_);
        case Kind::DateTime: return DatePart(date_) + " " + TimePart(date_);
        case Kind::Decimal:
        case Kind::Text:
        case Kind::Binary: return text_;
    }
    return {};
}

// Kinds must match first, so Integer 1 differs from Real 1.0. Null equals Null, unlike in SQL, and
// Decimal compares as text: "1.0" differs from "1.00".
bool Value::operator==(const Value& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Null: return true;
        case Kind::Boolean: return boolean_ == other.boolean_;
        case Kind::Integer: return integer_ == other.integer_;
        case Kind::Real: return real_ == other.real_;
        case Kind::Date:
        case Kind::Time:
        case Kind::DateTime: return date_ == other.date_;
        default: return text_ == other.text_;
    }
}

}  // namespace ado
