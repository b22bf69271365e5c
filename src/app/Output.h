// Text of the system (Windows-1252) on the terminal: the program's output, and its notes on standard error.
#pragma once

#include <string>

namespace app {

void Out(const std::string& text);
void Note(const std::string& text);

}  // namespace app
