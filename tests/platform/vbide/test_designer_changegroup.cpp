// Change groups: a designer rewritten all or nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_designer_support.h"

#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/Events.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"

using namespace vbide;
using vbide_test::ErrorNumber;
using vbide_test::ReadFormFixture;

namespace {

namespace fs = std::filesystem;

TEST(DesignerChangeGroup, AFailureInsideTheGroupPutsEveryWrittenValueBack) {
    const std::string original = ReadFormFixture("mini.frm");
    auto form = VBForm::Parse(original);
    auto ok = form->VBControls().Item("cmdOK");
    auto name = form->VBControls().Item("txtName");
    {
        // The inner scope ends the group before the checks below, which therefore look at the
        // designer after both Rollback and the group's destruction.
        VBForm::ChangeGroup group(form);
        ok->SetValue("Width", 2000);
        ok->SetValue("Width", 2500);  // a second write: the first value is the one to restore
        ok->SetValue("Caption", "Go");
        ok->SetValue("Left", 0);
        name->SetValue("TabIndex", 2);  // moves the tab indexes of the others too
        ok->SetName("cmdGo");
        // The font is changed in a copy; SetObject is the write that the group has to be able to
        // undo.
        StdFont bold = *ok->Properties().Item("Font")->Object();
        bold.SetBold(false);
        ok->Properties().Item("Font")->SetObject(bold);
        name->SetValue("Text", "");  // back to the class default: the line goes
        // A refused write does not undo the earlier ones by itself: the text still differs from
        // the original until Rollback is called.
        EXPECT_EQ(ErrorNumber([&] { ok->SetValue("Default", "not a boolean"); }), 13);
        EXPECT_NE(form->Text(), original);
        group.Rollback();
    }
    EXPECT_EQ(form->Text(), original);
    // The control references were taken before the group and must still show the restored values.
    // Width is back at 1215, not at the intermediate 2000.
    EXPECT_EQ(ok->Name(), "cmdOK");
    EXPECT_EQ(ok->Value("Width").AsDouble(), 1215);
    EXPECT_EQ(name->Value("TabIndex").AsLong(), 0);
    // This control was not written directly; its index moved when txtName's was set, so the
    // rollback has to cover such side effects too.
    EXPECT_EQ(form->VBControls().Item("lblLong")->Value("TabIndex").AsLong(), 1);
    EXPECT_TRUE(ok->Properties().Item("Font")->Object()->Bold());
    EXPECT_FALSE(form->IsChanged());
}

TEST(DesignerChangeGroup, AGroupLeftByAnExceptionRollsBackAndACommittedOneKeeps) {
    const std::string original = ReadFormFixture("mini.frm");
    auto form = VBForm::Parse(original);
    auto ok = form->VBControls().Item("cmdOK");
    try {
        VBForm::ChangeGroup group(form);
        ok->SetValue("Width", 2000);
        // The error skips Commit, and unwinding destroys the group before the handler below runs.
        // That destruction is what restores the width.
        ok->SetName("1bad");  // refused: 380
        group.Commit();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, kDesignerInvalidValue);
    }
    EXPECT_EQ(form->Text(), original);

    {
        VBForm::ChangeGroup group(form);
        ok->SetValue("Width", 2000);
        ok->SetName("cmdGo");
        // Without this call the end of the scope would undo both writes.
        group.Commit();
    }
    EXPECT_EQ(ok->Name(), "cmdGo");
    EXPECT_EQ(ok->Value("Width").AsDouble(), 2000);
    EXPECT_NE(form->Text().find("Begin VB.CommandButton cmdGo \r\n"), std::string::npos);
    EXPECT_NE(form->Text().find("      Width           =   2000\r\n"), std::string::npos);
}

TEST(DesignerChangeGroup, GroupsDoNotNest) {
    auto form = VBForm::Parse(ReadFormFixture("mini.frm"));
    VBForm::ChangeGroup outer(form);
    // The refused inner group leaves the outer one open, which can still be committed. After that
    // a new group may start: the limit is one open group at a time.
    EXPECT_EQ(ErrorNumber([&] { VBForm::ChangeGroup inner(form); }), 5);
    outer.Commit();
    VBForm::ChangeGroup next(form);  // the first one is closed
    next.Commit();
}

// The mini form in a project folder, opened in a fresh IDE.
class ChangeGroupInProject : public ::testing::Test {
protected:
    void SetUp() override {
        // Seed and test name keep the folders of different tests apart; a leftover from an earlier
        // run with the same seed is removed first.
        dir = fs::temp_directory_path() /
              ("qp_vbide_group_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* f : {"mini.frm", "mini.frx"}) {
            // Binary mode keeps the CR LF line ends and the bytes of the companion as they are in
            // the fixture.
            std::ofstream(dir / f, std::ios::binary) << ReadFormFixture(f);
        }
        std::ofstream(dir / "Mini.vbp", std::ios::binary)
            << "Type=Exe\r\nForm=mini.frm\r\nStartup=\"frmMini\"\r\nName=\"Mini\"\r\n";
        vbe = VBE::Create();
        project = vbe->Open((dir / "Mini.vbp").string());
        // A fatal failure here leaves SetUp before the null project is used, and GoogleTest then
        // skips the test body.
        ASSERT_TRUE(project);
        component = project->VBComponents()->Item("frmMini");
    }
    void TearDown() override {
        std::error_code ec;
        // One test makes the form read-only, so permissions are restored before the folder is
        // removed. The error code keeps a failed cleanup from throwing.
        fs::permissions(dir / "mini.frm", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    std::shared_ptr<VBE> vbe;
    std::shared_ptr<VBProject> project;
    std::shared_ptr<VBComponent> component;
};

TEST_F(ChangeGroupInProject, TheComponentHearsOfTheChangesOnlyWhenTheGroupCommits) {
    auto form = component->Designer();
    const std::string before = component->DesignerText();
    auto ok = form->VBControls().Item("cmdOK");
    {
        VBForm::ChangeGroup group(form);
        ok->SetValue("Width", 2000);
        // The write is already in the form, but the component keeps its old text and stays clean
        // until Commit passes the change on.
        EXPECT_EQ(component->DesignerText(), before);
        EXPECT_FALSE(component->IsDirty());
        group.Commit();
    }
    EXPECT_NE(component->DesignerText().find("Width           =   2000"), std::string::npos);
    EXPECT_TRUE(component->IsDirty());
}

TEST_F(ChangeGroupInProject, ARollbackLeavesTheComponentUntouchedAndRenamesBack) {
    auto form = component->Designer();
    const std::string before = component->DesignerText();
    std::vector<std::string> seen;
    auto sink = vbe->Events()->VBControlsEvents();  // the events hold their sinks weakly
    sink->ItemRenamed.Connect(
        [&](const ControlRef& c, const std::string& oldName, long) { seen.push_back(oldName + ">" + c->Name()); });
    auto ok = form->VBControls().Item("cmdOK");
    {
        // The scope ends without Commit, so the group's destructor rolls back.
        VBForm::ChangeGroup group(form);
        ok->SetName("cmdGo");
        ok->SetValue("Caption", "Go");
    }
    // Undoing a rename raises the event as well, with the names swapped, so a listener that tracks
    // names ends up at cmdOK again.
    EXPECT_EQ(seen, (std::vector<std::string>{"cmdOK>cmdGo", "cmdGo>cmdOK"}));
    EXPECT_EQ(component->DesignerText(), before);
    EXPECT_EQ(form->Text(), before);
    EXPECT_FALSE(component->IsDirty());
}

TEST_F(ChangeGroupInProject, AReadOnlyFileRefusesTheFirstWriteOfTheGroup) {
    auto form = component->Designer();
    const std::string before = component->DesignerText();
    // Write permission is taken away after the designer was loaded, so the refusal depends on the
    // file's state at the time of the write.
    fs::permissions(dir / "mini.frm", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto ok = form->VBControls().Item("cmdOK");
    VBForm::ChangeGroup group(form);
    EXPECT_EQ(ErrorNumber([&] { ok->SetValue("Width", 2000); }), kDesignerReadOnly);
    // Rolling back a group whose only write was refused changes nothing.
    group.Rollback();
    EXPECT_EQ(form->Text(), before);
    EXPECT_EQ(ok->Value("Width").AsDouble(), 1215);
}

}  // namespace
