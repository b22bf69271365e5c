// VBScript's regular-expression object (RegExp) on PCRE2.
//
// The dialect is JavaScript's, as VBScript's is: PCRE2 in 8-bit mode without UTF (one byte is one
// Windows-1252 character, as everywhere in the system), with the JavaScript forms of \u and \x
// (PCRE2_ALT_BSUX), of the empty classes [] and [^] (PCRE2_ALLOW_EMPTY_CLASS) and of a back-reference
// to a group that has not matched (it matches the empty text, PCRE2_MATCH_UNSET_BACKREF). "$" matches
// only at the very end unless MultiLine is on; "." and the line anchors know CR, LF and CR LF as line
// ends. Without Match Case the Windows-1252 letters fold (é matches É, in a class and a back-reference
// too), as the language's text comparison folds them. A pattern is translated before it is compiled (Dialect.h), so escapes and
// classes keep the dialect's meanings: an escape of a letter the dialect does not know is that letter
// (\h is "h"), "[[:digit:]]" is no POSIX class, "[\d-z]" takes "-" as a character. What PCRE2 knows
// beyond that dialect is refused as a syntax error: look-behind, named groups, inline modifiers such
// as (?i), atomic groups and the other "(?" forms but (?:, (?= and (?!; "(*VERB)"; possessive
// quantifiers.
//
// A text in another code page (SetCodePage: a module's) is matched as the characters it holds: the
// pattern and the text are read as UTF-8 (the letters beyond ASCII fold as Unicode has them), so that
// no element takes half a character of two bytes; FirstIndex, Length and Value are of the text's own
// bytes.
//
// The pattern is compiled (and JIT-compiled where the machine allows) when it is first used, and kept
// until Pattern, IgnoreCase or MultiLine really changes: setting the same values again before every
// line, as the project search does, costs nothing. A pattern that does not compile raises
// kSyntaxError where it is first used (Test or Execute), and again at every use until it changes.
//
// Matching is bounded (match steps, backtracking depth, heap and the JIT stack), so that no pattern can
// hold the IDE's thread for ever: running into a bound raises kLimitError.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/CodePage.h"

namespace regex {

// Error numbers and texts.
inline constexpr long kSyntaxError = 5017;
inline constexpr std::string_view kSyntaxErrorText = "Syntax error in regular expression";
inline constexpr long kLimitError = 28;
inline constexpr std::string_view kLimitErrorText =
    "Out of stack space: the regular expression needs too many steps to match this text";

// The bounds of one match attempt.
inline constexpr std::uint32_t kMatchLimit = 1'000'000;   // steps of the matcher
inline constexpr std::uint32_t kDepthLimit = 10'000;      // nested backtracking points (interpreter)
inline constexpr std::uint32_t kHeapLimitKiB = 20'000;    // the interpreter's backtracking memory
inline constexpr std::size_t kJitStackStart = 32 * 1024;  // the JIT's stack, growing up to the maximum
inline constexpr std::size_t kJitStackMax = 512 * 1024;

// One match; FirstIndex counts from 0.
struct Match {
    std::string Value;
    long FirstIndex = 0;
    long Length = 0;
};

// The matches of one Execute; Item counts from 0 (out of range raises 5).
class MatchCollection {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    const Match& Item(long index) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    friend class RegExp;
    std::vector<Match> items_;
};

class RegExp {
public:
    RegExp();
    ~RegExp();
    RegExp(const RegExp&) = delete;
    RegExp& operator=(const RegExp&) = delete;

    const std::string& Pattern() const { return pattern_; }
    void SetPattern(std::string_view pattern);
    bool IgnoreCase() const { return ignoreCase_; }
    void SetIgnoreCase(bool v);
    // Whether Execute gives every match (True) or the first only (False, the default).
    bool Global() const { return global_; }
    void SetGlobal(bool v) { global_ = v; }
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool v);
    // The code page of the pattern and of the texts (Windows-1252 unless set).
    void SetCodePage(const vb::CodePage& codePage);

    // Whether the pattern matches somewhere in the text.
    bool Test(std::string_view text);
    // The first match, or every match when Global is on (an empty match moves on by one character).
    MatchCollection Execute(std::string_view text);

    // How many times the pattern was compiled (for the tests of the cache).
    long Compilations() const { return compilations_; }

private:
    struct Compiled;
    Compiled& Code();
    // Runs one match attempt from `start`; answers whether it matched, and where.
    bool MatchAt(Compiled& code, std::string_view text, std::size_t start, std::size_t& first, std::size_t& end);
    void Invalidate();
    bool InUtf8() const { return codePage_ != &vb::CodePage::Windows1252(); }

    std::string pattern_;
    bool ignoreCase_ = false, global_ = false, multiLine_ = false;
    const vb::CodePage* codePage_ = &vb::CodePage::Windows1252();
    std::unique_ptr<Compiled> compiled_;
    long compilations_ = 0;
};

}  // namespace regex
