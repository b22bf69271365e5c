/*
 * Reads facts about properties and module variables out of a module's source text. Questions asked
 * by property name go through PropertyLines, which finds the Get, Let and Set declarations, and
 * then inspect the title, the body or the lines above each one. Type questions first join a
 * continued statement into one line and then cut it into parts and words. Each public reader does
 * its work in a lambda run by Trapped, so the error handling lies in one place and the readers
 * share no state.
 */
#include "documentor/modVBIDEFunctionsProperties.h"

#include <algorithm>
#include <array>
#include <functional>

#include "documentor/DocumentorText.h"
#include "codereaders/DocumentorErrors.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/Reader.h"

namespace modVBIDEFunctions {
namespace {

constexpr std::string_view kModule = "modVBIDEFunctions";
constexpr std::array<std::string_view, 3> kKinds = {"Get", "Let", "Set"};

using codereaders::DocumentorErrorData;

// The result type follows from the body, and its default value is the fallback, so a string reader
// falls back to "" and a bool reader to false. The error data is passed as a callable and not as a
// value, which lets it pick up what the body has set by the time it is called.
template <class F, class D, class R = std::invoke_result_t<F>>
R Trapped(std::string_view procedure, bool fromAutoDocumentor, D&& data, F&& body, R fallback = R{}) {
    return codereaders::DocumentorTrap(kModule, procedure, fromAutoDocumentor, codereaders::OnError::Report, std::forward<D>(data),
                               std::forward<F>(body), std::move(fallback));
}

DocumentorErrorData NameData(vbide::CodeModule& module, long step, std::string_view label, std::string_view value) {
    return DocumentorErrorData{"", codereaders::ModuleCode(module), vb::CStr(step), std::string(label) + std::string(value)};
}

// The declaration lines of the Get, Let and Set (0 for a kind that is not there).
std::array<long, 3> PropertyLines(vbide::CodeModule& module, std::string_view name) {
    // The slots keep the order of kKinds, and callers rely on it: 0 is Get, 1 is Let, 2 is Set.
    std::array<long, 3> lines{};
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        lines[i] = documentor::text::FindPropertyProcedure(module, kKinds[i], name);
    return lines;
}

// The first line (1-based) on which the name stands as a name of the code, letter case as given: not in
// a string or a comment (a comment goes on over " _"); 0 when it stands on none.
long FirstLineNaming(const vbide::CodeModule& module, std::string_view name) {
    // The reader counts lines from 0 and the module from 1, hence the + 1 here and again on the
    // token's line.
    vbide::code_Reader::Reader reader(module.CodePage(), module.CountOfLines(), [&](long i) { return module.Line(i + 1); });
    while (reader.Next())
        for (const vbide::code_Reader::Token& t : reader.Tokens())
            if (t.IsName() && reader.NameOf(t) == name) return static_cast<long>(t.line) + 1;
    return 0;
}

// The code of the line, its comment left out, trimmed.
std::string Code(std::string_view line) { return vb::Trim(RemoveComments(line, true)); }

// The statement that starts on `line`, its continuations joined (a blank stands for each break).
std::string JoinedStatement(vbide::CodeModule& module, long line) {
    // Comments go before the continuation test, and each further line is trimmed as it is added,
    // so indentation does not pile up in the joined text.
    std::string text = Code(module.Lines(line, 1));
    const long last = module.CountOfLines();
    while (sourcetext::IsContinued(text) && line < last) {
        // Trimming the right end makes the underscore the last character, so pop_back removes just
        // that and the blank before it stays as the separator: "X( _" and "ByVal v" give "X( ByVal
        // v".
        text = vb::RTrim(text);
        text.pop_back();
        text += Code(module.Lines(++line, 1));
    }
    return text;
}

// The type after "As" in the words of a declaration part ("" when it declares none).
std::string TypeAfterAs(std::string_view part) {
    const std::vector<std::string> words = documentor::text::Words(vb::Trim(part));
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != "As") continue;
        // Everything after the first "As" belongs to the type, so "s As String * 10" gives "String
        // * 10". An "As" at the very end gives "".
        std::vector<std::string> rest(words.begin() + static_cast<std::ptrdiff_t>(i + 1), words.end());
        return vb::Trim(vb::Join(rest, " "));
    }
    return {};
}

// Strips the keywords that may open a module-level declaration.
std::string WithoutDeclarationWords(std::string text) {
    // Passes repeat until one strips nothing, so several keywords go whatever their order:
    // "Private WithEvents Src As Foo" ends as "Src As Foo".
    for (bool again = true; again;) {
        again = false;
        for (std::string_view word : {"Private", "Public", "Global", "Dim", "Static", "WithEvents", "Friend"}) {
            if (sourcetext::StartsWithWord(text, word)) {
                text = vb::Trim(text.substr(word.size()));
                again = true;
            }
        }
    }
    return text;
}

// The name a declaration part declares: its first word, without array bounds.
std::string DeclaredName(std::string_view part) {
    std::string name = WithoutDeclarationWords(vb::Trim(part));
    const std::size_t end = name.find_first_of(" \t(");
    // With no delimiter found, end is npos and the whole text is the name. "Arr(1 To 5) As Long"
    // gives "Arr".
    return name.substr(0, end);
}

// The scope a property procedure's title gives it: "Private" for a Private one only. A title without a
// scope word is Public, as the language reads it, and so is a Friend one for the project that documents
// it; an indented title is read as any other.
std::string ScopeOf(std::string_view title) {
    const sourcetext::ProcedureTitle read = sourcetext::ParseProcedureTitle(sourcetext::SkipBlanks(title), true);
    // The scope is compared in upper case, so the spelling in the source does not matter.
    return vb::UCase(read.scope) == "PRIVATE" ? "Private" : "Public";
}

}  // namespace

std::string FindPropertiesType(vbide::CodeModule& module, long lngPosition, bool fromAutoDocumentor) {
    // Both lambdas hold step by reference, so the error data carries the stage the body had
    // reached.
    long step = 1;
    return Trapped(
        "FindPropertiesType", fromAutoDocumentor,
        [&] { return NameData(module, step, "lngPosition - ", vb::CStr(lngPosition)); },
        [&]() -> std::string {
            const std::string declaration = JoinedStatement(module, lngPosition);
            step = 2;
            const sourcetext::ProcedureTitle title = sourcetext::ParseProcedureTitle(declaration);
            std::string type;
            // Let and Set return nothing, so their type is read from a parameter; a Get, or any
            // other kind of title, is read from the text behind its parameter list.
            if (title.kind == sourcetext::TitleKind::PropertyLet || title.kind == sourcetext::TitleKind::PropertySet) {
                // The value parameter is the last one.
                const auto parts = documentor::text::SplitParameters(documentor::text::ParenthesisedList(declaration));
                step = 3;
                // Cutting at "=" keeps a default value out of the type. For "(ByVal i As Long,
                // ByVal v As String)" the last part gives "String".
                if (!parts.empty()) type = TypeAfterAs(vb::Split(parts.back(), "=")[0]);
            } else {
                step = 4;
                const std::string list = documentor::text::ParenthesisedList(declaration);
                const std::size_t open = declaration.find('(');
                // The 2 stands for the two parentheses around the list. In "Property Get X() As
                // String" the opening one is at 14 and the list is empty, so the cut falls at 16
                // and leaves " As String". The min keeps substr in range when the closing
                // parenthesis is absent.
                const std::string after =
                    open == std::string::npos ? declaration
                                             : declaration.substr(std::min(open + list.size() + 2, declaration.size()));
                const std::string rest = vb::Trim(after);
                if (sourcetext::StartsWithWord(rest, "As")) type = vb::Trim(rest.substr(2));
            }
            return type.empty() ? "Variant" : type;
        });
}

std::string GetPropertyDeclarations(vbide::CodeModule& module, std::string_view strName, bool fromAutoDocumentor) {
    return Trapped(
        "GetPropertyDeclarations", fromAutoDocumentor, [&] { return NameData(module, 1, "strName - ", strName); },
        [&] {
            const auto lines = PropertyLines(module, strName);
            std::vector<std::string> found;
            // Only kinds with a line other than 0 are named, so a Get with a Let but no Set gives
            // "Get/Let".
            for (std::size_t i = 0; i < kKinds.size(); ++i)
                if (lines[i] != 0) found.emplace_back(kKinds[i]);
            return vb::Join(found, "/");
        });
}

std::string GetPropertiesScope(vbide::CodeModule& module, std::string_view strName, bool fromAutoDocumentor) {
    return Trapped(
        "GetPropertiesScope", fromAutoDocumentor, [&] { return NameData(module, 1, "strName - ", strName); },
        [&] {
            const auto lines = PropertyLines(module, strName);
            // A kind that does not exist keeps "", which matches neither "Public" nor "Private" in
            // the tests below.
            std::array<std::string, 3> scope;
            for (std::size_t i = 0; i < kKinds.size(); ++i)
                if (lines[i] != 0) scope[i] = ScopeOf(module.Lines(lines[i], 1));
            const std::string &G = scope[0], &L = scope[1], &S = scope[2];
            std::string result;
            // These four tests all run, and a later match overwrites an earlier one, so their
            // order is part of the result. A public Get with a private Let fails the first two and
            // becomes "Read Only" in the third.
            if ((G == "Private" || S == "Private") && L == "Public") result = "Write Only";
            if ((G == "Public" || S == "Public") && L == "Public") result = "Read Write";
            if ((L == "Private" || S == "Private") && G == "Public") result = "Read Only";
            if ((L == "Private" || S == "Private") && G == "Private") result = "Private";
            // Reached by combinations the four tests leave open, such as a lone procedure or a Get
            // and Set without a Let. A private Get with a public Set and no Let comes here and
            // gives "Write Only".
            if (result.empty()) {
                if (G == "Public" && S == "Public") result = "Read Write";
                else if (G == "Public") result = "Read Only";
                else if (L == "Public" || S == "Public") result = "Write Only";
                else if (G == "Private") result = "Private";
            }
            return result;
        });
}

bool DoesPropertyUseErrorHandler(vbide::CodeModule& module, std::string_view strName, bool fromAutoDocumentor) {
    return Trapped(
        "DoesPropertyUseErrorHandler", fromAutoDocumentor, [&] { return NameData(module, 1, "strName - ", strName); },
        [&] {
            const long last = module.CountOfLines();
            for (long declaration : PropertyLines(module, strName)) {
                if (declaration == 0) continue;
                // Starts below the declaration and runs until a line belongs to another name. Get,
                // Let and Set share one name, so the scan may pass from one into the next; that
                // does no harm, because a handler in any of them answers the question.
                for (long i = declaration + 1; i <= last; ++i) {
                    long kind = 0;
                    if (module.ProcOfLine(i, kind) != strName) break;
                    // The comment is removed first, so a commented-out handler does not count.
                    if (vb::InStr(RemoveComments(module.Lines(i, 1), true), "On Error ") > 0) return true;
                }
            }
            return false;
        },
        false);
}

std::string GetPropertiesDescription(vbide::CodeModule& module, std::string_view strName, bool fromAutoDocumentor) {
    return GetPropertiesDescription(module, strName, fromAutoDocumentor, documentor::text::HeaderCommentCharacter());
}

std::string GetPropertiesDescription(vbide::CodeModule& module, std::string_view strName, bool fromAutoDocumentor,
                                     std::string_view commentCharacter) {
    return Trapped(
        "GetPropertiesDescription", fromAutoDocumentor, [&] { return NameData(module, 1, "strName - ", strName); },
        [&]() -> std::string {
            // The match is exact, including the two blanks on either side of the word, so this
            // must agree with the way header blocks are written.
            const std::string marker = "'" + std::string(commentCharacter) + "  Description  :";
            for (long declaration : PropertyLines(module, strName)) {
                if (declaration == 0) continue;
                // Walks upwards from the declaration, so the marker nearest above it is found
                // first. Get is tried before Let and Let before Set, and the first hit ends the
                // search.
                for (long k = declaration - 1; k > 0; --k) {
                    long kind = 0;
                    // The line directly above the declaration is read without asking which
                    // procedure owns it; from the next one up, a line of another name ends the
                    // walk.
                    if (k < declaration - 1 && module.ProcOfLine(k, kind) != strName) break;
                    const std::string line = module.Lines(k, 1);
                    // InStr counts from 1 and gives 0 for no match, so at plus the marker's length
                    // is the first character behind the marker.
                    if (const long at = vb::InStr(line, marker); at > 0)
                        return vb::Trim(vb::Mid(line, at + vb::Len(marker)));
                }
            }
            return {};
        });
}

std::string GetLineAccountingForContinuations(vbide::CodeModule& module, std::string_view strText, long lngLine,
                                              std::string_view strName, bool fromAutoDocumentor) {
    // Kept outside the body so that the error data can show the text joined so far.
    std::string joined;
    return Trapped(
        "GetLineAccountingForContinuations", fromAutoDocumentor,
        [&] {
            return DocumentorErrorData{joined, codereaders::ModuleCode(module), "1",
                                       "strName - " + std::string(strName) + "lngLine - " + vb::CStr(lngLine)};
        },
        [&]() -> std::string {
            const std::vector<std::string> lines = documentor::text::SplitLines(strText);
            long line = lngLine;
            if (line == 0) {
                const long startLine = FirstLineNaming(module, strName);
                if (startLine == 0) return {};
                if (startLine > static_cast<long>(lines.size())) return vb::Trim(module.Lines(startLine, 1));
                line = startLine;
            }
            // Error 9 is the language's subscript error, raised here before the vector is indexed.
            if (line < 1 || line > static_cast<long>(lines.size())) vb::Raise(9);
            // Up to the statement's first line, then down through its continuations.
            long first = line;
            while (first > 1 && sourcetext::IsContinued(lines[static_cast<std::size_t>(first - 2)])) --first;
            joined = lines[static_cast<std::size_t>(first - 1)];
            // As an index, first already means the line after the statement's first. Lines are
            // added as they stand, with indentation and comments, unlike in JoinedStatement; a
            // continuation mark on the last line has nothing to join and stays.
            for (long l = first; sourcetext::IsContinued(joined) && l < static_cast<long>(lines.size()); ++l) {
                joined = vb::RTrim(joined);
                joined.pop_back();
                joined += lines[static_cast<std::size_t>(l)];
            }
            return joined;
        });
}

std::string GetModuleVariableType(vbide::CodeModule& module, const vbide::Member& objMem, bool fromAutoDocumentor) {
    long step = 1;
    return Trapped(
        "GetModuleVariableType", fromAutoDocumentor,
        [&] { return NameData(module, step, "objMem.Name - ", objMem.Name()); },
        [&]() -> std::string {
            // the declarations section, and on to the member's own line: a declaration that an "#Else" puts
            // after a procedure ("End Sub", "#Else", "Private fY As Boolean") stands past the section
            const long count = std::max(module.CountOfDeclarationLines(), objMem.CodeLocation());
            const std::string declarations = count > 0 ? module.Lines(1, count) : std::string();
            step = 2;
            const std::string statement = vb::Trim(RemoveComments(
                GetLineAccountingForContinuations(module, declarations, objMem.CodeLocation(), objMem.Name(), true),
                true));
            // An empty statement means the lookup found nothing or failed, and the type is then
            // unknown, not "Variant".
            if (statement.empty()) return {};
            step = 3;
            for (const std::string& part : sourcetext::SplitDeclarationList(WithoutDeclarationWords(statement))) {
                // One statement can declare several variables, and each has its own type. For
                // "Private a, b As Long", a gives "Variant" and b gives "Long". Names are compared
                // without regard to case.
                if (vb::StrComp(DeclaredName(part), objMem.Name(), vb::CompareMethod::Text) != 0) continue;
                const std::string type = TypeAfterAs(part);
                return type.empty() ? "Variant" : type;
            }
            return "Variant";
        });
}

}  // namespace modVBIDEFunctions
