/*
 * Cuts VB source text into lines, parameter lists and single parameters, reads the documentor's
 * settings, and finds property procedures in a code module. ParenthesisedList yields the kind of
 * text SplitParameters takes, and both ignore brackets and commas inside string literals.
 * RunOptions keeps each setting after its first reading, so one object gives the same answer
 * throughout its life.
 */
#include "documentor/DocumentorText.h"

#include <map>
#include <optional>
#include <utility>

#include "codereaders/SourceText.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "settings/HeaderStyle.h"
#include "settings/Options.h"

namespace documentor::text {

// Empty text gives one empty line, and a closing line break gives an empty last line: "a\r\n"
// becomes "a" and "".
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (;;) {
        std::size_t at = text.find("\r\n", pos);
        if (at == std::string_view::npos) break;
        lines.emplace_back(text.substr(pos, at - pos));
        pos = at + 2;
    }
    lines.emplace_back(text.substr(pos));
    return lines;
}

std::string ParenthesisedList(std::string_view text) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) return std::string(text);
    int depth = 0;
    bool inString = false;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') inString = !inString;
        if (inString) continue;
        if (c == '(') ++depth;
        // Depth counts only the brackets opened inside the list, so "F(a(), b) As Long" gives
        // "a(), b".
        if (c == ')' && depth-- == 0) return std::string(text.substr(open + 1, i - open - 1));
    }
    return std::string(text.substr(open + 1));
}

std::vector<std::string> SplitParameters(std::string_view list) {
    std::vector<std::string> parts;
    if (vb::Trim(list).empty()) return parts;
    int depth = 0;
    bool inString = false;
    std::size_t from = 0;
    // One step past the end acts as a comma, which closes the last part even when a quote or
    // bracket is still open.
    for (std::size_t i = 0; i <= list.size(); ++i) {
        const char c = i < list.size() ? list[i] : ',';
        if (c == '"') inString = !inString;
        if (inString && i < list.size()) continue;
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        if (c == ',' && (depth == 0 || i == list.size())) {
            parts.push_back(vb::Trim(list.substr(from, i - from)));
            from = i + 1;
        }
    }
    return parts;
}

std::vector<std::string> Words(std::string_view text) { return vb::Split(text, " "); }

std::string Option(const char* name, std::string_view defaultValue) { return settings::OptionText(name, defaultValue); }

std::string HeaderCommentCharacter() { return settings::ReadHeaderStyle().CommentCharacter(); }

std::string RunOptions::Option(const char* name, std::string_view defaultValue) {
    // The default is part of the key because it can decide the text returned for the same name.
    auto key = std::make_pair(std::string(name), std::string(defaultValue));
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::move(key), text::Option(name, defaultValue)).first;
    return it->second;
}

const std::string& RunOptions::HeaderCommentCharacter() {
    if (!commentCharacter_) commentCharacter_ = text::HeaderCommentCharacter();
    return *commentCharacter_;
}

long FindPropertyProcedure(vbide::CodeModule& module, std::string_view kind, std::string_view name) {
    const std::string target = "Property " + std::string(kind) + " " + std::string(name);
    // The first search covers the module from the last declaration line with 0 for its end, the later
    // ones go on after the previous match with -1.
    long line = module.CountOfDeclarationLines(), column = 0, endLine = 0, endColumn = 0;
    for (;;) {
        // Whole-word matching is off, so the character after the match is checked below: "Name"
        // must not accept "NameList".
        if (!module.Find(target, line, column, endLine, endColumn, false, false, false)) return 0;
        const std::string text = module.Lines(line, 1);
        // endColumn counts from 1 and lies just past the match, so one less is the index of the
        // next character.
        const std::size_t after = static_cast<std::size_t>(endColumn - 1);
        const char next = after < text.size() ? text[after] : '\0';
        const bool followedRight = next == '(' || next == ' ' || next == '\t';
        const bool inCode = after <= sourcetext::CommentStart(text);
        if (followedRight && inCode) return line;
        // Starting one column further on keeps the rejected match from being found again.
        column += 1;
        endLine = -1;
        endColumn = -1;
    }
}

}  // namespace documentor::text
