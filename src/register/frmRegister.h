// The Register program's window: says that the Explorer commands are in place, links to the maker's web
// site, opens the help file and the about box. Loading it writes the commands (see modRegister).
#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace comregtool {

class frmRegister : public forms::Form {
public:
    frmRegister();

    forms::PictureBox Picture1{*this, "Picture1"};
    forms::Label Label1{*this, "Label1"};
    forms::PictureBox picIcon{*this, "picIcon"};
    forms::Label Label2{*this, "Label2"};
    forms::PictureBox Picture2{*this, "Picture2"};
    forms::Label lblQorvex{*this, "lblQorvex"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuContents{mnuFile, "mnuContents"};
    forms::Menu mnuAbout{mnuFile, "mnuAbout"};
    forms::Menu mnuSep1{mnuFile, "mnuSep1"};
    forms::Menu mnuExit{mnuFile, "mnuExit"};

    // Mouse moves: over the window's free area, over the link label.
    void Form_MouseMove();
    void lblQorvex_MouseMove();
    bool LinkVisited() const { return visited_; }
    // Whether the Explorer commands could not be written at load.
    bool ConfigureFailed() const { return configureFailed_; }

    // The help file's full name: the program's folder + "\Register.chm".
    static std::string HelpFile();

protected:
    void Form_Load() override;

private:
    void OpenPage(const char* page);
    void mnuContents_Click();
    void mnuAbout_Click();

    bool visited_ = false;
    bool configureFailed_ = false;
};

}  // namespace comregtool
