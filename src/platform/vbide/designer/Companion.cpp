/*
 * Reads and writes the records of a companion file and the references that point at them. A
 * reference is a quoted file name, a colon and a hexadecimal offset; ParseReference takes it
 * apart, FormatReference and WithOffset spell it. ReadString and StringRecord share one record
 * layout, ReadText and TextRecord another, so each pair has to change together. Rebuild lays
 * records out afresh and returns their new offsets in the order of the items, for the references
 * to be rewritten with.
 */
#include "platform/vbide/designer/Companion.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "platform/vb/Strings.h"

namespace vbide::designer_Companion {

namespace {

// The lowest byte comes first. Reading through unsigned char keeps bytes from 0x80 up from turning
// negative. The bounds are the caller's task: four bytes must remain from `at`.
std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::string Hex(std::uint32_t n, std::size_t width) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // The loop runs at least once, so 0 gets a digit. A number wider than `width` is not cut:
    // 0x12345 at width 4 is "12345".
    do {
        out.insert(out.begin(), kDigits[n & 0xF]);
        n >>= 4;
    } while (n != 0);
    if (out.size() < width) out.insert(0, width - out.size(), '0');
    return out;
}

}  // namespace

// `$"Form1.frx":01A4` gives string = true, file Form1.frx, digitsAt 13, digitsLength 4 and offset
// 420. The digits must run to the end of the value; even a trailing blank makes it no reference.
std::optional<Reference> ParseReference(std::string_view value) {
    Reference r;
    std::size_t at = 0;
    if (!value.empty() && value[0] == '$') {
        r.string = true;
        at = 1;
    }
    if (at >= value.size() || value[at] != '"') return std::nullopt;
    const std::size_t close = value.find('"', at + 1);
    if (close == std::string_view::npos || close == at + 1 || close + 1 >= value.size() || value[close + 1] != ':')
        return std::nullopt;
    r.file = std::string(value.substr(at + 1, close - at - 1));
    r.digitsAt = close + 2;
    const std::string_view digits = value.substr(r.digitsAt);
    // the offset is a 32-bit number in hexadecimal: at most 8 digits
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    for (char c : digits) {
        std::uint32_t d;
        if (c >= '0' && c <= '9') d = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F') d = static_cast<std::uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') d = static_cast<std::uint32_t>(c - 'a' + 10);
        else return std::nullopt;
        r.offset = r.offset << 4 | d;
    }
    r.digitsLength = digits.size();
    return r;
}

std::string FormatReference(bool string, std::string_view file, std::uint32_t offset, std::size_t width) {
    return std::string(string ? "$\"" : "\"") + std::string(file) + "\":" + Hex(offset, std::max<std::size_t>(width, 4));
}

// `reference` must have been parsed from this same `value`, as its positions are used unchecked.
// The digit count is kept where the number fits: 00FC becomes 0100, but 10000 takes five digits.
std::string WithOffset(std::string_view value, const Reference& reference, std::uint32_t offset) {
    std::string out(value.substr(0, reference.digitsAt));
    out += Hex(offset, reference.digitsLength);
    out += value.substr(reference.digitsAt + reference.digitsLength);
    return out;
}

bool UsesTextRecord(std::string_view progId, std::string_view property) {
    // The IDE writes a multi-line TextBox's text as `"File.frx":OFFSET`, every other long text with `$`.
    return vb::StrComp(progId, "VB.TextBox", vb::CompareMethod::Text) == 0 &&
           vb::StrComp(property, "Text", vb::CompareMethod::Text) == 0;
}

std::optional<std::string> ReadString(std::string_view bytes, std::uint32_t offset) {
    // The first test keeps the subtraction from wrapping below zero; likewise the length is
    // compared with what remains, not added to the offset.
    if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
    const std::size_t length = Read32(bytes, offset);
    if (length > bytes.size() - offset - 4) return std::nullopt;
    return std::string(bytes.substr(offset + 4, length));
}

std::optional<std::string> ReadText(std::string_view bytes, std::uint32_t offset) {
    if (offset >= bytes.size()) return std::nullopt;
    std::size_t at = offset + 1;
    std::size_t length = static_cast<unsigned char>(bytes[offset]);
    // 0xFF is no length but the mark that a two-byte length follows, low byte first.
    if (length == 0xFF) {
        if (bytes.size() - at < 2) return std::nullopt;
        length = static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
                 static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
        at += 2;
    }
    if (length > bytes.size() - at) return std::nullopt;
    return std::string(bytes.substr(at, length));
}

std::string StringRecord(std::string_view text) {
    const auto n = static_cast<std::uint32_t>(text.size());
    std::string out{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n >> 16 & 0xFF),
                    static_cast<char>(n >> 24 & 0xFF)};
    out += text;
    return out;
}

std::optional<std::string> TextRecord(std::string_view text) {
    std::string out;
    // A text of 255 bytes already needs the long form, as its one-byte length would read as the
    // mark. 300 bytes start with FF 2C 01.
    if (text.size() < 0xFF) {
        out += static_cast<char>(text.size());
    } else if (text.size() <= kMaxTextRecord) {
        out += static_cast<char>(0xFF);
        out += static_cast<char>(text.size() & 0xFF);
        out += static_cast<char>(text.size() >> 8 & 0xFF);
    } else {
        return std::nullopt;
    }
    out += text;
    return out;
}

// An item with `bytes` is written from them; one without is copied from its `old` offset.
// `boundaries` should name the offsets of the old records: a non-string record is copied up to the
// next one, so a missing offset would pull in the neighbour's bytes. A failure on one item gives
// no result at all.
std::optional<Rebuilt> Rebuild(std::string_view old, std::vector<std::uint32_t> boundaries,
                               const std::vector<Item>& items) {
    std::sort(boundaries.begin(), boundaries.end());
    // The old bytes of the record at `offset`: a string record its own length, another record up to
    // the next offset a reference named.
    auto extent = [&](std::uint32_t offset, bool string) -> std::optional<std::string_view> {
        if (offset >= old.size()) return std::nullopt;
        // With 100 old bytes and boundaries 0, 40 and 70, the record at 40 ends at 70 and the one
        // at 70 ends at 100. A string record of length 10 at 40 takes 14 bytes, and what follows
        // it in the gap is left out.
        const auto next = std::upper_bound(boundaries.begin(), boundaries.end(), offset);
        const std::size_t end = next == boundaries.end() ? old.size() : std::min<std::size_t>(*next, old.size());
        if (!string) return old.substr(offset, end - offset);
        if (end - offset < 4) return std::nullopt;
        const std::size_t length = Read32(old, offset);
        if (length > end - offset - 4) return std::nullopt;
        return old.substr(offset, 4 + length);
    };
    // The order of the records: old ones by their offsets, a new one just before the old one the next
    // item names.
    constexpr std::uint64_t kAtEnd = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::tuple<std::uint64_t, int, std::size_t>> order;
    std::uint64_t anchor = kAtEnd;
    std::vector<std::uint64_t> anchors(items.size());
    // Walking backwards lets an item see the old offset of the nearest later item that has one.
    // New items after the last such item keep kAtEnd, which is above any 32-bit offset, and go
    // last.
    for (std::size_t i = items.size(); i-- > 0;) {
        anchors[i] = anchor;
        if (items[i].old) anchor = *items[i].old;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Rank 0 puts a new record before the old one at the same offset, and the index keeps the
        // items' order on a tie. For old 40, new, old 0 the order is new, 0, 40.
        if (items[i].old) order.emplace_back(*items[i].old, 1, i);
        else order.emplace_back(anchors[i], 0, i);
    }
    std::sort(order.begin(), order.end());
    Rebuilt out;
    out.offsets.resize(items.size());
    std::map<std::uint32_t, std::uint32_t> kept;  // old offset -> new offset of a record copied as it was
    for (const auto& [key, rank, i] : order) {
        (void)key;
        (void)rank;
        const Item& item = items[i];
        // A record's start has to fit the 32-bit offset of a reference.
        if (out.bytes.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        const auto here = static_cast<std::uint32_t>(out.bytes.size());
        // This record is not entered in `kept`, so another item with the same old offset still
        // gets the old bytes.
        if (item.bytes) {  // a record written anew (its old one, if any, goes)
            out.offsets[i] = here;
            out.bytes += *item.bytes;
            continue;
        }
        if (!item.old) return std::nullopt;
        // Items that share an old offset share one copy; the first in order decides by its
        // `string` how much is copied.
        if (auto found = kept.find(*item.old); found != kept.end()) {
            out.offsets[i] = found->second;
            continue;
        }
        const auto bytes = extent(*item.old, item.string);
        if (!bytes) return std::nullopt;
        kept.emplace(*item.old, here);
        out.offsets[i] = here;
        out.bytes += *bytes;
    }
    return out;
}

}  // namespace vbide::designer_Companion
