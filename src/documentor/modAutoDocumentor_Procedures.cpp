// The readers of a procedure's header block, code and parameters.
#include <functional>
#include <optional>

#include "documentor/DocumentorText.h"
#include "documentor/modAutoDocumentor.h"
#include "codereaders/DocumentorErrors.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/Enums.h"

namespace modAutoDocumentor {
namespace {

// Reads the fields of a procedure's comment header, its code and its parameters out of a code
// module. The field getters share ReadField, which climbs from a start line until it meets the
// field's label, and CutValue, which cuts the value off that line and joins the continuation lines
// below it; a constant Field tells both what to look for and how to cut. Parameters take another
// path: the declaration is stripped of comments, joined over its continued lines and split into
// parts that become entries. GetPropertyRealStartLine supplies a start line for a property, and
// its 0 for "not found" makes a getter return an empty text.
constexpr std::string_view kModule = "modAutoDocumentor";
constexpr std::string_view kContinuation = "               :";  // 15 blanks and a colon

using documentor::colParameters;
using codereaders::DocumentorErrorData;
using codereaders::OnError;

// Runs body through DocumentorTrap under this module's name. Callers keep their step number and
// working text as locals outside the two lambdas, which capture them by reference, so data
// describes the state at the moment it is called and not at the start. The fallback is a
// default-constructed R unless the caller gives one.
template <class F, class D, class R = std::invoke_result_t<F>>
R Trapped(std::string_view procedure, D&& data, F&& body, R fallback = R{}) {
    return codereaders::DocumentorTrap(kModule, procedure, true, OnError::Report, std::forward<D>(data),
                               std::forward<F>(body), std::move(fallback));
}

std::string Line(vbide::CodeModule& module, long line) { return module.Lines(line, 1); }

std::string RemoveAll(std::string_view text, std::string_view what) { return vb::Replace(text, what, ""); }

// Drops the first character when it is not a blank (the comment mark left before a label's value).
void DropMark(std::string& value) {
    if (!value.empty() && value[0] != ' ') value.erase(0, 1);
}

// How one field's value is cut from its label line.
enum class Cut {
    AfterLabel,       // Author, Date: the text after the label
    OneMark,          // Description, Called From: the leading quote, then the comment character
    TwoMarks,         // Note, History: the two characters before the label's blanks
};

struct Field {
    std::string_view procedure;
    // Matched as a plain substring, blanks and colon included, so a header line with other spacing
    // before the colon is not recognised.
    std::string_view label;
    Cut cut;
    bool continued;        // joins its continuation lines
    bool noteMarker;       // the first continuation line is marked "'" + the comment character
    bool starIsEmpty;      // a value of exactly "*" is empty
};

// Each label is padded to 14 characters with its colon. The three flags are continued, noteMarker
// and starIsEmpty, in that order.
constexpr Field kAuthor{"GetProceduresAuthor", "Author       :", Cut::AfterLabel, false, false, false};
constexpr Field kDate{"GetProceduresDate", "Date         :", Cut::AfterLabel, false, false, false};
constexpr Field kDescription{"GetProceduresDescription", "Description  :", Cut::OneMark, true, false, true};
constexpr Field kNote{"GetProceduresNote", "Note         :", Cut::TwoMarks, true, true, false};
constexpr Field kCalledFrom{"GetProceduresCalledFrom", "Called From  :", Cut::OneMark, true, false, false};
constexpr Field kHistory{"GetProceduresHistory", "History      :", Cut::TwoMarks, true, false, false};

// The value of the field from its (trimmed) label line k, with the continuation lines below it.
// `commentCharacter`: of the header blocks, when the caller has it (else the store's is read).
std::string CutValue(vbide::CodeModule& module, const Field& field, const std::string& labelLine, long k,
                     std::string& working, std::optional<std::string_view> commentCharacter) {
    std::string value;
    if (field.cut == Cut::AfterLabel) {
        // InStr counts from 1, so adding the label's length gives the first character after it: in
        // "'* Author       : Ann" the label stands at 4 and is 14 long, Mid starts at 18 and Trim
        // leaves "Ann".
        value = vb::Mid(labelLine, vb::InStr(labelLine, field.label) + vb::Len(field.label));
        return vb::Trim(value);
    }
    // Unlike the cut above, this keeps what stands before the label: "'* Description  : Reads it"
    // becomes "'*  Reads it", and the marks in front still have to be dropped.
    value = RemoveAll(labelLine, field.label);
    if (field.cut == Cut::OneMark) {
        // Only the quote that opens the comment goes: one inside the text (don't) stays.
        if (!value.empty() && value[0] == '\'') value.erase(0, 1);
        DropMark(value);
    } else {
        // Each call removes at most one character, so "'*  text" loses the quote first and the
        // star second. A blank stops the removal, which keeps text that follows blanks whole.
        DropMark(value);
        DropMark(value);
    }
    working = value;
    if (field.continued) {
        // Built once before the loop, because for a field with noteMarker the line right below the
        // label must also carry the quote and the comment character in front of the blanks. From
        // the second line on the plain marker is enough.
        const std::string firstMarker =
            field.noteMarker ? "'" +
                                   (commentCharacter ? std::string(*commentCharacter)
                                                     : documentor::text::HeaderCommentCharacter()) +
                                   std::string(kContinuation)
                             : std::string(kContinuation);
        const long last = module.CountOfLines();
        // The value ends at the first line below without its marker; the bound on k + n keeps the
        // loop from asking for a line past the module's end.
        for (long n = 1; k + n <= last; ++n) {
            const std::string below = Line(module, k + n);
            if (vb::InStr(below, n == 1 ? std::string_view(firstMarker) : kContinuation) == 0) break;
            value += vb::Trim(below);
            value = RemoveAll(value, kContinuation);
            working = value;
        }
    }
    value = vb::Trim(value);
    // Tested after the Trim, so a star with blanks around it counts as empty too, while a star
    // within a longer text stays.
    if (field.starIsEmpty && value == "*") value.clear();
    return value;
}

std::string ReadField(vbide::CodeModule& module, const Field& field, std::string_view strName, long lngStartLine,
                      std::optional<std::string_view> commentCharacter = std::nullopt) {
    long k = lngStartLine;
    long step = 1;
    std::string working;
    return Trapped(
        field.procedure,
        [&] {
            // k is reported under the name lngStartLine, so after some steps the report shows the
            // line the climb had reached, not the one passed in.
            return DocumentorErrorData{working, codereaders::ModuleCode(module), vb::CStr(step),
                                       "strName - " + std::string(strName) + " lngStartLine - " + vb::CStr(k)};
        },
        [&]() -> std::string {
            if (lngStartLine == 0) return {};
            for (;;) {
                step = 2;
                long kind = 0;
                // Ownership is tested on the current line before moving up, which ends the climb
                // once it stands in another procedure or in none. The call fills kind, but the
                // name alone decides.
                if (module.ProcOfLine(k, kind) != strName) return {};
                k -= 1;
                // Module lines count from 1, so this test must come before the read below.
                if (k == 0) return {};
                step = 3;
                const std::string candidate = vb::Trim(Line(module, k));
                working = candidate;
                if (vb::InStr(candidate, field.label) == 0) continue;
                step = 4;
                return CutValue(module, field, candidate, k, working, commentCharacter);
            }
        });
}

// The declaration of a procedure text: the first title line, without comments, joined with the lines
// after it while it ends with " _".
std::string ProcedureDeclaration(const std::vector<std::string>& lines) {
    std::size_t i = 0;
    while (i < lines.size() && !modVBIDEFunctions::Are_We_On_Procedure_Header(lines[i], true)) ++i;
    // Text without a procedure header gives an empty declaration.
    if (i == lines.size()) return {};
    std::string declaration = lines[i];
    // IsContinued is tested first, so i advances just when another line is wanted. RTrim makes the
    // underscore the last character, pop_back removes it and the blank before it stays as
    // separator: "Sub A(x, _" and "y)" become "Sub A(x, y)".
    while (sourcetext::IsContinued(declaration) && ++i < lines.size()) {
        declaration = vb::RTrim(declaration);
        declaration.pop_back();
        declaration += lines[i];
    }
    return declaration;
}

// One parameter of a procedure: [Optional] [ByVal | ByRef | ParamArray] name [As type] [= default].
void AddProcedureParameter(colParameters& parameters, const std::string& part) {
    // Cuts off the default at the first "=", then consumes the words from left to right with w.
    // "Optional ByVal n As Long = 5" gives the name "n", type "Long", passing "ByVal" and optional
    // text "Optional - 5".
    std::string head = part, defaultValue;
    bool hasDefault = false;
    if (const long eq = vb::InStr(part, "="); eq > 0) {
        head = vb::Trim(vb::Left(part, eq - 1));
        defaultValue = vb::Trim(vb::Mid(part, eq + 1));
        hasDefault = true;
    }
    std::vector<std::string> words = documentor::text::Words(head);
    std::size_t w = 0;
    // ByRef is the language's default, so it stands unless the declaration says ByVal. A
    // ParamArray word is skipped below and leaves it unchanged.
    std::string optional, passing = "ByRef", name, type;
    if (w < words.size() && words[w] == "Optional") {
        optional = "Optional";
        ++w;
    }
    if (w < words.size() && (words[w] == "ByVal" || words[w] == "ByRef")) passing = words[w++];
    else if (w < words.size() && words[w] == "ParamArray") ++w;
    if (w < words.size()) name = words[w++];
    if (w < words.size() && words[w] == "As") {
        // The type may have several words, as in "As New Collection", so everything after As is
        // joined again. Without As the type stays empty.
        std::vector<std::string> rest(words.begin() + static_cast<std::ptrdiff_t>(w + 1), words.end());
        type = vb::Join(rest, " ");
    }
    if (!optional.empty() && hasDefault) optional += " - " + defaultValue;
    parameters.Add(name, type, passing, optional);
}

// One parameter of an event, by its number of words.
void AddEventParameter(colParameters& parameters, const std::string& part) {
    // "ByVal n As Long" has four words and names its passing; "n As Long" has three and is ByRef
    // by the language's default. The word As is skipped by position, not checked. Any other count
    // adds an entry with empty texts.
    const std::vector<std::string> w = documentor::text::Words(part);
    std::string passing, name, type;
    if (w.size() == 4) {
        passing = w[0];
        name = w[1];
        type = w[3];
    } else if (w.size() == 3) {
        name = w[0];
        type = w[2];
        passing = "ByRef";
    }
    parameters.Add(name, type, passing, "");
}

}  // namespace

// Tries Get, Let and Set in that order and returns the first line found, so a property with both
// Get and Let is represented by its Get. The result is 0 when none exists. In a failure report
// step 2 means Get, 3 Let and 4 Set.
long GetPropertyRealStartLine(vbide::CodeModule& module, std::string_view strName) {
    long step = 1;
    return Trapped(
        "GetPropertyRealStartLine",
        [&] { return DocumentorErrorData{"", codereaders::ModuleCode(module), vb::CStr(step), "strName - " + std::string(strName)}; },
        [&]() -> long {
            for (std::string_view kind : {"Get", "Let", "Set"}) {
                ++step;
                if (long line = documentor::text::FindPropertyProcedure(module, kind, strName)) return line;
            }
            return 0;
        });
}

std::string GetProceduresAuthor(vbide::CodeModule& module, std::string_view strName, long lngStartLine) {
    return ReadField(module, kAuthor, strName, lngStartLine);
}
std::string GetProceduresDate(vbide::CodeModule& module, std::string_view strName, long lngStartLine) {
    return ReadField(module, kDate, strName, lngStartLine);
}
std::string GetProceduresDescription(vbide::CodeModule& module, std::string_view strName, long lngStartLine) {
    return ReadField(module, kDescription, strName, lngStartLine);
}
std::string GetProceduresNote(vbide::CodeModule& module, std::string_view strName, long lngStartLine) {
    return ReadField(module, kNote, strName, lngStartLine);
}
// For a caller that already holds the comment character, which spares CutValue the lookup. Note is
// the one field whose first continuation marker contains that character, so the other getters need
// no such overload.
std::string GetProceduresNote(vbide::CodeModule& module, std::string_view strName, long lngStartLine,
                              std::string_view commentCharacter) {
    return ReadField(module, kNote, strName, lngStartLine, commentCharacter);
}
std::string GetProceduresCalledFrom(vbide::CodeModule& module, std::string_view strName, long lngStartLine) {
    return ReadField(module, kCalledFrom, strName, lngStartLine);
}
std::string GetProceduresHistory(vbide::CodeModule& module, std::string_view strName, long lngStartLine) {
    return ReadField(module, kHistory, strName, lngStartLine);
}

// Start and count are both asked for with vbext_pk_Proc, so they describe the same block. That
// kind covers Sub and Function; property procedures have kinds of their own.
std::string GetProceduresCodeFromCodeModule(vbide::CodeModule& module, std::string_view strName) {
    long step = 1;
    return Trapped(
        "GetProceduresCodeFromCodeModule",
        [&] { return DocumentorErrorData{"", codereaders::ModuleCode(module), vb::CStr(step), "strName - " + std::string(strName)}; },
        [&] {
            const long start = module.ProcStartLine(strName, vbide::vbext_pk_Proc);
            step = 2;
            const long count = module.ProcCountLines(strName, vbide::vbext_pk_Proc);
            step = 3;
            return module.Lines(start, count);
        });
}

std::shared_ptr<colParameters> GetProcedureParameters(std::string_view strProcCode) {
    long step = 1;
    return Trapped(
        "GetProcedureParameters",
        [&] { return DocumentorErrorData{std::string(strProcCode), std::string(strProcCode), vb::CStr(step), ""}; },
        [&] {
            auto parameters = std::make_shared<colParameters>();
            std::vector<std::string> lines = documentor::text::SplitLines(strProcCode);
            // Comments go before anything is joined or split, since a comma or parenthesis inside
            // one would otherwise be taken for part of the parameter list.
            for (std::string& line : lines) line = vb::Trim(modVBIDEFunctions::RemoveComments(line, true));
            step = 2;
            const std::string declaration = ProcedureDeclaration(lines);
            step = 3;
            for (const std::string& part :
                 documentor::text::SplitParameters(documentor::text::ParenthesisedList(declaration))) {
                step = 4;
                AddProcedureParameter(*parameters, part);
            }
            return parameters;
        },
        std::shared_ptr<colParameters>());
}

std::shared_ptr<colParameters> GetEventProcedureParameters(vbide::CodeModule& module, std::string_view strMemberName,
                                                           long& lngLineNo) {
    long step = 1;
    std::string text;
    return Trapped(
        "GetEventProcedureParameters",
        [&] {
            return DocumentorErrorData{text, codereaders::ModuleCode(module), vb::CStr(step),
                                       "strMemberName - " + std::string(strMemberName) + " lngLineNo - " +
                                           vb::CStr(lngLineNo)};
        },
        [&] {
            auto parameters = std::make_shared<colParameters>();
            text = vb::Trim(modVBIDEFunctions::RemoveComments(Line(module, lngLineNo), true));
            const long last = module.CountOfLines();
            while (sourcetext::IsContinued(text) && lngLineNo < last) {
                // Trim has already made the underscore the last character, so pop_back removes
                // exactly that.
                text.pop_back();
                lngLineNo += 1;
                text += vb::Trim(modVBIDEFunctions::RemoveComments(Line(module, lngLineNo), true));
            }
            // A continuation on the module's last line continues nothing.
            if (sourcetext::IsContinued(text)) text.pop_back();
            step = 2;
            // An event declared without parentheses has no parameters and gives an empty
            // collection, not a null pointer.
            if (text.find('(') == std::string::npos) return parameters;
            for (const std::string& part :
                 documentor::text::SplitParameters(documentor::text::ParenthesisedList(text))) {
                step = 3;
                // An empty part adds no entry, so empty parentheses do not produce a nameless
                // parameter.
                if (!part.empty()) AddEventParameter(*parameters, part);
            }
            return parameters;
        },
        std::shared_ptr<colParameters>());
}

}  // namespace modAutoDocumentor
