// An IDE over a fresh copy of a project (tests/support/CopyInIde.h) with the tools of the folder under
// test registered by that folder's installer; after each test every tool window of the host is closed
// before the copy is removed.
#pragma once

#include <string>
#include <utility>

#include "host/ToolEntryPoints.h"
#include "support/CopyInIde.h"

namespace testsupport {

class IdeOnCopy : public CopyInIde {
protected:
    IdeOnCopy(void (*install)(), std::string prefix) : CopyInIde(install, std::move(prefix)) {}

    void TearDown() override {
        for (const auto& name : host::tools::Names()) host::tools::Close(name);
        CopyInIde::TearDown();
    }
};

}  // namespace testsupport
