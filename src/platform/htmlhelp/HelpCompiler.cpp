#include "platform/htmlhelp/HelpCompiler.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/htmlhelp/Language.h"
#include "platform/os/DurableFile.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Process.h"
#include "platform/os/System.h"
#include "platform/vb/Strings.h"

namespace fs = std::filesystem;

namespace htmlhelp {

namespace {

// How long a compiler asked to end may take to remove its copy before it is ended at once.
constexpr long kEndGraceMs = 10 * 1000;
// How often the stand-in looks whether chmcmd has ended, or it should end it.
constexpr long kLookMs = 50;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char block[64 * 1024];
    while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
    return text;
}

// A new file in place of the old one: the copy's files are links to the project's own, which must stay
// as they were written.
bool WriteFile(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::remove(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

bool IsAbsoluteReference(std::string_view ref) {
    return !ref.empty() && (ref[0] == '/' || ref[0] == '\\' || (ref.size() > 1 && ref[1] == ':'));
}

// Whether the bytes are UTF-8.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (lead >= 0xC2 && lead <= 0xDF) extra = 1;
        else if ((lead & 0xF0) == 0xE0) extra = 2;
        else if (lead >= 0xF0 && lead <= 0xF4) extra = 3;
        else if (lead >= 0x80) return false;
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// The name a file of the project's folder has in the help file. A help file stores its names in UTF-8,
// and a viewer looks up a link by what its page's characters spell; a name on disk that is no UTF-8 is
// in the code page the pages are written in, the one of the project's language (the documentor writes
// its pages under the names its members have), and goes in as its UTF-8 spelling.
std::string StoredName(const std::string& name, const vb::CodePage& cp) { return IsUtf8(name) ? name : cp.ToUtf8(name); }

// The private copy of the help project's folder: its files under the names the help file stores them
// under.
class Workspace {
public:
    // `stored`: the name of each file copied (all at its top) by its name in the project's folder.
    Workspace(fs::path folder, fs::path copy, std::map<std::string, std::string> stored)
        : folder_(std::move(folder)), copy_(std::move(copy)), stored_(std::move(stored)) {}

    // Whether the copy holds the file (a path below it, with forward slashes, as the project's folder
    // has it).
    bool Holds(const std::string& file) const {
        if (file.find('/') == std::string::npos) return stored_.count(file) != 0;  // the copy has no folders
        std::error_code ec;
        return fs::is_regular_file(copy_ / file, ec);
    }

    // The name the copy has the file under (a path as the project's folder has it).
    std::string Stored(const std::string& file) const {
        const auto it = stored_.find(file);
        return it == stored_.end() ? file : it->second;
    }

    // The reference as chmcmd can follow it in the project's folder: relative when it lies in that
    // folder, and spelt as the file is on disk when it differs from it only in letter case.
    std::string Fix(const std::string& ref) const {
        std::string relative = ref;
        if (IsAbsoluteReference(ref)) {
            const fs::path native = fs::path(os::ToNativePath(ref)).lexically_normal();
            const fs::path inside = native.lexically_relative(folder_);
            if (inside.empty() || *inside.begin() == "..") return ref;  // outside: left as it is
            relative = inside.generic_string();
        }
        const std::string slashed = vb::Replace(relative, "\\", "/");
        const std::string normal = fs::path(slashed).lexically_normal().generic_string();
        const fs::path written = copy_ / slashed;
        std::error_code ec;
        if (Holds(normal) || fs::exists(written, ec)) return relative;
        if (normal.find('/') == std::string::npos) {
            // a name of the folder's top that differs only in case
            const std::string lower = vb::LCase(normal);
            for (const auto& [name, stored] : stored_)
                if (vb::LCase(name) == lower) return name;
            return relative;
        }
        // ToNativePath takes an entry that differs only in case.
        const fs::path found = fs::path(os::ToNativePath(written.string())).lexically_normal();
        if (fs::is_regular_file(found, ec)) {
            const fs::path actual = found.lexically_relative(copy_);
            if (!actual.empty() && *actual.begin() != "..") return actual.generic_string();
        }
        return relative;
    }

private:
    fs::path folder_, copy_;
    std::map<std::string, std::string> stored_;
};

// The text with every value of a "Local" parameter passed through fix.
template <class Fix>
std::string FixContents(const std::string& text, Fix&& fix) {
    std::string out;
    std::size_t at = 0;
    const std::string lower = vb::LCase(text);
    const std::string marker = "name=\"local\"";
    for (;;) {
        std::size_t p = lower.find(marker, at);
        if (p == std::string::npos) break;
        std::size_t v = lower.find("value=\"", p + marker.size());
        std::size_t close = v == std::string::npos ? v : text.find('"', v + 7);
        std::size_t tagEnd = text.find('>', p);
        if (v == std::string::npos || close == std::string::npos || (tagEnd != std::string::npos && v > tagEnd)) {
            out += text.substr(at, p + marker.size() - at);
            at = p + marker.size();
            continue;
        }
        out += text.substr(at, v + 7 - at);
        out += fix(text.substr(v + 7, close - v - 7));
        at = close;
    }
    out += text.substr(at);
    return out;
}

// A name of the file list as a path below the copy: forward slashes.
std::string FileKey(const std::string& name) { return vb::Replace(name, "\\", "/"); }

// The file a reference names inside the copy: without its anchor or query; empty for an address (a
// scheme such as "http:" or "ms-its:") or a path that is absolute (outside the copy).
std::string PageFile(const std::string& ref) {
    const std::string file = ref.substr(0, ref.find_first_of("#?"));
    if (file.empty() || file.find(':') != std::string::npos || file[0] == '/' || file[0] == '\\') return {};
    return file;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool IsHtml(const std::string& name) {
    const std::string lower = vb::LCase(fs::path(name).extension().string());
    return lower == ".htm" || lower == ".html";
}

// The values of the href and src attributes in an HTML text, quoted or not.
std::vector<std::string> Links(const std::string& html) {
    std::string lower = html;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    std::vector<std::string> links;
    for (const std::string_view name : {std::string_view("href"), std::string_view("src")}) {
        for (std::size_t at = lower.find(name); at != std::string::npos; at = lower.find(name, at + name.size())) {
            if (at == 0 || !IsSpace(lower[at - 1])) continue;
            std::size_t v = at + name.size();
            while (v < lower.size() && IsSpace(lower[v])) ++v;
            if (v >= lower.size() || lower[v] != '=') continue;
            ++v;
            while (v < lower.size() && IsSpace(lower[v])) ++v;
            if (v >= lower.size()) break;
            std::size_t end = v;
            if (html[v] == '"' || html[v] == '\'') {
                end = html.find(html[v], v + 1);
                if (end == std::string::npos) break;
                ++v;
            } else {
                while (end < html.size() && !IsSpace(html[end]) && html[end] != '>') ++end;
            }
            links.push_back(html.substr(v, end - v));
        }
    }
    return links;
}

// The options of the help project that the compile follows.
struct ProjectOptions {
    std::string compiled, contents, index, topic;
    const vb::CodePage* codePage = &vb::CodePage::Windows1252();  // the one of its Language line
};

ProjectOptions ReadOptions(const std::vector<std::string>& lines) {
    ProjectOptions options;
    for (const auto& line : lines) {
        const std::string lower = vb::LCase(line);
        if (lower.rfind("compiled file=", 0) == 0) options.compiled = vb::Trim(line.substr(14));
        if (lower.rfind("contents file=", 0) == 0) options.contents = vb::Trim(line.substr(14));
        if (lower.rfind("index file=", 0) == 0) options.index = vb::Trim(line.substr(11));
        if (lower.rfind("default topic=", 0) == 0) options.topic = vb::Trim(line.substr(14));
        if (lower.rfind("language=", 0) == 0) options.codePage = &CodePageOfLanguage(vb::Trim(line.substr(9)));
    }
    return options;
}

// A folder of its own for the compile, removed with everything in it on every way out.
class PrivateFolder {
public:
    // Empty when no folder could be made.
    static std::unique_ptr<PrivateFolder> Make() {
        std::string pattern = (fs::temp_directory_path() / "qp_hhc_XXXXXX").string();
        if (!mkdtemp(pattern.data())) return nullptr;
        return std::unique_ptr<PrivateFolder>(new PrivateFolder(pattern));
    }
    ~PrivateFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    explicit PrivateFolder(fs::path path) : path_(std::move(path)) {}
    fs::path path_;
};

// The files of the project's folder in the copy, under the names the help file stores: links to the
// project's own where the folders share a file system, copies where not. Answers the name in the copy of
// each file copied, by its name in the folder.
std::map<std::string, std::string> CopyFiles(const fs::path& folder, const fs::path& copy, const vb::CodePage& cp) {
    std::error_code ec;
    std::map<std::string, std::string> stored;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (it->symlink_status(e2).type() != fs::file_type::regular) continue;
        const std::string name = it->path().filename().string();
        const fs::path to = copy / StoredName(name, cp);
        fs::create_hard_link(it->path(), to, e2);
        if (e2) fs::copy_file(it->path(), to, e2);
        if (!e2) stored.emplace(name, to.filename().string());
    }
    return stored;
}

// The copy's contents and index files with their pages' paths fixed up (spelt as the pages' links spell
// them); answers the pages they name, and the default topic, for the file list.
std::vector<std::string> FixSitemaps(const ProjectOptions& options, const fs::path& copy, const Workspace& workspace) {
    std::error_code ec;
    std::vector<std::string> named;
    if (!options.topic.empty()) named.push_back(workspace.Fix(options.topic));
    for (const std::string* sitemap : {&options.contents, &options.index}) {
        if (sitemap->empty()) continue;
        const fs::path file = copy / FileKey(workspace.Stored(workspace.Fix(*sitemap)));
        if (fs::is_regular_file(file, ec))
            WriteFile(file, FixContents(ReadFile(file), [&](const std::string& ref) {
                          std::string fixed = workspace.Fix(ref);
                          named.push_back(fixed);
                          return fixed;
                      }));
    }
    return named;
}

// The project: every name in [FILES] and every file-valued option, fixed up and named as the copy has
// it; then, at the end of
// [FILES], every file of the copy that is not listed but that the contents or index file names
// (`named`), or that a listed page links to (a style sheet, a picture, another page, and what those
// pages link to). chmcmd is then started without its own scan for such files: its scan finds the same
// files, but for 21,000 pages it takes longer than the compiling of them.
std::string ListedProject(const std::vector<std::string>& lines, const std::vector<std::string>& named,
                          const fs::path& copy, const Workspace& workspace) {
    std::vector<std::string> projectLines;
    std::set<std::string> listed;
    std::vector<std::string> pages;  // listed HTML pages (as the copy names them), to look for links in
    std::size_t filesEnd = std::string::npos;  // where [FILES] ends: after its last name
    bool inFiles = false;
    for (const auto& original : lines) {
        std::string line = original;
        const std::string trimmed = vb::Trim(line);
        const std::string lower = vb::LCase(trimmed);
        if (!trimmed.empty() && trimmed[0] == '[') {
            inFiles = lower == "[files]";
            if (inFiles) filesEnd = projectLines.size() + 1;
        } else if (inFiles && !trimmed.empty()) {
            line = workspace.Stored(workspace.Fix(trimmed));
            if (listed.insert(FileKey(line)).second && IsHtml(line)) pages.push_back(FileKey(line));
            filesEnd = projectLines.size() + 1;
        } else {
            for (const char* option : {"contents file=", "index file=", "default topic="}) {
                if (lower.rfind(option, 0) == 0) {
                    const std::size_t n = std::string_view(option).size();
                    line = trimmed.substr(0, n) + workspace.Stored(workspace.Fix(vb::Trim(trimmed.substr(n))));
                }
            }
        }
        projectLines.push_back(line);
    }
    std::vector<std::string> added;
    std::set<std::string> looked;  // references already looked up in the copy
    auto add = [&](const std::string& ref) {
        std::string file = PageFile(ref);
        if (file.empty() || listed.count(FileKey(file)) || !looked.insert(FileKey(file)).second) return;
        file = FileKey(workspace.Fix(file));
        if (!workspace.Holds(file)) return;
        file = workspace.Stored(file);
        if (!listed.insert(file).second) return;
        added.push_back(file);
        if (IsHtml(file)) pages.push_back(file);
    };
    for (const std::string& ref : named) add(ref);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const fs::path from = fs::path(pages[i]).parent_path();
        for (const std::string& link : Links(ReadFile(copy / pages[i]))) {
            const std::string file = PageFile(link);
            if (file.empty()) continue;
            const std::string inside = (from / FileKey(file)).lexically_normal().generic_string();
            if (!inside.empty() && inside.rfind("..", 0) != 0) add(inside);
        }
    }
    if (!added.empty()) {
        if (filesEnd == std::string::npos) {
            projectLines.push_back("[FILES]");
            filesEnd = projectLines.size();
        }
        projectLines.insert(projectLines.begin() + static_cast<std::ptrdiff_t>(filesEnd), added.begin(), added.end());
    }
    std::string fixedProject;
    for (std::size_t i = 0; i < projectLines.size(); ++i) {
        fixedProject += projectLines[i];
        if (i + 1 < projectLines.size()) fixedProject += "\r\n";
    }
    return fixedProject;
}

// Runs chmcmd on the copy's project, within the time limit and until asked to end; answers 0 when it
// made a compiled file that is not empty.
int RunChmcmd(const fs::path& copiedProject, const fs::path& output, std::ostream& log, const CompileOptions& options) {
    std::error_code ec;
    fs::remove(output, ec);
    const auto endRequested = [&] { return options.endRequested && options.endRequested(); };
    if (endRequested()) {
        log << "hhc: asked to end before chmcmd started\n";
        return kEnded;
    }
    long pid = 0;
    try {
        os::StartOptions start;
        start.windowStyle = os::vbHide;
        start.workingFolder = copiedProject.parent_path().string();
        start.ownGroup = true;  // ended with whatever it starts
        pid = os::StartProcess({"chmcmd", "--no-html-scan", copiedProject.filename().string()}, start);
    } catch (...) {
        log << "hhc: chmcmd could not be started (Debian package fp-utils)\n";
        return 3;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(0L, options.timeLimitSeconds));
    long status = -1;
    while ((status = os::WaitForProcess(pid, kLookMs)) == -1) {
        if (endRequested()) {
            os::EndProcessGroup(pid, 0);
            log << "hhc: asked to end; chmcmd was ended\n";
            return kEnded;
        }
        if (options.timeLimitSeconds > 0 && std::chrono::steady_clock::now() >= deadline) {
            os::EndProcessGroup(pid, 0);
            log << "hhc: chmcmd did not finish within " << options.timeLimitSeconds << " seconds and was ended\n";
            return kTimedOut;
        }
    }
    if (status != 0 || !fs::is_regular_file(output, ec) || fs::file_size(output, ec) == 0) {
        log << "hhc: chmcmd failed with status " << status << "; no compiled file was made\n";
        return status > 0 ? static_cast<int>(status) : 1;
    }
    return 0;
}

// The compiled file in the project's folder, in one rename: copied beside its place and made durable
// first (os::DurableFile), so a failed copy, or a power cut, leaves the old file as it was.
int PutInPlace(const fs::path& output, const fs::path& folder, std::ostream& log) {
    const fs::path target = folder / output.filename();
    os::DurableFile beside = os::DurableFile::Beside(target.string(), ".part");
    std::string step = "made";
    int error = beside.Error();
    struct ::stat old {};
    os::NotKept lost;
    if (error == 0 && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) error = beside.TakeOver(target.string(), old, lost, step);
    std::ifstream in(output, std::ios::binary);
    if (error == 0 && !in) {
        error = errno ? errno : EIO;
        step = "read";
    }
    char block[64 * 1024];
    while (error == 0 && (in.read(block, sizeof block) || in.gcount() > 0))
        error = beside.Write(std::string_view(block, static_cast<std::size_t>(in.gcount())), step);
    if (error == 0 && in.bad()) {
        error = EIO;
        step = "read";
    }
    if (error == 0) error = beside.PutInPlace(target.string(), step);
    if (error != 0) {
        log << "hhc: cannot put the compiled file in place: " << target.string() << " (" << step << ": " << std::strerror(error)
            << ")\n";
        return 4;
    }
    return 0;
}

}  // namespace

int CompileProject(std::string_view projectPath, std::ostream& log, const CompileOptions& options) {
    std::error_code ec;
    const fs::path project = fs::path(os::ToNativePath(projectPath)).lexically_normal();
    if (!fs::is_regular_file(project, ec)) {
        log << "hhc: cannot open the help project " << project.string() << "\n";
        return 2;
    }
    const fs::path folder = project.parent_path();
    const std::vector<std::string> lines = vb::Split(vb::Replace(ReadFile(project), "\r\n", "\n"), "\n");
    const ProjectOptions projectOptions = ReadOptions(lines);
    if (projectOptions.compiled.empty()) {
        log << "hhc: the help project names no compiled file\n";
        return 2;
    }
    const std::unique_ptr<PrivateFolder> own = PrivateFolder::Make();
    if (!own) {
        log << "hhc: cannot make a work folder\n";
        return 2;
    }
    const fs::path& copy = own->Path();
    // The project's own folder is looked up in one listing (the pages' absolute paths lead into it).
    const Workspace workspace(folder, copy, CopyFiles(folder, copy, *projectOptions.codePage));
    const os::FolderListing listing(folder.string());
    const std::vector<std::string> named = FixSitemaps(projectOptions, copy, workspace);
    const fs::path copiedProject = copy / project.filename();
    if (!WriteFile(copiedProject, ListedProject(lines, named, copy, workspace))) {
        log << "hhc: cannot write the private copy of the help project\n";
        return 2;
    }
    const fs::path output = copy / vb::Replace(projectOptions.compiled, "\\", "/");
    if (const int status = RunChmcmd(copiedProject, output, log, options); status != 0) return status;
    return PutInPlace(output, folder, log);
}

std::string CompilerProgram(std::string_view compilerPath) {
    const std::string path = vb::Trim(compilerPath);
    if (os::PathExists(path)) return path;
    const std::string name = vb::LCase(vb::Mid(path, vb::InStrRev(vb::Replace(path, "/", "\\"), "\\") + 1));
    if (name != "hhc.exe") return path;
    if (const char* own = std::getenv("QORVEXPLIM_HHC"); own && *own) return own;
    // Installed, the stand-in lies beside the platform library; in the build tree, where the build put it.
    const std::string folder = os::PlatformFolder();
    if (!folder.empty() && os::PathExists(folder + "/hhc")) return folder + "/hhc";
    return QP_HHC_PROGRAM;
}

long StartCompiler(std::string_view compilerPath, std::string_view projectPath, long timeLimitSeconds) {
    os::StartOptions start;
    start.windowStyle = os::vbHide;
    start.ownGroup = true;
    if (timeLimitSeconds > 0) start.environment.push_back(std::string(kTimeLimitVariable) + "=" + std::to_string(timeLimitSeconds));
    return os::StartProcess({CompilerProgram(compilerPath), std::string(projectPath)}, start);
}

void EndCompiler(long pid) { os::EndProcessGroup(pid, kEndGraceMs); }

}  // namespace htmlhelp
