// Reading a whole file that a person names (a project or component file, a script, a .reg file): only
// a regular file is read, never waiting on a pipe or a device, and never past a stated size, so that
// no name given can make a read block or fill the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace os {

struct ReadRefusal {
    enum Kind { kMissing, kLoops, kNotAFile, kUnreadable, kTooLarge };
    Kind kind;
    std::string reason;  // for the person: "it is a folder", "it is larger than 16 MB", ...
};

// A size for the person: "16 MB" when it is whole megabytes, else "1000 bytes".
std::string SizeText(std::size_t bytes);

// What the file system said of a file as it was read: the file, its size and its times. A later write
// gives the file a new change time, which a check that finds these unchanged relies on: so they are
// `settled` only when the file had not changed for some seconds before it was read (a write within the
// same tick of a coarse clock would go unseen; some file systems keep times to two seconds).
struct FileSeen {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0, changedSeconds = 0, changedNanoseconds = 0;
    bool settled = false;
};
// The metadata `st` of a file looked at now, as FileSeen.
FileSeen SeenOf(const struct ::stat& st);
// The same file with the same size and times (whether settled or not).
bool SameMetadata(const FileSeen& a, const FileSeen& b);
// Whether a look at the file at `path` (a link is followed) now finds the metadata `seen`.
bool StillAsSeen(const std::string& path, const FileSeen& seen);

// Reads the open file `fd` from where it stands to its end into `bytes`, which keeps the room it has.
// `reported` is the size a look at the file gave (0: none): room enough for a file that did not change
// since, whose end is then found without one more read to see it; a file that grew is read on. Answers
// 0, the errno of a read that failed, or kReadPastLimit when the file holds more than `limit` bytes;
// `bytes` is empty after a failure.
inline constexpr int kReadPastLimit = -1;
int ReadToEnd(int fd, std::size_t reported, std::size_t limit, std::string& bytes);

// Reads the file at `path` (a link is followed) whole into `bytes`; answers why it did not. `seen`, when
// given, gets the file's metadata as it was read.
std::optional<ReadRefusal> ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes,
                                           FileSeen* seen = nullptr);

namespace testing {
// How long a file must have been unchanged for its times to be settled (two seconds; a test gives 0).
void SetSettleTime(long milliseconds);
}  // namespace testing

}  // namespace os
