/*
 * Builds one static table that ties a stem to its captions, face key and Connect members, and
 * answers look-ups over it. Two macros write the rows, and Table() fills them once, taking the
 * tools' face keys from AddinCatalogue. Rows, FindRow and EachItem read that same array and do not
 * change it. The hot-key code turns a pointer from FindRow into a slot index by subtracting the
 * start of Rows(), so the order of the rows matters to callers.
 */
#include "host/HostCatalogue.h"

#include <array>

#include "settings/AddinCatalogue.h"
#include "settings/OptionNames.h"

namespace HostCatalogue {
namespace {

namespace code = settings::code;

// A tool's button face is the one of its catalogue name; a re-coder command's has a key of its own.
std::string_view CatalogueName(std::string_view stem) {
    // The name is returned as a view and then kept in the static table, so the catalogue's text
    // has to stay in place for as long as the rows are used.
    const auto* entry = AddinCatalogue::Find(stem);
    // An unknown stem gives an empty name, not an error, so a wrong stem shows up as an empty face
    // key.
    return entry ? entry->displayName : std::string_view{};
}

// m and t are bare names of Connect members, and ## adds _Click to name the handlers:
// AutoCoder_MenuHandler gives the sink &Connect::AutoCoder_MenuHandler and the handler
// &Connect::AutoCoder_MenuHandler_Click. A missing member stops the build, but swapping m and t
// still compiles, because the menu and toolbar fields have the same types. The values are matched
// to Row's fields by position.
#define QP_ROW(stem, menu, tip, face, m, t) \
    Row { stem, menu, tip, face, &Connect::m, &Connect::m##_Click, &Connect::t, &Connect::t##_Click }
// Uses the stem twice, as the row's key and to look up the face key, so a tool's row carries no
// face text.
#define QP_TOOL(stem, menu, tip, m, t) QP_ROW(stem, menu, tip, CatalogueName(stem), m, t)

// Made on first use, after the catalogue it reads.
const std::array<Row, Connect::kCatalogueRows>& Table() {
    // A row's position is its slot in mobjMenuItems and mobjToolbarItems: Procedure Builder is 0,
    // Property Builder 1, and Procedure Header, after the 36 tools, 36. A row inserted in the
    // middle shifts those below it. More rows than kCatalogueRows do not compile, but fewer do,
    // and the remaining ones would have empty texts and null member pointers, so change the
    // constant together with the list.
    static const std::array<Row, Connect::kCatalogueRows> kRows{{
        QP_TOOL(code::kProcedureBuilder, "&Procedure Builder", "Procedure Builder", ProcedureBuilder_MenuHandler, ProcedureBuilder_ToolBarHandler),
        QP_TOOL(code::kPropertyBuilder, "P&roperty Builder", "Property Builder", PropertyBuilder_MenuHandler, PropertyBuilder_ToolBarHandler),
        QP_TOOL(code::kAutoCoder, "A&uto Coder", "Auto Coder", AutoCoder_MenuHandler, AutoCoder_ToolBarHandler),
        QP_TOOL(code::kCloseInactiveWindows, "Close Inactive Win&dows", "Close Inactive Windows", Close_Inactive_Windows_MenuBarHandler, Close_Inactive_Windows_ToolBarHandler),
        QP_TOOL(code::kClearImmediateWindow, "Clear &Immediate Window", "Clear Immediate Window", Clear_Immediate_Window_MenuBarHandler, Clear_Immediate_Window_ToolBarHandler),
        QP_TOOL(code::kCodeMaintenance, "Cod&e Maintenance", "Code Maintenance", CodeMaintenance_MenuHandler, CodeMaintenance_ToolBarHandler),
        QP_TOOL(code::kSearch, "&Search", "Search", Search_MenuHandler, Search_ToolBarHandler),
        QP_TOOL(code::kWordComplete, "&word Complete", "Word Complete", WordComplete_MenuHandler, WordComplete_ToolbarHandler),
        QP_TOOL(code::kWordCompleteSetup, "Word C&omplete Setup", "Word Complete Setup", WordComplete_Options_MenuHandler, WordComplete_Options_ToolbarHandler),
        QP_TOOL(code::kSqlFormatter, "S&QL Formatter", "SQL Formatter", SQL_Formatter_MenuHandler, SQL_Formatter_ToolbarHandler),
        QP_TOOL(code::kDbDataScripter, "D&B Data Scripter", "DB Data Scripter", DBScripter_MenuHandler, DBScripter_ToolbarHandler),
        QP_TOOL(code::kAutoDeclare, "&Auto Declare", "Auto Declare", Auto_Declare_MenuBarHandler, Auto_Declare_ToolBarHandler),
        QP_TOOL(code::kTemplateCoder, "&Template Coder", "Template Coder", TemplateCoder_MenuHandler, TemplateCoder_ToolBarHandler),
        QP_TOOL(code::kStandardsMonitor, "Standards &Monitor", "Standards &Monitor", StandardsMonitor_MenuHandler, StandardsMonitor_ToolbarHandler),
        QP_TOOL(code::kTabController, "Tab Co&ntroller", "Tab Controller", TabController_MenuHandler, TabController_ToolBarHandler),
        QP_TOOL(code::kMsgBoxBuilder, "MsgBo&x Builder", "MsgBox Builder", MsgBoxBuilder_MenuHandler, MsgBoxBuilder_ToolBarHandler),
        QP_TOOL(code::kAutoAccessKeys, "Auto Access &Keys", "Auto Access Keys", AutoAccessKeys_MenuHandler, AutoAccessKeys_ToolbarHandler),
        QP_TOOL(code::kProjectBackup, "Pro&ject Backup", "Project Backup", ProjectBackup_MenuHandler, ProjectBackup_ToolHandler),
        QP_TOOL(code::kProjectBackupSetup, "Project Backup Setup", "Project Backup Setup", ProjectBackup_Setup_MenuHandler, ProjectBackup_Setup_ToolHandler),
        QP_TOOL(code::kDbClassGenerator, "DB Class Generator", "DB Class Generator", DBClassGenerator_MenuHandler, DBClassGenerator_ToolBarHandler),
        QP_TOOL(code::kClipboardRing, "Clipboard Ring", "Clipboard Ring", ClipboardRing_MenuHandler, ClipboardRing_ToolBarHandler),
        QP_TOOL(code::kMenuCopier, "Men&u Copier", "Menu Copier", MenuCopier_MenuHandler, MenuCopier_ToolBarHandler),
        QP_TOOL(code::kStringsWriter, "Strings Writer", "Strings Writer", StringsWriter_MenuHandler, StringsWriter_ToolbarHandler),
        QP_TOOL(code::kControlCoder, "&Control Coder", "Control Coder", ControlCoder_MenuHandler, ControlCoder_ToolBarHandler),
        QP_TOOL(code::kControlDefaulter, "Control Defaulter", "Control Defaulter", ControlDefaulter_MenuHandler, ControlDefaulter_ToolBarHandler),
        QP_TOOL(code::kGetLatestVersions, "Get &Latest Versions", "Get Latest Versions", GetLatestVersions_MenuHandler, GetLatestVersions_ToolBarHandler),
        QP_TOOL(code::kMultiCheckIn, "Multi C&heck In", "Multi Check In", MultiCheckIns_MenuHandler, MultiCheckIns_ToolBarHandler),
        QP_TOOL(code::kSourceSafeOptions, "MS SourceSa&fe Options", "MS SourceSafe Options", Sourcesafe_Options_MenuHandler, Sourcesafe_Options_ToolBarHandler),
        QP_TOOL(code::kGeneralOptions, "&General Options", "General Options", GeneralOptions_MenuHandler, GeneralOptions_ToolBarHandler),
        QP_TOOL(code::kMassPropertyUpdater, "Mass Propert&y Updater", "Mass Property Updater", MassPropertyUpdater_MenuHandler, MassPropertyUpdater_ToolbarHandler),
        QP_TOOL(code::kAutoDocumentor, "Auto Documentor", "Auto Documentor", AutoDocumentor_MenuHandler, AutoDocumentor_ToolbarHandler),
        QP_TOOL(code::kHotKeySetup, "&Hot Key Setup", "Hot Key Setup", HotKeySetup_MenuHandler, HotKeySetup_ToolbarHandler),
        QP_TOOL(code::kCustomErrorHandlers, "Custom Error Handlers", "Custom Error Handlers", CustomErrorHandlers_MenuHandler, CustomErrorHandlers_ToolBarHandler),
        QP_TOOL(code::kAddModuleHeader, "Add Module Header", "Add Module Header", AddModuleHeader_MenuHandler, AddModuleHeader_ToolbarHandler),
        QP_TOOL(code::kProjectStats, "Project Stats", "Project Stats", ProjectStats_MenuHandler, ProjectStats_ToolBarHandler),
        QP_TOOL(code::kModuleStats, "Module Stats", "Module Stats", ModuleStats_MenuHandler, ModuleStats_ToolBarHandler),
        QP_ROW(code::kProcedureHeader, "Procedure Header", "Procedure Header", "PROCEDUREHEADER", VizaRizirur_ProcedureHeader_MenuHandler, VizaRizirur_ProcedureHeader_ToolBarHandler),
        QP_ROW(code::kShowError, "Show Error", "Show Error", "SHOWERROR", VizaRizirur_ShowError_MenuHandler, VizaRizirur_ShowError_ToolBarHandler),
        QP_ROW(code::kNextError, "Next Error", "Next Error", "NEXTERROR", VizaRizirur_NextError_MenuHandler, VizaRizirur_NextError_ToolBarHandler),
        QP_ROW(code::kRaiseError, "Raise Error", "Raise Error", "RAISEERROR", VizaRizirur_RaiseError_MenuHandler, VizaRizirur_RaiseError_ToolBarHandler),
        QP_ROW(code::kBlankError, "Blank Error", "Blank Error", "BLANKERROR", VizaRizirur_BlankError_MenuHandler, VizaRizirur_BlankError_ToolBarHandler),
        QP_ROW(code::k5LineComment, "5 Line Comment Block", "5 Line Comment Block", "COMMENT5LINEBLOCK", VizaRizirur_5LineComment_MenuHandler, VizaRizirur_5LineComment_ToolBarHandler),
        QP_ROW(code::k3LineComment, "3 Line Comment Block", "3 Line Comment Block", "COMMENT3LINEBLOCK", VizaRizirur_3LineComment_MenuHandler, VizaRizirur_3LineComment_ToolBarHandler),
        QP_ROW(code::kCommentBlock, "Comment Block", "Comment Block", "COMMENTBLOCK ", VizaRizirur_CommentBlock_MenuHandler, VizaRizirur_CommentBlock_ToolBarHandler),
        QP_ROW(code::kUncommentBlock, "Uncomment Block", "Uncomment Block", "UNCOMMENTBLOCK", VizaRizirur_UncommentBlock_MenuHandler, VizaRizirur_UncommentBlock_ToolBarHandler),
        QP_ROW(code::kLowerCase, "Lower Case", "Lower Case", "LOWERCASE", VizaRizirur_LowerCase_MenuHandler, VizaRizirur_LowerCase_ToolBarHandler),
        QP_ROW(code::kUpperCase, "Upper Case", "Upper Case", "UPPERCASE", VizaRizirur_UpperCase_MenuHandler, VizaRizirur_UpperCase_ToolBarHandler),
        QP_ROW(code::kProperCase, "Proper Case", "Proper Case", "PROPERCASE", VizaRizirur_ProperCase_MenuHandler, VizaRizirur_ProperCase_ToolBarHandler),
        QP_ROW(code::kAutoWith, "Auto With", "Auto With", "AUTOWITH", VizaRizirur_AutoWith_MenuHandler, VizaRizirur_AutoWith_ToolBarHandler),
        QP_ROW(code::kSortLines, "Sort Lines", "Sort Lines", "SORTLINES", VizaRizirur_SortLines_MenuHandler, VizaRizirur_SortLines_ToolBarHandler),
        QP_ROW(code::kAddLineNumbers, "Add Line Numbers", "Add Line Numbers", "ADDLINENUMBERS", VizaRizirur_AddLineNumbers_MenuHandler, VizaRizirur_AddLineNumbers_ToolBarHandler),
        QP_ROW(code::kRemoveLineNumbers, "Remove Line Numbers", "Remove Line Numbers", "REMOVELINENUMBERS", VizaRizirur_RemoveLineNumbers_MenuHandler, VizaRizirur_RemoveLineNumbers_ToolBarHandler),
        QP_ROW(code::kSplitLine, "Split Line", "Split Line", "SPLITLINE ", VizaRizirur_SplitLine_MenuHandler, VizaRizirur_SplitLine_ToolBarHandler),
        QP_ROW(code::kJoinLines, "Join Lines", "Join Lines", "JOINLINE", VizaRizirur_JoinLines_MenuHandler, VizaRizirur_JoinLines_ToolBarHandler),
    }};
    return kRows;
}

#undef QP_TOOL
#undef QP_ROW

}  // namespace

std::span<const Row> Rows() { return Table(); }

// Reports the menu items, then the toolbar buttons in the same row order, then the dirty-project
// button: 54 + 54 + 1 = 109 calls. The setting name is a temporary string, so a visitor that needs
// it later must copy it. An exception from visit ends the walk and reaches the caller.
void EachItem(const std::function<void(std::string_view kind, std::string_view text, const std::string& setting)>& visit) {
    for (const auto& row : Table()) visit("menu", row.menuCaption, std::string(row.stem) + std::string(AddinCatalogue::kMenuSuffix));
    // The toolbar suffix makes a setting apart from the menu one, so a tool's button can be shown
    // while its menu item is not.
    for (const auto& row : Table())
        visit("toolbar", row.toolbarTooltip, std::string(row.stem) + std::string(AddinCatalogue::kToolbarSuffix));
    // This button has no row and no menu item, so it is added by hand: its text is the catalogue
    // name and its setting name comes ready-made from ToolbarFlag. Code that walks just Rows()
    // misses it.
    visit("toolbar", CatalogueName(code::kDirtyProject), std::string(settings::option::ToolbarFlag<code::kDirtyProject>));
}

// The match is on the whole stem and is case-sensitive. The pointer leads into the static table,
// so it stays valid after the call and must not be freed.
const Row* FindRow(std::string_view stem) {
    // The scan starts at the top, so if two rows shared a stem, the lower one could not be reached
    // here.
    for (const auto& row : Table())
        if (row.stem == stem) return &row;
    // Null is an ordinary answer for a stem without a row, and RunHotKey tests for it before it
    // uses the row.
    return nullptr;
}

}  // namespace HostCatalogue
