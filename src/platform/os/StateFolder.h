// This user's own folder for what one run leaves for the next that is no setting: the journal of each
// save of several files, and the lock a save holds while its temporaries lie beside the files.
//
// It is $XDG_STATE_HOME/qorvexplim (XDG_STATE_HOME taken only as an absolute path), else
// ~/.local/state/qorvexplim. What lies in it is taken as this user's own word, so it is used only while
// no one else could have put anything there: a save makes it (and its missing parents) mode 0700, only
// inside a folder of this user's own (and, without XDG_STATE_HOME, only inside a home that is there and is
// this user's: no HOME, or another user's, makes nothing), and it is refused, with the reason, when it is a
// symbolic link, is not a folder, belongs to another user, or other users may write it; and, where a save
// is to make it, when this user cannot write it (a read-only home).
#pragma once

#include <string>

namespace os {

// Where the folder is.
std::string StateFolderPath();

class StateFolder {
public:
    // Opens the folder; with `make`, one that is missing is made first.
    explicit StateFolder(bool make);
    ~StateFolder();
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

    bool Usable() const { return fd_ >= 0; }
    // It is not there (and was not to be made): no save of this user left anything in it.
    bool Missing() const { return missing_; }
    int Descriptor() const { return fd_; }
    const std::string& Path() const { return path_; }
    // Why it cannot be used, for the person ("" when it can, or is missing).
    const std::string& Refusal() const { return refusal_; }

private:
    std::string path_;
    int fd_ = -1;
    bool missing_ = false;
    std::string refusal_;
};

// Held by a save from before its first temporary to its end. Saves of this user hold it side by side.
class SaveUnderWay {
public:
    explicit SaveUnderWay(const StateFolder& folder);
    ~SaveUnderWay();
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;
    // The errno that kept the lock from being taken in a usable folder, else 0.
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

// Held() answers whether no save of this user is under way; while it answers true, none begins (a save
// waits for it to end before its first temporary).
class NoSaveUnderWay {
public:
    explicit NoSaveUnderWay(const StateFolder& folder);
    ~NoSaveUnderWay();
    NoSaveUnderWay(const NoSaveUnderWay&) = delete;
    NoSaveUnderWay& operator=(const NoSaveUnderWay&) = delete;
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace os
