/*
 * Reads VB declarations out of a module's code, as Member objects for the whole module (Collect)
 * or as bare names for a single line (DeclaredNames). Collect joins the physical lines of a
 * logical line, strips the comment, and remembers from line to line whether it is inside a
 * procedure or a Type or Enum block, whose lines declare no members. Both functions sort a line by
 * its leading words with their own copy of the same tests, so a new kind of declaration has to be
 * added to both.
 */
#include "platform/vbide/code_Members.h"

#include <cstdlib>
#include <unordered_map>

#include "platform/vbide/code_Scan.h"

namespace vbide::code_Members {
namespace {

using code_Text::IEquals;
using code_Text::TakeWord;

// Splits a declaration list at top-level commas (outside parentheses and strings).
std::vector<std::string_view> SplitList(std::string_view s) {
    // The pieces are untrimmed views into `s`, and there is at least one, possibly empty. `a(1,
    // 2), b` gives "a(1, 2)" and " b", as the inner comma is at depth 1.
    std::vector<std::string_view> out;
    int depth = 0;
    bool inString = false;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // A doubled quote inside a string flips the flag twice and so leaves it as it was.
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
    // The first line with the right name after its dot wins; the name before the dot is not
    // compared. A CR LF pair yields an extra empty line, which the dot test skips.
    std::size_t pos = 0;
    while (pos < hidden.size()) {
        std::size_t eol = hidden.find_first_of("\r\n", pos);
        std::string_view line = hidden.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? hidden.size() : eol + 1;
        std::size_t dot = line.find('.');
        std::size_t eq = line.find('=');
        // A dot after the "=" belongs to the value, as in `Attribute VB_Name = "a.b"`.
        if (dot == std::string_view::npos || eq == std::string_view::npos || eq < dot) continue;
        if (!IEquals(code_Text::Trim(line.substr(dot + 1, eq - dot - 1)), attr)) continue;
        std::string_view v = code_Text::Trim(line.substr(eq + 1));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
            std::string out;
            // Drops the outer quotes and makes one quote of a doubled one: `"Say ""hi"""` becomes
            // `Say "hi"`.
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

}  // namespace

// This sees one line without its surroundings, so a `Dim x` from inside a procedure would yield x
// as well.
std::vector<std::string> DeclaredNames(std::string_view text) {
    std::vector<std::string> names;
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
    // The second word is taken from a copy. In `Dim a, b` it is already the first variable's name,
    // which the variable branch must still find in `rest`.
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
        // `Declare PtrSafe Function Foo` needs one more word taken than `Declare Function Foo`;
        // after this both have Foo in front.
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
    // A piece that does not start with a letter, such as the one after a trailing comma, gave an
    // empty name.
    std::erase_if(names, [](const std::string& n) { return n.empty(); });
    return names;
}

std::vector<std::shared_ptr<Member>> Collect(long count, const std::function<std::string_view(long)>& text,
                                             const std::function<std::string_view(long)>& hidden) {
    std::vector<std::shared_ptr<Member>> out;
    // Keyed by lower-case name, so the Get, Let and Set of one property make one member.
    std::unordered_map<std::string, std::shared_ptr<Member>> properties;
    bool inProc = false;
    std::string_view blockEnd;  // "Type" or "Enum" while inside such a block
    auto add = [&](std::string_view name, vbext_MemberType type, vbext_Scope scope, bool isStatic, long line,
                   std::string_view attrs) {
        if (name.empty()) return;
        if (type == vbext_mt_Property) {
            auto key = code_Text::Lower(name);
            // The first accessor's scope, line and attributes stay. Returning here also keeps a
            // later accessor's attributes from landing on out.back(), which may be another member.
            if (properties.count(key)) return;
            auto m = std::make_shared<Member>(std::string(name), type, scope, isStatic, line);
            properties[key] = m;
            out.push_back(m);
        } else {
            out.push_back(std::make_shared<Member>(std::string(name), type, scope, isStatic, line));
        }
        if (!attrs.empty()) {
            std::string flags = AttributeValue(attrs, "VB_MemberFlags");
            // The flags are hexadecimal text: "40" sets the bit tested below, "200" does not, and
            // a missing attribute reads as 0.
            long flagBits = std::strtol(flags.c_str(), nullptr, 16);
            out.back()->SetAttributes(AttributeValue(attrs, "VB_Description"),
                                      std::atol(AttributeValue(attrs, "VB_HelpID").c_str()), (flagBits & 0x40) != 0);
        }
    };
    code_Scan::ForEachLogicalLine(count, text, [&](long first, long last, code_Text::LineKind kind) {
        if (kind != code_Text::LineKind::Code) return;
        std::string joined;
        for (long i = first; i <= last; ++i) {
            std::string_view piece = code_Text::TrimRight(text(i));
            // Takes off the continuation underscore. TrimRight has to come first, or a trailing
            // blank would go instead; the blank before the underscore stays and keeps the words
            // apart.
            if (i < last) piece.remove_suffix(1);
            joined.append(piece);
        }
        // `line` and the words cut from it point into `joined`, which lasts for this call; `add`
        // gives the member its own string.
        std::string_view line = code_Text::StripComment(joined);
        // This test stands before the declaration tests so that a field or an enum constant is not
        // taken for a module-level member.
        if (!blockEnd.empty()) {
            std::string_view rest = line;
            if (IEquals(TakeWord(rest), "End") && IEquals(TakeWord(rest), blockEnd)) blockEnd = {};
            return;
        }
        if (inProc) {
            if (code_Scan::IsProcEnd(line)) inProc = false;
            return;
        }
        // The attributes are looked up after the last physical line of a continued declaration,
        // while the member's own line is the first, made 1-based by first + 1.
        std::string_view attrs = hidden(last);
        code_Scan::Title title;
        if (code_Scan::ParseTitle(line, title)) {
            add(title.name, title.isProperty ? vbext_mt_Property : vbext_mt_Method, title.scope, title.isStatic,
                first + 1, attrs);
            // The lines up to the procedure's end are now skipped, so its local Dim and Const
            // lines add nothing.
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
        if (IEquals(next, "Type") || IEquals(next, "Enum")) {
            // A view of a literal stays valid for the following lines, when this line's `joined`
            // is gone.
            blockEnd = IEquals(next, "Type") ? "Type" : "Enum";
            return;
        }
        if (IEquals(next, "Const")) {
            // Without a scope word a constant is private, whereas an event or a Declare is public.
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
        // `Public WithEvents a As X, b(1, 2)` gives a and b, both with the same line and
        // attributes.
        for (std::string_view piece : SplitList(rest)) {
            std::string_view r = piece;
            std::string_view name = TakeWord(r);
            if (IEquals(name, "WithEvents")) name = TakeWord(r);
            add(name, vbext_mt_Variable, scope, false, first + 1, attrs);
        }
    });
    return out;
}

}  // namespace vbide::code_Members
