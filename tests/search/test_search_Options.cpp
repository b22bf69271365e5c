// The Search Options dialog: the eleven stored values, the rules between its boxes, OK, Cancel and size.
#include "SearchFixture.h"

#include "search/frmSearchOptions.h"

namespace searchtest {
namespace {

class SearchOptions : public SearchTest {
protected:
    // Opens the dialog from the Search window's menu; the person's actions on it are queued first.
    forms::FormScript& Script() { return user.OnForm("frmSearchOptions"); }
    // The script runs inside this click, so the dialog is already closed when it returns and the
    // stored values can be read at once.
    void Open() { Launch().mnuFileSearch.UserClick(); }
};

// The order of the steps matters: Pattern Search keeps Match Case and Regular Expressions disabled
// while ticked, so it is unticked first, and the maximum can be typed only once the limit is
// ticked.
TEST_F(SearchOptions, OkStoresTheElevenValuesAsTheBoxesShowThem) {
    Script()
        .Choose("cboDefaultScope", "Project Group")
        .Uncheck("chkPatternSearch")
        .Check("chkWholeWord")
        .Check("chkMatchCase")
        .Check("chkIgnoreComments")
        .Set("txtAbove", "2")
        .Set("txtBelow", "3")
        .Check("chkLeftTrim")
        .Check("chkLimitSearch")
        .Set("txtMaxSearchResults", "250")
        .Check("chkRegExp")
        .Click("cmdOK");
    Open();
    // The scope is stored as its list index, so "Project Group" becomes "2"; boxes store "1" or
    // "0", and numbers go in as text.
    const std::pair<std::string_view, std::string> expected[] = {
        {modSearch::kDefaultScope, "2"}, {modSearch::kPatternSearch, "0"}, {modSearch::kWholeWord, "1"},
        {modSearch::kMatchCase, "1"},    {modSearch::kIgnoreComments, "1"}, {modSearch::kLinesAbove, "2"},
        {modSearch::kLinesBelow, "3"},   {modSearch::kLeftTrim, "1"},      {modSearch::kLimitResults, "1"},
        {modSearch::kMaxResults, "250"}, {modSearch::kRegExp, "1"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(Option(name), value) << name;
}

// Unticking clears and disables the maximum at once, and OK turns that blank into "0". With the
// limit ticked, a blank maximum is stored as "100" instead.
TEST_F(SearchOptions, UntickingTheLimitStoresZeroForTheLimitAndItsMaximum) {
    SetOption(modSearch::kLimitResults, "1");
    SetOption(modSearch::kMaxResults, "40");
    Script()
        .Call([](forms::Form& form) {
            auto& d = static_cast<frmSearchOptions&>(form);
            EXPECT_EQ(d.txtMaxSearchResults.Text(), "40");
            EXPECT_TRUE(d.txtMaxSearchResults.Enabled());
        })
        .Uncheck("chkLimitSearch")
        .Call([](forms::Form& form) {
            auto& d = static_cast<frmSearchOptions&>(form);
            EXPECT_EQ(d.txtMaxSearchResults.Text(), "");
            EXPECT_FALSE(d.txtMaxSearchResults.Enabled());
        })
        .Click("cmdOK");
    Open();
    EXPECT_EQ(Option(modSearch::kLimitResults), "0");
    EXPECT_EQ(Option(modSearch::kMaxResults), "0");
}

// Key 13 is Enter, which acts as OK while the focus is still in the blank box, so OK itself has to
// fill in the defaults.
TEST_F(SearchOptions, BlankBoxesStoreTheirDefaultsOnOkWithoutLeavingThem) {
    Script().Check("chkLimitSearch").Set("txtMaxSearchResults", "").Set("txtAbove", "").Key(13);
    Open();
    EXPECT_EQ(Option(modSearch::kLinesAbove), "0");
    EXPECT_EQ(Option(modSearch::kMaxResults), "100");
}

// A list index of -1 means no entry is chosen, and it is stored as it stands. The scope is deleted
// first because a test starts with "0" stored.
TEST_F(SearchOptions, WithoutAStoredScopeNoneShowsAndOkStoresMinusOne) {
    DeleteOption(modSearch::kDefaultScope);
    Script()
        .Call([](forms::Form& form) { EXPECT_EQ(static_cast<frmSearchOptions&>(form).cboDefaultScope.ListIndex(), -1); })
        .Click("cmdOK");
    Open();
    EXPECT_EQ(Option(modSearch::kDefaultScope), "-1");
}

// The two stored values contradict each other, and loading settles it in favour of Pattern Search.
TEST_F(SearchOptions, PatternSearchStoredOnKeepsMatchCaseOffWhateverWasStored) {
    SetOption(modSearch::kPatternSearch, "1");
    SetOption(modSearch::kMatchCase, "1");
    Script()
        .Call([](forms::Form& form) {
            auto& d = static_cast<frmSearchOptions&>(form);
            EXPECT_EQ(d.chkMatchCase.Value(), 0);
            EXPECT_FALSE(d.chkMatchCase.Enabled());
            EXPECT_FALSE(d.chkRegExp.Enabled());
        })
        .Uncheck("chkPatternSearch")
        .Call([](forms::Form& form) {
            EXPECT_TRUE(static_cast<frmSearchOptions&>(form).chkMatchCase.Enabled());
        })
        .Click("cmdCancel");
    Open();
    // The box was unticked before Cancel, so "1" shows that the change was dropped.
    EXPECT_EQ(Option(modSearch::kPatternSearch), "1");
}

TEST_F(SearchOptions, CancelStoresNothing) {
    Script().Choose("cboDefaultScope", "Project").Set("txtAbove", "5").Check("chkLimitSearch").Click("cmdCancel");
    Open();
    EXPECT_EQ(Option(modSearch::kDefaultScope), "0");
    EXPECT_EQ(Option(modSearch::kLinesAbove), "0");
    // This option is absent at the start, and Cancel must not create it.
    EXPECT_EQ(Option(modSearch::kLimitResults), "<missing>");
    EXPECT_TRUE(forms::ShownMessageBoxes().empty());
}

TEST_F(SearchOptions, ItsSizeStaysFixed) {
    frmSearchOptions d;
    d.Load();
    // One side is too large and the other too small, so both directions are put back.
    d.Move(0, 0, 5000, 2000);
    EXPECT_EQ(d.Width(), 3210);
    EXPECT_EQ(d.Height(), 4890);
    d.Unload();
}

}  // namespace
}  // namespace searchtest
