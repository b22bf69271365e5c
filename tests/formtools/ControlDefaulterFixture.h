// A copy of the Inventory example in the IDE (tests/support/IdeOnCopy.h) with the form tools' entries,
// the Control Defaulter's among them, registered with the host.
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
#include "settings/SettingsTree.h"
#include "settings/modRegistry.h"
#include "shared/Globals.h"
#include "support/IdeOnCopy.h"

namespace formtoolstest {

using namespace editingtest;

class InventoryTest : public testsupport::IdeOnCopy {
protected:
    InventoryTest() : IdeOnCopy(formtools::RegisterTools, "qp-formtools") {}
    void SetUp() override {
        IdeOnCopy::SetUp();
        OpenCopy();
    }
};

}  // namespace formtoolstest
