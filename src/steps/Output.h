// Text of the system (Windows-1252) on the terminal: the program's output, and its notes on standard error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace steps {

void Out(const std::string& text);

// Quiet (--quiet), a run prints only the tools' results, warnings and the lines of boxes left to their
// default: the lines that sum up what it did (saved PATH, N file(s) would change) are left out. With
// `outToErrors` (quiet under --dry-run, whose standard output is the patch alone) what Out prints goes to
// standard error.
void SetQuiet(bool quiet, bool outToErrors = false);
// Called before anything is written to the terminal (a live line drawn there ends first); none by default.
void SetBeforeWrite(std::function<void()> before);

// A note that sums up what the run did: said unless quiet.
void Summary(const std::string& text);
void SummaryAsIs(const std::string& text);

// The lines of a text (each ended by CR LF, CR or LF, the last one perhaps by nothing) as the terminal
// takes them: each after `indent` and ended by LF. "" for an empty text.
std::string Lines(const std::string& text, std::string_view indent = {});
void Note(const std::string& text);
// A note in the terminal's own form already: a path as the bytes on disk (UTF-8 where the names are).
void NoteAsIs(const std::string& text);

// The exit status of a program once its standard output and error are flushed: `failed` when a write to
// either failed (a full disk, a device that takes nothing), said on standard error where it still
// takes it; else `status`.
int Finish(const char* program, int status, int failed = 1);

}  // namespace steps
