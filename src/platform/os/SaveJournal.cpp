/*
 * Keeps a save's journal as sealed text in the state folder and finds such journals again. Fresh
 * picks a name, Write puts the formatted text under a second name and renames it into place, and
 * Remove takes it away when the save is over. ReadJournals lists the folder, takes each journal
 * under a lock and gives its text to ParseJournal, which accepts it whole or not at all. The open
 * descriptor in a JournalFile carries the flock, and that lock is how a running save is told from
 * one whose process has died.
 */
#include "platform/os/SaveJournal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/DurableFile.h"
#include "platform/os/FileRead.h"
#include "platform/os/NamesOnDisk.h"
#include "platform/os/StateFolder.h"

namespace os {

namespace {

// The whole first line with its newline, compared byte for byte: a journal with another number in
// it is refused.
constexpr std::string_view kHeader = "QorvexPlim save journal 2\n";
constexpr std::string_view kEnd = "end ";
constexpr std::string_view kName = ".journal";
constexpr std::string_view kNew = ".new";
// A journal names a line or two for each file of a save: this is far more than any save writes.
constexpr std::size_t kLimit = std::size_t{256} << 20;

// Used for writing and for reading. A state without a row here would be written with no state
// line, and ParseJournal would refuse that journal.
constexpr std::pair<SaveJournal::State, std::string_view> kStates[] = {
    {SaveJournal::State::kForward, "forward"},
    {SaveJournal::State::kUndo, "undo"},
    {SaveJournal::State::kGivenUp, "given-up"},
};

// A path on one field: the bytes that end a field or a line, and the escape itself, as %XX.
std::string Escaped(std::string_view path) {
    std::string out;
    for (const char c : path) {
        // The percent sign is escaped too, so that reading back is unambiguous: a name `/a%b` is
        // written `/a%25b` and a tab as %09.
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescaped(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        unsigned value = 0;
        // Both digits must be there and be hexadecimal: "%4" at the end of the field or "%G1"
        // makes the whole field invalid.
        if (i + 2 >= field.size() ||
            std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16).ptr != field.data() + i + 3)
            return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    if (out.empty() || out[0] != '/') return std::nullopt;  // every path of a journal is absolute
    return out;
}

// Always sixteen digits, padded with zeros; StampFrom counts on that length.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string StampText(const FileStamp& stamp) {
    // A file of 12 bytes with hash 0xff gives "12:00000000000000ff", and a file that does not
    // exist gives "-".
    return stamp.exists ? std::to_string(stamp.size) + ":" + Hex(stamp.hash) : "-";
}

std::optional<FileStamp> StampFrom(std::string_view text) {
    if (text == "-") return FileStamp{};
    const auto colon = text.find(':');
    // The colon and sixteen digits make 17 characters: in "12:00000000000000ff" the colon is at 2
    // and the length is 19. A hash cut short is refused here.
    if (colon == std::string_view::npos || colon + 17 != text.size()) return std::nullopt;
    FileStamp stamp;
    stamp.exists = true;
    const auto size = std::from_chars(text.data(), text.data() + colon, stamp.size);
    const auto hash = std::from_chars(text.data() + colon + 1, text.data() + text.size(), stamp.hash, 16);
    // Each number has to end exactly where its part of the field ends, so "1x:" is no size.
    if (size.ptr != text.data() + colon || hash.ptr != text.data() + text.size()) return std::nullopt;
    return stamp;
}

std::string IdText(const std::optional<FileId>& id) {
    return id ? std::to_string(id->device) + ":" + std::to_string(id->inode) : "-";
}

// nullopt in `id` for "-"; false for a field that is neither.
bool IdFrom(std::string_view text, std::optional<FileId>& id) {
    // Emptied first and set only when both numbers were read, so a refused field leaves no
    // half-read id.
    id.reset();
    if (text == "-") return true;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    FileId read;
    const auto device = std::from_chars(text.data(), text.data() + colon, read.device);
    const auto inode = std::from_chars(text.data() + colon + 1, text.data() + text.size(), read.inode);
    if (device.ptr != text.data() + colon || inode.ptr != text.data() + text.size()) return false;
    id = read;
    return true;
}

// Empty fields are kept and even an empty line gives one, so the number of fields shows whether a
// tab is missing or extra.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (std::size_t at = 0;;) {
        const auto tab = line.find('\t', at);
        out.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
        if (tab == std::string_view::npos) return out;
        at = tab + 1;
    }
}

// One line of a journal's body into `journal`; false for a line no journal holds.
bool TakeLine(std::string_view line, SaveJournal& journal, bool& stateSeen) {
    // Only the first blank separates the word from its fields, which are divided by tabs; a path
    // with blanks in it stays whole.
    const auto space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (word == "state") {
        const auto state = std::find_if(std::begin(kStates), std::end(kStates), [&](const auto& s) { return s.second == rest; });
        // A second state line is refused, as it would leave open which of the two holds.
        if (stateSeen || state == std::end(kStates)) return false;
        journal.state = state->first;
        stateSeen = true;
        return true;
    }
    const auto fields = Fields(rest);
    if (word == "project") {
        JournalProject project;
        // The id comes before the path here, while a file line starts with its path.
        auto path = fields.size() == 2 ? Unescaped(fields[1]) : std::nullopt;
        if (!path || !IdFrom(fields[0], project.id)) return false;
        project.path = std::move(*path);
        journal.projects.push_back(std::move(project));
        return true;
    }
    if (word == "file") {
        if (fields.size() != 6) return false;
        JournalEntry e;
        auto target = Unescaped(fields[0]);
        const auto from = StampFrom(fields[4]);
        const auto to = StampFrom(fields[5]);
        // All six fields are checked before the entry is added, so the journal never holds one
        // that is half filled.
        if (!target || !IdFrom(fields[1], e.old) || !IdFrom(fields[2], e.temp) || !IdFrom(fields[3], e.undo) || !from || !to)
            return false;
        e.target = std::move(*target);
        e.from = *from;
        e.to = *to;
        journal.entries.push_back(std::move(e));
        return true;
    }
    return false;
}

bool Lock(int fd) {
    // Does not wait: a lock held elsewhere gives false at once, with errno telling why. Only an
    // interrupted call is repeated.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return false;
    return true;
}

std::string Name(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Lines are written in the order state, projects, files, seal. The seal is the stamp of all bytes
// before it, header included, so it has to be added last.
std::string FormatJournal(const SaveJournal& journal) {
    std::string text(kHeader);
    for (const auto& [state, name] : kStates)
        if (state == journal.state) text += "state " + std::string(name) + "\n";
    for (const auto& p : journal.projects) text += "project " + IdText(p.id) + "\t" + Escaped(p.path) + "\n";
    for (const auto& e : journal.entries)
        text += "file " + Escaped(e.target) + "\t" + IdText(e.old) + "\t" + IdText(e.temp) + "\t" + IdText(e.undo) + "\t" +
                StampText(e.from) + "\t" + StampText(e.to) + "\n";
    // The last line seals the rest: a journal damaged on the disk has none that fits.
    text += std::string(kEnd) + StampText(StampOf(text)) + "\n";
    return text;
}

std::optional<SaveJournal> ParseJournal(std::string_view text) {
    // A text cut off within its last line lacks the final newline and is refused here.
    if (text.substr(0, kHeader.size()) != kHeader || text.empty() || text.back() != '\n') return std::nullopt;
    // Searching from the character before the final newline finds the end of the line before the
    // seal.
    const auto lastStart = text.rfind('\n', text.size() - 2);
    if (lastStart == std::string_view::npos || lastStart + 1 < kHeader.size()) return std::nullopt;
    // The body keeps its own last newline, as these are exactly the bytes FormatJournal took the
    // stamp of.
    const std::string_view body = text.substr(0, lastStart + 1);
    // The 2 leaves out the final newline: with 30 bytes and `lastStart` at 19, the seal is the 9
    // bytes from 20 to 28.
    const std::string_view last = text.substr(lastStart + 1, text.size() - lastStart - 2);
    const auto seal = last.substr(0, kEnd.size()) == kEnd ? StampFrom(last.substr(kEnd.size())) : std::nullopt;
    if (!seal || !(*seal == StampOf(body))) return std::nullopt;
    SaveJournal journal;
    bool stateSeen = false;
    for (std::size_t at = kHeader.size(); at < body.size();) {
        // Always found, since the body ends in a newline.
        const auto end = body.find('\n', at);
        // One unknown line refuses the whole journal, so nobody acts on a part of it.
        if (!TakeLine(body.substr(at, end - at), journal, stateSeen)) return std::nullopt;
        at = end + 1;
    }
    if (!stateSeen) return std::nullopt;
    return journal;
}

// The source gives up its descriptor; otherwise its destructor would close it and let go of the
// lock that the new owner relies on.
JournalFile::JournalFile(JournalFile&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) { other.fd_ = -1; }

JournalFile& JournalFile::operator=(JournalFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

JournalFile::~JournalFile() {
    // Lets the lock go but leaves the file: without Remove the journal stays on disk for a later
    // ReadJournals to find.
    if (fd_ >= 0) ::close(fd_);
}

// Only chooses a path; nothing is on disk before Write. The process id and 64 random bits keep the
// names of separate saves apart.
JournalFile JournalFile::Fresh(const StateFolder& folder) {
    static std::mt19937_64 random{std::random_device{}()};
    JournalFile file;
    file.path_ = folder.Path() + "/save-" + std::to_string(::getpid()) + "-" + Hex(random()) + std::string(kName);
    return file;
}

int JournalFile::Write(const StateFolder& folder, const SaveJournal& journal, std::string& step) {
    const std::string beside = path_ + std::string(kNew);
    // Clears what an earlier try may have left under this name. Usually there is nothing, so the
    // result is not looked at.
    Unlink(beside.c_str());
    // Readable and writable by its owner alone; ReadJournals refuses a journal that others may
    // write.
    DurableFile file(beside, 0600);
    if (file.Error() != 0) {
        step = "made";
        return file.Error();
    }
    const int fd = file.Hold();
    // From here on the descriptor has to be closed on every way out. The error is passed in as a
    // value, so the close cannot change it.
    const auto fail = [&](int error) {
        ::close(fd);
        return error;
    };
    // held from its first byte: no open takes it for the leftover of a writer killed before the rename
    if (!Lock(fd)) {
        step = "locked";
        return fail(errno);
    }
    if (const int error = file.Write(FormatJournal(journal), step)) return fail(error);
    const int error = file.PutInPlace(path_, step, folder.Descriptor());
    // A step that starts with "made durable" failed after the rename, so the new journal already
    // has its name and must be taken over, not dropped.
    if (error != 0 && !step.starts_with("made durable")) return fail(error);
    // in place (though perhaps not durable yet): the journal in force, held by this process
    if (fd_ >= 0) ::close(fd_);
    // When a journal is written again, the new file was locked before it took the name, so the
    // name is at no time without a holder.
    fd_ = fd;
    // May still be an error: the journal is in force, but the caller learns that it may not
    // outlast a crash.
    return error;
}

int JournalFile::Remove(const StateFolder& folder, int& unsynced) {
    unsynced = 0;
    // Nothing was written, or it was removed or moved away already: this counts as success.
    if (fd_ < 0) return 0;
    // The name goes while the lock is still held, so no other process can take the journal in
    // between. If this fails, the descriptor and its lock are kept.
    const int removed = Unlink(path_.c_str()) == 0 ? 0 : errno;
    if (removed == 0) {
        // Reported apart from the removal: the name is gone, but after a crash it might be there
        // again.
        unsynced = Fsync(folder.Descriptor()) == 0 ? 0 : errno;
        ::close(fd_);
        fd_ = -1;
    }
    return removed;
}

bool JournalFile::TakeAlone() {
    // Turns a shared lock into an exclusive one, or fails when another process holds the file. The
    // identities are compared after locking, because the journal may have been replaced or removed
    // before the lock was won; the lock would then be on a file that no longer has the name.
    struct ::stat mine {}, there {};
    return fd_ >= 0 && Lock(fd_) && ::fstat(fd_, &mine) == 0 && ::lstat(path_.c_str(), &there) == 0 && IdOf(mine) == IdOf(there);
}

namespace {

// Takes the journal `name` of the folder as `access` asks, opening it again when the file there changed
// while the lock was waited for (a save that turned to putting its files back writes a new one; one that
// ended removed it). Answers the open file (-1, errno set, when there is none), and whether another
// process holds it still (`held`).
int TakeJournal(const StateFolder& folder, const std::string& name, JournalAccess access, bool& held) {
    const auto until = std::chrono::steady_clock::now() + kFolderWait;
    for (;;) {
        // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from hanging on a pipe
        // that has no writer.
        const int fd = ::openat(folder.Descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return -1;
        int locked;
        while ((locked = ::flock(fd, (access == JournalAccess::kRead ? LOCK_SH : LOCK_EX) | LOCK_NB)) != 0 && errno == EINTR) continue;
        // Only kFinish waits for a holder, in steps of 20 ms up to kFolderWait. The file is closed
        // and opened again each time, so a journal renamed into place meanwhile is seen.
        if (locked != 0 && access == JournalAccess::kFinish && std::chrono::steady_clock::now() < until) {
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // The descriptor is then returned without a lock, and the text can still be read through
        // it.
        held = locked != 0;
        struct ::stat mine {}, there {};
        if (held || (::fstat(fd, &mine) == 0 && ::fstatat(folder.Descriptor(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                     IdOf(mine) == IdOf(there)))
            return fd;
        ::close(fd);  // replaced or removed while it was waited for
        // The name is gone. ENOENT stays in errno, by which ReadJournals knows that this journal
        // is no longer there and does not list it as unreadable.
        if (errno == ENOENT) return -1;
    }
}

}  // namespace

FoundJournals ReadJournals(const StateFolder& folder, JournalAccess access) {
    FoundJournals found;
    if (!folder.Usable()) return found;
    const auto entries = EntriesOf(folder.Descriptor());
    // A folder that cannot be listed gives the same empty answer as one without journals.
    if (!entries) return found;
    std::vector<std::string> names;  // in one order, whatever the listing's
    for (const auto& [name, type] : *entries) names.push_back(name);
    std::sort(names.begin(), names.end());
    const uid_t me = ::geteuid();
    for (const auto& name : names) {
        // "x.journal.new" does not end in ".journal", so the two kinds of name need a test each.
        const bool beside = name.ends_with(std::string(kName) + std::string(kNew));
        if (!beside && !name.ends_with(kName)) continue;
        const std::string path = folder.Path() + "/" + name;
        if (beside) {
            // a writer killed before its rename (nothing was renamed after it), unless a writer holds it;
            // only an open that finishes saves looks, as a reader's lock could stop a writer's first one
            if (access != JournalAccess::kFinish) continue;
            const int fd = ::openat(folder.Descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            // Winning the lock shows that no writer holds the file, as Write keeps its own locked
            // from before the first byte.
            if (fd >= 0 && Lock(fd)) Unlink(path.c_str());
            if (fd >= 0) ::close(fd);
            continue;
        }
        bool held = false;
        const int fd = TakeJournal(folder, name, access, held);
        if (fd < 0) {
            // ENOENT means that the save ended after the folder was listed, which is no failure.
            if (errno != ENOENT) found.unreadable.emplace_back(path, std::strerror(errno));
            continue;
        }
        // Takes the descriptor before the checks, so that each `continue` below closes it.
        JournalFile file;
        file.path_ = path;
        file.fd_ = fd;
        struct ::stat st {};
        std::string text;
        // The open also succeeds for a folder or a pipe with such a name.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            found.unreadable.emplace_back(path, "it is not a file");
            continue;
        }
        // Mode 0600, as Write makes it, passes, while 0620 is refused because the group may write.
        if (st.st_uid != me || (st.st_mode & (S_IWGRP | S_IWOTH))) {
            found.unreadable.emplace_back(path, st.st_uid != me ? "it belongs to another user" : "other users may write it");
            continue;
        }
        // The size is checked before anything is read, and the limit is given to the read as well,
        // since the file may have grown since the look.
        const int failed = static_cast<std::uint64_t>(st.st_size) > kLimit ? EFBIG : ReadToEnd(fd, static_cast<std::size_t>(st.st_size), kLimit, text);
        auto journal = failed == 0 ? ParseJournal(text) : std::nullopt;
        if (!journal) {
            // kReadPastLimit is turned into EFBIG before strerror words it. With no read error,
            // the text itself was refused by ParseJournal.
            found.unreadable.emplace_back(path, failed ? std::strerror(failed == kReadPastLimit ? EFBIG : failed)
                                                       : "it is damaged: its last line does not seal the rest");
            continue;
        }
        // The lock moves along with the file and lasts as long as the entry does. `held` marks a
        // journal that another process had locked.
        found.journals.push_back({std::move(file), std::move(*journal), held});
    }
    return found;
}

// Answers a pointer into `found`, valid as long as its journals are left unchanged, or null when
// none fits.
const FoundJournals::Found* JournalNaming(const FoundJournals& found, const FileId& id, std::string_view name) {
    for (const auto& j : found.journals)
        for (const auto& e : j.journal.entries) {
            const std::string target = Name(e.target);
            // Both id and name must fit. An undo file may be a hard link to the old file and so
            // share its id; only the name, such as "a.frm.qpundo~", tells the two apart. The name
            // is compared without its folder.
            if ((e.temp && *e.temp == id && name == target + std::string(kTemporarySuffix)) ||
                (e.undo && *e.undo == id && name == target + std::string(kUndoSuffix)))
                return &j;
        }
    return nullptr;
}

std::string ProjectsOf(const SaveJournal& journal) {
    if (journal.projects.empty()) return "files of no project";
    std::string out;
    // Three projects give 'a', 'b' and 'c'. The first is tested before the last, so a single one
    // gets no " and " in front.
    for (std::size_t i = 0; i < journal.projects.size(); ++i)
        out += (i == 0 ? "" : i + 1 == journal.projects.size() ? " and " : ", ") + Quoted(journal.projects[i].path);
    return out;
}

}  // namespace os
