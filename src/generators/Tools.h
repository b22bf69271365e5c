// The entry points of the code generators, registered with the host's tool table: the Auto Coder dialog,
// the custom error handler insertion of the code window's "Custom Errors" items and the handler editor
// (the form of modGeneral::ShowCustomErrorHandlers), the MsgBox Builder, and the Control Coder's
// reactions to removed and renamed controls.
#pragma once

class frmAutoCoder;
class frmMsgboxBuilder;

namespace generators {

void RegisterTools();

// The Auto Coder dialog as it is now (nullptr before the first launch and after a close).
frmAutoCoder* AutoCoderDialog();
// The MsgBox Builder as it is now (nullptr before the first launch and after the disconnection).
frmMsgboxBuilder* MsgBoxBuilderDialog();

}  // namespace generators
