// The Register program's about box: its name and version, what it does, links to the maker's home and
// other-downloads pages, and the System Information program.
#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace comregtool {

class frmAbout : public forms::Form {
public:
    frmAbout();

    forms::PictureBox Picture2{*this, "Picture2"};
    forms::Label lblTitle{*this, "lblTitle"};
    forms::Label lblVersion{*this, "lblVersion"};
    forms::Label lblDescription{*this, "lblDescription"};
    forms::Label Label3{*this, "Label3"};
    forms::Label lblDownloadsPage{*this, "lblDownloadsPage"};
    forms::Label Label2{*this, "Label2"};
    forms::PictureBox picIcon{*this, "picIcon"};
    forms::Label lblDesc{*this, "lblDesc"};
    forms::Label Label1{*this, "Label1"};
    forms::Label lblQorvex{*this, "lblQorvex"};
    forms::Label Label4{*this, "Label4"};
    forms::Frame fraSplit1{*this, "fraSplit1"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdSysInfo{*this, "cmdSysInfo"};

    // Mouse moves: over the window's free area, over either link label.
    void Form_MouseMove();
    void lblQorvex_MouseMove();
    void lblDownloadsPage_MouseMove();
    bool LinkVisited() const { return visited_; }

protected:
    void Form_Load() override;

private:
    void OpenPage(forms::Label& label, const char* page);

    bool visited_ = false;
};

}  // namespace comregtool
