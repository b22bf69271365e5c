// Lists, combos, the common controls, the tabbed dialog, the grid, timers and menus.
#include <gtest/gtest.h>

#include "platform/os/TestSupport.h"

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/os/Timers.h"
#include "platform/vb/Error.h"

namespace {

using namespace forms;

using qp_test::ErrorOf;

// Each test builds its own frmLists, so no state passes between tests. Members are constructed in
// declaration order, so a container has to stand above the controls that take it as parent: tabs
// before its frames, fraSecond before chkOnSecond, mnuFile before mnuFileSave.
class frmLists : public Form {
public:
    frmLists() : Form("frmLists") {}
    // Passes the settings on to Design, so that a test body can have them count as designed values
    // instead of changes made by running code.
    void DesignNow(const std::function<void()>& set) { Design(set); }
    ComboBox cbo{*this, "cbo"};
    ListBox lst{*this, "lst"};
    ListView lvw{*this, "lvw"};
    TreeView tvw{*this, "tvw"};
    ImageCombo img{*this, "img"};
    SSTab tabs{*this, "tabs"};
    // The number is the page the frame sits on, counted from 0. chkOnSecond reaches page 1 through
    // its frame and not directly.
    Frame fraFirst{tabs, 0, "fraFirst"};
    Frame fraSecond{tabs, 1, "fraSecond"};
    CheckBox chkOnSecond{fraSecond, "chkOnSecond"};
    MSFlexGrid grid{*this, "grid"};
    Timer tmr{*this, "tmr"};
    Menu mnuFile{*this, "mnuFile"};
    Menu mnuFileSave{mnuFile, "mnuFileSave"};
    OptionButton optA{*this, "optA"};
    OptionButton optB{*this, "optB"};
    HotKeyWindow hot{*this, "hot"};
};

TEST(ListControls, ListIndexChangesRaiseClickAndFollowTheSelectedItem) {
    frmLists f;
    int clicks = 0;
    f.cbo.Click = [&] { ++clicks; };
    f.cbo.AddItem("b");
    f.cbo.AddItem("c");
    // Position 0 puts the item in front, so the list reads a, b, c and index 1 below is "b".
    f.cbo.AddItem("a", 0);
    f.cbo.SetListIndex(1);
    EXPECT_EQ(f.cbo.Text(), "b");
    // Setting the index it already has is no change, so the count stays at 1.
    f.cbo.SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    f.cbo.AddItem("first", 0);  // the selection moves with its item, without a Click
    // The list is now first, a, b, c: the selected "b" went from 1 to 2.
    EXPECT_EQ(f.cbo.ListIndex(), 2);
    // This removes the selected item itself. The selection falls back to -1 instead of passing to
    // a neighbour, and that raises no Click either.
    f.cbo.RemoveItem(2);
    EXPECT_EQ(f.cbo.ListIndex(), -1);
    EXPECT_EQ(clicks, 1);
    // An index past the end is treated in three ways: selecting it raises 380, removing it raises
    // 5, and reading it gives an empty text without an error.
    EXPECT_EQ(ErrorOf([&] { f.cbo.SetListIndex(9); }), 380);
    EXPECT_EQ(ErrorOf([&] { f.cbo.RemoveItem(9); }), 5);
    EXPECT_EQ(f.cbo.List(9), "");
}

TEST(ListControls, DropDownListTextMustBeAnEntryAndSortedListsKeepOrder) {
    frmLists f;
    f.cbo.SetStyle(vbComboDropdownList);
    f.cbo.SetSorted(true);
    // The mixed case matters here: by character code "Toolbar" would come before "menu", while an
    // order that ignores case gives Apple, menu, Toolbar.
    for (const char* s : {"Toolbar", "menu", "Apple"}) f.cbo.AddItem(s);
    EXPECT_EQ(f.cbo.List(0), "Apple");
    EXPECT_EQ(f.cbo.List(1), "menu");
    // NewIndex is where the last added item landed after sorting, not the end of the list: "Apple"
    // was added third and stands at 0.
    EXPECT_EQ(f.cbo.NewIndex(), 0);
    // In this style a text selects the entry it matches, whatever the case. A text that matches no
    // entry raises 383.
    f.cbo.SetText("MENU");
    EXPECT_EQ(f.cbo.ListIndex(), 1);
    EXPECT_EQ(ErrorOf([&] { f.cbo.SetText("nothing"); }), 383);
}

TEST(ListControls, CheckListRaisesItemCheck) {
    frmLists f;
    // Style 1 gives the list its check boxes.
    f.lst.SetStyle(1);
    f.lst.AddItem("one");
    f.lst.AddItem("two");
    std::vector<int> checked;
    f.lst.ItemCheck = [&](int& i) { checked.push_back(i); };
    f.Show();
    f.lst.UserCheck("two", true);
    // The item is checked already, so the second call changes nothing and the handler runs once,
    // with 1 as the zero-based index of "two".
    f.lst.UserCheck("two", true);
    EXPECT_EQ(checked, std::vector<int>{1});
    // In a check list, Selected reports the check mark of an item.
    EXPECT_TRUE(f.lst.Selected(1));
}

TEST(ListView, KeysAreUniqueAndNotNumbers) {
    frmLists f;
    auto& items = f.lvw.Items();
    items.Add(-1, "k1", "One");
    // Keys are compared without regard to case, so "K1" clashes with "k1".
    EXPECT_EQ(ErrorOf([&] { items.Add(-1, "K1", "Again"); }), 35602);
    EXPECT_EQ(ErrorOf([&] { items.Add(-1, "12", "Number"); }), 35603);
    // An ItemRef holds either a key or a position, and each kind fails with its own number: 35601
    // for an unknown key, 35600 for a position outside the collection.
    EXPECT_EQ(ErrorOf([&] { items.Item(ItemRef{std::string("none")}); }), 35601);
    EXPECT_EQ(ErrorOf([&] { items.Item(ItemRef{5L}); }), 35600);
    EXPECT_EQ(items("k1").Text(), "One");
    // Positions count from 1, unlike the indexes of ComboBox and ListBox.
    EXPECT_EQ(items(1L).Key, "k1");
}

TEST(ListView, ReportViewSortsBySubItemAndKeepsItemsByKey) {
    frmLists f;
    f.lvw.SetView(lvwReport);
    f.lvw.Columns().Add(-1, "c1", "Prefix");
    f.lvw.Columns().Add(-1, "c2", "Type");
    auto add = [&](const char* key, const char* text, const char* type) {
        // The item's own text fills the first column, so sub-item 1 belongs to the second column,
        // "Type".
        f.lvw.Items().Add(-1, key, text).SetSubItems(1, type);
    };
    add("a", "str", "String");
    add("b", "int", "Integer");
    add("c", "bln", "Boolean");
    EXPECT_EQ(ErrorOf([&] { f.lvw.Items()("a").SetSubItems(2, "x"); }), 380);  // only two columns
    // Sort key 1 orders by sub-item 1. Boolean, Integer, String puts the items in the order c, b,
    // a.
    f.lvw.SetSortKey(1);
    f.lvw.SetSorted(true);
    EXPECT_EQ(f.lvw.Items()(1L).Text(), "bln");
    // Index is the current position and not the order of adding: "a" was added first and now
    // stands third, yet its key still finds it.
    EXPECT_EQ(f.lvw.Items()("a").Index, 3);
    // The new order takes effect at once, without setting Sorted again.
    f.lvw.SetSortOrder(lvwDescending);
    EXPECT_EQ(f.lvw.Items()(1L).Text(), "str");
    // FindItem compares the text without regard to case and gives a pointer to the item.
    EXPECT_EQ(f.lvw.FindItem("INT")->Key, "b");
}

TEST(ListView, ThePersonChecksChoosesAndEditsLabels) {
    frmLists f;
    f.lvw.SetCheckboxes(true);
    f.lvw.Items().Add(-1, "x", "First");
    f.lvw.Items().Add(-1, "y", "Second");
    std::vector<std::string> events;
    f.lvw.ItemCheck = [&](ListItem& i) { events.push_back("check " + i.Key); };
    f.lvw.ItemClick = [&](ListItem& i) { events.push_back("click " + i.Key); };
    // A cancel value other than 0 refuses the edit before it begins, so UserEditLabel reports
    // false and the label keeps its text.
    f.lvw.BeforeLabelEdit = [&](int& cancel) { cancel = 1; };
    f.Show();
    f.lvw.Items()("x").SetChecked(true);  // from code: no event
    f.lvw.UserCheck("y", true);
    f.lvw.UserChoose("First");
    EXPECT_FALSE(f.lvw.UserEditLabel("x", "Renamed"));
    EXPECT_EQ(f.lvw.Items()("x").Text(), "First");
    EXPECT_EQ(events, (std::vector<std::string>{"check y", "click x"}));
    EXPECT_EQ(f.lvw.SelectedItem()->Key, "x");
    // In the rendering ">" marks the selected item, "[x]" is a ticked box and "|" separates the
    // items.
    EXPECT_EQ(f.lvw.RenderValue(), ">[x]First|[x]Second");
}

TEST(ListView, ShiftArrowsExtendAMultipleSelection) {
    frmLists f;
    for (const char* key : {"a", "b", "c", "d"}) f.lvw.Items().Add(-1, key, key);
    f.Show();
    f.lvw.UserChoose("b");
    // "b" is chosen before multiple selection is turned on, so the three presses below start from
    // exactly one selected item.
    f.lvw.SetMultiSelect(true);
    f.PressKey(os::vbKeyDown, vbShiftMask);
    f.PressKey(os::vbKeyDown, vbShiftMask);
    // Up does not take back the last Down. It extends the selection at its upper end, so three
    // presses add three items to "b" and all four are selected.
    f.PressKey(os::vbKeyUp, vbShiftMask);
    std::string selected;
    for (const auto& item : f.lvw.Items())
        if (item->Selected()) selected += item->Key;
    EXPECT_EQ(selected, "abcd");
    f.PressKey(os::vbKeyDown);  // without Shift: one item again
    // The plain Down moves on from "a", the top of the selection, and therefore lands on "b".
    EXPECT_EQ(f.lvw.SelectedItem()->Key, "b");
    int count = 0;
    // Selected() counts as 0 or 1 here, so the sum is the number of selected items.
    for (const auto& item : f.lvw.Items()) count += item->Selected();
    EXPECT_EQ(count, 1);
}

TEST(TreeView, NodesKnowTheirRelatives) {
    frmLists f;
    auto& nodes = f.tvw.AllNodes();
    // Without a relative the node becomes a root. With tvwChild, as below, the given node is the
    // parent.
    nodes.Add(std::nullopt, tvwLast, "root", "Project");
    nodes.Add(ItemRef{std::string("root")}, tvwChild, "forms", "Forms");
    nodes.Add(ItemRef{std::string("root")}, tvwChild, "mods", "Modules");
    // tvwPrevious places the node before the given one, under the same parent, so root's children
    // run forms, cls, mods.
    nodes.Add(ItemRef{std::string("mods")}, tvwPrevious, "cls", "Classes");
    nodes.Add(ItemRef{std::string("forms")}, tvwChild, "f1", "frmMain");
    Node& forms = nodes("forms");
    EXPECT_EQ(forms.Next()->Key, "cls");
    EXPECT_EQ(forms.Parent()->Key, "root");
    // Children counts direct children: "f1" lies under "forms" and is left out.
    EXPECT_EQ(nodes("root").Children(), 3);
    EXPECT_EQ(nodes("mods").FirstSibling()->Key, "forms");
    // The path is built from the texts of the nodes, not from their keys.
    EXPECT_EQ(nodes("f1").FullPath(), "Project\\Forms\\frmMain");
    int expanded = 0;
    f.tvw.Expand = [&](Node&) { ++expanded; };
    // Showing "f1" means expanding its closed ancestors, "root" and "forms", and each of them
    // raises Expand.
    nodes("f1").EnsureVisible();
    EXPECT_EQ(expanded, 2);
    // A node takes its descendants with it: "f1" goes too, which leaves 3 of the 5 nodes.
    nodes.Remove(ItemRef{std::string("forms")});
    EXPECT_EQ(nodes.Count(), 3);
    EXPECT_FALSE(nodes.Exists("f1"));
}

TEST(TreeView, KeysStayFoundByPositionAfterRemovalsAndCanBeUsedAgain) {
    frmLists f;
    auto& nodes = f.tvw.AllNodes();
    nodes.Add(std::nullopt, tvwLast, "root", "Root");
    // Root is 1, so b, a, c get the indexes 2, 3, 4, and "a1" below gets 5.
    for (const char* key : {"b", "a", "c"}) nodes.Add(ItemRef{std::string("root")}, tvwChild, key, key);
    nodes.Add(ItemRef{std::string("a")}, tvwChild, "a1", "A1");
    nodes.Remove(ItemRef{std::string("a")});
    // The lookup ignores case, so this also proves that the child "a1" went with its parent.
    EXPECT_FALSE(nodes.Exists("A1"));
    // The removal closes the gap: "c" moves from 4 to 3, and the lookups by key and by position
    // must agree on that.
    EXPECT_EQ(nodes("c").Index, 3);
    EXPECT_EQ(nodes(3L).Key, "c");
    // The removed keys are free again; the kept ones still clash without regard to case.
    nodes.Add(ItemRef{std::string("root")}, tvwChild, "A", "a");
    // This node would be a root while "b" is a child of "root", and still they clash: keys are
    // unique over the whole tree, not per parent.
    EXPECT_EQ(ErrorOf([&] { nodes.Add(std::nullopt, tvwLast, "B", "B"); }), 35602);
    // The children are sorted by their texts. The node added last has the key "A" and the text
    // "a", and it comes first.
    nodes("root").SortChildren();
    std::string order;
    for (Node* child : nodes("root").ChildNodes()) order += child->Key;
    EXPECT_EQ(order, "Abc");
    // Clear gives the keys back as well, so "root" can be added again.
    nodes.Clear();
    nodes.Add(std::nullopt, tvwLast, "root", "Again");
    EXPECT_EQ(nodes("ROOT").Text(), "Again");
}

TEST(ImageCombo, ChoosingFromCodeRaisesNoClickButThePersonsChoiceDoes) {
    frmLists f;
    f.img.Items().Add(-1, "Menu", "Menu");
    f.img.Items().Add(-1, "Toolbar", "Toolbar");
    int clicks = 0;
    f.img.Click = [&] { ++clicks; };
    // The selection is set by pointer to an item the combo's own collection holds.
    f.img.SetSelectedItem(&f.img.Items()(1L));
    EXPECT_EQ(f.img.Text(), "Menu");
    EXPECT_EQ(clicks, 0);
    f.Show();
    f.img.UserChoose("Toolbar");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.img.SelectedItem()->Key, "Toolbar");
}

TEST(SSTab, PagesOutOfSightStandFarLeftAndTheirChangeRaisesClick) {
    frmLists f;
    // Done as design work, so that the pages are sorted out when the form loads and not while the
    // settings are being made.
    f.DesignNow([&] {
        f.tabs.SetTabs(2);
        f.tabs.SetTabCaption(0, "&General");
        f.tabs.SetTabCaption(1, "&Headers");
        f.tabs.SetTab(0);
        f.fraFirst.SetLeft(120);
        f.fraSecond.SetLeft(120);  // placed after the page was chosen: still moved at load
    });
    // Reading a control's property loads the form, and the load shifts the frame on the page that
    // is not chosen. Left therefore gives the shifted position and not the designed 120.
    EXPECT_EQ(f.fraFirst.Left(), 120);
    EXPECT_EQ(f.fraSecond.Left(), 120 - SSTab::kHiddenOffset);
    std::vector<int> previous;
    f.tabs.TabClick = [&](int p) { previous.push_back(p); };
    f.Show();
    // Alt+H matches the "&" letter in the caption "&Headers" and turns to page 1.
    f.PressKey('H', vbAltMask);  // the page's access key
    EXPECT_EQ(f.tabs.CurrentTab(), 1);
    EXPECT_EQ(f.fraSecond.Left(), 120);
    EXPECT_EQ(f.fraFirst.Left(), 120 - SSTab::kHiddenOffset);
    // TabClick passes the page that was left, here 0, and not the new one.
    EXPECT_EQ(previous, std::vector<int>{0});
    EXPECT_TRUE(f.chkOnSecond.CanTakeFocus());  // still enabled and visible, only moved
    // The check box is missing from the list because its parent is the frame: the list holds what
    // sits directly on the page.
    EXPECT_EQ(f.tabs.ControlsOnTab(1), std::vector<Control*>{&f.fraSecond});
    // With two pages the valid numbers are 0 and 1.
    EXPECT_EQ(ErrorOf([&] { f.tabs.SetTab(2); }), 380);
}

TEST(MSFlexGrid, CellsRowsAndColumns) {
    frmLists f;
    f.grid.SetRows(1);
    f.grid.SetCols(3);
    // Tabs separate the cells. Without a position the row goes to the end, and with one it goes in
    // front of the row there: "d" and "e" become row 1 and push "a b c" to row 2.
    f.grid.AddItem("a\tb\tc");
    f.grid.AddItem("d\te", 1);
    EXPECT_EQ(f.grid.Rows(), 3);
    EXPECT_EQ(f.grid.TextMatrix(1, 1), "e");
    EXPECT_EQ(f.grid.TextMatrix(2, 2), "c");
    // There are 3 rows, numbered from 0, so row 3 is the first one outside.
    EXPECT_EQ(ErrorOf([&] { f.grid.TextMatrix(3, 0); }), 381);
    int changes = 0;
    f.grid.RowColChange = [&] { ++changes; };
    f.grid.SetRow(2);
    f.grid.SetCol(2);
    EXPECT_EQ(f.grid.Text(), "c");
    // Moving the row and then the column are two changes of the current cell, so the event comes
    // twice for one new cell. Text reads that current cell.
    EXPECT_EQ(changes, 2);
}

TEST(MSFlexGrid, MergeColumnsAreKeptPerColumnAndDroppedWithTheirColumn) {
    frmLists f;
    f.grid.SetCols(3);
    EXPECT_FALSE(f.grid.MergeCol(1));
    f.grid.SetMergeCol(0, true);
    f.grid.SetMergeCol(2, true);
    f.grid.SetMergeCells(flexMergeRestrictColumns);
    EXPECT_TRUE(f.grid.MergeCol(0));
    EXPECT_FALSE(f.grid.MergeCol(1));
    EXPECT_EQ(f.grid.MergeCells(), flexMergeRestrictColumns);
    // Going down to 2 columns drops column 2 together with its merge mark. Without that, the mark
    // would come back with the new column.
    f.grid.SetCols(2);
    f.grid.SetCols(3);  // a column that comes back starts unmerged
    EXPECT_FALSE(f.grid.MergeCol(2));
    // A column that does not exist raises 381, as a cell outside the grid does, while a MergeCells
    // value outside its range raises 380.
    EXPECT_EQ(ErrorOf([&] { f.grid.SetMergeCol(3, true); }), 381);
    EXPECT_EQ(ErrorOf([&] { f.grid.SetMergeCells(5); }), 380);
}

TEST(MSFlexGrid, MergedRunsRenderTheirTextOnceAndRestrictedModesFollowTheLeftColumns) {
    frmLists f;
    f.grid.SetRows(1);
    f.grid.SetCols(3);
    // Column 0 is made an ordinary column here, as it is one of the two that merge.
    f.grid.SetFixedCols(0);
    for (const char* row : {"P\tA\tx", "P\tA\tx", "P\tB\tx", "Q\tB\tx"}) f.grid.AddItem(row);
    f.grid.SetMergeCol(0, true);
    f.grid.SetMergeCol(1, true);
    EXPECT_EQ(f.grid.RenderValue(), "\t\t|P\tA\tx|P\tA\tx|P\tB\tx|Q\tB\tx");  // MergeCells never
    // In free mode a merge column looks only at the cell above it. The B of row 4 therefore joins
    // the B of row 3 although column 0 changed from P to Q. The x column repeats because it was
    // not marked for merging.
    f.grid.SetMergeCells(flexMergeFree);
    EXPECT_EQ(f.grid.RenderValue(), "\t\t|P\tA\tx|\t\tx|\tB\tx|Q\t\tx");
    f.grid.SetMergeCells(flexMergeRestrictColumns);  // B of row 4 is another project's
    // In restricted mode a cell joins the one above only if the columns to its left agree as well.
    // Row 4 has Q under P, so its B is shown again.
    EXPECT_EQ(f.grid.RenderValue(), "\t\t|P\tA\tx|\t\tx|\tB\tx|Q\tB\tx");
    f.grid.SetMergeCol(0, false);  // a column that does not merge still restricts those to its right
    // P is now drawn in each row, but its value still counts: the A of row 2 merges because P
    // equals P, and the B of row 4 does not because Q differs from P.
    EXPECT_EQ(f.grid.RenderValue(), "\t\t|P\tA\tx|P\t\tx|P\tB\tx|Q\tB\tx");
    EXPECT_FALSE(f.grid.MergedWithAbove(1, 0));  // the heading row never merges with a result
}

TEST(MSFlexGrid, CellBackColourBelongsToItsCellAndGoesWithClear) {
    frmLists f;
    f.grid.SetRows(1);
    f.grid.SetCols(2);
    f.grid.AddItem("a\tb");
    f.grid.AddItem("c\td");
    f.grid.SetRow(2);
    f.grid.SetCol(1);
    // 0 stands for a cell without a colour of its own.
    EXPECT_EQ(f.grid.CellBackColor(), 0);
    f.grid.SetCellBackColor(0x1728FF);
    f.grid.AddItem("new\tfirst", 1);  // the colour moves with its row
    // The coloured row was pushed from 2 to 3 by the insertion. CellBackColor works on the current
    // cell, so the row has to be set again before reading.
    f.grid.SetRow(3);
    EXPECT_EQ(f.grid.CellBackColor(), 0x1728FF);
    // The value keeps red in its lowest byte, and the rendering writes red first: 0x1728FF has red
    // FF, green 28 and blue 17, which gives #FF2817.
    EXPECT_EQ(f.grid.RenderValue(), "\t|new\tfirst|a\tb|c\td{#FF2817}");
    f.grid.RemoveItem(1);
    f.grid.SetRow(2);
    EXPECT_EQ(f.grid.CellBackColor(), 0x1728FF);
    // Clear removes the colour of a cell along with its text.
    f.grid.Clear();
    EXPECT_EQ(f.grid.CellBackColor(), 0);
}

TEST(MSFlexGrid, APressRaisesMouseDownWithTheSelectionBeforeItMoves) {
    frmLists f;
    f.Show();
    f.grid.SetRows(1);
    f.grid.SetCols(4);
    f.grid.AddItem("a\tb\tc\td");
    f.grid.AddItem("e\tf\tg\th");
    std::vector<std::string> events;
    f.grid.MouseDown = [&](int button, int, float, float) {
        // ColSel is read while the handler runs, which is what shows whether the selection has
        // moved yet. Reading it after the click would give the new column for both presses.
        events.push_back("down " + std::to_string(button) + " colsel " + std::to_string(f.grid.ColSel()));
    };
    f.grid.EnterCell = [&] { events.push_back("enter " + std::to_string(f.grid.Row())); };
    f.grid.Click = [&] { events.push_back("click"); };
    f.grid.DblClick = [&] { events.push_back("dblclick"); };
    // The choice is written as row and column. MouseDown still reports the old column 1, then the
    // cell changes, then Click follows.
    f.grid.UserChoose("2,3");
    // A double click brings a full press and Click before DblClick. There is no second "enter", as
    // the cell stays the same, and the press now reports column 3.
    f.grid.UserDblClick();
    EXPECT_EQ(events, (std::vector<std::string>{"down 1 colsel 1", "enter 2", "click", "down 1 colsel 3", "click",
                                                "dblclick"}));
}

TEST(Timer, FiresOnTheSessionClockWhileTheFormIsLoadedAndEnabled) {
    frmLists f;
    int ticks = 0;
    f.tmr.Tick = [&] { ++ticks; };
    f.tmr.SetInterval(100);
    // The clock is moved by hand, so the test does not wait. With an interval of 100, an advance
    // of 250 reaches the ticks at 100 and 200, and the rest is too short for a third.
    os::Advance(250);
    EXPECT_EQ(ticks, 2);
    f.tmr.SetEnabled(false);
    os::Advance(500);
    EXPECT_EQ(ticks, 2);
    // The timer is enabled again before the unload, so the silence afterwards can come only from
    // the form being unloaded.
    f.tmr.SetEnabled(true);
    f.Unload();
    os::Advance(500);
    EXPECT_EQ(ticks, 2);
}

TEST(Menu, ShortcutsAndClicksRunEnabledItems) {
    frmLists f;
    int saves = 0;
    f.mnuFileSave.Click = [&] { ++saves; };
    // "^S" is Ctrl+S.
    f.mnuFileSave.SetShortcut("^S");
    f.Show();
    f.PressKey('S', vbCtrlMask);
    f.mnuFileSave.UserClick();
    f.mnuFileSave.SetEnabled(false);
    f.PressKey('S', vbCtrlMask);
    // The shortcut and the click count once each. The third attempt meets a disabled item and is
    // ignored.
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(f.mnuFile.Items(), std::vector<Menu*>{&f.mnuFileSave});
}

TEST(OptionButton, ChoosingOneClearsTheOthersOfItsContainer) {
    frmLists f;
    int clicks = 0;
    f.optB.Click = [&] { ++clicks; };
    f.optA.SetValue(true);
    // Both buttons sit directly on the form, so choosing one clears the other. Choosing the same
    // one again raises no second Click.
    f.optB.SetValue(true);
    f.optB.SetValue(true);
    EXPECT_FALSE(f.optA.Value());
    EXPECT_EQ(clicks, 1);
}

TEST(CheckAndOptionButtons, RenderTheirValueBeforeTheirCaption) {
    frmLists f;
    f.chkOnSecond.SetCaption("&Remember");
    f.optA.SetCaption("&Module");
    // The check box has three states and the option button two, so the grayed row uses the
    // unchosen option button again. That row must stay last: the check after the loop relies on
    // the box still being grayed.
    const struct {
        int check;
        bool chosen;
        const char* checkText;
        const char* optionText;
    } cases[] = {{vbUnchecked, false, "[ ] &Remember", "( ) &Module"},
                 {vbChecked, true, "[x] &Remember", "(*) &Module"},
                 {vbGrayed, false, "[-] &Remember", "( ) &Module"}};
    for (const auto& c : cases) {
        f.chkOnSecond.SetValue(c.check);
        f.optA.SetValue(c.chosen);
        EXPECT_EQ(f.chkOnSecond.RenderValue(), c.checkText);
        EXPECT_EQ(f.optA.RenderValue(), c.optionText);
    }
    EXPECT_EQ(f.optB.RenderValue(), "( )");  // no caption: the mark alone
    f.chkOnSecond.SetCaption("");
    EXPECT_EQ(f.chkOnSecond.RenderValue(), "[-]");
}

TEST(HotKeyWindow, HoldsTheCombinationTypedIntoItAndAnswersItsMessages) {
    frmLists f;
    f.Show();
    // The text is key code and flags: 80 is P, and 3 is Shift (1) plus Ctrl (2).
    f.hot.UserSetValue("80/3");  // Ctrl+Shift+P in the control's flags
    // The message answers with one word, the key in the low byte and the flags in the high byte:
    // 80 + 3 * 256 = 848.
    EXPECT_EQ(os::SendMessage(f.hot.hWnd(), HKM_GETHOTKEY), 80 | (3 << 8));
    // Now the other way round, from the message to the control: 112 is F1 and 4 is Alt.
    os::SendMessage(f.hot.hWnd(), HKM_SETHOTKEY, 112 | (4 << 8));
    EXPECT_EQ(f.hot.HotKeyWord(), 112 | (4 << 8));
    EXPECT_EQ(f.hot.RenderValue(), "112/4");
}

}  // namespace

namespace {

// A second form with controls that frmLists does not have. The rendering test below shows both
// forms together.
class frmMisc : public Form {
public:
    frmMisc() : Form("frmMisc") {}
    RichTextBox rtf{*this, "rtf"};
    ProgressBar bar{*this, "bar"};
    StatusBar sbr{*this, "sbr"};
    TabStrip strip{*this, "strip"};
};

// The description of the error a step raises ("" when it raises none).
std::string MessageOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const vb::Error& e) {
        // Only vb::Error is turned into a text. Another kind of exception passes through and fails
        // the test.
        return e.Description;
    }
    return {};
}

// A rendering shows what a person can choose from; a choice that is not there says what is.
TEST(Rendering, ShowsEntriesTabsAndColumnsAndAChoiceNotThereListsThem) {
    frmLists f;
    frmMisc m;
    for (const char* s : {"Toolbar", "Menu"}) f.cbo.AddItem(s);
    f.cbo.SetListIndex(1);
    f.lst.AddItem("one");
    f.lvw.Columns().Add(-1, "c1", "Prefix");
    f.lvw.Columns().Add(-1, "c2", "Type");
    f.lvw.Items().Add(-1, "x", "First");
    f.img.Items().Add(-1, "k", "Picture");
    // The captions go to pages 0 to 2 without a call to SetTabs, so the control must start with
    // three pages. The loop makes "&Page A" to "&Page C".
    for (long t = 0; t < 3; ++t) f.tabs.SetTabCaption(t, std::string("&Page ") + char('A' + t));
    m.strip.AllTabs().Add(-1, "a", "&General");
    m.strip.AllTabs().Add(-1, "b", "&Location");
    f.Show();
    m.Show();
    // Both renderings go into one string, so that the search below finds a control of either form.
    const std::string rendered = f.Render() + m.Render();
    // Cuts out the line of one control. The blank after the name keeps a name from matching a
    // longer one, and at + 3 skips the line break and the two blanks of indentation. If no line
    // follows, the length is larger than the rest and substr stops at the end. An unknown control
    // gives an empty text.
    auto line = [&](const std::string& start) {
        const auto at = rendered.find("\n  " + start + " ");
        return at == std::string::npos ? std::string() : rendered.substr(at + 3, rendered.find('\n', at + 1) - at - 3);
    };
    // Each case holds the start of the control's line, a part that line must contain, a choice
    // that does not exist and the full message it must raise. An empty "shows" skips the check of
    // the line. Captions are expected without their "&", both in the tab lists and in the
    // messages.
    const struct {
        std::string control, shows;
        std::function<void()> choose;
        std::string refused;
    } cases[] = {
        {"ComboBox cbo", "\"Menu\" entries \"Toolbar|Menu\"", [&] { f.cbo.UserChoose("Ribbon"); },
         "frmLists.cbo has no entry \"Ribbon\"; there are \"Toolbar\", \"Menu\""},
        {"ListBox lst", "\"one\"", [&] { f.lst.UserChoose("two"); }, "frmLists.lst has no entry \"two\"; there are \"one\""},
        {"ListView lvw", "\"First\" columns \"Prefix|Type\"", [&] { f.lvw.UserChoose("Last"); },
         "frmLists.lvw has no item \"Last\"; there are \"First\""},
        {"ListView lvw", "", [&] { f.lvw.UserChoose("#2"); }, "frmLists.lvw has no item \"#2\"; there are \"First\""},
        {"TreeView tvw", "", [&] { f.tvw.UserChoose("Root"); }, "frmLists.tvw has no node \"Root\"; it has none"},
        {"ImageCombo img", "entries \"Picture\"", [&] { f.img.UserChoose("Photo"); },
         "frmLists.img has no item \"Photo\"; there are \"Picture\""},
        {"SSTab tabs", "\"0:Page A\" tabs \"Page A|Page B|Page C\"", [&] { f.tabs.UserChoose("Page D"); },
         "frmLists.tabs has no tab \"Page D\"; there are \"Page A\", \"Page B\", \"Page C\""},
        {"TabStrip strip", "\"General\" tabs \"General|Location\"", [&] { m.strip.UserChoose("Files"); },
         "frmMisc.strip has no tab \"Files\"; there are \"General\", \"Location\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const std::string shown = line(c.control);
        // ASSERT ends the test here, since the checks below say nothing useful without a line. The
        // whole rendering is printed to show what was there.
        ASSERT_FALSE(shown.empty()) << rendered;
        if (!c.shows.empty()) {
            EXPECT_NE(shown.find(" " + c.shows), std::string::npos) << shown;
        }
        EXPECT_EQ(MessageOf(c.choose), c.refused);
    }
    f.cbo.Clear();
    // The entries run from e0 to e44. The message names the first 40, up to e39, and then gives
    // the total, so a long list cannot flood it.
    for (int i = 0; i < 45; ++i) f.cbo.AddItem("e" + std::to_string(i));
    const std::string many = MessageOf([&] { f.cbo.UserChoose("none"); });
    EXPECT_NE(many.find(", \"e39\", ... (45 in all)"), std::string::npos) << many;
    EXPECT_EQ(many.find("e40"), std::string::npos) << many;
}

TEST(RichTextBox, KeepsPlainTextThroughItsRichTextForm) {
    frmMisc f;
    // The text holds what is special in RTF: braces, a backslash, a tab, a line break and a byte
    // above 127. Each must survive the way there and back.
    f.rtf.SetText("Sub {x}\r\n\tc:\\path \xE9");
    std::string rtf = f.rtf.TextRTF();
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // The box is emptied first, so the text compared below can come only from the RTF.
    f.rtf.SetText("");
    f.rtf.SetTextRTF(rtf);
    EXPECT_EQ(f.rtf.Text(), "Sub {x}\r\n\tc:\\path \xE9");
    // RTF from elsewhere: the font table must not end up in the text, \'e9 is a byte in hex and
    // \par becomes a line break.
    f.rtf.SetTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard caf\\'e9\\par next}");
    EXPECT_EQ(f.rtf.Text(), "caf\xE9\r\nnext");
    // The four letters and the two characters of the line break come first, so "next" starts at 6.
    // A hit also selects the text it found.
    EXPECT_EQ(f.rtf.Find("NEXT"), 6);
    EXPECT_EQ(f.rtf.SelText(), "next");
    EXPECT_EQ(f.rtf.Find("NEXT", 0, -1, 4), -1);  // match case
    // "ne" occurs only as the beginning of "next", so a search for whole words finds nothing and
    // gives -1.
    EXPECT_EQ(f.rtf.Find("ne", 0, -1, 2), -1);    // whole word
}

TEST(ProgressAndStatus, ValuesStayInRangeAndPanelsAreKeyed) {
    frmMisc f;
    f.bar.SetMax(10);
    // The maximum itself is a valid value; 11 is the first one refused.
    f.bar.SetValue(10);
    EXPECT_EQ(ErrorOf([&] { f.bar.SetValue(11); }), 380);
    // The minimum has to stay below the maximum, so an equal value is refused too.
    EXPECT_EQ(ErrorOf([&] { f.bar.SetMin(10); }), 380);
    EXPECT_EQ(f.sbr.AllPanels().Count(), 1);  // a new status bar has one panel
    f.sbr.AllPanels().Add(-1, "state", "Ready");
    f.sbr.AllPanels()("state").Text = "Busy";
    // The bar's original panel is empty, hence nothing before the "|".
    EXPECT_EQ(f.sbr.RenderValue(), "|Busy");
}

TEST(TabStrip, BeforeClickCanRefuseTheChange) {
    frmMisc f;
    f.strip.AllTabs().Add(-1, "a", "&First");
    f.strip.AllTabs().Add(-1, "b", "&Second");
    int refuse = 1, clicks = 0;
    // The handler reads refuse by reference, so setting it to 0 further down lets the second
    // attempt through.
    f.strip.BeforeClick = [&](int& cancel) { cancel = refuse; };
    f.strip.Click = [&] { ++clicks; };
    f.Show();
    f.strip.UserChoose("Second");
    // "a" was not chosen by a call: the first tab is selected from the start, and the refused
    // change leaves it so. Click stays silent for the refusal, which is why the count ends at 1.
    EXPECT_EQ(f.strip.SelectedItem()->Key, "a");
    refuse = 0;
    f.strip.UserChoose("Second");
    EXPECT_EQ(f.strip.SelectedItem()->Key, "b");
    EXPECT_EQ(clicks, 1);
}

}  // namespace
