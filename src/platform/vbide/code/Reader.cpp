/*
 * Splits Visual Basic source into tokens, one logical line at a time. Reader::NextLines gathers
 * the physical lines joined by " _" and passes a directive line to the conditional regions;
 * ReadTokens then runs one LineReader over each physical line. These readers share a State and the
 * output vector, so a comment, statement or directive carries over a line's end. Tokens record
 * line, column and size, and their text is looked up in the lines again. The functions at the end
 * walk over finished tokens and rely on the statement-start flags set during reading.
 */
#include "platform/vbide/code/Reader.h"

#include "platform/vb/CodePage.h"
#include "platform/vbide/code/PrettyListing.h"

namespace vbide::code_Reader {

namespace {

using code_Text::IEquals;

// The cast matters where char is signed: a byte such as 0xE9 would be negative, fall below 0x20
// and be skipped as a blank. 0x1a is kept out, so it becomes a token of its own.
bool IsBlankByte(char c) { return c == ' ' || c == '\t' || (static_cast<unsigned char>(c) < 0x20 && c != 0x1a); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The words after which a "#" names a file number, not a date: Print #1, Close #f, Open ... As #2.
bool TakesFileNumber(std::string_view word) {
    constexpr std::string_view kWords[] = {"Print", "Write", "Input", "Get", "Put", "Close", "As",
                                           "Seek", "Lock", "Unlock", "Width", "Line", "EOF", "LOF", "Loc"};
    for (std::string_view w : kWords)
        if (IEquals(word, w)) return true;
    return false;
}

// What one physical line is read with: where the reading stands in its logical line.
struct State {
    bool statementStart = true;  // the next token starts a statement
    bool logicalStart = true;    // no token of the logical line read yet (a line number or label may come)
    bool inComment = false;      // a comment goes on from the line before
    bool directive = false;      // the line is a compiler directive's
    // An index into the output, moved only when a token that starts a statement is pushed. Right
    // after a ":" it still points into the statement before.
    std::size_t statementFirst = 0;  // index of the statement's first token
};

// Reads one physical line and appends its tokens to the shared output. The lines of a logical line
// must be read in order with the same State and output, because Previous and Spelled look back at
// tokens of the earlier lines.
class LineReader {
public:
    // Reads lines[at], physical line `first + at` of the text; the lines before it are those of its
    // logical line read before.
    LineReader(const vb::CodePage& cp, std::span<const std::string_view> lines, std::uint32_t first, std::size_t at,
               State& state, std::vector<Token>& out)
        : cp_(cp), lines_(lines), first_(first), s_(lines[at]), index_(first + static_cast<std::uint32_t>(at)),
          state_(state), out_(out) {}

    void Read() {
        std::size_t i = 0;
        bool blank = true;  // the line's start counts as a blank
        const std::size_t continuation = ContinuationAt();
        // Nothing is tokenised inside a continued comment: the rest of the line is one Comment
        // token, its " _" included, so no Continuation token follows. A blank line pushes nothing,
        // and having no " _" it ends the comment.
        if (state_.inComment) {
            while (i < s_.size() && IsBlankByte(s_[i])) ++i;
            if (i < s_.size()) Push(TokenKind::Comment, i, s_.size() - i, true);
            state_.inComment = continuation != npos;
            return;
        }
        while (i < s_.size()) {
            const char c = s_[i];
            if (IsBlankByte(c)) {
                ++i;
                blank = true;
                continue;
            }
            // Reached only when no earlier token has swallowed the "_": an unclosed string or a
            // comment runs to the line's end and leaves no Continuation token.
            if (i == continuation) {
                Push(TokenKind::Continuation, i, 1, blank);
                return;
            }
            i = Token1(i, blank);
            blank = false;
        }
    }

private:
    static constexpr std::size_t npos = std::string_view::npos;

    // Where the "_" of a " _" at the line's end stands, npos when the line does not go on.
    std::size_t ContinuationAt() const {
        if (!code_Text::ContinuesOnNextLine(s_)) return npos;
        return code_Text::TrimRight(s_).size() - 1;
    }

    // ASCII bytes are decided here; from 0x80 on the code page judges, given the whole line and
    // the position rather than the lone byte.
    bool LetterAt(std::size_t i) const {
        const auto u = static_cast<unsigned char>(s_[i]);
        return u < 0x80 ? IsAsciiLetter(s_[i]) : cp_.IsLetterAt(s_, i);
    }
    bool NameCharAt(std::size_t i) const {
        const auto u = static_cast<unsigned char>(s_[i]);
        return u < 0x80 ? IsAsciiLetter(s_[i]) || IsDigit(s_[i]) || s_[i] == '_' : cp_.IsNameCharAt(s_, i);
    }
    std::size_t CharSize(std::size_t i) const { return cp_.CharSize(s_, i); }

    Token& Push(TokenKind kind, std::size_t at, std::size_t size, bool blank) {
        Token t;
        t.line = index_;
        t.column = static_cast<std::uint32_t>(at);
        t.size = static_cast<std::uint32_t>(size);
        t.kind = kind;
        if (blank) t.flags |= Token::kBlankBefore;
        // A line number, comment or continuation is not the first token of a statement. A label is
        // flagged here like any name, and NameAt takes the flag back once it sees the colon.
        if (state_.statementStart && kind != TokenKind::Continuation && kind != TokenKind::Comment &&
            kind != TokenKind::LineNumber) {
            t.flags |= Token::kStatementStart;
            // Must come before push_back, while out_.size() is still the index the new token will
            // get.
            state_.statementFirst = out_.size();
        }
        // Comments and continuations leave both marks alone: after "x = 1: _" the first token of
        // the next physical line still starts a statement.
        if (kind != TokenKind::Continuation && kind != TokenKind::Comment) {
            state_.statementStart = false;
            state_.logicalStart = false;
        }
        out_.push_back(t);
        // The reference holds only until the next push, which may move the vector's storage.
        return out_.back();
    }

    // The last token read of this statement that is neither a comment nor a continuation.
    const Token* Previous() const {
        // The search stops at the statement's first token but crosses physical lines, so an
        // operand before a " _" is still found.
        for (std::size_t k = out_.size(); k > state_.statementFirst; --k) {
            const Token& t = out_[k - 1];
            if (t.kind != TokenKind::Comment && t.kind != TokenKind::Continuation) return &t;
        }
        return nullptr;
    }
    // The token ends an operand: a "." or "!" after it reaches into it.
    bool EndsOperand(const Token* t) const {
        if (!t) return false;
        if (t->kind == TokenKind::Name || t->kind == TokenKind::String) return true;
        if (t->kind == TokenKind::Keyword) return IEquals(Spelled(*t), "Me");
        return t->kind == TokenKind::Punctuation && Spelled(*t) == ")";
    }
    // Token lines count from the start of the text while lines_ begins at the logical line, hence
    // the subtraction of first_.
    std::string_view Spelled(const Token& t) const { return lines_[t.line - first_].substr(t.column, t.size); }

    // Reads the token at i and returns where to go on. The order of the tests matters: strings and
    // comments come first so that their contents are not split, and a "." before a digit is tried
    // as a number before it counts as a Dot.
    std::size_t Token1(std::size_t i, bool blank) {
        const char c = s_[i];
        if (c == '"') return StringAt(i, blank);
        if (c == '\'') {
            Push(TokenKind::Comment, i, s_.size() - i, blank);
            state_.inComment = ContinuationAt() != npos;
            return s_.size();
        }
        // "[]" and a "[" without a "]" on this line fall through and end as punctuation.
        if (c == '[') {
            const std::size_t close = s_.find(']', i + 1);
            if (close != npos && close > i + 1) {
                Token& t = Push(TokenKind::Name, i, close + 1 - i, blank);
                t.flags |= Token::kBracketed;
                return close + 1;
            }
        }
        if (LetterAt(i)) return NameAt(i, blank);
        // In "x = .5" the "." follows "=", so ".5" is one number; after a name or ")" the same "."
        // is a Dot.
        if (IsDigit(c) || (c == '.' && i + 1 < s_.size() && IsDigit(s_[i + 1]) && !EndsOperand(Previous())))
            return NumberAt(i, blank);
        // "&HFF", "&O17" and "&17" are numbers. Without a fitting digit the "&" stays an operator:
        // "&HG" gives "&" and then the name HG.
        if (c == '&' && i + 1 < s_.size()) {
            const char n = s_[i + 1];
            if ((n == 'H' || n == 'h') && i + 2 < s_.size() && IsHexDigit(s_[i + 2])) return RadixAt(i, 2, IsHexDigit, blank);
            if ((n == 'O' || n == 'o') && i + 2 < s_.size() && IsOctalDigit(s_[i + 2])) return RadixAt(i, 2, IsOctalDigit, blank);
            if (IsOctalDigit(n)) return RadixAt(i, 1, IsOctalDigit, blank);
        }
        if (c == '#') {
            if (state_.logicalStart && state_.statementStart) return DirectiveAt(i, blank);
            if (const std::size_t end = DateEnd(i); end != npos) {
                Push(TokenKind::Date, i, end - i, blank);
                return end;
            }
        }
        if (c == '.') {
            Push(TokenKind::Dot, i, 1, blank);
            return i + 1;
        }
        // Elsewhere "!" falls through to punctuation.
        if (c == '!' && EndsOperand(Previous())) {
            Push(TokenKind::Bang, i, 1, blank);
            return i + 1;
        }
        if (c == ':') {
            // ":=" is taken whole, since its colon must not start a new statement.
            if (i + 1 < s_.size() && s_[i + 1] == '=') {
                Push(TokenKind::NamedArgument, i, 2, blank);
                return i + 2;
            }
            Push(TokenKind::Separator, i, 1, blank);
            // Set after Push, which has just cleared it.
            state_.statementStart = true;
            return i + 1;
        }
        if ((c == '<' || c == '>') && i + 1 < s_.size() && (s_[i + 1] == '=' || (c == '<' && s_[i + 1] == '>'))) {
            Push(TokenKind::Punctuation, i, 2, blank);
            return i + 2;
        }
        const std::size_t n = CharSize(i);
        Push(TokenKind::Punctuation, i, n, blank);
        return i + n;
    }

    std::size_t StringAt(std::size_t i, bool blank) {
        std::size_t j = i + 1;
        // A doubled quote stays inside the string: in "a""b" the search finds the quote at offset
        // 2, skips the pair to offset 4, and ends at offset 6. With no closing quote the string
        // takes the rest of the line.
        for (;;) {
            const std::size_t q = s_.find('"', j);
            if (q == npos) {
                j = s_.size();
                break;
            }
            if (q + 1 < s_.size() && s_[q + 1] == '"') {
                j = q + 2;
                continue;
            }
            j = q + 1;
            break;
        }
        Push(TokenKind::String, i, j - i, blank);
        return j;
    }

    std::size_t NameAt(std::size_t i, bool blank) {
        std::size_t j = i + CharSize(i);
        while (j < s_.size() && NameCharAt(j)) j += CharSize(j);
        const std::size_t letters = j - i;
        char suffix = 0;
        if (j < s_.size()) {
            const char c = s_[j];
            const char after = j + 1 < s_.size() ? s_[j + 1] : ' ';
            // "!" and "&" are also operators, so what follows decides: "x& = 1" has a suffix,
            // while "rs!Name", "a&b" and "a&&HFF" leave the sign to be read as its own token. The
            // other suffix characters are taken whenever they touch the name.
            const bool nameAfter = j + 1 < s_.size() && (NameCharAt(j + 1) || after == '[');
            if (c == '%' || c == '@' || c == '$' || c == '#') suffix = c;
            else if (c == '!' && !nameAfter) suffix = c;
            else if (c == '&' && !nameAfter && after != '"' && after != '&') suffix = c;
        }
        const Token* p = Previous();
        const bool member = p && (p->kind == TokenKind::Dot || p->kind == TokenKind::Bang);
        const std::string_view word = s_.substr(i, letters);
        TokenKind kind = TokenKind::Name;
        // A reserved word is a plain name after "." or "!" (x.Type) or with a suffix (Date$).
        if (!member && !suffix && PrettyListing::IsReservedWord(word)) kind = TokenKind::Keyword;
        if (kind == TokenKind::Keyword && state_.statementStart && IEquals(word, "Rem") && (j == s_.size() || s_[j] != '(')) {
            Push(TokenKind::Comment, i, s_.size() - i, blank);
            state_.inComment = ContinuationAt() != npos;
            return s_.size();
        }
        // Worked out before Push, which clears logicalStart.
        const bool labelPlace = state_.logicalStart && kind == TokenKind::Name && !suffix;
        Token& t = Push(kind, i, letters + (suffix ? 1 : 0), blank);
        t.suffix = suffix;
        const std::size_t end = j + (suffix ? 1 : 0);
        if (labelPlace) {
            std::size_t k = end;
            while (k < s_.size() && IsBlankByte(s_[k])) ++k;
            // Only a colon on the same physical line makes a label, and not one that begins ":=".
            // The label gives up its start flag because the statement begins after the colon.
            if (k < s_.size() && s_[k] == ':' && (k + 1 == s_.size() || s_[k + 1] != '=')) {
                out_.back().kind = TokenKind::Label;
                out_.back().flags &= static_cast<std::uint8_t>(~Token::kStatementStart);
            }
        }
        // a single-line If takes statements after its Then and its Else
        if (kind == TokenKind::Keyword && !state_.directive && (IEquals(word, "Then") || IEquals(word, "Else")))
            state_.statementStart = true;
        return end;
    }

    std::size_t NumberAt(std::size_t i, bool blank) {
        // Kept before Push clears it. At the start of a logical line neither a fraction nor an
        // exponent is read, so that digits there can stand as a line number.
        const bool lineNumber = state_.logicalStart;
        std::size_t j = i;
        while (j < s_.size() && IsDigit(s_[j])) ++j;
        bool whole = true;
        if (j < s_.size() && s_[j] == '.' && !lineNumber) {
            whole = false;
            ++j;
            while (j < s_.size() && IsDigit(s_[j])) ++j;
        }
        if (j < s_.size() && (s_[j] == 'E' || s_[j] == 'e' || s_[j] == 'D' || s_[j] == 'd') && !lineNumber) {
            // The exponent is taken only if a digit follows: "1.5E-3" is one number, but "2e"
            // gives the number 2 and the name e.
            std::size_t k = j + 1;
            if (k < s_.size() && (s_[k] == '+' || s_[k] == '-')) ++k;
            if (k < s_.size() && IsDigit(s_[k])) {
                whole = false;
                j = k;
                while (j < s_.size() && IsDigit(s_[j])) ++j;
            }
        }
        char suffix = 0;
        if (j < s_.size() && std::string_view("%&!#@").find(s_[j]) != npos && !(j + 1 < s_.size() && NameCharAt(j + 1))) {
            suffix = s_[j];
            ++j;
        }
        if (lineNumber && whole && !suffix) {
            Push(TokenKind::LineNumber, i, j - i, blank);
            // The statement proper follows the number, so its first token must still get the start
            // flag.
            state_.statementStart = true;
            return j;
        }
        Token& t = Push(TokenKind::Number, i, j - i, blank);
        t.suffix = suffix;
        return j;
    }

    template <class Digit>
    std::size_t RadixAt(std::size_t i, std::size_t prefix, Digit digit, bool blank) {
        std::size_t j = i + prefix;
        while (j < s_.size() && digit(s_[j])) ++j;
        char suffix = 0;
        // The suffix becomes part of the token's size: "&HFF&" is five bytes long.
        if (j < s_.size() && (s_[j] == '&' || s_[j] == '%')) suffix = s_[j++];
        Token& t = Push(TokenKind::Number, i, j - i, blank);
        t.suffix = suffix;
        return j;
    }

    std::size_t DirectiveAt(std::size_t i, bool blank) {
        std::size_t j = i + 1;
        while (j < s_.size() && NameCharAt(j)) j += CharSize(j);
        Push(TokenKind::Directive, i, j - i, blank);
        // Stays set for the rest of the logical line, so the Then of an "#If" does not start a
        // statement.
        state_.directive = true;
        return j;
    }

    // The end of the date literal that the "#" at i opens (just after its closing "#"), npos when it opens
    // none: a file number (Print #1, ...), or no closing "#" on the line around a date's characters.
    std::size_t DateEnd(std::size_t i) const {
        if (const Token* p = Previous()) {
            if ((p->kind == TokenKind::Name || p->kind == TokenKind::Keyword) && TakesFileNumber(Spelled(*p))) return npos;
            // Covers later file numbers in a list: in "Close #1, #2" the second "#" follows a
            // comma, so the statement's first word is checked. The check on the previous word
            // likewise keeps "#1, #" from passing as a date.
            if (p->kind == TokenKind::Punctuation && Spelled(*p) == "," && state_.statementFirst < out_.size() &&
                TakesFileNumber(Spelled(out_[state_.statementFirst])))
                return npos;
        }
        bool digit = false;
        for (std::size_t j = i + 1; j < s_.size(); ++j) {
            const char c = s_[j];
            // At least one digit is required; "#1/2/2000#" ends 10 bytes after i.
            if (c == '#') return digit ? j + 1 : npos;
            if (IsDigit(c)) digit = true;
            else if (!(IsAsciiLetter(c) || c == ' ' || c == '/' || c == '-' || c == ':' || c == ',' || c == '.')) return npos;
        }
        return npos;
    }

    const vb::CodePage& cp_;
    std::span<const std::string_view> lines_;
    std::uint32_t first_;
    std::string_view s_;
    std::uint32_t index_;
    State& state_;
    std::vector<Token>& out_;
};

}  // namespace

Reader::Reader(const vb::CodePage& codePage, long count, LineAt line, code_Directives::Constants constants)
    : codePage_(codePage), count_(count), line_(std::move(line)), regions_(std::move(constants)) {}

// The callback reaches single_ through this, so it is bound to this very object and would not
// follow a copy or move.
Reader::Reader(const vb::CodePage& codePage, std::string_view line)
    : codePage_(codePage), count_(1), line_([this](long) { return single_; }), single_(line), regions_({}) {}

bool Reader::Next() {
    if (!NextLines()) return false;
    ReadTokens();
    return true;
}

bool Reader::NextLines() {
    tokens_.clear();
    if (next_ >= count_) return false;
    first_ = last_ = next_;
    physical_.clear();
    // Only views are kept, so the text behind them must stay alive until the tokens have been
    // read.
    physical_.push_back(line_(next_));
    while (last_ + 1 < count_) {
        const std::string_view following = line_(last_ + 1);
        if (!code_Text::GoesOnTo(physical_.back(), following)) break;
        physical_.push_back(following);
        ++last_;
    }
    next_ = last_ + 1;
    kind_ = code_Text::KindOf(physical_.front());
    if (kind_ == code_Text::LineKind::Directive) {
        std::string joined;
        for (std::size_t k = 0; k < physical_.size(); ++k) {
            std::string_view p = physical_[k];
            // Drops the "_" but keeps the blank before it, which parts the words: "#If A _" and
            // "Then" join to "#If A Then".
            if (k + 1 < physical_.size()) p = code_Text::TrimRight(p).substr(0, code_Text::TrimRight(p).size() - 1);
            joined.append(p);
        }
        regions_.Read(code_Text::Trim(joined));
    }
    return true;
}

// Works on the lines NextLines gathered last. A single State spans them all; a fresh one for each
// line would lose continued comments and statements.
void Reader::ReadTokens() {
    tokens_.clear();
    State state;
    for (std::size_t k = 0; k < physical_.size(); ++k)
        LineReader(codePage_, physical_, static_cast<std::uint32_t>(first_), k, state, tokens_).Read();
}

std::string_view Reader::NameOf(const Token& t) const {
    std::string_view s = Text(t);
    if (t.Bracketed()) return s.substr(1, s.size() - 2);
    if (t.suffix && !s.empty()) s.remove_suffix(1);
    return s;
}

// Doubled quotes are returned as written. The size test keeps a lone quote, which is both first
// and last byte, from being cut twice.
std::string_view Reader::StringOf(const Token& t) const {
    std::string_view s = Text(t);
    if (s.size() >= 2 && s.back() == '"') return s.substr(1, s.size() - 2);
    return s.substr(1);
}

void ReadLine(const vb::CodePage& codePage, std::string_view line, std::vector<Token>& tokens) {
    tokens.clear();
    State state;
    const std::string_view lines[] = {line};
    LineReader(codePage, lines, 0, 0, state, tokens).Read();
}

const Token* Before(std::span<const Token> tokens, std::size_t i) {
    // A token that starts a statement has nothing before it, even when another statement precedes
    // it on the line.
    if (i >= tokens.size() || tokens[i].StartsStatement()) return nullptr;
    for (std::size_t k = i; k > 0; --k) {
        const Token& t = tokens[k - 1];
        if (t.kind != TokenKind::Comment && t.kind != TokenKind::Continuation) return &t;
    }
    return nullptr;
}

// Unlike Before, this does not stop at a statement's end; tokens.size() means there is none.
std::size_t NextSignificant(std::span<const Token> tokens, std::size_t i) {
    for (std::size_t k = i + 1; k < tokens.size(); ++k)
        if (tokens[k].kind != TokenKind::Comment && tokens[k].kind != TokenKind::Continuation) return k;
    return tokens.size();
}

bool EndsOperand(const Reader& r, const Token* t) {
    if (!t) return false;
    if (t->kind == TokenKind::Name) return true;
    if (t->kind == TokenKind::Keyword) return IEquals(r.Text(*t), "Me");
    return t->kind == TokenKind::Punctuation && r.Text(*t) == ")";
}

// The token must be an element of r.Tokens() itself, not a copy, since its neighbour is found by
// address.
bool ReadsWithMember(const Reader& r, const Token& t, const Token* before) {
    // the token just before it in the line's tokens (which lie together): a blank before the dot parts
    // it from its operand ("f .Left"), but a line's start after " _" does not
    const bool afterContinuation = r.Tokens().data() < &t && (&t - 1)->kind == TokenKind::Continuation;
    return !EndsOperand(r, before) || (t.BlankBefore() && !afterContinuation) || t.StartsStatement();
}

}  // namespace vbide::code_Reader
