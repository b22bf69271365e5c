// What the zip control asks of its adapter library (libqorvexplim-zip.so, on libzip), which it opens when
// it first writes an archive. Only the control includes this.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace vbzip {

// One file of an archive: the file read (a path of this machine), its name in the archive, what stat()
// said of it when the control checked it (its size, time and mode go into the entry), and whether the
// name is UTF-8 (the entry then says so) or bytes of no known encoding (stored as they are).
struct ArchiveEntry {
    std::string source;
    std::string name;
    struct stat info {};
    bool utf8 = true;
};

struct ZipEngine {
    // Writes a new archive at `path`, which must not exist yet, holding the entries in their order at the
    // level (0 stores, 1 to 9 deflate). While it writes it reports the share done (0 first, then rising to
    // 1) and asks `cancel` whether to stop. Answers false when `cancel` stopped it; raises 75 with
    // libzip's reason when it fails. Either way nothing is left at `path`.
    bool (*Write)(const std::string& path, const std::vector<ArchiveEntry>& entries, long level,
                  const std::function<void(double share)>& progress, const std::function<bool()>& cancel);
};

inline constexpr const char* kZipEngineEntry = "QorvexPlimZipEngine";

}  // namespace vbzip
