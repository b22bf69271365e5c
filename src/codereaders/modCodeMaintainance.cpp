#include "codereaders/modCodeMaintainance.h"

#include "platform/vb/Strings.h"

namespace modCodeMaintainance {

namespace {

// The 0-based position of the quote that closes the string opened at `open`, or npos; a doubled quote
// inside the string does not close it.
std::size_t ClosingQuote(std::string_view text, std::size_t open) {
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] != '"') continue;
        if (i + 1 < text.size() && text[i + 1] == '"') {
            ++i;
            continue;
        }
        return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string Remove_Comments(std::string_view text, bool /*fromAutoDocumentor: nothing here can fail*/) {
    std::string code;
    code.reserve(text.size());
    // the code is copied a run at a time: the characters from `run` up to the next quote or apostrophe
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && c != '\'') continue;
        code.append(text.substr(run, i - run));
        if (c == '\'') return vb::Trim(code);
        // a string is left out with its quotes; a quote that no other closes is left out alone
        const std::size_t close = ClosingQuote(text, i);
        if (close != std::string_view::npos) i = close;
        run = i + 1;
    }
    code.append(text.substr(run));
    return code;
}

}  // namespace modCodeMaintainance
