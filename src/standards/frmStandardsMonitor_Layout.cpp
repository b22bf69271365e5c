// The Standards Monitor's design, layout, tab order per page, help and control-class pictures.
#include <algorithm>
#include <array>

#include "platform/vb/Error.h"
#include "shared/Pictures.h"
#include "shared/modGeneral.h"
#include "standards/frmStandardsMonitor.h"

namespace {

// Builds the Standards Monitor window and keeps its two pages, Setup and Report, arranged as the
// window changes. DesignControls gives the controls their fixed properties, then Form_Load sizes
// the pages through Form_Resize. The current tab is the state the other methods share: 0 is Setup,
// anything else Report, and it decides which page is laid out, which controls take part in tabbing
// and which help topic opens. A tab click runs layout, tab order and focus in that order.
// GetControlIconIndex serves the report rows, looking up pictures that DesignControls loaded.
constexpr std::string_view kForm = "frmStandardsMonitor";

constexpr long kGap = 120;
constexpr long kButtonWidth = 1215;
constexpr long kButtonHeight = 375;
constexpr long kBoxHeight = 315;
constexpr long kLabelHeight = 255;

// Each part is a fraction of the list's whole width, given to the columns in order from column 1
// and cut to a whole number. Surplus parts are ignored, and a column without a part keeps its
// width. Both callers' parts add up to just under 1 (0.993 and 0.994), so the columns together
// stay narrower than the list.
void SetColumns(forms::ListView& list, std::initializer_list<double> parts) {
    const long width = list.Width();
    long i = 1;
    for (double part : parts) {
        if (i > list.Columns().Count()) break;
        list.Columns().Item(i++).Width = static_cast<long>(width * part);
    }
}

}  // namespace

// Columns are added here without widths; the layout methods size them later through SetColumns,
// which needs them to exist already.
void frmStandardsMonitor::DesignControls() {
    Design([&] {
        SetCaption("Standards Monitor");
        SetKeyPreview(true);
        SetBorderStyle(forms::vbSizable);
        SetStartUpPosition(forms::vbStartUpManual);
        Move(0, 0, kMinWidth, kMinHeight);

        modGeneral::LoadControlClassPictures(ilsControlIcons);

        tabStandards.SetTabs(2);
        tabStandards.SetTabsPerRow(2);
        tabStandards.SetTabCaption(0, "&Setup");
        tabStandards.SetTabCaption(1, "Rep&ort");

        fraProjects.SetCaption("Projec&ts");
        lblProject.SetCaption("&Project:");
        cboProject.SetStyle(forms::vbComboDropdownList);
        cmdClear.SetCaption("Cl&ear");
        lblSetProjectAs.SetCaption("Set Pro&j. As:");
        cboOtherProjects.SetStyle(forms::vbComboDropdownList);
        cboOtherProjects.SetEnabled(false);
        cmdProjectSetup.SetCaption("Set&up");
        cmdProjectSetup.SetEnabled(false);

        fraSetup.SetCaption("Setup");
        lvwSetup.SetView(forms::lvwReport);
        lvwSetup.SetLabelEdit(forms::lvwManual);
        lvwSetup.SetFullRowSelect(true);
        lvwSetup.SetHideSelection(false);
        lvwSetup.SetSmallIcons(&ilsControlIcons);
        lvwSetup.Columns().Add(-1, {}, "Control Type");
        lvwSetup.Columns().Add(-1, {}, "Property Name");
        lvwSetup.Columns().Add(-1, {}, "Value");
        lblControl.SetCaption("Co&ntrol:");
        lblProperty.SetCaption("Propert&y:");
        lblValue.SetCaption("Va&lue:");
        cmdAdd.SetCaption("&Add");
        cmdAdd.SetEnabled(false);
        cmdDelete.SetCaption("&Delete");
        cmdDelete.SetEnabled(false);
        cmdSave.SetCaption("Sa&ve");
        // An enabled Save button is also the sign of unsaved changes: OpenCommand asks about
        // saving when it finds it enabled, so it has to start disabled.
        cmdSave.SetEnabled(false);

        fraReport.SetCaption("Repor&t");
        lvwReport.SetView(forms::lvwReport);
        lvwReport.SetLabelEdit(forms::lvwManual);
        lvwReport.SetFullRowSelect(true);
        // Set to Standards works on every selected row, so the report allows more than one.
        lvwReport.SetMultiSelect(true);
        lvwReport.SetHideSelection(false);
        lvwReport.SetSmallIcons(&ilsControlIcons);
        // The order is fixed by the report code: the form name is the row's own text and the other
        // five are subitems 1 to 5. A column moved here must move in those column constants and in
        // the widths in LayoutReport too.
        for (const char* column : {"Form Name", "Control Type", "Control Name", "Property", "Standards Value",
                                   "Property Value"}) {
            lvwReport.Columns().Add(-1, {}, column);
        }
        cmdReport.SetCaption("&Report");
        cmdReport.SetEnabled(false);
        cboFormType.SetEnabled(false);
        cmdSetToStandards.SetCaption("Set to Stan&dards");
        // Stays disabled until a report has found at least one row that breaks a standard.
        cmdSetToStandards.SetEnabled(false);

        cmdClose.SetCaption("&Close");
        // Close answers both Enter and Esc.
        cmdClose.SetDefault(true);
        cmdClose.SetCancel(true);

        mnuFile.SetCaption("&File");
        mnuFileOptions.SetCaption("&Options");
        mnuFileGeneral.SetCaption("&General");
        mnuFileSep.SetCaption("-");
        mnuExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuHelpContents.SetCaption("&Contents...");
        mnuHelpContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuAbout.SetCaption("&About");
    });
}

// Form_Resize lays out just the current page, so Report is made current first to get its layout
// before it is ever seen. Setup is selected last and is the page the window opens on.
void frmStandardsMonitor::Form_Load() {
    vb::Reported(kForm, "Form_Load", [&] {
        tabStandards.SetTab(1);
        mnuAbout.SetCaption(modGeneral::GetAboutCaption());
        Form_Resize();
        tabStandards.SetTab(0);
    });
}

// Each step has its own Quietly, so an error in one does not keep the next from running.
void frmStandardsMonitor::tabStandards_Click() {
    vb::Quietly([&] { Form_Resize(); });
    vb::Quietly([&] { SetTabOrder(); });
    vb::Quietly([&] {
        if (tabStandards.CurrentTab() == 0) lvwSetup.SetFocus();
        else cmdReport.SetFocus();
    });
}

void frmStandardsMonitor::Form_Activate() {
    vb::Quietly([&] {
        if (tabStandards.CurrentTab() == 0) cboControl.SetFocus();
    });
    // A return in here leaves just this block. With no rules listed, the boxes stay as they are;
    // otherwise the control box takes the class of the first rule, if it has an entry with exactly
    // that text.
    vb::Quietly([&] {
        if (lvwSetup.Items().Count() == 0) return;
        const std::string className = lvwSetup.Items().Item(1L).Text();
        for (auto& entry : cboControl.Items()) {
            if (entry->Text == className) {
                cboControl.SetSelectedItem(entry.get());
                break;
            }
        }
        lvwSetup_ItemClick(lvwSetup.SelectedItem());
    });
}

void frmStandardsMonitor::ShowHelp() {
    vb::Quietly([&] {
        modGeneral::ShowHelpTopic(hWnd(), tabStandards.CurrentTab() == 0 ? "PlimStandardsMonitor.html#Setup"
                                                                          : "PlimStandardsMonitor.html#Report");
    });
}

// Depends on the key preview set in DesignControls, which lets the form see F1 before the focused
// control does. Other keys go on unchanged.
void frmStandardsMonitor::Form_KeyDown(int& keyCode, int) {
    if (keyCode != os::vbKeyF1) return;
    ShowHelp();
    keyCode = 0;  // the Help menu's own F1 shortcut does not open it a second time
}

// Looks for a picture whose key is exactly the class name, then falls back to the one keyed
// "Unknown". The result is 0 when neither exists, as when the pictures were not loaded.
long frmStandardsMonitor::GetControlIconIndex(std::string_view className) {
    long index = 0;
    vb::Quietly([&] {
        const auto& images = ilsControlIcons.Images();
        for (const auto& image : images) {
            if (image->Key == className) {
                index = image->Index;
                // Leaves the lambda with the match kept in index, so the fallback loop below
                // cannot overwrite it.
                return;
            }
        }
        for (const auto& image : images) {
            if (image->Key == "Unknown") index = image->Index;
        }
    });
    return index;
}

// Must run at each page change, as it also swaps captions. Projec&ts and Repor&t both claim Alt+T,
// and &Delete and Set to Stan&dards both claim Alt+D; blanking captions of the page not in view
// frees those keys for the other.
void frmStandardsMonitor::SetTabOrder() {
    vb::Reported(kForm, "SetTabOrder", [&] {
        const bool report = tabStandards.CurrentTab() != 0;
        forms::Control* const setupStops[] = {&cboProject, &cmdClear, &cboOtherProjects, &cmdProjectSetup,
                                              &lvwSetup,   &cboControl, &cboProperty,    &txtValue,
                                              &cmdAdd,     &cmdDelete, &cmdSave};
        forms::Control* const reportStops[] = {&lvwReport, &cboFormType, &cmdReport, &cmdSetToStandards};
        for (auto* c : setupStops) c->SetTabStop(!report);
        for (auto* c : reportStops) c->SetTabStop(report);
        tabStandards.SetTabStop(true);
        if (report) {
            forms::Control* const order[] = {&tabStandards, &fraReport, &lvwReport, &cboFormType,
                                             &cmdReport,    &cmdSetToStandards, &cmdClose};
            for (long i = 0; i < static_cast<long>(std::size(order)); ++i) order[i]->SetTabIndex(i);
            fraReport.SetCaption("Repor&t");
            cmdReport.SetCaption("&Report");
            fraProjects.SetCaption({});
            fraSetup.SetCaption({});
            cmdDelete.SetCaption({});
        } else {
            // A label's access key moves the focus to the next control in tab order, so each label
            // stands directly before its box: lblProject gets 2 and cboProject 3, which makes
            // Alt+P reach the project list.
            forms::Control* const order[] = {&tabStandards, &fraProjects, &lblProject,     &cboProject,
                                             &cmdClear,     &lblSetProjectAs, &cboOtherProjects, &cmdProjectSetup,
                                             &fraSetup,     &lvwSetup,    &cmdDelete,      &lblControl,
                                             &cboControl,   &lblProperty, &cboProperty,    &lblValue,
                                             &txtValue,     &cmdAdd,      &cmdSave,        &cmdClose};
            for (long i = 0; i < static_cast<long>(std::size(order)); ++i) order[i]->SetTabIndex(i);
            fraProjects.SetCaption("Projec&ts");
            fraSetup.SetCaption("Setup");
            cmdDelete.SetCaption("&Delete");
            fraReport.SetCaption({});
            cmdReport.SetCaption({});
        }
    });
}

// ---- layout ------------------------------------------------------------------------------------------------

void frmStandardsMonitor::Form_Resize() {
    vb::Quietly([&] {
        if (WindowState() != forms::vbNormal) return;
        // Comes before the moves because they are worked out from Width() and Height().
        KeepMinimumSize(kMinWidth, kMinHeight);
        tabStandards.Move(90, 90, Width() - 195, Height() - 1140);
        cmdClose.Move(Width() - 1365, Height() - 1070, kButtonWidth, kButtonHeight);
        if (tabStandards.CurrentTab() == 0) {
            modGeneral::LockRedraw(fraProjects, true);
            modGeneral::LockRedraw(fraSetup, true);
            // The inner Quietly holds back a layout error so that the loop below still turns
            // redrawing on again; without it a frame could stay frozen.
            vb::Quietly([&] { LayoutSetup(); });
        } else {
            modGeneral::LockRedraw(fraReport, true);
            vb::Quietly([&] { LayoutReport(); });
        }
        for (forms::Frame* frame : {&fraProjects, &fraSetup, &fraReport}) modGeneral::LockRedraw(*frame, false);
    });
}

void frmStandardsMonitor::LayoutSetup() {
    const long pageWidth = tabStandards.Width() - 2 * kGap;
    const long pageHeight = tabStandards.Height() - 480;

    // The projects frame: the two lists share its width, each with its button.
    const long projectsHeight = 1095;
    fraProjects.Move(kGap, 360, pageWidth, projectsHeight);
    // For a page 9000 wide, half is 4320 and listWidth 3045. Clear then spans 3225 to 4440, the
    // right half starts at 4560, and Set&up ends at 8880, one kGap from the frame's edge.
    const long half = (pageWidth - 3 * kGap) / 2;
    const long listWidth = half - kButtonWidth - 60;
    lblProject.Move(kGap, 270, listWidth, kLabelHeight);
    cboProject.Move(kGap, 540, listWidth, kBoxHeight);
    cmdClear.Move(kGap + listWidth + 60, 510, kButtonWidth, kButtonHeight);
    const long right = 2 * kGap + half;
    lblSetProjectAs.Move(right, 270, listWidth, kLabelHeight);
    cboOtherProjects.Move(right, 540, listWidth, kBoxHeight);
    cmdProjectSetup.Move(right + listWidth + 60, 510, kButtonWidth, kButtonHeight);

    // The rule list fills the setup frame above the edit row; Delete, Add and Save at its right end.
    const long setupTop = 360 + projectsHeight + 60;
    // The floor keeps the list's height positive in a low window: at 2000, rowTop is 1520 and the
    // list 980 high. Above it, the frame ends 120 short of the tab control's bottom.
    const long setupHeight = std::max(2000L, pageHeight - projectsHeight - 60);
    fraSetup.Move(kGap, setupTop, pageWidth, setupHeight);
    const long rowTop = setupHeight - 480;
    // The list ends 300 above the edit row, leaving room for the labels that start 270 above it.
    lvwSetup.Move(kGap, 240, pageWidth - 2 * kGap, rowTop - 300 - 240);
    SetColumns(lvwSetup, {0.35, 0.35, 0.293});
    constexpr long kSmallButton = 975;
    const long buttonsLeft = pageWidth - kGap - 3 * kSmallButton - 2 * 60;
    // Buttons are 60 taller than the boxes, so starting 30 higher centres them on the row.
    cmdDelete.Move(buttonsLeft, rowTop - 30, kSmallButton, kButtonHeight);
    cmdAdd.Move(buttonsLeft + kSmallButton + 60, rowTop - 30, kSmallButton, kButtonHeight);
    cmdSave.Move(buttonsLeft + 2 * (kSmallButton + 60), rowTop - 30, kSmallButton, kButtonHeight);
    // What is left of the buttons, less margins and gaps, is split 38, 38 and 24 percent. With a
    // page 9000 wide, buttonsLeft is 5835 and editWidth 5415, giving 2057, 2057 and 1299; txtValue
    // ends at 5653, clear of Delete.
    const long editWidth = buttonsLeft - 2 * kGap - 3 * 60;
    const long classWidth = static_cast<long>(editWidth * 0.38);
    const long valueWidth = static_cast<long>(editWidth * 0.24);
    long left = kGap;
    lblControl.Move(left, rowTop - 270, classWidth, kLabelHeight);
    cboControl.Move(left, rowTop, classWidth, kBoxHeight);
    left += classWidth + 60;
    lblProperty.Move(left, rowTop - 270, classWidth, kLabelHeight);
    cboProperty.Move(left, rowTop, classWidth, kBoxHeight);
    left += classWidth + 60;
    lblValue.Move(left, rowTop - 270, valueWidth, kLabelHeight);
    txtValue.Move(left, rowTop, valueWidth, kBoxHeight);
}

void frmStandardsMonitor::LayoutReport() {
    const long pageWidth = tabStandards.Width() - 2 * kGap;
    const long pageHeight = tabStandards.Height() - 480;
    fraReport.Move(kGap, 360, pageWidth, pageHeight);
    const long rowTop = pageHeight - 495;
    lvwReport.Move(kGap, 240, pageWidth - 2 * kGap, rowTop - 120 - 240);
    SetColumns(lvwReport, {0.172, 0.171, 0.171, 0.172, 0.154, 0.154});
    constexpr long kSetWidth = 1695;
    constexpr long kScopeWidth = 2295;
    // The row is placed from the right edge leftwards, so a wider window adds space at its left.
    // For a page 9000 wide, Set to Standards starts at 7185, Report at 5910 and the scope box at
    // 3555, with 60 between neighbours.
    const long setLeft = pageWidth - kGap - kSetWidth;
    cmdSetToStandards.Move(setLeft, rowTop, kSetWidth, kButtonHeight);
    cmdReport.Move(setLeft - 60 - kButtonWidth, rowTop, kButtonWidth, kButtonHeight);
    cboFormType.Move(setLeft - 2 * 60 - kButtonWidth - kScopeWidth, rowTop + 30, kScopeWidth, kBoxHeight);
}
