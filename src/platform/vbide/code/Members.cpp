#include "platform/vbide/code/Members.h"

#include <cstdlib>
#include <unordered_map>

#include "platform/vbide/code/Scan.h"

namespace vbide::code_Members {
namespace {

using code_Text::IEquals;
using code_Text::TakeWord;

// Splits a declaration list at top-level commas (outside parentheses and strings).
std::vector<std::string_view> SplitList(std::string_view s) {
    std::vector<std::string_view> out;
    int depth = 0;
    bool inString = false;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') inString = !inString;
        if (inString) continue;
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (c == ',' && depth == 0) {
            out.push_back(s.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    out.push_back(s.substr(begin));
    return out;
}

// The value of `Attribute <Name>.<attr> = value` lines in the hidden text.
std::string AttributeValue(std::string_view hidden, std::string_view attr) {
    std::size_t pos = 0;
    while (pos < hidden.size()) {
        std::size_t eol = hidden.find_first_of("\r\n", pos);
        std::string_view line = hidden.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? hidden.size() : eol + 1;
        std::size_t dot = line.find('.');
        std::size_t eq = line.find('=');
        if (dot == std::string_view::npos || eq == std::string_view::npos || eq < dot) continue;
        if (!IEquals(code_Text::Trim(line.substr(dot + 1, eq - dot - 1)), attr)) continue;
        std::string_view v = code_Text::Trim(line.substr(eq + 1));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
            std::string out;
            for (std::size_t i = 1; i + 1 < v.size(); ++i) {
                out += v[i];
                if (v[i] == '"' && v[i + 1] == '"') ++i;
            }
            return out;
        }
        return std::string(v);
    }
    return {};
}

// The text holds "end" in some case: every End statement does.
bool MayHoldEnd(std::string_view text) {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i)
        if ((text[i] | 0x20) == 'e' && (text[i + 1] | 0x20) == 'n' && (text[i + 2] | 0x20) == 'd') return true;
    return false;
}

// The first words that a statement declaring names starts with, beside `name As` and `name(...) As`:
// a title, a Type or Enum, a scoped, Const or ReDim list, a parameter of a continued title.
constexpr std::string_view kDeclarationStarts[] = {"Public",   "Private", "Friend", "Global",   "Dim",  "Static",
                                                   "Const",    "ReDim",   "Sub",    "Function", "Property", "Type",
                                                   "Enum",     "Optional", "ByVal", "ByRef",    "ParamArray"};

bool StartsDeclaration(std::string_view w) {
    for (std::string_view word : kDeclarationStarts)
        if (w.size() == word.size() && IEquals(w, word)) return true;
    return false;
}

}  // namespace

std::vector<std::string> DeclaredNames(std::string_view text) {
    std::vector<std::string> names;
    // Only a title or a declaration declares, and each starts with one of these words (a comment cut
    // off leaves the first word as it is, or none).
    const std::string_view first = code_Text::FirstWord(text);
    bool declares = false;
    for (std::string_view word : {"Public", "Private", "Friend", "Global", "Dim", "Static", "Sub", "Function",
                                  "Property", "Const", "Event", "Declare"})
        if (first.size() == word.size() && IEquals(first, word)) declares = true;
    if (!declares) return names;
    std::string_view line = code_Text::StripComment(text);
    code_Scan::Title title;
    if (code_Scan::ParseTitle(line, title)) {
        names.push_back(code_Text::Lower(title.name));
        return names;
    }
    std::string_view rest = line;
    std::string_view w = TakeWord(rest);
    const bool scoped = IEquals(w, "Public") || IEquals(w, "Global") || IEquals(w, "Private") || IEquals(w, "Dim") ||
                        IEquals(w, "Friend");
    std::string_view afterScope = rest;
    std::string_view next = scoped ? TakeWord(afterScope) : w;
    if (!scoped) afterScope = rest;
    if (IEquals(next, "Const")) {
        for (std::string_view piece : SplitList(afterScope)) names.push_back(code_Text::Lower(code_Text::FirstWord(piece)));
    } else if (IEquals(next, "Event")) {
        names.push_back(code_Text::Lower(code_Text::FirstWord(afterScope)));
    } else if (IEquals(next, "Declare")) {
        std::string_view r = afterScope;
        std::string_view k = TakeWord(r);
        if (IEquals(k, "PtrSafe")) TakeWord(r);
        names.push_back(code_Text::Lower(code_Text::FirstWord(r)));
    } else if (scoped && !IEquals(next, "Type") && !IEquals(next, "Enum")) {
        for (std::string_view piece : SplitList(rest)) {
            std::string_view r = piece;
            std::string_view name = TakeWord(r);
            if (IEquals(name, "WithEvents")) name = TakeWord(r);
            names.push_back(code_Text::Lower(name));
        }
    }
    std::erase_if(names, [](const std::string& n) { return n.empty(); });
    return names;
}

std::vector<std::shared_ptr<Member>> Collect(long count, const std::function<std::string_view(long)>& text,
                                             const std::function<std::string_view(long)>& hidden, const vb::CodePage& cp) {
    std::vector<std::shared_ptr<Member>> out;
    std::unordered_map<std::string, std::shared_ptr<Member>> properties;
    bool inProc = false;
    std::string_view blockEnd;  // "Type" or "Enum" while inside such a block
    auto add = [&](std::string_view name, vbext_MemberType type, vbext_Scope scope, bool isStatic, long line,
                   std::string_view attrs) {
        if (name.empty()) return;
        if (type == vbext_mt_Property) {
            auto key = code_Text::Lower(name);
            if (properties.count(key)) return;
            auto m = std::make_shared<Member>(std::string(name), type, scope, isStatic, line);
            properties[key] = m;
            out.push_back(m);
        } else {
            out.push_back(std::make_shared<Member>(std::string(name), type, scope, isStatic, line));
        }
        if (!attrs.empty()) {
            std::string flags = AttributeValue(attrs, "VB_MemberFlags");
            long flagBits = std::strtol(flags.c_str(), nullptr, 16);
            out.back()->SetAttributes(AttributeValue(attrs, "VB_Description"),
                                      std::atol(AttributeValue(attrs, "VB_HelpID").c_str()), (flagBits & 0x40) != 0);
        }
    };
    auto Statement = [&](std::string_view line, long first, std::string_view attrs) {
        if (!blockEnd.empty()) {
            if (code_Scan::ClosesBlock(line, blockEnd)) blockEnd = {};
            return;
        }
        if (inProc) {
            if (code_Scan::IsProcEnd(line)) inProc = false;
            return;
        }
        code_Scan::Title title;
        if (code_Scan::ParseTitle(line, title, cp)) {
            add(title.name, title.isProperty ? vbext_mt_Property : vbext_mt_Method, title.scope, title.isStatic,
                first + 1, attrs);
            inProc = true;
            return;
        }
        std::string_view rest = line;
        std::string_view w = TakeWord(rest);
        vbext_Scope scope = vbext_Private;
        bool scoped = false;
        if (IEquals(w, "Public") || IEquals(w, "Global")) {
            scope = vbext_Public;
            scoped = true;
        } else if (IEquals(w, "Private") || IEquals(w, "Dim")) {
            scoped = true;
        } else if (IEquals(w, "Friend")) {
            scope = vbext_Friend;
            scoped = true;
        }
        std::string_view afterScope = rest;
        std::string_view next = scoped ? TakeWord(afterScope) : w;
        if (!scoped) afterScope = rest;
        if (std::string_view opening = code_Scan::BlockOpening(line); !opening.empty()) {
            blockEnd = opening;
            return;
        }
        if (IEquals(next, "Const")) {
            for (std::string_view piece : SplitList(afterScope))
                add(code_Text::FirstWord(piece), vbext_mt_Const, scoped ? scope : vbext_Private, false, first + 1, {});
            return;
        }
        if (IEquals(next, "Event")) {
            add(code_Text::FirstWord(afterScope), vbext_mt_Event, scoped ? scope : vbext_Public, false, first + 1, attrs);
            return;
        }
        if (IEquals(next, "Declare")) {
            std::string_view r = afterScope;
            std::string_view k = TakeWord(r);
            if (IEquals(k, "PtrSafe")) k = TakeWord(r);
            add(code_Text::FirstWord(r), vbext_mt_Method, scoped ? scope : vbext_Public, false, first + 1, attrs);
            return;
        }
        if (!scoped) return;  // Option, Implements, Def..., statements
        for (std::string_view piece : SplitList(rest)) {
            std::string_view r = piece;
            std::string_view name = TakeWord(r);
            if (IEquals(name, "WithEvents")) name = TakeWord(r);
            add(name, vbext_mt_Variable, scope, false, first + 1, attrs);
        }
    };
    code_Scan::ForEachLogicalLine(count, text, [&](long first, long last, code_Text::LineKind kind) {
        if (kind != code_Text::LineKind::Code) return;
        // inside a procedure, or a Type or Enum block, only the End statement that closes it matters:
        // a line none of whose pieces holds "end" has none (joining the pieces puts a blank between them)
        if (inProc || !blockEnd.empty()) {
            bool mayEnd = false;
            for (long i = first; i <= last && !mayEnd; ++i) mayEnd = MayHoldEnd(text(i));
            if (!mayEnd) return;
        }
        // Inside a procedure a line of one statement is looked at as it stands: its comment, cut off,
        // would leave an End line one and any other line none (IsProcEnd reads a label or line number
        // before a ":", which such a line does not have).
        if (inProc && first == last && code_Text::FindStatementSeparator(text(first)) == std::string_view::npos) {
            if (code_Scan::IsProcEnd(text(first))) inProc = false;
            return;
        }
        std::string joined;
        for (long i = first; i <= last; ++i) {
            std::string_view piece = code_Text::TrimRight(text(i));
            if (i < last) piece.remove_suffix(1);
            joined.append(piece);
        }
        std::string_view attrs = hidden(last);
        // each statement of the line on its own: "Private a As X: Private b As Y" declares two variables
        for (std::string_view line : code_Text::SplitStatements(code_Text::StripComment(joined))) {
            line = code_Text::TrimLeft(line);
            Statement(line, first, attrs);
        }
    });
    return out;
}

namespace {

bool IsParameterWord(std::string_view w) {
    return IEquals(w, "Optional") || IEquals(w, "ByVal") || IEquals(w, "ByRef") || IEquals(w, "ParamArray");
}

// The names of a parameter list (or a piece of one): every comma-separated piece's first word after
// Optional, ByVal, ByRef and ParamArray.
void ParameterNames(std::string_view list, std::vector<std::string_view>& out) {
    for (std::string_view piece : SplitList(list)) {
        std::string_view r = piece;
        std::string_view w = TakeWord(r);
        while (IsParameterWord(w)) w = TakeWord(r);
        if (!w.empty()) out.push_back(w);
    }
}

// The text inside the first parenthesis of `s` (to its closing one or the end).
std::string_view Parenthesised(std::string_view s) {
    const std::size_t open = s.find('(');
    if (open == std::string_view::npos) return {};
    int depth = 0;
    bool inString = false;
    for (std::size_t i = open; i < s.size(); ++i) {
        if (s[i] == '"') inString = !inString;
        if (inString) continue;
        if (s[i] == '(') ++depth;
        if (s[i] == ')' && --depth == 0) return s.substr(open + 1, i - open - 1);
    }
    return s.substr(open + 1);
}

void StatementNames(std::string_view statement, std::vector<std::string_view>& out) {
    std::string_view rest = statement;
    std::string_view w = TakeWord(rest);
    if (w.empty()) return;
    code_Scan::Title title;
    if (code_Scan::ParseTitle(statement, title)) {
        out.push_back(title.name);
        ParameterNames(Parenthesised(statement.substr(statement.find(title.name) + title.name.size())), out);
        return;
    }
    if (!code_Scan::BlockOpening(statement).empty()) {
        std::string_view r = rest;
        if (!IEquals(w, "Type") && !IEquals(w, "Enum")) TakeWord(r);  // the scope came first
        out.push_back(code_Text::FirstWord(r));
        return;
    }
    const bool scoped = IEquals(w, "Public") || IEquals(w, "Private") || IEquals(w, "Global") || IEquals(w, "Dim") ||
                        IEquals(w, "Static") || IEquals(w, "Friend");
    if (scoped || IEquals(w, "Const") || IEquals(w, "ReDim")) {
        std::string_view after = rest;
        std::string_view next = scoped ? TakeWord(after) : w;
        if (!scoped) after = rest;
        if (IEquals(next, "Declare") || IEquals(next, "Event")) {
            std::string_view r = after;
            std::string_view k = TakeWord(r);
            if (IEquals(next, "Declare")) {
                if (IEquals(k, "PtrSafe")) k = TakeWord(r);
                k = TakeWord(r);  // Sub or Function: the name follows
            }
            if (!k.empty()) out.push_back(k);
            ParameterNames(Parenthesised(r), out);
            return;
        }
        std::string_view list = scoped && !IEquals(next, "Const") ? rest : after;
        if (IEquals(w, "ReDim") && IEquals(code_Text::FirstWord(list), "Preserve")) TakeWord(list);
        for (std::string_view piece : SplitList(list)) {
            std::string_view r = piece;
            std::string_view name = TakeWord(r);
            if (IEquals(name, "WithEvents")) name = TakeWord(r);
            if (!name.empty()) out.push_back(name);
        }
        return;
    }
    if (IsParameterWord(w)) {  // a line of a continued title
        ParameterNames(statement, out);
        return;
    }
    // `name As type` or `name(bounds) As type`: a Type member, or a piece of a continued list
    std::string_view r = rest;
    if (!r.empty() && r[0] == '(') {
        std::string_view inner = Parenthesised(r);
        r = code_Text::TrimLeft(r.substr(std::min(r.size(), inner.size() + 2)));
    }
    if (IEquals(code_Text::FirstWord(r), "As")) out.push_back(w);
}

}  // namespace

std::string_view NamingCode(std::string_view line) {
    std::string_view code = code_Text::TrimLeft(code_Text::StripComment(line));
    // a line number in front
    std::size_t digits = 0;
    while (digits < code.size() && code[digits] >= '0' && code[digits] <= '9') ++digits;
    return code_Text::TrimLeft(code.substr(digits));
}

// The statement's first word starts no declaration and is followed by neither "(" nor "As"; most lines of a
// module are such. The comment need not be cut off first: cutting it takes the first words or leaves them
// as they are, and a ":" in it only sends the line the long way.
bool DeclaresNothing(std::string_view line) {
    // read in place: every line of a module comes here
    std::size_t i = 0;
    const auto blanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    blanks();
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    blanks();
    if (i < line.size() && line[i] == '\'') return true;  // a comment, whatever it holds
    if (code_Text::FindStatementSeparator(line) != std::string_view::npos) return false;
    if (i == line.size() || !code_Text::IsIdentStart(line[i])) return true;
    const std::size_t first = i;
    while (i < line.size() && code_Text::IsIdentChar(line[i])) ++i;
    if (StartsDeclaration(line.substr(first, i - first))) return false;
    blanks();
    if (i < line.size() && line[i] == '(') return false;
    const bool as = i + 2 <= line.size() && code_Text::Fold(line[i]) == 'a' && code_Text::Fold(line[i + 1]) == 's' &&
                    (i + 2 == line.size() || !code_Text::IsIdentChar(line[i + 2]));
    return !as;
}

std::vector<std::string_view> SpelledNames(std::string_view line) {
    std::vector<std::string_view> out;
    if (DeclaresNothing(line)) return out;
    for (std::string_view statement : code_Text::SplitStatements(NamingCode(line)))
        StatementNames(code_Text::TrimLeft(statement), out);
    std::erase_if(out, [](std::string_view n) { return n.empty(); });
    return out;
}

}  // namespace vbide::code_Members
