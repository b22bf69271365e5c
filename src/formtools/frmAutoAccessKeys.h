// Auto Access Keys: a modeless window listing the captioned controls of a form designer (one row each:
// access key, caption, name, type), where the person picks access keys by hand, lets them be assigned
// automatically or from the standard access keys, clears them, and applies the captions to the designer.
//
// Where the parts live: the window, its commands and layout (frmAutoAccessKeys.cpp), the rows and the
// key rules: building the list, choosing, assigning, clearing and writing back (frmAutoAccessKeys_Keys.cpp).
//
// The rows are a snapshot of the designer taken by LoadControls; Apply finds each control again by its
// name (and index) in the listed component, also when another one has been selected since.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
class VBComponent;
class VBControl;
}  // namespace vbide

class frmAutoAccessKeys : public forms::Form {
public:
    frmAutoAccessKeys();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Auto Access Keys").id;
    static constexpr std::string_view kTitle = "Auto Access Keys";
    static constexpr long kMinWidth = 9060;
    static constexpr long kMinHeight = 5445;
    // The list's columns after the item's own text (the access key).
    static constexpr long kCaptionColumn = 1;
    static constexpr long kNameColumn = 2;
    static constexpr long kTypeColumn = 3;

    std::shared_ptr<vbide::VBE> vbInstance;

    // The launcher's steps: vbInstance, position, LoadControls, then the caption and the show.
    void Open(const std::shared_ptr<vbide::VBE>& vbe);

    // ---- the rows and the key rules (frmAutoAccessKeys_Keys.cpp)
    // Builds the rows for the component selected in the IDE; false after the message that says why not.
    bool LoadControls();
    static bool DoesControlHaveCaptionProperty(vbide::VBControl& control);
    std::string FindImageListKey(std::string_view key);
    // The key the caption marks: after its last "&" once every "&&" is taken out; "" for none.
    static std::string ExtractAccessKey(std::string_view caption);
    static bool DuplicateUsed(const std::vector<std::string>& keysSeen, std::string_view key);
    static bool KeyValid(std::string_view character);
    bool accessKeyNotUsed(std::string_view character);
    bool AccessKeysAvailable(std::string_view caption);
    // The caption without its access-key marks; "&&" stays.
    static std::string StripAccessKey(std::string_view caption);
    void FillKeysCombo();
    static long FindStartPosition(std::string_view caption, std::string_view character, long entriesAbove);
    // Writes every row's caption into its control in one change group; false after the failure was shown.
    bool UpdateAccessKeys();

    // ---- commands
    void lvwControls_Click();
    void cboKeys_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdClearAll_Click();
    void cmdClearUnchecked_Click();
    void cmdStandardKeys_Click();
    void cmdAutoAccessKeys_Click();
    void cmdApply_Click();
    void cmdSet_Click();
    void cmdCancel_Click();

    const std::shared_ptr<vbide::VBComponent>& ListedComponent() const { return listed_; }

    // ---- controls
    forms::Frame fraControls{*this, "fraControls"};
    forms::ListView lvwControls{fraControls, "lvwControls"};
    forms::CommandButton cmdUp{*this, "cmdUp"};
    forms::CommandButton cmdDown{*this, "cmdDown"};
    forms::CommandButton cmdClearAll{*this, "cmdClearAll"};
    forms::CommandButton cmdClearUnchecked{*this, "cmdClearUnchecked"};
    forms::CommandButton cmdStandardKeys{*this, "cmdStandardKeys"};
    forms::CommandButton cmdAutoAccessKeys{*this, "cmdAutoAccessKeys"};
    forms::Label lblKeys{*this, "lblKeys"};
    forms::ComboBox cboKeys{*this, "cboKeys"};
    forms::CommandButton cmdSet{*this, "cmdSet"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommandButton cmdApply{*this, "cmdApply"};
    forms::ImageList ilsControlIcons{*this, "ilsControlIcons"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuFileOptions{mnuFile, "mnuFileOptions"};
    forms::Menu mnuAutoAccessKeys{mnuFileOptions, "mnuAutoAccessKeys"};
    forms::Menu mnuFileGeneral{mnuFileOptions, "mnuFileGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuFileExit{mnuFile, "mnuFileExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuFileContents{mnuHelp, "mnuFileContents"};
    forms::Menu mnuHelpSep{mnuHelp, "mnuHelpSep"};
    forms::Menu mnuHelpAbout{mnuHelp, "mnuHelpAbout"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
    void ShowHelp();
    // Moves the selected row one place: -1 up, +1 down.
    void MoveRow(int step);
    void ClearKeys(bool uncheckedOnly);
    // The read-only test of the listed component's designer file: true after the message.
    bool IsListedFileReadOnly();

    std::shared_ptr<vbide::VBComponent> listed_;
};
