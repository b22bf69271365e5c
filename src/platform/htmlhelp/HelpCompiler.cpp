#include "platform/htmlhelp/HelpCompiler.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/os/FileSystem.h"
#include "platform/os/Process.h"
#include "platform/os/System.h"
#include "platform/vb/Strings.h"

namespace fs = std::filesystem;

namespace htmlhelp {

namespace {

// How long chmcmd may take before the stand-in gives up on it.
constexpr long kChmcmdTimeoutMs = 10 * 60 * 1000;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

bool IsAbsoluteReference(std::string_view ref) {
    return !ref.empty() && (ref[0] == '/' || ref[0] == '\\' || (ref.size() > 1 && ref[1] == ':'));
}

// The private copy of the help project's folder.
class Workspace {
public:
    Workspace(fs::path folder, fs::path copy) : folder_(std::move(folder)), copy_(std::move(copy)) {}

    // The reference as chmcmd can follow it in the copy: relative when it lies in the project's folder,
    // and spelt as the file is on disk when it differs from it only in letter case.
    std::string Fix(const std::string& ref) {
        std::string relative = ref;
        if (IsAbsoluteReference(ref)) {
            const fs::path native = fs::path(os::ToNativePath(ref)).lexically_normal();
            const fs::path inside = native.lexically_relative(folder_);
            if (inside.empty() || *inside.begin() == "..") return ref;  // outside: left as it is
            relative = inside.generic_string();
        }
        const fs::path written = copy_ / vb::Replace(relative, "\\", "/");
        std::error_code ec;
        if (!fs::exists(written, ec)) {
            // ToNativePath takes an entry that differs only in case.
            const fs::path found = fs::path(os::ToNativePath(written.string())).lexically_normal();
            if (fs::is_regular_file(found, ec)) {
                const fs::path actual = found.lexically_relative(copy_);
                if (!actual.empty() && *actual.begin() != "..") return actual.generic_string();
            }
        }
        return relative;
    }

private:
    fs::path folder_, copy_;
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

}  // namespace

int CompileProject(std::string_view projectPath, std::ostream& log) {
    std::error_code ec;
    const fs::path project = fs::path(os::ToNativePath(projectPath)).lexically_normal();
    if (!fs::is_regular_file(project, ec)) {
        log << "hhc: cannot open the help project " << project.string() << "\n";
        return 2;
    }
    const fs::path folder = project.parent_path();
    const std::string hhp = ReadFile(project);

    std::string compiled, contents;
    std::vector<std::string> lines = vb::Split(vb::Replace(hhp, "\r\n", "\n"), "\n");
    for (const auto& line : lines) {
        const std::string lower = vb::LCase(line);
        if (lower.rfind("compiled file=", 0) == 0) compiled = vb::Trim(line.substr(14));
        if (lower.rfind("contents file=", 0) == 0) contents = vb::Trim(line.substr(14));
    }
    if (compiled.empty()) {
        log << "hhc: the help project names no compiled file\n";
        return 2;
    }

    std::string pattern = (fs::temp_directory_path() / "qp_hhc_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        log << "hhc: cannot make a work folder\n";
        return 2;
    }
    const fs::path copy = pattern;
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code e;
            fs::remove_all(dir, e);
        }
    } cleanup{copy};

    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (fs::symlink_status(it->path(), e2).type() == fs::file_type::regular)
            fs::copy_file(it->path(), copy / it->path().filename(), e2);
    }

    Workspace workspace(folder, copy);
    // The project: every name in [FILES] and every file-valued option, fixed up.
    std::string fixedProject;
    bool inFiles = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        const std::string trimmed = vb::Trim(line);
        const std::string lower = vb::LCase(trimmed);
        if (!trimmed.empty() && trimmed[0] == '[') {
            inFiles = lower == "[files]";
        } else if (inFiles && !trimmed.empty()) {
            line = workspace.Fix(trimmed);
        } else {
            for (const char* option : {"contents file=", "index file=", "default topic="}) {
                if (lower.rfind(option, 0) == 0) {
                    const std::size_t n = std::string_view(option).size();
                    line = trimmed.substr(0, n) + workspace.Fix(vb::Trim(trimmed.substr(n)));
                }
            }
        }
        fixedProject += line;
        if (i + 1 < lines.size()) fixedProject += "\r\n";
    }
    const fs::path copiedProject = copy / project.filename();
    if (!WriteFile(copiedProject, fixedProject)) {
        log << "hhc: cannot write the private copy of the help project\n";
        return 2;
    }
    if (!contents.empty()) {
        const fs::path hhc = copy / vb::Replace(workspace.Fix(contents), "\\", "/");
        if (fs::is_regular_file(hhc, ec))
            WriteFile(hhc, FixContents(ReadFile(hhc), [&](const std::string& ref) { return workspace.Fix(ref); }));
    }

    const fs::path output = copy / vb::Replace(compiled, "\\", "/");
    fs::remove(output, ec);
    long status = -1;
    try {
        const long pid = os::StartProcess({"chmcmd", copiedProject.filename().string()}, os::vbHide, copy.string());
        status = os::WaitForProcess(pid, kChmcmdTimeoutMs);
        if (status == -1) os::TerminateProcess(pid);
    } catch (...) {
        log << "hhc: chmcmd could not be started (Debian package fp-utils)\n";
        return 3;
    }
    if (status != 0 || !fs::is_regular_file(output, ec) || fs::file_size(output, ec) == 0) {
        log << "hhc: chmcmd failed with status " << status << "; no compiled file was made\n";
        return status > 0 ? static_cast<int>(status) : 1;
    }
    const fs::path target = folder / output.filename();
    const fs::path beside = folder / ("." + output.filename().string() + ".part");
    fs::copy_file(output, beside, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(beside, target, ec);
    if (ec) {
        fs::remove(beside, ec);
        log << "hhc: cannot put the compiled file in place: " << target.string() << "\n";
        return 4;
    }
    return 0;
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

long StartCompiler(std::string_view compilerPath, std::string_view projectPath) {
    return os::StartProcess({CompilerProgram(compilerPath), std::string(projectPath)}, os::vbHide);
}

}  // namespace htmlhelp
