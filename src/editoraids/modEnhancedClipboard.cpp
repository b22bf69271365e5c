#include "editoraids/modEnhancedClipboard.h"

#include <memory>

#include "platform/forms/User.h"
#include "platform/os/System.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "settings/Options.h"

namespace modEnhancedClipboard {
namespace {

constexpr std::string_view kModule = "modEnhancedClipboard";
constexpr long kReadOnly = 40198;
const std::string kCrLf = "\r\n";

// The add-in's own clipboard beside the system's: its text lives while the add-in is loaded (a
// disconnection keeps it, as the library stays loaded), and is never stored.
std::string& Gathered() {
    static std::string text;
    return text;
}

bool OptionOn(std::string_view name) { return vb::CLng(settings::OptionText(name, "1")) == 1; }

bool Blank(std::string_view text) { return vb::Trim(text).empty(); }

std::shared_ptr<vbide::CodeModule> SelectedModule(vbide::VBE& vbe) {
    std::shared_ptr<vbide::CodeModule> module;
    vb::Quietly([&] {
        if (auto component = vbe.SelectedVBComponent()) module = component->CodeModule();
    });
    return module;
}

struct Selection {
    long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
};
Selection SelectionOf(vbide::CodeModule& module) {
    Selection s;
    module.CodePane()->GetSelection(s.startLine, s.startColumn, s.endLine, s.endColumn);
    return s;
}

}  // namespace

const std::string& EnhancedClipboardText() { return Gathered(); }

void EnhancedClipboardCopy(const std::string& text) {
    vb::Reported(kModule, "EnhancedClipboardCopy", [&] {
        const bool blankLine = OptionOn(kAddBlankLineOnCopy);
        std::string& gathered = Gathered();
        if (Blank(gathered)) gathered = (blankLine ? kCrLf : std::string{}) + text;
        else gathered += (blankLine ? kCrLf + kCrLf : kCrLf) + text;
        os::NoteTextKept();
    });
}

void EnhancedClipboardClear() { Gathered().clear(); }

void EnhancedClipboardPaste(vbide::CodeModule* module) {
    std::string name;
    try {
        if (Blank(Gathered())) return;
        if (!module) {
            forms::Refuse("You need to open a code window!", forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        vb::Quietly([&] { name = module->Parent()->Name(); });
        const Selection s = SelectionOf(*module);
        const std::string& text = Gathered();
        if (s.startColumn == 0 || s.startLine > module->CountOfLines()) {
            // Before the line, or as the first lines of a module without that line.
            module->InsertLines(std::min(s.startLine, module->CountOfLines() + 1), text);
        } else {
            const std::string line = module->Lines(s.startLine, 1);
            // The gathered text is whole lines (Copy and Copy Procedure take whole lines): at the start of
            // a line they go in as lines, and the last of them ends before the caret's line instead of
            // joining it ("Public QuantityOnHand As LongEnd Sub").
            const bool ended = !text.empty() && (text.back() == '\n' || text.back() == '\r');
            const std::string lineBreak = s.startColumn == 1 && !ended && !line.empty() ? kCrLf : std::string{};
            module->ReplaceLine(s.startLine,
                                vb::Left(line, s.startColumn - 1) + text + lineBreak + vb::Mid(line, s.startColumn));
        }
        if (OptionOn(kClearOnPaste)) EnhancedClipboardClear();
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == kReadOnly) {
            forms::Refuse("Either the file " + name + " is readonly or it's checked in within Source Code control.",
                          forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        vb::AppendSource(e, kModule, "EnhancedClipboardPaste");
        vb::ReportError(e);
    }
}

void CopySelectedLines(vbide::VBE& vbe) {
    auto module = SelectedModule(vbe);
    if (!module) return;
    vb::Quietly([&] {
        const Selection s = SelectionOf(*module);
        if (s.startLine == s.endLine && s.startColumn == s.endColumn) return;
        EnhancedClipboardCopy(module->Lines(s.startLine, s.endLine - s.startLine + 1));
    });
}

void CopyProcedureAtCaret(vbide::VBE& vbe) {
    auto module = SelectedModule(vbe);
    if (!module) return;
    vb::Quietly([&] {
        const Selection s = SelectionOf(*module);
        // The kind the line's procedure has: a property's Get, Let or Set as well as a Sub or Function.
        long kind = 0;
        const std::string name = module->ProcOfLine(s.startLine, kind);
        if (Blank(name)) return;
        std::string text = module->Lines(module->ProcStartLine(name, kind), module->ProcCountLines(name, kind));
        if (vb::Left(text, 2) == kCrLf) text = text.substr(2);
        EnhancedClipboardCopy(text);
    });
}

void PasteIntoSelectedComponent(vbide::VBE& vbe) {
    auto module = SelectedModule(vbe);
    EnhancedClipboardPaste(module.get());
}

}  // namespace modEnhancedClipboard
