// The Strings Writer: the lines of a component (IDs, full stops, empty lines, the captions it skips),
// the run over a project in both file modes, the numbering of components that overrun their block, and
// the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ControlDefaulterFixture.h"
#include "formtools/frmStringsWriter.h"
#include "support/Connected.h"
#include "support/Golden.h"

namespace formtoolstest {
namespace {

// Runs the Strings Writer window over a temporary copy of a fixture project and checks the text
// files it leaves in a scratch folder. A test picks a component with Select where the run needs
// one, calls Open to launch the window and set its boxes, clicks the generate button and then
// reads the result through Files and Out. Refusals show up either as message boxes, gathered by
// Prompts, or as entries in reported. The window unloads after a successful run, so each further
// run needs its own Open.
class StringsWriter : public ::testing::Test {
protected:
    void SetUp() override {
        StartFirstRun();
        folder = CopyOfFixture("formtools/Strings", "qp-strings");
        out = FreshFolder("qp-strings-out");
        vbe = vbide::VBE::Create();
        project = vbe->Open((folder / "Strings.vbp").string());
        ASSERT_TRUE(project);
        connected.emplace(vbe);
        formtools::RegisterTools();
    }
    // The window is closed while the add-in is still connected, and the project and the VBE are
    // released before their files are deleted. The error_code overloads keep a failed deletion
    // from throwing.
    void TearDown() override {
        host::tools::Close(modConnect::tool::StringsWriter);
        connected.reset();
        project.reset();
        vbe.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::remove_all(out, ec);
    }
    void Select(std::string_view name) { vbe->SetSelectedVBComponent(project->VBComponents()->Item(name)); }
    // Opens the window as "Add-Ins/Strings Writer" does and sets it up.
    frmStringsWriter& Open(std::string_view type, bool id, bool fullStop, bool oneFile) {
        modConnect::Show_StringsWriter();
        auto* w = formtools::StringsWriter();
        // ASSERT_TRUE needs a function that returns void, so this helper, which returns the
        // window, uses EXPECT_TRUE.
        EXPECT_TRUE(w && w->Visible());
        w->cboSelection.UserChoose(type);
        w->txtLocation.UserSetValue(out.string());
        // A click toggles a box, so the three flags give the wanted state only because the boxes
        // start unticked each time the window opens.
        if (id) w->chkTag.UserClick();
        if (fullStop) w->chkFullStop.UserClick();
        if (oneFile) w->chkUseOneFile.UserClick();
        return *w;
    }
    std::vector<std::string> Prompts() const {
        std::vector<std::string> prompts;
        for (const auto& box : forms::ShownMessageBoxes()) prompts.push_back(box.Prompt);
        return prompts;
    }
    std::string Out(std::string_view name) const { return ReadFile(out / std::string(name)); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out)) names.push_back(entry.path().filename().string());
        // Directory iteration has no guaranteed order; sorting lets the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder, out;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    // Optional, so that it can be built once vbe exists and be rebuilt when a test changes to
    // another VBE.
    std::optional<testsupport::Connected> connected;
    forms::ScriptedUser user;
    forms::UserScope scope{user};
    ReportedErrors reported;
};

TEST_F(StringsWriter, CurrentModuleWritesTheCaptionsOfTheSelectedForm) {
    Select("frmAddress");
    auto& w = Open("Current Module", true, false, false);
    EXPECT_EQ(w.Caption(), "Strings Writer - frmAddress");
    w.cmdGenerate.UserClick();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(Files(), std::vector<std::string>{"frmAddress.txt"});
    // Only lines with text take an ID: the empty line after caption 1 uses no number, and Name
    // gets 2.
    EXPECT_EQ(Out("frmAddress.txt"), "1\tAddress Book\r\n\r\n2\tName\r\n3\tStreet\r\n4\tSave  Close\r\n\r\n"
                                     "5\tCancel\r\n6\tOptions\r\n7\tKeep open\r\n");
    // The output folder still holds the first run's file, so the exact comparison below also
    // proves that the file is replaced, not appended to.
    auto& again = Open("Current Module", false, true, false);
    again.cmdGenerate.UserClick();
    EXPECT_EQ(Out("frmAddress.txt"), "Address Book.\r\n\r\nName.\r\nStreet.\r\nSave  Close.\r\n\r\nCancel.\r\n"
                                     "Options.\r\nKeep open.\r\n");
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(StringsWriter, CurrentProjectWritesEveryDesignerInBothFileModes) {
    Select("modMain");
    Open("Current Project", true, false, false).cmdGenerate.UserClick();
    EXPECT_EQ(Files(), (std::vector<std::string>{"ctlBox.txt", "frmAddress.txt", "frmSecond.txt"}));
    // Joined in the order the single file uses, forms before the user control, which is not the
    // sorted order of Files.
    const std::string each = Out("frmAddress.txt") + Out("frmSecond.txt") + Out("ctlBox.txt");
    golden::Expect("formtools", each, "Strings-per-component.txt");
    // Emptied so that Files sees the second run alone, and created again because the window
    // refuses a path that doesn't exist.
    fs::remove_all(out);
    fs::create_directories(out);
    Open("Current Project", true, false, true).cmdGenerate.UserClick();
    EXPECT_EQ(Files(), std::vector<std::string>{"Strings.txt"});
    EXPECT_EQ(Out("Strings.txt"), each);
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(StringsWriter, AComponentOverrunningItsBlockPushesTheNextOneToAFreshBlock) {
    auto designer = project->VBComponents()->Item("frmAddress")->Designer();
    // With the form's own seven captions this makes 107 IDs, more than a block of one hundred
    // holds.
    for (int i = 0; i < 100; ++i) designer->VBControls().Add("VB.Label")->SetValue("Caption", "L" + std::to_string(i));
    Open("Current Project", true, false, true).cmdGenerate.UserClick();
    const std::vector<std::string> lines = vb::Split(Out("Strings.txt"), "\r\n");
    std::vector<long> ids;
    // Empty lines carry no ID, and stol would throw on them.
    for (const auto& line : lines) {
        if (!line.empty()) ids.push_back(std::stol(line.substr(0, line.find('\t'))));
    }
    // frmAddress: 1 to 107; frmSecond from 200, the user control from 300
    EXPECT_EQ(ids[106], 107);
    // Indexes count from zero, so this is the 108th ID, the first one after frmAddress.
    EXPECT_EQ(ids[107], 200);
    EXPECT_EQ(ids.back(), 301);
    std::vector<long> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    // Sorting brings equal IDs together, so finding no adjacent pair means that no ID is used
    // twice.
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
}

TEST_F(StringsWriter, UseOneFileFollowsTheBoxWhenGenerating) {
    Select("frmSecond");
    auto& w = Open("Current Module", false, false, true);
    // choosing the type again does not untick the box, and the box decides
    w.cboSelection.UserChoose("Current Project");
    w.cboSelection.UserChoose("Current Module");
    w.cmdGenerate.UserClick();
    // The single file bears the project's name even when one module is written; without the box it
    // would be frmSecond.txt.
    EXPECT_EQ(Files(), std::vector<std::string>{"Strings.txt"});
}

TEST_F(StringsWriter, RefusalsWriteNothingAndKeepTheWindowOpen) {
    Select("clsThing");
    auto& w = Open("Current Module", true, false, false);
    w.cmdGenerate.UserClick();
    EXPECT_TRUE(w.Visible());
    // clsThing is still selected here, yet the prompt is about the path, so the path is checked
    // before the component.
    w.txtLocation.UserSetValue((out / "missing").string());
    w.cmdGenerate.UserClick();
    EXPECT_TRUE(w.Visible());
    w.txtLocation.UserSetValue("  ");
    EXPECT_FALSE(w.cmdGenerate.Enabled());
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Either a Form, UserControl or Property Page needs to be selected!",
                                                   "Path doesn't exist!"}));
    // a project name that cannot name a file (as a hand-edited project file may give) is refused
    w.cmdCancel.UserClick();
    std::string vbp = ReadFile(folder / "Strings.vbp");
    // 14 is the length of the text Name="Strings" with its quotes.
    vbp.replace(vbp.find("Name=\"Strings\""), 14, "Name=\"..\\x\"");
    { std::ofstream(folder / "Bad.vbp", std::ios::binary) << vbp; }
    project.reset();
    vbe = vbide::VBE::Create();
    connected.emplace(vbe);
    project = vbe->Open((folder / "Bad.vbp").string());
    ASSERT_TRUE(project);
    ASSERT_EQ(project->Name(), "..\\x");
    auto& bad = Open("Current Project", false, false, true);
    bad.cmdGenerate.UserClick();
    EXPECT_TRUE(Files().empty());
    ASSERT_FALSE(reported.errors.empty());
    // Unlike the two refusals above, this one arrives as a reported error and not as a message
    // box.
    EXPECT_TRUE(reported.errors[0].Source.ends_with(".frmStringsWriter.GenerateFile"));
    EXPECT_NE(reported.errors[0].Description.find("..\\x"), std::string::npos);
}

}  // namespace
}  // namespace formtoolstest
