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
