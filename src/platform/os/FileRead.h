// Reading a whole file that a person names (a project or component file, a script, a .reg file): only
// a regular file is read, never waiting on a pipe or a device, and never past a stated size, so that
// no name given can make a read block or fill the memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace os {

struct ReadRefusal {
    enum Kind { kMissing, kLoops, kNotAFile, kUnreadable, kTooLarge };
    Kind kind;
    std::string reason;  // for the person: "it is a folder", "it is larger than 16 MB", ...
};

// Reads the file at `path` (a link is followed) whole into `bytes`; answers why it did not.
std::optional<ReadRefusal> ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace os
