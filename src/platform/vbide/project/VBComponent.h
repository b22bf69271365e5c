// A component of a project (module, class, form, user control, ...) and the project's list of them.
// A component's file is kept in three parts: the designer text (VERSION line, Object lines and the
// Begin/BEGIN ... End block, byte for byte), the module attribute lines, and the code (CodeModule).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/FileReplace.h"
#include "platform/vbide/project/SpellingIndex.h"
#include "platform/vbide/Enums.h"

namespace vbide {

class VBE;
class VBProject;
class VBComponents;
class CodeModule;
class VBForm;  // the form designer, defined with the designers
class Window;

// A property of the component as the Properties window shows it (the root designer block's or the
// class's properties, Instancing derived from the class attributes). Values are the file's text.
struct ComponentProperty {
    std::string Name;
    std::string Value;
};

class ComponentProperties {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    // 1-based, or by name (case ignored); raises 9 when missing.
    const ComponentProperty& Item(long index) const;
    const ComponentProperty& Item(std::string_view name) const;
    bool Exists(std::string_view name) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    explicit ComponentProperties(std::vector<ComponentProperty> items) : items_(std::move(items)) {}

private:
    std::vector<ComponentProperty> items_;
};

class VBComponent : public std::enable_shared_from_this<VBComponent> {
public:
    // A component of the kind with its code module (none for resource files and related documents).
    static std::shared_ptr<VBComponent> Create(std::weak_ptr<VBComponents> collection, vbext_ComponentType type);
    VBComponent(std::weak_ptr<VBComponents> collection, vbext_ComponentType type);
    ~VBComponent();
    VBComponent(const VBComponent&) = delete;
    VBComponent& operator=(const VBComponent&) = delete;

    const std::string& Name() const { return name_; }
    // Renames (VB_Name, the designer's root Begin line and the project's member line follow).
    // An invalid name (not a letter first, other than letters, digits and "_", over 40 characters)
    // raises 380; a name another component of the project has raises 32813.
    void SetName(std::string name);
    vbext_ComponentType Type() const { return type_; }
    // Nothing (null) for resource files and related documents.
    const std::shared_ptr<vbide::CodeModule>& CodeModule() const { return code_; }
    // The designer object (parsed from the designer text on first use), null for modules and classes.
    std::shared_ptr<VBForm> Designer() const;
    void SetDesignerObject(std::shared_ptr<VBForm> designer);
    bool HasDesigner() const;
    // Goes up whenever the designer or its text may have changed (VBForm::ChangedAt): a reader of the
    // control names that finds it where it was has nothing to read again.
    std::uint64_t DesignerStamp() const;
    // The names of the designer's controls, nested ones and menus included, in order: the bound
    // designer's (it holds every change) or, before it is first used, read from the designer text
    // without making the designer. Raises 91 when there is no designer to read (as Designer() gives
    // none).
    std::vector<std::string> ControlNames() const;

    // The designer part of the file: from the VERSION line up to (not including) the first module
    // Attribute line, byte for byte; "" for a standard module.
    const std::string& DesignerText() const { return designerText_; }
    // Replaces the designer part (written on the next save); marks the component dirty.
    void SetDesignerText(std::string text);
    // The designer part with the bytes its binary companion is to hold with it (nullopt: the companion
    // as it is); both are saved together.
    void SetDesignerFiles(std::string text, std::optional<std::string> companion);
    // The binary companion (.frx, .ctx, ...): FileNames(2) when it exists, else the main file's name with
    // the companion's extension; "" for a kind without one.
    std::string CompanionPath() const;
    // The bytes the companion is to hold, as the designer last gave them (nullopt: as it is).
    const std::optional<std::string>& CompanionBytes() const { return companion_; }
    // What the companion held when the designer read it (a missing file included); a save replaces it
    // only while it still holds that.
    void SetCompanionStamp(os::FileStamp stamp) { companionStamp_ = stamp; }
    // The module attribute lines, raw bytes.
    const std::string& AttributeText() const { return attributeText_; }

    // FileNames(1) is the main file (absolute path), FileNames(2) the binary companion (.frx, ...) when
    // it exists. Outside 1..FileCount raises 9. A component never saved has FileCount 0.
    long FileCount() const { return static_cast<long>(files_.size()); }
    std::string FileNames(long index) const;

    bool IsDirty() const { return dirty_; }
    void SetIsDirty(bool dirty) { dirty_ = dirty; }
    long IconState() const { return iconState_; }
    void SetIconState(long state) { iconState_ = state; }
    // Marked read-only by source control (checked in): changes raise 40198 as for a read-only file.
    bool ReadOnlyMark() const { return readOnlyMark_; }
    void SetReadOnlyMark(bool readOnly) { readOnlyMark_ = readOnly; }
    // True when the main file exists and cannot be written, or the component is marked read-only.
    bool IsReadOnly() const;

    ComponentProperties Properties() const;

    // Selects the component and makes its project the active one.
    void Activate();
    // Writes the component to a new file; the component then lives there. Gives true on success.
    bool SaveAs(const std::string& fileName);
    // Re-reads the component from its file (a bad file raises and leaves the component as it was).
    void Reload();
    // Writes the component's file when it is dirty (atomically); gives whether it wrote.
    bool Save();

    std::shared_ptr<VBComponents> Collection() const { return collection_.lock(); }
    std::shared_ptr<VBProject> Project() const;
    std::shared_ptr<vbide::VBE> VBE() const;

    // ---- Used by the loader ----
    void LoadParts(std::string name, std::string designerText, std::string attributeText);
    void SetFiles(std::vector<std::string> files) { files_ = std::move(files); }
    void SetType(vbext_ComponentType type) { type_ = type; }
    // The whole file as it would be written now.
    std::string FileText() const;
    // Code window and designer window of the component (created on first use).
    std::shared_ptr<Window> CodeWindow();
    std::shared_ptr<Window> DesignerWindow();
    // Closes the component's windows and its pane (the component leaves the project).
    void CloseWindows();
    // What its file held when it was read (no check on save when unknown), and those bytes when given.
    void SetLoadedStamp(std::optional<os::FileStamp> stamp, std::shared_ptr<const std::string> bytes = nullptr) {
        loaded_ = stamp;
        loadedBytes_ = std::move(bytes);
    }
    // The bytes its file held when it was read, when a look at the file now finds the metadata it had
    // then (the same file, size and times); nullptr when they are not known or the file is not as it was.
    // `settled` says whether those metadata vouch for the bytes (os::FileSeen): when not, another program
    // may have written the file within the same tick of its clock.
    const std::string* BytesAsRead(bool& settled) const;

    // ---- Used by the saver (SaveProjects) ----
    // The write the next save makes: false when there is none (clean, or no text file of ours). The
    // file must still hold what was read. Read-only raises 75.
    bool PendingWrite(os::FileReplacement& write, std::string* built = nullptr) const;
    // After the save: done, the component lives in that file and is clean; else it stays as it was.
    void FinishWrite(const os::FileReplacement& write, bool done);
    // The companion's write, made in the same save as the file's: false when the companion is to stay as
    // it is. A companion that could not be read, or is read-only, raises 75.
    bool PendingCompanionWrite(os::FileReplacement& write) const;
    void FinishCompanionWrite(const os::FileReplacement& write, bool done);

private:
    friend class ComponentCodeOwner;  // the code module's changes mark the component dirty
    void MarkDirty();

    std::weak_ptr<VBComponents> collection_;
    vbext_ComponentType type_;
    std::string name_;
    std::string designerText_;
    std::uint64_t designerStamp_ = 0;
    std::string attributeText_;
    std::shared_ptr<vbide::CodeModule> code_;
    mutable std::shared_ptr<VBForm> designer_;
    std::vector<std::string> files_;
    std::optional<os::FileStamp> loaded_;
    std::shared_ptr<const std::string> loadedBytes_;  // what loaded_ stamps, when the open kept it
    std::optional<std::string> companion_;
    std::optional<os::FileStamp> companionStamp_;
    bool dirty_ = false;
    bool readOnlyMark_ = false;
    long iconState_ = 0;
    std::shared_ptr<Window> codeWindow_;
    std::shared_ptr<Window> designerWindow_;
};

// The components of a project in the order of the project file's member lines.
class VBComponents : public std::enable_shared_from_this<VBComponents> {
public:
    explicit VBComponents(std::weak_ptr<VBProject> parent) : parent_(std::move(parent)) {}

    long Count() const { return static_cast<long>(items_.size()); }
    // 1-based index, or name (case ignored); raises 9 when there is none.
    std::shared_ptr<VBComponent> Item(long index) const;
    std::shared_ptr<VBComponent> Item(std::string_view name) const;
    // nullptr when there is none.
    std::shared_ptr<VBComponent> Find(std::string_view name) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // A new, never saved component named Module1, Class1, Form1, ... (the next free number).
    // Resource files and related documents cannot be added this way (raises 5).
    std::shared_ptr<VBComponent> Add(vbext_ComponentType type);
    // Adds the component file (or a related document) to the project.
    std::shared_ptr<VBComponent> AddFile(const std::string& fileName, bool relatedDocument = false);
    // Adds the component of the file `source` as the file `fileName`, a copy of it the next save writes
    // (as Add File then Save As would, with nothing written before the save).
    std::shared_ptr<VBComponent> AddFileAs(const std::string& source, const std::string& fileName);
    void Remove(const std::shared_ptr<VBComponent>& component);

    std::shared_ptr<VBProject> Parent() const { return parent_.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const;

    // The spelling of the word (lower case) in the first code module other than `asking` that declares
    // it; "" when none does.
    std::string DeclaredSpelling(const vbide::CodeModule& asking, const std::string& lower) const;

    // ---- Used by the loader ----
    void Append(std::shared_ptr<VBComponent> component) {
        items_.push_back(std::move(component));
        ++version_;
    }

private:
    // AddFile, or AddFileAs when `copy` names the copy.
    std::shared_ptr<VBComponent> AddLoaded(const std::string& fileName, bool relatedDocument, const std::string& copy);

    std::weak_ptr<VBProject> parent_;
    std::vector<std::shared_ptr<VBComponent>> items_;
    // Goes up with every component added or removed.
    std::uint64_t version_ = 0;
    mutable SpellingIndex spellings_;
};

}  // namespace vbide
