// A pressed hot key's stem reaches the same handlers as the clicks, through the entry the connection
// registers; the hot-key window itself belongs to the editor aids.
#include "ConnectFixture.h"
#include "host/ConnectHotKeys.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/vbide/Window.h"

TEST_F(ConnectTest, AHotKeyStemOpensItsToolUntilDisconnection) {
    FirstRun();
    int opened = 0, loaded = 0, closed = 0;
    host::tools::Register("frmGeneralOptions", [&](host::tools::Launch&) { ++opened; });
    host::tools::Register(std::string(modConnect::tool::HotKey), [&](host::tools::Launch&) { ++loaded; },
                          [&] { ++closed; });
    ConnectAddIn();
    EXPECT_EQ(loaded, 1);
    host::tools::Launch launch;
    launch.text = "SGOs153";
    EXPECT_TRUE(host::tools::Run(modConnect::tool::HotKeyCommand, launch));
    EXPECT_EQ(opened, 1);
    launch.text = "SCIW73";  // Clear Immediate Window has no hot key
    host::tools::Run(modConnect::tool::HotKeyCommand, launch);
    EXPECT_EQ(ConnectHotKeys::Stems().size(), 53u);

    connection->Unload();
    EXPECT_GE(closed, 1);
    EXPECT_FALSE(host::tools::Exists(modConnect::tool::HotKeyCommand));
    host::tools::Unregister("frmGeneralOptions");
    host::tools::Unregister(modConnect::tool::HotKey);
}

TEST_F(ConnectTest, RunModeEmptiesTheImmediateWindowThroughTheIde) {
    ConnectAddIn();
    std::shared_ptr<vbide::Window> immediate;
    for (const auto& window : *vbe->Windows())
        if (window->Type() == vbide::vbext_wt_Immediate && !immediate) immediate = window;
    ASSERT_NE(immediate, nullptr);
    immediate->SetText("? 1 + 1\r\n 2\r\n");
    vbe->Events()->RaiseEnterRunMode();
    EXPECT_EQ(immediate->Text(), "");
    EXPECT_TRUE(errors.errors.empty());
}
