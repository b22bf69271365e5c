#include "database/modSQLFormatter.h"

#include <algorithm>
#include <map>
#include <set>

#include "database/modSQLFormatterTokens.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

namespace modSQLFormatter {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The reserved words, each with the blanks (or the opening parenthesis) it is stored with. The two
// texts are joined and split at the commas; the joined text is also where the table-name pass looks
// up its candidates.
constexpr std::string_view kReservedWords1 =
    " SELECT , FROM , WHERE , AND , BETWEEN , IN , UPDATE , INSERT , VALUES , INTO , DEFAULT , NULL , SET , "
    "ALL , DISTINCT , TOP , WITH , TIES , AS , LIKE ,";
constexpr std::string_view kReservedWords2 =
    " ORDER , ON , BY , JOIN, GROUP , HAVING , CROSS JOIN , INNER , LEFT , RIGHT , FULL , OUTER , FOR , "
    "PERCENT , SUM(,COUNT(, ASC(, DEC(";

const std::string& ReservedText() {
    static const std::string text = std::string(kReservedWords1) + std::string(kReservedWords2);
    return text;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string Recase(std::string_view text, int code) {
    switch (code) {
        case kCaseUpper: return vb::UCase(text);
        case kCaseLower: return vb::LCase(text);
        default: return std::string(text);
    }
}

// ---- reserved words -----------------------------------------------------------------------------------

// One entry of the list as it is matched: its words (upper case), whether a "(" must follow the last
// one, and the recased form of each word. The recased form is taken from the recased entry at the
// word's own place, so Initial Caps. gives " Sum(" but "COunt(" (its first two characters upper).
struct ReservedEntry {
    std::vector<std::string> words;
    std::vector<std::string> recased;
    bool paren = false;
};

std::vector<ReservedEntry> ReservedEntries(int code) {
    std::vector<ReservedEntry> entries;
    for (const std::string& entry : vb::Split(ReservedText(), ",")) {
        std::string replacement;
        if (code == kCaseInitialCaps)
            replacement = vb::UCase(entry.substr(0, 2)) + vb::LCase(entry.substr(2));
        else
            replacement = Recase(entry, code);
        ReservedEntry e;
        e.paren = !entry.empty() && entry.back() == '(';
        for (std::size_t at = 0; at < entry.size();) {
            const std::size_t begin = entry.find_first_not_of(" (", at);
            if (begin == std::string::npos) break;
            std::size_t end = entry.find_first_of(" (", begin);
            if (end == std::string::npos) end = entry.size();
            e.words.push_back(vb::UCase(entry.substr(begin, end - begin)));
            e.recased.push_back(replacement.substr(begin, end - begin));
            at = end;
        }
        if (!e.words.empty()) entries.push_back(std::move(e));
    }
    return entries;
}

bool IsPunct(const std::vector<Token>& tokens, std::size_t i, std::string_view text, char c) {
    return i < tokens.size() && tokens[i].kind == TokenKind::Punct && text[tokens[i].begin] == c;
}

// A word that qualifies a name or is qualified by one ("o.Order", "Order.x") is a name, not a keyword.
bool Qualified(const std::vector<Token>& tokens, std::size_t first, std::size_t last, std::string_view text) {
    return (first > 0 && IsPunct(tokens, first - 1, text, '.')) || IsPunct(tokens, last + 1, text, '.');
}

void RecaseReservedWords(std::string& text, const std::vector<Token>& tokens, const std::vector<std::string>& upper,
                         int code) {
    const std::vector<ReservedEntry> entries = ReservedEntries(code);
    std::map<std::string_view, std::vector<std::size_t>> byFirstWord;
    for (std::size_t e = 0; e < entries.size(); ++e) byFirstWord[entries[e].words[0]].push_back(e);
    // Where entries overlap ("JOIN" and "CROSS JOIN") the later one in the list has the last word, as if
    // the entries were applied one after the other: each word keeps the entry that wrote it.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> writer(tokens.size(), kNone);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        const auto candidates = byFirstWord.find(upper[i]);
        if (candidates == byFirstWord.end()) continue;
        for (const std::size_t e : candidates->second) {
            const ReservedEntry& entry = entries[e];
            std::vector<std::size_t> at = {i};
            bool match = true;
            for (std::size_t w = 1; w < entry.words.size() && match; ++w) {
                // Words of one entry stand one blank apart.
                const std::size_t space = at.back() + 1, word = space + 1;
                match = word < tokens.size() && tokens[space].kind == TokenKind::Space &&
                        tokens[space].In(text) == " " && tokens[word].kind == TokenKind::Word && upper[word] == entry.words[w];
                at.push_back(word);
            }
            if (!match || Qualified(tokens, i, at.back(), text)) continue;
            if (entry.paren && !IsPunct(tokens, at.back() + 1, text, '(')) continue;
            for (std::size_t w = 0; w < at.size(); ++w) {
                const std::size_t t = at[w];
                if (writer[t] != kNone && writer[t] > e) continue;
                text.replace(tokens[t].begin, tokens[t].length, entry.recased[w]);
                writer[t] = e;
            }
        }
    }
}

// ---- table names --------------------------------------------------------------------------------------

std::string RecaseTableName(std::string_view name, int code, int position) {
    if (code != kCaseInitialCaps) return Recase(name, code);
    std::string out = vb::LCase(name);
    const std::size_t at = static_cast<std::size_t>(position - 1);
    if (at < out.size()) out[at] = vb::UCaseChar(out[at]);
    return out;
}

// The next token after i that is neither blank nor a comment; tokens.size() when none.
std::size_t NextSignificant(const std::vector<Token>& tokens, std::size_t i) {
    for (++i; i < tokens.size(); ++i)
        if (tokens[i].kind != TokenKind::Space && tokens[i].kind != TokenKind::Comment) return i;
    return tokens.size();
}

// UPDATE, INSERT [INTO] and DELETE [FROM]: the table right after them, a dotted name recased as one text
// (Initial Caps. upper-cases its first character only).
void RecaseStatementTable(std::string& text, const std::vector<Token>& tokens, const std::vector<std::string>& upper,
                          std::size_t first, std::string_view skip, int code) {
    std::size_t table = NextSignificant(tokens, first);
    if (!skip.empty() && table < tokens.size() && tokens[table].kind == TokenKind::Word && upper[table] == skip)
        table = NextSignificant(tokens, table);
    if (table >= tokens.size() || tokens[table].kind != TokenKind::Word) return;
    std::size_t last = table;
    while (IsPunct(tokens, last + 1, text, '.') && last + 2 < tokens.size() && tokens[last + 2].kind == TokenKind::Word)
        last += 2;
    const std::size_t begin = tokens[table].begin, length = tokens[last].begin + tokens[last].length - begin;
    std::string name = text.substr(begin, length);
    if (code == kCaseInitialCaps)
        name = vb::UCase(name.substr(0, 1)) + vb::LCase(name.substr(1));
    else
        name = Recase(name, code);
    text.replace(begin, length, name);
}

// SELECT: the words after FROM up to WHERE (a word being what stands between blanks) are the candidates;
// those found in the reserved-word text or in "><=" are dropped, a dotted one gives its part before the
// first full stop. Each name is then recased wherever it stands as a whole word outside literals.
void RecaseSelectTables(std::string& text, const std::vector<Token>& tokens, const std::vector<std::string>& upper,
                        int code, int position) {
    std::vector<std::string> words;
    std::string word;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Space) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += t.In(text);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));

    std::map<std::string, std::string> names;  // upper-cased name -> its recased form
    std::set<std::string> seen;
    bool collecting = false;
    for (const std::string& w : words) {
        if (!collecting) {
            collecting = vb::UCase(w) == "FROM";
            continue;
        }
        if (w == "FROM") continue;
        if (vb::UCase(vb::Trim(w)) == "WHERE") break;
        std::string candidate = StripComma(w);
        const std::string key = vb::UCase(candidate);
        if (ReservedText().find(key) != std::string::npos) continue;
        if (std::string_view("><=").find(candidate) != std::string_view::npos) continue;
        if (const std::size_t dot = candidate.find('.'); dot != std::string::npos) candidate.resize(dot);
        if (IsBlank(candidate) || !seen.insert(candidate).second) continue;
        names[vb::UCase(candidate)] = RecaseTableName(candidate, code, position);
    }
    if (names.empty()) return;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        if (auto it = names.find(upper[i]); it != names.end()) text.replace(tokens[i].begin, tokens[i].length, it->second);
    }
}

void RecaseTableNames(std::string& text, const std::vector<Token>& tokens, const std::vector<std::string>& upper,
                      int code, int position) {
    const std::size_t first = tokens.empty() || (tokens[0].kind != TokenKind::Space && tokens[0].kind != TokenKind::Comment)
                                  ? 0
                                  : NextSignificant(tokens, 0);
    if (first >= tokens.size() || tokens[first].kind != TokenKind::Word) return;
    const std::string& verb = upper[first];
    if (verb == "UPDATE") RecaseStatementTable(text, tokens, upper, first, {}, code);
    else if (verb == "INSERT") RecaseStatementTable(text, tokens, upper, first, "INTO", code);
    else if (verb == "DELETE") RecaseStatementTable(text, tokens, upper, first, "FROM", code);
    else if (verb == "SELECT") RecaseSelectTables(text, tokens, upper, code, position);
}

// ---- code generation ----------------------------------------------------------------------------------

std::int32_t ClampedLength(std::int32_t n) { return std::clamp(n, kMinLineLength, kMaxLineLength); }

// The 1-based position of the last `c` among the first n characters of text; 0 when none.
std::size_t LastWithin(std::string_view text, char c, std::size_t n) {
    const std::size_t found = text.substr(0, n).rfind(c);
    return found == std::string_view::npos ? 0 : found + 1;
}

// The breaking pass over one piece of the statement. Pieces of N characters are taken in turn, each
// after the tail that the previous line did not keep; a line is broken after its last blank or comma
// within N characters (its last character not counted), the rest going on to the next line. A line
// without such a break moves on whole and stays empty; the line that received it is then broken after
// its first blank or comma, so an over-long run takes a line of its own. A line is always a stretch of
// the text, so nothing is copied more than once.
std::vector<std::string> BreakLines(std::string_view text, std::size_t n) {
    std::vector<std::string> lines;
    auto piece = [&](std::size_t k) { return k * n < text.size() ? text.substr(k * n, n) : std::string_view(); };
    std::size_t start = 0;  // where the current line starts in the text
    bool received = false;  // the current line starts with a whole line that moved on
    for (std::size_t k = 0;; ++k) {
        const std::size_t end = std::min((k + 1) * n, text.size());
        const std::string_view line = text.substr(start, end - start);
        const std::string_view b = line.substr(0, line.empty() ? 0 : line.size() - 1);
        if (line.size() < n && IsBlank(piece(k + 1))) {
            lines.emplace_back(line);
            break;
        }
        std::size_t at = std::max(LastWithin(b, ' ', n), LastWithin(b, ',', n));
        if (at == 0 && received) {
            // An over-long run: it ends at the first blank or comma, which may lie in the pieces after;
            // the lines of those pieces stay empty.
            const std::size_t found = text.find_first_of(" ,", start);
            const std::size_t last = (found == std::string_view::npos ? text.size() - 1 : found) / n;
            for (; k < last; ++k) lines.emplace_back();
            if (found == std::string_view::npos) {
                lines.emplace_back(text.substr(start));
                break;
            }
            at = found + 1 - start;
        }
        lines.emplace_back(text.substr(start, at));
        start += at;
        received = at == 0;
    }
    return lines;
}

bool StartsWithText(std::string_view text, std::string_view lowerPrefix) {
    return text.size() >= lowerPrefix.size() && vb::LCase(text.substr(0, lowerPrefix.size())) == lowerPrefix;
}

// The 1-based position in `line` of the first `word` (lower case, ending in a blank) found, without regard
// to case, in the line without its first character and with one blank appended; 0 when none.
std::size_t FindSplit(std::string_view line, std::string_view word) {
    if (line.size() < 2) return 0;
    const std::string haystack = vb::LCase(line.substr(1)) + " ";
    const std::size_t found = haystack.find(word);
    return found == std::string::npos ? 0 : found + 2;
}

// Left align: "from " and "where " start lines of their own, then short lines are joined back onto the
// line before them while the two stay shorter than N and the line does not start with one of them.
std::vector<std::string> LeftAlign(std::vector<std::string> lines, std::size_t n) {
    std::vector<std::string> split;
    split.reserve(lines.size());
    for (std::string& line : lines) {
        std::vector<std::string> pieces = {std::move(line)};
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (const std::size_t at = FindSplit(pieces[i], "from "); at > 0)
                modGeneral::MoveArrayElements(pieces, i, static_cast<long>(at));
            if (const std::size_t at = FindSplit(pieces[i], "where "); at > 0)
                modGeneral::MoveArrayElements(pieces, i, static_cast<long>(at));
        }
        for (std::string& p : pieces) split.push_back(std::move(p));
    }
    std::vector<bool> joined(split.size(), false);
    for (std::size_t i = split.size(); i-- > 1;) {
        std::string& line = split[i];
        std::string& before = split[i - 1];
        if (IsBlank(line) || before.size() + line.size() >= n) continue;
        if (StartsWithText(line, "from ") || StartsWithText(line, "where ")) continue;
        before += line;
        joined[i] = true;
    }
    std::vector<std::string> out;
    out.reserve(split.size());
    for (std::size_t i = 0; i < split.size(); ++i)
        if (!joined[i]) out.push_back(std::move(split[i]));
    return out;
}

// A line of the generated code: the text of its string and the line break that follows it in the
// statement ("vbCrLf", "vbCr", "vbLf" or none).
struct CodeLine {
    std::string text;
    std::string_view lineBreak;
};

// The lines of the code: the statement's own line breaks (only a "--" comment keeps one) end a line
// each, and every piece between them is broken by the line table.
std::vector<CodeLine> CodeLines(std::string_view statement, const Layout& layout) {
    const std::size_t n = static_cast<std::size_t>(ClampedLength(layout.lineLength));
    std::vector<CodeLine> lines;
    std::size_t at = 0;
    while (true) {
        const std::size_t found = statement.find_first_of("\r\n", at);
        const std::string_view piece = statement.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at);
        std::vector<std::string> entries = BreakLines(piece, n);
        if (layout.leftAlign) entries = LeftAlign(std::move(entries), n);
        const std::size_t before = lines.size();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The first line is written even when it is empty; the statement's first piece keeps it.
            if (entries[i].empty() && !(i == 0 && lines.empty())) continue;
            lines.push_back({std::move(entries[i]), {}});
        }
        if (found == std::string_view::npos) break;
        std::string_view lineBreak = "vbLf";
        std::size_t length = 1;
        if (statement[found] == '\r') {
            const bool crlf = found + 1 < statement.size() && statement[found + 1] == '\n';
            lineBreak = crlf ? "vbCrLf" : "vbCr";
            length = crlf ? 2 : 1;
        }
        if (lines.size() == before) lines.push_back({{}, {}});
        lines.back().lineBreak = lineBreak;
        at = found + length;
    }
    return lines;
}

// The text as the inside of a VB string literal.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + '"';
}

// A statement may be continued on 24 more lines only; the next line starts a new assignment.
constexpr int kMaxContinuations = 24;

// The longest line the VB editor holds.
constexpr std::size_t kMaxCodeLine = 1023;

// Each line whose code would be longer than VB holds (a run without a blank or a comma: a long literal,
// a long word) cut into lines whose strings fit; the pieces join to the same text, and the line's line
// break stays with its last piece.
std::vector<CodeLine> FitToEditor(std::vector<CodeLine> lines, const Layout& layout) {
    // The most a line adds to its string: the head "strSql = strSql & ", the quotes, " & vbCrLf _".
    const std::size_t frame = 2 * layout.variable.size() + 6 + 2 + 11;
    const std::size_t room = kMaxCodeLine > frame ? kMaxCodeLine - frame : 1;
    auto quotedSize = [](std::string_view text) { return text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '"')); };
    std::vector<CodeLine> fitted;
    fitted.reserve(lines.size());
    for (CodeLine& line : lines) {
        if (quotedSize(line.text) <= room) {
            fitted.push_back(std::move(line));
            continue;
        }
        const std::string_view text = line.text;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = start, size = 0;
            while (end < text.size() && size + (text[end] == '"' ? 2 : 1) <= room) size += text[end++] == '"' ? 2 : 1;
            if (end == start) ++end;
            fitted.push_back({std::string(text.substr(start, end - start)), end == text.size() ? line.lineBreak : std::string_view()});
            start = end;
        }
    }
    return fitted;
}

}  // namespace

std::string Prepare(std::string_view pasted, bool doubleToSingleQuotes) {
    // A string literal and a comment are kept as they were pasted, every byte (a literal's line breaks
    // become the line-break constants of the code, its tabs stay tabs). With double quotes made single,
    // a double-quoted text is such a literal too, its quotes made single.
    std::string text;
    text.reserve(pasted.size());
    // Outside them every line break (CR LF, or a CR or LF alone) and every tab becomes one blank.
    auto blanked = [&](std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            text += c == '\r' || c == '\n' || c == '\t' ? ' ' : c == '"' && doubleToSingleQuotes ? '\'' : c;
        }
    };
    const std::vector<Token> tokens = Tokenize(pasted);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        std::string_view bytes = t.In(pasted);
        const bool doubleQuoted = t.kind == TokenKind::QuotedName && bytes.front() == '"';
        if (t.kind == TokenKind::Literal || t.kind == TokenKind::Comment) {
            text += bytes;
        } else if (doubleQuoted && doubleToSingleQuotes) {
            for (char c : bytes) text += c == '"' ? '\'' : c;
        } else {
            // The line break after a "--" comment is the comment's end: it stays, as it was, when more
            // follows.
            if (t.kind == TokenKind::Space && i > 0 && IsLineComment(tokens[i - 1], pasted) && i + 1 < tokens.size()) {
                const std::size_t length = bytes.starts_with(kCrLf) ? 2 : 1;
                text += bytes.substr(0, length);
                bytes.remove_prefix(length);
            }
            blanked(bytes);
        }
    }
    return text;
}

std::string FormatCaps(std::string_view statement, const Casing& casing) {
    auto code = [](int c) { return c >= kCaseNone && c <= kCaseInitialCaps ? c : kCaseNone; };
    const int reserved = code(casing.reservedWords), tables = code(casing.tableNames);
    const int position = casing.capitalPosition >= 1 && casing.capitalPosition <= 5 ? casing.capitalPosition
                                                                                      : kDefaultCapitalPosition;
    std::string text(statement);
    // Recasing keeps every character's place, so the tokens stay where they were.
    const std::vector<Token> tokens = Tokenize(text);
    if (reserved != kCaseNone || tables != kCaseNone) {
        std::vector<std::string> upper(tokens.size());
        for (std::size_t i = 0; i < tokens.size(); ++i)
            if (tokens[i].kind == TokenKind::Word) upper[i] = vb::UCase(tokens[i].In(text));
        if (reserved != kCaseNone) RecaseReservedWords(text, tokens, upper, reserved);
        if (tables != kCaseNone) RecaseTableNames(text, tokens, upper, tables, position);
    }
    // The blanks around the statement go; those of a literal left open at its end are the literal's.
    std::size_t end = text.size();
    if (!tokens.empty() && tokens.back().kind == TokenKind::Space) end = text.find_last_not_of(' ', end - 1) + 1;
    const std::size_t begin = std::min(text.find_first_not_of(' '), end);
    return text.substr(begin, end - begin);
}

bool TakesShortForm(std::string_view statement, const Layout& layout) {
    return statement.size() < static_cast<std::size_t>(ClampedLength(layout.lineLength)) &&
           statement.find_first_of("\r\n") == std::string_view::npos &&
           layout.variable.size() + 5 + statement.size() + static_cast<std::size_t>(std::count(statement.begin(), statement.end(), '"')) <=
               kMaxCodeLine;
}

std::string FormatSQL(std::string_view statement, const Layout& layout) {
    const std::string& var = layout.variable;
    std::string out;
    if (layout.declare) out = "Dim " + var + " As String " + std::string(kCrLf) + std::string(kCrLf);
    if (TakesShortForm(statement, layout)) return out + var + " = " + Quoted(statement);

    const std::vector<CodeLine> lines = FitToEditor(CodeLines(statement, layout), layout);
    const std::string first = var + " = ";
    const std::string continued = std::string(var.size() + 1, ' ') + "& ";
    const std::string appended = var + " = " + var + " & ";
    int continuations = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) out += first;
        else out += layout.continuation && continuations > 0 ? continued : appended;
        out += Quoted(lines[i].text);
        if (!lines[i].lineBreak.empty()) out += " & " + std::string(lines[i].lineBreak);
        if (i + 1 == lines.size()) break;
        if (!layout.continuation) {
            out += " ";
        } else if (continuations < kMaxContinuations) {
            out += " _";
            ++continuations;
        } else {
            continuations = 0;
        }
        out += kCrLf;
    }
    return out;
}

std::string LineLengthText(std::string_view typed) {
    const std::string text = vb::Trim(typed);
    if (text.empty() || !vb::IsNumeric(text) || vb::CDbl(text) < kMinLineLength) return "20";
    if (vb::CDbl(text) > kMaxLineLength) return "999";
    return std::string(typed);
}

std::string VariableNameText(std::string_view typed) {
    return vb::Trim(typed).empty() ? std::string("strSql") : std::string(typed);
}

std::string StripComma(std::string_view text) {
    if (IsBlank(text)) return {};
    if (text.back() == ',') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace modSQLFormatter

namespace modGeneral {

std::string AddBlankSpaceToTextInMultiLineTextBoxString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\r') out += ' ';
        out += c;
    }
    return out;
}

void MoveArrayElements(std::vector<std::string>& items, std::size_t index, long position) {
    if (index >= items.size()) return;
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(position, 1L) - 1), items[index].size());
    std::string rest = items[index].substr(at);
    items[index].resize(at);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(rest));
}

}  // namespace modGeneral
