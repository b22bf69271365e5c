/*
 * Builds the text of a git binary patch from the bytes of a file before and after a change.
 * GitBinaryPatch writes the header and the index line, whose blob names come from GitBlobName and
 * the Sha1 class, and then one hunk for each direction. For a hunk, Literal wraps the bytes as a
 * zlib stream with Zlib and prints that stream through Base85Lines. All of it happens in memory,
 * with no state kept between calls.
 */
#include "qorvexplim/BinaryPatch.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace qorvexplim {
namespace {

// SHA-1 (FIPS 180-4), for the blob names of the index line only: git checks them against the file.
class Sha1 {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            block_[used_++] = static_cast<std::uint8_t>(c);
            if (used_ == 64) Compress();
        }
        length_ += bytes.size();
    }
    // Pads the message and finishes the hash in place, so an object gives its digest once: state_
    // is not set back afterwards.
    std::string Hex() {
        // Taken before the padding, because Add counts the padding bytes into length_ as well.
        const std::uint64_t bits = length_ * 8;
        // Zeros follow until 56 bytes of a block are filled. With 60 bytes waiting, the 0x80 and
        // three zeros complete that block, Add compresses it, and 56 more zeros start the next
        // one.
        Add(std::string_view("\x80", 1));
        while (used_ != 56) Add(std::string_view("\0", 1));
        // The bit count goes straight into block_, highest byte first. This bypasses Add, so the
        // full block must be compressed by hand below.
        for (int i = 7; i >= 0; --i) {
            block_[used_++] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
        Compress();
        std::string out;
        char digits[9];
        for (const std::uint32_t h : state_) {
            std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(h));
            out += digits;
        }
        return out;
    }

private:
    static std::uint32_t Rotate(std::uint32_t x, int n) { return x << n | x >> (32 - n); }
    void Compress() {
        std::array<std::uint32_t, 80> w{};
        for (int i = 0; i < 16; ++i)
            w[i] = static_cast<std::uint32_t>(block_[4 * i]) << 24 | static_cast<std::uint32_t>(block_[4 * i + 1]) << 16 |
                   static_cast<std::uint32_t>(block_[4 * i + 2]) << 8 | block_[4 * i + 3];
        for (int i = 16; i < 80; ++i) w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        // The binding copies the array, so state_ still holds the old values when the rounds'
        // results are added to it.
        auto [a, b, c, d, e] = state_;
        for (int i = 0; i < 80; ++i) {
            const std::uint32_t f = i < 20 ? (b & c) | (~b & d) : i < 40 ? b ^ c ^ d : i < 60 ? (b & c) | (b & d) | (c & d) : b ^ c ^ d;
            const std::uint32_t k = i < 20 ? 0x5A827999 : i < 40 ? 0x6ED9EBA1 : i < 60 ? 0x8F1BBCDC : 0xCA62C1D6;
            const std::uint32_t t = Rotate(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = Rotate(b, 30);
            b = a;
            a = t;
        }
        state_[0] += a, state_[1] += b, state_[2] += c, state_[3] += d, state_[4] += e;
        used_ = 0;
    }
    std::array<std::uint32_t, 5> state_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::array<std::uint8_t, 64> block_{};
    // Bytes waiting in block_; Add leaves it between 0 and 63, since a full block is compressed at
    // once.
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;
};

// The bytes as a zlib stream of stored (uncompressed) deflate blocks: every inflater reads it, and the
// preview stays simple; the size is the bytes' own and a little.
std::string Zlib(std::string_view bytes) {
    std::string out("\x78\x01", 2);
    constexpr std::size_t kBlock = 65535;
    std::size_t at = 0;
    // The body runs once even for empty input, which still needs a final block (length 0). 70000
    // bytes make two blocks: 65535 with flag 0, then 4465 with flag 1.
    do {
        const std::size_t n = std::min(kBlock, bytes.size() - at);
        const bool last = at + n == bytes.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(bytes.substr(at, n));
        at += n;
    } while (at < bytes.size());
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (const char c : bytes) {
        // Reducing at every byte keeps both sums below 65521, so b fits the upper 16 bits. The
        // single byte 97 gives a = 98 and b = 98.
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = b << 16 | a;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(adler >> shift & 0xFF);
    return out;
}

// git's base-85 lines: a length letter (A-Z 1 to 26 bytes, a-z 27 to 52), then each four bytes
// (the last group padded with zeros) as five digits, most significant first.
std::string Base85Lines(std::string_view data) {
    static constexpr char kDigits[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+-;<=>?@^_`{|}~";
    std::string out;
    for (std::size_t at = 0; at < data.size(); at += 52) {
        const std::size_t n = std::min<std::size_t>(52, data.size() - at);
        // The letter counts the real bytes, so a reader can drop the zeros that pad the last
        // group: 26 gives Z, 27 gives a, 52 gives z.
        out += static_cast<char>(n <= 26 ? 'A' + n - 1 : 'a' + n - 27);
        for (std::size_t g = 0; g < n; g += 4) {
            std::uint32_t word = 0;
            for (std::size_t i = 0; i < 4; ++i)
                word = word << 8 | (g + i < n ? static_cast<unsigned char>(data[at + g + i]) : 0u);
            char group[5];
            // The remainders come lowest digit first, so the group is filled from its end.
            for (int i = 4; i >= 0; --i) {
                group[i] = kDigits[word % 85];
                word /= 85;
            }
            out.append(group, 5);
        }
        out += '\n';
    }
    return out;
}

// The size stated is that of the bytes themselves, not of the zlib stream; the empty line ends the
// hunk.
std::string Literal(std::string_view bytes) {
    return "literal " + std::to_string(bytes.size()) + "\n" + Base85Lines(Zlib(bytes)) + "\n";
}

}  // namespace

std::string GitBlobName(std::string_view bytes) {
    Sha1 sha;
    sha.Add("blob " + std::to_string(bytes.size()));
    // The explicit length keeps the zero byte, which a plain literal would lose as its terminator.
    sha.Add(std::string_view("\0", 1));
    sha.Add(bytes);
    return sha.Hex();
}

std::string GitBinaryPatch(std::string_view before, std::string_view after, const std::string& name,
                           bool created) {
    // A new empty file equals its empty `before` and still needs a patch, hence the test of
    // `created`.
    if (before == after && !created) return {};
    const std::string header = "diff --git a/" + name + " b/" + name + "\n" +
                               (created ? "new file mode 100644\nindex " + std::string(40, '0')
                                        : "index " + GitBlobName(before)) +
                               ".." + GitBlobName(after) + "\n";
    // The hunk that leads to `after` comes first, then the one that leads back.
    return header + "GIT binary patch\n" + Literal(after) + Literal(before);
}

}  // namespace qorvexplim
