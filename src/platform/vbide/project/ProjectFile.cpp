#include "platform/vbide/project/ProjectFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/FileRead.h"
#include "platform/os/FileReplace.h"
#include "platform/os/NamesOnDisk.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/designer/Grammar.h"
#include "platform/vbide/Conventions.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/code/Text.h"

namespace vbide::ProjectFile {

namespace fs = std::filesystem;
using code_Text::IEquals;
using code_Text::IStartsWith;
using namespace Conventions;

namespace {

[[noreturn]] void BadFile(const std::string& path, long line, const std::string& problem) {
    vb::Raise(kBadFileFormat, {}, "'" + path + "' line " + std::to_string(line) + ": " + problem);
}

CodeModule::LineEnd EndOf(std::string_view end) {
    if (end == "\r\n") return CodeModule::LineEnd::CrLf;
    if (end == "\n") return CodeModule::LineEnd::Lf;
    if (end == "\r") return CodeModule::LineEnd::Cr;
    return CodeModule::LineEnd::None;
}

// The first word after blanks equals `word` (case ignored) and is followed by a blank, "=" or the end.
bool StartsWithWord(std::string_view line, std::string_view word) {
    std::string_view t = code_Text::TrimLeft(line);
    if (!IStartsWith(t, word)) return false;
    if (t.size() == word.size()) return true;
    char c = t[word.size()];
    return c == ' ' || c == '\t' || c == '=';
}

// Attribute VB_Name = "Name" gives Name.
bool ReadVbName(std::string_view line, std::string& name) {
    std::string_view rest = line;
    if (!IEquals(code_Text::TakeWord(rest), "Attribute")) return false;
    if (!IEquals(code_Text::TakeWord(rest), "VB_Name")) return false;
    rest = code_Text::Trim(rest);
    if (rest.empty() || rest[0] != '=') return false;
    rest = code_Text::Trim(rest.substr(1));
    if (rest.size() >= 2 && rest.front() == '"') {
        std::size_t close = rest.find('"', 1);
        if (close != std::string_view::npos) rest = rest.substr(1, close - 1);
    }
    name = std::string(rest);
    return true;
}

bool IsDesignerKind(vbext_ComponentType kind) {
    switch (kind) {
        case vbext_ct_VBForm: case vbext_ct_VBMDIForm: case vbext_ct_PropPage: case vbext_ct_UserControl:
        case vbext_ct_DocObject: case vbext_ct_ActiveXDesigner:
            return true;
        default:
            return false;
    }
}

// Set by a test to try the limit on small files.
std::atomic<std::size_t> maxFileSize{kMaxFileSize};

std::string TooLarge(const std::string& path) {
    const std::size_t limit = maxFileSize;
    return "'" + path + "': larger than " +
           (limit % (std::size_t{1} << 20) == 0 ? std::to_string(limit >> 20) + " MB" : std::to_string(limit) + " bytes") +
           ", too large for a VB6 file";
}

[[noreturn]] void Refuse(const std::string& path, const os::ReadRefusal& refused) {
    switch (refused.kind) {
        case os::ReadRefusal::kMissing: vb::Raise(kFileNotFound, {}, "File not found: '" + path + "'");
        case os::ReadRefusal::kTooLarge: vb::Raise(kBadFileFormat, {}, TooLarge(path));
        case os::ReadRefusal::kNotAFile:
            vb::Raise(kFileAccess, {}, "Path/File access error: '" + path + "' is not a file");
        default: vb::Raise(kFileAccess, {}, "Path/File access error: '" + path + "' (" + refused.reason + ")");
    }
}

std::mutex readInsteadLock;
std::map<std::string, std::string>& ReadInsteadOf() {
    static std::map<std::string, std::string> files;
    return files;
}

// The bytes of the member file at `path`, or of the file whose names differ from it only in case or
// code page (`path` becomes its path): one open when the name is right, the folders searched only when
// it is not.
std::string ReadMember(std::string& path, os::FileSeen& seen) {
    std::string bytes;
    auto refused = os::ReadRegularFile(ReadPath(path), maxFileSize, bytes, &seen);
    if (refused && refused->kind == os::ReadRefusal::kMissing) {
        if (std::string found = os::FileOnDisk(path); found != path) {
            path = std::move(found);
            refused = os::ReadRegularFile(path, maxFileSize, bytes, &seen);
        }
    }
    if (refused) Refuse(path, *refused);
    return bytes;
}

}  // namespace

std::size_t MaxFileSize() { return maxFileSize; }

std::string ReadFile(const std::string& path) {
    std::string bytes;
    const auto refused = os::ReadRegularFile(ReadPath(os::FileOnDisk(path)), maxFileSize, bytes);
    if (refused) Refuse(path, *refused);
    return bytes;
}

std::string ReadPath(const std::string& path) {
    const std::lock_guard lock(readInsteadLock);
    const auto& files = ReadInsteadOf();
    if (files.empty()) return path;
    const auto it = files.find(path);
    return it == files.end() ? path : it->second;
}

void ReadInstead(const std::string& file, const std::string& from) {
    const std::lock_guard lock(readInsteadLock);
    ReadInsteadOf()[file] = from;
}

void WriteFileAtomically(const std::string& target, std::string_view bytes) {
    RefuseUnreadable(target, bytes);
    os::ReplaceFile(target, bytes);
}

bool IsReadOnlyFile(const std::string& path) {
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return false;
    // as the IDE's read-only attribute: no write bit for its owner; or not this user's to write (a
    // member another user owns), which no save could replace
    return (st.permissions() & fs::perms::owner_write) == fs::perms::none || !os::MayWrite(path);
}

void RefuseReadOnly(const std::string& path) {
    vb::Raise(kReadOnly, {}, "Either the file " + path + " is readonly or it's checked in within Source Code control.");
}

namespace {

// Reads bytes one line at a time as SplitLines splits them, refusing what it refuses when it comes to it.
class LineReader {
public:
    LineReader(std::string_view bytes, const std::string& path) : bytes_(bytes), path_(path) {}
    // The next line; false at the end of the bytes.
    bool Next(RawLine& line) {
        const std::size_t n = bytes_.size();
        start_ = next_;
        if (start_ >= n) {
            index_ = count_;
            return false;
        }
        index_ = count_;
        const std::size_t j = code_Text::FindLineBreakOrNul(bytes_, start_);
        if (j < n && bytes_[j] == '\0') Refuse("the file is binary, not text");
        if (j - start_ > kMaxLineLength)
            Refuse("line longer than " + std::to_string(kMaxLineLength) + " characters");
        std::size_t e = j;
        if (e < n) e += (bytes_[e] == '\r' && e + 1 < n && bytes_[e + 1] == '\n') ? 2 : 1;
        line = RawLine{bytes_.substr(start_, j - start_), bytes_.substr(j, e - j)};
        next_ = e;
        ++count_;
        return true;
    }
    // The 0-based number of the line Next gave last (the count of lines once it gave none), and the
    // offset it starts at (the size of the bytes then).
    std::size_t Index() const { return index_; }
    std::size_t Start() const { return start_; }
    // Where the line after the one Next gave last starts.
    std::size_t End() const { return next_; }
    // Reads on from the line `index` that starts at `offset` (one read before).
    void Seek(std::size_t index, std::size_t offset) {
        count_ = index;
        next_ = offset;
    }
    // Reads the lines left for what SplitLines would have refused in them: a fault found while the
    // lines were taken in gives way to one of those, as when the whole file was split first.
    void CheckRest() {
        if (refused_) return;
        RawLine line;
        while (Next(line)) {
        }
    }

private:
    [[noreturn]] void Refuse(const std::string& problem) {
        refused_ = true;
        BadFile(path_, static_cast<long>(count_) + 1, problem);
    }
    std::string_view bytes_;
    const std::string& path_;
    std::size_t next_ = 0, start_ = 0, count_ = 0, index_ = 0;
    bool refused_ = false;
};

}  // namespace

void RefuseUnreadable(const std::string& path, std::string_view bytes) {
    if (bytes.size() > maxFileSize) vb::Raise(kBadFileFormat, {}, TooLarge(path) + "; nothing was saved");
    try {
        LineReader reader(bytes, path);
        RawLine line;
        while (reader.Next(line)) {
        }
    } catch (const vb::Error& e) {
        vb::Raise(e.Number, {}, e.Description + "; nothing was saved");
    }
}

namespace testing {
void SetMaxFileSize(std::size_t bytes) { maxFileSize = bytes ? bytes : kMaxFileSize; }
}  // namespace testing

std::vector<RawLine> SplitLines(std::string_view bytes, const std::string& path) {
    std::vector<RawLine> out;
    out.reserve(bytes.size() / 32 + 1);
    LineReader reader(bytes, path);
    RawLine line;
    while (reader.Next(line)) out.push_back(line);
    return out;
}

ComponentParts ParseComponent(std::string_view bytes, const std::string& path, vbext_ComponentType kind) {
    return ParseComponent(std::make_shared<const std::string>(bytes), path, kind);
}

namespace {

// From `line` (the one `reader` gave last) on, comment and blank lines only come before the line
// "Attribute VB_Name = ...". The reader is a copy: the caller's stays where it stands.
bool NameBelowComments(LineReader reader, RawLine line) {
    std::string name;
    bool comments = false;
    for (bool have = true; have; have = reader.Next(line)) {
        const code_Text::LineKind kind = code_Text::KindOf(line.text);
        if (kind == code_Text::LineKind::Comment) comments = true;
        else if (kind != code_Text::LineKind::Blank) return comments && ReadVbName(line.text, name);
    }
    return false;
}

// The parts of the component file that `reader` reads (see ParseComponent).
void ReadParts(LineReader& reader, std::string_view bytes, const std::string& path, vbext_ComponentType kind,
               ComponentParts& parts) {
    RawLine line;
    bool have = reader.Next(line);
    if (have && !line.end.empty()) parts.lineEnd = EndOf(line.end);  // only the last line has no end
    parts.rootType = kind;
    // a byte-order mark some editors put in front stays with the header and is not read as text
    const bool bom = have && line.text.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom) line.text.remove_prefix(3);
    // the header: VERSION, Object lines, Begin ... End blocks
    bool sawBegin = false;
    while (have) {
        const std::string_view t = line.text;
        if (StartsWithWord(t, "VERSION") || StartsWithWord(t, "Object")) {
            have = reader.Next(line);
            continue;
        }
        const designer_Grammar::Line first = designer_Grammar::Classify(t);
        if (first.kind != designer_Grammar::Kind::Begin) break;
        if (!sawBegin && (kind == vbext_ct_VBForm || kind == vbext_ct_VBMDIForm)) {
            if (IEquals(first.first, "VB.MDIForm")) parts.rootType = vbext_ct_VBMDIForm;
            else if (IEquals(first.first, "VB.Form")) parts.rootType = vbext_ct_VBForm;
        }
        sawBegin = true;
        const std::size_t begin = reader.Index();
        designer_Grammar::Nesting nesting;
        nesting.Take(first);  // a Begin opens a block wherever it stands
        while (nesting.Depth() > 0 && (have = reader.Next(line))) {
            if (!nesting.Take(designer_Grammar::Classify(line.text)))
                BadFile(path, static_cast<long>(reader.Index()) + 1, nesting.Problem());
        }
        if (nesting.Depth() > 0) BadFile(path, static_cast<long>(begin) + 1, nesting.Unclosed());
        have = reader.Next(line);
    }
    // `reader` stands at the first line after the header (Index and Start: past the end when none is)
    if (IsDesignerKind(kind) && !sawBegin)
        BadFile(path, static_cast<long>(reader.Index()) + 1, "the designer's Begin block is missing");
    const std::size_t attrStart = reader.Index(), attrOffset = reader.Start();
    parts.designerText = std::string(bytes.substr(0, attrOffset));
    if (IsDesignerKind(kind)) {
        // the designer parser reads the same block: what it refuses, the file is refused for
        try {
            VBForm::Check(parts.designerText);
        } catch (const vb::Error& e) {
            vb::Raise(kBadFileFormat, {}, "'" + path + "' " + e.Description);
        }
    }
    // the module attributes; blank lines before or between them belong to them (a file that starts
    // with a blank line still has its VB_Name), blank lines after them to the code. Comment lines above
    // the VB_Name ("' modLate" ... "Attribute VB_Name = ...", as an editor outside the IDE leaves them)
    // belong to them too: the module is named by its attribute wherever it stands in the header.
    const bool commentsAboveName = have && NameBelowComments(reader, line);
    std::size_t codeStart = attrStart, codeOffset = attrOffset;
    for (; have; have = reader.Next(line)) {
        if (StartsWithWord(line.text, "Attribute")) {
            std::string name;
            if (ReadVbName(line.text, name)) parts.name = name;
            codeStart = reader.Index() + 1;
            codeOffset = reader.End();
        } else if (commentsAboveName && parts.name.empty() &&
                   code_Text::KindOf(line.text) == code_Text::LineKind::Comment) {
            continue;
        } else if (!code_Text::Trim(line.text).empty()) {
            break;
        }
    }
    parts.attributeText = std::string(bytes.substr(attrOffset, codeOffset - attrOffset));
    if (parts.name.empty()) {
        if (IsDesignerKind(kind) || kind == vbext_ct_ClassModule)
            BadFile(path, static_cast<long>(attrStart) + 1, "Attribute VB_Name is missing");
        parts.name = fs::path(path).stem().string();
    }
    // the code, from the line after the last attribute (no header: the first line keeps its mark); member
    // attributes go with the line above them
    if (codeStart != reader.Index() || (bom && codeStart == 0)) {
        reader.Seek(codeStart, codeOffset);
        have = reader.Next(line);
    }
    const std::string_view code = bytes.substr(codeOffset);
    parts.code.reserve(code_Text::CountOf(code, parts.lineEnd == CodeModule::LineEnd::Cr ? '\r' : '\n') + 1);
    for (; have; have = reader.Next(line)) {
        if (!parts.code.empty() && IStartsWith(line.text, "Attribute ")) {
            auto& h = parts.code.back().hidden;
            if (!h) h = std::make_unique<std::string>();
            h->append(line.text.data(), line.text.size() + line.end.size());
            continue;
        }
        CodeModule::CodeLine c;
        c.text = CodeModule::LineText::Viewing(line.text);
        c.end = EndOf(line.end);
        parts.code.push_back(std::move(c));
    }
}

}  // namespace

ComponentParts ParseComponent(std::shared_ptr<const std::string> file, const std::string& path,
                              vbext_ComponentType kind) {
    ComponentParts parts;
    LineReader reader(*file, path);
    try {
        ReadParts(reader, *file, path, kind, parts);
    } catch (const vb::Error&) {
        reader.CheckRest();  // a binary or over-long line anywhere in the file is what it is refused for
        throw;
    }
    parts.bytes = std::move(file);
    return parts;
}

namespace {
struct KindInfo {
    vbext_ComponentType type;
    std::string_view key, extension, companion;
    vbext_FileType fileType;
};
constexpr KindInfo kKinds[] = {
    {vbext_ct_VBForm, "Form", ".frm", ".frx", vbext_ft_Form},
    {vbext_ct_VBMDIForm, "Form", ".frm", ".frx", vbext_ft_Form},
    {vbext_ct_StdModule, "Module", ".bas", "", vbext_ft_Module},
    {vbext_ct_ClassModule, "Class", ".cls", "", vbext_ft_Class},
    {vbext_ct_UserControl, "UserControl", ".ctl", ".ctx", vbext_ft_UserControl},
    {vbext_ct_PropPage, "PropertyPage", ".pag", ".pgx", vbext_ft_PropertyPage},
    {vbext_ct_DocObject, "UserDocument", ".dob", ".dox", vbext_ft_DocObject},
    {vbext_ct_ActiveXDesigner, "Designer", ".dsr", ".dsx", vbext_ft_Designers},
    {vbext_ct_RelatedDocument, "RelatedDoc", "", "", vbext_ft_Binary},
    {vbext_ct_ResFile, "ResFile32", ".res", "", vbext_ft_Res},
};
const KindInfo* InfoOf(vbext_ComponentType t) {
    for (const auto& k : kKinds)
        if (k.type == t) return &k;
    return nullptr;
}
}  // namespace

vbext_ComponentType ComponentTypeOfKey(std::string_view key) {
    for (const auto& k : kKinds)
        if (IEquals(k.key, key)) return k.type;
    return static_cast<vbext_ComponentType>(0);
}
std::string_view KeyOfComponentType(vbext_ComponentType type) {
    auto* k = InfoOf(type);
    return k ? k->key : std::string_view{};
}
std::string_view ExtensionOf(vbext_ComponentType type) {
    auto* k = InfoOf(type);
    return k ? k->extension : std::string_view{};
}
std::string_view CompanionExtensionOf(vbext_ComponentType type) {
    auto* k = InfoOf(type);
    return k ? k->companion : std::string_view{};
}
vbext_FileType FileTypeOf(vbext_ComponentType type) {
    auto* k = InfoOf(type);
    return k ? k->fileType : vbext_ft_Binary;
}

std::string Normalised(const std::string& folder, std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    fs::path result = fs::path(p).is_absolute() ? fs::path(p) : fs::path(folder) / p;
    return result.lexically_normal().string();
}

std::string Resolve(const std::string& folder, std::string_view path) { return os::FileOnDisk(Normalised(folder, path)); }

std::string Relative(const std::string& folder, const std::string& path) {
    std::string r = fs::path(path).lexically_relative(folder).string();
    if (r.empty()) r = path;
    r = os::CodePageFileName(r);  // project files are Windows-1252 text
    for (char& c : r)
        if (c == '/') c = '\\';
    return r;
}

namespace {

// A new component of `components` from the parts of its file.
std::shared_ptr<VBComponent> ComponentFromParts(const std::shared_ptr<VBComponents>& components, ComponentParts parts,
                                                vbext_ComponentType kind) {
    auto component = VBComponent::Create(components, kind);
    component->SetType(parts.rootType);
    component->LoadParts(std::move(parts.name), std::move(parts.designerText), std::move(parts.attributeText));
    component->CodeModule()->Load(std::move(parts.code), parts.lineEnd, std::move(parts.bytes));
    return component;
}

}  // namespace

std::shared_ptr<VBComponent> ComponentFromText(const std::shared_ptr<VBComponents>& components, std::string_view bytes,
                                               const std::string& path, vbext_ComponentType kind) {
    return ComponentFromParts(components, ParseComponent(bytes, path, kind), kind);
}

MemberFile ReadMemberFile(std::string path, vbext_ComponentType kind) {
    MemberFile member;
    member.kind = kind;
    if (kind == vbext_ct_ResFile || kind == vbext_ct_RelatedDocument) {
        member.path = os::FileOnDisk(path);
        std::error_code ec;
        if (!fs::exists(member.path, ec)) vb::Raise(kFileNotFound, {}, "File not found: '" + path + "'");
        member.files = {fs::absolute(member.path).lexically_normal().string()};
        return member;
    }
    os::FileSeen seen;
    auto bytes = std::make_shared<const std::string>(ReadMember(path, seen));
    member.path = std::move(path);
    member.stamp = os::StampOf(*bytes);
    member.stamp.seen = seen;
    member.parts = ParseComponent(std::move(bytes), member.path, kind);
    member.files = {fs::absolute(member.path).lexically_normal().string()};
    if (std::string_view companion = CompanionExtensionOf(kind); !companion.empty()) {
        const std::string exact = fs::path(member.files[0]).replace_extension(companion).string();
        // Within an open the member's folder is listed once: a companion the listing holds under no
        // case of its name is not there, and costs no look-up (most forms have none).
        const bool listed = os::ListingScope::Current() != nullptr;
        const auto findBeside = [&exact] {
            const fs::path path(exact);
            const std::string name = os::EntryOnDisk(path.parent_path().string(), path.filename().string());
            return name.empty() ? std::string() : (path.parent_path() / name).string();
        };
        std::string beside = listed ? findBeside() : std::string();
        if (!listed || !beside.empty()) {
            struct ::stat st;
            if (::stat(exact.c_str(), &st) == 0) {
                member.files.push_back(exact);
            } else {
                if (!listed) beside = findBeside();
                std::error_code ec;
                if (!beside.empty() && fs::exists(beside, ec)) member.files.push_back(std::move(beside));
            }
        }
    }
    return member;
}

std::shared_ptr<VBComponent> MemberComponent(const std::shared_ptr<VBComponents>& components, MemberFile member) {
    const vbext_ComponentType kind = member.kind;
    if (kind == vbext_ct_ResFile || kind == vbext_ct_RelatedDocument) {
        auto component = VBComponent::Create(components, kind);
        component->LoadParts(fs::path(member.path).filename().string(), {}, {});
        component->SetFiles(std::move(member.files));
        return component;
    }
    std::shared_ptr<const std::string> bytes = member.parts.bytes;  // the code module keeps them too
    auto component = ComponentFromParts(components, std::move(member.parts), kind);
    component->SetLoadedStamp(member.stamp, std::move(bytes));
    component->SetFiles(std::move(member.files));
    return component;
}

std::shared_ptr<VBComponent> LoadComponent(const std::shared_ptr<VBComponents>& components, const std::string& path,
                                           vbext_ComponentType kind) {
    os::ListingScope scope;
    return MemberComponent(components, ReadMemberFile(path, kind));
}

}  // namespace vbide::ProjectFile
