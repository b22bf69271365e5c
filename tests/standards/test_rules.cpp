// How a standard judges a control and sets it, and the name(index) form of control-array members.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codereaders/modVBIDEFunctions.h"
#include "platform/vbide/designer/Designer.h"
#include "standards/modStandardsRules.h"
#include "support/ErrorRecorder.h"

namespace {

// Judges single controls against a standard, sets them to it, and reads the name(index) text that
// control-array members are listed under. Tests that need controls parse kForm afresh, so a rename
// or new width in one test cannot reach the next. The form holds two Text1 boxes with indexes 3
// and 0, in that order, and a cmdOK without an index; only the first Text1 states its font.
// BrokenRule returns the current value when a standard is broken, and ApplyRule changes the
// control in place. The last test works on text alone.
const char* const kForm =
    "VERSION 5.00\r\n"
    "Begin VB.Form frmRules \r\n"
    "   Caption         =   \"Rules\"\r\n"
    "   ClientHeight    =   3195\r\n"
    "   ClientLeft      =   60\r\n"
    "   ClientTop       =   345\r\n"
    "   ClientWidth     =   4680\r\n"
    "   LinkTopic       =   \"Form1\"\r\n"
    "   ScaleHeight     =   3195\r\n"
    "   ScaleWidth      =   4680\r\n"
    "   Begin VB.TextBox Text1 \r\n"
    "      BeginProperty Font \r\n"
    "         Name            =   \"Arial\"\r\n"
    "         Size            =   9.75\r\n"
    "         Charset         =   0\r\n"
    "         Weight          =   400\r\n"
    "         Underline       =   0   'False\r\n"
    "         Italic          =   0   'False\r\n"
    "         Strikethrough   =   0   'False\r\n"
    "      EndProperty\r\n"
    "      Height          =   285\r\n"
    "      Index           =   3\r\n"
    "      Left            =   120\r\n"
    "      TabIndex        =   0\r\n"
    "      Top             =   120\r\n"
    "      Width           =   1215\r\n"
    "   End\r\n"
    "   Begin VB.TextBox Text1 \r\n"
    "      Height          =   285\r\n"
    "      Index           =   0\r\n"
    "      Left            =   120\r\n"
    "      TabIndex        =   1\r\n"
    "      Top             =   480\r\n"
    "      Width           =   1215\r\n"
    "   End\r\n"
    "   Begin VB.CommandButton cmdOK \r\n"
    "      Caption         =   \"OK\"\r\n"
    "      Height          =   375\r\n"
    "      Left            =   120\r\n"
    "      TabIndex        =   2\r\n"
    "      Top             =   960\r\n"
    "      Width           =   1095\r\n"
    "   End\r\n"
    "End\r\n";

// The property decides the comparison: Name is a prefix test that heeds case, Font compares the
// font's name without regard to case, and the rest compare by the type of the control's value
// where the standard converts to it.
TEST(StandardsRules, EachKindOfRuleIsJudgedItsOwnWay) {
    auto form = vbide::VBForm::Parse(kForm);
    auto text = form->VBControls().Item("Text1", 3);
    auto ok = form->VBControls().Item("cmdOK");
    struct Case {
        const char* what;
        std::shared_ptr<vbide::VBControl> control;
        const char* property;
        const char* standard;
        std::optional<std::string> current;  // nullopt: kept
    };
    // "1095.0" keeps Width 1095 because both sides are numbers, though their texts differ. "wide"
    // is no number, so it is compared as text with "1095" and is broken. The last row shows that
    // nullopt also stands for a property the control lacks, so it does not prove that the property
    // exists.
    const Case cases[] = {
        {"a name with the prefix keeps it", ok, "Name", "cmd", std::nullopt},
        {"the prefix compares case", ok, "Name", "Cmd", "cmdOK"},
        {"a name shorter than the prefix", ok, "Name", "cmdOKAY", "cmdOK"},
        {"an empty prefix is never broken", ok, "Name", "", std::nullopt},
        {"a font name without regard to case", text, "Font", "arial", std::nullopt},
        {"another font breaks it with the font's name", text, "Font", "Arial Black", "Arial"},
        {"a Boolean compared as a Boolean", ok, "Enabled", "true", std::nullopt},
        {"a Boolean that differs", ok, "Enabled", "False", "True"},
        {"a number compared as a number", ok, "Width", "1095.0", std::nullopt},
        {"a number that differs", ok, "Width", "1215", "1095"},
        {"text compares case", ok, "Caption", "ok", "OK"},
        {"a standard that does not convert is text", ok, "Width", "wide", "1095"},
        {"a property the control lacks yields nothing", ok, "Text", "x", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modStandards::BrokenRule(*c.control, c.property, c.standard), c.current) << c.what;
    }
}

// A Name standard swaps an existing prefix, cmdOK with "btn" giving btnOK, but is put in front of
// a name that has none, Text1 with "txt" giving txtText1.
TEST(StandardsRules, SettingGivesTheStandardAndKeepsTheRest) {
    auto form = vbide::VBForm::Parse(kForm);
    auto text = form->VBControls().Item("Text1", 3);
    auto ok = form->VBControls().Item("cmdOK");
    modStandards::ApplyRule(*ok, "Name", "btn");
    EXPECT_EQ(ok->Name(), "btnOK");
    modStandards::ApplyRule(*text, "Name", "txt");
    EXPECT_EQ(text->Name(), "txtText1");
    modStandards::ApplyRule(*text, "Font", "Tahoma");
    EXPECT_EQ(text->Properties().Item("Font")->Object()->Name, "Tahoma");
    // Only the font's name may change; the size read from the form text must survive.
    EXPECT_EQ(text->Properties().Item("Font")->Object()->Size, 9.75);
    modStandards::ApplyRule(*ok, "Width", "1215");
    EXPECT_EQ(ok->Value("Width").AsDouble(), 1215);
    // The value has to convert before anything is written, so the width is still the 1215 set
    // above and neither 1095 nor 0.
    EXPECT_THROW(modStandards::ApplyRule(*ok, "Width", "wide"), vb::Error);
    EXPECT_EQ(ok->Value("Width").AsDouble(), 1215);
}

TEST(StandardsRules, ArrayMembersAreListedAndFoundByNameAndIndex) {
    auto form = vbide::VBForm::Parse(kForm);
    EXPECT_EQ(modStandards::ListedName(*form->VBControls().Item("Text1", 3)), "Text1(3)");
    EXPECT_EQ(modStandards::ListedName(*form->VBControls().Item("cmdOK")), "cmdOK");
    // The search goes by the Index property and not by position: Text1(0) is the second box in the
    // form text. Pointers are compared, so the very same control must come back.
    EXPECT_EQ(modStandards::FindListedControl(*form, "Text1(0)"), form->VBControls().Item("Text1", 0));
    EXPECT_EQ(modStandards::FindListedControl(*form, "Text1(3)"), form->VBControls().Item("Text1", 3));
    // A missing index or name gives a null pointer and does not throw, so callers have to test the
    // result.
    EXPECT_EQ(modStandards::FindListedControl(*form, "Text1(7)"), nullptr);
    EXPECT_EQ(modStandards::FindListedControl(*form, "cmdGone"), nullptr);
}

TEST(StandardsRules, ControlNameAndIndexOfAListedName) {
    // GetControlIndex hands its errors to the error handler instead of throwing them, and the
    // recorder collects them here.
    ErrorRecorder reported;
    struct Case {
        const char* text;
        const char* name;
        long index;
    };
    // "Text1" gives index 0 just as "Text1(0)" would, so the index alone cannot tell a plain
    // control from an array member. A surplus closing bracket is ignored: "Text1(12))" still gives
    // 12.
    const Case cases[] = {{"Text1(3)", "Text1", 3}, {"Text1", "Text1", 0}, {"Text1(12))", "Text1", 12}, {"", "", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(modVBIDEFunctions::GetControlName(c.text), c.name) << c.text;
        EXPECT_EQ(modVBIDEFunctions::GetControlIndex(c.text), c.index) << c.text;
    }
    // Checked before the failing call, because the recorder keeps adding to one list.
    EXPECT_TRUE(reported.errors.empty());
    // Text that is no number gives 0 and reports error 13, Type mismatch.
    EXPECT_EQ(modVBIDEFunctions::GetControlIndex("Text1(x)"), 0);
    ASSERT_EQ(reported.errors.size(), 1u);
    EXPECT_EQ(reported.errors[0].Number, 13);
}

}  // namespace
