// The code indenter.
#include "editing/modIndentCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "editing/modLineNumbers.h"
#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/Form.h"
#include "platform/os/Timers.h"
#include "platform/vb/Error.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/frmProgress.h"
#include "shared/modGeneral.h"

namespace modIndentCode {

namespace {

constexpr std::string_view kModule = "modIndentCode";

// The program runs in the "C" locale, where only a to z have capitals: without the library call, as the
// keyword tests compare every line of a module.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The first word of a statement without blanks in front (up to a blank, a ":" or its end), its bytes
// packed in one number with the bit that tells a small letter from its capital cleared (two bytes that
// Upper makes the same have the same bits there): a keyword begins a statement only when their first
// words are the same, so the statement is compared only with the keywords that give its number. A word
// longer than every keyword's first word gives a number that none gives.
std::uint64_t Head(std::string_view text) {
    constexpr std::size_t kLongest = 8;  // "FUNCTION", "PROPERTY"
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == ':') break;
        if (i == kLongest) return ~std::uint64_t{0};
        head |= std::uint64_t{static_cast<unsigned char>(c) & 0xDFu} << (8 * i);
    }
    return head;
}

// The keywords of each list that begin with one first word, in the list's order.
struct KeywordLists {
    std::vector<std::string> procedureStart, blockStart, blockEnd, procedureEnd;
};

// The keywords, in capitals, that begin a statement which opens or closes a block or a procedure.
struct Keywords {
    std::unordered_map<std::uint64_t, KeywordLists> byHead;  // by the Head of their first word
    // The keywords a statement whose first word gives `head` can begin with; none for most statements.
    const KeywordLists* Of(std::uint64_t head) const {
        const auto it = byHead.find(head);
        return it == byHead.end() ? nullptr : &it->second;
    }
};

void Index(const std::vector<std::string>& keywords, std::unordered_map<std::uint64_t, KeywordLists>& byHead,
           std::vector<std::string> KeywordLists::*list) {
    for (const std::string& k : keywords) (byHead[Head(k)].*list).push_back(k);
}

const Keywords& TheKeywords() {
    static const Keywords keywords = [] {
        static constexpr std::array<const char*, 7> kinds{"SUB",          "FUNCTION", "PROPERTY LET", "PROPERTY GET",
                                                          "PROPERTY SET", "TYPE",     "ENUM"};
        static constexpr std::array<const char*, 8> prefixes{"",         "STATIC ",         "PUBLIC ", "PUBLIC STATIC ",
                                                             "PRIVATE ", "PRIVATE STATIC ", "FRIEND ", "FRIEND STATIC "};
        KeywordLists k;
        for (const char* prefix : prefixes)
            for (const char* kind : kinds) k.procedureStart.push_back(std::string(prefix) + kind);
        // "SELECT CASE" and "END SELECT" stand twice on purpose: a Select block is two levels deep (its
        // Case lines one level in, their statements two), so its first line opens two levels and its end
        // closes two, while each "CASE" closes one and opens one. Without the repeats every Select block
        // loses a level.
        k.blockStart = {"IF",          "ELSEIF", "ELSE", "#IF", "#ELSEIF", "#ELSE",      "SELECT CASE",
                        "CASE",        "WITH",   "FOR",  "DO",  "WHILE",   "SELECT CASE"};
        k.blockEnd = {"ELSEIF",   "ELSE", "END IF", "#ELSEIF", "#ELSE", "#END IF",   "CASE",
                      "END SELECT", "END WITH", "NEXT", "LOOP", "WEND", "END SELECT"};
        k.procedureEnd = {"END SUB", "END FUNCTION", "END PROPERTY", "END TYPE", "END ENUM"};
        Keywords all;
        Index(k.procedureStart, all.byHead, &KeywordLists::procedureStart);
        Index(k.blockStart, all.byHead, &KeywordLists::blockStart);
        Index(k.blockEnd, all.byHead, &KeywordLists::blockEnd);
        Index(k.procedureEnd, all.byHead, &KeywordLists::procedureEnd);
        return all;
    }();
    return keywords;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Upper(text[i]) != Upper(prefix[i])) return false;
    return true;
}

// The first " Then" in the text that a blank or a ":" follows (without regard to case).
std::size_t FindThen(std::string_view text) {
    for (std::size_t i = 0; i + 6 <= text.size(); ++i)
        if (text[i] == ' ' && (text[i + 5] == ' ' || text[i + 5] == ':') && StartsNoCase(text.substr(i + 1), "Then"))
            return i;
    return std::string_view::npos;
}

std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string_view RTrimSpaces(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

bool EndsContinued(std::string_view text) { return sourcetext::IsContinued(text); }

// K begins the statement V (without blanks around it): V's first characters equal K without regard to
// case, and V ends there or a ":" or a blank follows.
bool KeywordOpens(std::string_view v, std::string_view k) {
    // the character after K first: of the keywords that share V's first word, it rules out all but one
    return v.size() >= k.size() && (v.size() == k.size() || v[k.size()] == ':' || v[k.size()] == ' ') &&
           StartsNoCase(v, k);
}


bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The line number a line starts with: its leading digits when a blank or the line's end follows them
// ("10:" is a label); "" when it starts with none.
std::string LineNumberOf(std::string_view line) {
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    if (digits == 0 || (digits < line.size() && line[digits] != ' ' && line[digits] != '\t')) return {};
    return std::string(line.substr(0, digits));
}

// The answer a line gives to IndentLineIfDeclaration's upward walk: a title or an End puts the Dim
// below it at the left margin, any other statement has it indented, and a blank line or another Dim
// gives none (the walk goes on; with no answer at all the Dim is left as it is).
Placement Decisive(std::string_view line) {
    if (modVBIDEFunctions::Are_We_On_Procedure_Header(line, false) || modVBIDEFunctions::Are_We_At_End_Of_Procedure(line))
        return Placement::FlushLeft;
    if (!TrimSpaces(line).empty() && !StartsNoCase(line, "Dim ")) return Placement::Indent;
    return Placement::Leave;
}

bool BeginsWithDim(std::string_view line) { return StartsNoCase(TrimSpaces(line), "Dim "); }

// The characters that the reading of a statement stops at: quotes, a statement separator, a comment.
constexpr std::array<bool, 256> kStops = [] {
    std::array<bool, 256> stops{};
    for (unsigned char c : {'"', ':', '\'', 'R', 'r'}) stops[c] = true;
    return stops;
}();

// "Rem " (any case) at p of the text, and no word character right before it.
bool RemAt(std::string_view l, std::size_t p) {
    return p + 4 <= l.size() && (l[p] == 'R' || l[p] == 'r') && (l[p + 1] == 'E' || l[p + 1] == 'e') &&
           (l[p + 2] == 'M' || l[p + 2] == 'm') && l[p + 3] == ' ' && (p == 0 || !IsWordChar(l[p - 1]));
}

// The line, blanks in front of it passed over, begins with a comment ("'" or "Rem ").
bool StartsComment(std::string_view l) {
    const std::size_t first = l.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    return l[first] == '\'' || (l.size() - first == 3 ? StartsNoCase(l.substr(first), "Rem") : RemAt(l, first));
}

// One run over lines of a module, read where they stand.
class IndentRun {
public:
    // `cp`: the module's code page, by which the lines' characters are read and their columns counted.
    IndentRun(modVBIDEFunctions::LineRewrite& lines, long unit, const vb::CodePage& cp)
        : lines_(lines), unit_(unit), cp_(cp), doubleByte_(cp.Type() == vb::CodePage::Kind::DoubleByte) {}

    // Indents lines first..last (the lines it changes are set in `lines`).
    void Run(long first, long last) {
        for (long n = first; n <= last; ++n) IndentLine(lines_[static_cast<std::size_t>(n - 1)], n);
    }

private:
    // The answer of the nearest line above `n` that gives one (the lines above `first` as they are,
    // those from `first` on as indented): only a Dim line asks for it, and the lines above the one that
    // asked before are not looked at again.
    Placement Above(long n) {
        Placement w = Placement::Leave;
        for (long k = n - 1; k >= std::max(1L, asked_) && w == Placement::Leave; --k)
            w = Decisive(lines_[static_cast<std::size_t>(k - 1)]);
        if (w == Placement::Leave) w = aboveAsked_;
        asked_ = n;
        aboveAsked_ = w;
        return w;
    }

    // the blanks in front of a line `levels` deep
    std::size_t Blanks(long levels) const { return static_cast<std::size_t>(std::max(0L, levels * unit_)); }

    // A directive inside a procedure that belongs to the region the procedure's titles stand in ("#Else"
    // and "#End If" after "#If VBA7 Then" and a title): it stands at that region's level and leaves the
    // procedure's levels alone, and its "#End If" closes the region for the lines after the procedure.
    bool OuterDirective(std::string_view statement) {
        const std::string_view t = TrimSpaces(statement);
        if (t.empty() || t[0] != '#') return false;
        if (KeywordOpens(t, "#IF")) {
            ++directiveDepth_;
            return false;
        }
        const bool end = KeywordOpens(t, "#END IF");
        if (!end && !KeywordOpens(t, "#ELSE") && !KeywordOpens(t, "#ELSEIF")) return false;
        if (directiveDepth_ > 0) {
            if (end) --directiveDepth_;
            return false;
        }
        lineLevel_ = std::max(0L, outsideLevel_ - 1);
        if (end) outsideLevel_ = lineLevel_;
        return true;
    }

    // A directive region between the Case blocks of a Select ("Case 1" ... "#If DEBUG Then" "Case 2" ...
    // "#End If"): its directives stand at the level of the Cases and change no level, so that the Cases
    // inside it stand with the others.
    bool CaseDirective(std::string_view statement) {
        const std::string_view t = TrimSpaces(statement);
        if (t.empty() || t[0] != '#') return false;
        if (KeywordOpens(t, "#IF")) {
            caseRegions_.push_back(NextStatementIsCase());
            if (!caseRegions_.back()) return false;
        } else if (KeywordOpens(t, "#END IF")) {
            if (caseRegions_.empty()) return false;
            const bool cases = caseRegions_.back();
            caseRegions_.pop_back();
            if (!cases) return false;
        } else if (KeywordOpens(t, "#ELSE") || KeywordOpens(t, "#ELSEIF")) {
            if (caseRegions_.empty() || !caseRegions_.back()) return false;
        } else {
            return false;
        }
        lineLevel_ = std::max(0L, indentLevel_ - 1);
        return true;
    }

    // The first statement after the line being indented begins with "Case" (blank and comment lines
    // passed over).
    bool NextStatementIsCase() const {
        for (std::size_t k = static_cast<std::size_t>(current_); k < lines_.size(); ++k) {
            const std::string_view t = TrimSpaces(lines_[k]);
            if (t.empty() || t[0] == '\'' || RemAt(t, 0)) continue;
            std::string_view code = t;
            while (!code.empty() && code[0] == '\t') code.remove_prefix(1);
            return KeywordOpens(TrimSpaces(code), "CASE");
        }
        return false;
    }

    void Apply(std::string_view statement, bool first) {
        long opens = 0, closes = 0;
        bool title = false;
        const bool inTypeOrEnum = state_.inTypeOrEnum;
        CheckLine(statement, state_, opens, closes, title);
        if (first && !inTypeOrEnum && inProcedure_ && OuterDirective(statement)) return;
        if (first && !inTypeOrEnum && CaseDirective(statement)) return;
        if (first) {
            indentLevel_ = std::max(0L, indentLevel_ - closes);
            pendingChange_ += opens;
        } else {
            pendingChange_ += opens - closes;
        }
        // A procedure sits at the left margin, as its title is written, whatever directive blocks
        // between procedures are open (an "#If False Then" around some of them), and it ends there
        // whatever its own blocks left open (an If without its End If): so a procedure indents the
        // same wherever it stands, and one faulty procedure does not move the rest of the module.
        // After its End the level of the lines between procedures comes back.
        if (first && !inTypeOrEnum) {
            const std::string_view t = TrimSpaces(statement);
            if (title && IsProcedureTitle(t)) {
                // another title of the open procedure (in the next branch of its region) keeps the level
                // the lines outside it have
                if (!inProcedure_) outsideLevel_ = indentLevel_;
                inProcedure_ = true;
                directiveDepth_ = 0;
                indentLevel_ = 0;
                pendingChange_ = 1;
            }
            for (std::string_view end : {"END SUB", "END FUNCTION", "END PROPERTY"})
                if (!t.empty() && Upper(t[0]) == 'E' && KeywordOpens(t, end)) {
                    indentLevel_ = 0;
                    pendingChange_ = outsideLevel_;
                    outsideLevel_ = 0;
                    inProcedure_ = false;
                }
        }
        if (title) isTitleLine_ = true;
    }

    // A Sub, Function or Property title (not a Type or Enum one); `t` is the statement without blanks
    // around it.
    static bool IsProcedureTitle(std::string_view t) {
        if (t.empty()) return false;
        const KeywordLists* keywords = TheKeywords().Of(Head(t));
        if (!keywords) return false;
        for (const std::string& k : keywords->procedureStart)
            if (!k.ends_with("TYPE") && !k.ends_with("ENUM") && KeywordOpens(t, k)) return true;
        return false;
    }

    std::string StatementIndent() const { return std::string(StatementIndentWidth(), ' '); }
    std::size_t StatementIndentWidth() const {
        const long level = lineLevel_ >= 0 ? lineLevel_ : indentLevel_;
        return Blanks(state_.lineContinued ? level + 2 : level);
    }

    // The comment's text, past its mark and the blanks after it, where a comment line that goes on with it
    // is put: the columns before it as the code window shows them.
    void AdjustCommentColumn(std::string_view l) {
        auto at = [&](long column) { return column >= 1 && static_cast<std::size_t>(column) <= l.size() ? l[column - 1] : '\0'; };
        if (static_cast<std::size_t>(commentColumn_) >= 1 && StartsNoCase(l.substr(std::min(l.size(), static_cast<std::size_t>(commentColumn_ - 1))), "Rem "))
            commentColumn_ += 3;
        while (at(commentColumn_) == ' ') ++commentColumn_;
        commentColumn_ -= 1;
        commentColumn_ = static_cast<long>(Columns(l.substr(0, std::min(l.size(), static_cast<std::size_t>(std::max(0L, commentColumn_))))));
    }
    std::size_t Columns(std::string_view text) const { return cp_.Columns(text); }

    void IndentLine(std::string_view stored, long n) {
        current_ = n;
        std::string& l = line_;  // one buffer for every line of the run
        l.assign(TrimSpaces(stored));
        if (l.find_first_not_of('\t') == std::string::npos) {
            EndAtEmptyLine();
            if (l.empty()) return;
        }
        // After "If x Then _" a comment line ends the If's line as an empty line does: the language joins the
        // comment to it, which makes a block If, and its End If comes later. Any other line that goes on
        // with it is the If's own statement: a single-line If.
        if (state_.lineContinued && state_.thenContinued && StartsComment(l)) EndAtEmptyLine();
        if (state_.lineContinued) state_.thenContinued = false;
        // A comment line under the comment of the line above, its apostrophe in that comment's column,
        // goes on with it ("Private mlngCount As Long   ' how many there are," / "' counted on every
        // call" under it): it stays under that comment wherever the indent puts it.
        const std::size_t storedFirst = stored.find_first_not_of(" \t");
        const bool underComment = !state_.lineContinued && !commentContinued_ && storedFirst == above_.stored &&
                                  above_.stored != std::string_view::npos && stored[storedFirst] == '\'';
        trailingAt_ = std::string::npos;
        // A line number stays in front of its statement, in the form the line-number pass writes (the
        // number and three blanks): the statement after it is indented like any other, so a numbered
        // module keeps its numbers and indents the same on every run.
        std::string number;
        if (!state_.lineContinued && !commentContinued_) {
            number = LineNumberOf(l);
            if (!number.empty()) {
                l = std::string(TrimSpaces(std::string_view(l).substr(number.size())));
                if (l.empty()) return;
                number += "   ";
            }
        }
        if (!state_.lineContinued) {
            pendingChange_ = 0;
            isTitleLine_ = false;
            lineLevel_ = -1;
        }
        l.erase(0, l.find_first_not_of('\t') == std::string::npos ? l.size() : l.find_first_not_of('\t'));
        l += ' ';
        // A line that a tab and blanks stand before begins its line all the same: the blanks go with the
        // tab, or a comment would be taken for one behind code, and a statement would keep a blank in front
        // of its indent; either would move again on the next run.
        if (const std::size_t first = l.find_first_not_of(" \t");
            !commentContinued_ && first > 0 && first != std::string::npos)
            l.erase(0, first);

        bool comment = false;
        if (commentContinued_) {
            l.insert(0, static_cast<std::size_t>(std::max(0L, commentColumn_)), ' ');
            commentContinued_ = EndsContinued(l);
            comment = true;
        } else {
            std::size_t s = 0;
            bool quoted = false;
            const std::size_t length = l.size();
            for (std::size_t p = 0; p < length && p < l.size(); ++p) {
                // to the next character that matters, in a loop of its own: most characters are none
                const char* text = l.data();
                const std::size_t end = std::min(length, l.size());
                // (a character of two bytes is passed whole: its second byte may be an "R" or an "r")
                while (p < end && !kStops[static_cast<unsigned char>(text[p])])
                    p += doubleByte_ && static_cast<unsigned char>(text[p]) >= 0x80 ? cp_.CharSize(l, p) : 1;
                if (p >= end) break;
                const char c = text[p];
                if (c == '"') {
                    quoted = !quoted;
                    continue;
                }
                if (quoted) continue;
                if (c == ':' && p + 1 < l.size() && l[p + 1] == ' ') {
                    std::string rest(TrimSpaces(std::string_view(l).substr(p + 2)));
                    l.resize(p + 2);
                    l += rest;
                    l += ' ';
                    // the statement keeps its separator: "If x Then:" is a single-line If
                    Apply(std::string_view(l).substr(s, p - s + 1), s == 0);
                    s = p + 2;
                    continue;
                }
                if (c == '\'' || RemAt(l, p)) {
                    CommentAt(l, s, p);
                    if (p == 0 && underComment) {
                        l = std::string(above_.now, ' ').append(TrimSpaces(std::string_view(l)));
                        commentContinued_ = EndsContinued(l);
                    }
                    comment = true;
                    break;
                }
            }
            if (!comment) {
                if (l.size() > s + 1) Apply(std::string_view(l).substr(s), s == 0);
                l.insert(0, StatementIndentWidth(), ' ');
                state_.lineContinued = EndsContinued(l);
            }
        }

        const Placement answer = Answer(l, n);
        auto store = [&](std::string_view text) {
            if (stored.size() == number.size() + text.size() && stored.starts_with(number) &&
                stored.substr(number.size()) == text)
                return;
            lines_.Set(static_cast<std::size_t>(n - 1), std::string(number).append(text));
        };
        if (answer == Placement::Indent && !isTitleLine_) {
            store(RTrimSpaces(l));
        } else if (answer == Placement::FlushLeft) {
            store(TrimSpaces(l));
        }
        // the comment the next line may go on with: this line's own after its code, where the line now has
        // it (a Dim put at the left margin has it that much further left, a line left as it is where it
        // was), or the one it goes on with
        // (in the columns the code window shows)
        if (trailingAt_ != std::string::npos) {
            const std::size_t storedAt = Columns(stored.substr(0, sourcetext::CommentStart(stored)));
            std::size_t now = number.size() + Columns(std::string_view(l).substr(0, trailingAt_));
            if (answer == Placement::FlushLeft) now -= std::min(trailingAt_, l.find_first_not_of(' '));
            else if (answer != Placement::Indent || isTitleLine_) now = storedAt;
            above_ = {storedAt, now};
        }
        else if (!underComment) above_.stored = std::string_view::npos;
        if (!state_.lineContinued) {
            indentLevel_ = std::max(0L, indentLevel_ + pendingChange_);
            pendingChange_ = 0;
        }
    }

    // An empty line ends the statement or comment that the line above goes on with: nothing after it
    // continues them. An If whose line ended with "Then _" was a block If.
    void EndAtEmptyLine() {
        if (state_.lineContinued) {
            if (state_.thenContinued) ++pendingChange_;
            state_.lineContinued = false;
            state_.ifContinued = false;
            state_.thenContinued = false;
            indentLevel_ = std::max(0L, indentLevel_ + pendingChange_);
            pendingChange_ = 0;
        }
        commentContinued_ = false;
    }

    void CommentAt(std::string& l, std::size_t s, std::size_t p) {
        if (p == 0) {
            l.insert(0, Blanks(indentLevel_), ' ');
            commentColumn_ = indentLevel_ * unit_ + 2;
            // the mark the comment formatting puts after the apostrophe ("'* ") belongs to it: the
            // comment goes on under its text
            if (l.compare(static_cast<std::size_t>(commentColumn_ - 1), 2, "* ") == 0) ++commentColumn_;
        } else {
            Apply(std::string_view(l).substr(s, p - s), s == 0);
            const std::string_view code = TrimSpaces(std::string_view(l).substr(0, p));
            const std::string_view text = TrimSpaces(std::string_view(l).substr(p));
            std::string& out = commented_;
            out.assign(StatementIndentWidth(), ' ').append(code);
            state_.lineContinued = EndsContinued(out);
            out.append(static_cast<std::size_t>(unit_), ' ');
            trailingAt_ = out.size();
            commentColumn_ = static_cast<long>(out.size()) + 1;
            out.append(text);
            l.swap(out);
        }
        AdjustCommentColumn(l);
        commentContinued_ = EndsContinued(l);
    }

    Placement Answer(std::string_view l, long n) { return BeginsWithDim(l) ? Above(n) : Placement::Indent; }

    modVBIDEFunctions::LineRewrite& lines_;
    long unit_;
    const vb::CodePage& cp_;
    bool doubleByte_;
    LineState state_;
    long indentLevel_ = 0;
    long pendingChange_ = 0;
    bool commentContinued_ = false;
    long commentColumn_ = 0;
    bool isTitleLine_ = false;
    long outsideLevel_ = 0;  // the level of the lines between procedures, while one is open
    bool inProcedure_ = false;
    long directiveDepth_ = 0;  // the "#If" regions opened inside the open procedure and not closed
    long lineLevel_ = -1;      // the level of a line that stands apart from the procedure's (-1: none)
    std::vector<bool> caseRegions_;  // the "#If" regions open, each whether it stands between Case blocks
    // The comment of the last line a comment line may go on with: its apostrophe's column where the line
    // stood (npos: none), and where it stands now.
    struct CommentAbove {
        std::size_t stored = std::string_view::npos;
        std::size_t now = 0;
    } above_;
    std::size_t trailingAt_ = std::string::npos;  // where this line's comment after its code now stands
    long current_ = 0;               // the line being indented
    std::string line_;       // the line IndentLine works on
    std::string commented_;  // a line with code and a comment, put together
    long asked_ = 0;         // the last line that asked Above, and its answer
    Placement aboveAsked_ = Placement::Leave;
};

bool IsSourceFile(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && modGeneral::IsVBComponentFile(name.substr(dot));
}

}  // namespace

void CheckLine(std::string_view statement, LineState& state, long& opens, long& closes, bool& titleLine) {
    opens = 0;
    closes = 0;
    titleLine = false;
    vb::Reported(kModule, "CheckLine", [&] {
        // the statement, read as if a blank followed it (KeywordOpens)
        const std::string_view v = TrimSpaces(statement);
        const char first = v.empty() ? ' ' : Upper(v[0]);
        if (const KeywordLists* keywords = TheKeywords().Of(Head(v))) {
            if (!state.inTypeOrEnum) {
                for (const std::string& k : keywords->blockStart)
                    if (KeywordOpens(v, k)) ++opens;
                for (const std::string& k : keywords->blockEnd)
                    if (KeywordOpens(v, k)) ++closes;
            }
            for (const std::string& k : keywords->procedureStart) {
                if (!KeywordOpens(v, k)) continue;
                if (!state.inTypeOrEnum) ++opens;
                titleLine = true;
                if (k.ends_with("TYPE") || k.ends_with("ENUM")) state.inTypeOrEnum = true;
            }
            for (const std::string& k : keywords->procedureEnd) {
                if (!KeywordOpens(v, k)) continue;
                state.inTypeOrEnum = false;
                ++closes;
            }
        }
        if (state.inTypeOrEnum) return;
        // only "#If" and "If" lines, and the lines an If's condition goes on to, read further
        if (first != '#' && first != 'I' && !state.ifContinued) return;
        std::string t(v);
        t += ' ';
        if (!StartsNoCase(t, "#If ") && !StartsNoCase(t, "If ") && !state.ifContinued) return;
        if (state.ifContinued) opens = 1;
        state.ifContinued = EndsContinued(t);
        // the condition without its strings and comment, a blank on either side
        std::string code = " ";
        code.reserve(t.size() + 2);
        for (std::size_t i = 0; i < t.size();) {
            std::size_t j = i;
            while (j < t.size() && t[j] != '"' && t[j] != '\'') ++j;
            code.append(t, i, j - i);
            if (j == t.size() || t[j] == '\'') break;
            const std::size_t close = t.find('"', j + 1);
            if (close == std::string::npos) break;
            i = close + 1;
        }
        code += ' ';
        // "Then" followed by a blank or by a statement separator: "If x Then: y" is a single-line If
        const std::size_t then = FindThen(code);
        if (then != std::string::npos) {
            const std::string_view after = TrimSpaces(std::string_view(code).substr(then + 5));
            if (!after.empty()) opens = 0;
            // "Then _": the next line is the If's statement, unless the statement ends here (an empty line)
            state.thenContinued = after == "_";
            state.ifContinued = false;
        }
        if (state.ifContinued) opens = 0;
    });
}

Placement IndentLineIfDeclaration(std::string_view lineText, long lineNumber, vbide::CodeModule& codeModule) {
    return vb::Reported(kModule, "IndentLineIfDeclaration", [&] {
        if (!BeginsWithDim(lineText)) return Placement::Indent;
        for (long n = lineNumber - 1; n >= 1; --n) {
            const Placement w = Decisive(codeModule.Lines(n, 1));
            if (w != Placement::Leave) return w;
        }
        return Placement::Leave;
    });
}

bool DoesCodeModuleHaveCode(vbide::CodeModule& codeModule) {
    return vb::Reported(kModule, "DoesCodeModuleHaveCode", [&] {
        for (long n = 1; n <= codeModule.CountOfLines(); ++n)
            if (!codeModule.Lines(n, 1).empty()) return true;
        return false;
    });
}

bool HasCodeModule(vbide::VBComponent& component) {
    return vb::Quietly([&] {
        auto module = component.CodeModule();
        if (!module) vb::Raise(91);
        (void)module->CountOfLines();
    });
}

std::vector<std::string> IndentedLines(std::vector<std::string> lines, long unit, long first, long last,
                                       const vb::CodePage& cp) {
    first = std::max(1L, first);
    last = std::min(static_cast<long>(lines.size()), last);
    if (first > last) return lines;
    modVBIDEFunctions::LineRewrite rewrite({lines.begin(), lines.end()});
    IndentRun(rewrite, unit, cp).Run(first, last);
    for (std::size_t i : rewrite.Changed()) lines[i] = std::string(rewrite[i]);
    return lines;
}

namespace {

// IndentLines with `unit` blanks a level.
void IndentWith(vbide::CodeModule& codeModule, long firstLine, long lastLine, long unit) {
    const vbide::CodeModule::EditPass pass(codeModule);
    vb::Quietly([&] {
        const long count = codeModule.CountOfLines();
        firstLine = std::max(1L, firstLine);
        lastLine = std::min(count, lastLine);
        if (lastLine < firstLine) return;
        modVBIDEFunctions::LineRewrite lines(modVBIDEFunctions::ViewCodeLines(codeModule, 1, count));
        IndentRun(lines, unit, codeModule.CodePage()).Run(firstLine, lastLine);
        modVBIDEFunctions::ReplaceChangedLines(codeModule, 1, lines.Lines(), lines.Changed());
        modVBIDEFunctions::ShowLinesLeftAsTheyAre(codeModule.Name(), lines.LeftAsTheyAre(1));
    });
}

}  // namespace

void IndentLines(vbide::CodeModule& codeModule, long firstLine, long lastLine) {
    IndentWith(codeModule, firstLine, lastLine, modGeneral::GetVBTabWidth());
}

bool CodeIndentModuleLevel(vbide::CodeModule& codeModule) {
    vb::Quietly([&] { IndentLines(codeModule, 1, codeModule.CountOfLines()); });
    return true;
}

bool CodeIndentProjectLevel(vbide::VBProject& project, std::string& message, bool showProgress, frmProgress* progress) {
    try {
        os::DoEvents();
        // without the maintenance tool's form, one of the run's own
        std::unique_ptr<frmProgress> ownForm;
        if (showProgress && !progress) ownForm = std::make_unique<frmProgress>();
        frmProgress* form = progress ? progress : ownForm.get();
        auto Progress = [&]() -> frmProgress& { return *form; };
        auto components = project.VBComponents();
        const long unit = modGeneral::GetVBTabWidth();  // read once for the project's modules
        for (long c = 1; components && c <= components->Count(); ++c) {
            auto component = components->Item(c);
            // The file to test is the component's source file, never its binary companion.
            std::string file;
            const long files = component->FileCount();
            if (files >= 1 && !TrimSpaces(component->FileNames(1)).empty()) {
                for (long i = 1; i <= files && file.empty(); ++i)
                    if (IsSourceFile(component->FileNames(i))) file = component->FileNames(i);
                if (file.empty()) continue;  // a resource file or a related document
            }
            if (!HasCodeModule(*component)) continue;
            auto module = component->CodeModule();
            if (!DoesCodeModuleHaveCode(*module)) continue;
            if ((!file.empty() && modGeneral::IsFileReadOnly(file)) || module->IsReadOnly()) {
                message = std::string(ReadOnlyMessage);
                continue;
            }
            auto step = [&](auto&& body) {
                try {
                    body();
                } catch (const vb::Error& e) {
                    if (e.Number != 380) throw;
                }
            };
            if (showProgress) {
                step([&] {
                    Progress().lblModule.SetCaption(component->Name() + " - Code Indenting");
                    Progress().Refresh();
                    os::DoEvents();
                });
            }
            IndentWith(*module, 1, module->CountOfLines(), unit);
            if (showProgress) {
                step([&] { Progress().prgModule.SetValue(Progress().prgModule.Value() + 1); });
                os::DoEvents();
            }
        }
        return true;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == 380) return true;
        vb::AppendSource(e, kModule, "CodeIndentProjectLevel");
        vb::ReportError(e);
        return false;
    }
}

}  // namespace modIndentCode
