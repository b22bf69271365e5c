// The SQL Formatter window: the Format command, its option boxes and the window's life.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DatabaseFixture.h"
#include "support/Golden.h"

namespace database_test {
namespace {

// Drives the formatter window as a user would: launch it through the fixture, fill its boxes,
// click, then check the output box, the clipboard, the stored options or the layout. Options reach
// the window by two ways: launching copies stored defaults into its boxes, while casing and
// alignment are read from the store at each Format. A test therefore has to store the box defaults
// before Launch, but may store the others later. The two constants are a statement and the code
// expected for it under the fixture's own options, so a test comparing with kCode must leave the
// wrapping options alone.
const std::string kStatement =
    "SELECT CustomerID, CompanyName, ContactName, Phone FROM Customers WHERE Country = 'UK' ORDER BY CompanyName";
// The pieces keep their trailing blanks, so joining the three literals gives kStatement back. The
// first two hold 45 and 48 characters, and the next word with its blank would bring either to 51.
// The declaration also ends in a blank before its line break.
const std::string kCode =
    "Dim strSql As String \r\n\r\n"
    "strSql = \"SELECT CustomerID, CompanyName, ContactName, \" _\r\n"
    "       & \"Phone FROM Customers WHERE Country = 'UK' ORDER \" _\r\n"
    "       & \"BY CompanyName\"";

using WindowTest = DatabaseTest;

TEST_F(WindowTest, FormatShowsTheCodeAndPutsExactlyItOnTheClipboard) {
    frmSQLFormatter& w = Launch();
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.txtOldString.HasFocus());
    w.txtOldString.UserSetValue(kStatement);
    EXPECT_TRUE(w.Changed());
    w.cmdFormat.UserClick();
    EXPECT_EQ(w.txtNewString.Text(), kCode);
    EXPECT_EQ(os::Clipboard::GetText(), w.txtNewString.Text());
    EXPECT_FALSE(w.Changed());
    // The engine moved the focus to the output box; the Tab after it goes on to Format SQL.
    EXPECT_TRUE(w.cmdFormat.HasFocus());
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(WindowTest, TheStoredCasingAndLeftAlignApplyAtTheNextFormat) {
    frmSQLFormatter& w = Launch();
    w.txtOldString.UserSetValue("select * from tblcustomers where name = \"Tom and Jerry\"");
    // Stored after Launch on purpose: the result can only come out right if Format itself reads
    // the store. With "3" and position "4", tblcustomers gets its capital on the fourth letter,
    // tblCustomers.
    SetOpt("rdfh311dfhds", "1");
    SetOpt("adf315he", "3");
    SetOpt("sq317strhgsrthar", "4");
    w.cmdFormat.UserClick();
    EXPECT_EQ(w.txtNewString.Text(), "Dim strSql As String \r\n\r\nstrSql = \"SELECT * FROM tblCustomers WHERE name = 'Tom and \" _\r\n"
                                     "       & \"Jerry'\"");
    // Left alignment starts a new row at FROM and at WHERE. Unchecking the quotes box keeps the
    // statement's double quotes, which must then be doubled inside the generated literal, where
    // the first run had turned them into single ones.
    SetOpt("sergewrtg394terwtwertewr", "1");
    w.chkQuotes.UserClick();
    w.cmdFormat.UserClick();
    EXPECT_EQ(w.txtNewString.Text(), "Dim strSql As String \r\n\r\nstrSql = \"SELECT * \" _\r\n       & \"FROM tblCustomers \" _\r\n"
                                     "       & \"WHERE name = \"\"Tom and Jerry\"\"\"");
}

TEST_F(WindowTest, FormatSQLIsEnabledOnlyForAStatement) {
    frmSQLFormatter& w = Launch();
    EXPECT_FALSE(w.cmdFormat.Enabled());
    w.txtOldString.UserSetValue("   ");
    EXPECT_FALSE(w.cmdFormat.Enabled());
    // Typing adds to the blanks already there, so the box now holds more than blanks and the
    // button comes on.
    w.txtOldString.UserType("s");
    EXPECT_TRUE(w.cmdFormat.Enabled());
    w.txtOldString.UserSetValue("");
    EXPECT_FALSE(w.cmdFormat.Enabled());
}

TEST_F(WindowTest, TheLineLengthAndVariableBoxesAreMendedOnLeaving) {
    frmSQLFormatter& w = Launch();
    // The mending happens when the focus leaves, hence the click into another box in each round.
    // Below 20 or empty becomes 20; 20 itself and larger lengths stay. The pair 75 comes last
    // because the typing after the loop builds on it.
    const std::vector<std::pair<std::string, std::string>> lengths = {{"5", "20"}, {"", "20"}, {"20", "20"}, {"999", "999"}, {"75", "75"}};
    for (const auto& [typed, shown] : lengths) {
        w.txtLineLen.UserSetValue(typed);
        w.txtOldString.UserClick();
        EXPECT_EQ(w.txtLineLen.Text(), shown) << '"' << typed << '"';
    }
    w.txtLineLen.UserType("{END}x-.7");
    EXPECT_EQ(w.txtLineLen.Text(), "757") << "only digits reach the box";
    w.txtVar.UserSetValue("  ");
    w.txtOldString.UserClick();
    EXPECT_EQ(w.txtVar.Text(), "strSql");
    // The name was just mended to strSql; of the three characters typed at its end the blank and
    // the dot are dropped and x stays.
    w.txtVar.UserType("{END} .x");
    EXPECT_EQ(w.txtVar.Text(), "strSqlx");
}

TEST_F(WindowTest, UncheckingDeclareVariableDisablesTheNameButTheNameIsStillUsed) {
    frmSQLFormatter& w = Launch();
    // The name goes in while its box is still enabled. Without the declaration the output loses
    // the Dim line and the empty line after it, yet the assignment still uses s.
    w.txtVar.UserSetValue("s");
    w.chkDeclareVariable.UserClick();
    EXPECT_FALSE(w.txtVar.Enabled());
    w.txtOldString.UserSetValue("SELECT 1");
    w.cmdFormat.UserClick();
    EXPECT_EQ(w.txtNewString.Text(), "s = \"SELECT 1\"");
    EXPECT_EQ(os::Clipboard::GetText(), "s = \"SELECT 1\"");
}

TEST_F(WindowTest, SetUpFormReadsTheStoredDefaultsAtEveryLaunch) {
    SetOpt("SFLL122", "30");
    SetOpt("SFVN123", "sSQL");
    SetOpt("SFUV124", "0");
    SetOpt("SFCQ125", "0");
    SetOpt("SFUC126", "0");
    frmSQLFormatter& w = Launch();
    EXPECT_EQ(w.txtLineLen.Text(), "30");
    EXPECT_EQ(w.txtVar.Text(), "sSQL");
    EXPECT_EQ(w.chkDeclareVariable.Value(), forms::vbUnchecked);
    EXPECT_FALSE(w.txtVar.Enabled());
    EXPECT_EQ(w.chkQuotes.Value(), forms::vbUnchecked);
    EXPECT_EQ(w.chkContinuations.Value(), forms::vbUnchecked);
    // A second launch puts the options back and keeps the two texts.
    w.txtOldString.UserSetValue("SELECT 2");
    w.chkQuotes.UserClick();
    w.txtLineLen.UserSetValue("44");
    // The clicked box and the 44 both differ from the stored 0 and 30, so the checks can tell a
    // reload from boxes left as they were. The equal addresses show that the open window is
    // reused.
    EXPECT_EQ(&Launch(), &w);
    EXPECT_EQ(w.chkQuotes.Value(), forms::vbUnchecked);
    EXPECT_EQ(w.txtLineLen.Text(), "30");
    EXPECT_EQ(w.txtOldString.Text(), "SELECT 2");
}

TEST_F(WindowTest, OnlyANormalWindowSavesItsPositionOnFormat) {
    SetOpt("seg360nsdgdg", "1");
    frmSQLFormatter& w = Launch();
    w.txtOldString.UserSetValue(kStatement);
    w.SetWindowState(forms::vbMaximized);
    // Read after maximizing, so that only a write made by the Format click itself could change the
    // comparison.
    const std::string left = Opt("213ft");
    w.cmdFormat.UserClick();
    EXPECT_EQ(Opt("213ft"), left);
    w.SetWindowState(forms::vbNormal);
    w.Move(1200, 900);
    w.cmdFormat.UserClick();
    EXPECT_EQ(Opt("213ft"), "1200");
    EXPECT_EQ(Opt("214p"), "900");
}

TEST_F(WindowTest, WithTheRingDutyOnTheRingTakesTheCodeAtOnce) {
    // Set before the launch and the click. The test runs no timer in between, so the code must
    // already be in the ring when the click returns.
    frmTimerForm::Default().SetUsingClipboardRing(true);
    frmSQLFormatter& w = Launch();
    w.txtOldString.UserSetValue(kStatement);
    w.cmdFormat.UserClick();
    EXPECT_EQ(ClipboardRing[1], kCode);
    EXPECT_FALSE(w.Changed());
}

TEST_F(WindowTest, TheWindowKeepsItsLeastSizeAndLaysOutItsBoxes) {
    frmSQLFormatter& w = Launch();
    w.Move(0, 0, 4000, 3000);
    EXPECT_EQ(w.Width(), 9255);
    EXPECT_EQ(w.Height(), 8070);
    // For 12000 by 10000 the input box becomes 11790 wide and 3925 high, and the buttons start at
    // 9345 and 10620. The output box and the buttons are checked relative to the box above them,
    // so a wrong height shows further down too.
    w.Move(0, 0, 12000, 10000);
    EXPECT_EQ(w.txtOldString.Width(), 12000 - 210);
    EXPECT_EQ(w.txtOldString.Height(), (10000 - 2150) / 2);
    EXPECT_EQ(w.txtNewString.Top(), w.txtOldString.Top() + w.txtOldString.Height() + 75);
    EXPECT_EQ(w.cmdFormat.Top(), w.txtNewString.Top() + w.txtNewString.Height() + 70);
    EXPECT_EQ(w.cmdFormat.Left(), 12000 - 2655);
    EXPECT_EQ(w.cmdClose.Left(), 12000 - 1380);
}

TEST_F(WindowTest, CloseAndEscUnloadTheWindowAndTheNextLaunchStartsAfresh) {
    // A pointer, because it is set again to whatever the second Launch returns.
    frmSQLFormatter* w = &Launch();
    w->txtOldString.UserSetValue("SELECT 1");
    w->PressKey(27);
    EXPECT_FALSE(w->IsLoaded());
    w = &Launch();
    EXPECT_EQ(w->txtOldString.Text(), "");
    w->cmdClose.UserClick();
    EXPECT_FALSE(w->IsLoaded());
    // Closing by Esc with a typed, unformatted statement must not ask anything either.
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
}

TEST_F(WindowTest, F1OpensTheHelpOnceFromAnyControl) {
    frmSQLFormatter& w = Launch();
    // Moves the focus off the input box, so the key has to work for the window and not just for
    // the control focused at launch.
    w.txtLineLen.UserClick();
    w.PressKey(112);
    ASSERT_EQ(forms::ShownMessageBoxes().size(), 1u) << "the help file is not shipped: its warning, once";
    EXPECT_NE(forms::ShownMessageBoxes()[0].Prompt.find("QorvexPlim.chm, appears to be missing"), std::string::npos);
    w.mnuContentsFile.UserClick();
    EXPECT_EQ(forms::ShownMessageBoxes().size(), 2u);
}

TEST_F(WindowTest, TheRenderingMatchesItsFixture) {
    frmSQLFormatter& w = Launch();
    golden::ExpectFile(std::filesystem::path(QP_FIXTURES_DIR) / "database" / "frmSQLFormatter.txt", w.Render());
}

TEST_F(WindowTest, TheHostClosesTheWindowAndItsOptionsDialog) {
    frmSQLFormatter& w = Launch();
    w.mnuSQLFormatter.UserClick();
    ASSERT_NE(SQLFormatterOptionsDialog(), nullptr);
    EXPECT_TRUE(SQLFormatterOptionsDialog()->Visible());
    EXPECT_FALSE(SQLFormatterOptionsDialog()->IsModal());
    // Closing by the window's name has to take the options dialog along; a dialog left open would
    // outlive the window it was opened from.
    EXPECT_TRUE(host::tools::Close("frmSQLFormatter"));
    EXPECT_EQ(SQLFormatterWindow(), nullptr);
    EXPECT_EQ(SQLFormatterOptionsDialog(), nullptr);
}

}  // namespace
}  // namespace database_test
