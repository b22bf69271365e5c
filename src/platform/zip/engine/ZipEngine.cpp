// The zip control's adapter: archives written with libzip, the files deflated by libdeflate.
#include "platform/zip/ZipEngine.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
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

// libzip's callback for a source of ours: FREE ends it, every other command is its own.
template <class Source>
zip_int64_t Dispatch(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<Source*>(self);
    if (command == ZIP_SOURCE_FREE) {
        delete source;
        return 0;
    }
    return source->Do(data, length, command);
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

private:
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
        zip_source_t* source = zip_source_function(archive, Dispatch<DeflatedFile>, file.get());
        if (source) file.release();
        return source;
    }
    return zip_source_file(archive, entry.source.c_str(), 0, -1);
}

// The archive's own file as libzip writes it, for a new archive. libzip writes each entry's header, its
// data, then goes back to write the header again with the sizes and CRC, and on; through its file
// source every such step is a system call of its own (a seek, a write, and the buffer read back from
// the disk after each seek). Here the bytes are kept in memory a megabyte at a time and written out in
// one call: a header written again while it is still in memory costs nothing, one written out already
// is written in place.
class ArchiveFile {
public:
    explicit ArchiveFile(std::string path) : path_(std::move(path)) { zip_error_init(&error_); }
    ~ArchiveFile() {
        if (fd_ >= 0) Discard();  // not committed: nothing is left at the path
        zip_error_fini(&error_);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    zip_int64_t Do(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            case ZIP_SOURCE_STAT:
                // there is no archive yet: libzip makes a new one
                return Fail(ZIP_ER_READ, ENOENT);
            case ZIP_SOURCE_BEGIN_WRITE:
                fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                if (fd_ < 0) return Fail(ZIP_ER_TMPOPEN, errno);
                at_ = end_ = base_ = 0;
                pending_.clear();
                return 0;
            case ZIP_SOURCE_WRITE:
                return Write(static_cast<const unsigned char*>(data), static_cast<std::size_t>(length));
            case ZIP_SOURCE_SEEK_WRITE: {
                const zip_int64_t to = zip_source_seek_compute_offset(at_, end_, data, length, &error_);
                if (to < 0) return -1;
                at_ = static_cast<zip_uint64_t>(to);
                return 0;
            }
            case ZIP_SOURCE_TELL_WRITE:
                return static_cast<zip_int64_t>(at_);
            case ZIP_SOURCE_COMMIT_WRITE: {
                if (!Flush()) return -1;
                const int fd = std::exchange(fd_, -1);
                if (::close(fd) != 0) {
                    const int error = errno;
                    ::unlink(path_.c_str());
                    return Fail(ZIP_ER_WRITE, error);
                }
                return 0;
            }
            case ZIP_SOURCE_ROLLBACK_WRITE:
                if (fd_ >= 0) Discard();
                return 0;
            case ZIP_SOURCE_REMOVE:
                if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return Fail(ZIP_ER_REMOVE, errno);
                return 0;
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&error_, data, length);
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(
                    ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                    ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                    ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
                    ZIP_SOURCE_REMOVE, -1);
            default:
                // reading: a new archive has nothing to read
                return Fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;

    zip_int64_t Fail(int zipError, int systemError) {
        zip_error_set(&error_, zipError, systemError);
        return -1;
    }

    // The bytes at the write position: into the bytes held when they continue or overwrite them, else
    // after the held bytes are written out.
    zip_int64_t Write(const unsigned char* data, std::size_t length) {
        if (at_ < base_ || at_ > base_ + pending_.size()) {
            if (!Flush()) return -1;
            base_ = at_;
        }
        const std::size_t offset = static_cast<std::size_t>(at_ - base_);
        if (offset + length > pending_.size()) pending_.resize(offset + length);
        std::memcpy(pending_.data() + offset, data, length);
        at_ += length;
        end_ = std::max(end_, at_);
        if (pending_.size() >= kChunk && at_ == base_ + pending_.size()) {
            if (!Flush()) return -1;
            base_ = at_;
        }
        return static_cast<zip_int64_t>(length);
    }

    bool Flush() {
        std::size_t done = 0;
        while (done < pending_.size()) {
            const ssize_t n = ::pwrite(fd_, pending_.data() + done, pending_.size() - done,
                                       static_cast<off_t>(base_ + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Fail(ZIP_ER_WRITE, n < 0 ? errno : ENOSPC);
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        base_ += pending_.size();
        pending_.clear();
        return true;
    }

    void Discard() {
        ::close(std::exchange(fd_, -1));
        ::unlink(path_.c_str());
    }

    std::string path_;
    zip_error_t error_;
    int fd_ = -1;
    std::vector<unsigned char> pending_;  // the bytes of the file from base_ on, not yet written
    zip_uint64_t base_ = 0, at_ = 0, end_ = 0;
};

[[noreturn]] void RaiseWriteFailure(zip_t* archive) {
    vb::Raise(75, {}, std::string("The archive could not be written: ") + zip_strerror(archive));
}

bool Write(const std::string& path, const std::vector<ArchiveEntry>& entries, long level,
           const std::function<void(double)>& progress, const std::function<bool()>& cancel) {
    zip_error_t reason;
    zip_error_init(&reason);
    auto file = std::make_unique<ArchiveFile>(path);
    zip_source_t* own = zip_source_function_create(Dispatch<ArchiveFile>, file.get(), &reason);
    if (own) file.release();
    Archive archive(own ? zip_open_from_source(own, ZIP_CREATE | ZIP_EXCL, &reason) : nullptr);
    if (!archive) {
        if (own) zip_source_free(own);
        const std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        vb::Raise(75, {}, "The archive could not be written: " + text);
    }
    zip_error_fini(&reason);
    // One compressor for every file: it holds some megabytes of tables.
    Compressor compressor(level == 0 ? nullptr : libdeflate_alloc_compressor(static_cast<int>(level)));
    for (const auto& entry : entries) {
        zip_source_t* source = SourceOf(archive.get(), entry, level, compressor.get());
        if (!source) RaiseWriteFailure(archive.get());
        const zip_int64_t index = zip_file_add(archive.get(), entry.name.c_str(), source,
                                                  entry.utf8 ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_RAW);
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
