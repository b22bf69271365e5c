#include "codereaders/modDeclarations.h"

#include <algorithm>

#include "codereaders/IdeObjects.h"
#include "codereaders/SourceText.h"
#include "codereaders/modCodeMaintainance.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"

namespace modDeclarations {

namespace {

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

// The declared name without its type-declaration character.
std::string_view DeclaredName(std::string_view piece) {
    std::string_view word = DeclaredWord(piece);
    if (!word.empty() && !SuffixType(word.back()).empty()) word.remove_suffix(1);
    return word;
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
        long line = firstLine;
        do {
            os::DoEvents();
            const long statementLine = line;
            std::string text = module.Lines(line, 1);
            // a statement continued over lines is read whole: "Dim lngI As Long, _" / "lngJ As Long"
            while (sourcetext::IsContinued(text) && line + 1 < endLine) {
                text = vb::RTrim(text);
                text.pop_back();
                text += module.Lines(++line, 1);
            }
            // a statement that declares starts with "Dim": a line without the word declares nothing
            if (text.find("Dim") == std::string::npos) continue;
            text = modVBIDEFunctions::Strip_Line_Number(text);
            if (modVBIDEFunctions::Is_Comment_Line(text)) continue;
            // each statement of the line on its own: "Dim a As X: Dim b As Y" declares two variables
            for (const std::string& statement : sourcetext::SplitStatements(text)) {
                if (!sourcetext::StartsWithWord(vb::Trim(statement), "Dim")) continue;
                std::string code = vb::Trim(modCodeMaintainance::Remove_Comments(statement, false));
                std::string_view rest = AfterWord(AfterWord(code, "Dim"), "WithEvents");
                if (sourcetext::StartsWithWord(rest, "Const")) continue;

                for (const std::string& piece : sourcetext::SplitDeclarationList(rest)) {
                    std::string trimmed = vb::Trim(piece);
                    std::string type = Extract_Type(trimmed);
                    std::string project(projectName);
                    std::string className;
                    if (trimmed.find('.') != std::string::npos) Extract_Type_Parts(trimmed, project, className);
                    else className = type;

                    // The declared name itself, split at its first capital letter: the prefix before it,
                    // the name from it on.
                    const std::string declared(DeclaredName(trimmed));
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
                }
            }
        } while (++line < endLine);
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
    std::string type = as == 0 ? std::string() : vb::Trim(vb::Mid(code, as + 4));
    type = std::string(AfterWord(type, "New"));
    if (auto dot = type.find('.'); dot != std::string::npos) {
        library = type.substr(0, dot);
        className = type.substr(dot + 1);
    } else {
        className = vb::Trim(type);
    }
}

}  // namespace modDeclarations
