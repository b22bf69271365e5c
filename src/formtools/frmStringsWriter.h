// The Strings Writer: a modeless window that writes the captions of the visual designers (forms, MDI
// forms, property pages, user controls) to text files, one caption a line, optionally numbered and ended
// with a full stop: the active project's designers or the selected one, into one file per component or
// one file named after the project, in a chosen folder. It reads the IDE only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/os/FileSystem.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
class VBComponent;
}  // namespace vbide

namespace host::tools {
struct Launch;
}

class frmStringsWriter : public forms::Form {
public:
    frmStringsWriter();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Strings Writer").id;

    std::shared_ptr<vbide::VBE> vbInstance;
    // True: every component of a run goes into one file named after the project.
    bool UseOneFile = false;

    // Writes the component's lines, numbering from firstId; wroteSomething tells whether a caption line
    // was written earlier in the run (and becomes true with this one's). Answers the last ID used
    // (firstId - 1 when none). Errors are reported (".frmStringsWriter.GenerateFile").
    std::int32_t GenerateFile(vbide::VBComponent& component, std::int32_t firstId, bool& wroteSomething);
    static bool IsCaptionWritable(std::string_view caption);

    void cmdGenerate_Click();
    void cmdCancel_Click();
    void cmdFile_Click();
    void cboSelection_Click();
    void chkUseOneFile_Click();
    void txtLocation_Change();

    forms::Frame fraSetup{*this, "fraSetup"};
    forms::Label lblType{fraSetup, "lblType"};
    forms::ComboBox cboSelection{fraSetup, "cboSelection"};
    forms::Label lblLocation{fraSetup, "lblLocation"};
    forms::TextBox txtLocation{fraSetup, "txtLocation"};
    forms::CommandButton cmdFile{fraSetup, "cmdFile"};
    forms::CheckBox chkUseOneFile{fraSetup, "chkUseOneFile"};
    forms::CheckBox chkTag{fraSetup, "chkTag"};
    forms::CheckBox chkFullStop{fraSetup, "chkFullStop"};
    forms::CommandButton cmdGenerate{*this, "cmdGenerate"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuFileOptions{mnuFile, "mnuFileOptions"};
    forms::Menu mnuFileGeneral{mnuFileOptions, "mnuFileGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuHelpContents{mnuHelp, "mnuHelpContents"};
    forms::Menu mnuHelpAbout{mnuHelp, "mnuHelpAbout"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
    void ShowHelp();
    // The output file of a name (a component's or the project's): the Location folder joined with
    // name + ".txt"; a name that is not an identifier is refused.
    std::string OutputPath(std::string_view name) const;
    void Line(std::string_view text, std::int32_t id);

    std::optional<os::FileSystemObject> fso_;
    std::unique_ptr<os::TextStream> stream_;
    std::vector<std::string> written_;  // the files of the run under way, told once they are complete
};

namespace formtools {

// The host's entries: open (position, vbInstance, modeless show) and the release at disconnection.
void LaunchStringsWriter(host::tools::Launch& launch);
void CloseStringsWriter();
frmStringsWriter* StringsWriter();

}  // namespace formtools
