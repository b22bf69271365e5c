/*
 * Turns the written text of a step into checked words, and describes the steps there are. One
 * table of verbs drives it all: the usage lines, the lookup of a name, the count of arguments and
 * the kind of a step. ParseStep is the way in: it refuses characters the code page cannot hold,
 * converts the text, splits it into words, has CheckStep judge them and leaves the verb in lower
 * case. Problems come back as text, and an empty string means there is none. Nothing here carries
 * out a step.
 */
#include "steps/Steps.h"

#include "steps/Output.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>
#include <string>

#include "steps/Output.h"
#include "platform/vb/Nearest.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Strings.h"

namespace steps {
namespace {

// Bounds the arguments of "controls", the form among them, so one step names at most 999 controls.
constexpr std::size_t kMany = 1000;
// The largest 32-bit signed value. It is compared explicitly because long has 64 bits on some
// platforms, where from_chars alone would let larger numbers through.
constexpr long kMaxLong = 2147483647;
constexpr long kMaxTimerMs = 3600000;
constexpr long kMaxFunctionKey = 24;
// Each entry holds the name, the fewest and most arguments (the verb itself not counted), the
// usage, the kind and the help. Names must be in lower case, because CheckStep lowers the typed
// word before it looks it up and the comparison is exact. The order here is the order of the usage
// lines and of the list in the message for an unknown step.
constexpr std::array kVerbs = {
    Verb{"select", 1, 1, "select COMPONENT", StepKind::Ide,
         "selects the component in the Project window (Project.Component works too)"},
    Verb{"caret", 3, 3, "caret COMPONENT LINE COLUMN", StepKind::Ide,
         "puts the caret in the component's code pane (lines and columns from 1)"},
    Verb{"selection", 5, 5, "selection COMPONENT LINE1 COLUMN1 LINE2 COLUMN2", StepKind::Ide,
         "selects text in the component's code pane"},
    Verb{"proc", 2, 2, "proc COMPONENT PROCEDURE", StepKind::Ide,
         "puts the caret on the procedure's title line (for a property the first of\n"
         "its Get, Let and Set; \"Property Let Amount\" names one of them)"},
    Verb{"add-line", 3, 3, "add-line COMPONENT LINE \"TEXT\"", StepKind::Ide,
         "types the text as a new line of the component's code before LINE (one past\n"
         "the last adds it at the end), the caret left at its end"},
    Verb{"controls", 2, kMany, "controls FORM CONTROL...", StepKind::Ide,
         "selects controls on the form's designer (name or name(index))"},
    Verb{"add-control", 3, 3, "add-control FORM PROGID NAME", StepKind::Ide,
         "places a new control of that ProgID on the form's designer and names it"},
    Verb{"rename-control", 3, 3, "rename-control FORM OLD NEW", StepKind::Ide,
         "renames a control on the form's designer (OLD a name or name(index);\n"
         "a control array's name alone means its first member)"},
    Verb{"remove-control", 2, 2, "remove-control FORM NAME", StepKind::Ide,
         "removes a control from the form's designer (a name or name(index); a\n"
         "control array's name alone means its first member)"},
    Verb{"add-file", 1, 1, "add-file PATH", StepKind::Ide,
         "adds the file to the active project, as the IDE's Add File does (a file\n"
         "of the add-in's folder, as the error form, as a copy in the project's)"},
    Verb{"click", 1, 1, "click \"BAR/CAPTION/...\"", StepKind::Ide,
         "clicks a command bar control: a bar, or a menu of the menu bar, then\n"
         "captions (ampersands optional, '|' may separate); a toolbar button\n"
         "without a caption by its tooltip: click \"Standard/Search\""},
    Verb{"hotkey", 1, 1, "hotkey Ctrl+Shift+KEY", StepKind::Ide,
         "presses a global hot key (Ctrl, Shift, Alt, Win; a letter, digit, F1-F24)"},
    Verb{"timer", 0, 1, "timer [MILLISECONDS]", StepKind::Ide,
         "lets the timers run (1000 ms by default, at most 3600000)"},
    Verb{"clipboard", 0, 1, "clipboard [\"TEXT\"]", StepKind::Ide,
         "prints the clipboard's text; with TEXT, puts it there as a copy in\n"
         "another program would"},
    Verb{"set", 2, 2, "set CONTROL \"VALUE\"", StepKind::Dialog,
         "sets the control's value (a text box's text, a combo box's entry)"},
    Verb{"type", 2, 2, "type CONTROL \"KEYS\"", StepKind::Dialog,
         "types the keys into the control"},
    Verb{"press", 1, 1, "press CONTROL", StepKind::Dialog,
         "presses the button"},
    Verb{"dblclick", 1, 1, "dblclick CONTROL", StepKind::Dialog,
         "double-clicks the control"},
    Verb{"choose", 2, 2, "choose CONTROL \"ITEM\"", StepKind::Dialog,
         "chooses an entry of a list or combo box, a tab, or a grid cell ROW,COL"},
    Verb{"check", 1, 2, "check CONTROL [ITEM]", StepKind::Dialog,
         "checks the check box, or the entry ITEM of a list"},
    Verb{"uncheck", 1, 2, "uncheck CONTROL [ITEM]", StepKind::Dialog,
         "unchecks the check box, or the entry ITEM of a list"},
    Verb{"focus", 1, 1, "focus CONTROL", StepKind::Dialog,
         "moves the focus to the control"},
    Verb{"key", 1, 2, "key CODE [SHIFT]", StepKind::Dialog,
         "presses the key of that virtual key code (SHIFT: 1 Shift, 2 Ctrl, 4 Alt)"},
    Verb{"close", 0, 0, "close", StepKind::Dialog,
         "closes the dialog"},
    Verb{"answer", 1, 1, "answer Yes|No|OK|Cancel|Abort|Retry|Ignore", StepKind::Answer,
         "presses that button of the message box"},
    Verb{"input", 1, 1, "input \"TEXT\"", StepKind::Answer,
         "types the text into the input box and presses OK"},
    Verb{"input-cancel", 0, 0, "input-cancel", StepKind::Answer,
         "cancels the input box"},
    Verb{"file", 1, 1, "file PATH", StepKind::Answer,
         "chooses the path in the file dialog"},
    Verb{"dialog-cancel", 0, 0, "dialog-cancel", StepKind::Answer,
         "cancels the file dialog"},
};

// Compares exactly, so the caller lowers the name first. The pointer leads into the constant table
// and stays valid for the whole run; null means there is no such verb.
const Verb* Find(std::string_view name) {
    const auto verb = std::find_if(kVerbs.begin(), kVerbs.end(), [&](const Verb& v) { return v.name == name; });
    return verb == kVerbs.end() ? nullptr : &*verb;
}

// What a step's text holds that the code page cannot, "" when it holds nothing of the kind: a character
// the projects' text cannot hold is never turned into another ("?" would find every question mark, and
// be a quantifier in a pattern). Bytes that are no UTF-8 are read as ever.
std::string NoCodePageForm(const std::string& utf8, const vb::CodePage& cp) {
    // Walks the text one character at a time, the lead byte giving the length: the two bytes C3 A9
    // are tested together as one character. The converter is asked about each well-formed
    // character alone, so that the message can name the one that fails.
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // A stray continuation byte (80 to BF) also gets length 2 here; the test of the lead byte
        // below turns it down.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const std::string character = utf8.substr(at, length);
        // C0, C1 and F5 upwards never begin a UTF-8 character, and the size test catches one cut
        // off by the end of the text, where substr returns fewer bytes.
        bool wellFormed = lead < 0x80 || (lead >= 0xC2 && lead < 0xF5 && character.size() == length);
        for (std::size_t k = 1; k < character.size(); ++k)
            wellFormed = wellFormed && (static_cast<unsigned char>(character[k]) & 0xC0) == 0x80;
        if (!wellFormed) {
            // Moves on by one byte only, so that a good character right after a bad byte is still
            // tested.
            ++at;
            continue;
        }
        if (!cp.FromUtf8(character))
            return "\"" + character + "\" has no form in the projects' code page (" + std::string(cp.Name()) +
                   "): no text of a project can hold it, so no step can give it";
        at += length;
    }
    return {};
}

// Digits alone: an empty string, a sign or a blank fails. The length is not limited, so callers
// still have to test the range. The unsigned char parameter matters, as isdigit is undefined for
// negative values.
bool IsNumber(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

std::span<const Verb> Verbs() { return kVerbs; }

// Joins the usages of one kind with " | " and starts a new line when the next would pass `width`.
// With an indent of two blanks and a width of 60, the usage of "answer" makes 44 characters; " | "
// and the 12 of the input usage, with 2 kept for the closing bar, make 61, so "input" starts a new
// line. A usage wider than `width` is not cut but stands on a line of its own.
std::string UsageLines(StepKind kind, std::string_view indent, std::size_t width) {
    std::string text, line;
    for (const auto& v : kVerbs) {
        if (v.kind != kind) continue;
        const std::string_view gap = line.empty() ? "" : " | ";
        // room for the " |" that ends a line the list goes on after
        if (!line.empty() && line.size() + gap.size() + v.usage.size() + 2 > width) {
            text += line + " |\n";
            line.clear();
        }
        // After a break `gap` still holds the bar, so the emptiness of `line` decides between the
        // indent and the gap.
        line += (line.empty() ? std::string(indent) : std::string(gap)) + std::string(v.usage);
    }
    return line.empty() ? text : text + line + "\n";
}

// Splits at blanks, tabs and CRs; a LF does not separate words. Quotes may open in the middle of a
// word, and the parts join: a"b c"d is the one word "ab cd". A pair of quotes with nothing between
// them makes an empty word, which counts as an argument. Blank text gives an empty list, while
// nullopt is kept for an unclosed quote and comes with `error` set.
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
                // in double quotes, \" and \\ are a quote and a backslash, and "" is a quote, as in VB
                while (i < text.size() && (text[i] != c || (c == '"' && i + 1 < text.size() && text[i + 1] == '"'))) {
                    // Skips the first character of an escaped pair, so that the second is added as
                    // it is. Any other backslash stays, so "C:\Temp" needs no doubling, but
                    // "C:\Temp\" does at its end: there \" is read as a quote and the word never
                    // closes. Single quotes know no escapes.
                    if (c == '"' && i + 1 < text.size() &&
                        ((text[i] == '\\' && (text[i + 1] == '"' || text[i + 1] == '\\')) || text[i] == '"'))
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

std::vector<std::string> SplitPath(const std::string& path) {
    // One '|' anywhere makes '/' an ordinary character, so a caption may contain it:
    // "Bar|Read/Write" has the parts "Bar" and "Read/Write". A separator at the end adds no empty
    // part, though two in a row do, and an empty path has no parts.
    const char sep = path.find('|') != std::string::npos ? '|' : '/';
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

// Judges the form of a step only: the verb, the count of arguments and, for some verbs, their
// numbers. Whether a component or control exists is not looked at, nor is the button that "answer"
// names.
std::string CheckStep(const Step& step) {
    if (step.words.empty()) return "the step is empty";
    const Verb* verb = Find(Lower(step.words[0]));
    if (!verb) {
        std::string all;
        std::vector<std::string> names;
        for (const auto& v : kVerbs) {
            all += (all.empty() ? "" : ", ") + std::string(v.name);
            names.emplace_back(v.name);
        }
        return "\"" + step.words[0] + "\" is not a step; the steps are " + all + " (the nearest: " +
               vb::Join(vb::Nearest(step.words[0], names), ", ") + ")";
    }
    const std::size_t args = step.words.size() - 1;
    if (args < verb->minArgs || args > verb->maxArgs) return "the step is written " + std::string(verb->usage);
    const auto& w = step.words;
    // Whole numbers from 0 to a limit: a VB Long for lines and columns, a key code or shift state, and
    // at most an hour of timer time (the timers run through every millisecond of it).
    auto numbers = [&](std::size_t from, std::size_t to, long limit) -> std::string {
        // Positions count the verb as word 0, so "caret" tests words 2 and 3. An optional argument
        // left out ends the loop early: "timer" alone passes.
        for (std::size_t k = from; k <= to && k < w.size(); ++k) {
            if (!IsNumber(w[k])) return "the step is written " + std::string(verb->usage) + ", with whole numbers";
            long value = 0;
            const auto [end, ec] = std::from_chars(w[k].data(), w[k].data() + w[k].size(), value);
            // The words are digits by now, so from_chars fails only for a number too large for
            // long.
            if (ec != std::errc() || end != w[k].data() + w[k].size() || value > limit)
                return "the number " + w[k] + " is out of range (0 to " + std::to_string(limit) + ")";
        }
        return {};
    };
    // A number standing for a bar (click "2/Search") is a VB Long, and a function key one of F1 to F24.
    auto fits = [](std::string_view digits, long low, long high) {
        long value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return ec == std::errc() && end == digits.data() + digits.size() && value >= low && value <= high;
    };
    if (verb->name == "click") {
        const auto parts = SplitPath(w[1]);
        // Only a leading part made of digits is judged; captions pass. "2/Search" is accepted, and
        // "3000000000/Search" is out of range.
        if (parts.empty() || !IsNumber(parts.front()) || fits(parts.front(), 0, kMaxLong)) return {};
        return "the number " + parts.front() + " is out of range (0 to " + std::to_string(kMaxLong) + ")";
    }
    if (verb->name == "hotkey") {
        // The key follows the last '+', but the search leaves out the final character, so that '+'
        // can be the key itself: "Ctrl+Shift+F5" gives "F5" and "Ctrl++" gives "+". Without a '+',
        // npos + 1 wraps to 0 and the whole word is the key. The size test keeps size() - 2 from
        // wrapping.
        const std::string key = w[1].substr(w[1].size() > 1 ? w[1].find_last_of('+', w[1].size() - 2) + 1 : 0);
        // Only an F followed by digits is tested, so F0 and F25 are refused here while other keys
        // pass unjudged.
        if (key.size() < 2 || (key[0] != 'F' && key[0] != 'f') || !IsNumber(key.substr(1)) ||
            fits(key.substr(1), 1, kMaxFunctionKey))
            return {};
        return "the key " + key + " is out of range (F1 to F" + std::to_string(kMaxFunctionKey) + ")";
    }
    if (verb->name == "caret") return numbers(2, 3, kMaxLong);
    if (verb->name == "selection") return numbers(2, 5, kMaxLong);
    if (verb->name == "add-line") {
        // A quoted word can hold line breaks, as SplitWords keeps everything between the quotes.
        if (w[3].find_first_of("\r\n") != std::string::npos)
            return "the text of add-line is one line: it holds a line break (give one add-line step a line)";
        return numbers(2, 2, kMaxLong);
    }
    if (verb->name == "timer") return numbers(1, 1, kMaxTimerMs);
    if (verb->name == "key") return numbers(1, 2, 0xFFFF);
    return {};
}

// Returns the problem in UTF-8, or "" when there is none. Blank text is no problem but leaves
// `step` without words, so callers must test for that before they read the verb. `step` is
// untouched when the code page or the quotes fail, yet already overwritten when CheckStep refuses
// it.
std::string ParseStep(const std::string& whereUtf8, const std::string& textUtf8, Step& step, const vb::CodePage& cp) {
    std::string where = FromUtf8(whereUtf8, cp);
    // Has to come before the conversion, after which a replaced character could not be told from a
    // typed "?". The message is built from the UTF-8 originals, because the code page has no form
    // for the character it names.
    if (const std::string problem = NoCodePageForm(textUtf8, cp); !problem.empty())
        return whereUtf8 + " (" + textUtf8 + "): " + problem;
    const std::string text = FromUtf8(textUtf8, cp);
    std::string error;
    auto words = SplitWords(text, error);
    if (!words) return cp.ToUtf8(where + ": " + error);
    step = Step{std::move(where), text, std::move(*words), textUtf8};
    if (step.words.empty()) return {};
    // the verb as written, in the message for one that is none
    if (auto problem = CheckStep(step); !problem.empty()) return cp.ToUtf8(step.where + " (" + text + "): " + problem);
    // IsDialogVerb and IsAnswerVerb look the verb up without lowering it, so they rely on this.
    step.words[0] = Lower(step.words[0]);
    return {};
}

// False for an unknown verb too, and for one with capitals.
bool IsDialogVerb(std::string_view verb) {
    const Verb* v = Find(verb);
    return v && v->kind == StepKind::Dialog;
}

// Works byte by byte under the C locale, which is enough for the verbs, all of them ASCII.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsAnswerVerb(std::string_view verb) {
    const Verb* v = Find(verb);
    return v && v->kind == StepKind::Answer;
}

}  // namespace steps
