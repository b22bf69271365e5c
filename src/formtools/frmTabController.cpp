/*
 * Builds a resizable window around a tree of controls and passes its buttons and menus on to the
 * methods that load, reorder and write that tree. The constructor lays out the controls and then
 * attaches the handlers; Open fills and expands the tree before it shows the window. The commands
 * work on the tree's selected node and on the component remembered in loaded_, not on whatever is
 * selected in the IDE at that moment. Moves stay pending until Set applies them, and closing or
 * refreshing without Set drops them.
 */
#include "formtools/frmTabController.h"

#include "formtools/modFormToolsStore.h"
#include "host/ToolEntryPoints.h"
#include "platform/forms/User.h"
#include "platform/os/Clipboard.h"
#include "platform/os/Keys.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "settings/frmGeneralOptions.h"
#include "shared/Pictures.h"
#include "shared/modGeneral.h"
#include "shared/modOSVersion.h"

namespace {

constexpr std::string_view kForm = "frmTabController";
// The name under which the options dialog is both run and closed through the host's tool entries.
constexpr std::string_view kOptionsDialog = "frmTabControllerOptions";

// The picture buttons' column, top to bottom, at their design tops.
constexpr long kTreeLeft = 120;
constexpr long kTreeTop = 120;
constexpr long kPictureButton = 465;
// With buttons 465 high this leaves a gap of 75. The seven buttons start at 120 and the last one
// at 120 + 6 * 540 = 3360.
constexpr long kPictureStep = 540;
constexpr long kButtonWidth = 1215;
constexpr long kButtonHeight = 375;

}  // namespace

frmTabController::frmTabController() : Form(std::string(kForm)) {
    DesignControls();
    WireEvents();
}

void frmTabController::DesignControls() {
    Design([&] {
        SetCaption("Tab Controller");
        SetKeyPreview(true);
        SetBorderStyle(forms::vbSizable);
        SetStartUpPosition(forms::vbStartUpManual);
        Move(0, 0, 5280, 4425);

        modGeneral::LoadControlClassPictures(ilsControlIcons);
        // Both looks are stored under these names; Form_Load picks one of them by key, so the
        // names there and here have to agree.
        for (const char* name : {"Expand2000", "Expand95", "Collapse2000", "Collapse95"})
            ImageList2.Images().Add(-1, name, modGeneral::DrawPicture(name));

        // The margins of 705 and 1185 are the ones Form_Resize uses; change them in both places.
        treControls.Move(kTreeLeft, kTreeTop, 5280 - 705, 4425 - 1185);
        treControls.SetLabelEdit(forms::lvwManual);
        // The selected node stays marked when a button takes the focus, so the person can see
        // which control Up, Down and Remove will act on.
        treControls.SetHideSelection(false);
        treControls.SetImageList(&ilsControlIcons);

        const std::pair<forms::CommandButton*, const char*> pictures[] = {
            {&cmdUp, "Move Control Up"},       {&cmdDown, "Move Control Down"},
            {&cmdRefresh, "Refresh"},          {&cmdExpand, "Expand All"},
            {&cmdCollapse, "Collapse All"},    {&cmdWriteTabOrder, "Write Tab Order"},
            {&cmdRemoveFromFlow, "Remove Current Control From Tab Flow"}};
        long top = kTreeTop;
        for (const auto& [button, tip] : pictures) {
            button->Move(5280 - 600, top, kPictureButton, kPictureButton);
            button->SetStyle(1);  // graphical
            button->SetToolTipText(tip);
            // The picture is looked up by the control's own name, so renaming a button also needs
            // a picture of the new name. Expand and Collapse get their final pictures in
            // Form_Load.
            button->SetPicture(modGeneral::DrawPicture(button->Name()));
            top += kPictureStep;
        }
        // Nothing is selected yet; treControls_NodeClick enables the button once a suitable
        // control is clicked.
        cmdRemoveFromFlow.SetEnabled(false);

        cmdSet.SetCaption("&Set");
        cmdSet.SetDefault(true);
        cmdClose.SetCaption("&Close");
        cmdClose.SetCancel(true);

        mnuFile.SetCaption("&File");
        mnuFileOptions.SetCaption("&Options");
        mnuFileOptionsTabController.SetCaption("&Tab Controller");
        mnuFileOptionsGeneral.SetCaption("&General Options");
        mnuFileSep.SetCaption("-");
        mnuFileExit.SetCaption("E&xit");
        mnuHelp.SetCaption("&Help");
        mnuHelpContents.SetCaption("&Contents...");
        mnuHelpContents.SetShortcut("{F1}");
        mnuHelpSep.SetCaption("-");
        mnuHelpAbout.SetCaption("&About");
    });
}

void frmTabController::WireEvents() {
    cmdUp.Click = [this] { cmdUp_Click(); };
    cmdDown.Click = [this] { cmdDown_Click(); };
    cmdRefresh.Click = [this] { cmdRefresh_Click(); };
    cmdExpand.Click = [this] { cmdExpand_Click(); };
    cmdCollapse.Click = [this] { cmdCollapse_Click(); };
    cmdWriteTabOrder.Click = [this] { cmdWriteTabOrder_Click(); };
    cmdRemoveFromFlow.Click = [this] { cmdRemoveFromFlow_Click(); };
    cmdSet.Click = [this] { cmdSet_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    treControls.NodeClick = [this](forms::Node& node) { treControls_NodeClick(node); };
    // Refuses every edit of a label, so the text of a node changes only through code.
    treControls.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    mnuFileOptionsTabController.Click = [] {
        vb::Quietly([] {
            host::tools::Launch launch;
            host::tools::Run(kOptionsDialog, launch);
        });
        // Closed in a step of its own, so that the dialog is released even when running it failed.
        vb::Quietly([] { host::tools::Close(kOptionsDialog); });
    };
    mnuFileOptionsGeneral.Click = [] { vb::Quietly([] { modGeneral::ShowGeneralOptions(); }); };
    mnuFileExit.Click = [this] { cmdClose_Click(); };
    mnuHelpContents.Click = [this] { ShowHelp(); };
    mnuHelpAbout.Click = [] { vb::Quietly([] { modGeneral::ShowAbout(); }); };
}

// vbInstance comes first because LoadControls reads the selected component through it, and the
// tree must be filled before it can be expanded. Each step is guarded separately, so a failed one
// does not keep the window from showing.
void frmTabController::Open(const std::shared_ptr<vbide::VBE>& vbe) {
    vbInstance = vbe;
    vb::Quietly([&] { modGeneral::LoadFormPosition(*this, kPositionId); });
    vb::Quietly([&] { LoadControls(); });
    vb::Quietly([&] { DoExpand(); });
    vb::Quietly([&] { Show(forms::vbModeless); });
}

void frmTabController::Form_Load() {
    vb::Reported(kForm, "Form_Load", [&] {
        const long os = modOSVersion::GetOSVersion();
        // These four codes choose the "2000" pictures and any other value the "95" ones.
        const bool look2000 = os == 2 || os == 3 || os == 4 || os == 10;
        cmdExpand.SetPicture(ImageList2.Images().Item(forms::ItemRef{std::string(look2000 ? "Expand2000" : "Expand95")}).Picture);
        cmdCollapse.SetPicture(
            ImageList2.Images().Item(forms::ItemRef{std::string(look2000 ? "Collapse2000" : "Collapse95")}).Picture);
        mnuHelpAbout.SetCaption(modGeneral::GetAboutCaption());
    });
}

void frmTabController::Form_Resize() {
    vb::Quietly([&] {
        // A minimized window has no useful size to lay out by. A maximized one is laid out, since
        // the tree gains from the room.
        if (WindowState() == forms::vbMinimized) return;
        KeepMinimumSize(kMinWidth, kMinHeight);
        treControls.SetWidth(Width() - 705);
        treControls.SetHeight(Height() - 1185);
        for (forms::CommandButton* button :
             {&cmdUp, &cmdDown, &cmdRefresh, &cmdExpand, &cmdCollapse, &cmdWriteTabOrder, &cmdRemoveFromFlow})
            button->SetLeft(Width() - 600);
        // The row of Set and Close follows the bottom of the tree, so the tree has to be sized
        // first. At the minimum size of 5300 by 5115 the tree is 3930 high and the row starts at
        // 4110, with Set ending at 3335 and Close starting at 3375.
        const long top = treControls.Top() + treControls.Height() + 60;
        cmdSet.Move(Width() - 3180, top, kButtonWidth, kButtonHeight);
        cmdClose.Move(Width() - 1925, top, kButtonWidth, kButtonHeight);
    });
}

void frmTabController::ShowHelp() {
    vb::Quietly([&] { modGeneral::ShowHelpTopic(hWnd(), "TabController.html"); });
}

void frmTabController::Form_KeyDown(int& keyCode, int) {
    if (keyCode != os::vbKeyF1) return;
    ShowHelp();
    keyCode = 0;  // the Help menu's own F1 shortcut does not open it a second time
}

// ---- commands ----------------------------------------------------------------------------------------

void frmTabController::cmdUp_Click() {
    vb::Reported(kForm, "cmdUp_Click", [&] { SwapNodes(treControls.SelectedItem(), 0); });
}

void frmTabController::cmdDown_Click() {
    vb::Quietly([&] { SwapNodes(treControls.SelectedItem(), 1); });
}

// Reads the component now selected in the IDE, which may be another one than before; moves that
// were not applied with Set are lost.
void frmTabController::cmdRefresh_Click() {
    vb::Quietly([&] {
        LoadControls();
        DoExpand();
    });
}

void frmTabController::cmdExpand_Click() { DoExpand(); }

void frmTabController::cmdCollapse_Click() {
    vb::Quietly([&] {
        // Only the root, whose key is "Parent", stays open, so the controls directly below it
        // remain visible.
        for (auto& node : treControls.AllNodes()) node->SetExpanded(node->Key == "Parent");
    });
}

void frmTabController::cmdWriteTabOrder_Click() {
    vb::Reported(kForm, "cmdWriteTabOrder_Click", [&] {
        std::string list = GetTabOrderList(modFormToolsStore::UseCurrentTabOrder());
        // Trim removes spaces but not line ends, so a list of nothing but empty lines needs the
        // second test. Returning here leaves the clipboard's content alone and makes sure there is
        // a line end to cut off below.
        if (vb::Trim(list).empty() || vb::Trim(vb::Replace(list, "\r\n", "")).empty()) return;
        list.resize(list.size() - 2);  // the last line's CR LF
        os::Clipboard::Clear();
        os::Clipboard::SetText(list);
    });
}

void frmTabController::cmdRemoveFromFlow_Click() {
    vb::Reported(kForm, "cmdRemoveFromFlow_Click", [&] {
        // The button may still be enabled after the selection has gone; it is then switched off
        // instead of acting on nothing.
        if (!treControls.SelectedItem()) {
            cmdRemoveFromFlow.SetEnabled(false);
            return;
        }
        RemoveFromFlow();
    });
}

void frmTabController::cmdSet_Click() {
    vb::Reported(kForm, "cmdSet_Click", [&] {
        // A failure was shown; the window stays open so nothing of the order is lost.
        if (!ApplyTabOrder()) return;
        // The position is stored only here and only in the normal state, so a maximized or
        // minimized size is not kept.
        if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        Unload();
    });
}

// Also serves the Exit menu. The designer is not written, so an order that was not Set is dropped.
void frmTabController::cmdClose_Click() {
    vb::Quietly([&] { Unload(); });
}

void frmTabController::treControls_NodeClick(forms::Node& node) {
    vb::Quietly([&] {
        node.SetExpanded(false);
        forms::Node* selected = treControls.SelectedItem();
        // The root stands for no control, so there is nothing to take out of the tab flow.
        if (!selected || selected->Key == "Parent") {
            cmdRemoveFromFlow.SetEnabled(false);
            return;
        }
        if (!loaded_ || !loaded_->Designer()) return;
        auto controls = loaded_->Designer()->VBControls();
        const long position = Find_Control_Index(selected->Key, controls);
        if (position == 0) return;  // gone: the button stays as it was
        // Only a control with a TabStop of its own can leave the flow; a container keeps its contents in it.
        const bool hasTabStop = controls.Item(position)->Properties().Exists("TabStop");
        // Both conditions must hold: a text box with TabStop and no child nodes enables the
        // button, while a picture box that holds two buttons has TabStop but two children and
        // disables it.
        cmdRemoveFromFlow.SetEnabled(hasTabStop && selected->Children() == 0);
    });
}
