// The hidden timer form: the duty switches the connection sets, the Dirty Project button's four
// pictures, a 1500 ms timer whose ticks swap the Dirty Project face and capture new clipboard text into
// the clipboard ring, and the slot of the copied control code.
//
// The whole add-in uses one default instance (frmTimerForm::Default()); disconnection unloads it and
// releases it (ReleaseDefault), which stops the timer.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/os/Clipboard.h"
#include "platform/vbide/CommandBars.h"

namespace vbide {
class VBE;
}

// The clipboard ring: slots 1 to 15, slot 1 the newest (element 0 is not used).
inline std::array<std::string, 16> ClipboardRing;

class frmTimerForm : public forms::Form {
public:
    frmTimerForm();
    ~frmTimerForm() override;

    static frmTimerForm& Default();
    // Unloads the default instance (when there is one) and drops it; the next Default() is a new form.
    static void ReleaseDefault();
    static bool HasDefault();

    forms::Timer tmrTimer{*this, "tmrTimer"};

    std::shared_ptr<vbide::VBE> vbInstance;

    // Prepares the Dirty Project duty: the look and the button at DirtyProjectIndex of bar ToolbarIndex.
    void SetUpForm();
    // One tick: the Dirty Project duty, then the clipboard-ring duty. Reports nothing.
    void tmrTimer_Timer();

    const std::string& UsingDirtyProject() const { return mstrUsingDirtyProject; }
    void SetUsingDirtyProject(std::string value) { mstrUsingDirtyProject = std::move(value); }
    bool UsingClipboardRing() const { return mblnUsingClipboardRing; }
    void SetUsingClipboardRing(bool value) { mblnUsingClipboardRing = value; }
    bool UsingCopyControlCode() const { return mblnUsingCopyControlCode; }
    void SetUsingCopyControlCode(bool value) { mblnUsingCopyControlCode = value; }
    bool Use2000Style() const { return mblnUse2000Style; }
    void SetUse2000Style(bool value) { mblnUse2000Style = value; }

    // The copied control code.
    void UpdateCopyControlCode(const std::string& controlName, const std::string& code, const std::string& className);
    bool CodeForClassAvailable(const std::string& strClassName) const;
    std::string GetControlCodeForClass(const std::string& strClassName) const;
    std::string GetCopyControlNameOfClass(const std::string& strClassName) const;

    // The Dirty Project pictures.
    static os::Picture Image2000DirtyPictureDirty();
    static os::Picture Image2000DirtyPictureNotDirty();
    static os::Picture Image95DirtyPictureDirty();
    static os::Picture Image95DirtyPictureNotDirty();

    // For the tests and the host's status: the button the duty paints and what it shows.
    const std::shared_ptr<vbide::CommandBarControl>& DirtyProjectButton() const { return mobjDirtyProject; }
    bool DirtyShown() const { return mblnDirtyShown; }

protected:
    void Form_Load() override;

private:
    void DirtyProjectDuty();
    void ClipboardRingDuty();

    std::string mstrLastClipboard;
    std::string mstrUsingDirtyProject;
    bool mblnUsingClipboardRing = false;
    bool mblnUse2000Style = false;
    bool mblnUsingCopyControlCode = false;
    bool mblnDirtyShown = false;
    std::shared_ptr<vbide::CommandBarControl> mobjDirtyProject;
    std::string mstrCopyControlName, mstrCopyControlCode, mstrCopyControlClass;
};
