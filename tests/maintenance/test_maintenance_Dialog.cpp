// The Code Maintenance dialog and its options dialog: their text renderings, the stored target and
// task defaults, what the options OK writes, and the fixed sizes.
#include "CodeMaintenanceFixture.h"
#include "maintenance/frmCodeMaintenanceOptions.h"
#include "support/Golden.h"

namespace maintenancetest {
namespace {

using MaintenanceDialog = CodeMaintenanceTest;

TEST_F(MaintenanceDialog, OpensModelessOnTheStoredTargetWithItsDefaults) {
    frmCodeMaintenance& dialog = Open();
    EXPECT_TRUE(dialog.Visible());
    EXPECT_FALSE(dialog.IsModal());
    golden::Expect("maintenance", dialog.Render() + "\n", "frmCodeMaintenance.txt");
    // The dialog is closed before the settings change, so that the next Open has to read the
    // stored values afresh.
    dialog.Unload();

    // The value 1 stands for Module as the default target; the second setting checks Sort
    // Procedures for that target.
    SetOption("CMDT99", "1");
    SetOption("CMMSP103", "True");
    frmCodeMaintenance& again = Open();
    EXPECT_EQ(again.cboType.Text(), "Module");
    EXPECT_EQ(again.lvwOptions.RenderValue(),
              "[x]Indent Code|[x]Comments|[x]Sort Procedures|[ ]Invert LineNumbers|[ ]Report on Variable Prefixes|"
              "[ ]Report on Unused Variables|[ ]Update 'Called From' Header Field|[ ]Report on Unused Procedures");
    // Items are keyed by target and task, and the key can differ from the shown text: Report on
    // Unused Procedures has the key Module Unused Procedures.
    EXPECT_EQ(again.lvwOptions.Items().Item(forms::ItemRef{std::string("Module Sort Procedures")}).Text(),
              "Sort Procedures");
    // a hand-made check is dropped when the target changes
    Act(again, forms::FormAction::Kind::Check, "lvwOptions", "Invert LineNumbers");
    // Going to Project and back fills the list again from the stored defaults, where Invert
    // LineNumbers is off.
    Act(again, forms::FormAction::Kind::Choose, "cboType", "Project");
    Act(again, forms::FormAction::Kind::Choose, "cboType", "Module");
    EXPECT_FALSE(again.lvwOptions.Items().Item(forms::ItemRef{std::string("Module Invert LineNumbers")}).Checked());
    // The size asked for is ignored: the dialog stays 3645 by 4260.
    again.Move(0, 0, 9000, 9000);
    EXPECT_EQ(again.Width(), 3645);
    EXPECT_EQ(again.Height(), 4260);
}

TEST_F(MaintenanceDialog, AnAbsentIndentDefaultIsReportedAndTheListStopsThere) {
    vb::DeleteSetting(globals::AppName, "Options", "CMPFC105");
    frmCodeMaintenance& dialog = Open();
    // The two tasks loaded before the missing setting stay in the list, and the dialog opens in
    // spite of the error.
    EXPECT_EQ(dialog.lvwOptions.Items().Count(), 2);
    ASSERT_FALSE(errors.errors.empty());
    EXPECT_NE(errors.errors[0].Source.find(".modGeneral.LoadOptionsIntoListview"), std::string::npos);
}

TEST_F(MaintenanceDialog, OptionsOKWritesTheShownTargetsTasksTheTargetAndShowProgress) {
    // Stored as 1 and not touched by the steps below, yet expected as True afterwards: OK rewrites
    // each shown task in one form.
    SetOption("CMMIC104", "1");
    frmCodeMaintenanceOptions options;
    // The steps are set up before Show, because a modal Show does not return until the form is
    // closed.
    user.OnForm("frmCodeMaintenanceOptions")
        .Call([&](forms::Form& f) {
            golden::Expect("maintenance", f.Render() + "\n", "frmCodeMaintenanceOptions.txt");
        })
        .Choose("cboTarget", "Module")
        .Check("lvwOptions", "Report on Unused Procedures")
        .Uncheck("lvwOptions", "Comments")
        .Choose("cboDefaultTarget", "Module")
        .Uncheck("chkShowProgress")
        .Click("cmdOK");
    // The list shows Module's tasks when OK is clicked, so this Project setting must keep whatever
    // value it had.
    const std::string projectBefore = Stored("CMPIC109");
    options.Show(forms::vbModal);
    EXPECT_FALSE(options.IsLoaded());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CMMIC104", "True"},  {"CMMFC100", "False"},          {"CMMSP103", "False"},
        {"CMMLN102", "False"}, {"ewqrqewrqwer421erewqr", "False"}, {"rfwerferfwerf423dferferf", "False"},
        {"dsfgfdgf425dsgfesgf", "False"}, {"gnfdv454sadfsdfs", "True"}, {"CMDT99", "1"},
        {"sfdgsfdg624fdzgdfg", "0"}, {"CMPIC109", projectBefore}};
    for (const auto& [name, value] : expected) EXPECT_EQ(Stored(name), value) << name;

    // the stored default target opens the Code Maintenance dialog on Module
    frmCodeMaintenance& dialog = Open();
    EXPECT_EQ(dialog.cboType.Text(), "Module");
    EXPECT_TRUE(dialog.lvwOptions.Items().Item(forms::ItemRef{std::string("Module Unused Procedures")}).Checked());
}

TEST_F(MaintenanceDialog, OptionsCancelStoresNothingAndTheDialogKeepsItsSize) {
    frmCodeMaintenanceOptions options;
    user.OnForm("frmCodeMaintenanceOptions")
        .Call([](forms::Form& f) {
            f.Move(0, 0, 100, 100);
            EXPECT_EQ(f.Width(), 3810);
            EXPECT_EQ(f.Height(), 5490);
            // The cast holds because the steps are bound to the form of this name.
            EXPECT_EQ(static_cast<frmCodeMaintenanceOptions&>(f).chkShowProgress.Value(), forms::vbChecked);
        })
        .Check("lvwOptions", "Sort Procedures")
        .Click("cmdCancel");
    options.Show(forms::vbModal);
    // Sort Procedures was checked just before Cancel, so a 0 here proves that the check was
    // dropped.
    EXPECT_EQ(Stored("CMPSP108"), "0");
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
}

}  // namespace
}  // namespace maintenancetest
