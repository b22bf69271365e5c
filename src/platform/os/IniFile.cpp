/*
 * Reads and edits INI files as lists of text lines, so that comments, blank lines and unknown text
 * survive a change. Each call loads the file afresh and keeps nothing afterwards. Lookups find the
 * section's line range first and then the key inside it; edits change the list and write the whole
 * file back through Save. The editing calls turn a vb::Error into false, while the reading calls
 * let it pass to the caller.
 */
#include "platform/os/IniFile.h"

#include <optional>

#include "platform/os/FileSystem.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace os {
namespace {

using vb::SameText;

std::string Blankless(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

// A file split into lines, with what each line is.
struct IniLines {
    std::vector<std::string> lines;
    std::string eol = "\r\n";
    bool endsWithEol = true;

    // A missing file loads as no lines, so reads fall back to their defaults and a write creates
    // the file.
    static IniLines Load(std::string_view file) {
        IniLines ini;
        std::string bytes;
        if (PathExists(file)) bytes = ReadAllBytes(file);
        // One CR LF anywhere makes CR LF the ending for the whole file, so a file with mixed
        // endings comes out uniform when saved.
        if (bytes.find("\r\n") == std::string::npos && bytes.find('\n') != std::string::npos) ini.eol = "\n";
        // Remembers whether the last line was terminated, because the line list cannot show it:
        // "a=1" and "a=1\n" both load as one line.
        ini.endsWithEol = bytes.empty() || bytes.back() == '\n';
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            std::size_t end = bytes.find('\n', pos);
            std::string line = bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ini.lines.push_back(std::move(line));
            if (end == std::string::npos) break;
            pos = end + 1;
        }
        return ini;
    }

    void Save(std::string_view file) const {
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out += lines[i];
            if (i + 1 < lines.size() || endsWithEol) out += eol;
        }
        WriteAllBytes(file, out);
    }

    // Text after the closing bracket is ignored, so "[ Main ] ; x" is the section "Main". "[]" is
    // a section with an empty name, which still ends the section before it.
    static std::optional<std::string> SectionName(const std::string& line) {
        std::string t = Blankless(line);
        if (t.size() < 2 || t.front() != '[') return std::nullopt;
        auto close = t.find(']');
        if (close == std::string::npos) return std::nullopt;
        return Blankless(t.substr(1, close - 1));
    }

    // Splits at the first "=", so "a = b=c" gives "a" and "b=c". A semicolon marks a comment only
    // at the start of the line; in "k=1 ; x" the value is "1 ; x".
    static std::optional<std::pair<std::string, std::string>> KeyValue(const std::string& line) {
        std::string t = Blankless(line);
        if (t.empty() || t[0] == ';' || t[0] == '[') return std::nullopt;
        auto eq = t.find('=');
        if (eq == std::string::npos) return std::nullopt;
        return std::make_pair(Blankless(t.substr(0, eq)), Blankless(t.substr(eq + 1)));
    }

    // The line range of a section's body [begin, end), or nullopt.
    std::optional<std::pair<std::size_t, std::size_t>> Section(std::string_view section) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto name = SectionName(lines[i]);
            if (!name || !SameText(*name, section)) continue;
            // The body runs to the next header or the end of the file: for the lines "[A]", "x=1",
            // "[B]", section A is [1, 2). When a name occurs twice, only the first section is
            // seen.
            std::size_t end = i + 1;
            while (end < lines.size() && !SectionName(lines[end])) ++end;
            return std::make_pair(i + 1, end);
        }
        return std::nullopt;
    }

    std::optional<std::size_t> KeyLine(std::string_view section, std::string_view key) const {
        auto range = Section(section);
        if (!range) return std::nullopt;
        for (std::size_t i = range->first; i < range->second; ++i)
            if (auto kv = KeyValue(lines[i]); kv && SameText(kv->first, key)) return i;
        return std::nullopt;
    }
};

// Removes one matching pair of quotes, after the blanks outside them are gone, so blanks inside
// the quotes are kept. A lone quote character stays.
std::string Unquoted(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    std::string_view file) {
    IniLines ini = IniLines::Load(file);
    // KeyLine returns only lines that KeyValue could split, so the second parse has a result. A
    // key present with nothing after "=" gives an empty string, not the default.
    if (auto line = ini.KeyLine(section, key)) return Unquoted(IniLines::KeyValue(ini.lines[*line])->second);
    std::string d(defaultValue);
    while (!d.empty() && d.back() == ' ') d.pop_back();
    return d;
}

std::vector<std::string> GetPrivateProfileSectionNames(std::string_view file) {
    std::vector<std::string> out;
    for (const auto& line : IniLines::Load(file).lines)
        if (auto name = IniLines::SectionName(line)) out.push_back(*name);
    return out;
}

std::vector<std::string> GetPrivateProfileKeys(std::string_view section, std::string_view file) {
    IniLines ini = IniLines::Load(file);
    std::vector<std::string> out;
    if (auto range = ini.Section(section))
        for (std::size_t i = range->first; i < range->second; ++i)
            if (auto kv = IniLines::KeyValue(ini.lines[i])) out.push_back(kv->first);
    return out;
}

// Reads leading decimal digits after an optional minus and ignores the rest: "12px" gives 12 and
// "-5" gives -5, while "+5", "-" and "abc" give the default.
long GetPrivateProfileInt(std::string_view section, std::string_view key, long defaultValue, std::string_view file) {
    std::string v = GetPrivateProfileString(section, key, "", file);
    std::size_t n = 0;
    bool negative = !v.empty() && v[0] == '-';
    if (negative) ++n;
    if (n >= v.size() || !std::isdigit(static_cast<unsigned char>(v[n]))) return defaultValue;
    long value = 0;
    while (n < v.size() && std::isdigit(static_cast<unsigned char>(v[n]))) value = value * 10 + (v[n++] - '0');
    return negative ? -value : value;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view file) {
    if (section.empty() || key.empty()) return false;
    try {
        IniLines ini = IniLines::Load(file);
        std::string line = std::string(key) + "=" + std::string(value);
        if (auto at = ini.KeyLine(section, key)) {
            // Replaces the whole line, so the key takes the caller's spelling and any blanks
            // around the old "=" go.
            ini.lines[*at] = line;
        } else if (auto range = ini.Section(section)) {
            // After the section's last entry, before the blank lines that close it.
            std::size_t at = range->second;
            while (at > range->first && Blankless(ini.lines[at - 1]).empty()) --at;
            // With the body "x=1" and a blank line at [1, 3), the position steps back from 3 to 2
            // and the blank line still separates the next section.
            ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
        } else {
            if (!ini.lines.empty() && !ini.endsWithEol) ini.endsWithEol = true;
            ini.lines.push_back("[" + std::string(section) + "]");
            ini.lines.push_back(line);
            // The flag speaks of the last line, which is now the new entry; Save puts an ending
            // between lines whatever it says.
            ini.endsWithEol = true;
        }
        ini.Save(file);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool DeletePrivateProfileKey(std::string_view section, std::string_view key, std::string_view file) {
    try {
        IniLines ini = IniLines::Load(file);
        auto at = ini.KeyLine(section, key);
        // A key that is not there counts as deleted, and the file is not rewritten.
        if (!at) return true;
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(*at));
        ini.Save(file);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool DeletePrivateProfileSection(std::string_view section, std::string_view file) {
    try {
        IniLines ini = IniLines::Load(file);
        auto range = ini.Section(section);
        if (!range) return true;
        // The body begins one line after its header, so first - 1 takes the header out too, along
        // with the comments and blank lines up to the next section.
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(range->first - 1),
                        ini.lines.begin() + static_cast<std::ptrdiff_t>(range->second));
        ini.Save(file);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

}  // namespace os
