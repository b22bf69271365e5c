// The timer form's duties, driven by the session clock.
#include "ConnectFixture.h"
#include "platform/os/Timers.h"
#include "platform/vbide/project/VBProject.h"

// Moves the session clock by hand and checks what the timer form does on its ticks: it repaints
// the dirty-project button and collects clipboard text in a ring. The first two tests connect the
// add-in and use its default form, and the last calls the tick on a form of its own.
TEST_F(ConnectTest, TheDirtyProjectFaceFollowsTheProjectAt1500msTicks) {
    FirstRun();
    SetOption("328srgksjergb165", "True");
    auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    project->SetIsDirty(false);
    ConnectAddIn();
    auto& timer = frmTimerForm::Default();
    ASSERT_NE(connect->mobjDirtyProject_Tool, nullptr);
    EXPECT_EQ(connect->mobjDirtyProject_Tool->TooltipText(), "Dirty Project");
    EXPECT_EQ(timer.DirtyProjectButton(), connect->mobjDirtyProject_Tool);
    // The expected pictures are chosen by the same switch that picks between the two image sets.
    const auto notDirty = globals::Use2000Images() ? frmTimerForm::Image2000DirtyPictureNotDirty()
                                                   : frmTimerForm::Image95DirtyPictureNotDirty();
    const auto dirty = globals::Use2000Images() ? frmTimerForm::Image2000DirtyPictureDirty()
                                                : frmTimerForm::Image95DirtyPictureDirty();
    EXPECT_EQ(*connect->mobjDirtyProject_Tool->Face(), notDirty);

    os::Clipboard::SetText("kept");
    const auto before = os::Clipboard::Save();
    project->SetIsDirty(true);
    // One millisecond short of the interval nothing may change; the next one completes 1500 and
    // brings the repaint.
    os::Advance(1499);
    EXPECT_EQ(*connect->mobjDirtyProject_Tool->Face(), notDirty);
    os::Advance(1);
    EXPECT_EQ(*connect->mobjDirtyProject_Tool->Face(), dirty);
    // Changing the face must leave the clipboard as the user had it.
    EXPECT_EQ(os::Clipboard::Save(), before);

    project->SetIsDirty(false);
    os::Advance(1500);
    EXPECT_EQ(*connect->mobjDirtyProject_Tool->Face(), notDirty);
    EXPECT_FALSE(timer.DirtyShown());
}

TEST_F(ConnectTest, WithoutTheDirtyProjectButtonTheTimerPaintsNothing) {
    ConnectAddIn();
    EXPECT_EQ(connect->mobjDirtyProject_Tool, nullptr);
    EXPECT_EQ(frmTimerForm::Default().UsingDirtyProject(), "False");
    vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe)->SetIsDirty(true);
    os::Advance(3000);
    EXPECT_FALSE(frmTimerForm::Default().DirtyShown());
}

TEST(TimerForm, TheClipboardRingTakesNewTextOnly) {
    frmTimerForm form;
    form.SetUsingClipboardRing(true);
    // The ring is global, so entries from earlier tests are dropped first.
    ClipboardRing = {};
    for (const char* text : {"A", "A", "B", "   ", "A"}) {
        os::Clipboard::Clear();
        os::Clipboard::SetText(text);
        form.tmrTimer_Timer();
    }
    // The newest text is in slot 1 and older ones move down. The second A repeats slot 1 and the
    // blanks are skipped, but the last A follows B and is taken again.
    EXPECT_EQ(ClipboardRing[1], "A");
    EXPECT_EQ(ClipboardRing[2], "B");
    EXPECT_EQ(ClipboardRing[3], "A");
    EXPECT_EQ(ClipboardRing[4], "");
    os::Clipboard::SetData(os::Picture{1, 1, 1, "x"});
    // The clipboard is not cleared in between, so it holds the picture and the text together.
    os::Clipboard::SetText("C");
    form.tmrTimer_Timer();
    EXPECT_EQ(ClipboardRing[1], "A");  // a bitmap on the clipboard: nothing captured
    for (int i = 0; i < 16; ++i) {
        // Clearing also removes the picture, so capturing resumes.
        os::Clipboard::Clear();
        os::Clipboard::SetText("T" + std::to_string(i));
        form.tmrTimer_Timer();
    }
    EXPECT_EQ(ClipboardRing[1], "T15");
    // After T0 to T15, T15 is in slot 1 and T1 in slot 15; T0 has moved past it.
    EXPECT_EQ(ClipboardRing[15], "T1");
}
