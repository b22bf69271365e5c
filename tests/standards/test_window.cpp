// The Standards Monitor window over the Inventory example: the Setup page, the report and Set to
// Standards, as the person uses them.
#include <gtest/gtest.h>

#include "StandardsFixture.h"
#include "platform/htmlhelp/HtmlHelp.h"
#include "platform/os/Keys.h"

namespace standardstest {
namespace {

// Works the window through clicks, choices, key presses and scripted message box answers, then
// checks the report rows, the prompts, the open forms, the saved files and the store. The usual
// path is to launch on a form, add rules on the Setup page, save them, turn to the Report page,
// run the report, select rows and set them. Saving comes before the report because the comparison
// uses the stored standards, not the rows still being edited. Tests that need standards from the
// start write them to the store before launching.
class StandardsMonitor : public StandardsTest {};

TEST_F(StandardsMonitor, TheLauncherRefusesWithoutAComponentOrControls) {
    // Nothing is selected yet, so the first call stops at the component check; the second has a
    // component, but a standard module has no controls.
    modConnect::Show_StandardsMonitor();
    Select("modInventory");
    modConnect::Show_StandardsMonitor();
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Select a component!", "No controls on Standard Module!"}));
    // The window may not exist at all or may exist unseen; either counts as refused.
    EXPECT_FALSE(standards::StandardsMonitor() && standards::StandardsMonitor()->Visible());
}

TEST_F(StandardsMonitor, AWidthStandardIsReportedAndSetOnTheForm) {
    // Kept to show at the end that the save really changed the file.
    const std::string before = FileBytes("frmItem.frm");
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboProject.Text(), "Inventory");
    AddRule(*w, "CommandButton", "Width", "1215");
    // Save is enabled only while there are unsaved rules: adding one turns it on and storing turns
    // it off again.
    EXPECT_TRUE(w->cmdSave.Enabled());
    w->cmdSave.UserClick();
    EXPECT_FALSE(w->cmdSave.Enabled());
    w->tabStandards.UserChoose("Report");
    w->cmdReport.UserClick();
    // The rows follow the columns form, class, control, property, standard and current value. Both
    // buttons are 1095 wide against a standard of 1215, so each gives a row.
    EXPECT_EQ(ReportRows(*w), (std::vector<std::string>{"frmItem|CommandButton|cmdOK|Width|1215|1095",
                                                        "frmItem|CommandButton|cmdCancel|Width|1215|1095"}));
    EXPECT_TRUE(w->cmdSetToStandards.Enabled());
    // Both rows selected as the keyboard does it.
    w->lvwReport.UserChoose(w->lvwReport.Items().Item(1L).Text());
    // Shift+Down extends the selection from the chosen first row to the second.
    w->PressKey(os::vbKeyDown, forms::vbShiftMask);
    w->cmdSetToStandards.UserClick();
    EXPECT_EQ(Prompts().back(), "Form matches your standards!");
    // Rows that now meet the standard leave the list, and with no rows left there is nothing to
    // set, so the button goes off.
    EXPECT_TRUE(w->lvwReport.Items().Count() == 0);
    EXPECT_FALSE(w->cmdSetToStandards.Enabled());
    EXPECT_TRUE(reported.errors.empty());

    // Setting changes the form open in the IDE; the bytes on disk follow only with the save, so
    // the file checks come after it.
    SaveProject();
    ExpectGoldenIn("standards", FileBytes("frmItem.frm"), "frmItem.frm");
    // The other files must stay byte for byte equal to the example, which shows that setting one
    // form leaves the rest of the project alone.
    for (const char* file : {"frmMain.frm", "modInventory.bas", "clsItem.cls", "Inventory.vbp"}) {
        EXPECT_EQ(FileBytes(file), ReadFile(fs::path(QP_EXAMPLES_DIR) / "Inventory" / file)) << file;
    }
    EXPECT_NE(FileBytes("frmItem.frm"), before);
    EXPECT_EQ(StoreContents(), (std::vector<std::string>{"Inventory\\CommandButton\\Width=1215"}));
}

TEST_F(StandardsMonitor, ANameAndACaptionRuleAreFixedByOneSetToStandards) {
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    AddRule(*w, "CommandButton", "Name", "btn");
    AddRule(*w, "CommandButton", "Caption", "Go");
    w->cmdSave.UserClick();
    w->tabStandards.UserChoose("Report");
    w->cmdReport.UserClick();
    // Two buttons times two rules make four rows.
    ASSERT_EQ(ReportRows(*w).size(), 4u);
    EXPECT_EQ(ReportRows(*w)[0], "frmItem|CommandButton|cmdOK|Name|btn|cmdOK");
    SelectAllRows(*w);
    w->cmdSetToStandards.UserClick();
    EXPECT_EQ(Prompts().back(), "Form matches your standards!");
    auto& designer = Designer("frmItem");
    // The Caption row was listed under cmdOK, but the Name row renames that control to btnOK in
    // the same run. Finding the new caption under the new name shows that the rename did not lose
    // the control for its other row.
    EXPECT_EQ(designer.VBControls().Item("btnOK")->Value("Caption").AsText(), "Go");
    EXPECT_EQ(designer.VBControls().Item("btnCancel")->Value("Caption").AsText(), "Go");
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(StandardsMonitor, AReadOnlyFormIsNamedAndLeftAsItWasWhileTheOthersAreSet) {
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    AddRule(*w, "CommandButton", "Width", "1215");
    w->cmdSave.UserClick();
    w->tabStandards.UserChoose("Report");
    w->cboFormType.UserChoose("All Forms in Project");
    w->cmdReport.UserClick();
    ASSERT_EQ(ReportRows(*w).size(), 4u);  // frmMain's cmdAdd and cmdReorder, frmItem's two
    // Made read-only after the report, so the form's rows are listed and the refusal comes when
    // they are set.
    fs::permissions(folder / "frmItem.frm", fs::perms::owner_read);
    SelectAllRows(*w);
    w->cmdSetToStandards.UserClick();
    EXPECT_NE(std::find(Prompts().begin(), Prompts().end(),
                        "Either the file frmItem is readonly or it's checked in within Source Code control."),
              Prompts().end());
    // The refused form keeps its rows, while those of frmMain are gone because its buttons were
    // set.
    EXPECT_EQ(ReportRows(*w), (std::vector<std::string>{"frmItem|CommandButton|cmdOK|Width|1215|1095",
                                                        "frmItem|CommandButton|cmdCancel|Width|1215|1095"}));
    // A refused form must not be half changed: it is not marked as changed and the new width is
    // nowhere in its text.
    EXPECT_FALSE(Component("frmItem").IsDirty());
    EXPECT_EQ(Component("frmItem").DesignerText().find("1215"), std::string::npos);
    EXPECT_EQ(Designer("frmMain").VBControls().Item("cmdAdd")->Value("Width").AsDouble(), 1215);
}

TEST_F(StandardsMonitor, ARefusedValueIsNamedAndTheFormsOtherRowsAreSet) {
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    AddRule(*w, "CommandButton", "Caption", "Go");
    // The rule itself is accepted and stored; "wide" fails only when it is converted for the Width
    // of a control.
    AddRule(*w, "CommandButton", "Width", "wide");
    w->cmdSave.UserClick();
    w->tabStandards.UserChoose("Report");
    w->cmdReport.UserClick();
    SelectAllRows(*w);
    w->cmdSetToStandards.UserClick();
    // The failure counts for one property of one control, so the captions of the same two buttons
    // are still set.
    EXPECT_EQ(Designer("frmItem").VBControls().Item("cmdOK")->Value("Caption").AsText(), "Go");
    EXPECT_EQ(Designer("frmItem").VBControls().Item("cmdCancel")->Value("Caption").AsText(), "Go");
    // One message collects the refused rows, each as form, control and property followed by the
    // error text.
    EXPECT_NE(std::find(Prompts().begin(), Prompts().end(),
                        "These properties could not be set to your standards:\r\n\r\n"
                        "frmItem cmdOK Width: Type mismatch\r\nfrmItem cmdCancel Width: Type mismatch"),
              Prompts().end());
    // Only the Width rows remain, still showing the old 1095.
    EXPECT_EQ(ReportRows(*w), (std::vector<std::string>{"frmItem|CommandButton|cmdOK|Width|wide|1095",
                                                        "frmItem|CommandButton|cmdCancel|Width|wide|1095"}));
    EXPECT_FALSE(forms::ShownMessageBoxes().back().Refusal);
    // A refused value is told to the person in the message and does not reach the error handler.
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(StandardsMonitor, AControlArrayIsRenamedWholeAReadOnlyFormIsNamedAndTheRestIsSet) {
    // Name rule "edt" over the project: txtName and both members of txtQuantity of frmItem are renamed
    // (the array stays one array), their Width is set, and frmMain is read-only: named, and left as it was.
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    AddRule(*w, "TextBox", "Name", "edt");
    AddRule(*w, "TextBox", "Width", "1500");
    w->cmdSave.UserClick();
    w->tabStandards.UserChoose("Report");
    w->cboFormType.UserChoose("All Forms in Project");
    w->cmdReport.UserClick();
    fs::permissions(folder / "frmMain.frm", fs::perms::owner_read);
    // Taken after the report and before setting, so that an exact comparison can show the
    // read-only form unchanged.
    const std::string main = Component("frmMain").DesignerText();
    SelectAllRows(*w);
    w->cmdSetToStandards.UserClick();
    const auto prompts = Prompts();
    EXPECT_NE(std::find(prompts.begin(), prompts.end(),
                        "Either the file frmMain is readonly or it's checked in within Source Code control."),
              prompts.end());
    // Both members of the array are listed under the old name, yet renaming the array must not
    // leave the row of the second one among the properties that could not be set.
    for (const auto& prompt : prompts) EXPECT_EQ(prompt.find("could not be set"), std::string::npos) << prompt;
    auto& item = Designer("frmItem");
    EXPECT_EQ(item.VBControls().Item("edtName")->Value("Width").AsDouble(), 1500);
    // Each member is looked up by the new name with its own index, so the rename must keep indexes
    // 0 and 1.
    EXPECT_EQ(item.VBControls().Item("edtQuantity", 0)->Value("Width").AsDouble(), 1500);
    EXPECT_EQ(item.VBControls().Item("edtQuantity", 1)->Value("Width").AsDouble(), 1500);
    EXPECT_EQ(Component("frmMain").DesignerText(), main);
    EXPECT_FALSE(Component("frmMain").IsDirty());
    for (const auto& box : forms::ShownMessageBoxes()) EXPECT_FALSE(box.Refusal) << box.Prompt;
    // What was set is saved.
    fs::permissions(folder / "frmMain.frm", fs::perms::owner_all);
    // frmMain is writable again by now, so its file permission does not stand in the way of saving
    // the project.
    SaveProject();
    const std::string saved = FileBytes("frmItem.frm");
    EXPECT_NE(saved.find("Begin VB.TextBox edtQuantity "), std::string::npos);
    // A member still saved under the old name would mean that the array was split. The blank after
    // the name belongs to the Begin line and ends the match exactly there.
    EXPECT_EQ(saved.find("Begin VB.TextBox txtQuantity "), std::string::npos) << saved;
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(StandardsMonitor, AnArrayMemberIsNotTakenOutOfItsArray) {
    // An Index standard of -1 would leave two text boxes named txtQuantity without an Index: refused.
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    AddRule(*w, "TextBox", "Index", "-1");
    w->cmdSave.UserClick();
    w->tabStandards.UserChoose("Report");
    w->cmdReport.UserClick();
    const std::string before = Component("frmItem").DesignerText();
    SelectAllRows(*w);
    w->cmdSetToStandards.UserClick();
    // Comparing the whole form text catches a change to either member, not only to the Index of
    // the first.
    EXPECT_EQ(Component("frmItem").DesignerText(), before);
    // Refused rows stay listed with their current indexes, 0 and 1.
    EXPECT_EQ(ReportRows(*w), (std::vector<std::string>{"frmItem|TextBox|txtQuantity(0)|Index|-1|0",
                                                        "frmItem|TextBox|txtQuantity(1)|Index|-1|1"}));
}

TEST_F(StandardsMonitor, CopyAndClearAskFirstAndCopyMakesTheTargetTheSource) {
    // Stored before the launch, so the window opens with a source to copy from and one rule of its
    // own.
    modStandards::SaveRules("Any Project", {{"TextBox", "Name", "txt"}, {"Label", "Name", "lbl"}});
    modStandards::SaveRules("Inventory", {{"Frame", "Caption", "x"}});
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboOtherProjects.Text(), "Any Project");
    EXPECT_EQ(w->lvwSetup.Items().Count(), 1);
    // The answer has to be set before the click, because the box is shown and answered while the
    // click is being handled.
    user.AnswerMsgBox(forms::vbNo);
    w->cmdProjectSetup.UserClick();
    // With No the project keeps its single Frame rule.
    EXPECT_EQ(modStandards::LoadRules("Inventory").size(), 1u);
    user.AnswerMsgBox(forms::vbYes);
    w->cmdProjectSetup.UserClick();
    const auto& boxes = forms::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].Prompt, "Are you sure you want to setup Inventory to match Any Project?");
    EXPECT_EQ(boxes[1].Title, "QorvexPlim");
    EXPECT_EQ(boxes[1].Icon(), forms::vbExclamation);
    // After Yes the Frame rule is gone and the two rules of Any Project take its place; the list
    // on the Setup page shows them at once.
    EXPECT_EQ(modStandards::LoadRules("Inventory"), modStandards::LoadRules("Any Project"));
    EXPECT_EQ(w->lvwSetup.Items().Count(), 2);

    user.AnswerMsgBox(forms::vbYes);
    w->cmdClear.UserClick();
    EXPECT_EQ(forms::ShownMessageBoxes().back().Prompt,
              "This will clear all standards for the selected project, are you sure?");
    // Clear removes only the selected project; the copy's source stays stored.
    EXPECT_EQ(modStandards::StoredProjects(), (std::vector<std::string>{"Any Project"}));
    EXPECT_EQ(w->lvwSetup.Items().Count(), 0);
    // Without rules there is nothing to report on and no row to delete, so both buttons go off.
    EXPECT_FALSE(w->cmdReport.Enabled());
    EXPECT_FALSE(w->cmdDelete.Enabled());
}

TEST_F(StandardsMonitor, AnUnsavedSetupAsksBeforeAReportAndAgainAfterSetting) {
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    // Left unsaved on purpose: the rule is in the list but not in the store.
    AddRule(*w, "CommandButton", "Width", "1215");
    w->tabStandards.UserChoose("Report");
    // No does not cancel the report. It runs against the store, which is empty, and so finds the
    // form in order.
    user.AnswerMsgBox(forms::vbNo);
    w->cmdReport.UserClick();
    const std::string question =
        "Standards Monitor uses the stored standards to compare against and you have made changes.\r\n\r\n"
        "Do you want to save these changes?";
    ASSERT_GE(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt, question);
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Buttons, forms::vbYesNo + forms::vbQuestion);
    EXPECT_EQ(forms::ShownMessageBoxes()[1].Prompt, "Form matches your standards!");  // nothing stored yet
    // Yes stores the rule first, so the same click now lists both buttons, and Save goes off
    // because nothing is left to store.
    user.AnswerMsgBox(forms::vbYes);
    w->cmdReport.UserClick();
    EXPECT_EQ(w->lvwReport.Items().Count(), 2);
    EXPECT_FALSE(w->cmdSave.Enabled());
}

TEST_F(StandardsMonitor, TheProjectListOffersAnyProjectThenTheOpenProjectsInCodeOrder) {
    for (const char* name : {"beta", "Alpha", "Zeta"}) {
        const fs::path sub = folder / (std::string("extra-") + name);  // removed with the fixture's folder
        fs::create_directory(sub);
        // The list takes its entries from the Name line of the project file; the file name is
        // P.vbp for all three.
        std::ofstream(sub / "P.vbp", std::ios::binary) << "Type=Exe\r\nName=\"" << name << "\"\r\n";
        vbe->Open((sub / "P.vbp").string());
    }
    // Three more projects have been opened since, so the Inventory project is made the active one
    // again, the one the window should show.
    vbe->SetActiveVBProject(project);
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    std::vector<std::string> entries;
    for (long i = 0; i < w->cboProject.ListCount(); ++i) entries.push_back(w->cboProject.List(i));
    // Any Project is fixed at the top and the others are sorted by character code, where capitals
    // come before small letters: beta therefore follows Zeta.
    EXPECT_EQ(entries, (std::vector<std::string>{"Any Project", "Alpha", "Inventory", "Zeta", "beta"}));
    EXPECT_EQ(w->cboProject.Text(), "Inventory");
}

TEST_F(StandardsMonitor, EachPageHasItsTabOrderCaptionsAndHelpTopic) {
    // A stored rule keeps the Report button enabled, which it must be to take the focus further
    // down.
    modStandards::SaveRules("Inventory", {{"CommandButton", "Width", "1215"}});
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    // The place in the list is the expected TabIndex: tabStandards is 0 and cmdClose is 19. Labels
    // stand right before their fields, because the access key of a label moves the focus to the
    // next control in tab order.
    const std::vector<std::string> setup{"tabStandards", "fraProjects",  "lblProject",  "cboProject", "cmdClear",
                                         "lblSetProjectAs", "cboOtherProjects", "cmdProjectSetup", "fraSetup",
                                         "lvwSetup",     "cmdDelete",    "lblControl",  "cboControl", "lblProperty",
                                         "cboProperty",  "lblValue",     "txtValue",    "cmdAdd",     "cmdSave",
                                         "cmdClose"};
    for (std::size_t i = 0; i < setup.size(); ++i) {
        EXPECT_EQ(w->ControlByName(setup[i]).TabIndex(), static_cast<long>(i)) << setup[i];
    }
    // Controls of the page that is not showing must not be reached with the Tab key.
    EXPECT_FALSE(w->lvwReport.TabStop());
    EXPECT_TRUE(w->lvwSetup.TabStop());
    // The caption of a hidden page's frame is emptied, so that its access key does not answer
    // while the other page shows.
    EXPECT_EQ(w->fraReport.Caption(), "");

    w->tabStandards.UserChoose("Report");
    // The order is numbered anew for this page: cmdClose moves from 19 to 6, and tabStandards
    // stays 0.
    const std::vector<std::string> report{"tabStandards", "fraReport", "lvwReport", "cboFormType",
                                          "cmdReport",    "cmdSetToStandards", "cmdClose"};
    for (std::size_t i = 0; i < report.size(); ++i) {
        EXPECT_EQ(w->ControlByName(report[i]).TabIndex(), static_cast<long>(i)) << report[i];
    }
    EXPECT_FALSE(w->lvwSetup.TabStop());
    EXPECT_TRUE(w->cmdSetToStandards.TabStop());
    EXPECT_EQ(w->fraReport.Caption(), "Repor&t");
    EXPECT_EQ(w->cmdReport.Caption(), "&Report");
    EXPECT_EQ(w->fraProjects.Caption(), "");
    EXPECT_EQ(w->cmdDelete.Caption(), "");
    // Turning to the page puts the focus on its Report button.
    EXPECT_EQ(w->ActiveControl(), &w->cmdReport);

    // Emptied first, so that the single request counted below is the one F1 makes.
    htmlhelp::ClearHelpRequests();
    htmlhelp::SetViewer({});
    globals::SetAddInFolder(folder.string());
    std::ofstream(folder / "QorvexPlim.chm") << "ITSF";
    w->PressKey(os::vbKeyF1);
    ASSERT_EQ(htmlhelp::HelpRequests().size(), 1u);
    // The part after # follows the page in view, here Report.
    EXPECT_EQ(htmlhelp::HelpRequests()[0].Data, "Contents\\PlimStandardsMonitor.html#Report");
    htmlhelp::SetViewer(nullptr);
}

TEST_F(StandardsMonitor, TheWindowSpringsBackToItsLeastSize) {
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    // Both measures are below the least size, so each is put back on its own limit.
    w->Move(0, 0, 6000, 5000);
    EXPECT_EQ(w->Width(), frmStandardsMonitor::kMinWidth);
    EXPECT_EQ(w->Height(), frmStandardsMonitor::kMinHeight);
    w->Move(0, 0, 12000, 9000);
    EXPECT_EQ(w->Width(), 12000);
    // The Close button keeps its distance from the right edge: at a width of 12000 its left side
    // is at 10635.
    EXPECT_EQ(w->cmdClose.Left(), 12000 - 1365);
}

TEST_F(StandardsMonitor, ADoubleClickSelectsTheControlOnTheRowsOwnForm) {
    modStandards::SaveRules("Inventory", {{"CommandButton", "Width", "1215"}});
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    w->tabStandards.UserChoose("Report");
    w->cboFormType.UserChoose("All Forms in Project");
    w->cmdReport.UserClick();
    // The window was launched on frmItem, but the first row belongs to frmMain. Only such a row
    // can show that the double click follows the row and not the launched form.
    ASSERT_EQ(w->lvwReport.Items().Item(1L).Text(), "frmMain");
    w->lvwReport.UserChoose(w->lvwReport.Items().Item(1L).Text());
    w->lvwReport.UserDblClick();
    auto selected = Designer("frmMain").SelectedVBControls();
    ASSERT_EQ(selected.Count(), 1);
    // SubItems(2) is the Control column. The list counts its items from 1 and the selected
    // controls count from 0.
    EXPECT_EQ(selected.Item(0)->Name(), w->lvwReport.Items().Item(1L).SubItems(2));
    EXPECT_EQ(Designer("frmItem").SelectedVBControls().Count(), 0);
    // The window minimizes itself after the double click.
    EXPECT_EQ(w->WindowState(), forms::vbMinimized);
}

TEST_F(StandardsMonitor, TheClassesShowTheirPicturesAndOthersTheUnknownOne) {
    auto* w = Launch("frmItem");
    ASSERT_TRUE(w);
    // Picture numbers count from 1, so 34 is both the count and the last valid number, the one
    // vsFlexArray gets.
    EXPECT_EQ(w->ilsControlIcons.Images().Count(), 34);
    EXPECT_EQ(w->GetControlIconIndex("CheckBox"), 1);
    EXPECT_EQ(w->GetControlIconIndex("CommandButton"), 6);
    EXPECT_EQ(w->GetControlIconIndex("vsFlexArray"), 34);
    // A class without a picture of its own gets a valid number as well, so the caller needs no
    // special case.
    EXPECT_EQ(w->GetControlIconIndex("Timer"), 3);  // "Unknown"
}

}  // namespace
}  // namespace standardstest
