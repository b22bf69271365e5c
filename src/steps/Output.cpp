#include "steps/Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/vb/Strings.h"

namespace steps {

namespace {
bool quietRun = false;
bool outToStandardError = false;
std::function<void()> beforeWrite;

void BeforeWrite() {
    if (beforeWrite) beforeWrite();
}
}  // namespace

void SetBeforeWrite(std::function<void()> before) { beforeWrite = std::move(before); }

void Out(const std::string& text) {
    BeforeWrite();
    (outToStandardError ? std::cerr : std::cout) << vb::ToUtf8(text) << std::flush;
}

void SetQuiet(bool quiet, bool outToErrors) {
    quietRun = quiet;
    outToStandardError = outToErrors;
}

void Summary(const std::string& text) {
    if (!quietRun) Note(text);
}

void SummaryAsIs(const std::string& text) {
    if (!quietRun) NoteAsIs(text);
}
std::string Lines(const std::string& text, std::string_view indent) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || out.back() == '\n') out += indent;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\r' ? '\n' : text[i];
    }
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out;
}

void Note(const std::string& text) {
    BeforeWrite();
    std::cerr << "qorvexplim: " << vb::ToUtf8(text) << "\n" << std::flush;
}
void NoteAsIs(const std::string& text) {
    BeforeWrite();
    std::cerr << "qorvexplim: " << text << "\n" << std::flush;
}

int Finish(const char* program, int status, int failed) {
    errno = 0;
    std::cout.flush();
    const bool outFailed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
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
