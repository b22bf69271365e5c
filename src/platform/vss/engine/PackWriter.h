// One pack of objects, as git keeps them, written into a repository's objects/pack folder with its
// index: the way a batch of versions reaches the disk as two files instead of one file per object.
#pragma once

#include <git2.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

namespace os {
class DurableFile;
}

namespace vss {

class PackWriter {
public:
    // A pack of `count` objects. Raises kStoreFailure when no file can be made in the folder.
    PackWriter(std::string folder, std::uint32_t count);
    ~PackWriter();  // removes what Finish did not put in place
    PackWriter(const PackWriter&) = delete;
    PackWriter& operator=(const PackWriter&) = delete;

    // Appends the object (its id, kind and bytes) and answers its number. With a base, an object added
    // before whose bytes it mostly shares (the tree it is the next version of), it is written as a delta
    // of the base: what the two share is not stored twice.
    std::size_t Add(const git_oid& id, git_object_t type, std::string_view bytes, std::string_view baseBytes = {},
                    std::size_t base = kNoBase);
    // The pack's trailer and its index written, then both renamed into place (the index last: a pack is
    // seen only once its index is there). Raises kStoreFailure when the files cannot be written.
    void Finish();

    static constexpr std::size_t kNoBase = static_cast<std::size_t>(-1);

private:
    struct Written {
        git_oid id;
        std::uint64_t offset;
        std::uint32_t crc;
        int depth;  // how many deltas lead to it from a whole object
    };
    void Put(std::string_view bytes);
    void Put(const unsigned char* bytes, std::size_t size) { Put({reinterpret_cast<const char*>(bytes), size}); }
    void Flush();
    [[noreturn]] void Fail() const;

    std::uint32_t count_;
    std::string folder_;
    std::unique_ptr<os::DurableFile> pack_;  // the pack being written, beside its place
    libdeflate_compressor* compressor_ = nullptr;
    std::vector<unsigned char> deflated_;
    std::string buffer_;   // bytes not yet written
    std::uint64_t offset_ = 0;
    std::uint32_t crc_ = 0;  // of the object being appended
    void* hash_ = nullptr;   // the pack's running SHA-1
    std::vector<Written> objects_;
};

}  // namespace vss
