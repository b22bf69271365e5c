/*
 * Runs the code-editing commands that menus, toolbars and hot keys start. A click is looked up by
 * member name in kEntries, which gives the command key and the way errors are treated, while a hot
 * key's stem is turned into a command key through kHotKeys. Both routes first refuse to work
 * without a code window and then meet in CallDispatcher, which sets the shared CodeVBInstance
 * before it calls the dispatcher.
 */
#include "editing/ConnectRecoder.h"

#include <string>

#include "editing/modVBIDEFunctionsErrorHandlers.h"
#include "editing/modVBIDEFunctionsRecoder.h"
#include "codereaders/IdeObjects.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/VBE.h"
#include "settings/OptionNames.h"

namespace ConnectRecoder {

namespace {

namespace K = modVBIDEFunctions::RecoderKey;
// Short names that keep the table below to one line per entry: A drops errors, B reports them, and
// C reports them too but first checks for an existing handler.
constexpr HandlerForm A = HandlerForm::IgnoreErrors;
constexpr HandlerForm B = HandlerForm::ReportErrors;
constexpr HandlerForm C = HandlerForm::Guarded;

// Each command has three members, an evtCode one, a menu one and a toolbar one, and 18 commands
// make 54. The form belongs to the member, not to the command: BlankError has C, B and A. Member
// names do not always follow the key, as evtCode_MakeSelectionLCase with LowerCase shows, so the
// link has to be written out. The size is stated again in RecoderEntries and must change with it.
constexpr std::array<RecoderEntry, 54> kEntries{{
    {"evtCode_ProcedureHeader", K::ProcedureHeader, A},
    {"VizaRizirur_ProcedureHeader_MenuHandler", K::ProcedureHeader, B},
    {"VizaRizirur_ProcedureHeader_ToolBarHandler", K::ProcedureHeader, B},
    {"evtCode_ShowErrorCode", K::ShowError, C},
    {"VizaRizirur_ShowError_MenuHandler", K::ShowError, A},
    {"VizaRizirur_ShowError_ToolBarHandler", K::ShowError, A},
    {"evtCode_RaiseErrorCode", K::RaiseError, C},
    {"VizaRizirur_RaiseError_MenuHandler", K::RaiseError, A},
    {"VizaRizirur_RaiseError_ToolBarHandler", K::RaiseError, A},
    {"evtCode_NextErrorCode", K::NextError, C},
    {"VizaRizirur_NextError_MenuHandler", K::NextError, B},
    {"VizaRizirur_NextError_ToolBarHandler", K::NextError, B},
    {"evtCode_BlankErrorCode", K::BlankError, C},
    {"VizaRizirur_BlankError_MenuHandler", K::BlankError, B},
    {"VizaRizirur_BlankError_ToolBarHandler", K::BlankError, A},
    {"evtCode_5LineComment", K::FiveLineComment, A},
    {"VizaRizirur_5LineComment_MenuHandler", K::FiveLineComment, B},
    {"VizaRizirur_5LineComment_ToolBarHandler", K::FiveLineComment, B},
    {"evtCode_3LineComment", K::ThreeLineComment, A},
    {"VizaRizirur_3LineComment_MenuHandler", K::ThreeLineComment, B},
    {"VizaRizirur_3LineComment_ToolBarHandler", K::ThreeLineComment, B},
    {"evtCode_CommentBlock", K::CommentBlock, A},
    {"VizaRizirur_CommentBlock_MenuHandler", K::CommentBlock, A},
    {"VizaRizirur_CommentBlock_ToolBarHandler", K::CommentBlock, B},
    {"evtCode_UncommentBlock", K::UncommentBlock, A},
    {"VizaRizirur_UncommentBlock_MenuHandler", K::UncommentBlock, A},
    {"VizaRizirur_UncommentBlock_ToolBarHandler", K::UncommentBlock, A},
    {"evtCode_MakeSelectionLCase", K::LowerCase, A},
    {"VizaRizirur_LowerCase_MenuHandler", K::LowerCase, B},
    {"VizaRizirur_LowerCase_ToolBarHandler", K::LowerCase, B},
    {"evtCode_MakeSelectionUCase", K::UpperCase, A},
    {"VizaRizirur_UpperCase_MenuHandler", K::UpperCase, A},
    {"VizaRizirur_UpperCase_ToolBarHandler", K::UpperCase, A},
    {"evtCode_MakeSelectionProperCase", K::ProperCase, A},
    {"VizaRizirur_ProperCase_MenuHandler", K::ProperCase, A},
    {"VizaRizirur_ProperCase_ToolBarHandler", K::ProperCase, A},
    {"evtCode_Auto_With", K::AutoWith, A},
    {"VizaRizirur_AutoWith_MenuHandler", K::AutoWith, A},
    {"VizaRizirur_AutoWith_ToolBarHandler", K::AutoWith, A},
    {"evtCode_Sort_Lines", K::SortLines, A},
    {"VizaRizirur_SortLines_MenuHandler", K::SortLines, A},
    {"VizaRizirur_SortLines_ToolBarHandler", K::SortLines, A},
    {"evtCode_Add_Line_Numbers", K::AddLineNumbers, A},
    {"VizaRizirur_AddLineNumbers_MenuHandler", K::AddLineNumbers, A},
    {"VizaRizirur_AddLineNumbers_ToolBarHandler", K::AddLineNumbers, A},
    {"evtCode_Remove_Line_Numbers", K::RemoveLineNumbers, A},
    {"VizaRizirur_RemoveLineNumbers_MenuHandler", K::RemoveLineNumbers, A},
    {"VizaRizirur_RemoveLineNumbers_ToolBarHandler", K::RemoveLineNumbers, A},
    {"evtCode_LineSplitter", K::SplitLine, A},
    {"VizaRizirur_SplitLine_MenuHandler", K::SplitLine, A},
    {"VizaRizirur_SplitLine_ToolBarHandler", K::SplitLine, A},
    {"evtCode_JoinLines", K::JoinLines, A},
    {"VizaRizirur_JoinLines_MenuHandler", K::JoinLines, B},
    {"VizaRizirur_JoinLines_ToolBarHandler", K::JoinLines, B},
}};

// Pairs the stem of a hot key's option name with the command it starts.
struct HotKey {
    std::string_view stem;
    std::string_view key;
};
// One row for each of the 18 commands in kEntries. A new command needs a row here as well, or its
// stem yields an empty key.
constexpr std::array<HotKey, 18> kHotKeys{{
    {settings::code::kProcedureHeader, K::ProcedureHeader},
    {settings::code::kShowError, K::ShowError},
    {settings::code::kRaiseError, K::RaiseError},
    {settings::code::kNextError, K::NextError},
    {settings::code::kBlankError, K::BlankError},
    {settings::code::k5LineComment, K::FiveLineComment},
    {settings::code::k3LineComment, K::ThreeLineComment},
    {settings::code::kCommentBlock, K::CommentBlock},
    {settings::code::kUncommentBlock, K::UncommentBlock},
    {settings::code::kLowerCase, K::LowerCase},
    {settings::code::kUpperCase, K::UpperCase},
    {settings::code::kProperCase, K::ProperCase},
    {settings::code::kAutoWith, K::AutoWith},
    {settings::code::kSortLines, K::SortLines},
    {settings::code::kRemoveLineNumbers, K::RemoveLineNumbers},
    {settings::code::kAddLineNumbers, K::AddLineNumbers},
    {settings::code::kSplitLine, K::SplitLine},
    {settings::code::kJoinLines, K::JoinLines},
}};

void CallDispatcher(std::string_view key, const std::shared_ptr<vbide::VBE>& vbInstance) {
    // The instance is set before the call because the editing commands take the IDE from this
    // shared variable and not from a parameter.
    modVBIDEFunctions::CodeVBInstance = vbInstance;
    std::shared_ptr<vbide::CodeModule> module;
    modVBIDEFunctions::Get_Name_Of_Current_Procedure(key, -1, "", module);
}

// A command on the code window with none open is refused, as Word Complete refuses it: it would
// otherwise end in error 91 of the dispatcher, or do nothing at all.
bool RefusedWithoutCodeWindow(const std::shared_ptr<vbide::VBE>& vbInstance) {
    // the command points the code-editing commands at the IDE, as the dispatcher does, refused or not
    modVBIDEFunctions::CodeVBInstance = vbInstance;
    // A missing IDE counts the same as an IDE without a code pane, so callers need no null test of
    // their own.
    if (vbInstance && vbInstance->ActiveCodePane()) return false;
    // Quietly keeps a failure of the message itself from escaping; the command is refused either
    // way.
    vb::Quietly([] { forms::Refuse("You need to open a code window!", forms::vbOKOnly + forms::vbExclamation); });
    return true;
}

// The guarded items' pre-check: true when the code below the cursor already has a handler.
bool HandlerAtCursor(const std::shared_ptr<vbide::VBE>& vbInstance) {
    // Each link from the IDE to the pane, the module and the module's own pane can be absent, so
    // each one passes through Require before it is used.
    vbide::CodePane& active = codereaders::Require(codereaders::Require(vbInstance).ActiveCodePane());
    vbide::CodeModule& module = codereaders::Require(active.CodeModule());
    long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    codereaders::Require(module.CodePane()).GetSelection(startLine, startColumn, endLine, endColumn);
    // Only the line where the selection starts matters; the other three values are there because
    // GetSelection fills all four.
    return modVBIDEFunctions::Handler_Exists(module, startLine);
}

}  // namespace

const std::array<RecoderEntry, 54>& RecoderEntries() { return kEntries; }

// Compares the whole name, case included. The pointer leads into the constant table, so it stays
// valid and must not be deleted; null means the name is unknown.
const RecoderEntry* FindRecoderEntry(std::string_view member) {
    for (const RecoderEntry& e : kEntries)
        if (e.member == member) return &e;
    return nullptr;
}

void RecoderEntryClick(const RecoderEntry& entry, const std::shared_ptr<vbide::VBE>& vbInstance) {
    // Comes before the split by form, so that even an entry that ignores errors tells the user why
    // nothing happens.
    if (RefusedWithoutCodeWindow(vbInstance)) return;
    if (entry.form == HandlerForm::IgnoreErrors) {
        vb::Quietly([&] { CallDispatcher(entry.commandKey, vbInstance); });
        return;
    }
    // The report names the handler as the member plus "_Click", for example
    // "evtCode_ShowErrorCode_Click".
    vb::Reported("Connect", std::string(entry.member) + "_Click", [&] {
        // The check stands inside Reported so that its own failures are reported too. When a
        // handler is found, the click ends without a message and the code stays as it is.
        if (entry.form == HandlerForm::Guarded && HandlerAtCursor(vbInstance)) return;
        CallDispatcher(entry.commandKey, vbInstance);
    });
}

// The result tells whether the member is known, not whether the command ran: a click refused for
// want of a code window still gives true.
bool RecoderEntryClick(std::string_view member, const std::shared_ptr<vbide::VBE>& vbInstance) {
    const RecoderEntry* entry = FindRecoderEntry(member);
    if (!entry) return false;
    RecoderEntryClick(*entry, vbInstance);
    return true;
}

// An unknown stem gives an empty key, which the caller can test for.
std::string_view RecoderKeyOfHotKeyStem(std::string_view stem) {
    for (const HotKey& h : kHotKeys)
        if (h.stem == stem) return h.key;
    return {};
}

namespace {
// The one error number that RecoderHotKey shows to the user.
constexpr long kReadOnlyModule = 40198;
}  // namespace

// Takes a command key and not an entry, so no form applies: the check for an existing handler that
// guarded entries make is not made on this route.
void RecoderHotKey(std::string_view commandKey, const std::shared_ptr<vbide::VBE>& vbInstance) {
    if (RefusedWithoutCodeWindow(vbInstance)) return;
    try {
        // Called without Quietly or Reported, because the catch below has to see the error number
        // to decide what is shown.
        CallDispatcher(commandKey, vbInstance);
    } catch (const vb::Error& e) {
        // A module that may not be changed is told, as the menus tell it; anything else is dropped.
        if (e.Number == kReadOnlyModule)
            vb::Quietly([&] { forms::Refuse(e.Description, forms::vbOKOnly + forms::vbExclamation); });
    }
}

}  // namespace ConnectRecoder
