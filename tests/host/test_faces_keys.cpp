// Face keys and the busy clipboard.
#include <gtest/gtest.h>

#include "host/HostGlobals.h"
#include "host/modConnectFaces.h"
#include "platform/os/Clipboard.h"
#include "support/ErrorRecorder.h"

TEST(Faces, KeysMatchExactlyAndChooseTheLook) {
    EXPECT_EQ(modConnect::FacePictureName("Procedure Builder", true), "ProcedureBuilderImage2000");
    EXPECT_EQ(modConnect::FacePictureName("Procedure Builder", false), "ProcedureBuilderImage95");
    EXPECT_EQ(modConnect::FacePictureName("Control Coder", true), "ControlCoderimage2000");
    EXPECT_EQ(modConnect::FacePictureName("COMMENTBLOCK ", false), "imgCommentBlock95");
    for (const char* unknown : {"COMMENTBLOCK", "Multi Check In", "procedure builder"})
        EXPECT_FALSE(modConnect::FacePictureName(unknown, true).has_value()) << unknown;
    const auto picture = modConnect::PictureNamed("ProcedureBuilderImage2000");
    EXPECT_EQ(picture.Type, 1);
    EXPECT_EQ(picture.Width, 32);
    EXPECT_EQ(picture.Height, 32);
    EXPECT_NE(picture, modConnect::PictureNamed("ProcedureBuilderImage95"));
}

TEST(Faces, AnUnknownKeyLeavesTheClipboardAndAnswersTrue) {
    os::Clipboard::Clear();
    os::Clipboard::SetText("mine");
    EXPECT_TRUE(modConnect::PutImageIntoClipboard("procedure builder"));
    EXPECT_EQ(os::Clipboard::GetText(), "mine");
    EXPECT_FALSE(os::Clipboard::GetFormat(os::vbCFBitmap));
}

TEST(Faces, ABusyClipboardFailsQuietlyAfterItsRetries) {
    ErrorRecorder errors;
    globals::FaceSet = globals::kFaces2000;
    os::Clipboard::SetHeldByOtherProgram(true);
    EXPECT_FALSE(modConnect::PutImageIntoClipboard("Search"));
    os::Clipboard::SetHeldByOtherProgram(false);
    EXPECT_TRUE(errors.errors.empty());
    EXPECT_TRUE(modConnect::PutImageIntoClipboard("Search"));
    EXPECT_EQ(os::Clipboard::GetData(os::vbCFBitmap), modConnect::PictureNamed("SearchImage2000"));
}
