/*
 * Converts system text to UTF-8 and flushes each write, keeping both streams in step.
 */
#include "app/Output.h"

#include <iostream>

#include "platform/vb/Strings.h"

namespace app {

void Out(const std::string& text) { std::cout << vb::ToUtf8(text) << std::flush; }
void Note(const std::string& text) { std::cerr << "qorvexplim: " << vb::ToUtf8(text) << "\n" << std::flush; }

}  // namespace app
