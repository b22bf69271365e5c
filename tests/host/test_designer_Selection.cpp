// The form designer's control menu: the selection list, Swap Controls and Set Tab Order.
#include <fstream>

#include "host/frmTimerForm.h"
#include "test_launchers_Fixture.h"

namespace hosttest {
namespace {

// Every test starts with a connected add-in, the project's first component selected and three
// known controls on its designer. The tests change the selection through the controls or the
// designer, then compare the add-in's SelectedControls list and the items of command bar 21, which
// must stay in step.
class DesignerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        SetOption("sd324srtgsegol168", "True");  // what every connection's defaults leave there
        ConnectAddIn();
        auto controls = Designer().VBControls();
        // Six check boxes plus the three controls below make nine, so tab indexes run from 0 to 8.
        // The tab order test needs this room because it numbers up to 7.
        for (int i = 0; i < 6; ++i) controls.Add("VB.CheckBox");  // room for tab indexes up to 8
        label = controls.Add("VB.Label");
        button = controls.Add("VB.CommandButton");
        text = controls.Add("VB.TextBox");
        // The two places differ in both Left and Top, so a swap that moved just one coordinate
        // could not pass.
        label->SetValue("Left", 120L);
        label->SetValue("Top", 240L);
        button->SetValue("Left", 600L);
        button->SetValue("Top", 480L);
        vbe->SetSelectedVBComponent(project->VBComponents()->Item(1));
    }

    // Compares whole captions, ampersand included, and walks the entire bar instead of stopping at
    // the first match, so that a swap item added twice shows as 2.
    long Count(std::string_view caption) {
        long n = 0;
        for (const auto& c : Bar(21).Controls())
            if (c->Caption() == caption) ++n;
        return n;
    }

    std::shared_ptr<vbide::VBControl> label, button, text;
};

TEST_F(DesignerTest, PermanentItemsAreOnTheControlMenuAfterConnection) {
    EXPECT_TRUE(HasCaption(21, "Cont&rol Coder"));
    EXPECT_TRUE(HasCaption(21, "Control De&faulter"));
    EXPECT_TRUE(HasCaption(21, "S&et Tab Order"));
    // Nothing is selected yet, so the item that depends on the selection must be absent while the
    // permanent ones are there.
    EXPECT_FALSE(HasCaption(21, "S&wap Controls"));
}

TEST_F(DesignerTest, SwapItemExistsExactlyWhileTwoControlsAreSelected) {
    label->SetInSelection(true);
    EXPECT_EQ(Count("S&wap Controls"), 0);
    button->SetInSelection(true);
    EXPECT_EQ(Count("S&wap Controls"), 1);
    // The controls are numbered from 1, so the item at Count() is the last one: the swap item goes
    // to the end of the menu.
    EXPECT_EQ(Bar(21).Controls().Item(Bar(21).Controls().Count())->Caption(), "S&wap Controls");
    text->SetInSelection(true);
    EXPECT_EQ(Count("S&wap Controls"), 0);
    // The list still holds all three controls although the item has gone. The item depends on the
    // count being exactly two, not on the list being filled.
    EXPECT_EQ(addin->SelectedControls.size(), 3u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DesignerTest, ControlLeavingTheSelectionEmptiesTheListAndRemovesTheSwapItem) {
    label->SetInSelection(true);
    button->SetInSelection(true);
    button->SetInSelection(false);
    // One control leaving clears the whole list, although label was never deselected. Code that
    // reads the list must not expect the remaining control in it.
    EXPECT_TRUE(addin->SelectedControls.empty());
    EXPECT_EQ(Count("S&wap Controls"), 0);
}

TEST_F(DesignerTest, TheSameControlReportedTwiceCountsOnce) {
    // The handler is called directly, so the repeated report does not depend on how the designer
    // raises its events.
    addin->evtSelectedControlsHook_ItemAdded(label);
    addin->evtSelectedControlsHook_ItemAdded(label);
    EXPECT_EQ(addin->SelectedControls.size(), 1u);
}

TEST_F(DesignerTest, SwapMovesEachControlToTheOthersPlace) {
    label->SetInSelection(true);
    button->SetInSelection(true);
    // The search caption has no ampersand although the item's own caption is "S&wap Controls". The
    // assertion ends the test when the click did not run, since the positions would then prove
    // nothing.
    ASSERT_TRUE(Bar(21).Controls().FindByCaption("Swap Controls")->Execute().Clicked);
    // label goes from 120, 240 to 600, 480 and button takes the reverse way.
    EXPECT_EQ(label->Value("Left").AsDouble(), 600);
    EXPECT_EQ(label->Value("Top").AsDouble(), 480);
    EXPECT_EQ(button->Value("Left").AsDouble(), 120);
    EXPECT_EQ(button->Value("Top").AsDouble(), 240);
}

TEST_F(DesignerTest, SwapRefusesAReadOnlyComponentFile) {
    const auto file = (folder / "Form1.frm").string();
    // The read-only check needs a real file behind the component, so the form is saved before its
    // attribute is set.
    ASSERT_TRUE(First().SaveAs(file));
    os::SetAttr(file, os::vbReadOnly);
    label->SetInSelection(true);
    button->SetInSelection(true);
    Bar(21).Controls().FindByCaption("Swap Controls")->Execute();
    // An assertion, because the next two checks read element 0 of the prompts and of the message
    // boxes.
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0], "Either the file Form1 is readonly or it's checked in within Source Code control.");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Buttons, forms::vbOKOnly + forms::vbExclamation);
    // Still the starting value from SetUp: the refusal comes before label is moved.
    EXPECT_EQ(label->Value("Left").AsDouble(), 120);
    // Made writable again because TearDown deletes the folder and ignores errors, so a file that
    // could not be deleted would stay behind unnoticed.
    os::SetAttr(file, os::vbNormal);
}

TEST_F(DesignerTest, SwapLooksAtTheSourceFileNotItsBinaryCompanion) {
    const auto file = (folder / "Form1.frm").string();
    const auto frx = (folder / "Form1.frx").string();
    ASSERT_TRUE(First().SaveAs(file));
    { std::ofstream(frx, std::ios::binary) << "binary"; }
    os::SetAttr(frx, os::vbReadOnly);
    // The component now lists both files, the writable .frm and the read-only .frx. The swap must
    // go through without a prompt, so the attribute of the second file must not count.
    First().SetFiles({file, frx});
    label->SetInSelection(true);
    button->SetInSelection(true);
    Bar(21).Controls().FindByCaption("Swap Controls")->Execute();
    EXPECT_TRUE(Prompts().empty());
    EXPECT_EQ(label->Value("Left").AsDouble(), 600);
    os::SetAttr(frx, os::vbNormal);
}

TEST_F(DesignerTest, SetTabOrderNumbersTheSelectionInSelectionOrderFromTheFirstControl) {
    // The first selected control keeps its own index and the following ones count up from it: text
    // stays 5, label gets 6 and button 7. The selection order differs from the order of creation
    // (label, button, text), so numbering by creation would fail here.
    text->SetValue("TabIndex", 5L);
    text->SetInSelection(true);    // C
    label->SetInSelection(true);   // A (a label has a TabIndex too)
    button->SetInSelection(true);  // B
    Bar(21).Controls().FindByCaption("Set Tab Order")->Execute();
    EXPECT_EQ(text->Value("TabIndex").AsLong(), 5);
    EXPECT_EQ(label->Value("TabIndex").AsLong(), 6);
    EXPECT_EQ(button->Value("TabIndex").AsLong(), 7);
}

TEST_F(DesignerTest, SelectingAnotherComponentResetsTheSelection) {
    label->SetInSelection(true);
    button->SetInSelection(true);
    auto module = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
    // Moving to another component must drop the old selection, or Swap Controls would still be
    // offered for two controls of a form that is no longer the selected component. The permanent
    // item checked below has to survive the reset.
    vbe->SetSelectedVBComponent(module);
    EXPECT_TRUE(addin->SelectedControls.empty());
    EXPECT_EQ(Count("S&wap Controls"), 0);
    EXPECT_TRUE(HasCaption(21, "S&et Tab Order"));
}

TEST_F(DesignerTest, CopyItemFollowsASingleControlWithEventCode) {
    SetOption("SAD93ol168", "True");
    // The procedure name ties the code to the control: Command1_Click belongs to the button, which
    // has the name Command1. Without such a procedure there would be nothing to copy.
    First().CodeModule()->InsertLines(1, "Private Sub Command1_Click()\r\nEnd Sub");
    button->SetInSelection(true);
    EXPECT_TRUE(HasCaption(21, "Cop&y Command1 Code"));
    label->SetInSelection(true);
    // With two controls selected there is no single source for the code, so the item goes away
    // again.
    EXPECT_FALSE(HasCaption(21, "Cop&y Command1 Code"));
}

TEST_F(DesignerTest, CopiedEventCodeIsPastedOntoAControlOfTheSameClass) {
    SetOption("SAD93ol168", "True");
    frmTimerForm::Default().SetUsingCopyControlCode(true);
    auto& code = *First().CodeModule();
    code.InsertLines(1, "Private Sub Command1_Click()\r\n    Beep\r\nEnd Sub");
    Designer().Select(button);
    auto copy = Bar(21).Controls().FindByCaption("Copy Command1 Code");
    ASSERT_TRUE(copy);
    copy->Execute();
    // The new button gets the next default name, Command2, which is the name the pasted procedure
    // must carry. It has no event code of its own, so the menu offers Paste and no longer Copy.
    auto second = Designer().VBControls().Add("VB.CommandButton");
    Designer().Select(second);
    EXPECT_FALSE(HasCaption(21, "Cop&y Command1 Code"));
    auto paste = Bar(21).Controls().FindByCaption("Paste Command1 Code");
    ASSERT_TRUE(paste);
    paste->Execute();
    const std::string all = code.Lines(1, code.CountOfLines());
    // Looks for the whole renamed procedure, body included. On failure the module's complete text
    // is printed.
    EXPECT_NE(all.find("Private Sub Command2_Click()\r\n    Beep\r\nEnd Sub"), std::string::npos) << all;
    EXPECT_TRUE(errors.empty());
}

TEST_F(DesignerTest, PastedCodeRenamesTheWholeControlNameOnceAfterTheLastCode) {
    // Switched on after the connection: copies reach the slot all the same.
    SetOption("SAD93ol168", "True");
    // Nine more text boxes join Text1, so the names run up to Text10. That name begins with
    // "Text1", which is what makes the renaming hard: plain text replacement would turn Text10
    // into Text20.
    for (int i = 2; i <= 10; ++i) Designer().VBControls().Add("VB.TextBox");
    auto target = Designer().VBControls().Item("Text2");
    ASSERT_TRUE(target);
    auto& code = *First().CodeModule();
    // Text1 stands in a comment above the procedure, in its name and in its body, next to Text10.
    // The copy must take the comment along and rename all three places.
    code.InsertLines(1,
                     "Option Explicit\r\n\r\n' Keeps Text1 in step.\r\nPrivate Sub Text1_Change()\r\n"
                     "    Text10.Text = Text1.Text\r\nEnd Sub\r\n\r\n");
    Designer().Select(text);
    auto copy = Bar(21).Controls().FindByCaption("Copy Text1 Code");
    ASSERT_TRUE(copy);
    copy->Execute();
    Designer().Select(target);
    auto paste = Bar(21).Controls().FindByCaption("Paste Text1 Code");
    ASSERT_TRUE(paste);
    paste->Execute();
    const std::string once = code.Lines(1, code.CountOfLines());
    // The original stays untouched and the copy follows it. Text1 became Text2 throughout the
    // copy, while Text10 kept its name.
    EXPECT_EQ(once,
              "Option Explicit\r\n\r\n' Keeps Text1 in step.\r\nPrivate Sub Text1_Change()\r\n"
              "    Text10.Text = Text1.Text\r\nEnd Sub\r\n"
              "\r\n' Keeps Text2 in step.\r\nPrivate Sub Text2_Change()\r\n    Text10.Text = Text2.Text\r\nEnd Sub\r\n"
              // the copied procedure's own blank lines, then the module's last one
              "\r\n\r\n\r\n\r\n");
    // The item is still in the menu: a second click changes nothing.
    paste->Execute();
    // The first result is kept in once, so a second paste that added another Text2_Change would
    // show as a difference.
    EXPECT_EQ(code.Lines(1, code.CountOfLines()), once);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace hosttest
