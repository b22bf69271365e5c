/*
 * Steps back from the end over ASCII digits only, so inner digits stay: "A1B2" gives "A1B".
 */
#include "host/modConnectNames.h"

namespace modConnect {

std::string StripNumericsAtEndOfString(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] >= '0' && text[end - 1] <= '9') --end;
    return std::string(text.substr(0, end));
}

}  // namespace modConnect
