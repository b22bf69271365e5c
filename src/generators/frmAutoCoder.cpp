/*
 * Builds the Auto Coder dialog, keeps its controls in line with the stored options and runs the
 * passes that write into the code module. Open fills the error type list, applies the stored
 * options, shows the window and then runs the check box handlers so that the dependent controls
 * match. Create obtains the module, runs the error handler pass before the header pass and closes
 * the dialog when both succeed. The list must be filled before Set_Options, which can only select
 * an entry that is already there. Many steps stand in their own Quietly, so that one failure
 * doesn't stop those after it.
 */
#include "generators/frmAutoCoder.h"

#include "generators/AutoCoderSettings.h"
#include "generators/frmAutoCoderOptions.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "shared/frmVBError.h"
#include "settings/frmGeneralOptions.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmAutoCoder";
// Only the width is the user's to change, down to this minimum; Form_Resize puts the height back
// to kHeight.
constexpr long kMinWidth = 3135;
constexpr long kHeight = 3795;

}  // namespace

frmAutoCoder::frmAutoCoder() : Form(std::string(kForm)) {
    Design([&] {
        SetCaption("Auto Coder");
        SetBorderStyle(forms::vbSizable);
        SetMaxButton(false);
        SetKeyPreview(true);
        SetClientSize(3015, 3105);
        fraOptions.SetCaption("Op&tions");
        fraOptions.Move(45, 0, 2955, 2685);
        chkErrorHandlers.SetCaption("Generate &Error Handlers");
        chkErrorHandlers.Move(150, 315, 2385, 195);
        cboErrors.SetStyle(forms::vbComboDropdownList);
        cboErrors.Move(465, 615, 2265, 315);
        chkProcedureHeaders.SetCaption("Generate &Procedure Headers");
        chkProcedureHeaders.Move(150, 1110, 2445, 195);
        chkUserName.SetCaption("&Include Login Username");
        chkUserName.Move(480, 1395, 2145, 315);
        // The name controls start out unusable. chkProcedureHeaders_Click enables them, and
        // chkUserName_Click unlocks the text box.
        chkUserName.SetEnabled(false);
        lblName.SetAutoSize(true);
        lblName.SetCaption("&Name:");
        lblName.Move(465, 1815, 465, 195);
        txtName.Move(975, 1770, 1755, 315);
        txtName.SetEnabled(false);
        txtName.SetLocked(true);
        txtName.SetBackColor(forms::vbButtonFace);
        prgProgress.Move(105, 2190, 2760, 315);
        cmdCreate.SetCaption("C&reate");
        cmdCreate.SetDefault(true);
        cmdCreate.Move(525, 2730, 1215, 345);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdCancel.Move(1785, 2730, 1215, 345);
        mnuFile.SetCaption("&File");
        mnuCustomErrors.SetCaption("Custom &Error Handlers");
        mnuSep2.SetCaption("-");
        mnuOptions.SetCaption("&Options");
        mnuFileAutoCoder.SetCaption("&Auto Coder");
        mnuFileGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuHelpContents.SetCaption("&Contents...");
        mnuHelpContents.SetShortcut("{F1}");
        mnuSepBar2.SetCaption("-");
        mnuAbout.SetCaption("&About");
    });
    // Assigned after the design block, so setting the initial properties there cannot run these
    // handlers.
    chkErrorHandlers.Click = [this] { chkErrorHandlers_Click(); };
    chkProcedureHeaders.Click = [this] { chkProcedureHeaders_Click(); };
    chkUserName.Click = [this] { chkUserName_Click(); };
    cmdCreate.Click = [this] { cmdCreate_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    mnuExit.Click = [this] { cmdCancel_Click(); };
    mnuCustomErrors.Click = [this] { mnuCustomErrors_Click(); };
    mnuFileAutoCoder.Click = [this] { mnuFileAutoCoder_Click(); };
    mnuFileGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuHelpContents.Click = [this] { vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "PlimAutoCoder.Html"); }); };
    mnuAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
    txtName.GotFocus = [this] { vb::Quietly([&] { modGeneral::SelectTextOnFocus(*this, txtName); }); };
}

// Also runs for a dialog that is already open, so the list is rebuilt and the check boxes return
// to their stored values.
void frmAutoCoder::Open() {
    vb::Quietly([&] { GetStandardErrors(); });
    vb::Quietly([&] { GetCustomErrors(); });
    vb::Quietly([&] { Set_Options(); });
    vb::Quietly([&] { Set_Tabs(); });
    vb::Quietly([&] { Show(forms::vbModeless); });
    // Called directly so that enabled, locked and colour states are right even if setting the
    // stored values changed nothing.
    vb::Quietly([&] { chkErrorHandlers_Click(); });
    vb::Quietly([&] { chkProcedureHeaders_Click(); });
    vb::Quietly([&] { chkUserName_Click(); });
    vb::Quietly([&] { cmdCreate.SetFocus(); });
}

void frmAutoCoder::Form_Load() {
    vb::Reported(kForm, "Form_Load", [&] {
        prgProgress.SetValue(0);
        Set_Options();
        // Must come before chkUserName_Click, which copies userName_ into the text box.
        userName_ = modGeneral::GetCurrentUser();
        chkUserName_Click();
        mnuAbout.SetCaption(modGeneral::GetAboutCaption());
        Set_Tabs();
    });
}

// Clears the whole list, custom names included, so GetCustomErrors has to follow it.
void frmAutoCoder::GetStandardErrors() {
    cboErrors.Clear();
    for (const char* kind : {"Show", "Raise", "Next", "Blank"}) cboErrors.AddItem(kind);
}

// Appending may select the first entry, which is why callers run Set_Options afterwards to bring
// back the stored type.
void frmAutoCoder::GetCustomErrors() {
    vb::Reported(kForm, "GetErrorTypes", [&] { generators::AppendCustomErrors(cboErrors); });
}

// StoredCheck raises 13 for a missing option, and that ends the remaining steps: without a stored
// error handler option, the header and user name boxes keep their values.
void frmAutoCoder::Set_Options() {
    vb::Reported(kForm, "Set_Options", [&] {
        generators::SelectStoredType(cboErrors);
        chkErrorHandlers.SetValue(generators::StoredCheck(settings::option::kAutoCoderErrorHandlers));
        chkProcedureHeaders.SetValue(generators::StoredCheck(settings::option::kAutoCoderHeaders));
        // With headers off, the user name box is not read from the store and keeps its present
        // value.
        if (chkProcedureHeaders.Value() == forms::vbChecked)
            chkUserName.SetValue(generators::StoredCheck(settings::option::kAutoCoderUserName));
    });
}

void frmAutoCoder::Set_Tabs() {
    vb::Reported(kForm, "Set_Tabs", [&] {
        const bool indent = vb::CBool(settings::OptionText(settings::option::kIndentCode));
        // Converted even when indenting is off, so unconvertible text here leaves indent_ as it
        // was.
        const long tabs = vb::CLng(settings::OptionText(settings::option::kCodeTabs));
        // With indenting on and a stored 2, the indent is two tabs. The lower bound of 0 matters
        // because a negative count would become a huge size_t.
        indent_ = indent ? std::string(static_cast<std::size_t>(std::max(0L, tabs)), '\t') : std::string();
    });
}

void frmAutoCoder::chkErrorHandlers_Click() {
    vb::Quietly([&] { cboErrors.SetEnabled(chkErrorHandlers.Value() == forms::vbChecked); });
}

// Only enables or disables: a ticked user name box stays ticked while headers are off.
void frmAutoCoder::chkProcedureHeaders_Click() {
    const bool on = chkProcedureHeaders.Value() == forms::vbChecked;
    vb::Quietly([&] { chkUserName.SetEnabled(on); });
    vb::Quietly([&] { txtName.SetEnabled(on); });
}

// Each run overwrites the text box, with userName_ when ticked and with nothing when not. Text
// typed there is lost unless userName_ has taken it over.
void frmAutoCoder::chkUserName_Click() {
    const bool on = chkUserName.Value() == forms::vbChecked;
    vb::Quietly([&] { txtName.SetLocked(!on); });
    vb::Quietly([&] { txtName.SetBackColor(on ? forms::vbWindowBackground : forms::vbButtonFace); });
    vb::Quietly([&] { txtName.SetText(on ? userName_ : std::string()); });
    vb::Quietly([&] { txtName.SetTabStop(on); });
}

void frmAutoCoder::cmdCreate_Click() {
    try {
        // On false the dialog stays open and nothing is written; module_ may be used only after
        // this succeeds.
        if (!Create_Objects()) return;
        // Lives to the end of the try block, so one edit pass spans both the handlers and the
        // headers.
        const vbide::CodeModule::EditPass pass(*module_);
        // Keeps the header pass from using a method list left by an earlier Create; only this
        // run's handler pass may supply one.
        methodsKept_ = false;
        // Held settings list the whole Options section at their first read: more than the few that
        // standard handlers and headers read for a module (the passes read the tabs and the header style
        // once). Where each procedure reads settings again, once from the store is enough.
        std::optional<vb::HeldSettings> held;
        if (ReadsSettingsForEachProcedure()) held.emplace();
        if (chkErrorHandlers.Value() == forms::vbChecked) Process_CodeModule_For_ErrorHandlers(module_);
        if (chkProcedureHeaders.Value() == forms::vbChecked) Process_CodeModule(module_);
        vb::Quietly([&] { prgProgress.SetValue(prgProgress.Min()); });
        // The position is saved only in the normal window state, and before Unload takes the
        // window away.
        if (WindowState() == forms::vbNormal) vb::Quietly([&] { modGeneral::SaveFormPosition(*this, kPositionId); });
        Unload();
    } catch (...) {
        // The error paths don't unload, so the user can change the settings and try again.
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == vbErrModuleReadOnly) return;  // the pass has warned; the dialog stays open
        vb::AppendSource(e, kForm, "cmdCreate_Click");
        vb::ReportError(e);
    }
}

void frmAutoCoder::cmdCancel_Click() {
    vb::Quietly([&] { Unload(); });
}

void frmAutoCoder::mnuCustomErrors_Click() {
    vb::Quietly([] { modGeneral::ShowCustomErrorHandlers(); });
    // The editor may have added, removed or renamed handlers, so the list is rebuilt from the
    // start. Set_Options then also resets the check boxes to their stored values, replacing ticks
    // made since.
    vb::Quietly([&] { GetStandardErrors(); });
    vb::Quietly([&] { GetCustomErrors(); });
    vb::Quietly([&] { Set_Options(); });
}

void frmAutoCoder::mnuFileAutoCoder_Click() {
    vb::Quietly([&] {
        frmAutoCoderOptions options;
        // Modal, so the code after it waits for the options dialog to close. Set_Options then
        // picks up the new defaults, and does so even if this block failed.
        options.Show(forms::vbModal, this);
        options.Release();
    });
    vb::Quietly([&] { Set_Options(); });
}

void frmAutoCoder::Form_Resize() {
    vb::Quietly([&] { SetAutoRedraw(false); });
    // A minimised or maximised form can't be given a size, so the layout is left alone in those
    // states.
    if (WindowState() == forms::vbNormal) {
        vb::Quietly([&] { KeepMinimumSize(kMinWidth); });
        vb::Quietly([&] {
            // Setting the height can bring on another resize; the test keeps that from repeating.
            if (Height() != kHeight) SetHeight(kHeight);
        });
        // Read after the size corrections. At a width of 4000 the frame becomes 3820 wide and the
        // error list 3145.
        const long w = Width();
        vb::Quietly([&] { fraOptions.SetWidth(w - 180); });
        vb::Quietly([&] { cmdCancel.SetLeft(w - 1335); });
        vb::Quietly([&] { cmdCreate.SetLeft(w - 2595); });
        // This and the next two widths derive from the frame, so the frame must have its new width
        // first.
        vb::Quietly([&] { cboErrors.SetWidth(fraOptions.Width() - 675); });
        vb::Quietly([&] { txtName.SetWidth(fraOptions.Width() - 1185); });
        vb::Quietly([&] { prgProgress.SetWidth(fraOptions.Width() - 180); });
    }
    // Runs even when a layout step failed, so redrawing isn't left switched off.
    vb::Quietly([&] { SetAutoRedraw(true); });
}

void frmAutoCoder::Form_KeyDown(int& keyCode, int) {
    // 112 is the F1 key. KeyPreview, set in the constructor, lets the form see it whichever
    // control has the focus.
    if (keyCode == 112) mnuHelpContents.Click();
}
