// The end of the add-in's life: the clean-up when the IDE begins to shut down (build by-products,
// workspace files) and the disconnection, which takes out of the IDE everything the add-in put there.
#include <algorithm>
#include <string>
#include <vector>

#include "host/Connect.h"
#include "host/ConnectSettings.h"
#include "host/HostCatalogue.h"
#include "host/ToolEntryPoints.h"
#include "host/frmTimerForm.h"
#include "host/modConnectLaunchers.h"
#include "platform/os/FileSystem.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"

namespace {

namespace code = settings::code;

// A Boolean option of the clean-up; a missing value counts as off.
bool OptionOn(std::string_view name) {
    const std::string text = settings::OptionText(name);
    // The empty test comes first so that a missing value never reaches the conversion, which
    // expects a text it can read as a Boolean.
    return !text.empty() && vb::CBool(text);
}

// The workspace file beside a project file: the project file with its extension replaced by ".vbw".
std::string WorkspaceFileOf(const std::string& projectFile) {
    const auto separator = projectFile.find_last_of("\\/");
    const auto dot = projectFile.rfind('.');
    // A dot counts only inside the file name and not as its first character. In "C:\w\p.vbp" the
    // last separator is at 4 and the dot at 6, so the result is "C:\w\p.vbw". In "C:\a.b\proj" the
    // dot at 4 lies before the separator at 6, so the suffix is simply added: "C:\a.b\proj.vbw".
    // The npos test must come first, because npos + 1 wraps to 0.
    const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator + 1);
    return (hasExtension ? projectFile.substr(0, dot) : projectFile) + ".vbw";
}

// Empties the workspace file and makes it read-only (attributes 33). A file already so (1 or 33), or
// one that does not exist, is left alone.
void ClearWorkspaceFile(const std::string& file) {
    long attributes = 0;
    try {
        attributes = os::GetAttr(file);
    } catch (const vb::Error& e) {
        // Reading the attributes doubles as the test for existence: 53 is "file not found" and 76
        // "path not found". Other errors go to the caller, which reports them for this project.
        if (e.Number == 53 || e.Number == 76) return;
        throw;
    }
    // The whole value is compared, not just the read-only bit. 1 and 33 stop here, while read-only
    // plus hidden, which is 3, goes on to be emptied.
    if (attributes == os::vbReadOnly || attributes == os::vbReadOnly + os::vbArchive) return;
    try {
        os::File workspace(os::ToNativePath(file));
        // Opening for writing already cuts the file to zero length. The stream is closed before
        // the attributes change, and read-only is set last because it would stand in the way of
        // the writing.
        auto stream = workspace.OpenAsTextStream(os::ForWriting);
        stream->Write("");
        stream->Close();
        workspace.SetAttributes(os::vbReadOnly + os::vbArchive);
    } catch (const vb::Error& e) {
        if (e.Number == 53) return;  // gone between the steps
        throw;
    }
}

void Hide(const Connect::ControlRef& control) {
    // Errors are dropped for each control by itself, so one that the IDE refuses to hide does not
    // stop the teardown. The null test covers items that were never placed.
    vb::Quietly([&] {
        if (control) control->SetVisible(false);
    });
}

void Delete(const Connect::ControlRef& control) {
    vb::Quietly([&] {
        // The same control can arrive more than once, through its own member and again through
        // mcolBuiltControls at the end. The Deleted test makes the repeat harmless, which matters
        // because the handles are not emptied after a delete.
        if (control && !control->Deleted()) control->Delete();
    });
}

void CloseWindow(std::string_view name) {
    vb::Quietly([&] { host::tools::Close(name); });
}

// The catalogue stems in the order the disconnection takes their items out, each group followed by the
// tool windows it closes.
struct TeardownGroup {
    // Either list may hold several entries, and `windows` may be empty for tools that leave
    // nothing to close. The views must refer to text that outlives the group, as the constants
    // used here do.
    std::vector<std::string_view> stems;
    std::vector<std::string_view> windows;
};

}  // namespace

// ---- Begin-shutdown ---------------------------------------------------------------------------------------

void Connect::AddinInstance_OnBeginShutdown(vbide::CustomArgs&) {
    try {
        // Runs whatever the workspace option says; the return on the next line ends the whole
        // handler when that option is off.
        if (OptionOn(settings::option::kRemoveCompiledFiles)) modConnect::DeleteExpLibFiles();
        if (!OptionOn(settings::option::kClearWorkspaceFiles)) return;
        if (!vbInstance) return;
        for (const auto& project : *vbInstance->VBProjects()) {
            // One workspace file that cannot be handled is reported; the projects after it are still
            // cleaned up.
            vb::Reported("Connect", "AddinInstance_OnBeginShutdown", [&] {
                // The file name is trimmed before the test, so a name of blanks counts as unsaved.
                // The return below leaves only the lambda, and the loop goes on with the next
                // project.
                const std::string file = vb::Trim(project->FileName());
                if (file.empty()) return;  // never saved
                ClearWorkspaceFile(WorkspaceFileOf(file));
            });
        }
    } catch (...) {
        // Catches what lies outside the per-project guard, such as reading the options or the
        // project list, so that no exception leaves through the IDE's event.
        vb::Error e = vb::ToError(std::current_exception());
        vb::AppendSource(e, "Connect", "AddinInstance_OnBeginShutdown");
        vb::ReportError(e);
    }
}

// ---- Disconnection ----------------------------------------------------------------------------------------

void Connect::AddinInstance_OnDisconnection(vbide::ext_DisconnectMode, vbide::CustomArgs&) {
    const auto slot = [](std::string_view stem) -> std::size_t {
        const auto* row = HostCatalogue::FindRow(stem);
        // kCatalogueRows, one past the last valid index, stands for "no such row". The two lambdas
        // below turn it into an empty handle, which Delete ignores, so a stem that is not in the
        // catalogue does no harm.
        return row ? static_cast<std::size_t>(row - HostCatalogue::Rows().data()) : kCatalogueRows;
    };
    const auto menuItem = [&](std::string_view stem) {
        const auto i = slot(stem);
        return i < kCatalogueRows ? mobjMenuItems[i] : ControlRef{};
    };
    const auto toolbarItem = [&](std::string_view stem) {
        const auto i = slot(stem);
        return i < kCatalogueRows ? mobjToolbarItems[i] : ControlRef{};
    };
    // Takes out both controls of a tool, the menu item first. Either may be missing, since each
    // has its own option.
    const auto deleteTools = [&](const std::vector<std::string_view>& stems) {
        for (auto stem : stems) {
            Delete(menuItem(stem));
            Delete(toolbarItem(stem));
        }
    };

    // These tools close no window, so they need no groups; the list is worked off at the end of
    // step 2.
    const std::vector<std::string_view> recoderStems = {
        code::kProcedureHeader, code::kShowError, code::kRaiseError, code::kNextError,
        code::kBlankError, code::k5LineComment, code::k3LineComment, code::kCommentBlock,
        code::kUncommentBlock, code::kLowerCase, code::kUpperCase, code::kProperCase,
        code::kAutoWith, code::kSortLines, code::kAddLineNumbers, code::kRemoveLineNumbers,
        code::kSplitLine, code::kJoinLines};
    const std::vector<ControlRef> projectWindowItems = {mobjProjWin_Form_Module_Stats,
                                                        mobjProjWin_Modules_Module_Stats, mobjProjWin_Project_Stats};

    // 1. Everything is hidden first.
    if (mblnUseOwnMenu) Hide(mobjOwnMenu);
    vb::Quietly([&] {
        if (mobjCommBar) mobjCommBar->SetVisible(false);
    });
    // Hiding comes as a full pass of its own because the deletes below are mixed with closing
    // windows. The items are thus out of sight before the first window is closed.
    for (std::size_t i = 0; i < kCatalogueRows; ++i) {
        Hide(mobjMenuItems[i]);
        Hide(mobjToolbarItems[i]);
    }
    // The braces build a list of copied handles, so the loop works on the same controls without
    // changing the members.
    for (const auto& control : {mobjWindow_Menu_Close_All_Inactive_Windows, mobjDirtyProject_Tool, mobjCopyControlCode,
                                mobjPasteControlCode, mobjSwapControlsCommandBar, mobjListMyCallers,
                                mobjVizaRizirurPopup, mobjEnhancedClipboardPopup})
        Hide(control);
    for (const auto& control : mobjVizaRizirurItems) Hide(control);
    for (const auto& control : mobjEnhancedClipboardItems) Hide(control);
    for (const auto& control : projectWindowItems) Hide(control);

    // 2. Deleted group by group, each group's tool windows closed after its items.
    const std::vector<TeardownGroup> firstGroups = {
        {{code::kProcedureBuilder}, {modConnect::tool::ProcedureBuilder}},
        {{code::kPropertyBuilder}, {modConnect::tool::PropertyBuilder}},
        {{code::kAutoCoder}, {modConnect::tool::AutoCoder}},
        {{code::kCloseInactiveWindows}, {}},
    };
    for (const auto& group : firstGroups) {
        deleteTools(group.stems);
        for (auto window : group.windows) CloseWindow(window);
    }
    Delete(mobjWindow_Menu_Close_All_Inactive_Windows);
    deleteTools({code::kClearImmediateWindow});
    // The entries go before the popup that contains them, so each is deleted while its parent
    // still exists. The clipboard popup follows the same order.
    for (const auto& control : mobjVizaRizirurItems) Delete(control);
    Delete(mobjVizaRizirurPopup);
    for (const auto& control : mobjEnhancedClipboardItems) Delete(control);
    Delete(mobjEnhancedClipboardPopup);
    Delete(mobjListMyCallers);

    const std::vector<TeardownGroup> toolGroups = {
        {{code::kAutoDeclare}, {}},
        {{code::kCodeMaintenance}, {modConnect::tool::CodeMaintenance}},
        {{code::kTemplateCoder}, {modConnect::tool::TemplateCoder}},
        {{code::kDbDataScripter}, {modConnect::tool::DBScripter}},
        {{code::kCustomErrorHandlers}, {modConnect::tool::CustomErrorHandlers}},
        {{code::kStringsWriter}, {modConnect::tool::StringsWriter}},
        {{code::kMassPropertyUpdater}, {modConnect::tool::MassPropertyUpdater}},
        {{code::kSqlFormatter}, {modConnect::tool::SQLFormatter}},
        {{code::kStandardsMonitor}, {modConnect::tool::StandardsMonitor}},
        {{code::kDbClassGenerator}, {modConnect::tool::DBClassGenerator}},
        {{code::kSearch}, {modConnect::tool::Search}},
        {{code::kTabController}, {modConnect::tool::TabController}},
        {{code::kMsgBoxBuilder}, {modConnect::tool::MsgBoxBuilder}},
        {{code::kClipboardRing}, {modConnect::tool::ClipboardRing, modConnect::tool::TimerForm}},
        {{code::kMenuCopier}, {modConnect::tool::MenuCopier}},
        {{code::kAutoAccessKeys}, {modConnect::tool::AutoAccessKeys}},
        {{code::kProjectBackup, code::kProjectBackupSetup}, {modConnect::tool::ProjectBackupSetup}},
    };
    for (const auto& group : toolGroups) {
        deleteTools(group.stems);
        for (auto window : group.windows) {
            // The timer form is listed with the clipboard ring but is not closed by name: its
            // default instance is released instead. Its name in the table serves only as the
            // marker for this branch.
            if (window == modConnect::tool::TimerForm)
                vb::Quietly([] { frmTimerForm::ReleaseDefault(); });  // stops the background timer
            else
                CloseWindow(window);
        }
    }
    Delete(mobjDirtyProject_Tool);
    deleteTools({code::kWordComplete, code::kWordCompleteSetup});
    const std::vector<TeardownGroup> laterGroups = {
        {{code::kGetLatestVersions}, {modConnect::tool::GetLatestVersions}},
        {{code::kMultiCheckIn}, {modConnect::tool::MultiCheckIn}},
        {{code::kSourceSafeOptions}, {modConnect::tool::SourceSafeOptions}},
        {{code::kGeneralOptions}, {modConnect::tool::GeneralOptions}},
    };
    for (const auto& group : laterGroups) {
        deleteTools(group.stems);
        for (auto window : group.windows) CloseWindow(window);
    }
    deleteTools({code::kControlDefaulter});
    CloseWindow(modConnect::tool::ControlDefaulter);
    // The tool's own items and window are gone before its entry in the controls window menu is
    // removed; the control coder below keeps the same order.
    RemoveControlDefaulterFromControlsWindowMenu();
    deleteTools({code::kAutoDocumentor});
    CloseWindow(modConnect::tool::AutoDocumentor);
    deleteTools({code::kControlCoder});
    CloseWindow(modConnect::tool::ControlCoder);
    RemoveControlCoderFromControlsWindowMenu();
    for (const auto& control : {mobjCopyControlCode, mobjPasteControlCode, mobjSwapControlsCommandBar}) Delete(control);
    deleteTools({code::kAddModuleHeader});
    deleteTools({code::kProjectStats, code::kModuleStats});
    // The popup entries for the statistics go together with the menu and toolbar items, and only
    // then is the one window they share closed.
    for (const auto& control : projectWindowItems) Delete(control);
    CloseWindow(modConnect::tool::Stats);
    RemoveTabOrderFromControlsWindowMenu();
    deleteTools(recoderStems);

    // 3. The own toolbar's placement is kept for the next connection.
    vb::Quietly([&] {
        // Without an own toolbar nothing is written, so a placement stored earlier stays as it is.
        if (!mobjCommBar) return;
        const auto save = [](std::string_view name, long value) {
            vb::SaveSetting(globals::AppName, settings::kOptions, name, std::to_string(value));
        };
        // The placement has to be read before the Delete at the end of this block, because the bar
        // cannot be asked afterwards. Values are stored as decimal text, the position as the
        // number of its enumerator.
        save(settings::option::kOwnToolbarLeft, mobjCommBar->Left());
        save(settings::option::kOwnToolbarTop, mobjCommBar->Top());
        save(settings::option::kOwnToolbarPosition, static_cast<long>(mobjCommBar->Position()));
        save(settings::option::kOwnToolbarRow, mobjCommBar->RowIndex());
        mobjCommBar->Delete();
    });
    // 4. The own top-level menu.
    Delete(mobjOwnMenu);

    // 5. The hot keys, last: the window gets its own procedure back, then the keys are unregistered.
    deleteTools({code::kHotKeySetup});
    vb::Quietly([] { host::tools::Close(modConnect::tool::HotKey); });
    // Closing and unregistering are guarded separately, so an error in closing the window does not
    // leave the keys registered.
    vb::Quietly([] { host::tools::Unregister(modConnect::tool::HotKeyCommand); });

    // Whatever else the add-in built goes too, and the tool windows that no group names are closed.
    for (const auto& control : mcolBuiltControls) Delete(control);
    // Goes over the full list of names, so windows closed by a group above are asked again;
    // CloseWindow drops any error from that.
    for (const auto& name : host::tools::Names()) CloseWindow(name);

    // Nothing of the add-in acts after it is switched off, and it holds the IDE no longer.
    DetachSinks();
    // Comes after DetachSinks, so the event sinks are already gone when the shared connection is
    // emptied.
    globals::SetConnection({});
}

void Connect::DetachSinks() {
    // `member.sink` is a pointer to a data member, so the parentheses are needed: reset must apply
    // to the sink found in this object. Working from the table means a click member added there is
    // detached without a change here.
    for (const auto& member : ClickMembers()) (this->*member.sink).reset();
#define QP_CONNECT_NO_CLICK(name)
#define QP_CONNECT_RESET_HOOK(name, type) name.reset();
    // The member list takes one macro for click members and one for the other hooks. The first
    // expands to nothing, because the loop above has already reset those; the second resets each
    // hook by name. The build events are reset by hand below.
    QP_CONNECT_MEMBERS(QP_CONNECT_NO_CLICK, QP_CONNECT_RESET_HOOK)
#undef QP_CONNECT_NO_CLICK
#undef QP_CONNECT_RESET_HOOK
    objVBBuildEvents.reset();
    SelectedControls.clear();
}
