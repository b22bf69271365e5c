/*
 * Tests the property side of the VB form designer: what a control reports for values its text
 * omits, how assigned values are converted or refused, and which lines the writer then puts out.
 * Each test parses the same small form text anew, so no edit leaks from one test to the next.
 * Edits go through the control and property objects, and the results are read back as typed
 * values, as VB error numbers or as the whole text from form->Text(). The later tests cover state
 * shared between controls: the font taken from the container, the tab order, change groups and the
 * read-only check.
 */
#include <gtest/gtest.h>

#include <optional>

#include "test_designer_support.h"

#include <string>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vbide/designer/Designer.h"

using namespace vbide;
using vbide_test::ErrorNumber;

namespace {

// A form holding one control of each class below, with only the lines the IDE always writes.
const char* const kBare =
    "VERSION 5.00\r\n"
    "Begin VB.Form Form1 \r\n"
    "   Caption         =   \"Form1\"\r\n"
    "   ClientHeight    =   3195\r\n"
    "   ClientLeft      =   60\r\n"
    "   ClientTop       =   345\r\n"
    "   ClientWidth     =   4680\r\n"
    "   LinkTopic       =   \"Form1\"\r\n"
    "   ScaleHeight     =   3195\r\n"
    "   ScaleWidth      =   4680\r\n"
    "   StartUpPosition =   3  'Windows Default\r\n"
    "   Begin VB.CommandButton Command1 \r\n"
    "      Height          =   495\r\n"
    "      Left            =   0\r\n"
    "      TabIndex        =   0\r\n"
    "      Top             =   0\r\n"
    "      Width           =   1215\r\n"
    "   End\r\n"
    "   Begin VB.Label Label1 \r\n"
    "      Height          =   495\r\n"
    "      Left            =   0\r\n"
    "      TabIndex        =   1\r\n"
    "      Top             =   600\r\n"
    "      Width           =   1215\r\n"
    "   End\r\n"
    "   Begin VB.Frame Frame1 \r\n"
    "      Height          =   495\r\n"
    "      Left            =   0\r\n"
    "      TabIndex        =   2\r\n"
    "      Top             =   1200\r\n"
    "      Width           =   1215\r\n"
    "   End\r\n"
    "   Begin VB.TextBox Text1 \r\n"
    "      Height          =   495\r\n"
    "      Left            =   0\r\n"
    "      TabIndex        =   3\r\n"
    "      Top             =   1800\r\n"
    "      Width           =   1215\r\n"
    "   End\r\n"
    "   Begin VB.Timer Timer1 \r\n"
    "      Left            =   0\r\n"
    "      Top             =   2400\r\n"
    "   End\r\n"
    "   Begin VB.Menu mnuTop \r\n"
    "      Caption         =   \"-\"\r\n"
    "   End\r\n"
    "End\r\n"
    "Attribute VB_Name = \"Form1\"\r\n";

}  // namespace

TEST(DesignerProperties, OmittedPropertiesReadAsTheirClassDefault) {
    auto form = VBForm::Parse(kBare);
    struct Case {
        const char* control;
        const char* property;
        std::string expected;  // as text; "<none>" when the class has no such property
    };
    // An empty string is a real default here, so a property the class lacks needs its own marker:
    // Text1 has Text "" but no Caption at all. Label1's TabIndex and the menu's Caption do stand
    // in the form text, so those rows check that a stored value is the one reported. BackColor is
    // a signed 32-bit number: &H8000000F reads as -2147483648 + 15 = -2147483633.
    const Case cases[] = {
        {"Command1", "Caption", ""},       {"Command1", "Enabled", "True"},   {"Command1", "Visible", "True"},
        {"Command1", "TabStop", "True"},   {"Command1", "TabIndex", "0"},     {"Command1", "Default", "False"},
        {"Command1", "Index", "-1"},       {"Command1", "BackColor", "-2147483633"},
        {"Label1", "TabStop", "<none>"},        {"Label1", "TabIndex", "1"},       {"Label1", "BackStyle", "1"},
        {"Label1", "UseMnemonic", "True"}, {"Frame1", "TabStop", "<none>"},        {"Frame1", "Caption", ""},
        {"Text1", "Text", ""},             {"Text1", "Caption", "<none>"},         {"Text1", "MultiLine", "False"},
        {"Text1", "BorderStyle", "1"},     {"Timer1", "TabIndex", "<none>"},       {"Timer1", "Enabled", "True"},
        {"Timer1", "Interval", "0"},       {"Timer1", "Width", "<none>"},          {"mnuTop", "Caption", "-"},
        {"mnuTop", "Checked", "False"},    {"mnuTop", "TabIndex", "<none>"},
    };
    for (const Case& c : cases) {
        auto control = form->VBControls().Item(c.control);
        auto property = control->Properties().Find(c.property);
        // Find answers an absent property with a null pointer, where Value raises error 9 for an
        // unknown name, so absence can be tested without catching anything.
        if (c.expected == "<none>") {
            EXPECT_EQ(property, nullptr) << c.control << "." << c.property;
            continue;
        }
        // ASSERT, not EXPECT: a null property has to end the test before the next line
        // dereferences it.
        ASSERT_NE(property, nullptr) << c.control << "." << c.property;
        EXPECT_EQ(property->Value().AsText(), c.expected) << c.control << "." << c.property;
    }
    // BorderStyle and ControlBox have no line in the form text and so come from the form class;
    // StartUpPosition = 3 comes from its line.
    EXPECT_EQ(form->Properties().Item("BorderStyle")->Value().AsLong(), 2);
    EXPECT_TRUE(form->Properties().Item("ControlBox")->Value().AsBoolean());
    EXPECT_EQ(form->Properties().Item("StartUpPosition")->Value().AsLong(), 3);
    // The Name is a property too, first in the collection.
    EXPECT_EQ(form->VBControls().Item("Command1")->Properties().Item(1L)->Name(), "Name");
    EXPECT_EQ(form->VBControls().Item("Command1")->Value("Name").AsText(), "Command1");
}

TEST(DesignerProperties, ValuesAreTypedAndConverted) {
    auto form = VBForm::Parse(kBare);
    auto button = form->VBControls().Item("Command1");
    auto enabled = button->Properties().Item("Enabled");
    // Text is converted to the property's own type on assignment, so the value reads back as a
    // Boolean and not as the string that was assigned. Letter case doesn't matter, as "true" below
    // shows.
    enabled->SetValue("False");
    EXPECT_TRUE(enabled->Value().IsBoolean());
    EXPECT_FALSE(enabled->Value().AsBoolean());
    enabled->SetValue("true");
    EXPECT_TRUE(enabled->Value().AsBoolean());
    // The error number tells why a value is refused: 13 (type mismatch) when the text can't be
    // converted, 6 (overflow) when the number doesn't fit, as 70000 exceeds the 32767 of a VB
    // Integer, and kDesignerInvalidValue when the type fits but the value isn't allowed. A caption
    // with a line break falls in the last group, since a string property takes up one line of the
    // form text.
    EXPECT_EQ(ErrorNumber([&] { enabled->SetValue("maybe"); }), 13);
    EXPECT_EQ(ErrorNumber([&] { button->SetValue("Left", "left"); }), 13);
    EXPECT_EQ(ErrorNumber([&] { button->SetValue("TabIndex", 70000); }), 6);
    EXPECT_EQ(ErrorNumber([&] { button->SetValue("Style", 7); }), kDesignerInvalidValue);
    EXPECT_EQ(ErrorNumber([&] { button->SetValue("Caption", "two\r\nlines"); }), kDesignerInvalidValue);
    EXPECT_EQ(ErrorNumber([&] { button->Value("NoSuchProperty"); }), 9);
    // Left keeps its fraction instead of being rounded to a whole number.
    button->SetValue("Left", "120.5");
    EXPECT_DOUBLE_EQ(button->Value("Left").AsDouble(), 120.5);
    // VB hexadecimal notation is read from text as well: &H00FF0000& becomes 16711680.
    button->SetValue("BackColor", "&H00FF0000&");
    EXPECT_EQ(button->Value("BackColor").AsLong(), 0xFF0000);
    // A Font property's value is an object: reading it as text raises 450.
    EXPECT_EQ(ErrorNumber([&] { button->Value("Font").AsText(); }), 450);
    // The form text has no font group, so the font object reached here carries the default name.
    EXPECT_EQ(button->Value("Font").AsObject()->Item("Name")->Value().AsText(), "MS Sans Serif");
}

TEST(DesignerProperties, WriterOmitsDefaultsAndPlacesNewLinesAlphabetically) {
    auto form = VBForm::Parse(kBare);
    auto button = form->VBControls().Item("Command1");
    button->SetValue("Caption", "&OK");
    button->SetValue("Default", true);
    button->SetValue("Visible", false);
    button->SetValue("CausesValidation", false);
    std::string text = form->Text();
    // Names are padded to 16 columns before the equals sign; CausesValidation has exactly 16
    // letters and so gets no space. Booleans are written as -1 or 0 with the word as a trailing
    // comment. The block is matched as one string, which also pins the new lines between the old
    // ones: Default before Height, Visible between Top and Width.
    EXPECT_NE(text.find("   Begin VB.CommandButton Command1 \r\n"
                        "      Caption         =   \"&OK\"\r\n"
                        "      CausesValidation=   0   'False\r\n"
                        "      Default         =   -1  'True\r\n"
                        "      Height          =   495\r\n"
                        "      Left            =   0\r\n"
                        "      TabIndex        =   0\r\n"
                        "      Top             =   0\r\n"
                        "      Visible         =   0   'False\r\n"
                        "      Width           =   1215\r\n"
                        "   End\r\n"),
              std::string::npos)
        << text;
    // Back to the defaults: the lines go; Left = 0 and TabIndex = 0 stay.
    button->SetValue("Caption", "");
    button->SetValue("Default", false);
    button->SetValue("Visible", true);
    button->SetValue("CausesValidation", true);
    // Compares the entire text, so a line left behind or an old line moved by the insertions would
    // show.
    EXPECT_EQ(form->Text(), kBare);
    // A menu's caption is always written, even "-"; the form's StartUpPosition line goes at 0.
    form->Properties().Item("StartUpPosition")->SetValue(0);
    // StartUpPosition had a line with 3 when parsed, so setting 0 has to remove a line that was
    // read, not just hold back a new one.
    EXPECT_EQ(form->Text().find("StartUpPosition"), std::string::npos);
    EXPECT_NE(form->Text().find("      Caption         =   \"-\"\r\n"), std::string::npos);
    // Enumerations carry their display name, strings double their quotes.
    form->Properties().Item("BorderStyle")->SetValue(3);
    form->Properties().Item("Caption")->SetValue("Say \"hi\"");
    text = form->Text();
    // BorderStyle wasn't in the text and must land directly ahead of Caption, which the joined
    // pair of lines checks. The written caption ends in three quotes: two for the inner quote and
    // one that closes the string.
    EXPECT_NE(text.find("   BorderStyle     =   3  'Fixed Dialog\r\n   Caption         =   \"Say \"\"hi\"\"\"\r\n"),
              std::string::npos)
        << text;
}

TEST(DesignerProperties, FontGroupIsWrittenOnlyWhenItDiffersFromTheContainer) {
    auto form = VBForm::Parse(kBare);
    auto formFont = form->Properties().Item("Font")->Object();
    formFont->Name = "Tahoma";  // the font object is the property's own
    std::string text = form->Text();
    // One differing member brings out the whole group: Size, Charset and the rest are written
    // although they were not touched. The group is sorted under its name, Font, hence the check
    // that LinkTopic follows EndProperty.
    EXPECT_NE(text.find("   BeginProperty Font \r\n      Name            =   \"Tahoma\"\r\n      Size            =   8.25\r\n"
                        "      Charset         =   0\r\n      Weight          =   400\r\n"
                        "      Underline       =   0   'False\r\n      Italic          =   0   'False\r\n"
                        "      Strikethrough   =   0   'False\r\n   EndProperty\r\n   LinkTopic"),
              std::string::npos)
        << text;
    // The button follows the form's font (no group); MS Sans Serif on it now differs and is written.
    auto button = form->VBControls().Item("Command1");
    EXPECT_EQ(button->Properties().Item("Font")->Object()->Name, "Tahoma");
    // Six spaces are the indent of a group inside a control. The form's own group is indented by
    // three, so this search can't hit it.
    EXPECT_EQ(form->Text().find("      BeginProperty Font"), std::string::npos);
    // A default-constructed StdFont is MS Sans Serif, the font the form had before it was changed.
    // It is written now because the comparison is with the container's current font, Tahoma, and
    // not with a fixed default.
    StdFont sans;
    button->Properties().Item("Font")->SetObject(sans);
    EXPECT_NE(form->Text().find("      BeginProperty Font \r\n         Name            =   \"MS Sans Serif\""),
              std::string::npos);
    // Back to the ambient font: the group goes again.
    StdFont tahoma;
    // A separate object with the same content as the form's font: the comparison goes by content,
    // not by identity. The other members stay at their defaults, as they did on the form.
    tahoma.Name = "Tahoma";
    button->Properties().Item("Font")->SetObject(tahoma);
    EXPECT_EQ(form->Text().find("      BeginProperty Font"), std::string::npos);
}

TEST(DesignerProperties, TabIndexStaysAPermutation) {
    auto form = VBForm::Parse(kBare);
    // Lists the controls in collection order, not tab order, and skips those without a TabIndex,
    // here the timer and the menu.
    auto tabIndexes = [&] {
        std::string s;
        for (const auto& c : form->VBControls()) {
            if (auto p = c->Properties().Find("TabIndex")) s += c->Name() + "=" + p->Value().AsText() + " ";
        }
        return s;
    };
    // Setting a control's TabIndex moves it in the tab order; the others close up.
    form->VBControls().Item("Text1")->SetValue("TabIndex", 0);
    // The order was Command1, Label1, Frame1, Text1, numbered 0 to 3. Text1 moves to 0 and the
    // three before it go up by one, so no number occurs twice.
    EXPECT_EQ(tabIndexes(), "Command1=1 Label1=2 Frame1=3 Text1=0 ");
    form->VBControls().Add("VB.CheckBox");
    // A new control joins at the end: 0 to 3 are taken, so Check1 gets 4.
    EXPECT_EQ(tabIndexes(), "Command1=1 Label1=2 Frame1=3 Text1=0 Check1=4 ");
    form->VBControls().Remove(form->VBControls().Item("Label1"));
    // Removing index 2 closes the gap: Frame1 goes from 3 to 2 and Check1 from 4 to 3, while the
    // lower two stay.
    EXPECT_EQ(tabIndexes(), "Command1=1 Frame1=2 Text1=0 Check1=3 ");
}

TEST(DesignerProperties, TabIndexWritesInAChangeGroupMoveAsTheyDoOneByOne) {
    // The same writes, one by one and inside a group (read after each or only at the end): each way
    // leaves the same tab order.
    const std::vector<std::pair<std::string, long>> writes = {
        {"Text1", 0}, {"Command1", 3}, {"Label1", 9}, {"Label1", 0}, {"Frame1", 2}, {"+", 0},
        {"Check1", 1}, {"Text1", 4}, {"Command1", 0}, {"-Command1", 0}, {"Check1", 3}, {"Frame1", 0}, {"Frame1", 0}};
    // Replays the writes on a fresh form. The result holds the tab order after each write if
    // readEach is set, then the final order and the final text, so the last two entries exist in
    // either mode.
    auto run = [&](bool grouped, bool readEach) {
        auto form = VBForm::Parse(kBare);
        // Optional, so that the plain run opens no group. Declared after the form variable, it is
        // also destroyed before it.
        std::optional<VBForm::ChangeGroup> group;
        if (grouped) group.emplace(form);
        auto tabIndexes = [&] {
            std::string s;
            for (const auto& c : form->VBControls())
                if (auto p = c->Properties().Find("TabIndex")) s += c->Name() + "=" + p->Value().AsText() + " ";
            return s;
        };
        std::vector<std::string> seen;
        // A "+" adds a check box, and a "-" in front of a name removes that control; the number is
        // ignored for both.
        for (const auto& [name, position] : writes) {
            if (name == "+") form->VBControls().Add("VB.CheckBox");
            else if (name[0] == '-') form->VBControls().Remove(form->VBControls().Item(name.substr(1)));
            else form->VBControls().Item(name)->SetValue("TabIndex", position);
            // In a grouped run these reads happen while the group is still open, so moves made so
            // far must already show in them.
            if (readEach) seen.push_back(tabIndexes());
        }
        // Commit comes before the last two reads, so that they see the form after the group has
        // been committed.
        if (group) group->Commit();
        seen.push_back(tabIndexes());
        seen.push_back(form->Text());
        return seen;
    };
    const auto plain = run(false, true);
    // After four writes: Text1 to 0 gives Text1, Command1, Label1, Frame1; Command1 to 3 puts it
    // last; Label1 to 9 lies past the end and also means last; Label1 to 0 gives Label1, Text1,
    // Frame1, Command1. This state worked out by hand anchors the comparisons below, which set one
    // run against another.
    EXPECT_EQ(plain[3], "Command1=3 Label1=0 Frame1=2 Text1=1 ");
    EXPECT_EQ(run(true, true), plain);
    // Without the reads in between, just the final order and text come back, so they are compared
    // with the last two entries of the plain run.
    EXPECT_EQ(run(true, false), std::vector<std::string>(plain.end() - 2, plain.end()));
}

TEST(DesignerProperties, ReadOnlyDesignerRefusesChanges) {
    auto form = VBForm::Parse(kBare);
    bool readOnly = true;
    // The predicate is asked again for later changes: setting readOnly to false below is enough to
    // let the edit through, because the lambda holds the variable by reference.
    form->SetReadOnlyTest([&] { return readOnly; });
    auto button = form->VBControls().Item("Command1");
    EXPECT_EQ(ErrorNumber([&] { button->SetValue("Left", 10); }), kDesignerReadOnly);
    EXPECT_EQ(ErrorNumber([&] { button->SetName("cmdGo"); }), kDesignerReadOnly);
    EXPECT_EQ(ErrorNumber([&] { form->VBControls().Add("VB.TextBox"); }), kDesignerReadOnly);
    EXPECT_EQ(ErrorNumber([&] { form->VBControls().Remove(button); }), kDesignerReadOnly);
    // A refused change must leave nothing behind, so the text is compared after all four attempts.
    EXPECT_EQ(form->Text(), kBare);
    readOnly = false;
    button->SetValue("Left", 10);
    EXPECT_NE(form->Text(), kBare);
}
