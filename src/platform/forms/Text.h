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

}  // namespace forms::detail
