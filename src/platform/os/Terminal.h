// The person's terminal: whether standard input is one, and a secret typed there without echo, as ssh
// and git ask for a password.
#pragma once

#include <optional>
#include <string>

namespace os {

bool InputIsTerminal();

// Writes `prompt` to the controlling terminal, reads one line there with echo off, and ends the line
// the person could not see; nullopt when there is no terminal. The terminal's settings come back also
// when a signal ends the program at the prompt.
std::optional<std::string> ReadSecret(const std::string& prompt);

}  // namespace os
