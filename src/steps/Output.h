// Text of the system (in its ANSI code page, vb::CodePage::Ansi: the projects') on the terminal: the
// program's output, and its notes on standard error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/vb/CodePage.h"

namespace steps {

// Text of the system as the terminal takes it (UTF-8), and what the person typed (UTF-8) as text of the
// system: a character without a form in the code page, and bytes that are no UTF-8, kept as they came
// (in Windows-1252 as ever: a character without a form there becomes "?").
std::string Utf8(std::string_view text);
std::string FromUtf8(std::string_view utf8, const vb::CodePage& cp = vb::CodePage::Ansi());

// How the rows of a report tool's result are printed: tab-separated under a header line, or as
// "FILE:LINE: TEXT" lines as compilers and grep print them (--format=grep).
enum class RowFormat { Table, Grep };

// How a run prints, made once from its options.
struct OutputMode {
    // --quiet: a run prints only the tools' results, warnings and the lines of boxes left to their default;
    // the lines that sum up what it did (saved PATH, N file(s) would change) are left out.
    bool quiet = false;
    // Quiet under --dry-run, whose standard output is the patch alone: what Out prints goes to standard error.
    bool outToErrors = false;
    RowFormat rows = RowFormat::Table;
};

// Prints a run's output and notes as its mode says. Made by the program from its options and handed to
// whatever prints.
class Printer {
public:
    explicit Printer(OutputMode mode = {}) : mode_(mode) {}
    const OutputMode& Mode() const { return mode_; }

    void Out(const std::string& text) const;
    // Output in the terminal's own form already (UTF-8: a report's rows).
    void OutAsIs(const std::string& text) const;
    // A note that sums up what the run did: said unless quiet.
    void Summary(const std::string& text) const;
    void SummaryAsIs(const std::string& text) const;
    void Note(const std::string& text) const;
    // A note in the terminal's own form already: a path as the bytes on disk (UTF-8 where the names are).
    void NoteAsIs(const std::string& text) const;

    // Called before anything is written to the terminal (a live line drawn there ends first); none by default.
    void SetBeforeWrite(std::function<void()> before) { beforeWrite_ = std::move(before); }

private:
    void BeforeWrite() const;
    OutputMode mode_;
    std::function<void()> beforeWrite_;
};

// The lines of a text (each ended by CR LF, CR or LF, the last one perhaps by nothing) as the terminal
// takes them: each after `indent` and ended by LF. "" for an empty text.
std::string Lines(const std::string& text, std::string_view indent = {});

// The exit status of a program once its standard output and error are flushed: `failed` when a write to
// either failed (a full disk, a device that takes nothing), said on standard error where it still
// takes it; else `status`.
int Finish(const char* program, int status, int failed = 1);

}  // namespace steps
