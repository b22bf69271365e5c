// The tests on form files and control names: a menu in a form file's description, a name of the kind
// the IDE gives new controls, a name already on the selected designer.
#include <gtest/gtest.h>

#include <string>

#include "ControlDefaulterFixture.h"
#include "formtools/modConnectControlNames.h"
#include "formtools/modVBIDEFunctionsMenus.h"

namespace formtoolstest {
namespace {

const std::string kHeader = "VERSION 5.00\r\nBegin VB.Form frmMain \r\n   Caption         =   \"Main\"\r\n";
const std::string kAttribute = "Attribute VB_Name = \"frmMain\"\r\n";

TEST(DoesFormHaveMenu, MenuLinesCountOnlyBeforeTheNameAttribute) {
    struct Case {
        std::string text;
        bool expected;
    } cases[] = {
        {kHeader + "   Begin VB.Menu mnuFile \r\n   End\r\nEnd\r\n" + kAttribute, true},
        // a nested item is indented deeper, and still holds the text
        {kHeader + "   Begin VB.PictureBox pic \r\n      Begin VB.Menu mnuEdit \r\n      End\r\n   End\r\nEnd\r\n" + kAttribute,
         true},
        {kHeader + "End\r\n" + kAttribute, false},
        // after the attribute line: code, a string in it
        {kHeader + "End\r\n" + kAttribute + "Const s = \"   Begin VB.Menu x\"\r\n", false},
        // no attribute line at all
        {kHeader + "   Begin VB.Menu mnuFile \r\n   End\r\nEnd\r\n", false},
        // two blanks are not a first-level item
        {kHeader + "  Begin VB.Menu mnuFile \r\nEnd\r\n" + kAttribute, false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(modVBIDEFunctions::DoesFormHaveMenu(c.text), c.expected) << c.text;
}

TEST(IsNameOfControlTheStandardType, StemsOfTheStandardClassesAndTheDefaultNameOfOthers) {
    struct Case {
        const char* name;
        const char* progId;
        const char* defaultName;
        bool expected;
    } cases[] = {
        {"Text3", "VB.TextBox", "X", true},
        {"TextOld", "VB.TextBox", "X", true},
        {"txtName", "VB.TextBox", "txt", false},
        {"Check1", "VB.CheckBox", "X", true},
        {"HScroll2", "VB.HScrollBar", "X", true},
        {"Label1", "VB.Label", "X", true},
        {"lblTitle", "VB.Label", "lbl", false},
        {"Grid1", "MSFlexGridLib.MSFlexGrid", "Grid", true},
        {"grdOrders", "MSFlexGridLib.MSFlexGrid", "Grid", false},
        // the tail of a listed ProgID counts as listed, and then matches no row
        {"Box1", "Box", "Box", false},
        {"TextBox1", "TextBox", "TextBox", false},
        // the test is exact in letter case
        {"text1", "VB.TextBox", "X", false},
        {"Command1", "VB.CommandButton", "X", true},
        {"File1", "VB.FileListBox", "X", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modConnect::IsNameOfControlTheStandardType(c.name, c.progId, c.defaultName), c.expected)
            << c.name << " " << c.progId;
}

using ControlNames = InventoryTest;

TEST_F(ControlNames, NamesOnTheSelectedDesignerAreFoundExactly) {
    Select("frmItem");
    EXPECT_TRUE(modConnect::DoesControlNameAlreadyExist("txtName"));
    EXPECT_TRUE(modConnect::DoesControlNameAlreadyExist("txtQuantity"));  // a control array
    EXPECT_TRUE(modConnect::DoesControlNameAlreadyExist("cmdCancel"));
    EXPECT_FALSE(modConnect::DoesControlNameAlreadyExist("TXTNAME"));
    EXPECT_FALSE(modConnect::DoesControlNameAlreadyExist("txtNam"));
    EXPECT_FALSE(modConnect::DoesControlNameAlreadyExist("frmItem"));
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(ControlNames, AComponentWithoutDesignerIsReportedAndAnswersFalse) {
    Select("modInventory");
    EXPECT_FALSE(modConnect::DoesControlNameAlreadyExist("txtName"));
    ASSERT_EQ(reported.errors.size(), 1u);
    EXPECT_TRUE(reported.errors[0].Source.ends_with(".modConnect.DoesControlNameAlreadyExist"))
        << reported.errors[0].Source;
}

}  // namespace
}  // namespace formtoolstest
