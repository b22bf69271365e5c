// Files and folders: the file system object (Scripting.FileSystemObject) and the language's file
// statements, over std::filesystem.
//
// Paths. Callers speak Windows paths; they are mapped to this machine here and nowhere else:
//   - "\" and "/" both separate; "\" is never part of a name.
//   - "X:\rest" goes to the folder mapped to drive X (MapDrive). Drive C: is mapped to "/" unless
//     mapped elsewhere, so "C:\tmp\a.txt" is "/tmp/a.txt"; another drive not mapped raises 76.
//   - "\rest" (rooted, no drive) is on drive C:.
//   - "/rest" is already a path of this machine and is kept.
//   - a relative path is relative to the current folder.
//   - names compare without regard to case as on the platform: when a part of the path does not exist
//     as written, an existing entry that differs only in case is taken (when there is just one).
// ToWindowsPath maps back: a path under a mapped folder becomes "X:\..." with backslashes.
//
// Attributes. Read-only (1) is the absence of write permission (clearing it gives the owner write
// permission back); Directory (16) is the kind; Hidden (2), System (4) and Archive (32) are kept in a
// table of the session beside the file, so a test can set them. A file that was never given
// attributes reports Archive, as freshly written files do on the platform. Files that are read-only
// are refused for writing and deleting (70 "Permission denied") even where the process could write.
//
// Text. Files are read and written byte for byte: text is Windows-1252 throughout the system, so no
// conversion happens on the way in or out.
//
// Errors: 53 "File not found", 76 "Path not found", 58 "File already exists", 70 "Permission denied",
// 52 "Bad file name or number", 75 "Path/File access error", 62 "Input past end of file".
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/DateTime.h"

namespace os {

// Path mapping.
std::filesystem::path ToNativePath(std::string_view windowsPath);
std::string ToWindowsPath(const std::filesystem::path& native);
void MapDrive(char letter, std::filesystem::path folder);
void UnmapDrive(char letter);
// A path the person typed or a tool made of names, as this machine's disks name it. Text is in the
// ANSI code page (vb::CodePage::Ansi: the projects') and names on disk are UTF-8: each part of the path
// that is not UTF-8 is taken in its UTF-8 form ("caf\xe9" is the folder or file "caf\xc3\xa9" in
// Windows-1252), unless the disk holds that part under the very bytes typed. A path that
// is UTF-8 throughout (one the disk gave) stays as it is.
std::string TypedPathOnDisk(std::string_view typed);

// Attribute bits (the language's VbFileAttribute / the file object's FileAttribute).
inline constexpr long vbNormal = 0;
inline constexpr long vbReadOnly = 1;
inline constexpr long vbHidden = 2;
inline constexpr long vbSystem = 4;
inline constexpr long vbVolume = 8;
inline constexpr long vbDirectory = 16;
inline constexpr long vbArchive = 32;

// The language's file statements.
long GetAttr(std::string_view path);                 // 53 when missing
void SetAttr(std::string_view path, long attributes);  // Directory bit ignored; 53 when missing
bool PathExists(std::string_view path);
void FileCopy(std::string_view source, std::string_view destination);  // overwrites; refuses read-only target
void Kill(std::string_view path);                     // 53 when missing, 70 when read-only
void MkDir(std::string_view path);                    // 75 when it exists, 76 when the parent is missing
void RmDir(std::string_view path);                    // 75 when not empty
void Name(std::string_view oldPath, std::string_view newPath);  // 58 when the new one exists
long FileLen(std::string_view path);
vb::Date FileDateTime(std::string_view path);         // last write, local time
// Dir(pattern, attributes): the first matching name (no folder part), then Dir() the next; "" at the
// end. Patterns use * and ? (compared without regard to case); vbDirectory adds folders.
std::string Dir(std::string_view pattern, long attributes = vbNormal);
std::string Dir();
std::string CurDir();
void ChDir(std::string_view path);
// Deletes the regular files directly in the folder (read-only ones too when forced) and answers how
// many went. Links are never followed: a link among the entries is left alone, and a folder that is
// itself a link deletes nothing. Sub-folders and their contents stay. A missing folder deletes nothing.
long DeleteRegularFilesIn(std::string_view folder, bool force);

// While one lives, a name looked up without regard to case in its folder is found in a listing of the
// folder taken once, plus the files this program writes there through WriteAllBytes and AppendBytes,
// instead of reading the folder again for every new file: for a pass that writes many new files into
// a folder of its own, where nothing else changes the folder meanwhile. One at a time; a missing
// folder lists nothing.
class FolderListing {
public:
    explicit FolderListing(std::string_view folder);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;
};

// Whole files, byte for byte. WriteAllBytes replaces the file atomically (write beside, rename).
std::string ReadAllBytes(std::string_view path);
void WriteAllBytes(std::string_view path, std::string_view bytes);
void AppendBytes(std::string_view path, std::string_view bytes);

// A file written piece by piece and put in its place whole, for a text too large to hold: the pieces go to
// a temporary beside the file, which Commit makes durable and renames over it (DurableFile.h: it keeps
// the old file's mode, owner, ACL and extended attributes). A writer that ends without Commit removes its
// temporary and writes nothing, so the file is the old one or the new one, never half written. A folder or
// a read-only file in the way is refused at once (75, 70), a missing folder is 76, a piece that cannot be
// written 61 "Disk full" when there was no room for it, else 75 (also a folder that cannot be made durable
// once the file is in place).
class FileWriter {
public:
    explicit FileWriter(std::string_view path);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    void Write(std::string_view bytes);
    void Commit();

private:
    struct Temporary;
    std::filesystem::path file_;
    std::unique_ptr<Temporary> temporary_;
};

// TextStream of the file system object.
inline constexpr long ForReading = 1;
inline constexpr long ForWriting = 2;
inline constexpr long ForAppending = 8;

class TextStream {
public:
    TextStream(std::filesystem::path file, long mode, std::string contents);
    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    bool AtEndOfStream() const;
    bool AtEndOfLine() const;
    long Line() const;
    // A line ends at CR LF, LF or CR; the end is not returned. Past the end raises 62.
    std::string ReadLine();
    std::string ReadAll();
    std::string Read(long characters);
    void SkipLine();
    void Write(std::string_view text);
    void WriteLine(std::string_view text = {});  // ends with CR LF
    void WriteBlankLines(long lines);
    // Writes what was written to the file, raising as FileWriter does when it cannot; a second Close does
    // nothing. A stream ended without Close leaves the file as it was.
    void Close();

private:
    std::filesystem::path file_;
    long mode_;
    std::string data_;
    std::size_t pos_ = 0;
    long line_ = 1;
    bool closed_ = false;
    bool dirty_ = false;
};

class Folder;

class File {
public:
    explicit File(std::filesystem::path native);
    std::string Name() const;
    std::string Path() const;  // Windows form
    std::string ShortName() const { return Name(); }
    std::string Type() const;
    long Size() const;
    long Attributes() const;
    void SetAttributes(long attributes);
    vb::Date DateLastModified() const;
    std::string ParentFolder() const;
    void Delete(bool force = false);
    void Copy(std::string_view destination, bool overwrite = true);
    void Move(std::string_view destination);
    std::unique_ptr<TextStream> OpenAsTextStream(long mode = ForReading);
    const std::filesystem::path& Native() const { return native_; }

private:
    std::filesystem::path native_;
};

class Folder {
public:
    explicit Folder(std::filesystem::path native);
    std::string Name() const;
    std::string Path() const;
    long Attributes() const;
    bool IsRootFolder() const;
    std::string ParentFolder() const;
    // Entries in order of their names (compared without regard to case).
    std::vector<File> Files() const;
    std::vector<Folder> SubFolders() const;
    // Whether the entry itself is a symbolic link to a folder, and the folder's path with every link
    // on the way resolved (Windows form): two folders with one real path are one folder.
    bool IsLinked() const;
    std::string RealPath() const;
    void Delete(bool force = false);
    const std::filesystem::path& Native() const { return native_; }

private:
    std::filesystem::path native_;
};

class FileSystemObject {
public:
    bool FileExists(std::string_view path) const;
    bool FolderExists(std::string_view path) const;
    bool DriveExists(std::string_view drive) const;
    // Creates one folder (58 when it exists, 76 when its parent is missing); answers it.
    Folder CreateFolder(std::string_view path);
    // Wildcards in the last part are allowed for CopyFile, MoveFile, DeleteFile and DeleteFolder.
    // A destination ending in "\" is a folder. 53 when nothing matches.
    void CopyFile(std::string_view source, std::string_view destination, bool overwrite = true);
    void MoveFile(std::string_view source, std::string_view destination);  // 58 when the target exists
    void DeleteFile(std::string_view path, bool force = false);  // read-only needs force, else 70
    void CopyFolder(std::string_view source, std::string_view destination, bool overwrite = true);
    void MoveFolder(std::string_view source, std::string_view destination);
    void DeleteFolder(std::string_view path, bool force = false);
    File GetFile(std::string_view path) const;        // 53 when missing
    Folder GetFolder(std::string_view path) const;    // 76 when missing
    std::string GetFileName(std::string_view path) const;
    std::string GetBaseName(std::string_view path) const;
    std::string GetExtensionName(std::string_view path) const;
    std::string GetParentFolderName(std::string_view path) const;
    std::string GetDriveName(std::string_view path) const;
    std::string BuildPath(std::string_view path, std::string_view name) const;
    std::string GetAbsolutePathName(std::string_view path) const;
    std::string GetTempName() const;  // "radXXXXX.tmp"
    // 0 the Windows folder, 1 the system folder, 2 the temporary folder (Windows forms of this
    // machine's folders).
    Folder GetSpecialFolder(long which) const;
    std::unique_ptr<TextStream> OpenTextFile(std::string_view path, long mode = ForReading, bool create = false);
    std::unique_ptr<TextStream> CreateTextFile(std::string_view path, bool overwrite = true);
};

}  // namespace os
