#include "platform/os/SaveJournal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/FileRead.h"

namespace os {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "QorvexPlim save journal 1\n";
constexpr std::string_view kEnd = "end ";

// A path on one field: the bytes that end a field or a line, and the escape itself, as %XX.
std::string Escaped(std::string_view path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescaped(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= field.size() ||
            std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16).ptr != field.data() + i + 3)
            return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string StampText(const FileStamp& stamp) {
    return stamp.exists ? std::to_string(stamp.size) + ":" + Hex(stamp.hash) : "-";
}

std::optional<FileStamp> StampFrom(std::string_view text) {
    if (text == "-") return FileStamp{};
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    FileStamp stamp;
    stamp.exists = true;
    const auto size = std::from_chars(text.data(), text.data() + colon, stamp.size);
    const auto hash = std::from_chars(text.data() + colon + 1, text.data() + text.size(), stamp.hash, 16);
    if (size.ptr != text.data() + colon || hash.ptr != text.data() + text.size() || colon + 17 != text.size())
        return std::nullopt;
    return stamp;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (std::size_t at = 0;;) {
        const auto tab = line.find('\t', at);
        out.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
        if (tab == std::string_view::npos) return out;
        at = tab + 1;
    }
}

// A path as a journal in `folder` writes it: from that folder (one on another branch of the tree as
// well, through ".."), and back.
std::string Written(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.empty()) return path;
    const std::string relative = fs::path(path).lexically_relative(folder).string();
    return relative.empty() ? path : relative;
}

std::string Read(std::string path, const std::string& folder) {
    if (folder.empty() || path.empty() || fs::path(path).is_absolute()) return path;
    return (fs::path(folder) / path).lexically_normal().string();
}

// One line of a journal's body into `journal`; false for a line no journal holds.
bool TakeLine(std::string_view line, const std::string& folder, SaveJournal& journal) {
    const auto space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (word == "generation")
        return std::from_chars(rest.data(), rest.data() + rest.size(), journal.generation).ptr == rest.data() + rest.size();
    if (word == "copy") {
        auto copy = Unescaped(rest);
        if (!copy || copy->empty()) return false;
        journal.copies.push_back(Read(std::move(*copy), folder));
        return true;
    }
    if (word == "instead") {
        auto standsFor = Unescaped(rest);
        if (!standsFor || standsFor->empty()) return false;
        journal.insteadOf.push_back(Read(std::move(*standsFor), folder));
        return true;
    }
    if (word == "file") {
        const auto fields = Fields(rest);
        if (fields.size() != 4) return false;
        auto target = Unescaped(fields[0]);
        auto temp = Unescaped(fields[1]);
        const auto from = StampFrom(fields[2]);
        const auto to = StampFrom(fields[3]);
        if (!target || target->empty() || !temp || !from || !to) return false;
        journal.entries.push_back({Read(std::move(*target), folder), Read(std::move(*temp), folder), *from, *to});
        return true;
    }
    return false;
}

// Could `tail`, the last line of a text cut short as it was written, begin a line of a journal?
bool BeginsALine(std::string_view tail) {
    for (const std::string_view word : {"generation ", "copy ", "instead ", "file ", "end "}) {
        const std::size_t n = std::min(tail.size(), word.size());
        if (tail.substr(0, n) == word.substr(0, n)) return true;
    }
    return false;
}

enum class TextKind { kWhole, kCutShort, kDamaged };

TextKind ParseText(std::string_view text, const std::string& folder, SaveJournal& journal) {
    journal = SaveJournal{};
    journal.generation = 0;
    // a text cut short as it was written: the start of the header, or whole lines and the start of one
    if (text.size() < kHeader.size()) return kHeader.substr(0, text.size()) == text ? TextKind::kCutShort : TextKind::kDamaged;
    if (text.substr(0, kHeader.size()) != kHeader) return TextKind::kDamaged;
    const auto lastEnd = text.empty() || text.back() != '\n' ? std::string_view::npos : text.rfind('\n', text.size() - 2);
    const std::string_view last = lastEnd == std::string_view::npos ? std::string_view() : text.substr(lastEnd + 1, text.size() - lastEnd - 2);
    const bool sealed = last.substr(0, kEnd.size()) == kEnd && StampFrom(last.substr(kEnd.size()));
    const std::string_view body = sealed ? text.substr(0, lastEnd + 1) : text;
    if (sealed && !(*StampFrom(last.substr(kEnd.size())) == StampOf(body))) return TextKind::kDamaged;
    std::size_t at = kHeader.size();
    while (at < body.size()) {
        const auto end = body.find('\n', at);
        if (end == std::string_view::npos) {
            // the last line of a text without its seal
            return BeginsALine(body.substr(at)) ? TextKind::kCutShort : TextKind::kDamaged;
        }
        if (!TakeLine(body.substr(at, end - at), folder, journal)) return TextKind::kDamaged;
        at = end + 1;
    }
    if (!sealed) return TextKind::kCutShort;
    return journal.generation < 1 ? TextKind::kDamaged : TextKind::kWhole;
}

}  // namespace

std::string JournalOf(const std::string& file) { return file + std::string(kJournalSuffix); }

std::string FileOfJournal(const std::string& journal) {
    return journal.ends_with(kJournalSuffix) ? journal.substr(0, journal.size() - kJournalSuffix.size()) : std::string();
}

std::string FolderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string FormatJournal(const SaveJournal& journal, const std::string& folder) {
    std::string text(kHeader);
    text += "generation " + std::to_string(journal.generation) + "\n";
    for (const auto& copy : journal.copies) text += "copy " + Escaped(Written(copy, folder)) + "\n";
    for (const auto& standsFor : journal.insteadOf) text += "instead " + Escaped(Written(standsFor, folder)) + "\n";
    for (const auto& e : journal.entries)
        text += "file " + Escaped(Written(e.target, folder)) + "\t" + Escaped(Written(e.temp, folder)) + "\t" +
                StampText(e.from) + "\t" + StampText(e.to) + "\n";
    // The last line seals the rest: a journal cut short while it was written has none that fits.
    text += std::string(kEnd) + StampText(StampOf(text)) + "\n";
    return text;
}

std::optional<SaveJournal> ParseJournal(std::string_view text, const std::string& folder) {
    SaveJournal journal;
    if (ParseText(text, folder, journal) != TextKind::kWhole) return std::nullopt;
    return journal;
}

std::size_t JournalLimit(std::size_t members) {
    // Each file a save replaces takes one line of two paths, each at most three times PATH_MAX long
    // once escaped, and each project one copy line; whatever a save of a group of projects adds is
    // within the floor.
    constexpr std::size_t kLine = 6 * PATH_MAX + 64;
    constexpr std::size_t kFloor = std::size_t{1} << 20;
    return kFloor + (members + 2) * 2 * kLine;
}

JournalFound LookAtJournal(const std::string& path, std::size_t limit) {
    JournalFound found;
    const auto refuse = [&](std::string why) {
        found.kind = JournalFound::kRefused;
        found.refusal = std::move(why);
        return found;
    };
    struct ::stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return found;
        return refuse(std::string("it cannot be looked at: ") + std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return refuse(S_ISLNK(st.st_mode) ? "it is a symbolic link, not a file" : "it is not a file");
    if (st.st_uid != ::geteuid()) return refuse("it belongs to another user (user " + std::to_string(st.st_uid) + ")");
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return refuse("other users may write it");
    if (static_cast<std::uint64_t>(st.st_size) > limit)
        return refuse("it is larger (" + std::to_string(st.st_size) + " bytes) than a save of this project writes");
    std::string text;
    if (const auto refused = ReadRegularFile(path, limit, text)) return refuse("it cannot be read: " + refused->reason);
    switch (ParseText(text, FolderOf(path), found.journal)) {
        case TextKind::kWhole: found.kind = JournalFound::kWhole; break;
        case TextKind::kCutShort: found.kind = JournalFound::kCutShort; break;
        case TextKind::kDamaged: return refuse("it is damaged: its last line does not seal the rest");
    }
    return found;
}

}  // namespace os
