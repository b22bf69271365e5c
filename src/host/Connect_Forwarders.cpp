// The click forwarders: each click member of a tool's menu item, toolbar button or IDE popup item runs
// exactly one command, the same from every control of the tool. A forwarder reports no error itself:
// an error of the command ends the command, never the IDE's event, and `handled` and `CancelDefault`
// stay as the IDE passed them. Only a fault of the program is shown.
#include "editing/modModuleHeader.h"
#include "editing/modVBIDEFunctionsAutoDeclare.h"
#include "host/Connect.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"
#include "shared/modGeneral.h"

namespace {

// Runs the command with the runtime's errors ignored, holding the clicked control until it returns. A
// fault of the program goes to the error form, named after the click handler.
template <class F>
void Forward(const Connect::ControlRef& clicked, std::string_view handler, F&& command) {
    // `clicked` is only a reference to a handle that lives with the caller, and the command may
    // empty or replace that handle while it runs, for example by taking the control out of the
    // IDE. `const auto` makes a copy, so this frame owns a handle of its own; `const auto&` would
    // hold nothing. The variable is never read. Its lifetime is its whole purpose: declared ahead
    // of the call below, it is released only after that call has ended, whether by return or by
    // exception. Keep it as the first statement.
    const auto hold = clicked;
    // The nesting order decides who sees an error. Quietly is the inner layer, so an error of the
    // command stops there and the rest of the command is skipped; only what Quietly lets through
    // reaches Reported, which knows the handler name. Swapped round, Reported would meet the
    // command's ordinary errors first. The outer lambda takes `command` by reference, which holds
    // because it is used only within this call. std::forward hands a temporary command on as a
    // temporary, so the lambda is meant to run once.
    vb::Reported("Connect", handler, [&] { vb::Quietly(std::forward<F>(command)); });
}

}  // namespace

// Defines the out-of-class body of one click member, so the class must already declare it:
// `cmdbarPop` becomes `Connect::cmdbarPop_Click`, reported as "cmdbarPop_Click". The two bool
// parameters are unnamed, so no command can change them. The command text is pasted into a lambda
// and evaluated at the click, inside the guard of Forward; reading
// `vbInstance->SelectedVBComponent()` is therefore covered like the command itself. The variadic
// part lets a command hold several statements or bare commas, as Auto Declare does with its
// assignment, which must stay ahead of the call that reads the reference.
#define QP_FORWARD(member, ...)                                                     \
    void Connect::member##_Click(const ControlRef& ctrl, bool&, bool&) {            \
        Forward(ctrl, #member "_Click", [&] { __VA_ARGS__; });                      \
    }

// Add Module Header: the IDE's selected component.
QP_FORWARD(AddModuleHeader_MenuHandler, modConnect::AddModuleHeader(vbInstance->SelectedVBComponent()))
QP_FORWARD(AddModuleHeader_ToolbarHandler, modConnect::AddModuleHeader(vbInstance->SelectedVBComponent()))
QP_FORWARD(AutoAccessKeys_MenuHandler, modConnect::Show_AutoAccessKeys())
QP_FORWARD(AutoAccessKeys_ToolbarHandler, modConnect::Show_AutoAccessKeys())
QP_FORWARD(AutoCoder_MenuHandler, modConnect::Show_AutoCoder())
QP_FORWARD(AutoCoder_ToolBarHandler, modConnect::Show_AutoCoder())
// Auto Declare reads the code-editing commands' own IDE reference.
QP_FORWARD(Auto_Declare_MenuBarHandler, modVBIDEFunctions::CodeVBInstance = vbInstance;
           modVBIDEFunctions::Auto_Declare())
QP_FORWARD(Auto_Declare_ToolBarHandler, modVBIDEFunctions::CodeVBInstance = vbInstance;
           modVBIDEFunctions::Auto_Declare())
QP_FORWARD(AutoDocumentor_MenuHandler, modConnect::Show_AutoDocumentor())
QP_FORWARD(AutoDocumentor_ToolbarHandler, modConnect::Show_AutoDocumentor())
QP_FORWARD(Clear_Immediate_Window_MenuBarHandler, modConnect::ClearImmediateWindow())
QP_FORWARD(Clear_Immediate_Window_ToolBarHandler, modConnect::ClearImmediateWindow())
QP_FORWARD(ClipboardRing_MenuHandler, modConnect::Show_ClipboardRing())
QP_FORWARD(ClipboardRing_ToolBarHandler, modConnect::Show_ClipboardRing())
QP_FORWARD(Close_Inactive_Windows_MenuBarHandler, modConnect::CloseInactiveWindows())
QP_FORWARD(Close_Inactive_Windows_ToolBarHandler, modConnect::CloseInactiveWindows())
QP_FORWARD(Window_Menu_Close_All_Inactive_Windows_Handler, modConnect::CloseInactiveWindows())
QP_FORWARD(CodeMaintenance_MenuHandler, modConnect::Show_CodeMaintenance())
QP_FORWARD(CodeMaintenance_ToolBarHandler, modConnect::Show_CodeMaintenance())
QP_FORWARD(ControlCoder_MenuHandler, modConnect::Show_ControlCoder())
QP_FORWARD(ControlCoder_ToolBarHandler, modConnect::Show_ControlCoder())
QP_FORWARD(cmdbarControlCoder, modConnect::Show_ControlCoder())
QP_FORWARD(ControlDefaulter_MenuHandler, modConnect::Show_ControlDefaulter())
QP_FORWARD(ControlDefaulter_ToolBarHandler, modConnect::Show_ControlDefaulter())
QP_FORWARD(cmdbarPop, modConnect::Show_ControlDefaulter())
QP_FORWARD(CustomErrorHandlers_MenuHandler, modGeneral::ShowCustomErrorHandlers())
QP_FORWARD(CustomErrorHandlers_ToolBarHandler, modGeneral::ShowCustomErrorHandlers())
QP_FORWARD(DBClassGenerator_MenuHandler, modConnect::Show_DBClassGenerator())
QP_FORWARD(DBClassGenerator_ToolBarHandler, modConnect::Show_DBClassGenerator())
QP_FORWARD(DBScripter_MenuHandler, modConnect::Show_DBScripter())
QP_FORWARD(DBScripter_ToolbarHandler, modConnect::Show_DBScripter())
QP_FORWARD(GeneralOptions_MenuHandler, modConnect::Show_GeneralOptions())
QP_FORWARD(GeneralOptions_ToolBarHandler, modConnect::Show_GeneralOptions())
QP_FORWARD(GetLatestVersions_MenuHandler, modConnect::Show_GetLatestVersions())
QP_FORWARD(GetLatestVersions_ToolBarHandler, modConnect::Show_GetLatestVersions())
QP_FORWARD(HotKeySetup_MenuHandler, modConnect::ShowHotKeySetup())
QP_FORWARD(HotKeySetup_ToolbarHandler, modConnect::ShowHotKeySetup())
QP_FORWARD(MassPropertyUpdater_MenuHandler, modConnect::Show_MassPropertyUpdater())
QP_FORWARD(MassPropertyUpdater_ToolbarHandler, modConnect::Show_MassPropertyUpdater())
QP_FORWARD(MenuCopier_MenuHandler, modConnect::Show_MenuCopier())
QP_FORWARD(MenuCopier_ToolBarHandler, modConnect::Show_MenuCopier())
QP_FORWARD(ModuleStats_MenuHandler, modConnect::Show_Stats("Module Stats"))
QP_FORWARD(ModuleStats_ToolBarHandler, modConnect::Show_Stats("Module Stats"))
QP_FORWARD(ProjWin_Form_Module_Stats_Handler, modConnect::Show_Stats("Module Stats"))
QP_FORWARD(ProjWin_Modules_Module_Stats_Handler, modConnect::Show_Stats("Module Stats"))
QP_FORWARD(MsgBoxBuilder_MenuHandler, modConnect::Show_MsgBoxBuilder())
QP_FORWARD(MsgBoxBuilder_ToolBarHandler, modConnect::Show_MsgBoxBuilder())
QP_FORWARD(Sourcesafe_Options_MenuHandler, modConnect::Show_SourceSafeOptions())
QP_FORWARD(Sourcesafe_Options_ToolBarHandler, modConnect::Show_SourceSafeOptions())
QP_FORWARD(MultiCheckIns_MenuHandler, modConnect::Show_MultiCheckIn())
QP_FORWARD(MultiCheckIns_ToolBarHandler, modConnect::Show_MultiCheckIn())
QP_FORWARD(ProcedureBuilder_MenuHandler, modConnect::Show_ProcedureBuilder())
QP_FORWARD(ProcedureBuilder_ToolBarHandler, modConnect::Show_ProcedureBuilder())
// Project Backup runs on the IDE of the add-in object that raised the click.
QP_FORWARD(ProjectBackup_MenuHandler, host::tools::Run(modConnect::tool::ProjectBackup, vbInstance))
QP_FORWARD(ProjectBackup_ToolHandler, host::tools::Run(modConnect::tool::ProjectBackup, vbInstance))
QP_FORWARD(ProjectBackup_Setup_MenuHandler, modConnect::Show_ProjectBackupSetup())
QP_FORWARD(ProjectBackup_Setup_ToolHandler, modConnect::Show_ProjectBackupSetup())
QP_FORWARD(ProjectStats_MenuHandler, modConnect::Show_Stats("Project Stats"))
QP_FORWARD(ProjectStats_ToolBarHandler, modConnect::Show_Stats("Project Stats"))
QP_FORWARD(ProjWin_Project_Stats_Handler, modConnect::Show_Stats("Project Stats"))
QP_FORWARD(PropertyBuilder_MenuHandler, modConnect::Show_PropertyBuilder())
QP_FORWARD(PropertyBuilder_ToolBarHandler, modConnect::Show_PropertyBuilder())
QP_FORWARD(Search_MenuHandler, modConnect::Show_SearchAddin())
QP_FORWARD(Search_ToolBarHandler, modConnect::Show_SearchAddin())
QP_FORWARD(SQL_Formatter_MenuHandler, modConnect::Show_SQLFormatter())
QP_FORWARD(SQL_Formatter_ToolbarHandler, modConnect::Show_SQLFormatter())
QP_FORWARD(StandardsMonitor_MenuHandler, modConnect::Show_StandardsMonitor())
QP_FORWARD(StandardsMonitor_ToolbarHandler, modConnect::Show_StandardsMonitor())
QP_FORWARD(StringsWriter_MenuHandler, modConnect::Show_StringsWriter())
QP_FORWARD(StringsWriter_ToolbarHandler, modConnect::Show_StringsWriter())
QP_FORWARD(TabController_MenuHandler, modConnect::Show_TabController())
QP_FORWARD(TabController_ToolBarHandler, modConnect::Show_TabController())
QP_FORWARD(TemplateCoder_MenuHandler, modConnect::Show_TemplateCoder())
QP_FORWARD(TemplateCoder_ToolBarHandler, modConnect::Show_TemplateCoder())
QP_FORWARD(WordComplete_MenuHandler, modConnect::Do_WordComplete())
QP_FORWARD(WordComplete_ToolbarHandler, modConnect::Do_WordComplete())
QP_FORWARD(WordComplete_Options_MenuHandler, modConnect::Show_WordCompleteSetup())
QP_FORWARD(WordComplete_Options_ToolbarHandler, modConnect::Show_WordCompleteSetup())

#undef QP_FORWARD
