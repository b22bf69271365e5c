/*
 * Expands the word at the caret into its stored code. Complete_Word drives it: it reads the
 * caret's line, cuts out the word, looks it up in the list read from the settings and fills the
 * placeholders in the code. Only then does it work out and write the new line, since the filled-in
 * values decide where the caret lands. The helpers for finding the word, looking it up and
 * expanding it work on text alone, without touching the module. Load_Words also fills the setup
 * dialog's grid, which relies on its row layout.
 */
#include "editoraids/modWordComplete.h"

#include "editing/modVBIDEFunctionsErrorHandlers.h"
#include "codereaders/modFormProperties.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/User.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace modWordComplete {

namespace {

constexpr long kInvalidCall = 5;
constexpr long kReadOnly = 40198;
const std::string kCrLf = "\r\n";

// A step whose invalid-call error (5) is passed over, as the engine goes on with its next step; any
// other error ends the run.
template <class F>
void SkipInvalidCall(F&& step) {
    try {
        step();
    } catch (const vb::Error& e) {
        if (e.Number != kInvalidCall) throw;
    }
}

// The value is a function so that it is worked out only when the placeholder occurs in the code; a
// project or user name not asked for is not looked up.
void ReplaceIfPresent(std::string& code, std::string_view placeholder, const std::function<std::string()>& value) {
    if (code.find(placeholder) == std::string::npos) return;
    code = vb::Replace(code, placeholder, value());
}

}  // namespace

const std::vector<std::string>& FormPropertyNames() { return modFormProperties::FormPropertyNames(); }

std::pair<std::string, long> WordAtCaret(const std::string& text, long caret) {
    // Only the space separates words (a tab, a bracket or a dot before the word belongs to it), and
    // the character just right of the caret is taken with it.
    const std::string head = vb::RTrim(vb::Left(text, caret < 0 ? 0 : caret));
    // The last space's position is also the number of characters before the word, which Expand
    // needs. "    do" with the caret at column 7 gives "do" and 4; without a space the word starts
    // the line and the number is 0.
    const long start = vb::InStrRev(head, " ");
    return {vb::Mid(head, start + 1), start};
}

// The first match wins, letter case ignored. The pointer goes into the caller's list, so that list
// must outlive it.
const std::pair<std::string, std::string>* FindWord(const WordList& words, std::string_view word) {
    const std::string wanted = vb::LCase(word);
    for (const auto& entry : words)
        if (vb::LCase(entry.first) == wanted) return &entry;
    return nullptr;
}

// For "  do" with wordStart 2, wordLength 2 and a code of "Do", the cursor mark, a line break and
// "Loop", the result is the lines "  Do" and "  Loop". The mark is the third character, so the
// column is 3 + 2 = 5, just behind "Do".
Expansion Expand(const std::string& text, long wordStart, long wordLength, std::string code) {
    Expansion result;
    result.found = true;
    const auto lines = vb::Split(code, kCrLf);
    if (lines.size() > 1) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const long at = vb::InStr(lines[k], kCursorPosition);
            if (at == 0) continue;
            // The IDE shows a tab as four columns.
            const long tabs = std::max(0L, modVBIDEFunctions::CountOccurrences(lines[k], "\t"));
            result.lineOffset = static_cast<long>(k);
            // The tab itself is already counted as one character, hence 3 more for each: a mark at
            // position 2, behind one tab, gives column 5.
            result.column = at + 3 * tabs;
            break;
        }
    } else {
        result.column = vb::InStr(code, kCursorPosition);
    }
    // Only after the position is taken. Every mark is removed, though the first one alone places
    // the caret.
    code = vb::Replace(code, kCursorPosition, "");
    std::string line = vb::Left(text, wordStart) + code + vb::Mid(text, wordStart + wordLength + 1);
    // Every further line of the code starts at the word's column.
    result.line = vb::Replace(line, kCrLf, kCrLf + vb::Space(wordStart));
    result.column += wordStart;
    return result;
}

WordList Load_Words(forms::MSFlexGrid* grid) {
    WordList words;
    vb::Reported("modWordComplete", "Load_Words", [&] {
        words = vb::GetAllSettings(globals::AppName, kWordList);
        if (!grid || words.empty()) return;
        const long n = static_cast<long>(words.size());
        grid->SetRows(n + 2);
        for (long k = 1; k <= n; ++k) {
            grid->SetTextMatrix(k, 0, words[static_cast<std::size_t>(k - 1)].first);
            grid->SetTextMatrix(k, 1, words[static_cast<std::size_t>(k - 1)].second);
        }
        grid->SetRow(n + 1);
        grid->SetCol(0);
    });
    return words;
}

void Complete_Word() {
    std::shared_ptr<vbide::CodePane> pane;
    std::shared_ptr<vbide::CodeModule> module;
    try {
        pane = globals::VBEInstance ? globals::VBEInstance->ActiveCodePane() : nullptr;
        if (!pane) {
            forms::Refuse("You need to open a code window!", forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        module = pane->CodeModule();
        long line = 0, column = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(line, column, endLine, endColumn);
        std::string text;
        SkipInvalidCall([&] { text = module->Lines(line, 1); });
        const auto [word, start] = WordAtCaret(text, column);

        const WordList words = Load_Words();
        if (words.empty()) {
            forms::NothingToDo("Word Complete's list of words is empty: add them with Word Complete Setup");
            return;
        }
        const auto* entry = FindWord(words, word);
        if (!entry) {
            forms::NothingToDo(word.empty() ? "Word Complete expands the word typed at the caret: there is none"
                                            : "the word at the caret, \"" + word +
                                                  "\", is not in Word Complete's list, which Word Complete Setup shows");
            return;
        }
        std::string code = entry->second;

        // The placeholders, in this order. Those of the code and of the component come from the active
        // code pane's module: that is the code the word was typed into.
        auto component = module->Parent();
        // Looks at line when it is called, so the placeholders that use it must come before the
        // module-name step, which can move line down.
        auto procedureOfLine = [&] {
            long kind = 0;
            std::string name;
            SkipInvalidCall([&] { name = module->ProcOfLine(line, kind); });
            return name;
        };
        // Each of these placeholders has its own guard: one that fails with error 5 stays in the
        // code as written, and the others are still filled.
        SkipInvalidCall([&] {
            ReplaceIfPresent(code, "<Project Name>", [&] { return globals::VBEInstance->ActiveVBProject()->Name(); });
        });
        SkipInvalidCall([&] { ReplaceIfPresent(code, "<Username>", [] { return modGeneral::GetCurrentUser(); }); });
        SkipInvalidCall([&] {
            ReplaceIfPresent(code, "<Date>", [] {
                return vb::Format(vb::Now(), settings::OptionText(settings::option::kDateFormat, "dd mmm yyyy"));
            });
        });
        SkipInvalidCall([&] { ReplaceIfPresent(code, "<Time>", [] { return vb::Format(vb::Now(), "hh:nn"); }); });
        SkipInvalidCall([&] {
            ReplaceIfPresent(code, "<Current Control>",
                             [&] { return modVBIDEFunctions::GetControlNameFromControlEventName(procedureOfLine()); });
        });
        SkipInvalidCall([&] { ReplaceIfPresent(code, "<Procedure Name>", procedureOfLine); });
        SkipInvalidCall([&] {
            if (code.find("<Module Name>") == std::string::npos) return;
            // A standard module has no Me, so it gets the constant instead, which may first have
            // to be added to its declarations.
            if (component->Type() != vbide::vbext_ct_StdModule) {
                code = vb::Replace(code, "<Module Name>", "TypeName(Me)");
                return;
            }
            code = vb::Replace(code, "<Module Name>", "VB_MODULE_NAME");
            const long constantLine = modVBIDEFunctions::DeclarationInsertLine(*module);
            // The caret line moves down only when the constant went in above it.
            if (modVBIDEFunctions::Ensure_VB_Module_Name_Is_Defined(*module) && constantLine <= line) ++line;
        });
        SkipInvalidCall([&] {
            if (vb::CLng(settings::OptionText(kUseFormProperties, "0")) == 0) return;
            for (const auto& name : FormPropertyNames()) {
                const std::string placeholder = "<" + name + ">";
                // A property is read only when its placeholder is used. One guard covers the whole
                // loop, so an error 5 on one property leaves the later ones unfilled.
                if (code.find(placeholder) == std::string::npos) continue;
                code = vb::Replace(code, placeholder, component->Properties().Item(name).Value);
            }
        });

        const Expansion expansion = Expand(text, start, vb::Len(word), code);
        module->ReplaceLine(line, expansion.line);
        const long caretLine = line + expansion.lineOffset;
        SkipInvalidCall([&] { pane->SetSelection(caretLine, expansion.column, caretLine, expansion.column); });
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == kInvalidCall) return;
        if (e.Number == kReadOnly) {
            std::string name;
            vb::Quietly([&] { name = module->Parent()->Name(); });
            forms::Refuse("Either the file " + name + " is readonly or it's checked in within Source Code control.",
                          forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        vb::AppendSource(e, "modWordComplete", "Complete_Word");
        vb::ReportError(e);
    }
}

}  // namespace modWordComplete

namespace modVBIDEFunctions {

// "cmdSave_Click" has its first underscore at 8, so the result is the 7 characters "cmdSave". A
// blank name, or one without an underscore, gives an empty string, and <Current Control> then
// vanishes from the code.
std::string GetControlNameFromControlEventName(std::string_view procedureName) {
    return vb::Reported("modVBIDEFunctions", "GetControlNameFromControlEventName", [&] {
        if (vb::Trim(procedureName).empty()) return std::string{};
        const long at = vb::InStr(procedureName, "_");
        return at == 0 ? std::string{} : vb::Left(procedureName, at - 1);
    });
}

}  // namespace modVBIDEFunctions
