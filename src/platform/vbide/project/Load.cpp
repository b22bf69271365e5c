// Loading project (.vbp) and group (.vbg) files.
#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <filesystem>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/os/NamesOnDisk.h"
#include "platform/os/SaveRecovery.h"
#include "platform/os/System.h"
#include "platform/vb/CodePageDetector.h"
#include "platform/vb/Error.h"
#include "platform/vbide/Conventions.h"
#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/code/Text.h"
#include "platform/vbide/project/Keys.h"

namespace vbide::ProjectFile {

namespace fs = std::filesystem;
using code_Text::IEquals;
namespace keys = project_Keys;

namespace {

[[noreturn]] void BadProject(const std::string& path, long line, const std::string& problem) {
    vb::Raise(Conventions::kBadFileFormat, {}, "'" + path + "' line " + std::to_string(line) + ": " + problem);
}

// A project or group file saved as UTF-8 by an editor: the IDE reads these files in the Windows code page,
// where the mark is three letters before the first key, and any letter beyond ASCII would be read wrong.
// It is refused for that reason, rather than as a file without its first line.
void RefuseByteOrderMark(const std::string& path, std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        BadProject(path, 1, "the file starts with a UTF-8 byte-order mark; the IDE reads it in the Windows code "
                            "page (Windows-1252): save it without the mark");
}

// Known type libraries by GUID: the name the References dialog and code use.
struct KnownLibrary {
    std::string_view guid, name;
};
constexpr KnownLibrary kLibraries[] = {
    {"{00020430-0000-0000-C000-000000000046}", "stdole"},
    {"{420B2830-E718-11CF-893D-00A0C9054228}", "Scripting"},
    {"{EF404E00-EDA6-101A-8DAF-00DD010F7EBB}", "VBIDE"},
    {"{AC0714F2-3D04-11D1-AE7D-00A0C90F26F4}", "AddInDesignerObjects"},
    {"{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}", "Office"},
    {"{00000205-0000-0010-8000-00AA006D2EA4}", "ADODB"},
    {"{00000206-0000-0010-8000-00AA006D2EA4}", "ADODB"},
    {"{3F4DACA7-160D-11D2-A8E9-00104B365C9F}", "VBScript_RegExp_55"},
};

long Hex(std::string_view s) { return std::strtol(std::string(s).c_str(), nullptr, 16); }

// Reference=*\G{GUID}#maj.min#lcid#path#description or Reference=*\A<path>.
std::shared_ptr<Reference> ParseReference(std::string_view value, const std::string& folder) {
    Reference::Data d;
    if (value.size() > 3 && (value.substr(0, 3) == "*\\A" || value.substr(0, 3) == "*\\a")) {
        d.type = vbext_rk_Project;
        d.fullPath = Resolve(folder, value.substr(3));
        d.name = fs::path(d.fullPath).stem().string();
        d.broken = !fs::exists(d.fullPath);
        return std::make_shared<Reference>(d);
    }
    if (value.size() > 3 && value.substr(0, 2) == "*\\") value.remove_prefix(3);
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (parts.size() < 4) {
        std::size_t hash = value.find('#', pos);
        if (hash == std::string_view::npos) break;
        parts.push_back(value.substr(pos, hash - pos));
        pos = hash + 1;
    }
    parts.push_back(value.substr(pos));
    d.guid = std::string(parts[0]);
    if (parts.size() > 1) {
        std::string_view ver = parts[1];
        std::size_t dot = ver.find('.');
        d.major = Hex(ver.substr(0, dot));
        if (dot != std::string_view::npos) d.minor = Hex(ver.substr(dot + 1));
    }
    if (parts.size() > 3) d.fullPath = std::string(parts[3]);
    if (parts.size() > 4) d.description = std::string(parts[4]);
    for (auto& k : kLibraries)
        if (IEquals(k.guid, d.guid)) d.name = std::string(k.name);
    if (d.name.empty()) {
        std::string p = d.fullPath;
        for (char& c : p)
            if (c == '\\') c = '/';
        d.name = fs::path(p).stem().string();
        if (d.name.empty()) d.name = d.guid;
    }
    return std::make_shared<Reference>(d);
}

vbext_ProjectType TypeOf(std::string_view value) {
    constexpr std::string_view names[] = {"Exe", "OleExe", "OleDll", "Control"};
    for (long i = 0; i < 4; ++i)
        if (IEquals(code_Text::Trim(value), names[i])) return static_cast<vbext_ProjectType>(i);
    return static_cast<vbext_ProjectType>(-1);
}

}  // namespace

void AddBuiltInReferences(References& references) {
    auto builtIn = [&](std::string_view name, std::string_view guid, long major, std::string_view description) {
        Reference::Data d;
        d.name = name;
        d.guid = guid;
        d.major = major;
        d.builtIn = true;
        d.description = description;
        references.Append(std::make_shared<Reference>(d));
    };
    builtIn("VBA", "{000204EF-0000-0000-C000-000000000046}", 6, "Visual Basic For Applications");
    builtIn("VBRUN", "{EA544A21-C82D-11D1-A3E4-00A0C90AEA82}", 6, "Visual Basic runtime objects and procedures");
    builtIn("VB", "{FCFB3D2E-A0FA-1068-A738-08002B3371B5}", 6, "Visual Basic objects and procedures");
}

namespace {

// A member path longer than any this system can open is left out as unreadable, before it is resolved.
void CheckPathLength(std::string_view path) {
    if (path.size() >= PATH_MAX)
        vb::Raise(Conventions::kFileAccess, {}, "Path/File access error: the path is " + std::to_string(path.size()) +
                                                    " characters long, longer than the system allows (" +
                                                    std::to_string(PATH_MAX) + ")");
}

// A file an open leaves out: missing, or not readable (what is in it is not at fault).
bool Unavailable(const vb::Error& e) {
    return e.Number == Conventions::kFileNotFound || e.Number == Conventions::kFileAccess;
}

// Adds the problem unless the same file was already reported by this open.
void Report(std::vector<LoadProblem>& problems, const std::string& file, std::size_t index, const vb::Error& e) {
    for (const auto& p : problems)
        if (p.message == e.Description) return;
    problems.push_back({file, static_cast<long>(index) + 1, e.Description});
}

}  // namespace

namespace {
unsigned loadThreads = 0;
}  // namespace

void SetLoadThreads(unsigned threads) { loadThreads = threads; }

namespace {

// The file a member line of a project file names, with its kind; nothing for any other line.
std::optional<std::pair<vbext_ComponentType, std::string>> MemberOfLine(std::string_view text) {
    const std::string_view key = keys::KeyOf(text);
    if (key.empty()) return std::nullopt;
    const vbext_ComponentType kind = ComponentTypeOfKey(key);
    if (kind == 0 || IEquals(key, "Reference")) return std::nullopt;
    std::string file(keys::ValueOf(text));
    if (kind == vbext_ct_StdModule || kind == vbext_ct_ClassModule) {
        std::size_t semi = file.find(';');
        if (semi != std::string::npos) file = file.substr(semi + 1);
    }
    if (kind == vbext_ct_ResFile) file = keys::Unquote(file);
    return std::pair{kind, std::string(code_Text::Trim(file))};
}

// The files the project file at `path` (whose bytes are `bytes`) lists, each with its companion, after
// the project file itself, as it names them: nothing is looked up.
std::vector<std::string> MemberFiles(const std::string& path, std::string_view bytes) {
    std::vector<std::string> files{path};
    std::vector<RawLine> raw;
    try {
        raw = SplitLines(bytes, path);
    } catch (const vb::Error&) {
        return files;
    }
    const std::string folder = fs::path(path).parent_path().string() + "/";
    for (const auto& line : raw) {
        if (!line.text.empty() && line.text[0] == '[') break;
        const auto member = MemberOfLine(line.text);
        if (!member || member->second.empty() || member->second.size() >= PATH_MAX) continue;
        const std::string file = Normalised(folder, member->second);
        files.push_back(file);
        if (const auto companion = CompanionExtensionOf(member->first); !companion.empty())
            files.push_back(fs::path(file).replace_extension(companion).string());
    }
    return files;
}

// The project file's bytes, read after what an interrupted save left beside its files is finished (under
// the host's --dry-run only told: what is read then is what the real run would find).
std::string ReadFinishingSaves(const std::shared_ptr<VBProjects>& projects, const std::string& path) {
    std::string bytes;
    std::optional<vb::Error> unread;
    try {
        bytes = ReadFile(path);
    } catch (const vb::Error& e) {
        unread = e;  // it may be what the save was writing
    }
    const bool held = os::WritesHeld();
    os::LeftBehind found = os::LookForInterruptedSaves(path, MemberFiles(path, bytes), !held, MaxFileSize());
    bool replaced = false;
    for (const auto& save : found.saves) {
        replaced = replaced || !save.replaced.empty();
        if (held)
            for (std::size_t i = 0; i < save.replaced.size(); ++i)
                if (!save.replacedFrom[i].empty()) ReadInstead(save.replaced[i], save.replacedFrom[i]);
    }
    if (projects) projects->AddLeftBehind(std::move(found));
    if (replaced) return ReadFile(path);
    if (unread) throw *unread;
    return bytes;
}

}  // namespace

std::shared_ptr<VBProject> LoadProject(const std::shared_ptr<VBProjects>& projects, const std::string& fileName,
                                       std::vector<LoadProblem>& problems) {
    const std::string path = fs::absolute(fileName).lexically_normal().string();
    return ProjectFromText(projects, path, ReadFinishingSaves(projects, path), problems);
}

namespace {

// A member line of the project file: where it is, what it names, and what reading its file gave.
struct MemberLine {
    std::size_t line;
    vbext_ComponentType kind;
    std::string path;
    std::optional<MemberFile> read;
    std::exception_ptr failure;
};

unsigned ThreadsFor(std::size_t members) {
    unsigned threads = loadThreads;
    if (threads == 0) threads = std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
    return static_cast<unsigned>(std::min<std::size_t>(threads, members));
}

// Reads and parses the members' files, on several threads when there are several: each member's
// result or failure is kept with it, for the open to take in the order of the lines.
void ReadMembers(std::vector<MemberLine>& members) {
    std::atomic<std::size_t> next{0};
    os::ListingScope::Listings* const listings = os::ListingScope::Current();
    const unsigned threads = ThreadsFor(members.size());
    // Room for what a thread's share of the members holds (their text and lines), taken at once.
    constexpr std::size_t kRoomPerMember = std::size_t{512} << 10;
    const std::size_t room = threads == 0 ? 0 : (members.size() + threads - 1) / threads * kRoomPerMember;
    auto work = [&] {
        const os::ListingScope scope(listings);  // the folders are listed once for all the threads
        os::ReserveHeap(room);
        for (std::size_t k = next++; k < members.size(); k = next++) {
            MemberLine& m = members[k];
            if (m.failure) continue;
            try {
                m.read = ReadMemberFile(m.path, m.kind);
            } catch (...) {
                m.failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (...) {
            break;  // no more threads to be had: the others do the work
        }
    }
    work();
    for (auto& h : helpers) h.join();
}

// While one lives, the process's ANSI code page is the one given (what member names are matched in).
class AnsiScope {
public:
    explicit AnsiScope(const vb::CodePage& codePage) : before_(vb::CodePage::Ansi()) { vb::CodePage::SetAnsi(codePage); }
    ~AnsiScope() { vb::CodePage::SetAnsi(before_); }
    AnsiScope(const AnsiScope&) = delete;
    AnsiScope& operator=(const AnsiScope&) = delete;

private:
    const vb::CodePage& before_;
};

bool HoldsWideByte(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

std::shared_ptr<VBProject> ProjectFromText(const std::shared_ptr<VBProjects>& projects, const std::string& fileName,
                                           std::string_view bytes, std::vector<LoadProblem>& problems) {
    os::ListingScope scope;
    const std::string path = fs::absolute(fileName).lexically_normal().string();
    const std::string folder = fs::path(path).parent_path().string() + "/";
    RefuseByteOrderMark(path, bytes);
    std::vector<RawLine> raw = SplitLines(bytes, path);
    if (raw.empty() || !IEquals(keys::KeyOf(raw[0].text), "Type"))
        BadProject(path, 1, "a project file starts with a Type= line");
    vbext_ProjectType type = TypeOf(keys::ValueOf(raw[0].text));
    if (type < 0) BadProject(path, 1, "unknown project type '" + std::string(keys::ValueOf(raw[0].text)) + "'");

    auto project = VBProject::Create(projects);
    auto components = project->VBComponents();
    AddBuiltInReferences(*project->References());
    std::vector<VBProject::FileLine> lines;
    lines.reserve(raw.size());
    std::vector<MemberLine> members;
    bool inSection = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        VBProject::FileLine line{std::string(raw[i].text), std::string(raw[i].end)};
        std::string_view text = raw[i].text;
        if (!text.empty() && text[0] == '[') inSection = true;
        std::string_view key = keys::KeyOf(text);
        std::string_view value = keys::ValueOf(text);
        if (!inSection && !key.empty()) {
            if (IEquals(key, "Reference")) {
                auto r = ParseReference(value, folder);
                line.reference = r.get();
                project->References()->Append(r);
            } else if (const auto named = MemberOfLine(text)) {
                const auto& [kind, file] = *named;
                MemberLine member{i, kind, {}, std::nullopt, nullptr};
                try {
                    CheckPathLength(file);
                    member.path = Normalised(folder, file);
                } catch (...) {
                    member.failure = std::current_exception();
                }
                members.push_back(std::move(member));
            }
        }
        lines.push_back(std::move(line));
    }
    // The members are found and read in the project's code page: a member line names its file in the
    // code page's bytes, the disk in UTF-8. Where none is given it is told from what was read; a member
    // whose name holds a byte above ASCII and was not found is looked for again in that code page.
    const vb::CodePage* given = projects->GivenCodePage();
    const vb::CodePage* told = nullptr;
    {
        const AnsiScope reading(given ? *given : vb::CodePage::Ansi());
        ReadMembers(members);
    }
    if (!given) {
        vb::CodePageDetector detector;
        detector.Feed(bytes);
        for (const MemberLine& m : members)
            if (m.read && m.read->parts.bytes) detector.Feed(*m.read->parts.bytes);
        told = detector.Result();
        std::vector<MemberLine> again;
        std::vector<std::size_t> at;
        for (std::size_t k = 0; told && told != &vb::CodePage::Ansi() && k < members.size(); ++k)
            if (members[k].failure && HoldsWideByte(members[k].path)) {
                at.push_back(k);
                again.push_back(MemberLine{members[k].line, members[k].kind, members[k].path, std::nullopt, nullptr});
            }
        if (!again.empty()) {
            const AnsiScope reading(*told);
            ReadMembers(again);
            for (std::size_t k = 0; k < at.size(); ++k)
                if (!again[k].failure) members[at[k]] = std::move(again[k]);
        }
    }
    // the members in the order of their lines: the first fault refuses the project, a missing or
    // unreadable file is reported and left out
    std::vector<std::pair<std::shared_ptr<VBComponent>, std::string>> opened;  // a member and its file
    std::unordered_map<std::string, std::size_t> openedByName;  // a named member's folded name -> in opened
    openedByName.reserve(members.size());
    for (MemberLine& m : members) {
        try {
            if (m.failure) std::rethrow_exception(m.failure);
            auto c = MemberComponent(components, std::move(*m.read));
            // The IDE refuses a member whose name another member has already: the first stays open, the
            // line of the second is kept as it is, with no component.
            if (!c->Name().empty()) {
                const auto [same, first] = openedByName.try_emplace(code_Text::Lower(c->Name()), opened.size());
                if (!first) {
                    const auto& [other, otherPath] = opened[same->second];
                    problems.push_back({path, static_cast<long>(m.line) + 1,
                                        "Name conflicts with existing module: '" + other->Name() + "' is the name of both '" +
                                            otherPath + "' and '" + m.path + "'; the first is opened"});
                    continue;
                }
            }
            opened.emplace_back(c, m.path);
            lines[m.line].component = c.get();
            components->Append(c);
        } catch (const vb::Error& e) {
            if (!Unavailable(e))
                vb::Raise(e.Number, {}, "'" + path + "' line " + std::to_string(m.line + 1) + ": " + e.Description);
            Report(problems, path, m.line, e);  // the line is kept as it is, with no component
        }
    }
    project->LoadFile(path, std::move(lines), type);
    project->SetLoadedStamp(os::StampOf(bytes));
    // A project the open was given no code page for: told from the bytes of its project file and of the
    // members it opened (its name, its captions and strings); the default stays where they are ASCII.
    if (told) project->SetCodePage(*told, VBProject::CodePageChoice::Detected);
    return project;
}

Group LoadGroup(const std::shared_ptr<VBProjects>& projects, const std::string& fileName,
                std::vector<LoadProblem>& problems) {
    const std::string path = fs::absolute(fileName).lexically_normal().string();
    return GroupFromText(projects, path, ReadFile(path), problems);
}

Group GroupFromText(const std::shared_ptr<VBProjects>& projects, const std::string& fileName, std::string_view bytes,
                    std::vector<LoadProblem>& problems) {
    os::ListingScope scope;
    const std::string path = fs::absolute(fileName).lexically_normal().string();
    const std::string folder = fs::path(path).parent_path().string() + "/";
    RefuseByteOrderMark(path, bytes);
    std::vector<RawLine> raw = SplitLines(bytes, path);
    if (raw.empty() || !IEquals(code_Text::FirstWord(raw[0].text), "VBGROUP"))
        BadProject(path, 1, "a group file starts with VBGROUP");
    Group g;
    for (std::size_t i = 1; i < raw.size(); ++i) {
        std::string_view key = keys::KeyOf(raw[i].text);
        bool start = IEquals(key, "StartupProject");
        if (!start && !IEquals(key, "Project")) {
            if (!raw[i].text.empty()) g.unknownLines.emplace_back(raw[i].text);
            continue;
        }
        const std::string_view value = code_Text::Trim(keys::ValueOf(raw[i].text));
        std::string resolved;
        std::shared_ptr<VBProject> p;
        std::string text;
        try {
            CheckPathLength(value);
            resolved = Resolve(folder, value);
            text = ReadFinishingSaves(projects, resolved);
        } catch (const vb::Error& e) {
            if (!Unavailable(e))
                vb::Raise(e.Number, {}, "'" + path + "' line " + std::to_string(i + 1) + ": " + e.Description);
            Report(problems, path, i, e);
            g.unknownLines.emplace_back(raw[i].text);  // kept for a save of the group
            continue;
        }
        try {
            p = ProjectFromText(projects, resolved, text, problems);
        } catch (const vb::Error& e) {
            vb::Raise(e.Number, {}, "'" + path + "' line " + std::to_string(i + 1) + ": " + e.Description);
        }
        if (start) g.start = p;
        g.projects.push_back(std::move(p));
    }
    return g;
}

}  // namespace vbide::ProjectFile
