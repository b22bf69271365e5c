// Initialization files, read and written as the platform's profile functions do.
//
// Sections and keys compare without regard to case; blanks around keys and values are dropped; a
// value in matching double or single quotes loses them; lines starting with ";" are comments. A file
// that does not exist reads as empty. Writing keeps every other line of the file as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

// GetPrivateProfileString: the value, or `defaultValue` (trailing blanks dropped) when missing.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::string_view file);
// With no section: the section names; with no key: the keys of the section (in file order).
std::vector<std::string> GetPrivateProfileSectionNames(std::string_view file);
std::vector<std::string> GetPrivateProfileKeys(std::string_view section, std::string_view file);
// GetPrivateProfileInt: the leading digits of the value; `defaultValue` when missing or not a number.
long GetPrivateProfileInt(std::string_view section, std::string_view key, long defaultValue,
                          std::string_view file);
// WritePrivateProfileString: sets the key (the section is added at the end when missing).
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view file);
bool DeletePrivateProfileKey(std::string_view section, std::string_view key, std::string_view file);
bool DeletePrivateProfileSection(std::string_view section, std::string_view file);

}  // namespace os
