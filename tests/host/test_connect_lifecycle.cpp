// Creation, start-up completion and the connection globals.
#include "ConnectFixture.h"

TEST_F(ConnectTest, TheClipboardTextSavedAtCreationComesBackAtStartupCompletion) {
    FirstRun();
    SetOption("srtg322aeRrgf", "1");
    os::Clipboard::SetText("before the IDE started");
    ConnectAddIn(vbide::ext_cm_Startup);  // creation, connection, start-up completion
    EXPECT_EQ(connect->mstrClipboard, "before the IDE started");
    EXPECT_EQ(os::Clipboard::GetText(), "before the IDE started");
    EXPECT_TRUE(connect->mblnStartupComplete);
}

TEST_F(ConnectTest, ConnectingAfterStartupLeavesStartupIncomplete) {
    ConnectAddIn(vbide::ext_cm_AfterStartup);
    EXPECT_FALSE(connect->mblnStartupComplete);
    EXPECT_EQ(connect->mstrClipboard, "");
}

TEST_F(ConnectTest, TheConnectionFixesItsGlobals) {
    ConnectAddIn();
    EXPECT_EQ(globals::AppName, "QorvexPlim");
    EXPECT_EQ(globals::VBEInstance, vbe);
    EXPECT_EQ(connect->vbInstance, vbe);
    EXPECT_EQ(globals::FaceSet, globals::Uses2000Look(globals::OSVersion) ? globals::kFaces2000 : globals::kFaces95);
    EXPECT_EQ(connect->mobjVBInst, vbe);
    EXPECT_NE(connect->objVBBuildEvents, nullptr);
    EXPECT_NE(connect->evtProjectsHook, nullptr);
    EXPECT_NE(connect->evtSelectedControlsHook, nullptr);
    EXPECT_TRUE(connect->mcolConnectionFailures.empty());
}
