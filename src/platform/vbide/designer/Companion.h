// The binary companion of a designer file (.frx, .ctx, .pgx, .dox, .dsx): the references the designer
// lines make into it (`$"Main.frx":08D6`, `"Main.frx":0000`), the text records the IDE keeps there, and
// the companion rebuilt compactly when the texts it holds change.
//
// The companion has no header; a line addresses a record by its byte offset. A `$` reference is a
// string record: a 32-bit little-endian length and the bytes. A TextBox's Text without `$` is a text
// record: a one-byte length, or 0xFF and a 16-bit length for a longer text. Every other record (a
// picture, a list, an OCX's blob) is copied as the bytes from its offset to the next offset a line
// names, or to the end of the file, so that a record whose shape the designer does not know keeps
// every byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vbide::designer_Companion {

// A text of more characters than this is kept in the companion, as the IDE keeps a long caption.
inline constexpr std::size_t kMaxInlineText = 127;
// The longest text a text record holds (its 16-bit length).
inline constexpr std::size_t kMaxTextRecord = 0xFFFF;

// A value that names a record of a companion: `$"File.frx":OFFSET` or `"File.frx":OFFSET`.
struct Reference {
    bool string = false;      // the `$` form: a string record
    std::string file;         // as the line writes it
    std::uint32_t offset = 0;
    std::size_t digitsAt = 0;     // where the hexadecimal offset starts in the value
    std::size_t digitsLength = 0; // and how many digits it has
};
std::optional<Reference> ParseReference(std::string_view value);
// The value text of a reference, its offset in `width` upper-case digits (at least four, more when the
// offset needs them).
std::string FormatReference(bool string, std::string_view file, std::uint32_t offset, std::size_t width = 4);
// The value text with its reference's offset changed (the rest of the text as it is).
std::string WithOffset(std::string_view value, const Reference& reference, std::uint32_t offset);

// Whether a property keeps a text that needs the companion in a text record (a TextBox's Text) rather
// than a string record.
bool UsesTextRecord(std::string_view progId, std::string_view property);

// The text of the record at `offset`; nullopt when the record runs past the end of the bytes.
std::optional<std::string> ReadString(std::string_view bytes, std::uint32_t offset);
std::optional<std::string> ReadText(std::string_view bytes, std::uint32_t offset);
// The record of a text (a text record of more than kMaxTextRecord bytes cannot be made: nullopt).
std::string StringRecord(std::string_view text);
std::optional<std::string> TextRecord(std::string_view text);

// One record of the rebuilt companion, in the order the designer's lines name them.
struct Item {
    std::optional<std::uint32_t> old;  // the record the file had (kept as it is, unless `bytes` replaces it)
    std::optional<std::string> bytes;  // a record written anew
    bool string = false;               // the old record is a string record (its own length bounds it)
};

// The companion rebuilt from its old bytes: every record an item names, once (items naming the same old
// record share it), in the order of the old offsets, a new record before the old record the next item
// names (at the end when none follows); nothing else of the old bytes. `boundaries` are the offsets every
// reference of the designer file named when it was read: a record other than a string ends at the next
// of them. Answers the new bytes and the offset of each item; nullopt when an old record lies outside
// the bytes or a string record runs into the next record.
struct Rebuilt {
    std::string bytes;
    std::vector<std::uint32_t> offsets;
};
std::optional<Rebuilt> Rebuild(std::string_view old, std::vector<std::uint32_t> boundaries,
                               const std::vector<Item>& items);

}  // namespace vbide::designer_Companion
