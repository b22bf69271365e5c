// The add-in's own pictures (button faces, the pictures of the tool dialogs), drawn in memory.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/Clipboard.h"

namespace forms {
class ImageList;
}

namespace modGeneral {

// A 32 x 32, 24-bit bitmap file: the look's grey (a name holding "2000" takes the 2000 look) with a dark
// frame and a pattern of 6 x 6 cells drawn from the picture's name, so every picture is its own.
os::Picture DrawPicture(std::string_view name);

// Fills the image list with the 34 control-class pictures of the windows that list a designer's
// controls, keyed by class name ("CheckBox", ..., "Unknown", ..., "vsFlexArray").
void LoadControlClassPictures(forms::ImageList& list);
// The key of the class's picture in the list: the class name when the list holds it, else "Unknown".
std::string ControlClassPictureKey(forms::ImageList& list, std::string_view className);

}  // namespace modGeneral
