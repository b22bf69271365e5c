// Line numbers: the module toggle with its two passes, the selection commands and the number reader.
#include "editing/modLineNumbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "shared/frmVBError.h"
#include "shared/modGeneral.h"

namespace modVBIDEFunctions {

namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";
// The blanks the module format puts after a number, and the width of the selection format's field.
constexpr std::size_t kModuleGap = 3;
constexpr std::size_t kSelectionField = 4;
constexpr long kSelectionMax = 9999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text without the spaces at both ends (vb::Trim without the copy).
std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// UCase(text) starts with `upper` (a word in capitals), without the copy.
bool StartsUpper(std::string_view text, std::string_view upper) {
    if (text.size() < upper.size()) return false;
    for (std::size_t i = 0; i < upper.size(); ++i)
        if (vb::UCaseChar(text[i]) != upper[i]) return false;
    return true;
}
bool IsUpper(std::string_view text, std::string_view upper) { return text.size() == upper.size() && StartsUpper(text, upper); }

// Is_Comment_Line without the copy: the first character that is not a space is an apostrophe.
bool IsCommentLine(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first != std::string_view::npos && text[first] == '\'';
}

// The kinds that take line numbers: standard and class modules, forms, MDI forms, property pages and
// ActiveX designers.
bool TakesNumbers(long type) { return type == 1 || type == 2 || type == 5 || type == 6 || type == 7 || type == 11; }

// The line without its leading number and the blanks the format put after it (at most `gap` of them;
// a statement that follows the number more closely keeps every character). A number followed by ":"
// is a line label and stays.
std::string WithoutNumber(std::string_view line, std::size_t gap) {
    std::size_t digits = 0;
    while (digits < line.size() && IsDigit(line[digits])) ++digits;
    if (digits == 0 || (digits < line.size() && line[digits] == ':')) return std::string(line);
    std::size_t end = digits;
    while (end < line.size() && end - digits < gap && line[end] == ' ') ++end;
    return std::string(line.substr(end));
}

// The blanks the selection format puts after a number of `digits` digits: the rest of its four-column
// field, and one at least, so that the number never runs into the statement.
std::size_t SelectionGap(std::size_t digits) { return digits < kSelectionField ? kSelectionField - digits : 1; }

// The selection format: the number left-aligned in its four-column field, a blank after it at least.
std::string SelectionNumber(long number) {
    std::string n = std::to_string(number);
    n.append(SelectionGap(n.size()), ' ');
    return n;
}

bool EndsWithUnderscore(std::string_view text) { return sourcetext::IsContinued(text); }

// `t`: a line trimmed, in any case.
bool BeginsDimOrOnError(std::string_view t) { return StartsUpper(t, "DIM ") || StartsUpper(t, "ON ERROR "); }

// Lines a number would break: a compiler directive ("#If", "#Else", "#End If", "#Const" must start their
// line) and a line label (an identifier and ":" at the start of the code, whatever follows it: a GoTo
// names the label, and a line holds one label at most).
bool IsDirective(std::string_view trimmed) { return !trimmed.empty() && trimmed.front() == '#'; }

bool IsLabelLine(std::string_view trimmed) {
    if (trimmed.empty() || !std::isalpha(static_cast<unsigned char>(trimmed.front()))) return false;
    std::size_t i = 1;
    while (i < trimmed.size() && (std::isalnum(static_cast<unsigned char>(trimmed[i])) || trimmed[i] == '_')) ++i;
    return i < trimmed.size() && trimmed[i] == ':' && (i + 1 == trimmed.size() || trimmed[i + 1] != '=');
}

bool TakesNoNumber(std::string_view trimmed) { return IsDirective(trimmed) || IsLabelLine(trimmed); }

// The line starts with a line number, blanks before it allowed: an indenter that took the number for
// part of the statement moved it in, and it is still the line's number.
bool StartsWithNumber(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string_view::npos && IsDigit(line[first]);
}

// The number a line starts with (blanks before it allowed), 0 when it starts with none.
long LeadingNumber(std::string_view line) {
    const std::string_view t = TrimSpaces(line);
    std::size_t digits = 0;
    while (digits < t.size() && IsDigit(t[digits])) ++digits;
    if (digits == 0 || digits > 9) return 0;
    long number = 0;
    std::from_chars(t.data(), t.data() + digits, number);
    return number;
}

// The line numbers the statements of a line jump to: GoTo, GoSub, Resume, On Error GoTo, the lists of
// On ... GoTo and On ... GoSub and the line-number forms of If ... Then N Else N. Text in quotes and the
// comment are passed over.
void CollectJumpTargets(std::string_view line, std::set<long>& targets) {
    bool jump = false;       // the last word read is GoTo or GoSub
    bool list = false;       // a number after it is a target, and so is one after a comma
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return;
            i = close + 1;
            list = false;
        } else if (c == '\'') {
            return;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            std::size_t end = i;
            while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
            const std::string_view word = line.substr(i, end - i);
            if (IsUpper(word, "REM")) return;
            jump = IsUpper(word, "GOTO") || IsUpper(word, "GOSUB");
            list = jump || IsUpper(word, "RESUME") || IsUpper(word, "THEN") || IsUpper(word, "ELSE");
            i = end;
        } else if (IsDigit(c)) {
            std::size_t end = i;
            while (end < line.size() && IsDigit(line[end])) ++end;
            if (list && end - i <= 9) {
                long target = 0;
                std::from_chars(line.data() + i, line.data() + end, target);
                targets.insert(target);
            }
            list = list && jump;
            i = end;
        } else {
            if (c != ' ' && c != '\t' && c != ',') list = false;
            ++i;
        }
    }
}

// Calls f(text) for each line of the procedures that hold lines first .. last, each procedure once.
template <class F>
void ForEachLineOfProcedures(vbide::CodeModule& module, long first, long last, F&& f) {
    std::string previous;
    long previousKind = -1;
    for (long line = first; line <= last; ++line) {
        long kind = 0;
        const std::string name = module.ProcOfLine(line, kind);
        if (name.empty() || (name == previous && kind == previousKind)) continue;
        previous = name;
        previousKind = kind;
        const long start = module.ProcStartLine(name, kind);
        const long end = std::min(module.CountOfLines(), start + module.ProcCountLines(name, kind) - 1);
        for (long l = start; l <= end; ++l) f(module.Line(l));
    }
}

// The line numbers that the statements of the procedures holding lines first .. last jump to (GoTo,
// Resume, On Error GoTo a number): each is a label the code needs.
std::set<long> JumpTargetsOfProcedures(vbide::CodeModule& module, long first, long last) {
    std::set<long> targets;
    ForEachLineOfProcedures(module, first, last, [&](std::string_view text) {
        if (!IsCommentLine(text)) CollectJumpTargets(text, targets);
    });
    return targets;
}

// The line numbers the procedures holding lines first .. last carry: a procedure takes each number once.
std::set<long> NumbersOfProcedures(vbide::CodeModule& module, long first, long last) {
    std::set<long> numbers;
    ForEachLineOfProcedures(module, first, last, [&](std::string_view text) {
        if (const long n = LeadingNumber(text); n > 0) numbers.insert(n);
    });
    return numbers;
}

// The pass's handler: 40198 shows the two warnings, 380 is passed over, and other errors follow `other`.
template <class Other>
void PassFailed(const vb::Error& e, const std::string& name, bool& failed, Other&& other) {
    if (e.Number == vbErrModuleReadOnly) {
        ShowModuleReadOnlyWarning(name);
        vb::Quietly([] { forms::Refuse("Code formatting will now stop.", forms::vbExclamation); });
        failed = true;
        return;
    }
    if (e.Number == 380) {
        failed = false;
        return;
    }
    other();
}

}  // namespace

void ReplaceChangedLines(vbide::CodeModule& module, long first, const std::vector<std::string>& before,
                         const std::vector<std::string>& after) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size() && i < before.size(); ++i)
        if (after[i] != before[i]) changed.push_back(i);
    ReplaceChangedLines(module, first, std::vector<std::string_view>(after.begin(), after.end()), changed);
}

void ReplaceChangedLines(vbide::CodeModule& module, long first, const std::vector<std::string_view>& after,
                         const std::vector<std::size_t>& changed) {
    if (changed.empty()) return;
    const long count = module.CountOfLines();
    if (first < 1 || first + static_cast<long>(after.size()) - 1 > count) vb::Raise(9);
    if (module.IsReadOnly()) RaiseModuleReadOnly(module.Name());
    // One line for one: the module keeps what it attaches to each line, and nothing can fail from here.
    for (std::size_t i : changed) module.ReplaceLine(first + static_cast<long>(i), after[i]);
}

// ---- The module passes --------------------------------------------------------------------------

namespace {

// The lines below the declarations of a component that takes numbers, where they stand; none for a
// component of another kind.
std::vector<std::string_view> CodeLines(vbide::VBComponent& component) {
    if (!TakesNumbers(component.Type())) return {};
    vbide::CodeModule& module = *component.CodeModule();
    return ViewCodeLines(module, module.CountOfDeclarationLines() + 1, module.CountOfLines());
}

// The passes as functions of the lines: each line a pass changes is set in `lines` (the lines it reads are
// those it was given).
void Number(LineRewrite& lines);
void Unnumber(LineRewrite& lines);
bool HasNumbered(const std::vector<std::string_view>& lines);

// Writes back the lines of CodeLines(component) that `pass` changes; a component of another kind, or with
// no such lines, is left alone.
void RewriteCodeLines(vbide::VBComponent& component, const std::vector<std::string_view>& before,
                      void (*pass)(LineRewrite&)) {
    if (before.empty()) return;
    vbide::CodeModule& module = *component.CodeModule();
    LineRewrite lines(before);
    pass(lines);
    const long first = module.CountOfDeclarationLines() + 1;
    ReplaceChangedLines(module, first, lines.Lines(), lines.Changed());
    ShowLinesLeftAsTheyAre(component.Name(), lines.LeftAsTheyAre(first));
}

// The passes over a component: `lines` are its CodeLines when they are read already.
void AddLineNumbers(vbide::VBComponent& component, const std::vector<std::string_view>* lines, bool& failed) {
    try {
        std::vector<std::string_view> read;
        RewriteCodeLines(component, lines ? *lines : (read = CodeLines(component)), Number);
        failed = false;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        PassFailed(e, component.Name(), failed, [&] {
            vb::AppendSource(e, kModule, "Add_Line_Numbers_Mod");
            vb::ReportError(e);
            failed = true;
        });
    }
}

void RemoveLineNumbers(vbide::VBComponent& component, const std::vector<std::string_view>* lines, bool& failed) {
    try {
        std::vector<std::string_view> read;
        RewriteCodeLines(component, lines ? *lines : (read = CodeLines(component)), Unnumber);
        failed = false;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        PassFailed(e, component.Name(), failed, [&] {
            vb::AppendSource(e, kModule, "Remove_Line_Numbers_Mod");
            vb::Throw(e);
        });
    }
}

void Number(LineRewrite& lines) {
    bool inside = false, number = false;
    long counter = 0;
    // Only a statement's first line takes a number: never a line a statement, a comment or a
    // directive ("#If A Or _") goes on to. Only the lines from a title through its End line are numbered:
    // the language takes a number inside a procedure only, and a module-level declaration that an "#Else"
    // puts after a procedure ("End Sub", "#Else", "Private fY As Boolean") stays as it is.
    for (const sourcetext::LogicalLine& logical : sourcetext::LogicalLines(lines.Lines())) {
        if (logical.kind != sourcetext::LineKind::Code) continue;
        const std::string_view line = lines[logical.first];
        // the line trimmed: the tests below read it without regard to case
        const std::string_view t = TrimSpaces(line);
        const bool title = Are_We_On_Procedure_Header(t, false);
        if (title) {
            inside = true;
            counter = 1;
        }
        // Dim and On Error lines stay unnumbered and leave the decision as it was.
        const bool dimOrOnError = BeginsDimOrOnError(t);
        if (inside && !title) {
            if (!dimOrOnError) number = true;
            if (t.ends_with(":") || IsLabelLine(t) || StartsUpper(t, "CASE ")) number = false;
        }
        if (inside && number && !title && !dimOrOnError && !StartsWithNumber(line)) {
            lines.Set(logical.first, std::to_string(counter) + std::string(kModuleGap, ' ') + std::string(line));
            ++counter;
        }
        if (!title && IsProcedureEndText(t)) inside = number = false;
    }
}

// The lines that start with a number the remover takes away: a statement's first line (not a comment, a
// title or a line a statement goes on to) whose number no statement of its procedure jumps to. A number
// jumped to is a label the code needs.
std::vector<std::size_t> RemovableNumbers(const std::vector<std::string_view>& lines) {
    std::vector<std::set<long>> targets;  // one set per procedure, the lines above the first included
    std::vector<std::size_t> procedureOf(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (targets.empty() || (i > 0 && Are_We_On_Procedure_Header(TrimSpaces(lines[i]), false))) targets.emplace_back();
        procedureOf[i] = targets.size() - 1;
        if (!IsCommentLine(lines[i])) CollectJumpTargets(lines[i], targets.back());
    }
    std::vector<std::size_t> removable;
    bool continued = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const bool numbered = !continued && !IsCommentLine(line) && StartsWithNumber(line) &&
                              !Are_We_On_Procedure_Header(line, false);
        continued = EndsWithUnderscore(line);
        if (numbered && !targets[procedureOf[i]].contains(LeadingNumber(line))) removable.push_back(i);
    }
    return removable;
}

void Unnumber(LineRewrite& lines) {
    for (std::size_t i : RemovableNumbers(lines.Lines())) {
        const std::string_view line = lines[i];
        lines.Set(i, WithoutNumber(line.substr(std::min(line.size(), line.find_first_not_of(' '))), kModuleGap));
    }
}

// Numbers that the remover would take away: the toggle removes them, and numbers a module where the only
// numbers are labels its statements jump to (those would stay, and the toggle would change nothing).
bool HasNumbered(const std::vector<std::string_view>& lines) { return !RemovableNumbers(lines).empty(); }

// A pass over lines given as strings: the strings it changes are rewritten.
std::vector<std::string> Rewritten(std::vector<std::string> lines, void (*pass)(LineRewrite&)) {
    LineRewrite rewrite({lines.begin(), lines.end()});
    pass(rewrite);
    for (std::size_t i : rewrite.Changed()) lines[i] = std::string(rewrite[i]);
    return lines;
}

}  // namespace

std::vector<std::string> NumberedLines(std::vector<std::string> lines) { return Rewritten(std::move(lines), Number); }

std::vector<std::string> UnnumberedLines(std::vector<std::string> lines) { return Rewritten(std::move(lines), Unnumber); }

bool HasNumberedStatement(const std::vector<std::string>& lines) { return HasNumbered({lines.begin(), lines.end()}); }

std::vector<std::string> InvertedLineNumbers(std::vector<std::string> lines) {
    return HasNumberedStatement(lines) ? UnnumberedLines(std::move(lines)) : NumberedLines(std::move(lines));
}

void Add_Line_Numbers_Mod(std::shared_ptr<vbide::VBE>&, std::shared_ptr<vbide::VBComponent>& component, bool& failed) {
    AddLineNumbers(*component, nullptr, failed);
}

void Remove_Line_Numbers_Mod(std::shared_ptr<vbide::VBE>&, std::shared_ptr<vbide::VBComponent>& component, bool& failed) {
    RemoveLineNumbers(*component, nullptr, failed);
}

bool Invert_LineNumbers_Mod(std::shared_ptr<vbide::VBE>& vbe, std::shared_ptr<vbide::VBComponent>& component) {
    try {
        // The file to test is the component's source file (never its binary companion).
        if (component->FileCount() < 1) return true;
        std::string file;
        for (long i = 1; i <= component->FileCount() && file.empty(); ++i) {
            const std::string name = component->FileNames(i);
            const long dot = vb::InStrRev(name, ".");
            if (dot > 0 && modGeneral::IsVBComponentFile(vb::Left(vb::Mid(name, dot), 4))) file = name;
        }
        if (vb::Trim(file).empty()) return true;
        if (modGeneral::IsFileReadOnly(file)) return true;
        // the lines are read once: the test and the pass see the same ones
        const std::vector<std::string_view> lines = CodeLines(*component);
        bool failed = false;
        if (HasNumbered(lines))
            RemoveLineNumbers(*component, &lines, failed);
        else
            AddLineNumbers(*component, &lines, failed);
        return !failed;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, kModule, "Invert_LineNumbers_Mod");
        vb::ReportError(e);
        return false;
    }
}

// ---- The selection commands ---------------------------------------------------------------------

void AddLineNumbersToSelectedCode(vbide::CodeModule& codeModule, long firstLine, long lastLine) {
    std::string name;
    try {
        auto component = codeModule.Parent();
        name = component ? component->Name() : codeModule.Name();
        if (!component || !TakesNumbers(component->Type())) return;
        if (lastLine < firstLine) return;
        // The selection is taken in whole logical lines: a line that the one above goes on to is a part of
        // that one's statement, never a line to number.
        WidenToLogicalLines(codeModule, firstLine, lastLine);
        const std::vector<std::string> before = ReadCodeLines(codeModule, firstLine, lastLine);
        std::vector<std::string> after = before;

        // From the number of the first selected line, or from 1, passing over the numbers the procedure
        // carries already: a number twice in one procedure is a label defined twice.
        std::set<long> taken = NumbersOfProcedures(codeModule, firstLine, lastLine);
        long counter = 1;
        const std::string f = vb::Trim(before.front());
        if (!f.empty()) {
            const std::string v = GetNumberedCodeLineNumber(f);
            if (v != "-999" && !v.empty()) counter = v.size() > 9 ? kSelectionMax + 1 : std::stol(v) + 1;
        }
        // The declarations section (Enum members, Const lines) is no place for line numbers.
        const long declarations = codeModule.CountOfDeclarationLines();
        bool number = false, continued = false;
        long lineNumber = firstLine - 1;
        std::vector<long> leftAsTheyAre;
        for (std::string& l : after) {
            ++lineNumber;
            const bool wasContinued = continued;
            const std::string u = vb::UCase(l);
            const std::string t = vb::Trim(u);
            const bool dimOrOnError = BeginsDimOrOnError(t);
            if (!dimOrOnError) {
                number = true;
                if (t.starts_with("'") || l.ends_with(":") || t.empty() || Are_We_On_Procedure_Header(t, false) ||
                    t.starts_with("CASE "))
                    number = false;
            }
            const bool outside = lineNumber <= declarations || TakesNoNumber(t);
            continued = EndsWithUnderscore(l);
            if (!Starts_With_Line_Number(vb::LTrim(l)) && !wasContinued && number && !dimOrOnError && !outside) {
                while (taken.contains(counter)) ++counter;
                // The field holds four digits: the command stops before changing anything.
                if (counter > kSelectionMax) vb::Raise(5, {}, "Line numbers past " + std::to_string(kSelectionMax) + " do not fit.");
                std::string numbered = SelectionNumber(counter) + l;
                if (PushesPastLongestLine(l, numbered)) {
                    leftAsTheyAre.push_back(lineNumber);
                    continue;
                }
                l = std::move(numbered);
                taken.insert(counter++);
            }
        }
        ReplaceChangedLines(codeModule, firstLine, before, after);
        ShowLinesLeftAsTheyAre(name, leftAsTheyAre);
        vb::Quietly([&] { codeModule.CodePane()->SetSelection(lastLine + 1, 4, lastLine + 1, 4); });
    } catch (...) {
        ReportModuleWriteError(vb::ToError(std::current_exception()), kModule, "AddLineNumbersToSelectedCode", name);
    }
}

void RemoveLineNumbersFromSelectedCode(vbide::CodeModule& codeModule, long firstLine, long lastLine) {
    std::string name;
    try {
        auto component = codeModule.Parent();
        name = component ? component->Name() : codeModule.Name();
        if (!component || !TakesNumbers(component->Type())) return;
        if (lastLine < firstLine) return;
        const std::vector<std::string> before = ReadCodeLines(codeModule, firstLine, lastLine);
        std::vector<std::string> after = before;
        // A number a statement jumps to stays: without it the jump names no line.
        const std::set<long> targets = JumpTargetsOfProcedures(codeModule, firstLine, lastLine);
        // A line that the one above goes on to carries no number: a digit there starts its text.
        bool continued = firstLine > 1 && sourcetext::GoesOnTo(codeModule.Line(firstLine - 1), before.front());
        for (std::size_t i = 0; i < after.size(); ++i) {
            std::string& l = after[i];
            const bool numbered = !continued && Starts_With_Line_Number(l) && !targets.contains(LeadingNumber(l));
            continued = i + 1 < before.size() && sourcetext::GoesOnTo(before[i], before[i + 1]);
            if (!numbered) continue;
            std::size_t digits = 0;
            while (digits < l.size() && IsDigit(l[digits])) ++digits;
            l = WithoutNumber(l, SelectionGap(digits));
        }
        ReplaceChangedLines(codeModule, firstLine, before, after);
        vb::Quietly([&] { codeModule.CodePane()->SetSelection(lastLine, 1, lastLine, 1); });
    } catch (...) {
        ReportModuleWriteError(vb::ToError(std::current_exception()), kModule, "RemoveLineNumbersFromSelectedCode", name);
    }
}

std::string GetNumberedCodeLineNumber(std::string_view text) {
    return vb::Reported(kModule, "GetNumberedCodeLineNumber", [&]() -> std::string {
        if (!Starts_With_Line_Number(text)) return "-999";
        std::size_t digits = 0;
        while (digits < text.size() && IsDigit(text[digits])) ++digits;
        std::string_view number = text.substr(0, digits);
        const std::size_t nonZero = number.find_first_not_of('0');
        return nonZero == std::string_view::npos ? "0" : std::string(number.substr(nonZero));
    });
}

}  // namespace modVBIDEFunctions
