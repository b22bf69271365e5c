// The auto documentor's window and its documentation run.
//
// The window shows the components of the IDE's active project in a tree with check boxes; Generate
// turns the checked ones into a compiled help file beside the project file and closes the window. Where
// each part lives:
//   frmAutoDocumentor.cpp               the window: tree, selections, layout, menus, close
//   frmAutoDocumentor_Run.cpp           GenerateHelpFile: work folder, progress, page lists, the move
//                                       of the compiled file, the run's error rules
//   frmAutoDocumentor_HelpProject.cpp   the help project, the contents file and the compiler run
//   frmAutoDocumentor_ProjectPages.cpp  the description, references and statistics pages
//   frmAutoDocumentor_MemberPages.cpp   the page dispatcher and the procedure, property, variable,
//                                       enum, type and event pages
//   frmAutoDocumentor_Overview.cpp      the overview page of a component
// Pages are expanded from the templates beside the add-in (PageText.h for the token rules); values of
// the project are escaped where they enter a page, and only names of the language make file names.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/os/FileSystem.h"
#include "settings/OptionNames.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
class VBComponent;
class VBProject;
class CodeModule;
}  // namespace vbide

namespace documentor::text {
class RunOptions;
}

namespace documentor {

// The page file names of one category of components, in the order the run wrote them. The list grows
// 250 entries at a time and always ends with at least one blank entry.
struct PageList {
    std::vector<std::string> Items{std::string()};
    long Count = 0;
};

// Option value names of the documentor (section "Options"): the names header's, as the C strings the
// documentor passes on (each name there is a whole literal, so its data ends in a null).
namespace option {
inline constexpr const char* CompilerPath = settings::option::kDocCompilerPath.data();
inline constexpr const char* IncludeSourceCode = settings::option::kDocIncludeSourceCode.data();
inline constexpr const char* OnlyPublicMembers = settings::option::kDocOnlyPublicMembers.data();
inline constexpr const char* RemoveEmptyTables = settings::option::kDocRemoveEmptyTables.data();
inline constexpr const char* IncludeStats = settings::option::kDocIncludeStats.data();
inline constexpr const char* ShowProgress = settings::option::kDocShowProgress.data();
inline constexpr const char* SortTables = settings::option::kDocSortTables.data();
inline constexpr const char* RememberSelections = settings::option::kDocRememberSelections.data();
inline constexpr const char* DefaultProcedures = settings::option::kDocDefaultProcedures.data();
inline constexpr const char* DefaultProperties = settings::option::kDocDefaultProperties.data();
inline constexpr const char* DefaultModuleVariables = settings::option::kDocDefaultModuleVariables.data();
inline constexpr const char* DefaultEnums = settings::option::kDocDefaultEnums.data();
inline constexpr const char* DefaultEvents = settings::option::kDocDefaultEvents.data();
inline constexpr const char* DefaultUDTs = settings::option::kDocDefaultUDTs.data();
inline constexpr const char* DefaultConstants = settings::option::kDocDefaultConstants.data();
inline constexpr const char* DefaultSourceCode = settings::option::kDocDefaultSourceCode.data();
inline constexpr const char* WorkFolder = settings::option::kDocWorkFolder.data();
// How many seconds the help compiler may run before it is ended.
inline constexpr const char* CompilerTimeout = settings::option::kDocCompilerTimeout.data();
// The key (below the settings application's) of the remembered component checks.
inline constexpr const char* SelectionsKey = "sdfgdfdfsdbf";
}  // namespace option

// The work folder when the setting is missing or blank.
inline constexpr std::string_view kDefaultWorkFolder = "\\HTML Files\\";
// The help compiler's time limit when the setting is missing or not a positive whole number: its
// first-run value, room for the largest projects (a project of some 540 components takes longer than
// five minutes to compile).
inline constexpr long kDefaultCompilerTimeout = 3600;

// A text value of section "Options".
std::string OptionText(const char* name, std::string_view defaultValue = {});

// The name of a project's own work folder: the project's name, "-" and a hash of its file's full path,
// the same for every run on that project file.
std::string ProjectWorkFolderName(const std::string& name, const std::string& projectFile);

}  // namespace documentor

class frmAutoDocumentor : public forms::Form {
public:
    frmAutoDocumentor();
    ~frmAutoDocumentor() override;

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Auto Documentor").id;
    static constexpr std::string_view kProjectKey = "Key For Project";

    // ---- the window (frmAutoDocumentor.cpp)
    std::shared_ptr<vbide::VBE> vbInstance;
    // Builds the tree for the active project, shows the window and sets the check marks.
    void LoadComponents();
    // Whether a run is under way (the window's commands are off meanwhile).
    bool Running() const { return running_; }

    void DoExpand(forms::TreeView& tree);
    bool NoModulesSelected(long count);
    void SelectAll();
    void UnselectAll();
    void InvertSelection();
    long CountCheckedNodes();
    void SaveSelections();
    void LoadSelections();

    // ---- the run (frmAutoDocumentor_Run.cpp)
    bool GenerateHelpFile();
    void AddFiletoFileList(const std::string& strFile, long strType);
    void SortLists(documentor::PageList& list);
    std::string GetVBPText(const std::string& strPath);
    // The active project's work folder, ending in "\": the folder the setting names below the add-in's
    // folder for written files (globals::WrittenFilesFolder), then one folder per project, named after
    // the project and the path of its file, so runs on two projects never share pages. Raises 5 with a
    // message for the person when the setting names that folder itself, a root or a place outside it.
    std::string CheckedWorkFolder() const;
    // Deletes the regular files directly in the work folder of the last run (of the active project when
    // there was none), never through a link, never outside it; the project's folder goes when empty.
    void EmptyWorkFolder();

    documentor::PageList FormsFileList, ModulesFileList, ClassesFileList, DesignersFileList, PropertyPagesFileList,
        UserControlsFileList;
    bool OnlyPublicMembers = false;
    bool IncludeSourceCode = true;
    std::unique_ptr<os::FileSystemObject> FileSystem;
    // How many times a statement failing with "Permission denied" is tried again before the run ends.
    int PermissionRetries = 10;

    // ---- help project and compiler (frmAutoDocumentor_HelpProject.cpp)
    void GenerateCHMFiles();
    void ProduceHHCComponent(std::string& strHHC, const std::string& strName, documentor::PageList& list);
    std::string GetFriendlyName(const std::string& strFilename);
    void GenerateCHM();
    // The compiler's time limit in seconds (the setting, else kDefaultCompilerTimeout).
    static long CompilerTimeout();

    // ---- pages (frmAutoDocumentor_ProjectPages.cpp, _MemberPages.cpp, _Overview.cpp)
    void GenerateDescription();
    void GenerateReferences();
    void GenerateStats();
    void GenerateComponentFiles(vbide::VBComponent& component);
    void GenerateOverview(vbide::VBComponent& component);
    void GenerateProcedures(vbide::VBComponent& component);
    void GenerateProperties(vbide::VBComponent& component);
    void GenerateModuleVariables(vbide::VBComponent& component);
    void GenerateEnums(vbide::VBComponent& component);
    void GenerateUDTs(vbide::VBComponent& component);
    void GenerateEvents(vbide::VBComponent& component);

    // ---- controls
    forms::Frame fraProject{*this, "fraProject"};
    forms::TreeView treComponents{fraProject, "treComponents"};
    forms::TreeView treCover{fraProject, "treCover"};
    forms::ComboBox cboSelection{fraProject, "cboSelection"};
    forms::CommandButton cmdGenerate{*this, "cmdGenerate"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::ImageList ImageList1{*this, "ImageList1"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuAutoDocumentor{mnuOptions, "mnuAutoDocumentor"};
    forms::Menu mnuGeneralOptions{mnuOptions, "mnuGeneralOptions"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuContents{mnuHelp, "mnuContents"};
    forms::Menu mnuSep2{mnuHelp, "mnuSep2"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    void cboSelection_Click();
    void cmdGenerate_Click();
    void cmdCancel_Click();
    void treComponents_NodeClick(forms::Node& node);
    void CoverInFront(bool cover);
    void SetAll(int how);

    // A text value of section "Options" as the run under way has it (read once in a run), else as the
    // store has it.
    std::string RunOption(const char* name, std::string_view defaultValue = {}) const;
    // The comment character of the procedure header blocks, in the same way.
    std::string CommentCharacter() const;
    // Whether the overview's tables of members are sorted by name (the option, as RunOption has it).
    bool SortsTables() const;
    // The page's path in the run's work folder.
    std::string PagePath(std::string_view page) const;
    // The template's whole text ("\Templates\..." below the add-in's folder).
    std::string ReadTemplate(std::string_view tail);
    void WritePage(std::string_view page, const std::string& text);
    // Reports a template that lacks a block once per run; answers whether it was reported before.
    bool ReportedTemplate(const std::string& key);
    // A name that cannot make a file name: one report per run and name, and the page is skipped.
    bool CheckPageName(std::string_view procedure, std::string_view name);

    std::string OverviewProcessProcedures(vbide::VBComponent& c, std::string strTemplate, bool& blnProcedures);
    std::string OverviewProcessProperties(vbide::VBComponent& c, std::string strTemplate, bool& blnProperties);
    std::string OverviewProcessModuleVariables(vbide::VBComponent& c, std::string strTemplate,
                                               bool& blnModuleVariables);
    std::string OverviewProcessConstants(vbide::VBComponent& c, std::string strTemplate, bool& blnConstants);
    std::string OverviewProcessEnums(vbide::VBComponent& c, std::string strTemplate, bool& blnEnums);
    std::string OverviewProcessUDTs(vbide::VBComponent& c, std::string strTemplate, bool& blnUDTs);
    std::string OverviewProcessEvents(vbide::VBComponent& c, std::string strTemplate, bool& blnEvents);
    std::string OverviewProcessSourceCode(vbide::VBComponent& c, std::string strTemplate, bool& blnSourceCode);
    std::string OverviewProcessRemoveTables(std::string strTemplate, bool blnProcedures, bool blnProperties,
                                            bool blnEvents, bool blnEnums, bool blnUDTs, bool blnConstants,
                                            bool blnSourceCode, bool blnModuleVariables);
    std::string OverviewProcessDefaultSelections(std::string strTemplate, bool blnProcedures, bool blnProperties,
                                                 bool blnEvents, bool blnEnums, bool blnUDTs, bool blnConstants,
                                                 bool blnSourceCode, bool blnModuleVariables);

    bool running_ = false;
    documentor::text::RunOptions* runOptions_ = nullptr;  // of the run under way
    std::string workFolder_;  // of the run under way
    std::string lastWorkFolder_;  // of the last run, emptied when the window closes
    std::set<std::string> reported_;
};

namespace documentor {

// The host's Auto Documentor command: opens the window on the active project (a second launch brings
// the open window forward), and its closer.
void ShowAutoDocumentor(const std::shared_ptr<vbide::VBE>& vbe);
void CloseAutoDocumentor();
frmAutoDocumentor* AutoDocumentorWindow();

}  // namespace documentor
