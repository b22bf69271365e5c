// The suite's thin layer over the registry: read, write, list and delete single values and keys anywhere
// in the registry. Nothing here raises: a read that fails answers the text "Not Found", a write or delete
// that fails does nothing. Every call opens its key, works and closes it again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/Registry.h"

namespace modRegistry {

using registry::HKEY;
using registry::HKEY_CLASSES_ROOT;
using registry::HKEY_CURRENT_USER;
using registry::HKEY_LOCAL_MACHINE;

// The answer for a missing key, a missing value, the end of a list and any failure. Callers compare with
// it exactly; a stored value whose data is "Not Found" cannot be told from a missing one.
inline constexpr std::string_view NotFound = "Not Found";

// Type codes callers pass to SaveRegValue.
inline constexpr long REG_SZ = 1;
inline constexpr long REG_DWORD = 4;

// The value a caller hands to SaveRegValue: a text, or a number or flag that is written in its text form
// ("1", "0", "True") for a string value and as a number for a 32-bit value.
class RegData {
public:
    RegData(std::string_view text) : text_(text) {}
    RegData(const char* text) : text_(text) {}
    RegData(const std::string& text) : text_(text) {}
    RegData(bool flag);
    RegData(int number);
    RegData(long number);
    RegData(double number);

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The value as text: a 32-bit number in decimal with at least three digits ("004"), binary data as
// upper-case hexadecimal pairs ("0AFF"), a string without its terminating NUL; or "Not Found".
std::string GetRegValue(HKEY root, std::string_view subKey, std::string_view valueName);

// The same read telling a missing key or value (and any failure) by the registry's status: nullopt then,
// while a value whose data is "Not Found" is answered as it stands.
std::optional<std::string> ReadRegValue(HKEY root, std::string_view subKey, std::string_view valueName);

// Creates subKey (with every missing key of its path) and writes the value: type 4 as a 32-bit number,
// every other type as a string value (type 1 with its terminating NUL).
void SaveRegValue(HKEY root, std::string_view subKey, std::string_view valueName, long type, const RegData& value);

// The name of the index-th subkey (0-based, in the registry's order of names), or "Not Found".
std::string EnumRegKey(HKEY root, std::string_view subKey, const long& index);

// The index-th value of the key (0-based, in creation order): { type code in decimal, name, data }, the
// data answered as GetRegValue answers it. At the end of the list or on failure: { "0", "", "Not Found" }.
std::array<std::string, 3> EnumRegValue(HKEY root, std::string_view subKey, const long& index);

// The index-th value as { name, data } (the data answered as GetRegValue answers it); nullopt past the last
// value, for a missing key and on any failure.
struct NamedValue {
    std::string name;
    std::string data;
};
std::optional<NamedValue> ReadRegValueAt(HKEY root, std::string_view subKey, long index);

// The names of every subkey of the key, in the registry's order (EnumRegKey until "Not Found").
std::vector<std::string> ReadRegSubKeys(HKEY root, std::string_view subKey);
// Every value of the key as ReadRegValueAt answers it, in creation order.
std::vector<NamedValue> ReadRegValues(HKEY root, std::string_view subKey);

// Deletes the key keyPath below root; a key that still has subkeys stays.
void DeleteRegKey(HKEY root, std::string_view keyPath);

void DeleteRegValue(HKEY root, std::string_view subKey, std::string_view valueName);

// The text form of a value's data as the reads above answer it (without the "Not Found" case).
std::string RegDataText(registry::DWORD type, const std::string& data);

}  // namespace modRegistry
