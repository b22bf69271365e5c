// The .reg text format: import into and export from the current store.
//
// Text is Windows-1252 bytes. A file that starts with a UTF-16LE or UTF-8 byte-order mark is converted
// first; a character outside Windows-1252 refuses the import, naming its line. In files with the header "Windows Registry Editor
// Version 5.00" the hex(1), hex(2) and hex(7) data are UTF-16LE, as the platform's editor writes them;
// under "REGEDIT4" they are the bytes themselves. Export writes REGEDIT4, so every byte round-trips.
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>

namespace registry {

namespace {

// Run compares both headers with the whole trimmed line, exactly and case-sensitively. Export
// writes only this one, so its hex data are read back byte for byte and never go through the
// UTF-16 conversion in ValueLine.
constexpr std::string_view kRegedit4 = "REGEDIT4";
constexpr std::string_view kRegedit5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kNewLine = "\r\n";
// The width is tested after a byte and its comma are written, so a line may pass it slightly. A
// continuation line starts at 2 and grows by 3 for each byte: after 25 bytes it is 77 wide, which
// exceeds 76, and the backslash then makes it 78.
constexpr std::size_t kHexLineWidth = 76;
// The platform's registry nests keys at most this deep; import refuses a deeper key and export stops there.
constexpr std::size_t kMaxKeyDepth = 512;

// Import accepts either name in any letter case, while export writes only the long one. A root
// that is not in kRoots can be neither imported nor exported.
struct RootName {
    HKEY key;
    std::string_view name;
    std::string_view shortName;
};
constexpr std::array<RootName, 3> kRoots{{
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM"},
}};

// The text of a file written in UTF-16LE or UTF-8 (after its byte-order mark) as Windows-1252, the
// store's code page, line by line. A character without a Windows-1252 form fails the import at its line:
// stored as "?" it would be another value than the file's.
std::string DecodedLines(std::string_view bytes, bool utf16) {
    // Each piece is converted on its own, because a failed conversion of the whole text would not
    // tell which line holds the character. Pieces end at a line feed, as in LogicalLines, so both
    // count lines alike and their error messages agree.
    std::string out;
    out.reserve(utf16 ? bytes.size() / 2 : bytes.size());
    std::size_t line = 1;
    for (std::size_t at = 0; at < bytes.size(); ++line) {
        std::size_t end = at;
        // The search goes in steps of two bytes from the start of a line, so it sees only whole
        // code units. In the bytes 00 0A 00 41 the middle pair looks like a line feed but belongs
        // to two different characters; a plain byte search would cut there.
        if (utf16) {
            while (end + 1 < bytes.size() && !(bytes[end] == '\n' && bytes[end + 1] == '\0')) end += 2;
            end = std::min(end + 2, bytes.size());
        } else {
            end = bytes.find('\n', at);
            end = end == std::string_view::npos ? bytes.size() : end + 1;
        }
        const std::string_view piece = bytes.substr(at, end - at);
        const auto text = utf16 ? vb::FromUtf16Exactly(piece) : vb::FromUtf8Exactly(piece);
        if (!text)
            throw std::runtime_error("Registry text, line " + std::to_string(line) +
                                     ": a character has no form in Windows-1252, the code page the settings are kept in;"
                                     " nothing was imported");
        out += *text;
        at = end;
    }
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Unlike TrimLeft this takes carriage returns as well, so a stray one before the line end hides
// neither a closing bracket nor a continuation backslash.
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

using vb::SameText;

// Answers -1 for anything that is no hexadecimal digit. Callers test for that before they combine
// digits, since a negative value would spoil the bits already gathered.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One logical line of the text: continuation lines of hex data joined, with the number of its first line.
struct Line {
    // Counted from 1 in physical lines. An error in a continued hex list is therefore reported at
    // the line where the value starts, not at the one that holds the bad byte.
    std::size_t number;
    std::string text;
};

std::vector<Line> LogicalLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t number = 0;
    bool continuing = false;
    std::size_t pos = 0;
    // The comparison includes the end of the text, so an empty text still gives one empty line,
    // and a text that ends in a line feed gives an empty last one. The loop ends because pos is
    // set past the end once no line feed is found.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view physical = text.substr(pos, end - pos);
        if (!physical.empty() && physical.back() == '\r') physical.remove_suffix(1);
        pos = end + 1;
        ++number;
        if (continuing) {
            // The indentation of a continuation line is dropped: "hex:01,\" followed by "  02"
            // becomes "hex:01,02".
            lines.back().text.append(TrimLeft(physical));
        } else {
            lines.push_back({number, std::string(physical)});
        }
        // A hex list goes on in the next line after a trailing backslash.
        std::string_view joined = TrimRight(lines.back().text);
        // The test looks at the joined text, so a list can run over many lines. Key lines and
        // comments are excluded: a comment that ends in a backslash must not swallow the value
        // after it.
        continuing = !joined.empty() && joined.back() == '\\' && joined.front() != '[' && joined.front() != ';';
        // Cuts the backslash together with the blanks that followed it, because joined is already
        // trimmed on the right.
        if (continuing) lines.back().text.resize(joined.size() - 1);
    }
    return lines;
}

// The names of a key path as the store resolves them: split at "\\", empty names skipped, folded.
std::vector<std::string> FoldedNames(std::string_view path) {
    // Import compares these lists name by name instead of comparing path texts. With the scope
    // "Software\App", the path "software\\APP\Sub" lies below it, but "Software\App2" does not,
    // although its text begins the same way.
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t end = std::min(path.find('\\', pos), path.size());
        if (end > pos) names.push_back(FoldName(path.substr(pos, end - pos)));
        pos = end + 1;
    }
    return names;
}

std::string_view RootText(HKEY root) {
    for (const RootName& r : kRoots)
        if (r.key == root) return r.name;
    return "?";
}

// Carries out a .reg text line by line against the store. Run decodes the text, checks the header
// and hands each line to KeyLine or ValueLine. KeyLine leaves its key open in current_, and the
// value lines after it write there until the next key line. A fault throws with the line number,
// and changes already made stay in the caller's transaction, so an Importer must run inside one.
class Importer {
public:
    // A null scope lets the text reach every root in kRoots. The scope is kept by pointer and must
    // outlive the importer; its names are folded once here because each key line is compared with
    // them.
    Importer(Store& store, const KeyScope* below) : store_(store), below_(below) {
        if (below_) belowNames_ = FoldedNames(below_->subKey);
    }
    // Closes the last key of the text, and also the open key when a line throws.
    ~Importer() { CloseCurrent(); }
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;

    void Run(std::string_view text) {
        // Must live as long as the loop below, because text is pointed at it after a conversion.
        std::string decoded;
        if (text.starts_with("\xFF\xFE")) {
            decoded = DecodedLines(text.substr(2), true);
            text = decoded;
        } else if (text.starts_with("\xEF\xBB\xBF")) {
            decoded = DecodedLines(text.substr(3), false);
            text = decoded;
        }
        bool header = false;
        for (const Line& line : LogicalLines(text)) {
            number_ = line.number;
            std::string_view s = TrimRight(TrimLeft(line.text));
            if (s.empty()) continue;
            // The first line that is not blank must be the header, so even a comment before it is
            // refused.
            if (!header) {
                if (s == kRegedit5) {
                    unicode_ = true;
                } else if (s != kRegedit4) {
                    Fail("the text does not start with \"" + std::string(kRegedit4) + "\" or \"" +
                         std::string(kRegedit5) + "\"");
                }
                header = true;
                continue;
            }
            if (s.front() == ';') continue;
            if (s.front() == '[') {
                KeyLine(s);
            } else if (s.front() == '"' || s.front() == '@') {
                ValueLine(s);
            } else {
                Fail("neither a key in brackets nor a value");
            }
        }
        // Reached with no header only when every line was blank, since any other first line has
        // failed above.
        if (!header) Fail("the text is empty");
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const {
        throw std::runtime_error("Registry text, line " + std::to_string(number_) + ": " + reason);
    }

    void Check(long rc, const std::string& what) const {
        if (rc != ERROR_SUCCESS) Fail("cannot " + what + " (error " + std::to_string(rc) + ")");
    }

    void CloseCurrent() {
        if (current_) store_.CloseKey(current_);
        current_ = 0;
    }

    void KeyLine(std::string_view s) {
        // Done before the line is examined, so values can never land in the key of an earlier
        // section.
        CloseCurrent();
        // Searches from the right, so a key name may itself contain "]". Without any bracket the
        // result is npos, which fails the comparison below too.
        std::size_t close = s.rfind(']');
        if (close != s.size() - 1) Fail("a key line must end with \"]\"");
        std::string_view path = s.substr(1, close - 1);
        bool remove = !path.empty() && path.front() == '-';
        if (remove) path.remove_prefix(1);
        std::size_t slash = path.find('\\');
        std::string_view rootName = path.substr(0, slash);
        std::string_view subKey = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        std::optional<HKEY> root;
        for (const RootName& r : kRoots)
            if (SameText(rootName, r.name) || SameText(rootName, r.shortName)) root = r.key;
        if (!root) Fail("unknown root key \"" + std::string(rootName) + "\"");
        // Counts the starts of names, not the backslashes, so doubled or trailing ones do not add
        // to the depth: "A\\B\" counts as 2.
        std::size_t depth = 0;
        for (std::size_t at = 0; at <= subKey.size(); ++at) {
            const bool named = at < subKey.size() && subKey[at] != '\\';
            if (named && (at == 0 || subKey[at - 1] == '\\')) ++depth;
        }
        if (depth > kMaxKeyDepth) Fail("the key is nested deeper than " + std::to_string(kMaxKeyDepth) + " levels");
        if (below_) {
            // the key as the store will resolve it, not as the line spells it
            const std::vector<std::string> names = FoldedNames(subKey);
            // The scope key itself passes as well as the keys below it. The size is tested before
            // std::equal, which would otherwise read past the end of a shorter list.
            if (*root != below_->root || names.size() < belowNames_.size() ||
                !std::equal(belowNames_.begin(), belowNames_.end(), names.begin()))
                Fail("the key \"" + std::string(path) + "\" is not below the settings root " +
                     std::string(RootText(below_->root)) + "\\" + below_->subKey);
        }
        // After a deletion no key is open, and this flag makes a following value line fail with
        // the fitting message.
        deleted_ = remove;
        if (remove) {
            long rc = store_.DeleteKey(*root, subKey, true);
            // A key that does not exist counts as deleted, so the same text can be imported again.
            if (rc != ERROR_FILE_NOT_FOUND) Check(rc, "delete the key");
        } else {
            Check(store_.CreateKey(*root, subKey, current_), "create the key");
        }
    }

    // A quoted text starting at s[pos] ('"'); pos ends after the closing quote.
    std::string Quoted(std::string_view s, std::size_t& pos) const {
        // Undoes the escaping of QuotedText: "C:\\Temp" in the file becomes C:\Temp. Only a
        // backslash and a quote may follow a backslash, so a path written with single backslashes
        // is refused instead of being silently changed.
        std::string out;
        for (++pos; pos < s.size(); ++pos) {
            char c = s[pos];
            if (c == '"') {
                ++pos;
                return out;
            }
            if (c == '\\') {
                if (pos + 1 >= s.size() || (s[pos + 1] != '\\' && s[pos + 1] != '"'))
                    Fail("a backslash in quotes must be followed by \\ or \"");
                c = s[++pos];
            }
            out.push_back(c);
        }
        Fail("a closing quote is missing");
    }

    // Reads pairs of digits separated by commas, with blanks allowed around them; "0d, 0A" gives
    // the bytes 13 and 10. An empty list gives empty data, which is what AppendHex writes for a
    // value without data. A comma at the very end is an error, as it suggests a list that was cut
    // off.
    std::string HexBytes(std::string_view list) const {
        std::string out;
        list = TrimLeft(list);
        while (!list.empty()) {
            std::size_t comma = list.find(',');
            std::string_view item = TrimRight(TrimLeft(list.substr(0, comma)));
            if (item.size() != 2 || HexDigit(item[0]) < 0 || HexDigit(item[1]) < 0)
                Fail("\"" + std::string(item) + "\" is not a hexadecimal byte");
            out.push_back(static_cast<char>(HexDigit(item[0]) * 16 + HexDigit(item[1])));
            if (comma == std::string_view::npos) break;
            list = TrimLeft(list.substr(comma + 1));
            if (list.empty()) Fail("a byte is missing after the last comma");
        }
        return out;
    }

    void ValueLine(std::string_view s) {
        // Tested before current_, which is 0 after a deletion too; the other order would report a
        // value before any key.
        if (deleted_) Fail("a value below a key that is being deleted");
        if (!current_) Fail("a value before any key");
        std::size_t pos = 0;
        std::string name;
        if (s.front() == '@') {
            // The unnamed value keeps an empty name, which is also how AppendValue recognises it.
            pos = 1;
        } else {
            name = Quoted(s, pos);
        }
        std::string_view rest = TrimLeft(s.substr(pos));
        if (rest.empty() || rest.front() != '=') Fail("\"=\" is missing after the value name");
        rest = TrimLeft(rest.substr(1));
        if (rest == "-") {
            // Deleting a value that is not there is no error, as with keys.
            long rc = store_.DeleteValue(current_, name);
            if (rc != ERROR_FILE_NOT_FOUND) Check(rc, "delete the value");
            return;
        }
        DWORD type = REG_SZ;
        std::string data;
        if (!rest.empty() && rest.front() == '"') {
            pos = 0;
            data = Quoted(rest, pos);
            // The line was trimmed before it came here, so blanks at its end do not count as text.
            if (pos != rest.size()) Fail("text after the closing quote");
            // The store keeps texts with their terminating zero byte. AppendValue expects it and
            // would write the value as hex(1) without it.
            data.push_back('\0');
        } else if (SameText(rest.substr(0, 6), "dword:")) {
            std::string_view digits = rest.substr(6);
            if (digits.empty() || digits.size() > 8) Fail("a dword needs one to eight hexadecimal digits");
            // The limit of eight digits keeps the shifts below within 32 bits. Fewer digits are
            // filled with zeros on the left: "dword:1f" is 31.
            std::uint32_t n = 0;
            for (char c : digits) {
                if (HexDigit(c) < 0) Fail("\"" + std::string(digits) + "\" is not a hexadecimal dword");
                n = n << 4 | static_cast<std::uint32_t>(HexDigit(c));
            }
            type = REG_DWORD;
            // Lowest byte first, whatever the machine's byte order: 31 is stored as 1F 00 00 00.
            // AppendValue reads the bytes back in the same order.
            for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>(n >> (8 * i) & 0xFF));
        } else if (SameText(rest.substr(0, 3), "hex")) {
            rest.remove_prefix(3);
            type = REG_BINARY;
            if (!rest.empty() && rest.front() == '(') {
                std::size_t close = rest.find(')');
                // Without a closing parenthesis the code is taken as empty, so that the check
                // below refuses the line before close is used to cut the text.
                std::string_view code = rest.substr(1, close == std::string_view::npos ? 0 : close - 1);
                if (close == std::string_view::npos || code.empty() || code.size() > 8)
                    Fail("a type code in hex(...) is malformed");
                // The type is written in hexadecimal and need not be a known one: "hex(b)" is type
                // 11. Like a dword it has at most eight digits and cannot overflow.
                type = 0;
                for (char c : code) {
                    if (HexDigit(c) < 0) Fail("a type code in hex(...) is malformed");
                    type = type << 4 | static_cast<DWORD>(HexDigit(c));
                }
                rest.remove_prefix(close + 1);
            }
            if (rest.empty() || rest.front() != ':') Fail("\":\" is missing after hex");
            data = HexBytes(rest.substr(1));
            // Only the three text types are converted; binary data and other types keep their
            // bytes. Quoted texts need no conversion, since Run has already brought the whole text
            // to Windows-1252.
            if (unicode_ && (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ)) {
                if (data.size() % 2) Fail("UTF-16 text data have an odd number of bytes");
                const auto text = vb::FromUtf16Exactly(data);
                if (!text)
                    Fail("the text data hold a character that has no form in Windows-1252, the code page the settings are"
                         " kept in; nothing was imported");
                data = *text;
            }
        } else {
            Fail("unknown value data \"" + std::string(rest) + "\"");
        }
        Check(store_.SetValue(current_, name, type, data), "write the value");
    }

    Store& store_;
    const KeyScope* below_;
    std::vector<std::string> belowNames_;
    // Zero means that no key is open. The importer owns the handle and gives it back through
    // CloseCurrent.
    HKEY current_ = 0;
    bool unicode_ = false;
    bool deleted_ = false;
    std::size_t number_ = 0;
};

// Text quoted for a .reg line; names and texts with line breaks cannot be written there.
std::string QuotedText(std::string_view text, std::string_view what) {
    // Import splits the text at line feeds before it looks at quotes, so a line break inside
    // quotes would end the value early.
    if (text.find_first_of("\r\n") != std::string_view::npos)
        throw std::runtime_error("Registry text: " + std::string(what) + " holds a line break and cannot be exported");
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// The caller passes the length already written to the line, so that the first line wraps at the
// same width as the others. After "a"=hex: the count starts at 8 and passes 76 after 23 bytes.
void AppendHex(std::string& out, std::size_t lineLength, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
        lineLength += 2;
        // The last byte gets neither comma nor line break; HexBytes would refuse a list that ends
        // in a comma.
        if (i + 1 < bytes.size()) {
            out.push_back(',');
            ++lineLength;
            if (lineLength > kHexLineWidth) {
                out.append("\\").append(kNewLine).append("  ");
                lineLength = 2;
            }
        }
    }
}

void AppendValue(std::string& out, const Store::Value& v) {
    // The text already holds earlier values, so the length of this line is measured from here.
    std::size_t start = out.size();
    out.append(v.name.empty() ? "@" : QuotedText(v.name, "the value name \"" + v.name + "\""));
    out.push_back('=');
    std::string_view data = v.data;
    // The quoted form suits only a text that ends in a zero byte and has no other zero byte or
    // line break. Anything else is written as hex(1), so a text without its terminator, or one of
    // several lines, comes back with exactly the same bytes. The view of the three characters
    // needs its explicit length, since it would otherwise stop at the zero.
    bool plainText = v.type == REG_SZ && !data.empty() && data.back() == '\0' &&
                     data.substr(0, data.size() - 1).find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
    if (plainText) {
        out.append(QuotedText(data.substr(0, data.size() - 1), "a text value"));
    } else if (v.type == REG_DWORD && data.size() == 4) {
        std::uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(data[static_cast<std::size_t>(i)]);
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(n));
        out.append("dword:").append(digits);
    } else {
        if (v.type == REG_BINARY) {
            out.append("hex:");
        } else {
            // The longest code, "hex(ffffffff):", takes 14 characters and the terminator, so it
            // fits.
            char code[16];
            std::snprintf(code, sizeof code, "hex(%x):", static_cast<unsigned>(v.type));
            out.append(code);
        }
        AppendHex(out, out.size() - start, data);
    }
    out.append(kNewLine);
}

// Visits the key and everything below it, depth first in the store's order of names, with each key's
// values. The keys still to visit are kept in a list rather than on the call stack: a deep tree costs
// memory, not stack.
using KeyVisit = std::function<void(const std::string& path, const std::vector<Store::Value>& values)>;
// The handle top stays the caller's to close. Handles opened here are closed either by Closer, for
// the key being visited, or by closeAll, for those still waiting when something throws.
void ExportKey(Store& store, HKEY top, const std::string& topPath, const KeyVisit& visit) {
    struct Pending {
        HKEY key;
        std::string path;
        std::size_t depth;
    };
    // The depth is the number of backslashes in the path, so a root has depth 0 and an export that
    // starts lower down is still measured from the root.
    std::vector<Pending> pending{{top, topPath, static_cast<std::size_t>(std::count(topPath.begin(), topPath.end(), '\\'))}};
    auto closeAll = [&] {
        for (const auto& p : pending)
            if (p.key != top) store.CloseKey(p.key);
    };
    try {
        while (!pending.empty()) {
            // Taken off the list before anything can throw, so that Closer alone owns its handle
            // and closeAll does not close it a second time.
            Pending at = std::move(pending.back());
            pending.pop_back();
            struct Closer {
                Store& store;
                HKEY key, top;
                ~Closer() {
                    if (key != top) store.CloseKey(key);
                }
            } closer{store, at.key, top};
            std::vector<Store::Value> values;
            if (store.ListValues(at.key, values) != ERROR_SUCCESS)
                throw std::runtime_error("Registry text: cannot read " + at.path);
            visit(at.path, values);
            std::vector<std::string> subkeys;
            if (store.ListSubkeys(at.key, subkeys) != ERROR_SUCCESS)
                throw std::runtime_error("Registry text: cannot read " + at.path);
            // A key at the deepest level is exported itself; only keys below it stop the export,
            // with an error rather than a text that silently lacks them.
            if (!subkeys.empty() && at.depth >= kMaxKeyDepth)
                throw std::runtime_error("Registry text: the keys below " + at.path + " are nested deeper than " +
                                         std::to_string(kMaxKeyDepth) + " levels and cannot be exported");
            // pushed in reverse, so that the first name is written first
            for (auto name = subkeys.rbegin(); name != subkeys.rend(); ++name) {
                if (name->find_first_of("\r\n") != std::string::npos)
                    throw std::runtime_error("Registry text: a key name below " + at.path +
                                             " holds a line break and cannot be exported");
                HKEY child = 0;
                if (store.OpenKey(at.key, *name, child) != ERROR_SUCCESS)
                    throw std::runtime_error("Registry text: cannot read " + at.path);
                pending.push_back({child, at.path + "\\" + *name, at.depth + 1});
            }
        }
    } catch (...) {
        closeAll();
        throw;
    }
}

}  // namespace

void ImportRegText(std::string_view text, const KeyScope* below) {
    Transaction transaction;
    {
        Importer importer(*CurrentStore(), below);
        importer.Run(text);
    }
    transaction.Commit();
}

StoreEntries EntriesOfStore() {
    auto store = CurrentStore();
    StoreEntries entries;
    for (const RootName& r : kRoots)
        ExportKey(*store, r.key, std::string(r.name), [&](const std::string& path, const std::vector<Store::Value>& values) {
            // Creates the entry even for a key without values, so that empty keys appear in the
            // result.
            auto& key = entries[path];
            for (const auto& v : values) {
                std::string line;
                AppendValue(line, v);
                // AppendValue ends the line with CR LF, which an entry does not carry.
                line.resize(line.size() - std::string_view(kNewLine).size());
                key.emplace(v.name, std::move(line));
            }
        });
    return entries;
}

std::string ExportRegText(HKEY root, std::string_view subKey) {
    auto store = CurrentStore();
    std::string out(kRegedit4);
    out.append(kNewLine).append(kNewLine);
    const RootName* rootName = nullptr;
    for (const RootName& r : kRoots)
        if (r.key == root) rootName = &r;
    if (!rootName) throw std::runtime_error("Registry text: unknown root key");
    // The path with the names as stored (the caller may have spelt them in another case).
    std::string path(rootName->name);
    HKEY key = root;
    std::size_t pos = 0;
    // Goes down one name at a time, because the stored spelling of each name must be looked up
    // among its parent's subkeys. Empty names are skipped, as in FoldedNames.
    while (pos < subKey.size()) {
        std::size_t end = std::min(subKey.find('\\', pos), subKey.size());
        std::string_view part = subKey.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) continue;
        std::vector<std::string> names;
        store->ListSubkeys(key, names);
        std::string fold = FoldName(part);
        auto stored = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return FoldName(n) == fold; });
        HKEY child = 0;
        long rc = stored == names.end() ? ERROR_FILE_NOT_FOUND : store->OpenKey(key, *stored, child);
        // The parent is closed only after the child has been opened from it, and a root handle is
        // never closed. At each step at most one opened key is held.
        if (key != root) store->CloseKey(key);
        // A key that is missing or cannot be opened gives just the header and an empty line, which
        // imports as a text without changes.
        if (rc != ERROR_SUCCESS) return out;  // nothing to export
        key = child;
        path.append("\\").append(*stored);
    }
    try {
        ExportKey(*store, key, path, [&](const std::string& at, const std::vector<Store::Value>& values) {
            out.append("[").append(at).append("]").append(kNewLine);
            for (const auto& v : values) AppendValue(out, v);
            out.append(kNewLine);
        });
    } catch (...) {
        // ExportKey does not close the key it was given, so it is closed here before the error
        // goes on.
        if (key != root) store->CloseKey(key);
        throw;
    }
    if (key != root) store->CloseKey(key);
    return out;
}

}  // namespace registry
