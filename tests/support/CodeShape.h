// What every code command must leave behind, checked on a module before and after it ran: procedures
// whose titles and End lines pair up (Sub with End Sub, Function with End Function, Property with End
// Property, none inside another, none left open), no member attribute line in the visible code and none
// lost, and the lines outside the place the command works on as they were, byte for byte.
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"

namespace codeshape {

// The module's code lines and its hidden member attribute lines, in order.
struct Snapshot {
    std::vector<std::string> lines;
    std::vector<std::string> attributes;
};

inline Snapshot Take(const vbide::CodeModule& module) {
    Snapshot s;
    for (long l = 1; l <= module.CountOfLines(); ++l) s.lines.push_back(module.Lines(l, 1));
    std::string code;
    module.AppendTo(code);
    std::istringstream in(code);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("Attribute ")) s.attributes.push_back(line);
    }
    return s;
}

// The kind word a title or End line is about ("Sub", "Function", "Property"), from its words.
inline std::string KindOf(std::string_view text) {
    for (const std::string& word : vb::Split(vb::Replace(std::string(text), "(", " "), " "))
        for (const char* kind : {"Sub", "Function", "Property"})
            if (vb::LCase(word) == vb::LCase(kind)) return kind;
    return {};
}

// "" when the procedures of the code pair up; otherwise what is wrong, and where.
// A procedure may have a title in each branch of a directive region ("#If VBA7 Then", a title, "#Else",
// a title, "#End If") and one body: a title in another branch of the region its title stands in is
// another title of the same procedure.
inline std::string Unbalanced(const std::vector<std::string>& lines) {
    std::string open;  // the kind of the procedure whose End has not come
    long openAt = 0;
    std::string block;  // "Type" or "Enum" while inside such a block
    struct Region {
        long id;
        int branch;
    };
    std::vector<Region> regions;
    long regionIds = 0;
    long openRegion = -1;  // the region the open procedure's title stands in, and its branch there
    int openBranch = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const long number = static_cast<long>(i) + 1;
        std::string logical = lines[i];
        while (sourcetext::IsContinued(lines[i]) && i + 1 < lines.size()) {
            logical = vb::RTrim(logical);
            logical.pop_back();
            logical += lines[++i];
        }
        if (sourcetext::KindOf(logical) == sourcetext::LineKind::Directive) {
            std::string_view word = sourcetext::SkipBlanks(sourcetext::SkipBlanks(logical).substr(1));
            word = word.substr(0, std::min(word.find_first_of(" \t("), word.size()));
            if (word == "If") regions.push_back({regionIds++, 0});
            else if ((word == "ElseIf" || word == "Else") && !regions.empty()) ++regions.back().branch;
            else if (word == "End" && !regions.empty()) regions.pop_back();
            continue;
        }
        if (logical.starts_with("Attribute ")) return "a member attribute line in the code at line " + std::to_string(number);
        // a line number before a statement is its label ("80  End Function")
        if (const std::string_view s = sourcetext::SkipBlanks(logical); !s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) {
            const std::size_t digits = s.find_first_not_of("0123456789");
            if (digits != std::string_view::npos && sourcetext::IsBlankChar(s[digits]))
                logical = std::string(sourcetext::SkipBlanks(s.substr(digits)));
        }
        // only a line that starts with a keyword of a title, an End, a Type or an Enum plays a part
        std::string_view head = sourcetext::SkipBlanks(logical);
        head = head.substr(0, std::min(head.find_first_of(" \t("), head.size()));
        bool keyword = false;
        for (const char* k : {"Public", "Private", "Friend", "Static", "Sub", "Function", "Property", "End", "Type", "Enum"})
            keyword = keyword || head == k;
        if (!keyword) continue;
        if (head == "End") {
            std::string_view rest = sourcetext::SkipBlanks(sourcetext::SkipBlanks(logical).substr(3));
            if (!rest.starts_with("Sub") && !rest.starts_with("Function") && !rest.starts_with("Property") &&
                !rest.starts_with("Type") && !rest.starts_with("Enum"))
                continue;
        }
        const std::string code = vb::Trim(modVBIDEFunctions::RemoveComments(vb::Replace(logical, "\t", " "), false));
        std::vector<std::string> words;
        for (const std::string& w : vb::Split(code, " "))
            if (!w.empty()) words.push_back(w);
        if (words.empty()) continue;
        if (!block.empty()) {
            if (words.size() >= 2 && words[0] == "End" && words[1] == block) block.clear();
            continue;
        }
        const std::size_t w = words[0] == "Public" || words[0] == "Private" || words[0] == "Friend" ? 1 : 0;
        if (open.empty() && w + 1 < words.size() && (words[w] == "Type" || words[w] == "Enum")) {
            block = words[w];
            continue;
        }
        if (modVBIDEFunctions::Is_Procedure_Title(code) || modVBIDEFunctions::Is_Property_Title(code)) {
            const auto at = std::find_if(regions.begin(), regions.end(), [&](const Region& r) { return r.id == openRegion; });
            if (!open.empty() && at != regions.end() && at->branch != openBranch && KindOf(code) == open) {
                openBranch = at->branch;  // another title of the open procedure
                continue;
            }
            if (!open.empty())
                return "a title at line " + std::to_string(number) + " inside the procedure of line " + std::to_string(openAt);
            open = KindOf(code);
            openAt = number;
            openRegion = regions.empty() ? -1 : regions.back().id;
            openBranch = regions.empty() ? 0 : regions.back().branch;
            // a procedure written on one line ends on it: "Public Sub Ping(ByVal a As Long): End Sub"
            if (const auto statements = sourcetext::SplitStatements(code);
                statements.size() > 1 && modVBIDEFunctions::IsProcedureEndText(statements.back())) {
                if (KindOf(statements.back()) != open)
                    return "End " + KindOf(statements.back()) + " at line " + std::to_string(number) + " closes its own " + open;
                open.clear();
            }
        } else if (modVBIDEFunctions::IsProcedureEndText(code)) {
            if (open.empty()) return "an End line without a procedure at line " + std::to_string(number);
            if (KindOf(code) != open)
                return "End " + KindOf(code) + " at line " + std::to_string(number) + " closes the " + open + " of line " +
                       std::to_string(openAt);
            open.clear();
        }
    }
    return open.empty() ? std::string{} : "the " + open + " of line " + std::to_string(openAt) + " has no End line";
}

// The lines of `before` that `after` changed, as the first and last of them (first > last: lines went in
// before `first` and none changed), from the lines both have at their start and end. An added
// module-name constant of the generated handlers does not count as a change.
struct Changed {
    long first = 0, last = 0;
};
inline Changed ChangedLines(const Snapshot& before, std::vector<std::string> after) {
    auto isConstant = [](const std::string& l) { return l.starts_with("Private Const VB_MODULE_NAME = "); };
    if (std::none_of(before.lines.begin(), before.lines.end(), isConstant)) std::erase_if(after, isConstant);
    const auto& b = before.lines;
    std::size_t head = 0;
    while (head < b.size() && head < after.size() && b[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < b.size() - head && tail < after.size() - head && b[b.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {static_cast<long>(head) + 1, static_cast<long>(b.size() - tail)};
}

// "" when the code balances, keeps its attribute lines and changed no line outside first .. last of
// `before` (lines put in right after `last` count as inside); otherwise what is wrong.
inline std::string Check(const Snapshot& before, const vbide::CodeModule& module, long first, long last) {
    const Snapshot after = Take(module);
    if (std::string wrong = Unbalanced(after.lines); !wrong.empty()) return wrong;
    if (after.attributes != before.attributes) return "the member attribute lines changed";
    if (after.lines == before.lines) return {};
    const Changed changed = ChangedLines(before, after.lines);
    const auto at = [&](long line) {
        return line >= 1 && line <= static_cast<long>(before.lines.size()) ? " (\"" + before.lines[line - 1] + "\")"
                                                                            : std::string{};
    };
    if (changed.first > changed.last) {
        if (changed.first < first || changed.first > last + 1)
            return "lines went in before line " + std::to_string(changed.first) + at(changed.first) + ", outside " +
                   std::to_string(first) + ".." + std::to_string(last) + ", the first of them \"" +
                   after.lines[static_cast<std::size_t>(changed.first - 1)] + "\"";
    } else if (changed.first < first || changed.last > last) {
        return "lines " + std::to_string(changed.first) + at(changed.first) + ".." + std::to_string(changed.last) +
               " changed, outside " + std::to_string(first) + ".." + std::to_string(last);
    }
    return {};
}

}  // namespace codeshape
