// A change of a binary file as a git binary patch, which `git apply` applies byte for byte (patch(1)
// cannot): the "diff --git" header, the index line with both blobs' object names (git apply refuses a
// binary patch without them), and a literal hunk each way, zlib data in git's base-85 lines.
#pragma once

#include <string>
#include <string_view>

namespace qorvexplim {

// A file that did not exist before (created) is a new file to git: "new file mode" and a null old blob.
std::string GitBinaryPatch(std::string_view before, std::string_view after, const std::string& name,
                           bool created = false);

// The object name git gives a blob of these bytes (SHA-1 of "blob <size>\0<bytes>"), in hex.
std::string GitBlobName(std::string_view bytes);

}  // namespace qorvexplim
