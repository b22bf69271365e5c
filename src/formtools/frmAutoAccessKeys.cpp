/*
 * Builds and runs the window that lists a form's controls with their access keys. The constructor
 * lays out the controls and then wires their events; Open takes the IDE, fills the list through
 * LoadControls and shows the window only if that succeeded. The up and down buttons reorder rows
 * through MoveRow, Set applies and hides, and Cancel unloads after an optional question. The Apply
 * button's enabled state doubles as the mark for unsaved changes, which Cancel reads.
 */
#include "formtools/frmAutoAccessKeys.h"

#include <cmath>

#include "host/ToolEntryPoints.h"
#include "platform/forms/User.h"
#include "platform/os/Keys.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/frmGeneralOptions.h"
#include "shared/Pictures.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmAutoAccessKeys";
constexpr std::string_view kOptionsDialog = "frmAutoAccessKeysOptions";

constexpr long kFrameLeft = 120;
constexpr long kFrameTop = 120;
constexpr long kPictureButtonWidth = 465;
constexpr long kPictureButtonHeight = 450;
constexpr long kButtonWidth = 1215;
constexpr long kButtonHeight = 375;
constexpr long kKeyColumnWidth = 1020;

}  // namespace

// Events are wired last, so nothing the layout sets off can reach these handlers while controls
// are still half set up.
frmAutoAccessKeys::frmAutoAccessKeys() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

void frmAutoAccessKeys::DesignControls() {
    Design([&] {
        SetCaption(std::string(kTitle));
        // Lets the form see keys before the focused control does, which Form_KeyDown needs to
        // catch F1 from anywhere in the window.
        SetKeyPreview(true);
        SetBorderStyle(forms::vbSizable);
        Move(0, 0, 8940, 4785);

        modGeneral::LoadControlClassPictures(ilsControlIcons);

        fraControls.SetCaption("Co&ntrols");
        // The margins 705 and 1125, and 195 and 315 for the list, are repeated in Form_Resize; a
        // change here must be made there too, or the layout jumps at the first resize.
        fraControls.Move(kFrameLeft, kFrameTop, 8940 - 705, 4785 - 1125);
        lvwControls.Move(90, 240, fraControls.Width() - 195, fraControls.Height() - 315);
        lvwControls.SetView(forms::lvwReport);
        lvwControls.SetCheckboxes(true);
        lvwControls.SetLabelEdit(forms::lvwManual);
        lvwControls.SetFullRowSelect(true);
        lvwControls.SetHideSelection(false);
        lvwControls.SetSmallIcons(&ilsControlIcons);
        // The first column is the row's own text and the other three are its subitems, which is
        // why MoveRow copies the text apart from the rest.
        for (const char* column : {"Access Key", "Caption", "Name", "Type"}) lvwControls.Columns().Add(-1, {}, column);

        const std::pair<forms::CommandButton*, const char*> pictures[] = {
            {&cmdUp, "Move Control Up"},           {&cmdDown, "Move Control Down"},
            {&cmdClearAll, "Clear All"},           {&cmdClearUnchecked, "Clear Unchecked"},
            {&cmdStandardKeys, "Apply Standard Access Keys"}, {&cmdAutoAccessKeys, "Auto Access Keys"}};
        // The six buttons start at 240 and step by 510, so top is 3300 afterwards; the label goes
        // there and the key list 255 below it.
        long top = kFrameTop + 120;
        for (const auto& [button, tip] : pictures) {
            button->Move(8940 - 525, top, kPictureButtonWidth, kPictureButtonHeight);
            button->SetStyle(1);  // graphical
            button->SetToolTipText(tip);
            // The picture is looked up by the button's name, so renaming a button also changes
            // which picture is asked for.
            button->SetPicture(modGeneral::DrawPicture(button->Name()));
            top += kPictureButtonHeight + 60;
        }
        lblKeys.SetCaption("&Keys:");
        lblKeys.Move(8940 - 525, top, kPictureButtonWidth, 255);
        cboKeys.SetStyle(forms::vbComboDropdownList);
        cboKeys.Move(8940 - 525, top + 255, kPictureButtonWidth, 315);

        cmdSet.SetCaption("&Set");
        cmdSet.SetDefault(true);
        cmdCancel.SetCaption("Cancel");
        cmdCancel.SetCancel(true);
        cmdApply.SetCaption("&Apply");
        // Starts disabled because nothing has changed yet; Cancel takes an enabled Apply as
        // unsaved changes.
        cmdApply.SetEnabled(false);

        mnuFile.SetCaption("&File");
        mnuFileOptions.SetCaption("&Options");
        mnuAutoAccessKeys.SetCaption("&Auto Access Keys");
        mnuFileGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuFileExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuFileContents.SetCaption("&Contents...");
        mnuFileContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuHelpAbout.SetCaption("&About");
    });
}

void frmAutoAccessKeys::WireEvents() {
    lvwControls.ItemClick = [this](forms::ListItem&) { lvwControls_Click(); };
    // Refuses every edit of a row's text in place, including one started by code, which the manual
    // setting alone would allow.
    lvwControls.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    cboKeys.Click = [this] { cboKeys_Click(); };
    cmdUp.Click = [this] { cmdUp_Click(); };
    cmdDown.Click = [this] { cmdDown_Click(); };
    cmdClearAll.Click = [this] { cmdClearAll_Click(); };
    cmdClearUnchecked.Click = [this] { cmdClearUnchecked_Click(); };
    cmdStandardKeys.Click = [this] { cmdStandardKeys_Click(); };
    cmdAutoAccessKeys.Click = [this] { cmdAutoAccessKeys_Click(); };
    cmdApply.Click = [this] { cmdApply_Click(); };
    cmdSet.Click = [this] { cmdSet_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    // Exit shares Cancel's handler, so it asks the same question about unsaved changes.
    mnuFileExit.Click = [this] { cmdCancel_Click(); };
    mnuAutoAccessKeys.Click = [] {
        vb::Quietly([] {
            // The launch stays empty because the options dialog's entry ignores it. Close is
            // guarded separately and so runs even when Run fails.
            host::tools::Launch launch;
            host::tools::Run(kOptionsDialog, launch);
        });
        vb::Quietly([] { host::tools::Close(kOptionsDialog); });
    };
    mnuFileGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuFileContents.Click = [this] { ShowHelp(); };
    mnuHelpAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

void frmAutoAccessKeys::Open(const std::shared_ptr<vbide::VBE>& vbe) {
    vbInstance = vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    bool listed = false;
    // An error and a plain false both end here, so the window is not shown without a loaded list.
    // The caption comes after this, since it names the component that was listed.
    if (!vb::Quietly([&] { listed = LoadControls(); }) || !listed) return;
    vb::Quietly([&] { SetCaption(std::string(kTitle) + " - " + ListedComponent()->Name()); });
    vb::Quietly([&] { Show(forms::vbModeless); });
}

void frmAutoAccessKeys::Form_Load() {
    vb::Quietly([&] { mnuHelpAbout.SetCaption(modGeneral::GetAboutCaption()); });
}

void frmAutoAccessKeys::Form_Resize() {
    // A minimized window has no useful size to lay out from. The blocks below are guarded one by
    // one, so a failure in one still lets the others run.
    if (WindowState() == forms::vbMinimized) return;
    vb::Quietly([&] { KeepMinimumSize(kMinWidth, kMinHeight); });
    vb::Quietly([&] {
        fraControls.SetWidth(Width() - 705);
        fraControls.SetHeight(Height() - 1125);
        lvwControls.SetWidth(fraControls.Width() - 195);
        lvwControls.SetHeight(fraControls.Height() - 315);
    });
    vb::Quietly([&] {
        auto& columns = lvwControls.Columns();
        // The key column keeps its width and the other three share the rest: at a form width of
        // 8940 the list is 8040 wide, and (8040 - 1340) / 3 rounds to 2233 each.
        const long other = std::lround((lvwControls.Width() - (kKeyColumnWidth + 320)) / 3.0);
        columns.Item(forms::ItemRef{1L}).Width = kKeyColumnWidth;
        for (long i = 2; i <= 4; ++i) columns.Item(forms::ItemRef{i}).Width = other;
    });
    vb::Quietly([&] {
        // At the design width this gives 120 + 8235 + 60 = 8415, the same place DesignControls
        // computes as 8940 - 525.
        const long left = fraControls.Left() + fraControls.Width() + 60;
        for (forms::Control* control : std::initializer_list<forms::Control*>{
                 &cmdUp, &cmdDown, &cmdClearAll, &cmdClearUnchecked, &cmdStandardKeys, &cmdAutoAccessKeys, &lblKeys,
                 &cboKeys})
            control->SetLeft(left);
    });
    vb::Quietly([&] {
        const long top = fraControls.Top() + fraControls.Height() + 60;
        // The offsets are 1260 apart, a button width of 1215 plus a gap of 45, and keep the three
        // buttons at the right edge.
        cmdSet.Move(Width() - 4395, top, kButtonWidth, kButtonHeight);
        cmdCancel.Move(Width() - 3135, top, kButtonWidth, kButtonHeight);
        cmdApply.Move(Width() - 1875, top, kButtonWidth, kButtonHeight);
    });
}

void frmAutoAccessKeys::ShowHelp() {
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "AutoAccessKeys.Html"); });
}

void frmAutoAccessKeys::Form_KeyDown(int& keyCode, int) {
    if (keyCode != os::vbKeyF1) return;
    ShowHelp();
    keyCode = 0;  // the Help menu's own F1 shortcut does not open it a second time
}

void frmAutoAccessKeys::lvwControls_Click() { FillKeysCombo(); }

void frmAutoAccessKeys::MoveRow(int step) {
    forms::ListItem* row = lvwControls.SelectedItem();
    if (!row) return;
    const long from = row->Index;
    const long to = from + step;
    // Moving the first row up or the last row down gives an index outside the list and does
    // nothing.
    if (to < 1 || to > lvwControls.Items().Count()) return;
    // Everything is copied before Remove, because row points at the item that is about to go.
    const std::string key = row->Text();
    std::vector<std::string> columns;
    for (long i = kCaptionColumn; i <= kTypeColumn; ++i) columns.push_back(row->SubItems(i));
    const auto icon = row->SmallIcon;
    const bool checked = row->Checked();
    lvwControls.Items().Remove(forms::ItemRef{from});
    // The same index works both ways because the old row is already gone. Moving row 2 down, the
    // former row 3 has become 2, so adding at 3 lands behind it; moving row 3 up, adding at 2
    // lands before the former row 2.
    auto& moved = lvwControls.Items().Add(to, {}, key, 0L, icon);
    for (long i = kCaptionColumn; i <= kTypeColumn; ++i) moved.SetSubItems(i, columns[static_cast<std::size_t>(i - 1)]);
    moved.SetChecked(checked);
    // The replacement is a new item, so it has to be selected again for repeated clicks to keep
    // moving the same row.
    lvwControls.SetSelectedItem(&moved);
}

void frmAutoAccessKeys::cmdUp_Click() {
    vb::Reported(kForm, "cmdUp_Click", [&] { MoveRow(-1); });
}

void frmAutoAccessKeys::cmdDown_Click() {
    vb::Reported(kForm, "cmdDown_Click", [&] { MoveRow(1); });
}

void frmAutoAccessKeys::cmdSet_Click() {
    // Apply shows its own messages; the window is hidden whatever they were.
    vb::Quietly([&] { cmdApply_Click(); });
    // Hides where Cancel unloads, so the window object and its contents are kept after Set.
    vb::Quietly([&] { Hide(); });
}

void frmAutoAccessKeys::cmdCancel_Click() {
    vb::Reported(kForm, "cmdCancel_Click", [&] {
        bool confirm = false;
        // A missing option reads as "0", and text that is no Boolean leaves confirm false, so in
        // both cases the window closes without a question.
        vb::Quietly([&] { confirm = vb::CBool(settings::OptionText(settings::option::kConfirmCancel, "0")); });
        // Asks only when the option is on and Apply is enabled; any answer but Yes leaves the
        // window open with its changes.
        if (confirm && cmdApply.Enabled() &&
            forms::MsgBox("You have made changes, are you sure?", forms::vbYesNo + forms::vbExclamation) != forms::vbYes)
            return;
        Unload();
    });
}
