/*
 * Keeps a project in memory as the lines of its project file and serves the object model straight
 * from them. Property getters read a key's line; setters, added references and added components
 * edit or insert a line and set dirty_, so lines the code does not know go back to disk as they
 * were read. Each edit of the lines calls LinesChanged, because ProjectValue keeps an index of
 * line numbers. A save asks PendingWrite for the bytes and reports back through FinishWrite. The
 * collection of projects opens, creates and removes them, writes the group file, and tells
 * observers about changes once its own state is up to date.
 */
#include "platform/vbide/project/VBProject.h"

#include <algorithm>
#include <filesystem>

#include "platform/os/FileReplace.h"
#include "platform/os/System.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vbide/Conventions.h"
#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/code/Text.h"
#include "platform/vbide/project/Keys.h"

namespace vbide {

namespace fs = std::filesystem;
using code_Text::IEquals;
namespace keys = project_Keys;

namespace {
using namespace Conventions;

// Both numbers are written in hexadecimal, as a Reference line holds them: major 16, minor 10
// gives "10.a".
std::string HexVersion(long major, long minor) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lx.%lx", major, minor);
    return buf;
}

// Indexed by the project type's numeric value, so the order must follow the enum. SetType and
// VBProjects::Add check for 0 to 3 before they index it.
constexpr std::string_view kTypeNames[] = {"Exe", "OleExe", "OleDll", "Control"};
}  // namespace

std::string LoadProblem::Text() const { return "'" + file + "' line " + std::to_string(line) + ": " + message; }

// ---- References ----

std::shared_ptr<Reference> References::Item(long index) const {
    // The index is 1-based: 1 gives items_[0], while 0 and Count() + 1 raise.
    if (index < 1 || index > Count()) vb::Raise(kOutOfRange);
    return items_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Reference> References::Item(std::string_view name) const {
    for (auto& r : items_)
        if (IEquals(r->Name(), name)) return r;
    // Needs no return after it: Raise leaves by an exception.
    vb::Raise(kOutOfRange);
}

// Adds a reference known only by its GUID. The library is not looked up, so the GUID also serves
// as the name, and the path and description fields of the line stay empty: GUID {X} with version
// 2.10 gives "Reference=*\G{X}#2.a#0##".
std::shared_ptr<Reference> References::AddFromGuid(const std::string& guid, long major, long minor) {
    for (auto& r : items_)
        if (IEquals(r->Guid(), guid)) vb::Raise(kNameConflict, {}, "Name conflicts with existing module, project, or object library");
    Reference::Data d;
    d.guid = guid;
    d.major = major;
    d.minor = minor;
    d.name = guid;
    auto r = std::make_shared<Reference>(d);
    items_.push_back(r);
    if (auto p = Parent()) {
        // The line goes in before the observers are told, so one that reads the project's text
        // already finds the reference there.
        p->ReferenceAdded(*r, "Reference=*\\G" + guid + "#" + HexVersion(major, minor) + "#0##");
        if (auto vbe = p->VBE()) vbe->Notify([&](ModelObserver& o) { o.ReferenceAdded(r); });
    }
    return r;
}

// The extension alone picks the kind: ".vbp" in any case is a project, everything else a type
// library. The file is not opened, and the name is the file name without folder and extension.
std::shared_ptr<Reference> References::AddFromFile(const std::string& fileName) {
    Reference::Data d;
    d.fullPath = fs::absolute(fileName).lexically_normal().string();
    d.name = fs::path(fileName).stem().string();
    std::string ext = code_Text::Lower(fs::path(fileName).extension().string());
    d.type = ext == ".vbp" ? vbext_rk_Project : vbext_rk_TypeLib;
    // A missing file does not stop the call; the reference is added and marked broken.
    d.broken = !fs::exists(d.fullPath);
    auto r = std::make_shared<Reference>(d);
    items_.push_back(r);
    if (auto p = Parent()) {
        // The line holds the path relative to the project's folder, while the Reference object
        // keeps the absolute one.
        std::string rel = ProjectFile::Relative(p->Folder(), d.fullPath);
        p->ReferenceAdded(*r, d.type == vbext_rk_Project ? "Reference=*\\A" + rel
                                                          : "Reference=*\\G{00000000-0000-0000-0000-000000000000}#0.0#0#" +
                                                                rel + "#" + d.name);
        if (auto vbe = p->VBE()) vbe->Notify([&](ModelObserver& o) { o.ReferenceAdded(r); });
    }
    return r;
}

void References::Remove(const std::shared_ptr<Reference>& reference) {
    auto it = std::find(items_.begin(), items_.end(), reference);
    // The order of the two tests matters: the reference is looked into only once it was found in
    // the list, so a null or foreign one raises before it is used.
    if (it == items_.end() || reference->BuiltIn()) vb::Raise(kInvalidArgument);
    items_.erase(it);
    if (auto p = Parent()) {
        p->ReferenceRemoved(*reference);
        if (auto vbe = p->VBE()) vbe->Notify([&](ModelObserver& o) { o.ReferenceRemoved(reference); });
    }
}

// ---- VBProject ----

std::shared_ptr<VBProject> VBProject::Create(std::weak_ptr<VBProjects> collection) {
    // The two lists point back to the project, and a shared pointer to it exists only once
    // make_shared has returned, so the constructor cannot make them. Methods such as IsDirty use
    // components_ without a check, so a project has to be made through here.
    auto p = std::make_shared<VBProject>(std::move(collection));
    p->references_ = std::make_shared<vbide::References>(p);
    p->components_ = std::make_shared<vbide::VBComponents>(p);
    return p;
}

VBProject::VBProject(std::weak_ptr<VBProjects> collection) : collection_(std::move(collection)) {
    const auto projects = collection_.lock();
    // A code page given to the collection counts as a choice (Given). Without one Windows-1252 is
    // used and codePageChosen_ keeps its initial value, so the two cases can be told apart later.
    const vb::CodePage* given = projects ? projects->GivenCodePage() : nullptr;
    codePage_ = given ? given : &vb::CodePage::Windows1252();
    if (given) codePageChosen_ = CodePageChoice::Given;
}

void VBProject::SetCodePage(const vb::CodePage& codePage, CodePageChoice how) {
    codePage_ = &codePage;
    codePageChosen_ = how;
}
VBProject::~VBProject() = default;

// Null once the collection is gone. Callers in this class test for that and then skip their
// notifications.
std::shared_ptr<vbide::VBE> VBProject::VBE() const {
    auto c = Collection();
    return c ? c->VBE() : nullptr;
}

std::string VBProject::Name() const { return keys::Unquote(ProjectValue("Name")); }

void VBProject::SetName(const std::string& name) {
    // The same rule as for component names: 1 to 40 characters, the first fit to start an
    // identifier, the rest letters, digits or "_" as IsIdentChar accepts them.
    bool valid = !name.empty() && name.size() <= 40 && code_Text::IsIdentStart(name[0]) &&
                 std::all_of(name.begin(), name.end(), code_Text::IsIdentChar);
    if (!valid) vb::Raise(kInvalidPropertyValue, {}, "Invalid property value: '" + name + "'");
    // Read before the line is changed, since the name lives only in that line and observers are
    // given the old one. The comparison is exact, so a change of case alone counts as a rename.
    std::string old = Name();
    if (old == name) return;
    SetProjectValue("Name", keys::Quote(name));
    if (auto vbe = VBE()) {
        auto self = shared_from_this();
        vbe->Notify([&](ModelObserver& o) { o.ProjectRenamed(self, old); });
    }
}

// The folder that relative paths in the project file start from. A project never saved has none of
// its own and borrows the last used path, or else the process's current folder.
std::string VBProject::Folder() const {
    std::string folder;
    if (!fileName_.empty()) folder = fs::path(fileName_).parent_path().string();
    else if (auto vbe = VBE(); vbe && !vbe->LastUsedPath().empty()) folder = vbe->LastUsedPath();
    else folder = fs::current_path().string();
    // The result ends in "/" in each case; MemberLine relies on that when it appends a file name
    // directly.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Without an ExeName32 value the name comes from the project and its type: a DLL project Demo
// gives "Demo.dll". Path32 is resolved against the project's folder, then the file name against
// that result.
std::string VBProject::BuildFileName() const {
    std::string exe = keys::Unquote(ProjectValue("ExeName32"));
    if (exe.empty()) {
        std::string_view ext = type_ == vbext_pt_ActiveXDll ? ".dll" : type_ == vbext_pt_ActiveXControl ? ".ocx" : ".exe";
        exe = Name() + std::string(ext);
    }
    std::string folder = ProjectFile::Resolve(Folder(), keys::Unquote(ProjectValue("Path32")));
    return ProjectFile::Resolve(folder, exe);
}

void VBProject::SetBuildFileName(const std::string& path) {
    // A relative path is taken from the process's current folder, not from the project's.
    fs::path p = fs::absolute(path).lexically_normal();
    SetProjectValue("ExeName32", keys::Quote(p.filename().string()));
    std::string rel = ProjectFile::Relative(Folder(), p.parent_path().string());
    // A build into the project's own folder is kept as an empty Path32 instead of ".".
    if (rel == ".") rel.clear();
    SetProjectValue("Path32", keys::Quote(rel));
}

void VBProject::SetType(vbext_ProjectType type) {
    // Guards the index into kTypeNames below, which has exactly four entries.
    if (type < 0 || type > 3) vb::Raise(kInvalidPropertyValue);
    type_ = type;
    SetProjectValue("Type", kTypeNames[type]);
}

std::string VBProject::Description() const { return keys::Unquote(ProjectValue("Description")); }
void VBProject::SetDescription(const std::string& text) { SetProjectValue("Description", keys::Quote(text)); }
std::string VBProject::HelpFile() const { return keys::Unquote(ProjectValue("HelpFile")); }
void VBProject::SetHelpFile(const std::string& path) { SetProjectValue("HelpFile", keys::Quote(path)); }
// atol gives 0 for a missing value or one that is not a number, so these read the same as an ID of
// 0.
long VBProject::HelpContextID() const { return std::atol(keys::Unquote(ProjectValue("HelpContextID")).c_str()); }
void VBProject::SetHelpContextID(long id) { SetProjectValue("HelpContextID", keys::Quote(std::to_string(id))); }

vbext_ProjectStartMode VBProject::StartMode() const {
    // Only the number 1 means OleServer; a missing key or any other value falls back to
    // StandAlone.
    return std::atol(keys::Unquote(ProjectValue("StartMode")).c_str()) == 1 ? vbext_psm_OleServer : vbext_psm_StandAlone;
}

vbext_VBAMode VBProject::Mode() const {
    auto vbe = VBE();
    return vbe ? vbe->Mode() : vbext_vm_Design;
}

// A project counts as dirty when its own file or any component needs saving; dirty_ alone covers
// just the project file.
bool VBProject::IsDirty() const {
    if (dirty_) return true;
    return std::any_of(components_->begin(), components_->end(), [](auto& c) { return c->IsDirty(); });
}

// Not symmetric: true marks the project file only, while false also clears every component, whose
// unsaved changes the next save then passes over.
void VBProject::SetIsDirty(bool dirty) {
    dirty_ = dirty;
    if (!dirty)
        for (auto& c : *components_) c->SetIsDirty(false);
}

namespace {
// The main part ends at the first line that starts with "[". Keys after it belong to sections, so
// the project's own values are looked up and inserted before it only.
std::size_t MainPartEnd(const std::vector<VBProject::FileLine>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].text.empty() && lines[i].text[0] == '[') return i;
    return lines.size();
}

// The range [begin, end) of the lines of [section] (after its header), or begin = end = npos.
std::pair<std::size_t, std::size_t> SectionRange(const std::vector<VBProject::FileLine>& lines,
                                                 std::string_view section) {
    std::string header = "[" + std::string(section) + "]";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IEquals(code_Text::Trim(lines[i].text), header)) continue;
        // The section runs to the next line that starts with "[" or to the end of the file, blank
        // lines included. A header with nothing below it gives an empty range, which differs from
        // npos for a missing section.
        std::size_t j = i + 1;
        while (j < lines.size() && (lines[j].text.empty() || lines[j].text[0] != '[')) ++j;
        return {i + 1, j};
    }
    return {std::string::npos, std::string::npos};
}
}  // namespace

std::string VBProject::ProjectValue(std::string_view key) const {
    // The index from lower-case key to line number is built on the first read after a change. It
    // holds positions, so a line inserted or removed without LinesChanged would make it point at
    // the wrong lines.
    if (!keyLines_) {
        keyLines_.emplace();
        const std::size_t end = MainPartEnd(lines_);
        // emplace keeps the first entry, so of a repeated key the first line counts, the same one
        // SetProjectValue edits.
        for (std::size_t i = 0; i < end; ++i) keyLines_->emplace(code_Text::Lower(keys::KeyOf(lines_[i].text)), i);
    }
    const auto it = keyLines_->find(code_Text::Lower(key));
    return it == keyLines_->end() ? std::string{} : std::string(keys::ValueOf(lines_[it->second].text));
}

void VBProject::SetProjectValue(std::string_view key, std::string_view rawValue) {
    std::size_t end = MainPartEnd(lines_);
    dirty_ = true;
    for (std::size_t i = 0; i < end; ++i) {
        std::string_view k = keys::KeyOf(lines_[i].text);
        if (IEquals(k, key)) {
            // The key keeps the spelling the file has. The text is built in full before it is
            // assigned, which matters because k is a view into the line being replaced.
            lines_[i].text = std::string(k) + "=" + std::string(rawValue);
            LinesChanged();
            return;
        }
    }
    // A new key goes after the last line whose rank is not higher than its own. With lines of rank
    // 0, 1, 1 and 5, a key of rank 3 lands at position 3, before the 5. A key without a rank
    // (negative) goes after the last line that has one; lines of unknown keys never move the
    // place.
    int rank = keys::Rank(key);
    std::size_t at = 0;  // insert after this many lines
    for (std::size_t i = 0; i < end; ++i) {
        int r = keys::Rank(keys::KeyOf(lines_[i].text));
        if (r >= 0 && (rank < 0 || r <= rank)) at = i + 1;
    }
    InsertLine(at, FileLine{std::string(key) + "=" + std::string(rawValue), {}});
}

// A missing section, a missing key and an empty value all give "", so a caller cannot tell them
// apart.
std::string VBProject::ReadProperty(std::string_view section, std::string_view key) const {
    auto [b, e] = SectionRange(lines_, section);
    if (b == std::string::npos) return {};
    for (std::size_t i = b; i < e; ++i)
        if (IEquals(keys::KeyOf(lines_[i].text), key)) return std::string(keys::ValueOf(lines_[i].text));
    return {};
}

void VBProject::WriteProperty(std::string_view section, std::string_view key, std::string_view value) {
    dirty_ = true;
    std::string text = std::string(key) + "=" + std::string(value);
    auto [b, e] = SectionRange(lines_, section);
    if (b == std::string::npos) {
        // A new section goes to the end of the file, set off by a blank line. Each insert reads
        // lines_.size() afresh, because the one before has made the file longer.
        InsertLine(lines_.size(), FileLine{"", {}});
        InsertLine(lines_.size(), FileLine{"[" + std::string(section) + "]", {}});
        InsertLine(lines_.size(), FileLine{text, {}});
        return;
    }
    std::size_t at = b;
    for (std::size_t i = b; i < e; ++i) {
        if (IEquals(keys::KeyOf(lines_[i].text), key)) {
            lines_[i].text = text;
            LinesChanged();
            return;
        }
        // Remembers the place after the last line with text, so a new key joins the others and the
        // blank lines before the next section stay behind it. With "A=1" at 10, a blank at 11 and
        // e = 12, the key goes in at 11.
        if (!code_Text::Trim(lines_[i].text).empty()) at = i + 1;
    }
    InsertLine(at, FileLine{text, {}});
}

// Takes over a whole set of lines as the clean state. The type is passed in and not read from the
// Type line, so the caller must keep the two in agreement.
void VBProject::LoadFile(std::string fileName, std::vector<FileLine> lines, vbext_ProjectType type) {
    fileName_ = std::move(fileName);
    lines_ = std::move(lines);
    LinesChanged();
    type_ = type;
    dirty_ = false;
}

// New lines take the first line end found in the file, so a file with "\n" ends keeps them; a
// project without any gets "\r\n".
std::string VBProject::NewLineEnd() const {
    for (auto& l : lines_)
        if (!l.end.empty()) return l.end;
    return "\r\n";
}

// Sets the line's end itself, whatever the caller put there.
void VBProject::InsertLine(std::size_t at, FileLine line) {
    line.end = NewLineEnd();
    if (at == lines_.size() && at > 0 && lines_[at - 1].end.empty()) {
        // the file's last line had no line end: it gets one, the new last line has none
        lines_[at - 1].end = line.end;
        line.end.clear();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    LinesChanged();
}

std::string VBProject::FileText() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].text;
        // An inner line without an end gets "\r\n", since two lines would run together otherwise.
        // The last line is written as it is, so a file that had no final line end still has none.
        out += lines_[i].end.empty() && i + 1 < lines_.size() ? "\r\n" : lines_[i].end;
    }
    return out;
}

namespace {
// Builds the project file line for a component. Modules and classes carry their name before the
// path, as in "Module1; Module1.bas"; a resource file has its path quoted, and other kinds have
// the bare path.
std::string MemberLine(const VBComponent& c, const std::string& folder) {
    // A component never saved has no file yet, so the line names the one it would have in the
    // project's folder: its name plus the extension of its kind.
    std::string path = c.FileCount() > 0 ? c.FileNames(1)
                                         : folder + c.Name() + std::string(ProjectFile::ExtensionOf(c.Type()));
    std::string rel = ProjectFile::Relative(folder, path);
    std::string key(ProjectFile::KeyOfComponentType(c.Type()));
    if (c.Type() == vbext_ct_StdModule || c.Type() == vbext_ct_ClassModule) return key + "=" + c.Name() + "; " + rel;
    if (c.Type() == vbext_ct_ResFile) return key + "=" + keys::Quote(rel);
    return key + "=" + rel;
}
}  // namespace

void VBProject::ComponentAdded(const VBComponent& component) {
    std::size_t end = MainPartEnd(lines_);
    // With no member line yet the new one goes second, after the first line of the file, or first
    // in an empty project. Otherwise it follows the last line of rank 1, which keeps the order
    // components were added in.
    std::size_t at = std::min<std::size_t>(1, lines_.size());
    for (std::size_t i = 0; i < end; ++i)
        if (keys::Rank(keys::KeyOf(lines_[i].text)) == 1) at = i + 1;
    // A resource file is a plain key: SetProjectValue replaces a ResFile32 line that is already
    // there instead of adding a second. The line is tagged afterwards, because it may only just
    // have been inserted.
    if (component.Type() == vbext_ct_ResFile) {
        SetProjectValue("ResFile32", keys::Quote(ProjectFile::Relative(Folder(), component.FileNames(1))));
        for (auto& l : lines_)
            if (IEquals(keys::KeyOf(l.text), "ResFile32")) l.component = &component;
        return;
    }
    FileLine line{MemberLine(component, Folder()), {}};
    // The address is the line's tie to its component. Removal and update find the line by it, so
    // they still work after the component's name or path has changed.
    line.component = &component;
    InsertLine(at, std::move(line));
    dirty_ = true;
}

void VBProject::ComponentRemoved(const VBComponent& component) {
    auto it = std::find_if(lines_.begin(), lines_.end(), [&](auto& l) { return l.component == &component; });
    if (it != lines_.end()) lines_.erase(it);
    LinesChanged();
    dirty_ = true;
}

// Rebuilds the line of a component whose name or file has changed. Text that comes out the same
// leaves the project clean.
void VBProject::UpdateMemberLine(const VBComponent& component) {
    for (auto& l : lines_)
        if (l.component == &component) {
            std::string text = MemberLine(component, Folder());
            if (text != l.text) {
                l.text = std::move(text);
                LinesChanged();
                dirty_ = true;
            }
        }
}

void VBProject::ReferenceAdded(const Reference& reference, std::string text) {
    std::size_t end = MainPartEnd(lines_);
    // Same placing as for components: after the last Reference line, or second in the file when
    // there is none.
    std::size_t at = std::min<std::size_t>(1, lines_.size());
    for (std::size_t i = 0; i < end; ++i)
        if (IEquals(keys::KeyOf(lines_[i].text), "Reference")) at = i + 1;
    FileLine line{std::move(text), {}};
    line.reference = &reference;
    InsertLine(at, std::move(line));
    dirty_ = true;
}

void VBProject::ReferenceRemoved(const Reference& reference) {
    auto it = std::find_if(lines_.begin(), lines_.end(), [&](auto& l) { return l.reference == &reference; });
    if (it != lines_.end()) lines_.erase(it);
    LinesChanged();
    dirty_ = true;
}

void VBProject::Save() { SaveProjects({shared_from_this()}); }

// Prepares the project file's part of a save and writes nothing itself. False means there is
// nothing to write: the project is clean or has no file name yet. A read-only file raises here,
// before any bytes are handed over.
bool VBProject::PendingWrite(os::FileReplacement& write, std::string* built) const {
    if (!dirty_ || fileName_.empty()) return false;
    if (ProjectFile::IsReadOnlyFile(fileName_)) ProjectFile::RefuseReadOnly(fileName_);
    write.path = fileName_;
    // Text the caller has already built is moved out of *built, which must not be relied on
    // afterwards.
    write.bytes = built ? std::move(*built) : FileText();
    ProjectFile::RefuseUnreadable(write.path, write.bytes);
    // The stamp of what was read or last written; the save uses it to notice that the file has
    // changed on disk since.
    write.expected = loaded_;
    return true;
}

void VBProject::FinishWrite(const os::FileReplacement& write, bool done) {
    if (done) {
        dirty_ = false;
        // The next save compares the file with the bytes just written, not with those first read.
        // After a failed write both the stamp and dirty_ stay, so the save can be tried again.
        loaded_ = os::StampOf(write.bytes);
    }
    if (auto vbe = VBE()) {
        auto self = shared_from_this();
        vbe->Notify([&](ModelObserver& o) {
            o.AfterWriteFile(self, vbext_ft_Project, fileName_, done ? vbextWriteSuccess : vbextWriteFailed);
        });
    }
}

void VBProject::SaveAs(const std::string& fileName) {
    fileName_ = fs::absolute(fileName).lexically_normal().string();
    loaded_.reset();  // a new file: what was read from the old one says nothing about it
    // Member lines hold paths relative to the project's folder, and fileName_ already names the
    // new place, so they are worked out again here before the text is built.
    for (auto& c : *components_) UpdateMemberLine(*c);
    // Without this a clean project would be passed over by PendingWrite and the new file never
    // written.
    dirty_ = true;
    Save();
}

void VBProject::MakeCompiledFile() {
    // Goes up even when there is no VBE to notify.
    ++makeCount_;
    if (auto vbe = VBE()) {
        auto self = shared_from_this();
        vbe->Notify([&](ModelObserver& o) { o.BeginCompile(self); });
    }
}

// ---- VBProjects ----

std::shared_ptr<VBProject> VBProjects::Item(long index) const {
    if (index < 1 || index > Count()) vb::Raise(kOutOfRange);
    return items_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<VBProject> VBProjects::Item(std::string_view name) const {
    for (auto& p : items_)
        if (IEquals(p->Name(), name)) return p;
    vb::Raise(kOutOfRange);
}

void VBProjects::Append(std::shared_ptr<VBProject> project) {
    items_.push_back(project);
    // The first project becomes the start project, as does the next one added after the earlier
    // start project has been destroyed.
    if (start_.expired()) start_ = project;
    if (auto vbe = VBE()) {
        // Done before the notification, so an observer of ProjectAdded already finds an active
        // project.
        if (!vbe->ActiveVBProject()) vbe->SetActiveVBProject(project);
        vbe->Notify([&](ModelObserver& o) { o.ProjectAdded(project); });
    }
}

std::shared_ptr<VBProject> VBProjects::Add(vbext_ProjectType type) {
    if (type < 0 || type > 3) vb::Raise(kInvalidArgument);
    std::string name;
    // Takes the lowest free number, case ignored: with Project1 and Project3 open the new one is
    // Project2.
    for (long n = 1;; ++n) {
        name = "Project" + std::to_string(n);
        bool used = std::any_of(items_.begin(), items_.end(), [&](auto& p) { return IEquals(p->Name(), name); });
        if (!used) break;
    }
    auto p = VBProject::Create(weak_from_this());
    std::vector<VBProject::FileLine> lines;
    lines.push_back({"Type=" + std::string(kTypeNames[type]), "\r\n"});
    lines.push_back({"Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\..\\Windows\\System32\\"
                     "stdole2.tlb#OLE Automation", "\r\n"});
    // Form1 is named before it exists: the component added at the end is the project's first form
    // and gets that name. DLL and control projects start without a form.
    lines.push_back({"Startup=\"" + std::string(type == vbext_pt_ActiveXDll || type == vbext_pt_ActiveXControl
                                                    ? "(None)" : "Form1") + "\"", "\r\n"});
    lines.push_back({"Name=" + keys::Quote(name), "\r\n"});
    p->LoadFile({}, std::move(lines), type);
    ProjectFile::AddBuiltInReferences(*p->References());
    Reference::Data stdole;
    stdole.name = "stdole";
    stdole.guid = "{00020430-0000-0000-C000-000000000046}";
    stdole.major = 2;
    stdole.description = "OLE Automation";
    // Appended directly, because the line for it is among those loaded above; AddFromGuid would
    // insert a second one.
    p->References()->Append(std::make_shared<Reference>(stdole));
    // The project joins the list before its first component is made, so observers hear of the
    // project first.
    Append(p);
    vbext_ComponentType first = type == vbext_pt_ActiveXDll ? vbext_ct_ClassModule
                              : type == vbext_pt_ActiveXControl ? vbext_ct_UserControl
                                                                : vbext_ct_VBForm;
    p->VBComponents()->Add(first);
    return p;
}

// Merges the result of one look into what this open has found so far. Each list has its own idea
// of the same entry, passed as `path`: the string itself, the journal, or one half of a pair.
void VBProjects::AddLeftBehind(os::LeftBehind found) {
    // a folder two projects of a group share is looked at by the open of each
    const auto add = [](auto& to, auto&& items, auto path) {
        for (auto& item : items)
            if (std::none_of(to.begin(), to.end(), [&](const auto& had) { return path(had) == path(item); }))
                to.push_back(std::move(item));
    };
    const auto same = [](const auto& x) -> const auto& { return x; };
    add(staleTemporaries_, std::move(found.removed), same);
    add(olderJournals_, std::move(found.olderJournals), same);
    add(leftAlone_, std::move(found.leftAlone), [](const auto& pair) -> const auto& { return pair.first; });
    // a journal with nothing left beside its files is named by the look of each project of a group
    add(interruptedSaves_, std::move(found.saves), [](const auto& save) -> const auto& { return save.journal; });
    if (found.halfSaved) {
        // Made only when a look reports half-saved files, so an empty halfSaved_ means none did.
        // Later looks add to the same two lists.
        if (!halfSaved_) halfSaved_.emplace();
        const auto file = [](const auto& pair) -> const auto& { return pair.second; };
        add(halfSaved_->looksNew, std::move(found.halfSaved->looksNew), file);
        add(halfSaved_->looksOld, std::move(found.halfSaved->looksOld), file);
    }
}

std::shared_ptr<VBProject> VBProjects::AddFromFile(const std::string& fileName) {
    std::string ext = code_Text::Lower(fs::path(fileName).extension().string());
    std::vector<LoadProblem> problems;
    // AddLeftBehind only ever adds, so the findings of the previous open have to go before the
    // first look of this one.
    interruptedSaves_.clear();
    staleTemporaries_.clear();
    leftAlone_.clear();
    halfSaved_.reset();
    olderJournals_.clear();
    if (ext == ".vbg") {
        const std::string groupFile = fs::absolute(fileName).lexically_normal().string();
        AddLeftBehind(os::LookForInterruptedSaves(groupFile, {groupFile}, !os::WritesHeld(), ProjectFile::MaxFileSize()));
        auto group = ProjectFile::LoadGroup(shared_from_this(), fileName, problems);
        // Stored before the projects are appended, so an observer of ProjectAdded reads the
        // problems of this open. If loading raises, the list of the previous open stays.
        loadProblems_ = std::move(problems);
        for (auto& p : group.projects) Append(p);
        // Comes after the appends, since Append may have made the first project the start project;
        // the group's own choice wins.
        if (group.start) start_ = group.start;
        fileName_ = groupFile;
        // Lines of the group file that were not understood are kept, and SaveAs writes them back
        // after the projects.
        groupExtra_ = std::move(group.unknownLines);
        return group.projects.empty() ? nullptr : group.projects.front();
    }
    auto p = ProjectFile::LoadProject(shared_from_this(), fileName, problems);
    loadProblems_ = std::move(problems);
    Append(p);
    return p;
}

// Observers hear of each component file, then the project file, then the removal itself. By then
// the project is out of the list, so they no longer find it there.
void VBProjects::Remove(const std::shared_ptr<VBProject>& project) {
    auto it = std::find(items_.begin(), items_.end(), project);
    if (it == items_.end()) vb::Raise(kInvalidArgument);
    // Keeps the project alive for the rest of the method, and `project` may refer to the very list
    // element that the erase takes away.
    auto p = *it;
    items_.erase(it);
    for (auto& c : *p->VBComponents()) c->CloseWindows();
    if (auto vbe = VBE()) {
        for (auto& c : *p->VBComponents())
            for (long i = 1; i <= c->FileCount(); ++i)
                vbe->Notify([&](ModelObserver& o) {
                    o.AfterCloseFile(p, ProjectFile::FileTypeOf(c->Type()), c->FileNames(i), c->IsDirty());
                });
        if (!p->FileName().empty())
            vbe->Notify([&](ModelObserver& o) { o.AfterCloseFile(p, vbext_ft_Project, p->FileName(), p->IsDirty()); });
        // Only the active project's removal changes the selection: to the first one left, or to
        // null when the list is empty.
        if (vbe->ActiveVBProject() == p) vbe->SetActiveVBProject(items_.empty() ? nullptr : items_.front());
        vbe->Notify([&](ModelObserver& o) { o.ProjectRemoved(p); });
    }
}

// start_ is a weak pointer that Remove does not clear, and a removed project may still be held
// elsewhere, so it counts only while it is in the list. Otherwise the first project stands in, or
// null when there are none.
std::shared_ptr<VBProject> VBProjects::StartProject() const {
    auto s = start_.lock();
    if (s && std::find(items_.begin(), items_.end(), s) != items_.end()) return s;
    return items_.empty() ? nullptr : items_.front();
}

void VBProjects::SetStartProject(const std::shared_ptr<VBProject>& project) { start_ = project; }

void VBProjects::SetGroup(std::string fileName, std::vector<std::string> unknownLines) {
    fileName_ = std::move(fileName);
    groupExtra_ = std::move(unknownLines);
}

void VBProjects::SaveAs(const std::string& fileName) {
    std::string path = fs::absolute(fileName).lexically_normal().string();
    std::string folder = fs::path(path).parent_path().string();
    auto start = StartProject();
    std::string text = "VBGROUP 5.0\r\n";
    for (auto& p : items_) {
        // A group can only name files, so a project never saved raises here, before anything is
        // written.
        if (p->FileName().empty()) vb::Raise(kInvalidArgument, {}, "Project " + p->Name() + " has not been saved yet");
        text += (p == start ? "StartupProject=" : "Project=") + ProjectFile::Relative(folder, p->FileName()) + "\r\n";
    }
    for (auto& l : groupExtra_) text += l + "\r\n";
    ProjectFile::WriteFileAtomically(path, text);
    // Set only after the write, so one that raises leaves the group with its former file.
    fileName_ = path;
}

}  // namespace vbide
