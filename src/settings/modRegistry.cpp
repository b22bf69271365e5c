/*
 * Reads, writes, lists and deletes registry keys and values, exchanging value data as text. Each
 * operation except DeleteRegKey opens its own key through OpenKey, works on it and closes it on
 * return, so no handle outlives a call. Reads pass the raw bytes through RegDataText, which picks
 * the text form by value type. Failure codes become nullopt, the NotFound text or a silent return,
 * while exceptions go to vb::RethrowFault first. The list functions repeat the single-item calls
 * from index 0 until one yields nothing.
 */
#include "settings/modRegistry.h"

#include <cstdio>
#include <utility>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace modRegistry {

namespace {

// A key handle that is closed on every path out of an operation.
class OpenKey {
public:
    OpenKey() = default;
    // A copy would hold the same handle and close it a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    // Closing depends on open_, not on the handle's value, so a failed open closes nothing.
    // Exceptions are swallowed because one leaving a destructor would end the program.
    ~OpenKey() {
        if (open_) {
            try {
                registry::RegCloseKey(key_);
            } catch (...) {
            }
        }
    }

    // Use one Open or Create per object: a second call would overwrite key_ without closing the
    // earlier handle.
    bool Open(HKEY root, std::string_view subKey) {
        open_ = registry::RegOpenKeyEx(root, subKey, key_) == registry::ERROR_SUCCESS;
        return open_;
    }
    bool Create(HKEY root, std::string_view subKey) {
        open_ = registry::RegCreateKeyEx(root, subKey, key_) == registry::ERROR_SUCCESS;
        return open_;
    }
    HKEY Handle() const { return key_; }

private:
    HKEY key_ = 0;
    bool open_ = false;
};

// Assembles the number from the lowest byte up, so 2C 01 00 00 gives 300. Missing bytes count as
// zero and bytes after the fourth are ignored. Small numbers are padded to three digits: 5 becomes
// "005".
std::string DwordText(const std::string& data) {
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i) {
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03u", static_cast<unsigned>(n));
    return buf;
}

std::string HexText(const std::string& data) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(data.size() * 2);
    for (char c : data) {
        // Without the unsigned cast a byte from 80 up could be negative and index outside the
        // digits.
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

}  // namespace

// Every constructor reduces its argument to text, so SaveRegValue has a single form to handle and
// converts back to a number only for REG_DWORD.
RegData::RegData(bool flag) : text_(vb::CStr(flag)) {}
RegData::RegData(int number) : text_(vb::CStr(number)) {}
RegData::RegData(long number) : text_(vb::CStr(number)) {}
RegData::RegData(double number) : text_(vb::CStr(number)) {}

std::string RegDataText(registry::DWORD type, const std::string& data) {
    switch (type) {
    case registry::REG_DWORD:
        return DwordText(data);
    case registry::REG_BINARY:
        return HexText(data);
    default:
        // String data carry their terminating NUL; data written without one keep their last character.
        if (!data.empty() && data.back() == '\0') {
            return data.substr(0, data.size() - 1);
        }
        return data;
    }
}

std::optional<std::string> ReadRegValue(HKEY root, std::string_view subKey, std::string_view valueName) {
    try {
        OpenKey key;
        if (!key.Open(root, subKey)) {
            return std::nullopt;
        }
        registry::DWORD type = 0;
        std::string data;
        if (registry::RegQueryValueEx(key.Handle(), valueName, type, data) != registry::ERROR_SUCCESS) {
            return std::nullopt;
        }
        return RegDataText(type, data);
    } catch (...) {
        // Where RethrowFault returns, the failure looks to the caller like a missing value.
        vb::RethrowFault();
        return std::nullopt;
    }
}

// Callers that must tell a missing value from data equal to the NotFound text need ReadRegValue,
// since both give the same result here.
std::string GetRegValue(HKEY root, std::string_view subKey, std::string_view valueName) {
    return ReadRegValue(root, subKey, valueName).value_or(std::string(NotFound));
}

void SaveRegValue(HKEY root, std::string_view subKey, std::string_view valueName, long type, const RegData& value) {
    try {
        OpenKey key;
        // Create, unlike the Open used for reading, also makes a key that does not exist yet.
        if (!key.Create(root, subKey)) {
            return;
        }
        if (type == REG_DWORD) {
            // The bytes are stored lowest first, the order DwordText reads: 258 is written as 02
            // 01 00 00. A negative number keeps its bit pattern, so -1 reads back as "4294967295".
            const auto n = static_cast<std::uint32_t>(vb::CLng(value.Text()));
            std::string bytes(4, '\0');
            for (std::size_t i = 0; i < 4; ++i) {
                bytes[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
            }
            registry::RegSetValueEx(key.Handle(), valueName, registry::REG_DWORD, bytes);
        } else {
            std::string text = value.Text();
            // Any type other than REG_DWORD is stored as REG_SZ, but the terminating NUL is added
            // only when REG_SZ was asked for. RegDataText accepts both forms.
            if (type == REG_SZ) {
                text += '\0';
            }
            registry::RegSetValueEx(key.Handle(), valueName, registry::REG_SZ, text);
        }
        // Flushing must come before OpenKey's destructor closes the handle; it asks for the change
        // to be written to disk now rather than later.
        registry::RegFlushKey(key.Handle());
    } catch (...) {
        vb::RethrowFault();
    }
}

std::string EnumRegKey(HKEY root, std::string_view subKey, const long& index) {
    try {
        // The cast to DWORD below would turn a negative index into a huge one.
        if (index < 0) {
            return std::string(NotFound);
        }
        OpenKey key;
        if (!key.Open(root, subKey)) {
            return std::string(NotFound);
        }
        std::string name;
        if (registry::RegEnumKey(key.Handle(), static_cast<registry::DWORD>(index), name) != registry::ERROR_SUCCESS) {
            return std::string(NotFound);
        }
        // Keeps only the part before the first NUL, so the name compares correctly with other
        // strings.
        if (const auto nul = name.find('\0'); nul != std::string::npos) {
            name.resize(nul);
        }
        return name;
    } catch (...) {
        vb::RethrowFault();
        return std::string(NotFound);
    }
}

namespace {
// The index-th value with its type; nullopt past the last value and on any failure.
std::optional<std::pair<registry::DWORD, NamedValue>> ValueAt(HKEY root, std::string_view subKey, long index) {
    try {
        if (index < 0) {
            return std::nullopt;
        }
        OpenKey key;
        if (!key.Open(root, subKey)) {
            return std::nullopt;
        }
        std::string name;
        std::string data;
        registry::DWORD type = 0;
        if (registry::RegEnumValue(key.Handle(), static_cast<registry::DWORD>(index), name, type, data) !=
            registry::ERROR_SUCCESS) {
            return std::nullopt;
        }
        return std::pair{type, NamedValue{std::move(name), RegDataText(type, data)}};
    } catch (...) {
        vb::RethrowFault();
        return std::nullopt;
    }
}
}  // namespace

std::array<std::string, 3> EnumRegValue(HKEY root, std::string_view subKey, const long& index) {
    auto value = ValueAt(root, subKey, index);
    // The order is type, name, data. Only the third element marks a failure by NotFound; the first
    // two are placeholders.
    if (!value) return {"0", "", std::string(NotFound)};
    return {vb::CStr(static_cast<long>(value->first)), std::move(value->second.name), std::move(value->second.data)};
}

std::optional<NamedValue> ReadRegValueAt(HKEY root, std::string_view subKey, long index) {
    auto value = ValueAt(root, subKey, index);
    if (!value) return std::nullopt;
    return std::move(value->second);
}

// The key is reopened for each index, so adding or deleting subkeys during the loop may shift the
// numbering. Callers who want to delete should do so from the finished list. A failure midway ends
// the list just as its real end does.
std::vector<std::string> ReadRegSubKeys(HKEY root, std::string_view subKey) {
    std::vector<std::string> names;
    for (long i = 0;; ++i) {
        std::string name = EnumRegKey(root, subKey, i);
        if (name == NotFound) break;
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<NamedValue> ReadRegValues(HKEY root, std::string_view subKey) {
    std::vector<NamedValue> values;
    for (long i = 0;; ++i) {
        auto value = ReadRegValueAt(root, subKey, i);
        // The end is told by nullopt rather than by NotFound, so a value whose data equal that
        // text does not cut the list short.
        if (!value) break;
        values.push_back(std::move(*value));
    }
    return values;
}

void DeleteRegKey(HKEY root, std::string_view keyPath) {
    try {
        // The result code is dropped, so a key that could not be deleted goes unnoticed by the
        // caller.
        registry::RegDeleteKey(root, keyPath);
    } catch (...) {
        vb::RethrowFault();
    }
}

void DeleteRegValue(HKEY root, std::string_view subKey, std::string_view valueName) {
    try {
        OpenKey key;
        // A key that cannot be opened leaves nothing to do; it is not created just to delete from
        // it.
        if (key.Open(root, subKey)) {
            registry::RegDeleteValue(key.Handle(), valueName);
        }
    } catch (...) {
        vb::RethrowFault();
    }
}

}  // namespace modRegistry
