/*
 * Builds the documentor's page texts in memory: fills tokens, escapes values, fits charset and
 * language to a code page and cuts a template at a block. The functions share no state and hand
 * back new strings, leaving the caller's text alone. Html and ReplaceTokens work together: Html
 * turns the "{" characters of a value into references, so a later pass does not take them for the
 * start of a token.
 */
#include "documentor/PageText.h"

#include "platform/htmlhelp/Language.h"

namespace documentor::pages {

std::string ReplaceTokens(std::string_view text, const Tokens& tokens) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        const std::size_t close = text.find('}', open + 1);
        // A "{" without a "}" after it gives an empty candidate, which matches no token, so the
        // brace is copied as text.
        const std::string_view candidate =
            close == std::string_view::npos ? std::string_view{} : text.substr(open, close - open + 1);
        const std::string* value = nullptr;
        if (!candidate.empty())
            for (const auto& [token, replacement] : tokens)
                if (token == candidate) {
                    value = &replacement;
                    break;
                }
        if (value) {
            out += *value;
            at = close + 1;
        } else {
            // Only the brace is passed over, not the whole candidate, so a token behind a stray
            // brace is still found: in "{a{Name}" the candidate "{a{Name}" fails, then "{Name}"
            // matches.
            out += '{';
            at = open + 1;
        }
    }
    if (at < text.size()) out.append(text.substr(at));
    return out;
}

std::string Html(std::string_view value, const vb::CodePage& cp) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        if (const std::size_t size = cp.CharSize(value, at); size > 1) {
            out.append(value.substr(at, size));
            // The loop's own ++at takes the last byte of the character: for a size of 2 this adds
            // 1.
            at += size - 1;
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '{': out += "&#123;"; break;
            default:
                // A control character (0x03 in a string of the code) may stand in no page: it shows as
                // its picture (U+2403 for 0x03, U+2421 for DEL). Tabs and line ends are text.
                if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == '\x7F')
                    out += "&#" + std::to_string(c == '\x7F' ? 0x2421 : 0x2400 + static_cast<unsigned char>(c)) + ";";
                else
                    out += c;
        }
    }
    return out;
}

std::string InCharset(std::string_view page, const vb::CodePage& cp) {
    std::string out(page);
    const std::string lower = vb::LCase(out);
    const std::size_t at = lower.find("charset=");
    if (at == std::string::npos) return out;
    // The offset found in the lowered copy is used on the original text, which needs lowering to
    // keep the bytes in place; 8 is the length of "charset=".
    const std::size_t from = at + 8;
    std::size_t to = from;
    while (to < out.size() && out[to] != '"' && out[to] != '\'' && out[to] != ';' && out[to] != ' ' && out[to] != '>') ++to;
    // Where the name already finds this code page, the page keeps its own spelling of it.
    if (vb::CodePage::Find(out.substr(from, to - from)) == &cp) return out;
    return out.replace(from, to - from, htmlhelp::CharsetOf(cp));
}

std::string InLanguage(std::string_view project, const vb::CodePage& cp) {
    std::string out(project);
    const std::string language = htmlhelp::LanguageOf(cp);
    if (language.empty()) return out;
    for (std::size_t at = 0; at < out.size();) {
        std::size_t end = out.find_first_of("\r\n", at);
        if (end == std::string::npos) end = out.size();
        // Only the first line that starts with the key counts, in whatever case; 9 is the length
        // of "language=".
        if (vb::LCase(out.substr(at, 9)) == "language=") {
            if (&htmlhelp::CodePageOfLanguage(vb::Trim(out.substr(at + 9, end - at - 9))) != &cp)
                out.replace(at + 9, end - at - 9, language);
            break;
        }
        at = out.find_first_not_of("\r\n", end);
        if (at == std::string::npos) break;
    }
    return out;
}

namespace {

void EraseAll(std::string& text, std::string_view marker) {
    for (std::size_t p = text.find(marker); p != std::string::npos; p = text.find(marker, p)) text.erase(p, marker.size());
}

}  // namespace

// The first closing marker after the opening one ends the block: "x{R}a{R}b{/R}c" cut at "R" gives
// head "x", row "ab" and tail "c".
std::optional<Block> SplitBlock(std::string_view text, std::string_view name) {
    const std::string opening = "{" + std::string(name) + "}";
    const std::string closing = "{/" + std::string(name) + "}";
    const std::size_t p = text.find(opening);
    if (p == std::string_view::npos) return std::nullopt;
    const std::size_t c = text.find(closing, p + opening.size());
    if (c == std::string_view::npos) return std::nullopt;
    Block block;
    block.head = std::string(text.substr(0, p));
    block.row = std::string(text.substr(p + opening.size(), c - p - opening.size()));
    EraseAll(block.row, opening);
    EraseAll(block.row, closing);
    block.tail = std::string(text.substr(c + closing.size()));
    return block;
}

}  // namespace documentor::pages
