/*
 * Exercises the shared helpers that work on forms and controls: window positions, help topics,
 * text selection, key filters and combo filling, then the progress form and the folder chooser.
 * Settings tests run on an in-memory store that is replaced before each test. Where a window is
 * shown modally, a scripted user must be in scope before the call, because the script plays its
 * clicks while the call is still running. Results are read back from the control properties, the
 * stored settings and the recorded message boxes and help requests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ErrorRecorder.h"
#include "support/TempFolder.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/htmlhelp/HtmlHelp.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Keys.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "shared/Globals.h"
#include "shared/frmProgress.h"
#include "shared/frmSelectFolder.h"
#include "shared/modGeneral.h"

namespace {

// Host form for the helpers under test, with one control of each kind they take. The controls
// receive the form in their initialisers, which run after the Form base has been built.
class Dialog : public forms::Form {
public:
    Dialog() : Form("frmDialog") {}
    forms::TextBox txtName{*this, "txtName"};
    forms::ComboBox cboType{*this, "cboType"};
    forms::ComboBox cboReturn{*this, "cboReturn"};
    forms::ImageCombo imgElements{*this, "imgElements"};
    forms::Label lblLink{*this, "lblLink"};
};

// GoogleTest builds a new fixture and calls SetUp for each test, so settings saved by one test are
// gone in the next. The aliases below reuse it under the names of their test groups.
class FreshStore : public ::testing::Test {
protected:
    void SetUp() override { registry::UseStore(registry::OpenStore(":memory:")); }
    void Options(const char* name, const char* value) { vb::SaveSetting("QorvexPlim", "Options", name, value); }
    // The default "<missing>" lets a test tell a value that was never written from one that was
    // written as empty.
    std::string Option(const char* name) { return vb::GetSetting("QorvexPlim", "Options", name, "<missing>"); }
};

// ---- window positions

using WindowPositions = FreshStore;

TEST_F(WindowPositions, MissingValuesLoadTheDefaults) {
    Dialog d;
    modGeneral::LoadFormPosition(d, "Procedure Builder");
    EXPECT_EQ(d.Left(), 500);
    EXPECT_EQ(d.Top(), 500);
    EXPECT_EQ(d.Width(), 3000);
    EXPECT_EQ(d.Height(), 3000);
    d.Release();
}

// Parsing stops at the first character that cannot belong to a number. "abc" gives 0 and not the
// default of 500, "1935.6" is rounded to 1936, "4500,75" ends at the comma as 4500, and the
// leading space and trailing word of " 3600 twips" are ignored.
TEST_F(WindowPositions, StoredValuesAreReadByTheirLeadingNumber) {
    Options("PBWL46", "abc");
    Options("PBWT47", "1935.6");
    Options("PBWW48", "4500,75");
    Options("PBWH49", " 3600 twips");
    Dialog d;
    modGeneral::LoadFormPosition(d, "Procedure Builder");
    EXPECT_EQ(d.Left(), 0);
    EXPECT_EQ(d.Top(), 1936);
    EXPECT_EQ(d.Width(), 4500);
    EXPECT_EQ(d.Height(), 3600);
    d.Release();
}

TEST_F(WindowPositions, SavedOnlyWhenTheOptionAllowsIt) {
    Dialog d;
    d.Move(100, 200, 5000, 4000);
    // The switched-off case has to run first. Once the values have been saved they stay in the
    // store, and the check for "<missing>" could no longer succeed.
    Options("seg360nsdgdg", "0");
    modGeneral::SaveFormPosition(d, "Module Stats");
    EXPECT_EQ(Option("sdfhdfghd4769fghdfx"), "<missing>");
    Options("seg360nsdgdg", "1");
    modGeneral::SaveFormPosition(d, "Module Stats");
    EXPECT_EQ(Option("sdfhdfghd4769fghdfx"), "100");
    EXPECT_EQ(Option("seg23638sdfgggjfjdfg"), "200");
    EXPECT_EQ(Option("g567fhdfghdfbh"), "5000");
    EXPECT_EQ(Option("dgh567dghdghdf"), "4000");
    EXPECT_EQ(Option("sdh497689hkilhukzdfvsdfv"), "<missing>");  // "Project Stats" keeps its own place
    d.Release();
}

// The switch is absent for the first save and holds "yes" for the second. Neither counts as on,
// and neither raises an error that would end the test.
TEST_F(WindowPositions, AMissingOrNonNumericSwitchSavesNothing) {
    Dialog d;
    modGeneral::SaveFormPosition(d, "Search");
    Options("seg360nsdgdg", "yes");
    modGeneral::SaveFormPosition(d, "Search");
    EXPECT_EQ(Option("Seft185"), "<missing>");
    d.Release();
}

TEST_F(WindowPositions, AWindowThatIsNotNormalIsNotSaved) {
    Options("seg360nsdgdg", "1");
    Dialog d;
    d.Show(forms::vbModeless);
    d.SetWindowState(forms::vbMinimized);
    modGeneral::SaveFormPosition(d, "Search");
    EXPECT_EQ(Option("Seft185"), "<missing>");
    // Going back to normal and saving again with the same switch and id shows that the window
    // state alone held back the first save.
    d.SetWindowState(forms::vbNormal);
    modGeneral::SaveFormPosition(d, "Search");
    EXPECT_NE(Option("Seft185"), "<missing>");
    d.Release();
}

TEST_F(WindowPositions, AnUnknownIdReadsAndWritesNothing) {
    ErrorRecorder recorder;
    Options("seg360nsdgdg", "1");
    Dialog d;
    d.Move(111, 222, 3333, 4444);
    modGeneral::LoadFormPosition(d, "No Such Window");
    modGeneral::SaveFormPosition(d, "No Such Window");
    EXPECT_EQ(d.Left(), 111);
    EXPECT_EQ(d.Width(), 3333);
    // The one remaining entry is the switch saved above, so the unknown id has added no setting,
    // not even one with an empty name.
    EXPECT_EQ(vb::GetAllSettings("QorvexPlim", "Options").size(), 1u);
    EXPECT_TRUE(recorder.errors.empty());
    d.Release();
}

TEST(WindowPositionNames, AreLookedUpExactly) {
    std::string l, t, w, h;
    modGeneral::GetLeftAndTop("Auto Access Keys", l, t, w, h);
    // Comparing the four names as one vector also checks their order, so two names that changed
    // places would fail the test.
    EXPECT_EQ((std::vector<std::string>{l, t, w, h}),
              (std::vector<std::string>{"aAk303kyLft", "Ak304kyTpp", "uAk306kyWdh", "xAk307kyHgt"}));
    modGeneral::GetLeftAndTop("ManEs148", l, t, w, h);
    EXPECT_EQ((std::vector<std::string>{l, t, w, h}), (std::vector<std::string>{"Man252eft", "bhMan253p", "hMa254h", "Mg255ht"}));
    modGeneral::GetLeftAndTop("MS Sourcesafe Options", l, t, w, h);
    // This id contributes only its first name to the check, and the space inside that name is part
    // of the stored key.
    EXPECT_EQ(l, "S236 ft");
    std::string a, b, c, e;
    modGeneral::GetLeftAndTop("search", a, b, c, e);  // case matters
    EXPECT_EQ(a, "");
}

// ---- help

class HelpTopics : public ::testing::Test {
protected:
    // The help file is looked for in the add-in folder, so that is pointed at an empty temporary
    // folder. Help requests and shown boxes are recorded outside the fixture and must be cleared,
    // or entries from earlier tests would upset the counts.
    void SetUp() override {
        folder_ = tempfolder::Make("qp_shared_help");
        globals::SetAddInFolder(folder_.string());
        htmlhelp::ClearHelpRequests();
        htmlhelp::SetViewer({});
        forms::ClearShownBoxes();
    }
    void TearDown() override {
        // With an error code argument, remove_all reports a failed delete through it instead of
        // throwing, so cleanup cannot fail a test.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        htmlhelp::SetViewer(nullptr);
    }
    std::filesystem::path folder_;
    forms::ScriptedUser user_;
    // This must stay below user_: members are built in declaration order and destroyed in reverse,
    // so the user exists for as long as the scope refers to it.
    forms::UserScope scope_{user_};
};

TEST_F(HelpTopics, OpensTheTopicOfTheHelpFileBesideTheAddIn) {
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the helper looks for it. The content is only a placeholder, as the viewer is not a
    // real one.
    std::ofstream(folder_ / "QorvexPlim.chm") << "ITSF";
    modGeneral::ShowHelpTopic(77, "GeneralOptions.Html#Tab2");
    ASSERT_EQ(htmlhelp::HelpRequests().size(), 1u);
    const auto& r = htmlhelp::HelpRequests()[0];
    EXPECT_EQ(r.Owner, 77);
    EXPECT_EQ(r.Command, htmlhelp::HH_DISPLAY_TOPIC);
    EXPECT_EQ(r.Data, "Contents\\GeneralOptions.Html#Tab2");
    EXPECT_EQ(os::ToNativePath(r.File), folder_ / "QorvexPlim.chm");
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
}

TEST_F(HelpTopics, AMissingHelpFileIsNamedInAWarning) {
    modGeneral::ShowHelpTopic(77, "Help_Index.html");
    EXPECT_TRUE(htmlhelp::HelpRequests().empty());
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    const auto& box = forms::ShownMessageBoxes()[0];
    // The message shows the path in Windows form, so the expected text is built with the same
    // conversion and a backslash, whatever the host system uses.
    const std::string path = os::ToWindowsPath(folder_) + "\\QorvexPlim.chm";
    EXPECT_EQ(box.Prompt, "The help file for QorvexPlim, " + path + ", appears to be missing. \r\n\r\n"
                          "Please extract the Help file from the QorvexPlim zipfile or download the latest "
                          "version from the web site.");
    EXPECT_EQ(box.Title, "QorvexPlim");
    EXPECT_EQ(box.Icon(), forms::vbExclamation);
}

TEST(CustomErrorHandlers, TheInstalledEditorIsShownModallyAndUnloaded) {
    class Editor : public forms::Form {
    public:
        Editor() : Form("frmCustomErrorHandlers") {}
        forms::CommandButton cmdClose{*this, "cmdClose"};
    };
    Editor* shown = nullptr;
    // The factory is stored here and runs only when the editor is to be shown. It hands over
    // ownership of the form, so the test keeps just a raw pointer.
    modGeneral::SetCustomErrorHandlersForm([&] {
        auto editor = std::make_unique<Editor>();
        shown = editor.get();
        return editor;
    });
    forms::ScriptedUser user;
    bool wasModal = false;
    // The modal state has to be read inside the script, while the form is still open. Close then
    // ends the modal call, without which ShowCustomErrorHandlers would not return.
    user.OnForm("frmCustomErrorHandlers").Call([&](forms::Form& f) { wasModal = f.IsModal(); }).Close();
    forms::UserScope scope(user);
    modGeneral::ShowCustomErrorHandlers();
    // The form may already be destroyed at this point, so the pointer is only compared and must
    // not be followed.
    EXPECT_NE(shown, nullptr);
    EXPECT_TRUE(wasModal);
    // The stored factory captures the local variable shown by reference, so it has to be removed
    // before this test returns.
    modGeneral::SetCustomErrorHandlersForm(nullptr);
    modGeneral::ShowCustomErrorHandlers();  // nothing installed: nothing happens
}

// ---- text boxes

TEST(SelectTextOnFocus, SelectsAllFromTheKeyboardAndNothingAfterAClick) {
    Dialog d;
    d.txtName.SetText("abc");
    d.txtName.SetSelStart(2);
    // With no key held the focus counts as coming from a click, and the caret stays where it was,
    // at 2.
    modGeneral::SelectTextOnFocus(d, d.txtName);
    EXPECT_EQ(d.txtName.SelLength(), 0);
    EXPECT_EQ(d.txtName.SelStart(), 2);
    for (int key : {os::vbKeyTab, os::vbKeyMenu}) {
        // The key counts as held only while this object lives, so Tab is released before the pass
        // for the Alt key begins.
        os::KeyHeld held(key);
        // Clears the selection left by the previous pass, which would otherwise satisfy the checks
        // below by itself.
        d.txtName.SetSelLength(0);
        modGeneral::SelectTextOnFocus(d, d.txtName);
        EXPECT_EQ(d.txtName.SelStart(), 0);
        EXPECT_EQ(d.txtName.SelLength(), 3);
    }
    d.Release();
}

TEST(SelectTextOnFocus, ALongTextIsSelectedWholeFromItsStart) {
    Dialog d;
    d.txtName.SetWidth(300);
    // The 200 wide letters cannot fit in a box of width 300. The selection must still cover them
    // from position 0, and the empty key list shows that it is set directly and not by simulated
    // keystrokes.
    const std::string text(200, 'W');
    d.txtName.SetText(text);
    os::KeyHeld held(os::vbKeyTab);
    modGeneral::SelectTextOnFocus(d, d.txtName);
    EXPECT_EQ(d.txtName.SelStart(), 0);
    EXPECT_EQ(d.txtName.SelLength(), 200);
    EXPECT_TRUE(os::SentKeys().empty());
    d.Release();
}

TEST(SelectTextOnFocus, WorksOnAnEditableCombo) {
    Dialog d;
    d.cboType.SetText("String");
    os::KeyHeld held(os::vbKeyTab);
    modGeneral::SelectTextOnFocus(d, d.cboType);
    EXPECT_EQ(d.cboType.SelStart(), 0);
    EXPECT_EQ(d.cboType.SelLength(), 6);
    d.Release();
}

// One key code and whether each filter lets it through. The field numbers is the result with both
// flags of Numbers_Only set to true, and numbersUnflagged the result with both false.
struct KeyCase {
    int code;
    bool numbers, numbersUnflagged, letters, identifier, typeName;
};

class KeyFilters : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFilters, LetThroughTheirCharacters) {
    const auto& c = GetParam();
    // A filter returns the code unchanged to accept a key and 0 to drop it, as a Visual Basic
    // KeyPress handler does.
    const auto expect = [&](bool passes) { return passes ? c.code : 0; };
    EXPECT_EQ(modGeneral::Numbers_Only(c.code, true, true), expect(c.numbers)) << c.code;
    EXPECT_EQ(modGeneral::Numbers_Only(c.code, false, false), expect(c.numbersUnflagged)) << c.code;
    EXPECT_EQ(modGeneral::Letters_Only(c.code), expect(c.letters)) << c.code;
    EXPECT_EQ(modGeneral::IdentifierChars_Only(c.code), expect(c.identifier)) << c.code;
    EXPECT_EQ(modGeneral::TypeNameChars_Only(c.code), expect(c.typeName)) << c.code;
}

// Setting the flags of Numbers_Only takes characters away: '-' and '.' pass only when both are
// false. The dot also passes as part of a type name but not of an identifier. Brackets and the
// control codes 3, 8, 22, 24 and 127 pass every filter, while 1, 13 and 26 are dropped. The letter
// filters stop at plain ASCII, so 0xE9 is refused.
INSTANTIATE_TEST_SUITE_P(
    TextBoxes, KeyFilters,
    ::testing::Values(KeyCase{'7', true, true, false, true, true}, KeyCase{'-', false, true, false, false, false},
                      KeyCase{'.', false, true, false, false, true}, KeyCase{'(', true, true, true, true, true},
                      KeyCase{')', true, true, true, true, true}, KeyCase{' ', false, false, false, false, false},
                      KeyCase{'a', false, false, true, true, true}, KeyCase{'Z', false, false, true, true, true},
                      KeyCase{'_', false, false, true, true, true}, KeyCase{'5', true, true, false, true, true},
                      KeyCase{3, true, true, true, true, true}, KeyCase{8, true, true, true, true, true},
                      KeyCase{22, true, true, true, true, true}, KeyCase{24, true, true, true, true, true},
                      KeyCase{127, true, true, true, true, true}, KeyCase{26, false, false, false, false, false},
                      KeyCase{1, false, false, false, false, false}, KeyCase{13, false, false, false, false, false},
                      KeyCase{0xE9, false, false, false, false, false}, KeyCase{',', false, false, false, false, false}));

TEST(SetTextBoxEditable, SwitchesLockColourAndTabStop) {
    Dialog d;
    // Starting with false makes the second call undo three visible changes, so a property that it
    // forgot to restore would be noticed.
    modGeneral::SetTextBoxEditable(d.txtName, false);
    EXPECT_TRUE(d.txtName.Locked());
    EXPECT_EQ(d.txtName.BackColor(), forms::vbButtonFace);
    EXPECT_FALSE(d.txtName.TabStop());
    modGeneral::SetTextBoxEditable(d.txtName, true);
    EXPECT_FALSE(d.txtName.Locked());
    EXPECT_EQ(d.txtName.BackColor(), forms::vbWindowBackground);
    EXPECT_TRUE(d.txtName.TabStop());
    d.Release();
}

// ---- code vocabulary

using DataTypeCombos = FreshStore;

// The saved keys are prefixes and the boxes list their values. String comes first because it was
// saved first; sorting by key or by value would put Long there. The stale entry must go and the
// first type becomes selected. The second box is optional and passed by pointer.
TEST_F(DataTypeCombos, ListTheTypesOfThePrefixTableInStoreOrder) {
    vb::SaveSetting("QorvexPlim", "VIZ95", "str", "String");
    vb::SaveSetting("QorvexPlim", "VIZ95", "lng", "Long");
    vb::SaveSetting("QorvexPlim", "VIZ95", "obj", "Object");
    Dialog d;
    d.cboType.AddItem("stale");
    EXPECT_TRUE(modGeneral::Generate_DataTypes_For_Combo(d.cboType, &d.cboReturn));
    for (forms::ComboBox* box : {&d.cboType, &d.cboReturn}) {
        ASSERT_EQ(box->ListCount(), 3);
        EXPECT_EQ(box->List(0), "String");
        EXPECT_EQ(box->List(2), "Object");
        EXPECT_EQ(box->ListIndex(), 0);
    }
    d.Release();
}

TEST_F(DataTypeCombos, AnEmptyTableLeavesTheBoxesEmpty) {
    ErrorRecorder recorder;
    Dialog d;
    d.cboType.AddItem("stale");
    // An empty table is not a failure: the result is still true, the stale entry is removed and
    // nothing is reported.
    EXPECT_TRUE(modGeneral::Generate_DataTypes_For_Combo(d.cboType));
    EXPECT_EQ(d.cboType.ListCount(), 0);
    EXPECT_TRUE(recorder.errors.empty());
    d.Release();
}

std::vector<std::string> Texts(forms::ImageCombo& box) {
    std::vector<std::string> texts;
    for (const auto& item : box.Items()) texts.push_back(item->Text);
    return texts;
}

// With the flags off there are five entries, and with them on there are nine, the extra ones
// placed among the fixed ones. The second call reuses the filled box, so the exact list also
// proves that old entries are cleared first.
TEST(StandardElements, ListThePlaceholdersOfTheFlags) {
    Dialog d;
    modGeneral::Load_StandardElements(d.imgElements, false, false, false, false);
    EXPECT_EQ(Texts(d.imgElements),
              (std::vector<std::string>{"<Project Name>", "<Module Name>", "<Username>", "<Date>", "<Time>"}));
    ASSERT_NE(d.imgElements.SelectedItem(), nullptr);
    EXPECT_EQ(d.imgElements.SelectedItem()->Key, "Project Name");
    modGeneral::Load_StandardElements(d.imgElements, true, true, true, true);
    EXPECT_EQ(Texts(d.imgElements),
              (std::vector<std::string>{"<Project Name>", "<Procedure Name>", "<Module Name>", "<Current Control>",
                                        "<Cursor Position>", "<Control Name>", "<Username>", "<Date>", "<Time>"}));
    // Keys are not simply the text without its brackets: this entry is found under "Cursor" but
    // reads "<Cursor Position>".
    EXPECT_EQ(d.imgElements.Items().Item(forms::ItemRef{std::string("Cursor")}).Text, "<Cursor Position>");
    d.Release();
}

// ---- progress form and folder chooser

TEST(ProgressForm, SetupKeepsOnePairForASingleKindOfPass) {
    frmProgress modules;
    modules.Setup("ModuleOnly");
    EXPECT_FALSE(modules.lblProject.Visible());
    EXPECT_FALSE(modules.prgProject.Visible());
    // With the project pair hidden, the module label and bar are expected at these fixed
    // positions, and the form at the same height of 1170 as in the project mode below.
    EXPECT_EQ(modules.lblModule.Top(), 120);
    EXPECT_EQ(modules.prgModule.Top(), 390);
    EXPECT_EQ(modules.Height(), 1170);
    modules.Release();

    frmProgress projects;
    projects.Setup("ProjectOnly");
    EXPECT_FALSE(projects.lblModule.Visible());
    EXPECT_FALSE(projects.prgModule.Visible());
    EXPECT_TRUE(projects.prgProject.Visible());
    EXPECT_EQ(projects.Height(), 1170);
    projects.Release();
}

// The mode is compared with case, so "projectonly" matches neither known mode and both pairs stay
// visible. The height is read before Setup because it is the value to compare with.
TEST(ProgressForm, AnotherModeChangesNothing) {
    frmProgress form;
    const long height = form.Height();
    form.Setup("projectonly");
    EXPECT_TRUE(form.lblModule.Visible());
    EXPECT_TRUE(form.prgProject.Visible());
    EXPECT_EQ(form.Height(), height);
    form.Release();
}

// Gives each test a temporary folder with two subfolders. The path is kept twice: in native form
// for the file system calls and in Windows form for the chooser.
class FolderChooser : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = tempfolder::Make("qp_shared_folders");
        std::filesystem::create_directories(root_ / "Alpha");
        std::filesystem::create_directories(root_ / "Beta");
        rootPath_ = os::ToWindowsPath(root_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::filesystem::path root_;
    std::string rootPath_;
};

TEST_F(FolderChooser, OkReturnsTheFolderListsPath) {
    frmSelectFolder chooser;
    chooser.SetFolder(rootPath_);
    forms::ScriptedUser user;
    // The script first moves the folder list to Beta and then clicks OK, so the result must come
    // from the list and not from the folder set at the start.
    user.OnForm("frmSelectFolder").Call([&](forms::Form&) { chooser.Dir1.SetPath(rootPath_ + "\\Beta"); }).Click("cmdOK");
    forms::UserScope scope(user);
    chooser.Show(forms::vbModal);
    EXPECT_EQ(os::ToNativePath(chooser.Folder()), root_ / "Beta");
    EXPECT_EQ(chooser.Location(), chooser.Folder());
    // OK only hides the form. It has to stay loaded so that the caller can still read Folder, and
    // the caller then releases it.
    EXPECT_TRUE(chooser.IsLoaded());
    EXPECT_FALSE(chooser.Visible());
    chooser.Release();
}

TEST_F(FolderChooser, CancelReturnsAnEmptyFolder) {
    frmSelectFolder chooser;
    chooser.SetFolder(rootPath_);
    forms::ScriptedUser user;
    user.OnForm("frmSelectFolder").Click("cmdCancel");
    forms::UserScope scope(user);
    chooser.Show(forms::vbModal);
    EXPECT_EQ(chooser.Folder(), "");
    // Cancel unloads the form itself, which is why this test has no Release call. Folder can still
    // be read afterwards and is empty.
    EXPECT_FALSE(chooser.IsLoaded());
}

TEST_F(FolderChooser, AMissingFolderIsPathNotFound) {
    frmSelectFolder chooser;
    try {
        chooser.SetFolder(rootPath_ + "\\Missing");
        // Reached only if SetFolder did not throw, so a missing error fails the test too.
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 76);
    }
    // The path is kept even though the call failed, so after the error Folder names the folder
    // that could not be opened.
    EXPECT_EQ(chooser.Folder(), rootPath_ + "\\Missing");
    chooser.Release();
}

TEST_F(FolderChooser, CannotBeMadeSmallerThanItsMinimum) {
    frmSelectFolder chooser;
    chooser.Show(forms::vbModeless);
    EXPECT_GE(chooser.Width(), 5000);
    EXPECT_GE(chooser.Height(), 5000);
    // Both sizes are below the minimum of 5000 and are raised to it. The expected layout follows
    // from that size: the lists are 5000 - 200 = 4800 wide, and the buttons share a top of 4220
    // with their left edges 3690 - 2455 = 1235 apart. Changing the minimum means working these
    // numbers out again.
    chooser.Move(0, 0, 3000, 2000);
    EXPECT_EQ(chooser.Width(), 5000);
    EXPECT_EQ(chooser.Height(), 5000);
    EXPECT_EQ(chooser.Dir1.Width(), 4800);
    EXPECT_EQ(chooser.Drive1.Width(), 4800);
    EXPECT_EQ(chooser.Dir1.Height(), 3700);
    EXPECT_EQ(chooser.cmdOK.Top(), 4220);
    EXPECT_EQ(chooser.cmdCancel.Top(), 4220);
    EXPECT_EQ(chooser.cmdOK.Left(), 2455);
    EXPECT_EQ(chooser.cmdCancel.Left(), 3690);
    chooser.Release();
}

}  // namespace
