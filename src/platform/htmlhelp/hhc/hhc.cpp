// hhc: the HTML Help compiler's command line, "hhc <project.hhp>" (see HelpCompiler.h). The time limit
// comes from the environment (kTimeLimitVariable); SIGTERM, SIGINT and SIGHUP end the compile, the
// private copy removed.
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "platform/htmlhelp/HelpCompiler.h"

namespace {

volatile std::sig_atomic_t endRequested = 0;

extern "C" void RequestEnd(int) { endRequested = 1; }

long TimeLimit() {
    const char* text = std::getenv(htmlhelp::kTimeLimitVariable);
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    return end && *end == '\0' && seconds > 0 ? seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: hhc <help project file>\n";
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = RequestEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    htmlhelp::CompileOptions options;
    options.timeLimitSeconds = TimeLimit();
    options.endRequested = [] { return endRequested != 0; };
    return htmlhelp::CompileProject(argv[1], std::cerr, options);
}
