/*
 * Shows errors in a modal window and decides which module-write failures get a plain warning
 * instead. ShowErrorForm hands the error to a new form, whose load step copies it into the locked
 * text boxes. Close only hides the form; that ends the modal Show, and ShowErrorForm then releases
 * it. vb::ReportError reaches this window once InstallErrorForm has run.
 */
#include "shared/frmVBError.h"

#include <cmath>
#include <memory>

#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"

namespace {

constexpr long kMinWidth = 6690;
constexpr long kMinHeight = 3885;

// Rounds to the nearest whole twip, where a bare cast would cut the fraction off.
long Twips(double v) { return static_cast<long>(std::lround(v)); }

}  // namespace

frmVBError::frmVBError() : Form("frmVBError") {
    Design([&] {
        SetCaption("Application Error");
        SetBorderStyle(forms::vbSizable);
        SetClientSize(6570, 3480);
        SetLeft(4920);
        SetTop(2025);

        lblUserMessage.SetAutoSize(true);
        lblUserMessage.SetCaption("The application has generated an error.");
        lblUserMessage.Move(1260, 180, 3075, 195);

        lblErrorNo.SetAutoSize(true);
        lblErrorNo.SetCaption("Number:");
        lblErrorNo.Move(75, 600, 600, 195);

        txtErrorNo.Move(1275, 540, 5280, 315);
        txtErrorNo.SetLocked(true);
        txtErrorNo.SetBackColor(forms::vbButtonFace);

        lblSource.SetAutoSize(true);
        lblSource.SetCaption("Source:");
        lblSource.Move(75, 945, 555, 195);

        txtSource.Move(1275, 915, 5280, 765);
        txtSource.SetMultiLine(true);
        txtSource.SetScrollBars(2);  // vertical
        txtSource.SetLocked(true);
        txtSource.SetBackColor(forms::vbButtonFace);
        forms::StdFont bold;
        bold.Name = "MS Sans Serif";
        bold.Size = 8.25;
        bold.Bold = true;
        txtSource.SetFont(bold);

        lblDesc.SetAutoSize(true);
        lblDesc.SetCaption("Description:");
        lblDesc.Move(75, 1890, 840, 195);

        txtDescription.Move(1275, 1740, 5280, 1260);
        txtDescription.SetMultiLine(true);
        txtDescription.SetScrollBars(2);
        txtDescription.SetLocked(true);
        txtDescription.SetBackColor(forms::vbButtonFace);

        cmdClose.SetCaption("&Close");
        cmdClose.Move(5580, 3060, 975, 345);
        // One button is both default and cancel, so Enter and Esc each close the window.
        cmdClose.SetDefault(true);
        cmdClose.SetCancel(true);
    });
    cmdClose.Click = [this] { cmdClose_Click(); };
}

void frmVBError::Form_Load() {
    txtErrorNo.SetText(vb::CStr(Error.Number));
    txtSource.SetText(Error.Source);
    txtDescription.SetText(Error.Description);
}

void frmVBError::Form_Resize() {
    vb::ResumeNext step;
    step([&] { SetAutoRedraw(false); });
    step([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    long fixedSpace = 0;
    // The height the two growing boxes cannot use. With the designed number box it is 540 + 315 +
    // 60 + 970 = 1885, so a window 3885 high leaves 2000 to share: 818 for the source and 1218 for
    // the description.
    step([&] { fixedSpace = txtErrorNo.Top() + txtErrorNo.Height() + 60 + 970; });
    step([&] { txtSource.SetHeight(Twips((Height() - fixedSpace) * 0.409)); });
    // From here each top is worked out from the box above it, so the order matters: the source
    // height must be set before the description is placed, and the description height before the
    // button is.
    step([&] { txtDescription.SetTop(txtSource.Top() + txtSource.Height() + 60); });
    step([&] { txtDescription.SetHeight(Twips((Height() - fixedSpace) * 0.609)); });
    step([&] { cmdClose.SetTop(txtDescription.Top() + txtDescription.Height() + 50); });
    step([&] { cmdClose.SetLeft(Width() - 1110); });
    step([&] { txtErrorNo.SetWidth(Width() - 1425); });
    step([&] { txtSource.SetWidth(Width() - 1425); });
    step([&] { txtDescription.SetWidth(Width() - 1425); });
    // The labels come last because they follow the final tops of their boxes, 75 twips lower to
    // line up with the text.
    step([&] { lblSource.SetTop(txtSource.Top() + 75); });
    step([&] { lblDesc.SetTop(txtDescription.Top() + 75); });
    step([&] { SetAutoRedraw(true); });
}

void frmVBError::cmdClose_Click() {
    vb::Quietly([&] { Hide(); });
}

void ShowErrorForm(const vb::Error& error) {
    auto form = std::make_unique<frmVBError>();
    // Must be set before Show, since Form_Load reads it while the form loads.
    form->Error = error;
    vb::Quietly([&] { form->Show(forms::vbModal); });
    // A separate guarded call, so the form is released even when showing it failed.
    vb::Quietly([&] { form->Release(); });
}

void InstallErrorForm() { vb::SetReporter(ShowErrorForm); }

std::string ModuleReadOnlyText(std::string_view moduleName) {
    return "Either the file " + std::string(moduleName) + " is readonly or it's checked in within Source Code control.";
}

void RaiseModuleReadOnly(std::string_view moduleName) {
    vb::Raise(vbErrModuleReadOnly, {}, ModuleReadOnlyText(moduleName));
}

void ShowModuleReadOnlyWarning(std::string_view moduleName) {
    vb::Quietly([&] { forms::Refuse(ModuleReadOnlyText(moduleName), forms::vbExclamation); });
}

void ReportModuleWriteError(vb::Error error, std::string_view object, std::string_view procedure,
                            std::string_view moduleName) {
    // The warning is built from moduleName, not from the error's own description, and this error
    // gets no source segment.
    if (error.Number == vbErrModuleReadOnly) {
        ShowModuleReadOnlyWarning(moduleName);
        return;
    }
    // The error was passed by value, so the added segment does not change the caller's copy.
    vb::AppendSource(error, object, procedure);
    vb::ReportError(error);
}
