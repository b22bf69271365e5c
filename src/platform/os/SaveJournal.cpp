#include "platform/os/SaveJournal.h"

#include <charconv>
#include <cstdio>

namespace os {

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

}  // namespace

std::string JournalOf(const std::string& file) { return file + ".qpjournal~"; }

std::string FormatJournal(const SaveJournal& journal) {
    std::string text(kHeader);
    text += "generation " + std::to_string(journal.generation) + "\n";
    for (const auto& copy : journal.copies) text += "copy " + Escaped(copy) + "\n";
    for (const auto& e : journal.entries)
        text += "file " + Escaped(e.target) + "\t" + Escaped(e.temp) + "\t" + StampText(e.from) + "\t" +
                StampText(e.to) + "\n";
    // The last line seals the rest: a journal cut short while it was written has none that fits.
    text += std::string(kEnd) + StampText(StampOf(text)) + "\n";
    return text;
}

std::optional<SaveJournal> ParseJournal(std::string_view text) {
    if (text.substr(0, kHeader.size()) != kHeader || text.empty() || text.back() != '\n') return std::nullopt;
    const auto last = text.rfind('\n', text.size() - 2);
    if (last == std::string_view::npos) return std::nullopt;
    const std::string_view body = text.substr(0, last + 1);
    const std::string_view seal = text.substr(last + 1, text.size() - last - 2);
    if (seal.substr(0, kEnd.size()) != kEnd) return std::nullopt;
    const auto sealed = StampFrom(seal.substr(kEnd.size()));
    if (!sealed || !(*sealed == StampOf(body))) return std::nullopt;
    SaveJournal journal;
    journal.generation = 0;
    std::size_t at = kHeader.size();
    while (at < body.size()) {
        const auto end = body.find('\n', at);
        const std::string_view line = body.substr(at, end - at);
        at = end + 1;
        const auto space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (word == "generation") {
            if (std::from_chars(rest.data(), rest.data() + rest.size(), journal.generation).ptr != rest.data() + rest.size())
                return std::nullopt;
        } else if (word == "copy") {
            auto copy = Unescaped(rest);
            if (!copy) return std::nullopt;
            journal.copies.push_back(std::move(*copy));
        } else if (word == "file") {
            const auto fields = Fields(rest);
            if (fields.size() != 4) return std::nullopt;
            auto target = Unescaped(fields[0]);
            auto temp = Unescaped(fields[1]);
            const auto from = StampFrom(fields[2]);
            const auto to = StampFrom(fields[3]);
            if (!target || !temp || !from || !to) return std::nullopt;
            journal.entries.push_back({std::move(*target), std::move(*temp), *from, *to});
        } else {
            return std::nullopt;
        }
    }
    if (journal.generation < 1) return std::nullopt;
    return journal;
}

}  // namespace os
