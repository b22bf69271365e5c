// The Auto Coder's two passes over a module: error handlers, then procedure headers.
#include <algorithm>
#include <optional>
#include <utility>

#include "editing/modVBIDEFunctionsEdit.h"
#include "editing/modVBIDEFunctionsErrorHandlers.h"
#include "editing/modVBIDEFunctionsHeaders.h"
#include "editing/modVBIDEFunctionsRecoder.h"
#include "generators/frmAutoCoder.h"
#include "generators/modVBIDEFunctionsCustomErrors.h"
#include "codereaders/SourceText.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "settings/HeaderStyle.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/frmVBError.h"

namespace {

constexpr std::string_view kForm = "frmAutoCoder";
constexpr long kProc = vbide::vbext_pk_Proc;
constexpr long kNoSuchProcedure = 35;  // "Sub or Function not defined"


bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }
// A prefix test from the first column: "End Sub ' done" counts, but an indented End line counts
// only if the caller trims it first.
bool IsEndLine(std::string_view text) {
    return StartsWith(text, "End Function") || StartsWith(text, "End Sub") || StartsWith(text, "End Property");
}
// The passes only read while they test a procedure: the lines as they stand, without copies.
std::string_view Line(vbide::CodeModule& module, long line) { return module.Line(line); }

// The names of the module's methods (Subs, Functions, Declares), in the order of its member list.
std::vector<std::string> Methods(vbide::CodeModule& module) {
    // Names are kept, not member objects: the passes insert lines while they walk the list, and a
    // name can be looked up again after each edit.
    std::vector<std::string> out;
    for (const auto& m : *module.Members())
        if (m->Type() == vbide::vbext_mt_Method) out.push_back(m->Name());
    return out;
}

// The start and title lines of the method `name` when the header pass heads it: a procedure (a Declare is
// a method among the members but none) below the declarations and without a header. Nothing otherwise.
struct HeaderPlace {
    // Module lines, counted from 1. `start` is where the procedure's block begins, with the
    // comments and blank lines above the title. Both are valid only until the next edit above
    // them.
    long start = 0, title = 0;
};
std::optional<HeaderPlace> Unheaded(vbide::CodeModule& m, const std::string& name, std::string_view character) {
    if (!m.HasProc(name, kProc)) return std::nullopt;  // asked first: the raise below costs an unwinding
    HeaderPlace place;
    try {
        place.start = m.ProcStartLine(name, kProc);
        place.title = m.ProcBodyLine(name, kProc);
    } catch (const vb::Error& e) {
        // Error 35 means the name is no ordinary procedure, so the method is skipped; other errors
        // go on to the caller.
        if (e.Number == kNoSuchProcedure) return std::nullopt;
        throw;
    }
    if (place.start <= m.CountOfDeclarationLines()) return std::nullopt;
    if (autocoder::Header_Exists(m, place.start, place.title, character)) return std::nullopt;
    return place;
}

// vb::Trim without the copy.
std::string_view Trimmed(std::string_view text) {
    // Only spaces are stripped; a tab counts as text. Once `first` is found, the search from the
    // end can't fail, so the length is at least 1.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// LCase(Remove_Char(text, ' ')).starts_with(start) without the copies; `start` is in lower case.
bool StartsWithSpacesOut(std::string_view text, std::string_view start) {
    // `k` counts the characters of `start` matched so far. For "' Name :" against "'name:" the two
    // spaces are skipped, N is compared as n, and `k` reaches 6, so the result is true. A text
    // that runs out earlier leaves `k` short and gives false.
    std::size_t k = 0;
    for (std::size_t i = 0; i < text.size() && k < start.size(); ++i) {
        if (text[i] == ' ') continue;
        if (vb::LCaseChar(text[i]) != start[k]) return false;
        ++k;
    }
    return k == start.size();
}

bool Continues(std::string_view line) { return sourcetext::IsContinued(line); }

// The title, its continued lines joined, from the title line on up to the line that holds ")" and is
// not continued (an array parameter's "()" does not end a title that goes on).
std::string JoinedTitle(vbide::CodeModule& module, long titleLine, bool trimmed) {
    std::string_view last = Line(module, titleLine);
    std::string text(last);
    // Both conditions matter: "Sub A(b() As Long, _" already holds ")" but is continued, so the
    // next line is joined too. The line count stops the loop when a title never closes.
    for (long l = titleLine + 1; (text.find(')') == std::string::npos || Continues(last)) && l <= module.CountOfLines();
         ++l) {
        last = Line(module, l);
        text += trimmed ? Trimmed(last) : last;
    }
    return text;
}

// The command that writes a standard handler of the type; "" for a custom handler's name.
std::string_view StandardHandlerKey(std::string_view type) {
    const std::pair<std::string_view, std::string_view> keys[] = {
        {"Show", modVBIDEFunctions::RecoderKey::ShowError},
        {"Raise", modVBIDEFunctions::RecoderKey::RaiseError},
        {"Next", modVBIDEFunctions::RecoderKey::NextError},
        {"Blank", modVBIDEFunctions::RecoderKey::BlankError},
    };
    // The comparison is exact, including case. An unmatched type gives an empty key, which
    // Process_CodeModule_For_ErrorHandlers takes as the sign to use its custom handler branch.
    for (const auto& [kind, command] : keys)
        if (type == kind) return command;
    return {};
}

// 40198 raised to the caller of a pass: Create ends.
[[noreturn]] void StopReadOnly(vbide::CodeModule& module, bool warn) {
    if (warn) ShowModuleReadOnlyWarning(module.Name());
    RaiseModuleReadOnly(module.Name());
}

}  // namespace

namespace autocoder {

std::string Remove_Char(std::string_view text, char character) {
    std::string out;
    for (char c : text)
        if (c != character) out += c;
    return out;
}

// Reads the lines after startLine until an On Error statement or the End line turns up. Any form
// of the statement counts, so "On Error Resume Next" also keeps the pass from adding a handler.
bool Handler_Exists(vbide::CodeModule& module, long startLine, long count) {
    return vb::Reported(kForm, "Handler_Exists", [&] {
        const long last = std::min(startLine + count, module.CountOfLines());
        for (long l = startLine + 1; l <= last; ++l) {
            const std::string_view text = Line(module, l);
            if (StartsWith(Trimmed(text), "On Error ")) return true;
            if (IsEndLine(text)) return false;
        }
        return false;
    }, false);
}

bool Named_Header_Exists(vbide::CodeModule& module, long line) {
    try {
        for (long l = line + 1; l <= line + 18; ++l) {
            // The two lines below a border must exist, or the reads at l + 1 and l + 2 would pass
            // the module's end.
            if (l + 2 > module.CountOfLines()) return false;
            // a border, then the Name and Description fields; the fields are read only below a border
            const std::string_view first = Line(module, l);
            const std::string_view border = Trimmed(first);
            if ((StartsWith(border, "'---------") || StartsWith(border, "'*********")) &&
                StartsWithSpacesOut(Line(module, l + 1), "'name:") &&
                StartsWithSpacesOut(Line(module, l + 2), "'description:"))
                return true;
            if (IsEndLine(first)) return false;
        }
    } catch (...) {
        vb::RethrowFault();
    }
    return false;
}

bool Header_Exists(vbide::CodeModule& module, long startLine, long titleLine) {
    return Header_Exists(module, startLine, titleLine, settings::ReadHeaderStyle().CommentCharacter());
}

// Decides in three steps: a header with named fields, then a border between start and title, then
// a border further up. In the last two steps the first border or End line met settles the answer,
// so the header of the previous procedure isn't taken for this one.
bool Header_Exists(vbide::CodeModule& module, long startLine, long titleLine, std::string_view character) {
    return vb::PassedOn(kForm, "Header_Exists", [&] {
        // Nine repeats of the first character of the setting, so "=" gives "'=========". An empty
        // setting falls back to the asterisk.
        const std::string own = "'" + std::string(9, character.empty() ? '*' : character[0]);
        // 1 a border, 2 an End line, 0 neither; each line read once
        auto look = [&](long l) {
            const std::string_view t = Trimmed(Line(module, l));
            if (StartsWith(t, own) || StartsWith(t, "'---------") || StartsWith(t, "'*********")) return 1;
            return IsEndLine(t) ? 2 : 0;
        };
        if (Named_Header_Exists(module, startLine)) return true;
        // Skipped when the title is at most one line below the start. If the lines down to the
        // title hold neither a border nor an End line, the search goes on upwards.
        if (startLine + 1 < titleLine)
            for (long l = startLine + 1; l <= titleLine; ++l)
                if (const int seen = look(l)) return seen == 1;
        const long declarations = module.CountOfDeclarationLines();
        if (declarations == 0 && startLine == 1) return false;
        for (long l = std::min(startLine + 1, module.CountOfLines()); l >= 1; --l) {
            if (l < declarations) return false;
            if (const int seen = look(l)) return seen == 1;
        }
        return false;
    });
}

// Returns how many blank lines above `line` are surplus when one is kept: three give 2, one gives
// 0 and none gives -1. Process_CodeModule chooses how to place the header by the sign.
long Get_Back_Count(vbide::CodeModule& module, long line) {
    return vb::PassedOn(kForm, "Get_Back_Count", [&] {
        if (line == 1) return -1L;
        long blanks = 0;
        for (long l = line - 1; l >= 1 && Trimmed(Line(module, l)).empty(); --l) ++blanks;
        return blanks - 1;
    });
}

std::string Find_Parameter_String(vbide::CodeModule& module, long titleLine) {
    return Find_Parameter_String(module, titleLine, settings::ReadHeaderStyle().CommentCharacter());
}

// Turns the title's parameter list into the text of the Parameters field: takes what stands
// between the parentheses, drops the passing keywords and continuation marks, then wraps it.
// Without a "(" or with an empty list the text is "None".
std::string Find_Parameter_String(vbide::CodeModule& module, long titleLine, std::string_view character) {
    return vb::PassedOn(kForm, "Find_Parameter_String", [&] {
        const std::string text = JoinedTitle(module, titleLine, true);
        const std::size_t open = text.find('(');
        if (open == std::string::npos) return std::string("None");
        // The matching parenthesis is needed, as an array parameter such as "a() As Long" has a
        // ")" of its own. Without a match the rest of the text is taken.
        const std::size_t close = sourcetext::ClosingParenthesis(text, open);
        std::string list = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        list = vb::Replace(list, "ByVal ", "");
        list = vb::Replace(list, "ByRef ", "");
        list = Remove_Char(list, '_');
        // Starts a new comment line and puts its colon under the colon of the labels in
        // HeaderLines, so the two must change together.
        const std::string breakText = "\r'" + std::string(character) + "               :";
        std::string out;
        int commas = 0;
        for (char c : list) {
            out += c;
            // Breaks after each second comma: "a, b, c, d, e" is split after "b," and after "d,".
            if (c == ',' && ++commas % 2 == 0) out += breakText;
        }
        return vb::Trim(out).empty() ? std::string("None") : out;
    });
}

// Takes the type from the end of the joined title. "Function F(a As Long) As String" has its last
// "As" before String, so that word is returned. A title that ends in ")" gives "Nothing".
std::string Find_Procedure_Return_Type(vbide::CodeModule& module, long titleLine) {
    return vb::PassedOn(kForm, "Find_Procedure_Return_Type", [&] {
        const std::string text = vb::Trim(JoinedTitle(module, titleLine, false));
        if (text.empty() || text.back() == ')') return std::string("Nothing");
        const std::size_t as = text.rfind("As");
        // Three characters skip "As "; the length test keeps substr from throwing when the title
        // ends right after "As".
        if (as == std::string::npos || as + 3 > text.size()) return std::string("Nothing");
        return text.substr(as + 3);
    });
}

HeaderStyle HeaderStyle::Read() { return Read(settings::ReadHeaderStyle()); }

HeaderStyle HeaderStyle::Read(const settings::HeaderStyle& stored) {
    HeaderStyle style;
    style.indent = stored.Indent();
    style.character = stored.CommentCharacter();
    const long count = stored.BorderWidth();
    style.border = style.indent + "'";
    // The width counts repeats of the character setting: width 40 with "*" gives 40 stars after
    // the indent and the apostrophe. A width of 0 leaves only these two.
    for (long i = 0; i < count; ++i) style.border += style.character;
    style.spacers = settings::OptionFlag(settings::option::kBlankLinesInHeader);
    // The order of kHeaderFields must be the order in which HeaderLines asks for the fields;
    // HeaderStyle::kCalledFrom indexes the same vector.
    for (std::string_view option : settings::option::kHeaderFields)
        style.fields.push_back(settings::OptionFlag(option));
    style.dateFormat = settings::OptionText(settings::option::kDateFormat);
    style.lineAfter = stored.LineAfterHeader();
    return style;
}

// Builds the header without writing it. A value may hold line breaks of its own, as the text from
// Find_Parameter_String can, so one entry of the result can cover several code lines.
std::vector<std::string> HeaderLines(const HeaderStyle& style, std::string_view name, std::string_view parameters,
                                     std::string_view returns, std::string_view callers, std::string_view author) {
    const std::string& indent = style.indent;
    const std::string& k = style.character;
    // each line made in place: a header for every procedure of a module
    auto commented = [&](std::string_view a, std::string_view b) {
        std::string line;
        line.reserve(indent.size() + 1 + k.size() + a.size() + b.size());
        line += indent;
        line += '\'';
        line += k;
        line += a;
        line += b;
        return line;
    };
    const std::string spacer = commented(" ", "");
    std::vector<std::string> lines;
    // Enough for the largest header: two borders, nine fields, eight spacers and the line after
    // make 20.
    lines.reserve(22);
    lines.push_back(style.border);
    std::size_t next = 0;
    auto field = [&](std::string_view label, std::string_view value, bool spaced) {
        // next++ runs for a disabled field too; otherwise the later labels would read the wrong
        // flags. The calls below must keep the order of style.fields.
        if (!style.fields[next++]) return;
        lines.push_back(commented(label, value));
        if (spaced && style.spacers) lines.push_back(spacer);
    };
    field("  Name         : ", name, true);
    field("  Description  : ", "", true);
    field("  Parameters   : ", parameters, true);
    field("  Returns      : ", returns, true);
    field("  Called From  : ", callers, true);
    field("  Author       : ", author, true);
    // The date is formatted again only when the clock has moved on since the last header, so
    // headers made at the same moment share one text.
    if (const vb::Date now = vb::Now(); now.value != style.datedAt) {
        style.dated = vb::Format(now, style.dateFormat);
        style.datedAt = now.value;
    }
    field("  Date         : ", style.dated, true);
    field("  Note         : ", "", true);
    field("  History      : ", "", false);
    lines.push_back(style.border);
    if (style.lineAfter) lines.push_back(indent);
    return lines;
}

}  // namespace autocoder

// Takes the active code pane and its module as the form's targets. pane_ is set even if the pane
// gives no module; module_ changes only on success.
bool frmAutoCoder::Create_Objects() {
    return vb::PassedOn(kForm, "Create_Objects", [&] {
        if (auto pane = vbInstance ? vbInstance->ActiveCodePane() : nullptr) {
            pane_ = pane;
            if (auto module = pane->CodeModule()) {
                module_ = module;
                return true;
            }
        }
        forms::Refuse("No code window open!", forms::vbExclamation);
        return false;
    });
}

void frmAutoCoder::Progress(vbide::CodeModule& module, std::string_view name) {
    // The maximum is set anew before the value because the passes add lines, and a start line
    // beyond the old maximum wouldn't fit the bar.
    vb::Quietly([&] { prgProgress.SetMax(static_cast<double>(module.CountOfLines())); });
    vb::Quietly([&] { prgProgress.SetValue(static_cast<double>(module.ProcStartLine(name, kProc))); });
}

// True when the run has to read settings while it works on single procedures: with a custom error
// handler, or with headers that list their callers.
bool frmAutoCoder::ReadsSettingsForEachProcedure() {
    if (chkErrorHandlers.Value() == forms::vbChecked && StandardHandlerKey(cboErrors.Text()).empty()) return true;
    if (chkProcedureHeaders.Value() != forms::vbChecked) return false;
    // a value that does not convert is reported by the header pass, as it would be without this
    bool calledFrom = true;
    vb::Quietly([&] { calledFrom = settings::OptionFlag(settings::option::kFieldCalledFrom); });
    return calledFrom;
}

// Puts an error handler into each listed procedure that has none. Line numbers are asked for again
// by name in each round, because an inserted handler moves the procedures below it. An error ends
// the pass, but handlers already written stay.
void frmAutoCoder::Process_CodeModule_For_ErrorHandlers(std::shared_ptr<vbide::CodeModule>& module) {
    try {
        modVBIDEFunctions::CodeVBInstance = vbInstance;
        vbide::CodeModule& m = *module;
        auto component = m.Parent();
        if (component && component->Type() == vbide::vbext_ct_StdModule && modVBIDEFunctions::NeedsModuleNameConstant(m)) {
            try {
                // A count of 0 replaces nothing, so the constant is inserted. This happens before
                // the loop, whose line numbers then already allow for it.
                modVBIDEFunctions::ReplaceCodeLines(m, modVBIDEFunctions::DeclarationInsertLine(m), 0,
                                                    modVBIDEFunctions::ModuleNameConstantLine(m.Name()));
            } catch (const vb::Error& e) {
                if (e.Number == vbErrModuleReadOnly) StopReadOnly(m, true);
                throw;
            }
        }
        vb::Quietly([&] { prgProgress.SetMin(0); });
        const std::string type = cboErrors.Text();
        const std::string_view key = StandardHandlerKey(type);
        const std::string indent = modVBIDEFunctions::Set_Tabs();  // read once for every procedure's command
        methods_ = Methods(m);
        // a standard handler declares nothing: the header pass finds the same methods in the same order
        methodsKept_ = !key.empty();
        for (const std::string& name : methods_) {
            // the procedure's title line, as its member would give it, from the procedure table: the
            // members would be read again from the whole module after every handler put in
            long title = 0;
            // Skips names that are no procedure, such as a Declare, names whose title can't be
            // found and titles within the declarations.
            if (!m.HasProc(name, kProc) || !vb::Quietly([&] { title = m.ProcBodyLine(name, kProc); }) ||
                title <= m.CountOfDeclarationLines())
                continue;
            const long start = m.ProcStartLine(name, kProc);
            if (autocoder::Handler_Exists(m, start, m.ProcCountLines(name, kProc))) continue;
            if (!key.empty()) {
                try {
                    modVBIDEFunctions::Get_Name_Of_Current_Procedure(key, title, name, module, &indent);
                } catch (const vb::Error& e) {
                    if (e.Number == vbErrModuleReadOnly) StopReadOnly(m, true);
                    throw;
                }
            } else {
                // The custom handler is written through the active pane, not through `module`, so
                // that pane must show the module being processed. The selection on the title line
                // tells which procedure is meant.
                auto pane = vbInstance->ActiveCodePane();
                pane->SetSelection(title, 1, title, 2);
                auto paneModule = pane->CodeModule();
                auto selected = vbInstance->SelectedVBComponent();
                bool go = true;
                try {
                    go = modVBIDEFunctions::CreateCustomErrorHandlerOrRaise(*selected, *pane, paneModule, type);
                } catch (const vb::Error& e) {
                    if (e.Number == vbErrModuleReadOnly) StopReadOnly(m, true);
                    throw;
                }
                // A false result ends the whole pass, so later procedures get no handler.
                if (!go) return;
            }
            Progress(m, name);
        }
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        // Only the read-only error travels on to the caller, since further edits of that module
        // would fail as well. Other errors are reported here.
        if (e.Number == vbErrModuleReadOnly) {
            vb::AppendSource(e, kForm, "Process_CodeModule_For_ErrorHandlers");
            vb::Throw(e);
        }
        vb::AppendSource(e, kForm, "Process_CodeModule_For_ErrorHandlers");
        vb::ReportError(e);
    }
}

// Writes one header so that its first line becomes line + 1. The style and the caller search are
// made when first needed and kept for the rest of the pass; Process_CodeModule clears both before
// it starts.
bool frmAutoCoder::Create_Header(vbide::CodeModule& module, const settings::HeaderStyle& stored, std::string_view name,
                                 std::string_view parameters, std::string_view returns, long line) {
    return vb::PassedOn(kForm, "Create_Header", [&] {
        std::string author = txtName.Text();
        if (!author.empty()) author = vb::UCase(author.substr(0, 1)) + author.substr(1);
        userName_ = author;
        if (!headerStyle_) headerStyle_ = autocoder::HeaderStyle::Read(stored);
        std::string callers;
        if (headerStyle_->fields[autocoder::HeaderStyle::kCalledFrom]) {
            modVBIDEFunctions::CodeVBInstance = vbInstance;
            if (!callers_) {
                // The callers of this procedure and of every later one the pass heads, found before its
                // first header: the headers change only comment lines, which no search counts as a call.
                std::vector<std::string> waiting;
                // Starting at heading_ leaves out the methods already dealt with. The current one
                // is included, as its own header isn't written yet.
                for (std::size_t i = heading_; i < methods_.size(); ++i) {
                    bool heads = false;
                    // A method whose test fails is left out of the search and doesn't stop the
                    // header at hand.
                    vb::Quietly([&] { heads = Unheaded(module, methods_[i], stored.CommentCharacter()).has_value(); });
                    if (heads) waiting.push_back(methods_[i]);
                }
                callers_ = modVBIDEFunctions::CallersOf(module, waiting);
            }
            callers = modVBIDEFunctions::Get_Called_From_Text(module, line + 1, &*callers_);
        }
        const auto lines = autocoder::HeaderLines(*headerStyle_, name, parameters, returns, callers, author);
        try {
            modVBIDEFunctions::ReplaceCodeLines(module, line + 1, 0, modVBIDEFunctions::JoinCodeLines(lines));
        } catch (const vb::Error& e) {
            // A read-only module gets a warning and a new error text that names the component;
            // other errors pass unchanged.
            if (e.Number != vbErrModuleReadOnly) throw;
            const std::string component = module.Parent() ? module.Parent()->Name() : module.Name();
            ShowModuleReadOnlyWarning(component);
            throw vb::Error(vbErrModuleReadOnly, e.Source, ModuleReadOnlyText(component));
        }
        return true;
    });
}

// Heads each method that Unheaded accepts. Places are looked up afresh in each round, since a new
// header moves the code below it.
void frmAutoCoder::Process_CodeModule(std::shared_ptr<vbide::CodeModule>& module) {
    headerStyle_.reset();
    callers_.reset();
    try {
        vbide::CodeModule& m = *module;
        vb::Quietly([&] { prgProgress.SetMin(0); });
        const settings::HeaderStyle stored = settings::ReadHeaderStyle();
        const std::string& character = stored.CommentCharacter();
        // The list left by the handler pass is used once; the exchange clears the flag, so a later
        // run reads the members again.
        if (!std::exchange(methodsKept_, false)) methods_ = Methods(m);
        // heading_ is a member and not a local because Create_Header starts its caller search from
        // it.
        for (heading_ = 0; heading_ < methods_.size(); ++heading_) {
            const std::string& name = methods_[heading_];
            const std::optional<HeaderPlace> place = Unheaded(m, name, character);
            if (!place) continue;
            const long start = place->start, title = place->title;
            // Parameters, blank count and return type are read before any edit, while `start` and
            // `title` are still right.
            const std::string parameters = autocoder::Find_Parameter_String(m, title, character);
            const long k = autocoder::Get_Back_Count(m, start);
            const std::string returns = autocoder::Find_Procedure_Return_Type(m, title);
            long at = start;  // the line the header's first line takes
            if (k > 0) {
                modVBIDEFunctions::ReplaceCodeLines(m, start - k - 1, k, std::nullopt);
                at = start - k;
            } else if (k < 0) {
                // no blank line above: the header goes above the procedure's first line that is not blank
                while (at < title && Trimmed(Line(m, at)).empty()) ++at;
            }
            // Create_Header inserts below the line it is given, hence at - 1.
            Create_Header(m, stored, name, parameters, returns, at - 1);
            Progress(m, name);
        }
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == vbErrModuleReadOnly) {
            vb::AppendSource(e, kForm, "Process_CodeModule_For_Headers");
            vb::Throw(e);
        }
        vb::AppendSource(e, kForm, "Process_CodeModule");
        vb::ReportError(e);
    }
}
