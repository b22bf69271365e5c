// Procedure text recognition: titles, ends, names, kinds, return types and bounds of procedures.
#include "codereaders/modVBIDEFunctions.h"

#include <algorithm>
#include <string>

#include "codereaders/DocumentorErrors.h"
#include "codereaders/SourceText.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/Scan.h"
#include "platform/vbide/code/Text.h"
#include "platform/vbide/code/CodePane.h"

namespace modVBIDEFunctions {

namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";

std::string LineText(vbide::CodeModule& module, long line) { return module.Lines(line, 1); }

// The text with every leading word of `words` (each followed by a blank) removed, then trimmed.
std::string WithoutLeadingWords(std::string_view text, std::initializer_list<std::string_view> words) {
    std::string_view rest = sourcetext::SkipBlanks(text);
    for (bool removed = true; removed;) {
        removed = false;
        for (std::string_view word : words) {
            if (sourcetext::StartsWithWord(rest, word)) {
                rest = sourcetext::SkipBlanks(rest.substr(word.size()));
                removed = true;
            }
        }
    }
    return vb::Trim(rest);
}

// The code of an End line: line number, blanks and comment removed.
std::string EndLineCode(std::string_view text) {
    std::string code = Strip_Line_Number(text);
    std::string_view rest = sourcetext::SkipBlanks(code);
    rest = rest.substr(0, std::min(rest.size(), sourcetext::CommentStart(rest)));
    while (!rest.empty() && sourcetext::IsBlankChar(rest.back())) rest.remove_suffix(1);
    return std::string(rest);
}

bool IsEndOfProcedure(std::string_view code) {
    return code == "End Function" || code == "End Sub" || code == "End Property";
}

using codereaders::OnError;

}  // namespace

bool Is_Procedure_Title(std::string_view text) {
    auto title = sourcetext::ParseProcedureTitle(vb::Trim(text));
    return title.kind == sourcetext::TitleKind::Sub || title.kind == sourcetext::TitleKind::Function;
}

bool Is_Property_Title(std::string_view text) { return sourcetext::ParseProcedureTitle(vb::Trim(text)).IsProperty(); }

bool Are_We_On_Procedure_Header(std::string_view text, bool fromAutoDocumentor) {
    return codereaders::DocumentorTrap(
        kModule, "Are_We_On_Procedure_Header", fromAutoDocumentor, OnError::Report,
        [&] { return codereaders::DocumentorErrorData{std::string(text), std::string(text), "1", ""}; },
        [&] { return static_cast<bool>(sourcetext::ParseProcedureTitle(text, true)); }, false);
}

bool Are_We_At_End_Of_Procedure(std::string_view text) {
    // the longest of the beginnings looked for is 13 characters
    const std::string upper = vb::UCase(text.substr(0, 13));
    for (std::string_view end : {"EXIT SUB", "END SUB", "EXIT FUNCTION", "END FUNCTION"})
        if (upper.starts_with(end)) return true;
    return false;
}

bool At_Procedure_End(vbide::CodeModule& module, long line) {
    return vb::Reported(kModule, "At_Procedure_End",
                        [&] { return IsEndOfProcedure(EndLineCode(LineText(module, line))); }, false);
}

long Find_Last_LineNumber(vbide::CodeModule& module, long line) {
    return vb::PassedOn(kModule, "Find_Last_LineNumber", [&]() -> long {
        // The search runs to the end of the procedure's block, however long the procedure: its other
        // titles (in the branches of a directive region) do not end it, the next procedure's title does
        // (a procedure without its End ends where the next begins).
        long kind = 0;
        long last = module.CountOfLines();
        const std::string name = module.ProcOfLine(line, kind);
        if (!name.empty())
            last = std::min(last, module.ProcStartLine(name, kind) + module.ProcCountLines(name, kind) - 1);
        for (long i = line + 1; i <= last; ++i) {
            const std::string text = LineText(module, i);
            // inside a procedure only its End line is looked for, and that holds "End " (most lines do not)
            if (!name.empty() && text.find("End ") == std::string::npos) continue;
            std::string code = EndLineCode(text);
            if (IsEndOfProcedure(code)) return i;
            if (name.empty() && sourcetext::ParseProcedureTitle(code)) return 0;
        }
        return 0;
    });
}

TitleLines Procedure_Title_Lines(vbide::CodeModule& module, long titleLine) {
    return vb::PassedOn(kModule, "Procedure_Title_Lines", [&] {
        // the lines are read in place (a sort asks this of every procedure of a module)
        auto logicalEnd = [&](long l) {
            while (sourcetext::IsContinued(module.Line(l))) ++l;
            (void)module.Line(l);  // a read past the module's end raises
            return l;
        };
        // The title ends on its first line that does not go on: a ")" on an earlier line closes only an
        // array's parentheses or stands in a quoted default.
        TitleLines lines{titleLine, logicalEnd(titleLine)};
        long kind = 0;
        const std::string name = module.ProcOfLine(titleLine, kind);
        if (name.empty()) return lines;
        // The "#If" lines still open at the title, from the start of the procedure's block.
        // the word after "#": "If", "ElseIf", "Else", "End", "Const"
        auto directive = [&](long l) {
            return std::string(vbide::code_Text::FirstWord(vbide::code_Text::TrimLeft(module.Line(l)).substr(1)));
        };
        auto isDirective = [&](long l) { return sourcetext::KindOf(module.Line(l)) == sourcetext::LineKind::Directive; };
        std::vector<long> open;
        for (long l = module.ProcStartLine(name, kind); l < titleLine; l = logicalEnd(l) + 1) {
            if (!isDirective(l)) continue;
            const std::string word = directive(l);
            if (vbide::code_Text::IEquals(word, "If")) open.push_back(l);
            else if (vbide::code_Text::IEquals(word, "End") && !open.empty()) open.pop_back();
        }
        if (open.empty()) return lines;
        // The title stands beside the procedure's other titles when the region open at it holds another
        // title and no End of a procedure up to its "#End If" ("#If SEC Then" title statements "#Else"
        // title statements "#End If"): the region is the title, whatever statements its branches hold of
        // their own, and the body shared by every title starts after it.
        auto isTitle = [&](std::string_view text) {
            return sourcetext::KindOf(text) == sourcetext::LineKind::Code && bool(sourcetext::ParseProcedureTitle(vb::Trim(text)));
        };
        bool twin = false;
        for (long l = open.back() + 1; l < titleLine; l = logicalEnd(l) + 1) twin = twin || isTitle(module.Line(l));
        long depth = 0;
        for (long l = lines.last + 1; l <= module.CountOfLines(); l = logicalEnd(l) + 1) {
            const std::string_view text = module.Line(l);
            const sourcetext::LineKind k = sourcetext::KindOf(text);
            if (k == sourcetext::LineKind::Code) {
                if (vbide::code_Scan::IsProcEnd(text)) return lines;
                twin = twin || isTitle(text);
                continue;
            }
            if (k != sourcetext::LineKind::Directive) continue;
            const std::string word = directive(l);
            if (vbide::code_Text::IEquals(word, "If")) {
                ++depth;
            } else if (vbide::code_Text::IEquals(word, "End") && depth-- == 0) {
                return twin ? TitleLines{open.back(), logicalEnd(l)} : lines;
            }
        }
        return lines;
    });
}

long Procedure_Definition_End_Line(vbide::CodeModule& module, long line) {
    return vb::PassedOn(kModule, "Procedure_Definition_End_Line", [&] { return Procedure_Title_Lines(module, line).last; });
}

std::string Find_Procedure_Name(vbide::CodeModule& module, long line) {
    return vb::PassedOn(kModule, "Find_Procedure_Name", [&] {
        std::string name = WithoutLeadingWords(LineText(module, line),
                                               {"Public", "Private", "Friend", "Static", "Sub", "Function"});
        if (auto paren = name.find('('); paren != std::string::npos) name = vb::Trim(name.substr(0, paren));
        return name;
    });
}

std::string Find_Procedure_Type(vbide::CodeModule& module, long lngPosition, bool fromAutoDocumentor) {
    return codereaders::DocumentorTrap(
        kModule, "Find_Procedure_Type", fromAutoDocumentor, OnError::PassOn,
        [&] { return codereaders::DocumentorErrorData{"", codereaders::ModuleCode(module), "1", "lngPosition - " + vb::CStr(lngPosition)}; },
        [&] {
            const std::string text = LineText(module, lngPosition);
            // Every title form the title tests accept gives its kind word, Friend and Static ones too.
            switch (sourcetext::ParseProcedureTitle(vb::Trim(text)).kind) {
                case sourcetext::TitleKind::Sub: return std::string("Sub");
                case sourcetext::TitleKind::Function: return std::string("Function");
                case sourcetext::TitleKind::PropertyGet:
                case sourcetext::TitleKind::PropertyLet:
                case sourcetext::TitleKind::PropertySet: return std::string("Property");
                case sourcetext::TitleKind::None: break;
            }
            std::string rest = WithoutLeadingWords(text, {"Public", "Private"});
            if (auto space = rest.find(' '); space != std::string::npos) rest.resize(space);
            return rest;
        });
}

std::string Find_Procedure_Return_Type(vbide::CodeModule& module, long lngPosition, bool fromAutoDocumentor) {
    long step = 0;
    return codereaders::DocumentorTrap(
        kModule, "Find_Procedure_Return_Type", fromAutoDocumentor, OnError::PassOn,
        [&] {
            return codereaders::DocumentorErrorData{"", codereaders::ModuleCode(module), vb::CStr(step),
                                            "lngPosition - " + vb::CStr(lngPosition)};
        },
        [&]() -> std::string {
            step = 1;
            long line = lngPosition;
            std::string text = LineText(module, line);
            step = 2;
            while (sourcetext::IsContinued(text)) {
                text = vb::RTrim(text);
                text.pop_back();  // the "_"
                text += LineText(module, ++line);
            }
            step = 3;
            // the title's own statement: a procedure written on one line goes on after a ":"
            std::string code = vb::Trim(sourcetext::SplitStatements(RemoveComments(text, false)).front());
            std::string head = code.substr(0, code.find('('));
            for (const std::string& word : vb::Split(vb::Replace(head, "\t", " "), " "))
                if (word == "Sub") return "Nothing";
            step = 4;
            // The type follows the parameter list's closing bracket and "As", with as many blanks
            // between them as the lines continued over give.
            const std::size_t open = code.find('(');
            const std::size_t close = open == std::string::npos ? open : sourcetext::ClosingParenthesis(code, open);
            if (close == std::string::npos) return "Variant";
            const std::string_view rest = sourcetext::SkipBlanks(std::string_view(code).substr(close + 1));
            if (!sourcetext::StartsWithWord(rest, "As")) return "Variant";
            return vb::Trim(sourcetext::SkipBlanks(rest.substr(2)));
        });
}

void Get_Procedure_Start_End_Lines(vbide::CodeModule& module, long& startLine, long& endLine) {
    vb::Reported(kModule, "Get_Procedure_Start_End_Lines", [&] {
        long selStartLine = 0, selStartColumn = 0, selEndLine = 0, selEndColumn = 0;
        module.CodePane()->GetSelection(selStartLine, selStartColumn, selEndLine, selEndColumn);
        long kind = 0;
        std::string name = module.ProcOfLine(selStartLine, kind);
        if (name.empty()) return;
        long start = module.ProcStartLine(name, kind);
        long count = module.ProcCountLines(name, kind);
        startLine = start;
        endLine = start + count;
    });
}

long GetProcKindAtLine(vbide::CodeModule& module, long line) {
    std::shared_ptr<vbide::Members> members;
    if (!vb::Quietly([&] { members = module.Members(); }) || !members) return 0;
    for (const auto& member : *members) {
        // The first kind the module knows the member's code under; a variable or constant has none.
        for (long kind : {vbide::vbext_pk_Proc, vbide::vbext_pk_Get, vbide::vbext_pk_Let, vbide::vbext_pk_Set}) {
            long count = 0;
            if (!vb::Quietly([&] { count = module.ProcCountLines(member->Name(), kind); }) || count == 0) continue;
            long location = member->CodeLocation();
            if (location <= line && line <= location + count) return kind;
            break;
        }
    }
    return 0;
}

}  // namespace modVBIDEFunctions
