// The MsgBox Builder: the statements it composes, Copy, Paste and the preview.
#include <tuple>

#include "GeneratorsFixture.h"
#include "generators/frmMsgboxBuilder.h"
#include "host/HostGlobals.h"
#include "host/modConnectLaunchers.h"
#include "platform/os/Clipboard.h"
#include "platform/registry/Settings.h"

namespace generatorstest {
namespace {

// Opens the MsgBox Builder the way the host launches a tool, works its controls by script or
// directly, and checks the statement it copies, pastes or previews. Open gives the running dialog,
// Do plays a recorded script on it, and Copied presses Copy and reads the clipboard back. Tests
// that need a newly built form close the tool before they open it again, and TearDown closes it
// before the base fixture goes. The last test leaves the form out and asks PastePlace directly
// where a statement would go.
class MsgboxBuilder : public GeneratorsTest {
protected:
    void TearDown() override {
        host::tools::Close(modConnect::tool::MsgBoxBuilder);
        GeneratorsTest::TearDown();
    }
    frmMsgboxBuilder& Open() {
        host::tools::Launch launch{vbe, {}, nullptr, {}};
        // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and this
        // method has to return a reference.
        EXPECT_TRUE(host::tools::Run(modConnect::tool::MsgBoxBuilder, launch));
        return *generators::MsgBoxBuilderDialog();
    }
    // A FormScript only records its steps; nothing happens on the form until they are performed
    // here, in the order they were added.
    static void Do(frmMsgboxBuilder& d, forms::FormScript& script) {
        for (const auto& action : script.Actions()) forms::ScriptedUser::Perform(d, action);
    }
    std::string Copied(frmMsgboxBuilder& d) {
        forms::FormScript s("frmMsgboxBuilder");
        s.Click("cmdCopyToClipboard");
        Do(d, s);
        return os::Clipboard::GetText();
    }
};

TEST_F(MsgboxBuilder, OpensWithOkOnlyAndNoIconAndCopiesThePlainCall) {
    frmMsgboxBuilder& d = Open();
    ExpectGeneratorsGolden(d.Render(), "frmMsgboxBuilder.txt");
    EXPECT_EQ(d.Width(), 4920);
    EXPECT_EQ(d.Height(), 4440);
    std::vector<std::string> order;
    for (forms::Control* c : d.TabOrder()) order.push_back(c->Name() + "=" + std::to_string(c->TabIndex()));
    EXPECT_EQ(order.front(), "fraMsgBox=0");
    // Positions count from 0, so the 22nd control in tab order has to carry TabIndex 21.
    EXPECT_EQ(order[21], "cmdClose=21");
    EXPECT_EQ(Copied(d), "MsgBox \"\", vbOKOnly, \"\"");
}

TEST_F(MsgboxBuilder, ComposesTheChosenParts) {
    struct Case {
        const char* name;
        std::function<void(forms::FormScript&)> steps;
        std::string expected;
    };
    // What a case doesn't choose keeps its opening state: empty texts, vbOKOnly, no modality and
    // no icon. The chosen parts are joined as buttons, modality, icon. A key of the button list is
    // X and the value of the VB constant, so X1 gives vbOKCancel and X4 gives vbYesNo. The caption
    // Say "hi" must come out as "Say ""hi""" to be a valid VB literal.
    const std::vector<Case> cases{
        {"set, modality and icon",
         [](forms::FormScript& s) { s.Choose("imgcboButtons", "X1").Choose("imgcboModal", "Application").Click("cmdCritical"); },
         "MsgBox \"\", vbOKCancel + vbApplicationModal + vbCritical, \"\""},
        {"system modal yes/no question",
         [](forms::FormScript& s) { s.Choose("imgcboButtons", "X4").Choose("imgcboModal", "System").Click("cmdQuestion"); },
         "MsgBox \"\", vbYesNo + vbSystemModal + vbQuestion, \"\""},
        {"an icon clicked twice is gone",
         [](forms::FormScript& s) { s.Click("cmdQuestion").Click("cmdQuestion"); }, "MsgBox \"\", vbOKOnly, \"\""},
        {"the last icon clicked counts",
         [](forms::FormScript& s) { s.Click("cmdQuestion").Click("cmdExclamation"); },
         "MsgBox \"\", vbOKOnly + vbExclamation, \"\""},
        {"double quotes are doubled in the literals",
         [](forms::FormScript& s) { s.Set("txtCaption", "Say \"hi\"").Set("txtTitle", "\"T\""); },
         "MsgBox \"Say \"\"hi\"\"\", vbOKOnly, \"\"\"T\"\"\""},
        {"Use If tests any answer",
         [](forms::FormScript& s) { s.Choose("cboOptions", "Use If").Choose("imgcboEquals", "XNo95"); },
         "If MsgBox(\"\", vbOKOnly, \"\") = vbNo then\r\n\r\nEnd if"},
        {"Use Variable",
         [](forms::FormScript& s) { s.Choose("cboOptions", "Use Variable").Set("txtVariable", "lngAnswer"); },
         "lngAnswer = MsgBox(\"\", vbOKOnly, \"\")"},
        {"Select Case over OK/Cancel",
         [](forms::FormScript& s) { s.Set("txtCaption", "Go?").Choose("imgcboButtons", "X1").Choose("cboOptions", "Select Case"); },
         "Select case msgbox(\"Go?\", vbOKCancel, \"\")\r\n\r\n\tcase vbok: \r\n\r\n\tcase vbCancel: \r\n\r\nEnd Select"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, closed again at the end of the loop; otherwise the choices
        // of one case would carry over into the next.
        frmMsgboxBuilder& d = Open();
        forms::FormScript s("frmMsgboxBuilder");
        c.steps(s);
        Do(d, s);
        EXPECT_EQ(Copied(d), c.expected);
        // The icon picture must be empty exactly when the expected statement names none of these
        // three constants. A case with another icon needs its constant added here.
        EXPECT_EQ(d.picSelectedIcon.Image().Empty(), c.expected.find(" + vbCritical") == std::string::npos &&
                                                         c.expected.find(" + vbQuestion") == std::string::npos &&
                                                         c.expected.find(" + vbExclamation") == std::string::npos);
        host::tools::Close(modConnect::tool::MsgBoxBuilder);
    }
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(MsgboxBuilder, AnEmptyVariableDisablesCopyAndPasteAndTheNameIsRemembered) {
    frmMsgboxBuilder& d = Open();
    forms::FormScript s("frmMsgboxBuilder");
    s.Choose("cboOptions", "Use Variable");
    Do(d, s);
    EXPECT_EQ(d.txtVariable.Text(), "intMsgBox");
    // Blanks alone count as no name, so there is nothing to assign the answer to and both buttons
    // go off.
    d.txtVariable.SetText("   ");
    EXPECT_FALSE(d.cmdCopyToClipboard.Enabled());
    EXPECT_FALSE(d.cmdPasteCode.Enabled());
    // This form of the statement has no variable, so the buttons come back although the name is
    // still blank.
    d.cboOptions.SetText("Use If");
    EXPECT_TRUE(d.cmdCopyToClipboard.Enabled());
    EXPECT_TRUE(d.cmdPasteCode.Enabled());

    // Returning to the variable form looks at the blank name again; the buttons depend on both the
    // option and the text.
    d.cboOptions.SetText("Use Variable");
    EXPECT_FALSE(d.cmdPasteCode.Enabled());
    d.txtVariable.SetText("lngAnswer");
    EXPECT_TRUE(d.cmdPasteCode.Enabled());
    Copied(d);
    d.cmdClose.Click();
    frmMsgboxBuilder& again = Open();
    // The remembered name doesn't bring back the option: the reopened form hides the box, and the
    // name shows once Use Variable is chosen.
    EXPECT_FALSE(again.txtVariable.Visible());
    again.cboOptions.SetText("Use Variable");
    EXPECT_EQ(again.txtVariable.Text(), "lngAnswer");
    EXPECT_EQ(vb::GetSetting(globals::AppName, "Options", "asdfsdfsdfsdf378asdfdfsdf"), "lngAnswer");
}

TEST_F(MsgboxBuilder, PicturesFollowTheFaceSet) {
    frmMsgboxBuilder& d95 = Open();
    // A copy of the picture, because it is compared after this dialog has been closed.
    const os::Picture critical95 = d95.cmdCritical.ButtonPicture();
    EXPECT_EQ(std::get<std::string>(d95.imgcboButtons.Items().Item(forms::ItemRef{1L}).Image), "OKOnly95");
    // The keys of this list end in the face set, so a script has to choose XNo95 with one set and
    // XAbort2000 with the other. The button list keeps keys such as X1 and changes only its
    // images.
    EXPECT_EQ(d95.imgcboEquals.Items().Item(forms::ItemRef{1L}).Key, "XOK95");
    host::tools::Close(modConnect::tool::MsgBoxBuilder);
    // Put in place while no dialog is open, so that the next Open fills the lists and pictures
    // from the other set.
    const testsupport::Connected faces2000(vbe, {.FaceSet = globals::kFaces2000});
    frmMsgboxBuilder& d = Open();
    EXPECT_EQ(std::get<std::string>(d.imgcboButtons.Items().Item(forms::ItemRef{6L}).Image), "AbortRetryIgnore2000");
    EXPECT_EQ(d.imgcboEquals.Items().Item(forms::ItemRef{7L}).Key, "XAbort2000");
    EXPECT_FALSE(d.cmdCritical.ButtonPicture().Empty());
    EXPECT_NE(d.cmdCritical.ButtonPicture(), critical95);
    forms::FormScript s("frmMsgboxBuilder");
    s.Choose("cboOptions", "Use If").Choose("imgcboEquals", "XAbort2000").Click("cmdCritical");
    Do(d, s);
    EXPECT_EQ(d.picSelectedIcon.Image(), d.cmdCritical.ButtonPicture());
    EXPECT_EQ(Copied(d), "If MsgBox(\"\", vbOKOnly + vbCritical, \"\") = vbAbort then\r\n\r\nEnd if");
}

TEST_F(MsgboxBuilder, SelectCasePastedAtColumnFiveKeepsTheLineBelow) {
    Caret("modGen", 6);
    // Start and end are the same, so this is a bare caret at column 5 with nothing selected. It is
    // set before the dialog opens.
    Module("modGen").CodePane()->SetSelection(6, 5, 6, 5);
    frmMsgboxBuilder& d = Open();
    forms::FormScript s("frmMsgboxBuilder");
    s.Set("txtTitle", "Load").Set("txtCaption", "Disk error").Choose("imgcboButtons", "X2").Click("cmdCritical");
    s.Choose("cboOptions", "Select Case").Click("cmdPasteCode");
    Do(d, s);
    ExpectGeneratorsGolden(Text(Module("modGen")), "modGen_SelectCase.bas");
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(MsgboxBuilder, PasteIntoAReadOnlyModuleWarnsAndChangesNothing) {
    Caret("modGen", 6);
    const std::string before = Text(Module("modGen"));
    // The file loses its write permission only after the text was taken. Paste then answers with a
    // prompt and reports no error.
    fs::permissions(folder / "modGen.bas", fs::perms::owner_write, fs::perm_options::remove);
    frmMsgboxBuilder& d = Open();
    d.cmdPasteCode.Click();
    EXPECT_EQ(Text(Module("modGen")), before);
    EXPECT_EQ(Prompts(), std::vector<std::string>{ReadOnlyText("modGen")});
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(MsgboxBuilder, PreviewShowsTheBoxItself) {
    frmMsgboxBuilder& d = Open();
    forms::FormScript s("frmMsgboxBuilder");
    s.Set("txtTitle", "T").Set("txtCaption", "C").Choose("imgcboButtons", "X3").Choose("imgcboModal", "System");
    s.Click("cmdExclamation").Click("cmdView");
    Do(d, s);
    const auto& boxes = forms::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Prompt, "C");
    EXPECT_EQ(boxes[0].Title, "T");
    // The sum of vbYesNoCancel (3), vbSystemModal (4096) and vbExclamation (48), 4147 in all: the
    // same parts the script chose.
    EXPECT_EQ(boxes[0].Buttons, 3 + 4096 + 48);
}

TEST_F(MsgboxBuilder, PasteNeverChangesALineOfCode) {
    vbide::CodeModule& m = Module("modGen");
    // a continued statement and a line indented with tabs in Recalc
    m.InsertLines(LineOf(m, "mlngCount = mlngCount + 1") + 1, "    Debug.Print mlngCount, _\r\n        mlngCount + 1\r\n\t\tmlngCount = 2");
    // stand-ins that show the indentation they were asked for; the If form indents itself
    const auto plain = [](long n) { return "<S" + std::to_string(n) + ">"; };
    // Neither lambda captures anything and both have the same signature, so they convert to one
    // function pointer type and can be the two arms of the ?: below. A capture in either would
    // stop that from compiling.
    const auto ifForm = [](long n) {
        return vb::Space(n) + "<If" + std::to_string(n) + ">\r\n\r\n" + vb::Space(n) + "<End>";
    };
    // Looked up after the insertion, which moves the lines below it. The cases count on from these
    // numbers.
    const long code = LineOf(m, "mlngCount = mlngCount + 1"), continued = LineOf(m, "Debug.Print mlngCount");
    const long tabs = LineOf(m, "\t\tmlngCount = 2"), title = LineOf(m, "Private Static Function Bump");
    // Lines and columns count from 1. The expected count is 1 only for the blank line, and 0
    // wherever the caret is on code or past the end.
    struct Case {
        const char* name;
        long line, column;
        bool useIf;
        msgboxbuilder::PastedStatement expected;
    };
    // The code line fills columns 5 to 29, so column 10 is inside it and 30 is just past it. The
    // statement at continued takes two lines, so the place below it is continued + 2. On the line
    // with two tabs the If form is asked for an indentation of 2, and its two leading blanks come
    // back as two tabs. On the blank line, column 5 means an indentation of 4.
    const Case cases[] = {
        {"column 1 of code: above it", code, 1, false, {code, 0, "    <S4>"}},
        {"inside the code: above it", code, 10, false, {code, 0, "    <S4>"}},
        {"right after the code: below it", code, 30, false, {code + 1, 0, "    <S4>"}},
        {"far past the code: below it", code, 60, false, {code + 1, 0, "    <S4>"}},
        {"past a continued line: below the whole statement", continued, 40, false, {continued + 2, 0, "    <S4>"}},
        {"inside the continuation: above the whole statement", continued + 1, 3, false, {continued, 0, "    <S4>"}},
        {"If form with tabs: its lines take the tabs", tabs, 20, true, {tabs + 1, 0, "\t\t<If2>\r\n\r\n\t\t<End>"}},
        {"on a title's continued line: below the title", title + 1, 1, false, {title + 2, 0, "<S0>"}},
        {"past the End line: above it", tabs + 1, 9, false, {tabs + 1, 0, "<S0>"}},
        {"a blank line takes it at the caret", tabs + 2, 5, true, {tabs + 2, 1, "    <If4>\r\n\r\n    <End>"}},
        {"past the last line: added at the end", m.CountOfLines() + 1, 1, false, {m.CountOfLines() + 1, 0, "<S0>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = msgboxbuilder::PastePlace(m, c.line, c.column, c.useIf, c.useIf ? ifForm : plain);
        // Compared as tuples of the three fields, so a failure shows the line, the count and the
        // text together.
        EXPECT_EQ(std::tuple(got.first, got.count, got.text), std::tuple(c.expected.first, c.expected.count, c.expected.text));
    }
}

}  // namespace
}  // namespace generatorstest
