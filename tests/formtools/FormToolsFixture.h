// A copy of a fixture project in the IDE (tests/support/IdeOnCopy.h) with the form design tools
// registered.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editing/EditingFixture.h"
#include "formtools/Tools.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "platform/forms/User.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "shared/Globals.h"
#include "support/IdeOnCopy.h"

namespace formtools_test {

namespace fs = std::filesystem;
using editingtest::ReadFile;

// Hands the form tools' registration to the IDE test base and lets a test take away the write
// permission of one file in the working copy.
class FormToolsTest : public testsupport::IdeOnCopy {
protected:
    FormToolsTest() : IdeOnCopy(formtools::RegisterTools, "qp-formtools") {}

    void MakeReadOnly(std::string_view file) {
        // By default fs::permissions replaces the whole mode, so the owner's write permission goes
        // and others lose their access too.
        fs::permissions(folder / std::string(file), fs::perms::owner_read | fs::perms::group_read);
    }
};

}  // namespace formtools_test
