// Auto Declare.
#include "editing/modVBIDEFunctionsAutoDeclare.h"

#include <algorithm>
#include <optional>

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/IdeObjects.h"
#include "codereaders/ProjectNames.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "settings/HeaderStyle.h"
#include "shared/frmVBError.h"

namespace modVBIDEFunctions {

namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";

// A walk that leaves the procedure (or the module) ends the command without a change.
struct Stop {};

bool IsIdentifierChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsTitleText(std::string_view text) { return Is_Procedure_Title(text) || Is_Property_Title(text); }

// What the name at the caret (the identifier that holds 0-based byte `at` of line S, or starts just after
// it) names, as the language resolves it in the module: nullopt when no name of the code stands there (a
// string's or a comment's text).
std::optional<vbide::code_Names::Meaning> MeaningAt(vbide::VBE& vbe, vbide::CodeModule& module, long S, long at) {
    const projectnames::OpenProjects& open = projectnames::Current(vbe);
    const std::size_t m = open.IndexOf(codereaders::Require(module.Parent()));
    if (m == static_cast<std::size_t>(-1)) return std::nullopt;
    std::optional<vbide::code_Names::Meaning> meaning;
    open.Resolver().Resolve(m, [&](const vbide::code_Names::Use& u) {
        if (static_cast<long>(u.token->line) != S - 1) return;
        const long first = static_cast<long>(u.token->column), end = first + static_cast<long>(u.token->size);
        if ((at >= first && at < end) || (!meaning && at + 1 == first)) meaning = u.meaning;
    }, S - 1, S - 1);
    return meaning;
}

// The line declares variables with the word Dim (not "Dimension = 1").
bool IsDimStatement(std::string_view text) { return sourcetext::StartsWithWord(TrimBlanks(text), "Dim"); }

// A Dim line with the declaration added: before the line's comment, blanks in front of the comment kept.
std::string WithDeclaration(const std::string& line, const std::string& declaration) {
    std::size_t code = std::min(line.size(), sourcetext::CommentStart(line));
    while (code > 0 && sourcetext::IsBlankChar(line[code - 1])) --code;
    return line.substr(0, code) + ", " + declaration + line.substr(code);
}

// Where a new procedure-level Dim line goes, and the text inserted there.
CodeEdit NewDimLine(vbide::CodeModule& module, long title, bool dimSeen, const std::string& dim) {
    const long count = module.CountOfLines();
    auto text = [&](long l) { return module.Lines(l, 1); };
    long titleEnd = title;
    while (titleEnd < count && vb::Right(vb::RTrim(text(titleEnd)), 1) == "_") ++titleEnd;
    if (dimSeen) {
        // after the last line of the procedure's leading Dim block
        long l = titleEnd + 1;
        while (l <= count && !Is_Dim_Line(text(l))) {
            if (IsProcedureEndText(text(l)) || IsTitleText(text(l))) throw Stop{};
            ++l;
        }
        if (l > count) throw Stop{};
        while (l < count) {
            if (vb::Right(vb::RTrim(text(l)), 1) == "_") {
                ++l;
                continue;
            }
            if (!Is_Dim_Line(text(l + 1))) break;
            ++l;
        }
        return {l + 1, 0, dim};
    }
    long d = titleEnd + 1;
    if (d > count) throw Stop{};
    if (IsProcedureEndText(text(d))) return {d, 0, dim + std::string(vb::vbCrLf)};
    return {d + 1, 0, dim + std::string(vb::vbCrLf)};
}

void Declare() {
    const long limit = settings::ReadHeaderStyle().BorderWidth();
    vbide::CodePane& pane = codereaders::Require(codereaders::Require(CodeVBInstance).ActiveCodePane());
    vbide::CodeModule& module = codereaders::Require(pane.CodeModule());
    long S = 0, A = 0, E = 0, EC = 0;
    pane.GetSelection(S, A, E, EC);
    std::string T = module.Lines(S, 1) + " ";
    const auto onTitle = [] {
        forms::NothingToDo("Auto Declare declares the variable at the caret in a procedure's body: the caret is on a "
                           "procedure's title");
    };
    if (Are_We_On_Procedure_Header(T, false)) return onTitle();
    for (long k = S - 1; k >= 1; --k) {
        std::string above = module.Lines(k, 1);
        if (vb::Trim(above).empty()) above = " ";
        if (above.back() != '_') break;
        if (Are_We_On_Procedure_Header(above, false)) return onTitle();
    }
    // The comment goes, the columns stay: the text before the comment keeps its indentation.
    T = RemoveComments(T, false);
    const auto noName = [] { forms::NothingToDo("Auto Declare declares the variable at the caret: there is no name at it"); };
    if (T.empty()) return noName();
    const long P = A > 1 ? A - 1 : A;
    if (vb::Len(T) < P) return noName();
    const std::string W = vb::Trim(GetAlphaNumericCharactersFromPosition(T, P));
    if (W.empty()) return noName();
    const long F = FirstCapitalLetter(W);
    const auto noType = [&] {
        forms::NothingToDo("the name at the caret, " + W +
                           ", does not begin with a type's prefix and a capital letter, as lngCount does: General "
                           "Options' Variable Prefixes tab lists the prefixes");
    };
    if (F == 0) return noType();
    const bool moduleLevel = W.front() == 'm';
    const std::string Y = moduleLevel ? Get_Type_From_Prefix(vb::Mid(W, 2, F - 2), "")
                                      : Get_Type_From_Prefix(vb::Left(W, F - 1), vb::Mid(W, F));
    if (vb::Trim(Y).empty()) return noType();
    // A name the language resolves to something of the projects' is declared already: a local, a
    // parameter, a module-level or public variable (a local of its name would hide it); a control, a
    // module, a member of another object, a named argument's name or a label is no variable to declare.
    using vbide::code_Names::Meaning;
    const std::optional<Meaning> meaning = MeaningAt(codereaders::Require(CodeVBInstance), module, S, P - 1);
    if (!meaning) return noName();
    switch (*meaning) {
        case Meaning::Unknown: break;
        case Meaning::Local:
        case Meaning::Declared: return forms::NothingToDo(W + " is declared already");
        case Meaning::Control: return forms::NothingToDo(W + " is a control's name, no variable");
        case Meaning::Component:
        case Meaning::Project: return forms::NothingToDo(W + " is a module's or project's name, no variable");
        case Meaning::Member: return forms::NothingToDo(W + " is a member of the object before its dot, no variable");
        case Meaning::NamedArgument: return forms::NothingToDo(W + " is a named argument's name, no variable");
        case Meaning::Label: return forms::NothingToDo(W + " is a line label, no variable");
    }
    if (moduleLevel) {
        ReplaceCodeLines(module, DeclarationInsertLine(module), 0, "Private " + W + " AS " + Y);
        return;
    }
    long first = S, last = E;
    Get_Procedure_Start_End_Lines(module, first, last);

    // Up from the caret to the title, taking the first Dim line short enough for one more variable.
    bool dimSeen = false;
    long C = S;
    while (true) {
        std::string text = module.Lines(C, 1);
        if (Is_Dim_Line(text)) {
            dimSeen = true;
            // A line that goes on with " _" cannot take one more variable at its end.
            if (IsDimStatement(text) && !sourcetext::IsContinued(text) && vb::Len(vb::Trim(text)) < limit) {
                ReplaceCodeLines(module, C, 1, WithDeclaration(text, W + " AS " + Y));
                return;
            }
        }
        const auto outside = [&] {
            forms::NothingToDo("the caret is outside every procedure, where " + W +
                               " would be declared at module level: such a name begins with m (as m" + W + ")");
        };
        if (C - 1 < 1) return outside();
        std::string above = module.Lines(C - 1, 1);
        if (IsTitleText(above)) {
            C = C - 1;
            break;
        }
        if (IsProcedureEndText(above)) return outside();
        --C;
    }
    ApplyCodeEdits(module, {NewDimLine(module, C, dimSeen, "Dim " + W + " AS " + Y)});
}

}  // namespace

void Auto_Declare() {
    try {
        Declare();
    } catch (const Stop&) {
    } catch (...) {
        vb::RethrowFault();
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number != vbErrModuleReadOnly) return;
        std::string name;
        vb::Quietly([&] {
            name = codereaders::Require(codereaders::Require(codereaders::Require(CodeVBInstance).ActiveCodePane()).CodeModule()).Name();
        });
        ShowModuleReadOnlyWarning(name);
    }
}

std::string GetAlphaNumericCharactersFromPosition(std::string_view text, long column) {
    try {
        if (column < 1 || column > vb::Len(text)) vb::Raise(5);
        long i = column;
        while (i >= 1 && IsIdentifierChar(text[static_cast<std::size_t>(i - 1)])) --i;
        std::string left(text.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(column - i)));
        long j = column + 1;
        while (j <= vb::Len(text) && IsIdentifierChar(text[static_cast<std::size_t>(j - 1)])) ++j;
        std::string right(text.substr(static_cast<std::size_t>(column), static_cast<std::size_t>(j - 1 - column)));
        return left + right;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == 5) return {};
        vb::AppendSource(e, kModule, "GetAlphaNumericCharactersFromPosition");
        vb::ReportError(e);
        return {};
    }
}

bool IsAlphaNumericUnderscore(std::string_view character, bool fromAutoDocumentor) {
    return vb::Reported(kModule, "IsAlphaNumericUnderscore", [&] {
        if (character.empty()) vb::Raise(5);
        return IsIdentifierChar(character.front());
    }, false);
}

long FirstCapitalLetter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') return static_cast<long>(i) + 1;
    return 0;
}

}  // namespace modVBIDEFunctions
