#include "platform/zip/ZipControl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/os/FileSystem.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace vbzip {

namespace fs = std::filesystem;

namespace {

testing::Fault& CurrentFault() {
    static testing::Fault fault = testing::Fault::None;
    return fault;
}

constexpr const char* kAddingFiles = "Adding Files";

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// What the libzip callbacks need while the archive is written.
struct WriteState {
    ZipControl* control = nullptr;
    short reported = -1;
    bool failAfterStart = false;
    bool cancelled = false;
};

void Report(WriteState& state, short percent) {
    if (percent <= state.reported) return;
    state.reported = percent;
    if (state.control->Progress) state.control->Progress(percent, kAddingFiles);
}

void OnProgress(zip_t*, double progress, void* data) {
    auto& state = *static_cast<WriteState*>(data);
    Report(state, static_cast<short>(std::clamp(std::floor(progress * 100), 0.0, 100.0)));
}

int OnCancel(zip_t*, void* data) {
    auto& state = *static_cast<WriteState*>(data);
    if (state.failAfterStart && state.reported > 0) state.cancelled = true;
    return state.cancelled ? 1 : 0;
}

// Flushes a file or folder to the disk; a failure is raised as 75 naming it.
void Sync(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) vb::Raise(75, {}, "Could not flush " + os::ToWindowsPath(path));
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

[[noreturn]] void RaiseWriteFailure(zip_t* archive) {
    vb::Raise(75, {}, std::string("The archive could not be written: ") + zip_strerror(archive));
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
    struct Entry {
        fs::path source;
        std::string name;
    };
    std::vector<Entry> entries;
    std::map<std::string, std::string> seen;  // upper-cased entry name -> the file that took it
    for (const auto& file : files) {
        Entry entry{os::ToNativePath(file), EntryName(file, storePaths)};
        if (entry.name.empty()) vb::Raise(5, {}, "No name in the archive for " + file);
        if (!fs::is_regular_file(entry.source, ec)) vb::Raise(53, {}, "File not found: " + file);
        const auto [it, fresh] = seen.emplace(vb::UCase(entry.name), file);
        if (!fresh) vb::Raise(5, {}, "Two files would have one name in the archive: " + it->second + " and " + file);
        entries.push_back(std::move(entry));
    }

    const fs::path temporary = TemporaryBeside(target);
    int error = 0;
    Archive archive(zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &error));
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        vb::Raise(75, {}, "The archive could not be written: " + text);
    }
    WriteState state;
    state.control = this;
    state.failAfterStart = CurrentFault() == testing::Fault::WriteFails;
    try {
        for (const auto& entry : entries) {
            zip_source_t* source = zip_source_file(archive.get(), entry.source.c_str(), 0, -1);
            if (!source) RaiseWriteFailure(archive.get());
            const std::string name = vb::ToUtf8(entry.name);
            const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                zip_source_free(source);
                RaiseWriteFailure(archive.get());
            }
            const zip_int32_t method = level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
            if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), method,
                                      static_cast<zip_uint32_t>(level)) != 0)
                RaiseWriteFailure(archive.get());
        }
        zip_register_progress_callback_with_state(archive.get(), 0.01, OnProgress, nullptr, &state);
        zip_register_cancel_callback_with_state(archive.get(), OnCancel, nullptr, &state);
        Report(state, 0);
        // libzip writes beside the temporary and renames onto it; a failure leaves neither behind.
        if (zip_close(archive.get()) != 0) {
            if (state.cancelled) vb::Raise(61);
            RaiseWriteFailure(archive.get());
        }
        archive.release();
        if (replaces) fs::permissions(temporary, fs::status(target).permissions(), ec);
        Sync(temporary, O_RDONLY);
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            vb::Raise(75, {}, "The archive could not replace " + os::ToWindowsPath(target));
        Sync(target.parent_path(), O_RDONLY | O_DIRECTORY);
    } catch (...) {
        archive.reset();
        fs::remove(temporary, ec);
        throw;
    }
    Report(state, 100);
}

}  // namespace vbzip
