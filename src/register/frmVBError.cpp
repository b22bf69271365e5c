/*
 * Routes errors handed to the vb reporter to this program's own form: each gets a fresh one,
 * filled, shown modally, then released.
 */
#include "register/frmVBError.h"

#include <memory>

namespace comregtool {

frmVBError::frmVBError() {
    Design([&] { cmdClose.SetHeight(375); });
}

void ShowErrorForm(const vb::Error& error) {
    auto form = std::make_unique<frmVBError>();
    form->Error = error;
    vb::Quietly([&] { form->Show(forms::vbModal); });
    vb::Quietly([&] { form->Release(); });
}

void InstallErrorForm() { vb::SetReporter(ShowErrorForm); }

}  // namespace comregtool
