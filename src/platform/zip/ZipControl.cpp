#include "platform/zip/ZipControl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/os/Adapter.h"
#include "platform/os/DurableFile.h"
#include "platform/os/FileSystem.h"
#include "platform/os/System.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/zip/ZipEngine.h"

namespace vbzip {

namespace fs = std::filesystem;

namespace {

testing::Fault& CurrentFault() {
    static testing::Fault fault = testing::Fault::None;
    return fault;
}

constexpr const char* kAddingFiles = "Adding Files";

// What the progress and cancel calls need while the archive is written.
struct WriteState {
    ZipControl* control = nullptr;
    short reported = -1;
    bool failAfterStart = false;
};

void Report(WriteState& state, short percent) {
    if (percent <= state.reported) return;
    state.reported = percent;
    if (state.control->Progress) state.control->Progress(percent, kAddingFiles);
}

// A name in the folder that nothing holds yet, for the archive being built.
fs::path TemporaryBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
        fs::path candidate = target.parent_path() / ("." + target.filename().string() + ".qpzip-" +
                                                     std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

}  // namespace

namespace testing {
void SetFault(Fault fault) { CurrentFault() = fault; }
}  // namespace testing

ZipControl::ZipControl() {
    if (CurrentFault() == testing::Fault::NotRegistered) vb::Raise(339);
}

std::string EntryName(std::string_view path, bool storePaths) {
    std::string text(path);
    for (char& c : text)
        if (c == '\\') c = '/';
    if (!storePaths) {
        const auto slash = text.rfind('/');
        return slash == std::string::npos ? text : text.substr(slash + 1);
    }
    if (text.size() >= 2 && text[1] == ':') text.erase(0, 2);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string name;
    for (const auto& part : parts) name += (name.empty() ? "" : "/") + part;
    return name;
}

void ZipControl::AddFiles(const std::vector<std::string>& files, long action, bool storePaths, bool recurse,
                          bool encrypt, long level) {
    if (action != 1 || recurse || encrypt || level < 0 || level > 9) vb::Raise(5);
    if (CurrentFault() == testing::Fault::LibrariesMissing) vb::Raise(48, {}, "Error in loading DLL");
    if (files.empty()) return;

    const fs::path target = os::ToNativePath(zipFile_);
    std::error_code ec;
    if (target.filename().empty() || !fs::is_directory(target.parent_path(), ec)) vb::Raise(76);
    const auto existing = fs::symlink_status(target, ec);
    const bool replaces = fs::exists(existing);
    if (replaces) {
        if (!fs::is_regular_file(existing)) vb::Raise(75, {}, os::ToWindowsPath(target) + " is not a file");
        if (os::GetAttr(zipFile_) & os::vbReadOnly) vb::Raise(70);
    }

    // Every entry is checked before anything is written.
    std::vector<ArchiveEntry> entries;
    std::map<std::string, std::string> seen;  // upper-cased entry name -> the file that took it
    for (const auto& file : files) {
        const fs::path source = os::ToNativePath(file);
        // The entry is named as the disk names the file, in UTF-8 (with the archive's UTF-8 flag, as the
        // zip format has readers take it): a name of other bytes, a file named in the project's code
        // page, goes in as what that code page reads it as.
        std::string name = EntryName(file, storePaths);
        if (!vb::IsUtf8(name)) name = vb::CodePage::Ansi().ToUtf8(name);
        if (name.empty()) vb::Raise(5, {}, "No name in the archive for " + file);
        struct stat info {};
        if (::stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) vb::Raise(53, {}, "File not found: " + file);
        const auto [it, fresh] = seen.emplace(vb::UCase(name), file);
        if (!fresh) vb::Raise(5, {}, "Two files would have one name in the archive: " + it->second + " and " + file);
        entries.push_back({source.string(), name, info, true});
    }
    const auto& engine = os::Adapter<ZipEngine>("zip", kZipEngineEntry);
    // The compressor of each file takes and gives back some 300 KB.
    os::KeepHeap();

    const fs::path temporary = TemporaryBeside(target);
    WriteState state;
    state.control = this;
    state.failAfterStart = CurrentFault() == testing::Fault::WriteFails;
    const auto progress = [&](double share) {
        Report(state, static_cast<short>(std::clamp(std::floor(share * 100), 0.0, 100.0)));
    };
    const auto cancel = [&] { return state.failAfterStart && state.reported > 0; };
    try {
        if (!engine.Write(temporary.string(), entries, level, progress, cancel)) vb::Raise(61);
        if (replaces) fs::permissions(temporary, fs::status(target).permissions(), ec);
        // made durable, renamed over the old archive, the folder made durable (os::PutInPlace)
        std::string step;
        if (const int error = os::PutInPlace(temporary.string(), target.string(), step)) {
            if (step == "renamed")
                vb::Raise(75, {}, "The archive could not replace " + os::ToWindowsPath(target) + ": " + std::strerror(error));
            vb::Raise(75, {}, "Could not flush " + os::ToWindowsPath(step.starts_with("made durable") ? target.parent_path() : temporary) +
                                  ": " + std::strerror(error));
        }
    } catch (...) {
        fs::remove(temporary, ec);
        throw;
    }
    Report(state, 100);
}

}  // namespace vbzip
