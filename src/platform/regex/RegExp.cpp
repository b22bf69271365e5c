#include "platform/regex/RegExp.h"

#include <algorithm>

#include "platform/os/Adapter.h"
#include "platform/regex/RegexEngine.h"
#include "platform/vb/Error.h"

namespace regex {

const Match& MatchCollection::Item(long index) const {
    if (index < 0 || index >= Count()) vb::Raise(5);
    return items_[static_cast<std::size_t>(index)];
}

// The compiled pattern; `program` is null when the pattern did not compile.
struct RegExp::Compiled {
    const RegexEngine& engine;
    Program* program = nullptr;

    explicit Compiled(const RegexEngine& e) : engine(e) {}
    ~Compiled() {
        if (program) engine.Free(program);
    }
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;
};

namespace {

// The constructs PCRE2 takes but VBScript's dialect refuses, found outside escapes and character classes:
// a group opened with "(?" other than (?: (?= (?!: look-behind, named groups, inline modifiers such as
// (?i) (which would override IgnoreCase), atomic groups, conditionals, comments, recursion; PCRE2's
// "(*VERB)" forms; and a possessive quantifier (a quantifier followed by "+"). PCRE2 has no option that
// refuses them, so the pattern is read once here before it is compiled.
bool OutsideTheDialect(std::string_view p) {
    const auto digits = [&](std::size_t i) {
        std::size_t j = i;
        while (j < p.size() && p[j] >= '0' && p[j] <= '9') ++j;
        return j;
    };
    // The end of a {n}, {n,} or {n,m} quantifier starting at i, or i when the brace is a plain character.
    const auto braceQuantifier = [&](std::size_t i) {
        std::size_t j = digits(i + 1);
        if (j == i + 1) return i;
        if (j < p.size() && p[j] == ',') j = digits(j + 1);
        return j < p.size() && p[j] == '}' ? j + 1 : i;
    };
    bool afterQuantifier = false;  // the previous token was a quantifier (with its lazy "?")
    for (std::size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (afterQuantifier && c == '+') return true;
        afterQuantifier = false;
        if (c == '\\') {
            i += 2;
        } else if (c == '[') {
            // a class ends at its first unescaped "]", also right after "[" or "[^" (the empty classes)
            std::size_t j = i + 1;
            if (j < p.size() && p[j] == '^') ++j;
            while (j < p.size() && p[j] != ']') j += p[j] == '\\' ? 2 : 1;
            i = j + 1;
        } else if (c == '(') {
            if (i + 1 < p.size() && p[i + 1] == '*') return true;
            if (i + 1 < p.size() && p[i + 1] == '?') {
                const char kind = i + 2 < p.size() ? p[i + 2] : '\0';
                if (kind != ':' && kind != '=' && kind != '!') return true;
                i += 3;
            } else {
                ++i;
            }
        } else if (c == '*' || c == '+' || c == '?' || (c == '{' && braceQuantifier(i) > i)) {
            i = c == '{' ? braceQuantifier(i) : i + 1;
            if (i < p.size() && p[i] == '?') ++i;
            afterQuantifier = true;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace

RegExp::RegExp() = default;
RegExp::~RegExp() = default;

void RegExp::Invalidate() { compiled_.reset(); }

void RegExp::SetPattern(std::string_view pattern) {
    if (pattern == pattern_) return;
    pattern_.assign(pattern);
    Invalidate();
}
void RegExp::SetIgnoreCase(bool v) {
    if (v == ignoreCase_) return;
    ignoreCase_ = v;
    Invalidate();
}
void RegExp::SetMultiLine(bool v) {
    if (v == multiLine_) return;
    multiLine_ = v;
    Invalidate();
}

RegExp::Compiled& RegExp::Code() {
    if (compiled_) {
        if (!compiled_->program) vb::Raise(kSyntaxError, {}, std::string(kSyntaxErrorText));
        return *compiled_;
    }
    auto compiled = std::make_unique<Compiled>(os::Adapter<RegexEngine>("regex", kRegexEngineEntry));
    ++compilations_;
    if (!OutsideTheDialect(pattern_)) compiled->program = compiled->engine.Compile(pattern_, ignoreCase_, multiLine_);
    // A failure is kept, so that the next use does not compile the same pattern again.
    compiled_ = std::move(compiled);
    if (!compiled_->program) vb::Raise(kSyntaxError, {}, std::string(kSyntaxErrorText));
    return *compiled_;
}

bool RegExp::MatchAt(Compiled& code, std::string_view text, std::size_t start, std::size_t& first, std::size_t& end) {
    return code.engine.Match(*code.program, text, start, first, end);
}

bool RegExp::Test(std::string_view text) {
    std::size_t first = 0, end = 0;
    return MatchAt(Code(), text, 0, first, end);
}

MatchCollection RegExp::Execute(std::string_view text) {
    Compiled& code = Code();
    MatchCollection matches;
    std::size_t start = 0, first = 0, end = 0;
    while (start <= text.size() && MatchAt(code, text, start, first, end)) {
        // \K in a look-ahead can put the start after the end; such a match is taken as empty.
        const std::size_t last = std::max(first, end);
        matches.items_.push_back(
            {std::string(text.substr(first, last - first)), static_cast<long>(first), static_cast<long>(last - first)});
        if (!global_) break;
        start = last > first ? last : last + 1;
    }
    return matches;
}

}  // namespace regex
