// The RegExp object's adapter: patterns compiled and matched by PCRE2.
#include "platform/regex/RegexEngine.h"

#include <memory>
#include <string>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/regex/RegExp.h"
#include "platform/vb/Error.h"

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

Program* Compile(std::string_view pattern, bool ignoreCase, bool multiLine) {
    std::uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF;
    options |= multiLine ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
    if (ignoreCase) options |= PCRE2_CASELESS;
    pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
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
