// The zip control the project backup drives: an archive path, one call that writes the archive from a
// list of files, and a progress event in percent. Written over libzip.
//
// What a caller can rely on:
//   - After SetZipFile and AddFiles the archive at that path holds every listed file once, under its
//     entry name (EntryName), compressed at the level given: 0 stores, 1 to 9 deflate (9 strongest).
//     The name keeps the bytes of the path as listed (the disk's own names): UTF-8 ones with the
//     archive's UTF-8 flag, any other bytes as they are.
//   - The archive is built beside its target under a temporary name, flushed, and only then renamed over
//     the target. Any failure removes the temporary file and leaves an older archive as it was. An older
//     archive that is read-only is not replaced (70 "Permission denied").
//   - Progress reports 0 first and 100 last, rising in between; the text names the step.
//   - Failures are raised as errors: 76 when the archive's folder is missing, 53 naming a listed file
//     that is missing, 5 for two files with one entry name or arguments out of range, 75 for a failure
//     while writing (with libzip's reason).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vbzip {

class ZipControl {
public:
    // Raises 339 when the control is not registered (only ever by the fault of the tests below).
    ZipControl();

    // The archive to write (a Windows path or one of this machine).
    const std::string& ZipFile() const { return zipFile_; }
    void SetZipFile(std::string path) { zipFile_ = std::move(path); }

    // Writes the archive from the files. `action` 1 builds a new archive (the only action); `recurse`
    // and `encrypt` must be false (folders are listed by the caller, passwords are not offered); `level`
    // 0 to 9. Raises 48 when the compression libraries cannot be loaded (only by the fault below).
    void AddFiles(const std::vector<std::string>& files, long action, bool storePaths, bool recurse, bool encrypt,
                  long level);

    // percent 0..100, text naming the step.
    std::function<void(short percent, const std::string& text)> Progress;

private:
    std::string zipFile_;
};

// The name a file gets in the archive: with paths, the file's path with "/" between its parts, without
// drive and leading separator, "." and ".." resolved (a ".." above the root is dropped, so an entry can
// never lead out of the folder it is unpacked in); without paths, its bare name.
std::string EntryName(std::string_view path, bool storePaths);

namespace testing {
enum class Fault {
    None,
    NotRegistered,     // the constructor raises 339
    LibrariesMissing,  // AddFiles raises 48 before it writes anything
    WriteFails,        // AddFiles fails (61 "Disk full") after part of the archive is written
};
// Installs a fault for every control until it is set back to None.
void SetFault(Fault fault);
}  // namespace testing

}  // namespace vbzip
