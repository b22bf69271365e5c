// Name helpers of the add-in object's module that several subsystems share: the host numbers new
// components with them, the form design tools number new controls.
#pragma once

#include <string>
#include <string_view>

namespace modConnect {

// The text without its trailing run of decimal digits ("Text12" gives "Text", "123" gives "").
std::string StripNumericsAtEndOfString(std::string_view text);

}  // namespace modConnect
