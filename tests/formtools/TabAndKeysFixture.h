// Copies of the Inventory example and of the tab-order fixture project in the IDE with the first-run
// options, a scripted user, the errors reported, and the form design tools registered with the host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

namespace formtoolstest {

using namespace editingtest;

class DesignerToolTest : public testsupport::IdeOnCopy {
protected:
    DesignerToolTest() : IdeOnCopy(formtools::RegisterTools, "qp-formtools") {}

    // Opens a copy of the Inventory example (the default) or of tests/fixtures/formtools/<source>.
    void OpenCopy(std::string_view source = {}) {
        IdeOnCopy::OpenCopy(source.empty() ? InventoryExample() : fs::path(QP_FIXTURES_DIR) / "formtools" / std::string(source));
    }

    // Opens a copy of the Inventory example with frmItem saved under the name `saved` ("FRMITEM.FRM")
    // and made read-only; gives the file's bytes.
    std::string OpenInventoryWithReadOnlyItem(const std::string& saved) {
        OpenCopy();
        if (saved != "frmItem.frm") {
            fs::rename(folder / "frmItem.frm", folder / saved);
            const std::string vbp = vb::Replace(FileBytes("Inventory.vbp"), "Form=frmItem.frm", "Form=" + saved);
            std::ofstream(folder / "Inventory.vbp", std::ios::binary) << vbp;
            OpenInIde("Inventory.vbp");
        }
        fs::permissions(folder / saved, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return FileBytes(saved);
    }

    long TabIndex(std::string_view form, std::string_view control, std::optional<long> index = std::nullopt) {
        return Designer(form).VBControls().Item(control, index)->Value("TabIndex").AsLong();
    }

    static std::string ReadOnlyMessage(std::string_view component) {
        return "Either the file " + std::string(component) +
               " is readonly or it's checked in within Source Code control.";
    }
};

}  // namespace formtoolstest
