// The folder chooser: a drive list and a folder tree. A caller may set Folder, shows the chooser
// modally and reads Folder afterwards; an empty text means the person cancelled.
#pragma once

#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmSelectFolder : public forms::Form {
public:
    frmSelectFolder();

    // The folder to start from (in) and the chosen one (out). Setting it also moves the folder list
    // there: a folder that does not exist raises the path-not-found error (the text has changed by then).
    const std::string& Folder() const { return folder_; }
    void SetFolder(std::string folder);
    // The folder confirmed with OK.
    const std::string& Location() const { return location_; }
    void SetLocation(std::string location) { location_ = std::move(location); }
    // Kept for the callers; the chooser itself does not look at them.
    bool Recursive() const { return recursive_; }
    void SetRecursive(bool v) { recursive_ = v; }
    bool FolderSelectionOnly() const { return folderSelectionOnly_; }
    void SetFolderSelectionOnly(bool v) { folderSelectionOnly_ = v; }

    forms::DriveListBox Drive1{*this, "Drive1"};
    forms::DirListBox Dir1{*this, "Dir1"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Resize() override;

private:
    void Drive1_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    std::string folder_;
    std::string location_;
    bool recursive_ = false;
    bool folderSelectionOnly_ = false;
};
