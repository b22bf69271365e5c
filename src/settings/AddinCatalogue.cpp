#include "settings/AddinCatalogue.h"

#include <array>

#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "settings/SettingsTree.h"

namespace AddinCatalogue {

namespace {

// code, display name, menu position, toolbar position, restored menu flag, restored toolbar flag,
// hot key assignable.
constexpr std::array<Entry, 55> kEntries{{
    {"SPB35", "Procedure Builder", 1, 1, true, false, true},
    {"SPrB55", "Property Builder", 2, 2, true, false, true},
    {"SAC62", "Auto Coder", 3, 3, true, false, true},
    {"SCIW71", "Close Inactive Windows", 4, 4, false, true, true},
    {"SCIW73", "Clear Immediate Window", 5, 5, false, true, false},
    {"SCM97", "Code Maintenance", 6, 6, true, false, true},
    {"SS66", "Search", 7, 7, false, true, true},
    {"ShWoC90", "Word Complete", 8, 8, true, false, true},
    {"SWCtSp91", "Word Complete Setup", 9, 9, true, false, true},
    {"SSF120", "SQL Formatter", 10, 10, true, false, true},
    {"SDDSr111", "DB Data Scriptier", 11, 11, true, false, true},
    {"SAD93", "Auto Declare", 12, 12, false, true, true},
    {"STCod135", "Template Coder", 13, 13, true, false, true},
    {"SStMoi150", "Standards Monitor", 14, 14, true, false, true},
    {"tsrjh294er", "Tab Controller", 15, 15, false, false, true},
    {"sdfgsdf450gsdfg", "MsgBox Builder", 16, 16, false, false, true},
    {"wjg7sfg323fsdgsdfg", "Auto Access Keys", 17, 17, false, false, true},
    {"sardfijgnbs451sidjfgn", "Project Backup", 18, 18, false, false, true},
    {"selkrjgnsdkjfgn452sekiruhg", "Project Backup Setup", 19, 19, false, false, true},
    {"sdfgsdfg352dfgsdfg", "DB Class Generator", 20, 20, false, false, true},
    {"skghsfd331fghndfshd", "Clipboard Ring", 21, 21, false, false, true},
    {"rtgertg399rsfgjnbdfg", "Menu Copier", 22, 22, false, false, true},
    {"328srgksjerg", "Dirty Project", 0, 23, false, false, false},
    {"SSW118", "Strings Writer", 23, 24, true, false, true},
    {"SCCo128", "Control Coder", 24, 25, true, false, true},
    {"SCoDr133", "Control Defaulter", 25, 26, true, false, true},
    {"SGLV137", "Get Latest Versions", 26, 27, false, false, true},
    {"SMCkIns145", "Multi Check in", 27, 28, false, false, true},
    {"SSOs138", "MS Sourcesafe Options", 28, 29, false, false, true},
    {"thshgg546fhfg", "Procedure Header", 29, 30, false, false, true},
    {"dghdf4hfghrbdfsb", "Show Error", 30, 31, false, false, true},
    {"tyjtj812fgeytjtyerd", "Next Error", 31, 32, false, false, true},
    {"sghehtj346turtr", "Raise Error", 32, 33, false, false, true},
    {"dtrjyt81yhbthgfhsdd", "Blank Error", 33, 34, false, false, true},
    {"wdgfyokiur675hnhysdafd", "5 Line Comment", 34, 35, false, false, true},
    {"sdesertw3462ertret", "3 Line Comment", 35, 36, false, false, true},
    {"segrsfdgd546fgtrtssa", "Comment Block", 36, 37, false, false, true},
    {"erytjs25fgyrjjuj", "Uncomment Block", 37, 38, false, false, true},
    {"qertser762wergwtgtgt", "Lower Case", 38, 39, false, false, true},
    {"ywqrty2rbrfhhhhstr", "Upper Case", 39, 40, false, false, true},
    {"uosegfgy27678ujryjtj", "Proper Case", 40, 41, false, false, true},
    {"ergsr45egwerg", "Auto With", 41, 42, false, false, true},
    {"sdfsdfggs456dfgsdfgsdfg", "Sort Lines", 42, 43, false, false, true},
    {"skjdgjdsf645gnsfd", "Add Line Numbers", 43, 44, false, false, true},
    {"sdfgsdfg3456rhjutrjhyr", "Remove Line Numbers", 44, 45, false, false, true},
    {"tysd3456ffytujdz", "Split Line", 45, 46, false, false, true},
    {"dtkudhjgf345645gzdf", "Join Lines", 46, 47, false, false, true},
    {"SGOs153", "General Options", 47, 48, true, false, true},
    {"dsgsdfg567sdfg", "Mass Property Updater", 48, 49, false, false, true},
    {"wesrg455sdfhgbdaszfg", "Auto Documentor", 49, 50, false, false, true},
    {"kwefdyberf45ju", "Hot Key Setup", 50, 51, false, false, true},
    {"dsf3Tgs456dg", "Custom Error Handlers", 51, 52, false, false, true},
    {"esfgfdsgdsf54gsdf", "Add Module Header", 52, 53, false, false, true},
    {"xdfgh456dhgfhdhhdfghgfh", "Project Stats", 53, 54, false, false, true},
    {"dhmstr456hdfgjdghj", "Module Stats", 54, 55, false, false, true},
}};

constexpr std::array<ContextEntry, 9> kContextEntries{{
    {"SCPR75", kCodeMenuSuffix, "Proc. Recoder", true},
    {"SLMCs147", kCodeMenuSuffix, "List My Callers", true},
    {"reYrgUdfg67JKAEWFdfadef", kCodeMenuSuffix, "Enhanced Clipboard", true},
    {"SCCo128", kControlMenuSuffix, "Control Coder", true},
    {"SCoDr133", kControlMenuSuffix, "Control Defaulter", true},
    {"SSTO152", kControlMenuSuffix, "Set Tab Order", false},
    {"SAD93", kControlMenuSuffix, "Copy Control Code", false},
    {"sd324srtgseg", kControlMenuSuffix, "Swap Controls", false},
    {"fd345sfdghjsga", kControlMenuSuffix, "Selected Controls", false},
}};

}  // namespace

std::span<const Entry> Entries() { return kEntries; }
std::span<const ContextEntry> ContextEntries() { return kContextEntries; }

std::vector<std::pair<std::string, std::string>> DefaultOrder(std::string_view barKind) {
    const bool menu = barKind == "Menu";
    std::vector<const Entry*> entries;
    for (const Entry& e : kEntries) {
        if (!menu || e.menuPosition != 0) {
            entries.push_back(&e);
        }
    }
    std::vector<std::pair<std::string, std::string>> order(entries.size());
    for (const Entry* e : entries) {
        const int position = menu ? e->menuPosition : e->toolbarPosition;
        order.at(static_cast<std::size_t>(position - 1)) = {
            vb::CStr(position), std::string(e->code) + std::string(menu ? kMenuSuffix : kToolbarSuffix)};
    }
    return order;
}

void WriteDefaultVisibility() {
    const std::string app = settings::App();
    registry::Transaction tx;
    for (const Entry& e : kEntries) {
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
