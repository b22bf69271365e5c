// The Tab Controller over real form files: the tree it builds, the moves, Set, Write Tab Order and
// Remove From Flow, as the person uses them.
#include <gtest/gtest.h>

#include "TabAndKeysFixture.h"
#include "formtools/frmTabController.h"
#include "platform/os/Clipboard.h"
#include "platform/registry/Settings.h"

namespace formtoolstest {
namespace {

// Works the Tab Controller window over copies of real projects and compares the rendered tree, the
// clipboard text and the TabIndex values in the designer. A project has to be open before Launch,
// which selects the component and goes through the add-in's own launcher. Moves rearrange the tree
// alone; Set carries the order over to the designer and unloads the window if it succeeds, and the
// form file changes only when the project is saved. Remove From Flow is different: it writes to
// the designer at once.
class TabController : public DesignerToolTest {
protected:
    frmTabController* Launch(std::string_view component) {
        Select(component);
        modConnect::Show_TabController();
        auto* window = formtools::TabController();
        // A window that exists but is hidden counts as not launched, so the caller's ASSERT_TRUE
        // stops the test.
        return window && window->Visible() ? window : nullptr;
    }
    static std::string Tree(frmTabController& w) { return w.treControls.RenderValue(); }
    std::string WriteTabOrder(frmTabController& w) {
        // Cleared first, so that a click that copies nothing can't pass on the text of an earlier
        // call.
        os::Clipboard::Clear();
        w.cmdWriteTabOrder.UserClick();
        return os::Clipboard::GetText();
    }
};

// Nodes are separated by bars and the dashes give the depth. A caption follows the name in
// parentheses, (-) marks an open node, (+) a collapsed one and > the selected one. In Text1(2) the
// number is the index in a control array, not a caption.
constexpr std::string_view kLayoutTree =
    "frmLayout(-)|-fraOuter (Outer)(-)|--picInner(-)|---txtInner|-cmdGo (Go)|-lblNote (Note)|-Text1(2)";

TEST_F(TabController, TheTreeNestsContainersAndLeavesOutWhatIsNotInTheTabFlow) {
    OpenCopy("taborder");
    auto* w = Launch("frmLayout");
    ASSERT_TRUE(w);
    // txtHidden (TabStop False), the line and the image are not listed; the label and the frame are.
    EXPECT_EQ(Tree(*w), kLayoutTree);
    // The tag keeps the TabIndex the control had when the tree was built, here 6, whatever its
    // place in the tree.
    EXPECT_EQ(w->treControls.AllNodes().Item(forms::ItemRef{std::string("Text1(2)")}).Tag,
              "<TABINDEX>6</TABINDEX><TEXT>Text1(2)</TEXT>");
    EXPECT_EQ(w->Caption(), "Tab Controller");
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(TabController, SiblingsAreSortedByTabIndexThroughTheirSortCodes) {
    struct Row {
        const char* tabIndex;
        const char* code;
    };
    // These codes follow base 27 with @ as zero: the first letter is A plus the quotient, the
    // second @ plus the remainder. 30 is 1 times 27 plus 3, giving BC; 701 is 25 times 27 plus 26,
    // giving ZZ, the last code of two letters. As @ comes just before A, sorting the codes as text
    // sorts the numbers.
    for (const Row& row : {Row{"5", "AE"}, Row{"26", "AZ"}, Row{"27", "B@"}, Row{"30", "BC"}, Row{"53", "BZ"},
                           Row{"0", "A@"}, Row{"701", "ZZ"}}) {
        EXPECT_EQ(frmTabController::GetAlphaCode(row.tabIndex, "TABINDEX"), row.code) << row.tabIndex;
    }
    EXPECT_EQ(frmTabController::GetAlphaCode("12", "TEXT"), "12");

    OpenCopy("taborder");
    auto* w = Launch("frmCodes");
    ASSERT_TRUE(w);
    // Sorted as plain text the indexes would run 26, 27, 30, 5, 53, with txtFive fourth.
    EXPECT_EQ(Tree(*w), "frmCodes(-)|-txtFive|-txtTwentySix|-txtTwentySeven|-txtThirty|-txtFiftyThree");
}

TEST_F(TabController, SetNumbersTheTreeInPreOrderAndClosesTheWindow) {
    OpenCopy("taborder");
    auto* w = Launch("frmLayout");
    ASSERT_TRUE(w);
    w->cmdSet.UserClick();
    EXPECT_FALSE(w->IsLoaded());
    struct Row {
        const char* control;
        long tabIndex;
    };
    // The contents follow their container; the control out of the flow moves behind the listed ones.
    for (const Row& row : {Row{"fraOuter", 0}, Row{"picInner", 1}, Row{"txtInner", 2}, Row{"cmdGo", 3},
                           Row{"lblNote", 4}, Row{"txtHidden", 6}}) {
        EXPECT_EQ(TabIndex("frmLayout", row.control), row.tabIndex) << row.control;
    }
    // Text1 is a control array, so the element is named by its index. It held 6 and closes up to
    // 5, as txtHidden goes behind it.
    EXPECT_EQ(TabIndex("frmLayout", "Text1", 2), 5);
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(TabController, MovesChangeOnlyTheTreeAndKeepAContainersSubtree) {
    OpenCopy("taborder");
    auto* w = Launch("frmLayout");
    ASSERT_TRUE(w);
    // Nothing to swap with: the first up, the last down, the root, no node.
    const std::string order = w->GetTabOrderList(true);
    w->treControls.UserChoose("fraOuter");
    w->cmdUp.UserClick();
    w->treControls.UserChoose("Text1(2)");
    w->cmdDown.UserClick();
    // The root node goes by the key Parent, not by the name of the form.
    w->treControls.UserChoose("Parent");
    w->cmdUp.UserClick();
    w->treControls.SetSelectedItem(nullptr);
    w->cmdDown.UserClick();
    EXPECT_EQ(w->GetTabOrderList(true), order);

    // A click collapses the clicked node; the moved container keeps its subtree, tags and states.
    w->cmdExpand.UserClick();
    w->treControls.UserChoose("fraOuter");
    // Each click passes one sibling: first cmdGo, then lblNote. Text1(2) stays behind the frame.
    w->cmdDown.UserClick();
    w->cmdDown.UserClick();
    EXPECT_EQ(Tree(*w), "frmLayout(-)|-cmdGo (Go)|-lblNote (Note)|->fraOuter (Outer)(+)|--picInner(-)|---txtInner|-Text1(2)");
    EXPECT_EQ(w->treControls.AllNodes().Item(forms::ItemRef{std::string("txtInner")}).Tag,
              "<TABINDEX>2</TABINDEX><TEXT>txtInner</TEXT>");
    // The designer still holds the old index, because Set hasn't been clicked yet.
    EXPECT_EQ(TabIndex("frmLayout", "fraOuter"), 0);

    w->cmdSet.UserClick();
    // The frame is third among its siblings and gets 2; its contents take 3 and 4 before the
    // numbering goes on to the next sibling.
    for (const auto& [control, tabIndex] : std::vector<std::pair<const char*, long>>{
             {"cmdGo", 0}, {"lblNote", 1}, {"fraOuter", 2}, {"picInner", 3}, {"txtInner", 4}}) {
        EXPECT_EQ(TabIndex("frmLayout", control), tabIndex) << control;
    }
}

TEST_F(TabController, WriteTabOrderListsTheDesignersIndexesOrThePlacesInTheTree) {
    OpenCopy();
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    const std::string fresh =
        "lblName.TabIndex = 0\r\ntxtName.TabIndex = 1\r\nlblQuantity.TabIndex = 2\r\ntxtQuantity(0).TabIndex = 3\r\n"
        "lblPrice.TabIndex = 4\r\ntxtQuantity(1).TabIndex = 5\r\ncmdOK.TabIndex = 6\r\ncmdCancel.TabIndex = 7";
    EXPECT_EQ(WriteTabOrder(*w), fresh);
    w->treControls.UserChoose("cmdCancel");
    w->cmdUp.UserClick();
    // Option off: the moved node shows its old number at its new place.
    EXPECT_EQ(WriteTabOrder(*w), vb::Replace(fresh, "cmdOK.TabIndex = 6\r\ncmdCancel.TabIndex = 7",
                                             "cmdCancel.TabIndex = 7\r\ncmdOK.TabIndex = 6"));
    // Changed while the window is open, so the option has to be read when the list is written and
    // not just at launch.
    vb::SaveSetting(globals::AppName, "Options", "ertervtreb400teyrtyerty", "1");
    // With the option on, the number is the place in the tree: cmdCancel shows 6 although the
    // designer still has 7.
    EXPECT_EQ(WriteTabOrder(*w), vb::Replace(fresh, "cmdOK.TabIndex = 6\r\ncmdCancel.TabIndex = 7",
                                             "cmdCancel.TabIndex = 6\r\ncmdOK.TabIndex = 7"));
    EXPECT_TRUE(w->IsLoaded());
}

TEST_F(TabController, SetOnTheInventoryFormRewritesOnlyTheTwoMovedTabIndexes) {
    OpenCopy();
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    w->treControls.UserChoose("cmdCancel");
    w->cmdUp.UserClick();
    w->cmdSet.UserClick();
    EXPECT_FALSE(w->IsLoaded());
    project->Save();
    ExpectGoldenIn("formtools", FileBytes("frmItem.frm"), "frmItem_taborder.frm");
    // The whole project was saved, yet the files that Set had no part in must match the originals
    // byte for byte.
    for (const char* file : {"frmMain.frm", "modInventory.bas", "clsItem.cls", "Inventory.vbp"}) {
        EXPECT_EQ(FileBytes(file), ReadFile(fs::path(QP_EXAMPLES_DIR) / "Inventory" / file)) << file;
    }
}

TEST_F(TabController, CloseAfterMovesLeavesTheDesignerAsItWas) {
    OpenCopy();
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    w->treControls.UserChoose("cmdCancel");
    w->cmdUp.UserClick();
    w->cmdClose.UserClick();
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_FALSE(Designer("frmItem").IsChanged());
}

TEST_F(TabController, ASetThatCannotWriteEveryControlWritesNoneAndKeepsTheWindowOpen) {
    OpenCopy();
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    w->treControls.UserChoose("cmdCancel");
    w->cmdUp.UserClick();
    auto& designer = Designer("frmItem");
    // Removed after the tree was built, so the window still lists a control that the designer no
    // longer has.
    designer.VBControls().Remove(designer.VBControls().Item("lblPrice"));
    // Taken after the removal, so that any later difference could only come from Set.
    const std::string removed = designer.Text();
    w->cmdSet.UserClick();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(Prompts().back(),
              "The control lblPrice is no longer on frmItem; the tab order was not set. Refresh the list and try again.");
    EXPECT_EQ(designer.Text(), removed);
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(TabController, AReadOnlyFormIsNamedAndStaysAsItWas) {
    // The form's file is tried in two spellings, since the read-only state must be found whatever
    // the case of its name.
    for (const char* saved : {"frmItem.frm", "FRMITEM.FRM"}) {
        const std::string before = OpenInventoryWithReadOnlyItem(saved);
        auto* w = Launch("frmItem");
        ASSERT_TRUE(w) << saved;
        w->treControls.UserChoose("cmdCancel");
        w->cmdUp.UserClick();
        w->cmdSet.UserClick();
        EXPECT_EQ(Prompts().back(), ReadOnlyMessage("frmItem")) << saved;
        EXPECT_TRUE(w->Visible()) << saved;
        EXPECT_FALSE(Designer("frmItem").IsChanged()) << saved;
        // Saving must not touch the file either, as the refused Set left the designer unchanged.
        project->Save();
        EXPECT_EQ(FileBytes(saved), before) << saved;
        // Clears away this pass before the next one opens its own copy. The framework calls
        // TearDown once more after the test, so it has to bear repeated calls.
        TearDown();
    }
}

TEST_F(TabController, RemoveFromFlowTakesOnlyAControlWithATabStopOfItsOwn) {
    OpenCopy("taborder");
    auto* w = Launch("frmLayout");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->cmdRemoveFromFlow.Enabled());
    for (const char* node : {"fraOuter", "picInner", "lblNote", "Parent"}) {
        // Choosing cmdGo first switches the button on, so the False below is the work of the node
        // under test and not left over from the one before.
        w->treControls.UserChoose("cmdGo");
        EXPECT_TRUE(w->cmdRemoveFromFlow.Enabled());
        w->treControls.UserChoose(node);
        EXPECT_FALSE(w->cmdRemoveFromFlow.Enabled()) << node;
    }
    w->treControls.UserChoose("cmdGo");
    w->cmdRemoveFromFlow.UserClick();
    const std::string without = "frmLayout(-)|-fraOuter (Outer)(-)|--picInner(-)|---txtInner|-lblNote (Note)|-Text1(2)";
    EXPECT_EQ(Tree(*w), without);
    EXPECT_FALSE(Designer("frmLayout").VBControls().Item("cmdGo")->Value("TabStop").AsBoolean());
    // The control keeps its index: leaving the flow sets TabStop to False but renumbers nothing.
    EXPECT_EQ(TabIndex("frmLayout", "cmdGo"), 3);
    // Refresh reads the designer again, and the control stays out because its TabStop is now
    // False.
    w->cmdRefresh.UserClick();
    EXPECT_EQ(Tree(*w), without);
    // With nothing selected the button switches itself off.
    w->treControls.SetSelectedItem(nullptr);
    // Switched on by hand, so that the click reaches the handler without a selection.
    w->cmdRemoveFromFlow.SetEnabled(true);
    w->cmdRemoveFromFlow.UserClick();
    EXPECT_FALSE(w->cmdRemoveFromFlow.Enabled());
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(TabController, TheLauncherRefusesWithoutAFormDesigner) {
    OpenCopy();
    modConnect::Show_TabController();
    Select("modInventory");
    modConnect::Show_TabController();
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Select a component!", "Select a valid module type!"}));
    // Either no window was created or it is hidden; both count as a refusal.
    EXPECT_FALSE(formtools::TabController() && formtools::TabController()->Visible());
}

TEST_F(TabController, TheWindowKeepsItsMinimumSizeAndLayout) {
    OpenCopy();
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    // Both sizes are below the minimum, so the window takes its smallest width and height instead.
    w->Move(0, 0, 1000, 1000);
    EXPECT_EQ(w->Width(), frmTabController::kMinWidth);
    EXPECT_EQ(w->Height(), frmTabController::kMinHeight);
    w->Move(0, 0, 8000, 7000);
    // The tree grows with the window while the buttons keep a fixed distance from its right edge:
    // at a width of 8000 the tree is 7295 wide and cmdUp stands at 7400.
    EXPECT_EQ(w->treControls.Width(), 8000 - 705);
    EXPECT_EQ(w->treControls.Height(), 7000 - 1185);
    EXPECT_EQ(w->cmdUp.Left(), 8000 - 600);
    EXPECT_EQ(w->cmdSet.Left(), 8000 - 3180);
    EXPECT_EQ(w->cmdClose.Left(), 8000 - 1925);
    EXPECT_EQ(w->cmdSet.Top(), w->treControls.Top() + w->treControls.Height() + 60);
}

}  // namespace
}  // namespace formtoolstest
