// Face keys and the busy clipboard.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/HostGlobals.h"
#include "host/modConnectFaces.h"
#include "platform/os/Clipboard.h"
#include "support/ErrorRecorder.h"

TEST(Faces, KeysMatchExactlyAndChooseTheLook) {
    EXPECT_EQ(modConnect::FacePictureName("Procedure Builder", true), "ProcedureBuilderImage2000");
    EXPECT_EQ(modConnect::FacePictureName("Procedure Builder", false), "ProcedureBuilderImage95");
    EXPECT_EQ(modConnect::FacePictureName("Control Coder", true), "ControlCoderimage2000");
    // The trailing space belongs to this key. Without it, as in the list below, the key is
    // unknown, and so is one in other letter case.
    EXPECT_EQ(modConnect::FacePictureName("COMMENTBLOCK ", false), "imgCommentBlock95");
    for (const char* unknown : {"COMMENTBLOCK", "Multi Check In", "procedure builder"})
        EXPECT_FALSE(modConnect::FacePictureName(unknown, true).has_value()) << unknown;
    const auto picture = modConnect::PictureNamed("ProcedureBuilderImage2000");
    EXPECT_EQ(picture.Type, 1);
    EXPECT_EQ(picture.Width, 32);
    EXPECT_EQ(picture.Height, 32);
    EXPECT_NE(picture, modConnect::PictureNamed("ProcedureBuilderImage95"));
}

// The faces are 32 x 32 bitmaps of 24-bit pixels, each drawn the same on every run: the stored bytes are
// pinned by their FNV-1a digest (a face that changes shows in the bars of every user).
TEST(Faces, EachFaceIsTheSameBitmapOnEveryRun) {
    const auto digest = [](const std::string& bytes) {
        std::uint64_t h = 1469598103934665603ULL;
        // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended, which would
        // change the digest where char is signed. The multiplication is meant to wrap at 64 bits.
        for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        return h;
    };
    const auto look2000 = modConnect::PictureNamed("SearchImage2000");
    const auto look95 = modConnect::PictureNamed("imgSplitLine95");
    // 54 bytes of bitmap headers plus 32 * 32 * 3 = 3072 bytes of pixels give 3126. A row takes 96
    // bytes, a multiple of four, so no padding is added.
    ASSERT_EQ(look2000.Data.size(), 54u + 32 * 32 * 3);
    EXPECT_EQ(look2000.Data.substr(0, 2), "BM");
    ASSERT_EQ(look95.Data.size(), look2000.Data.size());
    EXPECT_EQ(digest(look2000.Data), 8856963866848445403ULL);
    EXPECT_EQ(digest(look95.Data), 5644672646279008575ULL);
}

TEST(Faces, AnUnknownKeyLeavesTheClipboardAndAnswersTrue) {
    // Emptied first, so that a bitmap left by an earlier test cannot fail the format check at the
    // end.
    os::Clipboard::Clear();
    os::Clipboard::SetText("mine");
    EXPECT_TRUE(modConnect::PutImageIntoClipboard("procedure builder"));
    EXPECT_EQ(os::Clipboard::GetText(), "mine");
    EXPECT_FALSE(os::Clipboard::GetFormat(os::vbCFBitmap));
}

TEST(Faces, ABusyClipboardFailsQuietlyAfterItsRetries) {
    ErrorRecorder errors;
    // The chosen face set decides the look: with it the key "Search" stands for SearchImage2000,
    // the picture compared at the end.
    const globals::ConnectionScope faces2000({.FaceSet = globals::kFaces2000});
    os::Clipboard::SetHeldByOtherProgram(true);
    EXPECT_FALSE(modConnect::PutImageIntoClipboard("Search"));
    os::Clipboard::SetHeldByOtherProgram(false);
    // A clipboard held elsewhere is answered with false and no reported error. The same call
    // succeeds once the clipboard is free.
    EXPECT_TRUE(errors.errors.empty());
    EXPECT_TRUE(modConnect::PutImageIntoClipboard("Search"));
    EXPECT_EQ(os::Clipboard::GetData(os::vbCFBitmap), modConnect::PictureNamed("SearchImage2000"));
}
