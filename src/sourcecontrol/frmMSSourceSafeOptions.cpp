/*
 * Shows and stores the SourceSafe options in one modeless dialog with two tab pages. Loading fills
 * the scope lists and then copies the stored options into the controls; nothing is written back
 * until OK, which stores them all, saves the window position and unloads. The user name lives in
 * userName_ beside its text box, because the box is emptied while the current user is chosen.
 * Switching tabs goes through ApplyPage, which rebuilds the tab order for the page on show.
 */
#include "sourcecontrol/frmMSSourceSafeOptions.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/forms/User.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vss/VSSDatabase.h"
#include "settings/Options.h"
#include "shared/modEncryption.h"
#include "shared/WindowSlot.h"
#include "shared/modGeneral.h"
#include "sourcecontrol/modSourceSafe.h"

namespace {

namespace s = modSourceSafe;

constexpr std::string_view kForm = "frmMSSourceSafeOptions";
constexpr int kKeyF1 = 112;
// Form_Resize applies both: the form may grow wider, but its height is put back to kHeight.
constexpr long kMinWidth = 3960, kHeight = 3915;

// Any state other than checked is stored as "0". Set_Options turns the text back into a number for
// the check box.
std::string Flag(const forms::CheckBox& box) { return box.Value() == forms::vbChecked ? "1" : "0"; }

// Selects the items from the first on, stopping at the one of exactly the text; the last stays
// selected when none has it.
void SelectScope(forms::ComboBox& box, const std::string& text) {
    // The text can only be compared once the item is selected, so the selection moves along with
    // the search. With the two items from Form_Load, a stored text that matches neither leaves
    // index 1 selected.
    for (long i = 0; i < box.ListCount(); ++i) {
        box.SetListIndex(i);
        if (box.Text() == text) return;
    }
}

}  // namespace

// Handlers are attached after the design, so setting up the controls does not run them.
frmMSSourceSafeOptions::frmMSSourceSafeOptions() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

void frmMSSourceSafeOptions::DesignControls() {
    Design([&] {
        SetCaption("MS SourceSafe Setup");
        SetBorderStyle(forms::vbSizable);
        SetMaxButton(false);
        SetKeyPreview(true);
        SetWidth(3840);
        SetHeight(3510);
        tabSourceSafe.SetTabs(2);
        tabSourceSafe.SetTabsPerRow(2);
        tabSourceSafe.SetTabCaption(0, "Sou&rceSafe");
        tabSourceSafe.SetTabCaption(1, "A&dd-ins");
        tabSourceSafe.Move(60, 60, 3645, 2775);
        fraSourceSafe.SetCaption("SourceSa&fe");
        fraSourceSafe.Move(90, 360, 3480, 2325);
        lblINIFile.SetCaption("&ini File Location:");
        lblINIFile.Move(120, 240, 1935, 195);
        txtINIFile.Move(120, 435, 2895, 285);
        cmdFile.SetCaption("...");
        cmdFile.Move(3060, 435, 315, 285);
        chkUseCurrentUsername.SetCaption("Use Curre&nt User");
        chkUseCurrentUsername.Move(120, 825, 2295, 225);
        lblUsername.SetCaption("&Username:");
        lblUsername.Move(120, 1125, 1215, 195);
        txtUsername.Move(120, 1320, 3255, 285);
        lblPassword.SetCaption("Pass&word:");
        lblPassword.Move(120, 1665, 1215, 195);
        txtPassword.Move(120, 1860, 3255, 285);
        txtPassword.SetPasswordChar("*");
        fraGLV.SetCaption("&Get Latest Versions");
        // The two frames of this page fill the same area as the SourceSafe frame: this one ends at
        // 360 + 1095 = 1455, the next runs from 1500 to 2685, and 360 + 2325 is also 2685.
        fraGLV.Move(90, 360, 3480, 1095);
        lblGLVUse.SetCaption("Us&e:");
        lblGLVUse.Move(120, 300, 435, 195);
        cboGLVUse.Move(600, 240, 1650, 315);
        chkGLVConfirm.SetCaption("Confir&m Operation");
        chkGLVConfirm.Move(120, 660, 1695, 225);
        chkGLVAutoClose.SetCaption("Au&to Close ");
        chkGLVAutoClose.Move(1920, 660, 1335, 225);
        fraMCI.SetCaption("Mu&lti Check-In");
        fraMCI.Move(90, 1500, 3480, 1185);
        lblMCIUse.SetCaption("U&se:");
        lblMCIUse.Move(120, 300, 435, 195);
        cboMCIUse.Move(600, 240, 1650, 315);
        chkMCIConfirm.SetCaption("Confirm &Operation");
        chkMCIConfirm.Move(120, 660, 1695, 225);
        chkMCIUpdate.SetCaption("U&pdate SourceSafe");
        chkMCIUpdate.Move(120, 900, 1695, 225);
        chkMCIAutoClose.SetCaption("&Auto Close ");
        chkMCIAutoClose.Move(1920, 660, 1335, 225);
        // A dropdown list takes no typed text, so the scope stored on OK is one of the listed
        // items.
        for (forms::ComboBox* box : {&cboGLVUse, &cboMCIUse}) box->SetStyle(forms::vbComboDropdownList);
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Move(1200, 2940, 1095, 375);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(2475, 2940, 1095, 375);
    });
}

void frmMSSourceSafeOptions::WireEvents() {
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdFile.Click = [this] { cmdFile_Click(); };
    chkUseCurrentUsername.Click = [this] { chkUseCurrentUsername_Click(); };
    tabSourceSafe.TabClick = [this](int) { tabSourceSafe_Click(); };
    // Keeps userName_, the value that gets stored, in step with typing. Changes to a disabled box
    // are ignored.
    txtUsername.Change = [this] {
        vb::Quietly([&] {
            if (txtUsername.Enabled()) userName_ = txtUsername.Text();
        });
    };
    // The pointer is captured by value, since the loop variable is gone by the time a box gets the
    // focus.
    for (forms::TextBox* box : {&txtINIFile, &txtUsername, &txtPassword})
        box->GotFocus = [this, box] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, *box); }); };
}

void frmMSSourceSafeOptions::Form_Load() {
    // The lists must be filled before Set_Options, because SelectScope can only choose among items
    // already there.
    for (forms::ComboBox* box : {&cboGLVUse, &cboMCIUse}) {
        box->AddItem(std::string(s::kProjectGroup));
        box->AddItem(std::string(s::kCurrentProject));
    }
    Set_Options();
    vb::Quietly([&] { tabSourceSafe.SetTab(0); });
}

// Reads the same eleven options that Update_Registry writes; an option added to one needs its
// counterpart in the other.
void frmMSSourceSafeOptions::Set_Options() {
    vb::Reported(kForm, "Set_Options", [&] {
        const std::string key = modEncryption::CredentialKey();
        const std::string storedName = modEncryption::Decrypt(key, settings::OptionText(s::kUserName));
        txtINIFile.SetText(settings::OptionText(s::kIniFile));
        // Val gives 0 for text without a leading number, so this read passes no fallback, while
        // the CInt reads below pass "0". Val yields a floating-point number, hence the rounding.
        chkUseCurrentUsername.SetValue(static_cast<int>(std::lround(vb::Val(settings::OptionText(s::kUseCurrentUser)))));
        if (chkUseCurrentUsername.Value() == forms::vbChecked) {
            // Must follow the SetValue above: if that runs the Click handler, userName_ has just
            // been overwritten with the text of the box, which is not filled yet.
            userName_ = storedName;
        } else {
            txtUsername.SetText(storedName);
            userName_ = txtUsername.Text();
        }
        txtPassword.SetText(modEncryption::Decrypt(key, settings::OptionText(s::kPassword)));
        chkGLVConfirm.SetValue(vb::CInt(settings::OptionText(s::kGLVConfirm, "0")));
        chkGLVAutoClose.SetValue(vb::CInt(settings::OptionText(s::kGLVAutoClose, "0")));
        SelectScope(cboGLVUse, settings::OptionText(s::kGLVScope, s::kProjectGroup));
        chkMCIConfirm.SetValue(vb::CInt(settings::OptionText(s::kMCIConfirm, "0")));
        chkMCIUpdate.SetValue(vb::CInt(settings::OptionText(s::kMCIUpdate, "0")));
        chkMCIAutoClose.SetValue(vb::CInt(settings::OptionText(s::kMCIAutoClose, "0")));
        SelectScope(cboMCIUse, settings::OptionText(s::kMCIScope, s::kProjectGroup));
    });
}

void frmMSSourceSafeOptions::chkUseCurrentUsername_Click() {
    vb::Reported(kForm, "chkUseCurrentUsername_Click", [&] {
        if (chkUseCurrentUsername.Value() == forms::vbChecked) {
            userName_ = txtUsername.Text();
            // Disabled first: the emptied box keeps the remembered name.
            txtUsername.SetEnabled(false);
            txtUsername.SetText("");
            txtUsername.SetBackColor(forms::vbButtonFace);
        } else {
            txtUsername.SetEnabled(true);
            // The name is read from the stored option, not from userName_. The box is enabled
            // first so that its Change handler takes the text in.
            txtUsername.SetText(modEncryption::Decrypt(modEncryption::CredentialKey(), settings::OptionText(s::kUserName)));
            txtUsername.SetBackColor(forms::vbWindowBackground);
            userName_ = txtUsername.Text();
        }
    });
}

void frmMSSourceSafeOptions::cmdFile_Click() {
    vb::Reported(kForm, "cmdFile_Click", [&] {
        // Emptied first, so a dialog closed without a choice does not hand back the previous pick;
        // the blank test below then leaves the text box as it was.
        dlgFile.SetFileName("");
        dlgFile.SetFilter("ini Files (*.ini)|*.ini|All (*.*)|*.*");
        dlgFile.SetFilterIndex(1);
        dlgFile.ShowOpen();
        if (!modGeneral::IsBlank(dlgFile.FileName())) txtINIFile.SetText(dlgFile.FileName());
    });
}

bool frmMSSourceSafeOptions::IsSourceSafeInstalled() {
    // the object that cannot be made (429) means not installed; a fault of the program is no answer
    return vb::Quietly([] { vss::VSSDatabase database; });
}

// Stores every option, changed or not. The name and password are encrypted with the same
// CredentialKey that Set_Options decrypts with.
void frmMSSourceSafeOptions::Update_Registry() {
    vb::Reported(kForm, "Update_Registry", [&] {
        const std::string key = modEncryption::CredentialKey();
        s::Store(s::kIniFile, txtINIFile.Text());
        s::Store(s::kUseCurrentUser, Flag(chkUseCurrentUsername));
        // Taken from userName_ and not from the box, which is empty while the current user is
        // chosen; otherwise the remembered name would be lost on OK.
        s::Store(s::kUserName, modEncryption::Encrypt(key, userName_));
        s::Store(s::kPassword, modEncryption::Encrypt(key, txtPassword.Text()));
        s::Store(s::kGLVConfirm, Flag(chkGLVConfirm));
        s::Store(s::kGLVAutoClose, Flag(chkGLVAutoClose));
        s::Store(s::kGLVScope, cboGLVUse.Text());
        s::Store(s::kMCIConfirm, Flag(chkMCIConfirm));
        s::Store(s::kMCIUpdate, Flag(chkMCIUpdate));
        s::Store(s::kMCIAutoClose, Flag(chkMCIAutoClose));
        s::Store(s::kMCIScope, cboMCIUse.Text());
    });
}

void frmMSSourceSafeOptions::cmdOK_Click() {
    vb::Reported(kForm, "cmdOK_Click", [&] {
        // A missing SourceSafe only brings up a message; the options are stored all the same.
        if (!IsSourceSafeInstalled())
            forms::MsgBox("MS SourceSafe V6 does not seem to be installed! Get Latest Versions and Multi Check In will "
                          "not be available until MS SourceSafe V6 is installed!",
                          forms::vbOKOnly + forms::vbExclamation, "MS SourceSafe V6");
        Update_Registry();
        // Done before Unload, while the window still has its position, and skipped when it is
        // minimized or maximized.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        Unload();
    });
}

// Leaves without storing options or position.
void frmMSSourceSafeOptions::cmdCancel_Click() {
    vb::Quietly([&] { Unload(); });
}

// Makes the controls of the given page the only paged ones reachable with Tab, numbers them in
// reading order and puts the focus on the page's first input. Each label comes right before its
// input, because a label's access key moves the focus to the next control in tab order.
void frmMSSourceSafeOptions::ApplyPage(long page) {
    std::vector<forms::Control*> order;
    if (page == 0)
        order = {&fraSourceSafe, &lblINIFile, &txtINIFile, &cmdFile, &chkUseCurrentUsername, &lblUsername,
                 &txtUsername, &lblPassword, &txtPassword};
    else
        order = {&fraGLV, &lblGLVUse, &cboGLVUse, &chkGLVConfirm, &chkGLVAutoClose, &fraMCI, &lblMCIUse, &cboMCIUse,
                 &chkMCIConfirm, &chkMCIUpdate, &chkMCIAutoClose};
    vb::Quietly([&] { tabSourceSafe.SetTabIndex(0); });
    // Text boxes and the like have no page of their own, so the loop climbs to the frame that has
    // one. Controls without a paged container, such as OK and Cancel, keep their tab stop.
    for (forms::Control* c : Controls()) {
        if (c == &tabSourceSafe) continue;
        // The page of the frame that holds the control.
        forms::Control* outer = c;
        while (outer->TabPage() < 0 && outer->Container()) outer = outer->Container();
        if (outer->TabPage() >= 0) vb::Quietly([&] { c->SetTabStop(outer->TabPage() == page); });
    }
    // The tab strip has 0, so page 0 uses 1 to 9 with OK at 10 and Cancel at 11, and the other
    // page uses 1 to 11 with 12 and 13. The index advances even when a control refuses its number.
    long index = 1;
    for (forms::Control* c : order) vb::Quietly([&] { c->SetTabIndex(index++); });
    vb::Quietly([&] { cmdOK.SetTabIndex(index++); });
    vb::Quietly([&] { cmdCancel.SetTabIndex(index++); });
    // The cast gives both branches a common type, as a text box and a combo box are different
    // classes.
    vb::Quietly([&] { (page == 0 ? static_cast<forms::Control&>(txtINIFile) : cboGLVUse).SetFocus(); });
}

void frmMSSourceSafeOptions::tabSourceSafe_Click() {
    // Stays 0, the first page, if the current tab cannot be read.
    long page = 0;
    vb::Quietly([&] { page = tabSourceSafe.CurrentTab(); });
    ApplyPage(page);
}

// Goes back to the first page on activation. When that page is already current, no tab change
// would occur, so ApplyPage is called directly.
void frmMSSourceSafeOptions::Form_Activate() {
    vb::Quietly([&] {
        if (tabSourceSafe.CurrentTab() != 0) tabSourceSafe.SetTab(0);  // its Click applies the page
        else ApplyPage(0);
    });
}

void frmMSSourceSafeOptions::Form_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyF1) return;
    // Clears the key so that the control with the focus does not handle F1 as well.
    keyCode = 0;
    vb::Reported(kForm, "Form_KeyDown", [&] {
        modGeneral::ShowHelpTopic(hWnd(), tabSourceSafe.CurrentTab() == 0 ? "SourcesafeOptions.Html#SourceSafe"
                                                                         : "SourcesafeOptions.Html#Addins");
    });
}

// Lays the controls out from the outside in, each width derived from one set just before, so the
// order matters. The offsets reproduce the design: a form width of 3840 gives a tab width of 3645,
// frames of 3480, an ini box of 2895 and its button at 120 + 2895 + 45 = 3060. Each step is
// guarded on its own, so one that fails does not stop the rest.
void frmMSSourceSafeOptions::Form_Resize() {
    if (WindowState() != forms::vbNormal) return;
    vb::Quietly([&] { KeepMinimumSize(kMinWidth); });
    // Set only when it differs, so a resize caused by this line does not set it again.
    vb::Quietly([&] { if (Height() != kHeight) SetHeight(kHeight); });
    vb::Quietly([&] { tabSourceSafe.SetWidth(Width() - 195); });
    vb::Quietly([&] { fraSourceSafe.SetWidth(tabSourceSafe.Width() - 165); });
    vb::Quietly([&] { fraGLV.SetWidth(fraSourceSafe.Width()); });
    vb::Quietly([&] { fraMCI.SetWidth(fraSourceSafe.Width()); });
    vb::Quietly([&] { txtINIFile.SetWidth(fraSourceSafe.Width() - 585); });
    vb::Quietly([&] { cmdFile.SetLeft(txtINIFile.Left() + txtINIFile.Width() + 45); });
    vb::Quietly([&] { cboGLVUse.SetWidth(fraGLV.Width() - 1830); });
    vb::Quietly([&] { cboMCIUse.SetWidth(cboGLVUse.Width()); });
    vb::Quietly([&] { cmdCancel.SetLeft(Width() - 1365); });
    vb::Quietly([&] { cmdOK.SetLeft(Width() - 2640); });
}

// ---- the single dialog ---------------------------------------------------------------------------------

namespace {
using Slot = modGeneral::WindowSlot<frmMSSourceSafeOptions>;
}  // namespace

frmMSSourceSafeOptions* SourceSafeOptionsDialog() { return Slot::Get(); }

void ShowSourceSafeOptions() {
    // A dialog that was closed loads afresh (its lists are filled when it loads).
    frmMSSourceSafeOptions& dialog = Slot::Current();
    // Placed before it is shown, so the window does not jump; if the position cannot be loaded,
    // the dialog still opens.
    vb::Quietly([&] { modGeneral::LoadFormPosition(dialog, frmMSSourceSafeOptions::kPositionId); });
    dialog.Show(forms::vbModeless);
}

void CloseSourceSafeOptions() { Slot::Release(); }
