// The names of the values the add-in keeps in section "Options", one line each with what it holds.
// Stored data depends on these names: they never change. The list is also the settings catalogue's
// (SettingsCatalogue.cpp): "settings set" knows a name because it stands here, in the first-run table
// (modGeneralDefaults.cpp), in the tool catalogue or among the window positions. The tool catalogue's
// codes, the stems of its entries' flags, stand here too (settings::code), with the flags' suffixes.
// Names that src/shared reads itself (window positions, the user name, the cipher's key) stand in
// src/shared, below this layer.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// X(constant, stored name, what it holds)
#define QP_OPTION_NAMES(X)                                                                                     \
    /* The General Options dialog: procedure headers and code layout */                                        \
    X(kDisplayHeader, "DH7", "procedure headers are written (\"1\"/\"0\")")                                    \
    X(kIndentCode, "IC2", "generated code is indented")                                                        \
    X(kCodeTabs, "TaCo3", "the tabs generated code is indented by")                                            \
    X(kIndentHeader, "InHe4", "headers are indented")                                                          \
    X(kHeaderTabs, "TaHe5", "the tabs a header is indented by")                                                \
    X(kLineAfterHeader, "LAH8", "a blank line follows a header")                                               \
    X(kBlankLinesInHeader, "BLInH6", "blank lines stand between a header's fields")                            \
    X(kCommentCharacter, "CoCh10", "the comment character of headers and comment boxes")                       \
    X(kBorderWidth, "CoNu11", "the comment characters in a header's border")                                   \
    X(kDateFormat, "DefDF17", "the format of a header's Date field")                                           \
    X(kConfirmCancel, "CCAMC19", "Cancel asks before changes are lost")                                        \
    X(kRenameComponents, "RComWA15", "a component added is renamed with its prefix")                           \
    X(kDeleteCodeWithControl, "DeCoonDelC13", "a control's event code goes when the control is deleted")       \
    X(kConfirmDeleteCode, "OfDelCoDCon14", "deleting a control's event code asks first")                       \
    X(kRenameControlInCode, "gf3sdgsfg3sfg", "renaming a control renames its event code (\"1\"/\"0\")")        \
    X(kModuleHeader, "ouloi45lwefwd", "a module added gets its module header (\"1\"/\"0\")")                   \
    X(kCalledFromWidth, "etrertretre4fg405ertwrt", "the width of the Called From field's lines")               \
    /* The General Options dialog: the add-in's menus, toolbar, clipboard, new projects and closing */           \
    X(kToolbarSeparator, "y234wazappppff", "the add-in's first toolbar button begins a group (a check box)")     \
    X(kContextMenuSeparator, "greiwuh43hferwc3dsf", "the add-in's first code and control menu items begin a group (a check box)") \
    X(kAddErrorForm, "sreg453sdfgsdfgsdfg", "a new project gets the error form frmVBError (a check box)")         \
    X(kPreserveClipboard, "srtg322aeRrgf", "the clipboard's text is put back once the IDE has started (a check box)") \
    X(kClearWorkspaceFiles, "dvdfg348sdfgsdg", "the projects' .vbw files are cleared on closing (\"True\"/\"False\")") \
    X(kMaxCodeLineWidth, "dsagfadsf3435sdf", "Split Line: the widest code line, in the code window's columns") \
    X(kAddBlankLineOnCopy, "sfdSGRT45frsdfgstr", "Enhanced Clipboard: an empty line goes before every piece (\"1\"/\"0\")") \
    X(kClearClipboardOnPaste, "ergrb4345cF4c", "Enhanced Clipboard: the gathered text is emptied after a paste (\"1\"/\"0\")") \
    /* The procedure header's fields, each shown or not ("True"/"False") */                                    \
    X(kFieldName, "SN25", "the Name field")                                                                    \
    X(kFieldDescription, "SD26", "the Description field")                                                      \
    X(kFieldParameters, "SP27", "the Parameters field")                                                        \
    X(kFieldReturns, "SR28", "the Returns field")                                                              \
    X(kFieldCalledFrom, "SCF29", "the Called From field")                                                      \
    X(kFieldAuthor, "SA30", "the Author field")                                                                \
    X(kFieldDate, "SD31", "the Date field")                                                                    \
    X(kFieldNote, "SN32", "the Note field")                                                                    \
    X(kFieldHistory, "SH33", "the History field")                                                              \
    /* The module header templates, by component type */                                                       \
    X(kModuleHeaderForm, "ghj456hgjsdfg", "the module header of a form or MDI form")                           \
    X(kModuleHeaderStandard, "sfdgyu65kdsfgdf", "the module header of a standard module")                      \
    X(kModuleHeaderClass, "fgdg982hgfhfgherag", "the module header of a class")                                \
    X(kModuleHeaderPropertyPage, "serhgb67alf", "the module header of a property page")                        \
    X(kModuleHeaderUserControl, "fdsgsdfhgsdf76g", "the module header of a user control")                      \
    /* The tools' own options, read with a default of the reader's own */                                      \
    X(kCallersCancelDelay, "43tsdfvsdfgsdfgsdfg", "List My Callers: the delay before its Cancel window")       \
    X(kTemplatesAddress, "AutoDocumentorTemplatesAddress", "Auto Documentor: where its templates download")    \
    X(kScripterPassword, "DDaScDP116", "DB Data Scripter: the login's password, enciphered")                   \
    X(kVariablePrefixesProject, "dghdghfghdfg395srthrthgh", "Code Maintenance: prefix report, for a project")  \
    X(kVariablePrefixesModule, "ewqrqewrqwer421erewqr", "Code Maintenance: prefix report, for a module")       \
    X(kUnusedVariablesProject, "ewrwerewrc420qwercqwr", "Code Maintenance: unused variables, for a project")   \
    X(kUnusedVariablesModule, "rfwerferfwerf423dferferf", "Code Maintenance: unused variables, for a module")  \
    X(kCalledFromProject, "erwtwertwr422ergtergtwer", "Code Maintenance: Called From update, for a project")   \
    X(kCalledFromModule, "dsfgfdgf425dsgfesgf", "Code Maintenance: Called From update, for a module")          \
    X(kUseCurrentTabOrder, "ertervtreb400teyrtyerty", "Auto Access Keys: the current tab order is kept")       \
    X(kApplyStandardAccessKeys, "rthg5sdfgdfgsd", "Auto Access Keys: the standard keys are given first (a check box)") \
    X(kUseFormProperties, "wfdg356fgdsfgafdfsderb", "Word Complete: the form property placeholders are filled") \
    /* Search */                                                                                               \
    X(kSearchWholeWord, "ffvfefgaf", "Search: whole words only")                                               \
    X(kSearchMatchCase, "gdasfwfregf", "Search: case matters")                                                 \
    X(kSearchIgnoreComments, "jsf1dgsfgsd", "Search: comments are skipped")                                    \
    X(kSearchLimitResults, "qjth46dfgasd", "Search: the results are limited")                                  \
    X(kSearchMaxResults, "dsfgd456fgsdf", "Search: the most results shown")                                    \
    X(kSearchScope, "SDS68", "Search: the scope chosen first")                                                 \
    X(kSearchPatterns, "SPS69", "Search: the text is a pattern")                                               \
    X(kSearchLinesAbove, "h291ve", "Search: the lines shown above a match")                                    \
    X(kSearchLinesBelow, "s292il", "Search: the lines shown below a match")                                    \
    X(kSearchLeftTrim, "ggfgsfjs4gf1dgsfgsd", "Search: a result line is shown without its indent")             \
    X(kSearchRegExp, "sldfg464hdg", "Search: the text is a regular expression")                                \
    /* SQL Formatter */                                                                                        \
    X(kSqlLeftAlign, "sergewrtg394terwtwertewr", "SQL Formatter: the statement is left-aligned (\"1\" on)")    \
    X(kSqlCapitalPosition, "sq317strhgsrthar", "SQL Formatter: the capital's position for Initial Caps (1 to 5)") \
    X(kSqlLineLength, "SFLL122", "SQL Formatter: the longest line, 20 to 999")                                 \
    X(kSqlVariableName, "SFVN123", "SQL Formatter: the variable the statement is assigned to")                 \
    X(kSqlDeclareVariable, "SFUV124", "SQL Formatter: the variable is declared (\"1\"/\"0\")")                 \
    X(kSqlDoubleQuotes, "SFCQ125", "SQL Formatter: quotes are doubled (\"1\"/\"0\")")                          \
    X(kSqlLineContinuation, "SFUC126", "SQL Formatter: lines are continued with \" _\" (\"1\"/\"0\")")         \
    X(kSqlReservedWordCase, "rdfh311dfhds", "SQL Formatter: the case of reserved words (0 none to 3 initial caps)") \
    X(kSqlTableNameCase, "adf315he", "SQL Formatter: the case of table names (the same codes)")                \
    /* DB Data Scripter */                                                                                     \
    X(kScripterFile, "DDaScDF113", "DB Data Scripter: the script file written")                                \
    X(kScripterClearDown, "DDaScOA114", "DB Data Scripter: the table is cleared first (\"1\") or added to (\"0\")") \
    X(kScripterUserName, "DDaScDU115", "DB Data Scripter: the login's user name")                              \
    X(kScripterConnectionTimeout, "aiwera45dieuf", "DB Data Scripter: the connection timeout, seconds")        \
    X(kScripterCommandTimeout, "wae456faediruf", "DB Data Scripter: the command timeout, seconds")             \
    /* DB Class Generator */                                                                                   \
    X(kClassGenUserName, "re487tewertwrtert", "DB Class Generator: the login's user name")                     \
    X(kClassGenPassword, "slkxdnmrsdfgre456", "DB Class Generator: the login's password, enciphered")          \
    X(kClassGenConnectionTimeout, "ert505wretwretwret", "DB Class Generator: the connection timeout, seconds") \
    X(kClassGenCommandTimeout, "surhgsredfh546gsfdg", "DB Class Generator: the command timeout, seconds")      \
    X(kClassGenRemoveDash, "sdfgsdfg723djfgnsdfg", "DB Class Generator: dashes leave field names (\"1\"/\"0\")") \
    X(kClassGenNextCharUpper, "s823dfgdfgsdfgsdfgsdfg", "DB Class Generator: the letter after a removed dash is upper case") \
    X(kClassGenDefaults, "xsdfhgfgh1111dfghfghdfgh", "DB Class Generator: the fields' defaults are coded")     \
    X(kClassGenCollection, "rthrthaedrfa875redsf", "DB Class Generator: a collection class is made too")       \
    X(kClassGenErrorHandling, "edwqasf1234gdfgsdfgsdfgrth", "DB Class Generator: the class gets error handling") \
    /* The database tools */                                                                                   \
    X(kDataSourceDrivers, "DSNDrv127", "the ODBC drivers whose data sources the database tools offer, \";\" between") \
    /* Code Maintenance */                                                                                     \
    X(kMaintenanceTarget, "CMDT99", "Code Maintenance: the target chosen first (\"0\" project, \"1\" module)")  \
    X(kIndentCodeProject, "CMPIC109", "Code Maintenance: Indent Code, for a project")                          \
    X(kIndentCodeModule, "CMMIC104", "Code Maintenance: Indent Code, for a module")                            \
    X(kCommentsProject, "CMPFC105", "Code Maintenance: Comments, for a project")                               \
    X(kCommentsModule, "CMMFC100", "Code Maintenance: Comments, for a module")                                 \
    X(kSortProceduresProject, "CMPSP108", "Code Maintenance: Sort Procedures, for a project")                  \
    X(kSortProceduresModule, "CMMSP103", "Code Maintenance: Sort Procedures, for a module")                    \
    X(kInvertLineNumbersProject, "CMPLN107", "Code Maintenance: Invert LineNumbers, for a project")            \
    X(kInvertLineNumbersModule, "CMMLN102", "Code Maintenance: Invert LineNumbers, for a module")              \
    X(kUnusedProceduresProject, "xsjbsfd456bvsbv", "Code Maintenance: unused procedures report, for a project") \
    X(kUnusedProceduresModule, "gnfdv454sadfsdfs", "Code Maintenance: unused procedures report, for a module")  \
    X(kMaintenanceProgress, "sfdgsfdg624fdzgdfg", "Code Maintenance: its progress form is shown (\"1\"/\"0\")") \
    X(kCallersModuleDeclarations, "srtgkhsdfjh46vsdfgshg", "List My Callers: module declarations are searched too") \
    /* Auto Coder */                                                                                           \
    X(kAutoCoderErrorType, "ACSE64", "Auto Coder: the error handler its procedures get")                       \
    X(kAutoCoderErrorHandlers, "ACDE65", "Auto Coder: error handlers are added (\"True\"/\"False\")")          \
    X(kAutoCoderHeaders, "ACDPH66", "Auto Coder: procedure headers are added (\"True\"/\"False\")")            \
    X(kAutoCoderUserName, "ACDIU67", "Auto Coder: the header names its user (\"True\"/\"False\")")             \
    /* Control Coder, Custom Error Handlers, MsgBox Builder */                                                 \
    X(kControlCoderErrorHandler, "CoCoErH130", "Control Coder: the error handler its event code gets")         \
    X(kControlCoderHeader, "CoCoUHe131", "Control Coder: its event code gets a procedure header")              \
    X(kControlCoderConfirm, "265erdeer", "Control Coder: the code is shown to confirm before it is added")     \
    X(kControlCoderColorCode, "sdfgj345snfdgsdfg", "Control Coder: its code is colour coded")                  \
    X(kErrorHandlersColorCode, "uklsdf5682srghs", "Custom Error Handlers: the handlers are colour coded")      \
    X(kMsgBoxVariable, "asdfsdfsdfsdf378asdfdfsdf", "MsgBox Builder: the variable its answer goes to")         \
    /* SourceSafe tools */                                                                                     \
    X(kSourceSafeIniFile, "GLVSSDB140", "SourceSafe: the database's srcsafe.ini")                              \
    X(kSourceSafeCurrentUser, "GLVSSUCU141", "SourceSafe: the current user logs in")                           \
    X(kSourceSafeUserName, "GeLaVnSSUs142", "SourceSafe: the user name it logs in with")                       \
    X(kSourceSafePassword, "GeLtVeSoSD143", "SourceSafe: the password it logs in with, enciphered")            \
    X(kLatestVersionsConfirm, "So303Vdfsdrm", "Get Latest Versions: asks before it runs")                      \
    X(kLatestVersionsAutoClose, "aehrf456gadshfsadf", "Get Latest Versions: its window closes when done")      \
    X(kLatestVersionsScope, "esrfh304fghe", "Get Latest Versions: the scope (\"Project Group\" or a project)") \
    X(kCheckInConfirm, "td305fhrwm", "Multi Check-In: asks before it runs")                                    \
    X(kCheckInUpdate, "Csghfgs308pdate", "Multi Check-In: SourceSafe is updated")                              \
    X(kCheckInAutoClose, "dsfas43dfdsfasdf", "Multi Check-In: its window closes when done")                    \
    X(kCheckInScope, "gSgh306dfhe", "Multi Check-In: the scope (\"Project Group\" or a project)")              \
    /* The code window's menu: each item shown or not ("True"/"False") */                                      \
    X(kCodeMenuProcedureHeader, "e271der", "code menu: Procedure Header")                                      \
    X(kCodeMenuStandardErrors, "t272ad", "code menu: the standard error items")                                \
    X(kCodeMenuCustomErrors, "Pcl273oer", "code menu: the custom error handlers")                              \
    X(kCodeMenu5LineComment, "xdci274t", "code menu: 5 Line Comment")                                          \
    X(kCodeMenu3LineComment, "Re275sdfgnt", "code menu: 3 Line Comment")                                       \
    X(kCodeMenuCommentBlock, "ERPrerg276sdk", "code menu: Comment Block")                                      \
    X(kCodeMenuUncommentBlock, "Prh277shtyadck", "code menu: Uncomment Block")                                 \
    X(kCodeMenuLowerCase, "RT290Ygs", "code menu: selection Lower case")                                       \
    X(kCodeMenuUpperCase, "Prs280erg", "code menu: selection Upper case")                                      \
    X(kCodeMenuProperCase, "fgsdfg350sdfgsfg", "code menu: selection Proper case")                             \
    X(kCodeMenuAutoWith, "sergseg349dfvg", "code menu: Auto With")                                             \
    X(kCodeMenuSortLines, "rtdhnty370sergkmujs", "code menu: Sort Lines")                                      \
    X(kCodeMenuAddLineNumbers, "sregsg745okfioasdfgsdfg", "code menu: Add Line Numbers")                       \
    X(kCodeMenuRemoveLineNumbers, "ertertwert391ewrtwertwert", "code menu: Remove Line Numbers")               \
    X(kCodeMenuSplitLine, "edfdf392sdfgdfsg", "code menu: Split Line")                                         \
    X(kCodeMenuJoinLines, "edfdfsdffgdfwwsdg", "code menu: Join Lines")                                        \
    /* The prefixes of the names given to new components, by type */                                           \
    X(kPrefixForm, "e267m", "the prefix of a new form's name")                                                 \
    X(kPrefixMdiForm, "p268o", "the prefix of a new MDI form's name")                                          \
    X(kPrefixClass, "O269fs", "the prefix of a new class's name")                                              \
    X(kPrefixModule, "s270l", "the prefix of a new standard module's name")                                    \
    X(kPrefixPropertyPage, "sdfgh4678bsdfvsdfv", "the prefix of a new property page's name")                   \
    X(kPrefixUserControl, "esfg47sfdg", "the prefix of a new user control's name")                             \
    /* Auto Documentor */                                                                                      \
    X(kDocCompilerPath, "dszfsdfsdf295dsfgsdf", "Auto Documentor: the help compiler's path")                   \
    X(kDocIncludeSourceCode, "sdfgsdfgsdfg550dsfgdsfgdfg", "Auto Documentor: the pages show the source code")  \
    X(kDocOnlyPublicMembers, "fdgsdfgsdfg401dzfgsdfgsdfg", "Auto Documentor: only public members are documented") \
    X(kDocRemoveEmptyTables, "f445dsgsdfgsdfgsdfg", "Auto Documentor: empty tables are left out")              \
    X(kDocIncludeStats, "ef3oocm4cmd53cd", "Auto Documentor: the pages show the statistics")                   \
    X(kDocShowProgress, "asdf591adfsdsffas", "Auto Documentor: its progress form is shown")                    \
    X(kDocSortTables, "wergegf456dsfgvsd6fbgs", "Auto Documentor: the tables are sorted")                      \
    X(kDocRememberSelections, "45rtgfhbgf56fr5bxdfgh", "Auto Documentor: the component checks are remembered") \
    X(kDocDefaultProcedures, "uiofdyth567swfvacykrntb", "Auto Documentor: procedures are shown at first")      \
    X(kDocDefaultProperties, "ufntafb347vd8ftr", "Auto Documentor: properties are shown at first")             \
    X(kDocDefaultModuleVariables, "tgse5rgf7jber8tcaqre", "Auto Documentor: module variables are shown at first") \
    X(kDocDefaultEnums, "er\xA3" "55%VEW%GG^\xA3%vs8erg", "Auto Documentor: enums are shown at first")         \
    X(kDocDefaultEvents, "rthb4\xA3%^&serf7erv", "Auto Documentor: events are shown at first")                 \
    X(kDocDefaultUDTs, "gfhdrtbv456wbghwrty$%&", "Auto Documentor: user-defined types are shown at first")     \
    X(kDocDefaultConstants, "dfgvsdgvstrgwg45656dfgsdgsd", "Auto Documentor: constants are shown at first")    \
    X(kDocDefaultSourceCode, "qw4etrke45wgj4uer", "Auto Documentor: the source code is shown at first")        \
    X(kDocWorkFolder, "sdfgfsdgsdfg329dfgsdfgfsdg", "Auto Documentor: the work folder, below the project's")   \
    X(kDocCompilerTimeout, "HelpCompilerTimeout", "Auto Documentor: the seconds the help compiler may run before it is ended") \
    /* The add-in's own toolbar and menu, and what the host does on connecting and closing */                  \
    X(kBeginGroup, "BGr9", "the add-in's entry on the Add-Ins menu begins a group")                            \
    X(kMaximizeForms, "VMM18", "the IDE's MDI windows open maximised")                                         \
    X(kRemoveCompiledFiles, "ReCFonCl16", "the compiler's .exp and .lib files are deleted on closing")         \
    X(kUseOwnToolbar, "CmTUs155", "the add-in has a toolbar of its own (\"1\"/\"0\")")                         \
    X(kOwnToolbarPosition, "ComTorPon156", "the own toolbar's docking position")                               \
    X(kOwnToolbarRow, "CuToRwI157", "the own toolbar's row index")                                             \
    X(kOwnToolbarLeft, "CuTlrft158", "the own toolbar's left edge")                                            \
    X(kOwnToolbarTop, "CTorp159", "the own toolbar's top edge")                                                \
    X(kUseOwnMenu, "CMergu161", "the add-in has a menu of its own (\"1\"/\"0\")")                              \
    X(kOwnMenuLocation, "CuMLon162", "the place of the own menu on the menu bar")

// The tool catalogue's codes, in the catalogue's order (settings/AddinCatalogue.cpp holds the entries):
// the 55 menu and toolbar entries, then the context-menu entries that have none. An entry's values are
// named by its code and a suffix below; a context entry with a master switch has it under its code alone.
// C(constant, code, the entry)
#define QP_CATALOGUE_CODES(C)                                                                                 \
    C(kProcedureBuilder, "SPB35", "Procedure Builder")                                                                 \
    C(kPropertyBuilder, "SPrB55", "Property Builder")                                                                  \
    C(kAutoCoder, "SAC62", "Auto Coder")                                                                               \
    C(kCloseInactiveWindows, "SCIW71", "Close Inactive Windows")                                                       \
    C(kClearImmediateWindow, "SCIW73", "Clear Immediate Window")                                                       \
    C(kCodeMaintenance, "SCM97", "Code Maintenance")                                                                   \
    C(kSearch, "SS66", "Search")                                                                                       \
    C(kWordComplete, "ShWoC90", "Word Complete")                                                                       \
    C(kWordCompleteSetup, "SWCtSp91", "Word Complete Setup")                                                           \
    C(kSqlFormatter, "SSF120", "SQL Formatter")                                                                        \
    C(kDbDataScripter, "SDDSr111", "DB Data Scripter")                                                                 \
    C(kAutoDeclare, "SAD93", "Auto Declare; with kControlMenuSuffix, Copy Control Code")                               \
    C(kTemplateCoder, "STCod135", "Template Coder")                                                                    \
    C(kStandardsMonitor, "SStMoi150", "Standards Monitor")                                                             \
    C(kTabController, "tsrjh294er", "Tab Controller")                                                                  \
    C(kMsgBoxBuilder, "sdfgsdf450gsdfg", "MsgBox Builder")                                                             \
    C(kAutoAccessKeys, "wjg1kep799ziujhgyu", "Auto Access Keys")                                                       \
    C(kProjectBackup, "sardfijgnbs451sidjfgn", "Project Backup")                                                       \
    C(kProjectBackupSetup, "selkrjgnsdkjfgn452sekiruhg", "Project Backup Setup")                                       \
    C(kDbClassGenerator, "sdfgsdfg352dfgsdfg", "DB Class Generator")                                                   \
    C(kClipboardRing, "skghsfd331fghndfshd", "Clipboard Ring")                                                         \
    C(kMenuCopier, "rtgertg399rsfgjnbdfg", "Menu Copier")                                                              \
    C(kDirtyProject, "328srgksjerg", "the Dirty Project button (toolbar only)")                                        \
    C(kStringsWriter, "SSW118", "Strings Writer")                                                                      \
    C(kControlCoder, "SCCo128", "Control Coder; alone, its master switch")                                             \
    C(kControlDefaulter, "SCoDr133", "Control Defaulter; alone, its master switch")                                    \
    C(kGetLatestVersions, "SGLV137", "Get Latest Versions")                                                            \
    C(kMultiCheckIn, "SMCkIns145", "Multi Check-In")                                                                   \
    C(kSourceSafeOptions, "SSOs138", "MS SourceSafe Options")                                                          \
    C(kProcedureHeader, "thshgg546fhfg", "re-coder: Procedure Header")                                                 \
    C(kShowError, "dghdf4hfghrbdfsb", "re-coder: Show Error")                                                          \
    C(kNextError, "tyjtj812fgeytjtyerd", "re-coder: Next Error")                                                       \
    C(kRaiseError, "sghehtj346turtr", "re-coder: Raise Error")                                                         \
    C(kBlankError, "dtrjyt81yhbthgfhsdd", "re-coder: Blank Error")                                                     \
    C(k5LineComment, "wdgfyokiur675hnhysdafd", "re-coder: 5 Line Comment")                                             \
    C(k3LineComment, "sdesertw3462ertret", "re-coder: 3 Line Comment")                                                 \
    C(kCommentBlock, "segrsfdgd546fgtrtssa", "re-coder: Comment Block")                                                \
    C(kUncommentBlock, "erytjs25fgyrjjuj", "re-coder: Uncomment Block")                                                \
    C(kLowerCase, "qertser762wergwtgtgt", "re-coder: Lower Case")                                                      \
    C(kUpperCase, "ywqrty2rbrfhhhhstr", "re-coder: Upper Case")                                                        \
    C(kProperCase, "uosegfgy27678ujryjtj", "re-coder: Proper Case")                                                    \
    C(kAutoWith, "ergsr45egwerg", "re-coder: Auto With")                                                               \
    C(kSortLines, "sdfsdfggs456dfgsdfgsdfg", "re-coder: Sort Lines")                                                   \
    C(kAddLineNumbers, "skjdgjdsf645gnsfd", "re-coder: Add Line Numbers")                                              \
    C(kRemoveLineNumbers, "sdfgsdfg3456rhjutrjhyr", "re-coder: Remove Line Numbers")                                   \
    C(kSplitLine, "tysd3456ffytujdz", "re-coder: Split Line")                                                          \
    C(kJoinLines, "dtkudhjgf345645gzdf", "re-coder: Join Lines")                                                       \
    C(kGeneralOptions, "SGOs153", "General Options")                                                                   \
    C(kMassPropertyUpdater, "dsgsdfg567sdfg", "Mass Property Updater")                                                 \
    C(kAutoDocumentor, "wesrg455sdfhgbdaszfg", "Auto Documentor")                                                      \
    C(kHotKeySetup, "kwefdyberf45ju", "Hot Key Setup")                                                                 \
    C(kCustomErrorHandlers, "dsf3Tgs456dg", "Custom Error Handlers")                                                   \
    C(kAddModuleHeader, "esfgfdsgdsf54gsdf", "Add Module Header")                                                      \
    C(kProjectStats, "xdfgh456dhgfhdhhdfghgfh", "Project Stats")                                                       \
    C(kModuleStats, "dhmstr456hdfgjdghj", "Module Stats")                                                              \
    C(kProcRecoder, "SCPR75", "code menu: the procedure re-coder; alone, its master switch")                           \
    C(kListMyCallers, "SLMCs147", "code menu: List My Callers; alone, its master switch")                              \
    C(kEnhancedClipboard, "reYrgUdfg67JKAEWFdfadef", "code menu: Enhanced Clipboard; alone, its master switch")        \
    C(kSetTabOrder, "SSTO152", "control menu: Set Tab Order")                                                          \
    C(kSwapControls, "sd324srtgseg", "control menu: Swap Controls")                                                    \
    C(kSelectedControls, "fd345sfdghjsga", "control menu: Selected Controls")

namespace settings::code {

// Turns one row of the list into a named constant and drops the third column, which only informs
// readers of the list. The row for kSearch becomes a std::string_view named kSearch that holds the
// four characters SS66. The semicolon belongs to this macro because the rows carry none. The
// constants are inline, so all source files that include the header share one object per code. The
// flag templates at the end take a code by reference and therefore need a named object with static
// storage, which a bare literal could not give them.
#define QP_CATALOGUE_CODE(constant, code, entry) inline constexpr std::string_view constant = code;
// Defines the constants in list order. The array kAll below expands the same list with a different
// row macro, so a row added once reaches both, and the macro is undefined in between because its
// body changes. Two rows with the same constant fail to compile, but two rows with the same code
// text do compile, and their entries would then share stored values; compare a new code with the
// others by eye. The list is a single logical line, so every row except the last needs a backslash
// as its very last character.
QP_CATALOGUE_CODES(QP_CATALOGUE_CODE)
#undef QP_CATALOGUE_CODE

// Every code above, in order.
#define QP_CATALOGUE_CODE(constant, code, entry) constant,
inline constexpr std::string_view kAll[] = {QP_CATALOGUE_CODES(QP_CATALOGUE_CODE)};
#undef QP_CATALOGUE_CODE

}  // namespace settings::code

namespace settings::option {

// The second column is the complete stored name, not a stem. Some names hold bytes outside ASCII,
// written as hex escapes. Such an escape swallows every hex digit behind it, which is why the name
// of kDocDefaultEnums is split into two literals after its first escape: unsplit, the digits 55
// would be read as part of the escape. The compiler joins the neighbouring literals, and the macro
// still sees one argument because no comma stands between them. Keep the escapes, since a
// character typed instead could yield other bytes, depending on the source encoding.
#define QP_OPTION_NAME(constant, name, holds) inline constexpr std::string_view constant = name;
// Defines the option constants in their own namespace, which lets the codes and the options each
// have an array called kAll. The group headings inside the list have to stay block comments: lines
// ending in a backslash are joined before comments are removed, so a line comment would swallow
// all rows after it. Commas in the third column do not split the argument because the text is
// quoted, while a quote inside it needs a backslash. Flags made from a code and a suffix are not
// in this list or its kAll, so a lookup of known names has to cover them separately.
QP_OPTION_NAMES(QP_OPTION_NAME)
#undef QP_OPTION_NAME

// Every name above, in order.
#define QP_OPTION_NAME(constant, name, holds) constant,
inline constexpr std::string_view kAll[] = {QP_OPTION_NAMES(QP_OPTION_NAME)};
#undef QP_OPTION_NAME

// The procedure header's field switches, in the order a header shows the fields.
inline constexpr std::string_view kHeaderFields[] = {kFieldName,      kFieldDescription, kFieldParameters,
                                                     kFieldReturns,   kFieldCalledFrom,  kFieldAuthor,
                                                     kFieldDate,      kFieldNote,        kFieldHistory};

// The suffixes of a catalogue entry's flags ("True"/"False"): code + suffix shows the entry in the Add-Ins
// menu, on the toolbar, in the code window's menu, in the form designer's control menu.
inline constexpr std::string_view kMenuSuffix = "nM164";
// Goes straight behind the code with no separator, so kSearch gives SS66b165. The joined text
// serves twice: as the name of the visibility flag, and as the value of an entry in the toolbar's
// order section, whose default begins with place 1 holding SPB35b165 for the Procedure Builder. A
// different suffix would therefore detach both the stored flags and the stored order from their
// entries. The Dirty Project button has a toolbar flag but no menu item, so its code is used with
// this suffix and not with kMenuSuffix.
inline constexpr std::string_view kToolbarSuffix = "b165";
// Marks an entry in the code window's context menu. The procedure re-coder shows why the suffix
// may not be empty: its flag is SCPR75o166, while SCPR75 alone is its master switch, and without a
// suffix both would be one stored value. The options named kCodeMenu and so on in the list above
// are a different set: each of those is stored under a full name of its own, and neither this
// suffix nor a catalogue code takes part in it.
inline constexpr std::string_view kCodeMenuSuffix = "o166";
// Marks an entry in the form designer's control menu. The suffix can change which command a code
// means: SAD93 with the menu or toolbar suffix belongs to Auto Declare, but SAD93ol168 is the flag
// of Copy Control Code, so a code alone does not identify a command. The four suffixes end in
// different digits, 4, 5, 6 and 8, so none is the tail of another, and the end of a flag's name
// tells which place it controls. A further suffix has to keep that property.
inline constexpr std::string_view kControlMenuSuffix = "ol168";

namespace detail {
// Two texts joined in static storage, so that a flag's name can stand in a constant table.
template <const std::string_view& First, const std::string_view& Second>
struct Joined {
    // Built by a lambda that is called on the spot during compilation, so the text exists before
    // any code runs and does not depend on the order in which source files initialise. The length
    // is part of the array's type and comes from the two constants: SS66 with nM164 needs 4 + 5 =
    // 9 characters. There is no room for a terminating zero. Both parameters are references to
    // constants whose sizes the compiler can read, which is what allows them in an array bound. As
    // a static constexpr member the array is implicitly inline, so each pair of constants has one
    // copy in the program.
    static constexpr std::array<char, First.size() + Second.size()> kText = [] {
        // The empty braces fill the array with zeros. A constant expression may not leave a local
        // variable uninitialised before C++20, and reading an element that was never set is not
        // allowed in one either. No zero is left at the end, because the two loops together write
        // every element.
        std::array<char, First.size() + Second.size()> text{};
        // One index runs through both loops and is not reset between them; that is what puts the
        // second text behind the first. For SS66 and nM164 it takes the values 0 to 3 in the first
        // loop and 4 to 8 in the second, and ends at 9, the size of the array. An empty text would
        // leave it unchanged. If the bounds and the loops ever disagreed so that a write fell
        // outside the array, the constant evaluation would fail and the build would stop instead
        // of memory being overwritten at run time.
        std::size_t i = 0;
        // The code has to come first, since stored names have the code in front and the suffix
        // behind. The loop is bounded by the view's own length and does not look for a terminating
        // zero, and it copies bytes as they are, without any change of case or encoding.
        for (char c : First) text[i++] = c;
        // Continues at the position where the first text ended, so for SS66 and nM164 the letter n
        // lands at index 4 and the final 4 at index 8. Swapping the two loops would still fill the
        // array and still compile, but it would yield nM164SS66, a name under which nothing is
        // stored, and the flag would read as if it had never been set.
        for (char c : Second) text[i++] = c;
        // Returned by value: the local array ends with the lambda, and the static member holds the
        // finished text that the view below points into.
        return text;
    }();
    // The length is passed explicitly because the array has no terminating zero; a view made from
    // the pointer alone would read past its end. For the same reason kName.data() must not go to a
    // function that expects a C string: pass the view, or copy it into a std::string first. The
    // view owns nothing but stays valid for the whole run, since it points into static storage. It
    // must stand after kText, whose name and value its initialiser uses.
    static constexpr std::string_view kName{kText.data(), kText.size()};
};
}  // namespace detail

// The flags of the catalogue entry with that code (a settings::code constant).
template <const std::string_view& Code>
inline constexpr std::string_view MenuFlag = detail::Joined<Code, kMenuSuffix>::kName;
// The toolbar flag's name as a compile-time constant: ToolbarFlag of code::kSearch is SS66b165.
// The argument has to be the named constant itself, because the parameter is a reference; a
// literal, a temporary or a local variable that is not static does not compile. A code known only
// at run time, for example one taken from a loop over kAll, has to be joined with kToolbarSuffix
// as ordinary strings, which gives the same text. The joined array is created only for codes that
// some source file actually asks for.
template <const std::string_view& Code>
inline constexpr std::string_view ToolbarFlag = detail::Joined<Code, kToolbarSuffix>::kName;
// The name of the flag that shows an entry in the code window's menu: CodeMenuFlag of
// code::kListMyCallers is SLMCs147o166. It is not the entry's master switch, which is stored under
// SLMCs147 alone, so code that needs both settings has to read two values. The template does not
// check that the code has an entry in this menu. A code such as kSetTabOrder, which belongs to the
// control menu, compiles here too and gives a name that matches no catalogue entry.
template <const std::string_view& Code>
inline constexpr std::string_view CodeMenuFlag = detail::Joined<Code, kCodeMenuSuffix>::kName;
// The name of the flag that shows an entry in the form designer's control menu: ControlMenuFlag of
// code::kSetTabOrder is SSTO152ol168. With code::kAutoDeclare it gives SAD93ol168, which controls
// Copy Control Code and leaves the Auto Declare menu item and button alone. As with the other
// three templates, the result is a view of static text, so it can stand in a constant table and be
// kept without copying. All four follow their suffix constants, so a changed suffix changes every
// name built here at the next build, while values already stored keep the old name.
template <const std::string_view& Code>
inline constexpr std::string_view ControlMenuFlag = detail::Joined<Code, kControlMenuSuffix>::kName;

}  // namespace settings::option
