// The custom error handler store as the builders read it.
#include "BuildersFixture.h"
#include "platform/forms/Controls.h"
#include "settings/modGeneralCustomErrors.h"

namespace builderstest {
namespace {

class CustomErrors : public BuildersTest {
protected:
    // Writes a handler straight into the registry key the builders read, so the test needs no
    // settings dialog.
    static void Store(const std::string& name, const std::string& text) {
        modRegistry::SaveRegValue(modRegistry::HKEY_CURRENT_USER, settings::SettingsSubKey(settings::kCustomErrorHandlers),
                                  name, modRegistry::REG_SZ, text);
    }
    // A bare form, there because a combo box needs an owner to be constructed on.
    struct Probe : forms::Form {
        Probe() : Form("frmProbe") {}
        forms::ComboBox cbo{*this, "cbo"};
    };
};

TEST_F(CustomErrors, ChoiceListHoldsTheFixedKindsThenEveryStoredName) {
    Probe probe;
    modGeneral::AddErrorHandlers(probe.cbo);
    // The five are the empty entry, Show, Raise, Next and Blank, with nothing stored yet.
    EXPECT_EQ(probe.cbo.ListCount(), 5);
    EXPECT_EQ(probe.cbo.Text(), "Show");

    Store("Logged", "Log Err\r\nResume Next");
    Store("Odd", "Not Found");
    // The second call on the same combo box must refill it, not append: 5 fixed entries plus 2
    // stored names give 7, where appending would give 12.
    modGeneral::AddErrorHandlers(probe.cbo);
    std::vector<std::string> items;
    for (long i = 0; i < probe.cbo.ListCount(); ++i) items.push_back(probe.cbo.List(i));
    EXPECT_EQ(items, (std::vector<std::string>{"", "Show", "Raise", "Next", "Blank", "Logged", "Odd"}));
    EXPECT_EQ(modGeneral::GetCustomErrors(), (std::vector<std::string>{"", "Logged", "Odd"}));
    EXPECT_EQ(modGeneral::ReturnCustomError("Odd"), "Not Found");
    EXPECT_EQ(modGeneral::ReturnCustomError("Logged"), "Log Err\r\nResume Next");
    // Names are matched with their case. An unknown name gives an empty text and reports no error,
    // which the last check confirms.
    EXPECT_EQ(modGeneral::ReturnCustomError("logged"), "");
    EXPECT_TRUE(reported.errors.empty());
}

}  // namespace
}  // namespace builderstest
