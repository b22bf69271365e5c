// The Procedure Builder dialog and its generator: the dialog as designed, Apply's refusals in their order,
// OK and a read-only module, and the procedure it writes.
#include <functional>

#include "BuildersFixture.h"
#include "builders/frmProcedureBuilder.h"
#include "host/ToolEntryPoints.h"

namespace builderstest {
namespace {

class ProcedureBuilder : public BuildersTest {
protected:
    // Opens the dialog through the host, on clsOrder and without a selected name unless told
    // otherwise. The reference is to the builder's current instance, so a test that closes the
    // tool must call Open again instead of keeping the old reference.
    frmProcedureBuilder& Open(std::string_view component = "clsOrder", std::string selected = "") {
        Select(component);
        host::tools::Launch launch{vbe, std::move(selected), nullptr, {}};
        host::tools::Run("frmProcedureBuilder", launch);
        return *builders::ProcedureBuilder();
    }
};

TEST_F(ProcedureBuilder, DialogAsDesignedWithTheBuiltInDefaults) {
    frmProcedureBuilder& d = Open();
    ExpectBuildersGolden(d.Render(), "frmProcedureBuilder.txt");
    EXPECT_TRUE(d.Visible());
    // The same five fixed kinds that AddErrorHandlers lists when no custom handler is stored.
    EXPECT_EQ(d.cboErrors.ListCount(), 5);
    EXPECT_EQ(d.cboScope.Text(), "Private");
    EXPECT_FALSE(d.cboReturns.Enabled());
    EXPECT_FALSE(d.cmdApply.Enabled());
}

TEST_F(ProcedureBuilder, ApplyRefusesInOrderWithItsTexts) {
    // One refusal: fill spoils a form that would otherwise be accepted, message is the single text
    // expected, and focus is the name of the control that must be active afterwards so the user
    // can correct the entry.
    struct Case {
        const char* name;
        std::function<void(frmProcedureBuilder&)> fill;
        const char* message;
        const char* focus;
    };
    // Fills one parameter row. Rows count from 1 as in the control names, hence r - 1 for the
    // arrays; r must be 1 to 3.
    auto row = [](frmProcedureBuilder& d, int r, const char* name, const char* type) {
        forms::TextBox* names[] = {&d.txtParaName1, &d.txtParaName2, &d.txtParaName3};
        forms::ComboBox* types[] = {&d.cboPara1, &d.cboPara2, &d.cboPara3};
        names[r - 1]->SetText(name);
        types[r - 1]->SetText(type);
    };
    // Each case keeps the rows above the faulty one valid, because Apply stops at the first
    // refusal: the row 3 cases fill rows 1 and 2 with Long so that the check gets as far as row 3.
    // The optional case follows the rule of the language that every parameter after an Optional
    // one must be Optional too. The last two cases show that a name is compared without regard to
    // case and after its blanks are trimmed, and that both procedures and properties count as
    // taken.
    const Case cases[] = {
        {"digit first", [](auto& d) { d.txtName.SetText("1st"); }, "Invalid Name!", "txtName"},
        {"reserved word", [](auto& d) { d.txtName.SetText("Loop"); }, "Invalid Name!", "txtName"},
        {"pasted punctuation", [](auto& d) { d.txtName.SetText("Get-Total"); }, "Invalid Name!", "txtName"},
        {"row 1 without type", [&](auto& d) { row(d, 1, "count", ""); }, "You need to specify the type for parameter1!", "cboPara1"},
        {"row 1 bad type", [&](auto& d) { row(d, 1, "count", "9x"); }, "Invalid type for parameter 1!", "cboPara1"},
        {"row 1 bad name", [&](auto& d) { row(d, 1, "co unt", "Long"); }, "Invalid name for parameter 1!", "txtParaName1"},
        {"row 2 without type", [&](auto& d) { row(d, 1, "a", "Long"); row(d, 2, "b", " "); },
         "You need to specify the type for parameter2!", "cboPara2"},
        {"row 2 reserved type", [&](auto& d) { row(d, 1, "a", "Long"); row(d, 2, "b", "Set"); },
         "Invalid type for parameter 2!", "cboPara2"},
        {"row 3 without type", [&](auto& d) { row(d, 1, "a", "Long"); row(d, 2, "b", "Long"); row(d, 3, "c", ""); },
         "You need to specify the type for parameter3!", "cboPara3"},
        {"row 3 bad type", [&](auto& d) { row(d, 1, "a", "Long"); row(d, 2, "b", "Long"); row(d, 3, "c", "A..B"); },
         "Invalid type for parameter 3!", "cboPara3"},
        {"required after optional",
         [&](auto& d) { row(d, 1, "a", "Long"); d.chkPara1Opt.SetValue(1); row(d, 2, "b", "Long"); },
         "Parameter 2 must be Optional, as the parameter above it is.", "chkPara2Opt"},
        {"function without type", [](auto& d) { d.cboType.SetListIndex(1); d.cboReturns.SetText(""); },
         "You need to specify the type for the function!", "cboReturns"},
        {"function bad type", [](auto& d) { d.cboType.SetListIndex(1); d.cboReturns.SetText("3D"); },
         "Invalid function return type!", "cboReturns"},
        {"sub of that name", [](auto& d) { d.txtName.SetText("clear"); }, "Procedure name already used!", "txtName"},
        {"property of that name", [](auto& d) { d.txtName.SetText(" total"); }, "Procedure name already used!", "txtName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shown boxes pile up across the loop; without this the second case would also see the
        // first case's message.
        forms::ClearShownBoxes();
        frmProcedureBuilder& d = Open();
        // A valid, unused name goes in first, and fill may then replace it. The other order would
        // wipe out the cases that test the name.
        d.txtName.SetText("Recalculate");
        c.fill(d);
        const std::string before = Text(Module("clsOrder"));
        d.cmdApply_Click();
        // The comparison is with a list of exactly one text, so a second message after the first
        // refusal also fails.
        EXPECT_EQ(Prompts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(d.ApplyFailed());
        // Stops here when nothing has the focus, since the next line dereferences the pointer.
        ASSERT_NE(d.ActiveControl(), nullptr);
        EXPECT_EQ(d.ActiveControl()->Name(), c.focus);
        EXPECT_EQ(Text(Module("clsOrder")), before);
        // Closes the tool so that the next case starts from a new dialog and not from this one's
        // leftover fields.
        host::tools::Close("frmProcedureBuilder");
    }
}

TEST_F(ProcedureBuilder, NormalisedNameIsCheckedAgainstTheModule) {
    // The existing name differs from the typed one in its blanks, underscore and case. " get
    // total" is first turned into its final form with an underscore, and only then compared,
    // ignoring case, with Get_total. Comparing the raw text would miss the clash.
    Module("clsOrder").InsertLines(Module("clsOrder").CountOfLines() + 1, "Private Sub Get_total()\r\nEnd Sub");
    frmProcedureBuilder& d = Open();
    d.txtName.SetText(" get total");
    d.cmdApply_Click();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Procedure name already used!"});
}

TEST_F(ProcedureBuilder, OkWithoutANameAsksForOneTitledProcedureBuilder) {
    frmProcedureBuilder& d = Open();
    d.cmdOK_Click();
    // Exactly one box: the missing name must not set off a second message from the checks behind
    // OK.
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Prompt, "Enter a procedure name!");
    EXPECT_EQ(forms::ShownMessageBoxes()[0].Title, "Procedure Builder");
    EXPECT_TRUE(d.Visible());
}

TEST_F(ProcedureBuilder, ReadOnlyModuleKeepsTheModuleAndTheFields) {
    frmProcedureBuilder& d = Open();
    // The mark is set after the dialog is open, so the refusal has to come from a check made at
    // the moment of writing, not at launch.
    Component("clsOrder").SetReadOnlyMark(true);
    d.txtName.SetText("Recalculate");
    d.txtDesc.SetText("sums up");
    const std::string before = Text(Module("clsOrder"));
    d.cmdOK_Click();
    EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("clsOrder")});
    EXPECT_EQ(Text(Module("clsOrder")), before);
    // A refused write keeps what the user typed so that it can be tried again; a successful one
    // empties the fields, as the Function test below checks for txtName.
    EXPECT_EQ(d.txtName.Text(), "Recalculate");
    EXPECT_EQ(d.txtDesc.Text(), "sums up");
    EXPECT_TRUE(d.ApplyFailed());
    EXPECT_TRUE(d.Visible());
}

TEST_F(ProcedureBuilder, FunctionWithShowInAStandardModule) {
    frmProcedureBuilder& d = Open("modShop");
    d.cboScope.SetListIndex(1);
    // Position 1 is Function. It is chosen before the return type because cboReturns is disabled
    // under the default type.
    d.cboType.SetListIndex(1);
    d.cboReturns.SetText("Currency");
    d.txtName.SetText("get total");
    d.txtDesc.SetText("the value of the stock");
    d.txtParaName1.SetText("count");
    d.cboPara1.SetText("Long");
    d.txtParaName2.SetText("items()");
    d.txtParaName2.UserType("{END}");
    d.cboPara2.SetText("String");
    d.chkPara2Opt.SetValue(1);
    d.cboErrors.SetListIndex(1);
    d.cmdOK_Click();
    EXPECT_TRUE(Prompts().empty());
    EXPECT_FALSE(d.Visible());
    ExpectBuildersGolden(Text(Module("modShop")), "procedure_function_show.bas");
    // After a successful OK the form is hidden and its name field is empty, ready for the next
    // use.
    EXPECT_EQ(d.txtName.Text(), "");
}

// One empty line between the module's last code and the new procedure; below its End line the module
// keeps its own trailing empty lines less that one, and the generator adds one: so a module that ended
// in code or in one empty line ends in one, one that ended in three ends in three.
TEST_F(ProcedureBuilder, TheNewProcedureKeepsTheEmptyLinesAtTheModulesEnd) {
    struct Case {
        long trailing;  // empty lines at the module's end before
        long after;     // empty lines after the new End line
    };
    // Traced for 2: one empty line becomes the separator above the procedure, one is left below
    // it, and the generator adds one, which makes 2. For 0 there is nothing to reuse, so the
    // separator is new and only the added line stands below.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.trailing);
        vbide::CodeModule& m = Module("modShop");
        while (m.CountOfLines() > 0 && vb::Trim(m.Lines(m.CountOfLines(), 1)).empty()) m.DeleteLines(m.CountOfLines());
        // The module now ends in code, and this is its last line. The positions checked later and
        // the clean-up at the end of the round are counted from here.
        const long code = m.CountOfLines();
        for (long i = 0; i < c.trailing; ++i) m.InsertLines(m.CountOfLines() + 1, "");
        frmProcedureBuilder& d = Open("modShop");
        d.txtName.SetText("Added" + std::to_string(c.trailing));
        d.cmdApply_Click();
        ASSERT_FALSE(d.ApplyFailed());
        // The separator is exactly one line: the first line after the old code is empty and the
        // second is not.
        EXPECT_EQ(m.Lines(code + 1, 1), "");
        EXPECT_NE(m.Lines(code + 2, 1), "");  // the header's first line or the title
        // Walks back over the empty lines to the last line with text, which must be the new End
        // line; the distance from there to the module's end is the number under test.
        long end = m.CountOfLines();
        while (vb::Trim(m.Lines(end, 1)).empty()) --end;
        EXPECT_EQ(vb::Trim(m.Lines(end, 1)), "End Sub");
        EXPECT_EQ(m.CountOfLines() - end, c.after);
        host::tools::Close("frmProcedureBuilder");
        // Removes everything written after the old code, so the next round starts from the same
        // module.
        m.DeleteLines(code + 1, m.CountOfLines() - code);
    }
}

TEST_F(ProcedureBuilder, NarrowBorderLeavesTheDescriptionOnOneLine) {
    // The value is smaller than the 15 characters of the label "Description  : " alone, so there
    // is no room left to wrap in. The text must then stay whole on one line instead of being cut
    // or making Apply fail.
    vb::SaveSetting(globals::AppName, "Options", "CoNu11", "10");
    frmProcedureBuilder& d = Open();
    d.txtName.SetText("Recalculate");
    d.txtDesc.SetText(std::string(40, 'x'));
    d.cmdApply_Click();
    EXPECT_FALSE(d.ApplyFailed());
    // Builds the expected text of one capital X and 39 small ones: the generator capitalises the
    // first letter of a description and leaves the rest.
    EXPECT_NE(Text(Module("clsOrder")).find("Description  : " + std::string(40, 'X').replace(1, 39, 39, 'x')),
              std::string::npos);
}

}  // namespace
}  // namespace builderstest
