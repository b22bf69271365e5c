// The Auto Coder dialog, its passes and its options dialog.
#include "GeneratorsFixture.h"
#include "generators/frmAutoCoder.h"
#include "generators/frmAutoCoderOptions.h"
#include "host/modConnectLaunchers.h"

namespace generatorstest {
namespace {

// Runs the Auto Coder dialog the way a user does: the caret goes into a module of the copied
// project, the tool's entry point opens the dialog, its boxes are set and the create button is
// clicked. The tests then compare the module's text with a golden file or with its text before the
// run, and check the prompts and reported errors. Module code and stored templates are put in
// place before the dialog opens.
class AutoCoder : public GeneratorsTest {
protected:
    // The caret comes first because the dialog works on the active code pane; without one it only
    // prompts. The launch is checked with EXPECT, since gtest's ASSERT macros need a function that
    // returns void.
    frmAutoCoder& Open(std::string_view component, long line = 1) {
        Caret(component, line);
        host::tools::Launch launch{vbe, {}, nullptr, {}};
        EXPECT_TRUE(host::tools::Run(modConnect::tool::AutoCoder, launch));
        return *generators::AutoCoderDialog();
    }
    // Finds the handler type by its text in the list, so a type that is not listed leaves the
    // earlier selection as it was. The type is set even when handlers are off.
    void Choose(frmAutoCoder& dialog, bool handlers, std::string_view type, bool headers, bool user) {
        dialog.chkErrorHandlers.SetValue(handlers ? forms::vbChecked : forms::vbUnchecked);
        for (long i = 0; i < dialog.cboErrors.ListCount(); ++i)
            if (dialog.cboErrors.List(i) == type) dialog.cboErrors.SetListIndex(i);
        dialog.chkProcedureHeaders.SetValue(headers ? forms::vbChecked : forms::vbUnchecked);
        dialog.chkUserName.SetValue(user ? forms::vbChecked : forms::vbUnchecked);
    }
    void SetCode(std::string_view name, const std::vector<std::string>& lines) {
        vbide::CodeModule& m = Module(name);
        m.DeleteLines(m.CountOfDeclarationLines() + 1, m.CountOfLines() - m.CountOfDeclarationLines());
        m.InsertLines(m.CountOfLines() + 1, vb::Join(lines, vb::vbCrLf));
    }
};

TEST_F(AutoCoder, TotalGetsTheHeaderAlsoWithACommentAboveItsTitle) {
    for (bool comment : {false, true}) {
        SCOPED_TRACE(comment ? "comment above" : "plain");
        SetCode("clsGen", {"", comment ? "' Adds them up" : "",
                           "Public Function Total(ByVal a As Long, ByVal b As Long, ByVal c As Long) As Currency",
                           "    Total = a + b + c", "End Function"});
        // The plain case left an empty string where the comment would be. Deleting that second
        // line leaves a single blank line above the title.
        if (!comment) Module("clsGen").DeleteLines(Module("clsGen").CountOfDeclarationLines() + 2, 1);
        frmAutoCoder& dialog = Open("clsGen");
        // Handlers are off, so the selected "Show" must leave no trace and only the header is
        // added.
        Choose(dialog, false, "Show", true, true);
        dialog.cmdCreate_Click();
        ExpectGeneratorsGolden(Text(Module("clsGen")), comment ? "clsGen_TotalComment.cls" : "clsGen_Total.cls");
        EXPECT_FALSE(dialog.IsLoaded());
    }
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(AutoCoder, ParametersBreakAfterEverySecondComma) {
    // Each list is paired with the text the header shows for it. Five parameters have four commas,
    // so the text breaks after the second and the fourth, and e stands alone on the third line.
    // ByVal and ByRef are dropped, and an empty list reads "None".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"(a As Long)", "a As Long"},
        {"()", "None"},
        {"(ByVal a_b As Long, b As Long, ByRef c As Long, d As Long)",
         "ab As Long, b As Long,\r'*               : c As Long, d As Long"},
        {"(a As Long, b As Long, c As Long, d As Long, e As Long)",
         "a As Long, b As Long,\r'*               : c As Long, d As Long,\r'*               : e As Long"},
        // a title continued after an array parameter: the list ends at the ")" that closes it
        {"(a() As Long, _\r\n    ByVal b As Long)", "a() As Long, b As Long"},
        {"(ByRef a() As Long, _\r\n    b() As String, _\r\n    c As Long)",
         "a() As Long, b() As String,\r'*               : c As Long"},
    };
    for (const auto& [list, expected] : cases) {
        // The comment above the title has parentheses and commas of its own. ProcBodyLine points
        // at the title, so none of w, x, y or z may turn up in the result.
        SetCode("modGen", {"' above (x, y, z, w)", "Public Sub P" + list, "End Sub"});
        vbide::CodeModule& m = Module("modGen");
        EXPECT_EQ(autocoder::Find_Parameter_String(m, m.ProcBodyLine("P", 0)), expected) << list;
        EXPECT_EQ(autocoder::Find_Procedure_Return_Type(m, m.ProcBodyLine("P", 0)), "Nothing");
    }
}

TEST_F(AutoCoder, TheHeaderAndHandlerTestsReadTheLinesAsWritten) {
    // the lines between the module's first line and the title: is there a header?
    const std::vector<std::pair<std::vector<std::string>, bool>> headers{
        {{"'----------", "' Name: P", "' Description: d"}, true},
        {{"   '*********", "'  NAME   :  P", "'DESCRIPTION :"}, true},
        {{"'--------", "' Name: P", "' Description: d"}, false},
        {{"' note"}, false},
        {{"'#########"}, true},       // the border of the stored comment character
        {{"'#########   "}, true},
        {{"'  "}, false},
    };
    for (const auto& [above, expected] : headers) {
        std::vector<std::string> lines{"Private x As Long", ""};
        lines.insert(lines.end(), above.begin(), above.end());
        lines.insert(lines.end(), {"Public Sub P()", "    On Error Resume Next", "End Sub"});
        SetCode("modGen", lines);
        vbide::CodeModule& m = Module("modGen");
        // The range runs from the procedure's start line, which takes in the comments above it, to
        // its title. "#" is passed as the stored comment character.
        EXPECT_EQ(autocoder::Header_Exists(m, m.ProcStartLine("P", 0), m.ProcBodyLine("P", 0), "#"), expected)
            << above.front();
    }
    // the body's lines: has the procedure a handler?
    const std::vector<std::pair<std::string, bool>> bodies{
        {"    On Error GoTo errHandler", true}, {"On Error Resume Next  ", true},
        {"    On Error", false},                {"    On Error   ", false},
        {"    ' On Error GoTo errHandler", false},
    };
    for (const auto& [line, expected] : bodies) {
        // Q has an On Error statement of its own right below P, so a search that ran past P's line
        // count could answer true for the rows that expect false.
        SetCode("modGen", {"Public Sub P()", "    x = 1", line, "End Sub", "Public Sub Q()", "On Error GoTo 0", "End Sub"});
        vbide::CodeModule& m = Module("modGen");
        EXPECT_EQ(autocoder::Handler_Exists(m, m.ProcStartLine("P", 0), m.ProcCountLines("P", 0)), expected) << line;
    }
}

TEST_F(AutoCoder, BothPassesOnAModuleAndASecondRunChangesNothing) {
    StoreTemplate("LogIt", std::string(kLogIt));
    frmAutoCoder& dialog = Open("modGen");
    Choose(dialog, true, "LogIt", true, true);
    dialog.cmdCreate_Click();
    const std::string once = Text(Module("modGen"));
    ExpectGeneratorsGolden(once, "modGen_AutoCoder.bas");
    // A finished run unloads the dialog, so the second run opens it again and sets every choice
    // anew. It meets the headers and handlers of the first run and must add no others.
    frmAutoCoder& again = Open("modGen");
    Choose(again, true, "LogIt", true, true);
    again.cmdCreate_Click();
    EXPECT_EQ(Text(Module("modGen")), once);
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(AutoCoder, ADeclaredFunctionIsLeftAsItIsAndTheProceduresBelowGetTheirs) {
    // A Declare is a method among the module's members but has no procedure lines of its own.
    Module("modGen").InsertLines(4, "Private Declare Function GetTickCount Lib \"kernel32\" () As Long");
    StoreTemplate("LogIt", std::string(kLogIt));
    frmAutoCoder& dialog = Open("modGen");
    Choose(dialog, true, "LogIt", true, true);
    dialog.cmdCreate_Click();
    ExpectGeneratorsGolden(Text(Module("modGen")), "modGen_AutoCoderDeclare.bas");
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(AutoCoder, ReadOnlyModuleWarnsOnceAndTheDialogStaysOpen) {
    for (std::string type : {"Raise", "LogIt"}) {
        SCOPED_TRACE(type);
        StoreTemplate("LogIt", std::string(kLogIt));
        // Empties the list of shown boxes, so that the single prompt expected below belongs to
        // this round alone.
        forms::ClearShownBoxes();
        fs::permissions(folder / "modGen.bas", fs::perms::owner_write, fs::perm_options::remove);
        const std::string before = Text(Module("modGen"));
        frmAutoCoder& dialog = Open("modGen");
        Choose(dialog, true, type, true, false);
        dialog.cmdCreate_Click();
        EXPECT_EQ(Text(Module("modGen")), before);
        // Both the handler and the header pass are switched on, yet the user sees one warning and
        // not one for each pass or procedure.
        EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("modGen")});
        EXPECT_TRUE(dialog.IsLoaded());
        dialog.cmdCancel_Click();
    }
}

TEST_F(AutoCoder, NoCodeWindowKeepsTheDialogOpen) {
    frmAutoCoder& dialog = Open("modGen");
    // Opening the dialog made a pane active, so it is taken away only afterwards.
    vbe->SetActiveCodePane(nullptr);
    dialog.cmdCreate_Click();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"No code window open!"});
    EXPECT_TRUE(dialog.IsLoaded());
}

TEST_F(AutoCoder, OptionsOkStoresTheFourDefaultsAndCancelNothing) {
    frmAutoCoder& dialog = Open("modGen");
    auto stored = [] {
        std::vector<std::string> out;
        for (const char* name : {"ACSE64", "ACDE65", "ACDPH66", "ACDIU67"})
            out.push_back(vb::GetSetting(globals::AppName, "Options", name));
        return out;
    };
    const auto first = stored();
    // The answer is registered before the menu click, because that click shows the options form
    // and runs the answer on it.
    user.OnForm("frmAutoCoderOptions").Call([](forms::Form& f) {
        auto& o = static_cast<frmAutoCoderOptions&>(f);
        o.cboErrors.SetListIndex(1);
        o.chkErrorHandlers.SetValue(forms::vbUnchecked);
        o.chkUserName.SetValue(forms::vbUnchecked);
        // The form keeps its size: a width of 5000 falls back to 3360.
        o.SetWidth(5000);
        EXPECT_EQ(o.Width(), 3360);
        EXPECT_EQ(o.Height(), 3495);
        o.cmdCancel_Click();
    });
    dialog.mnuFileAutoCoder_Click();
    EXPECT_EQ(stored(), first);
    user.OnForm("frmAutoCoderOptions").Call([](forms::Form& f) {
        auto& o = static_cast<frmAutoCoderOptions&>(f);
        o.cboErrors.SetListIndex(1);
        o.chkErrorHandlers.SetValue(forms::vbUnchecked);
        o.chkProcedureHeaders.SetValue(forms::vbUnchecked);
        o.cmdOK_Click();
    });
    dialog.mnuFileAutoCoder_Click();
    // The user name stays "True" although the cancelled round had cleared its box, so the form
    // starts from the stored values each time.
    EXPECT_EQ(stored(), (std::vector<std::string>{"Raise", "False", "False", "True"}));
    // The open Auto Coder dialog takes over the new defaults at once, without being reopened.
    EXPECT_EQ(dialog.cboErrors.Text(), "Raise");
    EXPECT_EQ(dialog.chkErrorHandlers.Value(), forms::vbUnchecked);

    // One value is too small and the other too large, and both return to the dialog's fixed size.
    dialog.SetWidth(1000);
    dialog.SetHeight(9000);
    EXPECT_EQ(dialog.Width(), 3135);
    EXPECT_EQ(dialog.Height(), 3795);
}

}  // namespace
}  // namespace generatorstest
