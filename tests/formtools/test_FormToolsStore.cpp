// The stored values the form design tools share with their options dialogs.
#include "formtools/modFormToolsStore.h"

#include <gtest/gtest.h>

#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "settings/SettingsTestSupport.h"

namespace {

using settings_test::Pairs;

// Saves the access-key table and the two option values through modFormToolsStore, then reads them
// back both through its load functions and raw from the settings. The raw view shows the storage
// shape: this constant names the section, and each row is one value with the caption as its name
// and the key as its data. The base fixture supplies Section and Dump for that raw view.
constexpr std::string_view kKeys = "sdjeidjiewr43673fiewjd";

class FormToolsStore : public settings_test::SettingsTest {};

TEST_F(FormToolsStore, MissingTableIsEmptyAndSavedRowsComeBackInRowOrder) {
    EXPECT_TRUE(modFormToolsStore::LoadStandardAccessKeys().empty());
    vb::SaveSetting("QorvexPlim", kKeys, "Old", "O");
    // Old was put straight into the section, so its absence below shows that a save replaces the
    // table rather than merging into it. Exit and Close share x, and the spaces around Open
    // survive.
    modFormToolsStore::SaveStandardAccessKeys({{"Save", "v"}, {" Open ", "O"}, {"Exit", "x"}, {"Close", "x"}});
    EXPECT_EQ(modFormToolsStore::LoadStandardAccessKeys(),
              (Pairs{{"Save", "v"}, {" Open ", "O"}, {"Exit", "x"}, {"Close", "x"}}));
}

TEST_F(FormToolsStore, RowsBlankInCaptionOrKeyAreNotStored) {
    // A key of one space and a caption of two count as blank just like an empty string, so Edit
    // alone remains.
    modFormToolsStore::SaveStandardAccessKeys({{"Save", ""}, {"  ", "x"}, {"Print", " "}, {"Edit", "E"}});
    EXPECT_EQ(Section(kKeys), (Pairs{{"Edit", "E"}}));
}

TEST_F(FormToolsStore, SavingNoRowsDeletesTheSection) {
    modFormToolsStore::SaveStandardAccessKeys({{"Save", "S"}});
    modFormToolsStore::SaveStandardAccessKeys({});
    EXPECT_TRUE(Section(kKeys).empty());
    EXPECT_FALSE(Dump().contains({std::string(kKeys), "Save"}));
}

TEST_F(FormToolsStore, FailureHalfWayThroughSaveKeepsTheOldTable) {
    settings_test::FailingStore store;
    modFormToolsStore::SaveStandardAccessKeys({{"Save", "S"}, {"Open", "O"}});
    // The refusal falls on the second of three rows. Writing row by row over the old table would
    // leave Print without Exit.
    store.RefuseValue("Exit");
    EXPECT_THROW(modFormToolsStore::SaveStandardAccessKeys({{"Print", "P"}, {"Exit", "x"}, {"Help", "H"}}),
                 vb::Error);
    EXPECT_EQ(Section(kKeys), (Pairs{{"Save", "S"}, {"Open", "O"}}));
}

TEST_F(FormToolsStore, OptionsReadTheirDefaultsAndStoreTheCheckBoxValueAsText) {
    EXPECT_EQ(modFormToolsStore::ApplyStandardAccessKeys(), 0);
    EXPECT_EQ(modFormToolsStore::UseCurrentTabOrderValue(), 0);
    EXPECT_FALSE(modFormToolsStore::UseCurrentTabOrder());
    modFormToolsStore::SaveApplyStandardAccessKeys(1);
    modFormToolsStore::SaveUseCurrentTabOrder(1);
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "rthg5sdfgdfgsd"), "1");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "ertervtreb400teyrtyerty"), "1");
    EXPECT_EQ(modFormToolsStore::ApplyStandardAccessKeys(), 1);
    EXPECT_TRUE(modFormToolsStore::UseCurrentTabOrder());
    modFormToolsStore::SaveUseCurrentTabOrder(0);
    EXPECT_FALSE(modFormToolsStore::UseCurrentTabOrder());
}

TEST_F(FormToolsStore, OptionThatIsNotANumberRaisesTypeMismatch) {
    vb::SaveSetting("QorvexPlim", "Options", "ertervtreb400teyrtyerty", "abc");
    vb::SaveSetting("QorvexPlim", "Options", "rthg5sdfgdfgsd", "x");
    // The unary plus turns each lambda into a plain function pointer; three distinct closure types
    // would give the braced list no common element type.
    for (auto read : {+[] { (void)modFormToolsStore::UseCurrentTabOrderValue(); },
                      +[] { (void)modFormToolsStore::UseCurrentTabOrder(); },
                      +[] { (void)modFormToolsStore::ApplyStandardAccessKeys(); }}) {
        try {
            read();
            // ADD_FAILURE records the failure without leaving the test, so the remaining readers
            // still run.
            ADD_FAILURE() << "no error raised";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number, 13);
        }
    }
}

}  // namespace
