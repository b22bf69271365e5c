// The Tab Controller: a modeless window that shows the controls of a form designer as a tree in tab
// order (one level per container), lets the person move a control up or down among its siblings or take
// it out of the tab flow, and then writes the order of the tree into the designer (Set) or copies it to
// the clipboard as lines of code (Write Tab Order).
//
// Where the parts live: the window, its commands and layout (frmTabController.cpp), the tree model:
// loading, sorting, moving, writing and listing the order (frmTabController_Tree.cpp).
//
// The window works on the component selected in the IDE at its last load (the loaded component), also
// when another one has been selected since.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shared/WindowPositions.h"

namespace vbide {
class VBE;
class VBComponent;
class VBControl;
class VBControls;
}  // namespace vbide

class frmTabController : public forms::Form {
public:
    frmTabController();

    static constexpr std::string_view kPositionId = modGeneral::PositionOf("Tab Controller").id;
    static constexpr long kMinWidth = 5300;
    static constexpr long kMinHeight = 5115;

    std::shared_ptr<vbide::VBE> vbInstance;

    // The launcher's steps after its checks: vbInstance, position, LoadControls, DoExpand, the show.
    void Open(const std::shared_ptr<vbide::VBE>& vbe);

    // ---- the tree model (frmTabController_Tree.cpp)
    // Rebuilds the tree from the component selected in the IDE and sorts it by the current tab indexes.
    void LoadControls();
    void DoExpand();
    void Load_Controls(forms::TreeView& tree);
    static bool Does_Control_Have_TabIndex_Property(vbide::VBControl& control);
    static bool Does_Control_Have_TabStop_Property(vbide::VBControl& control);
    std::string Find_ImageList_Key(std::string_view key);
    // The position (from 1) in `controls` of the control a node key names, 0 when there is none.
    static long Find_Control_Index(std::string_view key, vbide::VBControls& controls);
    // Moves the node one place among its siblings: moveType 1 down, 0 up.
    void SwapNodes(forms::Node* node, int moveType);
    static std::string GetText(std::string_view tag, std::string_view mode);
    static std::string GetAlphaCode(std::string_view number, std::string_view mode);
    // The listing "key.TabIndex = value" CR LF of every control node in pre-order.
    std::string GetTabOrderList(bool useCurrentOrder);
    // Writes the tree's order into the loaded designer, all of it or nothing; false after the failure
    // was shown.
    bool ApplyTabOrder();
    // Takes the selected node's control out of the tab flow and reloads the tree.
    void RemoveFromFlow();

    // ---- commands
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdRefresh_Click();
    void cmdExpand_Click();
    void cmdCollapse_Click();
    void cmdWriteTabOrder_Click();
    void cmdRemoveFromFlow_Click();
    void cmdSet_Click();
    void cmdClose_Click();
    void treControls_NodeClick(forms::Node& node);

    const std::shared_ptr<vbide::VBComponent>& LoadedComponent() const { return loaded_; }

    // ---- controls
    forms::TreeView treControls{*this, "treControls"};
    forms::CommandButton cmdUp{*this, "cmdUp"};
    forms::CommandButton cmdDown{*this, "cmdDown"};
    forms::CommandButton cmdRefresh{*this, "cmdRefresh"};
    forms::CommandButton cmdExpand{*this, "cmdExpand"};
    forms::CommandButton cmdCollapse{*this, "cmdCollapse"};
    forms::CommandButton cmdWriteTabOrder{*this, "cmdWriteTabOrder"};
    forms::CommandButton cmdRemoveFromFlow{*this, "cmdRemoveFromFlow"};
    forms::CommandButton cmdSet{*this, "cmdSet"};
    forms::CommandButton cmdClose{*this, "cmdClose"};
    forms::ImageList ilsControlIcons{*this, "ilsControlIcons"};
    forms::ImageList ImageList2{*this, "ImageList2"};

    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuFileOptions{mnuFile, "mnuFileOptions"};
    forms::Menu mnuFileOptionsTabController{mnuFileOptions, "mnuFileOptionsTabController"};
    forms::Menu mnuFileOptionsGeneral{mnuFileOptions, "mnuFileOptionsGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuFileExit{mnuFile, "mnuFileExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuHelpContents{mnuHelp, "mnuHelpContents"};
    forms::Menu mnuHelpSep{mnuHelp, "mnuHelpSep"};
    forms::Menu mnuHelpAbout{mnuHelp, "mnuHelpAbout"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void DesignControls();
    void WireEvents();
    void ShowHelp();
    void Add_Controls(forms::TreeView& tree, const std::shared_ptr<vbide::VBControl>& top, forms::Node* parent);
    void Do_Sort();
    // Sets every node's text to its sort code (mode "TABINDEX") or back to its display text ("TEXT").
    void ChangeTreeText(std::string_view mode);
    // The control nodes in pre-order: a node, then its children's subtrees, then its next sibling.
    std::vector<forms::Node*> PreOrder();

    std::shared_ptr<vbide::VBComponent> loaded_;
};
