// The Mass Property Updater: its property list, the update of one designer or of the project, the
// refusals, Font, and its window.
#include "FormToolsFixture.h"

#include "formtools/frmMassPropertyUpdater.h"
#include "codereaders/modFormProperties.h"
#include "platform/vb/Strings.h"
#include "support/Golden.h"

namespace formtools_test {
namespace {

// Drives the Mass Property Updater window the way a person does and checks what reaches the
// designers. SetUp opens a copy of the mpu project, Launch selects a component and opens the
// window, and Update picks a property, fills in the value and clicks the button. Results are then
// read from the designer's controls, from the message boxes collected by Prompts, or from the
// saved files compared with golden ones. The window edits designers in memory, so a test that
// looks at file bytes has to save the project first.
class MassPropertyUpdater : public FormToolsTest {
protected:
    void SetUp() override {
        FormToolsTest::SetUp();
        OpenCopy(fs::path(QP_FIXTURES_DIR) / "formtools" / "mpu", "Mpu.vbp");
    }

    // Selects the component and clicks the Add-Ins item; the window, or nullptr when it stayed closed.
    frmMassPropertyUpdater* Launch(std::string_view component = "frmControls") {
        Select(component);
        modConnect::Show_MassPropertyUpdater();
        auto* window = formtools::MassPropertyUpdater();
        return window && window->Visible() ? window : nullptr;
    }
    // Copies the list in its shown order, so that a later state of the same window can be compared
    // with it.
    static std::vector<std::string> Listed(const frmMassPropertyUpdater& w) {
        std::vector<std::string> names;
        for (long i = 0; i < w.cboProps.ListCount(); ++i) names.push_back(w.cboProps.List(i));
        return names;
    }
    static void Update(frmMassPropertyUpdater& w, std::string_view property, std::string_view value) {
        w.cboProps.UserChoose(property);
        w.txtValue.UserSetValue(value);
        w.cmdUpdate.UserClick();
    }
    std::string Caption(std::string_view form, std::string_view control, long index = -1) {
        // A negative index stands for a control outside any array and becomes an empty optional; 0
        // and above pick an array element, as with cmdItem(0).
        auto c = Designer(form).VBControls().Item(control, index < 0 ? std::nullopt : std::optional<long>(index));
        return c->Value("Caption").AsText();
    }
};

TEST_F(MassPropertyUpdater, ListsEveryPropertyNameOnceSortedWithoutRegardToCase) {
    frmMassPropertyUpdater* w = Launch();
    ASSERT_NE(w, nullptr);
    const auto names = Listed(*w);
    // Strictly less on upper-cased neighbours tests two rules at once: a wrong order fails, and so
    // do two names that are equal or differ in case alone.
    for (std::size_t i = 1; i < names.size(); ++i) {
        EXPECT_LT(vb::UCase(names[i - 1]), vb::UCase(names[i])) << "order or repetition at " << names[i];
    }
    // Every class met contributes its own names: drive list and list box alike, the menu too.
    for (const char* name : {"MultiSelect", "Shortcut", "Cancel", "PasswordChar", "WordWrap"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    EXPECT_EQ(w->cboProps.ListIndex(), 0);
    golden::Expect("formtools", vb::Join(names, "\n") + "\n", "mpu-properties.txt");
    // Opening again while it is open lists each name once.
    EXPECT_EQ(Launch(), w);
    // The second launch returned the same window object, so names left over from the first filling
    // would show up here as repetitions.
    EXPECT_EQ(Listed(*w), names);
}

TEST_F(MassPropertyUpdater, FormPropsAddsTheFormPropertyNames) {
    frmMassPropertyUpdater* w = Launch();
    ASSERT_NE(w, nullptr);
    auto expected = Listed(*w);
    w->chkIncludeForm.UserClick();
    const auto names = Listed(*w);
    for (const auto& name : modFormProperties::FormPropertyNames()) {
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
        // Form names that the controls already contributed are not added twice. Comparing the
        // sizes at the end then exposes any extra name, while the count of 1 above exposes a
        // missing or repeated one.
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) expected.push_back(name);
    }
    EXPECT_EQ(modFormProperties::FormPropertyNames().size(), 51u);
    EXPECT_EQ(names.size(), expected.size());
}

TEST_F(MassPropertyUpdater, SetsTheValueOnEveryControlThatHasThePropertyButMenus) {
    frmMassPropertyUpdater* w = Launch();
    ASSERT_NE(w, nullptr);
    Update(*w, "Caption", "Done");
    // The controls without a caption are named when the update ends.
    ASSERT_EQ(Prompts(), std::vector<std::string>{"Caption was set on every control that has it; these have no "
                                                  "Caption: txtName, drvDisk, lstItems."});
    EXPECT_EQ(forms::ShownMessageBoxes().at(0).Buttons, forms::vbOKOnly + forms::vbInformation);
    EXPECT_EQ(Caption("frmControls", "lblFirst"), "Done");
    EXPECT_EQ(Caption("frmControls", "lblSecond"), "Done");
    EXPECT_EQ(Caption("frmControls", "cmdItem", 0), "Done");
    EXPECT_EQ(Caption("frmControls", "cmdItem", 1), "Done");
    // The menu does have a Caption, yet it keeps its own and is not named in the message either.
    EXPECT_EQ(Caption("frmControls", "mnuFile"), "&File");
    // The form's own Caption stays as it was until the include-form box is clicked further down.
    EXPECT_EQ(Designer("frmControls").Properties().Item("Caption")->Value().AsText(), "Controls");
    EXPECT_FALSE(Component("frmOther").IsDirty()) << "only the selected designer";

    w->chkIncludeForm.UserClick();
    Update(*w, "Caption", "Again");
    EXPECT_EQ(Designer("frmControls").Properties().Item("Caption")->Value().AsText(), "Again");
}

TEST_F(MassPropertyUpdater, AValueThePropertyWillNotTakeStopsAtTheFirstControlWithAMessage) {
    struct Case {
        const char* property;
        const char* value;
    };
    // Index -1 would take cmdItem(0) out of its array while cmdItem(1) is there: two controls of one name.
    const Case cases[] = {{"Left", "abc"}, {"BorderStyle", "7"}, {"Index", "-1"}};
    for (const Case& c : cases) {
        frmMassPropertyUpdater* w = Launch();
        ASSERT_NE(w, nullptr);
        // The checks below read the whole prompt list and box 0, so boxes from the previous case
        // must be gone.
        forms::ClearShownBoxes();
        // Comparing the full designer text also catches a change to some other property or
        // control, not just to the one being set.
        const std::string before = Component("frmControls").DesignerText();
        Update(*w, c.property, c.value);
        EXPECT_EQ(Prompts(), std::vector<std::string>{"Error setting value for property!"}) << c.property;
        EXPECT_EQ(forms::ShownMessageBoxes().at(0).Buttons, forms::vbOKOnly + forms::vbExclamation);
        EXPECT_EQ(Component("frmControls").DesignerText(), before) << "the first control refused: " << c.property;
        // The focus goes to the value box, ready for another value.
        EXPECT_EQ(w->ActiveControl(), &w->txtValue);
    }
    // A refused value is answered with a message box and does not reach the error reporter.
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(MassPropertyUpdater, FontTakesNameSizeAndStyleAndAnEmptySizeIsRefused) {
    frmMassPropertyUpdater* w = Launch();
    ASSERT_NE(w, nullptr);
    w->cboProps.UserChoose("Font");
    EXPECT_TRUE(w->txtFontSize.Enabled());
    EXPECT_TRUE(w->cboFontStyle.Enabled());
    w->txtValue.UserSetValue("Tahoma");
    // The size box drops characters that are not digits as they are typed, so 1x2 arrives as 12.
    w->txtFontSize.UserType("1x2");
    EXPECT_EQ(w->txtFontSize.Text(), "12");
    w->cboFontStyle.UserChoose("Italic Bold");
    w->cmdUpdate.UserClick();
    // These controls are of different classes, and each must end up with all three parts of the
    // font: name, size and style.
    for (const char* name : {"lblFirst", "lblSecond", "txtName", "drvDisk"}) {
        auto font = Designer("frmControls").VBControls().Item(name)->Properties().Item("Font")->Object();
        EXPECT_EQ(font->Name, "Tahoma") << name;
        EXPECT_EQ(font->Size, 12) << name;
        EXPECT_TRUE(font->Bold() && font->Italic) << name;
    }

    // No size is typed this time. The update gets as far as the name of lblFirst, fails on the
    // size and stops, which leaves lblFirst as Arial 12 and lblSecond still Tahoma.
    w->cboProps.UserChoose("Font");
    w->txtValue.UserSetValue("Arial");
    w->cmdUpdate.UserClick();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Error setting value for property!"});
    // The return type is deduced without a reference, so the caller gets a copy of the font and
    // can read it after the temporary objects are gone.
    auto font = [&](const char* name) {
        return *Designer("frmControls").VBControls().Item(name)->Properties().Item("Font")->Object();
    };
    EXPECT_EQ(font("lblFirst").Name, "Arial") << "the name is set before the size is refused";
    EXPECT_EQ(font("lblFirst").Size, 12);
    EXPECT_EQ(font("lblSecond").Name, "Tahoma");

    w->cboProps.UserChoose("Caption");
    EXPECT_FALSE(w->txtFontSize.Enabled());
    EXPECT_FALSE(w->cboFontStyle.Enabled());
    EXPECT_EQ(w->cboFontStyle.Text(), "Regular");
}

TEST_F(MassPropertyUpdater, ApplyToProjectWarnsOfAReadOnlyDesignerAndUpdatesTheOthers) {
    // The file is locked before the window opens, so the updater meets a read-only designer in the
    // middle of a project-wide run and has to carry on past it.
    MakeReadOnly("frmLocked.frm");
    frmMassPropertyUpdater* w = Launch();
    ASSERT_NE(w, nullptr);
    w->chkApplyProject.UserClick();
    Update(*w, "Tag", "checked");
    EXPECT_EQ(Prompts(), std::vector<std::string>{editingtest::ReadOnlyText("frmLocked")});
    // Read before the save, so that the later comparison shows whether saving the project touched
    // the locked file.
    const std::string locked = FileBytes("frmLocked.frm");
    project->Save();
    golden::Expect("formtools", FileBytes("frmControls.frm"), "mpu-frmControls.frm");
    golden::Expect("formtools", FileBytes("frmOther.frm"), "mpu-frmOther.frm");
    EXPECT_EQ(FileBytes("frmLocked.frm"), locked);
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(MassPropertyUpdater, ItsWindowMatchesItsFixtureAndKeepsItsHeight) {
    frmMassPropertyUpdater* w = Launch();
    ASSERT_NE(w, nullptr);
    // The window is put at a fixed size first, because the rendering is compared with a stored
    // text and must not depend on where or how large it opened.
    w->Move(0, 0, 3840, 2820);
    golden::Expect("formtools", w->Render(), "frmMassPropertyUpdater.txt");
    // The height springs back to 2820 while the width is accepted. The frame follows at 195 less
    // than the window, 5805, and the Close button sits 1230 from the right edge, at 4770.
    w->Move(0, 0, 6000, 5000);
    EXPECT_EQ(w->Height(), 2820);
    EXPECT_EQ(w->fraProperties.Width(), 6000 - 195);
    EXPECT_EQ(w->cmdClose.Left(), 6000 - 1230);
    // Below the minimum the width is raised to 3840.
    w->Move(0, 0, 1000, 1000);
    EXPECT_EQ(w->Width(), 3840);
    w->cmdClose.UserClick();
    EXPECT_FALSE(w->IsLoaded());
}

}  // namespace
}  // namespace formtools_test
