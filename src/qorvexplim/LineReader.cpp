#include "qorvexplim/LineReader.h"

#include <editline/readline.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/os/System.h"

namespace qorvexplim {
namespace {

// libedit calls back through plain functions: the state of the one read under way.
volatile sig_atomic_t interrupted = 0;
bool cancelled = false;
const LineReader::Completer* completer = nullptr;
std::vector<std::string> matches;
// The signal mask while a key is awaited: the read's own, with SIGINT let through.
sigset_t waiting;

void OnInterrupt(int) { interrupted = 1; }

// Ctrl+C is a signal (the terminal keeps ISIG): its handler only notes it, and the wait for a key answers
// the key, which is bound to CancelLine. The terminal throws away the keys not yet read when it sends the
// signal, so a Ctrl+C that came while libedit was not waiting (drawing the prompt, completing) must still
// be answered, and no wait may begin after it: SIGINT is blocked for the whole read but inside ppoll, which
// lets it through only as it starts to wait. libedit's own handlers are off: they would pass the signal on
// to the whole process group.
int ReadKey(FILE* stream) {
    const int fd = fileno(stream);
    for (;;) {
        if (interrupted) {
            interrupted = 0;
            return 3;
        }
        struct pollfd key {fd, POLLIN, 0};
        if (::ppoll(&key, 1, nullptr, &waiting) < 0) {
            if (errno == EINTR) continue;
            return EOF;
        }
        unsigned char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n == 1) return c;
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return EOF;
    }
}

std::string cancelledText;

int CancelLine(int, int) {
    cancelled = true;
    cancelledText = rl_line_buffer ? rl_line_buffer : "";
    rl_done = 1;
    return 0;
}

char* NextMatch(const char*, int state) {
    static std::size_t next = 0;
    if (state == 0) next = 0;
    return next < matches.size() ? ::strdup(matches[next++].c_str()) : nullptr;
}

// The word completed is the whole line before the cursor (no character breaks it): a step's words may
// hold blanks inside their quotes, and its completions are whole steps, as the bash completion gives them.
char** Complete(const char* text, int, int) {
    rl_attempted_completion_over = 1;
    matches = completer && *completer ? (*completer)(text) : std::vector<std::string>{};
    if (matches.empty()) return nullptr;
    char** found = rl_completion_matches(text, &NextMatch);
    // The line takes the matches' common beginning, which libedit finds letter case and all: for two
    // names that differ only in case past what was typed ("modFeed", "modFEED" after "modFe") that is
    // shorter than the text, and would take a typed letter away. The text stays then.
    if (found && found[0] && std::strlen(found[0]) < std::strlen(text)) {
        std::free(found[0]);
        found[0] = ::strdup(text);
    }
    return found;
}

char kNoBreaks[] = "";

bool initialised = false;

void Initialise() {
    if (initialised) return;
    initialised = true;
    rl_catch_signals = 0;
    rl_getc_function = &ReadKey;
    rl_basic_word_break_characters = kNoBreaks;
    rl_completer_word_break_characters = kNoBreaks;
    rl_attempted_completion_function = &Complete;
    rl_outstream = stderr;
    rl_initialize();
    rl_add_defun("qorvexplim-cancel-line", &CancelLine, 3);
    stifle_history(1000);
}

}  // namespace

LineReader::LineReader(std::string history) : history_(std::move(history)) {
    Initialise();
    if (!history_.empty()) read_history(history_.c_str());
}

LineReader::~LineReader() = default;

void LineReader::WriteHistory() const {
    if (history_.empty()) return;
    // the history is the user's own: readable by them alone
    const mode_t previous = ::umask(077);
    write_history(history_.c_str());
    ::umask(previous);
    ::chmod(history_.c_str(), 0600);
}

LineReader::Got LineReader::Read(const std::string& prompt, std::string& line, const Completer& complete, bool remember) {
    struct sigaction onInterrupt {}, previous {};
    onInterrupt.sa_handler = &OnInterrupt;
    sigemptyset(&onInterrupt.sa_mask);  // no SA_RESTART: the wait is broken, and answers the key
    sigset_t interrupt, unblocked;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    interrupted = 0;
    ::sigaction(SIGINT, &onInterrupt, &previous);
    ::sigprocmask(SIG_BLOCK, &interrupt, &unblocked);
    waiting = unblocked;
    sigdelset(&waiting, SIGINT);
    cancelled = false;
    completer = &complete;
    char* read = readline(prompt.c_str());
    completer = nullptr;
    // a Ctrl+C after the last key is delivered here, to the handler that only notes it
    ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
    ::sigaction(SIGINT, &previous, nullptr);
    if (!read) {
        if (cancelled) {
            std::fputs("\n", stderr);
            line = cancelledText;
            return Got::Cancelled;
        }
        std::fputs("\n", stderr);
        return Got::End;
    }
    line = read;
    std::free(read);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (remember && !line.empty()) {
        add_history(line.c_str());
        // written at once: the session may end by any way (a signal, a terminal closed) and keeps it
        WriteHistory();
    }
    return Got::Line;
}

std::string HistoryFile() {
    namespace fs = std::filesystem;
    fs::path folder;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') folder = state;
    else if (const char* home = std::getenv("HOME"); home && *home) folder = fs::path(home) / ".local" / "state";
    else return {};
    folder /= "qorvexplim";
    // no history where the folder may not be made: another user's home, or one that is not there
    if (!os::WhyNotMadeForMe("XDG_STATE_HOME", folder.string()).empty()) return {};
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return {};
    ::chmod(folder.c_str(), 0700);
    return (folder / "history").string();
}

}  // namespace qorvexplim
