/*
 * Does two background duties on a timer that ticks every 1.5 seconds: it keeps the dirty-project
 * button's face in step with the active project and collects copied texts in the clipboard ring.
 * It also holds the code of the last copied control for later look-up by class name. SetUpForm
 * finds the button, so vbInstance, the dirty-project flag and the toolbar indexes must be set
 * before it is called.
 */
#include "host/frmTimerForm.h"

#include "host/HostGlobals.h"
#include "host/modConnectFaces.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/WindowSlot.h"

namespace {
// "reads as True": the text converted to a Boolean; text that does not convert reads as False.
bool ReadsTrue(const std::string& text) {
    bool value = false;
    vb::Quietly([&] { value = vb::CBool(text); });
    return value;
}
}  // namespace

frmTimerForm::frmTimerForm() : Form("frmTimerForm") {
    SetCaption("TimerForm");
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    tmrTimer.SetInterval(1500);
    tmrTimer.Tick = [this] { tmrTimer_Timer(); };
}

frmTimerForm::~frmTimerForm() = default;

frmTimerForm& frmTimerForm::Default() { return modGeneral::WindowSlot<frmTimerForm>::Default(); }

void frmTimerForm::ReleaseDefault() { modGeneral::WindowSlot<frmTimerForm>::Release(); }

bool frmTimerForm::HasDefault() { return modGeneral::WindowSlot<frmTimerForm>::Get() != nullptr; }

void frmTimerForm::Form_Load() {
    vb::Quietly([&] { SetVisible(false); });
}

void frmTimerForm::SetUpForm() {
    vb::Reported(Name(), "SetupForm", [&] {
        if (!ReadsTrue(mstrUsingDirtyProject)) return;
        mblnUse2000Style = globals::Uses2000Look(globals::OSVersion);
        auto bar = vbInstance->CommandBars()->Item(globals::ToolbarIndex);
        mobjDirtyProject = bar->Controls().Item(vb::CLng(globals::DirtyProjectIndex));
    });
}

// Each duty has its own guard, so an error in the first does not stop the second.
void frmTimerForm::tmrTimer_Timer() {
    vb::Quietly([&] { DirtyProjectDuty(); });
    vb::Quietly([&] { ClipboardRingDuty(); });
}

void frmTimerForm::DirtyProjectDuty() {
    if (vb::Trim(mstrUsingDirtyProject).empty() || !ReadsTrue(mstrUsingDirtyProject)) return;
    if (!vbInstance) return;
    auto project = vbInstance->ActiveVBProject();
    if (!project) return;
    const bool dirty = project->IsDirty();
    // The face is pasted just when the state differs from the one last shown, which spares the
    // clipboard on most ticks.
    if (dirty == mblnDirtyShown) return;
    const os::Picture picture = dirty ? (mblnUse2000Style ? Image2000DirtyPictureDirty() : Image95DirtyPictureDirty())
                                      : (mblnUse2000Style ? Image2000DirtyPictureNotDirty()
                                                          : Image95DirtyPictureNotDirty());
    // The face goes through the clipboard; the person's content is put back afterwards.
    if (mobjDirtyProject) vb::Quietly([&] { modConnect::PastePictureOf(*mobjDirtyProject, picture); });
    // Recorded even if the paste failed, so it is not tried again until the state changes.
    mblnDirtyShown = dirty;
}

void frmTimerForm::ClipboardRingDuty() {
    if (!mblnUsingClipboardRing) return;
    if (!os::Clipboard::GetFormat(os::vbCFText) || os::Clipboard::GetFormat(os::vbCFBitmap)) return;
    std::string text = os::Clipboard::GetText(os::vbCFText);
    // Comparing with the last text stops the same copy from being added at each tick. Copying A,
    // B, A still stores A twice.
    if (text == mstrLastClipboard || vb::Trim(text).empty()) return;
    mstrLastClipboard = text;
    // Runs from the top down so that no text is overwritten before it has moved: with A, B in
    // slots 1 and 2, a new C gives C, A, B, and the text in slot 15 drops out.
    for (std::size_t slot = 15; slot >= 2; --slot) ClipboardRing[slot] = ClipboardRing[slot - 1];
    ClipboardRing[1] = std::move(text);
}

void frmTimerForm::UpdateCopyControlCode(const std::string& controlName, const std::string& code,
                                         const std::string& className) {
    // With the flag off, the previously stored control stays as it was.
    if (!mblnUsingCopyControlCode) return;
    mstrCopyControlName = controlName;
    mstrCopyControlCode = code;
    mstrCopyControlClass = className;
}

bool frmTimerForm::CodeForClassAvailable(const std::string& strClassName) const {
    // Empty code counts as unavailable even when the class matches exactly.
    return !mstrCopyControlCode.empty() && mstrCopyControlClass == strClassName;
}

std::string frmTimerForm::GetControlCodeForClass(const std::string& strClassName) const {
    return mstrCopyControlClass == strClassName ? mstrCopyControlCode : std::string{};
}

std::string frmTimerForm::GetCopyControlNameOfClass(const std::string& strClassName) const {
    return mstrCopyControlClass == strClassName ? mstrCopyControlName : std::string{};
}

os::Picture frmTimerForm::Image2000DirtyPictureDirty() { return modConnect::PictureNamed("Image2000DirtyPictureDirty"); }
os::Picture frmTimerForm::Image2000DirtyPictureNotDirty() {
    return modConnect::PictureNamed("Image2000DirtyPictureNotDirty");
}
os::Picture frmTimerForm::Image95DirtyPictureDirty() { return modConnect::PictureNamed("Image95DirtyPictureDirty"); }
os::Picture frmTimerForm::Image95DirtyPictureNotDirty() { return modConnect::PictureNamed("Image95DirtyPictureNotDirty"); }
