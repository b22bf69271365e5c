// The Project Backup Setup dialog: its first-opening state and rendering, the default-name and per-day
// boxes, the question for a weekday without a folder, the sixteen values OK stores (and for which
// project), the current day on re-opening, and a zip control that is not registered.
#include "BackupFixture.h"
#include "host/modConnectLaunchers.h"
#include "settings/modRegistry.h"

namespace sourcecontrol_test {
namespace {

namespace b = backup;

// Adds to the backup fixture a way to open the dialog and a way to read back everything stored for
// a project.
class BackupSetupTest : public BackupTest {
protected:
    // Opens the dialog through its launcher, so whatever the launcher does on the way is tested
    // too. The tests keep the reference after OK or Cancel to ask IsLoaded().
    frmProjectBackupSetup& Open() {
        modConnect::Show_ProjectBackupSetup();
        frmProjectBackupSetup* dialog = ProjectBackupSetupDialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // The project's stored values, one "name=data" line each in the store's order; "" for no key.
    std::string StoredValues(const std::string& projectName = "Inventory") {
        std::string text;
        // The key is built from the name passed in and not from the active project, so a test can
        // read the values of a project that is not active.
        const std::string key = settings::SettingsSubKey(settings::ProjectKey(settings::kProjectBackupSetup, projectName));
        // There is no count to go by: the index rises until the store has no value at that
        // position. A missing key ends the loop at index 0 with the text still empty.
        for (long i = 0;; ++i) {
            auto value = modRegistry::ReadRegValueAt(modRegistry::HKEY_CURRENT_USER, key, i);
            if (!value) return text;
            text += value->name + "=" + value->data + "\n";
        }
    }
};

TEST_F(BackupSetupTest, FirstOpeningStateRenderingAndFixedSize) {
    auto& d = Open();
    EXPECT_TRUE(d.Visible());
    for (forms::CheckBox* box : {&d.chkDoGroup, &d.chkIncludeAllSubfolders, &d.chkIncludeOtherFiles, &d.chkStorePath,
                                 &d.chkShowProgress, &d.chkDefaultName, &d.chkDifferentLocation})
        EXPECT_EQ(box->Value(), forms::vbUnchecked) << box->Name();
    EXPECT_EQ(d.cboCompressLevel.Text(), "Max");
    EXPECT_EQ(d.txtName.Text(), "");
    EXPECT_EQ(d.txtLocation.Text(), "");
    // The list of days is only of use with a folder per day, so it starts disabled. It shows
    // Monday although the fixture's clock stands on a Friday.
    EXPECT_FALSE(d.cboDays.Enabled());
    EXPECT_EQ(d.cboDays.Text(), "Monday");
    EXPECT_EQ(d.tabSetup.CurrentTab(), 0);
    EXPECT_TRUE(d.chkDefaultName.HasFocus());
    EXPECT_EQ(d.Width(), 4800);
    EXPECT_EQ(d.Height(), 4125);
    golden::Expect("sourcecontrol", d.Render(), "frmProjectBackupSetup.txt");
    // Asks for another size; width and height must both stay as they were.
    d.Move(0, 0, 6000, 2000);
    EXPECT_EQ(d.Width(), 4800);
    EXPECT_EQ(d.Height(), 4125);
    // The dialog is still open here, so the launcher meets a loaded one. Adding the project name
    // to the existing caption again would show it twice.
    Open();  // a second opening shows the name once
    EXPECT_EQ(d.fraProjectBackup.Caption(), "&Project Backup - Inventory");
    d.cmdCancel.UserClick();
    EXPECT_FALSE(d.IsLoaded());
    // Cancel must leave no key behind, not even one with default values.
    EXPECT_EQ(StoredValues(), "");
}

TEST_F(BackupSetupTest, OkStoresTheSixteenValuesInOrder) {
    auto& d = Open();
    d.chkDoGroup.UserClick();
    d.chkStorePath.UserClick();
    d.chkShowProgress.UserClick();
    d.cboCompressLevel.UserChoose("Low");
    d.txtName.UserSetValue("<Name>_<yyyymmdd>");
    d.tabSetup.UserChoose("Location");
    d.txtLocation.UserSetValue("/backups");
    d.cmdOK.UserClick();
    EXPECT_FALSE(d.IsLoaded());
    // The stored text lists names and data in store order, so a renamed, missing or moved value
    // makes the comparison fail.
    golden::Expect("sourcecontrol", StoredValues(), "backup-settings.txt");
    // Opening again shows what was stored.
    auto& again = Open();
    // These expectations read the dialog after a fresh opening, so they show that the values make
    // the way back from the store into the controls.
    EXPECT_EQ(again.chkDoGroup.Value(), forms::vbChecked);
    EXPECT_EQ(again.cboCompressLevel.Text(), "Low");
    EXPECT_EQ(again.txtName.Text(), "<Name>_<yyyymmdd>");
    EXPECT_EQ(again.txtLocation.Text(), "/backups");
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(BackupSetupTest, TheDefaultNameEmptiesTheNameBoxAndOkStoresNoTemplate) {
    auto& d = Open();
    // Text is typed first so that the emptying by the check box can be seen.
    d.txtName.UserSetValue("Backup <yyyy>");
    d.chkDefaultName.UserClick();
    EXPECT_EQ(d.txtName.Text(), "");
    EXPECT_FALSE(d.txtName.Enabled());
    EXPECT_FALSE(d.txtName.TabStop());
    d.cmdOK.UserClick();
    EXPECT_EQ(b::Stored("Inventory", b::kDefaultName), "1");
    EXPECT_EQ(b::Stored("Inventory", b::kNameTemplate), "");
    auto& again = Open();
    EXPECT_FALSE(again.txtName.Enabled());
    // A second click unticks the box, which must give the name box back, with its normal
    // background.
    again.chkDefaultName.UserClick();
    EXPECT_TRUE(again.txtName.Enabled());
    EXPECT_EQ(again.txtName.BackColor(), forms::vbWindowBackground);
}

TEST_F(BackupSetupTest, PerDayFolders) {
    auto& d = Open();
    d.tabSetup.UserChoose("Location");
    d.txtLocation.UserSetValue("/typed");
    d.chkDifferentLocation.UserClick();  // discards what was typed
    EXPECT_EQ(d.txtLocation.Text(), "");
    EXPECT_TRUE(d.cboDays.Enabled());
    // Each choice of another day has to keep the folder typed for the day before. Wednesday is
    // left out to provoke the question.
    for (const char* day : {"Monday", "Tuesday", "Thursday", "Friday"}) {
        d.cboDays.UserChoose(day);
        d.txtLocation.UserSetValue(std::string("/b/") + day);
    }
    user.AnswerMsgBox(forms::vbNo);
    watcher.AnswerMsgBox(forms::vbNo);
    d.cmdOK.UserClick();
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt, "No location for Wednesday, Continue?");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Buttons, forms::vbYesNo + forms::vbExclamation);
    // After No the dialog stays open and leads to the gap: the Location tab, the missing day and
    // the focus in the folder box. Nothing may be stored at this point, not even the folders that
    // were given.
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(d.tabSetup.CurrentTab(), 1);
    EXPECT_EQ(d.cboDays.Text(), "Wednesday");
    EXPECT_TRUE(d.txtLocation.HasFocus());
    EXPECT_EQ(StoredValues(), "");

    watcher.AnswerMsgBox(forms::vbYes);
    d.cmdOK.UserClick();
    EXPECT_FALSE(d.IsLoaded());
    // The day folders count from Monday at 0, so index 2 is Wednesday, stored empty after the Yes,
    // and index 4 is Friday.
    EXPECT_EQ(b::Stored("Inventory", b::kDayFolders[0]), "/b/Monday");
    EXPECT_EQ(b::Stored("Inventory", b::kDayFolders[2]), "");
    EXPECT_EQ(b::Stored("Inventory", b::kDayFolders[4]), "/b/Friday");

    // Re-opened on a Friday it shows Friday's folder.
    auto& again = Open();
    // With a folder per day the dialog opens on the current weekday, which the fixture's clock
    // sets to Friday.
    EXPECT_EQ(again.cboDays.Text(), "Friday");
    EXPECT_EQ(again.txtLocation.Text(), "/b/Friday");
    // Monday to Friday with folders and the weekend without: no question.
    again.cboDays.UserChoose("Wednesday");
    again.txtLocation.UserSetValue("/b/Wednesday");
    // Forgets the earlier questions, so the empty list below speaks for this OK alone.
    forms::ClearShownBoxes();
    again.cmdOK.UserClick();
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
    EXPECT_EQ(b::Stored("Inventory", b::kDayFolders[2]), "/b/Wednesday");
    // Saturday stays without a folder and no question came up, so only the working days are asked
    // about.
    EXPECT_EQ(b::Stored("Inventory", b::kDayFolders[5]), "");
}

TEST_F(BackupSetupTest, OneFolderIsMondaysAndTheOtherDaysAreStoredEmpty) {
    // Leaves a folder for Thursday in the store while the flag for different locations is off. OK
    // has to overwrite it with an empty value; otherwise it would come back once the flag is
    // switched on.
    Configure({{b::kDifferentLocation, "0"}, {b::kDayFolders[3], "/left/over"}});
    auto& d = Open();
    d.txtLocation.UserSetValue("/one");
    d.cmdOK.UserClick();
    // With one folder for all days, Monday's value holds it.
    EXPECT_EQ(b::Stored("Inventory", b::kDayFolders[0]), "/one");
    for (std::size_t day = 1; day < 7; ++day) EXPECT_EQ(b::Stored("Inventory", b::kDayFolders[day]), "") << day;
}

TEST_F(BackupSetupTest, AnotherProjectMadeActiveBeforeOkKeepsBothProjectsRight) {
    const fs::path second = root / "Second";
    fs::create_directories(second);
    WriteFile(second / "Second.vbp", "Type=Exe\r\nName=\"Second\"\r\n");
    auto other = vbe->VBProjects()->AddFromFile((second / "Second.vbp").string());
    // Inventory has to be the active project when the dialog opens, because the dialog belongs to
    // the project it was opened for.
    vbe->SetActiveVBProject(project);
    Configure({{b::kNameTemplate, "second's"}}, "Second");
    // Takes all of Second's values, so the later comparison notices a write to any of them and not
    // just to the template.
    const std::string secondBefore = StoredValues("Second");
    auto& d = Open();
    d.txtName.UserSetValue("inventory's");
    // The switch happens between opening and OK. A dialog that looked up the active project when
    // storing would write into Second.
    vbe->SetActiveVBProject(other);
    d.cmdOK.UserClick();
    EXPECT_EQ(b::Stored("Inventory", b::kNameTemplate), "inventory's");
    EXPECT_EQ(StoredValues("Second"), secondBefore);
}

TEST_F(BackupSetupTest, AZipControlThatIsNotRegisteredClosesTheDialog) {
    // The fault stays set until TearDown clears it, so it also covers the backup command further
    // down.
    vbzip::testing::SetFault(vbzip::testing::Fault::NotRegistered);
    modConnect::Show_ProjectBackupSetup();
    EXPECT_EQ(ProjectBackupSetupDialog(), nullptr);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"You need to register VBZip_Control.ocx before Project Backup can be used, "
                                                  "see Qorvex.chm for further details."});
    // The backup command reports the same failure through the error form and writes nothing.
    ConfigureUsual();
    // Settings and target folder are in order by now, which leaves the missing control as the
    // reason for the failure. Here it goes to the error form with number 339, where the dialog
    // showed a message box.
    Backup();
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0].Number, 339);
    EXPECT_TRUE(Listing(out).empty());
}

TEST_F(BackupSetupTest, TheCommandUsesTheOpenDialogsControlOrLoadsItHidden) {
    ConfigureUsual();
    Backup();
    // The command needs the zip control on the dialog, so it loads the dialog without showing it
    // and leaves it loaded.
    frmProjectBackupSetup* hidden = ProjectBackupSetupDialog();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->Visible());
    // The name comes from the template: <Name> gives Inventory and <yyyymmdd> the clock's 5
    // January 2024.
    EXPECT_TRUE(fs::exists(out / "Inventory_20240105.zip"));
    // Opened through the launcher it now loads the settings.
    auto& d = Open();
    // The launcher must show the instance that is already loaded and not create a second one. Its
    // boxes then have to hold the stored settings.
    EXPECT_EQ(&d, hidden);
    EXPECT_EQ(d.txtName.Text(), "<Name>_<yyyymmdd>");
}

}  // namespace
}  // namespace sourcecontrol_test
