/*
 * Lets a person pick a folder by drive and tree, and holds the choice as text for the caller. A
 * change of drive moves only the tree; the text follows when OK passes the tree's path through
 * SetFolder. OK then hides the form with its result kept, while Cancel empties the text and
 * unloads.
 */
#include "shared/frmSelectFolder.h"

#include "platform/vb/Error.h"

frmSelectFolder::frmSelectFolder() : Form("frmSelectFolder") {
    Design([&] {
        SetCaption("Select Folder");
        SetBorderStyle(forms::vbSizable);
        SetMaxButton(false);
        SetStartUpPosition(forms::vbStartUpOwner);
        SetClientSize(4320, 4020);

        Drive1.Move(90, 60, 4155, 315);
        Dir1.Move(75, 450, 4155, 3015);
        cmdOK.SetCaption("OK");
        cmdOK.Move(1785, 3555, 1185, 345);
        cmdOK.SetDefault(true);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.Move(3045, 3555, 1185, 345);
        cmdCancel.SetCancel(true);
        cmdCancel.SetCausesValidation(false);
    });
    Drive1.Change = [this] { Drive1_Change(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmSelectFolder::SetFolder(std::string folder) {
    folder_ = std::move(folder);
    Dir1.SetPath(folder_);
}

void frmSelectFolder::Drive1_Change() {
    // A drive that is not ready leaves the folder list as it was.
    vb::Quietly([&] { Dir1.SetPath(Drive1.Drive()); });
}

void frmSelectFolder::cmdOK_Click() {
    vb::ResumeNext step;
    step([&] { SetFolder(Dir1.Path()); });
    step([&] { Hide(); });
    step([&] { location_ = folder_; });
}

// location_ is not touched here, so it keeps its earlier value after a cancel.
void frmSelectFolder::cmdCancel_Click() {
    vb::ResumeNext step;
    step([&] { SetFolder(""); });
    step([&] { Unload(); });
}

void frmSelectFolder::Form_Resize() {
    vb::ResumeNext step;
    step([&] { SetAutoRedraw(false); });
    step([&] { KeepMinimumSize(5000, 5000); });
    // Sizes are the outer window less fixed margins: at a width of 5000 the lists are 4800 wide,
    // OK starts at 2455 and Cancel at 3690.
    step([&] { Dir1.SetWidth(Width() - 200); });
    step([&] { Drive1.SetWidth(Dir1.Width()); });
    step([&] { Dir1.SetHeight(Height() - 1300); });
    step([&] { cmdOK.SetTop(Height() - 780); });
    step([&] { cmdCancel.SetTop(cmdOK.Top()); });
    step([&] { cmdOK.SetLeft(Width() - 2545); });
    step([&] { cmdCancel.SetLeft(Width() - 1310); });
    step([&] { SetAutoRedraw(true); });
}
