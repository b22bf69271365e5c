#include "platform/regex/RegExp.h"

#include <algorithm>

#include "platform/os/Adapter.h"
#include "platform/regex/Dialect.h"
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
    // The pattern as PCRE2 reads it with the dialect's meanings (Dialect.h); none for a construct the
    // dialect does not have.
    if (auto engine = dialect::ToEngine(pattern_))
        compiled->program = compiled->engine.Compile(*engine, ignoreCase_, multiLine_);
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
