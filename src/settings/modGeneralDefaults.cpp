// The first-run and upgrade writer: each upgrade step whose version lies above the stored stamp AdVnc1
// writes its values, and the two migrations rename the values of older versions.
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/OptionNames.h"
#include "settings/SettingsTree.h"
#include "settings/modGeneral.h"
#include "shared/WindowPositions.h"
#include "shared/modGeneral.h"

namespace modGeneral {

namespace {

namespace code = settings::code;

// The stamp lies in the options section beside the ordinary options. It is not a row of the step
// tables, because StepRunner writes it itself once a step is complete, so EachFirstRunValue does
// not visit it.
constexpr std::string_view kVersionStamp = "AdVnc1";

// One statement of a step: write a value, or call one of the default-list writers.
struct Op {
    // The three texts are views that own nothing. The tables are constants, so what the views
    // point to must be literals or other constants that live as long as the program; an Op made
    // from a temporary string would be left pointing at freed text.
    std::string_view section;
    std::string_view name;
    std::string_view data;
    // When this is set, the list writer runs and the three texts are ignored. When it is null, the
    // Op is a plain value to save. Either way the outcome counts towards the completeness of the
    // step.
    bool (*call)() = nullptr;
};

// Shorthand for a value of the options section, where the options, the command flags and the
// window positions are kept side by side.
constexpr Op V(std::string_view name, std::string_view data) { return {settings::kOptions, name, data}; }
// For the few values that lie outside the options section: the "col" prefix in kStep24 and the
// order entries in kStep30.
constexpr Op S(std::string_view section, std::string_view name, std::string_view data) {
    return {section, name, data};
}
// Leaves the section, name and data empty, because the list writer picks its own section and
// values. Those values are therefore invisible to EachFirstRunValue and FirstRunValue.
constexpr Op Call(bool (*procedure)()) { return {{}, {}, {}, procedure}; }
// A catalogue entry's flag, by the entry's code.
template <const std::string_view& Code>
constexpr Op Menu(std::string_view data) { return V(settings::option::MenuFlag<Code>, data); }
// Code is a template parameter of reference type, so it has to be a named constant with static
// storage; a string literal cannot be passed. The flag's value name is chosen from it at compile
// time.
template <const std::string_view& Code>
constexpr Op Toolbar(std::string_view data) { return V(settings::option::ToolbarFlag<Code>, data); }
// This flag is separate from the switch stored under the bare code. kStep12 writes both for
// kProcRecoder: V with the code itself, then CodeMenu with the same code.
template <const std::string_view& Code>
constexpr Op CodeMenu(std::string_view data) { return V(settings::option::CodeMenuFlag<Code>, data); }
// The same pattern for the control menu. A command can have this flag alone: kSetTabOrder gets no
// menu or toolbar flag and no switch from the step tables.
template <const std::string_view& Code>
constexpr Op ControlMenu(std::string_view data) { return V(settings::option::ControlMenuFlag<Code>, data); }

// The steps' values, in the order they are written. Window positions are left, top, width, height.
constexpr Op kStep12[] = {
    // General options: procedure headers, code layout, comments, own toolbar and menu.
    V(settings::option::kDisplayHeader, "1"),
    V(settings::option::kIndentCode, "1"),
    V(settings::option::kCodeTabs, "1"),
    V(settings::option::kIndentHeader, "0"),
    V(settings::option::kHeaderTabs, "0"),
    V(settings::option::kLineAfterHeader, "1"),
    V(settings::option::kBlankLinesInHeader, "0"),
    V(settings::option::kBeginGroup, "0"),
    V(settings::option::kCommentCharacter, "*"),
    V(settings::option::kBorderWidth, "75"),
    V(settings::option::kDateFormat, "dd mmm yyyy"),
    V(settings::option::kMaximizeForms, "0"),
    V(settings::option::kConfirmCancel, "0"),
    V(settings::option::kRenameComponents, "0"),
    V(settings::option::kRemoveCompiledFiles, "0"),
    V(settings::option::kDeleteCodeWithControl, "0"),
    V(settings::option::kConfirmDeleteCode, "0"),
    V(settings::option::kUseOwnToolbar, "0"),
    V(settings::option::kOwnToolbarPosition, "1"),
    V(settings::option::kOwnToolbarRow, "2"),
    V(settings::option::kOwnToolbarLeft, "300"),
    V(settings::option::kOwnToolbarTop, "23"),
    V(settings::option::kUseOwnMenu, "0"),
    V(settings::option::kOwnMenuLocation, "12"),
    // Procedure header fields.
    V(settings::option::kFieldName, "True"),
    V(settings::option::kFieldDescription, "True"),
    V(settings::option::kFieldParameters, "True"),
    V(settings::option::kFieldReturns, "True"),
    V(settings::option::kFieldCalledFrom, "False"),
    V(settings::option::kFieldAuthor, "True"),
    V(settings::option::kFieldDate, "True"),
    V(settings::option::kFieldNote, "False"),
    V(settings::option::kFieldHistory, "False"),
    // Commands: menu and toolbar flags, master and context switches.
    Menu<code::kProcedureBuilder>("True"),
    Toolbar<code::kProcedureBuilder>("False"),
    Menu<code::kPropertyBuilder>("True"),
    Toolbar<code::kPropertyBuilder>("False"),
    Menu<code::kAutoCoder>("True"),
    Toolbar<code::kAutoCoder>("False"),
    Menu<code::kClearImmediateWindow>("False"),
    Toolbar<code::kClearImmediateWindow>("True"),
    Menu<code::kCloseInactiveWindows>("False"),
    Toolbar<code::kCloseInactiveWindows>("True"),
    V(code::kProcRecoder, "True"),
    CodeMenu<code::kProcRecoder>("True"),
    V(code::kListMyCallers, "True"),
    CodeMenu<code::kListMyCallers>("True"),
    Menu<code::kWordComplete>("True"),
    Toolbar<code::kWordComplete>("False"),
    Menu<code::kWordCompleteSetup>("True"),
    Toolbar<code::kWordCompleteSetup>("False"),
    Call(modGeneral::CreateDefaultsWordComplete),
    Menu<code::kCodeMaintenance>("True"),
    Toolbar<code::kCodeMaintenance>("False"),
    Menu<code::kSearch>("False"),
    Toolbar<code::kSearch>("True"),
    Menu<code::kDbDataScripter>("True"),
    Toolbar<code::kDbDataScripter>("False"),
    Menu<code::kSqlFormatter>("True"),
    Toolbar<code::kSqlFormatter>("False"),
    Menu<code::kControlDefaulter>("True"),
    Toolbar<code::kControlDefaulter>("False"),
    V(code::kControlDefaulter, "True"),
    ControlMenu<code::kControlDefaulter>("True"),
    Menu<code::kAutoDeclare>("False"),
    Toolbar<code::kAutoDeclare>("True"),
    Call(modGeneral::CreateDefaultVariablePrefixes),
    Menu<code::kControlCoder>("True"),
    Toolbar<code::kControlCoder>("False"),
    V(code::kControlCoder, "True"),
    ControlMenu<code::kControlCoder>("True"),
    Menu<code::kTemplateCoder>("True"),
    Toolbar<code::kTemplateCoder>("False"),
    Menu<code::kGetLatestVersions>("False"),
    Toolbar<code::kGetLatestVersions>("False"),
    Menu<code::kSourceSafeOptions>("False"),
    Toolbar<code::kSourceSafeOptions>("False"),
    Menu<code::kMultiCheckIn>("False"),
    Toolbar<code::kMultiCheckIn>("False"),
    Menu<code::kStandardsMonitor>("True"),
    Toolbar<code::kStandardsMonitor>("False"),
    ControlMenu<code::kSetTabOrder>("True"),
    Menu<code::kStringsWriter>("True"),
    Toolbar<code::kStringsWriter>("False"),
    Menu<code::kGeneralOptions>("True"),
    Toolbar<code::kGeneralOptions>("False"),
    // Window positions.
    V(PositionOf("Procedure Builder").left, "2000"),
    V(PositionOf("Procedure Builder").top, "1000"),
    V(PositionOf("Procedure Builder").width, "1"),
    V(PositionOf("Procedure Builder").height, "1"),
    V(PositionOf("PBO36").left, "2000"),
    V(PositionOf("PBO36").top, "1000"),
    V(PositionOf("Property Builder").left, "2000"),
    V(PositionOf("Property Builder").top, "1000"),
    V(PositionOf("Property Builder").width, "1"),
    V(PositionOf("Property Builder").height, "2"),
    V(PositionOf("PrBO56").left, "2000"),
    V(PositionOf("PrBO56").top, "1000"),
    V(PositionOf("PrBO56").width, "3150"),
    V(PositionOf("PrBO56").height, "3195"),
    V(PositionOf("Auto Coder").left, "2000"),
    V(PositionOf("Auto Coder").top, "1000"),
    V(PositionOf("Auto Coder").width, "1"),
    V(PositionOf("Auto Coder").height, "2"),
    V(PositionOf("ACO63").left, "2000"),
    V(PositionOf("ACO63").top, "1000"),
    V(PositionOf("ACO63").width, "1"),
    V(PositionOf("ACO63").height, "2"),
    V(PositionOf("Code Maintenance").left, "2000"),
    V(PositionOf("Code Maintenance").top, "1000"),
    V(PositionOf("Code Maintenance").width, "3735"),
    V(PositionOf("Code Maintenance").height, "4590"),
    V(PositionOf("CMS98").left, "2000"),
    V(PositionOf("CMS98").top, "1000"),
    V(PositionOf("CMS98").width, "3735"),
    V(PositionOf("CMS98").height, "5415"),
    V(PositionOf("Search").left, "2000"),
    V(PositionOf("Search").top, "1000"),
    V(PositionOf("Search").width, "3210"),
    V(PositionOf("Search").height, "2265"),
    V(PositionOf("SO67").left, "2000"),
    V(PositionOf("SO67").top, "1000"),
    V(PositionOf("SO67").width, "3210"),
    V(PositionOf("SO67").height, "2265"),
    V(PositionOf("DB Data Scriptier").left, "2000"),
    V(PositionOf("DB Data Scriptier").top, "1000"),
    V(PositionOf("DB Data Scriptier").width, "1"),
    V(PositionOf("DB Data Scriptier").height, "2"),
    V(PositionOf("DDSrO112").left, "2000"),
    V(PositionOf("DDSrO112").top, "1000"),
    V(PositionOf("DDSrO112").width, "1"),
    V(PositionOf("DDSrO112").height, "2"),
    V(PositionOf("SQL Formatter").left, "2000"),
    V(PositionOf("SQL Formatter").top, "1000"),
    V(PositionOf("SQL Formatter").width, "1"),
    V(PositionOf("SQL Formatter").height, "2"),
    V(PositionOf("SFO121").left, "2000"),
    V(PositionOf("SFO121").top, "1000"),
    V(PositionOf("SFO121").width, "3810"),
    V(PositionOf("SFO121").height, "2925"),
    V(PositionOf("Control Defaulter").left, "2000"),
    V(PositionOf("Control Defaulter").top, "1000"),
    V(PositionOf("Control Defaulter").width, "1"),
    V(PositionOf("Control Defaulter").height, "2"),
    V(PositionOf("Control Coder").left, "2000"),
    V(PositionOf("Control Coder").top, "1000"),
    V(PositionOf("Control Coder").width, "1000"),
    V(PositionOf("Control Coder").height, "1000"),
    V(PositionOf("CoCOs129").left, "2000"),
    V(PositionOf("CoCOs129").top, "1000"),
    V(PositionOf("CoCOs129").width, "3600"),
    V(PositionOf("CoCOs129").height, "2325"),
    V(PositionOf("Template Coder").left, "2000"),
    V(PositionOf("Template Coder").top, "1000"),
    V(PositionOf("Template Coder").width, "1"),
    V(PositionOf("Template Coder").height, "2"),
    V(PositionOf("MS Sourcesafe Options").left, "2000"),
    V(PositionOf("MS Sourcesafe Options").top, "1000"),
    V(PositionOf("MS Sourcesafe Options").width, "2"),
    V(PositionOf("MS Sourcesafe Options").height, "1"),
    V(PositionOf("Get Latest Versions").left, "2000"),
    V(PositionOf("Get Latest Versions").top, "1000"),
    V(PositionOf("Get Latest Versions").width, "1000"),
    V(PositionOf("Get Latest Versions").height, "1000"),
    V(PositionOf("Multi Check in").left, "2000"),
    V(PositionOf("Multi Check in").top, "1000"),
    V(PositionOf("Multi Check in").width, "1000"),
    V(PositionOf("Multi Check in").height, "1000"),
    V(PositionOf("ManEs148").left, "2000"),
    V(PositionOf("ManEs148").top, "1000"),
    V(PositionOf("ManEs148").width, "1"),
    V(PositionOf("ManEs148").height, "2"),
    V(PositionOf("Standards Monitor").left, "2000"),
    V(PositionOf("Standards Monitor").top, "1000"),
    V(PositionOf("Standards Monitor").width, "2"),
    V(PositionOf("Standards Monitor").height, "1"),
    V(PositionOf("Strings Writer").left, "2000"),
    V(PositionOf("Strings Writer").top, "2000"),
    V(PositionOf("Strings Writer").width, "4140"),
    V(PositionOf("Strings Writer").height, "3450"),
    V(PositionOf("General Options").left, "2000"),
    V(PositionOf("General Options").top, "1000"),
    V(PositionOf("General Options").width, "7050"),
    V(PositionOf("General Options").height, "3480"),
    // Tool options: auto coder, code maintenance, search, data scripter, SQL formatter, control coder,
    // SourceSafe tools.
    V(settings::option::kAutoCoderErrorType, "True"),
    V(settings::option::kAutoCoderErrorHandlers, "True"),
    V(settings::option::kAutoCoderHeaders, "True"),
    V(settings::option::kAutoCoderUserName, "True"),
    V(settings::option::kMaintenanceTarget, "0"),
    V(settings::option::kIndentCodeModule, "1"),
    V(settings::option::kCommentsModule, "1"),
    V(settings::option::kInvertLineNumbersModule, "0"),
    V(settings::option::kSortProceduresModule, "0"),
    V(settings::option::kIndentCodeProject, "1"),
    V(settings::option::kCommentsProject, "1"),
    V(settings::option::kInvertLineNumbersProject, "0"),
    V(settings::option::kSortProceduresProject, "0"),
    V(settings::option::kSearchScope, "0"),
    V(settings::option::kSearchPatterns, "1"),
    V(settings::option::kScripterFile, "C:\\DBScript.sql"),
    V(settings::option::kScripterClearDown, "1"),
    V(settings::option::kScripterUserName, ""),
    V(settings::option::kSqlLineLength, "50"),
    V(settings::option::kSqlVariableName, "strSql"),
    V(settings::option::kSqlDeclareVariable, "1"),
    V(settings::option::kSqlDoubleQuotes, "1"),
    V(settings::option::kSqlLineContinuation, "1"),
    V(settings::option::kControlCoderErrorHandler, ""),
    V(settings::option::kControlCoderHeader, "1"),
    V(settings::option::kSourceSafeIniFile, ""),
    V(settings::option::kSourceSafeCurrentUser, "0"),
    V(settings::option::kSourceSafeUserName, ""),
    V(settings::option::kSourceSafePassword, ""),
};

// The rows are plain overwrites, so a store stamped 1.2 that reaches this step gets these values
// over what it holds. kControlCoderErrorHandler stands in kStep12 too, with the same empty text;
// for a fresh store the second write changes nothing, while an upgrade from 1.2 sets the option
// back to empty.
constexpr Op kStep21[] = {
    // SQL formatter, search display, control coder, re-coder popup, rename prefixes, SourceSafe tools.
    V(settings::option::kSqlReservedWordCase, "0"),
    V(settings::option::kSqlTableNameCase, "0"),
    V(settings::option::kSearchLinesAbove, "0"),
    V(settings::option::kSearchLinesBelow, "0"),
    V(settings::option::kControlCoderConfirm, "0"),
    V(settings::option::kControlCoderErrorHandler, ""),
    V(settings::option::kCodeMenuProcedureHeader, "True"),
    V(settings::option::kCodeMenuStandardErrors, "True"),
    V(settings::option::kCodeMenuCustomErrors, "True"),
    V(settings::option::kCodeMenu5LineComment, "True"),
    V(settings::option::kCodeMenu3LineComment, "True"),
    V(settings::option::kCodeMenuCommentBlock, "True"),
    V(settings::option::kCodeMenuUncommentBlock, "True"),
    V(settings::option::kCodeMenuLowerCase, "True"),
    V(settings::option::kCodeMenuUpperCase, "True"),
    V(settings::option::kPrefixForm, "frm"),
    V(settings::option::kPrefixMdiForm, "frm"),
    V(settings::option::kPrefixClass, "cls"),
    V(settings::option::kPrefixModule, "mod"),
    V(settings::option::kLatestVersionsConfirm, "0"),
    V(settings::option::kLatestVersionsScope, "Project Group"),
    V(settings::option::kCheckInConfirm, "0"),
    V(settings::option::kCheckInScope, "Project Group"),
    V(settings::option::kCheckInUpdate, "0"),
    // The Tab Controller and its window.
    Menu<code::kTabController>("False"),
    Toolbar<code::kTabController>("False"),
    V(PositionOf("Tab Controller").left, "5025"),
    V(PositionOf("Tab Controller").top, "4260"),
    V(PositionOf("Tab Controller").width, "5300"),
    V(PositionOf("Tab Controller").height, "4665"),
};

constexpr Op kStep22[] = {
    // Clipboard Ring, Menu Copier, Auto Access Keys (with four values nothing reads), Dirty Project,
    // Swap Controls.
    Menu<code::kClipboardRing>("False"),
    Toolbar<code::kClipboardRing>("False"),
    Menu<code::kMenuCopier>("False"),
    Toolbar<code::kMenuCopier>("False"),
    Menu<code::kAutoAccessKeys>("False"),
    Toolbar<code::kAutoAccessKeys>("False"),
    V("srhdfhg337", "1000"),
    V("sdfgsdfg339sergserg32", "2000"),
    V("sregs3dgdg330dfgsgrf", "1000"),
    V("sfdgfd342serg45sergseg", "2000"),
    Toolbar<code::kDirtyProject>("False"),
    ControlMenu<code::kSwapControls>("False"),
    // Window positions.
    V(PositionOf("Clipboard Ring").left, "2000"),
    V(PositionOf("Clipboard Ring").top, "1000"),
    V(PositionOf("Clipboard Ring").width, "1000"),
    V(PositionOf("Clipboard Ring").height, "2000"),
    V(PositionOf("Menu Copier").left, "2000"),
    V(PositionOf("Menu Copier").top, "1000"),
    V(PositionOf("Menu Copier").width, "1000"),
    V(PositionOf("Menu Copier").height, "2000"),
    V(PositionOf("ewrwerqwer396qewrqwerqwer").left, "1000"),
    V(PositionOf("ewrwerqwer396qewrqwerqwer").top, "1000"),
    V(PositionOf("ewrwerqwer396qewrqwerqwer").width, "3270"),
    V(PositionOf("ewrwerqwer396qewrqwerqwer").height, "2000"),
    V(PositionOf("Word Complete Setup").left, "1000"),
    V(PositionOf("Word Complete Setup").top, "1000"),
    V(PositionOf("Word Complete Setup").width, "6945"),
    V(PositionOf("Word Complete Setup").height, "2200"),
    // Re-coder popup entries, workspace files, clipboard.
    V(settings::option::kCodeMenuProperCase, "False"),
    V(settings::option::kCodeMenuAutoWith, "False"),
    V(settings::option::kCodeMenuRemoveLineNumbers, "False"),
    V(settings::option::kCodeMenuSortLines, "False"),
    V(settings::option::kClearWorkspaceFiles, "False"),
    V(settings::option::kPreserveClipboard, "0"),
};

// Gives the three commands their menu and toolbar flags but no switch under the bare code. The
// switches come from MigrateMsgBoxBuilder, which serves stores already stamped 2.3; such stores
// skip this step.
constexpr Op kStep23[] = {
    // Project Backup, Project Backup Setup, MsgBox Builder, their windows and options.
    Menu<code::kProjectBackup>("False"),
    Toolbar<code::kProjectBackup>("False"),
    Menu<code::kProjectBackupSetup>("False"),
    Toolbar<code::kProjectBackupSetup>("False"),
    Menu<code::kMsgBoxBuilder>("False"),
    Toolbar<code::kMsgBoxBuilder>("False"),
    V(PositionOf("Project Backup Setup").left, "2000"),
    V(PositionOf("Project Backup Setup").top, "1000"),
    V(PositionOf("Project Backup Setup").width, "1000"),
    V(PositionOf("Project Backup Setup").height, "2000"),
    V(PositionOf("MsgBox Builder").left, "1000"),
    V(PositionOf("MsgBox Builder").top, "1000"),
    V(PositionOf("MsgBox Builder").width, "4860"),
    V(PositionOf("MsgBox Builder").height, "4455"),
    V(settings::option::kMsgBoxVariable, "intMsgBox"),
    V(modGeneral::kSaveWindowLocation, "0"),
};

// Besides new options this step revises earlier values. The height of "CMS98" is 5415 in kStep12
// and 4590 here, so a fresh store ends with 4590. The "col" prefix is saved as a single value, so
// the other rows of an existing prefix table stay; in a fresh store it repeats a row the default
// table already wrote. The last entry replaces both order sections as a whole, which is why
// additions to them belong in a later step.
constexpr Op kStep24[] = {
    // Tool options, the collection prefix, DB class generator, general options of 2.4, re-coder entries.
    V(settings::option::kCallersModuleDeclarations, "0"),
    V(settings::option::kMaintenanceProgress, "1"),
    V(PositionOf("CMS98").height, "4590"),
    V(settings::option::kLatestVersionsAutoClose, "0"),
    V(settings::option::kCheckInAutoClose, "0"),
    S(settings::kVariablePrefixes, "col", "Collection"),
    ControlMenu<code::kAutoDeclare>("False"),
    V(settings::option::kClassGenUserName, ""),
    V(settings::option::kClassGenPassword, ""),
    V(settings::option::kClassGenRemoveDash, "1"),
    V(settings::option::kClassGenNextCharUpper, "1"),
    V(settings::option::kClassGenConnectionTimeout, "30"),
    V(settings::option::kClassGenCommandTimeout, "30"),
    V(settings::option::kClassGenErrorHandling, "0"),
    V(settings::option::kClassGenCollection, "1"),
    V(settings::option::kClassGenDefaults, "0"),
    V(settings::option::kContextMenuSeparator, "False"),
    V(settings::option::kToolbarSeparator, "False"),
    V(settings::option::kAddErrorForm, "False"),
    V(modGeneral::kUseOwnUserName, "False"),
    V(modGeneral::kOwnUserName, ""),
    V(settings::option::kMaxCodeLineWidth, "95"),
    V(settings::option::kPrefixPropertyPage, "ppg"),
    V(settings::option::kPrefixUserControl, "uct"),
    V(settings::option::kSearchLeftTrim, "0"),
    V(settings::option::kScripterConnectionTimeout, "30"),
    V(settings::option::kScripterCommandTimeout, "30"),
    // the ODBC drivers whose data sources the database tools offer
    V(settings::option::kDataSourceDrivers, "SQL Server;SQLite3;PostgreSQL ANSI;PostgreSQL Unicode"),
    V(settings::option::kCodeMenuAddLineNumbers, "False"),
    V(settings::option::kCodeMenuRemoveLineNumbers, "False"),
    V(settings::option::kCodeMenuSortLines, "False"),
    V(settings::option::kCodeMenuSplitLine, "False"),
    V(settings::option::kCodeMenuJoinLines, "False"),
    // DB Class Generator, the code-editing commands and the Mass Property Updater; their windows.
    Menu<code::kDbClassGenerator>("False"),
    Toolbar<code::kDbClassGenerator>("False"),
    Menu<code::kProcedureHeader>("False"),
    Toolbar<code::kProcedureHeader>("False"),
    Menu<code::kShowError>("False"),
    Toolbar<code::kShowError>("False"),
    Menu<code::kRaiseError>("False"),
    Toolbar<code::kRaiseError>("False"),
    Menu<code::kNextError>("False"),
    Toolbar<code::kNextError>("False"),
    Menu<code::kBlankError>("False"),
    Toolbar<code::kBlankError>("False"),
    Menu<code::k5LineComment>("False"),
    Toolbar<code::k5LineComment>("False"),
    Menu<code::k3LineComment>("False"),
    Toolbar<code::k3LineComment>("False"),
    Menu<code::kCommentBlock>("False"),
    Toolbar<code::kCommentBlock>("False"),
    Menu<code::kUncommentBlock>("False"),
    Toolbar<code::kUncommentBlock>("False"),
    Menu<code::kLowerCase>("False"),
    Toolbar<code::kLowerCase>("False"),
    Menu<code::kUpperCase>("False"),
    Toolbar<code::kUpperCase>("False"),
    Menu<code::kProperCase>("False"),
    Toolbar<code::kProperCase>("False"),
    Menu<code::kAutoWith>("False"),
    Toolbar<code::kAutoWith>("False"),
    Menu<code::kSortLines>("False"),
    Toolbar<code::kSortLines>("False"),
    Menu<code::kRemoveLineNumbers>("False"),
    Toolbar<code::kRemoveLineNumbers>("False"),
    Menu<code::kAddLineNumbers>("False"),
    Toolbar<code::kAddLineNumbers>("False"),
    Menu<code::kSplitLine>("False"),
    Toolbar<code::kSplitLine>("False"),
    Menu<code::kJoinLines>("False"),
    Toolbar<code::kJoinLines>("False"),
    Menu<code::kMassPropertyUpdater>("False"),
    Toolbar<code::kMassPropertyUpdater>("False"),
    V(PositionOf("DB Class Generator").left, "1000"),
    V(PositionOf("DB Class Generator").top, "1000"),
    V(PositionOf("DB Class Generator").width, "5370"),
    V(PositionOf("DB Class Generator").height, "8385"),
    V(PositionOf("DB Class Generator Options").left, "1000"),
    V(PositionOf("DB Class Generator Options").top, "1000"),
    V(PositionOf("DB Class Generator Options").width, "3540"),
    V(PositionOf("DB Class Generator Options").height, "3195"),
    V(PositionOf("Mass Property Updater").left, "2000"),
    V(PositionOf("Mass Property Updater").top, "2000"),
    V(PositionOf("Mass Property Updater").width, "3840"),
    V(PositionOf("Mass Property Updater").height, "2535"),
    Call(modGeneral::CreateDefaultMenusToolbarOrder),
};

// The order entries at the end are named by position, and their data is the value name of the
// command's flag. They build on the order sections as kStep24 or an earlier run left them: a store
// stamped 2.4 keeps its arrangement and gets the menu names 49 to 54 and the toolbar names 50 to
// 55 set. kEnhancedClipboard has no entry among them, since it has only a switch and a code menu
// flag.
constexpr Op kStep30[] = {
    // Auto Documentor, Hot Key Setup, Custom Error Handlers, Enhanced Clipboard, Add Module Header,
    // Project Stats, Module Stats.
    Menu<code::kAutoDocumentor>("True"),
    Toolbar<code::kAutoDocumentor>("False"),
    Menu<code::kHotKeySetup>("True"),
    Toolbar<code::kHotKeySetup>("False"),
    Call(modGeneral::CreateDefaultHotKeys),
    Menu<code::kCustomErrorHandlers>("False"),
    Toolbar<code::kCustomErrorHandlers>("False"),
    V(code::kEnhancedClipboard, "True"),
    CodeMenu<code::kEnhancedClipboard>("False"),
    Menu<code::kAddModuleHeader>("False"),
    Toolbar<code::kAddModuleHeader>("False"),
    Menu<code::kProjectStats>("False"),
    Toolbar<code::kProjectStats>("False"),
    Menu<code::kModuleStats>("False"),
    Toolbar<code::kModuleStats>("False"),
    // Window positions.
    V(PositionOf("Auto Documentor").left, "2000"),
    V(PositionOf("Auto Documentor").top, "1000"),
    V(PositionOf("Auto Documentor").width, "7050"),
    V(PositionOf("Auto Documentor").height, "3480"),
    V(PositionOf("srthsrtg500sfrgjnsreg").left, "2000"),
    V(PositionOf("srthsrtg500sfrgjnsreg").top, "1000"),
    V(PositionOf("srthsrtg500sfrgjnsreg").width, "7050"),
    V(PositionOf("srthsrtg500sfrgjnsreg").height, "3480"),
    // Documentor, search, colour coding, code maintenance, access keys, enhanced clipboard options.
    V(settings::option::kDocCompilerPath, "C:\\Program Files\\HTML Help Workshop\\hhc.exe"),
    V(settings::option::kDocIncludeSourceCode, "1"),
    V(settings::option::kDocOnlyPublicMembers, "0"),
    V(settings::option::kDocRemoveEmptyTables, "0"),
    V(settings::option::kDocShowProgress, "0"),
    V(settings::option::kDocIncludeStats, "0"),
    V(settings::option::kDocSortTables, "0"),
    V(settings::option::kDocRememberSelections, "0"),
    V(settings::option::kDocDefaultProcedures, "0"),
    V(settings::option::kDocDefaultProperties, "0"),
    V(settings::option::kDocDefaultModuleVariables, "0"),
    V(settings::option::kDocDefaultEvents, "0"),
    V(settings::option::kDocDefaultEnums, "0"),
    V(settings::option::kDocDefaultConstants, "0"),
    V(settings::option::kDocDefaultUDTs, "0"),
    V(settings::option::kDocDefaultSourceCode, "0"),
    V(settings::option::kDocWorkFolder, "\\HTML Files\\"),
    // How many seconds the help compiler may take (a project of some 540 components takes over five
    // minutes to compile).
    V(settings::option::kDocCompilerTimeout, "3600"),
    V(settings::option::kSearchRegExp, "0"),
    V(settings::option::kControlCoderColorCode, "0"),
    V(settings::option::kErrorHandlersColorCode, "0"),
    V(settings::option::kUnusedProceduresModule, "0"),
    V(settings::option::kUnusedProceduresProject, "0"),
    V(settings::option::kApplyStandardAccessKeys, "0"),
    V(settings::option::kAddBlankLineOnCopy, "1"),
    V(settings::option::kClearClipboardOnPaste, "1"),
    // The six new commands at the end of each order section.
    S(settings::kMenuOrder, "49", settings::option::MenuFlag<code::kAutoDocumentor>),
    S(settings::kMenuOrder, "50", settings::option::MenuFlag<code::kHotKeySetup>),
    S(settings::kMenuOrder, "51", settings::option::MenuFlag<code::kCustomErrorHandlers>),
    S(settings::kMenuOrder, "52", settings::option::MenuFlag<code::kAddModuleHeader>),
    S(settings::kMenuOrder, "53", settings::option::MenuFlag<code::kProjectStats>),
    S(settings::kMenuOrder, "54", settings::option::MenuFlag<code::kModuleStats>),
    S(settings::kToolbarOrder, "50", settings::option::ToolbarFlag<code::kAutoDocumentor>),
    S(settings::kToolbarOrder, "51", settings::option::ToolbarFlag<code::kHotKeySetup>),
    S(settings::kToolbarOrder, "52", settings::option::ToolbarFlag<code::kCustomErrorHandlers>),
    S(settings::kToolbarOrder, "53", settings::option::ToolbarFlag<code::kAddModuleHeader>),
    S(settings::kToolbarOrder, "54", settings::option::ToolbarFlag<code::kProjectStats>),
    S(settings::kToolbarOrder, "55", settings::option::ToolbarFlag<code::kModuleStats>),
};

// The text major + separator + minor as a single-precision number, read with that separator.
float ToSingle(std::string text, const std::string& separator) {
    // The locale's separator is turned into a point before the conversion: "2,3" with the
    // separator "," becomes "2.3". The separator must not be empty, which CreateDefaultSettings
    // sees to before the first call.
    if (separator != ".") {
        text = vb::Replace(text, separator, ".");
    }
    // Stored stamps and thresholds both end in this conversion, so the same version gives the same
    // float on both sides. The test for equality with 2.3 in CreateDefaultSettings depends on
    // that.
    return vb::CSng(text);
}

// Builds the text with the separator and lets ToSingle take it out again, so a threshold goes the
// same way as a stored stamp: 2, 4 and "," give "2,4", then "2.4". The minor number is read as
// decimals and must stay a single digit, since 2 and 10 would give 2.1, the same as 2 and 1.
float Threshold(int major, int minor, const std::string& separator) {
    return ToSingle(std::to_string(major) + separator + std::to_string(minor), separator);
}

// The stored stamp as a number. Its second character is the decimal separator of whatever locale wrote
// it and is replaced by the current one; a missing stamp, or one that does not convert, gives 0.
float StoredVersion(const std::string& app, const std::string& separator) {
    // Stays 0 when the read or the conversion below fails. 0 lies under each step's version, so
    // such a store runs through all the steps.
    float version = 0;
    vb::Quietly([&] {
        const std::string stamp = vb::GetSetting(app, settings::kOptions, kVersionStamp);
        if (!vb::Trim(stamp).empty()) {
            // Keeps the first character, puts in the current separator and takes the rest from the
            // third character on. A stamp "2,3" written under another locale thus becomes "2.3"
            // when the separator is now a point. The layout allows only a one-digit major version.
            version = ToSingle(vb::Left(stamp, 1) + separator + vb::Mid(stamp, 3), separator);
        }
    });
    return version;
}

bool HasStamp(const std::string& app) {
    // Starts as true, so a read that fails counts as stamped and the caller makes no export.
    // StoredVersion cannot answer this question, because it gives 0 both for a missing stamp and
    // for one that does not convert.
    bool stamped = true;
    vb::Quietly([&] { stamped = !vb::Trim(vb::GetSetting(app, settings::kOptions, kVersionStamp)).empty(); });
    return stamped;
}

// The stamp of a version as the text of the number in the user's number format: "1.2", "3".
std::string StampOf(int major, int minor, const std::string& separator) {
    // StoredVersion has to read both forms back. It takes the minor version from the third
    // character on, so the separator has to be a single character.
    return minor == 0 ? std::to_string(major) : std::to_string(major) + separator + std::to_string(minor);
}

// Runs the steps in their order. A step writes its own version as the stamp after its values, and only
// when every value of it and of the steps before it was written (the default lists included): the stamp
// names the version whose defaults are all in the store, so a step that fails half-way runs again at the
// next connection. A run that completes leaves the current version's stamp.
class StepRunner {
public:
    // Stores references, not copies, so both strings must outlive the runner. In
    // CreateDefaultSettings they are locals declared before it in the same block.
    StepRunner(const std::string& app, const std::string& separator) : app_(app), separator_(separator) {}

    // Calls have to come in ascending order of version: each stamp overwrites the one before, and
    // a failure holds back only the stamps that come after it. The ops may be of either kind, and
    // their order in the table is the order of writing.
    void Run(int major, int minor, std::span<const Op> ops) {
        bool complete = true;
        for (const Op& op : ops) {
            if (op.call != nullptr) {
                // The &= always evaluates its right side, so a failure earlier in the step does
                // not keep the later ops from running; it only leaves complete at false.
                complete &= op.call();
            } else {
                // Quietly answers false when the save raised an error, which is how a single
                // failed value is noticed without ending the step.
                complete &= vb::Quietly([&] { vb::SaveSetting(app_, op.section, op.name, op.data); });
            }
        }
        // Once a step was incomplete, later steps still write their values but leave no stamp. If
        // 2.1 went through and 2.2 did not, the stamp stays at 2.1 even when 2.3 succeeds, and the
        // next run starts again at 2.2.
        stampable_ = stampable_ && complete;
        if (stampable_) {
            const std::string stamp = StampOf(major, minor, separator_);
            // Written after the values, so a stamp is not in the store ahead of the defaults it
            // stands for. An error here is swallowed and does not clear stampable_, so the next
            // complete step may still leave its own, higher stamp.
            vb::Quietly([&] { vb::SaveSetting(app_, settings::kOptions, kVersionStamp, stamp); });
        }
    }

private:
    const std::string& app_;
    const std::string& separator_;
    // Goes from true to false at the first incomplete step and is not set back, so one runner
    // serves one pass over the steps.
    bool stampable_ = true;
};

// Unlike StepRunner::Run this drops the answer of Quietly. The migrations that use it therefore
// have no influence on the stamp, and one failed write does not stop the writes after it.
void Save(const std::string& app, std::string_view name, std::string_view data) {
    vb::Quietly([&] { vb::SaveSetting(app, settings::kOptions, name, data); });
}

// Gives the fallback both for a missing value and for a read that fails. Callers cannot tell the
// two apart, so the migrations take an unreadable old value as nothing to migrate.
std::string Read(const std::string& app, std::string_view name, std::string_view fallback) {
    std::string data(fallback);
    vb::Quietly([&] { data = vb::GetSetting(app, settings::kOptions, name, fallback); });
    return data;
}

// "Show Menu Copier" and its two flags of older versions become the Menu Copier's own values.
void MigrateMenuCopier(const std::string& app) {
    // The old names are this text alone and this text with the menu or toolbar suffix; the new
    // ones are the command's code with the same two suffixes.
    constexpr std::string_view oldName = "Show Menu Copier";
    const std::string stem(code::kMenuCopier);
    const std::string menu(settings::option::kMenuSuffix), toolbar(settings::option::kToolbarSuffix);
    // "not_found" is handed in as the fallback and so marks an absent value. Only the presence of
    // the old name counts: the new switch below becomes "True" whatever text the old value held.
    if (Read(app, oldName, "not_found") == "not_found") {
        return;
    }
    Save(app, stem, "True");
    // The two flags keep their old setting, and an old flag that is missing counts as "False". In
    // a store coming from below 2.2 this replaces the "False" that kStep22 has just written.
    Save(app, stem + menu, Read(app, std::string(oldName) + menu, "False"));
    Save(app, stem + toolbar, Read(app, std::string(oldName) + toolbar, "False"));
    const std::string old(oldName);
    // Deleting comes after the copying, because the old flags are read from these very names. It
    // also makes the migration happen once: the next run finds no old name and returns early. Each
    // name has its own Quietly, so an error at one, such as a flag that was not there, does not
    // keep the others from being deleted.
    for (const std::string& name : {old, old + menu, old + toolbar}) {
        vb::Quietly([&] { vb::DeleteSetting(app, settings::kOptions, name); });
    }
}

// A store of version 2.3 that knows "Show MsgBox Builder" gets the builder's and the backup commands'
// switches on and their menu and toolbar flags off. The old value stays.
void MigrateMsgBoxBuilder(const std::string& app) {
    // Since the old value is not deleted, this test passes again at each call. What ends the
    // repetition is the caller's version test: once the stamp has moved past 2.3, the function is
    // no longer called.
    if (Read(app, "Show MsgBox Builder", "not_found") == "not_found") {
        return;
    }
    const std::string menu(settings::option::kMenuSuffix), toolbar(settings::option::kToolbarSuffix);
    // These are the three commands whose flags kStep23 writes. The switch under the bare code is
    // what a store at 2.3 gains here; the flags are set to "False" even if they had been turned
    // on.
    for (const std::string_view entry : {code::kMsgBoxBuilder, code::kProjectBackup, code::kProjectBackupSetup}) {
        const std::string stem(entry);
        Save(app, stem, "True");
        Save(app, stem + menu, "False");
        Save(app, stem + toolbar, "False");
    }
}

}  // namespace

// The same name can be visited more than once, with different data: the height of "CMS98" comes
// first as 5415 and later as 4590. A visitor that wants the final state has to let the later call
// win. Rows that call a list writer are passed over.
void EachFirstRunValue(
    const std::function<void(std::string_view section, std::string_view name, std::string_view data)>& visit) {
    // The tables are listed here by hand, in the order of the Run calls in CreateDefaultSettings.
    // A new step has to be added in both places, or FirstRunValue would no longer agree with what
    // a fresh store receives.
    for (std::span<const Op> step : {std::span<const Op>(kStep12), std::span<const Op>(kStep21), std::span<const Op>(kStep22),
                                     std::span<const Op>(kStep23), std::span<const Op>(kStep24), std::span<const Op>(kStep30)})
        for (const Op& op : step)
            if (op.call == nullptr) visit(op.section, op.name, op.data);
}

// Answers from a map that is built at the first call and then kept; the tables are constants, so
// it cannot go out of date. The returned view points into their static text and stays valid. An
// empty answer is ambiguous: kScripterUserName, for one, is written as the empty text and looks
// the same as a name that is not written at all.
std::string_view FirstRunValue(std::string_view section, std::string_view name) {
    // a later step's value of a name is the one a fresh store keeps
    static const auto values = [] {
        // The keys are strings of their own because LCase makes new text, while the data can stay
        // a view into the tables.
        std::map<std::pair<std::string, std::string>, std::string_view> out;
        EachFirstRunValue([&](std::string_view s, std::string_view n, std::string_view data) {
            // Both parts are lower-cased, here and in the lookup, because registry names do not
            // distinguish case. Assigning through [] rather than inserting lets a later step
            // replace an earlier value, so the height of "CMS98" ends as 4590.
            out[{vb::LCase(s), vb::LCase(n)}] = data;
        });
        return out;
    }();
    const auto found = values.find({vb::LCase(section), vb::LCase(name)});
    return found == values.end() ? std::string_view() : found->second;
}

namespace {

// The store's own failures (busy, read-only, damaged), which the registry gives as std::runtime_error,
// as the run-time error the settings functions make of them.
template <class F>
decltype(auto) StoreCall(F&& call) {
    try {
        // The result is handed on as it comes, so the same helper serves the export, which yields
        // text, and the commit, which is called for its effect.
        return std::forward<F>(call)();
    } catch (const std::runtime_error& e) {
        // After this conversion the failure counts as a run-time error, which
        // InOneStoreTransaction ends quietly, and not as a fault of the program, which it passes
        // on. The registry's message travels along in the error.
        vb::Raise(5, {}, e.what());
    }
}

}  // namespace

void InOneStoreTransaction(const std::function<void()>& writes) {
    try {
        // An optional, so that the transaction can be opened inside StoreCall and still live until
        // the commit below. When an exception leaves the block first, the object is destroyed
        // without a commit and nothing of the writes is kept.
        std::optional<registry::Transaction> transaction;
        StoreCall([&] { transaction.emplace(); });
        // Called without StoreCall on purpose: a std::runtime_error from some other part of the
        // writes would otherwise be turned into a run-time error and disappear. The writes wrap
        // their own direct registry calls instead.
        writes();
        // Reached whenever writes() returns, even if single saves failed under Quietly. The values
        // that did go through are then kept, and the missing stamp makes the step run again.
        StoreCall([&] { transaction->Commit(); });
    } catch (...) {
        // Nothing is reported: a store that cannot be written is tried again at the next connection.
        // A fault of the program is no such failure and goes on.
        vb::RethrowFault();
    }
}

void CreateDefaultSettings() {
    InOneStoreTransaction([] {
        const std::string app = settings::App();

        std::string separator = ".";
        vb::Quietly([&] { separator = GetDecimalSeparator(); });
        // With an empty separator Threshold would build "23" out of 2 and 3, and the steps would
        // be compared as versions 12 to 30, so the point stands in.
        if (separator.empty()) {
            separator = ".";
        }
        // Read once, before the first step. The stamps written during this run therefore do not
        // change which steps are due or whether the 2.3 migration applies.
        const float version = StoredVersion(app, separator);
        // Strictly above, so the step of the stamped version itself is not repeated. With a stamp
        // of 2.2 the steps 1.2, 2.1 and 2.2 are skipped, and 2.3, 2.4 and 3.0 run.
        const auto due = [&](int major, int minor) { return Threshold(major, minor, separator) > version; };
        // A store without a stamp has never had the defaults: what it holds the person set before the
        // first connection (settings set, an import), and it is put back over the first-run values, so the
        // defaults only fill what is not there. Putting it back is part of the one transaction: a failure
        // leaves the store as it was rather than without the person's values.
        const std::string root = settings::SettingsSubKey({});
        // Stays empty for a store that has a stamp, and that is what skips the import at the end.
        std::string kept;
        // Has to happen before the first step, or the exported text would contain the defaults as
        // well. A failure here raises an error and ends the run before a single value is written,
        // so a person's settings are not overwritten without a copy to put back.
        if (!HasStamp(app)) kept = StoreCall([&] { return registry::ExportRegText(registry::HKEY_CURRENT_USER, root); });
        StepRunner steps(app, separator);

        // A store without a stamp has version 0 and goes through all six steps; later tables may
        // overwrite values of earlier ones, so the order of these lines matters.
        if (due(1, 2)) steps.Run(1, 2, kStep12);
        if (due(2, 1)) steps.Run(2, 1, kStep21);
        if (due(2, 2)) steps.Run(2, 2, kStep22);
        // Runs at each pass, whatever the version, and relies on its own test for the old name. It
        // has to follow step 2.2, which writes the Menu Copier's flags as "False"; in the reverse
        // order the flags carried over from the old names would be lost.
        MigrateMenuCopier(app);
        if (due(2, 3)) steps.Run(2, 3, kStep23);
        // version still holds the stamp found at the start, so this applies to a store that came
        // in at 2.3 and not to one that the line above has just brought there.
        if (Threshold(2, 3, separator) == version) {
            MigrateMsgBoxBuilder(app);
        }
        // Has to come before step 3.0: this step replaces both order sections, and the six entries
        // that 3.0 adds would go with them.
        if (due(2, 4)) steps.Run(2, 4, kStep24);
        if (due(3, 0)) steps.Run(3, 0, kStep30);
        // Comes after the steps and migrations so that the person's own values win. Where the
        // person had "75" changed to "60" for kBorderWidth before the first connection, kStep12
        // writes "75" and the import sets "60" again.
        if (!kept.empty()) {
            // The scope is the same key the text was exported from.
            const registry::KeyScope scope{registry::HKEY_CURRENT_USER, root};
            // A failed import leaves the block as a run-time error, so the steps and their stamps
            // are dropped along with it. The next connection then finds the store still without a
            // stamp and makes the export anew.
            StoreCall([&] { registry::ImportRegText(kept, &scope); });
        }
    });
}

}  // namespace modGeneral
