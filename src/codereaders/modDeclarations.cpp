#include "codereaders/modDeclarations.h"

#include <algorithm>

#include "codereaders/IdeObjects.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/Names.h"
#include "platform/vbide/code/Reader.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"

namespace modDeclarations {

namespace {

namespace code_Names = vbide::code_Names;
namespace code_Reader = vbide::code_Reader;
namespace code_Text = vbide::code_Text;

constexpr std::string_view kModule = "modDeclarations";

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// 1-based position of the first capital letter, 0 when there is none.
long FirstCapital(std::string_view text) {
    auto at = std::find_if(text.begin(), text.end(), IsCapital);
    return at == text.end() ? 0 : static_cast<long>(at - text.begin()) + 1;
}

// The piece without its comment, trimmed.
std::string WithoutComment(std::string_view text) {
    std::string trimmed = vb::Trim(text);
    return vb::Trim(trimmed.substr(0, std::min(trimmed.size(), sourcetext::CommentStart(trimmed))));
}

// The text after a leading keyword and the blanks after it, or the text itself.
std::string_view AfterWord(std::string_view text, std::string_view word) {
    return sourcetext::StartsWithWord(text, word) ? sourcetext::SkipBlanks(text.substr(word.size())) : text;
}

// The type a type-declaration character at the end of a name gives ("Count%" is an Integer), or "".
std::string_view SuffixType(char c) {
    switch (c) {
        case '%': return "Integer";
        case '&': return "Long";
        case '!': return "Single";
        case '#': return "Double";
        case '@': return "Currency";
        case '$': return "String";
        default: return {};
    }
}

// The name a declaration piece declares, as written: its first word, up to the bounds of an array.
std::string_view DeclaredWord(std::string_view piece) {
    piece = sourcetext::SkipBlanks(piece);
    const std::size_t end = piece.find_first_of(" \t(");
    return piece.substr(0, end);
}

// The tokens from `first` to `last` of the logical line read, as written: the text between them on one
// line, else each token's text, with one blank where blanks stood ("As _" / "ADODB.Recordset").
std::string Spelled(const code_Reader::Reader& reader, const code_Reader::Token* first, const code_Reader::Token* last) {
    if (first->line == last->line)
        return std::string(reader.Line(first->line).substr(first->column, last->column + last->size - first->column));
    std::string text;
    for (const code_Reader::Token* t = first; t <= last; ++t) {
        if (t->kind == code_Reader::TokenKind::Continuation || t->kind == code_Reader::TokenKind::Comment) continue;
        if (!text.empty() && t->BlankBefore()) text += ' ';
        text += reader.Text(*t);
    }
    return text;
}

std::string_view Or(std::string_view text, std::string_view otherwise) { return text.empty() ? otherwise : text; }

// A type as written after "As" split into library and class at its dot ("New ADODB.Recordset": "ADODB"
// and "Recordset"); a type without a dot sets only the class. "New" in front is not part of it.
void TypeParts(std::string_view written, std::string& library, std::string& className) {
    const std::string_view type = AfterWord(written, "New");
    if (auto dot = type.find('.'); dot != std::string_view::npos) {
        library = std::string(type.substr(0, dot));
        className = std::string(type.substr(dot + 1));
    } else {
        className = vb::Trim(type);
    }
}

// Declarations that are not variables: "Private Const", "Public Declare", "Private Type", ...
bool DeclaresNoVariable(std::string_view afterScope) {
    for (std::string_view word : {"Const", "Declare", "Type", "Enum", "Event", "Sub", "Function", "Property"})
        if (sourcetext::StartsWithWord(afterScope, word)) return true;
    return false;
}

}  // namespace

std::unique_ptr<colDeclarations> Get_Module_Declarations(vbide::CodeModule& module) {
    try {
        auto declarations = std::make_unique<colDeclarations>();
        long lastLine = module.CountOfDeclarationLines();
        std::string project;
        for (long line = 1; line <= lastLine; ++line) {
            std::string text = module.Lines(line, 1);
            if (modVBIDEFunctions::Is_Comment_Line(text)) continue;
            for (const std::string& statement : sourcetext::SplitStatements(vb::Trim(text))) {
                std::string code = vb::Trim(statement);
                std::string_view rest = code;
                bool scoped = false;
                for (std::string_view scope : {"Private", "Public", "Dim"}) {
                    if (sourcetext::StartsWithWord(rest, scope)) {
                        rest = AfterWord(rest, scope);
                        scoped = true;
                    }
                }
                if (!scoped || DeclaresNoVariable(rest)) continue;
                rest = AfterWord(rest, "WithEvents");

                if (project.empty()) project = codereaders::Require(codereaders::Require(module.VBE()).ActiveVBProject()).Name();
                for (const std::string& piece : sourcetext::SplitDeclarationList(rest)) {
                    std::string trimmed = vb::Trim(piece);
                    std::string name = Extract_Name(trimmed);
                    std::string prefix = Extract_Prefix(trimmed);
                    std::string type = Extract_Type(trimmed);
                    std::string justPrefix = prefix.empty() ? std::string() : prefix.substr(1);
                    declarations->Add(name, name, prefix, prefix, type, "Module", project, "", justPrefix,
                                      vb::CStr(declarations->Count() + 1));
                }
            }
        }
        return declarations;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, kModule, "Get_Module_Declarations");
        vb::ReportError(e);
        return nullptr;
    }
}

std::unique_ptr<colDeclarations> Get_Procedure_Declarations(std::string_view projectName, vbide::CodeModule& module,
                                                           long firstLine, long endLine, std::vector<long>* lines) {
    try {
        auto declarations = std::make_unique<colDeclarations>();
        if (lines) lines->clear();
        // the lines as the language reads them: a statement continued over lines is read whole, each
        // statement of a line on its own ("Dim a As X: Dim b As Y"), never a comment's or a string's text
        const long count = std::max(endLine - firstLine, 1L);
        code_Reader::Reader reader(module.CodePage(), count, [&](long i) { return module.Line(firstLine + i); });
        static constexpr std::string_view kWords[] = {"Dim", "Static"};
        while (reader.NextLines()) {
            os::DoEvents();
            if (reader.Kind() != code_Text::LineKind::Code || !code_Names::MayHoldCodeWord(reader, kWords)) continue;
            reader.ReadTokens();
            const long statementLine = firstLine + reader.First();
            code_Names::ReadDeclaredItems(reader, [&](const code_Names::DeclaredItem& item) {
                // a procedure's variables: its Dim and Static statements (a constant is none)
                const std::string_view lead = reader.Text(*item.lead);
                if (item.isConst || !(code_Text::IEquals(lead, "Dim") || code_Text::IEquals(lead, "Static"))) return;
                std::string type = item.type ? Spelled(reader, item.type, item.last)
                                             : std::string(Or(SuffixType(item.name->suffix), "Variant"));
                std::string project(projectName);
                std::string className = type;
                if (type.find('.') != std::string::npos) TypeParts(type, project, className);

                // The declared name itself, split at its first capital letter: the prefix before it,
                // the name from it on.
                const std::string declared(reader.NameOf(*item.name));
                const long capital = FirstCapital(declared);
                std::string prefix = capital > 1 ? declared.substr(0, static_cast<std::size_t>(capital - 1)) : "";
                std::string name = capital > 0 ? declared.substr(static_cast<std::size_t>(capital - 1)) : "";
                std::string originalName = name;
                std::string updatedName = name;
                if (capital == 0 && declared == "i" && (type == "Integer" || type == "Long")) {
                    prefix = declared;
                    updatedName = "Count";  // a loop counter: "i" stands for "iCount"
                } else if (capital == 0 && !declared.empty()) {
                    // A name without a capital letter ("counter", "x%") is the name, without a prefix.
                    updatedName = vb::UCase(declared.substr(0, 1)) + declared.substr(1);
                    originalName = declared;
                }
                declarations->Add(originalName, updatedName, prefix, "", type, "Procedure", project, className, "");
                if (lines) lines->push_back(statementLine);
            });
        }
        return declarations;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        forms::Screen().SetMousePointer(forms::vbDefault);
        vb::AppendSource(e, kModule, "Get_Procedure_Declarations");
        vb::ReportError(e);
        return nullptr;
    }
}

std::string Extract_Prefix(std::string_view text) {
    long capital = FirstCapital(text);
    return capital <= 1 ? std::string() : vb::Trim(text.substr(0, static_cast<std::size_t>(capital - 1)));
}

std::string Extract_Name(std::string_view text) {
    std::string name;
    long as = vb::InStrRev(text, " As ");
    if (as == 0) {
        std::string trimmed = vb::Trim(text);
        long capital = FirstCapital(trimmed);
        if (capital > 0) name = vb::Mid(trimmed, capital);
    } else {
        std::string head = vb::Left(text, as);  // ends with the blank before "As"
        long capital = FirstCapital(head);
        if (capital > 0) name = vb::Mid(head, capital, vb::InStr(head, " "));
    }
    // The bounds of an array are not part of its name ("strNames()" and "maGrid(1 To 3)"), nor is a
    // type-declaration character ("lngCount&").
    name = vb::Trim(name.substr(0, name.find('(')));
    if (!name.empty() && !SuffixType(name.back()).empty()) name.pop_back();
    return name;
}

std::string Extract_Type(std::string_view text) {
    std::string code = WithoutComment(text);
    long as = vb::InStr(code, " As ");
    if (as != 0) return vb::Trim(vb::Mid(code, as + 4));
    // without "As", a type-declaration character gives the type ("X%" an Integer), else it is a Variant
    const std::string_view word = DeclaredWord(code);
    const std::string_view suffix = word.empty() ? std::string_view() : SuffixType(word.back());
    return suffix.empty() ? std::string("Variant") : std::string(suffix);
}

void Extract_Type_Parts(std::string_view text, std::string& library, std::string& className) {
    std::string code = WithoutComment(text);
    long as = vb::InStr(code, " As ");
    TypeParts(as == 0 ? std::string() : vb::Trim(vb::Mid(code, as + 4)), library, className);
}

}  // namespace modDeclarations
