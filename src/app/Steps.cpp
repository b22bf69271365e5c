/*
 * Turns the text of a step into words and checks them against a table of verbs before the step is
 * run. SplitWords handles blanks and quotes and knows nothing of verbs; CheckStep then takes the
 * resulting words and tests the verb, the argument count and, for four verbs, the numbers. Both
 * report problems as text for the caller to show instead of throwing. The two verb predicates keep
 * their own lists, apart from the table.
 */
#include "app/Steps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace app {
namespace {

struct Verb {
    std::string_view name;
    // Arguments are counted without the verb, and both bounds are inclusive.
    std::size_t minArgs, maxArgs;
    std::string_view usage;
};

constexpr std::size_t kMany = 1000;
constexpr long kMaxLong = 2147483647;
constexpr long kMaxTimerMs = 3600000;
// CheckStep searches this table and lists its names in this order when a verb is unknown. A new
// verb that acts on a dialog or answers a box must also go into IsDialogVerb or IsAnswerVerb, as
// nothing here marks it as one.
constexpr std::array kVerbs = {
    Verb{"select", 1, 1, "select COMPONENT"},
    Verb{"caret", 3, 3, "caret COMPONENT LINE COLUMN"},
    Verb{"selection", 5, 5, "selection COMPONENT LINE1 COLUMN1 LINE2 COLUMN2"},
    Verb{"proc", 2, 2, "proc COMPONENT PROCEDURE"},
    Verb{"controls", 2, kMany, "controls FORM CONTROL..."},
    Verb{"add-control", 3, 3, "add-control FORM PROGID NAME"},
    Verb{"rename-control", 3, 3, "rename-control FORM OLD NEW"},
    Verb{"remove-control", 2, 2, "remove-control FORM NAME"},
    Verb{"click", 1, 1, "click \"BAR/CAPTION/...\""},
    Verb{"hotkey", 1, 1, "hotkey Ctrl+Shift+KEY"},
    Verb{"timer", 0, 1, "timer [MILLISECONDS]"},
    Verb{"clipboard", 0, 1, "clipboard [\"TEXT\"]"},
    Verb{"set", 2, 2, "set CONTROL \"VALUE\""},
    Verb{"type", 2, 2, "type CONTROL \"KEYS\""},
    Verb{"press", 1, 1, "press CONTROL"},
    Verb{"dblclick", 1, 1, "dblclick CONTROL"},
    Verb{"choose", 2, 2, "choose CONTROL \"ITEM\""},
    Verb{"check", 1, 2, "check CONTROL [ITEM]"},
    Verb{"uncheck", 1, 2, "uncheck CONTROL [ITEM]"},
    Verb{"focus", 1, 1, "focus CONTROL"},
    Verb{"key", 1, 2, "key CODE [SHIFT]"},
    Verb{"close", 0, 0, "close"},
    Verb{"answer", 1, 1, "answer Yes|No|OK|Cancel|Abort|Retry|Ignore"},
    Verb{"input", 1, 1, "input \"TEXT\""},
    Verb{"input-cancel", 0, 0, "input-cancel"},
    Verb{"file", 1, 1, "file PATH"},
    Verb{"dialog-cancel", 0, 0, "dialog-cancel"},
};

// Accepts digits only, so "-1", "+1" and "1.5" fail. The empty test is needed because all_of is
// true for an empty range.
bool IsNumber(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

// Sets error only on failure. A quote may open in the middle of a word, since quoted and plain
// parts are joined until a blank: a"b c"d gives the one word ab cd, and "" gives an empty word
// that still counts as an argument.
std::optional<std::vector<std::string>> SplitWords(std::string_view text, std::string& error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
        if (i == text.size()) break;
        std::string word;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
            const char c = text[i];
            if (c == '"' || c == '\'') {
                const std::size_t open = i++;
                while (i < text.size() && text[i] != c) {
                    if (c == '"' && text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
                        ++i;
                    word += text[i++];
                }
                if (i == text.size()) {
                    error = "the quote at column " + std::to_string(open + 1) + " is not closed";
                    return std::nullopt;
                }
                ++i;
            } else {
                word += c;
                ++i;
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::string CheckStep(const Step& step) {
    if (step.words.empty()) return "the step is empty";
    // The comparison is exact, so words[0] must already be in lower case.
    const auto verb = std::find_if(kVerbs.begin(), kVerbs.end(), [&](const Verb& v) { return v.name == step.words[0]; });
    if (verb == kVerbs.end()) {
        std::string all;
        for (const auto& v : kVerbs) all += (all.empty() ? "" : ", ") + std::string(v.name);
        return "\"" + step.words[0] + "\" is not a step; the steps are " + all;
    }
    const std::size_t args = step.words.size() - 1;
    if (args < verb->minArgs || args > verb->maxArgs) return "the step is written " + std::string(verb->usage);
    const auto& w = step.words;
    // Whole numbers from 0 to a limit: a VB Long for lines and columns, a key code or shift state, and
    // at most an hour of timer time (the timers run through every millisecond of it).
    auto numbers = [&](std::size_t from, std::size_t to, long limit) -> std::string {
        // Stopping at w.size() lets optional arguments be absent: "timer" alone has no w[1], so
        // the loop does not run and the step passes.
        for (std::size_t k = from; k <= to && k < w.size(); ++k) {
            if (!IsNumber(w[k])) return "the step is written " + std::string(verb->usage) + ", with whole numbers";
            long value = 0;
            const auto [end, ec] = std::from_chars(w[k].data(), w[k].data() + w[k].size(), value);
            // Digits can still overflow long, which from_chars reports through ec; a value that
            // fits is then held to the limit. For example, "timer 3600001" is refused and "timer
            // 3600000" passes.
            if (ec != std::errc() || end != w[k].data() + w[k].size() || value > limit)
                return "the number " + w[k] + " is out of range (0 to " + std::to_string(limit) + ")";
        }
        return {};
    };
    if (w[0] == "caret") return numbers(2, 3, kMaxLong);
    if (w[0] == "selection") return numbers(2, 5, kMaxLong);
    if (w[0] == "timer") return numbers(1, 1, kMaxTimerMs);
    if (w[0] == "key") return numbers(1, 2, 0xFFFF);
    return {};
}

bool IsDialogVerb(std::string_view verb) {
    // The array size is written out, so an eleventh verb does not compile until the 10 is raised.
    static constexpr std::array<std::string_view, 10> kDialog = {"set",   "type",    "press", "dblclick", "choose",
                                                                  "check", "uncheck", "focus", "key",      "close"};
    return std::find(kDialog.begin(), kDialog.end(), verb) != kDialog.end();
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: passing tolower a negative char, as bytes above 127 can
    // be, is undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsAnswerVerb(std::string_view verb) {
    return verb == "answer" || verb == "input" || verb == "input-cancel" || verb == "file" || verb == "dialog-cancel";
}

}  // namespace app
