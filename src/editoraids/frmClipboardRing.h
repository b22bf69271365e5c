// The Clipboard Ring dialog: the last fifteen texts the clipboard held while the IDE ran (slot 1 the
// newest), as the host's timer captured them. One of them is pasted into the code of the selected
// component at its caret, put back on the clipboard, or shown whole. Modal, a fresh instance each time.
//
// The texts are whatever was copied, passwords included: the dialog holds them in memory only and
// never stores, logs or writes them anywhere.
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
}

class frmClipboardRing : public forms::Form {
public:
    frmClipboardRing();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Clipboard Ring").id;
    static constexpr long kMinWidth = 5900;
    static constexpr long kMinHeight = 3000;

    std::shared_ptr<vbide::VBE> vbInstance;
    // The ring: element k - 1 is slot k (1 to 15).
    std::vector<std::string> Ring;

    // Fills the list; always True.
    bool SetUpForm();
    void LoadClipboardRing();
    // Pastes the selected entry at the caret of the selected component's code pane.
    void UpdateAppWithClipboardData();

    void cmdSet_Click();
    void cmdPasteClipboard_Click();
    void cmdView_Click();
    void cmdClose_Click();

    forms::Frame fraClipboard{*this, "fraClipboard"};
    forms::ListView lvwClipboard{fraClipboard, "lvwClipboard"};
    forms::CommandButton cmdSet{*this, "cmdSet"};
    forms::CommandButton cmdPasteClipboard{*this, "cmdPasteClipboard"};
    forms::CommandButton cmdView{*this, "cmdView"};
    forms::CommandButton cmdClose{*this, "cmdClose"};
    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuOptions{mnuFile, "mnuOptions"};
    forms::Menu mnuFileGeneral{mnuOptions, "mnuFileGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuHelpContents{mnuHelp, "mnuHelpContents"};
    forms::Menu mnuHelpSep{mnuHelp, "mnuHelpSep"};
    forms::Menu mnuHelpAbout{mnuHelp, "mnuHelpAbout"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_Unload(int& cancel) override;

private:
    // The selected row's text ("" when none).
    std::string SelectedText() const;
    void SavePosition();
};
