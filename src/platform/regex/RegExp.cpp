#include "platform/regex/RegExp.h"

#include <algorithm>
#include <optional>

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
void RegExp::SetCodePage(const vb::CodePage& codePage) {
    if (&codePage == codePage_) return;
    codePage_ = &codePage;
    Invalidate();
}

namespace {

// A text of a code page other than Windows-1252 as the engine reads it: UTF-8, and where each of its
// characters (and its end) stands in the code page's bytes.
struct Utf8Text {
    std::string text;
    std::vector<std::size_t> bytes;  // by offset in `text`: the code page's offset (read at a character's start)
};

// A character of the code page in UTF-8; a byte that starts no character becomes a private character of
// its own (U+10FF00 and the byte), so that it matches only itself, not every other such byte.
std::string CharToUtf8(const vb::CodePage& cp, std::string_view character) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out = cp.ToUtf8(character);
    if (out != kReplacement || character == kReplacement) return out;
    const char32_t c = 0x10FF00 | static_cast<unsigned char>(character[0]);
    return {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
}

Utf8Text ToUtf8(const vb::CodePage& cp, std::string_view text) {
    Utf8Text out;
    out.text.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = cp.CharSize(text, at);
        out.bytes.resize(out.text.size() + 1, at);
        out.text += CharToUtf8(cp, text.substr(at, n));
        at += n;
    }
    out.bytes.resize(out.text.size() + 1, text.size());
    return out;
}

// The bytes of the UTF-8 character that starts at text[at].
std::size_t Utf8Size(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

RegExp::Compiled& RegExp::Code() {
    if (compiled_) {
        if (!compiled_->program) vb::Raise(kSyntaxError, {}, std::string(kSyntaxErrorText));
        return *compiled_;
    }
    auto compiled = std::make_unique<Compiled>(os::Adapter<RegexEngine>("regex", kRegexEngineEntry));
    ++compilations_;
    // The pattern as PCRE2 reads it with the dialect's meanings (Dialect.h); none for a construct the
    // dialect does not have.
    if (auto engine = dialect::ToEngine(InUtf8() ? ToUtf8(*codePage_, pattern_).text : pattern_))
        compiled->program = compiled->engine.Compile(*engine, ignoreCase_, multiLine_, InUtf8());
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
    Compiled& code = Code();
    return InUtf8() ? MatchAt(code, ToUtf8(*codePage_, text).text, 0, first, end) : MatchAt(code, text, 0, first, end);
}

MatchCollection RegExp::Execute(std::string_view text) {
    Compiled& code = Code();
    const std::optional<Utf8Text> utf8 = InUtf8() ? std::optional(ToUtf8(*codePage_, text)) : std::nullopt;
    const std::string_view read = utf8 ? std::string_view(utf8->text) : text;
    // an offset of `read` in the text's own bytes
    const auto own = [&](std::size_t at) { return utf8 ? utf8->bytes[at] : at; };
    MatchCollection matches;
    std::size_t start = 0, first = 0, end = 0;
    while (start <= read.size() && MatchAt(code, read, start, first, end)) {
        // \K in a look-ahead can put the start after the end; such a match is taken as empty.
        const std::size_t last = std::max(first, end), from = own(first), to = own(last);
        matches.items_.push_back(
            {std::string(text.substr(from, to - from)), static_cast<long>(from), static_cast<long>(to - from)});
        if (!global_) break;
        // an empty match moves on by one character
        start = last > first ? last : last + (utf8 && last < read.size() ? Utf8Size(read, last) : 1);
    }
    return matches;
}

}  // namespace regex
