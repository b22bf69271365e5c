// Creation, start-up completion and the connection globals.
#include <vector>

#include "ConnectFixture.h"
#include "support/ExpectedFaults.h"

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

// A step of the connection that fails is skipped and the others run; a fault of the program in one is
// told as a reported fault is (the test programs fail on it, the host program says so), never swallowed.
TEST_F(ConnectTest, AFaultInAConnectionStepIsToldAndTheOtherStepsRun) {
    host::tools::Register(std::string(modConnect::tool::HotKey), [](host::tools::Launch&) { (void)std::vector<int>{}.at(1); });
    {
        ExpectedFaults faults;
        ConnectAddIn();
        ASSERT_EQ(faults.faults.size(), 1u);
        EXPECT_EQ(faults.faults[0].Fault, "std::out_of_range");
    }
    host::tools::Unregister(modConnect::tool::HotKey);
    ASSERT_EQ(connect->mcolConnectionFailures.size(), 1u);
    EXPECT_EQ(connect->mcolConnectionFailures[0].rfind("Hot keys: ", 0), 0u) << connect->mcolConnectionFailures[0];
    EXPECT_NE(connect->mobjVBInst, nullptr);
}

// What one test's connection fixes is gone when its scope ends, whether it disconnected or not, so the
// next test starts as before any connection; a disconnection ends the connection's state itself.
TEST_F(ConnectTest, NoStateOfAConnectionOutlivesItsTestOrItsDisconnection) {
    FirstRun();
    SetOption("CmTUs155", "1");           // the own toolbar: its index becomes the connection's
    SetOption("328srgksjergb165", "True");  // the Dirty Project button: its position too
    const auto expectNoConnection = [](const char* when) {
        EXPECT_EQ(globals::AppName, "QorvexPlim") << when;
        EXPECT_EQ(globals::VBEInstance, nullptr) << when;
        EXPECT_EQ(globals::ToolbarIndex, 0) << when;
        EXPECT_EQ(globals::OSVersion, 0) << when;
        EXPECT_EQ(globals::FaceSet, globals::kFaces95) << when;
        EXPECT_EQ(globals::DirtyProjectIndex, "") << when;
        EXPECT_EQ(modVBIDEFunctions::CodeVBInstance, nullptr) << when;
    };
    auto recoder = Connect::FindClickMember("VizaRizirur_CommentBlock_MenuHandler");
    ASSERT_NE(recoder, nullptr);
    {
        const testsupport::Connected firstTest(nullptr);
        ConnectAddIn();
        auto item = vbe->CommandBars()->Item(1)->Controls().Add();
        connect->BindClick(*recoder, item);
        item->Execute();  // a code-window command: its handler points the code-editing commands at the IDE
        ASSERT_EQ(globals::VBEInstance, vbe);
        ASSERT_GT(globals::ToolbarIndex, 2);
        ASSERT_NE(globals::DirtyProjectIndex, "");
        ASSERT_EQ(modVBIDEFunctions::CodeVBInstance, vbe);
    }  // the test ends without disconnecting
    expectNoConnection("after a test that stayed connected");
    {
        const testsupport::Connected secondTest(nullptr);
        expectNoConnection("in the next test");
        vbe = vbide::VBE::Create();  // the next test's IDE and add-in
        instance = std::make_shared<vbide::AddIn>("QorvexPlim.Connect");
        ConnectAddIn();
        ASSERT_EQ(globals::VBEInstance, vbe);
        connection->Unload();
        EXPECT_EQ(globals::VBEInstance, nullptr) << "after the disconnection";
        EXPECT_EQ(globals::ToolbarIndex, 0) << "after the disconnection";
        EXPECT_EQ(globals::DirtyProjectIndex, "") << "after the disconnection";
    }
}
