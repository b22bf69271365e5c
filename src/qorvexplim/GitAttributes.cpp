#include "qorvexplim/GitAttributes.h"

#include <fnmatch.h>

#include <filesystem>
#include <sstream>

#include "platform/os/FileRead.h"

namespace qorvexplim {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxAttributesSize = std::size_t{1} << 20;

// Whether a line of an attributes file in `base` (the repository's folder it lies in, relative to the
// project's folder as "../.." or "" or "Sub") gives working-tree-encoding to one of the files.
bool Converts(const std::string& attributes, const fs::path& fromProject, const std::vector<std::string>& files) {
    std::istringstream lines(attributes);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line.substr(first));
        std::string pattern, word;
        words >> pattern;
        bool encoding = false;
        while (words >> word) encoding = encoding || (word.rfind("working-tree-encoding=", 0) == 0);
        if (!encoding) continue;
        for (const auto& file : files) {
            // a pattern without a slash matches the name at any depth; one with a slash, the path from
            // the attributes file's folder
            const fs::path path = (fromProject / file).lexically_normal();
            const std::string name = path.filename().string();
            const std::string rooted = pattern.front() == '/' ? pattern.substr(1) : pattern;
            const bool matched = pattern.find('/') == std::string::npos
                                     ? fnmatch(pattern.c_str(), name.c_str(), 0) == 0
                                     : fnmatch(rooted.c_str(), path.generic_string().c_str(), FNM_PATHNAME) == 0;
            if (matched) return true;
        }
    }
    return false;
}

}  // namespace

std::string RepositoryConverting(const std::string& folder, const std::vector<std::string>& files) {
    std::error_code ec;
    const fs::path start = fs::weakly_canonical(folder, ec);
    if (ec) return {};
    // the folders from the project's up to the repository's top, which holds .git
    std::vector<fs::path> chain;
    fs::path top;
    for (fs::path at = start;; at = at.parent_path()) {
        chain.push_back(at);
        if (fs::exists(at / ".git", ec)) {
            top = at;
            break;
        }
        if (at == at.parent_path()) return {};
    }
    std::vector<fs::path> attributes;
    for (const auto& at : chain) attributes.push_back(at / ".gitattributes");
    if (fs::is_directory(top / ".git", ec)) attributes.push_back(top / ".git" / "info" / "attributes");
    for (const auto& file : attributes) {
        std::string text;
        if (os::ReadRegularFile(file.string(), kMaxAttributesSize, text)) continue;
        const fs::path base = file.parent_path().filename() == "info" ? top : file.parent_path();
        if (Converts(text, start.lexically_relative(base), files)) return top.string();
    }
    return {};
}

}  // namespace qorvexplim
