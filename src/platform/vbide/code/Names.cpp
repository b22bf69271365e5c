/*
 * Finds what a module's code declares and tells what each name used in it stands for. ModuleNames
 * goes through the lines once and records the declarations, the procedures with their locals and
 * outermost With blocks, and the Type and Enum blocks. Resolver holds the modules of one or more
 * projects, reads a ModuleNames when it is first needed, and gathers each project's public names
 * from them. Resolve then walks the statements of a range of lines and hands every name to a
 * callback with its meaning. After an edit CodeChanged has to run before the next lookup, since
 * lines, columns and pointers to declarations are kept between calls. Names are compared in folded
 * form.
 */
#include "platform/vbide/code/Names.h"

#include <algorithm>

#include "platform/vb/CodePage.h"

namespace vbide::code_Names {

using code_Reader::Reader;
using code_Reader::Token;
using code_Reader::TokenKind;
using code_Text::IEquals;

// Goes character by character, not byte by byte. In a double-byte code page the second byte of a
// character can have the value of an ASCII letter, as in 83 41, and lowering that 41 to 61 would
// make it another character. Bytes change only in place, so the result is as long as the name.
std::string Folded(const vb::CodePage& codePage, std::string_view name) {
    std::string out(name);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t n = codePage.CharSize(out, i);
        if (n == 1) out[i] = codePage.LowerByte(out[i]);
        i += n;
    }
    return out;
}

// Folding keeps the length, so names of different sizes can't be equal and are told apart without
// making the two folded copies.
bool SameName(const vb::CodePage& codePage, std::string_view a, std::string_view b) {
    return a.size() == b.size() && Folded(codePage, a) == Folded(codePage, b);
}

namespace {

// A module without a code page of its own is read as Windows-1252.
const vb::CodePage& Or1252(const vb::CodePage* cp) { return cp ? *cp : vb::CodePage::Windows1252(); }

// A null token gives false, so callers can pass the neighbour of a token without first checking
// that there is one. The same holds for IsPunct and IsNameToken.
bool IsKeyword(const Reader& r, const Token* t, std::string_view word) {
    return t && t->kind == TokenKind::Keyword && IEquals(r.Text(*t), word);
}
bool IsPunct(const Reader& r, const Token* t, std::string_view p) {
    return t && t->kind == TokenKind::Punctuation && r.Text(*t) == p;
}
bool IsNameToken(const Token* t) { return t && (t->kind == TokenKind::Name); }

// The significant tokens (no comments, continuations, separators, labels or line numbers) of each
// statement of a logical line, one statement at a time.
class Statements {
public:
    explicit Statements(const Reader& r) : r_(r) {}
    // Fills `out` with the next statement's tokens; false when the line has no more.
    bool Next(std::vector<const Token*>& out) {
        // The pointers put in `out` lead to the reader's own tokens, so a statement has to be used
        // up before the reader goes on to another line.
        out.clear();
        const auto tokens = r_.Tokens();
        while (at_ < tokens.size()) {
            const Token& t = tokens[at_];
            // The token that starts the next statement is left unread, and the next call begins
            // with it. While `out` is still empty the test doesn't count, so empty statements
            // between separators are passed over and never returned.
            if (t.StartsStatement() && !out.empty()) break;
            ++at_;
            switch (t.kind) {
                case TokenKind::Comment:
                case TokenKind::Continuation:
                case TokenKind::Separator:
                case TokenKind::LineNumber:
                case TokenKind::Label: continue;
                default: out.push_back(&t);
            }
        }
        return !out.empty();
    }

private:
    const Reader& r_;
    std::size_t at_ = 0;
};

// The words a statement may start with before what it declares.
enum class Lead { None, Dim, Public, Private, Static, Const };

// What a declaration statement declares, read from its tokens.
struct DeclStatement {
    // None covers each statement that declares nothing, such as an assignment or a call, and also
    // block members that merely look like a declaration.
    enum Kind { None, Variables, Title, External, Event, TypeBlock, EnumBlock, Implements } kind = None;
    bool isPublic = false;
    // Kept apart from isPublic because a missing word means different things: `Sub F()` is public
    // without one, while `Dim x` is not.
    bool scoped = false;  // a Public/Private/Global/Friend word stands in front
    bool isConst = false;
    std::size_t first = 0;  // the token after the words in front
};

// Takes the scope and storage words off the front, then lets the next token decide the kind.
// `Private Const A = 1` takes two words, so first is 2, isConst and scoped are set, isPublic is
// not, and the name A makes it Variables. `Static Sub F()` takes one word and Sub makes it a
// Title.
DeclStatement ReadLeadWords(const Reader& r, const std::vector<const Token*>& s) {
    DeclStatement d;
    std::size_t i = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        const Token* t = s[i];
        if (t->kind != TokenKind::Keyword) break;
        const std::string_view w = r.Text(*t);
        if (IEquals(w, "Public") || IEquals(w, "Global")) {
            d.isPublic = d.scoped = true;
        } else if (IEquals(w, "Private") || IEquals(w, "Friend")) {
            d.scoped = true;
            d.isPublic = IEquals(w, "Friend");
        } else if (IEquals(w, "Dim") || IEquals(w, "Static")) {
        } else if (IEquals(w, "Const")) {
            d.isConst = true;
        } else {
            break;
        }
        any = true;
    }
    d.first = i;
    const Token* t = i < s.size() ? s[i] : nullptr;
    if (t && t->kind == TokenKind::Keyword) {
        const std::string_view w = r.Text(*t);
        if (IEquals(w, "Sub") || IEquals(w, "Function") || IEquals(w, "Property")) d.kind = DeclStatement::Title;
        else if (IEquals(w, "Declare")) d.kind = DeclStatement::External;
        else if (IEquals(w, "Event")) d.kind = DeclStatement::Event;
        else if (IEquals(w, "Type")) d.kind = DeclStatement::TypeBlock;
        else if (IEquals(w, "Enum")) d.kind = DeclStatement::EnumBlock;
        else if (IEquals(w, "Implements") && !any) d.kind = DeclStatement::Implements;
        else if (IEquals(w, "WithEvents") && any) d.kind = DeclStatement::Variables;
        // These kinds are public unless a scope word says otherwise. Variables and constants
        // aren't in the list, so a Dim or a bare Const at module level stays private.
        if (d.kind == DeclStatement::Title || d.kind == DeclStatement::External || d.kind == DeclStatement::Event)
            if (!d.scoped) d.isPublic = true;
        if (d.kind == DeclStatement::TypeBlock || d.kind == DeclStatement::EnumBlock)
            if (!d.scoped) d.isPublic = true;
        // "Type As Integer" inside a block, "Sub As Long": a member, not a block or title
        if (d.kind != DeclStatement::None && i + 1 < s.size() && IsKeyword(r, s[i + 1], "As")) d.kind = DeclStatement::None;
        return d;
    }
    // A word in front followed by something that isn't a keyword is a variable or constant list.
    // Without such a word the statement keeps the kind None, so `x = 1` declares nothing.
    if (any) d.kind = DeclStatement::Variables;
    return d;
}

// Where each name of a declaration list stands: the first token of each item (after "(" ... ")" and
// "As ..." of the one before, at the commas outside parentheses), and the As type of each.
struct Item {
    std::size_t name;       // index into the statement
    std::size_t typeFirst;  // index of the type's first name, 0 when none
    std::size_t typeLast;   // index of the type's last name
    bool withEvents = false;
    // 0 can stand for none here and in typeFirst because an item's name comes before its As and
    // its type, so neither can be at index 0.
    std::size_t as = 0;     // index of its "As", 0 when none
    std::size_t end = 0;    // index after its last token (its comma or the end)
};

// Splits the tokens from `from` up to `to` at the commas outside parentheses. In `Dim a(1, 2) As
// Long, b` the tokens run from Dim at 0 to b at 10. The comma at 4 is at depth 1 and doesn't
// split; As is at 7 and Long at 8; the comma at 9 ends the first item. So a has name 1 and end 9,
// and b has name 10 and end 11. What stands at `name` need not be a name, so its kind is for the
// caller to check.
void ReadItems(const Reader& r, const std::vector<const Token*>& s, std::size_t from, std::size_t to,
               std::vector<Item>& items) {
    items.clear();
    std::size_t i = from;
    while (i < to) {
        Item item{0, 0, 0};
        if (IsKeyword(r, s[i], "WithEvents")) {
            item.withEvents = true;
            ++i;
        }
        // the words a parameter starts with
        while (i < to && (IsKeyword(r, s[i], "Optional") || IsKeyword(r, s[i], "ByVal") ||
                          IsKeyword(r, s[i], "ByRef") || IsKeyword(r, s[i], "ParamArray")))
            ++i;
        // Words such as ByVal with nothing after them give no item, so `name` of an item in the
        // list is always a valid index below `to`.
        if (i >= to) break;
        item.name = i;
        int depth = 0;
        for (++i; i < to; ++i) {
            const Token* t = s[i];
            if (IsPunct(r, t, "(")) ++depth;
            else if (IsPunct(r, t, ")")) --depth;
            else if (depth == 0 && IsPunct(r, t, ",")) break;
            else if (depth == 0 && IsKeyword(r, t, "As") && item.typeFirst == 0) {
                item.as = i;
                std::size_t k = i + 1;
                if (k < to && IsKeyword(r, s[k], "New")) ++k;
                if (k < to && (IsNameToken(s[k]) || s[k]->kind == TokenKind::Keyword)) {
                    item.typeFirst = item.typeLast = k;
                    // Follows a dotted type to its last part: for `As Excel.Range` typeFirst is at
                    // Excel and typeLast at Range. ModuleNames keeps just the last part as the
                    // declaration's type.
                    while (item.typeLast + 2 < to && s[item.typeLast + 1]->kind == TokenKind::Dot &&
                           IsNameToken(s[item.typeLast + 2]))
                        item.typeLast += 2;
                }
            }
        }
        item.end = i;
        items.push_back(item);
        ++i;  // past the comma
    }
}

// The matching ")" of the "(" at index `open` of the statement, s.size() when none.
std::size_t Closing(const Reader& r, const std::vector<const Token*>& s, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < s.size(); ++i) {
        if (IsPunct(r, s[i], "(")) ++depth;
        else if (IsPunct(r, s[i], ")") && --depth == 0) return i;
    }
    // For an unclosed list the statement's size serves as the closing index. It is still greater
    // than `open`, so the parameters up to the end of the statement are read.
    return s.size();
}

// A title's parts: the name's index, the kind, the parameter list's "(" and ")" and the return type.
struct Title {
    // 0 means absent for the parentheses and the type as well, since the word Sub, Function,
    // Property or Event is in front of them.
    std::size_t name = 0;
    long procKind = vbext_pk_Proc;
    std::size_t open = 0, close = 0;
    std::size_t typeFirst = 0, typeLast = 0;
};

// `at` is the index of Sub, Function or Property. For `Property Get Size() As Long` with `at` 0,
// Get at 1 sets procKind, the name is at 2, the parentheses at 3 and 4, As at 5, and the type at
// 6. A Property without Get, Let or Set after it is no title and gives false. A keyword is
// accepted as the name.
bool ReadTitle(const Reader& r, const std::vector<const Token*>& s, std::size_t at, Title& title) {
    std::size_t i = at + 1;
    if (IsKeyword(r, s[at], "Property")) {
        if (i >= s.size()) return false;
        const std::string_view k = r.Text(*s[i]);
        if (IEquals(k, "Get")) title.procKind = vbext_pk_Get;
        else if (IEquals(k, "Let")) title.procKind = vbext_pk_Let;
        else if (IEquals(k, "Set")) title.procKind = vbext_pk_Set;
        else return false;
        ++i;
    }
    if (i >= s.size() || !(IsNameToken(s[i]) || s[i]->kind == TokenKind::Keyword)) return false;
    title.name = i;
    title.open = title.close = 0;
    // Looks for the first "(" instead of expecting it right after the name, because a Declare has
    // its Lib and Alias parts in between.
    std::size_t k = i + 1;
    while (k < s.size() && !IsPunct(r, s[k], "(")) ++k;
    if (k < s.size()) {
        title.open = k;
        title.close = Closing(r, s, k);
        k = title.close + 1;
    }
    if (k + 1 < s.size() && IsKeyword(r, s[k], "As")) {
        ++k;
        if (k < s.size() && IsKeyword(r, s[k], "New")) ++k;
        if (k < s.size()) {
            title.typeFirst = title.typeLast = k;
            while (title.typeLast + 2 < s.size() && s[title.typeLast + 1]->kind == TokenKind::Dot)
                title.typeLast += 2;
        }
    }
    return true;
}

// The title of a procedure, a Declare or an Event statement that `d` read the words in front of.
bool ReadHeader(const Reader& r, const std::vector<const Token*>& s, const DeclStatement& d, Title& t) {
    // For a Title `first` is already at Sub, Function or Property. For a Declare or an Event it is
    // at that word itself, so the part to read starts one further: in `Private Declare Function F`
    // first is 1 and reading starts at Function, index 2.
    const std::size_t at = d.kind == DeclStatement::Title ? d.first : d.first + 1;
    if (at >= s.size()) return false;
    if (d.kind == DeclStatement::Event) {
        if (!(IsNameToken(s[at]) || s[at]->kind == TokenKind::Keyword)) return false;
        t.name = at;
        if (at + 1 < s.size() && IsPunct(r, s[at + 1], "(")) {
            t.open = at + 1;
            t.close = Closing(r, s, at + 1);
        }
        return true;
    }
    if (d.kind == DeclStatement::External && !(IsKeyword(r, s[at], "Sub") || IsKeyword(r, s[at], "Function")))
        return false;
    return ReadTitle(r, s, at, t);
}

// Copies the name into strings of its own, so the declaration stays good after the reader has
// moved on. Line and column are those of the name's token; DeclarationAt later finds the
// declaration by them.
Declaration Make(const Reader& r, const vb::CodePage& cp, const Token& t, DeclKind kind, bool isPublic) {
    Declaration d;
    d.name = std::string(r.NameOf(t));
    d.folded = Folded(cp, d.name);
    d.kind = kind;
    d.isPublic = isPublic;
    d.line = static_cast<long>(t.line);
    d.column = t.column;
    return d;
}

// The second word is compared by its text alone, so it matches whichever kind of token the reader
// made of it.
bool EndsBlock(const Reader& r, const std::vector<const Token*>& s, std::string_view what) {
    return s.size() >= 2 && IsKeyword(r, s[0], "End") && IEquals(r.Text(*s[1]), what);
}

}  // namespace

namespace {

// Whether the logical line may declare a local, open or close a With block or end the procedure: it holds
// one of the words that start those (outside its comment), or a byte of a double-byte code page's letter
// (whose bytes a word of ASCII letters cannot be told from without reading it).
bool MayDeclareInBody(const Reader& r) {
    // The list has to cover the statements ModuleNames acts on within a procedure: local
    // declarations, With, End With and the End of the procedure. When that branch learns to handle
    // another statement, its first word belongs here too, or lines with it are skipped before
    // their tokens are read.
    static constexpr std::string_view kWords[] = {"Dim", "Static", "Const", "With", "End"};
    return MayHoldCodeWord(r, kWords);
}

}  // namespace

// False is certain and true only a maybe: on false a caller can skip the line, on true it has to
// look at the tokens. Whole runs of identifier characters are compared, so `Dimension` doesn't
// count as Dim. The physical lines of the logical line are all searched, so a word after a
// continuation is found as well.
bool MayHoldCodeWord(const Reader& r, std::span<const std::string_view> words) {
    // every run of identifier characters, those of a comment or a string too: one of those that matches
    // only costs reading the line's tokens
    for (long l = r.First(); l <= r.Last(); ++l) {
        const std::string_view line = r.Line(l);
        if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            return true;
        for (std::size_t i = 0; i < line.size();) {
            if (!code_Text::IsIdentChar(line[i])) {
                ++i;
                continue;
            }
            const std::size_t from = i;
            while (i < line.size() && code_Text::IsIdentChar(line[i])) ++i;
            const std::string_view word = line.substr(from, i - from);
            for (std::string_view w : words)
                if (IEquals(word, w)) return true;
        }
    }
    return false;
}

// Works on the logical line the reader is at, whose tokens must have been read. The tokens handed
// to `f` belong to the reader, so `f` has to copy what it wants to keep beyond this line.
void ReadDeclaredItems(const Reader& r, const std::function<void(const DeclaredItem&)>& f) {
    std::vector<const Token*> s;
    std::vector<Item> items;
    Statements statements(r);
    while (statements.Next(s)) {
        const DeclStatement d = ReadLeadWords(r, s);
        if (d.kind != DeclStatement::Variables) continue;
        ReadItems(r, s, d.first, s.size(), items);
        for (const Item& item : items) {
            if (!(IsNameToken(s[item.name]) || s[item.name]->kind == TokenKind::Keyword)) continue;
            DeclaredItem declared;
            declared.lead = s[0];
            declared.name = s[item.name];
            // This is the token right after As, not the type that ReadItems worked out: for `Dim c
            // As New Collection` it is New. It is null when the item has no As or nothing follows
            // it.
            declared.type = item.as && item.as + 1 < item.end ? s[item.as + 1] : nullptr;
            // An item's end is the index of its comma or of the statement's end, so one before it
            // is the last token of its value or type: in `Const A = 1 + 2, B` it is the 2 for A.
            declared.last = s[item.end - 1];
            declared.isConst = d.isConst;
            declared.withEvents = item.withEvents;
            f(declared);
        }
    }
}

// One pass from top to bottom. At any moment the reader is in a Type or Enum block, in a
// procedure's body or at module level, and each statement is handled by the branch for that place.
// Blocks are tested first, so their members are never taken for statements. `count` is the number
// of physical lines; `line` gives the text of each.
ModuleNames::ModuleNames(const vb::CodePage& cp, long count, const code_Reader::LineAt& line) {
    Reader r(cp, count, line);
    std::vector<const Token*> s;
    std::vector<Item> items;
    enum class Block { None, Type, Enum } block = Block::None;
    bool enumPublic = false;
    // Points at the last element of procedures_. A new procedure is added only in the module-level
    // branch, which is reached only while this is null, so the vector can't grow and move the
    // element under it.
    Procedure* proc = nullptr;
    int withDepth = 0;  // of the procedure's With blocks
    while (r.NextLines()) {
        if (r.Kind() != code_Text::LineKind::Code) continue;
        // in a procedure's body only its locals, its With blocks and its End count
        if (proc && block == Block::None && !MayDeclareInBody(r)) continue;
        // The tokens are read only now, after the checks above have passed over the lines of a
        // body that can't matter.
        r.ReadTokens();
        Statements statements(r);
        while (statements.Next(s)) {
            if (block != Block::None) {
                if (EndsBlock(r, s, block == Block::Type ? "Type" : "Enum")) {
                    block = Block::None;
                    // Until its End line is found a block is taken to run to the module's last
                    // line, so an unfinished Type or Enum covers the rest of the module.
                    blocks_.back().last = r.Last();
                } else if (block == Block::Enum && (IsNameToken(s[0]) || s[0]->kind == TokenKind::Keyword)) {
                    // Members take the visibility of their Enum, remembered in enumPublic. Members
                    // of a Type aren't recorded, as they can be reached only through a value of
                    // that Type.
                    declarations_.push_back(Make(r, cp, *s[0], DeclKind::EnumMember, enumPublic));
                }
                continue;
            }
            if (proc) {
                if (s.size() >= 2 && IsKeyword(r, s[0], "End") &&
                    (IsKeyword(r, s[1], "Sub") || IsKeyword(r, s[1], "Function") || IsKeyword(r, s[1], "Property"))) {
                    proc->end = r.Last();
                    // A With block still open at the procedure's End is closed there, so that its
                    // span doesn't reach into the procedures below.
                    if (withDepth > 0) proc->withs.back().last = proc->end;
                    withDepth = 0;
                    proc = nullptr;
                    continue;
                }
                if (IsKeyword(r, s[0], "With")) {
                    // Only the outermost block gets a span; the ones inside it just raise and
                    // lower withDepth. With two nested blocks the depth goes 1, 2, 1, 0: the span
                    // is added at the first step and gets its last line at the fourth. Resolve
                    // needs no more, since starting at the outer With it meets the inner ones on
                    // its way.
                    if (withDepth++ == 0) proc->withs.push_back({static_cast<long>(s[0]->line), proc->end});
                } else if (s.size() >= 2 && withDepth > 0 && IsKeyword(r, s[0], "End") && IsKeyword(r, s[1], "With")) {
                    if (--withDepth == 0) proc->withs.back().last = r.Last();
                }
                const DeclStatement d = ReadLeadWords(r, s);
                if (d.kind != DeclStatement::Variables) continue;
                ReadItems(r, s, d.first, s.size(), items);
                for (const Item& item : items) {
                    if (!(IsNameToken(s[item.name]) || s[item.name]->kind == TokenKind::Keyword)) continue;
                    Declaration local = Make(r, cp, *s[item.name], d.isConst ? DeclKind::Constant : DeclKind::Variable, false);
                    if (item.typeFirst) local.type = std::string(r.NameOf(*s[item.typeLast]));
                    proc->locals.push_back(std::move(local));
                }
                continue;
            }
            const DeclStatement d = ReadLeadWords(r, s);
            switch (d.kind) {
                case DeclStatement::None:
                case DeclStatement::Implements: break;
                case DeclStatement::TypeBlock:
                case DeclStatement::EnumBlock:
                    if (d.first + 1 < s.size()) {
                        const bool isEnum = d.kind == DeclStatement::EnumBlock;
                        declarations_.push_back(Make(r, cp, *s[d.first + 1], isEnum ? DeclKind::Enum : DeclKind::Type, d.isPublic));
                        block = isEnum ? Block::Enum : Block::Type;
                        // The last line is provisional and is set when the End of the block is
                        // read.
                        blocks_.push_back({static_cast<long>(s[0]->line), count - 1});
                        enumPublic = d.isPublic;
                    }
                    break;
                case DeclStatement::Title:
                case DeclStatement::External:
                case DeclStatement::Event: {
                    Title t;
                    if (!ReadHeader(r, s, d, t)) break;
                    const DeclKind kind = d.kind == DeclStatement::Title ? DeclKind::Procedure
                                          : d.kind == DeclStatement::External ? DeclKind::External
                                                                              : DeclKind::Event;
                    Declaration decl = Make(r, cp, *s[t.name], kind, d.isPublic);
                    decl.procKind = t.procKind;
                    if (t.typeFirst) decl.type = std::string(r.NameOf(*s[t.typeLast]));
                    declarations_.push_back(std::move(decl));
                    // A Declare or an Event has no body, so only a Title opens a procedure.
                    if (d.kind != DeclStatement::Title) break;
                    // The declaration is kept as an index, because declarations_ goes on growing
                    // and a pointer into it could go bad. The procedure's end is provisional until
                    // its End line is read.
                    procedures_.push_back(Procedure{declarations_.size() - 1, r.First(), r.Last(), count - 1, {}, {}});
                    proc = &procedures_.back();
                    if (t.open && t.close > t.open) {
                        // Parameters are stored among the locals, ahead of those declared in the
                        // body, so Local finds both and meets a parameter first.
                        ReadItems(r, s, t.open + 1, t.close, items);
                        for (const Item& item : items) {
                            Declaration p = Make(r, cp, *s[item.name], DeclKind::Variable, false);
                            if (item.typeFirst) p.type = std::string(r.NameOf(*s[item.typeLast]));
                            proc->locals.push_back(std::move(p));
                        }
                    }
                    break;
                }
                case DeclStatement::Variables:
                    ReadItems(r, s, d.first, s.size(), items);
                    for (const Item& item : items) {
                        if (!(IsNameToken(s[item.name]) || s[item.name]->kind == TokenKind::Keyword)) continue;
                        Declaration v = Make(r, cp, *s[item.name], d.isConst ? DeclKind::Constant : DeclKind::Variable, d.isPublic);
                        v.withEvents = item.withEvents;
                        if (item.typeFirst) v.type = std::string(r.NameOf(*s[item.typeLast]));
                        declarations_.push_back(std::move(v));
                    }
                    break;
            }
        }
    }
    // Built last, when the indices are final. One folded name can have more than one entry, as a
    // Property Get and a Property Let do. Move changes only positions, so the table stays valid
    // after it.
    for (std::size_t i = 0; i < declarations_.size(); ++i) byName_.emplace(declarations_[i].folded, i);
}

// Applies the edits in order, each given in the line numbers left by the ones before it. A
// positive count puts lines in at `line`, a negative one takes lines out, and 0 shifts columns on
// that line. False means the names have to be read anew: some positions may already have been
// moved by then, so the object's positions must not be used any more.
bool ModuleNames::Move(const std::vector<LineMove>& moves, long count) {
    for (const LineMove& m : moves) {
        const long L = m.line, out = m.count < 0 ? -m.count : 0;
        if (L < 0 || L + out > count || (m.count > 0 && L >= count)) return false;
        if (!m.anywhere) {
            // inside one procedure's body: below its title, above its End (a line in may go right above it)
            const Procedure* p = ProcedureAt(L);
            if (!p || L <= p->titleLast) return false;
            if (m.count > 0 ? L > p->end : L + std::max(out, 1L) - 1 >= p->end) return false;
        }
        if (m.count == 0) {
            if (m.shift == 0) continue;
            // Each name declared on the line gets the same shift whatever its column, so a column
            // move fits only a change in front of all of them, such as one of the indentation.
            const auto move = [&](Declaration& d) {
                if (d.line == L) d.column = static_cast<std::uint32_t>(static_cast<long>(d.column) + m.shift);
            };
            for (Declaration& d : declarations_) move(d);
            for (Procedure& p : procedures_)
                for (Declaration& d : p.locals) move(d);
            continue;
        }
        bool kept = true;
        const auto shift = [&](long& x) {
            if (m.count > 0) {
                if (x >= L) x += m.count;
            } else if (x >= L + out) {
                x -= out;
            } else if (x >= L) {
                kept = false;
            }
        };
        for (Declaration& d : declarations_) shift(d.line);
        for (Span& b : blocks_) {
            shift(b.first);
            shift(b.last);
        }
        for (Procedure& p : procedures_) {
            shift(p.title);
            shift(p.titleLast);
            shift(p.end);
            for (Span& b : p.withs) {
                shift(b.first);
                shift(b.last);
            }
            for (Declaration& d : p.locals) shift(d.line);
        }
        if (!kept) return false;
        // The next move is checked against the length the code has after this one.
        count += m.count;
    }
    return true;
}

// Of several declarations with the name it gives the one with the lowest index, the first in the
// code, whatever order the table lists them in. The pointer difference turns the best one so far
// back into its index.
const Declaration* ModuleNames::Find(std::string_view folded) const {
    const Declaration* first = nullptr;
    auto [b, e] = byName_.equal_range(std::string(folded));
    for (auto it = b; it != e; ++it)
        if (!first || it->second < static_cast<std::size_t>(first - declarations_.data())) first = &declarations_[it->second];
    return first;
}

std::vector<const Declaration*> ModuleNames::FindAll(std::string_view folded) const {
    std::vector<const Declaration*> out;
    auto [b, e] = byName_.equal_range(std::string(folded));
    for (auto it = b; it != e; ++it) out.push_back(&declarations_[it->second]);
    // The pointers all lead into one vector, so sorting them by address puts them in the order of
    // declaration.
    std::sort(out.begin(), out.end());
    return out;
}

const Procedure* ModuleNames::ProcedureAt(long line) const {
    auto it = std::upper_bound(procedures_.begin(), procedures_.end(), line,
                               [](long l, const Procedure& p) { return l < p.title; });
    if (it == procedures_.begin()) return nullptr;
    --it;
    return line <= it->end ? &*it : nullptr;
}

const Declaration* ModuleNames::Local(const Procedure& procedure, std::string_view folded) {
    for (const Declaration& d : procedure.locals)
        if (d.folded == folded) return &d;
    return nullptr;
}

// ---- The resolver ----

// What an expression read so far gives: nothing (no expression ends here), an object none of ours, one
// of our modules, or a control of one.
struct Resolver::Object {
    // Me: the module's own object, which reaches its public members only (a Private one is no member)
    enum Kind { None, Unknown, Module, Me, Control, Project } kind = None;
    std::size_t module = 0;  // of Module, Me and Control; the project's index for Project
};

Resolver::Resolver(std::vector<ModuleText> modules) : modules_(std::move(modules)) {
    // The names are filled from what the caller passed, further down, or on first use by NamesOf.
    // read_ marks those the resolver read itself, which are the only ones it may change. The
    // per-project tables are sized by the highest project index.
    names_.resize(modules_.size());
    read_.resize(modules_.size());
    std::size_t projects = 0;
    for (const ModuleText& m : modules_) projects = std::max(projects, m.project + 1);
    modulesByName_.resize(projects);
    publics_.resize(projects);
    projectNames_.resize(projects);
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        ModuleText& m = modules_[i];
        for (Control& c : m.controls)
            if (c.folded.empty()) c.folded = Folded(CodePageOf(i), c.name);
        modulesByName_[m.project].emplace(Folded(CodePageOf(i), m.name), i);
        if (projectNames_[m.project].empty()) projectNames_[m.project] = Folded(CodePageOf(i), m.projectName);
        names_[i] = m.names;
    }
}

const vb::CodePage& Resolver::CodePageOf(std::size_t module) const { return Or1252(modules_[module].codePage); }

// Reading waits until a module's names are asked for. A set read here is held twice, by names_ and
// by read_, and CodeChanged relies on that count to tell whether anyone else holds it.
const ModuleNames& Resolver::NamesOf(std::size_t module) const {
    if (!names_[module]) {
        const ModuleText& m = modules_[module];
        read_[module] = std::make_shared<ModuleNames>(CodePageOf(module), m.count, m.line);
        ++modulesRead_;
        names_[module] = read_[module];
    }
    return *names_[module];
}

// Gives the module's index, or the largest size_t when the project has no module of that name. The
// name is folded with the code page of one of the project's modules, while each key was folded
// with its own module's, so the lookup relies on these pages folding alike.
std::size_t Resolver::FindModule(std::size_t project, std::string_view name) const {
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    if (project >= modulesByName_.size() || modulesByName_[project].empty()) return none;
    const std::size_t any = modulesByName_[project].begin()->second;
    const auto it = modulesByName_[project].find(Folded(CodePageOf(any), name));
    return it == modulesByName_[project].end() ? none : it->second;
}

std::size_t Resolver::FindProject(std::size_t project, std::string_view folded) const {
    // a project reaches its own modules by its name (Callers.modUtil.Twice)
    return project < projectNames_.size() && !projectNames_[project].empty() && projectNames_[project] == folded
               ? project
               : static_cast<std::size_t>(-1);
}

// The entries point at declarations inside the module's ModuleNames, so they have to be taken out
// before those names are dropped. CodeChanged sees to that.
void Resolver::AddPublics(std::size_t module) const {
    Publics& publics = publics_[modules_[module].project];
    const bool standard = modules_[module].kind == vbext_ct_StdModule;
    for (const Declaration& d : NamesOf(module).Declarations()) {
        if (!d.isPublic) continue;
        // an object module's public members are its object's; its public Enums are everyone's
        if (standard || d.kind == DeclKind::EnumMember || d.kind == DeclKind::Enum || d.kind == DeclKind::Type)
            publics.byName[d.folded].push_back(Public{module, &d});
    }
}

// The first call for a project reads all of its modules; later calls add only those that changed
// since. `module` is set only when a declaration is found.
const Declaration* Resolver::ProjectPublic(std::size_t project, std::string_view folded, std::size_t& module) const {
    Publics& publics = publics_[project];
    if (!publics.read) {
        publics.read = true;
        publics.pending.clear();
        for (std::size_t i = 0; i < modules_.size(); ++i)
            if (modules_[i].project == project) AddPublics(i);
    } else if (!publics.pending.empty()) {
        const std::vector<std::size_t> pending = std::move(publics.pending);
        publics.pending.clear();
        for (std::size_t i : pending) AddPublics(i);
    }
    const auto it = publics.byName.find(std::string(folded));
    if (it == publics.byName.end()) return nullptr;
    const Public* best = nullptr;
    // A module read again after a change has its entries added at the end of the list, so the list
    // isn't in module order and the lowest module index is searched for. Among entries of one
    // module the first one added stays, as a later one isn't lower.
    for (const Public& p : it->second)
        if (!best || p.module < best->module) best = &p;
    if (!best) return nullptr;
    module = best->module;
    return best->declaration;
}

// Brings the resolver up to date after an edit, either by moving the known positions or by
// dropping the names so that the next use reads them again. The module's line function stays the
// same, so it has to give the new text by then. Names passed in by the caller were read from the
// old text and are let go in either case.
void Resolver::CodeChanged(std::size_t module, long count, const std::vector<LineMove>* moves) {
    modules_[module].names.reset();
    // names the resolver read itself and that no one else holds move in place: what points into them
    // (the public names) stays good
    if (moves && names_[module] && read_[module] && read_[module].get() == names_[module].get() &&
        read_[module].use_count() == 2) {
        // The moves must account for the whole change in length: with 100 lines before and moves
        // of +2 and -1 the new count has to be 101. If it isn't, they don't describe this edit and
        // the names are read again.
        long after = modules_[module].count;
        for (const LineMove& m : *moves) after += m.count;
        if (after == count && read_[module]->Move(*moves, modules_[module].count)) {
            modules_[module].count = count;
            return;
        }
    }
    Publics& publics = publics_[modules_[module].project];
    if (publics.read && names_[module]) {
        // A module already pending has no entries left in the table, so there is nothing more to
        // take out.
        if (std::find(publics.pending.begin(), publics.pending.end(), module) == publics.pending.end()) {
            // The old declarations tell which lists hold entries of this module, so this has to
            // come before names_ is reset. It needs only their folded names, which are still right
            // when Move gave up halfway.
            for (const Declaration& d : names_[module]->Declarations()) {
                const auto it = publics.byName.find(d.folded);
                if (it == publics.byName.end()) continue;
                std::erase_if(it->second, [&](const Public& p) { return p.module == module; });
            }
            publics.pending.push_back(module);
        }
    }
    names_[module].reset();
    read_[module].reset();
    modules_[module].count = count;
}

void Resolver::SetControls(std::size_t module, std::vector<Control> controls) {
    for (Control& c : controls)
        if (c.folded.empty()) c.folded = Folded(CodePageOf(module), c.name);
    // Replaces the old list, so pointers to this module's controls from earlier uses or from
    // EventControlOf are no longer good.
    modules_[module].controls = std::move(controls);
}

// Cuts at the last underscore, as a control's name may hold some itself: `cmd_OK_Click` gives
// `cmd_OK`. A name without an underscore, or with its only one in front, gives an empty part.
std::string_view EventControlPart(std::string_view procedure) {
    const std::size_t underscore = procedure.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0) return {};
    return procedure.substr(0, underscore);
}

const Control* Resolver::EventControlOf(std::size_t module, std::string_view procedure) const {
    const std::string_view part = EventControlPart(procedure);
    if (part.empty()) return nullptr;
    const std::string folded = Folded(CodePageOf(module), part);
    for (const Control& c : modules_[module].controls)
        if (c.folded == folded) return &c;
    return nullptr;
}

namespace {
// The declaration is a variable, or a procedure whose type may hold an object: one that a dot after its
// name may read a member of (Tally.Tally with a module Tally and a Function Tally() As Long names the
// module's procedure).
bool GivesObject(const Declaration& d) {
    // A variable counts whatever its type, even As Long. For the other kinds the type decides:
    // without one, as for a Sub, there is no object, and any type not in the list below may hold
    // one.
    if (d.kind == DeclKind::Variable) return true;
    if (d.type.empty()) return false;
    for (std::string_view value : {"Boolean", "Byte", "Integer", "Long", "LongLong", "LongPtr", "Single", "Double",
                                   "Currency", "Decimal", "Date", "String"})
        if (IEquals(d.type, value)) return false;
    return true;
}
}  // namespace

// The walk over the lines of one module: the procedure it is in, its With blocks, and for each statement
// the chain of members read so far.
struct Resolver::Walk {
    // The references lead to things owned by the resolver and by the caller of Resolve, so a walk
    // lives only as long as that call. `withs` is a stack with the object of each open With block,
    // and a member that starts with a dot is looked up in its top one.
    const Resolver& resolver;
    std::size_t module;
    const ModuleText& text;
    const ModuleNames& names;
    const vb::CodePage& cp;
    const std::function<void(const Use&)>& f;
    bool telling = true;
    const Procedure* procedure = nullptr;
    std::vector<Object> withs;
    enum class Block { None, Type, Enum } block = Block::None;

    // A type that names a module of the project gives that module, so members after a variable As
    // that class can be looked up in its code. Any other type, and a missing one, gives an object
    // whose members aren't known.
    Object TypeObject(std::string_view type) const {
        if (type.empty()) return {Object::Unknown};
        const std::size_t m = resolver.FindModule(text.project, type);
        if (m != static_cast<std::size_t>(-1)) return {Object::Module, m};
        return {Object::Unknown};
    }

    // Turns the meaning of a name into what a dot after it reads from. In `Form1.Text1.Text`,
    // Form1 gives its module, Text1 is found there as a control, and Text is then a plain Member,
    // since a control's own members aren't looked up.
    Object ObjectOf(const Use& u) const {
        switch (u.meaning) {
            case Meaning::Component: return {Object::Module, u.module};
            case Meaning::Project: return {Object::Project, text.project};
            case Meaning::Control: return {Object::Control, u.module};
            case Meaning::Local:
            case Meaning::Declared:
                if (u.declaration &&
                    (u.declaration->kind == DeclKind::Variable || u.declaration->kind == DeclKind::Procedure ||
                     u.declaration->kind == DeclKind::External)) {
                    Object o = TypeObject(u.declaration->type);
                    return o;
                }
                return {Object::Unknown};
            default: return {Object::Unknown};
        }
    }

    // A plain name (not after "." or "!") in the scopes of the place.
    void ResolvePlain(Use& u, std::string_view folded, bool beforeDot) const {
        // The first scope that knows the name wins: the procedure's locals, the module's
        // declarations, its controls, the public names of the project, the project's modules, and
        // last the project's own name. Changing this order changes which declaration hides
        // another.
        if (procedure)
            if (const Declaration* d = ModuleNames::Local(*procedure, folded)) {
                u.meaning = Meaning::Local;
                u.declaration = d;
                return;
            }
        const std::size_t component = resolver.FindModule(text.project, u.name);
        if (const Declaration* d = names.Find(folded)) {
            // Test.Test: before a dot, a module's name wins over a procedure's that gives no object
            const bool object = GivesObject(*d);
            // Passing over the procedure doesn't settle the name at once: the controls and the
            // project's public names are still tried before the module's name is taken.
            if (!(beforeDot && component != static_cast<std::size_t>(-1) && !object)) {
                u.meaning = Meaning::Declared;
                u.module = module;
                u.declaration = d;
                return;
            }
        }
        for (const Control& c : text.controls)
            if (c.folded == folded) {
                u.meaning = Meaning::Control;
                u.module = module;
                u.control = &c;
                return;
            }
        std::size_t owner = static_cast<std::size_t>(-1);
        if (const Declaration* d = resolver.ProjectPublic(text.project, folded, owner)) {
            const bool object = GivesObject(*d);
            if (!(beforeDot && component != static_cast<std::size_t>(-1) && !object)) {
                u.meaning = Meaning::Declared;
                u.module = owner;
                u.declaration = d;
                return;
            }
        }
        if (component != static_cast<std::size_t>(-1)) {
            u.meaning = Meaning::Component;
            u.module = component;
            return;
        }
        u.meaning = resolver.FindProject(text.project, folded) != static_cast<std::size_t>(-1) ? Meaning::Project
                                                                                             : Meaning::Unknown;
    }

    // A name where a type is named: a Type or Enum, or one of our modules (a class, a form).
    void ResolveType(Use& u, std::string_view folded) const {
        // Variables and procedures are passed over here, since only a Type, an Enum or a module
        // can stand as a type. The module's own come first, then the project's public ones.
        u.inType = true;
        if (const Declaration* d = names.Find(folded); d && (d->kind == DeclKind::Type || d->kind == DeclKind::Enum)) {
            u.meaning = Meaning::Declared;
            u.module = module;
            u.declaration = d;
            return;
        }
        std::size_t owner = static_cast<std::size_t>(-1);
        if (const Declaration* d = resolver.ProjectPublic(text.project, folded, owner);
            d && (d->kind == DeclKind::Type || d->kind == DeclKind::Enum)) {
            u.meaning = Meaning::Declared;
            u.module = owner;
            u.declaration = d;
            return;
        }
        const std::size_t component = resolver.FindModule(text.project, u.name);
        u.meaning = component != static_cast<std::size_t>(-1) ? Meaning::Component : Meaning::Unknown;
        // For an unknown type this is the largest size_t and no index, so u.module may be used
        // only after looking at the meaning.
        u.module = component;
    }

    // A member of the object.
    void ResolveMember(Use& u, std::string_view folded, const Object& object) const {
        // Starts from Member, which stands for a member not known to be declared in our modules,
        // and changes that only when the object's module or project has the name. For a project,
        // object.module holds the index of the project and not of a module.
        u.member = true;
        u.meaning = Meaning::Member;
        if (object.kind == Object::Project) {
            const std::size_t m = resolver.FindModule(object.module, u.name);
            if (m != static_cast<std::size_t>(-1)) {
                u.meaning = Meaning::Component;
                u.module = m;
            }
            return;
        }
        if (object.kind != Object::Module && object.kind != Object::Me) return;
        const ModuleText& owner = resolver.modules_[object.module];
        for (const Control& c : owner.controls)
            if (c.folded == folded) {
                u.meaning = Meaning::Control;
                u.module = object.module;
                u.control = &c;
                return;
            }
        const ModuleNames& ownerNames = resolver.NamesOf(object.module);
        // its own module's name reaches a module's private names from inside it; Me and other modules
        // reach the public ones
        const bool inside = object.kind == Object::Module && object.module == module;
        // A variable whose type is the module's own class also comes here as kind Module, so
        // private names are found through it as well. Type and Enum names aren't members of an
        // object and stay out.
        if (const Declaration* d = ownerNames.Find(folded); d && (d->isPublic || inside) &&
                                                            d->kind != DeclKind::Type && d->kind != DeclKind::Enum) {
            u.meaning = Meaning::Declared;
            u.module = object.module;
            u.declaration = d;
        }
    }

    // Matches by position, not by name alone, so that the titles of a Property Get and a Property
    // Let with one name each find their own declaration. This works only while the stored lines
    // and columns fit the text.
    const Declaration* DeclarationAt(const Token& t, std::string_view folded) const {
        if (procedure)
            for (const Declaration& d : procedure->locals)
                if (d.line == static_cast<long>(t.line) && d.column == t.column) return &d;
        for (const Declaration* d : names.FindAll(folded))
            if (d->line == static_cast<long>(t.line) && d->column == t.column) return d;
        return nullptr;
    }

    void Tell(const Use& u) const {
        if (telling) f(u);
    }
    void Statement(const Reader& r, const std::vector<const Token*>& s);
};

namespace {

// The roles the words of a statement give the names after them.
enum class Role : std::uint8_t { Plain, Declares, Type, Label, Skip, MemberDeclares };

}  // namespace

// Works in two steps. First the kind of statement gives some tokens a role, for example the names
// a Dim declares. Then the tokens are read from left to right, with `current` holding the object
// of the expression so far, and each name is resolved by its role. procedure, withs and block
// carry over to the next statement, so statements have to come in the order of the code.
void Resolver::Walk::Statement(const Reader& r, const std::vector<const Token*>& s) {
    if (s.empty()) return;
    std::vector<Role> roles(s.size(), Role::Plain);
    const Token* first = s[0];
    // statements whose words name no names of the program
    if (first->kind == TokenKind::Keyword && (IEquals(r.Text(*first), "Option"))) return;
    // Leaves out statements such as `DefInt A-Z`, whose letters would be taken for variables. Any
    // word of six letters that starts with Def matches, so the next token is tested too: `DefVal =
    // 1` or a call with parentheses is read like other code.
    if (first->kind != TokenKind::Dot && IEquals(r.Text(*first).substr(0, 3), "Def") && r.Text(*first).size() == 6 && s.size() > 1 &&
        !IsPunct(r, s[1], "=") && s[1]->kind != TokenKind::Dot && !IsPunct(r, s[1], "("))
        return;
    if (first->kind == TokenKind::Name && IEquals(r.Text(*first), "Attribute") && !procedure) return;

    if (block != Block::None) {
        if (EndsBlock(r, s, block == Block::Type ? "Type" : "Enum")) {
            block = Block::None;
            return;
        }
        if (block == Block::Type) {
            // a member and its type: the member is the Type's, not a name of the program
            roles[0] = Role::MemberDeclares;
        } else {
            roles[0] = Role::Declares;
        }
    } else {
        const DeclStatement d = ReadLeadWords(r, s);
        std::vector<Item> items;
        switch (d.kind) {
            case DeclStatement::Variables:
                ReadItems(r, s, d.first, s.size(), items);
                for (const Item& item : items) roles[item.name] = Role::Declares;
                break;
            case DeclStatement::TypeBlock:
            case DeclStatement::EnumBlock:
                if (d.first + 1 < s.size()) roles[d.first + 1] = Role::Declares;
                block = d.kind == DeclStatement::TypeBlock ? Block::Type : Block::Enum;
                break;
            case DeclStatement::Implements:
                for (std::size_t i = d.first + 1; i < s.size(); ++i) roles[i] = Role::Type;
                break;
            case DeclStatement::Event:
            case DeclStatement::External:
            case DeclStatement::Title: {
                Title t;
                if (!ReadHeader(r, s, d, t)) break;
                roles[t.name] = Role::Declares;
                // Set before the parameters are resolved, because DeclarationAt looks for them
                // among this procedure's locals.
                if (d.kind == DeclStatement::Title) procedure = names.ProcedureAt(static_cast<long>(s[t.name]->line));
                if (t.open && t.close > t.open) {
                    ReadItems(r, s, t.open + 1, t.close, items);
                    // Parameters of a Declare or an Event belong to no body and aren't recorded as
                    // locals, so they are told as declaring members and not looked up.
                    for (const Item& item : items)
                        roles[item.name] = d.kind == DeclStatement::Title ? Role::Declares : Role::Skip;
                }
                break;
            }
            case DeclStatement::None: break;
        }
    }

    const bool endWith = s.size() >= 2 && IsKeyword(r, s[0], "End") && IsKeyword(r, s[1], "With");
    const bool with = IsKeyword(r, s[0], "With");
    // In `Open f For Input As #1` and `Name a As b` the As doesn't introduce a type, and without
    // this test b would be looked up as one. An "=" right after the word means an assignment to
    // something called Name or Open instead.
    const bool fileStatement = first->kind == TokenKind::Name && s.size() > 1 && !IsPunct(r, s[1], "=") &&
                               (IEquals(r.Text(*first), "Open") || IEquals(r.Text(*first), "Name"));
    // `labels` stays set to the end of the statement, so both names in `On n GoTo a, b` are read
    // as labels. `typeOf` makes the next Is introduce a type; without it Is compares two objects
    // and what follows is a plain name.
    bool typeOf = false, labels = false;
    Object current;  // what the expression read so far gives
    // For each open parenthesis, the object the expression has once it is closed.
    std::vector<Object> parens;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const Token* t = s[i];
        const Token* before = i > 0 ? s[i - 1] : nullptr;
        if (t->kind == TokenKind::Keyword) {
            const std::string_view w = r.Text(*t);
            if (IEquals(w, "As") && !fileStatement) {
                std::size_t k = i + 1;
                if (k < s.size() && IsKeyword(r, s[k], "New")) ++k;
                for (; k < s.size() && (s[k]->kind == TokenKind::Name || s[k]->kind == TokenKind::Dot); ++k)
                    if (s[k]->kind == TokenKind::Name && roles[k] == Role::Plain) roles[k] = Role::Type;
            } else if (IEquals(w, "New") && i + 1 < s.size() && roles[i + 1] == Role::Plain) {
                roles[i + 1] = Role::Type;
            } else if (IEquals(w, "TypeOf")) {
                typeOf = true;
            } else if (IEquals(w, "Is") && typeOf && i + 1 < s.size()) {
                roles[i + 1] = Role::Type;
                typeOf = false;
            } else if (IEquals(w, "GoTo") || IEquals(w, "GoSub")) {
                labels = true;
            } else if (IEquals(w, "Resume") && i + 1 < s.size() && s[i + 1]->kind == TokenKind::Name) {
                roles[i + 1] = Role::Label;
            }
            // Me is the object of an object module; a standard module has none
            current = IEquals(w, "Me") ? (text.kind == vbext_ct_StdModule ? Object{Object::Unknown} : Object{Object::Me, module})
                                       : Object{};
            continue;
        }
        if (t->kind == TokenKind::Punctuation) {
            const std::string_view p = r.Text(*t);
            if (p == "(") {
                // After an operand the parenthesis is a call or an index, and its result is taken
                // to be the object in front. In `f(a.b).c` the object of f is put aside, a.b is
                // read on its own, and at the ")" the object of f comes back for c. A parenthesis
                // that only groups gives an unknown object.
                const bool item = code_Reader::EndsOperand(r, before);
                parens.push_back(item ? (current.kind == Object::None ? Object{Object::Unknown} : current)
                                      : Object{Object::Unknown});
                current = {};
            } else if (p == ")") {
                current = parens.empty() ? Object{Object::Unknown} : parens.back();
                if (!parens.empty()) parens.pop_back();
            } else {
                current = {};
            }
            continue;
        }
        if (t->kind == TokenKind::Dot || t->kind == TokenKind::Bang) {
            if (code_Reader::ReadsWithMember(r, *t, before)) current = withs.empty() ? Object{Object::Unknown} : withs.back();
            else if (current.kind == Object::None) current = {Object::Unknown};
            // the member after it reads `current` as its object
            const std::size_t k = i + 1;
            // The member is resolved and told here, and the index moves onto it, so the loop
            // doesn't read it a second time as a plain name.
            if (k < s.size() && s[k]->kind == TokenKind::Name) {
                Use u;
                u.reader = &r;
                u.token = s[k];
                u.name = r.NameOf(*s[k]);
                u.procedure = procedure;
                const std::string folded = Folded(cp, u.name);
                ResolveMember(u, folded, current);
                Tell(u);
                current = u.meaning == Meaning::Member ? Object{Object::Unknown} : ObjectOf(u);
                i = k;
            } else {
                current = {Object::Unknown};
            }
            continue;
        }
        if (t->kind != TokenKind::Name) {
            current = {};
            continue;
        }
        Use u;
        u.reader = &r;
        u.token = t;
        u.name = r.NameOf(*t);
        u.procedure = procedure;
        const std::string folded = Folded(cp, u.name);
        const Token* after = i + 1 < s.size() ? s[i + 1] : nullptr;
        // A blank before the dot starts a new operand: in `Test .Name` within a With block, .Name
        // is an argument that belongs to the With object and not a member of Test.
        const bool beforeDot = after && (after->kind == TokenKind::Dot || after->kind == TokenKind::Bang) &&
                               !after->BlankBefore();
        const Role role = labels ? Role::Label : roles[i];
        if (after && after->kind == TokenKind::NamedArgument) {
            u.meaning = Meaning::NamedArgument;
        } else if (role == Role::Label) {
            u.meaning = Meaning::Label;
        } else if (role == Role::Skip || role == Role::MemberDeclares) {
            u.meaning = Meaning::Member;
            u.declares = true;
        } else if (role == Role::Type) {
            ResolveType(u, folded);
        } else if (role == Role::Declares) {
            u.declares = true;
            if (const Declaration* d = DeclarationAt(*t, folded)) {
                u.declaration = d;
                // A declaration lies either in the procedure's locals or in the module's list, and
                // its address tells which.
                const bool local = procedure && d >= procedure->locals.data() &&
                                   d < procedure->locals.data() + procedure->locals.size();
                u.meaning = local ? Meaning::Local : Meaning::Declared;
                u.module = module;
            } else {
                // When the names hold no declaration at this very place, the name is looked up
                // like any other use; `declares` stays set.
                ResolvePlain(u, folded, false);
            }
        } else {
            ResolvePlain(u, folded, beforeDot);
        }
        Tell(u);
        current = ObjectOf(u);
        if (role == Role::Type || u.meaning == Meaning::NamedArgument || u.meaning == Meaning::Label) current = {};
    }
    // Pushed after the whole statement has been read, so that `With .Font` inside another With
    // looks up Font in the outer object. Something is pushed even if the object isn't known, which
    // keeps each End With paired with its own With.
    if (with) withs.push_back(current.kind == Object::None ? Object{Object::Unknown} : current);
    if (endWith && !withs.empty()) withs.pop_back();
}

void Resolver::Resolve(std::size_t module, const std::function<void(const Use&)>& f, long first, long last) const {
    const ModuleText& text = modules_[module];
    const ModuleNames& names = NamesOf(module);
    // A negative `last`, or one past the end, means up to the module's last line. In an empty
    // module it becomes -1, which is below `first`, and nothing is told.
    if (last < 0 || last >= text.count) last = text.count - 1;
    if (first < 0) first = 0;
    if (first > last) return;
    Walk walk{*this, module, text, names, CodePageOf(module), f, true, nullptr, {}, Walk::Block::None};
    // read from the With statement of the outermost With block that holds the first line, from the title
    // when it is one of the title's, or else from the start of its logical line
    long start = first;
    if (const Procedure* p = names.ProcedureAt(first)) {
        // Set at once because the walk may start below the title, where no statement would set it.
        walk.procedure = p;
        if (first <= p->titleLast) {
            start = p->title;
        } else {
            while (start > p->titleLast + 1 && code_Text::ContinuesOnNextLine(text.line(start - 1))) --start;
            // The spans are those of outermost blocks and don't overlap, so at most one of them
            // moves the start. Beginning at its With line lets the walk fill the stack of objects
            // that dotted members need.
            for (const Span& b : p->withs)
                if (b.first < start && start <= b.last) start = b.first;
        }
    } else {
        // outside procedures: from the start of its logical line, or of the Type or Enum block that holds it
        while (start > 0 && code_Text::ContinuesOnNextLine(text.line(start - 1)) && !names.ProcedureAt(start - 1)) --start;
        // Starting at the line that opens the block sets the walk's `block`, without which the
        // members would be read as ordinary statements.
        for (const Span& b : names.Blocks())
            if (b.first < start && start <= b.last) start = b.first;
    }
    Reader r(CodePageOf(module), text.count, text.line);
    r.StartAt(start);
    std::vector<const Token*> s;
    while (r.Next()) {
        // The range works by whole logical lines: one that starts at or before `last` is read to
        // its end, and one that starts before `first` but reaches it is told in full.
        if (r.First() > last) break;
        if (r.Kind() != code_Text::LineKind::Code) continue;
        // before the first line asked for, the walk reads its context and tells no one
        walk.telling = r.Last() >= first;
        Statements statements(r);
        while (statements.Next(s)) {
            walk.Statement(r, s);
            // a procedure ends at its End line
            if (s.size() >= 2 && IsKeyword(r, s[0], "End") &&
                (IsKeyword(r, s[1], "Sub") || IsKeyword(r, s[1], "Function") || IsKeyword(r, s[1], "Property"))) {
                // Cleared only after the End statement itself has been read. Emptying the stack
                // keeps a With that was never closed from giving its object to dotted members in
                // the next procedure.
                walk.procedure = nullptr;
                walk.withs.clear();
            }
        }
    }
}

}  // namespace vbide::code_Names
