/*
 * Joins the fixed order of the Hot Key Setup list with the captions held in the add-in catalogue.
 * The first call of Commands builds the table by looking up each stem of kListOrder, and later
 * calls return that same table. CaptionOf searches it from the top, so it builds the table too if
 * nothing has done so before.
 */
#include "editoraids/HotKeyCommands.h"

#include "settings/AddinCatalogue.h"
#include "settings/OptionNames.h"

namespace modHotKeyCommands {

namespace {

namespace code = settings::code;

// The catalogue's entries that take a hot key, in the order of the Hot Key Setup list.
constexpr std::array<std::string_view, 53> kListOrder{{
        code::kProcedureBuilder,
        code::kPropertyBuilder,
        code::kAutoCoder,
        code::kCloseInactiveWindows,
        code::kCodeMaintenance,
        code::kSearch,
        code::kWordComplete,
        code::kWordCompleteSetup,
        code::kSqlFormatter,
        code::kDbDataScripter,
        code::kAutoDeclare,
        code::kTemplateCoder,
        code::kStandardsMonitor,
        code::kTabController,
        code::kMsgBoxBuilder,
        code::kAutoAccessKeys,
        code::kProjectBackup,
        code::kProjectBackupSetup,
        code::kDbClassGenerator,
        code::kClipboardRing,
        code::kMenuCopier,
        code::kStringsWriter,
        code::kControlCoder,
        code::kControlDefaulter,
        code::kGetLatestVersions,
        code::kMultiCheckIn,
        code::kSourceSafeOptions,
        code::kMassPropertyUpdater,
        code::kGeneralOptions,
        code::kProcedureHeader,
        code::kShowError,
        code::kNextError,
        code::kRaiseError,
        code::kBlankError,
        code::k5LineComment,
        code::k3LineComment,
        code::kCommentBlock,
        code::kUncommentBlock,
        code::kLowerCase,
        code::kUpperCase,
        code::kProperCase,
        code::kAutoWith,
        code::kSortLines,
        code::kAddLineNumbers,
        code::kRemoveLineNumbers,
        code::kSplitLine,
        code::kJoinLines,
        code::kAutoDocumentor,
        code::kHotKeySetup,
        code::kCustomErrorHandlers,
        code::kAddModuleHeader,
        code::kProjectStats,
        code::kModuleStats,
}};

}  // namespace

const std::array<Command, 53>& Commands() {
    // A command's caption is its catalogue name.
    static const std::array<Command, 53> kCommands = [] {
        // The size 53 stands in kListOrder, here and in the header's declaration; a new command
        // has to change all of them.
        std::array<Command, 53> commands{};
        for (std::size_t i = 0; i < kListOrder.size(); ++i) {
            const auto* entry = AddinCatalogue::Find(kListOrder[i]);
            // A stem the catalogue does not know keeps its row, with an empty caption, so row i
            // still matches kListOrder[i].
            commands[i] = {kListOrder[i], entry ? entry->displayName : std::string_view{}};
        }
        return commands;
    }();
    // The table is a function static, so the reference stays valid between calls and callers may
    // keep it.
    return kCommands;
}

// An empty result has two causes: the stem is not in the table, or its row has no catalogue entry.
// The comparison respects case.
std::string_view CaptionOf(std::string_view stem) {
    for (const auto& command : Commands())
        if (command.stem == stem) return command.caption;
    return {};
}

}  // namespace modHotKeyCommands
