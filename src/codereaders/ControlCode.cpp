/*
 * Finds which names in a form's code stand for one control and works out the text edits that give
 * them another name. EventProcedures selects the control's procedures, and RenameOf uses that list
 * to turn a resolved name into an edit. LateBound follows the same stream of names and flags those
 * that cannot be tied to a control. PastedCode applies the first two to copied code, treating it
 * as a small form module with a single control. It gathers edits by line and applies them last,
 * because token columns refer to the unedited text.
 */
#include "codereaders/ControlCode.h"

#include <algorithm>
#include <map>

#include "platform/vb/CodePage.h"
#include "platform/vbide/code/Reader.h"
#include "platform/vbide/code/Text.h"

namespace controlcode {

namespace cn = vbide::code_Names;
namespace cr = vbide::code_Reader;

// The control is recognised by its address, so pass the Control object held by the resolver; a
// copy with the same name matches nothing. The returned pointers refer to the resolver's
// declarations and are valid no longer than those.
std::vector<const cn::Declaration*> EventProcedures(const cn::Resolver& resolver, std::size_t designer,
                                                    const cn::Control& control,
                                                    const std::function<bool(std::string_view event)>& isEvent) {
    std::vector<const cn::Declaration*> out;
    for (const cn::Declaration& d : resolver.NamesOf(designer).Declarations()) {
        if (d.kind != cn::DeclKind::Procedure || resolver.EventControlOf(designer, d.name) != &control) continue;
        // The last underscore separates the event, since control names may contain underscores:
        // "cmd_OK_Click" gives "Click".
        const std::string_view event = std::string_view(d.name).substr(d.name.rfind('_') + 1);
        if (event.empty() || (isEvent && !isEvent(event))) continue;
        out.push_back(&d);
    }
    return out;
}

std::optional<projectnames::NameEdit> RenameOf(const cn::Use& u, std::size_t designer, const cn::Control& control,
                                               const std::vector<const cn::Declaration*>& procedures,
                                               std::size_t oldSize, const std::string& newName) {
    // A bracketed token's column is that of its "[", so the edit starts one further on: for
    // [Text1] at column 4 it starts at 5 and the brackets remain.
    const std::size_t at = u.token->column + (u.token->Bracketed() ? 1 : 0);
    if (u.meaning == cn::Meaning::Control && u.module == designer && u.control == &control)
        return projectnames::NameEdit{at, u.name.size(), newName};
    // Declarations are compared by pointer, so the list must come from the resolver that produced
    // this use. The edit covers just the control's part: for cmd_OK_Click and an oldSize of 6,
    // "_Click" stays.
    if (u.meaning == cn::Meaning::Declared && u.module == designer &&
        std::find(procedures.begin(), procedures.end(), u.declaration) != procedures.end())
        return projectnames::NameEdit{at, oldSize, newName};
    return std::nullopt;
}

// The code page is kept by reference and must outlive this object. The name is folded once here
// because Unsure compares it with name after name.
LateBound::LateBound(const vb::CodePage& codePage, std::string_view name)
    : codePage_(codePage), name_(name), folded_(cn::Folded(codePage, name)) {}

namespace {

// An object of this meaning may be any object: a variable or function of no type, of Object, Variant,
// Form or Control, or a name that is none of ours (undeclared, or a member of the language's objects).
bool AnyObject(cn::Meaning meaning, const cn::Declaration* declaration) {
    if (meaning == cn::Meaning::Unknown || meaning == cn::Meaning::Member) return true;
    if ((meaning != cn::Meaning::Local && meaning != cn::Meaning::Declared) || !declaration) return false;
    if (declaration->kind != cn::DeclKind::Variable && declaration->kind != cn::DeclKind::Procedure) return false;
    // A variable without a type is a Variant by default in Visual Basic. A procedure without one
    // gives false here.
    if (declaration->type.empty()) return declaration->kind == cn::DeclKind::Variable;
    for (std::string_view type : {"Object", "Variant", "Form", "Control", "MDIForm", "UserControl"})
        if (vbide::code_Text::IEquals(declaration->type, type)) return true;
    return false;
}

}  // namespace

// Depends on the previous call: the name before a member was handed over just before it. Every
// path must reach the lines at the end that remember the current name, so an early return would
// break the next call.
bool LateBound::Unsure(const cn::Use& u) {
    bool unsure = false;
    const std::span<const cr::Token> tokens = u.reader->Tokens();
    // The token pointer must point into this reader's token list, as its index is found by
    // subtraction.
    const std::size_t i = static_cast<std::size_t>(u.token - tokens.data());
    const std::string folded = cn::Folded(codePage_, u.name);
    if (u.member && u.meaning == cn::Meaning::Member && folded == folded_) {
        // Steps back from the member to the dot and from there to what precedes it. For obj.Text1
        // that is the token remembered from the last call, whose meaning decides; for
        // Forms(0).Text1 it is the ")", which has no meaning to consult and so counts as unsure.
        const cr::Token* dot = cr::Before(tokens, i);
        const cr::Token* object = dot ? cr::Before(tokens, static_cast<std::size_t>(dot - tokens.data())) : nullptr;
        // (a member at a statement's start is the With's, whose object was read with the With)
        if (object && object == last_) unsure = AnyObject(lastMeaning_, lastDeclaration_);
        else if (object) unsure = object->kind == cr::TokenKind::Punctuation;  // Forms(0).Text1, a call's object
    } else if ((folded == "callbyname" && !u.member) || folded == "controls") {
        // Looks through the rest of the statement, up to a separator, for a string that is the
        // whole name. A name put together at run time, such as "Text" & n, is not matched for
        // Text1.
        for (std::size_t k = i + 1; k < tokens.size() && tokens[k].kind != cr::TokenKind::Separator; ++k)
            if (tokens[k].kind == cr::TokenKind::String && cn::SameName(codePage_, u.reader->StringOf(tokens[k]), name_))
                unsure = true;
    }
    last_ = u.token;
    lastMeaning_ = u.meaning;
    lastDeclaration_ = u.declaration;
    return unsure;
}

namespace {

// The lines of a text whose lines end in CR LF (the last one may lack it).
std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(at, end - at));
        // Text ending in CR LF yields no extra empty line: "A", CR LF, "B", CR LF gives two lines.
        // PastedCode puts the final line end back itself.
        at = end == text.size() ? end : end + 2;
    }
    return lines;
}

bool IsPunctuation(const cr::Reader& reader, std::span<const cr::Token> tokens, std::size_t i, char c) {
    // The bounds test lets callers pass an index that ran past the last token; the answer is then
    // false.
    return i < tokens.size() && tokens[i].kind == cr::TokenKind::Punctuation && reader.Text(tokens[i]) == std::string_view(&c, 1);
}

// The title's parameter list: the tokens of its "(" and of the first token after it; npos when the
// title has none on its first physical line.
std::pair<std::size_t, std::size_t> ParameterList(const cr::Reader& reader, std::span<const cr::Token> tokens,
                                                  std::size_t name) {
    const std::size_t open = cr::NextSignificant(tokens, name);
    if (!IsPunctuation(reader, tokens, open, '(') || tokens[open].line != tokens[name].line) return {std::string_view::npos, 0};
    // The second index may lie past the end or on a continuation line, which the caller has to
    // check before using it.
    return {open, cr::NextSignificant(tokens, open)};
}

}  // namespace

std::string PastedCode(const vb::CodePage& codePage, std::string_view code, std::string_view from, std::string_view to,
                       bool toIsArray) {
    std::vector<std::string> lines = LinesOf(code);
    cn::ModuleText text;
    text.kind = vbide::vbext_ct_VBForm;
    text.codePage = &codePage;
    text.count = static_cast<long>(lines.size());
    // Lines count from 0, and the views handed out point into `lines`. The vector must stay
    // unchanged while the resolver and the reader below are in use, which is why the edited text
    // goes to a separate string.
    text.line = [&lines](long l) { return std::string_view(lines[static_cast<std::size_t>(l)]); };
    cn::Control control;
    control.name = std::string(from);
    text.controls.push_back(control);
    const cn::Resolver resolver({text});
    // Taken from the resolver because EventProcedures and RenameOf compare addresses; the local
    // `control` would match nothing.
    const cn::Control& copied = resolver.Modules()[0].controls[0];
    const auto procedures = EventProcedures(resolver, 0, copied);
    // The code of an array's member takes the member's index first: its procedures' first parameter.
    bool fromIsArray = false;
    const std::string index = cn::Folded(codePage, "Index");
    // The first event procedure found decides for the whole text, so the pasted procedures are
    // expected to come from one control.
    for (const cn::Procedure& p : resolver.NamesOf(0).Procedures()) {
        const cn::Declaration& title = resolver.NamesOf(0).Declarations()[p.declaration];
        if (std::find(procedures.begin(), procedures.end(), &title) == procedures.end()) continue;
        // The first local must lie within the title lines, which makes it a parameter; a Dim Index
        // in the body does not make the source an array member.
        fromIsArray = !p.locals.empty() && p.locals[0].line <= p.titleLast && p.locals[0].folded == index;
        break;
    }
    // Both flags are false when source and target are alike in this respect, and then names are
    // all that changes.
    const bool addIndex = toIsArray && !fromIsArray, dropIndex = fromIsArray && !toIsArray;
    const std::string target(to);
    std::map<long, std::vector<projectnames::NameEdit>> edits;
    resolver.Resolve(0, [&](const cn::Use& u) {
        std::optional<projectnames::NameEdit> edit = RenameOf(u, 0, copied, procedures, from.size(), target);
        if (!edit) return;
        const std::span<const cr::Token> tokens = u.reader->Tokens();
        const std::size_t i = static_cast<std::size_t>(u.token - tokens.data());
        const std::string_view line = u.reader->Line(u.token->line);
        if (u.meaning == cn::Meaning::Declared && u.declares) {
            // the title of an event procedure: its parameters as the pasted-on control's event has them
            const auto [open, first] = ParameterList(*u.reader, tokens, i);
            // Edits are stored per line, so the parameter list is changed only if its first token
            // is on the line of the "(".
            if (open != std::string_view::npos && first < tokens.size() && tokens[first].line == tokens[open].line) {
                const bool closed = IsPunctuation(*u.reader, tokens, first, ')');
                if (addIndex) {
                    // A size of 0 inserts right after the "(": Text1_Change() gets (Index As
                    // Integer), and an existing first parameter is pushed back behind a comma.
                    edits[u.token->line].push_back(
                        {tokens[open].column + 1u, 0, closed ? "Index As Integer" : "Index As Integer, "});
                } else if (dropIndex) {
                    std::size_t k = first;
                    while (k < tokens.size() && !IsPunctuation(*u.reader, tokens, k, ',') && !IsPunctuation(*u.reader, tokens, k, ')'))
                        ++k;
                    std::size_t end = k < tokens.size() ? tokens[k].column : line.size();
                    if (IsPunctuation(*u.reader, tokens, k, ',')) {
                        const std::size_t next = cr::NextSignificant(tokens, k);
                        // Removes the comma and the blanks up to the next parameter. In "Private
                        // Sub Text1_KeyPress(Index As Integer, KeyAscii As Integer)" Index starts
                        // at column 27 and KeyAscii at 45, so 18 characters go. If the next
                        // parameter is on a continuation line, the cut ends just after the comma.
                        end = next < tokens.size() && tokens[next].line == tokens[k].line ? tokens[next].column
                                                                                         : tokens[k].column + 1u;
                    }
                    if (k < tokens.size() && tokens[k].line == tokens[first].line)
                        edits[u.token->line].push_back({tokens[first].column, end - tokens[first].column, ""});
                }
            }
        } else if (u.meaning == cn::Meaning::Control) {
            const std::size_t open = cr::NextSignificant(tokens, i);
            const bool indexed = IsPunctuation(*u.reader, tokens, open, '(');
            if (addIndex && !indexed) {
                edit->text += "(Index)";
            } else if (dropIndex && indexed) {
                // from(Index): the member the procedure was called for, which is now the control itself
                const std::size_t arg = cr::NextSignificant(tokens, open);
                // The subscript goes only if it is exactly the name Index, closed on the same
                // line. Text1(Index) at column 0 has its ")" at 11, so the edit grows from 5 to 12
                // characters; Text1(0) and Text1(Index + 1) keep their subscripts.
                const std::size_t close = arg < tokens.size() ? cr::NextSignificant(tokens, arg) : tokens.size();
                if (close < tokens.size() && tokens[arg].IsName() && cn::Folded(codePage, u.reader->NameOf(tokens[arg])) == index &&
                    IsPunctuation(*u.reader, tokens, close, ')') && tokens[close].line == u.token->line)
                    edit->size = tokens[close].column + 1u - edit->at;
            }
        }
        // Stored last because the branches above may still change its text or size. In a title the
        // parameter edit is already in the list, so a line's edits are not in column order.
        edits[u.token->line].push_back(std::move(*edit));
    });
    // A comment of the copied code that names the control speaks of the control it is pasted on.
    cr::Reader reader(codePage, text.count, text.line);
    std::vector<cr::Token> words;
    const std::string folded = cn::Folded(codePage, from);
    while (reader.Next())
        for (const cr::Token& t : reader.Tokens()) {
            if (t.kind != cr::TokenKind::Comment) continue;
            const std::string_view comment = reader.Text(t);
            const std::size_t skip = comment.starts_with('\'') ? 1 : 3;  // ' or Rem
            // Splits the comment's text into tokens as if it were code, so that whole words are
            // compared: Text10 is left alone when the control is Text1.
            cr::ReadLine(codePage, comment.substr(skip), words);
            // Word columns count from the start of the comment's text, so the comment's own column
            // and its marker are added: for 'Clear Text1 at column 4 the name is at 4 + 1 + 6 =
            // 11.
            for (const cr::Token& w : words)
                if (w.kind == cr::TokenKind::Name && !w.Bracketed() && w.suffix == 0 &&
                    cn::Folded(codePage, comment.substr(skip + w.column, w.size)) == folded)
                    edits[static_cast<long>(t.line)].push_back({t.column + skip + w.column, w.size, target});
        }
    std::string out;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto found = edits.find(static_cast<long>(l));
        out += found == edits.end() ? lines[l] : projectnames::Edited(lines[l], found->second);
        // The last line gets a line end only if the copied code had one, so the text can be
        // inserted just as the original could.
        if (l + 1 < lines.size() || code.ends_with("\r\n")) out += "\r\n";
    }
    return out;
}

}  // namespace controlcode
