/*
 * Turns a script, from a file or standard input, into UTF-8 lines. The bytes are gathered under
 * one size limit, then the byte-order mark picks the decoding, and the text is split last. Each
 * refusal returns its reason before `lines` is touched, so the caller's vector changes only on
 * success.
 */
#include "qorvexplim/ScriptFile.h"

#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/os/FileRead.h"
#include "platform/vb/Strings.h"

namespace qorvexplim {

std::string ReadScript(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (path == "-") {
        // standard input: a pipe or a here-document, read to its end
        char buffer[1 << 16];
        // The last, short block makes read() fail yet still counts its bytes in gcount(); the next
        // call gets 0 and ends the loop.
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
            bytes.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
            if (bytes.size() > kMaxScriptSize)
                return "the script on standard input is larger than " + std::to_string(kMaxScriptSize >> 20) + " MB";
        }
        if (std::cin.bad()) return "the script on standard input cannot be read";
    } else if (const auto refused = os::ReadRegularFile(path, kMaxScriptSize, bytes)) {
        return "the script \"" + path + "\" cannot be read: " + refused->reason;
    }
    const std::string named = path == "-" ? "the script on standard input" : "the script \"" + path + "\"";
    std::string_view text = bytes;
    std::string decoded;
    if (text.starts_with("\xFF\xFE")) {
        decoded = vb::ToUtf8(vb::FromUtf16(text.substr(2)));
        // `text` only views `decoded`, which is declared outside the branches so that it outlives
        // them.
        text = decoded;
    } else if (text.starts_with("\xFE\xFF")) {
        // UTF-16 big-endian: each pair of bytes the other way round
        std::string little(text.substr(2));
        for (std::size_t k = 0; k + 1 < little.size(); k += 2) std::swap(little[k], little[k + 1]);
        decoded = vb::ToUtf8(vb::FromUtf16(little));
        text = decoded;
    } else {
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        if (text.find('\0') != std::string_view::npos)
            return named + " holds NUL bytes, as UTF-16 without a byte-order mark does: save it as UTF-8 (or as UTF-16 "
                           "with its mark)";
        if (!vb::IsUtf8(text)) {
            std::size_t line = 1, from = 0;
            // If no line that ends in LF is bad, the loop runs out with `line` at the unended last
            // one: 3 for "a\nb\n\xE9".
            for (std::size_t end; (end = text.find('\n', from)) != std::string_view::npos; from = end + 1, ++line)
                if (!vb::IsUtf8(text.substr(from, end - from))) break;
            return named + " is not UTF-8 from its line " + std::to_string(line) +
                   " on, as a text saved as Windows-1252 or Latin-1 is not: save it as UTF-8";
        }
    }
    lines.clear();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        // Without this break, npos + 1 would wrap to 0 and the loop would never end. "a\r\n\nb"
        // gives "a", "" and "b"; a final LF adds no empty line.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace qorvexplim
