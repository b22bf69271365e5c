// The code window's entries for the switches and flags in the store.
#include "ConnectFixture.h"
#include "settings/modRegistry.h"

namespace {
// Connects the add-in with different option values and registry entries and checks which entries
// its code window menu gets. Each test calls FirstRun, then changes the store, then calls
// ConnectAddIn; the changes must come before connecting, because the menu is built from the store
// at that point. The results are read from the Connect object's item slots, popups and event
// members, and from the captions on the command bar. The helper here writes handlers named
// "Handler 1" up to the given count.
void StoreCustomErrors(int count) {
    for (int i = 1; i <= count; ++i)
        modRegistry::SaveRegValue(modRegistry::HKEY_CURRENT_USER,
                                  "SOFTWARE\\VB and VBA Program Settings\\QorvexPlim\\ManEs148\\Custom",
                                  "Handler " + std::to_string(i), modRegistry::REG_SZ, "On Error GoTo " + std::to_string(i));
}
}  // namespace

TEST_F(ConnectTest, ThreeCustomHandlersFillSlotsSixToEight) {
    FirstRun();
    StoreCustomErrors(3);
    ConnectAddIn();
    const auto& items = connect->mobjVizaRizirurItems;
    for (int i = 0; i < 3; ++i) {
        // The slots count from 0, so the sixth to eighth are indexes 5 to 7, and handler 1 sits at
        // index 5.
        ASSERT_NE(items[static_cast<std::size_t>(5 + i)], nullptr);
        EXPECT_EQ(items[static_cast<std::size_t>(5 + i)]->Caption(), "Handler " + std::to_string(i + 1));
        EXPECT_EQ(items[static_cast<std::size_t>(5 + i)]->Parent()->OwnerPopup()->Caption(), "Custo&m Errors");
    }
    EXPECT_NE(connect->evtCode_CustomError1, nullptr);
    EXPECT_NE(connect->evtCode_CustomError3, nullptr);
    EXPECT_EQ(connect->evtCode_CustomError4, nullptr);
    // The fixed entries move up behind the custom ones: with three handlers the next entry is at 5
    // + 3 = 8 and the last one at 20.
    EXPECT_EQ(items[8]->Caption(), "&5 Line Comment");
    EXPECT_EQ(items[20]->Caption(), "&Join Lines");
    EXPECT_EQ(items[21], nullptr);
}

TEST_F(ConnectTest, TwelveCustomHandlersPutJoinLinesInTheLastSlot) {
    FirstRun();
    StoreCustomErrors(12);
    ConnectAddIn();
    ASSERT_NE(connect->mobjVizaRizirurItems[29], nullptr);
    // Nine handlers more than in the test with three move the last entry from 20 to 29.
    EXPECT_EQ(connect->mobjVizaRizirurItems[29]->Caption(), "&Join Lines");
    EXPECT_NE(connect->evtCode_CustomError12, nullptr);
}

TEST_F(ConnectTest, CodeWindowEntriesFollowTheirSwitches) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> options;
        bool listMyCallers, recoder, enhanced;
    };
    const std::vector<Case> cases{
        {"first run", {}, true, true, false},
        {"enhanced clipboard on", {{"reYrgUdfg67JKAEWFdfadefo166", "True"}}, true, true, true},
        {"enhanced clipboard flag missing", {{"reYrgUdfg67JKAEWFdfadefo166", "x"}}, true, true, true},
        {"list my callers off", {{"SLMCs147", "False"}}, false, true, false},
        {"list my callers hidden", {{"SLMCs147o166", "False"}}, false, true, false},
        {"re-coder hidden", {{"SCPR75o166", "False"}}, true, false, false},
        {"every re-coder item off",
         {{"e271der", "False"}, {"t272ad", "False"}, {"Pcl273oer", "False"}, {"xdci274t", "0"}, {"Re275sdfgnt", "0"},
          {"ERPrerg276sdk", "0"}, {"Prh277shtyadck", "0"}, {"RT290Ygs", "0"}, {"Prs280erg", "0"}},
         true, false, false},
    };
    for (const auto& c : cases) {
        // A new store and a new IDE for each case keep the options and menus of one case out of
        // the next. FirstRun has to follow, as it fills the store now in use.
        registry::UseStore(registry::OpenStore(":memory:"));
        vbe = vbide::VBE::Create();
        FirstRun();
        for (const auto& [name, value] : c.options) SetOption(name, value);
        ConnectAddIn();
        const auto bar = vbe->CommandBars()->Item(15L);
        EXPECT_EQ(bar->Controls().FindByCaption("&List My Callers") != nullptr, c.listMyCallers) << c.name;
        EXPECT_EQ(bar->Controls().FindByCaption("Pr&oc. Ru-Rivaz") != nullptr, c.recoder) << c.name;
        EXPECT_EQ(bar->Controls().FindByCaption("&Enhanced Clipboard") != nullptr, c.enhanced) << c.name;
        if (c.enhanced) {
            // Read only when the popup is expected, because the pointer is followed without a
            // test.
            EXPECT_EQ(Print(*connect->mobjEnhancedClipboardPopup->CommandBar()),
                      "&Copy\nCop&y Procedure\nC&lear\n&Paste\n");
        }
        connection->Unload();
        // The framework calls TearDown once more after the test, so it must stand being run
        // repeatedly.
        TearDown();
    }
}

TEST_F(ConnectTest, TheGroupLineGoesToTheFirstCodeWindowEntryWhoseSwitchIsOn) {
    FirstRun();
    SetOption("greiwuh43hferwc3dsf", "1");
    // With List My Callers off, the group line passes to the next entry, the procedure popup.
    SetOption("SLMCs147", "False");
    ConnectAddIn();
    EXPECT_TRUE(connect->mobjVizaRizirurPopup->BeginGroup());
}

TEST_F(ConnectTest, AMissingListMyCallersFlagIsReportedOnceAndBuildsNoButton) {
    FirstRun();
    // Deleted after FirstRun, so that it is absent when the add-in connects.
    vb::DeleteSetting("QorvexPlim", "Options", "SLMCs147o166");
    ConnectAddIn();
    EXPECT_EQ(connect->mobjListMyCallers, nullptr);
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].Source.find(".Connect.Put_List_My_Callers_Into_IDE"), std::string::npos);
}

TEST_F(ConnectTest, AGarbledRecoderFlagLeavesNoHalfBuiltPopup) {
    FirstRun();
    SetOption("edfdfsdffgdfwwsdg", "perhaps");
    ConnectAddIn();
    // The popup's pointer, its control on the bar and the event member must all be absent, so an
    // error halfway leaves nothing behind.
    EXPECT_EQ(connect->mobjVizaRizirurPopup, nullptr);
    EXPECT_EQ(vbe->CommandBars()->Item(15L)->Controls().FindByCaption("Pr&oc. Ru-Rivaz"), nullptr);
    EXPECT_EQ(connect->evtCode_ProcedureHeader, nullptr);
}
