/*
 * Loads the error form from the resources folder, parses it as a form component and checks that
 * its name, line endings, controls, caption and public error variable are the expected ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vbide/project/ProjectFile.h"

namespace {

const std::string kFormFile = std::string(QP_RESOURCES_DIR) + "/Show Form/frmVBError.frm";

TEST(ErrorFormFile, IsAFormFileOfTheIdeWithTheNamesGeneratedCodeUses) {
    const std::string bytes = vbide::ProjectFile::ReadFile(kFormFile);
    const auto parts = vbide::ProjectFile::ParseComponent(bytes, kFormFile, vbide::vbext_ct_VBForm);
    EXPECT_EQ(parts.name, "frmVBError");
    EXPECT_EQ(parts.rootType, vbide::vbext_ct_VBForm);
    EXPECT_EQ(parts.lineEnd, vbide::CodeModule::LineEnd::CrLf);
    // The space before the name and the space and line break after it tie the match to a whole
    // name at the end of a line, so lblSource cannot match inside a longer name.
    for (const char* control : {"lblUserMessage", "lblErrorNo", "txtErrorNo", "lblSource", "txtSource", "lblDesc",
                                "txtDescription", "cmdClose"})
        EXPECT_NE(parts.designerText.find(std::string(" ") + control + " \r\n"), std::string::npos) << control;
    EXPECT_NE(parts.designerText.find("Caption         =   \"Application Error\""), std::string::npos);
    bool publicError = false;
    for (const auto& line : parts.code) publicError = publicError || line.text == "Public Error As ErrObject";
    EXPECT_TRUE(publicError);
}

}  // namespace
