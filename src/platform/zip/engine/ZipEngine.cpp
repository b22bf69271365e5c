// The zip control's adapter: archives written with libzip.
#include "platform/zip/ZipEngine.h"

#include <zip.h>

#include <memory>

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
    for (const auto& entry : entries) {
        zip_source_t* source = zip_source_file(archive.get(), entry.source.c_str(), 0, -1);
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
