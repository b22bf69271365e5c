// The stored hot keys reach the same handlers as the clicks.
#include "ConnectFixture.h"
#include "host/ToolEntryPoints.h"
#include "platform/os/HotKeys.h"
#include "platform/vbide/Window.h"

TEST_F(ConnectTest, AStoredHotKeyOpensItsToolAndDisconnectionGivesItBack) {
    FirstRun();
    vb::DeleteSetting("QorvexPlim", "awes345df");
    vb::SaveSetting("QorvexPlim", "awes345df", "SGOs153", "71/2");  // Ctrl+G: General Options
    vb::SaveSetting("QorvexPlim", "awes345df", "SCIW73", "");        // no key
    int opened = 0;
    host::tools::Register("frmGeneralOptions", [&](host::tools::Launch&) { ++opened; });
    ConnectAddIn();
    auto& hotKeys = frmHotKey::Default();
    EXPECT_EQ(os::RegisteredHotKeyCount(hotKeys.hWnd()), 1);
    EXPECT_TRUE(os::PressHotKey(os::MOD_CONTROL, 71));
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(os::PressHotKey(os::MOD_ALT, 71));

    const os::HWND window = hotKeys.hWnd();
    EXPECT_TRUE(modHotKeys::UnhookWindow(window));
    frmHotKey::ReleaseDefault();
    EXPECT_FALSE(os::PressHotKey(os::MOD_CONTROL, 71));
    EXPECT_EQ(opened, 1);
    host::tools::Unregister("frmGeneralOptions");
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
