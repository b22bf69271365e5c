// The person's terminal: whether standard input is one, and a secret typed there without echo, as ssh
// and git ask for a password.
#pragma once

#include <optional>
#include <string>

namespace os {

bool InputIsTerminal();

// Shows the text to the person through their pager when standard output is a terminal, as git does:
// $PAGER (split into words as a command line is; set but empty for none), else less -R (with LESS=FRX
// where LESS is unset, so that a text of one screen is printed and left there). The pager has the
// terminal to itself: a Ctrl+C typed meanwhile is its own. False when the text was not shown so (no
// terminal, no pager, one that cannot start): the caller prints it itself.
bool ShowThroughPager(const std::string& text);

// Writes `prompt` to the controlling terminal, reads one line there with echo off, and ends the line
// the person could not see; nullopt when there is no terminal. The terminal's settings come back also
// when a signal ends the program at the prompt.
std::optional<std::string> ReadSecret(const std::string& prompt);

}  // namespace os
