// The tool launchers, the IDE window commands and the host's helpers for shutdown and for naming new
// components.
//
// A launcher checks what its tool needs of the IDE (the connection global VBInstance), shows its
// refusal as a warning message box, and otherwise hands over to the tool's entry point
// (host/ToolEntryPoints.h), which sets the dialog's vbInstance, restores its position, runs its set-up
// members and shows it. The menu items, toolbar buttons and hot keys of a tool all call the same
// launcher. Launchers never raise to their caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace modConnect {

// The entry-point names of the tools the launchers open (the names of their dialogs and commands).
namespace tool {
inline constexpr std::string_view DBScripter = "frmDBScripter";
inline constexpr std::string_view Stats = "frmStats";
inline constexpr std::string_view StringsWriter = "frmStringsWriter";
inline constexpr std::string_view MassPropertyUpdater = "frmMassPropertyUpdater";
inline constexpr std::string_view GeneralOptions = "frmGeneralOptions";
inline constexpr std::string_view StandardsMonitor = "frmStandardsMonitor";
inline constexpr std::string_view SQLFormatter = "frmSQLFormatter";
inline constexpr std::string_view CodeMaintenance = "frmCodeMaintenance";
inline constexpr std::string_view WordComplete = "modWordComplete.Complete_Word";
inline constexpr std::string_view WordCompleteSetup = "frmWordCompleteSetup";
inline constexpr std::string_view ControlCoder = "frmControlCoder";
inline constexpr std::string_view AutoCoder = "frmAutoCoder";
inline constexpr std::string_view AutoAccessKeys = "frmAutoAccessKeys";
inline constexpr std::string_view GetLatestVersions = "frmGetLatestVersions";
inline constexpr std::string_view MultiCheckIn = "frmMultiCheckIn";
inline constexpr std::string_view SourceSafeOptions = "frmMSSourceSafeOptions";
inline constexpr std::string_view TemplateCoder = "frmTemplateCoder";
inline constexpr std::string_view Search = "frmSearch";
inline constexpr std::string_view ProcedureBuilder = "frmProcedureBuilder";
inline constexpr std::string_view PropertyBuilder = "frmPropertyBuilder";
inline constexpr std::string_view DBClassGenerator = "frmDBClassGenerator";
inline constexpr std::string_view AutoDocumentor = "frmAutoDocumentor";
inline constexpr std::string_view TabController = "frmTabController";
inline constexpr std::string_view ClipboardRing = "frmClipboardRing";
inline constexpr std::string_view MenuCopier = "frmMenuCopier";
inline constexpr std::string_view ProjectBackupSetup = "frmProjectBackupSetup";
inline constexpr std::string_view MsgBoxBuilder = "frmMsgboxBuilder";
inline constexpr std::string_view ControlDefaulter = "frmControlDefaulter";
inline constexpr std::string_view ProjectBackup = "modProjectBackup.DoZip";
inline constexpr std::string_view HotKeySetup = "frmHotKey.ShowFormForHotKeySetup";
// The handlers of the IDE's control events that belong to the control defaulter and the control coder
// (the entry gets the control; for a rename also the old name as text and the old index as result).
inline constexpr std::string_view ControlDefaulterItemAdded = "evtControlHook_ItemAdded";
inline constexpr std::string_view ControlCoderItemAdded = "evtControlCoderHook_ItemAdded";
inline constexpr std::string_view ControlCoderItemRemoved = "evtControlCoderHook_ItemRemoved";
inline constexpr std::string_view ControlCoderItemRenamed = "evtControlCoderHook_ItemRenamed";
// Windows the disconnection closes that no launcher opens.
inline constexpr std::string_view CustomErrorHandlers = "frmCustomErrorHandlers";
inline constexpr std::string_view TimerForm = "frmTimerForm";
inline constexpr std::string_view HotKey = "frmHotKey";  // loads hidden and registers the keys
// Registered by the connection: runs the command of a pressed hot key's stem (the text).
inline constexpr std::string_view HotKeyCommand = "Connect.HotKeyCommand";
inline constexpr std::string_view AutoDocError = "frmAutoDocError";  // opened at connection
}  // namespace tool

// ---- Launchers --------------------------------------------------------------------------------------
void Show_DBScripter();
// caption: "Project Stats" or "Module Stats" (also the position id and the window's mode).
void Show_Stats(const std::string& caption);
void Show_StringsWriter();
void Show_MassPropertyUpdater();
void Show_GeneralOptions();
void Show_StandardsMonitor();
void Show_SQLFormatter();
void Show_CodeMaintenance();
void Do_WordComplete();
void Show_WordCompleteSetup();
void Show_ControlCoder();
void Show_AutoCoder();
void Show_AutoAccessKeys();
void Show_GetLatestVersions();
void Show_MultiCheckIn();
void Show_SourceSafeOptions();
void Show_TemplateCoder();
void Show_SearchAddin();
void Show_ProcedureBuilder();
void Show_PropertyBuilder();
void Show_DBClassGenerator();
void Show_AutoDocumentor();
void Show_TabController();
void Show_ClipboardRing();
void Show_MenuCopier();
void Show_ProjectBackupSetup();
void Show_MsgBoxBuilder();
void Show_ControlDefaulter();
// The Hot Key Setup dialog.
void ShowHotKeySetup();

// ---- IDE window commands ----------------------------------------------------------------------------
// Closes every code and designer window but the active one; an error goes to the error form.
void CloseInactiveWindows();
// Empties the Immediate window through the IDE's model (its text), leaving the code panes untouched;
// nothing happens when the IDE has none. Errors are passed over.
void ClearImmediateWindow();

// ---- Shutdown clean-up and component numbering ------------------------------------------------------
// Deletes the ".exp" and ".lib" files beside each open project's build file. Only an absolute build
// file name with a folder and a base name counts, and only regular files are deleted; a missing file is
// passed over, any other failure (a read-only file) ends the pass silently.
void DeleteExpLibFiles();
// The highest trailing number among the active project's components whose name has the stem of
// `text` (its name without the trailing digits); 0 when none. Errors go to the caller.
std::int32_t GetComponentCount(std::string_view text);

}  // namespace modConnect
