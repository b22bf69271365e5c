// The zip control's adapter: archives written with libzip, the files deflated by libdeflate.
#include "platform/zip/ZipEngine.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/vb/Error.h"

namespace vbzip {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The callbacks of one write, as libzip's callbacks see them.
struct Callbacks {
    const std::function<void(double)>& progress;
    const std::function<bool()>& cancel;
    bool cancelled = false;
};

void OnProgress(zip_t*, double share, void* data) { static_cast<Callbacks*>(data)->progress(share); }

int OnCancel(zip_t*, void* data) {
    auto& callbacks = *static_cast<Callbacks*>(data);
    if (!callbacks.cancelled) callbacks.cancelled = callbacks.cancel();
    return callbacks.cancelled ? 1 : 0;
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

// Files up to this size are deflated whole in memory by libdeflate, which takes half the time of zlib's
// deflate at the same level and gives a stream a little smaller; a larger file is left to libzip, which
// deflates it with zlib as it streams, so that no file is ever held whole.
constexpr off_t kDeflatedWhole = 64 << 20;

// The bits 1 and 2 of an entry's general purpose flags: how hard it was deflated, as libzip's own
// deflate sets them for the level (maximum for 8 and 9, super fast for 1 and 2, else normal).
zip_uint16_t DeflateFlags(long level) { return level < 3 ? 4 : level > 7 ? 2 : 0; }

// One file as a libzip source of deflated data: read whole, its CRC taken and deflated when libzip
// opens it, and handed over with its CRC so that libzip copies it as it is. The metadata are those
// libzip's own file source gives (size, modification time, the file's mode as a Unix file, as the
// control's stat() found them), so the entry differs from libzip's own only in the deflated bytes.
class DeflatedFile {
public:
    DeflatedFile(std::string path, const struct stat& info, long level, libdeflate_compressor* compressor)
        : path_(std::move(path)), info_(info), level_(level), compressor_(compressor) {
        zip_error_init(&error_);
    }
    ~DeflatedFile() { zip_error_fini(&error_); }
    DeflatedFile(const DeflatedFile&) = delete;
    DeflatedFile& operator=(const DeflatedFile&) = delete;

    static zip_int64_t Call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        auto* file = static_cast<DeflatedFile*>(self);
        if (command == ZIP_SOURCE_FREE) {
            delete file;
            return 0;
        }
        return file->Do(data, length, command);
    }

private:
    zip_int64_t Do(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            case ZIP_SOURCE_OPEN:
                return Load() ? 0 : -1;
            case ZIP_SOURCE_READ: {
                const std::size_t n = std::min<std::size_t>(length, size_ - at_);
                std::memcpy(data, deflated_.get() + at_, n);
                at_ += n;
                return static_cast<zip_int64_t>(n);
            }
            case ZIP_SOURCE_CLOSE:
                deflated_.reset();
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
                if (!st) return -1;
                zip_stat_init(st);
                st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD;
                st->size = static_cast<zip_uint64_t>(info_.st_size);
                st->mtime = info_.st_mtime;
                st->comp_method = ZIP_CM_DEFLATE;
                if (loaded_) {
                    st->valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
                    st->crc = crc_;
                    st->comp_size = size_;
                }
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
                auto* attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &error_);
                if (!attributes) return -1;
                attributes->valid = ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES |
                                    ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
                attributes->host_system = ZIP_OPSYS_UNIX;
                attributes->external_file_attributes = (static_cast<zip_uint32_t>(info_.st_mode) & 0xffff) << 16;
                attributes->version_needed = 20;
                attributes->general_purpose_bit_flags = DeflateFlags(level_);
                attributes->general_purpose_bit_mask = 0x0006;
                return sizeof(zip_file_attributes_t);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&error_, data, length);
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                      ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS,
                                                      ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
            default:
                zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }

    // Reads the file whole and deflates it; false with libzip's error set when it cannot be read. The
    // buffers are not cleared first: every byte used is written by the read or the deflate.
    bool Load() {
        at_ = 0;
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            zip_error_set(&error_, ZIP_ER_OPEN, errno);
            return false;
        }
        // Room for one byte more than the size it had: a read that leaves room over has reached the end,
        // without one more read to see it; a file that grew since fills the room and is read on.
        std::size_t room = static_cast<std::size_t>(info_.st_size) + 1;
        auto bytes = std::make_unique_for_overwrite<unsigned char[]>(room);
        std::size_t got = 0;
        for (;;) {
            if (got == room) {
                auto more = std::make_unique_for_overwrite<unsigned char[]>(room + 64 * 1024);
                std::memcpy(more.get(), bytes.get(), got);
                bytes = std::move(more);
                room += 64 * 1024;
            }
            const ssize_t n = ::read(fd, bytes.get() + got, room - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                zip_error_set(&error_, ZIP_ER_READ, errno);
                ::close(fd);
                return false;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
            if (got >= static_cast<std::size_t>(info_.st_size) && got < room) break;
        }
        ::close(fd);
        info_.st_size = static_cast<off_t>(got);
        crc_ = libdeflate_crc32(0, bytes.get(), got);
        const std::size_t bound = libdeflate_deflate_compress_bound(compressor_, got);
        deflated_ = std::make_unique_for_overwrite<unsigned char[]>(bound);
        size_ = libdeflate_deflate_compress(compressor_, bytes.get(), got, deflated_.get(), bound);
        loaded_ = true;
        return true;
    }

    std::string path_;
    struct stat info_;
    long level_;
    libdeflate_compressor* compressor_;
    zip_error_t error_;
    std::unique_ptr<unsigned char[]> deflated_;
    std::size_t at_ = 0;
    std::size_t size_ = 0;
    zip_uint32_t crc_ = 0;
    bool loaded_ = false;
};

// The source of one entry: the deflated file, or libzip's file source for a file stored or too large.
zip_source_t* SourceOf(zip_t* archive, const ArchiveEntry& entry, long level, libdeflate_compressor* compressor) {
    if (compressor && S_ISREG(entry.info.st_mode) && entry.info.st_size <= kDeflatedWhole) {
        auto file = std::make_unique<DeflatedFile>(entry.source, entry.info, level, compressor);
        zip_source_t* source = zip_source_function(archive, DeflatedFile::Call, file.get());
        if (source) file.release();
        return source;
    }
    return zip_source_file(archive, entry.source.c_str(), 0, -1);
}

[[noreturn]] void RaiseWriteFailure(zip_t* archive) {
    vb::Raise(75, {}, std::string("The archive could not be written: ") + zip_strerror(archive));
}

bool Write(const std::string& path, const std::vector<ArchiveEntry>& entries, long level,
           const std::function<void(double)>& progress, const std::function<bool()>& cancel) {
    int error = 0;
    Archive archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &error));
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        vb::Raise(75, {}, "The archive could not be written: " + text);
    }
    // One compressor for every file: it holds some megabytes of tables.
    Compressor compressor(level == 0 ? nullptr : libdeflate_alloc_compressor(static_cast<int>(level)));
    for (const auto& entry : entries) {
        zip_source_t* source = SourceOf(archive.get(), entry, level, compressor.get());
        if (!source) RaiseWriteFailure(archive.get());
        const zip_int64_t index = zip_file_add(archive.get(), entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            RaiseWriteFailure(archive.get());
        }
        const zip_int32_t method = level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), method,
                                     static_cast<zip_uint32_t>(level)) != 0)
            RaiseWriteFailure(archive.get());
    }
    Callbacks callbacks{progress, cancel};
    zip_register_progress_callback_with_state(archive.get(), 0.01, OnProgress, nullptr, &callbacks);
    zip_register_cancel_callback_with_state(archive.get(), OnCancel, nullptr, &callbacks);
    progress(0);
    // libzip writes beside the path and renames onto it; a failure leaves neither behind.
    if (zip_close(archive.get()) != 0) {
        if (callbacks.cancelled) return false;
        RaiseWriteFailure(archive.get());
    }
    archive.release();
    return true;
}

constexpr ZipEngine kEngine{Write};

}  // namespace

}  // namespace vbzip

extern "C" __attribute__((visibility("default"))) const void* QorvexPlimZipEngine() { return &vbzip::kEngine; }
