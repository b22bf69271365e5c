// Custom error handler templates put into an event procedure that was just written.
#include "GeneratorsFixture.h"
#include "editing/modVBIDEFunctionsEdit.h"
#include "generators/modVBIDEFunctionsCustomErrors.h"

namespace generatorstest {
namespace {

// Runs Create_Custom_Error_For_Event on procedures that were appended to a module a moment before,
// then checks the module's text, the prompts and the reported errors. SetUp stores the LogIt
// template, AppendEvent writes a procedure and answers where its body starts, and Insert passes
// that range on. A line number holds only until the module changes, so a test handles one
// procedure before it appends the next.
class CustomErrorForEvent : public GeneratorsTest {
protected:
    void SetUp() override {
        GeneratorsTest::SetUp();
        StoreTemplate("LogIt", std::string(kLogIt) + "\r\nResume Next");
    }
    // Appends "Private Sub <control>_<event>" with the body lines and answers the body's first line.
    long AppendEvent(std::string_view component, std::string_view control, std::string_view event,
                     const std::vector<std::string>& body) {
        vbide::CodeModule& m = Module(component);
        // The event text brings its own parameter list: Command1 and Click() give "Private Sub
        // Command1_Click()".
        std::vector<std::string> lines{"", "Private Sub " + std::string(control) + "_" + std::string(event)};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.emplace_back("End Sub");
        const long first = m.CountOfLines() + 3;
        m.InsertLines(m.CountOfLines() + 1, modVBIDEFunctions::JoinCodeLines(lines));
        return first;
    }
    // The range includes both ends: a body of one line passes the same number twice, a body of two
    // lines passes first and first + 1.
    void Insert(std::string_view component, std::string_view control, std::string_view event, long first, long last,
                std::string_view handler) {
        auto module = Component(component).CodeModule();
        modVBIDEFunctions::Create_Custom_Error_For_Event(module, Component(component), event, control, first, last,
                                                         "Sub", handler, kUser);
    }
};

TEST_F(CustomErrorForEvent, ClickProcedureGetsTheLayoutAndKeepsTheProjectPlaceholder) {
    const long first = AppendEvent("frmCoder", "Command1", "Click()", {"    Beep", "    Unload Me"});
    Insert("frmCoder", "Command1", "Click()", first, first + 1, "LogIt");
    ExpectGeneratorsGolden(Text(Module("frmCoder")), "frmCoder_Command1_Click.code.txt");
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(CustomErrorForEvent, StandardModuleGetsTheConstantOnce) {
    long first = AppendEvent("modGen", "tmrPoll", "Timer()", {""});
    Insert("modGen", "tmrPoll", "Timer()", first, first, "LogIt");
    first = AppendEvent("modGen", "Text1", "KeyPress(KeyAscii As Integer)", {"    KeyAscii = 0"});
    Insert("modGen", "Text1", "KeyPress(KeyAscii As Integer)", first, first, "LogIt");
    const std::string text = Text(Module("modGen"));
    const std::string constant = "Private Const VB_MODULE_NAME = \".modGen\"";
    ASSERT_NE(text.find(constant), std::string::npos);
    // The first and the last match are at the same place only if the constant stands there once,
    // although two handlers were inserted.
    EXPECT_EQ(text.find(constant), text.rfind(constant));
    EXPECT_NE(text.find("LogError Err, vb_Module_Name & \".Text1_KeyPress(KeyAscii As Integer)\""), std::string::npos);
    EXPECT_NE(text.find("    KeyAscii = 0\r\nExit Sub\r\n \r\nerrHandler:\r\n \r\nLogError"), std::string::npos);
}

TEST_F(CustomErrorForEvent, NameIgnoresCaseAndAnEmptyTemplateIsInserted) {
    // An empty template still counts as found: the handler is written with a blank line where its
    // text would go, and no prompt appears.
    StoreTemplate("Quiet", "");
    const long first = AppendEvent("frmCoder", "Command1", "Click()", {"    Beep"});
    Insert("frmCoder", "Command1", "Click()", first, first, "quiet");
    EXPECT_NE(Text(Module("frmCoder"))
                  .find("Private Sub Command1_Click()\r\n\r\nOn Error GoTo errHandler\r\n    Beep\r\nExit Sub\r\n \r\n"
                        "errHandler:\r\n \r\n\r\nEnd Sub"),
              std::string::npos);
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(CustomErrorForEvent, MissingTemplateOrUnwritableModuleLeavesTheProcedure) {
    const long first = AppendEvent("frmCoder", "Command1", "Click()", {"    Beep"});
    const std::string before = Text(Module("frmCoder"));
    // Nothing is inserted, so the line number in first is still right for the second attempt
    // below.
    Insert("frmCoder", "Command1", "Click()", first, first, "Missing");
    EXPECT_EQ(Text(Module("frmCoder")), before);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Custom error 'Missing' not found!"});

    // Drops the prompt of the first attempt, so that the last check sees only what the second one
    // shows.
    forms::ClearShownBoxes();
    fs::permissions(folder / "frmCoder.frm", fs::perms::owner_write, fs::perm_options::remove);
    Insert("frmCoder", "Command1", "Click()", first, first, "LogIt");
    EXPECT_EQ(Text(Module("frmCoder")), before);
    ASSERT_EQ(reported.errors.size(), 1u);
    EXPECT_EQ(reported.errors[0].Number, 40198);
    // The error carries the name of Create_Custom_Error, not that of the procedure the test calls.
    EXPECT_TRUE(reported.errors[0].Source.ends_with(".modVBIDEFunctions.Create_Custom_Error"));
    EXPECT_TRUE(Prompts().empty());
}

}  // namespace
}  // namespace generatorstest
