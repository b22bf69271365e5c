// The SQL Formatter Options dialog: loading the stored options, the capital-position rule, what OK
// stores and in which order, and Cancel storing nothing.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "DatabaseFixture.h"
#include "support/Golden.h"

namespace database_test {
namespace {

// Checks the way of the formatter's options from the store into the dialog's controls and back.
// Opening loads the controls, leaving a box mends its text, OK writes the options in a fixed
// order, and Cancel or Esc writes none. Tests that need stored values use OptionsTest and set them
// before Open; those about what gets written start from OptionsOnEmptyStore, where anything found
// must come from the dialog. This list only decides which names count as the formatter's; its
// order is not compared.
const std::vector<std::string> kOptionNames = {"SFCQ125", "SFVN123", "SFUC126", "SFUV124", "SFLL122",
                                               "sergewrtg394terwtwertewr", "rdfh311dfhds", "adf315he", "sq317strhgsrthar"};

class OptionsTest : public DatabaseTest {
protected:
    // The accessor's result is dereferenced unchecked, so showing must have created the dialog by
    // then. The reference is for use until the dialog is closed; call Open again for the next one.
    frmSQLFormatterOptions& Open() {
        ShowSQLFormatterOptions();
        return *SQLFormatterOptionsDialog();
    }
    // The formatter's options in the order the store holds them (the order they were first written).
    static std::vector<std::pair<std::string, std::string>> Written() {
        const std::set<std::string> ours(kOptionNames.begin(), kOptionNames.end());
        std::vector<std::pair<std::string, std::string>> out;
        // Filters the whole section instead of looking up each name, which keeps the store's order
        // and passes over options of other tools.
        for (auto& [name, value] : vb::GetAllSettings("QorvexPlim", "Options"))
            if (ours.contains(name)) out.emplace_back(name, value);
        return out;
    }
};

class OptionsOnEmptyStore : public OptionsTest {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which prepares the store; the tests below rely on
        // finding none of the formatter's options there.
        firstRun_ = false;
        OptionsTest::SetUp();
    }
};

TEST_F(OptionsTest, OpensWithTheStoredOptions) {
    SetOpt("SFLL122", "60");
    SetOpt("SFUC126", "0");
    SetOpt("sergewrtg394terwtwertewr", "1");
    SetOpt("rdfh311dfhds", "2");
    frmSQLFormatterOptions& d = Open();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.txtLineLen.Text(), "60");
    EXPECT_EQ(d.txtVariableName.Text(), "strSql");
    EXPECT_EQ(d.chkContinuation.Value(), forms::vbUnchecked);
    EXPECT_EQ(d.chkDoubleQuotes.Value(), forms::vbChecked);
    EXPECT_EQ(d.chkLeftAlignSQL.Value(), forms::vbChecked);
    EXPECT_EQ(d.cboReservedWords.Text(), "Lower Case");
    EXPECT_EQ(d.cboTableName.Text(), "None");
    // The case for table names is None, and the capital position is open to the user only under
    // Initial Caps.
    EXPECT_FALSE(d.cboChar.Enabled());
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(OptionsTest, InitialCapsEnablesTheCapitalPositionAtFour) {
    frmSQLFormatterOptions& d = Open();
    // Selects some position beforehand; choosing Initial Caps. must still end at 4.
    d.cboChar.SetListIndex(1);
    d.cboTableName.UserChoose("Initial Caps.");
    EXPECT_TRUE(d.cboChar.Enabled());
    EXPECT_EQ(d.cboChar.Text(), "4");
    d.cboTableName.UserChoose("Upper Case");
    EXPECT_FALSE(d.cboChar.Enabled());
}

TEST_F(OptionsTest, TheStoredCapitalPositionShowsUnderInitialCaps) {
    // Positions 2 and 5 are shown as stored, while 9 and the non-number x fall back to 4 without
    // an error being reported.
    const std::vector<std::pair<std::string, std::string>> cases = {{"2", "2"}, {"5", "5"}, {"9", "4"}, {"x", "4"}};
    for (const auto& [stored, shown] : cases) {
        SetOpt("adf315he", "3");
        SetOpt("sq317strhgsrthar", stored);
        frmSQLFormatterOptions& d = Open();
        EXPECT_EQ(d.cboChar.Text(), shown) << stored;
        EXPECT_TRUE(d.cboChar.Enabled());
        // Closes the dialog so that the next round's Open loads the newly stored pair.
        d.cmdCancel.UserClick();
    }
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(OptionsOnEmptyStore, OKWritesEveryOptionInItsOrder) {
    frmSQLFormatterOptions& d = Open();
    EXPECT_EQ(d.txtVariableName.Text(), "") << "a missing name reads as empty";
    d.txtVariableName.UserSetValue("sSQL");
    d.cboReservedWords.UserChoose("Upper Case");
    d.cboTableName.UserChoose("Initial Caps.");
    // Has to follow the choice of Initial Caps., which enables this box and puts it at 4.
    d.cboChar.UserChoose("2");
    d.chkLeftAlignSQL.UserClick();
    d.cmdOK.UserClick();
    EXPECT_FALSE(d.IsLoaded());
    // Upper Case is stored as 1 and Initial Caps. as 3. The continuation, quote and declare
    // options and the length 50 were never touched here, so they show what the dialog starts from
    // when the store has nothing.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"SFCQ125", "1"}, {"SFVN123", "sSQL"}, {"SFUC126", "1"}, {"SFUV124", "1"}, {"SFLL122", "50"},
        {"sergewrtg394terwtwertewr", "1"}, {"rdfh311dfhds", "1"}, {"adf315he", "3"}, {"sq317strhgsrthar", "2"}};
    EXPECT_EQ(Written(), expected);
}

TEST_F(OptionsTest, AnotherCaseLeavesTheStoredCapitalPosition) {
    SetOpt("adf315he", "3");
    SetOpt("sq317strhgsrthar", "2");
    frmSQLFormatterOptions& d = Open();
    d.cboTableName.UserChoose("Lower Case");
    d.cmdOK.UserClick();
    // Both values read 2 for different reasons: the first is Lower Case, newly written, the second
    // the old capital position, which OK does not overwrite under this case. The dialog's own
    // position never reaches the store.
    EXPECT_EQ(Opt("adf315he"), "2");
    EXPECT_EQ(Opt("sq317strhgsrthar"), "2");
}

TEST_F(OptionsOnEmptyStore, CancelWritesNothing) {
    frmSQLFormatterOptions& d = Open();
    d.txtLineLen.UserSetValue("80");
    d.chkDoubleQuotes.UserClick();
    d.cboTableName.UserChoose("Initial Caps.");
    d.cmdCancel.UserClick();
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_TRUE(Written().empty());
    // Esc is tried on a newly opened dialog, since the one above is already unloaded.
    Open().PressKey(27);
    EXPECT_TRUE(Written().empty());
}

TEST_F(OptionsTest, TheBoxesAreMendedOnLeaving) {
    frmSQLFormatterOptions& d = Open();
    // The length is mended on leaving by the same lower bound as in the formatter window: 5 and
    // empty become 20, and 20 is kept.
    for (const auto& [typed, shown] : std::vector<std::pair<std::string, std::string>>{{"5", "20"}, {"", "20"}, {"20", "20"}, {"999", "999"}}) {
        d.txtLineLen.UserSetValue(typed);
        d.txtVariableName.UserClick();
        EXPECT_EQ(d.txtLineLen.Text(), shown) << '"' << typed << '"';
    }
    d.txtVariableName.UserSetValue("");
    d.txtLineLen.UserClick();
    EXPECT_EQ(d.txtVariableName.Text(), "strSql");
    d.txtVariableName.UserType("{END} .a");
    EXPECT_EQ(d.txtVariableName.Text(), "strSqla");
}

TEST_F(OptionsTest, AStoredValueTheControlsCannotShowIsReported) {
    // A check box cannot take 7. Loading stops at that control with one reported error, and the
    // dialog stays open; the alignment option stored as 1 comes later in the loading order, so its
    // box remains unchecked.
    SetOpt("SFUV124", "7");
    SetOpt("sergewrtg394terwtwertewr", "1");
    frmSQLFormatterOptions& d = Open();
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].Source.find(".frmSQLFormatterOptions.Set_Options"), std::string::npos) << errors.errors[0].Source;
    EXPECT_EQ(d.chkLeftAlignSQL.Value(), forms::vbUnchecked) << "the controls after it keep their first state";
}

TEST_F(OptionsTest, TheFormattersMenuOpensOneDialogAndItsRenderingMatchesItsFixture) {
    frmSQLFormatter& w = Launch();
    w.mnuSQLFormatter.UserClick();
    frmSQLFormatterOptions* first = SQLFormatterOptionsDialog();
    // The menu is used twice because the second click must find the open dialog instead of making
    // another.
    w.mnuSQLFormatter.UserClick();
    EXPECT_EQ(SQLFormatterOptionsDialog(), first);
    golden::ExpectFile(std::filesystem::path(QP_FIXTURES_DIR) / "database" / "frmSQLFormatterOptions.txt", first->Render());
}

}  // namespace
}  // namespace database_test
