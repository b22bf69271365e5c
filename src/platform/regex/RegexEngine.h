// What the RegExp object asks of its adapter library (libqorvexplim-regex.so, on PCRE2), which it opens
// when it compiles its first pattern. Only RegExp.cpp includes this.
#pragma once

#include <cstddef>
#include <string_view>

namespace regex {

// A compiled pattern with what matching it needs, owned by the caller until it gives it to Free.
struct Program;

struct RegexEngine {
    // Compiles the pattern in the dialect RegExp.h describes (the dialect's refusals checked by the
    // caller), JIT-compiled where the machine allows, with the match bounds of RegExp.h; nullptr when the
    // pattern does not compile. `utf8`: the pattern and the texts are UTF-8, read a character at a time.
    Program* (*Compile)(std::string_view pattern, bool ignoreCase, bool multiLine, bool utf8);
    void (*Free)(Program* program);
    // One match attempt from `start`: whether it matched, with the match's first and end offsets. Running
    // into a bound raises kLimitError, other failures 7 or 5.
    bool (*Match)(Program& program, std::string_view text, std::size_t start, std::size_t& first, std::size_t& end);
};

inline constexpr const char* kRegexEngineEntry = "QorvexPlimRegexEngine";

}  // namespace regex
