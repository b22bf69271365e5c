#include "host/HostCatalogue.h"

#include <array>

#include "settings/AddinCatalogue.h"

namespace HostCatalogue {
namespace {

#define QP_ROW(stem, menu, tip, face, m, t) \
    Row { stem, menu, tip, face, &Connect::m, &Connect::m##_Click, &Connect::t, &Connect::t##_Click }

const std::array<Row, Connect::kCatalogueRows> kRows{{
    QP_ROW("SPB35", "&Procedure Builder", "Procedure Builder", "Procedure Builder", ProcedureBuilder_MenuHandler, ProcedureBuilder_ToolBarHandler),
    QP_ROW("SPrB55", "P&roperty Builder", "Property Builder", "Property Builder", PropertyBuilder_MenuHandler, PropertyBuilder_ToolBarHandler),
    QP_ROW("SAC62", "A&uto Coder", "Auto Coder", "Auto Coder", AutoCoder_MenuHandler, AutoCoder_ToolBarHandler),
    QP_ROW("SCIW71", "Close Inactive Win&dows", "Close Inactive Windows", "Close Inactive Windows", Close_Inactive_Windows_MenuBarHandler, Close_Inactive_Windows_ToolBarHandler),
    QP_ROW("SCIW73", "Clear &Immediate Window", "Clear Immediate Window", "Clear Immediate Window", Clear_Immediate_Window_MenuBarHandler, Clear_Immediate_Window_ToolBarHandler),
    QP_ROW("SCM97", "Cod&e Maintenance", "Code Maintenance", "Code Maintenance", CodeMaintenance_MenuHandler, CodeMaintenance_ToolBarHandler),
    QP_ROW("SS66", "&Search", "Search", "Search", Search_MenuHandler, Search_ToolBarHandler),
    QP_ROW("ShWoC90", "&word Complete", "Word Complete", "Word Complete", WordComplete_MenuHandler, WordComplete_ToolbarHandler),
    QP_ROW("SWCtSp91", "Word C&omplete Setup", "Word Complete Setup", "Word Complete Setup", WordComplete_Options_MenuHandler, WordComplete_Options_ToolbarHandler),
    QP_ROW("SSF120", "S&QL Formatter", "SQL Formatter", "SQL Formatter", SQL_Formatter_MenuHandler, SQL_Formatter_ToolbarHandler),
    QP_ROW("SDDSr111", "D&B Data Scripter", "DB Data Scripter", "DB Data Scriptier", DBScripter_MenuHandler, DBScripter_ToolbarHandler),
    QP_ROW("SAD93", "&Auto Declare", "Auto Declare", "Auto Declare", Auto_Declare_MenuBarHandler, Auto_Declare_ToolBarHandler),
    QP_ROW("STCod135", "&Template Coder", "Template Coder", "Template Coder", TemplateCoder_MenuHandler, TemplateCoder_ToolBarHandler),
    QP_ROW("SStMoi150", "Standards &Monitor", "Standards &Monitor", "Standards Monitor", StandardsMonitor_MenuHandler, StandardsMonitor_ToolbarHandler),
    QP_ROW("tsrjh294er", "Tab Co&ntroller", "Tab Controller", "Tab Controller", TabController_MenuHandler, TabController_ToolBarHandler),
    QP_ROW("sdfgsdf450gsdfg", "MsgBo&x Builder", "MsgBox Builder", "MsgBox Builder", MsgBoxBuilder_MenuHandler, MsgBoxBuilder_ToolBarHandler),
    QP_ROW("wjg7sfg323fsdgsdfg", "Auto Access &Keys", "Auto Access Keys", "Auto Access Keys", AutoAccessKeys_MenuHandler, AutoAccessKeys_ToolbarHandler),
    QP_ROW("sardfijgnbs451sidjfgn", "Pro&ject Backup", "Project Backup", "Project Backup", ProjectBackup_MenuHandler, ProjectBackup_ToolHandler),
    QP_ROW("selkrjgnsdkjfgn452sekiruhg", "Project Backup Setup", "Project Backup Setup", "Project Backup Setup", ProjectBackup_Setup_MenuHandler, ProjectBackup_Setup_ToolHandler),
    QP_ROW("sdfgsdfg352dfgsdfg", "DB Class Generator", "DB Class Generator", "DB Class Generator", DBClassGenerator_MenuHandler, DBClassGenerator_ToolBarHandler),
    QP_ROW("skghsfd331fghndfshd", "Clipboard Ring", "Clipboard Ring", "Clipboard Ring", ClipboardRing_MenuHandler, ClipboardRing_ToolBarHandler),
    QP_ROW("rtgertg399rsfgjnbdfg", "Men&u Copier", "Menu Copier", "Menu Copier", MenuCopier_MenuHandler, MenuCopier_ToolBarHandler),
    QP_ROW("SSW118", "Strings Writer", "Strings Writer", "Strings Writer", StringsWriter_MenuHandler, StringsWriter_ToolbarHandler),
    QP_ROW("SCCo128", "&Control Coder", "Control Coder", "Control Coder", ControlCoder_MenuHandler, ControlCoder_ToolBarHandler),
    QP_ROW("SCoDr133", "Control Defaulter", "Control Defaulter", "Control Defaulter", ControlDefaulter_MenuHandler, ControlDefaulter_ToolBarHandler),
    QP_ROW("SGLV137", "Get &Latest Versions", "Get Latest Versions", "Get Latest Versions", GetLatestVersions_MenuHandler, GetLatestVersions_ToolBarHandler),
    QP_ROW("SMCkIns145", "Multi C&heck In", "Multi Check In", "Multi Check in", MultiCheckIns_MenuHandler, MultiCheckIns_ToolBarHandler),
    QP_ROW("SSOs138", "MS SourceSa&fe Options", "MS SourceSafe Options", "MS Sourcesafe Options", Sourcesafe_Options_MenuHandler, Sourcesafe_Options_ToolBarHandler),
    QP_ROW("SGOs153", "&General Options", "General Options", "General Options", GeneralOptions_MenuHandler, GeneralOptions_ToolBarHandler),
    QP_ROW("dsgsdfg567sdfg", "Mass Propert&y Updater", "Mass Property Updater", "Mass Property Updater", MassPropertyUpdater_MenuHandler, MassPropertyUpdater_ToolbarHandler),
    QP_ROW("wesrg455sdfhgbdaszfg", "Auto Documentor", "Auto Documentor", "Auto Documentor", AutoDocumentor_MenuHandler, AutoDocumentor_ToolbarHandler),
    QP_ROW("kwefdyberf45ju", "&Hot Key Setup", "Hot Key Setup", "Hot Key Setup", HotKeySetup_MenuHandler, HotKeySetup_ToolbarHandler),
    QP_ROW("dsf3Tgs456dg", "Custom Error Handlers", "Custom Error Handlers", "Custom Error Handlers", CustomErrorHandlers_MenuHandler, CustomErrorHandlers_ToolBarHandler),
    QP_ROW("esfgfdsgdsf54gsdf", "Add Module Header", "Add Module Header", "Add Module Header", AddModuleHeader_MenuHandler, AddModuleHeader_ToolbarHandler),
    QP_ROW("xdfgh456dhgfhdhhdfghgfh", "Project Stats", "Project Stats", "Project Stats", ProjectStats_MenuHandler, ProjectStats_ToolBarHandler),
    QP_ROW("dhmstr456hdfgjdghj", "Module Stats", "Module Stats", "Module Stats", ModuleStats_MenuHandler, ModuleStats_ToolBarHandler),
    QP_ROW("thshgg546fhfg", "Procedure Header", "Procedure Header", "PROCEDUREHEADER", VizaRizirur_ProcedureHeader_MenuHandler, VizaRizirur_ProcedureHeader_ToolBarHandler),
    QP_ROW("dghdf4hfghrbdfsb", "Show Error", "Show Error", "SHOWERROR", VizaRizirur_ShowError_MenuHandler, VizaRizirur_ShowError_ToolBarHandler),
    QP_ROW("tyjtj812fgeytjtyerd", "Next Error", "Next Error", "NEXTERROR", VizaRizirur_NextError_MenuHandler, VizaRizirur_NextError_ToolBarHandler),
    QP_ROW("sghehtj346turtr", "Raise Error", "Raise Error", "RAISEERROR", VizaRizirur_RaiseError_MenuHandler, VizaRizirur_RaiseError_ToolBarHandler),
    QP_ROW("dtrjyt81yhbthgfhsdd", "Blank Error", "Blank Error", "BLANKERROR", VizaRizirur_BlankError_MenuHandler, VizaRizirur_BlankError_ToolBarHandler),
    QP_ROW("wdgfyokiur675hnhysdafd", "5 Line Comment Block", "5 Line Comment Block", "COMMENT5LINEBLOCK", VizaRizirur_5LineComment_MenuHandler, VizaRizirur_5LineComment_ToolBarHandler),
    QP_ROW("sdesertw3462ertret", "3 Line Comment Block", "3 Line Comment Block", "COMMENT3LINEBLOCK", VizaRizirur_3LineComment_MenuHandler, VizaRizirur_3LineComment_ToolBarHandler),
    QP_ROW("segrsfdgd546fgtrtssa", "Comment Block", "Comment Block", "COMMENTBLOCK ", VizaRizirur_CommentBlock_MenuHandler, VizaRizirur_CommentBlock_ToolBarHandler),
    QP_ROW("erytjs25fgyrjjuj", "Uncomment Block", "Uncomment Block", "UNCOMMENTBLOCK", VizaRizirur_UncommentBlock_MenuHandler, VizaRizirur_UncommentBlock_ToolBarHandler),
    QP_ROW("qertser762wergwtgtgt", "Lower Case", "Lower Case", "LOWERCASE", VizaRizirur_LowerCase_MenuHandler, VizaRizirur_LowerCase_ToolBarHandler),
    QP_ROW("ywqrty2rbrfhhhhstr", "Upper Case", "Upper Case", "UPPERCASE", VizaRizirur_UpperCase_MenuHandler, VizaRizirur_UpperCase_ToolBarHandler),
    QP_ROW("uosegfgy27678ujryjtj", "Proper Case", "Proper Case", "PROPERCASE", VizaRizirur_ProperCase_MenuHandler, VizaRizirur_ProperCase_ToolBarHandler),
    QP_ROW("ergsr45egwerg", "Auto With", "Auto With", "AUTOWITH", VizaRizirur_AutoWith_MenuHandler, VizaRizirur_AutoWith_ToolBarHandler),
    QP_ROW("sdfsdfggs456dfgsdfgsdfg", "Sort Lines", "Sort Lines", "SORTLINES", VizaRizirur_SortLines_MenuHandler, VizaRizirur_SortLines_ToolBarHandler),
    QP_ROW("skjdgjdsf645gnsfd", "Add Line Numbers", "Add Line Numbers", "ADDLINENUMBERS", VizaRizirur_AddLineNumbers_MenuHandler, VizaRizirur_AddLineNumbers_ToolBarHandler),
    QP_ROW("sdfgsdfg3456rhjutrjhyr", "Remove Line Numbers", "Remove Line Numbers", "REMOVELINENUMBERS", VizaRizirur_RemoveLineNumbers_MenuHandler, VizaRizirur_RemoveLineNumbers_ToolBarHandler),
    QP_ROW("tysd3456ffytujdz", "Split Line", "Split Line", "SPLITLINE ", VizaRizirur_SplitLine_MenuHandler, VizaRizirur_SplitLine_ToolBarHandler),
    QP_ROW("dtkudhjgf345645gzdf", "Join Lines", "Join Lines", "JOINLINE", VizaRizirur_JoinLines_MenuHandler, VizaRizirur_JoinLines_ToolBarHandler),
}};

#undef QP_ROW

}  // namespace

std::span<const Row> Rows() { return kRows; }

void EachItem(const std::function<void(std::string_view kind, std::string_view text, const std::string& setting)>& visit) {
    for (const auto& row : kRows) visit("menu", row.menuCaption, std::string(row.stem) + std::string(AddinCatalogue::kMenuSuffix));
    for (const auto& row : kRows)
        visit("toolbar", row.toolbarTooltip, std::string(row.stem) + std::string(AddinCatalogue::kToolbarSuffix));
    visit("toolbar", "Dirty Project", std::string(kDirtyProjectStem) + std::string(AddinCatalogue::kToolbarSuffix));
}

const Row* FindRow(std::string_view stem) {
    for (const auto& row : kRows)
        if (row.stem == stem) return &row;
    return nullptr;
}

}  // namespace HostCatalogue
