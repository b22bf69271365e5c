// The procedure header block and the Procedure Header command.
#include "editing/modVBIDEFunctionsHeaders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "editing/modVBIDEFunctionsEdit.h"
#include "codereaders/IdeObjects.h"
#include "codereaders/SourceText.h"
#include "codereaders/modGeneral.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "settings/HeaderStyle.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/frmVBError.h"
#include "shared/modGeneral.h"

namespace modVBIDEFunctions {

namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";

// The continuation prefix after the comment character: fifteen blanks and a colon.
constexpr std::string_view kContinuationMark = "               :";


std::string ReaderIndent() { return settings::ReadHeaderStyle().Indent(); }

// What starts a field's continuation line as the readers expect it: the header indent, an apostrophe,
// the comment character, fifteen blanks, a colon and a blank.
std::string ContinuationPrefix() {
    const settings::HeaderStyle style = settings::ReadHeaderStyle();
    return style.Indent() + "'" + style.CommentCharacter() + std::string(kContinuationMark) + " ";
}

struct Field {
    std::string_view label;
    std::string_view switchName;
};
// Name, Description, Parameters, Returns, Called From, Author, Date, Note, History.
constexpr std::array<Field, 9> kFields{{
    {"  Name         : ", settings::option::kFieldName},
    {"  Description  : ", settings::option::kFieldDescription},
    {"  Parameters   : ", settings::option::kFieldParameters},
    {"  Returns      : ", settings::option::kFieldReturns},
    {"  Called From  : ", settings::option::kFieldCalledFrom},
    {"  Author       : ", settings::option::kFieldAuthor},
    {"  Date         : ", settings::option::kFieldDate},
    {"  Note         : ", settings::option::kFieldNote},
    {"  History      : ", settings::option::kFieldHistory},
}};
constexpr std::size_t kHistory = 8;

// A border: the indent, an apostrophe and `length` copies of the comment character's first character.
std::string Border(const std::string& indent, const std::string& commentChar, long length) {
    if (commentChar.empty() || length < 0) vb::Raise(5);
    return indent + "'" + std::string(static_cast<std::size_t>(length), commentChar.front());
}

// A date value as the block writes it: the given text, or now when it is blank, in the pattern.
std::string DateValue(std::string_view given, std::string_view pattern) {
    if (vb::Trim(given).empty()) return vb::Format(vb::Now(), pattern);
    double date = 0;
    if (!ReadDateText(given, date)) return std::string(given);
    return vb::Format(vb::Date{date}, pattern);
}

// The first line of the run of comment and blank lines right above `line` (`line` itself when there
// is none) as the writers clear it.
struct Clearing {
    long first = 0;  // first line to remove
    long count = 0;  // lines removed
};

// keepComments: only the blank lines right above go (the block goes between the comments above and the
// title). Line 1 goes too when it is blank or a comment: every block begins with a line that is blank
// (the header's indent, or an empty line), which takes its place, so the module never loses its first
// line and a second run finds the block where the first one put it.
Clearing ClearAbove(vbide::CodeModule& module, long line, bool keepComments = false) {
    long top = line;
    while (top > 1) {
        const std::string_view above = module.Line(top - 1);
        if ((IsCommentText(above) && !keepComments) || IsBlankText(above)) --top;
        else break;
    }
    long count = line - top;
    if (line <= module.CountOfLines() && IsBlankText(module.Line(line))) ++count;  // a blank title line goes too
    return {top, count};
}

// ---- Reading an existing block ----

// Lines first .. last of the comment block that ends at or just above `line` (blank lines between the
// block and the line skipped); first > last when there is none.
std::pair<long, long> BlockAbove(vbide::CodeModule& module, long line) {
    long bottom = std::min(line, module.CountOfLines());
    while (bottom >= 1 && IsBlankText(module.Lines(bottom, 1)) && !IsCommentText(module.Lines(bottom, 1))) --bottom;
    long top = bottom;
    while (top >= 1 && IsCommentText(module.Lines(top, 1))) --top;
    return {top + 1, bottom};
}

// The text of a comment line after its apostrophe and comment characters (indent allowed): for
// "'*  Author       : ann" it is "  Author       : ann".
std::string AfterCommentChars(std::string_view text) {
    std::string body = TrimBlanks(text);
    if (body.empty() || body.front() != '\'') return {};
    std::size_t i = 1;
    while (i < body.size() && body[i] != ' ' && body[i] != '\t' && body[i] != ':') ++i;
    return body.substr(i);
}

// The line is a field line of `field`: blanks, the field word, blanks, a colon. Gives the text after
// the colon, untrimmed.
bool FieldValue(std::string_view text, std::string_view field, std::string& value) {
    std::string rest = AfterCommentChars(text);
    std::string_view r = rest;
    while (!r.empty() && (r.front() == ' ' || r.front() == '\t')) r.remove_prefix(1);
    if (!r.starts_with(field)) return false;
    r.remove_prefix(field.size());
    while (!r.empty() && r.front() == ' ') r.remove_prefix(1);
    if (r.empty() || r.front() != ':') return false;
    value = std::string(r.substr(1));
    return true;
}

// A continuation line: blanks only between the comment characters and the colon.
bool ContinuationValue(std::string_view text, std::string& value) {
    std::string rest = AfterCommentChars(text);
    std::string_view r = rest;
    if (r.empty() || (r.front() != ' ' && r.front() != ':')) return false;
    while (!r.empty() && r.front() == ' ') r.remove_prefix(1);
    if (r.empty() || r.front() != ':') return false;
    value = std::string(r.substr(1));
    return true;
}

// The field's value in the block above `line`, its continuation lines joined with one blank.
std::string ReadField(vbide::CodeModule& module, long line, std::string_view field) {
    auto [first, last] = BlockAbove(module, line);
    for (long l = first; l <= last; ++l) {
        std::string value;
        if (!FieldValue(module.Lines(l, 1), field, value)) continue;
        std::string result = vb::Trim(value);
        for (long c = l + 1; c <= last; ++c) {
            std::string more;
            if (!ContinuationValue(module.Lines(c, 1), more)) break;
            more = vb::Trim(more);
            if (more.empty()) continue;
            if (!result.empty()) result += " ";
            result += more;
        }
        return result;
    }
    return {};
}

// The Description of the block above `line` as it is written: the text of its field line and of each
// of its continuation lines, a line each (blanks inside kept), the lines after the first on the field's
// continuation lines again, so that a header rebuilt from its own block reads as it did.
std::string DescriptionAsWritten(vbide::CodeModule& module, long line) {
    return vb::Reported(kModule, "Get_Field_From_Procedure_Header", [&] {
        auto [first, last] = BlockAbove(module, line);
        for (long l = first; l <= last; ++l) {
            std::string value;
            if (!FieldValue(module.Lines(l, 1), "Description", value)) continue;
            std::vector<std::string> parts{vb::Trim(value)};
            for (long c = l + 1; c <= last; ++c) {
                std::string more;
                if (!ContinuationValue(module.Lines(c, 1), more)) break;
                if (more.starts_with(' ')) more.erase(0, 1);  // the blank after the colon is the prefix's
                parts.push_back(vb::RTrim(more));
            }
            return vb::Join(parts, std::string(vb::vbCrLf) + ContinuationPrefix());
        }
        return std::string{};
    });
}

std::string SingleBlanks(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

// A parameter part's key: its first word, or the word after "Optional"; continuation marks left out.
std::string ParameterKey(std::string_view part) {
    std::string text(part);
    if (auto cr = text.find_last_of("\r\n"); cr != std::string::npos) {
        text = text.substr(cr + 1);
        std::string value;
        if (ContinuationValue(text, value)) text = value;
    }
    std::vector<std::string> words;
    for (const std::string& w : vb::Split(vb::Replace(vb::Trim(text), "\t", " "), " "))
        if (!w.empty()) words.push_back(w);
    if (words.empty()) return {};
    if (words[0] == "Optional") return words.size() > 1 ? words[1] : std::string{};
    return words.size() > 1 ? words[0] : std::string{};
}

std::string MergeParameterComments(const std::string& parameters, const std::string& old) {
    std::vector<std::string> fresh = vb::Split(parameters, ",");
    const std::vector<std::string> previous = vb::Split(old, ",");
    for (std::string& part : fresh) {
        const std::string key = ParameterKey(part);
        if (key.empty()) continue;
        // what the part itself holds after its type (an Optional default) is no comment of the old part
        const std::string own = GetParameterComment(part);
        for (const std::string& before : previous) {
            if (ParameterKey(before) != key) continue;
            std::string comment = GetParameterComment(before);
            if (!own.empty() && comment.starts_with(own)) comment.erase(0, own.size());
            part += comment;
        }
    }
    return vb::Join(fresh, ",");
}

// The text with every character inside a double-quoted string replaced by a blank (the quotes stay), so
// that searches for parentheses and keywords see the code only; positions are kept.
std::string WithoutStringContents(std::string_view text) {
    std::string out(text);
    bool inString = false;
    for (char& c : out) {
        if (c == '"') inString = !inString;
        else if (inString) c = ' ';
    }
    return out;
}

// A comment line as description text: its apostrophes and a leading run of box characters ("*", "#",
// "=", "~", "-") that stands as a mark taken off; a border line (only such characters) gives "".
std::string CommentText(std::string_view line) {
    std::string text = TrimBlanks(line);
    std::size_t i = 0;
    while (i < text.size() && text[i] == '\'') ++i;
    text = TrimBlanks(text.substr(i));
    constexpr std::string_view kMarks = "*#=~-";
    std::size_t run = 0;
    while (run < text.size() && kMarks.find(text[run]) != std::string_view::npos) ++run;
    if (run == text.size()) return {};
    if (run > 0 && (text[run] == ' ' || text[run] == '\t')) text = TrimBlanks(text.substr(run));
    return text;
}

// The comment lines directly above the title (those the writers clear) as the developer wrote them:
// `headerLike` tells whether they hold a field line of a header block of any layout; otherwise the
// answer is their text as one description, a line of it for each comment line that holds text, the
// lines after the first on the field's continuation lines (`continuation` starts each). Blank lines and
// border lines add nothing.
std::string CommentAbove(vbide::CodeModule& module, long title, const std::string& continuation, bool& headerLike) {
    headerLike = false;
    std::vector<std::string> parts;
    for (long l = title - 1; l >= 1; --l) {
        const std::string text = module.Lines(l, 1);
        if (IsBlankText(text)) continue;
        if (!IsCommentText(text)) break;
        std::string value;
        for (const Field& f : kFields) {
            const std::string word = TrimBlanks(f.label.substr(0, f.label.find(':')));
            if (FieldValue(text, word, value)) headerLike = true;
        }
        if (std::string part = CommentText(text); !part.empty()) parts.insert(parts.begin(), std::move(part));
    }
    return headerLike ? std::string{} : vb::Join(parts, std::string(vb::vbCrLf) + continuation);
}

// The parameter list of the title at `titleLine` as the header lists it, before its lines are broken: the
// text between the title's parentheses without ByVal and ByRef ("a As Long, c As String"); "" for none.
std::string ParameterList(vbide::CodeModule& module, long titleLine) {
    long l = titleLine;
    std::string current = module.Lines(l, 1);
    std::string text = current;
    // continued while the line ends in the continuation mark (a type name such as My_T does not count)
    while (sourcetext::IsContinued(current) && l < module.CountOfLines()) {
        current = module.Lines(++l, 1);
        text += vb::Trim(current);
    }
    // The list comes from the title's code: parentheses in its comment or inside a quoted default
    // are not the list's own.
    // The title's own statement: a procedure written on one line goes on after a ":".
    text = sourcetext::SplitStatements(RemoveComments(text, false)).front();
    const std::string code = WithoutStringContents(text);
    if (vb::Left(code, vb::InStr(code, "(")).find("Sub") == std::string::npos) {
        long as = vb::InStrRev(vb::LCase(code), ") as");
        if (as > 0) text = vb::Left(text, as);
    }
    const std::string kept = vb::Left(code, vb::Len(text));
    const long open = vb::InStr(kept, "(");
    const long close = vb::InStrRev(kept, ")");
    std::string list = open > 0 && close > open ? vb::Mid(text, open + 1, close - open - 1) : std::string{};
    list = vb::Replace(vb::Replace(list, "ByVal ", ""), "ByRef ", "");
    return vb::Replace(list, " _", " ");
}

// A parameter list as the Parameters field holds it: a line break after every second comma, "None" for
// an empty list, " - " for " As ".
std::string ParameterField(const std::string& list) {
    const std::string I = ReaderIndent();
    const std::string C = settings::ReadHeaderStyle().CommentCharacter();
    std::string broken;
    long commas = 0;
    for (char c : list) {
        broken += c;
        if (c == ',' && ++commas % 2 == 0) broken += std::string(vb::vbCr) + I + "'" + C + std::string(kContinuationMark);
    }
    if (vb::Trim(broken).empty()) broken = "None";
    return vb::Replace(broken, " As ", " - ");
}

// The name a parameter declares: its first word after Optional and ParamArray.
std::string ParameterName(std::string_view part) {
    for (const std::string& word : vb::Split(vb::Trim(part), " "))
        if (!word.empty() && word != "Optional" && word != "ParamArray") return word.substr(0, word.find('('));
    return {};
}

// The Parameters field of a procedure whose titles stand in the branches of a directive region (`region`,
// "#If SEC Then" "Beta(a, c)" "#Else" "Beta(a)" "#End If"): every parameter of every title, each name
// once, in the order the titles give them ("a - Long, c - String"); the field of the title at `title`
// for a procedure of one title.
std::string ParametersOfTitles(vbide::CodeModule& module, TitleLines region, long title) {
    if (region.first == title) return Find_Parameter_String(module, title);
    std::vector<std::string> parts, names;
    for (long l = region.first; l <= region.last; ++l) {
        if (!Is_Procedure_Title(module.Lines(l, 1))) continue;
        for (std::string part : sourcetext::SplitDeclarationList(ParameterList(module, l))) {
            const std::string name = ParameterName(part);
            if (vb::Trim(part).empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
            if (!parts.empty() && !part.starts_with(' ')) part.insert(0, " ");
            names.push_back(name);
            parts.push_back(std::move(part));
        }
    }
    return vb::PassedOn(kModule, "Find_Parameter_String", [&] { return ParameterField(vb::Join(parts, ",")); });
}

// Create_Header; keepComments leaves the comment lines above the title where they are.
void WriteHeader(vbide::CodeModule& module, std::string_view name, std::string_view parameters, std::string_view returns,
                 long line, std::string_view description, std::string_view author, std::string_view calledFrom,
                 std::string_view date, bool keepComments);

// A registry of one entry: the maintenance tools install the callers search at start-up
// (SetCallersSearch), and it serves every header written in the process.
CallersSearch& Callers() {
    static CallersSearch search;
    return search;
}

void WriteProcedureHeader(vbide::CodeModule& module, std::string_view procedureName, long line, bool skipCalledFrom) {
    // The title: walk up from the line; an End line or passing line 1 means there is none.
    for (long l = line; l >= 1; --l) {
        if (At_Procedure_End(module, l)) return;
        std::string text = module.Lines(l, 1);
        if (Is_Procedure_Title(text)) {
            // A procedure titled in the branches of a directive region ("#If VBA7 Then" ... "#End If")
            // has its header above the region (H), and is read by the title the compiler reads (T).
            const TitleLines region = Procedure_Title_Lines(module, l);
            long T = l;
            const long H = region.first;
            if (H != l) {
                long kind = 0;
                const std::string name = module.ProcOfLine(l, kind);
                const long body = module.ProcBodyLine(name, kind);
                if (body >= region.first && body <= region.last) T = body;
            }
            const bool calledFrom = vb::CBool(settings::OptionText(settings::option::kFieldCalledFrom, "False"));
            if (skipCalledFrom) {
                // A procedure its caller has just written: nothing above its title is its own, so the
                // block goes below whatever stands there (a module's closing comments stay).
                WriteHeader(module, procedureName, ParametersOfTitles(module, region, T), Find_Procedure_Return_Type(module, T, false),
                            H, {}, modGeneral::GetCurrentUser(), {}, vb::Format(vb::Now()), true);
                return;
            }
            if (!Header_Exists(module, H)) {
                // The block the header replaces loses no text: the developer's own comment, or the
                // Description of a block in a layout that is not recognised, becomes the Description.
                bool headerLike = false;
                std::string description = CommentAbove(module, H, ContinuationPrefix(), headerLike);
                if (headerLike) description = DescriptionAsWritten(module, H - 1);
                std::string returns = Find_Procedure_Return_Type(module, T, false);
                std::string parameters = ParametersOfTitles(module, region, T);
                std::string callers = calledFrom ? Get_Called_From_Text(module, T) : std::string{};
                Create_Header(module, procedureName, parameters, returns, H, description, modGeneral::GetCurrentUser(),
                              callers, vb::Format(vb::Now()));
                return;
            }
            // the Description keeps its lines as written; a run of the command on its own block changes nothing
            std::string description = DescriptionAsWritten(module, H - 1);
            std::string author = Get_Field_From_Procedure_Header(module, H - 1, "Author");
            std::string callers = calledFrom ? Get_Called_From_Text(module, T) : std::string{};
            std::string date = Get_Field_From_Procedure_Header(module, H - 1, "Date");
            std::string name = Find_Procedure_Name(module, T);
            std::string returns = Find_Procedure_Return_Type(module, T, false);
            std::string parameters = ParametersOfTitles(module, region, T);
            std::string old = GetCurrentParameters(module, H);
            if (!vb::Trim(old).empty()) parameters = MergeParameterComments(parameters, old);
            Create_Header(module, name, parameters, returns, H, description, author, callers, date);
            return;
        }
        if (Is_Property_Title(text)) {
            std::string name = Find_Procedure_Name(module, l);
            for (std::string_view word : {"Property Get ", "Property Let ", "Property Set "}) name = vb::Replace(name, word, "");
            bool headerLike = false;
            std::string description =
                CommentAbove(module, l, "'" + settings::ReadHeaderStyle().CommentCharacter() + std::string(kContinuationMark) + " ", headerLike);
            if (headerLike) description = GetIndividualPropertyDescription(module, l);
            CreatePropertyHeader(module, l, vb::Trim(name), description);
            return;
        }
    }
}

// Day, month and year from the numbers and month name of a date text.
bool DatePart(const std::vector<std::string>& numbers, int monthName, int& year, int& month, int& day) {
    auto value = [&](std::size_t i) { return std::stoi(numbers[i]); };
    auto isYear = [&](std::size_t i) { return numbers[i].size() >= 3 || value(i) > 31; };
    const vb::Date today = vb::Today();
    year = vb::Year(today);
    if (monthName > 0) {
        month = monthName;
        if (numbers.size() == 1) {
            day = value(0);
        } else if (numbers.size() == 2) {
            if (isYear(0)) {
                year = value(0);
                day = value(1);
            } else {
                day = value(0);
                year = value(1);
                if (numbers[1].size() <= 2) year += year < 30 ? 2000 : 1900;
            }
        } else {
            return false;
        }
    } else if (numbers.size() == 3) {
        if (isYear(0)) {
            year = value(0);
            month = value(1);
            day = value(2);
        } else {
            month = value(0);
            day = value(1);
            year = value(2);
            if (numbers[2].size() <= 2) year += year < 30 ? 2000 : 1900;
            if (month > 12 && day <= 12) std::swap(month, day);
        }
    } else if (numbers.size() == 2) {
        month = value(0);
        day = value(1);
        if (month > 12 && day <= 12) std::swap(month, day);
    } else {
        return false;
    }
    if (month < 1 || month > 12 || day < 1 || year < 100 || year > 9999) return false;
    const vb::Date d = vb::DateSerial(year, month, day);
    return vb::Day(d) == day && vb::Month(d) == month;
}

}  // namespace

void SetCallersSearch(CallersSearch search) { Callers() = std::move(search); }

CallerTexts CallersOf(vbide::CodeModule& module, const std::vector<std::string>& procedures) {
    return Callers().ofProcedures ? Callers().ofProcedures(module, procedures) : CallerTexts{};
}

bool ReadDateText(std::string_view text, double& date) {
    std::string s = vb::LCase(vb::Trim(text));
    if (s.empty()) return false;
    std::vector<std::string> numbers;
    int monthName = 0;
    bool pm = false, am = false, hasTime = false;
    int hour = 0, minute = 0, second = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == ',' || c == '/' || c == '-' || c == '.') {
            ++i;
            continue;
        }
        std::size_t j = i;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == ':')) ++j;
            std::string token = s.substr(i, j - i);
            if (token.find(':') != std::string::npos) {
                if (hasTime) return false;
                std::vector<std::string> parts = vb::Split(token, ":");
                if (parts.size() < 2 || parts.size() > 3) return false;
                for (const std::string& p : parts)
                    if (p.empty() || p.size() > 2) return false;
                hour = std::stoi(parts[0]);
                minute = std::stoi(parts[1]);
                second = parts.size() == 3 ? std::stoi(parts[2]) : 0;
                hasTime = true;
            } else {
                if (token.size() > 4) return false;
                numbers.push_back(token);
            }
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
            std::string word = s.substr(i, j - i);
            if (word == "am" || word == "a") {
                am = true;
            } else if (word == "pm" || word == "p") {
                pm = true;
            } else {
                bool known = false;
                for (int m = 1; m <= 12 && !known; ++m) {
                    std::string full = vb::LCase(vb::MonthName(m)), shortName = vb::LCase(vb::MonthName(m, true));
                    if (word == full || word == shortName || (word.size() >= 3 && full.starts_with(word))) {
                        if (monthName) return false;
                        monthName = m;
                        known = true;
                    }
                }
                for (int w = 1; w <= 7 && !known; ++w)
                    if (word == vb::LCase(vb::WeekdayName(w)) || word == vb::LCase(vb::WeekdayName(w, true))) known = true;
                if (!known) return false;
            }
        } else {
            return false;
        }
        i = j;
    }
    if ((am || pm) && !hasTime) return false;
    if (hasTime) {
        if (am || pm) {
            if (hour < 1 || hour > 12) return false;
            if (pm && hour < 12) hour += 12;
            if (am && hour == 12) hour = 0;
        }
        if (hour > 23 || minute > 59 || second > 59) return false;
    }
    double day = 0;
    if (!numbers.empty() || monthName) {
        int year = 0, month = 0, d = 0;
        if (!DatePart(numbers, monthName, year, month, d)) return false;
        day = vb::DateSerial(year, month, d).value;
    } else if (!hasTime) {
        return false;
    }
    date = day + (hasTime ? vb::TimeSerial(hour, minute, second).value : 0);
    return true;
}

void Create_Header(vbide::CodeModule& module, std::string_view name, std::string_view parameters,
                   std::string_view returns, long line, std::string_view description, std::string_view author,
                   std::string_view calledFrom, std::string_view date) {
    WriteHeader(module, name, parameters, returns, line, description, author, calledFrom, date, false);
}

namespace {

void WriteHeader(vbide::CodeModule& module, std::string_view name, std::string_view parameters, std::string_view returns,
                 long line, std::string_view description, std::string_view author, std::string_view calledFrom,
                 std::string_view date, bool keepComments) {
    vb::PassedOn(kModule, "Create_Header", [&] {
        const settings::HeaderStyle style = settings::ReadHeaderStyle();
        const bool lineAfter = style.LineAfterHeader();
        const std::string I = style.Indent();
        const bool spacers = vb::CBool(settings::OptionText(settings::option::kBlankLinesInHeader));
        const std::string C = style.CommentCharacter();
        const long borderLength = style.BorderWidth();
        const std::string pattern = settings::OptionText(settings::option::kDateFormat);
        std::array<bool, 9> on{};
        for (std::size_t f = 0; f < kFields.size(); ++f) on[f] = vb::CBool(settings::OptionText(kFields[f].switchName));
        const std::string B = Border(I, C, borderLength);

        std::string who(author);
        if (vb::Trim(who).empty()) who = modGeneral::GetCurrentUser();
        const std::array<std::string, 9> values{std::string(name),        std::string(description),
                                                std::string(parameters),  std::string(returns),
                                                std::string(calledFrom),  who,
                                                DateValue(date, pattern), std::string{},
                                                std::string{}};

        const Clearing clear = ClearAbove(module, line, keepComments);
        std::vector<std::string> block;
        block.push_back(I);
        block.push_back(B);
        for (std::size_t f = 0; f < kFields.size(); ++f) {
            if (!on[f]) continue;
            block.push_back(I + "'" + C + std::string(kFields[f].label) + values[f]);
            if (spacers && f != kHistory) block.push_back(I + "'" + C + " ");
        }
        block.push_back(B);
        if (lineAfter) block.push_back(I);
        const CodeEdit edit{clear.first, clear.count, JoinCodeLines(block)};
        if (PushesPastLongestLine(module, {edit})) {
            ShowLinesLeftAsTheyAre(module.Name(), {line});
            return;
        }
        ReplaceCodeLines(module, edit.first, edit.count, edit.text);
    });
}

}  // namespace

void CreatePropertyHeader(vbide::CodeModule& module, long line, std::string_view name, std::string_view description) {
    ReportedModuleWrite(kModule, "CreatePropertyHeader", module.Name(), [&] {
        const settings::HeaderStyle style = settings::ReadHeaderStyle();
        const std::string C = style.CommentCharacter();
        const std::string B = Border("", C, style.BorderWidth());
        const Clearing clear = ClearAbove(module, line);
        std::vector<std::string> block{"",
                                       B,
                                       "'" + C,
                                       "'" + C + "  Name         : " + std::string(name),
                                       "'" + C + "  Description  : " + std::string(description),
                                       "'" + C + " ",
                                       B,
                                       ""};
        const CodeEdit edit{clear.first, clear.count, JoinCodeLines(block)};
        if (PushesPastLongestLine(module, {edit})) {
            ShowLinesLeftAsTheyAre(module.Name(), {line});
            return;
        }
        ReplaceCodeLines(module, edit.first, edit.count, edit.text);
    });
}

bool Header_Exists_Within_Procedure(vbide::CodeModule& module, long titleLine) {
    return vb::PassedOn(kModule, "Header_Exists_Within_Procedure", [&] {
        const long count = module.CountOfLines();
        auto squeezed = [&](long l) { return l <= count ? vb::LCase(Remove_Char(module.Lines(l, 1), " ")) : std::string{}; };
        for (long i = titleLine + 1; i <= std::min(titleLine + 18, count); ++i) {
            std::string text = module.Lines(i, 1);
            std::string trimmed = TrimBlanks(text);
            if ((trimmed.starts_with("'---------") || trimmed.starts_with("'*********")) &&
                vb::Replace(squeezed(i + 1), "\t", "").starts_with("'name:") &&
                vb::Replace(squeezed(i + 2), "\t", "").starts_with("'description:"))
                return true;
            for (std::string_view end : {"End Sub", "End Function", "End Property", "Exit Sub", "Exit Function", "Exit Property"})
                if (trimmed.starts_with(end)) return false;
        }
        return false;
    });
}

bool Header_Exists(vbide::CodeModule& module, long titleLine) {
    return vb::PassedOn(kModule, "Header_Exists", [&] {
        const std::string C = settings::ReadHeaderStyle().CommentCharacter();
        if (Header_Exists_Within_Procedure(module, titleLine)) return true;
        const long count = module.CountOfLines();
        const std::string border = "'" + (C.empty() ? std::string{} : std::string(16, C.front()));
        const std::string nameLine = "'" + C + "  Name         : ";
        const std::string plainNameLine = "'  Name         : ";
        auto text = [&](long l) { return l >= 1 && l <= count ? TrimBlanks(module.Lines(l, 1)) : std::string{}; };
        for (long i = std::min(titleLine + 1, count); i >= 1; --i) {
            const std::string here = text(i), below = text(i + 1);
            if (here.starts_with(nameLine)) return true;
            if (!C.empty() && here.starts_with(border) && below.starts_with(plainNameLine)) return true;
            if (i >= titleLine) continue;  // the title and the line below it are not the previous procedure's end
            for (std::string_view end : {"End Sub", "End Function", "End Property", "Exit Sub", "Exit Function", "Exit Property"})
                if (here.starts_with(end)) return false;
        }
        return false;
    });
}

std::string Remove_Char(std::string_view text, std::string_view character) {
    return vb::Reported(kModule, "Remove_Char", [&] {
        if (character.empty()) return std::string(text);
        std::string out;
        for (char c : text)
            if (c != character.front()) out += c;
        return out;
    });
}

std::string Find_Parameter_String(vbide::CodeModule& module, long titleLine) {
    return vb::PassedOn(kModule, "Find_Parameter_String", [&] { return ParameterField(ParameterList(module, titleLine)); });
}

void Add_Procedure_Header(vbide::CodeModule& module, std::string_view procedureName, long line, bool skipCalledFrom) {
    ReportedModuleWrite(kModule, "Add_Procedure_Header", module.Name(),
                        [&] { WriteProcedureHeader(module, procedureName, line, skipCalledFrom); });
}

std::string Get_Field_From_Procedure_Header(vbide::CodeModule& module, long line, std::string_view field) {
    return vb::Reported(kModule, "Get_Field_From_Procedure_Header", [&] {
        std::string value = ReadField(module, line, field);
        value = vb::Replace(value, "'" + settings::ReadHeaderStyle().CommentCharacter() + std::string(kContinuationMark), "");
        return SingleBlanks(value);
    });
}

std::string GetIndividualPropertyDescription(vbide::CodeModule& module, long titleLine) {
    return vb::Reported(kModule, "GetIndividualPropertyDescription",
                        [&] { return ReadField(module, titleLine - 1, "Description"); });
}

std::string GetCurrentParameters(vbide::CodeModule& module, long line) {
    return vb::Reported(kModule, "GetCurrentParameters", [&] { return ReadField(module, line - 1, "Parameters"); });
}

std::string GetParameterComment(std::string_view part) {
    return vb::Reported(kModule, "GetParameterComment", [&] {
        std::string text = vb::Trim(part);
        if (auto cr = text.find_last_of("\r\n"); cr != std::string::npos) {
            std::string value;
            text = ContinuationValue(text.substr(cr + 1), value) ? vb::Trim(value) : vb::Trim(text.substr(cr + 1));
        }
        const int wanted = vb::Left(text, 8) == "Optional" ? 4 : 3;
        int blanks = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == ' ' && ++blanks == wanted) return text.substr(i);
        return std::string{};
    });
}

std::string Get_Called_From_Text(vbide::CodeModule& module, long titleLine, const CallerTexts* known) {
    const long start = modGeneral::GetProcedureRealStartLine(module, titleLine, false);
    codereaders::Require(module.CodePane()).SetSelection(start, 1, start, 1);
    const std::string* found = nullptr;
    if (known) {
        long kind = 0;
        std::string procedure;
        if (vb::Quietly([&] { procedure = module.ProcOfLine(start, kind); })) {
            const auto it = known->find(procedure);
            if (it != known->end()) found = &it->second;
        }
    }
    std::string text = found ? *found : Callers().atCaret ? Callers().atCaret(module) : std::string{};
    const long width = vb::CLng(settings::OptionText(settings::option::kCalledFromWidth, "80"));
    const std::string prefix = ContinuationPrefix();
    if (vb::Len(text) <= width || width <= 19) return text;
    modGeneral::StringArray pieces = modGeneral::SplitLineToArray(text, width - 19);
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i == 0) {
            out = pieces[0];
            continue;
        }
        out += std::string(vb::vbCrLf) + prefix + vb::Trim(pieces[i]);
    }
    return out;
}

}  // namespace modVBIDEFunctions
