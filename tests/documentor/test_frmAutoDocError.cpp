// The documentor's error dialog: its boxes, the code switch, the log beside the project and its layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "DocumentorFixture.h"
#include "documentor/frmAutoDocError.h"
#include "platform/forms/User.h"
#include "support/Connected.h"

namespace {

// The fixture's dialog and the direct calls to ShowAutoDocError share this error. The box and log
// tests expect its three fields word for word, so a change here must be made there too.
vb::Error SampleError() {
    vb::Error e;
    e.Number = 9;
    e.Source = "QorvexPlim.modAutoDocumentor.GetEnums";
    e.Description = "Subscript out of range";
    return e;
}

class AutoDocError : public ::testing::Test {
protected:
    // The project is opened from a temporary copy because the log is written beside it. The
    // process id in the folder name keeps parallel runs apart, and leftovers are removed first
    // because a plain copy fails on files that already exist.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("qp_autodocerror_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::copy(doctest::FixturePath("Stats"), folder);
        vbe = vbide::VBE::Create();
        vbe->Open((folder / "Stats.vbp").string());
        connected.emplace(vbe);
        dialog.Error = SampleError();
        // The arguments are the procedure's code, the module's code, the line number and the
        // parameters. The dialog starts on the module's code.
        dialog.ErrorData("Sub A()\r\nEnd Sub", "Option Explicit\r\nSub A()\r\nEnd Sub", "3", "strName - A");
        dialog.Show(forms::vbModeless);
    }
    void TearDown() override {
        connected.reset();
        std::filesystem::remove_all(folder);
    }
    // Binary mode keeps the \r\n pairs for comparison. A missing log reads as an empty string.
    std::string Log() {
        std::ifstream in(folder / "AutoDocumentorError.log", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path folder;
    std::shared_ptr<vbide::VBE> vbe;
    std::optional<testsupport::Connected> connected;
    forms::ScriptedUser user;
    // Members are destroyed in reverse order, so the dialog goes first, then the scope, and last
    // the user that the scope refers to.
    forms::UserScope scope{user};
    frmAutoDocError dialog;
};

TEST_F(AutoDocError, BoxesFilledFromTheErrorAndTheData) {
    EXPECT_EQ(dialog.txtErrorNo.Text(), "9");
    EXPECT_EQ(dialog.txtSource.Text(), "QorvexPlim.modAutoDocumentor.GetEnums");
    EXPECT_EQ(dialog.txtDescription.Text(), "Subscript out of range");
    EXPECT_EQ(dialog.txtLineNumber.Text(), "3");
    EXPECT_EQ(dialog.txtParameters.Text(), "strName - A");
    EXPECT_EQ(dialog.txtCode.Text(), "Option Explicit\r\nSub A()\r\nEnd Sub");
}

TEST_F(AutoDocError, CodeSwitchChoosesModuleOrProcedureCode) {
    dialog.chkCodeType.UserClick();
    EXPECT_EQ(dialog.txtCode.Text(), "Sub A()\r\nEnd Sub");
    dialog.chkCodeType.UserClick();
    EXPECT_EQ(dialog.txtCode.Text(), "Option Explicit\r\nSub A()\r\nEnd Sub");
}

// Six fields, each followed by an empty line, make twelve lines. "Code - " is the thirteenth and
// the code text, itself three lines here, counts as the fourteenth.
TEST_F(AutoDocError, LogHasFourteenLinesAndASecondPressReplacesIt) {
    dialog.cmdLog.UserClick();
    EXPECT_EQ(Log(),
              "Error Number - 9\r\n\r\nSource - QorvexPlim.modAutoDocumentor.GetEnums\r\n\r\nLine Number - 3\r\n\r\n"
              "Parameters - strName - A\r\n\r\nDescription - Subscript out of range\r\n\r\nModule? - True\r\n\r\n"
              "Code - \r\nOption Explicit\r\nSub A()\r\nEnd Sub\r\n");
    dialog.chkCodeType.UserClick();
    dialog.cmdLog.UserClick();
    const std::string second = Log();
    EXPECT_NE(second.find("Module? - False\r\n\r\nCode - \r\nSub A()\r\nEnd Sub\r\n"), std::string::npos);
    EXPECT_EQ(second.find("Option Explicit"), std::string::npos);
}

TEST_F(AutoDocError, NeverSavedProjectSaysSoAndWritesNothing) {
    auto fresh = vbide::VBE::Create();
    fresh->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    // This connection replaces the fixture's one for the rest of the test and ends before
    // TearDown. The answer below is queued before the click because the box appears during it.
    const testsupport::Connected unsaved(fresh);
    user.AnswerMsgBox(forms::vbOK);
    dialog.cmdLog.UserClick();
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_NE(user.Boxes()[0].Prompt.find("has not been saved"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "AutoDocumentorError.log"));
}

// 3000 by 3000 is below both minimums, so the form grows to 6690 by 7335. The controls follow the
// corrected size: the code box is 5265 wide and the close button stands at 5340.
TEST_F(AutoDocError, MinimumSizeAndCodeBoxHeight) {
    dialog.Move(0, 0, 3000, 3000);
    EXPECT_EQ(dialog.Width(), 6690);
    EXPECT_EQ(dialog.Height(), 7335);
    EXPECT_EQ(dialog.txtCode.Height(), 3535);
    EXPECT_EQ(dialog.txtCode.Width(), 6690 - 1425);
    EXPECT_EQ(dialog.cmdClose.Left(), 6690 - 1350);
}

// One click is queued for each report. If a report showed no dialog, a click would be left over
// and the user would not be exhausted.
TEST_F(AutoDocError, ShownForEachReportAndClosedByClose) {
    user.OnForm("frmAutoDocError").Click("cmdClose");
    user.OnForm("frmAutoDocError").Click("cmdClose");
    ShowAutoDocError(SampleError(), codereaders::DocumentorErrorData{"", "x", "1", ""});
    ShowAutoDocError(SampleError(), codereaders::DocumentorErrorData{"", "y", "2", ""});
    EXPECT_TRUE(user.Exhausted());
}

}  // namespace
