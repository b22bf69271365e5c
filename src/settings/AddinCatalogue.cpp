/*
 * Holds the fixed tables of the add-in's tools and derives the default menu and toolbar layout
 * from them. One table gives each tool its code, display name, bar positions and restored
 * visibility; lookup, default order and default visibility all read it, so a change to a row
 * reaches all three. A menu position of 0 means that the tool has no place in the menu, and both
 * the order and the visibility code leave it out there. The second table, for context menus, is
 * only handed out to callers. The tables are constant, so the functions can be called in any
 * order.
 */
#include "settings/AddinCatalogue.h"

#include <array>

#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "settings/OptionNames.h"
#include "settings/SettingsTree.h"

namespace AddinCatalogue {

namespace {

namespace code = settings::code;

// code, display name, menu position, toolbar position, restored menu flag, restored toolbar flag,
// hot key assignable.
constexpr std::array<Entry, 55> kEntries{{
    {code::kProcedureBuilder, "Procedure Builder", 1, 1, true, false, true},
    {code::kPropertyBuilder, "Property Builder", 2, 2, true, false, true},
    {code::kAutoCoder, "Auto Coder", 3, 3, true, false, true},
    {code::kCloseInactiveWindows, "Close Inactive Windows", 4, 4, false, true, true},
    {code::kClearImmediateWindow, "Clear Immediate Window", 5, 5, false, true, false},
    {code::kCodeMaintenance, "Code Maintenance", 6, 6, true, false, true},
    {code::kSearch, "Search", 7, 7, false, true, true},
    {code::kWordComplete, "Word Complete", 8, 8, true, false, true},
    {code::kWordCompleteSetup, "Word Complete Setup", 9, 9, true, false, true},
    {code::kSqlFormatter, "SQL Formatter", 10, 10, true, false, true},
    {code::kDbDataScripter, "DB Data Scriptier", 11, 11, true, false, true},
    {code::kAutoDeclare, "Auto Declare", 12, 12, false, true, true},
    {code::kTemplateCoder, "Template Coder", 13, 13, true, false, true},
    {code::kStandardsMonitor, "Standards Monitor", 14, 14, true, false, true},
    {code::kTabController, "Tab Controller", 15, 15, false, false, true},
    {code::kMsgBoxBuilder, "MsgBox Builder", 16, 16, false, false, true},
    {code::kAutoAccessKeys, "Auto Access Keys", 17, 17, false, false, true},
    {code::kProjectBackup, "Project Backup", 18, 18, false, false, true},
    {code::kProjectBackupSetup, "Project Backup Setup", 19, 19, false, false, true},
    {code::kDbClassGenerator, "DB Class Generator", 20, 20, false, false, true},
    {code::kClipboardRing, "Clipboard Ring", 21, 21, false, false, true},
    {code::kMenuCopier, "Menu Copier", 22, 22, false, false, true},
    {code::kDirtyProject, "Dirty Project", 0, 23, false, false, false},
    {code::kStringsWriter, "Strings Writer", 23, 24, true, false, true},
    {code::kControlCoder, "Control Coder", 24, 25, true, false, true},
    {code::kControlDefaulter, "Control Defaulter", 25, 26, true, false, true},
    {code::kGetLatestVersions, "Get Latest Versions", 26, 27, false, false, true},
    {code::kMultiCheckIn, "Multi Check in", 27, 28, false, false, true},
    {code::kSourceSafeOptions, "MS Sourcesafe Options", 28, 29, false, false, true},
    {code::kProcedureHeader, "Procedure Header", 29, 30, false, false, true},
    {code::kShowError, "Show Error", 30, 31, false, false, true},
    {code::kNextError, "Next Error", 31, 32, false, false, true},
    {code::kRaiseError, "Raise Error", 32, 33, false, false, true},
    {code::kBlankError, "Blank Error", 33, 34, false, false, true},
    {code::k5LineComment, "5 Line Comment", 34, 35, false, false, true},
    {code::k3LineComment, "3 Line Comment", 35, 36, false, false, true},
    {code::kCommentBlock, "Comment Block", 36, 37, false, false, true},
    {code::kUncommentBlock, "Uncomment Block", 37, 38, false, false, true},
    {code::kLowerCase, "Lower Case", 38, 39, false, false, true},
    {code::kUpperCase, "Upper Case", 39, 40, false, false, true},
    {code::kProperCase, "Proper Case", 40, 41, false, false, true},
    {code::kAutoWith, "Auto With", 41, 42, false, false, true},
    {code::kSortLines, "Sort Lines", 42, 43, false, false, true},
    {code::kAddLineNumbers, "Add Line Numbers", 43, 44, false, false, true},
    {code::kRemoveLineNumbers, "Remove Line Numbers", 44, 45, false, false, true},
    {code::kSplitLine, "Split Line", 45, 46, false, false, true},
    {code::kJoinLines, "Join Lines", 46, 47, false, false, true},
    {code::kGeneralOptions, "General Options", 47, 48, true, false, true},
    {code::kMassPropertyUpdater, "Mass Property Updater", 48, 49, false, false, true},
    {code::kAutoDocumentor, "Auto Documentor", 49, 50, false, false, true},
    {code::kHotKeySetup, "Hot Key Setup", 50, 51, false, false, true},
    {code::kCustomErrorHandlers, "Custom Error Handlers", 51, 52, false, false, true},
    {code::kAddModuleHeader, "Add Module Header", 52, 53, false, false, true},
    {code::kProjectStats, "Project Stats", 53, 54, false, false, true},
    {code::kModuleStats, "Module Stats", 54, 55, false, false, true},
}};

// A tool is told apart here by its code together with the menu suffix, and a code may also stand
// in kEntries under another label: kAutoDeclare is "Auto Declare" there and "Copy Control Code"
// here. Find does not search this table. The array size has to follow the number of rows, because
// too large a size would compile and leave empty entries at the end.
constexpr std::array<ContextEntry, 9> kContextEntries{{
    {code::kProcRecoder, kCodeMenuSuffix, "Proc. Recoder", true},
    {code::kListMyCallers, kCodeMenuSuffix, "List My Callers", true},
    {code::kEnhancedClipboard, kCodeMenuSuffix, "Enhanced Clipboard", true},
    {code::kControlCoder, kControlMenuSuffix, "Control Coder", true},
    {code::kControlDefaulter, kControlMenuSuffix, "Control Defaulter", true},
    {code::kSetTabOrder, kControlMenuSuffix, "Set Tab Order", false},
    {code::kAutoDeclare, kControlMenuSuffix, "Copy Control Code", false},
    {code::kSwapControls, kControlMenuSuffix, "Swap Controls", false},
    {code::kSelectedControls, kControlMenuSuffix, "Selected Controls", false},
}};

}  // namespace

// Both spans look straight into the constant tables, so they stay valid for the whole run and
// callers need not copy them.
std::span<const Entry> Entries() { return kEntries; }
std::span<const ContextEntry> ContextEntries() { return kContextEntries; }

// Compares the code exactly, including case, and returns the first match. The pointer leads into
// the constant table, so the caller must not free it; an unknown code gives nullptr, which has to
// be checked before use.
const Entry* Find(std::string_view code) {
    for (const Entry& e : kEntries)
        if (e.code == code) return &e;
    return nullptr;
}

// Returns pairs of position text and bar entry name, sorted by position. Exactly "Menu" selects
// the menu; any other text gives the toolbar order. The menu list has 54 pairs, because "Dirty
// Project" has menu position 0, and the toolbar list has 55.
std::vector<std::pair<std::string, std::string>> DefaultOrder(std::string_view barKind) {
    const bool menu = barKind == "Menu";
    std::vector<const Entry*> entries;
    for (const Entry& e : kEntries) {
        if (!menu || e.menuPosition != 0) {
            entries.push_back(&e);
        }
    }
    // Each pair is put at its position minus 1, so no sorting is needed. "Strings Writer" goes to
    // index 22 as "23" for the menu and to index 23 as "24" for the toolbar. This relies on
    // positions running from 1 without gaps or repeats: a gap pushes the last position past the
    // end, where at() throws, and a repeat overwrites one pair and leaves another empty.
    std::vector<std::pair<std::string, std::string>> order(entries.size());
    for (const Entry* e : entries) {
        const int position = menu ? e->menuPosition : e->toolbarPosition;
        order.at(static_cast<std::size_t>(position - 1)) = {
            vb::CStr(position), std::string(e->code) + std::string(menu ? kMenuSuffix : kToolbarSuffix)};
    }
    return order;
}

// Replaces the stored visibility of each tool with the restored flags of the table: 54 menu values
// and 55 toolbar values. "Search", for example, gets "False" for the menu and "True" for the
// toolbar. The context-menu table is not written.
void WriteDefaultVisibility() {
    const std::string app = settings::App();
    // Opened before the first write and committed after the last one. If a write throws, Commit is
    // not reached.
    registry::Transaction tx;
    for (const Entry& e : kEntries) {
        // The same test as in DefaultOrder, so a tool without a menu place gets no menu value
        // either.
        if (e.menuPosition != 0) {
            vb::SaveSetting(app, settings::kOptions, std::string(e.code) + std::string(kMenuSuffix),
                            vb::CStr(e.restoreMenu));
        }
        vb::SaveSetting(app, settings::kOptions, std::string(e.code) + std::string(kToolbarSuffix),
                        vb::CStr(e.restoreToolbar));
    }
    tx.Commit();
}

}  // namespace AddinCatalogue
