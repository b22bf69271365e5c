#include "editoraids/HotKeyCommands.h"

namespace modHotKeyCommands {

const std::array<Command, 53>& Commands() {
    static constexpr std::array<Command, 53> kCommands{{
        {"SPB35", "Procedure Builder"},
        {"SPrB55", "Property Builder"},
        {"SAC62", "Auto Coder"},
        {"SCIW71", "Close Inactive Windows"},
        {"SCM97", "Code Maintenance"},
        {"SS66", "Search"},
        {"ShWoC90", "Word Complete"},
        {"SWCtSp91", "Word Complete Setup"},
        {"SSF120", "SQL Formatter"},
        {"SDDSr111", "DB Data Scriptier"},
        {"SAD93", "Auto Declare"},
        {"STCod135", "Template Coder"},
        {"SStMoi150", "Standards Monitor"},
        {"tsrjh294er", "Tab Controller"},
        {"sdfgsdf450gsdfg", "MsgBox Builder"},
        {"wjg7sfg323fsdgsdfg", "Auto Access Keys"},
        {"sardfijgnbs451sidjfgn", "Project Backup"},
        {"selkrjgnsdkjfgn452sekiruhg", "Project Backup Setup"},
        {"sdfgsdfg352dfgsdfg", "DB Class Generator"},
        {"skghsfd331fghndfshd", "Clipboard Ring"},
        {"rtgertg399rsfgjnbdfg", "Menu Copier"},
        {"SSW118", "Strings Writer"},
        {"SCCo128", "Control Coder"},
        {"SCoDr133", "Control Defaulter"},
        {"SGLV137", "Get Latest Versions"},
        {"SMCkIns145", "Multi Check in"},
        {"SSOs138", "MS Sourcesafe Options"},
        {"dsgsdfg567sdfg", "Mass Property Updater"},
        {"SGOs153", "General Options"},
        {"thshgg546fhfg", "Procedure Header"},
        {"dghdf4hfghrbdfsb", "Show Error"},
        {"tyjtj812fgeytjtyerd", "Next Error"},
        {"sghehtj346turtr", "Raise Error"},
        {"dtrjyt81yhbthgfhsdd", "Blank Error"},
        {"wdgfyokiur675hnhysdafd", "5 Line Comment"},
        {"sdesertw3462ertret", "3 Line Comment"},
        {"segrsfdgd546fgtrtssa", "Comment Block"},
        {"erytjs25fgyrjjuj", "Uncomment Block"},
        {"qertser762wergwtgtgt", "Lower Case"},
        {"ywqrty2rbrfhhhhstr", "Upper Case"},
        {"uosegfgy27678ujryjtj", "Proper Case"},
        {"ergsr45egwerg", "Auto With"},
        {"sdfsdfggs456dfgsdfgsdfg", "Sort Lines"},
        {"skjdgjdsf645gnsfd", "Add Line Numbers"},
        {"sdfgsdfg3456rhjutrjhyr", "Remove Line Numbers"},
        {"tysd3456ffytujdz", "Split Line"},
        {"dtkudhjgf345645gzdf", "Join Lines"},
        {"wesrg455sdfhgbdaszfg", "Auto Documentor"},
        {"kwefdyberf45ju", "Hot Key Setup"},
        {"dsf3Tgs456dg", "Custom Error Handlers"},
        {"esfgfdsgdsf54gsdf", "Add Module Header"},
        {"xdfgh456dhgfhdhhdfghgfh", "Project Stats"},
        {"dhmstr456hdfgjdghj", "Module Stats"},
    }};
    return kCommands;
}

std::string_view CaptionOf(std::string_view stem) {
    for (const auto& command : Commands())
        if (command.stem == stem) return command.caption;
    return {};
}

}  // namespace modHotKeyCommands
