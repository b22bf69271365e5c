/*
 * Checks the path of an error from where it is raised to the window that shows it. The fixture
 * installs the error form as the global reporter, and a scripted user notes what each form shows,
 * marks it and closes it. Errors raised while writing to a code module take a separate route,
 * which turns one error number into a plain warning. The remaining tests need no reporter and
 * check the form's designed controls and its layout at two sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/User.h"
#include "platform/vb/Error.h"
#include "shared/frmVBError.h"

namespace {

// The texts of one error form, copied while it was open. freshForm is true when the form had no
// tag yet, so a form shown a second time would give false.
struct ShownError {
    std::string number, source, description;
    bool freshForm = false;
};

// Installs the error form as the reporter and closes every error form the way a person would,
// noting what it showed.
class ErrorFormSession : public ::testing::Test {
protected:
    void SetUp() override {
        InstallErrorForm();
        forms::ClearShownBoxes();
    }
    // The reporter is global, so it is removed to keep later tests from opening error forms.
    void TearDown() override { vb::SetReporter(nullptr); }

    // Queues the handling of one form. A test needs one call for each form it expects, and an
    // extra call to catch a form that should not appear.
    void ExpectErrorForm() {
        user_.OnForm("frmVBError")
            .Call([this](forms::Form& f) {
                auto& form = static_cast<frmVBError&>(f);
                shown_.push_back({form.txtErrorNo.Text(), form.txtSource.Text(), form.txtDescription.Text(),
                                  form.Tag().empty()});
                // Marks the form after its tag was read, so a reused form would be recognised at
                // the next report.
                form.SetTag("seen");
            })
            .Click("cmdClose");
    }

    forms::ScriptedUser user_;
    forms::UserScope scope_{user_};
    std::vector<ShownError> shown_;
};

// Adds its own name to the error's path and lets the error go on to the caller.
void Find_Procedure_Name() {
    vb::PassedOn("modVBIDEFunctions", "Find_Procedure_Name", [] { vb::Raise(91); });
}

// The end of the path: adds its own name too, but shows the error instead of letting it out.
void Add_Procedure_Header() {
    vb::Reported("modVBIDEFunctions", "Add_Procedure_Header", [] { Find_Procedure_Name(); });
}

TEST_F(ErrorFormSession, AnErrorPassedOnShowsOneFormWithTheWholePath) {
    ExpectErrorForm();
    ExpectErrorForm();  // a second form would take this one
    Add_Procedure_Header();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].number, "91");
    // Built from the inside out: the project name, then the procedure that raised error 91 and
    // passed it on, then the one that reported it.
    EXPECT_EQ(shown_[0].source, "QorvexPlim.modVBIDEFunctions.Find_Procedure_Name.modVBIDEFunctions.Add_Procedure_Header");
    EXPECT_EQ(shown_[0].description, vb::StandardDescription(91));
}

// Two reports in a row must both find an untagged form. The second also shows that number 0 and an
// empty description are displayed as they are, with no standard text put in.
TEST_F(ErrorFormSession, EveryReportGetsAFreshForm) {
    ExpectErrorForm();
    ExpectErrorForm();
    vb::ReportError(vb::Error(5, "QorvexPlim.frmAbout.cmdSysInfo_Click", "first"));
    vb::ReportError(vb::Error(0, "QorvexPlim.modGeneral.GetLeftAndTop", ""));
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_TRUE(shown_[0].freshForm);
    EXPECT_TRUE(shown_[1].freshForm);
    EXPECT_EQ(shown_[1].number, "0");
    EXPECT_EQ(shown_[1].source, "QorvexPlim.modGeneral.GetLeftAndTop");
    EXPECT_EQ(shown_[1].description, "");
}

// The first script raises a second report from inside the open form. It notes the outer error
// before doing so, which fixes the order in the list, and the script queued next closes the inner
// form.
TEST_F(ErrorFormSession, AReportWhileAFormIsShownGetsItsOwnForm) {
    user_.OnForm("frmVBError")
        .Call([this](forms::Form& f) {
            shown_.push_back({"", static_cast<frmVBError&>(f).txtSource.Text(), "", false});
            vb::ReportError(vb::Error(6, "QorvexPlim.inner", "while showing"));
        })
        .Click("cmdClose");
    ExpectErrorForm();
    vb::ReportError(vb::Error(5, "QorvexPlim.outer", "first"));
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].source, "QorvexPlim.outer");
    EXPECT_EQ(shown_[1].source, "QorvexPlim.inner");
    EXPECT_TRUE(shown_[1].freshForm);
}

TEST_F(ErrorFormSession, AReadOnlyModuleGetsTheWarningAndNoErrorForm) {
    // No form is expected; the script is there so that a wrongly opened one would be noted and
    // make the list non-empty.
    ExpectErrorForm();
    ReportedModuleWrite("modVBIDEFunctions", "Add_Procedure_Header", "Module1", [] { vb::Raise(40198); });
    EXPECT_TRUE(shown_.empty());
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    const auto& box = forms::ShownMessageBoxes()[0];
    EXPECT_EQ(box.Prompt, "Either the file Module1 is readonly or it's checked in within Source Code control.");
    EXPECT_EQ(box.Icon(), forms::vbExclamation);
    EXPECT_EQ(box.ButtonSet(), forms::vbOKOnly);
}

// The counterpart for code that must not show anything itself: the same sentence travels as the
// description of error 40198. Returning normally would be a failure, hence the FAIL after the
// call.
TEST_F(ErrorFormSession, APreparingProcedureRaisesTheWarningTextToItsCaller) {
    try {
        RaiseModuleReadOnly("frmMain");
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 40198);
        EXPECT_EQ(e.Description, "Either the file frmMain is readonly or it's checked in within Source Code control.");
    }
}

// Only 40198 is turned into the warning; error 5 from the same wrapper goes to the error form with
// the procedure's path and shows no message box.
TEST_F(ErrorFormSession, OtherErrorsOfAModuleWriteAreReported) {
    ExpectErrorForm();
    ReportedModuleWrite("modVBIDEFunctions", "Add_Procedure_Header", "Module1", [] { vb::Raise(5); });
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].source, "QorvexPlim.modVBIDEFunctions.Add_Procedure_Header");
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
}

TEST(ErrorForm, HasItsDesignedControls) {
    frmVBError form;
    EXPECT_EQ(form.Caption(), "Application Error");
    EXPECT_EQ(form.lblUserMessage.Caption(), "The application has generated an error.");
    EXPECT_TRUE(form.txtErrorNo.Locked());
    EXPECT_TRUE(form.txtSource.MultiLine());
    EXPECT_TRUE(form.txtSource.Font().Bold);
    EXPECT_EQ(form.cmdClose.Caption(), "&Close");
    // Being both the default and the cancel button, Close answers to Enter as well as Esc.
    EXPECT_TRUE(form.cmdClose.Default());
    EXPECT_TRUE(form.cmdClose.Cancel());
    form.Release();
}

// The expected result for one requested size. The window's own size is part of it because the form
// may refuse to become that small.
struct Layout {
    long width, height;
    long sourceHeight, descriptionTop, descriptionHeight, closeTop, closeLeft, boxWidth;
};

class ErrorFormLayout : public ::testing::TestWithParam<std::pair<std::pair<long, long>, Layout>> {};

TEST_P(ErrorFormLayout, FollowsTheWindowSize) {
    frmVBError form;
    form.Show(forms::vbModeless);
    // The first case asks for 5000 by 3000 and ends at 6690 by 3885, the smallest size; the
    // second, 9000 by 5000, is kept as asked.
    form.Move(form.Left(), form.Top(), GetParam().first.first, GetParam().first.second);
    const Layout& want = GetParam().second;
    EXPECT_EQ(form.Width(), want.width);
    EXPECT_EQ(form.Height(), want.height);
    // At height 3885, 2000 is left after the fixed 1885: 0.409 of it gives 818 for the source box
    // and 0.609 gives 1218 for the description. At 5000, 3115 is left, giving 1274 and 1897 with
    // the fractions dropped.
    EXPECT_EQ(form.txtSource.Height(), want.sourceHeight);
    EXPECT_EQ(form.txtDescription.Top(), want.descriptionTop);
    EXPECT_EQ(form.txtDescription.Height(), want.descriptionHeight);
    // The button sits 50 below the description box: 1793 + 1218 + 50 = 3061. Its left edge stays
    // 1110 short of the window's width.
    EXPECT_EQ(form.cmdClose.Top(), want.closeTop);
    EXPECT_EQ(form.cmdClose.Left(), want.closeLeft);
    EXPECT_EQ(form.txtErrorNo.Width(), want.boxWidth);
    EXPECT_EQ(form.txtSource.Width(), want.boxWidth);
    EXPECT_EQ(form.txtDescription.Width(), want.boxWidth);
    EXPECT_EQ(form.lblSource.Top(), form.txtSource.Top() + 75);
    EXPECT_EQ(form.lblDesc.Top(), want.descriptionTop + 75);
    form.Release();
}

// Fixed space 540 + 315 + 60 + 970 = 1885; the rest is shared 0.409 : 0.609.
INSTANTIATE_TEST_SUITE_P(
    ErrorForm, ErrorFormLayout,
    ::testing::Values(std::pair{std::pair{5000L, 3000L}, Layout{6690, 3885, 818, 1793, 1218, 3061, 5580, 5265}},
                      std::pair{std::pair{9000L, 5000L}, Layout{9000, 5000, 1274, 2249, 1897, 4196, 7890, 7575}}));

}  // namespace
