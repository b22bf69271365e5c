// The MS SourceSafe Setup dialog: the remembered user name under "Use Current User", what OK stores
// (enciphered) and Cancel does not, the scope lists, pages, layout limits and its rendering.
#include "SourceControlFixture.h"
#include "host/modConnectLaunchers.h"
#include "sourcecontrol/frmMSSourceSafeOptions.h"

namespace sourcecontrol_test {
namespace {

// Drives the setup dialog as a user would and compares its controls with the stored settings. Open
// shows the dialog through the add-in's launcher and returns it; a test then types, clicks OK or
// Cancel, and reads the settings or message boxes. Settings are changed before Open, since the
// controls are filled from them when the dialog loads.
class OptionsDialogTest : public SourceControlTest {
protected:
    // Googletest constructs the fixture before it calls SetUp, so the flag is set in time here; in
    // a test body it would be too late.
    OptionsDialogTest() { withDatabase_ = false; }
    frmMSSourceSafeOptions& Open() {
        modConnect::Show_SourceSafeOptions();
        return *SourceSafeOptionsDialog();
    }
};

// Three rounds, each starting from the name the last one left: joe is kept, ann is stored by
// ticking the box and pressing OK, and bob is dropped when the box is ticked and unticked again.
TEST_F(OptionsDialogTest, TheStoredNameSurvivesTheTickAndTheTypedNameIsStoredOnTick) {
    SetOpt("GLVSSUCU141", "1");
    SetOpt("GeLaVnSSUs142", Enciphered("joe"));
    {
        auto& d = Open();
        // With the tick on, the box is empty and disabled, yet OK must leave joe stored. Writing
        // the box's text in this state would wipe the name.
        EXPECT_EQ(d.txtUsername.Text(), "");
        EXPECT_FALSE(d.txtUsername.Enabled());
        d.cmdOK.UserClick();
        EXPECT_EQ(Deciphered(Opt("GeLaVnSSUs142")), "joe");
        EXPECT_EQ(Opt("GLVSSUCU141"), "1");
    }
    // Clearing the flag makes the next opening load the stored name into the box.
    SetOpt("GLVSSUCU141", "0");
    {
        auto& d = Open();
        EXPECT_EQ(d.txtUsername.Text(), "joe");
        d.txtUsername.UserSetValue("ann");
        d.chkUseCurrentUsername.UserClick();  // ticked
        // The tick empties the box, but the typed ann must be remembered for OK to store.
        EXPECT_EQ(d.txtUsername.Text(), "");
        d.cmdOK.UserClick();
        EXPECT_EQ(Deciphered(Opt("GeLaVnSSUs142")), "ann");
        EXPECT_EQ(Opt("GLVSSUCU141"), "1");
    }
    SetOpt("GLVSSUCU141", "0");
    {
        auto& d = Open();
        d.txtUsername.UserSetValue("bob");
        d.chkUseCurrentUsername.UserClick();
        d.chkUseCurrentUsername.UserClick();  // unticked: the stored name comes back
        EXPECT_EQ(d.txtUsername.Text(), "ann");
        EXPECT_TRUE(d.txtUsername.Enabled());
        d.cmdOK.UserClick();
        EXPECT_EQ(Deciphered(Opt("GeLaVnSSUs142")), "ann");
    }
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(OptionsDialogTest, OkWritesEveryValueInOrderAndCancelNothing) {
    // Deleted rather than set to "0", so that reading a missing value is covered too.
    vb::DeleteSetting("QorvexPlim", "Options", "GLVSSUCU141");
    // "Group" is not an item of either list, so both fall back to "Current Project", and OK then
    // writes that fallback over the stored text.
    SetOpt("esrfh304fghe", "Group");
    SetOpt("gSgh306dfhe", "Group");
    auto& d = Open();
    EXPECT_EQ(d.chkUseCurrentUsername.Value(), forms::vbUnchecked);  // missing reads unticked
    EXPECT_EQ(d.cboGLVUse.Text(), "Current Project");                // neither item
    EXPECT_EQ(d.cboMCIUse.Text(), "Current Project");
    d.txtPassword.UserSetValue("p@ss");
    d.txtINIFile.UserSetValue("/db/srcsafe.ini");
    d.chkMCIUpdate.UserClick();
    d.cmdOK.UserClick();
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(Opt("GLVSSDB140"), "/db/srcsafe.ini");
    EXPECT_EQ(Opt("GLVSSUCU141"), "0");
    EXPECT_EQ(Opt("GeLaVnSSUs142"), "");  // the cipher of an empty name
    EXPECT_EQ(Opt("GeLtVeSoSD143"), Enciphered("p@ss"));
    // Comparing with Enciphered would also pass if enciphering changed nothing; this rules out the
    // password lying readable inside the stored value.
    EXPECT_EQ(Opt("GeLtVeSoSD143").find("p@ss"), std::string::npos);
    EXPECT_EQ(Opt("Csghfgs308pdate"), "1");
    EXPECT_EQ(Opt("esrfh304fghe"), "Current Project");
    EXPECT_EQ(Opt("gSgh306dfhe"), "Current Project");

    // OK unloaded the dialog, so this opening reads the settings afresh and the password must come
    // back deciphered.
    auto& again = Open();
    EXPECT_EQ(again.txtPassword.Text(), "p@ss");
    again.txtINIFile.UserSetValue("/elsewhere.ini");
    again.cboGLVUse.UserChoose("Project Group");
    again.cmdCancel.UserClick();
    EXPECT_EQ(Opt("GLVSSDB140"), "/db/srcsafe.ini");
    EXPECT_EQ(Opt("esrfh304fghe"), "Current Project");
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(OptionsDialogTest, WithoutSourceSafeOkWarnsAndStillStores) {
    // The missing installation only brings up a warning; the settings are written all the same.
    vss::SetInstalledForTests(false);
    auto& d = Open();
    d.txtINIFile.UserSetValue("/db/srcsafe.ini");
    d.cmdOK.UserClick();
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt,
              "MS SourceSafe V6 does not seem to be installed! Get Latest Versions and Multi Check In will not be "
              "available until MS SourceSafe V6 is installed!");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Title, "MS SourceSafe V6");
    EXPECT_EQ(Opt("GLVSSDB140"), "/db/srcsafe.ini");
}

TEST_F(OptionsDialogTest, AStoredFlagThatIsNoNumberIsReportedAndStopsTheLoading) {
    // "yes" cannot be converted to a number, which raises error 13, VB's type mismatch. It is
    // reported once and the dialog still opens on its first page.
    SetOpt("So303Vdfsdrm", "yes");
    SetOpt("td305fhrwm", "1");
    auto& d = Open();
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0].Number, 13);
    EXPECT_EQ(errors.errors[0].Source, "QorvexPlim.frmMSSourceSafeOptions.Set_Options");
    EXPECT_EQ(d.chkMCIConfirm.Value(), forms::vbUnchecked);
    EXPECT_EQ(d.tabSourceSafe.CurrentTab(), 0);
}

TEST_F(OptionsDialogTest, PagesLayoutAndRendering) {
    auto& d = Open();
    EXPECT_EQ(d.Width(), 3960);
    EXPECT_EQ(d.Height(), 3915);
    golden::Expect("sourcecontrol", d.Render(), "frmMSSourceSafeOptions.txt");
    d.tabSourceSafe.UserChoose("Add-ins");
    EXPECT_TRUE(d.cboGLVUse.HasFocus());
    // Controls of a page that is not showing must leave the tab order, or the focus could move to
    // something invisible.
    EXPECT_FALSE(d.txtINIFile.TabStop());
    // Coming back shows the first page with the focus in the path box.
    d.Hide();
    modConnect::Show_SourceSafeOptions();
    EXPECT_EQ(d.tabSourceSafe.CurrentTab(), 0);
    EXPECT_TRUE(d.txtINIFile.HasFocus());
    // The new width is accepted but the height springs back to 3915. The buttons keep their
    // distance from the right edge, so cmdOK lands at 5000 - 2640 = 2360 and cmdCancel at 3635,
    // while the path box stretches to 4055.
    d.Move(0, 0, 5000, 2000);
    EXPECT_EQ(d.Height(), 3915);
    EXPECT_EQ(d.cmdOK.Left(), 5000 - 2640);
    EXPECT_EQ(d.cmdCancel.Left(), 5000 - 1365);
    EXPECT_EQ(d.txtINIFile.Width(), 5000 - 195 - 165 - 585);
    EXPECT_EQ(d.cboMCIUse.Width(), d.cboGLVUse.Width());
    // A width of 1000 is raised to the minimum of 3960, and a height of 9000 is cut back just as
    // 2000 was raised, so the height is fixed in both directions.
    d.Move(0, 0, 1000, 9000);
    EXPECT_EQ(d.Width(), 3960);
    EXPECT_EQ(d.Height(), 3915);
}

}  // namespace
}  // namespace sourcecontrol_test
