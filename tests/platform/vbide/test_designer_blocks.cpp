// Block operations of the designer: control blocks taken out of one designer as text and put into
// another, by structure, whatever the line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_designer_support.h"
#include "test_project_Support.h"

#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"

using namespace vbide;
using vbide_test::ErrorNumber;

namespace {

using Blocks = std::vector<std::vector<std::string>>;

// Two top-level menus, one with a nested array element that has a shortcut, beside a button that
// must not be copied along with them.
const std::string kSource =
    "VERSION 5.00\r\n"
    "Begin VB.Form frmSource \r\n"
    "   Caption         =   \"Source\"\r\n"
    "   Begin VB.CommandButton cmdGo \r\n"
    "      Caption         =   \"&Go\"\r\n"
    "   End\r\n"
    "   Begin VB.Menu mnuEdit \r\n"
    "      Caption         =   \"&Edit\"\r\n"
    "      Begin VB.Menu mnuEditRecent \r\n"
    "         Caption         =   \"Recent\"\r\n"
    "         Index           =   0\r\n"
    "         Shortcut        =   ^R\r\n"
    "      End\r\n"
    "   End\r\n"
    "   Begin VB.Menu mnuView \r\n"
    "      Caption         =   \"&View\"\r\n"
    "   End\r\n"
    "End\r\n";

// Ends before the form's own End, so that a test can append menus and then kEnd. The Font block
// puts a nested group that is not a control in the way of the parser.
const std::string kTarget =
    "VERSION 5.00\r\n"
    "Begin VB.Form frmTarget \r\n"
    "   Caption         =   \"Target\"\r\n"
    "   Begin VB.Label lblNote \r\n"
    "      Caption         =   \"Note\"\r\n"
    "      BeginProperty Font \r\n"
    "         Name            =   \"Arial\"\r\n"
    "         Size            =   9.75\r\n"
    "      EndProperty\r\n"
    "      TabIndex        =   4\r\n"
    "   End\r\n"
    "   Begin VB.TextBox txtName \r\n"
    "      TabIndex        =   7\r\n"
    "   End\r\n";

// Appended to kTarget this makes four controls: lblNote, txtName, mnuOld and mnuOldItem.
const std::string kOldMenus =
    "   Begin VB.Menu mnuOld \r\n"
    "      Caption         =   \"&Old\"\r\n"
    "      Begin VB.Menu mnuOldItem \r\n"
    "         Caption         =   \"&Item\"\r\n"
    "      End\r\n"
    "   End\r\n";

// The menu part of kSource line by line, with order, indentation and nested menu unchanged.
const std::string kCopied =
    "   Begin VB.Menu mnuEdit \r\n"
    "      Caption         =   \"&Edit\"\r\n"
    "      Begin VB.Menu mnuEditRecent \r\n"
    "         Caption         =   \"Recent\"\r\n"
    "         Index           =   0\r\n"
    "         Shortcut        =   ^R\r\n"
    "      End\r\n"
    "   End\r\n"
    "   Begin VB.Menu mnuView \r\n"
    "      Caption         =   \"&View\"\r\n"
    "   End\r\n";

const std::string kEnd = "End\r\n";

// Derives the LF variant from the CR LF text, so both cases compare the same content.
std::string Lf(const std::string& text) { return vb::Replace(text, "\r\n", "\n"); }

// The menu blocks placed directly on the parsed source, as text lines.
Blocks MenuBlocks(const std::string& source) {
    Blocks blocks;
    const auto form = VBForm::Parse(source);
    // Only direct children of the form are visited. The nested mnuEditRecent arrives inside the
    // lines of mnuEdit, so kSource gives two blocks, not three.
    for (const auto& c : form->ContainedVBControls()) {
        // ClassName is compared without the library prefix, whereas ReplaceTopLevelBlocks is given
        // "VB.Menu".
        if (c->ClassName() == "Menu") blocks.push_back(c->BlockLines());
    }
    return blocks;
}

TEST(DesignerBlocks, ControlNamesReadFromTheTextAreThoseOfTheParsedDesigner) {
    const std::string framed =
        "VERSION 5.00\r\n"
        "Begin VB.Form frmFramed \r\n"
        "   BeginProperty Font \r\n"
        "      Name            =   \"Arial\"\r\n"
        "   EndProperty\r\n"
        "   Begin VB.Frame fraOuter \r\n"
        "      Begin VB.TextBox txtName \r\n"
        "         Index           =   0\r\n"
        "      End\r\n"
        "      Begin VB.TextBox txtName \r\n"
        "         Index           =   1\r\n"
        "      End\r\n"
        "   End\r\n"
        "End\r\n";
    // The names read straight from the text must equal those of the full parse in order and
    // number, so that either way can be used for the other.
    for (const std::string& text : {kSource, framed}) {
        const auto form = VBForm::Parse(text);
        std::vector<std::string> parsed;
        for (const auto& c : form->VBControls()) parsed.push_back(c->Name());
        ASSERT_FALSE(parsed.empty());
        EXPECT_EQ(VBForm::ControlNames(text), parsed);
    }
    // A container comes before its contents, both elements of the control array are listed, and
    // the Name line of the Font block is not taken for a control.
    EXPECT_EQ(VBForm::ControlNames(framed), (std::vector<std::string>{"fraOuter", "txtName", "txtName"}));
    // The label has no End of its own, so the block structure does not close. The test asks for
    // the same error from both readers without fixing its number.
    EXPECT_EQ(ErrorNumber([] { VBForm::ControlNames("VERSION 5.00\r\nBegin VB.Form f \r\n   Begin VB.Label l \r\nEnd\r\n"); }),
              ErrorNumber([] { VBForm::Check("VERSION 5.00\r\nBegin VB.Form f \r\n   Begin VB.Label l \r\nEnd\r\n"); }));
}

TEST(DesignerBlocks, AComponentsControlNamesComeFromItsDesignerOnceItIsUsed) {
    vbide_test::TempDir dir;
    vbide_test::CopyProject(dir);
    auto project = VBE::Create()->Open(dir / "Proj.vbp");
    auto form = project->VBComponents()->Item("frmMain");
    // Asked before the test touches the designer. After the rename below the answer has to follow
    // the designer in memory, since nothing has been saved to the file.
    EXPECT_EQ(form->ControlNames(), (std::vector<std::string>{"cmdOK", "mnuFile", "mnuExit"}));
    form->Designer()->VBControls().Item("cmdOK")->SetName("cmdGo");
    EXPECT_EQ(form->ControlNames(), (std::vector<std::string>{"cmdGo", "mnuFile", "mnuExit"}));
}

TEST(DesignerBlocks, CopiedBlocksBecomeTheLastChildrenWithTheTargetsOwnLineEnds) {
    struct Case {
        const char* name;
        std::string target, expected;
        const char* replacing;
    };
    // An empty class name replaces nothing, so the old menus stay in front of the copies. The
    // lower-case "vb.menu" shows that the class is matched without regard to case.
    const Case cases[] = {
        {"no menus, CR LF", kTarget + kEnd, kTarget + kCopied + kEnd, "VB.Menu"},
        {"no menus, LF", Lf(kTarget + kEnd), Lf(kTarget + kCopied + kEnd), "VB.Menu"},
        {"menus replaced, CR LF", kTarget + kOldMenus + kEnd, kTarget + kCopied + kEnd, "VB.Menu"},
        {"menus replaced, LF", Lf(kTarget + kOldMenus + kEnd), Lf(kTarget + kCopied + kEnd), "vb.menu"},
        {"menus kept", kTarget + kOldMenus + kEnd, kTarget + kOldMenus + kCopied + kEnd, ""},
    };
    for (const Case& c : cases) {
        auto form = VBForm::Parse(c.target);
        // The copied blocks come from a CR LF source even when the target uses LF. They travel as
        // separate lines, and the target's line ends are expected in the result.
        const auto added = form->ReplaceTopLevelBlocks(c.replacing, MenuBlocks(kSource));
        EXPECT_EQ(form->Text(), c.expected) << c.name;
        // Only the two top-level controls are returned; the nested one is reached through the
        // designer below.
        ASSERT_EQ(added.size(), 2u) << c.name;
        EXPECT_EQ(added[0]->Container(), form->Root()) << c.name;
        // The new controls are the designer's own: readable and changeable like any other.
        auto recent = form->VBControls().Item("mnuEditRecent", 0);
        EXPECT_EQ(recent->Value("Caption").AsText(), "Recent") << c.name;
        EXPECT_EQ(recent->Container()->Name(), "mnuEdit") << c.name;
        recent->SetValue("Caption", "Last");
        // Nine blanks: the changed line keeps the indentation of a control nested two levels below
        // the form.
        EXPECT_NE(form->Text().find("         Caption         =   \"Last\""), std::string::npos) << c.name;
        // What the designer wrote it reads again as it is.
        EXPECT_EQ(VBForm::Parse(form->Text())->Text(), form->Text()) << c.name;
    }
}

TEST(DesignerBlocks, ARefusedReplacementLeavesTheDesignerAsItWas) {
    struct Case {
        const char* name;
        Blocks blocks;
        long error;
    };
    // Error 380 stands for a name still in use: txtName is no menu and therefore stays, and
    // LBLNOTE collides with lblNote despite its case and its depth. Error 321 stands for lines
    // that are not exactly one closed block.
    const Case cases[] = {
        {"a name the designer keeps", {{"   Begin VB.Menu txtName ", "   End"}}, 380},
        {"a nested name the designer keeps", {{"   Begin VB.Menu mnuX ", "      Begin VB.Menu LBLNOTE ", "      End", "   End"}}, 380},
        {"not a block", {{"   Caption = \"x\""}}, 321},
        {"an unclosed block", {{"   Begin VB.Menu mnuX "}}, 321},
        {"two blocks in one", {{"   Begin VB.Menu mnuX ", "   End", "   Begin VB.Menu mnuY ", "   End"}}, 321},
    };
    for (const Case& c : cases) {
        // The old menus are included so that a replacement which removed them before checking the
        // new blocks would show up in the text and in the count of 4.
        const std::string text = kTarget + kOldMenus + kEnd;
        auto form = VBForm::Parse(text);
        EXPECT_EQ(ErrorNumber([&] { form->ReplaceTopLevelBlocks("VB.Menu", c.blocks); }), c.error) << c.name;
        EXPECT_EQ(form->Text(), text) << c.name;
        EXPECT_FALSE(form->IsChanged()) << c.name;
        EXPECT_EQ(form->VBControls().Count(), 4) << c.name;
    }
}

TEST(DesignerBlocks, ReplacingAMenuByOneOfTheSameNameIsAllowedAndAReadOnlyDesignerRefuses) {
    auto form = VBForm::Parse(kTarget + kOldMenus + kEnd);
    // mnuOld may be used again because the block that holds the name goes in the same step.
    form->ReplaceTopLevelBlocks("VB.Menu", {{"   Begin VB.Menu mnuOld ", "      Caption = \"New\"", "   End"}});
    EXPECT_EQ(form->VBControls().Item("mnuOld")->Value("Caption").AsText(), "New");
    // The old submenu went with its parent and the new block has none, hence error 9 for the
    // lookup.
    EXPECT_EQ(ErrorNumber([&] { form->VBControls().Item("mnuOldItem"); }), 9);

    auto locked = VBForm::Parse(kTarget + kEnd);
    // The designer asks this function whether it may be written. With the answer true the
    // replacement is refused with 40198 and the text stays.
    locked->SetReadOnlyTest([] { return true; });
    EXPECT_EQ(ErrorNumber([&] { locked->ReplaceTopLevelBlocks("VB.Menu", MenuBlocks(kSource)); }), 40198);
    EXPECT_EQ(locked->Text(), kTarget + kEnd);
}

TEST(DesignerBlocks, AnLfDesignerChangedOtherwiseKeepsItsLineEnds) {
    const std::string text = Lf(kTarget + kOldMenus + kEnd);
    auto form = VBForm::Parse(text);
    // txtName has no Left line yet, so one must be inserted, and it has to end in LF like its
    // neighbours.
    form->VBControls().Item("txtName")->SetValue("Left", 120);
    const std::string out = form->Text();
    EXPECT_EQ(out.find('\r'), std::string::npos);
    EXPECT_NE(out.find("      Left            =   120\n"), std::string::npos);
}

}  // namespace
