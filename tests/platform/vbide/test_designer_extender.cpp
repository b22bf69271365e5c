// Every control of a designer, whatever its class, with the properties the IDE's container gives it:
// an OCX the model has no table for, and a user control of the project with the public properties its
// .ctl declares. Reading, writing in the IDE's place, and one tab order over them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_designer_support.h"
#include "test_project_Support.h"

#include "platform/vb/Error.h"
#include "platform/vbide/designer/Designer.h"

using namespace vbide;
using vbide_test::ErrorNumber;

namespace {

// A copy of tests/fixtures/vb6/mixed: frmMixed holds intrinsic controls, the OCX VxGridLib.VxGrid the
// model has no table for, an SSTab and the project's user control ctlBadge, in a frame and a picture
// box; frmFive a frame with the OCX and the user control, then a text box and a button.
struct Mixed {
    vbide_test::TempDir dir;
    std::shared_ptr<VBE> vbe = VBE::Create();
    std::shared_ptr<VBProject> project;
    Mixed() {
        vbide_test::CopyProject(dir, "mixed");
        project = vbe->Open(dir / "Mixed.vbp");
    }
    std::shared_ptr<VBForm> Form(const std::string& name) { return project->VBComponents()->Item(name)->Designer(); }
    std::string Original(const std::string& file) { return vbide_test::Bytes(vbide_test::FixturePath("mixed/" + file)); }
};

// The value as text; "<none>" when the control has no such property, "<object>" for an object value.
std::string Read(VBControl& control, const std::string& property) {
    auto p = control.Properties().Find(property);
    if (!p) return "<none>";
    const PropertyValue v = p->Value();
    if (v.IsObject()) return "<object>";
    return v.AsText();
}

// The TabIndex values of the designer's controls that have one, in the designer's order.
std::vector<long> TabIndexes(VBForm& form) {
    std::vector<long> out;
    for (const auto& c : form.VBControls())
        if (auto p = c->Properties().Find("TabIndex")) out.push_back(p->Value().AsLong());
    return out;
}

bool IsPermutation(std::vector<long> v) {
    std::sort(v.begin(), v.end());
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] != static_cast<long>(i)) return false;
    return true;
}

}  // namespace

TEST(DesignerExtender, EveryControlHasTheContainersPropertiesReadAsTheirDefaultWhenUnwritten) {
    Mixed m;
    auto form = m.Form("frmMixed");
    const std::string before = form->Text();
    struct Case {
        const char* control;
        const char* property;
        const char* expected;
    };
    const Case cases[] = {
        // an OCX the model knows nothing of: the extender properties, then what its block writes
        {"grdItems", "Name", "grdItems"},       {"grdItems", "Index", "-1"},         {"grdItems", "Left", "120"},
        {"grdItems", "Width", "2175"},          {"grdItems", "Visible", "True"},     {"grdItems", "TabIndex", "3"},
        {"grdItems", "TabStop", "True"},        {"grdItems", "Tag", ""},             {"grdItems", "ToolTipText", ""},
        {"grdItems", "HelpContextID", "0"},     {"grdItems", "WhatsThisHelpID", "0"}, {"grdItems", "DragIcon", ""},
        {"grdItems", "DragMode", "0"},          {"grdItems", "CausesValidation", "True"},
        {"grdItems", "Container", "<object>"},  {"grdItems", "Parent", "<object>"},  {"grdItems", "Rows", "5"},
        {"grdItems", "AllowEdit", "True"},      {"grdItems", "Caption", "Items"},    {"grdItems", "_Version", "393216"},
        {"grdItems", "Enabled", "<none>"},      {"grdItems", "Font", "<none>"},
        // a user control of the project: the extender properties and the public properties of its .ctl
        {"badge1", "Top", "120"},               {"badge1", "TabIndex", "5"},         {"badge1", "TabStop", "True"},
        {"badge1", "Tag", ""},                  {"badge1", "ToolTipText", ""},       {"badge1", "DragMode", "0"},
        {"badge1", "Container", "<object>"},    {"badge1", "Caption", "New"},        {"badge1", "Value", "0"},
        {"badge1", "Highlighted", "False"},     {"badge1", "Enabled", "True"},       {"badge1", "BackColor", "0"},
        {"badge1", "Font", "<object>"},         {"badge1", "Secret", "<none>"},      {"badge1", "Internal", "<none>"},
        {"badge1", "Refresh", "<none>"},        {"badge1", "_ExtentX", "2143"},
        // a common OCX: its table's extender properties, and Enabled, which its class has
        {"tabPages", "Tag", ""},                {"tabPages", "TabStop", "True"},     {"tabPages", "Enabled", "True"},
        {"tabPages", "Parent", "<object>"},
        // intrinsic controls: Container and Parent beside what their classes had
        {"txtName", "Container", "<object>"},   {"chkKeep", "Parent", "<object>"},   {"tmrPoll", "Container", "<object>"},
        {"tmrPoll", "TabIndex", "<none>"},      {"linSplit", "Container", "<object>"}, {"lblName", "TabStop", "<none>"},
    };
    for (const Case& c : cases) {
        auto control = form->VBControls().Item(c.control);
        EXPECT_EQ(Read(*control, c.property), c.expected) << c.control << "." << c.property;
    }
    // Container and Parent are the objects themselves: the frame's and the picture box's properties,
    // the form's.
    auto badge = form->VBControls().Item("badge1");
    EXPECT_EQ(badge->Value("Container").AsObject()->Item("Name")->Value().AsText(), "picHolder");
    EXPECT_EQ(badge->Value("Parent").AsObject()->Item("Name")->Value().AsText(), "frmMixed");
    EXPECT_EQ(ErrorNumber([&] { badge->SetValue("Container", "fraItems"); }), 13);
    // Reading wrote nothing: the designer is the file's.
    EXPECT_EQ(form->Text(), before);
    EXPECT_EQ(m.Original("frmMixed.frm").rfind(before, 0), 0u);
    EXPECT_FALSE(m.project->VBComponents()->Item("frmMixed")->IsDirty());
}

TEST(DesignerExtender, WritingAddsTheLineInTheIdesPlaceAndKeepsEveryOtherLine) {
    struct Case {
        const char* control;
        const char* property;
        PropertyValue value;
        const char* before;  // the lines of the block as the file has them
        const char* after;   // the same lines as they are written after the change
    };
    const Case cases[] = {
        // extender properties of an OCX go among the extender lines, in alphabetical order
        {"grdItems", "Tag", "row",
         "         TabIndex        =   3\r\n         Top             =   240\r\n",
         "         TabIndex        =   3\r\n         Tag             =   \"row\"\r\n         Top             =   240\r\n"},
        {"grdItems", "ToolTipText", "Grid",
         "         TabIndex        =   3\r\n         Top             =   240\r\n",
         "         TabIndex        =   3\r\n         ToolTipText     =   \"Grid\"\r\n         Top             =   240\r\n"},
        {"grdItems", "Visible", false,
         "         Top             =   240\r\n         Width           =   2175\r\n",
         "         Top             =   240\r\n         Visible         =   0   'False\r\n         Width           =   2175\r\n"},
        {"grdItems", "DragMode", 1L,
         "      Begin VxGridLib.VxGrid grdItems \r\n         Height          =   1215\r\n",
         "      Begin VxGridLib.VxGrid grdItems \r\n         DragMode        =   1  'Automatic\r\n"
         "         Height          =   1215\r\n"},
        {"grdItems", "WhatsThisHelpID", 12L,
         "         Top             =   240\r\n         Width           =   2175\r\n",
         "         Top             =   240\r\n         WhatsThisHelpID =   12\r\n         Width           =   2175\r\n"},
        // the OCX's own properties keep their line and their type
        {"grdItems", "Rows", "9", "         Rows            =   5\r\n", "         Rows            =   9\r\n"},
        {"grdItems", "Caption", "Rows", "         Caption         =   \"Items\"\r\n",
         "         Caption         =   \"Rows\"\r\n"},
        // a user control: extender lines the same way, its own properties after its own lines
        {"badge1", "HelpContextID", 5L,
         "            Height          =   495\r\n            Left            =   120\r\n",
         "            Height          =   495\r\n            HelpContextID   =   5\r\n            Left            =   120\r\n"},
        {"badge1", "Caption", "Done", "            Caption         =   \"New\"\r\n",
         "            Caption         =   \"Done\"\r\n"},
        {"badge1", "Value", 7L, "            Caption         =   \"New\"\r\n         End\r\n",
         "            Caption         =   \"New\"\r\n            Value           =   7\r\n         End\r\n"},
        {"badge1", "Highlighted", true, "            Caption         =   \"New\"\r\n         End\r\n",
         "            Caption         =   \"New\"\r\n            Highlighted     =   -1  'True\r\n         End\r\n"},
        {"badge1", "BackColor", "&H000000FF&", "            Caption         =   \"New\"\r\n         End\r\n",
         "            Caption         =   \"New\"\r\n            BackColor       =   255\r\n         End\r\n"},
        // a common OCX's Enabled goes after its own lines
        {"tabPages", "Enabled", false, "      Tab(0).ControlCount=   0\r\n   End\r\n",
         "      Tab(0).ControlCount=   0\r\n      Enabled         =   0   'False\r\n   End\r\n"},
    };
    for (const Case& c : cases) {
        Mixed m;
        auto form = m.Form("frmMixed");
        std::string expected = form->Text();
        const std::string before = c.before;
        ASSERT_NE(expected.find(before), std::string::npos) << c.control << "." << c.property;
        expected.replace(expected.find(before), before.size(), c.after);
        form->VBControls().Item(c.control)->SetValue(c.property, c.value);
        EXPECT_EQ(form->Text(), expected) << c.control << "." << c.property;
        EXPECT_EQ(m.project->VBComponents()->Item("frmMixed")->DesignerText(), expected)
            << "the component holds what the designer writes";
    }
}

TEST(DesignerExtender, AnUnwrittenPropertySetBackToItsDefaultLeavesTheBlockAsItWas) {
    Mixed m;
    auto form = m.Form("frmMixed");
    const std::string before = form->Text();
    for (const char* control : {"grdItems", "badge1"}) {
        auto c = form->VBControls().Item(control);
        c->SetValue("Tag", "x");
        c->SetValue("ToolTipText", "y");
        c->SetValue("DragMode", 1L);
        EXPECT_NE(form->Text(), before) << control;
        c->SetValue("Tag", "");
        c->SetValue("ToolTipText", "");
        c->SetValue("DragMode", 0L);
        EXPECT_EQ(form->Text(), before) << control;
    }
    // A user control's property written with its .ctl's default goes too; one whose default the .ctl
    // does not give stays written once set.
    auto badge = form->VBControls().Item("badge1");
    badge->SetValue("Value", 3L);
    badge->SetValue("Value", 0L);
    EXPECT_EQ(form->Text(), before);
    badge->SetValue("BackColor", 0L);
    EXPECT_NE(form->Text().find("            BackColor       =   0\r\n"), std::string::npos);
}

TEST(DesignerExtender, TabIndexIsOneOrderOverEveryControlThatHasOne) {
    Mixed m;
    auto five = m.Form("frmFive");
    EXPECT_EQ(TabIndexes(*five), (std::vector<long>{0, 1, 2, 3, 4}));
    // Moving the OCX behind the button moves the others up, whatever their classes.
    five->VBControls().Item("grdItems")->SetValue("TabIndex", 4L);
    EXPECT_EQ(TabIndexes(*five), (std::vector<long>{0, 4, 1, 2, 3}));
    five->VBControls().Item("txtName")->SetValue("TabIndex", 0L);
    EXPECT_EQ(TabIndexes(*five), (std::vector<long>{1, 4, 2, 0, 3}));
    {
        // The same in a change group, each control given its place in turn.
        VBForm::ChangeGroup group(five);
        long k = 0;
        for (const char* name : {"fraItems", "grdItems", "badge1", "txtName", "cmdOK"})
            five->VBControls().Item(name)->SetValue("TabIndex", k++);
        group.Commit();
    }
    EXPECT_EQ(TabIndexes(*five), (std::vector<long>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m.Original("frmFive.frm").rfind(five->Text(), 0), 0u) << "the file's lines again";
}

TEST(DesignerExtender, ANewControlOfAnyClassTakesTheNextFreeTabIndexAndItsClassProperties) {
    Mixed m;
    auto form = m.Form("frmMixed");
    struct Case {
        const char* progId;
        const char* name;
        const char* ownProperty;  // a property of its class, "" for none
    };
    const Case cases[] = {
        {"VxGridLib.VxGrid", "VxGrid1", ""},
        {"Mixed.ctlBadge", "ctlBadge1", "Highlighted"},
        {"VB.CommandButton", "Command1", "Cancel"},
        {"TabDlg.SSTab", "SSTab1", "Enabled"},
    };
    long next = 9;
    for (const Case& c : cases) {
        auto control = form->VBControls().Add(c.progId);
        EXPECT_EQ(control->Name(), c.name);
        EXPECT_EQ(control->Value("TabIndex").AsLong(), next++) << c.progId;
        for (const char* p : {"Tag", "ToolTipText", "HelpContextID", "TabStop", "Container"})
            EXPECT_TRUE(control->Properties().Exists(p)) << c.progId << "." << p;
        if (*c.ownProperty) {
            EXPECT_TRUE(control->Properties().Exists(c.ownProperty)) << c.progId;
        }
        EXPECT_TRUE(IsPermutation(TabIndexes(*form))) << c.progId;
    }
    // A control of a user control is written with its extender lines, the project's library first.
    EXPECT_NE(form->Text().find("   Begin Mixed.ctlBadge ctlBadge1 \r\n"), std::string::npos);
}

TEST(DesignerExtender, AUserControlThatCannotTakeTheFocusIsOutOfTheTabOrder) {
    // ctlRule's .ctl says CanGetFocus False: its controls have no TabIndex, TabStop or CausesValidation,
    // on the form (rulSplit) and new, and the order of the others stays 0 .. n-1.
    Mixed m;
    auto form = m.Form("frmRuled");
    auto added = form->VBControls().Add("Mixed.ctlRule");
    for (const auto& rule : {form->VBControls().Item("rulSplit"), added}) {
        for (const char* p : {"TabIndex", "TabStop", "CausesValidation"}) EXPECT_EQ(Read(*rule, p), "<none>") << p;
        EXPECT_EQ(Read(*rule, "Visible"), "True");
    }
    EXPECT_EQ(form->VBControls().Add("VB.TextBox")->Value("TabIndex").AsLong(), 3);
    EXPECT_TRUE(IsPermutation(TabIndexes(*form)));
    const std::string text = form->Text();
    const std::size_t begin = text.find("Begin Mixed.ctlRule ctlRule1");
    ASSERT_NE(begin, std::string::npos) << text;
    EXPECT_EQ(text.substr(begin, text.find("End", begin) - begin).find("Tab"), std::string::npos) << text;
}

TEST(DesignerExtender, OneSavedWithATabIndexKeepsItsPlaceInTheTabOrder) {
    // rulOld, a ctlRule, was saved with TabIndex 2: moved to the front, the others move up behind it.
    Mixed m;
    auto form = m.Form("frmRuled");
    auto old = form->VBControls().Item("rulOld");
    EXPECT_EQ(Read(*old, "TabIndex"), "2");
    EXPECT_EQ(Read(*old, "TabStop"), "<none>");
    old->SetValue("TabIndex", 0L);
    EXPECT_EQ(TabIndexes(*form), (std::vector<long>{1, 0, 2}));
    old->SetValue("TabIndex", 2L);
    EXPECT_EQ(m.Original("frmRuled.frm").rfind(form->Text(), 0), 0u) << "the file's lines again";
}
