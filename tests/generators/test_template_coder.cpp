// The Template Coder: a control's event procedures copied to other controls of its class.
#include "GeneratorsFixture.h"
#include "generators/frmTemplateCoder.h"
#include "platform/vbide/project/VBProject.h"

namespace generatorstest {
namespace {

// Copies event procedures from one control of a form to others and checks what the Template Coder
// offers and what it writes. SetUp opens a private copy of the fixture project and selects its
// form before the dialog loads. Copy then follows the order the dialog needs: the template
// control, which fills both lists, then the ticks, then the generation. TearDown lets go of the
// dialog and the component before the base fixture, and deletes the folder last.
class TemplateCoder : public GeneratorsTest {
protected:
    void SetUp() override {
        GeneratorsTest::SetUp();
        templates = CopyOfFixture("generators/Tpl", "qp-template-coder");
        auto opened = vbe->VBProjects()->AddFromFile((templates / "Tpl.vbp").string());
        component = opened->VBComponents()->Item("frmTemplate");
        // The dialog is given only the environment, so the selected component is what tells it
        // which form to work on. The selection therefore has to come before Load.
        vbe->SetSelectedVBComponent(component);
        dialog.vbInstance = vbe;
        dialog.Show(forms::vbModeless);
        dialog.Load();
    }
    void TearDown() override {
        dialog.Release();
        component.reset();
        GeneratorsTest::TearDown();
        std::error_code ec;
        // With the error code a folder that can't be deleted doesn't throw out of TearDown.
        fs::remove_all(templates, ec);
    }
    vbide::CodeModule& Code() { return *component->CodeModule(); }
    static std::vector<std::string> Names(const forms::ListView& list) {
        std::vector<std::string> out;
        for (const auto& item : list.Items()) out.push_back(item->Text());
        return out;
    }
    // Chooses the template, ticks the procedures and receivers, and generates.
    void Copy(std::string_view from, const std::vector<std::string>& procedures, const std::vector<std::string>& to) {
        const long index = dialog.cboTemplateControl.FindItem(from);
        // A failed ASSERT leaves only this method; the test that called it goes on with its next
        // line.
        ASSERT_GE(index, 0) << from;
        // Comes before the ticks, since the choice fills the two lists whose items are ticked by
        // name.
        dialog.cboTemplateControl.SetListIndex(index);
        for (const auto& p : procedures) dialog.lvwTemplateProcedures.UserCheck(p, true);
        for (const auto& r : to) dialog.lvwControls.UserCheck(r, true);
        ASSERT_TRUE(dialog.cmdGenerateCode.Enabled());
        dialog.cmdGenerateCode_Click();
    }

    fs::path templates;
    std::shared_ptr<vbide::VBComponent> component;
    frmTemplateCoder dialog;
};

TEST_F(TemplateCoder, CopiesTheTemplateProcedureUnderTheReceiversName) {
    std::vector<std::string> offered;
    // The names come sorted without regard to case, with the underscore before the letters:
    // cmd_OK, cmdNo, cmdOK. cmdCancel and mnuSave are not offered as templates, though both turn
    // up below as receivers.
    for (long i = 0; i < dialog.cboTemplateControl.ListCount(); ++i) offered.push_back(dialog.cboTemplateControl.List(i));
    // control arrays are never offered, menu items are
    EXPECT_EQ(offered, (std::vector<std::string>{"cmd_OK", "cmdNo", "cmdOK", "mnuOpen", "Text1"}));
    dialog.cboTemplateControl.SetListIndex(dialog.cboTemplateControl.FindItem("cmdOK"));
    ExpectGeneratorsGolden(dialog.Render(), "frmTemplateCoder.txt");
    EXPECT_EQ(Names(dialog.lvwTemplateProcedures), (std::vector<std::string>{"cmdOK_Click", "cmdOK_GotFocus"}));
    // The template itself is left out of its own receivers.
    EXPECT_EQ(Names(dialog.lvwControls), (std::vector<std::string>{"cmdCancel", "cmd_OK", "cmdNo"}));

    Copy("cmdOK", {"cmdOK_Click"}, {"cmdCancel"});
    ExpectGeneratorsGolden(Text(Code()), "frmTemplate_cmdCancel.code.txt");
    // Generating clears the ticks in both lists, which turns the button off; another run needs new
    // choices.
    for (const forms::ListView* list : {&dialog.lvwTemplateProcedures, &dialog.lvwControls})
        for (const auto& item : list->Items()) EXPECT_FALSE(item->Checked()) << item->Text();
    EXPECT_FALSE(dialog.cmdGenerateCode.Enabled());
    EXPECT_TRUE(Prompts().empty());

    dialog.cboTemplateControl.SetListIndex(dialog.cboTemplateControl.FindItem("mnuOpen"));
    EXPECT_EQ(Names(dialog.lvwControls), (std::vector<std::string>{"mnuSave"}));
}

TEST_F(TemplateCoder, ReplacesWholeNamesOnlyAndKeepsExistingReceivers) {
    struct Case {
        const char* from;
        const char* procedure;
        std::vector<std::string> to;
        std::vector<std::string> lines;  // expected in the module afterwards
    };
    // Text1 must not match inside Text10, or the copy would say Text20. cmd_OK has an underscore
    // of its own, so cutting cmd_OK_Click at the first one would give cmdNo_OK_Click. cmdNo
    // already has a Click procedure, which stays Public as it was, while cmdCancel gets a new one.
    const std::vector<Case> cases = {
        {"Text1", "Text1_Change", {"Text2"},
         {"Private Sub Text2_Change()", "    Text10.Text = Text2.Text ' Text2 drives Text10"}},
        {"cmd_OK", "cmd_OK_Click", {"cmdNo", "cmdCancel"},
         {"Private Sub cmdCancel_Click()", "    cmdCancel.Caption = \"Done\"", "Public Sub cmdNo_Click()"}},
    };
    // Both cases write to the same module, so the checks after the loop cover the result of the
    // two together.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Copy(c.from, {c.procedure}, c.to);
        const std::string text = Text(Code());
        for (const auto& line : c.lines) EXPECT_NE(text.find(line + "\r\n"), std::string::npos) << line << "\n" << text;
    }
    const std::string text = Text(Code());
    EXPECT_EQ(text.find("Text20"), std::string::npos);
    EXPECT_EQ(text.find("cmdNo_OK"), std::string::npos);
    EXPECT_EQ(text.find("Sub cmdNo_Click"), text.rfind("Sub cmdNo_Click"));
    // One prompt in all: the existing cmdNo_Click is named, and the copies that were written say
    // nothing.
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"These events already exist and were not altered - \r\n\r\ncmdNo_Click\r\n\r\n"}));
}

TEST_F(TemplateCoder, LoadAgainForgetsTheEarlierTemplate) {
    dialog.cboTemplateControl.SetListIndex(dialog.cboTemplateControl.FindItem("cmdOK"));
    dialog.lvwTemplateProcedures.UserCheck("cmdOK_Click", true);
    dialog.lvwControls.UserCheck("cmdNo", true);
    // Makes sure there is a complete choice to forget; without it the checks after Load would pass
    // on a form that was empty anyway.
    ASSERT_TRUE(dialog.cmdGenerateCode.Enabled());
    dialog.Load();
    EXPECT_EQ(dialog.lvwTemplateProcedures.Items().Count(), 0);
    EXPECT_EQ(dialog.lvwControls.Items().Count(), 0);
    EXPECT_FALSE(dialog.cmdGenerateCode.Enabled());
    // An index of -1 means that no template is chosen.
    EXPECT_EQ(dialog.cboTemplateControl.ListIndex(), -1);
}

}  // namespace
}  // namespace generatorstest
