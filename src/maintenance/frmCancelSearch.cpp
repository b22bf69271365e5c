/*
 * Builds a fixed dialog whose one button, also pressed by Escape, sets a flag in the running
 * search and closes the window. The search has to look at the flag itself.
 */
#include "maintenance/frmCancelSearch.h"

#include "maintenance/modVBIDEFunctionsCallers.h"
#include "platform/vb/Error.h"

frmCancelSearch::frmCancelSearch() : Form("frmCancelSearch") {
    Design([&] {
        SetCaption("Cancel List My Callers");
        SetBorderStyle(forms::vbFixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
        SetShowInTaskbar(false);
        SetStartUpPosition(forms::vbStartUpScreen);
        SetClientSize(2520, 615);
        cmdCancel.SetCaption("&Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(660, 120, 1215, 375);
    });
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmCancelSearch::cmdCancel_Click() {
    vb::Quietly([&] {
        // The run is not owned here: it must outlive the window or be reset to null first.
        if (search_) search_->blnCancelSearch = true;
        Unload();
    });
}
