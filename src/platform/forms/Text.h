// Internal: small text helpers shared by the control implementations.
#pragma once

#include <string>
#include <string_view>

#include "platform/vb/Strings.h"

namespace forms::detail {

using vb::SameText;

// A caption as shown: the access-key markers taken out ("&Close" -> "Close", "&&" -> "&").
inline std::string WithoutAccessMarks(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Whether the text is a whole number, optionally signed ("12", "-3"; not "", "+", "1.5").
inline bool IsIntegerText(std::string_view s) {
    if (s.empty()) return false;
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// A person's paste of `value` over the whole text of a box: Ctrl+V pressed on the form, while `pasting`
// points at the value, so that the box pastes it in place of the clipboard's text (which stays).
template <class Press>
void PasteOver(const std::string*& pasting, std::string_view value, Press&& pressCtrlV) {
    const std::string pasted(value);
    struct Pasting {
        const std::string*& at;
        ~Pasting() { at = nullptr; }
    } scope{pasting};
    pasting = &pasted;
    pressCtrlV();
}

}  // namespace forms::detail
