// The name(index) form in which the tools list an element of a control array.
#include "ide/modVBIDEFunctions.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace modVBIDEFunctions {

std::string GetControlName(std::string_view text) {
    const auto open = text.find('(');
    return std::string(open == std::string_view::npos ? text : text.substr(0, open));
}

long GetControlIndex(std::string_view text) {
    return vb::Reported("modVBIDEFunctions", "GetControlIndex", [&]() -> long {
        const auto open = text.find('(');
        if (open == std::string_view::npos) return 0;
        std::string rest(text.substr(open + 1));
        std::erase(rest, ')');
        return vb::CLng(rest);
    }, 0L);
}

}  // namespace modVBIDEFunctions
