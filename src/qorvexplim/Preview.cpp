#include "qorvexplim/Preview.h"

#include <filesystem>
#include <iostream>
#include <vector>

#include "qorvexplim/Changes.h"
#include "qorvexplim/GitAttributes.h"
#include "qorvexplim/UnifiedDiff.h"
#include "platform/os/CanonicalPaths.h"
#include "steps/Output.h"

namespace qorvexplim {
namespace {

// The path relative to the folder, with '/', and with ".." parts for a file outside it: the name that
// patch -p1 or git apply, run in the folder, resolves to the file (links resolved on both sides, as the
// system resolves ".." after a link). The folder is resolved once for every file of the patch.
class PatchNames {
public:
    explicit PatchNames(const std::filesystem::path& folder) : folder_(paths_.Of(folder, folderEc_)) {}
    std::string Of(const std::string& path) {
        std::error_code ec;
        const auto rel = paths_.Of(path, ec).lexically_relative(folder_);
        if (ec || folderEc_ || rel.empty()) return Shown(path, &paths_);
        return rel.generic_string();
    }

private:
    os::CanonicalPaths paths_;
    std::error_code folderEc_;
    std::filesystem::path folder_;
};

}  // namespace

std::size_t PrintPatch(const vbide::VBE& vbe, const std::string& firstProject, const steps::Printer& printer,
                       bool summary, std::ostream& out) {
    // The bytes as they would be saved (no conversion for the terminal). Each file's texts are let go once
    // its diff is made, and the patch is written in large pieces rather than in the stream buffer's.
    const std::filesystem::path folder = std::filesystem::absolute(firstProject).parent_path();
    PatchNames names(folder);
    constexpr std::size_t kPiece = 1 << 16;
    std::string patch;
    patch.reserve(2 * kPiece);
    bool binary = false;
    std::size_t count = 0;
    std::vector<std::string> named;
    ForEachChange(vbe, [&](const Change& c) {
        named.push_back(names.Of(c.path));
        patch += UnifiedDiff(c.before, c.after, named.back(), c.created);
        binary = binary || LooksBinary(c.before) || LooksBinary(c.after);
        ++count;
        if (patch.size() >= kPiece) {
            out.write(patch.data(), static_cast<std::streamsize>(patch.size()));
            patch.clear();
        }
    });
    out.write(patch.data(), static_cast<std::streamsize>(patch.size())) << std::flush;
    if (const std::string repository = named.empty() ? "" : RepositoryConverting(folder.string(), named); !repository.empty())
        printer.NoteAsIs("--dry-run: the project lies in the git repository " + repository +
                        ", whose attributes convert these files (working-tree-encoding): git apply there refuses the "
                        "patch; apply it with patch -p1 in " + Shown(folder.string()) +
                        ", or with git apply run outside the repository");
    if (binary)
        printer.Note("--dry-run: the patch holds binary changes (git binary patches) that patch(1) cannot apply; "
                    "apply it with git apply");
    if (summary)
        printer.Summary(count == 0 ? "--dry-run: nothing would change"
                           : "--dry-run: " + std::to_string(count) + " file(s) would change; nothing saved");
    return count;
}

}  // namespace qorvexplim
