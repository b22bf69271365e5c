// The commands that can have a global hot key: their stem codes (the value names in "awes345df") and
// captions, in the order of the Hot Key Setup list. What a stem runs belongs to the add-in host, which
// hands it to the hot-key window as a callback.
#pragma once

#include <array>
#include <string_view>

namespace modHotKeyCommands {

struct Command {
    std::string_view stem;
    std::string_view caption;
};

const std::array<Command, 53>& Commands();
// The caption of a stem (exact), "" when the table has none.
std::string_view CaptionOf(std::string_view stem);

}  // namespace modHotKeyCommands
