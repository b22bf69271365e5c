/*
 * Carries text between the code page and UTF-8 and writes it to the terminal. Out and Note convert
 * their text first, while the AsIs forms take it as it is; the Summary pair drops its text under
 * quiet and otherwise hands it to the Note pair. The writing methods run the hook before they
 * touch a stream and flush after. No write is checked when made: Finish reads the streams' state,
 * so it belongs after the last print.
 */
#include "steps/Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/vb/Strings.h"

namespace steps {

void Printer::BeforeWrite() const {
    if (beforeWrite_) beforeWrite_();
}

std::string Utf8(std::string_view text) { return vb::CodePage::Ansi().ToUtf8(text); }

std::string FromUtf8(std::string_view utf8, const vb::CodePage& cp) {
    if (auto text = cp.FromUtf8(utf8)) return *text;
    return &cp == &vb::CodePage::Windows1252() ? vb::FromUtf8(utf8) : std::string(utf8);
}

void Printer::Out(const std::string& text) const { OutAsIs(Utf8(text)); }

void Printer::OutAsIs(const std::string& text) const {
    BeforeWrite();
    (mode_.outToErrors ? std::cerr : std::cout) << text << std::flush;
}

void Printer::Summary(const std::string& text) const {
    if (!mode_.quiet) Note(text);
}

void Printer::SummaryAsIs(const std::string& text) const {
    if (!mode_.quiet) NoteAsIs(text);
}

std::string Lines(const std::string& text, std::string_view indent) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || out.back() == '\n') out += indent;
        // The CR of a CR LF is dropped and its LF ends the line, while a lone CR becomes LF:
        // "a\r\nb\rc" gives "a\nb\nc\n".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\r' ? '\n' : text[i];
    }
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out;
}

void Printer::Note(const std::string& text) const {
    BeforeWrite();
    std::cerr << "qorvexplim: " << Utf8(text) << "\n" << std::flush;
}
void Printer::NoteAsIs(const std::string& text) const {
    BeforeWrite();
    std::cerr << "qorvexplim: " << text << "\n" << std::flush;
}

int Finish(const char* program, int status, int failed) {
    // Cleared so that a value found after the flush comes from the flush and not from some earlier
    // call.
    errno = 0;
    std::cout.flush();
    const bool outFailed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
    // Kept now, since flushing standard error below may change errno.
    const int outError = errno;
    std::cerr.flush();
    const bool errFailed = !std::cerr || std::fflush(stderr) != 0 || std::ferror(stderr);
    if (!outFailed && !errFailed) return status;
    if (outFailed && !errFailed) {
        // The reason is known when the last write failed; an earlier failure left no trace but the state.
        std::fprintf(stderr, "%s: cannot write to standard output%s%s\n", program, outError != 0 ? ": " : "",
                     outError != 0 ? std::strerror(outError) : "");
        std::fflush(stderr);
    }
    return failed;
}

}  // namespace steps
