// The RegExp object's adapter: patterns compiled and matched by PCRE2.
#include "platform/regex/RegexEngine.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdint>
#include <memory>
#include <string>

#include <locale.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/regex/RegExp.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace regex {

struct Program {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* jitStack = nullptr;

    ~Program() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(jitStack);
        pcre2_code_free(code);
    }
};

namespace {

// PCRE2's character tables (the layout pcre2_maketables makes and pcre2_dftables -b writes): 256 bytes
// to lower case, 256 to the other case, 320 of class bits, 256 of character types.
constexpr std::size_t kTablesLength = 1088;
constexpr std::size_t kLowerOffset = 0;
constexpr std::size_t kFlipOffset = 256;

// The "C" locale's tables with the cases of the Windows-1252 letters beyond A-Z, as the language's
// text comparison has them: without Match Case a literal, a class and a back-reference fold é and É,
// š and Š alike. What the classes \w \d \s and the word boundary take stays ASCII, as in the dialect.
const std::uint8_t* CodePageTables() {
    static const std::array<std::uint8_t, kTablesLength> tables = [] {
        std::array<std::uint8_t, kTablesLength> t{};
        // made in the "C" locale, whatever locale the process runs in
        const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        const locale_t was = c ? uselocale(c) : static_cast<locale_t>(nullptr);
        const std::uint8_t* made = pcre2_maketables(nullptr);
        if (c) {
            uselocale(was);
            freelocale(c);
        }
        if (!made) vb::Raise(7);
        std::copy_n(made, kTablesLength, t.begin());
        pcre2_maketables_free(nullptr, made);
        for (unsigned c = 0x80; c <= 0xFF; ++c) {
            const auto upper = static_cast<std::uint8_t>(vb::UCaseChar(static_cast<char>(c)));
            const auto lower = static_cast<std::uint8_t>(vb::LCaseChar(static_cast<char>(c)));
            t[kLowerOffset + c] = lower;
            t[kFlipOffset + c] = upper != c ? upper : lower;
        }
        return t;
    }();
    return tables.data();
}

Program* Compile(std::string_view pattern, bool ignoreCase, bool multiLine, bool utf8) {
    std::uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF;
    options |= multiLine ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
    if (ignoreCase) options |= PCRE2_CASELESS;
    // In UTF-8 the letters beyond ASCII take their other case from Unicode; \w \d \s stay ASCII.
    if (utf8) options |= PCRE2_UTF;
    pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
    if (!utf8) pcre2_set_character_tables(cc, CodePageTables());
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    auto program = std::make_unique<Program>();
    program->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &errorCode,
                                  &errorOffset, cc);
    pcre2_compile_context_free(cc);
    if (!program->code) return nullptr;
    pcre2_jit_compile(program->code, PCRE2_JIT_COMPLETE);  // without a JIT, the interpreter matches
    program->data = pcre2_match_data_create_from_pattern(program->code, nullptr);
    program->context = pcre2_match_context_create(nullptr);
    program->jitStack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
    if (!program->data || !program->context || !program->jitStack) vb::Raise(7);
    pcre2_set_match_limit(program->context, kMatchLimit);
    pcre2_set_depth_limit(program->context, kDepthLimit);
    pcre2_set_heap_limit(program->context, kHeapLimitKiB);
    pcre2_jit_stack_assign(program->context, nullptr, program->jitStack);
    return program.release();
}

void Free(Program* program) { delete program; }

bool Match(Program& program, std::string_view text, std::size_t start, std::size_t& first, std::size_t& end) {
    const int rc = pcre2_match(program.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0,
                               program.data, program.context);
    if (rc >= 0) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(program.data);
        first = ovector[0];
        end = ovector[1];
        return true;
    }
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
        rc == PCRE2_ERROR_JIT_STACKLIMIT)
        vb::Raise(kLimitError, {}, std::string(kLimitErrorText));
    if (rc == PCRE2_ERROR_NOMEMORY) vb::Raise(7);
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(rc, message, sizeof message);
    vb::Raise(5, {}, reinterpret_cast<const char*>(message));
}

constexpr RegexEngine kEngine{Compile, Free, Match};

}  // namespace

}  // namespace regex

extern "C" __attribute__((visibility("default"))) const void* QorvexPlimRegexEngine() { return &regex::kEngine; }
