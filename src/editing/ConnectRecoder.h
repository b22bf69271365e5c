// The click handlers of the add-in's re-coder entries: the code-window popup items, the Add-Ins menu
// items and the toolbar buttons of the eighteen code-window commands, and the commands' hot keys.
//
// The host creates the command bar controls and, for each, the event member named in the table; its
// Click calls RecoderEntryClick with the member (or its name) and the add-in's own IDE reference. A
// handler does nothing of its own beyond calling the dispatcher, except the four guarded popup items of
// the standard error handlers, which first make sure the code at the cursor has no handler yet.
#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace vbide {
class VBE;
}

namespace ConnectRecoder {

// How a handler treats the errors that reach it.
enum class HandlerForm {
    IgnoreErrors,  // every error dropped, nothing shown
    ReportErrors,  // shown on the error form with ".Connect.<member>_Click" added to the source
    Guarded,       // as ReportErrors, after the handler pre-check at the cursor
};

struct RecoderEntry {
    std::string_view member;      // the Connect event member, e.g. "evtCode_ShowErrorCode"
    std::string_view commandKey;  // the dispatcher's key
    HandlerForm form;
};

// The 54 entries: for each command its popup item, its Add-Ins menu item and its toolbar button.
const std::array<RecoderEntry, 54>& RecoderEntries();
// The entry of an event member (exact name), or null.
const RecoderEntry* FindRecoderEntry(std::string_view member);

// The Click of an entry: sets CodeVBInstance to vbInstance (Connect.vbInstance) and calls the
// dispatcher at the cursor with the entry's key.
void RecoderEntryClick(const RecoderEntry& entry, const std::shared_ptr<vbide::VBE>& vbInstance);
// The same by member name; false when the name is not one of the 54.
bool RecoderEntryClick(std::string_view member, const std::shared_ptr<vbide::VBE>& vbInstance);

// The command key of a re-coder hot key's tool stem, or "" when the stem is not one of the eighteen.
std::string_view RecoderKeyOfHotKeyStem(std::string_view stem);
// The hot key of a re-coder command: CodeVBInstance = vbInstance (the connection's VBInstance), the
// dispatcher at the cursor; the read-only refusal it passes on is shown as its warning, every other
// error is dropped.
void RecoderHotKey(std::string_view commandKey, const std::shared_ptr<vbide::VBE>& vbInstance);

}  // namespace ConnectRecoder
