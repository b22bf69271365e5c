/*
 * Forwards opening and making a repository to the function table of the vss adapter library, and
 * builds the names of check-out references.
 */
#include "platform/vss/GitStore.h"

#include "platform/os/Adapter.h"

namespace vss {

namespace {

const VssEngine& Engine() { return os::Adapter<VssEngine>("vss", kVssEngineEntry); }

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

}  // namespace

std::unique_ptr<GitStore> GitStore::Open(const std::string& path) { return Engine().Open(path); }
void GitStore::Init(const std::string& path, const std::string& user) { Engine().Init(path, user); }

// In hex the path holds no slash, space or other character that git restricts in reference names:
// "a/b" gives 612f62.
std::string GitStore::CheckoutRef(const std::string& path) { return "refs/vss/checkouts/" + Hex(path); }

}  // namespace vss
