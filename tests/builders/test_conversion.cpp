// The conversions the Property Builder tries on a name selected in the code window.
#include "BuildersFixture.h"
#include "builders/frmPropertyBuilder.h"
#include "host/ToolEntryPoints.h"

namespace builderstest {
namespace {

// Fixture for these tests. Each one queues the user's answers first and launches afterwards,
// because the prompts come up while the launch runs and take the answers in the order they were
// queued.
class Conversion : public BuildersTest {
protected:
    // Selects the component, runs the tool by its registered name as the host would, and returns
    // the builder found afterwards. The reference is usable even when the conversion succeeded and
    // the dialog stayed hidden, so tests can check Visible() in both outcomes.
    frmPropertyBuilder& Launch(std::string_view component, std::string selected) {
        Select(component);
        host::tools::Launch launch{vbe, std::move(selected), nullptr, {}};
        host::tools::Run("frmPropertyBuilder", launch);
        return *builders::PropertyBuilder();
    }
};

TEST_F(Conversion, ModuleVariableBecomesAPropertyOnItWithoutTheDialog) {
    user.AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbYes);
    frmPropertyBuilder& d = Launch("modShop", "mstrName");
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Convert to property?", "Make it public?"}));
    ExpectBuildersGolden(Text(Module("modShop")), "conversion_property.bas");
}

TEST_F(Conversion, PropertyUsesTheDeclaredVariableWhateverItsPrefix) {
    user.AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbNo);
    Launch("modShop", "mintCount");
    const std::string text = Text(Module("modShop"));
    EXPECT_NE(text.find("Count= mintCount"), std::string::npos) << text;
    EXPECT_NE(text.find("mintCount = NewValue"), std::string::npos) << text;
    // mlngCount is what TagVariable makes of a Long property called Count. Finding it would mean
    // the generator made up a member instead of using the declared mintCount.
    EXPECT_EQ(text.find("mlngCount"), std::string::npos) << text;
}

TEST_F(Conversion, NoAnswerOpensTheDialogWithTheName) {
    user.AnswerMsgBox(forms::vbNo);
    // The blanks around the name stand for a loose selection in the code window; the dialog has to
    // show it trimmed.
    frmPropertyBuilder& d = Launch("modShop", " mstrName ");
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.txtName.Text(), "mstrName");
    ExpectBuildersGolden(d.Render(), "frmPropertyBuilder.txt");
}

TEST_F(Conversion, UpperCaseNameBecomesAConstantBelowTheDeclarations) {
    user.AnswerMsgBox(forms::vbYes).AnswerInputBox("25");
    frmPropertyBuilder& d = Launch("clsOrder", "MAX_ROWS");
    EXPECT_FALSE(d.Visible());
    auto& m = Module("clsOrder");
    // The last declaration line is read after the launch, so the count already includes the new
    // constant.
    EXPECT_EQ(m.Lines(m.CountOfDeclarationLines(), 1), "Private Const MAX_ROWS = 25");
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Convert to Constant?"});
    ASSERT_EQ(forms::ShownInputBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownInputBoxes()[0].Title, "Value for constant - MAX_ROWS");
}

TEST_F(Conversion, QuotedValueHasItsQuotesDoubledAndCancelWritesNothing) {
    // 25 is written bare, but text is put in quotes and each quote inside it is doubled: say "hi"
    // becomes "say ""hi""". In this standard module a second Yes answers a further question and
    // the constant becomes Public; the class module asks just one.
    user.AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbYes).AnswerInputBox("say \"hi\"");
    Launch("modShop", "GREETING");
    EXPECT_NE(Text(Module("modShop")).find("Public Const GREETING = \"say \"\"hi\"\"\""), std::string::npos);

    const std::string before = Text(Module("clsOrder"));
    // Yes to the conversion and then a cancelled value must leave the module as it was and fall
    // back to the dialog.
    user.AnswerMsgBox(forms::vbYes).CancelInputBox();
    frmPropertyBuilder& d = Launch("clsOrder", "MAX_ROWS");
    EXPECT_EQ(Text(Module("clsOrder")), before);
    EXPECT_TRUE(d.Visible());
}

}  // namespace
}  // namespace builderstest
