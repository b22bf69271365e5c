/*
 * Lays out two label-and-bar pairs, one above the other, in a fixed tool window, which Setup can
 * cut down to a single pair.
 */
#include "shared/frmProgress.h"

frmProgress::frmProgress() : Form("frmProgress") {
    Design([&] {
        SetCaption("Progress");
        SetBorderStyle(forms::vbFixedToolWindow);
        SetMinButton(false);
        SetMaxButton(false);
        SetShowInTaskbar(false);
        SetStartUpPosition(forms::vbStartUpScreen);
        SetClientSize(4815, 1500);

        lblProject.SetAutoSize(true);
        lblProject.SetCaption("Project");
        lblProject.Move(150, 120, 495, 195);
        prgProject.Move(120, 390, 4560, 360);
        lblModule.SetAutoSize(true);
        lblModule.SetCaption("Module");
        lblModule.Move(120, 810, 525, 195);
        prgModule.Move(120, 1065, 4560, 360);
    });
}

// Nothing here shows a hidden pair again, so calling this with both modes in turn leaves neither
// pair visible.
void frmProgress::Setup(std::string_view mode) {
    if (mode == "ProjectOnly") {
        lblModule.SetVisible(false);
        prgModule.SetVisible(false);
        SetHeight(1170);
    } else if (mode == "ModuleOnly") {
        lblProject.SetVisible(false);
        prgProject.SetVisible(false);
        // The label moves up from 810 to 120 and the bar from 1065 to 390, so the lower window
        // still shows them.
        lblModule.SetTop(lblProject.Top());
        prgModule.SetTop(prgProject.Top());
        SetHeight(1170);
    }
}
