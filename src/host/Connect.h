// The add-in object: the class the IDE creates and connects (through the add-in designer's events and
// through the older extensibility interface), with every command bar control, click sink and IDE event
// sink it keeps from connection to disconnection.
//
// Click sinks. Every command bar control the add-in creates gets one click member: a CommandBarEvents
// source that the IDE's Events object hands out for that control. Binding a member (BindClick) stores the
// source and connects its Click to the handler named after the member with "_Click" appended. The list
// QP_CONNECT_MEMBERS below is the one place that names them, in the order of the add-in's interface;
// it declares the members, the handlers and the table of members (ClickMembers) in one go.
//
// Where the code lives:
//   Connect.cpp             creation, connection, start-up completion, the older interface, run mode
//   Connect_Menus.cpp       the Add-Ins menu items, toolbar buttons, own menu, Dirty Project button
//   Connect_CodeMenu.cpp    the code-window popups
//   Connect_*.cpp (others)  the designer popups, project and component events, shutdown and
//                           disconnection, and the _Click handlers of the click members
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/AddIn.h"
#include "platform/vbide/CommandBars.h"
#include "platform/vbide/Events.h"

namespace vbide {
class VBE;
class VBControl;
}  // namespace vbide

// The click members and IDE event sinks of the add-in, in interface order. CLICK(name) is a click member
// (handler name_Click); HOOK(name, type) an IDE event sink of that source type.
#define QP_CONNECT_MEMBERS(CLICK, HOOK)                                                   \
    CLICK(GeneralOptions_ToolBarHandler)                                                  \
    CLICK(GeneralOptions_MenuHandler)                                                     \
    CLICK(ProcedureBuilder_ToolBarHandler)                                                \
    CLICK(ProcedureBuilder_MenuHandler)                                                   \
    CLICK(PropertyBuilder_ToolBarHandler)                                                 \
    CLICK(PropertyBuilder_MenuHandler)                                                    \
    CLICK(AutoCoder_ToolBarHandler)                                                       \
    CLICK(AutoCoder_MenuHandler)                                                          \
    CLICK(Close_Inactive_Windows_ToolBarHandler)                                          \
    CLICK(Close_Inactive_Windows_MenuBarHandler)                                          \
    CLICK(Clear_Immediate_Window_ToolBarHandler)                                          \
    CLICK(Clear_Immediate_Window_MenuBarHandler)                                          \
    CLICK(Auto_Declare_MenuBarHandler)                                                    \
    CLICK(Auto_Declare_ToolBarHandler)                                                    \
    CLICK(TemplateCoder_ToolBarHandler)                                                   \
    CLICK(TemplateCoder_MenuHandler)                                                      \
    CLICK(evtCode_ProcedureHeader)                                                        \
    CLICK(evtCode_ShowErrorCode)                                                          \
    CLICK(evtCode_RaiseErrorCode)                                                         \
    CLICK(evtCode_NextErrorCode)                                                          \
    CLICK(evtCode_BlankErrorCode)                                                         \
    CLICK(evtCode_5LineComment)                                                           \
    CLICK(evtCode_3LineComment)                                                           \
    CLICK(evtCode_CommentBlock)                                                           \
    CLICK(evtCode_UncommentBlock)                                                         \
    CLICK(evtCode_MakeSelectionUCase)                                                     \
    CLICK(evtCode_MakeSelectionLCase)                                                     \
    CLICK(evtCode_MakeSelectionProperCase)                                                \
    CLICK(evtCode_LineSplitter)                                                           \
    CLICK(evtCode_JoinLines)                                                              \
    CLICK(evtCode_Auto_With)                                                              \
    CLICK(evtCode_Sort_Lines)                                                             \
    CLICK(evtCode_Remove_Line_Numbers)                                                    \
    CLICK(evtCode_Add_Line_Numbers)                                                       \
    CLICK(evtCode_CustomError1)                                                           \
    CLICK(evtCode_CustomError2)                                                           \
    CLICK(evtCode_CustomError3)                                                           \
    CLICK(evtCode_CustomError4)                                                           \
    CLICK(evtCode_CustomError5)                                                           \
    CLICK(evtCode_CustomError6)                                                           \
    CLICK(evtCode_CustomError7)                                                           \
    CLICK(evtCode_CustomError8)                                                           \
    CLICK(evtCode_CustomError9)                                                           \
    CLICK(evtCode_CustomError10)                                                          \
    CLICK(evtCode_CustomError11)                                                          \
    CLICK(evtCode_CustomError12)                                                          \
    CLICK(evtListMyCallers)                                                               \
    CLICK(evtEnhancedClipboard_Copy)                                                      \
    CLICK(evtEnhancedClipboard_Clear)                                                     \
    CLICK(evtEnhancedClipboard_Paste)                                                     \
    CLICK(evtEnhancedClipboard_CopyProcedure)                                             \
    CLICK(Search_ToolBarHandler)                                                          \
    CLICK(Search_MenuHandler)                                                             \
    CLICK(WordComplete_MenuHandler)                                                       \
    CLICK(WordComplete_ToolbarHandler)                                                    \
    CLICK(WordComplete_Options_MenuHandler)                                               \
    CLICK(WordComplete_Options_ToolbarHandler)                                            \
    CLICK(DBScripter_MenuHandler)                                                         \
    CLICK(DBScripter_ToolbarHandler)                                                      \
    CLICK(AddModuleHeader_MenuHandler)                                                    \
    CLICK(AddModuleHeader_ToolbarHandler)                                                 \
    CLICK(AutoAccessKeys_MenuHandler)                                                     \
    CLICK(AutoAccessKeys_ToolbarHandler)                                                  \
    CLICK(StringsWriter_MenuHandler)                                                      \
    CLICK(StringsWriter_ToolbarHandler)                                                   \
    CLICK(MassPropertyUpdater_MenuHandler)                                                \
    CLICK(MassPropertyUpdater_ToolbarHandler)                                             \
    CLICK(SQL_Formatter_ToolbarHandler)                                                   \
    CLICK(SQL_Formatter_MenuHandler)                                                      \
    CLICK(CodeMaintenance_ToolBarHandler)                                                 \
    CLICK(CodeMaintenance_MenuHandler)                                                    \
    CLICK(GetLatestVersions_ToolBarHandler)                                               \
    CLICK(GetLatestVersions_MenuHandler)                                                  \
    CLICK(Sourcesafe_Options_ToolBarHandler)                                              \
    CLICK(Sourcesafe_Options_MenuHandler)                                                 \
    CLICK(MultiCheckIns_ToolBarHandler)                                                   \
    CLICK(MultiCheckIns_MenuHandler)                                                      \
    CLICK(StandardsMonitor_MenuHandler)                                                   \
    CLICK(StandardsMonitor_ToolbarHandler)                                                \
    CLICK(AutoDocumentor_MenuHandler)                                                     \
    CLICK(AutoDocumentor_ToolbarHandler)                                                  \
    CLICK(DBClassGenerator_ToolBarHandler)                                                \
    CLICK(DBClassGenerator_MenuHandler)                                                   \
    CLICK(ControlDefaulter_ToolBarHandler)                                                \
    CLICK(ControlDefaulter_MenuHandler)                                                   \
    CLICK(cmdbarPop)                                                                      \
    HOOK(evtControlHook, vbide::VBControlsEvents)                                         \
    HOOK(evtComponentsHook, vbide::VBComponentsEvents)                                    \
    HOOK(evtProjectsHook, vbide::VBProjectsEvents)                                        \
    CLICK(ControlCoder_ToolBarHandler)                                                    \
    CLICK(ControlCoder_MenuHandler)                                                       \
    CLICK(cmdbarControlCoder)                                                             \
    HOOK(evtControlCoderHook, vbide::VBControlsEvents)                                    \
    CLICK(ClipboardRing_ToolBarHandler)                                                   \
    CLICK(ClipboardRing_MenuHandler)                                                      \
    CLICK(MenuCopier_ToolBarHandler)                                                      \
    CLICK(MenuCopier_MenuHandler)                                                         \
    HOOK(evtSelectedControlsHook, vbide::SelectedVBControlsEvents)                        \
    CLICK(cmdbarTabOrder)                                                                 \
    CLICK(CustomErrorHandlers_ToolBarHandler)                                             \
    CLICK(CustomErrorHandlers_MenuHandler)                                                \
    CLICK(cmdbarSwapControls)                                                             \
    CLICK(CopyControlCode)                                                                \
    CLICK(PasteControlCode)                                                               \
    CLICK(TabController_ToolBarHandler)                                                   \
    CLICK(TabController_MenuHandler)                                                      \
    CLICK(MsgBoxBuilder_ToolBarHandler)                                                   \
    CLICK(MsgBoxBuilder_MenuHandler)                                                      \
    CLICK(ProjectBackup_MenuHandler)                                                      \
    CLICK(ProjectBackup_Setup_MenuHandler)                                                \
    CLICK(ProjectBackup_ToolHandler)                                                      \
    CLICK(ProjectBackup_Setup_ToolHandler)                                                \
    CLICK(VizaRizirur_ProcedureHeader_ToolBarHandler)                                     \
    CLICK(VizaRizirur_ProcedureHeader_MenuHandler)                                        \
    CLICK(VizaRizirur_ShowError_ToolBarHandler)                                           \
    CLICK(VizaRizirur_ShowError_MenuHandler)                                              \
    CLICK(VizaRizirur_RaiseError_ToolBarHandler)                                          \
    CLICK(VizaRizirur_RaiseError_MenuHandler)                                             \
    CLICK(VizaRizirur_NextError_ToolBarHandler)                                           \
    CLICK(VizaRizirur_NextError_MenuHandler)                                              \
    CLICK(VizaRizirur_BlankError_ToolBarHandler)                                          \
    CLICK(VizaRizirur_BlankError_MenuHandler)                                             \
    CLICK(VizaRizirur_5LineComment_ToolBarHandler)                                        \
    CLICK(VizaRizirur_5LineComment_MenuHandler)                                           \
    CLICK(VizaRizirur_3LineComment_ToolBarHandler)                                        \
    CLICK(VizaRizirur_3LineComment_MenuHandler)                                           \
    CLICK(VizaRizirur_CommentBlock_ToolBarHandler)                                        \
    CLICK(VizaRizirur_CommentBlock_MenuHandler)                                           \
    CLICK(VizaRizirur_UncommentBlock_ToolBarHandler)                                      \
    CLICK(VizaRizirur_UncommentBlock_MenuHandler)                                         \
    CLICK(VizaRizirur_LowerCase_ToolBarHandler)                                           \
    CLICK(VizaRizirur_LowerCase_MenuHandler)                                              \
    CLICK(VizaRizirur_UpperCase_ToolBarHandler)                                           \
    CLICK(VizaRizirur_UpperCase_MenuHandler)                                              \
    CLICK(VizaRizirur_ProperCase_ToolBarHandler)                                          \
    CLICK(VizaRizirur_ProperCase_MenuHandler)                                             \
    CLICK(VizaRizirur_SortLines_ToolBarHandler)                                           \
    CLICK(VizaRizirur_SortLines_MenuHandler)                                              \
    CLICK(VizaRizirur_AutoWith_ToolBarHandler)                                            \
    CLICK(VizaRizirur_AutoWith_MenuHandler)                                               \
    CLICK(VizaRizirur_AddLineNumbers_ToolBarHandler)                                      \
    CLICK(VizaRizirur_AddLineNumbers_MenuHandler)                                         \
    CLICK(VizaRizirur_RemoveLineNumbers_ToolBarHandler)                                   \
    CLICK(VizaRizirur_RemoveLineNumbers_MenuHandler)                                      \
    CLICK(VizaRizirur_SplitLine_ToolBarHandler)                                           \
    CLICK(VizaRizirur_SplitLine_MenuHandler)                                              \
    CLICK(VizaRizirur_JoinLines_ToolBarHandler)                                           \
    CLICK(VizaRizirur_JoinLines_MenuHandler)                                              \
    CLICK(HotKeySetup_MenuHandler)                                                        \
    CLICK(HotKeySetup_ToolbarHandler)                                                     \
    CLICK(ProjectStats_ToolBarHandler)                                                    \
    CLICK(ProjectStats_MenuHandler)                                                       \
    CLICK(ModuleStats_ToolBarHandler)                                                     \
    CLICK(ModuleStats_MenuHandler)                                                        \
    CLICK(Window_Menu_Close_All_Inactive_Windows_Handler)                                 \
    CLICK(ProjWin_Form_Module_Stats_Handler)                                              \
    CLICK(ProjWin_Modules_Module_Stats_Handler)                                           \
    CLICK(ProjWin_Project_Stats_Handler)

class Connect : public vbide::AddInInstanceEvents,
                public vbide::IDTExtensibility,
                public std::enable_shared_from_this<Connect> {
public:
    using ControlRef = std::shared_ptr<vbide::CommandBarControl>;
    using ClickSink = std::shared_ptr<vbide::CommandBarEvents>;
    // A click member's handler: Click(CommandBarControl, handled, CancelDefault).
    using ClickHandler = void (Connect::*)(const ControlRef&, bool&, bool&);

    Connect();
    ~Connect() override;

    // The connection makes the error form the reporter of errors (vb::SetReporter). A host or a test
    // that collects the errors itself switches this off first.
    static inline bool InstallsErrorForm = true;
    Connect(const Connect&) = delete;
    Connect& operator=(const Connect&) = delete;

    // ---- Public members of the add-in's interface, in interface order ----------------------------------
    std::shared_ptr<vbide::VBE> vbInstance;
    ControlRef mobjSwapControlsCommandBar;
    ControlRef mobjCopyControlCode;
    ControlRef mobjPasteControlCode;
    std::shared_ptr<vbide::CommandBar> mobjCommBar;
    ControlRef mobjDirtyProject_Tool;
    std::string mstrClipboard;

#define QP_CONNECT_DECLARE_CLICK(name) ClickSink name;
#define QP_CONNECT_DECLARE_HOOK(name, type) std::shared_ptr<type> name;
    QP_CONNECT_MEMBERS(QP_CONNECT_DECLARE_CLICK, QP_CONNECT_DECLARE_HOOK)
#undef QP_CONNECT_DECLARE_CLICK
#undef QP_CONNECT_DECLARE_HOOK

    // Public methods (the first of them, Close_Inactive_Windows_MenuBarHandler_Click, is declared with the
    // other click handlers below).
    ControlRef AddVizaRizirurToCodeMenu(bool& blnBeginGroup);
    void Put_Current_Procedure_Recoder_Into_IDE(bool& blnBeginGroup);
    ControlRef AddListMyCallersToCodeMenu(bool& blnBeginGroup);
    void Put_List_My_Callers_Into_IDE(bool& blnBeginGroup);
    void CreateQorvexMenu(std::int32_t lngLocation);

    // ---- The IDE's calls ---------------------------------------------------------------------------------
    void AddinInstance_Initialize() override;
    void AddinInstance_OnConnection(const std::shared_ptr<vbide::VBE>& application, vbide::ext_ConnectMode connectMode,
                                    const std::shared_ptr<vbide::AddIn>& addInInst,
                                    vbide::CustomArgs& custom) override;
    void AddinInstance_OnStartupComplete(vbide::CustomArgs& custom) override;
    void AddinInstance_OnBeginShutdown(vbide::CustomArgs& custom) override;
    void AddinInstance_OnDisconnection(vbide::ext_DisconnectMode removeMode, vbide::CustomArgs& custom) override;

    void IDTExtensibility_OnConnection(const std::shared_ptr<vbide::VBE>& vbInst, vbide::vbext_ConnectMode connectMode,
                                       const std::shared_ptr<vbide::AddIn>& addInInst,
                                       vbide::CustomArgs& custom) override;
    void IDTExtensibility_OnDisconnection(vbide::vbext_DisconnectMode removeMode, vbide::CustomArgs& custom) override;
    void IDTExtensibility_OnStartupComplete(vbide::CustomArgs& custom) override;
    void IDTExtensibility_OnAddInsUpdate(vbide::CustomArgs& custom) override;

    // The project entered run mode: the Immediate window is cleared.
    void objVBBuildEvents_EnterRunMode();

    // ---- Click handlers: one per click member, named member + "_Click" ---------------------------------
#define QP_CONNECT_DECLARE_HANDLER(name) void name##_Click(const ControlRef& ctrl, bool& handled, bool& cancelDefault);
#define QP_CONNECT_NO_HANDLER(name, type)
    QP_CONNECT_MEMBERS(QP_CONNECT_DECLARE_HANDLER, QP_CONNECT_NO_HANDLER)
#undef QP_CONNECT_DECLARE_HANDLER
#undef QP_CONNECT_NO_HANDLER

    // The IDE event sinks' handlers (project and component events, the selected controls).
    void evtProjectsHook_ItemAdded(const vbide::ProjectRef& project);
    void evtComponentsHook_ItemAdded(const vbide::ComponentRef& component);
    void evtSelectedControlsHook_ItemAdded(const vbide::ControlRef& control);
    void evtSelectedControlsHook_ItemRemoved(const vbide::ControlRef& control);

    // ---- Click members by name ---------------------------------------------------------------------------
    struct ClickMember {
        std::string_view name;
        ClickSink Connect::*sink;
        ClickHandler handler;
    };
    // Every click member, in interface order.
    static const std::vector<ClickMember>& ClickMembers();
    // The click member of that exact name, or null.
    static const ClickMember* FindClickMember(std::string_view name);
    // Binds a control to a click member: the member holds the IDE's CommandBarEvents of the control and its
    // Click runs the member's handler. Raises when the control is null or the IDE hands out no source.
    void BindClick(ClickSink Connect::*sink, ClickHandler handler, const ControlRef& control);
    void BindClick(const ClickMember& member, const ControlRef& control);

    // Attaches the selected-controls sink afresh (every project, every designer).
    void AttachSelectedControlsHook();

    // ---- Builders (used by the connection sequence) ------------------------------------------------------
    // One catalogue item in the Add-Ins menu (or the own menu) or on the toolbar; answers the control it
    // created (null when none). A control is kept in `slot` the moment it exists.
    ControlRef PutAddinIntoIDE(const std::string& faceKey, const std::string& stem, const std::string& caption,
                               ControlRef& slot, const std::string& toolbarIndex, bool& blnBeginGroup,
                               const std::string& mode);
    void Put_DirtyProject_Into_IDE(const std::string& toolbarIndex, const std::string& mode, bool& blnBeginGroup);
    void Put_Enhanced_Clipboard_Into_IDE(bool& blnBeginGroup);
    void AddEnhancedClipboardToCodeMenu(bool blnBeginGroup);

    // Defined with the designer popups and the project and component events.
    void OnConnection_For_ControlCoder(const std::shared_ptr<vbide::VBE>& application,
                                       vbide::ext_ConnectMode connectMode, bool& blnBeginGroup);
    void OnConnection_For_ControlDefaulter(const std::shared_ptr<vbide::VBE>& application,
                                           vbide::ext_ConnectMode connectMode, bool blnBeginGroup);
    ControlRef AddTabOrderToControlsWindowMenu(bool& blnBeginGroup);
    void SetUpNewProjectDefaults();

    // The form designer's control menu (command bar 21): permanent items, the items that follow the
    // selection, and their removal (Connect_Designer.cpp).
    void AddToControlWindowMenu(const std::string& caption, bool& blnBeginGroup);
    ControlRef AddSwapControlsToControlsWindowMenu();
    ControlRef AddCopyControlCodeToControlsWindowMenu(const std::string& controlName);
    ControlRef AddPasteControlCodeToControlsWindowMenu(const std::string& controlName);
    static void RemoveControlsWindowItem(const ControlRef& item);
    void RemoveControlCoderFromControlsWindowMenu();
    void RemoveControlDefaulterFromControlsWindowMenu();
    void RemoveTabOrderFromControlsWindowMenu();
    // Another component was selected: the selection list is emptied, the swap, copy and paste items go.
    void ResetControlSelection();
    void evtComponentsHook_ItemSelected(const vbide::ComponentRef& component);
    void evtControlHook_ItemRenamed(const vbide::ControlRef& control, const std::string& oldName, long oldIndex);
    // Detaches every IDE event sink and click member (the add-in is switched off; Connect_Shutdown.cpp).
    void DetachSinks();

    // ---- State the add-in keeps between the IDE's calls --------------------------------------------------
    bool mblnStartupComplete = false;
    std::int32_t mlngOSVersion = 0;
    bool mblnUseOwnMenu = false;
    std::vector<vbide::ControlRef> SelectedControls;
    std::shared_ptr<vbide::VBE> mobjVBInst;
    std::shared_ptr<vbide::VBBuildEvents> objVBBuildEvents;
    ControlRef mobjWindow_Menu_Close_All_Inactive_Windows;
    ControlRef mobjProjWin_Form_Module_Stats;
    ControlRef mobjProjWin_Modules_Module_Stats;
    ControlRef mobjProjWin_Project_Stats;

    // The own top-level menu and the IDE's menu bar it sits on.
    std::shared_ptr<vbide::CommandBar> mobjMenuBar;
    ControlRef mobjOwnMenu;

    // Item slots of the catalogue tools (HostCatalogue rows): the menu item and the toolbar button.
    static constexpr std::size_t kCatalogueRows = 54;
    std::array<ControlRef, kCatalogueRows> mobjMenuItems{};
    std::array<ControlRef, kCatalogueRows> mobjToolbarItems{};

    // The code-window entries. Slot i of the re-coder items is mobjVizaRizirurItems[i - 1].
    ControlRef mobjListMyCallers;
    ControlRef mobjVizaRizirurPopup;
    std::array<ControlRef, 30> mobjVizaRizirurItems{};
    ControlRef mobjEnhancedClipboardPopup;
    std::array<ControlRef, 4> mobjEnhancedClipboardItems{};

    // Every control the connection built, in the order it was built (what disconnection takes out again).
    std::vector<ControlRef> mcolBuiltControls;
    // The steps of the last connection that failed and were skipped ("step: source: description"), for
    // the host's log; the independent steps after them ran.
    std::vector<std::string> mcolConnectionFailures;

private:
    // The control menu's items that follow the selection (Connect_Designer.cpp).
    ControlRef AddControlCodeItem(const std::string& caption, const std::string& faceKey, ClickSink Connect::*sink,
                                  ClickHandler handler, std::string_view procedure);
    void RemoveControlsWindowItemByCaption(std::string_view caption);

    // The parts of the connection sequence.
    void ConnectSequence(const std::shared_ptr<vbide::VBE>& application, vbide::ext_ConnectMode connectMode,
                         const std::shared_ptr<vbide::AddIn>& addInInst);
    void BuildMenuItems();
    void BuildToolbarButtons();
    void AddIdeWindowItems();
    // Runs one step of the connection; a failure is recorded and skipped (a fault of the program told too).
    template <class F>
    void Step(std::string_view name, F&& body);
    // Creates a button on a bar, keeps it, gives it caption, face and click member; a failure deletes the
    // button again and passes the error on.
    ControlRef AddItem(vbide::CommandBarControls& controls, const std::string& caption, const std::string& faceKey,
                       ClickSink Connect::*sink, ClickHandler handler, bool beginGroup = false);
    // Keeps a control in the list of built controls.
    ControlRef Keep(ControlRef control);
};
