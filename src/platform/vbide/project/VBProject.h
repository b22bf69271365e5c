// A project (.vbp) with its components and references, and the list of open projects (the group).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "platform/os/FileReplace.h"
#include "platform/os/SaveRecovery.h"
#include "platform/vbide/Enums.h"

namespace vb {
class CodePage;
}

namespace vbide {

class VBE;
class VBProject;
class VBProjects;
class VBComponent;
class VBComponents;

// A file that an open could not load and left out, as the IDE reports it: the project or group file,
// the line that names the file, and the message ("File not found: '/path/modX.bas'").
struct LoadProblem {
    std::string file;
    long line = 0;
    std::string message;
    // "'/path/Proj.vbp' line 4: File not found: '/path/modX.bas'"
    std::string Text() const;
};

class Reference {
public:
    const std::string& Name() const { return name_; }
    const std::string& Guid() const { return guid_; }
    long Major() const { return major_; }
    long Minor() const { return minor_; }
    const std::string& FullPath() const { return fullPath_; }
    bool BuiltIn() const { return builtIn_; }
    bool IsBroken() const { return broken_; }
    vbext_RefKind Type() const { return type_; }
    const std::string& Description() const { return description_; }

    struct Data {
        std::string name, guid, fullPath, description;
        long major = 0, minor = 0;
        bool builtIn = false, broken = false;
        vbext_RefKind type = vbext_rk_TypeLib;
    };
    explicit Reference(Data d)
        : name_(std::move(d.name)), guid_(std::move(d.guid)), major_(d.major), minor_(d.minor),
          fullPath_(std::move(d.fullPath)), builtIn_(d.builtIn), broken_(d.broken), type_(d.type),
          description_(std::move(d.description)) {}

private:
    std::string name_, guid_;
    long major_, minor_;
    std::string fullPath_;
    bool builtIn_, broken_;
    vbext_RefKind type_;
    std::string description_;
};

// The references of a project: the built-in ones the IDE always has (not written to the project file),
// then the project file's Reference lines in order.
class References {
public:
    explicit References(std::weak_ptr<VBProject> parent) : parent_(std::move(parent)) {}
    long Count() const { return static_cast<long>(items_.size()); }
    // 1-based, or by name (case ignored); raises 9 when missing.
    std::shared_ptr<Reference> Item(long index) const;
    std::shared_ptr<Reference> Item(std::string_view name) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    // Adds a type-library reference (a Reference line of the project file).
    std::shared_ptr<Reference> AddFromGuid(const std::string& guid, long major, long minor);
    std::shared_ptr<Reference> AddFromFile(const std::string& fileName);
    // Removing a built-in reference raises 5.
    void Remove(const std::shared_ptr<Reference>& reference);
    std::shared_ptr<VBProject> Parent() const { return parent_.lock(); }

    // ---- Used by the loader ----
    void Append(std::shared_ptr<Reference> r) { items_.push_back(std::move(r)); }

private:
    std::weak_ptr<VBProject> parent_;
    std::vector<std::shared_ptr<Reference>> items_;
};

class VBProject : public std::enable_shared_from_this<VBProject> {
public:
    // An empty project (no file lines, no components) with its collections.
    static std::shared_ptr<VBProject> Create(std::weak_ptr<VBProjects> collection);
    explicit VBProject(std::weak_ptr<VBProjects> collection);
    ~VBProject();
    VBProject(const VBProject&) = delete;
    VBProject& operator=(const VBProject&) = delete;

    // Name= of the project file ("Project1" for a new project). Renaming to an invalid name raises 380.
    std::string Name() const;
    void SetName(const std::string& name);
    // Absolute path of the .vbp, "" for a project never saved.
    const std::string& FileName() const { return fileName_; }
    // Path32 + ExeName32 relative to the project's folder (default: <Name>.exe, .dll or .ocx there).
    std::string BuildFileName() const;
    void SetBuildFileName(const std::string& path);
    vbext_ProjectType Type() const { return type_; }
    void SetType(vbext_ProjectType type);
    std::string Description() const;
    void SetDescription(const std::string& text);
    std::string HelpFile() const;
    void SetHelpFile(const std::string& path);
    long HelpContextID() const;
    void SetHelpContextID(long id);
    vbext_ProjectStartMode StartMode() const;
    // The code page the project's files are written in: the one the open was given, else the one it
    // told from the files' bytes, else Windows-1252. Bytes are never converted by it; it says which
    // bytes make one character, which are letters, and how text reads as UTF-8 (vb::CodePage).
    const vb::CodePage& CodePage() const { return *codePage_; }
    enum class CodePageChoice { Default, Given, Detected };
    CodePageChoice CodePageChosen() const { return codePageChosen_; }
    void SetCodePage(const vb::CodePage& codePage, CodePageChoice how);
    // The IDE's mode (design, run, break).
    vbext_VBAMode Mode() const;
    long IconState() const { return iconState_; }
    void SetIconState(long state) { iconState_ = state; }

    // The project file or any component has unsaved changes.
    bool IsDirty() const;
    void SetIsDirty(bool dirty);
    bool Saved() const { return !IsDirty(); }

    std::shared_ptr<vbide::References> References() const { return references_; }
    std::shared_ptr<vbide::VBComponents> VBComponents() const { return components_; }

    // Add-in data in a [section] of the project file. A missing key gives "".
    std::string ReadProperty(std::string_view section, std::string_view key) const;
    void WriteProperty(std::string_view section, std::string_view key, std::string_view value);
    // A value of the project file's main part by key (case ignored), "" when absent; the raw text
    // after "=", quotes included.
    std::string ProjectValue(std::string_view key) const;
    // Sets a main-part value in place (or at its rank when new); marks the project dirty.
    void SetProjectValue(std::string_view key, std::string_view rawValue);

    // Writes the dirty component files and the project file when it changed, as one save (SaveProjects).
    // A project never saved raises 5 (use SaveAs).
    void Save();
    // Writes the project file to a new path (components keep their paths, relative to the new folder).
    void SaveAs(const std::string& fileName);
    // Stand-in of the compile: records the request (MakeCount), writes nothing.
    void MakeCompiledFile();
    long MakeCount() const { return makeCount_; }

    std::shared_ptr<VBProjects> Collection() const { return collection_.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const;

    // ---- Used by the loader and the components ----
    struct FileLine;
    void LoadFile(std::string fileName, std::vector<FileLine> lines, vbext_ProjectType type);
    std::string FileText() const;
    // Member lines of the project file follow the components (added, removed, renamed, moved).
    void ComponentAdded(const VBComponent& component);
    void ComponentRemoved(const VBComponent& component);
    void UpdateMemberLine(const VBComponent& component);
    void ReferenceAdded(const Reference& reference, std::string line);
    void ReferenceRemoved(const Reference& reference);
    // The folder of the project file (the working folder for a new project), with a trailing "/".
    std::string Folder() const;
    void MarkDirty() { dirty_ = true; }
    // What the project file held when it was read (no check on save when unknown).
    void SetLoadedStamp(std::optional<os::FileStamp> stamp) { loaded_ = stamp; }
    // ---- Used by the saver (SaveProjects) ----
    // The write of the project file the next save makes (false when it has not changed); its text is
    // `built` when given (FileText as it stands).
    bool PendingWrite(os::FileReplacement& write, std::string* built = nullptr) const;
    void FinishWrite(const os::FileReplacement& write, bool done);

    struct FileLine {
        std::string text;  // without line end
        std::string end;   // "\r\n", "\n", "\r" or ""
        const VBComponent* component = nullptr;  // the member line of this component
        const Reference* reference = nullptr;    // the Reference line of this reference
    };

private:
    // Inserts a line before `at` with the file's own line end.
    void InsertLine(std::size_t at, FileLine line);
    std::string NewLineEnd() const;

    std::weak_ptr<VBProjects> collection_;
    std::string fileName_;
    std::vector<FileLine> lines_;
    // The line of each key of the file's main part (lower case, its first line), built when a value is
    // first read and dropped with every change of the lines: a tool asks the project's name for every
    // procedure it looks at, and a project file lists hundreds of members before its Name line.
    mutable std::optional<std::unordered_map<std::string, std::size_t>> keyLines_;
    void LinesChanged() { keyLines_.reset(); }
    vbext_ProjectType type_ = vbext_pt_StandardExe;
    std::shared_ptr<vbide::References> references_;
    std::shared_ptr<vbide::VBComponents> components_;
    std::optional<os::FileStamp> loaded_;
    bool dirty_ = false;
    long iconState_ = 0;
    long makeCount_ = 0;
    const vb::CodePage* codePage_;
    CodePageChoice codePageChosen_ = CodePageChoice::Default;
};

// What a save did: the files written, in order, and what the person should know about them.
struct SaveReport {
    std::vector<std::string> saved;
    std::vector<std::string> notes;
};
// Saves the dirty components and the changed project files of the projects as one save: all the files
// are checked and written beside their files before the first is replaced (os::ReplaceFiles). Refused
// before anything is written (75): a file changed on disk after it was read, a read-only file, and one
// file that two components of the projects (a module shared by two projects of a group) would save with
// different texts. A project never saved raises 5.
// `built` holds texts the caller has just built (FileText) of components and project files of the
// projects, nothing changed since: they are written as they are, not built again.
struct BuiltTexts {
    std::unordered_map<const VBComponent*, std::string> components;
    std::unordered_map<const VBProject*, std::string> projects;
};
// `paths`, when given, resolves the files' paths (the caller may show them with it afterwards, each
// file looked at once).
SaveReport SaveProjects(const std::vector<std::shared_ptr<VBProject>>& projects, BuiltTexts built = {},
                        os::CanonicalPaths* paths = nullptr);

// The open projects; FileName is the group file (.vbg) when one was opened or saved.
class VBProjects : public std::enable_shared_from_this<VBProjects> {
public:
    explicit VBProjects(std::weak_ptr<vbide::VBE> vbe) : vbe_(std::move(vbe)) {}
    long Count() const { return static_cast<long>(items_.size()); }
    // 1-based, or by name (case ignored); raises 9 when missing.
    std::shared_ptr<VBProject> Item(long index) const;
    std::shared_ptr<VBProject> Item(std::string_view name) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // A new project ("Project1", "Project2", ...) with one component as the IDE starts it: a form
    // "Form1" for a Standard EXE or ActiveX EXE, "Class1" for a DLL, "UserControl1" for a control.
    std::shared_ptr<VBProject> Add(vbext_ProjectType type);
    // Opens a .vbp (one project) or a .vbg (its projects); gives the first project. Member files (and
    // projects of a group) that are missing are left out and reported in LoadProblems; any other fault
    // refuses the whole file and opens nothing.
    std::shared_ptr<VBProject> AddFromFile(const std::string& fileName);
    // The code page the projects opened from now on are read in (nullptr, the default: each project's
    // is told from its files' bytes).
    void SetGivenCodePage(const vb::CodePage* codePage) { givenCodePage_ = codePage; }
    const vb::CodePage* GivenCodePage() const { return givenCodePage_; }
    // What the last AddFromFile left out, in the order of the files' lines.
    const std::vector<LoadProblem>& LoadProblems() const { return loadProblems_; }
    // What saves that did not end left beside the files the last AddFromFile opened (os::SaveRecovery.h),
    // each file named once: the saves it finished before it read the files (unless writes are held:
    // then only told), the temporaries no journal names that it removed (or, with writes held, would),
    // the temporaries it left as they are, with why, and the files named as an older version's journal.
    const std::vector<os::InterruptedSave>& InterruptedSaves() const { return interruptedSaves_; }
    const std::vector<std::string>& StaleTemporaries() const { return staleTemporaries_; }
    const std::vector<std::pair<std::string, std::string>>& TemporariesLeftAlone() const { return leftAlone_; }
    // Temporaries no journal names beside files that a save replaced, or may have: all left as they are.
    const std::optional<os::UnnamedSave>& HalfSaved() const { return halfSaved_; }
    const std::vector<std::string>& OlderJournals() const { return olderJournals_; }
    void Remove(const std::shared_ptr<VBProject>& project);
    std::shared_ptr<VBProject> StartProject() const;
    void SetStartProject(const std::shared_ptr<VBProject>& project);
    const std::string& FileName() const { return fileName_; }
    // Writes the group file.
    void SaveAs(const std::string& fileName);

    std::shared_ptr<vbide::VBE> Parent() const { return vbe_.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const { return vbe_.lock(); }

    // ---- Used by the loader ----
    void Append(std::shared_ptr<VBProject> project);
    void SetGroup(std::string fileName, std::vector<std::string> unknownLines);
    void AddLeftBehind(os::LeftBehind found);

private:
    std::weak_ptr<vbide::VBE> vbe_;
    std::vector<std::shared_ptr<VBProject>> items_;
    std::weak_ptr<VBProject> start_;
    std::string fileName_;
    std::vector<std::string> groupExtra_;
    std::vector<LoadProblem> loadProblems_;
    std::vector<std::string> staleTemporaries_;
    std::vector<os::InterruptedSave> interruptedSaves_;
    std::vector<std::pair<std::string, std::string>> leftAlone_;
    std::optional<os::UnnamedSave> halfSaved_;
    std::vector<std::string> olderJournals_;
    const vb::CodePage* givenCodePage_ = nullptr;
};

}  // namespace vbide
