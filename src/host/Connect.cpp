// Creation, connection, start-up completion, the older interface and the run-mode sink of the add-in.
#include "host/Connect.h"

#include "host/ConnectSettings.h"
#include "host/HostGlobals.h"
#include "host/ConnectHotKeys.h"
#include "host/frmTimerForm.h"
#include "host/modConnectLaunchers.h"
#include "host/modConnectFaces.h"
#include "host/ToolEntryPoints.h"
#include "platform/os/Clipboard.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/Window.h"
#include "settings/modGeneral.h"
#include "settings/modRegistry.h"
#include "shared/frmAbout.h"
#include "shared/frmVBError.h"
#include "shared/modOSVersion.h"

using namespace ConnectSettings;

namespace {
constexpr std::string_view kCrLf2 = "\r\n\r\n";

// Joins the two numbers with a dot, so 3 and 0 give "3.0". The add-in's description and the
// toolbar's name both use it.
std::string VersionText() {
    return std::to_string(globals::VersionMajor) + "." + std::to_string(globals::VersionMinor);
}
}  // namespace

Connect::Connect() = default;
Connect::~Connect() = default;

// ---- Click members ------------------------------------------------------------------------------------

const std::vector<Connect::ClickMember>& Connect::ClickMembers() {
    // Filled once, on the first call, by expanding the member list: CLICK(cmdbarPop) becomes the
    // row "cmdbarPop", &Connect::cmdbarPop, &Connect::cmdbarPop_Click. HOOK entries expand to
    // nothing, so IDE event sinks are not in the table. The names are views of string literals and
    // stay valid.
    static const std::vector<ClickMember> members = [] {
        std::vector<ClickMember> list;
#define QP_CONNECT_LIST_CLICK(name) list.push_back({#name, &Connect::name, &Connect::name##_Click});
#define QP_CONNECT_SKIP_HOOK(name, type)
        QP_CONNECT_MEMBERS(QP_CONNECT_LIST_CLICK, QP_CONNECT_SKIP_HOOK)
#undef QP_CONNECT_LIST_CLICK
#undef QP_CONNECT_SKIP_HOOK
        return list;
    }();
    return members;
}

// A linear search in which letter case counts. The result points into the static table, which does
// not change after it is built, so callers may keep it.
const Connect::ClickMember* Connect::FindClickMember(std::string_view name) {
    for (const auto& member : ClickMembers())
        if (member.name == name) return &member;
    return nullptr;
}

// Needs vbInstance to be set. The new source is stored only after its handler is connected, so a
// call that raises leaves the member with the source it had before. A successful call replaces
// that source.
void Connect::BindClick(ClickSink Connect::*sink, ClickHandler handler, const ControlRef& control) {
    if (!control) vb::Raise(91);
    auto events = vbInstance->Events()->CommandBarEvents(control);
    if (!events) vb::Raise(91);
    // The source lives in this object's member, so the handler never outlives the object.
    events->Click.Connect([this, handler](const ControlRef& ctrl, bool& handled, bool& cancelDefault) {
        (this->*handler)(ctrl, handled, cancelDefault);
    });
    this->*sink = std::move(events);
}

void Connect::BindClick(const ClickMember& member, const ControlRef& control) {
    BindClick(member.sink, member.handler, control);
}

// Asks the IDE for a new source each time and stores it over the old one. SelectedControls is not
// touched here; a caller that wants an empty selection clears it itself.
void Connect::AttachSelectedControlsHook() {
    evtSelectedControlsHook = vbInstance->Events()->SelectedVBControlsEvents(nullptr, nullptr);
    evtSelectedControlsHook->ItemAdded.Connect([this](const vbide::ControlRef& c) { evtSelectedControlsHook_ItemAdded(c); });
    evtSelectedControlsHook->ItemRemoved.Connect(
        [this](const vbide::ControlRef& c) { evtSelectedControlsHook_ItemRemoved(c); });
}

Connect::ControlRef Connect::Keep(ControlRef control) {
    mcolBuiltControls.push_back(control);
    return control;
}

Connect::ControlRef Connect::AddItem(vbide::CommandBarControls& controls, const std::string& caption,
                                     const std::string& faceKey, ClickSink Connect::*sink, ClickHandler handler,
                                     bool beginGroup) {
    // The control enters the list of built controls before anything is set on it, so it is on
    // record even when a later line fails.
    ControlRef control = Keep(controls.Add());
    try {
        control->SetCaption(caption);
        if (beginGroup) control->SetBeginGroup(true);
        if (!faceKey.empty()) modConnect::PasteFaceOf(*control, faceKey);
        // Binding comes last, so no click reaches the handler before caption, group and face are
        // in place. A null sink leaves the control without a handler.
        if (sink) BindClick(sink, handler, control);
    } catch (...) {
        // A second error from Delete is swallowed here, so that the error passed on below is the
        // one that stopped the set-up.
        vb::Quietly([&] { control->Delete(); });
        // The member must not keep a source once its control is deleted.
        if (sink) this->*sink = nullptr;
        throw;
    }
    return control;
}

template <class F>
void Connect::Step(std::string_view name, F&& body) {
    // The body runs at once, so it may capture the caller's locals by reference. A return inside
    // it leaves only the step. Nothing is rolled back on failure: whatever the body had set before
    // the error stays set, and later steps have to cope with that.
    try {
        std::forward<F>(body)();
    } catch (...) {
        const vb::Error e = vb::ToError(std::current_exception());
        mcolConnectionFailures.push_back(std::string(name) + ": " + e.Source + ": " + e.Description);
        // the step's error ends only the step; a fault of the program is told, as a report tells it
        vb::NoteFault(e);
    }
}

// ---- Creation and connection ----------------------------------------------------------------------------

void Connect::AddinInstance_Initialize() {
    bool save = false;
    // A setting that cannot be read or is not a number leaves save false, so the clipboard is not
    // touched. The application name comes straight from modGeneral because the global one is
    // filled only in ConnectSequence.
    vb::Quietly([&] {
        save = vb::CDbl(vb::GetSetting(modGeneral::GetAppName(), settings::kOptions, settings::option::kPreserveClipboard, "0")) == 1;
    });
    // AddinInstance_OnStartupComplete puts this text back. If reading fails, the connection still
    // goes on.
    if (save) vb::Quietly([&] { mstrClipboard = os::Clipboard::GetText(os::vbCFText); });
}

void Connect::AddinInstance_OnConnection(const std::shared_ptr<vbide::VBE>& application,
                                         vbide::ext_ConnectMode connectMode,
                                         const std::shared_ptr<vbide::AddIn>& addInInst, vbide::CustomArgs& custom) {
    // Comes first, so that errors reported later in the connection already reach the error form.
    if (InstallsErrorForm) InstallErrorForm();
    if (host::tools::Exists(modConnect::tool::AutoDocError)) host::tools::Run(modConnect::tool::AutoDocError, application);
    // The list describes one connection only, so entries of an earlier one are dropped before the
    // steps run.
    mcolConnectionFailures.clear();
    ConnectSequence(application, connectMode, addInInst);
}

void Connect::ConnectSequence(const std::shared_ptr<vbide::VBE>& application, vbide::ext_ConnectMode connectMode,
                              const std::shared_ptr<vbide::AddIn>& addInInst) {
    // the steps read a hundred settings of a few sections: each section is read from the store once
    const vb::HeldSettings held;
    // Steps 1 to 4: the application name, the description, the operating system. The connection's
    // state starts afresh; the steps below fill in the rest of it.
    globals::SetConnection({.AppName = modGeneral::GetAppName()});
    // Without an add-in instance there is nothing to describe, and the step ends without counting
    // as a failure.
    Step("Description", [&] {
        if (!addInInst) return;
        addInInst->SetDescription(globals::AppName + " V" + VersionText() +
                                  " is an integrated and highly configurable Add-in suite for MS Visual Basic 6." +
                                  std::string(kCrLf2) +
                                  "Its main purpose is to remove the repetitive elements to programming in VB allowing "
                                  "you to focus on more important tasks. " +
                                  std::string(kCrLf2) +
                                  "The suite comprises a total of 36 main add-ins with many other functions available." +
                                  std::string(kCrLf2) + "Visit '" + frmAbout::WebHost() + "' for the latest info.");
    });
    // Stands outside any step, so an error here ends the whole sequence. It has to run before step
    // 10, which picks the face set from the global value.
    mlngOSVersion = static_cast<std::int32_t>(modOSVersion::GetOSVersion());
    globals::OSVersion = mlngOSVersion;

    // Step 5: the settings defaults. Steps 6, 7: the IDE and the projects sink.
    Step("CreateDefaultSettings", [] { modGeneral::CreateDefaultSettings(); });
    // The sinks, bars and BindClick below reach the IDE through this member, so it must be set
    // before them.
    vbInstance = application;
    globals::VBEInstance = application;
    Step("evtProjectsHook", [&] {
        evtProjectsHook = vbInstance->Events()->VBProjectsEvents();
        evtProjectsHook->ItemAdded.Connect([this](const vbide::ProjectRef& p) { evtProjectsHook_ItemAdded(p); });
    });

    // Step 8: the own toolbar, or the IDE's standard toolbar.
    mobjCommBar = nullptr;
    Step("Toolbar", [&] {
        if (!NumberIs1(settings::option::kUseOwnToolbar)) return;
        mobjCommBar = vbInstance->CommandBars()->Add(globals::AppName + " V" + VersionText() + " Toolbar");
        // The bar and its index are stored before the position settings are read. If, say, the
        // stored row is not a number, CLng raises and the step ends, but the bar is still there
        // and the fallback below does not apply.
        globals::ToolbarIndex = mobjCommBar->Index();
        mobjCommBar->SetPosition(static_cast<long>(vb::CLng(settings::OptionText(settings::option::kOwnToolbarPosition))));
        mobjCommBar->SetRowIndex(vb::CLng(settings::OptionText(settings::option::kOwnToolbarRow)));
        mobjCommBar->SetLeft(vb::CLng(settings::OptionText(settings::option::kOwnToolbarLeft)));
        mobjCommBar->SetTop(vb::CLng(settings::OptionText(settings::option::kOwnToolbarTop)));
    });
    // Covers both the option being off and a toolbar that could not be created.
    if (!mobjCommBar) globals::ToolbarIndex = 2;

    // Step 9: the own top-level menu; a menu that could not be built leaves the items in Add-Ins.
    mblnUseOwnMenu = false;
    Step("Own menu", [&] {
        if (!NumberIs1(settings::option::kUseOwnMenu)) return;
        const std::int32_t lngLocation = vb::CLng(settings::OptionText(settings::option::kOwnMenuLocation));
        // The location is converted first, so a bad number ends the step with the flag still
        // false. The flag is already true while CreateQorvexMenu runs.
        mblnUseOwnMenu = true;
        CreateQorvexMenu(lngLocation);
    });
    // CreateQorvexMenu may fail after the flag was set, so the menu control itself decides.
    if (!mobjOwnMenu) mblnUseOwnMenu = false;

    // Step 10: the face set.
    globals::FaceSet = globals::Uses2000Look(globals::OSVersion) ? globals::kFaces2000 : globals::kFaces95;

    // Steps 11, 12: the catalogue passes.
    Step("Menu items", [&] { BuildMenuItems(); });
    // A step of its own, so a failure in the menu pass does not cost the user the buttons.
    Step("Toolbar buttons", [&] { BuildToolbarButtons(); });

    // Steps 13, 14: the Window menu and the project window's items.
    AddIdeWindowItems();

    // Steps 15 to 19: the form designer's items and the selected-controls sink.
    bool blnBeginGroup = false;
    // The flag asks the next installed item to start a group with a separator. It is handed from
    // step to step and cleared by the first item that gets in, so the group has one separator
    // however many items are switched on. If the setting cannot be read, there is none.
    Step("Designer group", [&] { blnBeginGroup = BoolTest(settings::option::kContextMenuSeparator, "False"); });
    Step("Control coder", [&] {
        // Only the exact text "False" switches the item off; any other text, even an empty one,
        // installs it.
        if (settings::OptionText(settings::code::kControlCoder) != "False") {
            OnConnection_For_ControlCoder(application, connectMode, blnBeginGroup);
            // Not reached when the item fails, so the separator is then still open to the next
            // item.
            blnBeginGroup = false;
        }
    });
    Step("Control defaulter", [&] {
        if (settings::OptionText(settings::code::kControlDefaulter) != "False") {
            OnConnection_For_ControlDefaulter(application, connectMode, blnBeginGroup);
            // This callee takes the flag by value, so it has to be cleared here.
            blnBeginGroup = false;
        }
    });
    Step("Selected controls", [&] {
        AttachSelectedControlsHook();
        // The new sink reports only changes from now on, so controls remembered from before must
        // not stay in the list.
        SelectedControls.clear();
    });
    Step("Tab order", [&] {
        if (settings::OptionText(settings::option::ControlMenuFlag<settings::code::kSetTabOrder>) != "False") AddTabOrderToControlsWindowMenu(blnBeginGroup);
    });

    // Steps 20 to 23: the code window's items.
    blnBeginGroup = false;
    // The code window has menus of its own, so the setting is read again and its first item may
    // open a group too.
    Step("Code group", [&] { blnBeginGroup = BoolTest(settings::option::kContextMenuSeparator, "False"); });
    // The flag works as in the designer group. With this item set to "False", the separator passes
    // on to the re-coder; otherwise it is used up here.
    Step("List My Callers", [&] {
        if (settings::OptionText(settings::code::kListMyCallers) != "False") {
            Put_List_My_Callers_Into_IDE(blnBeginGroup);
            blnBeginGroup = false;
        }
    });
    Step("Re-coder", [&] {
        if (settings::OptionText(settings::code::kProcRecoder) != "False") {
            Put_Current_Procedure_Recoder_Into_IDE(blnBeginGroup);
            blnBeginGroup = false;
        }
    });
    Step("Enhanced clipboard", [&] {
        if (settings::OptionText(settings::code::kEnhancedClipboard) != "False") {
            Put_Enhanced_Clipboard_Into_IDE(blnBeginGroup);
            blnBeginGroup = false;
        }
    });

    // Step 24: the own toolbar shows once its buttons exist.
    Step("Show toolbar", [&] {
        // There is nothing to show when the buttons went to the IDE's own toolbar.
        if (mobjCommBar) mobjCommBar->SetVisible(true);
    });

    // Step 25: the IDE's MDI option.
    Step("MDIMaximized", [&] {
        // Written at each connection, so the add-in's option overrides what the IDE had stored.
        // Val reads a leading number: "1" gives "1", while an empty text or "True" counts as 0 and
        // gives "0".
        modRegistry::SaveRegValue(modRegistry::HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Visual Basic\\6.0",
                                  "MDIMaximized", modRegistry::REG_SZ, vb::Val(settings::OptionText(settings::option::kMaximizeForms)) != 0 ? "1" : "0");
    });

    // Steps 26 to 28: the timer form's duties.
    Step("Copy control code", [&] {
        if (BoolTest(settings::option::ControlMenuFlag<settings::code::kAutoDeclare>, "False")) {
            frmTimerForm::Default().SetUsingCopyControlCode(true);
            // The old source is released before a new one is requested, so one selection is not
            // handled through two sources.
            evtSelectedControlsHook = nullptr;
            AttachSelectedControlsHook();
        }
    });
    Step("Timer form", [&] {
        auto& timer = frmTimerForm::Default();
        // Blank means that nothing has set the value yet; a value already there is kept.
        if (vb::Trim(timer.UsingDirtyProject()).empty()) timer.SetUsingDirtyProject("False");
        // Handed over before Load and SetUpForm, so the form already has the IDE when it sets
        // itself up.
        timer.vbInstance = vbInstance;
        timer.Load();
        timer.SetUpForm();
    });

    // Step 29: the hot keys.
    // The hot-key window loads hidden, hooks its window and registers the stored keys; a pressed key
    // comes back to this add-in object through the tool table.
    Step("Hot keys", [&] {
        // The tool table may outlive this object. A weak pointer keeps the entry from holding the
        // add-in alive, and a key that arrives after its end does nothing.
        std::weak_ptr<Connect> self = weak_from_this();
        // Registered before the hot-key tool runs, so the first key pressed already finds its
        // command.
        host::tools::Register(std::string(modConnect::tool::HotKeyCommand), [self](host::tools::Launch& launch) {
            if (auto connect = self.lock()) ConnectHotKeys::RunHotKey(*connect, launch.text);
        });
        if (host::tools::Exists(modConnect::tool::HotKey)) host::tools::Run(modConnect::tool::HotKey, vbInstance);
    });
}

// Each of the three steps stands alone, so a missing bar costs only its own items.
void Connect::AddIdeWindowItems() {
    Step("Window menu", [&] {
        const bool menu = BoolTest(settings::option::MenuFlag<settings::code::kCloseInactiveWindows>);
        const bool toolbar = BoolTest(settings::option::ToolbarFlag<settings::code::kCloseInactiveWindows>);
        // These items have no switch of their own: they appear when the tool is on in the menu or
        // on the toolbar, and are left out only when both are off.
        if (!menu && !toolbar) return;
        // This bar is looked up by name, the project window's bars below by number.
        auto bar = vbInstance->CommandBars()->Item(std::string("Window"));
        mobjWindow_Menu_Close_All_Inactive_Windows =
            AddItem(bar->Controls(), "Close Inactive Win&dows", "Close Inactive Windows",
                    &Connect::Window_Menu_Close_All_Inactive_Windows_Handler,
                    &Connect::Window_Menu_Close_All_Inactive_Windows_Handler_Click, true);
    });
    Step("Module Stats items", [&] {
        const bool menu = BoolTest(settings::option::MenuFlag<settings::code::kModuleStats>);
        const bool toolbar = BoolTest(settings::option::ToolbarFlag<settings::code::kModuleStats>);
        if (!menu && !toolbar) return;
        auto bars = vbInstance->CommandBars();
        mobjProjWin_Form_Module_Stats =
            AddItem(bars->Item(31L)->Controls(), "&Module Stats", "Module Stats", &Connect::ProjWin_Form_Module_Stats_Handler,
                    &Connect::ProjWin_Form_Module_Stats_Handler_Click, true);
        // Built after the item on bar 31 in the same step. If this one fails, the first stays in
        // place and keeps working.
        mobjProjWin_Modules_Module_Stats = AddItem(bars->Item(32L)->Controls(), "&Module Stats", "Module Stats",
                                                   &Connect::ProjWin_Modules_Module_Stats_Handler,
                                                   &Connect::ProjWin_Modules_Module_Stats_Handler_Click, true);
    });
    Step("Project Stats item", [&] {
        const bool menu = BoolTest(settings::option::MenuFlag<settings::code::kProjectStats>);
        const bool toolbar = BoolTest(settings::option::ToolbarFlag<settings::code::kProjectStats>);
        if (!menu && !toolbar) return;
        mobjProjWin_Project_Stats = AddItem(vbInstance->CommandBars()->Item(30L)->Controls(), "Project &Stats",
                                            "Project Stats", &Connect::ProjWin_Project_Stats_Handler,
                                            &Connect::ProjWin_Project_Stats_Handler_Click, true);
    });
}

// ---- Start-up completion ------------------------------------------------------------------------------

void Connect::AddinInstance_OnStartupComplete(vbide::CustomArgs& custom) {
    // The order matters: an error in either of the first two lines leaves mblnStartupComplete
    // false.
    vb::Reported("Connect", "AddinInstance_OnStartupComplete", [&] {
        SetUpNewProjectDefaults();
        // Puts back what AddinInstance_Initialize saved. The option is read again here, and only
        // text makes the round trip.
        if (vb::CDbl(settings::OptionText(settings::option::kPreserveClipboard, "0")) == 1) os::Clipboard::SetText(mstrClipboard);
        mblnStartupComplete = true;
    });
}

// ---- The older interface ------------------------------------------------------------------------------

void Connect::IDTExtensibility_OnConnection(const std::shared_ptr<vbide::VBE>& vbInst,
                                            vbide::vbext_ConnectMode connectMode,
                                            const std::shared_ptr<vbide::AddIn>& addInInst, vbide::CustomArgs& custom) {
    vb::Reported("Connect", "IDTExtensibility_OnConnection", [&] {
        // Set first, because IDTExtensibility_OnStartupComplete raises 91 without it.
        mobjVBInst = vbInst;
        // An add-in loaded after the IDE has started gets no start-up call from it, so the work is
        // done here. At start-up the IDE makes that call itself.
        if (connectMode != vbide::vbext_cm_Startup) IDTExtensibility_OnStartupComplete(custom);
    });
}

// Releases nothing: mobjVBInst and the run-mode source stay set after this call.
void Connect::IDTExtensibility_OnDisconnection(vbide::vbext_DisconnectMode removeMode, vbide::CustomArgs& custom) {}

void Connect::IDTExtensibility_OnStartupComplete(vbide::CustomArgs& custom) {
    vb::Reported("Connect", "IDTExtensibility_OnStartupComplete", [&] {
        if (!mobjVBInst) vb::Raise(91);
        // The source has to be kept in a member, since the run-mode handler works only as long as
        // the source lives.
        objVBBuildEvents = mobjVBInst->Events()->VBBuildEvents();
        objVBBuildEvents->EnterRunMode.Connect([this] { objVBBuildEvents_EnterRunMode(); });
    });
}

void Connect::IDTExtensibility_OnAddInsUpdate(vbide::CustomArgs& custom) {}

// ---- Run mode -----------------------------------------------------------------------------------------

void Connect::objVBBuildEvents_EnterRunMode() {
    vb::Reported("Connect", "objVBBuildEvents_EnterRunMode", [&] {
        // The event is hooked through the older interface, which may have connected without the
        // newer one. In that case vbInstance is null and the older reference serves.
        auto ide = vbInstance ? vbInstance : mobjVBInst;
        if (!ide) return;
        for (const auto& window : *ide->Windows()) {
            if (window->Type() != vbide::vbext_wt_Immediate) continue;
            // The window's text is emptied in the model: nothing is typed into whatever has the focus.
            window->SetText("");
            // Stops at the first Immediate window. If there is none, the loop ends without
            // changing anything.
            return;
        }
    });
}
