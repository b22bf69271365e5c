// The add-in's own pictures (button faces, the pictures of the tool dialogs), drawn in memory.
#pragma once

#include <string_view>

#include "platform/os/Clipboard.h"

namespace modGeneral {

// A 32 x 32, 24-bit bitmap file: the look's grey (a name holding "2000" takes the 2000 look) with a dark
// frame and a pattern of 6 x 6 cells drawn from the picture's name, so every picture is its own.
os::Picture DrawPicture(std::string_view name);

}  // namespace modGeneral
