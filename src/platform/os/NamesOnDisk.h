// From a name that a project, group or form file gives to the file on disk. Those files were written on
// Windows, which is blind to the case of letters and keeps names in the project's code page: the name
// `..\FORMS\a.frm` is the file forms/a.frm, and M\xf3dulo.bas (Windows-1252) the file Módulo.bas (UTF-8,
// as a checkout from another system names it). FileOnDisk below is THE mapping: the open of a project
// and of its members, the save (which writes to the files the open found), the journal (which names what
// the save found on disk) and the recovering open (which lists the folders the files are in) all go
// through it, so that a file one of them finds is the file every other finds. A new way of spelling
// (another code page) is added here, in FoldedFileName, and serves all of them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace os {

// A file name as names on disk are matched: in lower case (Windows-1252), and a UTF-8 name (as a
// checkout writes M\xc3\xb3dulo.bas) in its form in the process's ANSI code page (vb::CodePage::Ansi: the
// project's while it is opened; M\xf3dulo.bas in Windows-1252, as a project names it).
std::string FoldedFileName(std::string_view name);
// Two names of one file: their folded names are equal.
bool SameFileName(std::string_view a, std::string_view b);
// A name in the spelling project and form files give it: a UTF-8 name in its ANSI code page's form (as it
// is where that code page cannot hold it).
std::string CodePageFileName(std::string_view name);

// The entries of the open folder `folder` by name, with the type the listing gives (DT_UNKNOWN where the
// file system does not tell); nullopt when it cannot be listed.
using FolderEntries = std::unordered_map<std::string, unsigned char>;
std::optional<FolderEntries> EntriesOf(int folder);

// One listing of a folder, with its entries found by the names a project file may give them.
class FolderNames {
public:
    // Lists the open folder `folder` (nothing when it cannot be listed).
    explicit FolderNames(int folder);
    bool Listed() const { return listed_; }
    const FolderEntries& Entries() const { return entries_; }
    // The entry that is `name`, or whose folded name is `name`'s (of several such, the first in byte
    // order); "" when there is none.
    std::string Find(const std::string& name) const;

private:
    bool listed_ = false;
    FolderEntries entries_;
    std::unordered_map<std::string, std::string> byFolded_;
};

// The file at `path`, or, when there is none, the one whose names differ from it only as FoldedFileName
// lets them in any of its parts (one walk down the parts, each looked up in the folder opened for the
// ones before it, so the cost grows with the length of the path, however deep); `path` itself when no
// file answers to it.
std::string FileOnDisk(const std::string& path);
// The entry of the folder at `folder` that answers to `name` as FileOnDisk matches a part; "" when
// there is none. Within a ListingScope the folder is listed once, and the answer costs no other look.
std::string EntryOnDisk(const std::string& folder, const std::string& name);

// While one lives on a thread, the folders that FileOnDisk and EntryOnDisk list there (for a name that
// is not the file's own) are each listed once: an open lists a folder once however many of its members
// are looked up in it.
class ListingScope {
public:
    ListingScope();
    struct Listings;
    // On a thread that works for the open of another, the folders listed there (`shared`, from Current
    // on that thread, alive as long as this scope is) serve this one too.
    explicit ListingScope(Listings* shared);
    ~ListingScope();
    // The folders of the scope alive on this thread (null when none is).
    static Listings* Current();
    ListingScope(const ListingScope&) = delete;
    ListingScope& operator=(const ListingScope&) = delete;

private:
    std::unique_ptr<Listings> listings_;  // held by the outermost scope of the thread
    bool joined_ = false;                 // this scope set the thread's listings to shared ones
};

}  // namespace os
