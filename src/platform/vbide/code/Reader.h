// The code of a module read as the language reads it: logical lines (physical lines joined by " _"),
// each cut into tokens that keep their physical line and column, and the conditional-compilation region
// every line stands in. Every tool that finds or changes a name reads the code through here, so that a
// string, a comment, a member after "." or a named argument's name is told from a name of the program in
// one place. It needs no module, only lines of text and the code page they are written in.
//
// One pass: each physical line is read once, and the tokens of a logical line go into a buffer the reader
// keeps (its capacity stays from line to line), so reading a module makes nothing per token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/code/Directives.h"
#include "platform/vbide/code/Text.h"

namespace vb {
class CodePage;
}

namespace vbide::code_Reader {

enum class TokenKind : std::uint8_t {
    Name,           // an identifier or a [bracketed] name; a reserved word after "." or "!" names a member
    Keyword,        // a reserved word where it stands as one (not bracketed, not after "." or "!")
    String,         // "..." (a doubled quote stands for one); an unclosed one runs to its line's end
    Date,           // #...#, a date or time literal
    Number,         // 12, 1.5E+3, .5, &HFF&, &O17, 3#
    Comment,        // "'" or Rem to the end of its physical line (a comment goes on over " _")
    LineNumber,     // the number that starts a logical line of code
    Label,          // the name that starts a logical line before its ":" (the ":" is a Separator)
    Directive,      // "#If", "#Else", "#Const" ...: the "#" and its word
    Dot,            // "." before a member
    Bang,           // "!" before a member (rs!Field)
    Separator,      // ":" between statements
    NamedArgument,  // ":=" after an argument's name
    Continuation,   // the "_" of " _" that continues the line
    Punctuation,    // ( ) , ; # and the operators (= <> <= >= < > + - * / \ ^ &)
};

struct Token {
    std::uint32_t line = 0;    // the physical line, 0-based, of the text read
    std::uint32_t column = 0;  // the byte of that line it starts at, 0-based
    std::uint32_t size = 0;    // its bytes as written (brackets and type character included)
    TokenKind kind = TokenKind::Punctuation;
    char suffix = 0;           // a name's or number's type character (% & ! # @ $), 0 for none
    std::uint8_t flags = 0;

    static constexpr std::uint8_t kBracketed = 1;       // [a name in brackets]
    static constexpr std::uint8_t kBlankBefore = 2;     // a blank, or its line's start, stands before it
    static constexpr std::uint8_t kStatementStart = 4;  // the first token of a statement
    bool Bracketed() const { return flags & kBracketed; }
    bool BlankBefore() const { return flags & kBlankBefore; }
    bool StartsStatement() const { return flags & kStatementStart; }
    // A name of the program or a member: what a reader of names looks at.
    bool IsName() const { return kind == TokenKind::Name || kind == TokenKind::Label; }
};

// Gives physical line i (0-based) of the text.
using LineAt = std::function<std::string_view(long)>;

class Reader {
public:
    // Reads `count` physical lines. `constants` are the conditional compilation constants the "#If"
    // conditions are read with (a name none defines is 0); the "#Const" lines of the text add to them.
    Reader(const vb::CodePage& codePage, long count, LineAt line, code_Directives::Constants constants = {});
    // One physical line alone (a text that is not a module's: a search's line, a line being written).
    Reader(const vb::CodePage& codePage, std::string_view line);

    // Reads the next logical line; false after the last.
    bool Next();
    // Next without the tokens (Tokens() is empty until ReadTokens): a reader that passes over most lines
    // unread.
    bool NextLines();
    // The tokens of the logical line read by NextLines.
    void ReadTokens();
    // The next logical line read starts at physical line `line` (which starts one): a reader of a part of
    // a module. The conditional compilation read so far stays as it is.
    void StartAt(long line) { next_ = line < 0 ? 0 : line; }

    // The logical line read: its first and last physical lines (0-based, both included) and its kind.
    long First() const { return first_; }
    long Last() const { return last_; }
    code_Text::LineKind Kind() const { return kind_; }
    std::span<const Token> Tokens() const { return tokens_; }

    // Physical line i as given.
    std::string_view Line(long i) const { return i >= first_ && i <= last_ ? physical_[i - first_] : line_(i); }
    // A token's bytes as written.
    std::string_view Text(const Token& t) const { return Line(t.line).substr(t.column, t.size); }
    // A name's letters: without its brackets and its type character.
    std::string_view NameOf(const Token& t) const;
    // A string literal's text without its quotes (a doubled quote still doubled).
    std::string_view StringOf(const Token& t) const;

    // Where the logical line stands in conditional compilation: the innermost "#If" region (an id of its
    // own, -1 outside every region), its branch (0 after "#If", 1, 2 ... after each "#ElseIf"/"#Else"),
    // and whether the constants compile it. For a directive's line, where the lines after it stand.
    long Region() const { return regions_.Innermost(); }
    int Branch() const { return regions_.Branch(); }
    bool Active() const { return regions_.Active(); }

    const vb::CodePage& CodePage() const { return codePage_; }

private:
    void ReadPhysical(long line, bool& statementStart, bool& inComment);

    const vb::CodePage& codePage_;
    long count_;
    LineAt line_;
    std::string_view single_;  // the one line of a Reader of one line
    code_Directives::Regions regions_;
    long next_ = 0;
    long first_ = 0, last_ = -1;
    code_Text::LineKind kind_ = code_Text::LineKind::Blank;
    std::vector<std::string_view> physical_;  // the physical lines of the logical line read
    std::vector<Token> tokens_;
};

// The tokens of one physical line, read as a line of its own: a caller that looks at a line at a time.
// `tokens` is cleared first (its capacity stays).
void ReadLine(const vb::CodePage& codePage, std::string_view line, std::vector<Token>& tokens);

// The token that stands before token i of the statement's tokens (comments and continuations passed
// over), nullptr at the statement's start.
const Token* Before(std::span<const Token> tokens, std::size_t i);
// The index of the next token after i that is neither a comment nor a continuation, tokens.size() at
// the end.
std::size_t NextSignificant(std::span<const Token> tokens, std::size_t i);

// The token ends an operand that a "." or "(" right after it reads a member or an item of: a name, Me,
// a ")".
bool EndsOperand(const Reader& r, const Token* t);
// The "." or "!" `t`, one of the tokens of the logical line `r` read, reads a member of the innermost
// With block's object (".Left", "x = .Left", "f .Left", "(.Left)") and not of the operand before it
// ("chk.Left", "Me!x", "f(1).Left"); `before` is the token before it in its statement (nullptr at the
// statement's start).
bool ReadsWithMember(const Reader& r, const Token& t, const Token* before);

}  // namespace vbide::code_Reader
