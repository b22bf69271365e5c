// The Code Maintenance passes through the dialog: the project run with its progress labels and report
// windows, the refusals in order, read-only files, the module pass's lower bound, and a failing step.
#include <algorithm>

#include "CodeMaintenanceFixture.h"
#include "editing/modIndentCode.h"
#include "platform/os/Timers.h"
#include "shared/frmProgress.h"

namespace maintenancetest {
namespace {

// Watches for the progress form of a run and records every text its module label shows.
class ProgressWatch {
public:
    // The watch has to be made before the run starts and to outlive it, since the handler it puts
    // on the progress form writes into its members.
    ProgressWatch() { Post(); }
    // A posted callback can still be queued when the watch goes. It holds its own share of the
    // flag, so it can read it after the watch is destroyed.
    ~ProgressWatch() { *alive_ = false; }
    std::vector<std::string> labels;
    // Stays -1 when no progress form was seen, which no real bar maximum in these tests equals.
    long maximum = -1;

private:
    // Looks at the loaded forms once and posts itself again, so it polls for as long as posted
    // callbacks are being run. The progress form is created deep inside the run, where a test has
    // no other hold on it.
    void Post() {
        os::Post([this, alive = alive_] {
            // Tested before any member is touched. Returning here also skips the next Post, which
            // ends the chain.
            if (!*alive) return;
            for (forms::Form* f : forms::Screen().Forms())
                if (f->Name() == "frmProgress" && f != hooked_) {
                    // Remembered so that later rounds do not install the handler on the same form
                    // again.
                    hooked_ = f;
                    auto& p = static_cast<frmProgress&>(*f);
                    // Read once, when the form is first seen; a later change of the maximum would
                    // not be noticed.
                    maximum = static_cast<long>(p.prgModule.Max());
                    p.lblModule.Change = [this, &p] {
                        // Clearing the label also counts as a change, so empty captions are left
                        // out of the record.
                        if (!p.lblModule.Caption().empty()) labels.push_back(p.lblModule.Caption());
                    };
                }
            Post();
        });
    }
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    forms::Form* hooked_ = nullptr;
};

bool ProgressFormLoaded() {
    const auto& forms = forms::Screen().Forms();
    return std::any_of(forms.begin(), forms.end(), [](forms::Form* f) { return f->Name() == "frmProgress"; });
}

class Passes : public CodeMaintenanceTest {
protected:
    // The base set-up has to come first, as it opens the project and its settings. With the
    // default tasks switched off, a run does just the tasks a test names.
    void SetUp() override {
        CodeMaintenanceTest::SetUp();
        NoDefaultTasks();
    }
    std::vector<std::string> ReportCaptions() {
        std::vector<std::string> out;
        for (const auto& w : modCodeMaintainance::ReportWindows()) out.push_back(w->Caption());
        return out;
    }
};

TEST_F(Passes, AProjectRunShowsItsProgressInOrderAndItsThreeReports) {
    ProgressWatch watch;
    RunTasks("Project", {"Indent Code", "Comments", "Update 'Called From' Header Field", "Report on Variable Prefixes",
                         "Report on Unused Variables", "Report on Unused Procedures"});
    // Indenting goes over all three modules before the other passes begin. After that each module
    // gets its remaining tasks in a fixed order, not the order asked for: the Called From update
    // is named third above but comes last for each module.
    EXPECT_EQ(watch.labels, (std::vector<std::string>{
                                "modA - Code Indenting",
                                "clsB - Code Indenting",
                                "frmC - Code Indenting",
                                "modA - Formatting Comments",
                                "modA - Reporting on Variable Prefixes",
                                "modA - Reporting on Unused Variables",
                                "modA - Reporting on Unused Procedures",
                                "modA - Updating 'Called From' field",
                                "clsB - Formatting Comments",
                                "clsB - Reporting on Variable Prefixes",
                                "clsB - Reporting on Unused Variables",
                                "clsB - Reporting on Unused Procedures",
                                "clsB - Updating 'Called From' field",
                                "frmC - Formatting Comments",
                                "frmC - Reporting on Variable Prefixes",
                                "frmC - Reporting on Unused Variables",
                                "frmC - Reporting on Unused Procedures",
                                "frmC - Updating 'Called From' field",
                            }));
    EXPECT_EQ(watch.maximum, 18);  // three code files (the .frx is none) times six tasks
    EXPECT_EQ(ReportCaptions(), (std::vector<std::string>{"Variable prefixes report  - Maint",
                                                          "Unused variables report  - Maint",
                                                          "Unused Procedures report - Maint"}));
    EXPECT_NE(Code("modA").find("'*  Called From  : Main\r\n"), std::string::npos) << Code("modA");
    // A finished run leaves nothing behind: the progress form is gone, the pointer is back to
    // normal and the dialog has closed itself.
    EXPECT_FALSE(ProgressFormLoaded());
    EXPECT_EQ(forms::Screen().MousePointer(), forms::vbDefault);
    EXPECT_FALSE(maintenance::CodeMaintenanceDialog()->IsLoaded());
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(Passes, TheRefusalsComeInOrderAndLeaveTheDialogOpen) {
    // The new module becomes the fourth component, the one selected for each case below.
    project->VBComponents()->Add(vbide::vbext_ct_StdModule);  // never saved
    // The answers are given to the message boxes in the order they appear; prompts lists every
    // text expected, including boxes for which no answer was set up.
    struct Case {
        std::string name, target;
        std::vector<std::string> tasks;
        std::vector<long> answers;
        std::vector<std::string> prompts;
    };
    const std::string warning =
        "You are advised not to run Code Indenting on code with Line Numbers, Do you want to continue?";
    // The cases show the order of the tests: first that something is checked, then the line number
    // warning, then that the modules are saved. Answering No to the warning ends the run before
    // the save test, so the second case has one prompt and the third has two.
    const Case cases[] = {
        {"nothing checked", "Project", {}, {}, {"You must select an operation!"}},
        {"the warning, No", "Project", {"Indent Code", "Invert LineNumbers"}, {forms::vbNo}, {warning}},
        {"the warning, Yes, then the save test", "Project", {"Indent Code", "Invert LineNumbers"}, {forms::vbYes},
         {warning, "You need to save all modules before you can use Code Maintenance!"}},
        {"a module never saved", "Module", {"Comments"}, {}, {"You need to save the module before you can use Code Maintenance!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::ClearShownBoxes();
        vbe->SetSelectedVBComponent(project->VBComponents()->Item(4));
        // Set up before RunTasks, because the boxes open and are answered within that call.
        for (long a : c.answers) user.AnswerMsgBox(a);
        RunTasks(c.target, c.tasks);
        EXPECT_EQ(Prompts(), c.prompts);
        frmCodeMaintenance* dialog = maintenance::CodeMaintenanceDialog();
        EXPECT_TRUE(dialog->IsLoaded());
        // The flag must be cleared on a refusal too; while it is set the dialog turns away both OK
        // and closing.
        EXPECT_FALSE(dialog->Processing());
        EXPECT_EQ(forms::Screen().MousePointer(), forms::vbDefault);
        // A refusal leaves the dialog open, so it is closed by hand before the next case opens it.
        dialog->Unload();
    }
    // The boxes are cleared at the start of each case, so the first one here belongs to the last
    // case, the module that was never saved.
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Icon(), forms::vbExclamation);
}

TEST_F(Passes, AReadOnlyModuleIsAskedAboutYesSkipsItWithItsReportsNoEndsTheRun) {
    ReadOnly("modA.bas");
    const std::string before = Code("modA"), sortedBefore = Code("clsB");
    // Yes means go on without this module: modA is neither changed nor reported on, while clsB
    // gets both tasks.
    user.AnswerMsgBox(forms::vbYes);
    RunTasks("Project", {"Comments", "Report on Unused Variables"});
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Either the file modA is readonly or it's checked in within Source "
                                                   "Code control. Continue with operation?"}));
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Buttons, forms::vbYesNo + forms::vbQuestion);
    EXPECT_EQ(Code("modA"), before);
    // No sort is asked for in this run; it is the comment pass that changes clsB.
    EXPECT_NE(Code("clsB"), sortedBefore);
    ASSERT_EQ(modCodeMaintainance::ReportWindows().size(), 1u);
    const std::string rows = modCodeMaintainance::ReportWindows()[0]->grdResults.RenderValue();
    EXPECT_EQ(rows.find("modA"), std::string::npos) << rows;
    EXPECT_NE(rows.find("clsB"), std::string::npos) << rows;
    // Closed here so that the empty list at the end of the test speaks for the second run alone.
    modCodeMaintainance::CloseReportWindows();

    // No: nothing is sorted and no report is shown
    forms::ClearShownBoxes();
    // Taken again because the first run has already formatted clsB.
    const std::string classBefore = Code("clsB");
    user.AnswerMsgBox(forms::vbNo);
    RunTasks("Project", {"Comments", "Sort Procedures", "Report on Unused Variables"});
    // modA comes first, so No ends the run at the first question and clsB is not reached by any
    // task.
    EXPECT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Code("clsB"), classBefore);
    EXPECT_TRUE(modCodeMaintainance::ReportWindows().empty());
}

TEST_F(Passes, AProjectIndentPastAReadOnlyModuleWarnsAndYesGoesOnWithTheOthers) {
    ReadOnly("clsB.cls");
    const std::string before = Code("clsB"), moduleBefore = Code("modA");
    // Two boxes come from two stages: the indenter's own warning takes OK, then the project pass
    // asks its question about the same module and takes Yes.
    user.AnswerMsgBox(forms::vbOK);
    user.AnswerMsgBox(forms::vbYes);
    RunTasks("Project", {"Indent Code"});
    EXPECT_EQ(Prompts(), (std::vector<std::string>{std::string(modIndentCode::ReadOnlyMessage),
                                                   "Either the file clsB is readonly or it's checked in within Source "
                                                   "Code control. Continue with operation?"}));
    const auto& boxes = forms::ShownMessageBoxes();
    // The first box must not count as a refusal, since modA's new indentation is kept.
    EXPECT_FALSE(boxes[0].Refusal) << "a warning: the run goes on and its changes stand";
    EXPECT_EQ(boxes[0].Buttons, forms::vbExclamation);
    EXPECT_EQ(Code("clsB"), before);
    EXPECT_NE(Code("modA"), moduleBefore);
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(Passes, AProjectSortAloneAsksAboutAReadOnlyModuleLikeTheOtherTasks) {
    ReadOnly("clsB.cls");
    const std::string moduleBefore = Code("modA");
    user.AnswerMsgBox(forms::vbYes);
    RunTasks("Project", {"Sort Procedures"});
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Either the file clsB is readonly or it's checked in within Source "
                                                   "Code control. Continue with operation?"}));
    // Modules that can be written are still sorted after Yes, so modA has to differ from its
    // earlier text.
    EXPECT_NE(Code("modA"), moduleBefore) << "Yes goes on with the other modules";
    // No ends the sort; with another task that changes code the project pass asks, once
    for (const std::vector<std::string>& tasks : {std::vector<std::string>{"Sort Procedures"},
                                                  std::vector<std::string>{"Comments", "Sort Procedures"}}) {
        forms::ClearShownBoxes();
        user.AnswerMsgBox(forms::vbNo);
        RunTasks("Project", tasks);
        // With both tasks the comment pass meets the read-only module first, and its No must also
        // keep the sort from asking again.
        EXPECT_EQ(Prompts().size(), 1u) << tasks.size();
    }
}

TEST_F(Passes, AFormIsRefusedWhenEitherOfItsFilesIsReadOnlyButReportsAlone) {
    // A form is kept in two files. Each is made read-only alone, to show that either is enough to
    // hold the form back.
    for (const std::string file : {"frmC.frm", "frmC.frx"}) {
        SCOPED_TRACE(file);
        ReadOnly(file);
        forms::ClearShownBoxes();
        user.AnswerMsgBox(forms::vbYes);
        const std::string before = Code("frmC");
        RunTasks("Project", {"Comments"});
        EXPECT_EQ(Prompts(), (std::vector<std::string>{"Either the file frmC is readonly or it's checked in within "
                                                       "Source Code control. Continue with operation?"}));
        EXPECT_EQ(Code("frmC"), before);
        // Write permission is given back so that the next round tests the .frx by itself and not
        // both files together.
        fs::permissions(dir_ / file, fs::perms::owner_write, fs::perm_options::add);
    }
    ReadOnly("frmC.frm");
    forms::ClearShownBoxes();
    // A report only reads the code, so a read-only form raises no question and still appears in
    // the rows.
    RunTasks("Project", {"Report on Unused Variables"});
    EXPECT_TRUE(Prompts().empty());
    ASSERT_EQ(modCodeMaintainance::ReportWindows().size(), 1u);
    EXPECT_NE(modCodeMaintainance::ReportWindows()[0]->grdResults.RenderValue().find("frmC"), std::string::npos);
}

TEST_F(Passes, TheModulePassSkipsOnlyAModuleWithNothingAfterItsDeclarations) {
    vbide::CodeModule& m = Module("clsB");
    // Removes everything after the declarations: the count is the total less the declaration
    // lines.
    m.DeleteLines(m.CountOfDeclarationLines() + 1, m.CountOfLines() - m.CountOfDeclarationLines());
    // Inserting one past the last line appends. The module now has just two lines after its
    // declarations, the smallest procedure there can be on separate lines, and the pass must still
    // visit it.
    m.InsertLines(m.CountOfLines() + 1, "Private Sub Empty()\r\nEnd Sub");
    vbe->SetSelectedVBComponent(Component("clsB"));
    RunTasks("Module", {"Report on Unused Procedures"});
    ASSERT_EQ(modCodeMaintainance::ReportWindows().size(), 1u);
    EXPECT_EQ(modCodeMaintainance::ReportWindows()[0]->Caption(), "Unused Procedures report - clsB");
    modCodeMaintainance::CloseReportWindows();

    // Takes those two lines away again, so the first line after the declarations lies past the
    // module's end and the pass has nothing to visit.
    m.DeleteLines(m.CountOfDeclarationLines() + 1, 2);
    RunTasks("Module", {"Report on Unused Procedures"});
    EXPECT_TRUE(modCodeMaintainance::ReportWindows().empty());
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(Passes, AModuleRunCountsItsCheckedTasksOnTheBar) {
    vbe->SetSelectedVBComponent(Component("modA"));
    ProgressWatch watch;
    RunTasks("Module", {"Comments", "Sort Procedures", "Report on Unused Variables"});
    // One module times three checked tasks.
    EXPECT_EQ(watch.maximum, 3);
    // A module run words its labels differently from a project run: here it says Unused Variables,
    // without Reporting on.
    EXPECT_EQ(watch.labels, (std::vector<std::string>{"modA - Formatting Comments", "modA - Sort Procedures",
                                                      "modA - Unused Variables"}));
    // The sort has put Helper before Main.
    EXPECT_LT(Code("modA").find("Sub Helper"), Code("modA").find("Sub Main"));
}

class FailingStep : public CodeMaintenanceTest {
protected:
    FailingStep() : CodeMaintenanceTest("Five") {}
};

TEST_F(FailingStep, TheModuleBeingChangedIsPutBackAndNoFurtherModuleIsVisited) {
    NoDefaultTasks();
    std::vector<std::string> before;
    // Index 0 holds mod1, so module i is compared with entry i - 1 further down.
    for (int i = 1; i <= 5; ++i) before.push_back(Code("mod" + std::to_string(i)));
    ProgressWatch watch;
    // The function given to RunTasks is called with the module and the step's label, which starts
    // with its blank and dash. Raising an error from it at mod3 stands in for a step that fails
    // halfway through the project.
    RunTasks("Project", {"Comments", "Report on Unused Variables"}, [](const vbide::VBComponent& c, std::string_view label) {
        if (c.Name() == "mod3" && label == " - Formatting Comments") vb::Raise(5, "QorvexPlim", "Disk trouble");
    });
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const std::string now = Code("mod" + std::to_string(i)), was = before[static_cast<std::size_t>(i - 1)];
        // The modules finished before the failure keep their marks. From mod3 on the text must
        // equal the original: mod3 is restored, mod4 and mod5 were not begun.
        if (i <= 2) EXPECT_NE(now.find("'* first comment line"), std::string::npos) << now;
        else EXPECT_EQ(now, was);
    }
    // One failure gives one report, although it passes through two procedures. Each adds its name
    // to the source, so both names are looked for in the same entry.
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].Description.find("mod3"), std::string::npos) << errors.errors[0].Description;
    EXPECT_NE(errors.errors[0].Source.find(".modCodeMaintenance.Format_Project"), std::string::npos);
    EXPECT_NE(errors.errors[0].Source.find(".frmCodeMaintenance.cmdOK_Click"), std::string::npos);
    EXPECT_EQ(forms::Screen().MousePointer(), forms::vbDefault);
    EXPECT_FALSE(ProgressFormLoaded());
    // Unused variables were already being looked at for mod1 and mod2, but a run that fails shows
    // no partial report.
    EXPECT_TRUE(modCodeMaintainance::ReportWindows().empty());
    frmCodeMaintenance* dialog = maintenance::CodeMaintenanceDialog();
    EXPECT_TRUE(dialog->IsLoaded());
    // The dialog stays open after the error but must accept OK and closing again.
    EXPECT_FALSE(dialog->Processing());
    // The label is set before the step does its work, so the failing module's label is seen and
    // the next module's is not.
    EXPECT_NE(std::find(watch.labels.begin(), watch.labels.end(), "mod3 - Formatting Comments"), watch.labels.end());
    EXPECT_EQ(std::find(watch.labels.begin(), watch.labels.end(), "mod4 - Formatting Comments"), watch.labels.end());
}

TEST_F(FailingStep, ADialogRunTurnsAwayASecondOKAndTheCloseBox) {
    NoDefaultTasks();
    bool asked = false;
    RunTasks("Project", {"Comments"}, [&](const vbide::VBComponent&, std::string_view) {
        // The function is called for every step; the attempts are made at the first one. The flag
        // is set before the clicks, so a nested call would return at once.
        if (asked) return;
        asked = true;
        frmCodeMaintenance& dialog = *maintenance::CodeMaintenanceDialog();
        EXPECT_TRUE(dialog.Processing());
        Act(dialog, forms::FormAction::Kind::Click, "cmdOK");
        // False means that the close was refused.
        EXPECT_FALSE(dialog.UserClose());
        Act(dialog, forms::FormAction::Kind::Click, "cmdCancel");
        EXPECT_TRUE(dialog.IsLoaded());
    });
    EXPECT_TRUE(asked);
    // Once the run is over the dialog closes by itself, and the marks in the last module show that
    // the clicks did not cut the run short.
    EXPECT_FALSE(maintenance::CodeMaintenanceDialog()->IsLoaded());
    EXPECT_NE(Code("mod5").find("'* second comment line"), std::string::npos);
}

}  // namespace
}  // namespace maintenancetest
