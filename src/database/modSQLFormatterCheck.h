// Reads back the code that the SQL formatter generates, much as the VB compiler would: every line must have
// one of the shapes the formatter writes, and the string literals (with the line-break constants
// between them) join to the statement the code builds. Shared by the engine's tests and its fuzz target.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/modSQLFormatterTokens.h"
#include "platform/vb/Strings.h"

namespace sql_check {

struct Joined {
    std::string text;   // what the code assigns, joined
    std::string error;  // empty when the code reads
};

inline std::vector<std::string_view> CodeLines(std::string_view code) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = code.find("\r\n", at);
        lines.push_back(code.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return lines;
        at = end + 2;
    }
}

// Reads the code made for `variable` with the given options.
inline Joined JoinGeneratedStrings(std::string_view code, const std::string& variable, bool declared, bool continuation) {
    Joined out;
    auto fail = [&](std::size_t line, const std::string& why) {
        out.error = "line " + std::to_string(line + 1) + ": " + why;
        return out;
    };
    std::vector<std::string_view> lines = CodeLines(code);
    std::size_t i = 0;
    if (declared) {
        if (lines.size() < 3 || lines[0] != "Dim " + variable + " As String " || !lines[1].empty())
            return fail(0, "expected the declaration and an empty line");
        i = 2;
    }
    const std::string first = variable + " = ", appended = variable + " = " + variable + " & ";
    const std::string continued = std::string(variable.size() + 1, ' ') + "& ";
    bool inStatement = false;  // the line before ended in a continuation
    int continuations = 0;
    for (bool start = true; i < lines.size(); ++i, start = false) {
        std::string_view line = lines[i];
        if (line.size() > 1023) return fail(i, "longer than the 1,023 characters of a line of VB");
        const std::string& head = inStatement ? continued : start ? first : appended;
        if (!line.starts_with(head)) return fail(i, "expected it to start with \"" + head + "\"");
        line.remove_prefix(head.size());
        // One or more strings, each optionally followed by a line-break constant.
        bool any = false;
        while (!line.empty() && line[0] == '"') {
            std::size_t k = 1;
            while (true) {
                if (k >= line.size()) return fail(i, "a string is not closed");
                if (line[k] == '"') {
                    if (k + 1 < line.size() && line[k + 1] == '"') {
                        out.text += '"';
                        k += 2;
                        continue;
                    }
                    break;
                }
                if (line[k] == '\r' || line[k] == '\n') return fail(i, "a line break inside a string");
                out.text += line[k++];
            }
            line.remove_prefix(k + 1);
            any = true;
            for (auto [name, text] : {std::pair{" & vbCrLf", "\r\n"}, {" & vbCr", "\r"}, {" & vbLf", "\n"}}) {
                if (line.starts_with(name) && (line.size() == std::string_view(name).size() || line[std::string_view(name).size()] == ' ')) {
                    out.text += text;
                    line.remove_prefix(std::string_view(name).size());
                    break;
                }
            }
            if (line.starts_with(" & \"")) line.remove_prefix(3);
        }
        if (!any) return fail(i, "expected a string");
        const bool last = i + 1 == lines.size();
        if (last) {
            if (!line.empty()) return fail(i, "the last line ends after its string");
        } else if (continuation && line == " _") {
            if (++continuations > 24) return fail(i, "more than 24 line continuations in one statement");
            inStatement = true;
            continue;
        } else if ((continuation && line.empty()) || (!continuation && line == " ")) {
            // the statement ends here
        } else {
            return fail(i, "unexpected text after the string: \"" + std::string(line) + "\"");
        }
        inStatement = false;
        continuations = 0;
    }
    return out;
}

// The tokens of both texts, blanks left out, are the same: words and numbers equal but for letter case,
// every other token byte for byte. On a difference `why` names it.
inline bool SameTokens(std::string_view a, std::string_view b, std::string* why = nullptr) {
    using modSQLFormatter::TokenKind;
    auto significant = [](std::string_view text) {
        std::vector<modSQLFormatter::Token> tokens;
        for (const auto& t : modSQLFormatter::Tokenize(text))
            if (t.kind != TokenKind::Space) tokens.push_back(t);
        return tokens;
    };
    const auto ta = significant(a), tb = significant(b);
    for (std::size_t i = 0; i < ta.size() || i < tb.size(); ++i) {
        const bool same = i < ta.size() && i < tb.size() && ta[i].kind == tb[i].kind &&
                          (ta[i].kind == TokenKind::Word || ta[i].kind == TokenKind::Number
                               ? vb::UCase(ta[i].In(a)) == vb::UCase(tb[i].In(b))
                               : ta[i].In(a) == tb[i].In(b));
        if (same) continue;
        if (why) {
            *why = "token " + std::to_string(i + 1) + ": \"" + (i < ta.size() ? std::string(ta[i].In(a)) : "<end>") +
                   "\" against \"" + (i < tb.size() ? std::string(tb[i].In(b)) : "<end>") + "\"";
        }
        return false;
    }
    return true;
}

}  // namespace sql_check
