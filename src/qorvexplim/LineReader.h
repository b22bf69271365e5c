// The prompt of an interactive session: one line read at a time with line editing and completion
// (libedit's readline interface), the lines kept in a history file of the user's own.
//
// Ctrl+C at the prompt cancels the line being typed (and only that: the session goes on), Ctrl+D on an
// empty line ends the input. The prompt and the editing go to standard error, so that what the session
// prints on standard output (windows, boxes, diffs) can be sent elsewhere.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qorvexplim {

class LineReader {
public:
    // The whole lines the text before the cursor can become (UTF-8), for Tab.
    using Completer = std::function<std::vector<std::string>(const std::string& before)>;

    // `history`: the file the lines are read from now and written to as they come ("" for none).
    explicit LineReader(std::string history);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    enum class Got { Line, Cancelled, End };
    // Reads one line after the prompt; `remember` keeps a line that is not blank in the history, which
    // is written at once. Cancelled (Ctrl+C) leaves in `line` what had been typed.
    Got Read(const std::string& prompt, std::string& line, const Completer& complete, bool remember);

private:
    void WriteHistory() const;
    std::string history_;
};

// The history file of the session: $XDG_STATE_HOME/qorvexplim/history, else
// ~/.local/state/qorvexplim/history (the folder made, mode 0700); "" when neither can be named.
std::string HistoryFile();

}  // namespace qorvexplim
