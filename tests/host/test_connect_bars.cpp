// The bars a connection builds from the settings.
#include <set>
#include <string_view>

#include "ConnectFixture.h"
#include "host/modConnectLaunchers.h"
#include "host/HostCatalogue.h"
#include "settings/AddinCatalogue.h"
#include "settings/OptionNames.h"
#include "settings/modRegistry.h"

// Connects the add-in to a new IDE and checks the menus, toolbars and popups it builds, mostly by
// comparing their printed text and the item pointers held by the Connect object. A test that needs
// other settings writes the first-run defaults, overrides single options and only then connects,
// because the bars are built during the connection. Printing leaves out built-in controls, so an
// empty string means that the add-in put nothing on that bar. Failing steps are checked through
// the recorded errors and the connection's own failure list.
TEST_F(ConnectTest, FirstRunBuildsTheDefaultMenuItemsAndToolbarButtons) {
    ConnectAddIn();
    const std::string bars = "[Add-Ins]\n" + PrintBar(std::string("Add-Ins")) + "[Standard]\n" + PrintBar(2L) +
                             "[Code Window]\n" + PrintBar(15L);
    // On a mismatch the actual text is written to the build folder, where it can be compared with
    // the fixture; the expectation below still fails.
    if (bars != ReadFixture("first_run_bars.txt")) {
        std::ofstream(std::string(QP_BINARY_DIR) + "/first_run_bars.txt", std::ios::binary) << bars;
    }
    EXPECT_EQ(bars, ReadFixture("first_run_bars.txt"));
    EXPECT_TRUE(errors.errors.empty());
    // Without an own toolbar the buttons go to bar 2, the same one printed above as the standard
    // toolbar.
    EXPECT_EQ(globals::ToolbarIndex, 2);
    EXPECT_EQ(connect->mobjCommBar, nullptr);
}

// The rows are keyed by the tool catalogue: one for each of its menu entries, and a tool's button face is
// the one of its catalogue name.
TEST(HostCatalogueTest, HasOneRowForEachMenuEntryOfTheToolCatalogue) {
    // Multisets keep duplicates, so a stem with two rows but one menu entry makes the comparison
    // fail, which plain sets would hide.
    std::multiset<std::string_view> rows, menuEntries;
    for (const auto& row : HostCatalogue::Rows()) rows.insert(row.stem);
    for (const auto& e : AddinCatalogue::Entries())
        if (e.menuPosition != 0) menuEntries.insert(e.code);
    EXPECT_EQ(rows, menuEntries);
    EXPECT_EQ(HostCatalogue::FindRow(settings::code::kDbDataScripter)->faceKey, "DB Data Scriptier");
    EXPECT_EQ(HostCatalogue::FindRow(settings::code::kProcedureHeader)->faceKey, "PROCEDUREHEADER");
}

TEST_F(ConnectTest, EveryCreatedItemHasItsClickMember) {
    ConnectAddIn();
    const auto rows = HostCatalogue::Rows();
    int created = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Item i belongs to row i, and the row's member pointer names its click handler. Comparing
        // the two null checks catches an item without a handler as well as a handler without an
        // item.
        EXPECT_EQ(connect->mobjMenuItems[i] != nullptr, (connect.get()->*rows[i].menuSink) != nullptr) << rows[i].stem;
        EXPECT_EQ(connect->mobjToolbarItems[i] != nullptr, (connect.get()->*rows[i].toolbarSink) != nullptr)
            << rows[i].stem;
        created += connect->mobjMenuItems[i] != nullptr;
    }
    // The checks above also hold when both sides are null everywhere, so at least one menu item
    // must exist for them to mean anything.
    EXPECT_GT(created, 0);
    for (std::size_t slot = 0; slot < connect->mobjVizaRizirurItems.size(); ++slot)
        if (connect->mobjVizaRizirurItems[slot]) {
            EXPECT_FALSE(connect->mobjVizaRizirurItems[slot]->Deleted());
        }
}

TEST_F(ConnectTest, OwnToolbarIsPlacedAndShownAfterItsButtons) {
    FirstRun();
    SetOption("CmTUs155", "1");
    ConnectAddIn();
    ASSERT_NE(connect->mobjCommBar, nullptr);
    const auto& bar = *connect->mobjCommBar;
    EXPECT_EQ(bar.Name(), "QorvexPlim V3.0 Toolbar");
    EXPECT_EQ(bar.Position(), vbide::MsoBarPosition::Top);
    EXPECT_EQ(bar.RowIndex(), 2);
    EXPECT_EQ(bar.Left(), 300);
    EXPECT_EQ(bar.Top(), 23);
    EXPECT_TRUE(bar.Visible());
    EXPECT_EQ(globals::ToolbarIndex, bar.Index());
    // The buttons of the default order, on the own toolbar instead of the IDE's standard toolbar.
    const std::string fixture = ReadFixture("first_run_bars.txt");
    // 11 is the length of the "[Standard]" heading with its line break, so the cut starts at the
    // first button and ends before the next heading.
    const auto from = fixture.find("[Standard]\n") + 11;
    EXPECT_EQ(Print(bar), fixture.substr(from, fixture.find("[Code Window]") - from));
    EXPECT_EQ(PrintBar(2L), "");
}

TEST_F(ConnectTest, OwnMenuTakesTheMenuItemsWithoutSeparators) {
    FirstRun();
    SetOption("CMergu161", "1");
    SetOption("BGr9", "1");
    ConnectAddIn();
    ASSERT_NE(connect->mobjOwnMenu, nullptr);
    const auto menuBar = vbe->CommandBars()->ActiveMenuBar();
    EXPECT_EQ(connect->mobjOwnMenu->Caption(), "Qorve&x V3.0");
    EXPECT_EQ(connect->mobjOwnMenu->Index(), 12);
    EXPECT_TRUE(connect->mobjOwnMenu->Temporary());
    EXPECT_EQ(PrintBar(std::string("Add-Ins")), "");
    const std::string own = Print(*connect->mobjOwnMenu->CommandBar());
    EXPECT_EQ(own.find("----"), std::string::npos);
    // The whole first line is compared, so a tooltip, a hidden mark or a missing face on the first
    // item would fail here too.
    EXPECT_EQ(own.substr(0, own.find('\n')), "&Procedure Builder");
    EXPECT_EQ(menuBar->Controls().Item(12L), connect->mobjOwnMenu);
}

TEST_F(ConnectTest, AFailedOwnMenuGivesOneReportAndTheItemsGoToAddIns) {
    FirstRun();
    SetOption("CMergu161", "1");
    SetOption("CuMLon162", "999");  // the menu bar refuses that place
    ConnectAddIn();
    EXPECT_EQ(connect->mobjOwnMenu, nullptr);
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].Source.find(".Connect.CreateQorvexMenu"), std::string::npos);
    EXPECT_NE(PrintBar(std::string("Add-Ins")).find("&Procedure Builder"), std::string::npos);
}

TEST_F(ConnectTest, AGarbledOptionSkipsItsStepAndTheLaterStepsStillRun) {
    FirstRun();
    SetOption("CmTUs155", "garbled");
    SetOption("SCIW71b165", "");
    ConnectAddIn();
    EXPECT_EQ(connect->mobjCommBar, nullptr);
    EXPECT_EQ(globals::ToolbarIndex, 2);
    EXPECT_EQ(connect->mobjWindow_Menu_Close_All_Inactive_Windows, nullptr);
    // Two options are garbled, and each skipped step leaves one entry.
    EXPECT_EQ(connect->mcolConnectionFailures.size(), 2u);
    // Later steps: the buttons, the code-window entries, the timer form and the hot keys.
    EXPECT_NE(PrintBar(2L).find("[Search]"), std::string::npos);
    EXPECT_NE(connect->mobjVizaRizirurPopup, nullptr);
    EXPECT_TRUE(frmTimerForm::Default().IsLoaded());
    EXPECT_TRUE(host::tools::Exists(modConnect::tool::HotKeyCommand));
}

TEST_F(ConnectTest, AGarbledVisibilityFlagIsReportedAndLeavesNoItem) {
    FirstRun();
    SetOption("SPB35nM164", "maybe");
    ConnectAddIn();
    ASSERT_EQ(errors.errors.size(), 1u);
    // 13 is Visual Basic's type mismatch: "maybe" cannot be read as a Boolean.
    EXPECT_EQ(errors.errors[0].Number, 13);
    EXPECT_NE(errors.errors[0].Source.find(".Connect.PutAddinIntoIDE"), std::string::npos);
    EXPECT_EQ(connect->mobjMenuItems[0], nullptr);
    EXPECT_EQ(connect->ProcedureBuilder_MenuHandler, nullptr);
}

TEST_F(ConnectTest, SeparatorEntriesStartOneGroupAtTheNextCreatedItem) {
    FirstRun();
    // Removes the whole stored order, so that just the five entries below decide what is built.
    vb::DeleteSetting("QorvexPlim", "gwejwegijrwegij");
    vb::SaveSetting("QorvexPlim", "gwejwegijrwegij", "1", "fdsfdfdsfwertnM164");
    vb::SaveSetting("QorvexPlim", "gwejwegijrwegij", "2", "fdsfdfdsfwertnM164");
    vb::SaveSetting("QorvexPlim", "gwejwegijrwegij", "3", "SPB35nM164");
    vb::SaveSetting("QorvexPlim", "gwejwegijrwegij", "4", "SS66nM164");
    vb::SaveSetting("QorvexPlim", "gwejwegijrwegij", "5", "sPB35nM164");
    SetOption("SPB35nM164", "False");
    SetOption("SS66nM164", "True");
    ConnectAddIn();
    // Entries 1 and 2 are separators and entry 3 is switched off, so the pending group line passes
    // to Search, entry 4. The two separators give one line, and entry 5 adds no item.
    EXPECT_EQ(PrintBar(std::string("Add-Ins")), "----\n&Search\n");
}

TEST_F(ConnectTest, DescriptionAndMdiValueAreWrittenAtEveryConnection) {
    FirstRun();
    vb::SaveSetting("QorvexPlim", "About", "WebHost", "https://qorvex.test");
    SetOption("VMM18", "1");
    ConnectAddIn();
    EXPECT_EQ(instance->Description(),
              "QorvexPlim V3.0 is an integrated and highly configurable Add-in suite for MS Visual Basic 6.\r\n\r\n"
              "Its main purpose is to remove the repetitive elements to programming in VB allowing you to focus on "
              "more important tasks. \r\n\r\n"
              "The suite comprises a total of 36 main add-ins with many other functions available.\r\n\r\n"
              "Visit 'https://qorvex.test' for the latest info.");
    const char* key = "SOFTWARE\\Microsoft\\Visual Basic\\6.0";
    EXPECT_EQ(modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER, key, "MDIMaximized"), "1");
    // The text counts by its leading number: "abc" gives 0, while "2x" gives 2, and a nonzero
    // value is written as 1. Only the first pair needs its type spelled out; the others convert to
    // it.
    for (const auto& [stored, written] : {std::pair{"0", "0"}, {"abc", "0"}, {"2x", "1"}}) {
        connection->Unload();
        // Called by hand to drop the old connection before the next one. SetUp does not run again,
        // so the IDE and the settings store carry over between rounds.
        TearDown();
        SetOption("VMM18", stored);
        ConnectAddIn();
        EXPECT_EQ(modRegistry::GetRegValue(modRegistry::HKEY_CURRENT_USER, key, "MDIMaximized"), written) << stored;
    }
}

TEST_F(ConnectTest, FacesArePastedWithoutLosingTheClipboard) {
    os::Clipboard::SetText("the person's text");
    os::Clipboard::SetText("{\\rtf1 x}", os::vbCFRTF);
    const auto before = os::Clipboard::Save();
    ConnectAddIn();
    EXPECT_EQ(os::Clipboard::Save(), before);
    // Shows that faces really were set, so the unchanged clipboard does not merely mean that
    // nothing was pasted.
    EXPECT_TRUE(connect->mobjMenuItems[0]->Face().has_value());
}

namespace {
// A clipboard the IDE cannot paste faces from.
class RefusingFaceSource : public vbide::FaceSource {
public:
    std::optional<vbide::ButtonFace> ClipboardPicture() override { throw vb::Error(vbide::kPasteFaceError); }
};
}  // namespace

TEST_F(ConnectTest, ItemsThatCannotBeFinishedAreTakenOutAgain) {
    // Must come before connecting, since the faces are pasted while the items are being created.
    vbe->CommandBars()->SetFaceSource(std::make_shared<RefusingFaceSource>());
    ConnectAddIn();
    EXPECT_EQ(PrintBar(std::string("Add-Ins")), "");
    EXPECT_EQ(PrintBar(2L), "");
    EXPECT_EQ(PrintBar(15L), "");
    EXPECT_EQ(PrintBar(std::string("Window")), "");
    EXPECT_FALSE(errors.errors.empty());
    for (const auto& control : connect->mobjMenuItems) EXPECT_EQ(control, nullptr);
    EXPECT_EQ(connect->mobjVizaRizirurPopup, nullptr);
    // The handlers must be empty as well as the items, or a click member would stay bound to a
    // control that was taken out.
    EXPECT_EQ(connect->ProcedureBuilder_MenuHandler, nullptr);
    EXPECT_EQ(connect->evtListMyCallers, nullptr);
}
