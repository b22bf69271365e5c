// The click handlers of the code-window entries and of the re-coder commands' Add-Ins menu items and
// toolbar buttons. The re-coder entries go to the re-coder dispatcher; the custom error items, List My
// Callers and the enhanced clipboard go to their tools' entry points (ToolEntryPoints):
//   "CreateCustomErrorHandler"  text = the clicked caption (the handler's name)
//   "ListMyCallers"
//   "EnhancedClipboardCopy", "EnhancedClipboardCopyProcedure", "EnhancedClipboardClear",
//   "EnhancedClipboardPaste"
#include "editing/ConnectRecoder.h"
#include "host/Connect.h"
#include "host/ToolEntryPoints.h"
#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"

namespace {

// The items of the code window's popup work on the code window: with none open, the click is refused as
// Word Complete refuses it.
bool RefusedWithoutCodeWindow(const std::shared_ptr<vbide::VBE>& vbe) {
    if (vbe && vbe->ActiveCodePane()) return false;
    vb::Quietly([] { forms::Refuse("You need to open a code window!", forms::vbOKOnly + forms::vbExclamation); });
    return true;
}

void RunTool(std::string_view tool, const std::shared_ptr<vbide::VBE>& vbe, std::string text = {}) {
    if (RefusedWithoutCodeWindow(vbe)) return;
    host::tools::Launch launch;
    launch.vbe = vbe;
    launch.text = std::move(text);
    vb::Quietly([&] { host::tools::Run(tool, launch); });
}

}  // namespace

#define QP_RECODER(member)                                                                \
    void Connect::member##_Click(const ControlRef&, bool&, bool&) {                       \
        ConnectRecoder::RecoderEntryClick(#member, vbInstance);                           \
    }
QP_RECODER(evtCode_ProcedureHeader)
QP_RECODER(evtCode_ShowErrorCode)
QP_RECODER(evtCode_RaiseErrorCode)
QP_RECODER(evtCode_NextErrorCode)
QP_RECODER(evtCode_BlankErrorCode)
QP_RECODER(evtCode_5LineComment)
QP_RECODER(evtCode_3LineComment)
QP_RECODER(evtCode_CommentBlock)
QP_RECODER(evtCode_UncommentBlock)
QP_RECODER(evtCode_MakeSelectionUCase)
QP_RECODER(evtCode_MakeSelectionLCase)
QP_RECODER(evtCode_MakeSelectionProperCase)
QP_RECODER(evtCode_LineSplitter)
QP_RECODER(evtCode_JoinLines)
QP_RECODER(evtCode_Auto_With)
QP_RECODER(evtCode_Sort_Lines)
QP_RECODER(evtCode_Remove_Line_Numbers)
QP_RECODER(evtCode_Add_Line_Numbers)
#define QP_RECODER_PAIR(command) QP_RECODER(VizaRizirur_##command##_ToolBarHandler) QP_RECODER(VizaRizirur_##command##_MenuHandler)
QP_RECODER_PAIR(ProcedureHeader)
QP_RECODER_PAIR(ShowError)
QP_RECODER_PAIR(RaiseError)
QP_RECODER_PAIR(NextError)
QP_RECODER_PAIR(BlankError)
QP_RECODER_PAIR(5LineComment)
QP_RECODER_PAIR(3LineComment)
QP_RECODER_PAIR(CommentBlock)
QP_RECODER_PAIR(UncommentBlock)
QP_RECODER_PAIR(LowerCase)
QP_RECODER_PAIR(UpperCase)
QP_RECODER_PAIR(ProperCase)
QP_RECODER_PAIR(SortLines)
QP_RECODER_PAIR(AutoWith)
QP_RECODER_PAIR(AddLineNumbers)
QP_RECODER_PAIR(RemoveLineNumbers)
QP_RECODER_PAIR(SplitLine)
QP_RECODER_PAIR(JoinLines)
#undef QP_RECODER_PAIR
#undef QP_RECODER

#define QP_CUSTOM_ERROR(n)                                                                     \
    void Connect::evtCode_CustomError##n##_Click(const ControlRef& ctrl, bool&, bool&) {       \
        std::string caption;                                                                   \
        vb::Quietly([&] { caption = ctrl->Caption(); });                                      \
        RunTool("CreateCustomErrorHandler", vbInstance, caption);                              \
    }
QP_CUSTOM_ERROR(1)
QP_CUSTOM_ERROR(2)
QP_CUSTOM_ERROR(3)
QP_CUSTOM_ERROR(4)
QP_CUSTOM_ERROR(5)
QP_CUSTOM_ERROR(6)
QP_CUSTOM_ERROR(7)
QP_CUSTOM_ERROR(8)
QP_CUSTOM_ERROR(9)
QP_CUSTOM_ERROR(10)
QP_CUSTOM_ERROR(11)
QP_CUSTOM_ERROR(12)
#undef QP_CUSTOM_ERROR

void Connect::evtListMyCallers_Click(const ControlRef&, bool&, bool&) { RunTool("ListMyCallers", vbInstance); }
void Connect::evtEnhancedClipboard_Copy_Click(const ControlRef&, bool&, bool&) {
    RunTool("EnhancedClipboardCopy", vbInstance);
}
void Connect::evtEnhancedClipboard_CopyProcedure_Click(const ControlRef&, bool&, bool&) {
    RunTool("EnhancedClipboardCopyProcedure", vbInstance);
}
void Connect::evtEnhancedClipboard_Clear_Click(const ControlRef&, bool&, bool&) {
    RunTool("EnhancedClipboardClear", vbInstance);
}
void Connect::evtEnhancedClipboard_Paste_Click(const ControlRef&, bool&, bool&) {
    RunTool("EnhancedClipboardPaste", vbInstance);
}
