// Reading a --script file: only a regular file of at most kMaxScriptSize bytes (a device, a pipe or a
// folder named as the script is refused, never read), or standard input for "-" (a pipe or a
// here-document, read to its end, at most as many bytes); its text as UTF-8: a UTF-8 byte-order mark is
// dropped, UTF-16LE with its mark is converted, as the settings import reads .reg files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qorvexplim {

inline constexpr std::size_t kMaxScriptSize = std::size_t{16} << 20;

// The lines of the script, without their line ends (CR LF, LF); "" when read, else why it was not. The
// path "-" reads standard input.
std::string ReadScript(const std::string& path, std::vector<std::string>& lines);

}  // namespace qorvexplim
