// The build by-products deleted at shutdown, and the numbering of new components.
#include <filesystem>
#include <limits>
#include <system_error>

#include "host/modConnectLaunchers.h"
#include "host/modConnectNames.h"
#include "platform/os/FileSystem.h"
#include "platform/vb/Error.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/Globals.h"

namespace modConnect {
namespace {

// Deletes the by-product beside the build file; a missing file is passed over. Only a regular file
// whose name ends exactly in the ending counts (the file system would match another letter case).
void DeleteByProduct(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return;
    os::Kill(file.string());
}

}  // namespace

void DeleteExpLibFiles() {
    vb::Quietly([] {
        const auto& vbe = globals::VBEInstance;
        if (!vbe) return;
        for (const auto& project : *vbe->VBProjects()) {
            const std::filesystem::path build = os::ToNativePath(project->BuildFileName());
            // Only an absolute build file name with a folder and a base name (the text before the last
            // dot of its name) has by-products.
            const std::string name = build.filename().string();
            const auto dot = name.rfind('.');
            if (!build.is_absolute() || build.parent_path().empty() || dot == std::string::npos || dot == 0)
                continue;
            const auto base = build.parent_path() / name.substr(0, dot);
            for (const char* ending : {".exp", ".lib"}) {
                try {
                    DeleteByProduct(std::filesystem::path(base.string() + ending));
                } catch (const vb::Error& e) {
                    if (e.Number != 53) throw;  // a missing file is passed over; anything else ends the pass
                }
            }
        }
    });
}

std::int32_t GetComponentCount(std::string_view text) {
    return vb::PassedOn("modConnect", "GetComponentCount", [&] {
        const auto& vbe = globals::VBEInstance;
        if (!vbe || !vbe->ActiveVBProject()) vb::Raise(91);
        const std::string stem = StripNumericsAtEndOfString(text);
        std::int64_t highest = 0;
        for (const auto& component : *vbe->ActiveVBProject()->VBComponents()) {
            const std::string& name = component->Name();
            const std::string nameStem = StripNumericsAtEndOfString(name);
            if (nameStem != stem) continue;
            std::int64_t number = 0;
            for (char c : std::string_view(name).substr(nameStem.size())) {
                number = number * 10 + (c - '0');
                if (number > std::numeric_limits<std::int32_t>::max()) vb::Raise(6);  // Overflow
            }
            if (number > highest) highest = number;
        }
        return static_cast<std::int32_t>(highest);
    });
}

}  // namespace modConnect
