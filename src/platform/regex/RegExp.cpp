#include "platform/regex/RegExp.h"

#include <algorithm>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/vb/Error.h"

namespace regex {

const Match& MatchCollection::Item(long index) const {
    if (index < 0 || index >= Count()) vb::Raise(5);
    return items_[static_cast<std::size_t>(index)];
}

// The compiled pattern with what matching it needs; `code` is null when the pattern did not compile.
struct RegExp::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* jitStack = nullptr;
    std::string error;

    ~Compiled() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(jitStack);
        pcre2_code_free(code);
    }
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
        if (!compiled_->code) vb::Raise(kSyntaxError, {}, std::string(kSyntaxErrorText));
        return *compiled_;
    }
    auto compiled = std::make_unique<Compiled>();
    ++compilations_;
    if (OutsideTheDialect(pattern_)) {
        compiled_ = std::move(compiled);
        vb::Raise(kSyntaxError, {}, std::string(kSyntaxErrorText));
    }
    std::uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF;
    options |= multiLine_ ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
    if (ignoreCase_) options |= PCRE2_CASELESS;
    pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), options,
                                   &errorCode, &errorOffset, cc);
    pcre2_compile_context_free(cc);
    if (!compiled->code) {
        // The failure is kept, so that the next use does not compile the same pattern again.
        compiled_ = std::move(compiled);
        vb::Raise(kSyntaxError, {}, std::string(kSyntaxErrorText));
    }
    pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE);  // without a JIT, the interpreter matches
    compiled->data = pcre2_match_data_create_from_pattern(compiled->code, nullptr);
    compiled->context = pcre2_match_context_create(nullptr);
    compiled->jitStack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
    if (!compiled->data || !compiled->context || !compiled->jitStack) vb::Raise(7);
    pcre2_set_match_limit(compiled->context, kMatchLimit);
    pcre2_set_depth_limit(compiled->context, kDepthLimit);
    pcre2_set_heap_limit(compiled->context, kHeapLimitKiB);
    pcre2_jit_stack_assign(compiled->context, nullptr, compiled->jitStack);
    compiled_ = std::move(compiled);
    return *compiled_;
}

bool RegExp::MatchAt(Compiled& code, std::string_view text, std::size_t start) {
    int rc = pcre2_match(code.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, code.data,
                         code.context);
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
        rc == PCRE2_ERROR_JIT_STACKLIMIT)
        vb::Raise(kLimitError, {}, std::string(kLimitErrorText));
    if (rc == PCRE2_ERROR_NOMEMORY) vb::Raise(7);
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(rc, message, sizeof message);
    vb::Raise(5, {}, reinterpret_cast<const char*>(message));
}

bool RegExp::Test(std::string_view text) { return MatchAt(Code(), text, 0); }

MatchCollection RegExp::Execute(std::string_view text) {
    Compiled& code = Code();
    MatchCollection matches;
    std::size_t start = 0;
    while (start <= text.size() && MatchAt(code, text, start)) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(code.data);
        // \K in a look-ahead can put the start after the end; such a match is taken as empty.
        std::size_t first = ovector[0], last = std::max(ovector[0], ovector[1]);
        matches.items_.push_back(
            {std::string(text.substr(first, last - first)), static_cast<long>(first), static_cast<long>(last - first)});
        if (!global_) break;
        start = last > first ? last : last + 1;
    }
    return matches;
}

}  // namespace regex
