#include "editoraids/HotKeyCommands.h"

#include "settings/OptionNames.h"

namespace modHotKeyCommands {

namespace code = settings::code;

const std::array<Command, 53>& Commands() {
    static constexpr std::array<Command, 53> kCommands{{
        {code::kProcedureBuilder, "Procedure Builder"},
        {code::kPropertyBuilder, "Property Builder"},
        {code::kAutoCoder, "Auto Coder"},
        {code::kCloseInactiveWindows, "Close Inactive Windows"},
        {code::kCodeMaintenance, "Code Maintenance"},
        {code::kSearch, "Search"},
        {code::kWordComplete, "Word Complete"},
        {code::kWordCompleteSetup, "Word Complete Setup"},
        {code::kSqlFormatter, "SQL Formatter"},
        {code::kDbDataScripter, "DB Data Scriptier"},
        {code::kAutoDeclare, "Auto Declare"},
        {code::kTemplateCoder, "Template Coder"},
        {code::kStandardsMonitor, "Standards Monitor"},
        {code::kTabController, "Tab Controller"},
        {code::kMsgBoxBuilder, "MsgBox Builder"},
        {code::kAutoAccessKeys, "Auto Access Keys"},
        {code::kProjectBackup, "Project Backup"},
        {code::kProjectBackupSetup, "Project Backup Setup"},
        {code::kDbClassGenerator, "DB Class Generator"},
        {code::kClipboardRing, "Clipboard Ring"},
        {code::kMenuCopier, "Menu Copier"},
        {code::kStringsWriter, "Strings Writer"},
        {code::kControlCoder, "Control Coder"},
        {code::kControlDefaulter, "Control Defaulter"},
        {code::kGetLatestVersions, "Get Latest Versions"},
        {code::kMultiCheckIn, "Multi Check in"},
        {code::kSourceSafeOptions, "MS Sourcesafe Options"},
        {code::kMassPropertyUpdater, "Mass Property Updater"},
        {code::kGeneralOptions, "General Options"},
        {code::kProcedureHeader, "Procedure Header"},
        {code::kShowError, "Show Error"},
        {code::kNextError, "Next Error"},
        {code::kRaiseError, "Raise Error"},
        {code::kBlankError, "Blank Error"},
        {code::k5LineComment, "5 Line Comment"},
        {code::k3LineComment, "3 Line Comment"},
        {code::kCommentBlock, "Comment Block"},
        {code::kUncommentBlock, "Uncomment Block"},
        {code::kLowerCase, "Lower Case"},
        {code::kUpperCase, "Upper Case"},
        {code::kProperCase, "Proper Case"},
        {code::kAutoWith, "Auto With"},
        {code::kSortLines, "Sort Lines"},
        {code::kAddLineNumbers, "Add Line Numbers"},
        {code::kRemoveLineNumbers, "Remove Line Numbers"},
        {code::kSplitLine, "Split Line"},
        {code::kJoinLines, "Join Lines"},
        {code::kAutoDocumentor, "Auto Documentor"},
        {code::kHotKeySetup, "Hot Key Setup"},
        {code::kCustomErrorHandlers, "Custom Error Handlers"},
        {code::kAddModuleHeader, "Add Module Header"},
        {code::kProjectStats, "Project Stats"},
        {code::kModuleStats, "Module Stats"},
    }};
    return kCommands;
}

std::string_view CaptionOf(std::string_view stem) {
    for (const auto& command : Commands())
        if (command.stem == stem) return command.caption;
    return {};
}

}  // namespace modHotKeyCommands
