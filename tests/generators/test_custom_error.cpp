// Custom error handler templates put into a procedure from the code window.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "GeneratorsFixture.h"
#include "generators/modVBIDEFunctionsCustomErrors.h"
#include "settings/modGeneralCustomErrors.h"

namespace generatorstest {
namespace {

// Puts stored error handler templates into procedures the way a click in the code window does, and
// compares the module's text before and after. A test sets the caret in a procedure and then
// clicks a caption; the caption selects the template and the caret selects the procedure. SetUp
// stores the template "LogIt", which most tests use. Where a handler was put in, several tests
// click again, because a procedure that already has one must stay as it is. The derived fixture
// further down does the same in a second project.
class CustomError : public GeneratorsTest {
protected:
    void SetUp() override {
        GeneratorsTest::SetUp();
        StoreTemplate("LogIt", std::string(kLogIt));
    }
};

TEST_F(CustomError, SubAndContinuedStaticFunctionGetTheLayoutAndOneModuleConstant) {
    vbide::CodeModule& m = Caret("modGen", LineOf(Module("modGen"), "Public Sub Recalc"));
    // The ampersand marks the access key of a menu caption. With or without it, the caption has to
    // lead to the same template.
    ClickCustomError("&LogIt");
    // The line is looked up again because the first handler has added lines to the module.
    Caret("modGen", LineOf(m, "' Keeps the count"));
    ClickCustomError("LogIt");
    ExpectGeneratorsGolden(Text(m), "modGen_LogIt.bas");
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(reported.errors.empty());

    // a second click finds the handler and changes nothing
    const std::string once = Text(m);
    // Looked up afresh once more, as the second handler and the module constant count as new lines
    // too.
    Caret("modGen", LineOf(m, "Public Sub Recalc"));
    ClickCustomError("LogIt");
    EXPECT_EQ(Text(m), once);
}

TEST_F(CustomError, TheLinesOfTheProcedureItRewritesKeepTheirBytes) {
    // loaded as the file has them: names declared like built-in ones, and a built-in in capitals
    vbide::CodeModule& m = Module("modGen");
    const std::vector<std::string> procedure{"Public Sub StepDown(ByVal str As String)",
                                             "    Dim filter As String, step As Long, base As Long, fv As Double",
                                             "    step = Len(str): filter = MID(str, 1): fv = base", "End Sub"};
    // The module is loaded from raw lines, so the odd spelling is in place before the click and
    // any change to it must come from the handler.
    std::vector<vbide::CodeModule::CodeLine> lines(procedure.size());
    for (std::size_t i = 0; i < procedure.size(); ++i) lines[i].text = procedure[i];
    m.Load(std::move(lines), vbide::CodeModule::LineEnd::CrLf);
    Caret("modGen", 1);
    ClickCustomError("LogIt");
    const std::string once = Text(m);
    const std::vector<std::string> after = vb::Split(once, "\r\n");
    // The lines are searched for one by one because the handler's lines now stand between them.
    // The comparison is exact: "MID" must not become "Mid", nor "step" become "Step".
    for (const std::string& line : procedure)
        EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line << "\n" << once;
    // Without this the test would also pass if nothing had been put in at all.
    EXPECT_NE(once.find("On Error GoTo errHandler"), std::string::npos) << "the handler's own lines are listed";
    Caret("modGen", 1);
    ClickCustomError("LogIt");
    EXPECT_EQ(Text(m), once) << "a second click changes nothing";
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(CustomError, AOneLineProcedureIsSplitFirstAndGetsItsHandlerOnLinesOfItsOwn) {
    vbide::CodeModule& m = Module("modGen");
    std::vector<vbide::CodeModule::CodeLine> lines(3);
    lines[0].text = "Option Explicit";
    lines[1].text = "";
    // Title, body and end are joined by colons, and a comment follows the end. There is no line
    // between title and end where a handler could go until they are split.
    lines[2].text = "Public Function Twice(ByVal a As Long) As Long: Twice = 2 * a: End Function ' doubles";
    m.Load(std::move(lines), vbide::CodeModule::LineEnd::CrLf);
    Caret("modGen", 3);
    ClickCustomError("LogIt");
    const std::string once = Text(m);
    // The title now stands alone and the body has a line of its own, indented by four blanks. Exit
    // Function closes the normal path, so it does not run on into the handler.
    EXPECT_NE(once.find("Public Function Twice(ByVal a As Long) As Long\r\n\r\nOn Error GoTo errHandler\r\n    Twice = 2 * a\r\n"
                        "Exit Function\r\n"),
              std::string::npos)
        << once;
    // The comment stays behind End Function, the part of the line it followed.
    EXPECT_NE(once.find("\r\nEnd Function ' doubles"), std::string::npos) << once;
    Caret("modGen", 3);
    ClickCustomError("LogIt");
    EXPECT_EQ(Text(m), once) << "a second click changes nothing";
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(CustomError, ClassGetsTypeNameAndNoConstant) {
    vbide::CodeModule& m = Caret("clsGen", LineOf(Module("clsGen"), "Public Function Total"));
    ClickCustomError("LogIt");
    const std::string text = Text(m);
    // In a class the module's name comes from TypeName (Me) at run time, so no constant has to be
    // declared for it. The whole string can be compared only because user and clock are fixed in
    // the tests.
    EXPECT_NE(text.find("LogError Err, TypeName (Me) & \".Total\", \"Gen/tester/15 Dec 2026/10:30\""), std::string::npos);
    // The separating lines around the label hold one blank each, and the comparison counts it.
    EXPECT_NE(text.find("Exit Function\r\n \r\nerrHandler:\r\n \r\n"), std::string::npos);
    EXPECT_EQ(text.find("VB_MODULE_NAME"), std::string::npos);
}

TEST_F(CustomError, NothingChangesWhereThereIsNothingToDo) {
    struct Case {
        const char* where;
        const char* caption;
        // True also means that there was nothing to do. In the cases below false comes only with a
        // template that is not found, and only then is a message shown.
        bool result;
        std::vector<std::string> prompts;
    };
    const std::vector<Case> cases{
        {"Public Sub Guarded", "LogIt", true, {}},                               // holds "On Error GoTo "
        {"Public Property Get Count", "LogIt", true, {}},                        // a property
        {"Private mlngCount", "LogIt", true, {}},                                // declarations
        {"Public Sub Recalc", "Missing", false, {"Custom error 'Missing' not found!"}},
        {"Public Sub Recalc", "logit", false, {"Custom error 'logit' not found!"}},  // case counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " / " + c.caption);
        // Empties the list of shown boxes, so Prompts() holds only what this case has asked.
        forms::ClearShownBoxes();
        vbide::CodeModule& m = Caret("modGen", LineOf(Module("modGen"), c.where));
        const std::string before = Text(m);
        auto module = Component("modGen").CodeModule();
        // Called directly instead of through a click, to get at the return value.
        EXPECT_EQ(modVBIDEFunctions::CreateCustomErrorHandler(Component("modGen"), *m.CodePane(), module, c.caption),
                  c.result);
        EXPECT_EQ(Text(m), before);
        EXPECT_EQ(Prompts(), c.prompts);
    }
}

TEST_F(CustomError, TemplateWhoseTextIsNotFoundIsATemplate) {
    // The text reads like the answer of a failed lookup, but it is an ordinary template and has to
    // be listed and put in like one.
    StoreTemplate("Odd", "Not Found");
    // The list begins with an empty entry, the choice of no handler.
    EXPECT_EQ(modGeneral::GetCustomErrors(), (std::vector<std::string>{"", "LogIt", "Odd"}));
    vbide::CodeModule& m = Caret("modGen", LineOf(Module("modGen"), "Public Sub Recalc"));
    ClickCustomError("Odd");
    EXPECT_NE(Text(m).find("errHandler:\r\n \r\nNot Found\r\nEnd Sub"), std::string::npos);
}

TEST_F(CustomError, ReadOnlyModuleWarnsOnceAndKeepsItsText) {
    vbide::CodeModule& m = Caret("modGen", LineOf(Module("modGen"), "Public Sub Recalc"));
    const std::string before = Text(m);
    // Taking the write permission from the file on disk is enough to make the module count as
    // read-only.
    fs::permissions(folder / "modGen.bas", fs::perms::owner_write, fs::perm_options::remove);
    ClickCustomError("LogIt");
    EXPECT_EQ(Text(m), before);
    EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("modGen")});
    EXPECT_TRUE(reported.errors.empty());
}

// The Hooks project: an interface class whose members carry attribute lines, and the other modules with
// an object of their own (user control, property page, designer).
class CustomErrorOnHooks : public CustomError {
protected:
    // The base SetUp comes first because vbe has to exist before the second project can be opened.
    // The project is a copy, since FileText saves its modules to disk.
    void SetUp() override {
        CustomError::SetUp();
        hooksFolder = CopyOfFixture("generators/Hooks", "qp-generators-hooks");
        hooks = vbe->Open((hooksFolder / "Hooks.vbp").string());
    }
    // The project is released before its folder is deleted. The error_code form of remove_all
    // keeps a failed deletion from throwing, so the base TearDown still runs.
    void TearDown() override {
        hooks.reset();
        std::error_code ec;
        fs::remove_all(hooksFolder, ec);
        CustomError::TearDown();
    }
    vbide::VBComponent& Hook(std::string_view name) { return *hooks->VBComponents()->Item(name); }
    // The component is selected and its pane shown before the caret is set, so that the click
    // meets this module. A selection from (at, 1) to (at, 1) is empty, a bare caret.
    void ClickIn(std::string_view component, std::string_view line) {
        auto c = hooks->VBComponents()->Item(component);
        vbe->SetSelectedVBComponent(c);
        vbide::CodeModule& m = *c->CodeModule();
        m.CodePane()->Show();
        const long at = LineOf(m, line);
        m.CodePane()->SetSelection(at, 1, at, 1);
        ClickCustomError("LogIt");
    }
    // Reads the saved file instead of the module's text, because the IDE does not show attribute
    // lines in the code. Binary mode keeps each CR LF as it is.
    static std::string FileText(vbide::VBComponent& c) {
        EXPECT_TRUE(c.Save());
        std::ifstream in(c.FileNames(1), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path hooksFolder;
    std::shared_ptr<vbide::VBProject> hooks;
};

// A member attribute line below the title is the procedure's own: the handler goes inside the procedure
// once, and the file keeps every line outside it, the comment after the last procedure and the blank
// lines at the end too.
TEST_F(CustomErrorOnHooks, ProceduresWithAttributeLinesGetOneEndAndLoseNoLine) {
    // Each call finds its line afresh, so the handlers already put in do not shift the next one.
    ClickIn("clsHooks", "Public Function WindowProc");
    ClickIn("clsHooks", "Public Sub Detach");
    ClickIn("clsHooks", "Public Sub Attach");
    ExpectGeneratorsGolden(FileText(Hook("clsHooks")), "clsHooks_LogIt.cls");
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(CustomErrorOnHooks, ModulesWithAnObjectOfTheirOwnNameItThroughTypeName) {
    for (const char* component : {"ctlHooks", "pagHooks", "dsrHooks"}) {
        SCOPED_TRACE(component);
        ClickIn(component, "Public Sub Refresh");
        const std::string text = Text(*Hook(component).CodeModule());
        // These modules are not classes by file type, but they have a Me, so the placeholder for
        // the module name becomes TypeName (Me) as in a class and no constant is added.
        EXPECT_NE(text.find("LogError Err, TypeName (Me) & \".Refresh\""), std::string::npos) << text;
        EXPECT_EQ(text.find("<Module Name>"), std::string::npos);
        EXPECT_EQ(text.find("VB_MODULE_NAME"), std::string::npos);
    }
}

}  // namespace
}  // namespace generatorstest
