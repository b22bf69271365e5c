// The pack format (version 2) and its index (version 2) as git documents them: a header, each object
// as a typed, sized header and its zlib-wrapped bytes (a delta names its base by the distance back to
// it), and the SHA-1 of all of it; the index lists the ids in order with each one's CRC-32 and offset.
#include "platform/vss/engine/PackWriter.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>

#include "platform/os/DurableFile.h"
#include "platform/os/SaveFiles.h"
#include "platform/vb/Error.h"
#include "platform/vss/VSSDatabase.h"

namespace vss {

namespace {

// How long a chain of deltas may grow before an object is stored whole again: what git packs by
// default, so that reading an old version applies at most that many.
constexpr int kMaxDepth = 50;
// Loose objects are deflated at zlib's fastest level; the pack keeps to that.
constexpr int kLevel = 1;
constexpr std::size_t kFlushAt = 1 << 20;

EVP_MD_CTX* Hash(void* p) { return static_cast<EVP_MD_CTX*>(p); }

void PutBigEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A delta's sizes: seven bits a byte, the lowest first.
void PutSize(std::string& out, std::uint64_t size) {
    do {
        unsigned char byte = size & 0x7f;
        size >>= 7;
        if (size) byte |= 0x80;
        out += static_cast<char>(byte);
    } while (size);
}

// The target as a delta of the source: what the two share at their start and at their end is copied
// from the source, what lies between is given. A tree's next version differs from it by the entries a
// version adds or changes, so that is nearly all of it.
std::string Delta(std::string_view source, std::string_view target) {
    const std::size_t most = std::min(source.size(), target.size());
    std::size_t prefix = 0;
    while (prefix < most && source[prefix] == target[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < most - prefix && source[source.size() - 1 - suffix] == target[target.size() - 1 - suffix]) ++suffix;
    std::string out;
    PutSize(out, source.size());
    PutSize(out, target.size());
    const auto copy = [&](std::uint64_t from, std::uint64_t size) {
        while (size > 0) {
            const std::uint64_t part = std::min<std::uint64_t>(size, 0xffffff);
            unsigned char op = 0x80;
            std::string args;
            for (int i = 0; i < 4; ++i)
                if (const auto byte = (from >> (8 * i)) & 0xff) {
                    op |= static_cast<unsigned char>(1 << i);
                    args += static_cast<char>(byte);
                }
            for (int i = 0; i < 3; ++i)
                if (const auto byte = (part >> (8 * i)) & 0xff) {
                    op |= static_cast<unsigned char>(0x10 << i);
                    args += static_cast<char>(byte);
                }
            out += static_cast<char>(op);
            out += args;
            from += part;
            size -= part;
        }
    };
    copy(0, prefix);
    for (std::size_t at = prefix; at < target.size() - suffix; at += 0x7f) {
        const std::size_t n = std::min<std::size_t>(0x7f, target.size() - suffix - at);
        out += static_cast<char>(n);
        out.append(target.substr(at, n));
    }
    copy(source.size() - suffix, suffix);
    return out;
}

}  // namespace

PackWriter::PackWriter(std::string folder, std::uint32_t count) : count_(count), folder_(std::move(folder)) {
    if (folder_.size() > 2048) Fail();
    pack_ = std::make_unique<os::DurableFile>(os::DurableFile::Unique(folder_ + "/tmp_pack_", 0444));
    if (pack_->Error() != 0) {
        errno = pack_->Error();
        Fail();
    }
    compressor_ = libdeflate_alloc_compressor(kLevel);
    hash_ = EVP_MD_CTX_new();
    if (!compressor_ || !hash_ || EVP_DigestInit_ex(Hash(hash_), EVP_sha1(), nullptr) != 1) Fail();
    objects_.reserve(count);
    std::string header = "PACK";
    PutBigEndian(header, 2, 4);
    PutBigEndian(header, count, 4);
    Put(header);
}

PackWriter::~PackWriter() {
    if (compressor_) libdeflate_free_compressor(compressor_);
    if (hash_) EVP_MD_CTX_free(Hash(hash_));
}

void PackWriter::Fail() const {
    vb::Raise(kStoreFailure, {},
              "The SourceSafe database could not store the versions: " + std::string(errno ? std::strerror(errno) : "no pack"));
}

void PackWriter::Put(std::string_view bytes) {
    crc_ = libdeflate_crc32(crc_, bytes.data(), bytes.size());
    if (EVP_DigestUpdate(Hash(hash_), bytes.data(), bytes.size()) != 1) Fail();
    buffer_.append(bytes);
    offset_ += bytes.size();
    if (buffer_.size() >= kFlushAt) Flush();
}

void PackWriter::Flush() {
    std::string step;
    if (const int error = pack_->Write(buffer_, step)) {
        errno = error;
        Fail();
    }
    buffer_.clear();
}

std::size_t PackWriter::Add(const git_oid& id, git_object_t type, std::string_view bytes, std::string_view baseBytes,
                            std::size_t base) {
    if (objects_.size() >= count_) Fail();
    Written object{id, offset_, 0, 0};
    std::string delta;
    std::string_view stored = bytes;
    int kind = type;
    if (base < objects_.size() && objects_[base].depth < kMaxDepth) {
        delta = Delta(baseBytes, bytes);
        if (delta.size() < bytes.size() / 2) {
            stored = delta;
            kind = GIT_OBJECT_OFS_DELTA;
            object.depth = objects_[base].depth + 1;
        }
    }
    crc_ = 0;
    // The header: the kind and the size of what follows once inflated, four bits and then seven a byte.
    std::string header;
    std::uint64_t size = stored.size();
    unsigned char byte = static_cast<unsigned char>((kind << 4) | (size & 0x0f));
    size >>= 4;
    while (size) {
        header += static_cast<char>(byte | 0x80);
        byte = size & 0x7f;
        size >>= 7;
    }
    header += static_cast<char>(byte);
    if (kind == GIT_OBJECT_OFS_DELTA) {
        // The distance back to the base, in git's own encoding (each further byte stands for one more).
        std::uint64_t distance = object.offset - objects_[base].offset;
        unsigned char encoded[10];
        std::size_t at = sizeof encoded - 1;
        encoded[at] = distance & 0x7f;
        while (distance >>= 7) encoded[--at] = static_cast<unsigned char>(0x80 | (--distance & 0x7f));
        header.append(reinterpret_cast<const char*>(encoded + at), sizeof encoded - at);
    }
    Put(header);
    deflated_.resize(libdeflate_zlib_compress_bound(compressor_, stored.size()));
    const std::size_t n = libdeflate_zlib_compress(compressor_, stored.data(), stored.size(), deflated_.data(), deflated_.size());
    if (n == 0) Fail();
    Put(deflated_.data(), n);
    object.crc = crc_;
    objects_.push_back(object);
    return objects_.size() - 1;
}

void PackWriter::Finish() {
    if (objects_.size() != count_) Fail();
    unsigned char packHash[EVP_MAX_MD_SIZE];
    unsigned int hashSize = 0;
    if (EVP_DigestFinal_ex(Hash(hash_), packHash, &hashSize) != 1 || hashSize != 20) Fail();
    buffer_.append(reinterpret_cast<const char*>(packHash), 20);
    Flush();

    std::vector<std::uint32_t> order(objects_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return git_oid_cmp(&objects_[a].id, &objects_[b].id) < 0; });
    std::string index = "\377tOc";
    PutBigEndian(index, 2, 4);
    std::size_t below = 0;
    for (int first = 0; first < 256; ++first) {
        while (below < order.size() && objects_[order[below]].id.id[0] <= first) ++below;
        PutBigEndian(index, below, 4);
    }
    for (const auto i : order) index.append(reinterpret_cast<const char*>(objects_[i].id.id), GIT_OID_RAWSZ);
    for (const auto i : order) PutBigEndian(index, objects_[i].crc, 4);
    std::string large;  // offsets past 2 GB, each named from the table of offsets by its number
    for (const auto i : order) {
        const std::uint64_t offset = objects_[i].offset;
        if (offset < 0x80000000u) {
            PutBigEndian(index, offset, 4);
        } else {
            PutBigEndian(index, 0x80000000u | (large.size() / 8), 4);
            PutBigEndian(large, offset, 8);
        }
    }
    index += large;
    index.append(reinterpret_cast<const char*>(packHash), 20);
    unsigned char indexHash[EVP_MAX_MD_SIZE];
    if (EVP_Digest(index.data(), index.size(), indexHash, &hashSize, EVP_sha1(), nullptr) != 1 || hashSize != 20) Fail();
    index.append(reinterpret_cast<const char*>(indexHash), 20);

    git_oid name;
    std::memcpy(name.id, packHash, GIT_OID_RAWSZ);
    const std::string stem = folder_ + "/pack-" + git_oid_tostr_s(&name);
    // Each made durable before its rename, and the folder after (os::DurableFile): a power cut leaves no
    // index naming a pack that is not whole.
    os::DurableFile indexFile = os::DurableFile::Unique(folder_ + "/tmp_idx_", 0444);
    std::string step;
    int error = indexFile.Error();
    if (error == 0) error = indexFile.Write(index, step);
    if (error == 0) error = indexFile.Finish(step);
    if (error == 0) error = pack_->PutInPlace(stem + ".pack", step);
    if (error == 0) error = indexFile.PutInPlace(stem + ".idx", step);
    if (error != 0) {
        if (step != "made durable (its folder's fsync failed)") os::Unlink((stem + ".pack").c_str());
        errno = error;
        Fail();
    }
}

}  // namespace vss
