// The Show, Raise, Next and Blank error handlers and the module-name constant.
#include "editing/modVBIDEFunctionsErrorHandlers.h"

#include <string>

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/frmVBError.h"

namespace modVBIDEFunctions {

namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";
constexpr std::string_view Q = "\"";

bool IsStandardModule(vbide::CodeModule& module) {
    auto component = module.Parent();
    return component && component->Type() == vbide::vbext_ct_StdModule;
}

std::string SourceLine(std::string_view lead, std::string_view procedureName, bool standardModule,
                       const std::string& I) {
    if (standardModule)
        return I + std::string(lead) + "Err.Source = Err.Source & vb_module_name & " + std::string(Q) + "." +
               std::string(procedureName) + std::string(Q);
    return I + std::string(lead) + "Err.Source = Err.Source & " + std::string(Q) + "." + std::string(Q) +
           "  & typename(Me) & " + std::string(Q) + "." + std::string(procedureName) + std::string(Q);
}

std::vector<std::string> HandlerHead(std::string_view kindWord) {
    return {"Exit " + std::string(kindWord), " ", " errHandler: ", " "};
}

// Which handler a writer adds.
enum class Handler { Show, Raise, Next, Blank };

constexpr std::string_view kGoToStatement = "On Error Goto errHandler";
constexpr std::string_view kResumeNextStatement = "On Error Resume next";

// Adds the start statement after the title, the closing lines before the End line and, where the
// handler's code needs it, the module-name constant: all in one step.
void WriteHandler(vbide::CodeModule& module, long titleEndLine, long endLine, std::string_view procedureName,
                  std::string_view kindWord, Handler handler, const std::string& indent) {
    // The body is read as the handler is written around it: an End line that was not found (0) or that
    // stands above the title is an invalid range, reported before anything changes.
    if (endLine - titleEndLine < 0) vb::Raise(5);
    // the range read as Lines reads it, without its copy
    if (titleEndLine < 1) vb::Raise(5);
    if (endLine > titleEndLine && titleEndLine > module.CountOfLines()) vb::Raise(9);
    const bool standard = IsStandardModule(module);
    std::vector<CodeEdit> edits;
    if ((handler == Handler::Show || handler == Handler::Raise) && standard && NeedsModuleNameConstant(module))
        edits.push_back({DeclarationInsertLine(module), 0, ModuleNameConstantLine(module.Name())});
    const std::string_view start = handler == Handler::Next ? kResumeNextStatement : kGoToStatement;
    edits.push_back({titleEndLine + 1, 0, std::string(vb::vbCr) + std::string(start)});
    std::vector<std::string> closing;
    switch (handler) {
        case Handler::Show: closing = ShowHandlerLines(kindWord, procedureName, standard, indent); break;
        case Handler::Raise: closing = RaiseHandlerLines(kindWord, procedureName, standard, indent); break;
        case Handler::Blank: closing = BlankHandlerLines(kindWord); break;
        case Handler::Next: break;
    }
    if (!closing.empty()) edits.push_back({endLine, 0, JoinCodeLines(closing)});
    if (PushesPastLongestLine(module, edits)) {
        ShowLinesLeftAsTheyAre(module.Name(), {titleEndLine});
        return;
    }
    ApplyCodeEdits(module, std::move(edits));
}

// The code of a line for the handler and end tests: without its line number and outer blanks.
std::string StatementOf(std::string_view text) { return TrimBlanks(Strip_Line_Number(text)); }

// The text holds `upper` (upper case) in any case, as UCase of the text would.
bool HoldsText(std::string_view text, std::string_view upper) {
    for (std::size_t i = 0; i + upper.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < upper.size() && vb::UCaseChar(text[i + k]) == upper[k]) ++k;
        if (k == upper.size()) return true;
    }
    return false;
}

bool IsHandlerStatement(std::string_view text) {
    // Most lines hold neither statement's words, nor "ERR" that both hold: the cleaning below is spared
    // for them.
    if (!HoldsText(text, "ERR") || (!HoldsText(text, "ON ERROR GOTO") && !HoldsText(text, "ERRHANDLER:"))) return false;
    std::string code = vb::UCase(StatementOf(text));
    if (code.starts_with("ON ERROR GOTO ") || code.starts_with("ON ERROR GOTO\t")) return true;
    std::string label = vb::UCase(TrimBlanks(RemoveComments(Strip_Line_Number(text), false)));
    return label == "ERRHANDLER:";
}

// Is_Procedure_Title or Is_Property_Title, the title read once.
bool IsTitle(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    // A title's first word is a scope, Static, Sub, Function or Property: the lines of a procedure's body
    // mostly start otherwise, and are not parsed.
    if (const char c = vb::UCaseChar(text[first]); c != 'P' && c != 'F' && c != 'S') return false;
    const sourcetext::ProcedureTitle title =
        sourcetext::ParseProcedureTitle(text.substr(first, text.find_last_not_of(' ') - first + 1));
    return title.kind == sourcetext::TitleKind::Sub || title.kind == sourcetext::TitleKind::Function ||
           title.IsProperty();
}

// Walks up from `line` to the title of the procedure that holds it (the nearest title at or above it,
// unless a procedure's End line comes first); 0 when the line is outside every procedure.
long TitleAbove(vbide::CodeModule& module, long line) {
    for (long l = line; l >= 1; --l) {
        const std::string_view text = module.Line(l);
        if (IsTitle(text)) return l;
        if (l != line && IsProcedureEndText(text)) return 0;
    }
    return 0;
}

// How a command finds its procedure: the walk up from the line, past procedures that have a handler.
struct Found {
    long title = 0;
    bool property = false;
};

// Friend and Static procedures are left as they are: the handler's exit statement and source line are
// written for the plain forms only.
bool IsFriendOrStatic(std::string_view text) {
    const sourcetext::ProcedureTitle title = sourcetext::ParseProcedureTitle(vb::Trim(text));
    return title.scope == "Friend" || title.isStatic;
}

Found LocateProcedure(vbide::CodeModule& module, long line, bool propertiesToo) {
    for (long c = line; c >= 1; --c) {
        if (At_Procedure_End(module, c)) return {};
        const std::string text = module.Lines(c, 1);
        if ((Is_Procedure_Title(text) || Is_Property_Title(text)) && IsFriendOrStatic(text)) return {};
        if (Is_Procedure_Title(text)) {
            if (!Handler_Exists(module, c)) return {c, false};
        } else if (propertiesToo && Is_Property_Title(text)) {
            if (!Handler_Exists(module, c)) return {c, true};
        }
    }
    return {};
}

// One of lines first .. last is an "On Error Resume Next" statement (any letter case, a line number
// before it).
bool HoldsResumeNext(vbide::CodeModule& module, long first, long last) {
    for (long l = first; l <= last; ++l) {
        const std::string_view text = module.Line(l);
        if (!HoldsText(text, "RESUME")) continue;
        for (const std::string& statement : sourcetext::SplitStatements(Strip_Line_Number(text)))
            if (UpperWords(statement) == "ON ERROR RESUME NEXT") return true;
    }
    return false;
}

void AddErrorCode(vbide::CodeModule& module, std::string_view procedureName, long line, Handler handler,
                  std::string_view commandName, const std::string* given) {
    ReportedModuleWrite(kModule, commandName, module.Name(), [&] {
        const std::string indent = given ? *given : Set_Tabs();
        Found found = LocateProcedure(module, line, handler == Handler::Raise);
        if (found.title == 0) return;
        const long c = found.title;
        std::string name(procedureName);
        std::string kind;
        if (found.property) {
            name = Find_Procedure_Name(module, c);
            for (std::string_view word : {"Property Get ", "Property Let ", "Property Set "}) name = vb::Replace(name, word, "");
            kind = "Property";
        } else {
            kind = Find_Procedure_Type(module, c, false);
            if (name != Find_Procedure_Name(module, c)) return;
        }
        const long titleEnd = Procedure_Definition_End_Line(module, c);
        SplitOneLineProcedure(module, titleEnd);
        const long endLine = Find_Last_LineNumber(module, c);
        // errors of a procedure that already goes on after them are ignored already: a second
        // "On Error Resume Next" would add nothing
        if (handler == Handler::Next && HoldsResumeNext(module, titleEnd + 1, endLine - 1)) return;
        switch (handler) {
            case Handler::Show: Create_Show_Error_Handler(module, titleEnd, endLine, name, kind, indent); break;
            case Handler::Raise: Create_Raise_Error_Handler(module, titleEnd, endLine, name, kind, indent); break;
            case Handler::Next: Create_Next_Error_Handler(module, titleEnd, endLine, name, kind, indent); break;
            case Handler::Blank: Create_Blank_Error_Handler(module, titleEnd, endLine, name, kind, indent); break;
        }
    });
}

}  // namespace

bool SplitOneLineProcedure(vbide::CodeModule& module, long titleEnd) {
    const std::string text(module.Line(titleEnd));
    const std::vector<std::string> statements = sourcetext::SplitStatements(text);
    if (statements.size() < 2 || !IsProcedureEndText(statements.back())) return false;
    const std::string indent = text.substr(0, text.size() - sourcetext::SkipBlanks(text).size());
    std::string title = statements.front();
    while (!title.empty() && sourcetext::IsBlankChar(title.back())) title.pop_back();
    std::vector<std::string> lines{title};
    for (std::size_t k = 1; k + 1 < statements.size(); ++k)
        if (std::string statement = TrimBlanks(statements[k]); !statement.empty()) lines.push_back(indent + "    " + statement);
    std::string end = indent + TrimBlanks(statements.back());
    if (const std::size_t comment = sourcetext::CommentStart(text); comment != std::string::npos)
        end += " " + text.substr(comment);
    lines.push_back(std::move(end));
    ReplaceCodeLines(module, titleEnd, 1, JoinCodeLines(lines));
    return true;
}

std::string Set_Tabs() {
    return vb::Reported(kModule, "Set_Tabs", [] {
        const bool indent = vb::CBool(settings::OptionText(settings::option::kIndentCode));
        const long tabs = vb::CLng(settings::OptionText(settings::option::kCodeTabs));
        std::string I;
        if (indent && tabs > 0) I.assign(static_cast<std::size_t>(tabs), '\t');
        return I;
    }, std::string{});
}

std::vector<std::string> ShowHandlerLines(std::string_view kindWord, std::string_view procedureName, bool standardModule,
                                          const std::string& I) {
    std::vector<std::string> lines = HandlerHead(kindWord);
    lines.push_back(I + "With frmVBError ");
    lines.push_back(SourceLine("    ", procedureName, standardModule, I));
    lines.push_back(I + "    Set .Error = Err");
    lines.push_back("     ");
    lines.push_back(I + "    .Show vbModal   ");
    lines.push_back(I + "    Set frmVBError = Nothing   ");
    lines.push_back(I + "End With  ");
    lines.push_back(" ");
    return lines;
}

std::vector<std::string> RaiseHandlerLines(std::string_view kindWord, std::string_view procedureName, bool standardModule,
                                           const std::string& I) {
    std::vector<std::string> lines = HandlerHead(kindWord);
    lines.push_back(SourceLine("", procedureName, standardModule, I));
    lines.push_back("");
    lines.push_back(I + "Err.Raise Err.Number, Err.Source, Err.Description");
    lines.push_back(" ");
    return lines;
}

std::vector<std::string> BlankHandlerLines(std::string_view kindWord) {
    std::vector<std::string> lines = HandlerHead(kindWord);
    lines.insert(lines.end(), {" ", " "});
    return lines;
}

void Create_Show_Error_Handler(vbide::CodeModule& module, long titleEndLine, long endLine,
                               std::string_view procedureName, std::string_view kindWord, const std::string& indent) {
    vb::PassedOn(kModule, "Create_Show_Error_Handler",
                 [&] { WriteHandler(module, titleEndLine, endLine, procedureName, kindWord, Handler::Show, indent); });
}

void Create_Raise_Error_Handler(vbide::CodeModule& module, long titleEndLine, long endLine,
                                std::string_view procedureName, std::string_view kindWord, const std::string& indent) {
    vb::PassedOn(kModule, "Create_Raise_Error_Handler",
                 [&] { WriteHandler(module, titleEndLine, endLine, procedureName, kindWord, Handler::Raise, indent); });
}

void Create_Next_Error_Handler(vbide::CodeModule& module, long titleEndLine, long endLine,
                               std::string_view procedureName, std::string_view kindWord, const std::string& indent) {
    vb::PassedOn(kModule, "Create_Next_Error_Handler",
                 [&] { WriteHandler(module, titleEndLine, endLine, procedureName, kindWord, Handler::Next, indent); });
}

void Create_Blank_Error_Handler(vbide::CodeModule& module, long titleEndLine, long endLine,
                                std::string_view procedureName, std::string_view kindWord, const std::string& indent) {
    vb::PassedOn(kModule, "Create_Blank_Error_Handler",
                 [&] { WriteHandler(module, titleEndLine, endLine, procedureName, kindWord, Handler::Blank, indent); });
}

bool Handler_Exists(vbide::CodeModule& module, long line) {
    return vb::PassedOn(kModule, "Handler_Exists", [&] {
        const long count = module.CountOfLines();
        if (line < 1 || line > count) return false;
        long title = TitleAbove(module, line);
        long from = title > 0 ? title + 1 : line + 1;
        // the procedure's other titles (in the branches of a directive region) do not end its body
        long kind = 0;
        const std::string procedure = module.ProcOfLine(from - 1, kind);
        auto another = [&](long l) {
            long k = 0;
            return procedure.empty() || module.ProcOfLine(l, k) != procedure || k != kind;
        };
        for (long l = from; l <= count; ++l) {
            const std::string_view text = module.Line(l);
            if (IsHandlerStatement(text)) return true;
            if (IsProcedureEndText(text) || (IsTitle(text) && another(l))) return false;
        }
        return false;
    });
}

std::string ModuleNameConstantLine(std::string_view moduleName) {
    return "Private Const VB_MODULE_NAME = " + std::string(Q) + "." + std::string(moduleName) + std::string(Q) +
           " '* Used in Error Handling";
}

bool NeedsModuleNameConstant(vbide::CodeModule& module) {
    const long declarations = module.CountOfDeclarationLines();
    return module.Lines(1, declarations).find("Private Const VB_MODULE_NAME = ") == std::string::npos;
}

bool Ensure_VB_Module_Name_Is_Defined(vbide::CodeModule& module) {
    return vb::Reported(kModule, "Ensure_VB_Module_Name_Is_Defined", [&] {
        if (!NeedsModuleNameConstant(module)) return false;
        ReplaceCodeLines(module, DeclarationInsertLine(module), 0, ModuleNameConstantLine(module.Name()));
        return true;
    }, false);
}

void Add_Show_Error_Code(vbide::CodeModule& module, std::string_view name, long line, const std::string* indent) {
    AddErrorCode(module, name, line, Handler::Show, "Add_Show_Error_Code", indent);
}
void Add_Raise_Error_Code(vbide::CodeModule& module, std::string_view name, long line, const std::string* indent) {
    AddErrorCode(module, name, line, Handler::Raise, "Add_Raise_Error_Code", indent);
}
void Add_Next_Error_Code(vbide::CodeModule& module, std::string_view name, long line, const std::string* indent) {
    AddErrorCode(module, name, line, Handler::Next, "Add_Next_Error_Code", indent);
}
void Add_Blank_Error_Code(vbide::CodeModule& module, std::string_view name, long line, const std::string* indent) {
    AddErrorCode(module, name, line, Handler::Blank, "Add_Blank_Error_Code", indent);
}

}  // namespace modVBIDEFunctions
